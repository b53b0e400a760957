#pragma once
// Saving and loading a control's properties as named values, in the order the control
// exchanges them, together with the version they were written under. A saving exchange
// records each value; a loading exchange hands back the stored value, or the default when the
// name is missing or does not parse. The text form is one "name=value" line per value after a
// first line "Version=<number>".
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zq {

class CTintmeshPropExchange {
public:
  using Entry = std::pair<std::string, std::string>;

  static CTintmeshPropExchange ForSaving(uint32_t version);
  static CTintmeshPropExchange ForLoading(uint32_t version, std::vector<Entry> entries);

  bool IsLoading() const { return m_loading; }
  uint32_t Version() const { return m_version; }

  void ExchangeInt(const std::string& name, int32_t& value, int32_t def);
  void ExchangeUInt(const std::string& name, uint32_t& value, uint32_t def);
  void ExchangeBool(const std::string& name, bool& value, bool def);
  void ExchangeDouble(const std::string& name, double& value, double def);
  void ExchangeString(const std::string& name, std::string& value, const std::string& def);

  // Saved values in exchange order (or the values a loading exchange was given).
  const std::vector<Entry>& Entries() const { return m_entries; }
  std::vector<std::string> Names() const;

  std::string ToText() const;
  // A loading exchange from the text form; false when the first line is not a version.
  static bool FromText(const std::string& text, CTintmeshPropExchange& out);

private:
  CTintmeshPropExchange(bool loading, uint32_t version) : m_loading(loading), m_version(version) {}
  const std::string* Find(const std::string& name) const;
  void Put(const std::string& name, std::string text) { m_entries.emplace_back(name, std::move(text)); }

  bool m_loading;
  uint32_t m_version;
  std::vector<Entry> m_entries;
};

}  // namespace zq
