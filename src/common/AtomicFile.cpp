#include "common/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "common/PathRules.h"

namespace zq {

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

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
  out.resize(std::min(maxBytes, size_t(st.st_size)));
  size_t got = 0;
  while (got < out.size()) {
    ssize_t n = ::read(fd, out.data() + got, out.size() - got);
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

ReadResult ReadWholeFile(const std::string& path, Bytes& out, std::string* error) {
  return ReadFilePrefix(path, SIZE_MAX, out, error);
}

bool WriteFileAtomic(const std::string& path, const void* data, size_t size, std::string* error) {
  std::string folder = PathFolder(path);
  std::string tmpl = (folder.empty() ? std::string(".") : folder) + "/." + PathFileName(path) + ".XXXXXX";
  int fd = ::mkstemp(tmpl.data());
  if (fd < 0) {
    if (error) *error = std::strerror(errno);
    return false;
  }
  // Keep the old file's permissions; a new file gets the usual ones.
  struct stat st;
  mode_t mode;
  if (::stat(path.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(fd, mode);

  auto fail = [&](int e) {
    if (error) *error = std::strerror(e);
    ::close(fd);
    ::unlink(tmpl.c_str());
    return false;
  };
  auto p = static_cast<const uint8_t*>(data);
  size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd, p + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(errno);
    done += size_t(n);
  }
  if (::fsync(fd) != 0) return fail(errno);
  if (::close(fd) != 0) {
    int e = errno;
    ::unlink(tmpl.c_str());
    if (error) *error = std::strerror(e);
    return false;
  }
  if (::rename(tmpl.c_str(), path.c_str()) != 0) {
    int e = errno;
    ::unlink(tmpl.c_str());
    if (error) *error = std::strerror(e);
    return false;
  }
  return true;
}

}  // namespace zq
