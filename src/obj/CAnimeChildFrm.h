#pragma once
// The animation window's frame: the bar above and the animation view below, and the title
// "Anime[" + file name + "]" (" *]" while the document is modified).
#include <string>

#include "framework/CFrameWnd.h"
#include "obj/CAnimeBar.h"

namespace zq {

class CObjAnimeView;

class CAnimeChildFrm : public CFrameWnd {
public:
  CAnimeBar& Bar() { return m_bar; }
  const CAnimeBar& Bar() const { return m_bar; }
  CObjAnimeView* AnimeView() const;

  void OnUpdateFrameTitle() override;
  static std::string AnimeTitle(const std::string& fileName, bool modified);

  // The option sheet was confirmed: the view takes the new cell size, magnification and
  // direction and repaints.
  void OptionsChanged();

private:
  CAnimeBar m_bar;
};

}  // namespace zq
