#pragma once
// Where the transfer finds what it sends: the open character, screen and OBJ documents by
// path (without regard to case) and the palette for a preview palette path. The application
// answers from its document types and palette bar; the command line from the documents it
// loaded itself.
#include <cstdint>
#include <string>
#include <vector>

#include "common/ByteOrder.h"
#include "palette/PaletteSet.h"
#include "preview/PreviewRegisters.h"

namespace zq {

class CCadDoc;
class CDclTypeDoc;
class CObjDoc;
class CScrDoc;

class ITransferSources {
public:
  virtual ~ITransferSources() = default;

  virtual CCadDoc* FindCharacterSource(const std::string& path) = 0;
  virtual CScrDoc* FindScreenSource(const std::string& path) = 0;
  virtual CObjDoc* FindObjSource(const std::string& path) = 0;
  // The colours sent for a preview palette path (see PickPreviewPalette); null sends none.
  virtual const PaletteSet* FindPreviewPalette(const std::string& path) = 0;

  // What the documents give, by default from those found above; false when none is open.
  // The character data as the target's character blocks hold it.
  virtual bool CharacterData(const std::string& path, Bytes& out);
  virtual bool ScreenShape(const std::string& path, PreviewScreenShape& out);
  // The map as the target's screen blocks hold it.
  virtual bool ScreenMap(const std::string& path, Bytes& out);
  // The OBJ block of OBJ `number` of the OBJ document at `objPath`, for the target address
  // `address` where it will lie.
  virtual bool BuildObjBlock(const std::string& objPath, int number, uint32_t address, Bytes& out);
};

// The palette whose path equals `path` (without regard to case), else the first one; null
// when there is none.
const PaletteSet* PickPreviewPalette(const std::vector<CDclTypeDoc*>& palettes, const std::string& path);

}  // namespace zq
