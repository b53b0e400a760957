#pragma once
// The rows of a ".dpw" project file: text lines, some of them "key = value" pairs. Key rows are
// kept as the three fields key, "=", value; every other line whole, as one field. A later key
// equal to an earlier one (without regard to case) replaces that row where it stands. Rows are
// written back with their fields joined by tabs, one row a line.
#include <map>
#include <string>
#include <vector>

namespace zq {

class CPreviewRows {
public:
  using Row = std::vector<std::string>;
  // No project file is near this long; a longer file is not one.
  static constexpr size_t kLargestFile = 1 << 20;
  static constexpr size_t kLongestKey = 256;

  const std::vector<Row>& Rows() const { return m_rows; }
  bool Empty() const { return m_rows.empty(); }
  void Clear();
  // The value of a key (without regard to case); "" when there is none.
  std::string Value(const std::string& key) const;
  bool HasKey(const std::string& key) const;

  // Replaces the rows by those of the text.
  void Parse(const std::string& text);
  std::string Encode() const;

  // Reads a file; false, with a message naming it and the rows as they were, when it cannot
  // be read, is too large or is not text.
  bool Read(const std::string& path);
  // Writes the rows to a temporary file that then replaces `path`; false after a message.
  bool Write(const std::string& path) const;

  // Whether `text` (the line without its comment) is a key row; fills key and value.
  static bool SplitKeyRow(const std::string& text, std::string& key, std::string& value);

private:
  void AddLine(const std::string& line);

  std::vector<Row> m_rows;
  std::map<std::string, std::string> m_values;  // by key in lower case
};

}  // namespace zq
