#pragma once
// The console inside the development unit: its address space, its video state, and the
// companion program's duties, which the unit does itself once the program is written at
// address 0 and started. Safe to call from several threads: the socket loop writes while a
// display may read.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "console/CAddressSpace.h"
#include "console/ConsoleVideoState.h"

namespace zq::console {

class CConsole {
public:
  explicit CConsole(size_t memoryCapBytes = CAddressSpace::kDefaultCapBytes);

  // Writes and reads of the bus: the console's own areas (registers, palette, video memory)
  // go to the video state, everything else to memory. While the program runs, a write that
  // touches the register words or the OBJ directory and blocks is taken at once, and each
  // write at the mailbox is applied as one live-update packet. False when the range leaves the
  // 32-bit space or memory is full (nothing is written then).
  bool Write(uint32_t address, const void* data, size_t size);
  bool Read(uint32_t address, void* out, size_t size) const;

  // Starts the companion program: false, and nothing changes, unless one is at address 0.
  bool Go();
  // Stops the program and clears the video state; memory stays.
  void Reset(int32_t mode);
  // The running program starts over: video image, palettes, registers and OBJ slots are taken
  // from their areas again. False while stopped.
  bool SoftReset();

  bool Running() const;
  // Goes up with every change of the video state, so a display knows when to draw again.
  uint64_t Generation() const { return m_generation.load(std::memory_order_acquire); }
  // Calls `reader` with the video state held still for the duration of the call.
  void ReadState(const std::function<void(const ConsoleVideoState&)>& reader) const;
  ConsoleVideoState Snapshot() const;
  size_t MemoryBytes() const;

private:
  enum class Area { Memory, Registers, Palette, VideoMemory };
  void WriteArea(Area area, uint32_t offset, const uint8_t* data, size_t size);
  void ReadArea(Area area, uint32_t offset, uint8_t* out, size_t size) const;
  bool MemoryWriteFits(uint32_t address, const uint8_t* data, size_t size);
  bool CompanionPresent() const;
  void LoadImage();
  void LoadRegisters();
  void LoadObjSlots();
  void Changed() { m_generation.fetch_add(1, std::memory_order_acq_rel); }

  mutable std::mutex m_mutex;
  CAddressSpace m_memory;
  std::unique_ptr<ConsoleVideoState> m_state;
  std::atomic<uint64_t> m_generation{0};
};

}  // namespace zq::console
