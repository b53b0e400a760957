#pragma once
// A clipboard or drag transfer: several named formats, each a block of bytes.
#include <map>
#include <string>

#include "common/ByteOrder.h"

namespace zq {

// The platform's packed bitmap (a bitmap file without its 14-byte file header). Inside the
// program a transfer holds the picture in this form under this name; the Qt platform hands it
// to other programs as a whole bitmap file ("image/bmp") and as PNG ("image/png"), and turns
// their pictures back into this form.
inline constexpr const char* kFormatPackedBitmap = "image/bmp";

class CDataObject {
public:
  void SetData(const std::string& format, Bytes data) { m_formats[format] = std::move(data); }
  bool HasFormat(const std::string& format) const { return m_formats.count(format) != 0; }
  // Nullptr when the format is absent.
  const Bytes* GetData(const std::string& format) const {
    auto it = m_formats.find(format);
    return it == m_formats.end() ? nullptr : &it->second;
  }
  void Clear() { m_formats.clear(); }
  bool Empty() const { return m_formats.empty(); }
  const std::map<std::string, Bytes>& Formats() const { return m_formats; }

private:
  std::map<std::string, Bytes> m_formats;
};

}  // namespace zq
