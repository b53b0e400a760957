#ifndef ZQZTR_H
#define ZQZTR_H
/* The development unit's library: twelve entry points, looked up by name at run time.
   Addresses are the target's 32-bit bus addresses, sizes byte counts. A handle of 0 means
   none. Calls on a unit that has gone away fail quietly (a write or go does nothing, a read
   returns 0); none of them blocks for longer than the library's reply timeout. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define ZQZTR_API __attribute__((visibility("default")))
#else
#define ZQZTR_API
#endif

/* A device as the search reports it; shown to the user as "%d-%d". */
typedef struct ZTRDeviceId {
  int32_t first;
  int32_t second;
} ZTRDeviceId;

typedef uintptr_t ZTRHandle;

/* Device search: a search handle (0 = no device) and the first device. Starts a unit next to
   the library when none runs, unless ZQZTR_NO_AUTOSTART=1. */
ZQZTR_API ZTRHandle ZTRFindFirst(ZTRDeviceId* id);
/* Nonzero while one more device was found. */
ZQZTR_API int ZTRFindNext(ZTRHandle search, ZTRDeviceId* id);
ZQZTR_API void ZTRFindClose(ZTRHandle search);

/* Opens a device; both numbers -1 open the default device (the lowest-numbered unit). */
ZQZTR_API ZTRHandle ZTROpen(int32_t first, int32_t second);
ZQZTR_API void ZTRClose(ZTRHandle device);

/* Writes and reads while the target program is stopped; the results are 1 on success, 0 on
   failure (the editor does not look at them). */
ZQZTR_API int ZTRWrite(ZTRHandle device, const void* source, uint32_t address, uint32_t size);
ZQZTR_API int ZTRRead(ZTRHandle device, void* destination, uint32_t address, uint32_t size);
/* Starts the target program. */
ZQZTR_API int ZTRGo(ZTRHandle device);
/* Stops and resets the target (mode 1). */
ZQZTR_API int ZTRReset(ZTRHandle device, int32_t mode);
/* The same while the target program runs. */
ZQZTR_API int ZTRSyncWrite(ZTRHandle device, const void* source, uint32_t address, uint32_t size);
ZQZTR_API int ZTRSyncRead(ZTRHandle device, void* destination, uint32_t address, uint32_t size);
/* Makes the running target program restart and pick up new data. */
ZQZTR_API int ZTRSyncSoftReset(ZTRHandle device);

#ifdef __cplusplus
}
#endif

#endif
