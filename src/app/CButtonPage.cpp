/*
 * Copies the two tool bar visibility lists between the application settings and this page, turning
 * every entry into 0 or 1 on the way in and out. Modified compares the lists in that form. The
 * entry texts are the tooltips of CToolBarLayout's buttons.
 */
#include "app/CButtonPage.h"

#include "app/CAppSettings.h"
#include "app/CToolBarLayout.h"

namespace zq {
namespace {
template <size_t N>
std::array<int, N> Checks(const std::array<int, N>& visible) {
  std::array<int, N> out{};
  // Any non-zero value counts as shown, so a stored 2 and a 1 compare equal.
  for (size_t i = 0; i < N; ++i) out[i] = visible[i] != 0 ? 1 : 0;
  return out;
}
}  // namespace

// at() throws std::out_of_range for an index past the layout's buttons.
std::string CButtonPage::EditEntry(int index) { return CToolBarLayout::EditButtons().at(size_t(index)).tooltip; }

std::string CButtonPage::ViewEntry(int index) { return CToolBarLayout::ViewButtons().at(size_t(index)).tooltip; }

void CButtonPage::Load(const CAppSettings& settings) {
  edit = Checks(settings.editToolBar);
  view = Checks(settings.viewToolBar);
}

void CButtonPage::Store(CAppSettings& settings) const {
  settings.editToolBar = Checks(edit);
  settings.viewToolBar = Checks(view);
}

bool CButtonPage::Modified(const CAppSettings& settings) const {
  return Checks(edit) != Checks(settings.editToolBar) || Checks(view) != Checks(settings.viewToolBar);
}

}  // namespace zq
