#pragma once
// The ".aob" file: chunks "ZTR " (attribute words of every sequence), "ANIM", "GRP ", "2DM ",
// "LINK", "VER " and "END ". Writes "ZQ-AOB02"; reads "ZQ-AOB01" (flip bits swapped) and
// "ZQ-AOB02".
#include <string>
#include <vector>

#include "common/ByteOrder.h"
#include "obj/AnimeData.h"
#include "obj/ObjSequence.h"

namespace zq {

class CObjDoc;

class CAobFile {
 public:
  static constexpr const char* kVersionText = "ZQ-AOB02";
  static constexpr const char* kMsgNotFound = "[%s] is not found.\n";
  static constexpr const char* kMsgUnknownFormat = "This file is in an unknown format and cannot be read.";
  static constexpr const char* kMsgNewerVersion =
      "This file was created using anewer version of ZQ-ZTR-CHARACTER.  Therefore it cannot be read.";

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
  // Checks and reads the whole file. NotThisFormat: the version text at the end is missing
  // (refused without a message).
  static DecodeResult Decode(const Bytes& file, Content& out);

  // Save: the link stored relative to the target's folder, written atomically; a failure is
  // reported and leaves the document modified.
  static bool Save(CObjDoc& doc, const std::string& path, const std::string& characterPath);
  // Open: reads, reports refusals with the fixed messages, fills the document.
  static bool Open(CObjDoc& doc, const std::string& path);
};

}  // namespace zq
