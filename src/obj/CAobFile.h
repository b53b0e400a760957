#pragma once
// The ".aob" file: chunks "ZTR " (attribute words of every sequence), "ANIM", "GRP ", "2DM ",
// "LINK", "VER " and "END ". Writes "ZQ-AOB02"; reads "ZQ-AOB01" (flip bits swapped) and
// "ZQ-AOB02".
#include <string>
#include <vector>

#include "common/ByteOrder.h"
#include "framework/ReadDocumentFile.h"
#include "obj/AnimeData.h"
#include "obj/ObjSequence.h"

namespace zq {

class CObjDoc;

class CAobFile {
public:
  static constexpr const char* kVersionText = "ZQ-AOB02";
  static constexpr const char* kMsgNotFound = zq::kMsgNotFound;
  static constexpr const char* kMsgUnknownFormat = zq::kMsgUnknownFormat;
  static constexpr const char* kMsgNewerVersion = zq::kMsgNewerVersion;

  // What a file holds, before it is given to a document.
  struct Content {
    std::vector<ObjSequence> sequences;
    std::vector<AnimeData> animes;
    int mapping2D = 1;
    std::string link;     // as stored: relative to the file's folder
    int version = 0;      // from the "VER " chunk
    int tailVersion = 0;  // 1 or 2, from the version text at the end
  };

  enum class DecodeResult { Ok, NotThisFormat, UnknownFormat, NewerVersion };

  // The file's bytes for the document, with `storedLink` in "LINK". False when the link does
  // not fit its length byte.
  static bool Encode(const CObjDoc& doc, const std::string& storedLink, Bytes& out);
  // Checks and reads the whole file. NotThisFormat: no "ZQ-AOB" version text at the end (too
  // short, or some other kind of file). NewerVersion also when the text at the end names
  // version 3 or later: such a file is refused before its chunks are read.
  static DecodeResult Decode(const Bytes& file, Content& out);

  // Save: the link stored relative to the target's folder, written atomically; a failure is
  // reported and leaves the document modified.
  static bool Save(CObjDoc& doc, const std::string& path, const std::string& characterPath);
  // Open: reads, reports refusals with the fixed messages naming the file, fills the document.
  static bool Open(CObjDoc& doc, const std::string& path);
};

}  // namespace zq
