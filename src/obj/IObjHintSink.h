#pragma once
// Marks the views that take the OBJ document's hints (the editor and its entry list). Other
// views of an OBJ document (animation, thumbnails) are refreshed separately.
namespace zq {

class CObjDoc;

// The OBJ document's update hints; the argument, where there is one, points to an int.
enum ObjUpdateHint : int {
  kObjHintRefresh = 0,
  kObjHintSequenceData = 4,  // sequence number or none (null)
  kObjHintTitle = 9,
  kObjHintRestoreSelection = 10,  // undo or redo applied
  kObjHintClearSelection = 13,    // the selection ends (a drawing tool was chosen)
  kObjHintActivate = 16,          // sequence number
  kObjHintPalette = 17,
  kObjHintSequenceAdded = 18,    // new sequence number
  kObjHintSequenceDeleted = 19,  // deleted sequence number
  kObjHintRebuildLists = 20,
  kObjHintReclaim = 21,
  kObjHintSequenceGone = 22,
};

// A view that also derives from this takes the hints above through its OnUpdate.
class IObjHintSink {
public:
  virtual ~IObjHintSink() = default;
};

}  // namespace zq
