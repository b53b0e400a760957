/*
 * Caches 8 x 8 character images per character file path. ForPath finds a path by its exact string
 * and creates an empty File on first use. Remove and RemoveFile act on every key that matches
 * without regard to case, so several spellings of one path are all cleared.
 */
#include "obj/CObjCharCache.h"

#include "common/PathRules.h"

namespace zq {

CObjCharCache::File& CObjCharCache::ForPath(const std::string& path) {
  auto& slot = m_files[path];
  if (!slot) slot = std::make_unique<File>();
  return *slot;
}

void CObjCharCache::Remove(const std::string& path, int number) {
  for (auto& [key, file] : m_files)
    if (PathEqualNoCase(key, path)) file->Remove(number);
}

std::vector<std::string> CObjCharCache::Paths() const {
  std::vector<std::string> paths;
  for (const auto& [key, file] : m_files) paths.push_back(key);
  return paths;
}

void CObjCharCache::RemoveFile(const std::string& path) {
  for (auto it = m_files.begin(); it != m_files.end();) {
    if (PathEqualNoCase(it->first, path)) {
      it = m_files.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace zq
