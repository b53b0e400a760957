#pragma once
// What the grid palette control needs from the window that hosts it: repaints, pointer
// capture, running a drag, the clipboard, timers and the about box. This base serves a
// control without a window: clipboard, timers and message boxes go to the process's platform
// (zq::Platform()), repaints and capture do nothing and a drag is never dropped. The Qt
// widget overrides what its window provides.
#include <functional>
#include <string>

#include "framework/CDataObject.h"
#include "framework/CView.h"

namespace zq {

class CTintmeshSite {
public:
  virtual ~CTintmeshSite() = default;

  virtual void Invalidate() {}
  virtual void SetCapture(bool /*on*/) {}
  // Runs a drag of `data` until it is dropped or cancelled; the effect the target chose.
  virtual DropEffect DoDragDrop(const CDataObject& /*data*/) { return DROPEFFECT_NONE; }

  virtual void SetClipboard(const CDataObject& data);
  virtual CDataObject GetClipboard();

  // Repeating timer; the control kills it when it has fired once.
  virtual int SetTimer(int milliseconds, std::function<void()> callback);
  virtual void KillTimer(int id);

  virtual void ShowAbout(const std::string& text, const std::string& caption);

  // The site used when a control has none of its own.
  static CTintmeshSite& Default();
};

}  // namespace zq
