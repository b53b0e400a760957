/*
 * Collects character-renumbering rules, each moving a run of one bank's character numbers to a new
 * start, and applies them to one chosen OBJ document. Set parses the three hexadecimal fields and
 * adds a valid rule to both the rule list and the front of the history. ChooseHistory copies a
 * history entry back into the fields. BuildTables turns the rule list into two 256-entry tables,
 * one per bank. Apply, once confirmed, passes both tables to the document together with an
 * optional range.
 */
#include "obj/CObjRenumberDlg.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "common/PathRules.h"
#include "common/TextFormat.h"
#include "framework/IPlatform.h"
#include "obj/CObjDoc.h"

namespace zq {

CObjRenumberDlg::CObjRenumberDlg(std::vector<CObjDoc*> documents, CObjDoc* active, const std::string& baseFolder)
    : m_docs(std::move(documents)) {
  // Paths are stored relative to a file named "_" inside baseFolder, so each name is shown
  // relative to that folder. With no folder, the anchor is "_" alone.
  std::string anchor = baseFolder.empty() ? std::string("_") : baseFolder + "/_";
  for (size_t i = 0; i < m_docs.size(); ++i) {
    m_names.push_back(MakeStoredPath(anchor, m_docs[i]->GetPathName()));
    if (m_docs[i] == active) selectedDocument = int(i);
  }
  // When the active document is not in the list, the first document is preselected. An empty list
  // keeps -1, and Apply then refuses.
  if (selectedDocument < 0 && !m_docs.empty()) selectedDocument = 0;
}

// Leading white space is skipped. Hex digits are then read up to the first other character, so "
// 1Fz" gives 31. Text with no digit at that point, or a value above INT_MAX, returns false and
// leaves value unchanged.
bool CObjRenumberDlg::ParseHex(const std::string& text, int& value) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  long long v = 0;
  size_t digits = 0;
  for (; i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])); ++i, ++digits) {
    char c = char(std::tolower(static_cast<unsigned char>(text[i])));
    v = v * 16 + (c <= '9' ? c - '0' : c - 'a' + 10);
    if (v > INT_MAX) return false;
  }
  if (digits == 0) return false;
  value = int(v);
  return true;
}

bool CObjRenumberDlg::IsValid(const Rule& r) {
  // The last condition says the destination run ends below 256. For example, first 0x10, last 0x1f
  // and dest 0xf0 end at 0xff and are valid; dest 0xf1 would end at 0x100 and is refused.
  return r.first >= 0 && r.last >= 0 && r.dest >= 0 && r.first < 256 && r.last < 256 && r.dest < r.first - r.last + 256;
}

std::string CObjRenumberDlg::RuleText(const Rule& r) {
  return Format("Bank%d: %x ～ %x -> %x ～ %x", r.bank, r.first, r.last, r.dest, r.dest + r.last - r.first);
}

bool CObjRenumberDlg::Set() {
  Rule r;
  r.bank = bank == 1 ? 1 : 0;
  // Any field that fails to parse, or a rule that fails the range check, shows kMsgInvalid and
  // keeps the fields as typed.
  if (!ParseHex(firstText, r.first) || !ParseHex(lastText, r.last) || !ParseHex(destText, r.dest) || !IsValid(r)) {
    ShowMessage(kMsgInvalid);
    return false;
  }
  m_rules.push_back(r);
  // The newest rule goes to the front, so history index 0 is always the last rule that was set.
  m_history.insert(m_history.begin(), r);
  firstText.clear();
  lastText.clear();
  destText.clear();
  return true;
}

void CObjRenumberDlg::ChooseHistory(int index) {
  // Out-of-range indices are ignored.
  if (index < 0 || index >= int(m_history.size())) return;
  const Rule& r = m_history[size_t(index)];
  bank = r.bank;
  firstText = Format("%x", r.first);
  lastText = Format("%x", r.last);
  destText = Format("%x", r.dest);
}

void CObjRenumberDlg::DeleteSelected() {
  if (selectedRule < 0 || selectedRule >= int(m_rules.size())) return;
  // The selection is reset because the indices after the erased rule shift down by one.
  m_rules.erase(m_rules.begin() + selectedRule);
  selectedRule = -1;
}

void CObjRenumberDlg::Clear() {
  m_rules.clear();
  selectedRule = -1;
}

// Each table starts as the identity; each rule then overwrites its run in its bank's table. Rules
// are applied in list order, so a later rule wins where runs overlap. For example, bank 0 rule
// 10..12 -> 20 sets table[10]=20, table[11]=21 and table[12]=22.
void CObjRenumberDlg::BuildTables(std::vector<int>& bank0, std::vector<int>& bank1) const {
  bank0.resize(256);
  bank1.resize(256);
  for (int n = 0; n < 256; ++n) bank0[size_t(n)] = bank1[size_t(n)] = n;
  for (const Rule& r : m_rules) {
    std::vector<int>& table = r.bank == 1 ? bank1 : bank0;
    for (int n = r.first; n <= r.last && n < 256; ++n) table[size_t(n)] = r.dest + n - r.first;
  }
}

bool CObjRenumberDlg::Apply() {
  // The user is asked before the range is checked. A bad range therefore returns false after an
  // OK, without changing anything.
  if (ShowMessage(kMsgConfirm, MB_OKCANCEL | MB_ICONQUESTION) != IDOK) return false;
  if (selectedDocument < 0 || selectedDocument >= int(m_docs.size())) return false;
  int first = 0, last = 255;
  // With "ALL", the range is 0 to 255. Otherwise both range fields must parse, and first must not
  // exceed last.
  if (!all && (!ParseHex(rangeFirst, first) || !ParseHex(rangeLast, last))) return false;
  if (first > last) return false;
  std::vector<int> bank0, bank1, old(256);
  BuildTables(bank0, bank1);
  // old is the identity table passed as the first table of each call.
  for (int n = 0; n < 256; ++n) old[size_t(n)] = n;
  CObjDoc* doc = m_docs[size_t(selectedDocument)];
  // The two calls use the same range and identity; only the bank table differs.
  doc->RemapCharactersInRange(first, last, old.data(), bank0.data(), 256);
  doc->RemapCharactersInRange(first, last, old.data(), bank1.data(), 256);
  return true;
}

}  // namespace zq
