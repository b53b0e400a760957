#pragma once
// The development unit's library, loaded at run time: its twelve entry points looked up by
// name, and the one device it has open. A call through an entry point the library lacks is
// skipped; without the library every call does nothing and every search finds no device.
#include <cstdint>
#include <string>
#include <vector>

#include "target/lib/zqztr.h"

namespace zq {

// A device as the search reports it; (-1, -1) asks the library for its default device.
struct TargetDeviceId {
  int32_t first = -1;
  int32_t second = -1;
  bool operator==(const TargetDeviceId&) const = default;
};

class CTargetLink {
public:
  static constexpr const char* kLibraryName = "libzqztr.so";

  // Loads the library from the running program's folder, else by its plain name (the
  // system's library path).
  CTargetLink();
  // Tries each path in turn (a name without "/" goes through the library path).
  explicit CTargetLink(const std::vector<std::string>& candidates);
  // A library built into the program: the entry points come from `lookup` (null for a name
  // it lacks) instead of a loaded file.
  using EntryLookup = void* (*)(const char* name);
  explicit CTargetLink(EntryLookup lookup);
  // Closes the open device, then unloads the library.
  ~CTargetLink();
  CTargetLink(const CTargetLink&) = delete;
  CTargetLink& operator=(const CTargetLink&) = delete;

  // The places the default constructor tries for a program in `programFolder`.
  static std::vector<std::string> Candidates(const std::string& programFolder);
  // The folder of the running program ("" when it cannot be told).
  static std::string RunningProgramFolder();

  bool Loaded() const { return m_module != nullptr || m_lookup != nullptr; }
  // The path the library was loaded from ("" when none was).
  const std::string& LoadedPath() const { return m_loadedPath; }
  // Whether the library has the entry point of that name.
  bool HasEntryPoint(const std::string& name) const;

  // Closes the current device, then opens this one: 0 success, 1 no library, 2 the entry
  // point is missing or the library refused.
  int Open(int32_t first, int32_t second);
  void Close();
  ZTRHandle Handle() const { return m_handle; }
  bool IsOpen() const { return m_handle != 0; }

  // ---- the device search (a handle of 0: no device)
  ZTRHandle FindFirst(TargetDeviceId& id);
  bool FindNext(ZTRHandle search, TargetDeviceId& id);
  void FindClose(ZTRHandle search);

  // ---- the open device; nothing happens without one
  void Write(const void* source, uint32_t address, uint32_t size);
  void Go();
  void Reset(int32_t mode);
  void SyncWrite(const void* source, uint32_t address, uint32_t size);
  void SyncSoftReset();
  // Reads from the device: false without a device, without the entry point, or when the
  // library reports a failure.
  bool Read(void* destination, uint32_t address, uint32_t size);
  bool SyncRead(void* destination, uint32_t address, uint32_t size);

private:
  void Load(const std::vector<std::string>& candidates);
  void* EntryPoint(const char* name) const;
  void LookUpAll();

  void* m_module = nullptr;
  EntryLookup m_lookup = nullptr;
  std::string m_loadedPath;
  ZTRHandle m_handle = 0;

  decltype(&::ZTRFindFirst) m_findFirst = nullptr;
  decltype(&::ZTRFindNext) m_findNext = nullptr;
  decltype(&::ZTRFindClose) m_findClose = nullptr;
  decltype(&::ZTROpen) m_open = nullptr;
  decltype(&::ZTRClose) m_close = nullptr;
  decltype(&::ZTRWrite) m_write = nullptr;
  decltype(&::ZTRRead) m_read = nullptr;
  decltype(&::ZTRGo) m_go = nullptr;
  decltype(&::ZTRReset) m_reset = nullptr;
  decltype(&::ZTRSyncWrite) m_syncWrite = nullptr;
  decltype(&::ZTRSyncRead) m_syncRead = nullptr;
  decltype(&::ZTRSyncSoftReset) m_syncSoftReset = nullptr;
};

}  // namespace zq
