/*
 * Holds a project file as ordered rows. Each key line becomes three cells (key, "=", value), and
 * its value is also kept in a map under the lower-cased key; every other line stays as one
 * verbatim cell. Read checks and loads the bytes, Parse feeds each line to AddLine, and Encode
 * joins the cells with tabs for Write.
 */
#include "preview/CPreviewRows.h"

#include <algorithm>
#include <cctype>

#include "common/AtomicFile.h"
#include "common/TextFormat.h"
#include "framework/IPlatform.h"
#include "framework/ReadDocumentFile.h"

namespace zq {
namespace {

std::string Lower(std::string s) {
  // The cast keeps bytes above 127 from reaching tolower as negative values.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string TrimRight(std::string s) {
  while (!s.empty() && IsBlank(s.back())) s.pop_back();
  return s;
}

std::string Trim(std::string s) {
  s = TrimRight(std::move(s));
  size_t start = 0;
  while (start < s.size() && IsBlank(s[start])) ++start;
  return s.substr(start);
}

// A key must begin with a letter, an underscore or a backslash, so a line with leading blanks is
// never a key row.
bool KeyStartsRight(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '\\'; }

}  // namespace

void CPreviewRows::Clear() {
  m_rows.clear();
  m_values.clear();
}

std::string CPreviewRows::Value(const std::string& key) const {
  auto it = m_values.find(Lower(key));
  // A missing key and an empty value both give an empty string; HasKey tells them apart.
  return it == m_values.end() ? std::string() : it->second;
}

bool CPreviewRows::HasKey(const std::string& key) const { return m_values.count(Lower(key)) != 0; }

bool CPreviewRows::SplitKeyRow(const std::string& text, std::string& key, std::string& value) {
  if (text.empty() || text[0] == '#' || text[0] == ';') return false;
  // The search starts at 1, so the key is never empty before trimming; "Width = 3" gives key
  // "Width" and value "3".
  const size_t eq = text.find('=', 1);
  if (eq == std::string::npos) return false;
  std::string k = TrimRight(text.substr(0, eq));
  if (k.empty() || k.size() > kLongestKey || !KeyStartsRight(k[0])) return false;
  key = std::move(k);
  value = Trim(text.substr(eq + 1));
  return true;
}

void CPreviewRows::AddLine(const std::string& line) {
  // A comment runs from a "#" that does not open the line.
  std::string text = line;
  // The comment is cut only for the key test: a non-key line is stored with its comment intact,
  // and a key row is stored without it.
  const size_t hash = text.find('#', 1);
  if (hash != std::string::npos) text.resize(hash);
  std::string key, value;
  if (!SplitKeyRow(text, key, value)) {
    m_rows.push_back({line});
    return;
  }
  const std::string lower = Lower(key);
  Row row{key, "=", value};
  // A repeated key, in any case, overwrites the first three-cell row with that key in its place,
  // and the later value wins in the map.
  if (m_values.count(lower)) {
    for (Row& r : m_rows)
      if (r.size() == 3 && Lower(r[0]) == lower) {
        r = std::move(row);
        break;
      }
  } else {
    m_rows.push_back(std::move(row));
  }
  m_values[lower] = value;
}

void CPreviewRows::Parse(const std::string& text) {
  Clear();
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    while (!line.empty() && line.back() == '\r') line.pop_back();
    AddLine(line);
    pos = end + 1;
  }
}

std::string CPreviewRows::Encode() const {
  std::string out;
  for (const Row& row : m_rows) {
    for (size_t i = 0; i < row.size(); ++i) {
      if (i) out += '\t';
      out += row[i];
    }
    // Every row ends with a newline, so a key row comes out as key, tab, "=", tab, value.
    out += '\n';
  }
  return out;
}

bool CPreviewRows::Read(const std::string& path) {
  Bytes bytes;
  bool tooLarge = false;
  std::string error;
  switch (ReadWholeFileAtMost(path, kLargestFile, bytes, tooLarge, &error)) {
    case ReadResult::Ok: break;
    case ReadResult::NotFound: ReportNotFound(path); return false;
    case ReadResult::Failed:
      // A file above kLargestFile is reported as an unknown format rather than as an open failure.
      if (tooLarge)
        ReportUnknownFormat(path);
      else
        ReportOpenFailure(path, error);
      return false;
  }
  // A text file holds no NUL bytes; anything else is not a project file.
  if (std::find(bytes.begin(), bytes.end(), uint8_t(0)) != bytes.end()) {
    ReportUnknownFormat(path);
    return false;
  }
  Parse(std::string(bytes.begin(), bytes.end()));
  return true;
}

bool CPreviewRows::Write(const std::string& path) const {
  const std::string text = Encode();
  std::string error;
  if (WriteFileAtomic(path, text.data(), text.size(), &error)) return true;
  ShowMessage(Format("Cannot save the file %s.\n%s", path.c_str(), error.c_str()), MB_OK | MB_ICONERROR);
  return false;
}

}  // namespace zq
