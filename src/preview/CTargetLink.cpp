/*
 * Loads the development unit's library with dlopen, or takes entry points from a lookup function,
 * and keeps each entry point as a typed pointer. Every wrapper checks its pointer, and the device
 * calls also check the open handle, before calling. The destructor closes the device before it
 * unloads the module.
 */
#include "preview/CTargetLink.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <type_traits>

namespace zq {

// Reads the folder from /proc/self/exe; when that fails, only the plain library name is tried.
CTargetLink::CTargetLink() : CTargetLink(Candidates(RunningProgramFolder())) {}

CTargetLink::CTargetLink(const std::vector<std::string>& candidates) { Load(candidates); }

// No file is loaded, so LoadedPath stays empty; a null lookup leaves the link unloaded.
CTargetLink::CTargetLink(EntryLookup lookup) : m_lookup(lookup) {
  if (m_lookup) LookUpAll();
}

CTargetLink::~CTargetLink() {
  // The device is closed while the module is still mapped, since m_close points into it.
  Close();
  if (m_module) ::dlclose(m_module);
}

std::vector<std::string> CTargetLink::Candidates(const std::string& programFolder) {
  std::vector<std::string> paths;
  if (!programFolder.empty()) paths.push_back(programFolder + (programFolder.back() == '/' ? "" : "/") + kLibraryName);
  paths.push_back(kLibraryName);
  return paths;
}

std::string CTargetLink::RunningProgramFolder() {
  char buf[PATH_MAX];
  // readlink adds no terminator, so the string is built from the returned length; n <= 0 means
  // failure.
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return std::string();
  std::string path(buf, size_t(n));
  const size_t slash = path.rfind('/');
  // "/usr/bin/tool" gives "/usr/bin"; a program in the root gives "/" rather than an empty string.
  return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

void* CTargetLink::EntryPoint(const char* name) const {
  if (m_module) return ::dlsym(m_module, name);
  return m_lookup ? m_lookup(name) : nullptr;
}

void CTargetLink::Load(const std::vector<std::string>& candidates) {
  for (const std::string& path : candidates) {
    // RTLD_NOW resolves the library's symbols at load, so one that cannot resolve them fails here
    // and the next path is tried.
    m_module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_module) {
      m_loadedPath = path;
      break;
    }
  }
  if (m_module) LookUpAll();
}

void CTargetLink::LookUpAll() {
  const auto lookUp = [this](const char* name, auto& fn) {
    // Each void* result is cast to the member's own function-pointer type; a missing name stores
    // null.
    fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(EntryPoint(name));
  };
  lookUp("ZTRFindFirst", m_findFirst);
  lookUp("ZTRFindNext", m_findNext);
  lookUp("ZTRFindClose", m_findClose);
  lookUp("ZTROpen", m_open);
  lookUp("ZTRClose", m_close);
  lookUp("ZTRWrite", m_write);
  lookUp("ZTRRead", m_read);
  lookUp("ZTRGo", m_go);
  lookUp("ZTRReset", m_reset);
  lookUp("ZTRSyncWrite", m_syncWrite);
  lookUp("ZTRSyncRead", m_syncRead);
  lookUp("ZTRSyncSoftReset", m_syncSoftReset);
}

bool CTargetLink::HasEntryPoint(const std::string& name) const { return EntryPoint(name.c_str()) != nullptr; }

int CTargetLink::Open(int32_t first, int32_t second) {
  // Closing first means a failed open leaves no device open.
  Close();
  if (!Loaded()) return 1;
  if (!m_open) return 2;
  const ZTRHandle handle = m_open(first, second);
  if (handle == 0) return 2;
  m_handle = handle;
  return 0;
}

void CTargetLink::Close() {
  if (m_handle && m_close) m_close(m_handle);
  m_handle = 0;
}

ZTRHandle CTargetLink::FindFirst(TargetDeviceId& id) {
  if (!m_findFirst) return 0;
  ZTRDeviceId raw{-1, -1};
  const ZTRHandle search = m_findFirst(&raw);
  // id is written only when a search starts; FindNext likewise leaves it unchanged when it finds
  // nothing.
  if (search) id = {raw.first, raw.second};
  return search;
}

bool CTargetLink::FindNext(ZTRHandle search, TargetDeviceId& id) {
  if (!m_findNext || !search) return false;
  ZTRDeviceId raw{-1, -1};
  if (!m_findNext(search, &raw)) return false;
  id = {raw.first, raw.second};
  return true;
}

void CTargetLink::FindClose(ZTRHandle search) {
  if (m_findClose && search) m_findClose(search);
}

void CTargetLink::Write(const void* source, uint32_t address, uint32_t size) {
  if (m_write && m_handle) m_write(m_handle, source, address, size);
}

void CTargetLink::Go() {
  if (m_go && m_handle) m_go(m_handle);
}

void CTargetLink::Reset(int32_t mode) {
  if (m_reset && m_handle) m_reset(m_handle, mode);
}

void CTargetLink::SyncWrite(const void* source, uint32_t address, uint32_t size) {
  if (m_syncWrite && m_handle) m_syncWrite(m_handle, source, address, size);
}

void CTargetLink::SyncSoftReset() {
  if (m_syncSoftReset && m_handle) m_syncSoftReset(m_handle);
}

bool CTargetLink::Read(void* destination, uint32_t address, uint32_t size) {
  // A non-zero return from the library counts as success.
  return m_read && m_handle && m_read(m_handle, destination, address, size) != 0;
}

bool CTargetLink::SyncRead(void* destination, uint32_t address, uint32_t size) {
  return m_syncRead && m_handle && m_syncRead(m_handle, destination, address, size) != 0;
}

}  // namespace zq
