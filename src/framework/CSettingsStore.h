#pragma once
// The per-user settings store: sections of named integer and string values kept in one INI
// file ($XDG_CONFIG_HOME/Corvalen/ZQ-ZTR-CHARACTER.ini). Value names may hold paths
// (one value per document path), so names and values are escaped in the file.
// With an empty path the store lives in memory only (tests, zqcad).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zq {

class CSettingsStore {
public:
  explicit CSettingsStore(std::string path = std::string());

  static std::string DefaultPath();  // the per-user file named above

  const std::string& Path() const { return m_path; }

  // Reads the file; a missing file is an empty store and no error. A file that exists but
  // cannot be read (permissions, a folder or a pipe in its place, a read error) leaves the
  // store empty, so defaults apply, and the store keeps its hands off the file: Flush
  // refuses until a later Load succeeds, so the values in it (the stored palettes among
  // them) are never replaced by this run's.
  bool Load(std::string* error = nullptr);
  bool LoadFailed() const { return m_loadFailed; }
  // What to tell the user once after a failed Load: which file, why, and what follows.
  std::string LoadFailureMessage() const;
  // Writes the file atomically when anything changed since the last load or flush.
  bool Flush(std::string* error = nullptr);
  // Deletes every value and the file itself (settings reset at start-up).
  bool DeleteAll(std::string* error = nullptr);

  int GetInt(const std::string& section, const std::string& name, int def) const;
  std::string GetString(const std::string& section, const std::string& name,
                        const std::string& def = std::string()) const;
  bool HasValue(const std::string& section, const std::string& name) const;
  void WriteInt(const std::string& section, const std::string& name, int value);
  void WriteString(const std::string& section, const std::string& name, const std::string& value);
  void DeleteValue(const std::string& section, const std::string& name);
  void DeleteSection(const std::string& section);

  std::vector<std::string> Sections() const;
  std::vector<std::string> ValueNames(const std::string& section) const;
  bool Dirty() const { return m_dirty; }

private:
  // Sections and names compare without regard to case, as the platform's store does; each
  // keeps the spelling it was first written with, and the file lists sections and names in
  // the order they first appeared.
  struct NoCase {
    bool operator()(const std::string& a, const std::string& b) const;
  };
  struct Value {
    std::string name;  // as first written
    std::string text;
    uint64_t order = 0;
  };
  struct Section {
    std::string name;
    std::map<std::string, Value, NoCase> values;
    uint64_t order = 0;
  };

  Section* FindSection(const std::string& section);
  const Section* FindSection(const std::string& section) const;
  const Value* FindValue(const std::string& section, const std::string& name) const;
  std::string Serialize() const;
  void Parse(const std::string& text);
  void SetValue(const std::string& section, const std::string& name, const std::string& text);

  std::string m_path;
  std::map<std::string, Section, NoCase> m_data;
  uint64_t m_nextOrder = 0;
  bool m_dirty = false;
  bool m_loadFailed = false;
  std::string m_loadError;  // the system's text for the failed Load
};

}  // namespace zq
