/*
 * Backs the palette list edit dialog with its own copy of the bar's order, which Move rearranges.
 * The bar's order changes only when the caller passes Order to Rearrange after OK. Deletion acts
 * on the bar at once through DeletePalette, then drops from the copy any entry no longer listed.
 * The dialog size is read from and written to the platform settings store.
 */
#include "palette/CPaletteListEditDlg.h"

#include "framework/CSettingsStore.h"
#include "framework/IPlatform.h"
#include "palette/CDclTypeDoc.h"
#include "palette/CPaletteBarModel.h"

namespace zq {
namespace {
constexpr const char* kSection = "WindowStatus";
}

// Copied at construction, so drags do not touch the bar until the order is applied.
CPaletteListEditDlg::CPaletteListEditDlg(CPaletteBarModel& bar) : m_bar(bar), m_order(bar.Documents()) {}

std::vector<std::string> CPaletteListEditDlg::Titles() const {
  std::vector<std::string> titles;
  for (CDclTypeDoc* d : m_order) titles.push_back(d->GetTitle());
  return titles;
}

bool CPaletteListEditDlg::Move(int from, int to) {
  const int n = int(m_order.size());
  if (from < 0 || from >= n || to < 0 || to >= n) return false;
  CDclTypeDoc* d = m_order[size_t(from)];
  m_order.erase(m_order.begin() + from);
  // Erasing before inserting makes `to` the final position. Example: moving 0 to 2 in [A,B,C]
  // gives [B,C,A].
  m_order.insert(m_order.begin() + to, d);
  return true;
}

bool CPaletteListEditDlg::DeleteAt(int index) {
  if (index < 0 || index >= int(m_order.size())) return false;
  CDclTypeDoc* d = m_order[size_t(index)];
  if (!m_bar.DeletePalette(d)) return false;
  // The document may be gone: drop every entry the bar no longer lists.
  std::vector<CDclTypeDoc*> kept;
  for (CDclTypeDoc* e : m_order)
    if (m_bar.IsListed(e)) kept.push_back(e);
  m_order = kept;
  return true;
}

bool CPaletteListEditDlg::StoredSize(int& width, int& height) const {
  const CSettingsStore& s = Platform().Settings();
  int w = s.GetInt(kSection, "DclSortSX", 0), h = s.GetInt(kSection, "DclSortSY", 0);
  // A missing key reads 0, so a size never stored fails. Values of 40 or less are also rejected,
  // leaving the outputs untouched.
  if (w <= 40 || h <= 40) return false;
  width = w;
  height = h;
  return true;
}

void CPaletteListEditDlg::StoreSize(int width, int height) const {
  CSettingsStore& s = Platform().Settings();
  s.WriteInt(kSection, "DclSortSX", width);
  s.WriteInt(kSection, "DclSortSY", height);
}

}  // namespace zq
