#pragma once
// The test library's own entry points, beside the twelve of the real one: a device list to
// report, and the log of every call it received.
#include <stdint.h>

extern "C" {

struct FakeZtrCall {
  const char* name;  // the entry point
  uintptr_t handle;  // the device or search handle it was given
  int32_t first;     // ZTROpen's first number, ZTRReset's mode
  int32_t second;    // ZTROpen's second number
  uint32_t address;  // writes and reads
  uint32_t size;
  const uint8_t* bytes;  // what a write carried (size bytes); valid until the next reset
};

// Forgets the log and reports `count` devices (pairs of numbers); ZTROpen answers
// `openHandle` (0 = the open fails).
typedef void (*FakeZtrResetFn)(const int32_t* ids, int count, uintptr_t openHandle);
typedef int (*FakeZtrCallCountFn)(void);
typedef const FakeZtrCall* (*FakeZtrCallAtFn)(int index);
}
