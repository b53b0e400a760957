/*
 * Reads the file a document opens and turns each failure into one message for the user: a missing
 * file, a system error, or a file longer than its kind allows, which is refused as of unknown
 * format. LargestDocumentFile picks the size limit by extension, ReadDocumentFile applies it, and
 * the Report functions build the texts.
 */
#include "framework/ReadDocumentFile.h"

#include "common/AtomicFile.h"
#include "common/PathRules.h"
#include "common/TextFormat.h"
#include "framework/IPlatform.h"

namespace zq {

void ReportOpenFailure(const std::string& path, const std::string& reason) {
  ShowMessage(Format("Cannot open the file %s.\n%s", path.c_str(), reason.c_str()), MB_OK | MB_ICONERROR);
}

void ReportNotFound(const std::string& path) { ShowMessage(Format(kMsgNotFound, path.c_str())); }

size_t LargestDocumentFile(const std::string& path) {
  static const struct {
    const char* ext;
    size_t largest;
  } kinds[] = {
      {".acg", kLargestAcgFile}, {".cgx", kLargestCgxFile}, {".asc", kLargestAscFile},
      {".scr", kLargestScrFile}, {".aob", kLargestAobFile}, {".obj", kLargestLegacyObjFile},
  };
  // Extensions are tried in table order, and the first match gives the limit; a path with none of
  // them gets SIZE_MAX.
  for (const auto& k : kinds)
    if (ExtensionIs(path, k.ext)) return k.largest;
  return SIZE_MAX;
}

bool ReadDocumentFile(const std::string& path, Bytes& out, size_t maxBytes) {
  std::string error;
  bool tooLarge = false;
  // tooLarge is passed only to the whole-file read, so the unknown-format refusal can come only
  // when maxBytes was left at SIZE_MAX; a prefix read never refuses for length.
  const ReadResult result = maxBytes == SIZE_MAX
                                ? ReadWholeFileAtMost(path, LargestDocumentFile(path), out, tooLarge, &error)
                                : ReadFilePrefix(path, maxBytes, out, &error);
  switch (result) {
    case ReadResult::Ok: return true;
    case ReadResult::NotFound: ReportNotFound(path); return false;
    default:
      if (tooLarge)
        ReportUnknownFormat(path);
      else
        ReportOpenFailure(path, error);
      return false;
  }
}

std::string RefusalText(const std::string& path, const std::string& text) {
  // An empty path gives the fixed text alone, with no leading blank line.
  return path.empty() ? text : path + "\n\n" + text;
}

void ReportFileRefused(const std::string& path, const std::string& text) { ShowMessage(RefusalText(path, text)); }

}  // namespace zq
