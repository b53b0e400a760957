#pragma once
// The selection of an OBJ editor: up to 128 entry numbers of its sequence in ascending order,
// each with the tracker rectangle drawn dotted around it (sequence coordinates). The editor
// owns it; the document's selection operations keep it equal to the entries' selected flags.
#include <vector>

#include "framework/Geometry.h"
#include "obj/ObjSequence.h"

namespace zq {

class CObjSelection {
public:
  struct Item {
    int index = 0;
    CRect tracker;
  };

  const std::vector<Item>& Items() const { return m_items; }
  std::vector<int> Indices() const;
  int Count() const { return int(m_items.size()); }
  bool Empty() const { return m_items.empty(); }
  bool Contains(int index) const;

  void Add(int index, const CRect& tracker);
  void Remove(int index);
  void Clear() { m_items.clear(); }
  void Sort();
  // The list made again from the selected flags (after undo, or a sequence switch).
  void RebuildFrom(const ObjSequence& seq);

private:
  std::vector<Item> m_items;
};

}  // namespace zq
