#pragma once
// The OBJ broadcasts: what an OBJ document tells the preview and the windows after it changed.
// The defaults tell nobody.
namespace zq {

class CObjDoc;

class IObjEvents {
public:
  virtual ~IObjEvents() = default;

  // After every recorded edit: rebuild the target's OBJ blocks when the preview uses `doc`.
  virtual void RequestObjUpdate(CObjDoc& /*doc*/) {}
  // A document was loaded or imported (automatic preview, character palette window).
  virtual void DocumentContentsChanged(CObjDoc& /*doc*/) {}
  // Activates the thumbnail list of `doc`, or opens one.
  virtual void ShowObjectList(CObjDoc& /*doc*/) {}
};

IObjEvents& NeutralObjEvents();

}  // namespace zq
