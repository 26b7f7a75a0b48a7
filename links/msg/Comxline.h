// The part of the VC2 and AFE message layers that is the same on both
// lines. The AFE speaks the VC2 protocol on the same send queue and link
// records; what differs is which records a request or reply works on
// (images, lock, transfer descriptor) and a few limits. A ComxLine holds
// those; the Drv* and Afe* builders and handlers pass their line to the
// shared steps below, and keep to themselves what really differs (status
// layouts, identity acceptance, result blocks, the terminal reply).
//
// Internal to links/: pages and windows call the Drv* and Afe* functions.
#pragma once
#include <cstdint>
#include <cstdio>
#include <mutex>

#include "core/ByteCursor.h"
#include "core/ByteOrder.h"
#include "core/DevWatch.h"
#include "core/Globvar.h"
#include "core/LinkRecords.h"
#include "core/Messaggi.h"

struct LinkMessage;
class ImageHandoff;

struct ComxLine {
  std::mutex& lock;                          // the line's ImageLock
  uint8_t (&image)[6][kDriveImageSize];        // 0 live, 2 its saved copy, 4 as first read
  uint8_t* assembly;                         // where an image read is put together
  uint8_t* stateFlags;                       // bit 6 (unsaved) cleared by a fresh image; null: none
  TransferDescriptor& transfer;
  uint32_t controlTypeOffset;                // image byte that holds the control type (0..8)
  uint16_t chunkMaxEthernet;                 // block-write chunk on DeviceType 2 / otherwise
  uint16_t chunkMax;
  bool exclusiveChunks;                      // block-write chunks end their datagram
  uint16_t readMaxEthernet;                  // image-read count on DeviceType 2 / otherwise
  uint16_t readMax;
  uint8_t connectProcedure;                  // procedure started by the connect sequence
  void (*identify)();                        // the line's CMD_CONNECT
  void (*clearOnConnect)();                  // line state cleared by a fresh identity
  ImageHandoff& (*handoff)();                // how the link thread's image writes reach the views
  ReplyCounters& replies;                    // the line's refused replies
  const uint8_t* dataVersion;                // the program's data version of the line: major, minor, revision
  // The view the line's pages show (0 the connected drive, 1 the offline
  // copy): a variable is written to the drive only while it is 0.
  uint16_t (*viewIndex)();
};
const ComxLine& Vc2Line();  // links/msg/MessageRequests.cpp
const ComxLine& AfeLine();  // links/msg/Afecomxtx.cpp

// ---------------------------------------------------------------- bytes
// The byte-order helpers of core/ByteOrder.h under the names the message
// layers use.
namespace comx {
using byteorder::Be16;
using byteorder::Be32;
using byteorder::Le16;
using byteorder::Le32;
using byteorder::PutBe16;
using byteorder::PutBe32;
using byteorder::PutLe16;
using byteorder::PutLe32;
}  // namespace comx

// ---------------------------------------------------------------- requests
// A message of `length` bytes with its header word; null when the layout of
// the current DeviceType cannot state the length.
LinkMessage* ComxNewMessage(uint8_t command, uint16_t length);
// Image offset of an address inside the line's image 0, or -1.
long ComxImage0Offset(const ComxLine& line, const void* field);

void ComxWriteVar(const ComxLine& line, const void* field, int merge, bool store, uint16_t controlSource);
// The write of a variable whose key the drive does not know: a range write
// of its bytes of image 0 with the store flag the edit asked for (and, with
// it, the saved copy updated as a CMD_WRITE_VAR would).
void ComxWriteVarByOffset(const ComxLine& line, uint32_t offset, uint32_t length, bool store);
// A write that cannot go out at all (a value outside the image whose key
// the drive does not know) says so once, on every line (the VC1 serial
// link too), until the notice starts over: each page that opens starts it
// over (PageStartNotices), so that it is said once per page; tests start
// over here too.
void ComxShowNoAddressNotice();
void ComxResetNoAddressNotice();
// The hint of a value that is never read for the same cause (the shared
// live display shows it with "-----").
extern const LangText4 kComxNoDriveKeyHint;
// Whether a write of the field (VC2 or AFE, through DrvHost().writeRoute)
// can go out under the bus type, by its key or by its image bytes.
bool ComxWriteReaches(const void* field, uint16_t controlSource);
void ComxWriteBlockChunk(const ComxLine& line, TransferDescriptor& t);
void ComxWriteImageRange(const ComxLine& line, const void* field, uint16_t length, bool store);
// The image-read count the current DeviceType allows (count clamped).
uint16_t ComxReadCount(const ComxLine& line, uint16_t count);
void ComxReadImage(const ComxLine& line, uint16_t offset, uint16_t& count);
// A whole-image read from offset 0: the reply handler's read state is set
// under the line's lock, then the first chunk is asked for.
void ComxStartImageRead(const ComxLine& line);
int ComxReadList(const ComxLine& line, const WatchItem* items, uint16_t count, uint8_t mode);
int ComxReadObject(const ComxLine& line, const WatchItem* item, uint8_t mode);
void ComxForgetReadList(const ComxLine& line);
void ComxForgetObjectRead(const ComxLine& line);
void ComxForgetReadsOf(const ComxLine& line, const WatchItem* items, uint16_t count);
bool ComxReadListOutstanding(const ComxLine& line);
bool ComxObjectReadOutstanding(const ComxLine& line);
// Copies `length` bytes of an object's read-back place under the line's
// lock, so that a reply the link thread writes meanwhile is never seen
// half written. The caller keeps `length` within what the item's read-back
// place holds (the object length it asked for).
bool ComxTakeObject(const ComxLine& line, const WatchItem* item, void* out, uint16_t length);
void ComxLinkStart(const ComxLine& line);

// ---------------------------------------------------------------- replies
// Handlers read a reply through a ByteCursor (core/ByteCursor.h) into
// locals and write their records only when every field was there; a reply
// cut short changes nothing and counts on the line's Replies.Short.
using ComxReplyHandler = void (*)(const uint8_t* reply, uint32_t length);
// The refused-reply counters of the line (_VC2.Replies or _AFE.Replies).
ReplyCounters& ComxReplies(const ComxLine& line);
bool ComxDispatchReply(const ComxReplyHandler* handlers, uint16_t count, const uint8_t* reply, uint32_t length);
// After a status reply: a polled read whose request the queue no longer
// holds will get no reply, so it is forgotten.
void ComxForgetLostReads(const ComxLine& line);
void ComxOnReadBlock(const ComxLine& line, const uint8_t* reply, uint32_t length);
// A CMD_READ_BLOCK reply that answers a polled range read (variables read by
// image offset); true when taken. ComxOnReadBlock asks first, with the
// line's lock held.
bool ComxTakeRangeReply(const uint8_t* reply, uint32_t length);
void ComxOnAlarmLog(const ComxLine& line, const uint8_t* reply, uint32_t length);
void ComxOnWriteBlock(const ComxLine& line);
void ComxOnReadList(const ComxLine& line, const uint8_t* reply, uint32_t length);
void ComxOnReadObject(const ComxLine& line, const uint8_t* reply, uint32_t length);
// Oscilloscope and dump replies, the same on both lines (links/msg/MessageReplies.cpp).
void ComxOnScopeData(const ComxLine& line, const uint8_t* reply, uint32_t length);
void ComxOnScopeStart(const ComxLine& line, const uint8_t* reply, uint32_t length);
void ComxOnScopeStop(const ComxLine& line, const uint8_t* reply, uint32_t length);
void ComxOnReadFlash(const ComxLine& line, const uint8_t* reply, uint32_t length);
void ComxOnReadEeprom(const ComxLine& line, const uint8_t* reply, uint32_t length);
// The identity page's copy of a connect reply: device code, hardware
// version, name and "Software Vers: " text; the rest of `can` is kept.
void ComxIdentityCopy(CanIdentityRecord& can, const DriveIdentity& id);
// A new file of the home folder for the drive's dumps; null when it cannot
// be created.
std::FILE* ComxCreateHomeFile(const wchar_t* name);
