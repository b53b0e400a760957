#pragma once
// The character document's "Property" dialog: the group "Palette File" with an editable
// drop-down list of palette paths and a "Browse" button, OK and "CANCEL". The list offers the
// open palette documents; the related palette is selected, or added relative to the
// character file's folder when no open palette has its path.
#include <string>
#include <vector>

#include "framework/CDialogModel.h"

namespace zq {

class CPropertyDlg : public CDialogModel {
public:
  static constexpr const char* kGroup = "Palette File";
  static constexpr const char* kBrowseFilter = "ACL files (*.acl)|*.acl||";

  std::string Caption() const override { return "Property"; }

  // Fills the list for the character file at characterPath.
  void Init(const std::string& characterPath, const std::vector<std::string>& openPalettes,
            const std::string& relatedPalette);
  // The file dialog; a chosen path is added relative to the character file's folder and
  // selected. False when the user cancelled.
  bool Browse();
  void Select(int index);
  // Typing into the drop-down's edit field.
  void SetText(const std::string& text) {
    m_text = text;
    m_selected = -1;
  }

  const std::vector<std::string>& Entries() const { return m_entries; }
  int Selected() const { return m_selected; }
  const std::string& Text() const { return m_text; }
  // The text resolved against the character file's folder, absolute ("" for no text).
  std::string ResultPath() const;

private:
  int AddEntry(const std::string& path);

  std::string m_characterPath;
  std::vector<std::string> m_entries;
  int m_selected = -1;
  std::string m_text;
};

}  // namespace zq
