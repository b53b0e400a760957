#pragma once
// What the thumbnail list of sequences asks of the application: the animation option values
// it draws with and the document's first OBJ editor. Handed to the view when it is made;
// without one the list draws with the default options and a click changes nothing.
#include "obj/IAnimeViewHost.h"

namespace zq {

class CObjDoc;

class IObjListHost {
public:
  virtual ~IObjListHost() = default;

  virtual AnimeOptions Options() const { return AnimeOptions(); }
  // The sequence the document's first OBJ editor shows; -1 when it has none.
  virtual int FirstEditorSequence(CObjDoc& /*doc*/) { return -1; }
  // Switches the document's first OBJ editor to the sequence as its own sequence list would
  // (a sequence shown by another editor activates that editor instead).
  virtual void SwitchFirstEditor(CObjDoc& /*doc*/, int /*sequence*/) {}
};

}  // namespace zq
