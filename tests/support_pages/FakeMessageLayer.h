// Recording fake of the VC2 message layer for page tests. The real request
// builders (DrvSendVar, DrvReadList, ...) and the real send queue stay in
// use; the fake plays the link thread and the drive:
//
//   FakeMessageLayer link;                 // queue open, link up, normal communication
//   link.SetDriveU16(1374, 3000);          // what the drive holds
//   ... the page queues requests ...
//   auto taken = link.Pump();              // takes every queued request, decoded;
//                                          // answers CMD_READ_LIST from the drive values
//   EXPECT_EQ(link.Writes().size(), 1u);
//   EXPECT_EQ(link.Writes()[0].place, 1374u);
//   EXPECT_TRUE(link.Writes()[0].store);
//
// A decoded request holds the command and the raw bytes; a CMD_WRITE_VAR
// also its key, sub-index, flags (column kind, size, register pair, store)
// and value, and the place of the field it was built from (image offset,
// or kPlaceLive + n; learnt from the descriptor builder, which the fake
// wraps); a CMD_READ_LIST its mode, entries and the places of the items it
// was built from; a CMD_READ_OBJECT its key, sub-index, mode, length and the
// place of its object (answered from the drive values, with the length
// ObjectReplyLength says); a CMD_REQ_BLOCK its block code and a CMD_SET_PROC
// its procedure code and value. Other requests are kept raw.
//
// Link state (link up, normal communication, link mode, status flags,
// firmware-compatible bit), the status record and the read-back copies
// (image 4, received slots of live values) are set directly. The dictionary
// is whatever is active (the real VC2 one after DevSelectVc2Dictionary).
//
// FakeLine::Afe plays the AFE line instead: read-back copies and answers go
// to the AFE records (_AFE images under _AFE.ImageLock, AfeDispatchReply);
// the link state and the send queue are the same for both lines.
//
// One fake at a time; construct it after GlobvarInit and destroy it before
// GlobvarDone. Everything runs on the test's thread: there is no link
// thread, so a request stays queued until Pump.
#pragma once
#include <cstdint>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "core/DevWatch.h"
#include "core/LinkRecords.h"

struct FakeRequest {
  uint8_t command = 0;
  std::vector<uint8_t> bytes;  // the whole message, header word included
  // CMD_WRITE_VAR
  uint16_t key = 0;
  uint8_t sub = 0;
  uint8_t flags = 0;
  uint8_t kind = 0;            // column kind (flags bits 0..2)
  uint8_t size = 0;            // flags bits 3..5
  bool pair = false;           // flags bit 6: a 32-bit value in two registers
  bool store = false;          // flags bit 7: auto-save
  uint32_t value = 0;          // bytes 6..9, little-endian
  uint32_t place = 0xFFFFFFFFu;  // the field written, kPlaceNone when unknown
  // CMD_WRITE_BLOCK (a variable written by its image offset; `place` is the
  // offset, `size` the length, `store` flags bit 2, `value` the first bytes)
  // and CMD_READ_BLOCK (a variable read by its image offset)
  uint16_t offset = 0;
  uint16_t length = 0;
  uint8_t blockFlags = 0;
  // CMD_REQ_BLOCK (its block code) and CMD_SET_PROC (procedure code and value)
  uint8_t code = 0;
  uint16_t procValue = 0;
  // CMD_READ_OBJECT: key and sub-index in `key`/`sub`, its mode in `mode`,
  // the length asked for in `length`, the place of the object in `place`
  // CMD_READ_LIST
  uint8_t mode = 0;            // bus kind the list was read with
  uint8_t entries = 0;
  std::vector<std::pair<uint16_t, uint8_t>> keys;  // (bus key, sub-index) per entry
  std::vector<uint32_t> places;                    // place of each item of the list sent by its key
};

enum class FakeLine { Vc2, Afe };

class FakeMessageLayer {
 public:
  explicit FakeMessageLayer(FakeLine line = FakeLine::Vc2);
  ~FakeMessageLayer();
  FakeMessageLayer(const FakeMessageLayer&) = delete;
  FakeMessageLayer& operator=(const FakeMessageLayer&) = delete;

  // ---- link state
  void SetLinkUp(bool on);           // LinkFlags byte 0 bit 0 (a drive answers)
  void SetNormalCom(bool on);        // LinkFlags byte 1 bit 3 (polling allowed)
  void SetFwCompatible(bool on);     // LinkFlags byte 0 bit 6
  void SetLinkMode(uint8_t mode);    // 1 normal
  void SetStatusFlags(uint8_t flags);  // status byte 0 (bit 0 boot loader)
  void SetStatus(const DriveStatusRecord& status);

  // ---- read-back copies
  void SetReadBack(uint32_t offset, const void* bytes, uint32_t n);
  void SetReadBackU16(uint32_t offset, uint16_t v) { SetReadBack(offset, &v, 2); }
  void SetReadBackU32(uint32_t offset, uint32_t v) { SetReadBack(offset, &v, 4); }
  void SetReadBackLive(uint32_t offset, const void* bytes, uint32_t n);
  // What the frame does once the whole image is read.
  void CopyImage0ToReadBack();

  // ---- the drive behind the link: what read lists are answered with
  void SetDrive(uint32_t place, const void* bytes, uint32_t n);
  void SetDriveU16(uint32_t offset, uint16_t v) { SetDrive(offset, &v, 2); }
  void SetDriveU32(uint32_t offset, uint32_t v) { SetDrive(offset, &v, 4); }
  uint16_t DriveU16(uint32_t offset) const;
  uint32_t DriveU32(uint32_t place) const;
  // The drive starts as image 0 holds it now.
  void LoadDriveFromImage0();
  bool AnswerReadLists = true;  // Pump answers each CMD_READ_LIST and CMD_READ_BLOCK it takes
  bool AnswerObjects = false;  // Pump answers each CMD_READ_OBJECT it takes from the drive values
  // The length the drive answers an object read with (-1: the length asked
  // for); a wrong one must change nothing.
  int ObjectReplyLength = -1;
  bool ApplyWrites = true;      // a CMD_WRITE_VAR or CMD_WRITE_BLOCK changes the drive's value

  // ---- requests
  // Takes every queued request (as the link thread would), records it
  // decoded and answers read lists; returns the requests taken now.
  std::vector<FakeRequest> Pump();
  // Answers the outstanding read list (if any) from the drive values, as
  // the reply handler receives it; false when none is outstanding.
  bool AnswerOutstandingReadList();
  // Answers an object read with `data` whatever is in flight (a late or
  // stray reply when none is).
  void SendObjectReply(const std::vector<uint8_t>& data);
  // Marks a read list as outstanding that is not the page's own (the main
  // frame's, say): DrvReadList refuses until ReleaseForeignReadList.
  void HoldForeignReadList();
  void ReleaseForeignReadList();
  // The same for an object read: DrvReadObject refuses until
  // ReleaseForeignObjectRead.
  void HoldForeignObjectRead();
  void ReleaseForeignObjectRead();

  const std::vector<FakeRequest>& Requests() const { return requests_; }
  // The parameter writes: CMD_WRITE_VAR and CMD_WRITE_BLOCK (by offset).
  std::vector<FakeRequest> Writes() const;
  std::vector<FakeRequest> ReadLists() const;
  std::vector<FakeRequest> RangeReads() const;  // CMD_READ_BLOCK
  std::vector<FakeRequest> ObjectReads() const;  // CMD_READ_OBJECT
  std::vector<FakeRequest> Of(uint8_t command) const;
  std::vector<uint8_t> Commands() const;
  uint16_t QueuedCount() const;
  void Clear() { requests_.clear(); }

  // The place (image offset, kPlaceLive + n) of an address of image 0 or 1
  // or the live block; kPlaceNone otherwise.
  static uint32_t PlaceOf(const void* address);

 private:
  static bool RecordingDescriptor(const void* address, VarWriteDescriptor& d, uint16_t busType);
  FakeRequest Decode(const uint8_t* data, uint16_t length);
  void AnswerReadBlock(const FakeRequest& r);
  void AnswerWriteBlock(const FakeRequest& r);
  void AnswerObject(const FakeRequest& r);
  std::mutex& Lock() const;
  uint8_t* Image(int index) const;
  uint8_t* LiveBytes() const;
  uint32_t LiveSize() const;
  void Dispatch(const uint8_t* reply, uint32_t length);

  FakeLine line_;

  std::vector<FakeRequest> requests_;
  std::vector<uint8_t> drive_;      // image
  std::vector<uint8_t> driveLive_;  // live block
  struct Learnt {
    uint8_t kind;
    uint16_t key;
    uint8_t sub;
    uint32_t place;
  };
  std::vector<Learnt> learnt_;
  WatchItem foreign_{};
  bool (*previousDescriptor_)(const void*, VarWriteDescriptor&, uint16_t) = nullptr;
};
