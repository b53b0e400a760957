#include "palette/PaletteFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/PathRules.h"

namespace zq {

ReadResult ReadFilePrefix(const std::string& path, size_t maxBytes, Bytes& out, std::string* error) {
  out.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    int e = errno;
    if (error) *error = std::strerror(e);
    return e == ENOENT || e == ENOTDIR ? ReadResult::NotFound : ReadResult::Failed;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (error) *error = S_ISDIR(st.st_mode) ? "Is a directory" : "Not a regular file";
    ::close(fd);
    return ReadResult::Failed;
  }
  out.resize(maxBytes);
  size_t got = 0;
  while (got < maxBytes) {
    ssize_t n = ::read(fd, out.data() + got, maxBytes - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      if (error) *error = std::strerror(errno);
      ::close(fd);
      out.clear();
      return ReadResult::Failed;
    }
    if (n == 0) break;
    got += size_t(n);
  }
  out.resize(got);
  ::close(fd);
  return ReadResult::Ok;
}

int DecodePaletteWords(const uint8_t* data, size_t size, PaletteSet& set) {
  size_t words = size / 2;
  if (words > size_t(PaletteSet::kEntries)) words = PaletteSet::kEntries;
  for (size_t i = 0; i < words; ++i) set.entries[i] = ExpandColor(GetLE16(data + 2 * i));
  return int(words);
}

Bytes EncodePaletteFile(const PaletteSet& set) {
  Bytes out(kPaletteFileBytes);
  for (size_t i = 0; i < size_t(PaletteSet::kEntries); ++i) PutLE16(out.data() + 2 * i, PackColor(set.entries[i]));
  return out;
}

std::string WithExtension(const std::string& path, const std::string& ext) {
  const std::string name = PathFileName(path);
  const size_t dot = name.rfind('.');
  // A leading dot names a hidden file; it does not start an extension.
  if (dot == std::string::npos || dot == 0) return path + ext;
  if (ExtensionIs(name, ext)) return path;
  return path.substr(0, path.size() - (name.size() - dot)) + ext;
}

}  // namespace zq
