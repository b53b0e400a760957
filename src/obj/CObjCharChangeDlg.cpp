/*
 * Holds the state of the character change dialog and applies it to one chosen document. The
 * constructor selects the active document's index, or the first document when the active one is
 * not listed. Convert asks for confirmation, parses the text fields and hands the range, bank and
 * offset to that document's ChangeCharacters.
 */
#include "obj/CObjCharChangeDlg.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "framework/IPlatform.h"
#include "obj/CObjDoc.h"

namespace zq {

CObjCharChangeDlg::CObjCharChangeDlg(std::vector<CObjDoc*> documents, CObjDoc* active) : m_docs(std::move(documents)) {
  for (size_t i = 0; i < m_docs.size(); ++i)
    if (m_docs[i] == active) selectedDocument = int(i);
  if (selectedDocument < 0 && !m_docs.empty()) selectedDocument = 0;
}

std::vector<std::string> CObjCharChangeDlg::DocumentNames() const {
  std::vector<std::string> names;
  for (const CObjDoc* doc : m_docs) names.push_back(doc->GetPathName());
  return names;
}

bool CObjCharChangeDlg::ParseInt(const std::string& text, int& value) {
  const char* s = text.c_str();
  char* end = nullptr;
  errno = 0;
  // Base 0 makes strtol accept decimal, 0x hexadecimal and leading-0 octal. Text after the digits
  // is ignored, so "12ab" gives 12. Only text with no leading number, or a value outside int, is
  // refused.
  long v = std::strtol(s, &end, 0);
  if (end == s || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
  value = int(v);
  return true;
}

bool CObjCharChangeDlg::Convert() {
  if (ShowMessage(kMsgConfirm, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return false;
  // With OBJ Number off, every sequence from 0 to 255 is converted.
  int first = 0, last = 255;
  if (objNumberOn &&
      (!ParseInt(firstText, first) || !ParseInt(lastText, last) || first < 0 || last < first || last >= 256)) {
    ShowMessage(kMsgBadRange);
    return false;
  }
  int dx = 0, dy = 0;
  if (moveOn && (!ParseInt(xText, dx) || !ParseInt(yText, dy))) {
    ShowMessage(kMsgBadRange);
    return false;
  }
  if (selectedDocument < 0 || selectedDocument >= int(m_docs.size())) return false;
  // Bank -1 tells ChangeCharacters to keep each bank. With Bank on, any bank value other than 1 is
  // sent as 0.
  return m_docs[size_t(selectedDocument)]->ChangeCharacters(first, last, bankOn ? (bank == 1 ? 1 : 0) : -1, dx, dy);
}

}  // namespace zq
