/*
 * Keeps the editor's selected entries as (index, tracker) pairs. Add refuses duplicates and stops
 * at ObjSequence::kMaxEntries. Add appends, so callers use Sort to restore ascending order.
 * RebuildFrom rebuilds the whole list from the sequence's selected flags, in index order.
 */
#include "obj/CObjSelection.h"

#include <algorithm>

namespace zq {

std::vector<int> CObjSelection::Indices() const {
  std::vector<int> out;
  out.reserve(m_items.size());
  for (const Item& i : m_items) out.push_back(i.index);
  return out;
}

bool CObjSelection::Contains(int index) const {
  return std::any_of(m_items.begin(), m_items.end(), [&](const Item& i) { return i.index == index; });
}

void CObjSelection::Add(int index, const CRect& tracker) {
  // A duplicate index, or a full list, is ignored without signalling.
  if (Contains(index) || int(m_items.size()) >= ObjSequence::kMaxEntries) return;
  m_items.push_back({index, tracker});
}

void CObjSelection::Remove(int index) {
  m_items.erase(std::remove_if(m_items.begin(), m_items.end(), [&](const Item& i) { return i.index == index; }),
                m_items.end());
}

void CObjSelection::Sort() {
  // Sorts by entry index only. The sort is stable, so it keeps the insertion order of any
  // duplicate indices.
  std::stable_sort(m_items.begin(), m_items.end(), [](const Item& a, const Item& b) { return a.index < b.index; });
}

void CObjSelection::RebuildFrom(const ObjSequence& seq) {
  m_items.clear();
  // The tracker is taken from the entry's current Rect. This is why callers rebuild after moving
  // entries.
  for (int i = 0; i < seq.count; ++i)
    if (seq[i].selected) m_items.push_back({i, seq[i].Rect()});
}

}  // namespace zq
