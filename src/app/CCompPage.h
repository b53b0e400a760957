#pragma once
// The page for condensing equal characters: which characters are condensed together
// ("CompressMode") and whether the open documents change or condensed copies are written
// ("CompressOption"). Its captions exist in Japanese only.
#include "app/COptionPage.h"

namespace zq {

class CCompPage : public COptionPage {
public:
  static constexpr const char* kWholeGroup = "全体";
  static constexpr const char* kModes[3] = {"BG用、OBJ用、共通、別々に詰める", "共通部分をOBJとして詰める",
                                            "共通部分をBGとして詰める"};
  static constexpr const char* kFilesGroup = "ﾌｧｲﾙ";
  static constexpr const char* kOptions[2] = {"開いているﾃﾞｰﾀを直接変更する", "ｷｬﾗ詰めした後のﾃﾞｰﾀを別名で作成する"};

  // The chosen radio button of each group; a stored value that names none is kept.
  int mode = 0;
  int option = 0;

  std::string TabCaption() const override { return "ｷｬﾗ詰め"; }
  void Load(const CAppSettings& settings) override;
  void Store(CAppSettings& settings) const override;
};

}  // namespace zq
