#pragma once
// The document list bar without its window: the file names of the open character, screen and
// OBJ documents with the image of their kind, the full path behind each entry, and whether the
// bar is shown. The window draws the entries and reports clicks; the application refreshes it.
#include <functional>
#include <string>
#include <vector>

namespace zq {

class CDocumentListModel {
public:
  // Images of the entries' kinds.
  enum Image : int { kImageCharacter = 0, kImageScreen = 1, kImageObj = 2 };
  struct Entry {
    std::string text;  // the file name
    int image = kImageCharacter;
  };
  static constexpr const char* kCaption = "DocumentList";
  static constexpr const char* kColumn = "FileName";

  // Brings the open document of that path to the front.
  using Activator = std::function<void(const std::string& path)>;
  void SetActivator(Activator activate) { m_activate = std::move(activate); }
  // Called after the entries or the shown state changed (the window redraws).
  void SetChangeHandler(std::function<void()> changed) { m_changed = std::move(changed); }

  // Empties the list and fills it from the paths of the open documents, in order; paths of
  // other kinds and empty paths get no entry.
  void Refresh(const std::vector<std::string>& documentPaths);
  // Every path equal to `oldPath` (without regard to case) becomes `newPath`.
  void Rename(const std::string& oldPath, const std::string& newPath);
  // A click or a double click on entry `index`: its document comes to the front.
  void Activate(int index);

  const std::vector<Entry>& Entries() const { return m_entries; }
  const std::vector<std::string>& Paths() const { return m_paths; }

  bool Shown() const { return m_shown; }
  void SetShown(bool shown);

  // The image of a path's kind by its extension; -1 for none of ours.
  static int ImageOf(const std::string& path);
  // The text after the last separator.
  static std::string FileNameOf(const std::string& path);

private:
  void Changed() {
    if (m_changed) m_changed();
  }
  std::vector<Entry> m_entries;
  std::vector<std::string> m_paths;
  bool m_shown = true;
  Activator m_activate;
  std::function<void()> m_changed;
};

}  // namespace zq
