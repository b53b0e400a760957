#pragma once
// What the shared tool state asks of the active document, whatever its kind: which tool bar
// rules apply to it, and whether it holds a selection (Mark stands in for some tools then).
// Documents of the editor kinds implement it; any other document is of no kind.
namespace zq {

enum class ToolTargetKind { kOther, kCharacter, kScreen, kObj };

class IToolTarget {
public:
  virtual ToolTargetKind ToolKind() const = 0;
  virtual bool HasToolSelection() const = 0;

protected:
  ~IToolTarget() = default;
};

}  // namespace zq
