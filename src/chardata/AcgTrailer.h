#pragma once
// The chunked trailer of a ".acg" file: "LINK" (the related palette path), "VER " ("ZQ-ACG02")
// and "END ". The bank writes the pixel stream and attribute bytes (CCharBank::EncodeAcg); the
// character document appends this trailer to the same bytes before saving them, and reads it
// back after the bank has read the file.
#include <string>

#include "common/ByteOrder.h"

namespace zq {

inline constexpr const char* kAcgVersionText = "ZQ-ACG02";
// The LINK chunk stores the path length in one byte.
inline constexpr size_t kAcgMaxLinkPath = 255;

// The decimal number after "ZQ-ACG" in a "VER " text; 0 when the text does not have that form.
int AcgVersionFromText(const std::string& text);

// The LINK text for a palette file as seen from a character file at acgPath: relative to its
// folder (MakeStoredPath). When that is longer than the 255 bytes the length byte can hold, the
// absolute path ("\"-separated) is stored instead if it fits; when neither fits the link cannot
// be stored and false is returned, so the save can be refused rather than a wrong path written.
bool MakeAcgLinkPath(const std::string& acgPath, const std::string& palettePath, std::string& stored);

// Appends "LINK" (count 1, length byte, path), "VER " "ZQ-ACG02" and "END ". False, with
// nothing appended, when the path is longer than 255 bytes.
bool AppendAcgTrailer(Bytes& out, const std::string& storedPalettePath);
// MakeAcgLinkPath, then AppendAcgTrailer.
bool AppendAcgTrailer(Bytes& out, const std::string& acgPath, const std::string& palettePath);

// Reads the trailer of a whole file: `version` from the "VER " chunk 24 bytes before the end
// (0 without one), then the chunks from 0x8500 (version 1 and files without version), 0x8400
// (version 2, file shorter than 36 865 bytes) or 0x10400. True when a "LINK" path was found;
// `linkPath` is then the stored text, to be resolved against the file's folder
// (ResolveStoredPath).
bool ReadAcgTrailer(const Bytes& file, std::string& linkPath, int& version);

}  // namespace zq
