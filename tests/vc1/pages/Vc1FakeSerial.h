// Recording fake of the VC1 serial link for page tests. The real request
// builders (Vc1SendVar, Vc1ReadList, Vc1ReadBlock ...) and the real request
// queue stay in use; the fake plays the link threads and the drive:
//
//   Vc1FakeSerial link;                    // queue set up, linked, compatible, image read
//   link.SetDriveU16(196, 2500);           // what the drive holds (host value)
//   ... the page queues requests ...
//   auto taken = link.Pump();              // takes every queued request, decoded, as the
//                                          // sender would; answers read lists and block
//                                          // reads through the real reply handlers
//   EXPECT_EQ(link.Writes().size(), 1u);
//   EXPECT_EQ(link.Writes()[0].place, 196u);
//
// A decoded request holds the command and the frame; a CMD_WRITE_VAR also
// its index, sub-index, flags (size, register pair, store) and value, and
// the image offset of the row it names; a CMD_WRITE_BLOCK of a variable its
// offset, length and bytes; a CMD_READ_LIST its dictionary selector, its
// entries and the offsets of the rows they name; a CMD_READ_BLOCK its offset
// and length. The drive's image is kept in drive byte order (most
// significant byte first), as the simulated drive keeps it; a key is
// answered from the row the VC1 dictionaries give it (the selector's table,
// then the generic one).
//
// Link flags, link mode, the status record and the read-back copy (image 4,
// host order) are set directly. One fake at a time; construct it after
// GlobvarInit and destroy it before GlobvarDone. Everything runs on the
// test's thread: there is no link thread, so a request stays queued until
// Pump.
#pragma once
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "core/Globvar.h"
#include "links/serial/sercom.h"

struct Vc1FakeRequest {
  uint8_t command = 0;
  std::vector<uint8_t> bytes;  // the whole frame, check bytes included
  // CMD_WRITE_VAR
  uint16_t index = 0;
  uint8_t sub = 0;
  uint8_t flags = 0;
  uint8_t size = 0;   // bytes written (flags bits 3..5; 4 for a register pair)
  bool pair = false;  // flags bit 6
  bool store = false;  // flags bit 7
  uint32_t value = 0;
  uint32_t place = 0xFFFFFFFFu;  // image offset written (a key's row, or the block's offset)
  // CMD_WRITE_BLOCK and CMD_READ_BLOCK
  uint16_t offset = 0;
  uint16_t length = 0;
  std::vector<uint8_t> data;  // written bytes, drive order
  // CMD_REQ_BLOCK
  uint8_t blockCode = 0;
  // CMD_READ_LIST
  uint8_t dictionary = 0;  // header bits 6..7
  std::vector<std::pair<uint16_t, uint8_t>> keys;
  std::vector<uint32_t> places;  // offset of each entry's row (kNoPlace when none)
};

class Vc1FakeSerial {
 public:
  static constexpr uint32_t kNoPlace = 0xFFFFFFFFu;

  Vc1FakeSerial();
  ~Vc1FakeSerial();
  Vc1FakeSerial(const Vc1FakeSerial&) = delete;
  Vc1FakeSerial& operator=(const Vc1FakeSerial&) = delete;

  // ---- link state
  void SetLinked(bool on);         // LinkFlags[0] VC1_LF0_LINKED
  void SetCompatible(bool on);     // LinkFlags[0] VC1_LF0_COMPATIBLE
  void SetImageRead(bool on);      // LinkFlags[1] VC1_LF1_READ_LISTS (read lists allowed)
  void SetLinkMode(uint8_t mode);  // 1 normal
  void SetStatusFlags(uint16_t flags);
  // The sender thread runs (LinkState 2) or not (0), as the fake plays it.
  void SetRunning(bool on);
  // The status and control words of the drive's status block, in the
  // layout of the link's firmware version; they reach the status record
  // with the next block reply (RequestStatus asks for one and pumps).
  void SetDriveWords(uint16_t status, uint16_t control);
  void RequestStatus();

  // ---- read-back copy (host order)
  void SetReadBack(uint32_t offset, const void* bytes, uint32_t n);
  void SetReadBackU16(uint32_t offset, uint16_t v) { SetReadBack(offset, &v, 2); }
  void SetReadBackU32(uint32_t offset, uint32_t v) { SetReadBack(offset, &v, 4); }

  // ---- the drive behind the link (values given and read in host order)
  void SetDriveU16(uint32_t offset, uint16_t v);
  void SetDriveU32(uint32_t offset, uint32_t v);
  uint16_t DriveU16(uint32_t offset) const;
  uint32_t DriveU32(uint32_t offset) const;
  // The drive starts as image 0 holds it now (each dictionary field turned
  // to drive order).
  void LoadDriveFromImage0();
  bool AnswerReadLists = true;  // Pump answers each CMD_READ_LIST and CMD_READ_BLOCK it takes
  bool ApplyWrites = true;      // a write changes the drive's value
  // The drive's alarm log as it answers CMD_READ_ALARM_LOG: 16 entries, then
  // the newest position (no answer while empty).
  std::vector<uint8_t> AlarmLog;
  // Data of the drive's CMD_REQ_BLOCK replies by code (after the code and
  // the status block, which carries the link's status flags); a code
  // without data is not answered.
  std::map<uint8_t, std::vector<uint8_t>> ResultBlocks;
  // The status block of those replies (28 bytes, drive order; its flags
  // are the link's status flags).
  std::vector<uint8_t> Status = std::vector<uint8_t>(28, 0);
  // Values of drive objects outside the image (drive order) by index and
  // sub-index, answered in read lists; an object not here is left out.
  std::map<std::pair<uint16_t, uint8_t>, std::vector<uint8_t>> Objects;

  // ---- requests
  // Takes every queued request as the sender would, records it decoded and
  // answers reads; returns the requests taken now.
  std::vector<Vc1FakeRequest> Pump();
  // Marks a read list as outstanding that is not the page's own (the frame
  // or another window): Vc1ReadList refuses until ReleaseForeignReadList.
  void HoldForeignReadList();
  void ReleaseForeignReadList();

  const std::vector<Vc1FakeRequest>& Requests() const { return requests_; }
  // Parameter writes: CMD_WRITE_VAR and a variable's CMD_WRITE_BLOCK.
  std::vector<Vc1FakeRequest> Writes() const;
  std::vector<Vc1FakeRequest> ReadLists() const;
  std::vector<Vc1FakeRequest> BlockReads() const;
  std::vector<Vc1FakeRequest> Of(uint8_t command) const;
  uint16_t QueuedCount() const;
  void Clear() { requests_.clear(); }

 private:
  Vc1FakeRequest Decode(const uint8_t* frame, uint16_t length) const;
  void Answer(const Vc1FakeRequest& r);
  void Reply(uint8_t command, const std::vector<uint8_t>& payload);

  std::vector<Vc1FakeRequest> requests_;
  std::vector<uint8_t> drive_;  // drive order
  uint32_t rxTick_ = 1000;
  WatchItem foreign_{};
};
