#pragma once
// The "CharacterNumberChange" tool: renumbering rules (characters a to b of a bank move to c
// onwards), collected and applied to one open OBJ document, optionally to a range of sequences.
#include <string>
#include <vector>

#include "framework/CDialogModel.h"

namespace zq {

class CObjDoc;

class CObjRenumberDlg : public CDialogModel {
public:
  static constexpr const char* kMsgInvalid = "不正な値です。";
  static constexpr const char* kMsgConfirm = "Is it OK to change it?";
  static constexpr const char* kDocumentLabel = "DOB file:";
  static constexpr const char* kAllLabel = "ALL";
  static constexpr const char* kRangeLabel = "Range";
  static constexpr const char* kSetLabel = "set";
  static constexpr const char* kDeleteLabel = "delete";
  static constexpr const char* kClearLabel = "clear";
  static constexpr const char* kRulesLabel = "Rules";
  static constexpr const char* kHistoryLabel = "History";
  static constexpr const char* kApplyLabel = "Apply";
  static constexpr const char* kCloseLabel = "Close";
  // The bank list, in bank order.
  static constexpr const char* kBankTexts[2] = {"Bank0", "Bank1"};

  struct Rule {
    int bank = 0;
    int first = 0;
    int last = 0;
    int dest = 0;
    bool operator==(const Rule&) const = default;
  };

  // `documents`: the open OBJ documents, shown relative to `baseFolder`; `active` is chosen.
  CObjRenumberDlg(std::vector<CObjDoc*> documents, CObjDoc* active, const std::string& baseFolder);

  std::string Caption() const override { return "CharacterNumberChange"; }

  // "DOB file:".
  const std::vector<std::string>& DocumentNames() const { return m_names; }
  int selectedDocument = -1;

  // Sequence range: "ALL", or first and last (hexadecimal text).
  bool all = true;
  std::string rangeFirst;
  std::string rangeLast;

  // The rule line.
  int bank = 0;
  std::string firstText = "0";
  std::string lastText = "ff";
  std::string destText = "0";

  const std::vector<Rule>& Rules() const { return m_rules; }
  const std::vector<Rule>& History() const { return m_history; }
  int selectedRule = -1;

  // Parses hexadecimal text as the fields are read ("0x" in front, then "%i"); false when no
  // number is there.
  static bool ParseHex(const std::string& text, int& value);
  static bool IsValid(const Rule& r);
  // "Bank%d: %x ～ %x -> %x ～ %x".
  static std::string RuleText(const Rule& r);

  // "set": a valid rule joins the list and the top of the history and the fields empty;
  // otherwise "不正な値です。".
  bool Set();
  // A history line back into the rule line.
  void ChooseHistory(int index);
  // "delete" the selected rule; "clear" them all.
  void DeleteSelected();
  void Clear();
  // The apply button: asks, then renumbers. True when the document was changed.
  bool Apply();

  // The two tables of 256 numbers that the rules make.
  void BuildTables(std::vector<int>& bank0, std::vector<int>& bank1) const;

private:
  std::vector<CObjDoc*> m_docs;
  std::vector<std::string> m_names;
  std::vector<Rule> m_rules;
  std::vector<Rule> m_history;
};

}  // namespace zq
