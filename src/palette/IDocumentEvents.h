#pragma once
// The document broadcasts every kind of document sends: the set of open documents changed, a
// file was renamed, palettes changed or were re-pointed, and the running numbers of new
// documents. The application passes them on to the documents concerned; the defaults tell
// nobody.
#include <array>
#include <string>

namespace zq {

class CDclTypeDoc;

class IDocumentEvents {
public:
  // The kinds that number their new documents ("ZQ-ZTR-CAD%d.ACG", ".ASC", ".AOB").
  enum NewDocumentKind : int { kNewCharacter = 0, kNewScreen = 1, kNewObj = 2 };

  virtual ~IDocumentEvents() = default;

  // 1 for the first new document of a kind in a run, then 2, ...
  virtual int NextNewDocumentNumber(NewDocumentKind kind) { return ++m_newCount[size_t(kind)]; }
  // The set of documents that the preview can use changed.
  virtual void DocumentSetChanged() {}
  // A document's file now has another path (Save As).
  virtual void FileRenamed(const std::string& /*oldPath*/, const std::string& /*newPath*/) {}
  // Colours to draw with changed: `palette`'s set was edited, undone, redone, reset or loaded,
  // or (nullptr) the current palette or the list of palettes changed. Every document that
  // draws with palettes takes its colours again and its windows repaint.
  virtual void PalettesChanged(CDclTypeDoc* /*palette*/) {}
  // A palette's path changed from oldPath to newPath (save as, or delete re-pointing to the
  // new current palette): every reference that names oldPath (compared without regard to
  // case) now names newPath.
  virtual void RepointPalette(const std::string& /*oldPath*/, const std::string& /*newPath*/) {}

private:
  std::array<int, 3> m_newCount{};
};

// The shared answer for documents made without the application.
IDocumentEvents& NeutralDocumentEvents();

}  // namespace zq
