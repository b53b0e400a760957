#pragma once
// What the palette subsystem asks of the application: the broadcasts to the documents that
// draw with palettes and to the preview project, and two application settings. Implemented by
// the application object; without one installed every call has a neutral answer.
#include <string>

namespace zq {

class CDclTypeDoc;

class IPaletteAppLink {
public:
  virtual ~IPaletteAppLink() = default;

  // Colours to draw with changed: `palette`'s set was edited, undone, redone, reset or loaded,
  // or (nullptr) the current palette or the list of palettes changed. Every document that
  // draws with palettes takes its colours again and its windows repaint.
  virtual void PalettesChanged(CDclTypeDoc* /*palette*/) {}

  // A palette's path changed from oldPath to newPath (save as, or delete re-pointing to the
  // new current palette): every reference that names oldPath (compared without regard to
  // case) now names newPath, i.e. the preview project's BG and OBJ palettes and the related
  // palette of every character document.
  virtual void RepointPalette(const std::string& /*oldPath*/, const std::string& /*newPath*/) {}

  // A palette document was listed or unlisted: the set of documents the preview can use changed.
  virtual void DocumentSetChanged() {}

  // The option that makes a newly listed palette the current one.
  virtual bool SelectNewPalettes() { return false; }

  // Folder for new palette documents: the preview project's work directory, or "" for the
  // current directory.
  virtual std::string NewPaletteFolder() { return std::string(); }
};

IPaletteAppLink& PaletteAppLink();
// nullptr restores the neutral link.
void SetPaletteAppLink(IPaletteAppLink* link);

}  // namespace zq
