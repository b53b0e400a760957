#pragma once
// The frame of a character (and later screen) editor window.
#include "framework/CFrameWnd.h"

namespace zq {

class CChildFrame : public CFrameWnd {
public:
  // "%s Character[%s" + "]" or " *]" for a modified document; "無題" names a pathless one.
  void OnUpdateFrameTitle() override;
  static std::string CharacterTitle(const std::string& path, bool full8Bit, bool modified);
};

}  // namespace zq
