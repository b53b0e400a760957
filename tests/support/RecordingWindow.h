#pragma once
// The window behind a view in the tests: a client area of a given size that records what the
// view asks of it (repaints of rectangles or of everything, the cursor, the mouse capture).
#include <vector>

#include "framework/CView.h"

namespace zq::test {

struct RecordingWindow : IViewHost {
  RecordingWindow() = default;
  explicit RecordingWindow(CSize size) : client(size) {}

  CSize client{400, 300};
  std::vector<CRect> invalidated;  // the rectangles asked for, in order
  int all = 0;                     // repaints of the whole window
  int invalidations = 0;           // every repaint request
  int cursor = -1;
  bool captured = false;

  void Invalidate(const CRect* r) override {
    ++invalidations;
    if (r)
      invalidated.push_back(*r);
    else
      ++all;
  }
  CSize ClientSize() const override { return client; }
  void ScrollStateChanged() override {}
  void SetCursorShape(int shape) override { cursor = shape; }
  void SetMouseCapture(bool on) override { captured = on; }
  void Reset() {
    invalidated.clear();
    all = invalidations = 0;
  }
};

}  // namespace zq::test
