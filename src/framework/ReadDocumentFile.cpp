#include "framework/ReadDocumentFile.h"

#include "common/AtomicFile.h"
#include "common/TextFormat.h"
#include "framework/IPlatform.h"

namespace zq {

void ReportOpenFailure(const std::string& path, const std::string& reason) {
  ShowMessage(Format("Cannot open the file %s.\n%s", path.c_str(), reason.c_str()), MB_OK | MB_ICONERROR);
}

void ReportNotFound(const std::string& path) { ShowMessage(Format(kMsgNotFound, path.c_str())); }

bool ReadDocumentFile(const std::string& path, Bytes& out, size_t maxBytes) {
  std::string error;
  switch (ReadFilePrefix(path, maxBytes, out, &error)) {
    case ReadResult::Ok: return true;
    case ReadResult::NotFound: ReportNotFound(path); return false;
    default: ReportOpenFailure(path, error); return false;
  }
}

std::string RefusalText(const std::string& path, const std::string& text) {
  return path.empty() ? text : path + "\n\n" + text;
}

void ReportFileRefused(const std::string& path, const std::string& text) {
  ShowMessage(RefusalText(path, text));
}

}  // namespace zq
