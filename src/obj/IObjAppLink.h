#pragma once
// What OBJ documents ask of the application: character documents by path, palettes, the
// preview project's links, and the broadcasts to the rest of the program. Implemented by
// CCadApp; without one installed every question has a neutral answer (no documents open, no
// preview project, nothing to tell).
#include <cstdint>
#include <string>
#include <vector>

namespace zq {

class CCadDoc;
class CObjDoc;

class IObjAppLink {
 public:
  virtual ~IObjAppLink() = default;

  // 1 for the first new OBJ document of a run, then 2, ... ("ZQ-ZTR-CAD%d.AOB").
  virtual int NextNewObjNumber() { return ++m_newCount; }

  // The open character document whose path equals `path` (without regard to case), or null.
  virtual CCadDoc* FindCharacterDocument(const std::string& /*path*/) { return nullptr; }
  // Paths of all open character documents (the property and import dialogs list them).
  virtual std::vector<std::string> OpenCharacterPaths() { return {}; }
  // Opens a character document by path as File Open would (after an OBJ file was loaded);
  // only a ".acg" or ".cgx" file, never one being opened already.
  virtual void OpenCharacterDocument(const std::string& /*path*/) {}

  // Character `number` (4-bit character numbers) of the character document at `path` as an
  // 8 x 8 image of pixel values, row by row: 16-colour mode (colorMode 2) with the 4-bit
  // numbering, 256-colour mode (3) with the 8-bit numbering. False when no such document is
  // open or it has no such character. The default asks FindCharacterDocument.
  virtual bool RenderCharacter(const std::string& path, int number, int colorMode, uint8_t pixels[64]);

  // The 256 colours (0x00RRGGBB) of the palette associated with the character file at
  // `characterPath`; false when there is none (everything is drawn black). The default takes
  // the colour table of that open character document.
  virtual bool GetPaletteColors(const std::string& characterPath, uint32_t colours[256]);

  // The preview project's option "Ignore property of all documents": while it is on, the
  // document's links are the project's character banks 0 and 1.
  virtual bool PreviewProjectActive() { return false; }
  virtual std::string GetPreviewBankPath(int /*bank*/) { return std::string(); }
  virtual void SetPreviewBankPath(int /*bank*/, const std::string& /*path*/) {}
  // Whether a renumbering of `characterPath` applies to OBJ documents while the project is active.
  virtual bool PreviewAllowsRemap(const std::string& /*characterPath*/) { return false; }
  // Slot 0 to 3 of the preview project's OBJ sources ("DISPLAY PREVIEW SET-UP ON OBJ0" ...).
  virtual void SetPreviewObjSource(int /*slot*/, const std::string& /*path*/) {}

  // The option for renumbering related documents: 1 or 2 keep OBJ data unchanged.
  virtual int RenumberRelatedOption() { return 0; }

  // After every recorded edit: rebuild the target's OBJ blocks when the preview uses `doc`.
  virtual void RequestObjUpdate(CObjDoc& /*doc*/) {}
  // A document was loaded or imported (automatic preview, character palette window).
  virtual void DocumentContentsChanged(CObjDoc& /*doc*/) {}
  // An OBJ document came or went.
  virtual void DocumentSetChanged() {}
  // Save As gave a document a new path (the document list follows it).
  virtual void FileRenamed(const std::string& /*oldPath*/, const std::string& /*newPath*/) {}
  // Activates the thumbnail list of `doc`, or opens one.
  virtual void ShowObjectList(CObjDoc& /*doc*/) {}

 private:
  int m_newCount = 0;
};

IObjAppLink& ObjAppLink();
void SetObjAppLink(IObjAppLink* link);

}  // namespace zq
