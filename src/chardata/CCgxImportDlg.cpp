/*
 * Keeps the character and colour paths chosen for the import and fills in the colour path by
 * itself. BrowseCharacter stores the chosen character file and then calls AutoFillColor.
 * AutoFillColor acts only while no colour path is set: it takes the ".col" file with the character
 * file's base name, else the one ".col" file in that folder. OnOK refuses an empty character path
 * with a message and accepts any other.
 */
#include "chardata/CCgxImportDlg.h"

#include <filesystem>
#include <system_error>

#include "common/AtomicFile.h"
#include "common/PathRules.h"
#include "framework/IPlatform.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

// The file name without its extension; a name without "." is kept whole.
std::string BaseName(const std::string& name) {
  size_t dot = name.rfind('.');
  // A name whose only dot comes first, as in ".col", is kept whole.
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

bool IsColFile(const fs::directory_entry& e) {
  std::error_code ec;
  return e.is_regular_file(ec) && ExtensionIs(e.path().filename().string(), ".col");
}

}  // namespace

bool CCgxImportDlg::BrowseCharacter() {
  FileDialogRequest request;
  request.open = true;
  request.filter = kCharacterFilter;
  request.defaultExt = kCharacterExt;
  request.initialPath = m_character;
  std::string path;
  if (!Platform().FileDialog(request, path)) return false;
  m_character = path;
  AutoFillColor();
  return true;
}

bool CCgxImportDlg::BrowseColor() {
  FileDialogRequest request;
  request.open = true;
  request.filter = kColorFilter;
  request.defaultExt = kColorExt;
  // Without a colour path, the dialog opens in the character file's folder.
  request.initialPath = m_color.empty() ? PathFolder(m_character) : m_color;
  std::string path;
  if (!Platform().FileDialog(request, path)) return false;
  m_color = path;
  return true;
}

bool CCgxImportDlg::AutoFillColor() {
  // A colour path that is already set is never replaced.
  if (!m_color.empty() || m_character.empty()) return false;
  std::string folder = PathFolder(m_character);
  std::string sibling = (folder.empty() ? std::string() : folder + "/") + BaseName(PathFileName(m_character)) + ".col";
  // The folder's files are matched without regard to case, as the older tool's files often
  // carry upper-case names.
  std::string found = FindPathIgnoringCase(sibling);
  if (FileExists(found)) {
    m_color = found;
    return true;
  }
  std::error_code ec;
  std::string only;
  int count = 0;
  // A character path without a folder searches the current folder. An error while listing ends the
  // search quietly, and two or more ".col" files leave the colour path empty rather than picking
  // one.
  fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    if (!IsColFile(*it)) continue;
    if (++count > 1) return false;
    only = (folder.empty() ? std::string() : folder + "/") + it->path().filename().string();
  }
  if (count != 1) return false;
  m_color = only;
  return true;
}

bool CCgxImportDlg::OnOK() {
  if (m_character.empty()) {
    ShowMessage(kMsgNoCharacter, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  return true;
}

}  // namespace zq
