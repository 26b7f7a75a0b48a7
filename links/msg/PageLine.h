// The records and requests of one drive line as the pages use them: its
// images, the lock over them, its live block, the read and write builders
// of its link, its dictionary's resolution of a polled list, what a page's
// refresh may take and the line's edit rights. The page pattern
// (pages/PagePattern.h), the object reads of links/msg/PageRequests.h and the
// AFE and VC1 pages all work through one of these, so that one
// implementation serves every line.
#pragma once
#include <cstdint>
#include <mutex>

#include "core/DevWatch.h"
#include "core/Messaggi.h"

// What the refresh of a page's tick may do.
struct PageRefreshGate {
  bool linkNormal = false;  // normal communication: live values may be shown
  bool params = false;      // and parameters may be taken from the drive
};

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
  // Bytes of one DriveImage of the line.
  uint32_t imageSize = 0;
  // The poll interval (ms) of a page that names none of its own.
  uint32_t readInterval = 50;
  // The line's dictionary fills key, sub-index, attribute and route of each
  // item under the bus in force (it may show its warning: never called
  // under the lock); the answer is how many items from the first may be
  // read (an item the dictionary does not hold is never sent).
  uint16_t (*resolve)(WatchItem* items, uint16_t count) = nullptr;
  // The bus the line's lists are resolved under now (control source or
  // control type): a list resolved under another is resolved again.
  uint16_t (*bus)() = nullptr;
  // True when the dictionary in force holds the field as two 16-bit
  // registers (the first carrying the high half): it is polled as two
  // items whose read-back places are crossed, so that the read-back copy
  // holds the value in host order. Null: no such fields.
  bool (*registerPair)(const void* field) = nullptr;
  // What a page's refresh may take now, and the line's edit rights.
  PageRefreshGate (*gate)() = nullptr;
  uint16_t (*rights)() = nullptr;
  // Whether a write of the field can reach the drive under the bus in
  // force (by its key or by its image bytes): false for a value outside
  // the image whose key on that bus the drive does not know. Null: always.
  bool (*reaches)(const void* field) = nullptr;
  // Where the live block keeps the drive's Profinet identity block
  // (links/msg/PnIdentity.h): the copy the pages show and the copy its object
  // read fills. Both 0: the line keeps none.
  uint32_t pnIdentityShownAt = 0;
  uint32_t pnIdentityReceivedAt = 0;
};
// VC2 images under _VC2.ImageLock, DrvReadList, DrvReadObject, DrvSendVar.
extern const PageLine kVc2PageLine;
// AFE images under _AFE.ImageLock, AfeReadList, AfeReadObject, AfeSendVar.
extern const PageLine kAfePageLine;

// ViewControlSource of a view of the drive lines (VC2 and AFE share the
// record): [0] the live drive's control source, [1] the offline view's;
// 0xFFFF for any other view. The pages' frames take theirs from here.
uint16_t PageControlSource(uint8_t view);

// Writes the pages have queued through a line's send, every line counted;
// a line's send calls CountPageSend before it queues.
uint32_t PageSendCount();
void CountPageSend();

// A value or a write that has no key the drive knows on the bus in force:
// the write path's notice ("not sent", said once until the notices start
// over), the notices started over (each page that opens does it, so that
// the notice is said once per page), and the hint the live displays show
// with their "-----".
void PageSayNotSent();
void PageStartNotices();
const LangText4& PageNoKeyHint();
