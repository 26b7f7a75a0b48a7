/*
 * Plays the drive at the far end of the link queue, without a link thread. Pump takes each queued
 * request, decodes it, applies writes to two byte buffers that act as the drive's memory, and
 * passes an answer to the line's reply dispatcher. Write requests carry keys rather than
 * addresses, so a hook on the descriptor builder learns which key belongs to which place. The
 * constructor puts the global link records into a running state and the destructor stops them
 * again, so an object must outlive the code that uses the link.
 */
#include "tests/support_pages/FakeMessageLayer.h"

#include <algorithm>
#include <mutex>

#include "core/ByteOrder.h"
#include "core/DevDict.h"
#include "core/DevWatch.h"
#include "core/Globvar.h"
#include "core/VarDescriptor.h"
#include "links/msg/Afecomxrx.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageReplies.h"
#include "links/msg/MessageRequests.h"

namespace {

// The descriptor hook is a plain function without an object of its own and finds the layer through
// this pointer. The layer built last is the one that learns.
FakeMessageLayer* g_current = nullptr;

using byteorder::Le16;
using byteorder::Le32;

}  // namespace

FakeMessageLayer::FakeMessageLayer(FakeLine line)
    : line_(line),
      drive_(kDriveImageSize, 0),
      driveLive_(line == FakeLine::Afe ? sizeof(_AFE.Live.Bytes) : sizeof(_VC2.Live.Bytes), 0) {
  g_current = this;
  LinkQueueOpen();
  // Saved before it is replaced: the hook still calls the previous builder, and the destructor
  // puts it back.
  previousDescriptor_ = DrvHost().buildWriteDescriptor;
  DrvHost().buildWriteDescriptor = &RecordingDescriptor;
  LinkRecords& l = DrvLink();
  l.LinkState.store(kLinkRunning);
  l.LinkMode.store(1);
  l.RequestedLinkMode.store(1);
  l.StatusFlags.store(0);
  l.LinkFlags[0].store(LF0_LINK_UP | LF0_IDENTITY_OK | LF0_FW_COMPATIBLE);
  l.LinkFlags[1].store(LF1_IMAGE_READ | LF1_NORMAL_COM);
  // No list or object read left over from earlier code may count as outstanding for this layer.
  DrvForgetReadList();
  DrvForgetObjectRead();
}

FakeMessageLayer::~FakeMessageLayer() {
  DrvForgetReadList();
  DrvForgetObjectRead();
  LinkQueueClose();
  // When no builder was installed before, the default one is left in place rather than null.
  DrvHost().buildWriteDescriptor = previousDescriptor_ ? previousDescriptor_ : &DevBuildWriteDescriptor;
  LinkRecords& l = DrvLink();
  l.LinkFlags[0].store(0);
  l.LinkFlags[1].store(0);
  l.LinkState.store(kLinkStopped);
  // A newer layer may have taken the pointer over, and it must keep it.
  if (g_current == this) g_current = nullptr;
}

// ---- link state

void FakeMessageLayer::SetLinkUp(bool on) { on ? LinkFlagSet(0, LF0_LINK_UP) : LinkFlagClear(0, LF0_LINK_UP); }
void FakeMessageLayer::SetNormalCom(bool on) { on ? LinkFlagSet(1, LF1_NORMAL_COM) : LinkFlagClear(1, LF1_NORMAL_COM); }
void FakeMessageLayer::SetFwCompatible(bool on) {
  on ? LinkFlagSet(0, LF0_FW_COMPATIBLE) : LinkFlagClear(0, LF0_FW_COMPATIBLE);
}
// Requested and actual mode are set together, so they never differ after this call.
void FakeMessageLayer::SetLinkMode(uint8_t mode) {
  DrvLink().LinkMode.store(mode);
  DrvLink().RequestedLinkMode.store(mode);
}
// The flags are held twice, in the status record and in the link records, and both must be set to
// agree.
void FakeMessageLayer::SetStatusFlags(uint8_t flags) {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  _VC2.Status.Flags = flags;
  DrvLink().StatusFlags.store(flags);
}
void FakeMessageLayer::SetStatus(const DriveStatusRecord& status) {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  _VC2.Status = status;
  DrvLink().StatusFlags.store(status.Flags);
}

// ---- read-back copies

void FakeMessageLayer::SetReadBack(uint32_t offset, const void* bytes, uint32_t n) {
  // A range that passes the end is dropped whole, not clipped; one that ends exactly at the image
  // size is accepted.
  if (offset + n > kDriveImageSize) return;
  std::lock_guard<std::mutex> lk(Lock());
  CopyToReadBack(Image(4) + offset, bytes, n);
}

void FakeMessageLayer::SetReadBackLive(uint32_t offset, const void* bytes, uint32_t n) {
  if (offset + n > LiveSize()) return;
  std::lock_guard<std::mutex> lk(Lock());
  CopyToReadBack(LiveBytes() + offset, bytes, n);
}

void FakeMessageLayer::CopyImage0ToReadBack() {
  std::lock_guard<std::mutex> lk(Lock());
  std::memcpy(Image(4), Image(0), kDriveImageSize);
  // The plain memcpy reports nothing by itself, so the change is counted here, still under the
  // lock.
  CountReadBackChange();
}

// ---- the drive

void FakeMessageLayer::SetDrive(uint32_t place, const void* bytes, uint32_t n) {
  // A place is either an offset into the drive image or kPlaceLive plus an offset into the live
  // bytes: kPlaceLive + 12 is live byte 12. Ranges outside the buffer are ignored.
  if (PlaceIsLive(place)) {
    const uint32_t off = place - kPlaceLive;
    if (off + n <= driveLive_.size()) std::memcpy(driveLive_.data() + off, bytes, n);
  } else if (place + n <= drive_.size()) {
    std::memcpy(drive_.data() + place, bytes, n);
  }
}

// Takes an image offset only, unlike DriveU32, which also accepts live places. Outside the buffer
// both return 0.
uint16_t FakeMessageLayer::DriveU16(uint32_t offset) const {
  uint16_t v = 0;
  if (offset + 2 <= drive_.size()) std::memcpy(&v, drive_.data() + offset, 2);
  return v;
}

uint32_t FakeMessageLayer::DriveU32(uint32_t place) const {
  uint32_t v = 0;
  if (PlaceIsLive(place)) {
    const uint32_t off = place - kPlaceLive;
    if (off + 4 <= driveLive_.size()) std::memcpy(&v, driveLive_.data() + off, 4);
  } else if (place + 4 <= drive_.size()) {
    std::memcpy(&v, drive_.data() + place, 4);
  }
  return v;
}

// Only the image part is loaded; the drive's live bytes keep their values.
void FakeMessageLayer::LoadDriveFromImage0() {
  std::lock_guard<std::mutex> lk(Lock());
  std::memcpy(drive_.data(), Image(0), kDriveImageSize);
}

// ---- requests

uint32_t FakeMessageLayer::PlaceOf(const void* address) {
  const auto* a = static_cast<const uint8_t*>(address);
  // Images 0 and 1 map to the same offsets, so byte 100 of either is place 100. An address in
  // another image, such as the read-back copy in image 4, yields kPlaceNone.
  for (int img = 0; img < 2; ++img) {
    if (a >= _VC2.DriveImage[img] && a < _VC2.DriveImage[img] + kDriveImageSize)
      return static_cast<uint32_t>(a - _VC2.DriveImage[img]);
    if (a >= _AFE.DriveImage[img] && a < _AFE.DriveImage[img] + kDriveImageSize)
      return static_cast<uint32_t>(a - _AFE.DriveImage[img]);
  }
  if (a >= _VC2.Live.Bytes && a < _VC2.Live.Bytes + sizeof(_VC2.Live.Bytes))
    return kPlaceLive + static_cast<uint32_t>(a - _VC2.Live.Bytes);
  if (a >= _AFE.Live.Bytes && a < _AFE.Live.Bytes + sizeof(_AFE.Live.Bytes))
    return kPlaceLive + static_cast<uint32_t>(a - _AFE.Live.Bytes);
  return kPlaceNone;
}

std::mutex& FakeMessageLayer::Lock() const { return line_ == FakeLine::Afe ? _AFE.ImageLock : _VC2.ImageLock; }

uint8_t* FakeMessageLayer::Image(int index) const {
  return line_ == FakeLine::Afe ? _AFE.DriveImage[index] : _VC2.DriveImage[index];
}

uint8_t* FakeMessageLayer::LiveBytes() const { return line_ == FakeLine::Afe ? _AFE.Live.Bytes : _VC2.Live.Bytes; }

uint32_t FakeMessageLayer::LiveSize() const {
  return line_ == FakeLine::Afe ? sizeof(_AFE.Live.Bytes) : sizeof(_VC2.Live.Bytes);
}

void FakeMessageLayer::Dispatch(const uint8_t* reply, uint32_t length) {
  if (line_ == FakeLine::Afe)
    AfeDispatchReply(reply, length);
  else
    DrvDispatchReply(reply, length);
}

// Runs in place of the normal descriptor builder: lets that one do the work, then notes kind, key
// and sub with the place of the address. Decode uses these notes to turn a write request back into
// a place.
bool FakeMessageLayer::RecordingDescriptor(const void* address, VarWriteDescriptor& d, uint16_t busType) {
  FakeMessageLayer* self = g_current;
  auto build = self && self->previousDescriptor_ ? self->previousDescriptor_ : &DevBuildWriteDescriptor;
  // A refused address teaches nothing, and the caller sees the refusal unchanged.
  if (!build(address, d, busType)) return false;
  if (self) {
    const Learnt l{d.kind(), d.key(), d.sub(), PlaceOf(address)};
    // One entry per kind, key and sub: a later address with the same three replaces the earlier
    // place.
    auto it = std::find_if(self->learnt_.begin(), self->learnt_.end(),
                           [&](const Learnt& x) { return x.kind == l.kind && x.key == l.key && x.sub == l.sub; });
    if (it == self->learnt_.end())
      self->learnt_.push_back(l);
    else
      *it = l;
  }
  return true;
}

// Fills the fields that belong to the command. A message too short for its command keeps just its
// bytes and command code, and the other fields stay at their defaults.
FakeRequest FakeMessageLayer::Decode(const uint8_t* data, uint16_t length) {
  FakeRequest r;
  r.bytes.assign(data, data + length);
  r.command = DrvMsgType(data);
  if (r.command == CMD_WRITE_VAR && length >= 10) {
    r.key = Le16(data + 2);
    r.sub = data[4];
    r.flags = data[5];
    // The flag byte packs kind in bits 0 to 2, size in bits 3 to 5, pair in bit 6 and store in bit
    // 7. For example, 0x91 is kind 1, size 2, no pair, store set.
    r.kind = data[5] & 0x07;
    r.size = (data[5] >> 3) & 0x07;
    r.pair = (data[5] & 0x40) != 0;
    r.store = (data[5] & 0x80) != 0;
    r.value = Le32(data + 6);
    for (const Learnt& l : learnt_) {
      // A register pair goes out with the key of its first register.
      const uint16_t key = r.pair ? static_cast<uint16_t>(r.key + 1) : r.key;
      // Either key of a pair may have been learnt, so both are accepted. The loop does not stop at
      // a match, so the last matching entry decides.
      if (l.kind == r.kind && l.sub == r.sub && (l.key == r.key || l.key == key)) r.place = l.place;
    }
  } else if (r.command == CMD_WRITE_BLOCK && length >= 7) {
    // Offset and length are sent high byte first here, while CMD_READ_BLOCK below has the low byte
    // first: 07 08 is 1800.
    r.offset = static_cast<uint16_t>((data[2] << 8) | data[3]);
    r.length = static_cast<uint16_t>((data[4] << 8) | data[5]);
    r.blockFlags = data[6];
    r.place = r.offset;
    // The size field has 8 bits, so longer blocks are shown as 255; r.length keeps the full
    // figure.
    r.size = static_cast<uint8_t>(std::min<uint32_t>(r.length, 255));
    r.store = (data[6] & 0x04) != 0;
    uint8_t v[4] = {};
    // Copies at most four bytes, and no more than the message holds. The rest of v stays 0, so a
    // two-byte block AA BB gives 0x0000BBAA.
    std::memcpy(v, data + 7, std::min<uint32_t>(std::min<uint32_t>(r.length, 4), length - 7u));
    r.value = Le32(v);
  } else if (r.command == CMD_READ_BLOCK && length >= 6) {
    r.offset = Le16(data + 2);
    r.length = Le16(data + 4);
    r.place = r.offset;
  } else if (r.command == CMD_REQ_BLOCK && length >= 3) {
    r.code = data[2];
  } else if (r.command == CMD_SET_PROC && length >= 5) {
    r.code = data[2];
    r.procValue = Le16(data + 3);
  } else if (r.command == CMD_READ_OBJECT && length >= 9) {
    r.mode = static_cast<uint8_t>((Le16(data + 2) >> 6) & 7);
    r.key = Le16(data + 4);
    r.sub = data[6];
    r.length = Le16(data + 7);
    // The place comes from the link's outstanding read, not from the key, so the request must be
    // decoded before it is answered.
    std::lock_guard<std::mutex> lk(Lock());
    const ObjectReadState& o = DrvLink().ObjectRead;
    r.place = o.Item ? PlaceOf(o.Item->field) : kPlaceNone;
  } else if (r.command == CMD_READ_LIST && length >= 4) {
    // The three mode bits straddle two bytes: data[2] = 0x85 with data[3] = 0x01 gives mode 2 | 4
    // = 6 and 5 entries.
    r.mode = static_cast<uint8_t>(((data[2] >> 6) & 3) | ((data[3] & 1) << 2));
    r.entries = data[2] & 0x3F;
    // Each entry takes three bytes, a key with its low byte first and then the sub. The message
    // length ends the loop, not the entry count.
    for (uint32_t p = 4; p + 3 <= length; p += 3) r.keys.emplace_back(Le16(data + p), data[p + 2]);
    std::lock_guard<std::mutex> lk(Lock());
    const ReadListState& rl = DrvLink().ReadList;
    for (uint16_t i = 0; rl.Items && i < rl.Count; ++i)
      if (rl.Items[i].route == kWatchByKey) r.places.push_back(PlaceOf(rl.Items[i].field));
  }
  return r;
}

// Handles the queue until it is empty or the poll message comes up, and returns what this call
// took; requests_ gathers the same over all calls. A request queued while an answer is dispatched
// is still taken in the same call.
std::vector<FakeRequest> FakeMessageLayer::Pump() {
  std::vector<FakeRequest> taken;
  SendQueue& q = LinkQueue();
  while (q.Head) {
    LinkMessage* m = DrvNextRequest();
    // The poll message is the link's own and is left undropped.
    if (!m || m == q.PollMessage) break;
    // Decoded into a copy before the head is dropped, so nothing below reads the queue's memory.
    FakeRequest r = Decode(m->data, m->length);
    DrvDropHead();
    // Writes are applied before any answer, so later reads return the new value. A write whose
    // place was never learnt is recorded but changes nothing.
    if (r.command == CMD_WRITE_VAR && ApplyWrites && r.place != kPlaceNone) {
      const uint32_t n = r.pair ? 4u : std::min<uint32_t>(r.size, 4);
      const uint8_t* v = r.bytes.data() + 6;
      SetDrive(r.place, v, n);
    }
    // The block must fit the drive's image and be complete in the message; otherwise no byte of it
    // is stored.
    if (r.command == CMD_WRITE_BLOCK && ApplyWrites && r.offset + r.length <= drive_.size() &&
        7u + r.length <= r.bytes.size())
      std::memcpy(drive_.data() + r.offset, r.bytes.data() + 7, r.length);
    // Write blocks are answered even when ApplyWrites is off or the block did not fit.
    if (r.command == CMD_WRITE_BLOCK) AnswerWriteBlock(r);
    if (r.command == CMD_READ_LIST && AnswerReadLists) AnswerOutstandingReadList();
    // AnswerReadLists governs the range reads too, not just the lists.
    if (r.command == CMD_READ_BLOCK && AnswerReadLists) AnswerReadBlock(r);
    if (r.command == CMD_READ_OBJECT && AnswerObjects) AnswerObject(r);
    taken.push_back(r);
    // Recorded after the answer, so code run by the dispatcher does not yet find this request in
    // requests_.
    requests_.push_back(r);
  }
  return taken;
}

// Answers from the list the link holds as outstanding, not from a decoded request. Returns false,
// sending nothing, when there is none or when it is the placeholder of HoldForeignReadList.
bool FakeMessageLayer::AnswerOutstandingReadList() {
  std::vector<uint8_t> reply(6, 0);
  {
    // The lock ends with this block, before Dispatch: a std::mutex must not be locked again by the
    // thread that holds it, should the reply handler need it.
    std::lock_guard<std::mutex> lk(Lock());
    const ReadListState& rl = DrvLink().ReadList;
    if (!rl.Items || !rl.Count || rl.Items == &foreign_) return false;
    for (uint16_t i = 0; i < rl.Count; ++i) {
      const WatchItem& it = rl.Items[i];
      if (it.route != kWatchByKey) continue;  // not in the request
      const uint32_t bytes = std::min<uint32_t>(VarSize(it.attr), 4);
      const uint32_t place = PlaceOf(it.field);
      // A place outside the buffers still contributes its zero bytes, because values are packed
      // without gaps and a skipped one would shift all that follow. Sizes 2 and 4 make a reply of
      // 6 + 6 = 12 bytes.
      uint8_t v[4] = {};
      if (PlaceIsLive(place)) {
        const uint32_t off = place - kPlaceLive;
        if (off + bytes <= driveLive_.size()) std::memcpy(v, driveLive_.data() + off, bytes);
      } else if (place != kPlaceNone && place + bytes <= drive_.size()) {
        std::memcpy(v, drive_.data() + place, bytes);
      }
      reply.insert(reply.end(), v, v + bytes);
    }
  }
  // Every entry present.
  reply[2] = reply[3] = reply[4] = reply[5] = 0xFF;
  DrvPutHeader(reply.data(), static_cast<uint16_t>(reply.size()), CMD_READ_LIST);
  Dispatch(reply.data(), static_cast<uint32_t>(reply.size()));
  return true;
}

void FakeMessageLayer::AnswerReadBlock(const FakeRequest& r) {
  // The answer is cut at the end of the image and carries the count really sent: 64 bytes asked 10
  // before the end return 10, and an offset past the end returns the six leading bytes alone.
  const uint32_t count = r.offset < drive_.size() ? std::min<uint32_t>(r.length, drive_.size() - r.offset) : 0;
  std::vector<uint8_t> reply(6 + count, 0);
  reply[2] = static_cast<uint8_t>(r.offset & 0xFF);
  reply[3] = static_cast<uint8_t>(r.offset >> 8);
  reply[4] = static_cast<uint8_t>(count & 0xFF);
  reply[5] = static_cast<uint8_t>(count >> 8);
  if (count) std::memcpy(reply.data() + 6, drive_.data() + r.offset, count);
  DrvPutHeader(reply.data(), static_cast<uint16_t>(reply.size()), CMD_READ_BLOCK);
  Dispatch(reply.data(), static_cast<uint32_t>(reply.size()));
}

void FakeMessageLayer::AnswerObject(const FakeRequest& r) {
  // A negative ObjectReplyLength answers with the requested length. Zero or more forces that
  // length, so 32 on a 64-byte read sends the first 32 bytes.
  const uint32_t n = ObjectReplyLength >= 0 ? static_cast<uint32_t>(ObjectReplyLength) : r.length;
  std::vector<uint8_t> data(n, 0);
  if (PlaceIsLive(r.place)) {
    const uint32_t off = r.place - kPlaceLive;
    // Bytes past the end of the buffer stay 0, and the reply keeps its length.
    for (uint32_t i = 0; i < n && off + i < driveLive_.size(); ++i) data[i] = driveLive_[off + i];
  } else if (r.place != kPlaceNone) {
    for (uint32_t i = 0; i < n && r.place + i < drive_.size(); ++i) data[i] = drive_[r.place + i];
  }
  SendObjectReply(data);
}

void FakeMessageLayer::SendObjectReply(const std::vector<uint8_t>& data) {
  // The length goes out low byte first in two bytes, so data must stay below 65536 bytes. A
  // 64-byte object makes a message of 68.
  std::vector<uint8_t> reply(4 + data.size(), 0);
  reply[2] = static_cast<uint8_t>(data.size() & 0xFF);
  reply[3] = static_cast<uint8_t>(data.size() >> 8);
  std::copy(data.begin(), data.end(), reply.begin() + 4);
  DrvPutHeader(reply.data(), static_cast<uint16_t>(reply.size()), CMD_READ_OBJECT);
  Dispatch(reply.data(), static_cast<uint32_t>(reply.size()));
}

// Repeats offset and length in the request's order, high byte first, without the data.
void FakeMessageLayer::AnswerWriteBlock(const FakeRequest& r) {
  std::vector<uint8_t> reply(7, 0);
  reply[2] = static_cast<uint8_t>(r.offset >> 8);
  reply[3] = static_cast<uint8_t>(r.offset & 0xFF);
  reply[4] = static_cast<uint8_t>(r.length >> 8);
  reply[5] = static_cast<uint8_t>(r.length & 0xFF);
  DrvPutHeader(reply.data(), 7, CMD_WRITE_BLOCK);
  Dispatch(reply.data(), 7);
}

// Makes the link look busy with a list that belongs to someone else, overwriting the one
// outstanding. The entry is a member of this layer, so the list must be released before the layer
// goes.
void FakeMessageLayer::HoldForeignReadList() {
  std::lock_guard<std::mutex> lk(Lock());
  DrvLink().ReadList = ReadListState{&foreign_, 1, 0};
}

void FakeMessageLayer::ReleaseForeignReadList() {
  std::lock_guard<std::mutex> lk(Lock());
  // Clears just the placeholder; a real list that has replaced it in the meantime stays
  // outstanding.
  if (DrvLink().ReadList.Items == &foreign_) DrvLink().ReadList = ReadListState{};
}

// The same for the object read, which the link tracks separately, so either can be held while the
// other is free.
void FakeMessageLayer::HoldForeignObjectRead() {
  std::lock_guard<std::mutex> lk(Lock());
  DrvLink().ObjectRead = ObjectReadState{&foreign_, 1, 0};
}

void FakeMessageLayer::ReleaseForeignObjectRead() {
  std::lock_guard<std::mutex> lk(Lock());
  if (DrvLink().ObjectRead.Item == &foreign_) DrvLink().ObjectRead = ObjectReadState{};
}

// Returns copies from the record of pumped requests, oldest first, with single variables and
// blocks mixed as they were sent. Requests still in the queue do not appear until Pump has taken
// them.
std::vector<FakeRequest> FakeMessageLayer::Writes() const {
  std::vector<FakeRequest> v;
  for (const FakeRequest& r : requests_)
    if (r.command == CMD_WRITE_VAR || r.command == CMD_WRITE_BLOCK) v.push_back(r);
  return v;
}

std::vector<FakeRequest> FakeMessageLayer::RangeReads() const {
  std::vector<FakeRequest> v;
  for (const FakeRequest& r : requests_)
    if (r.command == CMD_READ_BLOCK) v.push_back(r);
  return v;
}

std::vector<FakeRequest> FakeMessageLayer::ObjectReads() const { return Of(CMD_READ_OBJECT); }

std::vector<FakeRequest> FakeMessageLayer::Of(uint8_t command) const {
  std::vector<FakeRequest> v;
  for (const FakeRequest& r : requests_)
    if (r.command == command) v.push_back(r);
  return v;
}

std::vector<FakeRequest> FakeMessageLayer::ReadLists() const {
  std::vector<FakeRequest> v;
  for (const FakeRequest& r : requests_)
    if (r.command == CMD_READ_LIST) v.push_back(r);
  return v;
}

std::vector<uint8_t> FakeMessageLayer::Commands() const {
  std::vector<uint8_t> v;
  for (const FakeRequest& r : requests_) v.push_back(r.command);
  return v;
}

// Counts what the link queue holds now, not what Pump has already recorded.
uint16_t FakeMessageLayer::QueuedCount() const { return DrvQueueCount(); }
