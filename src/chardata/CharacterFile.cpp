/*
 * Wraps whole-file reads and atomic writes with the program's messages, and picks the ACG or CGX
 * reader or writer by extension for loading and saving a bank.
 */
#include "chardata/CharacterFile.h"

#include "chardata/AcgFile.h"
#include "chardata/CgxFile.h"
#include "common/AtomicFile.h"
#include "common/PathRules.h"
#include "common/TextFormat.h"
#include "framework/IPlatform.h"
#include "framework/ReadDocumentFile.h"

namespace zq {

bool ReadCharacterFileBytes(const std::string& path, Bytes& data) {
  std::string error;
  // A missing file gets the not-found message; any other failure shows the system's text.
  switch (ReadWholeFile(path, data, &error)) {
    case ReadResult::Ok: return true;
    case ReadResult::NotFound: ShowMessage(Format(kMsgNotFound, path.c_str())); return false;
    default: ShowMessage(Format("[%s] cannot be read.\n%s", path.c_str(), error.c_str())); return false;
  }
}

bool ReadBoundedCharacterFile(const std::string& path, size_t largest, Bytes& data) {
  std::string error;
  bool tooLarge = false;
  // tooLarge tells a file over the limit, refused as an unknown format without a read, apart from
  // a failed read.
  switch (ReadWholeFileAtMost(path, largest, data, tooLarge, &error)) {
    case ReadResult::Ok: return true;
    case ReadResult::NotFound: ShowMessage(Format(kMsgNotFound, path.c_str())); return false;
    default:
      if (tooLarge)
        ReportUnknownFormat(path);
      else
        ShowMessage(Format("[%s] cannot be read.\n%s", path.c_str(), error.c_str()));
      return false;
  }
}

bool WriteCharacterFileBytes(const std::string& path, const Bytes& data) {
  std::string error;
  // The text from WriteFileAtomic is put into the message.
  if (!WriteFileAtomic(path, data, &error)) {
    ShowMessage(Format("[%s] cannot be written.\n%s", path.c_str(), error.c_str()));
    return false;
  }
  return true;
}

int LoadCharacterFile(CCharBank& bank, const std::string& path) {
  // Only these two extensions are handled; any other returns 0 without a message, so the caller
  // has to report it.
  if (ExtensionIs(path, ".acg")) return ReadAcgFile(bank, path);
  if (ExtensionIs(path, ".cgx")) return ReadCgxFile(bank, path);
  return 0;
}

int SaveCharacterFile(CCharBank& bank, const std::string& path) {
  if (ExtensionIs(path, ".acg")) return WriteAcgFile(bank, path);
  if (ExtensionIs(path, ".cgx")) return WriteCgxFile(bank, path);
  return 0;
}

}  // namespace zq
