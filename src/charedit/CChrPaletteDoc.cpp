/*
 * Holds the palette's list of open character document paths, the chosen path and the picked cell
 * rectangle, and turns the pick into stamp and drag data. Refill builds the list from
 * m_sources.paths. ShowDocument, ChooseEntry and Rename move the choice by comparing paths without
 * regard to case, and m_chosen keeps at most kMaxPath characters. Each change is announced through
 * UpdateAllViews: kHintList for the frame's list, kHintRepaint for the view, and kHintPicked after
 * a new pick. The chosen document is looked up through m_sources.find at each call, so a document
 * that is no longer open yields nothing.
 */
#include "charedit/CChrPaletteDoc.h"

#include <algorithm>

#include "chardata/CCharClipboard.h"
#include "charedit/CCadDoc.h"
#include "charedit/CChrPaletteFrm.h"
#include "common/PathRules.h"
#include "framework/CView.h"

namespace zq {

CChrPaletteDoc::CChrPaletteDoc(ChrPaletteSources sources) : m_sources(std::move(sources)) {}

bool CChrPaletteDoc::OnNewDocument() {
  if (!CDocument::OnNewDocument()) return false;
  // A new palette forgets the previous choice and pick before the list is filled.
  m_chosen.clear();
  m_picked = false;
  Refill();
  return true;
}

void CChrPaletteDoc::Refill() {
  m_listed.clear();
  // Only the first entry matching m_chosen is selected; with no match the selection stays -1.
  m_selected = -1;
  if (m_sources.paths)
    for (const std::string& path : m_sources.paths()) {
      // A document without a file cannot be named by the list.
      if (path.empty()) continue;
      m_listed.push_back(path);
      if (m_selected < 0 && !m_chosen.empty() && PathEqualNoCase(path, m_chosen)) m_selected = int(m_listed.size()) - 1;
    }
  // The list hint comes first so the frame's list is refreshed before the view repaints.
  UpdateAllViews(nullptr, kHintList);
  UpdateAllViews(nullptr, kHintRepaint);
}

void CChrPaletteDoc::ShowDocument(const std::string& path) {
  // Asking for the already chosen path does nothing, and a path missing from the list is ignored.
  if (PathEqualNoCase(path, m_chosen)) return;
  for (size_t k = 0; k < m_listed.size(); ++k)
    if (PathEqualNoCase(m_listed[k], path)) {
      m_selected = int(k);
      m_chosen = m_listed[k].substr(0, kMaxPath);
      UpdateAllViews(nullptr, kHintList);
      UpdateAllViews(nullptr, kHintRepaint);
      return;
    }
}

void CChrPaletteDoc::ChooseEntry(int index) {
  // An index outside the list is ignored; the list itself is unchanged, so only a repaint is sent.
  if (index < 0 || size_t(index) >= m_listed.size()) return;
  m_selected = index;
  m_chosen = m_listed[size_t(index)].substr(0, kMaxPath);
  UpdateAllViews(nullptr, kHintRepaint);
}

// Every matching entry is renamed; the list entries take newPath in full, while m_chosen is cut to
// kMaxPath.
void CChrPaletteDoc::Rename(const std::string& oldPath, const std::string& newPath) {
  bool any = false;
  for (std::string& p : m_listed)
    if (PathEqualNoCase(p, oldPath)) {
      p = newPath;
      any = true;
    }
  if (!m_chosen.empty() && PathEqualNoCase(m_chosen, oldPath)) {
    m_chosen = newPath.substr(0, kMaxPath);
    any = true;
  }
  // Views are told only when an entry or the chosen path matched.
  if (any) UpdateAllViews(nullptr, kHintList);
}

void CChrPaletteDoc::CharactersChanged(const std::string& path) {
  // Changes to any other document are ignored.
  if (!m_chosen.empty() && PathEqualNoCase(path, m_chosen)) UpdateAllViews(nullptr, kHintRepaint);
}

CCadDoc* CChrPaletteDoc::ChosenDocument() const {
  if (m_chosen.empty() || !m_sources.find) return nullptr;
  CCadDoc* doc = m_sources.find(m_chosen);
  // An open document without data counts as no document.
  return doc && doc->HasData() ? doc : nullptr;
}

void CChrPaletteDoc::FixedLayoutChanged(bool on) {
  // Each view whose parent frame is a palette frame passes the switch on to that frame.
  for (CView* v : Views())
    if (auto* f = dynamic_cast<CChrPaletteFrm*>(v->GetParentFrame())) f->SetFixedLayout(on);
}

// Without a grid source the default CGridSetting values are used.
CGridSetting CChrPaletteDoc::GridSetting() const { return m_sources.grid ? m_sources.grid() : CGridSetting(); }

void CChrPaletteDoc::SetPickedCells(bool picked, const PixelRect& cells) {
  m_picked = picked;
  // Normalised so that x1 <= x2 and y1 <= y2, which later cell-to-pixel conversions rely on.
  m_cells = cells.Normalized();
  UpdateAllViews(nullptr, kHintPicked);
}

bool CChrPaletteDoc::StampPattern(Bytes& pattern, bool& onlyData) const {
  const CCadDoc* doc = ChosenDocument();
  if (!doc || !m_picked) return false;
  pattern = CCharClipboard::MakeScreenCells(doc->Bank(), doc->GetPathName(), m_cells, doc->IsFull8Bit(),
                                            [doc](int column, int row) { return doc->CharNumberAt(column, row); });
  // onlyData follows the document's full 8-bit mode and chooses the clipboard format for the
  // cells.
  onlyData = doc->IsFull8Bit();
  return !pattern.empty();
}

bool CChrPaletteDoc::MakePickData(CDataObject& data, CPoint grab) const {
  Bytes cells;
  bool onlyData = false;
  if (!StampPattern(cells, onlyData)) return false;
  const CCadDoc* doc = ChosenDocument();
  // Inclusive cells become inclusive bank pixels, for example cells (2,1)-(3,1) give pixels
  // (16,8)-(31,15).
  const PixelRect pixels(m_cells.x1 * 8, m_cells.y1 * 8, m_cells.x2 * 8 + 7, m_cells.y2 * 8 + 7);
  if (!doc->Bank().CopyToDataObject(data, pixels)) return false;
  CharMarker m;
  // dx and dy place the block's top-left relative to the grab point; width1 and height1 are the
  // inclusive span minus one, so two cells across give 15.
  m.dx = pixels.x1 - grab.x;
  m.dy = pixels.y1 - grab.y;
  m.width1 = pixels.x2 - pixels.x1;
  m.height1 = pixels.y2 - pixels.y1;
  data.SetData(CCharClipboard::kFormatCad, CCharClipboard::EncodeMarker(m));
  data.SetData(CCharClipboard::ScreenCellsFormat(onlyData), std::move(cells));
  return true;
}

}  // namespace zq
