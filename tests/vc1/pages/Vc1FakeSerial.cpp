/*
 * Plays the drive at the far end of the serial link, so that page tests run against the program's
 * own request queue and receive path. Nothing is answered until Pump runs: it takes requests from
 * the queue, decodes them, answers from a simulated drive memory and records them for the tests to
 * inspect. That memory holds numbers with the high byte first, whereas the program's image holds
 * them the other way round. Link state lives in the global _VC1, which the constructor prepares
 * and the setters change, under ImageLock where plain fields are touched.
 */
#include "Vc1FakeSerial.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "core/DevWatch.h"
#include "core/Vc1VarDescriptor.h"
#include "vc1/model/Vc1Image.h"

namespace {

// An unknown selector gives null, which RowOfKey accepts as an empty table, so the lookup then
// rests on the generic dictionary.
const Vc1DictTable* TableOfSelector(uint8_t selector) {
  if (selector == 1) return &Vc1ModbusDictionary;
  if (selector == 2) return &Vc1CanOpenDictionary;
  return nullptr;
}

// A row whose place is not in the image is passed over even when its key matches, so a row found
// here has a place that can index the drive memory.
const Vc1VarDescriptor* RowOfKey(const Vc1DictTable* t, uint16_t index, uint8_t sub) {
  for (uint32_t i = 0; t && i < t->count; ++i)
    if (t->rows[i].index == index && t->rows[i].sub == sub && Vc1PlaceIsImage(t->rows[i].place)) return &t->rows[i];
  return nullptr;
}

// The selector's table first, then the generic one (the fixed ranges).
const Vc1VarDescriptor* RowOf(uint8_t selector, uint16_t index, uint8_t sub) {
  if (const Vc1VarDescriptor* d = RowOfKey(TableOfSelector(selector), index, sub)) return d;
  return RowOfKey(&Vc1GenericDictionary, index, sub);
}

// Every type other than 2 counts as Modbus. The result is therefore 1 or 2, and
// LoadDriveFromImage0 can use the table without a null check.
uint8_t SelectorOfType(uint16_t type) { return type == 2 ? 2 : 1; }

// Writes the low n bytes of v, high byte first: 0x1234 with n = 2 is shifted by 8, then by 0, and
// gives 12 34. Bytes beyond the end of the buffer are dropped.
void PutBe(std::vector<uint8_t>& b, uint32_t at, uint32_t v, unsigned n) {
  for (unsigned i = 0; i < n && at + i < b.size(); ++i) b[at + i] = static_cast<uint8_t>(v >> 8 * (n - 1 - i));
}
// The reverse of PutBe. At the end of the buffer it stops early, and the result is built from the
// bytes read so far.
uint32_t GetBe(const std::vector<uint8_t>& b, uint32_t at, unsigned n) {
  uint32_t v = 0;
  for (unsigned i = 0; i < n && at + i < b.size(); ++i) v = v << 8 | b[at + i];
  return v;
}

}  // namespace

// Starts as a linked, compatible drive whose image has been read, so a page can work at once. A
// test that needs another state changes it through the setters.
Vc1FakeSerial::Vc1FakeSerial() : drive_(kVc1ImageSize, 0) {
  SerialResetGlobals();
  SerialCreateSyncObjects();
  _VC1.Link.LinkMode.store(1);
  _VC1.Link.RequestedMode.store(1);
  _VC1.Link.LinkFlags[0].store(VC1_LF0_LINKED | VC1_LF0_COMPATIBLE);
  _VC1.Link.LinkFlags[1].store(VC1_LF1_READ_LISTS);
  SetStatusFlags(0);
}

// The read list and the queue belong to globals that outlive this object, so they are emptied here
// for the next test.
Vc1FakeSerial::~Vc1FakeSerial() {
  Vc1ForgetReadList();
  SerialClearQueue();
  SerialClose();
}

void Vc1FakeSerial::SetLinked(bool on) {
  // The mask is cut to one byte because ~ yields an int. The other flag bits stay as they are.
  on ? _VC1.Link.LinkFlags[0].fetch_or(VC1_LF0_LINKED) : _VC1.Link.LinkFlags[0].fetch_and(~VC1_LF0_LINKED & 0xFF);
}
void Vc1FakeSerial::SetCompatible(bool on) {
  on ? _VC1.Link.LinkFlags[0].fetch_or(VC1_LF0_COMPATIBLE)
     : _VC1.Link.LinkFlags[0].fetch_and(~VC1_LF0_COMPATIBLE & 0xFF);
}
void Vc1FakeSerial::SetImageRead(bool on) {
  on ? _VC1.Link.LinkFlags[1].fetch_or(VC1_LF1_READ_LISTS)
     : _VC1.Link.LinkFlags[1].fetch_and(~VC1_LF1_READ_LISTS & 0xFF);
}
void Vc1FakeSerial::SetLinkMode(uint8_t mode) { _VC1.Link.LinkMode.store(mode); }
// The flags exist twice, as a plain field under the lock and as an atomic. Both are set together
// so that readers of either agree; Answer sends the atomic one.
void Vc1FakeSerial::SetStatusFlags(uint16_t flags) {
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  _VC1.Status.Flags = flags;
  _VC1.Link.StatusFlags.store(flags);
}

void Vc1FakeSerial::SetReadBack(uint32_t offset, const void* bytes, uint32_t n) {
  // A range that does not fit the image is ignored as a whole, not shortened.
  if (offset + n > kVc1ImageSize) return;
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  CopyToReadBack(_VC1.DriveImage[4] + offset, bytes, n);
}

void Vc1FakeSerial::SetDriveU16(uint32_t offset, uint16_t v) { PutBe(drive_, offset, v, 2); }
void Vc1FakeSerial::SetDriveU32(uint32_t offset, uint32_t v) { PutBe(drive_, offset, v, 4); }
uint16_t Vc1FakeSerial::DriveU16(uint32_t offset) const { return static_cast<uint16_t>(GetBe(drive_, offset, 2)); }
uint32_t Vc1FakeSerial::DriveU32(uint32_t offset) const { return GetBe(drive_, offset, 4); }

void Vc1FakeSerial::LoadDriveFromImage0() {
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  const uint8_t* img = _VC1.DriveImage[0];
  // Everything is copied raw first. The loop below then reverses the numbers the dictionaries
  // describe, so texts and undescribed bytes keep their order.
  std::copy(img, img + kVc1ImageSize, drive_.begin());
  const uint8_t selector = SelectorOfType(Vc1ControlType(img));
  for (const Vc1DictTable* t : {&Vc1GenericDictionary, TableOfSelector(selector)}) {
    for (uint32_t i = 0; i < t->count; ++i) {
      const Vc1VarDescriptor& d = t->rows[i];
      // Rows with a length are not single numbers. The second row of a pair is skipped because the
      // first one is handled as a four-byte value.
      if (!Vc1PlaceIsImage(d.place) || d.length || d.PairRole() == 2) continue;
      const unsigned n = d.PairRole() == 1 ? 4 : d.Size();
      if ((n != 2 && n != 4) || d.place + n > kVc1ImageSize) continue;
      // Reads from the image and not from drive_, so a place listed in both dictionaries is
      // reversed twice with the same result instead of being turned back.
      std::reverse_copy(img + d.place, img + d.place + n, drive_.begin() + d.place);
    }
  }
}

// Occupies the read list slot with an item of this object, as if another user had a list pending.
void Vc1FakeSerial::HoldForeignReadList() {
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  _VC1.Link.ReadListItems = &foreign_;
  _VC1.Link.ReadListCount = 1;
  _VC1.Link.ReadListPending.store(1);
}

void Vc1FakeSerial::ReleaseForeignReadList() {
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  // If another list has taken the slot meanwhile, it is left alone.
  if (_VC1.Link.ReadListItems != &foreign_) return;
  _VC1.Link.ReadListItems = nullptr;
  _VC1.Link.ReadListCount = 0;
  _VC1.Link.ReadListPending.store(0);
}

Vc1FakeRequest Vc1FakeSerial::Decode(const uint8_t* f, uint16_t length) const {
  Vc1FakeRequest r;
  r.bytes.assign(f, f + length);
  r.command = length >= 2 ? f[1] : 0;
  // Command and payload are framed by four bytes: two in front and two check bytes behind. A frame
  // of 12 bytes thus has a payload of 8, the least a variable write needs. Payloads that are too
  // short leave the fields at their defaults.
  const uint16_t payload = length >= 4 ? static_cast<uint16_t>(length - 4) : 0;
  const uint8_t* p = f + 2;
  switch (r.command) {
    case CMD_WRITE_VAR: {
      if (payload < 8) break;
      r.index = static_cast<uint16_t>(p[0] << 8 | p[1]);
      r.sub = p[2];
      r.flags = p[3];
      r.pair = (r.flags & 0x40) != 0;
      r.store = (r.flags & 0x80) != 0;
      // Bits 3 to 5 hold the size in bytes, so flags of 0x10 mean 2. A pair is four bytes whatever
      // those bits say.
      r.size = r.pair ? 4 : static_cast<uint8_t>((r.flags >> 3) & 7);
      r.value = static_cast<uint32_t>(p[4]) << 24 | p[5] << 16 | p[6] << 8 | p[7];
      uint16_t type;
      {
        std::lock_guard<std::mutex> g(_VC1.ImageLock);
        // The same key can stand for different places under Modbus and CanOpen, so the control
        // type in image 0 decides which dictionary is searched.
        type = Vc1ControlType(_VC1.DriveImage[0]);
      }
      if (const Vc1VarDescriptor* d = RowOf(SelectorOfType(type), r.index, r.sub)) r.place = d->place;
      break;
    }
    case CMD_WRITE_BLOCK:
      if (payload < 4) break;
      r.offset = static_cast<uint16_t>(p[0] << 8 | p[1]);
      r.length = p[2];
      // The data is cut at the end of the payload if the length byte promises more.
      r.data.assign(p + 4, p + std::min<uint16_t>(payload, static_cast<uint16_t>(4 + r.length)));
      r.place = r.offset;
      r.size = static_cast<uint8_t>(r.length);
      // With more than four data bytes the earlier ones are shifted out, and value keeps the last
      // four.
      for (uint8_t b : r.data) r.value = r.value << 8 | b;
      break;
    case CMD_REQ_BLOCK:
      if (payload >= 1) r.blockCode = p[0];
      break;
    case CMD_READ_BLOCK:
      if (payload < 3) break;
      r.offset = static_cast<uint16_t>(p[0] << 8 | p[1]);
      r.length = p[2];
      break;
    case CMD_READ_LIST: {
      if (payload < 1) break;
      // The top two bits select the dictionary and the low six give the number of keys: 0x42 means
      // dictionary 1 and two keys of three bytes each.
      r.dictionary = static_cast<uint8_t>(p[0] >> 6);
      const unsigned n = p[0] & 63;
      for (unsigned i = 0; i < n && 1 + 3 * i + 2 < payload; ++i) {
        const uint16_t index = static_cast<uint16_t>(p[1 + 3 * i] << 8 | p[2 + 3 * i]);
        const uint8_t sub = p[3 + 3 * i];
        r.keys.emplace_back(index, sub);
        const Vc1VarDescriptor* d = RowOf(r.dictionary, index, sub);
        // An unknown key still gets an entry, so that places and keys share their indexes.
        r.places.push_back(d ? d->place : kNoPlace);
      }
      break;
    }
    default: break;
  }
  return r;
}

void Vc1FakeSerial::Reply(uint8_t command, const std::vector<uint8_t>& payload) {
  std::vector<uint8_t> f;
  f.push_back(static_cast<uint8_t>(payload.size() + 4));
  f.push_back(command);
  f.insert(f.end(), payload.begin(), payload.end());
  // Room for the two check bytes, which SerialSetCheck fills in once the frame is complete.
  f.push_back(0);
  f.push_back(0);
  SerialSetCheck(f.data(), static_cast<uint16_t>(f.size()));
  rxTick_ += 1000;
  SerialRxBytes(f.data(), f.size(), rxTick_);
  while (SerialWaitReply(0)) {
  }
}

void Vc1FakeSerial::Answer(const Vc1FakeRequest& r) {
  switch (r.command) {
    case CMD_WRITE_VAR:
      if (ApplyWrites && r.place != kNoPlace && (r.size == 1 || r.size == 2 || r.size == 4))
        PutBe(drive_, r.place, r.value, r.size);
      break;
    case CMD_WRITE_BLOCK:
      if (ApplyWrites && r.offset + r.data.size() <= drive_.size())
        std::copy(r.data.begin(), r.data.end(), drive_.begin() + r.offset);
      break;
    case CMD_READ_BLOCK:
      if (AnswerReadLists && r.offset + r.length <= drive_.size())
        Reply(CMD_READ_BLOCK, std::vector<uint8_t>(drive_.begin() + r.offset, drive_.begin() + r.offset + r.length));
      break;
    case CMD_READ_LIST: {
      if (!AnswerReadLists) break;
      uint32_t bitmap = 0;
      std::vector<uint8_t> values;
      // Bit i of the bitmap tells whether key i has a value, and the values follow without gaps.
      // Of three keys with the middle one unknown, the bitmap is 5 and two values are sent. The
      // bitmap's width sets the limit of 32.
      for (std::size_t i = 0; i < r.keys.size() && i < 32; ++i) {
        // A value a test has put into Objects takes precedence over the drive memory.
        if (auto o = Objects.find(r.keys[i]); o != Objects.end()) {
          bitmap |= 1u << i;
          values.insert(values.end(), o->second.begin(), o->second.end());
          continue;
        }
        const Vc1VarDescriptor* d = RowOf(r.dictionary, r.keys[i].first, r.keys[i].second);
        if (!d || d->place + d->Size() > drive_.size()) continue;
        bitmap |= 1u << i;
        values.insert(values.end(), drive_.begin() + d->place, drive_.begin() + d->place + d->Size());
      }
      std::vector<uint8_t> payload(4);
      PutBe(payload, 0, bitmap, 4);
      payload.insert(payload.end(), values.begin(), values.end());
      Reply(CMD_READ_LIST, payload);
      break;
    }
    case CMD_REQ_BLOCK:
      if (auto b = ResultBlocks.find(r.blockCode); b != ResultBlocks.end()) {
        std::vector<uint8_t> payload{r.blockCode};
        payload.insert(payload.end(), Status.begin(), Status.end());
        // One byte of block code and 28 of status: padding or cutting to 29 keeps the result data
        // at a fixed place. The current status flags then overwrite the first two status bytes.
        payload.resize(29, 0);
        PutBe(payload, 1, _VC1.Link.StatusFlags.load(), 2);
        payload.insert(payload.end(), b->second.begin(), b->second.end());
        Reply(CMD_REQ_BLOCK, payload);
      }
      break;
    case CMD_READ_ALARM_LOG:
      if (AlarmLog.size() == 17) Reply(CMD_READ_ALARM_LOG, AlarmLog);
      break;
    default: break;
  }
}

void Vc1FakeSerial::SetRunning(bool on) { _VC1.Link.LinkState.store(on ? 2 : 0); }

void Vc1FakeSerial::SetDriveWords(uint16_t status, uint16_t control) {
  // The size has to be set first, because PutBe drops whatever lies beyond the end.
  Status.resize(28, 0);
  // Older firmware sends its words two bytes later.
  const uint32_t at = _VC1.Link.FirmwareVersion.load() < 0x0309 ? 10 : 8;
  PutBe(Status, at, status, 2);
  PutBe(Status, at + 2, control, 2);
}

void Vc1FakeSerial::RequestStatus() {
  // Answer stays silent for a block without an entry, so block 3 gets a small one unless the test
  // has supplied its own.
  if (!ResultBlocks.count(3)) ResultBlocks[3] = {0, 0};
  Vc1RequestBlock(3);
  Pump();
}

std::vector<Vc1FakeRequest> Vc1FakeSerial::Pump() {
  std::vector<Vc1FakeRequest> taken;
  while (_VC1.Link.QueueCount.load() > 0) {
    SerialRequest* q = SerialNextRequest();
    // The poll frame is left in the queue. As it still counts there, the loop has to break off
    // here or it would not end.
    if (!q || q == _VC1.Link.PollFrame) break;
    SerialWriteFrame(q);
    Vc1FakeRequest r = Decode(q->frame, q->length);
    Answer(r);
    SerialDropHead();
    // The copy is recorded before the move below empties r. Decode copied the frame's bytes, so
    // the record does not depend on the request just dropped.
    requests_.push_back(r);
    taken.push_back(std::move(r));
  }
  return taken;
}

std::vector<Vc1FakeRequest> Vc1FakeSerial::Of(uint8_t command) const {
  std::vector<Vc1FakeRequest> out;
  for (const Vc1FakeRequest& r : requests_)
    if (r.command == command) out.push_back(r);
  return out;
}

std::vector<Vc1FakeRequest> Vc1FakeSerial::Writes() const {
  std::vector<Vc1FakeRequest> out;
  for (const Vc1FakeRequest& r : requests_)
    if (r.command == CMD_WRITE_VAR || r.command == CMD_WRITE_BLOCK) out.push_back(r);
  return out;
}

std::vector<Vc1FakeRequest> Vc1FakeSerial::ReadLists() const { return Of(CMD_READ_LIST); }
std::vector<Vc1FakeRequest> Vc1FakeSerial::BlockReads() const { return Of(CMD_READ_BLOCK); }
// Counts what is still waiting in the queue, which the recorded requests do not include.
uint16_t Vc1FakeSerial::QueuedCount() const { return _VC1.Link.QueueCount.load(); }
