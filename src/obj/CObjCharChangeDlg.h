#pragma once
// "CHARACTER CHANGE": moves the OBJs of a range of sequences into one 256-character bank and/or
// by an offset, in one open OBJ document.
#include <string>
#include <vector>

#include "framework/CDialogModel.h"

namespace zq {

class CObjDoc;

class CObjCharChangeDlg : public CDialogModel {
public:
  static constexpr const char* kMsgConfirm = "Is it OK to change it?";
  static constexpr const char* kMsgBadRange = "The value for object number is illegal.";
  static constexpr const char* kDocumentLabel = "DOB file:";
  static constexpr const char* kObjNumberLabel = "OBJ Number";
  static constexpr const char* kBankLabel = "Bank";
  static constexpr const char* kMoveLabel = "OBJ Move";
  static constexpr const char* kXMoveLabel = "X Move";
  static constexpr const char* kYMoveLabel = "Y Move";
  static constexpr const char* kConvertLabel = "Convert";
  static constexpr const char* kCloseLabel = "Close";
  // The bank list, in bank order.
  static constexpr const char* kBankTexts[2] = {"Bank0", "Bank1"};

  CObjCharChangeDlg(std::vector<CObjDoc*> documents, CObjDoc* active);

  std::string Caption() const override { return "CHARACTER CHANGE"; }

  // "DOB file:".
  const std::vector<CObjDoc*>& Documents() const { return m_docs; }
  // The documents as the list shows them: their paths.
  std::vector<std::string> DocumentNames() const;
  int selectedDocument = -1;
  // "OBJ Number" ON with a range (numbers as "%i" reads them: decimal, 0x hexadecimal).
  bool objNumberOn = false;
  std::string firstText = "0";
  std::string lastText = "255";
  // "Bank" ON with bank 0 or 1.
  bool bankOn = false;
  int bank = 0;
  // "OBJ Move" ON with "X Move" and "Y Move".
  bool moveOn = false;
  std::string xText = "0";
  std::string yText = "0";

  static bool ParseInt(const std::string& text, int& value);
  // "Convert": asks, checks the range, changes the document. True when it was changed.
  bool Convert();

private:
  std::vector<CObjDoc*> m_docs;
};

}  // namespace zq
