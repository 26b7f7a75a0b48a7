// The records and requests of one drive line as the pages use them: its
// images, the lock over them, its live block and the read and write
// builders of its link. The page pattern (pages/PagePattern.h), the object
// reads of links/PageRequests.h and the AFE pages all work through one of
// these, so that one implementation serves both lines.
#pragma once
#include <cstdint>
#include <mutex>

#include "core/DevWatch.h"

struct PageLine {
  const char* name;
  // DriveImage[index] of the line: 0 live, 1 offline, 4 the read-back copy.
  uint8_t* (*image)(unsigned index);
  std::mutex& (*lock)();  // the line's ImageLock
  uint8_t* (*liveBytes)();
  uint32_t liveSize;
  int (*readList)(const WatchItem* items, uint16_t count, uint8_t mode);
  int (*readObject)(const WatchItem* item, uint8_t mode);
  void (*forgetReadsOf)(const WatchItem* items, uint16_t count);
  bool (*readListOutstanding)();
  bool (*objectReadOutstanding)();
  bool (*takeObject)(const WatchItem* item, void* out, uint16_t length);
  void (*requestBlock)(uint8_t code);
  // The editors' send callback: the line's write with auto-save, counted
  // as a write of the pages (the hold after a write waits for it).
  void (*send)(const void* field);
  // Whether an editor whose dictionary row is not writable stays read-only
  // whatever the edit rights (the AFE marks its regulator gains so).
  bool honourReadOnly = false;
};
// VC2 images under _VC2.ImageLock, DrvReadList, DrvReadObject, DrvSendVar.
extern const PageLine kVc2PageLine;
// AFE images under _AFE.ImageLock, AfeReadList, AfeReadObject, AfeSendVar.
extern const PageLine kAfePageLine;

// Writes the pages have queued through a line's send, both lines counted.
uint32_t PageSendCount();
