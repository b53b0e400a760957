#pragma once
// The character documents role: what screens and OBJs ask about the open character documents
// (by path, without regard to case), their characters and colours, opening one by a link, and
// the stamp pattern. The defaults have no character document open.
#include <cstdint>
#include <string>
#include <vector>

#include "common/ByteOrder.h"

namespace zq {

class CCadDoc;

class ICharacterDocuments {
public:
  virtual ~ICharacterDocuments() = default;

  // The open character document with this path (compared without regard to case), or null.
  virtual CCadDoc* FindCharacterDocument(const std::string& /*path*/) { return nullptr; }
  // Full paths of the open character documents, in the order of their document type.
  virtual std::vector<std::string> CharacterDocumentPaths() { return {}; }
  // Opens a character file through the application's ordinary open operation (activating it
  // when it is open already). Only a ".acg" or ".cgx" file is opened; a link naming any other
  // file, or a file being opened already, is not followed.
  virtual void OpenCharacterDocument(const std::string& /*path*/) {}
  // The stamp pattern in the "ZQ.CADscrdata" layout: the character palette window's while it
  // is open, else that of the open character document named by `link0`. `onlyData` tells that
  // the numbers are already in 8-bit units (a full 8-bit document). False: no pattern.
  virtual bool StampPattern(const std::string& /*link0*/, Bytes& /*pattern*/, bool& /*onlyData*/) { return false; }
  // Character `number` (4-bit character numbers) of the character document at `path` as an
  // 8 x 8 image of pixel values, row by row: 16-colour mode (colorMode 2) with the 4-bit
  // numbering, 256-colour mode (3) with the 8-bit numbering. False when no such document is
  // open or it has no such character. The default asks FindCharacterDocument.
  virtual bool RenderCharacter(const std::string& path, int number, int colorMode, uint8_t pixels[64]);
  // The 256 colours (0x00RRGGBB) of the open character document at `characterPath`; false
  // when there is none (everything is drawn black). The default asks FindCharacterDocument.
  virtual bool CharacterColors(const std::string& characterPath, uint32_t colours[256]);
};

ICharacterDocuments& NeutralCharacterDocuments();

}  // namespace zq
