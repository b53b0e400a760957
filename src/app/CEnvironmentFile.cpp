/*
 * Turns the working set into text and reads it back. Write lays out three path groups, the preview
 * settings and the view list. Scan walks the text for known two-letter keys, and ViewPlacement
 * searches only after the view-list header for one window's numbers. ReadData loads a file whole
 * and refuses oversized or NUL-holding data. Scan skips view-list lines, so only ViewPlacement
 * reads them.
 */
#include "app/CEnvironmentFile.h"

#include <cctype>
#include <cstring>

#include "common/AtomicFile.h"
#include "common/TextFormat.h"
#include "preview/PreviewSettingKeys.h"

namespace zq {
namespace {

constexpr const char* kViewListHeader = "En:Viewlist {";

// Writes a header line, one tab-indented "key:path" line per path and a closing brace; an empty
// list still gets both header and brace.
void Group(std::string& out, const char* header, const char* key, const std::vector<std::string>& paths) {
  out += header;
  out += '\n';
  for (const std::string& p : paths) out += Format("\t%s:%s\n", key, p.c_str());
  out += "}\n";
}

void Views(std::string& out, const char* key, const std::vector<CEnvironmentFile::ViewLine>& views) {
  // The view number runs straight into the path, then "/" and the placement text follow; view 2 of
  // "a.acg" starts "\tCv:a.acg2/".
  for (const auto& v : views)
    out += Format("\t%s:%s%d/%s\n", key, v.path.c_str(), v.index, v.placement.ToString().c_str());
}

bool IsReaderKey(const char* p) {
  if (p[2] != ':') return false;
  static const char* const kKeys[] = {"Cf", "Sf", "Of", "Wd", "C0", "C1", "C2", "C3", "C4", "S0",
                                      "S1", "S2", "S3", "O0", "O1", "O2", "O3", "Cb", "Co", "Bm",
                                      "Pr", "Ms", "Ow", "P1", "P2", "W0", "W1", "Cw", "Ce", "Wn"};
  for (const char* k : kKeys)
    if (p[0] == k[0] && p[1] == k[1]) return true;
  return false;
}

// The view list's own keys: their lines are passed over whole, so a path in them is never
// taken for a key.
bool IsViewKey(const char* p) { return p[2] == ':' && p[1] == 'v' && (p[0] == 'C' || p[0] == 'S' || p[0] == 'O'); }

size_t LineEnd(const std::string& data, size_t from) {
  const size_t nl = data.find('\n', from);
  return nl == std::string::npos ? data.size() : nl;
}

}  // namespace

std::string CEnvironmentFile::Write(const Content& c) {
  std::string out;
  Group(out, "Gr:Character {", "Cf", c.characters);
  Group(out, "Gr:Screen {", "Sf", c.screens);
  Group(out, "Gr:Object {", "Of", c.objs);
  out += "Gr:PreviewSetting {\n";
  for (const PreviewKeyLine& line : PreviewKeyLines(c.preview)) out += "\t" + line.key + ":" + line.value + "\n";
  out += "}\n";
  out += kViewListHeader;
  out += '\n';
  Views(out, "Cv", c.characterViews);
  Views(out, "Sv", c.screenViews);
  Views(out, "Ov", c.objViews);
  out += "}\n";
  return out;
}

std::vector<CEnvironmentFile::Entry> CEnvironmentFile::Scan(const std::string& data) {
  std::vector<Entry> out;
  size_t i = 0;
  const size_t n = data.size();
  // i + 3 <= n keeps the three-character peek at p[0] to p[2] inside the data.
  while (i + 3 <= n) {
    const char* p = data.data() + i;
    const bool group = p[0] == 'G' && p[1] == 'r' && p[2] == ':';
    // Group headers and view lines are skipped whole; the closing "}" lines fall through to the
    // one-character step.
    if (group || IsViewKey(p)) {
      i = LineEnd(data, i) + 1;
      continue;
    }
    if (!IsReaderKey(p)) {
      ++i;
      continue;
    }
    const size_t end = LineEnd(data, i);
    // The value is everything after "Xx:" up to the line feed; "Cf:a.acg" gives key "Cf" and value
    // "a.acg".
    std::string value = data.substr(i + 3, end - i - 3);
    if (!value.empty() && value.back() == '\r') value.pop_back();
    out.push_back({std::string(p, 2), std::move(value)});
    i = end + 1;
    // The next line's tab; a line written without one keeps its first character.
    if (i < n && data[i] == '\t') ++i;
  }
  return out;
}

bool CEnvironmentFile::ViewPlacement(const std::string& data, const std::string& key, const std::string& path,
                                     CPlacement& out) {
  size_t at = data.find(kViewListHeader);
  if (at == std::string::npos || path.empty()) return false;
  const std::string prefix = key + path;
  // Starts on the line after the header, so lines before the view list are never matched.
  for (at = LineEnd(data, at) + 1; at < data.size(); at = LineEnd(data, at) + 1) {
    size_t start = at;
    while (start < data.size() && (data[start] == '\t' || data[start] == ' ')) ++start;
    if (data.compare(start, prefix.size(), prefix) != 0) continue;
    const size_t end = LineEnd(data, start);
    size_t q = start + prefix.size();
    // Only the view number stands between the path and the "/" before the numbers.
    while (q < end && std::isdigit(static_cast<unsigned char>(data[q]))) ++q;
    // With prefix "Cva.acg", the line "Cva.acg2/..." stops q at "/". A line with no digits there,
    // or no "/" after them, such as "Cva.acgx2/", is passed over.
    if (q == start + prefix.size() || q >= end || data[q] != '/') continue;
    std::string numbers = data.substr(q + 1, end - q - 1);
    if (!numbers.empty() && numbers.back() == '\r') numbers.pop_back();
    // The first matching line decides: if its numbers do not parse, no later line is tried.
    return CPlacement::Parse(numbers, out);
  }
  return false;
}

bool CEnvironmentFile::ReadData(const std::string& path, std::string& data, bool& missing, std::string& error) {
  missing = false;
  Bytes bytes;
  bool tooLarge = false;
  std::string why;
  switch (ReadWholeFileAtMost(path, kMaxBytes, bytes, tooLarge, &why)) {
    case ReadResult::Ok: break;
    case ReadResult::NotFound: missing = true; return false;
    case ReadResult::Failed:
      // kMaxBytes >> 20 turns the byte limit into whole megabytes: 4u << 20 gives 4.
      error = tooLarge
                  ? Format("%s is larger than %d MB: it is no environment file.", path.c_str(), int(kMaxBytes >> 20))
                  : Format("%s cannot be read.\n%s", path.c_str(), why.c_str());
      return false;
  }
  // Any NUL byte refuses the file before data is assigned, so data is left as the caller had it.
  if (std::memchr(bytes.data(), 0, bytes.size())) {
    error = Format("%s is no environment file: it holds NUL bytes.", path.c_str());
    return false;
  }
  data.assign(bytes.begin(), bytes.end());
  return true;
}

}  // namespace zq
