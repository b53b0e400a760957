/*
 * Edits which character file each of the document's two banks links to, as paths stored relative
 * to the document. The constructor fills both lists from the same open character documents and
 * picks each bank's current path. Browse adds a chosen file to one list. OnOK turns both texts
 * back into full paths and stores them in an order that depends on which bank changed. m_initial
 * holds the starting texts that OnOK compares against.
 */
#include "obj/CObjPropertiesDlg.h"

#include <algorithm>

#include "common/PathRules.h"
#include "framework/IPlatform.h"
#include "obj/CObjDoc.h"

namespace zq {

CObjPropertiesDlg::CObjPropertiesDlg(CObjDoc& doc, const std::vector<std::string>& openCharacterPaths) : m_doc(doc) {
  // Both banks get the same list of open files. A bank's current path is chosen from that list
  // when it matches case-insensitively. Otherwise it is added to the end of the list and chosen
  // from there.
  for (int bank = 0; bank < 2; ++bank) {
    for (const std::string& p : openCharacterPaths) items[bank].push_back(Relative(p));
    std::string current = doc.GetBankPath(bank);
    // An empty bank path leaves that bank's text empty and adds nothing to its list.
    if (!current.empty()) {
      auto open = std::find_if(openCharacterPaths.begin(), openCharacterPaths.end(),
                               [&](const std::string& p) { return PathEqualNoCase(p, current); });
      if (open == openCharacterPaths.end()) {
        items[bank].push_back(Relative(current));
        text[bank] = items[bank].back();
      } else {
        // The index into the open paths is also the index into items[bank], because the open paths
        // were pushed first and in the same order.
        text[bank] = items[bank][size_t(open - openCharacterPaths.begin())];
      }
    }
    // This is the text OnOK compares against to tell whether the user changed the bank.
    m_initial[bank] = text[bank];
  }
}

std::string CObjPropertiesDlg::Relative(const std::string& path) const {
  return MakeStoredPath(m_doc.GetPathName(), path);
}

bool CObjPropertiesDlg::Browse(int bank) {
  // A bank outside 0 and 1 is refused before any dialog opens.
  if (bank != 0 && bank != 1) return false;
  FileDialogRequest req;
  req.open = true;
  req.filter = "DCG files (*.dcg)|*.dcg||";
  std::string chosen;
  // A cancelled dialog leaves the list and the text unchanged.
  if (!Platform().FileDialog(req, chosen)) return false;
  // The choice is added even when an equal entry is already in the list.
  items[bank].push_back(Relative(chosen));
  text[bank] = items[bank].back();
  return true;
}

bool CObjPropertiesDlg::OnOK() {
  std::string full[2];
  // Each text, typed or chosen, is resolved against the document's own path, so relative entries
  // become full paths before they are stored.
  for (int bank = 0; bank < 2; ++bank) full[bank] = ResolveStoredPath(m_doc.GetPathName(), text[bank]);
  // Without a preview project both banks are the one link and the later write wins: when only
  // bank 0 was changed, it is written last so that the user's choice is what stays.
  bool onlyBank0Changed = text[0] != m_initial[0] && text[1] == m_initial[1];
  // For example, changing only bank 0 from "a.dcg" to "b.dcg" writes bank 1 first, then bank 0, so
  // "b.dcg" is the value that survives.
  if (onlyBank0Changed) {
    m_doc.SetBankPath(1, full[1]);
    m_doc.SetBankPath(0, full[0]);
  } else {
    m_doc.SetBankPath(0, full[0]);
    m_doc.SetBankPath(1, full[1]);
  }
  // The panes are told with a null sender, so every view redraws.
  m_doc.Notify(nullptr, kObjHintSequenceData);
  return true;
}

}  // namespace zq
