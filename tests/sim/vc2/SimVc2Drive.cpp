/*
 * Plays the drive's end of the VC2 protocol, or of its AFE variant as line_ selects, over USB and
 * loopback UDP, so that tests can talk to it and steer what it answers. Requests enter at
 * OnRequest, go through a handler per transport or port, and reach Dispatch, which logs the
 * message and has Answer build the replies. Variable keys resolve through vars_ to a place in the
 * image held by drive_, in the live block, or to a constant; saved_ is the permanent copy of the
 * image. The mutex m_ guards the state outside the image: the public setters and getters take it,
 * while Answer and its helpers expect it held.
 */
#include "tests/sim/vc2/SimVc2Drive.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "core/Brand.h"
#include "core/DevDict.h"
#include "core/VarDescriptor.h"
#include "tests/sim/vc2/SimVc2BusStates.h"
#include "tests/sim/SimLocked.h"
#include "tests/sim/SimMovingWords.h"

using namespace simvc2;

namespace {

// Caps the message log and the datagram log separately. The oldest entry is dropped first, while
// the counters keep running, so counts can exceed what is still stored.
constexpr std::size_t kLogLimit = 20000;

// Block lengths of the result blocks a drive hands out before a procedure
// has filled them (zeros; length bytes and counts 0).
const std::map<uint8_t, std::size_t>& Vc2BlockLengths() {
  // A code without an entry here, such as 11, makes RequestBlockReply send the status part with no
  // block bytes behind it.
  static const std::map<uint8_t, std::size_t> m = {
      {1, 4},  {2, 5},  {3, 2},  {4, 1},  {5, 1},  {6, 8},   {7, 2},  {8, 6},
      {9, 12}, {10, 6}, {12, 6}, {13, 14}, {14, 18}, {15, 19}, {16, 19}, {17, 51},
  };
  return m;
}
const std::map<uint8_t, std::size_t>& AfeBlockLengths() {
  static const std::map<uint8_t, std::size_t> m = {{1, 4}, {2, 2}, {3, 1}, {4, 1}, {5, 8}, {7, 19}};
  return m;
}

// Fills the whole field: short text is padded with zeros, long text is cut at `size`. A text of
// exactly `size` characters therefore has no terminating zero. `dst` must already reach offset +
// size, because nothing is grown here.
void PutText(std::vector<uint8_t>& dst, std::size_t offset, std::size_t size, const std::string& s) {
  for (std::size_t i = 0; i < size; ++i) dst[offset + i] = i < s.size() ? static_cast<uint8_t>(s[i]) : 0;
}

// A reply of `cmd` whose payload is `payload`.
std::vector<uint8_t> ReplyWith(HeaderLayout l, uint8_t cmd, const std::vector<uint8_t>& payload) {
  // MakeMessage takes the total length, so the two header bytes are added to the payload size; a
  // 44-byte payload gives a 46-byte message.
  std::vector<uint8_t> rep = MakeMessage(l, cmd, 2 + payload.size());
  std::copy(payload.begin(), payload.end(), rep.begin() + 2);
  return rep;
}

// Hands each drive of the process its own location, "249-1" first. The counter is atomic so that
// drives started from several threads do not collide.
std::string NextUsbLocation() {
  static std::atomic<unsigned> n{0};
  return "249-" + std::to_string(++n);
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction and default content

TSimVc2Drive::TSimVc2Drive(SimLine line) : line_(line) {
  // Read before BuildIndex runs, because the index leaves rows out according to knownKeysOnly_.
  // Only the exact text "1" switches it on; SetKnownKeysOnly can change the choice later.
  const char* known = std::getenv("FVS_SIM_KNOWN_KEYS");
  knownKeysOnly_ = known && std::string(known) == "1";
  // The TSimDrive must exist before DefaultImage writes into it. SetPeer comes last, so that no
  // request can arrive while the index, image or status is still half built.
  drive_ = std::make_unique<TSimDrive>(kImageSize);
  BuildIndex();
  DefaultImage();
  DefaultState();
  drive_->SetPeer(this);
}

TSimVc2Drive::~TSimVc2Drive() {
  // No peer call runs once SetPeer returns; then the thread goes.
  drive_->SetPeer(nullptr);
  drive_.reset();
}

std::size_t TSimVc2Drive::StatusSize() const { return IsVc2() ? kVc2StatusSize : kAfeStatusSize; }

// Builds the key index under two table numbers: 0 for the main table, with one column per bus
// numbering, and 1 for the extra table, which uses column 0 only. Number 2 is left to AddVariable.
// It takes no lock, so once the peer is set the caller must hold m_.
void TSimVc2Drive::BuildIndex() {
  const VariableTable& main = IsVc2() ? Vc2VariableTable : AfeVariableTable;
  const VariableTable& extra = IsVc2() ? Vc2ExtraTable : AfeExtraTable;
  auto add = [&](uint8_t table, uint8_t column, const VarDescriptor& d) {
    VarRow row;
    // Keeps a pointer into the descriptor table, not a copy; DictEntryReply later reads type,
    // limits and names through it.
    row.row = &d;
    row.span = static_cast<uint8_t>(VarSpan(d.attr));
    row.ref.size = static_cast<uint8_t>(VarSize(d.attr));
    if (PlaceIsImage(d.var)) {
      // The descriptor's `var` encodes the place as well as the position: image variables hold
      // their offset directly, live ones hold it on top of kPlaceLive, and constants carry their
      // value in `min`. A row with any other place is not indexed, so its key resolves to nothing.
      row.ref.offset = d.var;
    } else if (PlaceIsLive(d.var)) {
      row.ref.live = true;
      row.ref.offset = d.var - kPlaceLive;
    } else if (PlaceIsConst(d.var)) {
      row.ref.constant = true;
      row.ref.constValue = d.min;
    } else {
      return;
    }
    // A real drive knows none of the keys of our own numbering.
    if (knownKeysOnly_ && !VarKeyOnWire(d, column)) return;
    // The first row with a key wins, as in a drive's own object table.
    vars_.emplace(VarKey{table, column, static_cast<uint16_t>(d.key[column]), d.sub[column]}, row);
  };
  // A key of 0 means that the row has no number in that column, so one variable may be reachable
  // through some buses and not through others.
  for (uint32_t r = 0; r < main.count; ++r)
    for (uint8_t c = 0; c < kBusColumns; ++c)
      if (main.rows[r].key[c] != 0) add(0, c, main.rows[r]);
  for (uint32_t r = 0; r < extra.count; ++r)
    if (extra.rows[r].key[0] != 0) add(1, 0, extra.rows[r]);
}

std::size_t TSimVc2Drive::NameOffset() const { return IsVc2() ? kDriveNameOffset : kAfeDriveNameOffset; }

// Rebuilds the working image from zeros and then makes saved_ equal to it. It does not lock m_
// although it replaces saved_: the constructor runs before any peer call, and ResetImage takes the
// lock itself.
void TSimVc2Drive::DefaultImage() {
  drive_->WithImage([&](std::vector<uint8_t>& img) {
    std::fill(img.begin(), img.end(), 0);
    auto u16 = [&](std::size_t o, uint16_t v) { PutLe16(&img[o], v); };
    auto u32 = [&](std::size_t o, uint32_t v) { PutLe32(&img[o], v); };
    img[1] = 3;  // drive size code
    // The same data version goes into identity bytes 16 and 17 in DefaultState, so the image and
    // the identity agree at the start.
    img[2] = kVc2DataVersionMajor;
    img[3] = kVc2DataVersionMinor;
    PutText(img, NameOffset(), kDriveNameSize, IsVc2() ? "SIM-VC2" : "SIM-AFE");
    if (IsVc2()) {
      u16(58, 200);     // maximum current limit, 20.0 A
      u16(60, 50);      // resolver ratio x 100
      // The value is stored little-endian like the others, so the image bytes from 116 on are 64
      // 01 A8 C0 in hex.
      u32(116, 0xC0A80164u);  // 192.168.1.100, first octet most significant
      u32(120, 0xFFFFFF00u);
      u32(124, 0xC0A80101u);
      u32(204, 2048);   // encoder impulses
      u16(222, 70);     // nominal current
      u16(242, 1);      // feedback: encoder
      u16(554, 500);    // frequency jumps, 1 decimal
      u16(556, 1000);
      u16(558, 1500);
      u16(560, 2000);
      u16(600, 100);    // speed Kp
      u16(1292, 100);   // braking resistor, Ohm
      u16(1374, 3000);  // speed limit, rpm
      u16(1376, 1000);  // current limit
      u16(1466, 0);     // setting flags 2
    }
  });
  // The saved copy gets the full image size, which lets WriteVar and WriteBlockReply use the same
  // offsets in both.
  saved_ = drive_->ReadImage(0, kImageSize);
}

void TSimVc2Drive::DefaultState() {
  live_.assign(IsVc2() ? kVc2LiveSize : kAfeLiveSize, 0);
  status_.assign(StatusSize(), 0);
  identity_.assign(kIdentitySize, 0);
  PutText(identity_, 0, 8, "SIM00001");
  // The device code at 8 is read again later: it decides the status length in block replies, the
  // packing of texts and the highest scope signal.
  PutLe32(&identity_[8], IsVc2() ? kDeviceGav : kDeviceAfe);
  PutLe16(&identity_[14], 0x0100);
  identity_[16] = kVc2DataVersionMajor;
  identity_[17] = kVc2DataVersionMinor;
  identity_[18] = IsVc2() ? 0x08 : 0x00;  // VC2: Ethernet controller fitted
  PutText(identity_, 20, 34, IsVc2() ? "GAV SIMULATED DRIVE" : "AFE SIMULATED UNIT");
  identity_[54] = kVc2DataVersionRevision;
  board_ = 1;
  storing_ = false;
  blocks_.clear();
  // Each block starts as zeros of its listed length, so a request made before any procedure has
  // run still gets a block of the right size.
  for (const auto& [code, len] : IsVc2() ? Vc2BlockLengths() : AfeBlockLengths()) blocks_[code] = Bytes(len, 0);
  if (!IsVc2()) {
    // The AFE answers blocks 3 and 4 with its CiA 301 device name (1008h)
    // and software version (100Ah): a length byte and the text.
    for (const auto& [code, text] : {std::pair<uint8_t, std::string>{3, "QRV AFE"}, {4, "4.39"}}) {
      // Replaces the one-byte placeholder by a block whose size follows its text: "QRV AFE" gives
      // 8 bytes, the length 7 and seven characters.
      Bytes b{static_cast<uint8_t>(text.size())};
      b.insert(b.end(), text.begin(), text.end());
      blocks_[code] = b;
    }
  }
}

void TSimVc2Drive::ResetImage() {
  // Restores the image and the saved copy only; status, identity, live block and queued texts keep
  // what the test has set.
  std::lock_guard<std::mutex> lk(m_);
  DefaultImage();
}

// ---------------------------------------------------------------------------
// Transports

bool TSimVc2Drive::StartUsb(const std::string& location, uint16_t vendorId, uint16_t productId) {
  // An empty location takes the next generated one, and a vendor id of 0 takes the default id. The
  // location is remembered only after the USB side has accepted it.
  const std::string loc = location.empty() ? NextUsbLocation() : location;
  if (!drive_->AddUsb(vendorId ? vendorId : kBrandUsbVendorId, productId, loc)) return false;
  std::lock_guard<std::mutex> lk(m_);
  usbLocation_ = loc;
  return true;
}

std::string TSimVc2Drive::UsbPath() const { return drive_->UsbPath(); }

bool TSimVc2Drive::StartEthernet(const SimEthOptions& o) {
  // Address 0 stands for loopback, and an address outside loopback is refused, so the simulated
  // drive is not reachable from other machines.
  const uint32_t addr = o.address ? o.address : IpLoopback();
  if (!IpIsLoopback(addr)) return false;
  // The two ports tell discovery and data apart.
  if (o.discoveryPort && o.discoveryPort == o.dataPort) return false;
  // AddUdp returns the port actually opened, or 0 on failure. That is why the results are kept
  // rather than the requested numbers, which may be 0.
  const uint16_t disc = drive_->AddUdp(o.discoveryPort, addr, o.listenBroadcast);
  if (!disc) return false;
  const uint16_t data = drive_->AddUdp(o.dataPort, addr, false);
  if (!data) return false;
  // By default replies leave from the data port. A replyPort of 0xFFFF asks for a separate port
  // without naming one, and another nonzero value asks for that very port.
  uint16_t reply = data;
  if (o.replyPort) {
    reply = drive_->AddUdp(o.replyPort == 0xFFFF ? 0 : o.replyPort, addr, false);
    if (!reply) return false;
  }
  std::lock_guard<std::mutex> lk(m_);
  address_ = addr;
  discoveryPort_ = disc;
  dataPort_ = data;
  replyPort_ = reply;
  // The actual address record of the live block, network order.
  if (IsVc2()) std::memcpy(&live_[0], &addr, 4);
  return true;
}

uint16_t TSimVc2Drive::DiscoveryPort() const { return SimLocked(m_, discoveryPort_); }
uint16_t TSimVc2Drive::DataPort() const { return SimLocked(m_, dataPort_); }
uint16_t TSimVc2Drive::ReplyPort() const { return SimLocked(m_, replyPort_); }
// Opens a further port and moves the replies to it while the drive is running. Unlike the reply
// port of StartEthernet, this one also accepts data requests, because OnRequest checks
// switchedPort_. The data port goes on accepting too. A second call replaces switchedPort_, and
// datagrams to the port before it are then ignored.
uint16_t TSimVc2Drive::SwitchReplyPort() {
  const uint32_t addr = Address();
  const uint16_t port = drive_->AddUdp(0, addr ? addr : IpLoopback(), false);
  if (!port) return 0;
  std::lock_guard<std::mutex> lk(m_);
  replyPort_ = port;
  switchedPort_ = port;
  return port;
}

uint32_t TSimVc2Drive::Address() const { return SimLocked(m_, address_); }

// ---------------------------------------------------------------------------
// Image, live block, status, identity

std::vector<uint8_t> TSimVc2Drive::ReadImage(std::size_t offset, std::size_t count) const {
  return drive_->ReadImage(offset, count);
}
bool TSimVc2Drive::WriteImage(std::size_t offset, const std::vector<uint8_t>& bytes) {
  return drive_->WriteImage(offset, bytes.data(), bytes.size());
}
// The three ImageU readers return 0 when the image yields fewer bytes than asked, so a bad offset
// looks like a stored zero. They do not take m_, which lets answer code call them with the lock
// held.
uint8_t TSimVc2Drive::ImageU8(std::size_t offset) const {
  const Bytes b = drive_->ReadImage(offset, 1);
  return b.size() == 1 ? b[0] : 0;
}
uint16_t TSimVc2Drive::ImageU16(std::size_t offset) const {
  const Bytes b = drive_->ReadImage(offset, 2);
  return b.size() == 2 ? Le16(b.data()) : 0;
}
uint32_t TSimVc2Drive::ImageU32(std::size_t offset) const {
  const Bytes b = drive_->ReadImage(offset, 4);
  return b.size() == 4 ? Le32(b.data()) : 0;
}
// These setters change the working image only. The saved copy stays as it is, and the reactions to
// a variable write, such as ControlTypeWritten, do not run.
void TSimVc2Drive::SetImageU8(std::size_t offset, uint8_t v) { drive_->WriteImage(offset, &v, 1); }
void TSimVc2Drive::SetImageU16(std::size_t offset, uint16_t v) {
  uint8_t b[2];
  PutLe16(b, v);
  drive_->WriteImage(offset, b, 2);
}
void TSimVc2Drive::SetImageU32(std::size_t offset, uint32_t v) {
  uint8_t b[4];
  PutLe32(b, v);
  drive_->WriteImage(offset, b, 4);
}

std::vector<uint8_t> TSimVc2Drive::SavedImage() const { return SimLocked(m_, saved_); }

std::vector<uint8_t> TSimVc2Drive::Live() const { return SimLocked(m_, live_); }

bool TSimVc2Drive::WriteLive(std::size_t offset, const std::vector<uint8_t>& bytes) {
  std::lock_guard<std::mutex> lk(m_);
  // Compares against the room left rather than offset + size, which could wrap around. With 100
  // live bytes, offset 98 accepts two bytes and refuses three, and offset 100 accepts only an
  // empty write.
  if (offset > live_.size() || bytes.size() > live_.size() - offset) return false;
  std::copy(bytes.begin(), bytes.end(), live_.begin() + static_cast<std::ptrdiff_t>(offset));
  return true;
}

std::vector<uint8_t> TSimVc2Drive::Status() const { return SimLocked(m_, status_); }

bool TSimVc2Drive::SetStatusBytes(std::size_t offset, const std::vector<uint8_t>& bytes) {
  std::lock_guard<std::mutex> lk(m_);
  if (offset > status_.size() || bytes.size() > status_.size() - offset) return false;
  std::copy(bytes.begin(), bytes.end(), status_.begin() + static_cast<std::ptrdiff_t>(offset));
  return true;
}

void TSimVc2Drive::SetRemoteAccept(bool on) { SimLockedSet(m_, remoteAccept_, on); }

// Turns the bus state machine on for the VC2; on the AFE it stays off. Switching on sets the
// status word at 8 to the start value of the profile and clears the control word in effect at 10.
// Switching off leaves both words as they were.
void TSimVc2Drive::SetBusStates(bool on) {
  const SimBusProfile p = SimBusProfileOf(ImageU16(90));
  std::lock_guard<std::mutex> lk(m_);
  busStates_ = on && IsVc2();
  if (!busStates_) return;
  PutLe16(&status_[8], SimBusStartStatus(p, Le16(&status_[8])));
  PutLe16(&status_[10], 0);
}

// Works whether or not the state machine is on, since it only rewrites the status word. The
// profile comes from the control source stored at image offset 90.
void TSimVc2Drive::SetBusFault() {
  const SimBusProfile p = SimBusProfileOf(ImageU16(90));
  std::lock_guard<std::mutex> lk(m_);
  if (IsVc2()) PutLe16(&status_[8], SimBusFaultStatus(p, Le16(&status_[8])));
}

uint16_t TSimVc2Drive::StatusWord() const {
  std::lock_guard<std::mutex> lk(m_);
  return IsVc2() ? Le16(&status_[8]) : 0;
}

uint16_t TSimVc2Drive::ControlWordInEffect() const {
  std::lock_guard<std::mutex> lk(m_);
  return IsVc2() ? Le16(&status_[10]) : 0;
}

// Runs the bus state machine after a successful variable write. Only a two-byte write to the live
// control word of the profile in use counts. If the machine does not take the word, both status
// words stay untouched, so ControlWordInEffect still reports the last word that was taken. The
// caller holds m_.
void TSimVc2Drive::BusControlWordWritten(const VarRef& ref, const uint8_t* value, std::size_t size) {
  if (!busStates_ || !ref.live || size != 2) return;
  const SimBusProfile p = SimBusProfileOf(ImageU16(90));
  if (p == SimBusProfile::None || ref.offset != SimBusControlWordOffset(p)) return;
  bool taken = false;
  const uint16_t written = Le16(value);
  const uint16_t next = SimBusNextStatus(p, Le16(&status_[8]), Le16(&status_[10]), written, taken);
  if (!taken) return;
  PutLe16(&status_[8], next);
  PutLe16(&status_[10], written);
}

void TSimVc2Drive::ControlTypeWritten(const VarRef& ref, const uint8_t* value, std::size_t size) {
  // The drive reports the control type it runs in status byte 3: under I/O
  // control the one at 140, under Modbus and EtherNet/IP the one at 6404,
  // under Profinet and Profibus its PROFIdrive operating mode (7328).
  if (!IsVc2() || ref.live || size != 2) return;
  // Reads the control source from the image, which already contains the write being handled. With
  // source 6, writing 5 to 6404 puts 5 into status byte 3, while the same write to 140 changes
  // nothing there. The low byte comes first in `value`, hence value[0].
  const uint16_t source = ImageU16(90);
  const bool modbus = source == 1 || source == 6;
  const bool profidrive = source == 4 || source == 5;
  if ((modbus && ref.offset == 6404) || (source == 0 && ref.offset == 140) || (profidrive && ref.offset == 7328))
    status_[3] = value[0];
}

void TSimVc2Drive::FieldbusFlagsWritten(const VarRef& ref, const uint8_t* value, std::size_t size) {
  // The AFE takes the bus it is commanded by from its flags word (92) and
  // its fieldbus board, and reports it as its ControlSource (94): bit 3
  // clear the terminals; else the CAN board Modbus or (bit 4) CANopen, the
  // Ethernet board Profinet or (bit 6) EtherNet/IP, Profibus, EtherCAT.
  if (IsVc2() || ref.live || size != 2 || ref.offset != 92) return;
  // Examples: with board 1, flags 0x0008 give source 1 and 0x0018 give 2; with board 4, 0x0008
  // gives 4 and 0x0048 gives 6. With bit 3 clear the source is 0 whatever the board.
  const uint16_t flags = Le16(value);
  uint16_t source = 0;
  if (flags & 0x0008) {
    switch (board_) {
      case 1: source = (flags & 0x0010) ? 2 : 1; break;
      case 2: source = 5; break;
      case 3: source = 3; break;
      case 4: source = (flags & 0x0040) ? 6 : 4; break;
      default: source = 0; break;
    }
  }
  uint8_t b[2];
  PutLe16(b, source);
  // Goes straight into the working image, so the reported source changes at once but is not in the
  // saved copy until a later store.
  drive_->WriteImage(94, b, 2);
}

void TSimVc2Drive::SetStatusBit(std::size_t byteIndex, unsigned bit, bool on) {
  std::lock_guard<std::mutex> lk(m_);
  // A byte outside the record or a bit above 7 is ignored without an error; the record length
  // differs between VC2 and AFE.
  if (byteIndex >= status_.size() || bit > 7) return;
  if (on)
    status_[byteIndex] = static_cast<uint8_t>(status_[byteIndex] | 1u << bit);
  else
    status_[byteIndex] = static_cast<uint8_t>(status_[byteIndex] & ~(1u << bit));
}

// Uses the same bit of status byte 0 as a running store (see StoreBusyBit), so a store that
// finishes also clears a hold set here.
void TSimVc2Drive::SetWriteHold(bool on) { SetStatusBit(0, IsVc2() ? 3 : 1, on); }

void TSimVc2Drive::SetAlarmWord(uint32_t word) {
  std::lock_guard<std::mutex> lk(m_);
  PutLe32(&status_[4], word);
}

std::vector<uint8_t> TSimVc2Drive::Identity() const { return SimLocked(m_, identity_); }

bool TSimVc2Drive::SetIdentityBytes(std::size_t offset, const std::vector<uint8_t>& bytes) {
  std::lock_guard<std::mutex> lk(m_);
  if (offset > identity_.size() || bytes.size() > identity_.size() - offset) return false;
  std::copy(bytes.begin(), bytes.end(), identity_.begin() + static_cast<std::ptrdiff_t>(offset));
  return true;
}

// Major and minor version are neighbours in the identity, but the build number sits apart at byte
// 54.
void TSimVc2Drive::SetFirmware(uint8_t major, uint8_t minor, uint8_t build) {
  std::lock_guard<std::mutex> lk(m_);
  identity_[16] = major;
  identity_[17] = minor;
  identity_[54] = build;
}

// Changes the model within the line only: the choice between VC2 and AFE comes from line_ and is
// not affected by this code.
void TSimVc2Drive::SetDeviceCode(uint32_t code) {
  std::lock_guard<std::mutex> lk(m_);
  PutLe32(&identity_[8], code);
}

void TSimVc2Drive::SetHardwareVersion(uint16_t v) {
  std::lock_guard<std::mutex> lk(m_);
  PutLe16(&identity_[14], v);
}

void TSimVc2Drive::SetIdentityFlags(uint8_t flags) {
  std::lock_guard<std::mutex> lk(m_);
  identity_[18] = flags;
  // Bit 0 says that the boot loader is running, and it exists in both the identity and status byte
  // 0. It is copied here so that a poll and a connect tell the same story.
  status_[0] = static_cast<uint8_t>((status_[0] & ~1u) | (flags & 1u));
}

uint8_t TSimVc2Drive::IdentityFlags() const {
  std::lock_guard<std::mutex> lk(m_);
  return identity_[18];
}

void TSimVc2Drive::SetIdentityName(const std::string& name) {
  std::lock_guard<std::mutex> lk(m_);
  // The name field runs from 20 to 53. At most 33 characters are taken, and byte 53 is kept zero,
  // so the name always ends with a terminator.
  PutText(identity_, 20, 33, name);
  identity_[53] = 0;
}

// The code shows up in the connect reply at once. On the AFE it also picks the control source, but
// only when the flags word at 92 is next written.
void TSimVc2Drive::SetFieldbusBoard(uint8_t code) { SimLockedSet(m_, board_, code); }

void TSimVc2Drive::SetBootLoader(bool on) {
  std::lock_guard<std::mutex> lk(m_);
  identity_[18] = static_cast<uint8_t>(on ? identity_[18] | 1u : identity_[18] & ~1u);
  status_[0] = static_cast<uint8_t>(on ? status_[0] | 1u : status_[0] & ~1u);
}

bool TSimVc2Drive::BootLoader() const {
  std::lock_guard<std::mutex> lk(m_);
  return (identity_[18] & 1) != 0;
}

void TSimVc2Drive::SetDriveName(const std::string& name) {
  // Writes the full field with zeros after the text, so nothing of a longer former name remains.
  Bytes b(kDriveNameSize, 0);
  PutText(b, 0, kDriveNameSize, name);
  drive_->WriteImage(NameOffset(), b.data(), b.size());
}

std::vector<uint8_t> TSimVc2Drive::UsbInfo() const {
  Bytes info(kUsbInfoSize, 0);
  const Bytes name = drive_->ReadImage(NameOffset(), kDriveNameSize);
  std::lock_guard<std::mutex> lk(m_);
  // Bit 0 is the boot loader flag and bits 1 and 2 are the access bits, because the shift binds
  // tighter than the OR. In the loader with access bits 2 the word is 1 + 4 = 5.
  const uint16_t word = static_cast<uint16_t>((identity_[18] & 1u) | (usbAccessBits_ & 3u) << 1);
  PutLe16(&info[0], word);
  // The record holds the word at 0, the identity from 4 and the drive name from 60; the other
  // bytes stay zero.
  std::copy(identity_.begin(), identity_.end(), info.begin() + 4);
  std::copy(name.begin(), name.end(), info.begin() + 60);
  return info;
}

void TSimVc2Drive::SetUsbAccessBits(uint8_t bits) {
  std::lock_guard<std::mutex> lk(m_);
  usbAccessBits_ = bits & 3;
}

void TSimVc2Drive::SetUsbInfoAnswers(bool on) { SimLockedSet(m_, usbInfoAnswers_, on); }

// ---------------------------------------------------------------------------
// Variables

void TSimVc2Drive::AddVariable(uint8_t kind, uint16_t key, uint8_t sub, uint32_t offset, uint8_t size, bool live) {
  // Test variables live under table number 2, which Resolve searches first, so one with the key of
  // a built-in variable hides it. Adding the same key again replaces the earlier entry.
  std::lock_guard<std::mutex> lk(m_);
  VarRow row;
  row.ref.live = live;
  row.ref.offset = offset;
  row.ref.size = size;
  vars_[VarKey{2, kind, key, sub}] = row;
}

void TSimVc2Drive::SetKnownKeysOnly(bool on) {
  std::lock_guard<std::mutex> lk(m_);
  knownKeysOnly_ = on;
  // Removes the built-in rows and indexes them again under the new rule. Entries of table 2 came
  // from AddVariable and could not be rebuilt, so they are kept.
  for (auto it = vars_.begin(); it != vars_.end();) {
    if (it->first.table != 2)
      it = vars_.erase(it);
    else
      ++it;
  }
  BuildIndex();
}

bool TSimVc2Drive::KnownKeysOnly() const { return SimLocked(m_, knownKeysOnly_); }

bool TSimVc2Drive::ResolveVariable(uint8_t kind, uint16_t key, uint8_t sub, VarRef& out) const {
  std::lock_guard<std::mutex> lk(m_);
  VarRow row;
  // Looks the key up as a single one, never as a Modbus register pair, so the second register's
  // key must be given for a 32-bit value.
  if (!Resolve(kind, key, sub, false, row)) return false;
  out = row.ref;
  return true;
}

// Finds the row for a key in a fixed order: variables added by a test, then for a register pair
// the second register, then the built-in tables. Kinds above 5 have no column and can be met only
// by test entries. `out` is written only on a hit. The caller holds m_.
bool TSimVc2Drive::Resolve(uint8_t kind, uint16_t key, uint8_t sub, bool pair, VarRow& out) const {
  auto find = [&](uint8_t table, uint8_t column, uint16_t k) {
    const auto it = vars_.find(VarKey{table, column, k, sub});
    if (it == vars_.end()) return false;
    out = it->second;
    return true;
  };
  if (find(2, kind, key)) return true;
  if (kind > 5) return false;
  // A Modbus register pair names its first register; the variable is the
  // row of the second one.
  if (pair && kind == 1 && key < 0xFFFF) {
    // A pair written to register 100 covers 100 and 101, so the row with key 101 is wanted, and it
    // must span at least two registers. If there is none, the search goes on with the key itself.
    // The check for 0xFFFF above keeps key + 1 from wrapping to 0.
    const auto it = vars_.find(VarKey{0, 0, static_cast<uint16_t>(key + 1), sub});
    if (it != vars_.end() && it->second.span >= 2) {
      out = it->second;
      return true;
    }
  }
  // Main-table columns first; a key that is not there may name an entry of
  // the extra table (the image header, bus words, live values), also one a
  // test added to it.
  if (kind >= 1) return find(0, static_cast<uint8_t>(kind - 1), key) || find(1, 0, key) || find(2, 0, key);
  // Kind 0 addresses the extra table by itself, so the order is reversed here; kinds 1 to 5 try
  // main-table columns 0 to 4 first.
  return find(1, 0, key) || find(0, 0, key);
}

// Copies `size` bytes from wherever the variable lives; the caller provides the buffer and holds
// m_. False means that the range does not fit its store.
bool TSimVc2Drive::ReadVar(const VarRef& v, uint8_t* out, std::size_t size) const {
  if (v.constant) {
    // Constants come out little-endian, with zeros beyond the fourth byte: the value 5 read as two
    // bytes gives 05 00.
    for (std::size_t i = 0; i < size; ++i) out[i] = i < 4 ? static_cast<uint8_t>(v.constValue >> (8 * i)) : 0;
    return true;
  }
  if (v.live) {
    if (v.offset > live_.size() || size > live_.size() - v.offset) return false;
    std::memcpy(out, &live_[v.offset], size);
    return true;
  }
  const Bytes b = drive_->ReadImage(v.offset, size);
  if (b.size() != size) return false;
  std::memcpy(out, b.data(), size);
  return true;
}

// Writes to the working place and, with `store`, to the permanent copy as well. Live values have
// no permanent copy, so the flag does nothing for them. Constants are refused, which WriteVarReply
// reports as result 3.
bool TSimVc2Drive::WriteVar(const VarRef& v, const uint8_t* in, std::size_t size, bool store) {
  if (v.constant) return false;
  if (v.live) {
    if (v.offset > live_.size() || size > live_.size() - v.offset) return false;
    std::memcpy(&live_[v.offset], in, size);
    return true;
  }
  if (!drive_->WriteImage(v.offset, in, size)) return false;
  // Runs only after the image has accepted the same range, and saved_ is as long as the image, so
  // the copy stays in bounds.
  if (store) std::memcpy(&saved_[v.offset], in, size);
  return true;
}

// ---------------------------------------------------------------------------
// Texts, blocks, procedures, scope, firmware, Ethernet, behaviour

void TSimVc2Drive::QueueText(const SimDriveText& text) {
  std::lock_guard<std::mutex> lk(m_);
  // The flag tells TextReply which command the entry goes out under: false for terminal text, true
  // for a file stream. Both kinds share one queue, so they leave in the order they were queued.
  texts_.push_back({false, text.Bytes()});
}

void TSimVc2Drive::QueueText(const std::string& plain) { QueueText(SimDriveText::Plain(plain)); }

void TSimVc2Drive::QueueFileStream(uint8_t subCode, const SimDriveText& text) {
  std::lock_guard<std::mutex> lk(m_);
  Bytes b{subCode};
  // Only sub-code 0 carries data; for another sub-code the given text is dropped and the single
  // byte is sent.
  if (subCode == 0) {
    const Bytes t = text.Bytes();
    b.insert(b.end(), t.begin(), t.end());
  }
  texts_.push_back({true, b});
}

std::size_t TSimVc2Drive::PendingTexts() const {
  std::lock_guard<std::mutex> lk(m_);
  return texts_.size();
}

std::string TSimVc2Drive::TypedCharacters() const { return SimLocked(m_, typed_); }

void TSimVc2Drive::SetTerminalEcho(bool on) { SimLockedSet(m_, echo_, on); }

void TSimVc2Drive::SetResultBlock(uint8_t code, const std::vector<uint8_t>& block) {
  std::lock_guard<std::mutex> lk(m_);
  blocks_[code] = block;
}

std::vector<uint8_t> TSimVc2Drive::ResultBlock(uint8_t code) const {
  std::lock_guard<std::mutex> lk(m_);
  const auto it = blocks_.find(code);
  return it == blocks_.end() ? Bytes{} : it->second;
}

std::vector<SimProcCall> TSimVc2Drive::Procedures() const { return SimLocked(m_, procs_); }

std::vector<std::vector<uint8_t>> TSimVc2Drive::WaveGenRequests() const { return SimLocked(m_, wavegen_); }

void TSimVc2Drive::SetScopeRingSize(uint16_t samples) {
  std::lock_guard<std::mutex> lk(m_);
  // At least 1, because ScopeDataReply takes sample positions modulo this size.
  scopeRing_ = samples ? samples : 1;
}
void TSimVc2Drive::SetScopeSamplesPerReply(uint8_t n) { SimLockedSet(m_, scopePerReply_, n); }
void TSimVc2Drive::SetScopeSampleFn(ScopeSampleFn fn) {
  std::lock_guard<std::mutex> lk(m_);
  // The function is called from ScopeDataReply while m_ is held, so it must not call methods of
  // this class that lock m_.
  scopeFn_ = std::move(fn);
}
void TSimVc2Drive::SetScopeChannel(int channel, uint32_t scale, uint16_t attr) {
  std::lock_guard<std::mutex> lk(m_);
  // Channels outside 0 to 3 are ignored. A scale of 0 may be stored here, but ScopeChannels sends
  // it as 1.
  if (channel >= 0 && channel < 4) scopeChannels_[static_cast<std::size_t>(channel)] = {scale, attr};
}
bool TSimVc2Drive::ScopeRunning() const { return SimLocked(m_, scopeRunning_); }
std::array<uint8_t, 4> TSimVc2Drive::ScopeSignals() const { return SimLocked(m_, scopeSignals_); }
unsigned TSimVc2Drive::ScopeRefused() const { return SimLocked(m_, scopeRefused_); }
uint8_t TSimVc2Drive::HighestScopeSignal() const {
  // The signal tables of the drive families: ids 0 to 140 (model 0), 141
  // (model 1), 168 (models 2 and 3), 92 (AFE).
  if (!IsVc2()) return 92;
  switch (Le32(&identity_[8])) {
    case kDeviceTor060: return 140;
    case kDeviceTor: return 141;
    default: return 168;
  }
}
uint16_t TSimVc2Drive::ScopeTimeBase() const { return SimLocked(m_, scopeTimeBase_); }

void TSimVc2Drive::SetFlashSize(uint32_t bytes) {
  std::lock_guard<std::mutex> lk(m_);
  // The flash can be made smaller but not larger than 0x80000 bytes. Reads past the size set here
  // get a reply without data.
  flashSize_ = std::min<uint32_t>(bytes, 0x80000u);
}
void TSimVc2Drive::SetBootStepResult(uint8_t result) {
  std::lock_guard<std::mutex> lk(m_);
  // Two bits are kept because the result is placed into bits 4 and 5 of status byte 0.
  bootStepResult_ = result & 3;
}
void TSimVc2Drive::SetRestartIntoLoader(bool on) { SimLockedSet(m_, restartIntoLoader_, on); }

unsigned TSimVc2Drive::FirmwareRecords() const { return SimLocked(m_, fwRecords_); }
unsigned TSimVc2Drive::FirmwareUpdates() const { return SimLocked(m_, fwUpdates_); }
void TSimVc2Drive::SetLoaderStatus(uint8_t status) { SimLockedSet(m_, loaderStatus_, status); }

void TSimVc2Drive::SetMac(const std::array<uint8_t, 6>& mac) {
  std::lock_guard<std::mutex> lk(m_);
  mac_ = mac;
}
std::array<uint8_t, 6> TSimVc2Drive::Mac() const { return SimLocked(m_, mac_); }
void TSimVc2Drive::SetHeldByOther(bool on) { SimLockedSet(m_, heldByOther_, on); }
void TSimVc2Drive::SetAskSetIp(bool on) { SimLockedSet(m_, askSetIp_, on); }
// The function is run once, on the next claim that carries this drive's MAC and before the claim
// is judged. It runs with m_ held, so it must not call methods here that lock m_.
void TSimVc2Drive::OnNextClaim(std::function<void()> f) { SimLockedSet(m_, onNextClaim_, std::move(f)); }
void TSimVc2Drive::SetDiscoveryAnswers(bool on) { SimLockedSet(m_, discoveryAnswers_, on); }
void TSimVc2Drive::AddDiscoveryEntry(const SimDiscoveryEntry& entry) {
  std::lock_guard<std::mutex> lk(m_);
  discoveryExtra_.push_back(entry);
}
void TSimVc2Drive::ClearDiscoveryEntries() {
  std::lock_guard<std::mutex> lk(m_);
  discoveryExtra_.clear();
}
void TSimVc2Drive::SetRequireClaim(bool on) { SimLockedSet(m_, requireClaim_, on); }
bool TSimVc2Drive::Claimed() const { return SimLocked(m_, claimed_); }
uint32_t TSimVc2Drive::OwnerAddress() const { return SimLocked(m_, owner_); }
std::vector<uint8_t> TSimVc2Drive::LastClaim() const { return SimLocked(m_, lastClaim_); }
void TSimVc2Drive::SetMaxDatagram(std::size_t bytes) {
  std::lock_guard<std::mutex> lk(m_);
  // The limit also bounds a single text, list or object reply, since Answer takes its maximum
  // message size from it. Values below 64 or above kDatagramMax are pulled into that range.
  maxDatagram_ = std::clamp<std::size_t>(bytes, 64, kDatagramMax);
}
void TSimVc2Drive::SetReverseDatagramOrder(bool on) { SimLockedSet(m_, reverseOrder_, on); }
uint8_t TSimVc2Drive::LastSequence() const { return SimLocked(m_, lastSeq_); }

void TSimVc2Drive::SetUnknownPolicy(UnknownPolicy p) { SimLockedSet(m_, unknown_, p); }
void TSimVc2Drive::SetProcReplyText(bool on) { SimLockedSet(m_, procReplyText_, on); }
void TSimVc2Drive::SetPollAckEvery(unsigned n, uint8_t code) {
  std::lock_guard<std::mutex> lk(m_);
  // With n = 3, every third poll (3, 6, 9) gets a bare acknowledgement of `code` instead of its
  // normal reply; n = 0 turns this off. The count starts afresh with each call.
  pollAckEvery_ = n;
  pollAckCode_ = code;
  polls_ = 0;
}
void TSimVc2Drive::SetValuesMoveEveryPoll(bool on) { SimLockedSet(m_, valuesMove_, on); }
void TSimVc2Drive::SetWordsMoveEveryPoll(bool on) { SetWordsMoveEveryPoll(on, SimWordCount::UpperBits); }
void TSimVc2Drive::SetWordsMoveEveryPoll(bool on, SimWordCount count) {
  SetWordsMoveEveryPoll(on, count, SimMovingWords::Both);
}
void TSimVc2Drive::SetWordsMoveEveryPoll(bool on, SimWordCount count, SimMovingWords which) {
  std::lock_guard<std::mutex> lk(m_);
  // The switch, the counting mode and the choice of words are set under one lock, so a poll cannot
  // see a mixture of old and new settings.
  wordsMove_ = on;
  wordCount_ = count;
  movingWords_ = which;
}
uint32_t TSimVc2Drive::MovingPolls() {
  std::lock_guard<std::mutex> lk(m_);
  return movingPolls_;
}

// With any value but 0xFF, read lists are answered by an empty message of that command, without
// looking at the list.
void TSimVc2Drive::SetReadListAck(uint8_t code) { SimLockedSet(m_, readListAck_, code); }
void TSimVc2Drive::SetSilent(uint8_t command, bool on) {
  std::lock_guard<std::mutex> lk(m_);
  // A silenced command is still logged and counted but changes no drive state, since Dispatch
  // returns before Answer.
  if (command < silent_.size()) silent_[command] = on;
}
void TSimVc2Drive::SetReplyHook(ReplyHook hook) {
  std::lock_guard<std::mutex> lk(m_);
  hook_ = std::move(hook);
}

// ---------------------------------------------------------------------------
// Log

void TSimVc2Drive::Log(SimTransport t, uint8_t cmd, const uint8_t* m, std::size_t n, uint8_t seq) {
  SimVc2Message rec;
  rec.transport = t;
  rec.command = cmd;
  rec.bytes.assign(m, m + n);
  rec.sequence = seq;
  // Milliseconds of the steady clock: good for the time between two messages, but not a time of
  // day.
  rec.ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
               .count();
  log_.push_back(std::move(rec));
  if (log_.size() > kLogLimit) log_.pop_front();
  if (cmd < counts_.size()) ++counts_[cmd];
  ++total_;
  logCv_.notify_all();
}

std::vector<SimVc2Message> TSimVc2Drive::Received() const {
  std::lock_guard<std::mutex> lk(m_);
  return {log_.begin(), log_.end()};
}

std::vector<SimVc2Message> TSimVc2Drive::Received(uint8_t command) const {
  std::lock_guard<std::mutex> lk(m_);
  std::vector<SimVc2Message> out;
  for (const auto& r : log_)
    if (r.command == command) out.push_back(r);
  return out;
}

unsigned TSimVc2Drive::ReceivedCount(uint8_t command) const {
  std::lock_guard<std::mutex> lk(m_);
  // Counts everything since ClearLog, including messages already dropped from the log, so it can
  // be larger than the list that Received returns.
  return command < counts_.size() ? counts_[command] : 0;
}

unsigned TSimVc2Drive::ReceivedTotal() const { return SimLocked(m_, total_); }

std::vector<SimVc2Message> TSimVc2Drive::ReceivedSince(unsigned total) const {
  std::lock_guard<std::mutex> lk(m_);
  // The log's first message is message number total_ - log_.size().
  const std::size_t first = total_ - log_.size();
  const std::size_t skip = total > first ? std::min<std::size_t>(total - first, log_.size()) : 0;
  return {log_.begin() + static_cast<std::ptrdiff_t>(skip), log_.end()};
}

bool TSimVc2Drive::WaitForCommand(uint8_t command, unsigned count, uint32_t ms) const {
  // The count covers everything since ClearLog, so the call returns at once if enough messages
  // have already come. False means a timeout or a command number outside the counters.
  if (command >= counts_.size()) return false;
  std::unique_lock<std::mutex> lk(m_);
  return logCv_.wait_for(lk, std::chrono::milliseconds(ms), [&] { return counts_[command] >= count; });
}

void TSimVc2Drive::ClearLog() {
  // Resets the totals along with the lists. A total noted before this call no longer fits
  // ReceivedSince. Typed characters, procedure calls and wave generator requests are kept
  // elsewhere and survive.
  std::lock_guard<std::mutex> lk(m_);
  log_.clear();
  counts_.fill(0);
  total_ = 0;
  datagrams_.clear();
  malformed_ = 0;
}

std::vector<std::vector<uint8_t>> TSimVc2Drive::ReceivedDatagrams() const {
  std::lock_guard<std::mutex> lk(m_);
  return {datagrams_.begin(), datagrams_.end()};
}

unsigned TSimVc2Drive::MalformedCount() const { return SimLocked(m_, malformed_); }

// ---------------------------------------------------------------------------
// The peer

void TSimVc2Drive::OnRequest(TSimDrive& drive, const SimRequest& r, SimReplies& replies) {
  switch (r.transport) {
    case SimTransport::Usb:
      HandleUsb(r, replies);
      break;
    case SimTransport::Udp: {
      // The ports are copied under a short lock that is released before the handlers run, because
      // they lock m_ themselves. Datagrams on any other port get no answer.
      uint16_t disc, data, reply;
      {
        std::lock_guard<std::mutex> lk(m_);
        disc = discoveryPort_;
        data = dataPort_;
        reply = switchedPort_;
      }
      if (r.localPort == disc)
        HandleDiscoveryPort(r, replies);
      else if (r.localPort == data || (reply && r.localPort == reply))
        HandleDataPort(drive, r, replies);
      break;
    }
    case SimTransport::Serial:
      break;  // not a VC2 transport
  }
}

// Answers only the one vendor request for the info record; false leaves the request to the caller.
// The lock is released before UsbInfo, which takes it again.
bool TSimVc2Drive::OnControl(TSimDrive&, const UsbSetupPacket& s, std::vector<uint8_t>& data) {
  if (s.bmRequestType != kUsbInfoRequestType || s.bRequest != kUsbInfoRequest) return false;
  {
    std::lock_guard<std::mutex> lk(m_);
    if (!usbInfoAnswers_) return false;
  }
  data = UsbInfo();
  return true;
}

void TSimVc2Drive::OnLinkReset(TSimDrive&, SimTransport t) {
  std::lock_guard<std::mutex> lk(m_);
  // A drive that was unplugged or lost its network starts afresh.
  blockActive_ = false;
  scopeRunning_ = false;
  if (t == SimTransport::Udp) claimed_ = false;
}

void TSimVc2Drive::HandleUsb(const SimRequest& r, SimReplies& replies) {
  // One message per transfer; its length field must tell the transfer's
  // size, otherwise the drive cannot trust it and stays silent.
  if (r.size < 2 || HeaderLength(HeaderLayout::Usb, r.data) != r.size) {
    std::lock_guard<std::mutex> lk(m_);
    ++malformed_;
    return;
  }
  std::vector<Bytes> out;
  Dispatch(HeaderLayout::Usb, SimTransport::Usb, 0, r.data, r.size, out);
  // Normally one reply; a hook that adds more gets each as a transfer of
  // its own.
  for (auto& b : out) replies.push_back(std::move(b));
}

// Handles the two messages of the discovery port: the search request, matched byte for byte, and
// the claim. Whatever fits neither counts as malformed and stays unanswered.
void TSimVc2Drive::HandleDiscoveryPort(const SimRequest& r, SimReplies& replies) {
  const Bytes name = drive_->ReadImage(NameOffset(), kDriveNameSize);
  std::lock_guard<std::mutex> lk(m_);
  datagrams_.emplace_back(r.data, r.data + r.size);
  if (datagrams_.size() > kLogLimit) datagrams_.pop_front();
  if (r.size == kDiscoveryRequestSize && std::memcmp(r.data, kDiscoveryRequest, kDiscoveryRequestSize) == 0) {
    if (!discoveryAnswers_) return;
    // Layout of the reply: mark at 2, MAC at 6, address at 12, name from 16. The name is cut to
    // its field, and a shorter one leaves the rest of the field as MakeMessage made it.
    auto reply = [&](const std::array<uint8_t, 6>& mac, uint32_t address, const Bytes& n) {
      Bytes rep = MakeMessage(HeaderLayout::Eth, 0, kDiscoveryReplySize);
      std::memcpy(&rep[2], kDiscoveryReplyMark, 4);
      std::copy(mac.begin(), mac.end(), rep.begin() + 6);
      std::memcpy(&rep[12], &address, 4);  // network order as held
      std::copy_n(n.begin(), std::min(n.size(), kDriveNameSize), rep.begin() + 16);
      replies.push_back(std::move(rep));
    };
    reply(mac_, address_, name);
    for (const auto& e : discoveryExtra_) reply(e.mac, e.address, Bytes(e.name.begin(), e.name.end()));
    return;
  }
  if (r.size == kClaimRequestSize && HeaderCommand(HeaderLayout::Eth, r.data) == 1 &&
      HeaderLength(HeaderLayout::Eth, r.data) == kClaimRequestSize) {
    // Stored before the MAC is compared, so LastClaim also shows claims meant for another drive.
    lastClaim_.assign(r.data, r.data + r.size);
    if (!std::equal(mac_.begin(), mac_.end(), r.data + 2)) return;  // another drive's claim
    // The member is emptied before the function runs, which is what limits it to a single claim.
    if (onNextClaim_) std::exchange(onNextClaim_, nullptr)();
    const bool setIp = r.data[8] != 0;
    uint8_t status = 0;
    // A claim without the set-address flag can be turned down: status 1 while another PC holds the
    // drive, status 4 while the drive wants an address. With the flag both checks are passed, the
    // sender becomes the owner, and the wish for an address is cleared. The address_ member itself
    // does not change.
    if (heldByOther_ && !setIp) {
      status = 0x01;
    } else if (askSetIp_ && !setIp) {
      status = 0x04;
    } else {
      claimed_ = true;
      owner_ = r.from.address;
      if (setIp) askSetIp_ = false;
    }
    Bytes rep = MakeMessage(HeaderLayout::Eth, 1, kClaimReplySize);
    std::copy(mac_.begin(), mac_.end(), rep.begin() + 2);
    rep[8] = status;
    std::memcpy(&rep[9], &address_, 4);
    replies.push_back(std::move(rep));
    return;
  }
  ++malformed_;
}

void TSimVc2Drive::HandleDataPort(TSimDrive& d, const SimRequest& r, SimReplies& replies) {
  // The settings are copied so that the lock can be released before the messages are handled;
  // Dispatch locks m_ for each of them.
  std::size_t maxDatagram;
  bool reverse;
  uint16_t replyPort, dataPort;
  {
    std::lock_guard<std::mutex> lk(m_);
    datagrams_.emplace_back(r.data, r.data + r.size);
    if (datagrams_.size() > kLogLimit) datagrams_.pop_front();
    if (r.size < kDatagramHeaderSize || DatagramLength(r.data) != r.size || r.size > kDatagramMax) {
      ++malformed_;
      return;
    }
    // A datagram from anyone but the owner is dropped without a reply. It appears among the
    // received datagrams, but not in the message log and not as malformed.
    if (requireClaim_ && (!claimed_ || r.from.address != owner_)) return;
    lastSeq_ = DatagramSequence(r.data);
    maxDatagram = maxDatagram_;
    reverse = reverseOrder_;
    replyPort = replyPort_;
    dataPort = dataPort_;
  }
  const uint8_t seq = DatagramSequence(r.data);
  const bool disconnect = DatagramDisconnect(r.data);

  // Every message of the datagram, in order.
  std::vector<Bytes> out;
  std::size_t p = kDatagramHeaderSize;
  // Needs two bytes for a message header, so a single byte left at the end is ignored.
  while (p + 2 <= r.size) {
    const std::size_t ml = HeaderLength(HeaderLayout::Eth, r.data + p);
    // A length below 2 would keep the loop from advancing, and one beyond the datagram would read
    // past its end. Messages before the bad one have already been handled and still get their
    // replies.
    if (ml < 2 || ml > r.size - p) {
      std::lock_guard<std::mutex> lk(m_);
      ++malformed_;
      break;
    }
    if (disconnect) {
      // Messages sent along with a disconnect are logged but not carried out, so they change
      // nothing in the drive.
      std::lock_guard<std::mutex> lk(m_);
      Log(SimTransport::Udp, HeaderCommand(HeaderLayout::Eth, r.data + p), r.data + p, ml, seq);
    } else {
      Dispatch(HeaderLayout::Eth, SimTransport::Udp, seq, r.data + p, ml, out);
    }
    p += ml;
  }
  if (disconnect) {
    // The PC lets the drive go; nothing is answered.
    std::lock_guard<std::mutex> lk(m_);
    claimed_ = false;
    owner_ = 0;
    return;
  }

  // Pack the replies into datagrams that all carry the request's sequence.
  std::vector<Bytes> grams;
  Bytes cur;
  // Closes the datagram being filled and numbers it by its place in the list. The header can be
  // written only now, because it contains the total length.
  auto flush = [&] {
    if (cur.empty()) return;
    PutDatagramHeader(cur.data(), cur.size(), seq, false, static_cast<uint8_t>(grams.size()));
    grams.push_back(std::move(cur));
    cur.clear();
  };
  for (auto& msg : out) {
    // With a limit of 1000 and 900 bytes gathered, a 200-byte reply starts a new datagram. A reply
    // is never split: one that exceeds the limit on its own still goes out alone in one datagram.
    if (!cur.empty() && cur.size() + msg.size() > maxDatagram) flush();
    if (cur.empty()) cur.assign(kDatagramHeaderSize, 0);
    cur.insert(cur.end(), msg.begin(), msg.end());
  }
  flush();
  // Reversed after numbering, so the datagrams arrive in the wrong order while their headers still
  // tell the right one.
  if (reverse) std::reverse(grams.begin(), grams.end());
  for (auto& g : grams) {
    // Replies given back through `replies` belong to the port that received the request, so a
    // separate reply port needs its own send.
    if (replyPort != dataPort)
      d.SendUdp(replyPort, r.from, g);
    else
      replies.push_back(std::move(g));
  }
}

void TSimVc2Drive::Dispatch(HeaderLayout l, SimTransport t, uint8_t seq, const uint8_t* m, std::size_t n,
                            std::vector<Bytes>& out) {
  std::vector<Bytes> replies;
  // The hook and a copy of the logged request are taken under the lock but used after its release,
  // so a hook may call this class's methods. It can change, remove or add replies. Silenced
  // messages return earlier and never reach it.
  ReplyHook hook;
  SimVc2Message req;
  {
    std::lock_guard<std::mutex> lk(m_);
    const uint8_t cmd = HeaderCommand(l, m);
    Log(t, cmd, m, n, seq);
    if (procSilent_) return;
    if (cmd < silent_.size() && silent_[cmd]) return;
    Answer(l, t, m, n, replies);
    hook = hook_;
    if (hook) req = log_.back();
  }
  if (hook) hook(req, replies);
  for (auto& r : replies) out.push_back(std::move(r));
}

// ---------------------------------------------------------------------------
// Answers (state lock held)

void TSimVc2Drive::Answer(HeaderLayout l, SimTransport t, const uint8_t* m, std::size_t n, std::vector<Bytes>& out) {
  const uint8_t cmd = HeaderCommand(l, m);
  const bool eth = l == HeaderLayout::Eth;
  // Ethernet replies must leave room for the datagram header, whereas USB sends each message bare.
  const std::size_t maxMessage = eth ? maxDatagram_ - kDatagramHeaderSize : kUsbMaxMessage;
  const std::size_t readChunk = (eth && IsVc2()) ? kEthReadChunk : kUsbReadChunk;
  (void)t;
  // A message of the wrong length is counted and gets no reply at all, not even the status.
  auto bad = [&] { ++malformed_; };
  const bool boot = (identity_[18] & 1) != 0;

  // The boot loader knows the identity, the status and the firmware
  // container; everything else gets its status.
  if (boot && cmd != CMD_CONNECT && cmd != CMD_FW_CONTAINER && cmd != CMD_POLL) {
    out.push_back(StatusReply(l));
    return;
  }

  // The drive has no timer of its own for a store; its progress moves only when a message arrives.
  // Doing it first makes the reply show the current state.
  StoreStep();
  switch (cmd) {
    case CMD_POLL:
      if (valuesMove_ || wordsMove_) {
        // One counter feeds the moving values, so each poll differs from the one before it. The
        // 32-bit fields get the whole count and the 16-bit fields its low half.
        const uint32_t n = ++movingPolls_;
        if (valuesMove_ && IsVc2()) {
          PutLe32(&status_[12], n);  // speed
          for (std::size_t at : {16u, 20u, 22u}) PutLe16(&status_[at], static_cast<uint16_t>(n));
        } else if (valuesMove_) {
          PutLe32(&status_[12], n);
          PutLe16(&status_[32], static_cast<uint16_t>(n));
        }
        if (wordsMove_)
          for (std::size_t at : {8u, 10u})
            if (at == 8 || movingWords_ == SimMovingWords::Both)
              PutLe16(&status_[at], static_cast<uint16_t>(Le16(&status_[at]) ^ SimMovingWordStep(n, wordCount_)));
      }
      // An acknowledged poll leaves the queued texts in place for a later one, but the moving
      // values above have already advanced.
      if (!boot && pollAckEvery_ != 0 && ++polls_ % pollAckEvery_ == 0) {
        out.push_back(MakeMessage(l, pollAckCode_, 2));
        return;
      }
      // A waiting text takes the place of the status, so the PC sees the status again only when
      // the queue is empty. The boot loader always sends its status and holds texts back.
      out.push_back(texts_.empty() || boot ? StatusReply(l) : TextReply(l, maxMessage));
      return;
    case CMD_TERMINAL: {
      if (n != 3) return bad();
      const char c = static_cast<char>(m[2]);
      typed_.push_back(c);
      if (!texts_.empty()) {
        out.push_back(TextReply(l, maxMessage));
      } else {
        // Without echo the reply still exists and carries a single zero byte.
        const Bytes text = echo_ ? SimDriveText::Plain(std::string(1, c)).Bytes() : Bytes{0};
        out.push_back(ReplyWith(l, CMD_TERMINAL, text));
      }
      return;
    }
    case CMD_FW_CONTAINER:
      if (n < 3) return bad();
      FwContainer(l, m, n, out);
      return;
    case CMD_READ_BLOCK:
      // Two header bytes, a 16-bit offset and a 16-bit count make up the 6 bytes checked here; the
      // other fixed-size commands are checked in the same way.
      if (n != 6) return bad();
      out.push_back(ReadBlockReply(l, m, readChunk));
      return;
    case CMD_WRITE_VAR:
      if (n != 10) return bad();
      out.push_back(WriteVarReply(l, m));
      return;
    case CMD_READ_ALARM_LOG: {
      Bytes rep = MakeMessage(l, CMD_READ_ALARM_LOG, 2 + kAlarmLogSize);
      const Bytes a = drive_->ReadImage(kAlarmLogOffset, kAlarmLogSize);
      std::copy(a.begin(), a.end(), rep.begin() + 2);
      out.push_back(std::move(rep));
      return;
    }
    case CMD_WRITE_BLOCK:
      if (n < 7) return bad();
      out.push_back(WriteBlockReply(l, m, n));
      return;
    case CMD_REQ_BLOCK:
      if (n != 3) return bad();
      // Cleared for each request, so a mute raised by ProcBeforeBlock suppresses this one reply.
      // The state is prepared before the block is read, so the block shows its result.
      procBlockMuted_ = false;
      ProcBeforeBlock(m[2]);
      if (procSilent_ || procBlockMuted_) return;
      out.push_back(RequestBlockReply(l, m[2]));
      if (out.back().size() > maxMessage) out.back().resize(maxMessage);
      return;
    case CMD_SET_PROC:
      if (n != 5) return bad();
      procs_.push_back({m[2], Le16(m + 3)});
      // The control request: procedure 3 on the VC2, 2 on the AFE.
      if (m[2] == (line_ == SimLine::Vc2 ? 3 : 2) && remoteAccept_) {
        // Byte 9 is the high byte of the status word at 8, so mask 0x02 there is bit 9 of the
        // word. A parameter of 0 clears it and any other sets it.
        const uint8_t bit9 = 0x02;  // status byte 9
        status_[9] = static_cast<uint8_t>(Le16(m + 3) == 0 ? (status_[9] & ~bit9) : (status_[9] | bit9));
      }
      // The AFE reports the inputs it was told to force (status 30..31).
      if (m[2] == 3 && line_ == SimLine::Afe) {
        status_[30] = m[3];
        status_[31] = m[4];
        AfeInputCommands(Le16(m + 3));
      }
      ProcCommand(m[2], Le16(m + 3));
      AfeAlarmLogCommand(m[2], Le16(m + 3));
      if (procReplyText_) {
        const Bytes text = SimDriveText::Plain("proc").Bytes();
        out.push_back(ReplyWith(l, CMD_TERMINAL, text));
      } else {
        out.push_back(StatusReply(l));
      }
      return;
    case CMD_CONNECT:
      out.push_back(ConnectReply(l));
      return;
    case CMD_SCOPE_DATA:
      if (n != 4) return bad();
      out.push_back(ScopeDataReply(l, m));
      return;
    case CMD_SCOPE_START:
    case CMD_SCOPE_STOP: {
      if (n != 8) return bad();
      // A drive knows the signals of its own model only: an unknown code
      // is answered with the bare status and starts nothing.
      if (std::any_of(m + 2, m + 6, [&](uint8_t code) { return code > HighestScopeSignal(); })) {
        // Refused before the signals, the time base or the running state are touched, so a scope
        // already running goes on with its old settings.
        ++scopeRefused_;
        out.push_back(StatusReply(l));
        return;
      }
      std::copy(m + 2, m + 6, scopeSignals_.begin());
      scopeTimeBase_ = Be16(m + 6);
      const Bytes ch = ScopeChannels();
      if (cmd == CMD_SCOPE_START) {
        scopeRunning_ = true;
        // The start reply puts the ring size in front of the 32 channel bytes and is 36 bytes
        // long; the stop reply has the channels only and is 34.
        Bytes rep = MakeMessage(l, cmd, 4 + ch.size());
        PutBe16(&rep[2], scopeRing_);
        std::copy(ch.begin(), ch.end(), rep.begin() + 4);
        out.push_back(std::move(rep));
      } else {
        scopeRunning_ = false;
        out.push_back(ReplyWith(l, cmd, ch));
      }
      return;
    }
    case CMD_WAVEGEN:
      if (n < 3) return bad();
      wavegen_.emplace_back(m + 2, m + n);
      out.push_back(StatusReply(l));
      return;
    case CMD_READ_FLASH:
    case CMD_READ_EEPROM:
      if (n != 6) return bad();
      out.push_back(DumpReply(l, cmd, m));
      return;
    case CMD_READ_LIST: {
      if (readListAck_ != 0xFF) {
        out.push_back(MakeMessage(l, readListAck_, 2));
        return;
      }
      Bytes rep = ReadListReply(l, m, n, maxMessage);
      if (rep.empty()) return bad();
      out.push_back(std::move(rep));
      return;
    }
    case CMD_READ_OBJECT:
      if (n != 9) return bad();
      out.push_back(ReadObjectReply(l, m, maxMessage));
      return;
    default:
      break;
  }
  // Only the AFE has this command. On a VC2 the same code falls through to the policy for unknown
  // commands.
  if (!IsVc2() && cmd == CMD_READ_DICT_ENTRY) {
    if (n != 5) return bad();
    out.push_back(DictEntryReply(l, m));
    return;
  }
  if (unknown_ == UnknownPolicy::StatusReply) out.push_back(StatusReply(l));
}

std::vector<uint8_t> TSimVc2Drive::StatusReply(HeaderLayout l) const {
  // Marked as a poll reply whichever command led to it, so the PC must not expect its own command
  // code back.
  return ReplyWith(l, CMD_POLL, status_);
}

// Takes the oldest text off the queue and turns it into a reply. The queue must not be empty. A
// text longer than the message allows is cut, and the rest is not sent later.
std::vector<uint8_t> TSimVc2Drive::TextReply(HeaderLayout l, std::size_t maxMessage) {
  PendingText front = std::move(texts_.front());
  texts_.pop_front();
  if (front.fileStream) {
    Bytes rep = MakeMessage(l, CMD_FILE_STREAM, std::min(maxMessage, 2 + front.bytes.size()));
    std::copy_n(front.bytes.begin(), rep.size() - 2, rep.begin() + 2);
    return rep;
  }
  const uint32_t code = Le32(&identity_[8]);
  if (IsVc2() && code == kDeviceYol) {
    // This model packs its pending texts, each behind its length byte.
    Bytes body;
    auto add = [&](const Bytes& t) {
      const std::size_t len = std::min<std::size_t>(t.size(), 255);
      body.push_back(static_cast<uint8_t>(len));
      body.insert(body.end(), t.begin(), t.begin() + static_cast<std::ptrdiff_t>(len));
    };
    add(front.bytes);
    // Counts the two header bytes, the body so far, the next length byte and the next text. With
    // texts of 10 and 20 bytes that is 2 + 11 + 1 + 20 = 34, so both fit into 34 bytes. A file
    // stream entry ends the packing, which keeps the order of the queue.
    while (!texts_.empty() && !texts_.front().fileStream &&
           2 + body.size() + 1 + std::min<std::size_t>(texts_.front().bytes.size(), 255) <= maxMessage) {
      add(texts_.front().bytes);
      texts_.pop_front();
    }
    Bytes rep = MakeMessage(l, CMD_TERMINAL, std::min(maxMessage, 2 + body.size()));
    std::copy_n(body.begin(), rep.size() - 2, rep.begin() + 2);
    return rep;
  }
  Bytes rep = MakeMessage(l, CMD_TERMINAL, std::min(maxMessage, 2 + front.bytes.size()));
  std::copy_n(front.bytes.begin(), rep.size() - 2, rep.begin() + 2);
  return rep;
}

std::vector<uint8_t> TSimVc2Drive::ConnectReply(HeaderLayout l) const {
  Bytes rep = MakeMessage(l, CMD_CONNECT, kConnectReplySize);
  // The identity follows the two header bytes, and the fieldbus board code is added at 58.
  std::copy(identity_.begin(), identity_.end(), rep.begin() + 2);
  rep[58] = board_;
  return rep;
}

std::vector<uint8_t> TSimVc2Drive::ReadBlockReply(HeaderLayout l, const uint8_t* m, std::size_t maxChunk) {
  const uint16_t offset = Le16(m + 2);
  // The count is cut first to the chunk size and then to the end of the image; an offset past the
  // end gives an empty reply. The reply states the count really sent, from which the PC can work
  // out its next offset.
  std::size_t count = std::min<std::size_t>(Le16(m + 4), maxChunk);
  count = offset < kImageSize ? std::min(count, kImageSize - offset) : 0;
  const Bytes data = drive_->ReadImage(offset, count);
  Bytes rep = MakeMessage(l, CMD_READ_BLOCK, 6 + data.size());
  PutLe16(&rep[2], offset);
  PutLe16(&rep[4], static_cast<uint32_t>(data.size()));
  std::copy(data.begin(), data.end(), rep.begin() + 6);
  return rep;
}

std::vector<uint8_t> TSimVc2Drive::WriteVarReply(HeaderLayout l, const uint8_t* m) {
  const uint16_t key = Le16(m + 2);
  const uint8_t sub = m[4];
  const uint8_t flags = m[5];
  // The flags byte holds the kind in bits 0 to 2, the size in bits 3 to 5, the register pair in
  // bit 6 and the store request in bit 7. For example, 0x92 is kind 2, size 2, no pair, stored.
  const uint8_t kind = flags & 7;
  const uint8_t size = (flags >> 3) & 7;
  const bool pair = (flags & 0x40) != 0;
  const bool store = (flags & 0x80) != 0;
  // Result: 0 written, 1 no such variable, 2 size differs from the
  // variable's, 3 not writable.
  uint8_t result = 0;
  VarRow row;
  if (!Resolve(kind, key, sub, pair, row)) {
    result = 1;
  } else if (size != row.ref.size || (size != 1 && size != 2 && size != 4)) {
    result = 2;
  } else if (!WriteVar(row.ref, m + 6, size, store)) {
    result = 3;
  } else {
    // Each of these checks for itself whether the written variable concerns it. They run only
    // after the write has succeeded, since they work from the image as it now stands.
    BusControlWordWritten(row.ref, m + 6, size);
    ControlTypeWritten(row.ref, m + 6, size);
    FieldbusFlagsWritten(row.ref, m + 6, size);
  }
  // Object 1010h sub-index 1 starts a store of all parameters. The write must first have succeeded
  // like any other, so the key has to be present in the index and be four bytes wide.
  if (result == 0 && kind == 2 && key == 0x1010 && sub == 1 && size == 4) {
    StartStore(Le32(m + 6));
  }
  Bytes rep = MakeMessage(l, CMD_WRITE_VAR, 5);
  rep[2] = result;
  PutLe16(&rep[3], key);
  return rep;
}

// A duration of 0 ends the store at the next message handled, and 0xFFFFFFFF keeps it running
// without end.
void TSimVc2Drive::SetStoreDuration(uint32_t ms) { SimLockedSet(m_, storeMs_, ms); }

bool TSimVc2Drive::Storing() const { return SimLocked(m_, storing_); }

// The VC2 reports a store in block 6 with status bit 3 raised; the AFE in
// block 5 with status bit 1 (a write in progress).
uint8_t TSimVc2Drive::StoreBlock() const { return IsVc2() ? 6 : 5; }
uint8_t TSimVc2Drive::StoreBusyBit() const { return IsVc2() ? 0x08 : 0x02; }

uint32_t TSimVc2Drive::StoresStarted() const { return SimLocked(m_, stores_); }

void TSimVc2Drive::StartStore(uint32_t value) {
  // Only the "save" signature stores (CiA 301 refuses any other value).
  if (value != 0x65766173u) return;
  // The copy is made at once; the set duration only affects how long the store is reported as
  // running. Changes made to the image meanwhile are not part of it.
  saved_ = drive_->ReadImage(0, kImageSize);
  storing_ = true;
  ++stores_;
  storeStart_ = std::chrono::steady_clock::now();
  status_[0] = static_cast<uint8_t>(status_[0] | StoreBusyBit());
  // The block holds the signature at 0, the progress at 4 and, at 6, the 100 that the progress
  // reaches at the end.
  Bytes b(8, 0);
  PutLe32(&b[0], value);
  PutLe16(&b[6], 100);
  blocks_[StoreBlock()] = b;
}

// Updates the progress from the time elapsed and ends the store when it is due. The caller holds
// m_.
void TSimVc2Drive::StoreStep() {
  if (!storing_) return;
  const auto ms = static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - storeStart_).count());
  const bool done = storeMs_ != 0xFFFFFFFFu && ms >= storeMs_;
  // After 500 of 2000 ms the progress is 25. It stops at 99 until the store is done, so 100 is
  // seen only together with a cleared busy bit. The test of storeMs_ keeps the division from
  // meeting a zero.
  const uint16_t progress =
      done ? 100 : static_cast<uint16_t>(storeMs_ ? std::min<uint64_t>(ms * 100 / storeMs_, 99) : 99);
  Bytes& b = blocks_[StoreBlock()];
  // A test may have replaced the block through SetResultBlock with a shorter one, and the progress
  // needs bytes 4 and 5.
  b.resize(8, 0);
  PutLe16(&b[4], progress);
  if (done) {
    storing_ = false;
    status_[0] = static_cast<uint8_t>(status_[0] & ~StoreBusyBit());
  }
}

// Takes one part of a block transfer. Flag bit 0 starts a transfer, bit 1 ends it, and bit 2 on
// the last part makes it permanent. Offset and length are big-endian here, unlike in
// ReadBlockReply. The reactions that follow a single variable write do not run.
std::vector<uint8_t> TSimVc2Drive::WriteBlockReply(HeaderLayout l, const uint8_t* m, std::size_t n) {
  const uint16_t offset = Be16(m + 2);
  const uint16_t length = Be16(m + 4);
  const uint8_t flags = m[6];
  uint8_t result = 0;
  // The data length must match the message exactly, since 7 bytes come before the data. A refused
  // part writes nothing and leaves a transfer in progress open.
  if (length != n - 7 || offset > kImageSize || length > kImageSize - offset) {
    result = 1;  // refused: the range or the length does not hold
  } else {
    drive_->WriteImage(offset, m + 7, length);
    // A part that arrives with no transfer open starts one even without the start flag.
    if ((flags & 1) || !blockActive_) {
      blockActive_ = true;
      blockStart_ = offset;
      blockBytes_ = 0;
    }
    blockBytes_ += length;
    if (flags & 2) {
      if (flags & 4) {
        // Example: 100 bytes at 200 with flag 1, then 100 at 300 with flags 6. The end is 400, so
        // bytes 200 to 399 go from the image to the saved copy, and result block 1 reports 200
        // twice. If the last part ends before the start, nothing is saved.
        const uint32_t end = static_cast<uint32_t>(offset) + length;
        const Bytes b = drive_->ReadImage(blockStart_, end > blockStart_ ? end - blockStart_ : 0);
        std::copy(b.begin(), b.end(), saved_.begin() + blockStart_);
      }
      // Result block 1: bytes to save and bytes saved, both done at once.
      Bytes r1(4, 0);
      // The result fields have 16 bits, so a larger total is reported as 0xFFFF instead of
      // wrapping.
      PutLe16(&r1[0], std::min<uint32_t>(blockBytes_, 0xFFFF));
      PutLe16(&r1[2], std::min<uint32_t>(blockBytes_, 0xFFFF));
      blocks_[1] = r1;
      blockActive_ = false;
    }
  }
  Bytes rep = MakeMessage(l, CMD_WRITE_BLOCK, 7);
  PutBe16(&rep[2], offset);
  PutBe16(&rep[4], length);
  rep[6] = result;
  return rep;
}

std::vector<uint8_t> TSimVc2Drive::RequestBlockReply(HeaderLayout l, uint8_t code) const {
  // VC2 models 2 and 3 send 40 status bytes in a block reply, models 0 and
  // 1 send 32; the AFE sends its whole 44-byte record.
  std::size_t statusPart = kAfeStatusSize;
  if (IsVc2()) {
    const uint32_t dev = Le32(&identity_[8]);
    statusPart = (dev == kDeviceGav || dev == kDeviceYol) ? 40 : 32;
  }
  Bytes block;
  // Code 0 asks for the status alone. An unknown code gets the same reply shape without block
  // bytes, not an error.
  if (code != 0) {
    const auto it = blocks_.find(code);
    if (it != blocks_.end()) block = it->second;
  }
  Bytes rep = MakeMessage(l, CMD_REQ_BLOCK, 3 + statusPart + block.size());
  rep[2] = code;
  std::copy_n(status_.begin(), statusPart, rep.begin() + 3);
  std::copy(block.begin(), block.end(), rep.begin() + 3 + static_cast<std::ptrdiff_t>(statusPart));
  return rep;
}

std::vector<uint8_t> TSimVc2Drive::ScopeChannels() const {
  // Each channel takes 8 bytes: the scale at 0, the attribute at 4 and two zero bytes.
  Bytes ch(32, 0);
  for (std::size_t c = 0; c < 4; ++c) {
    const auto [scale, attr] = scopeChannels_[c];
    PutLe32(&ch[8 * c], scale ? scale : 1);
    PutLe16(&ch[8 * c + 4], attr);
  }
  return ch;
}

// Sends samples from the requested ring position on. Each sample has 16 bytes, one 32-bit value
// for each of the four channels. With the scope stopped, the count is 0 and only the head is sent.
std::vector<uint8_t> TSimVc2Drive::ScopeDataReply(HeaderLayout l, const uint8_t* m) {
  const uint16_t pos = Be16(m + 2);
  const bool eth = l == HeaderLayout::Eth;
  const std::size_t head = eth ? 6 : 5;
  // USB: six count bits; Ethernet: a count byte and the datagram's room.
  const std::size_t limit = eth ? std::min<std::size_t>(255, (maxDatagram_ - kDatagramHeaderSize - head) / 16) : 63;
  const std::size_t count = scopeRunning_ ? std::min<std::size_t>(scopePerReply_, limit) : 0;
  Bytes rep = MakeMessage(l, CMD_SCOPE_DATA, head + 16 * count);
  PutBe16(&rep[2], pos);
  const uint8_t pending = texts_.empty() ? 0 : 0x80;  // text waiting: poll me
  if (eth) {
    rep[4] = static_cast<uint8_t>(count);
    rep[5] = pending;
  } else {
    // On USB the count shares its byte with the text flag: five samples with a text waiting give
    // 0x85. That is why the count is limited to 63.
    rep[4] = static_cast<uint8_t>(pending | count);
  }
  for (std::size_t i = 0; i < count; ++i) {
    // Positions wrap at the ring's end: position 998 in a ring of 1000 with four samples gives
    // 998, 999, 0 and 1. The reply still repeats the position as it was asked.
    const uint32_t p = (pos + static_cast<uint32_t>(i)) % scopeRing_;
    int32_t v[4];
    if (scopeFn_) {
      scopeFn_(p, v);
    } else {
      // Without a sample function each channel is a multiple of the position, so a test can
      // predict it: position 10 gives 10, 20, 30 and 40.
      for (int c = 0; c < 4; ++c) v[c] = static_cast<int32_t>(p) * (c + 1);
    }
    for (int c = 0; c < 4; ++c) PutLe32(&rep[head + 16 * i + 4 * static_cast<std::size_t>(c)], static_cast<uint32_t>(v[c]));
  }
  return rep;
}

// Reads several variables in one go. The reply has a bitmap of the entries that were found, then
// their values back to back in list order. An empty result means a malformed list, which Answer
// counts.
std::vector<uint8_t> TSimVc2Drive::ReadListReply(HeaderLayout l, const uint8_t* m, std::size_t n,
                                                 std::size_t maxMessage) {
  if (n < 4) return {};
  const std::size_t entries = m[2] & 0x3F;
  // The mode is split: its low two bits are the top of byte 2, its third bit the bottom of byte 3.
  // Bytes 0x43 and 0x01 give three entries in mode 5, and the message must be 4 + 9 = 13 bytes
  // long.
  const uint8_t mode = static_cast<uint8_t>(((m[2] >> 6) & 3) | (m[3] & 1) << 2);
  if (n != 4 + 3 * entries) return {};
  Bytes values;
  uint32_t bitmap = 0;
  bool prevPair = false;
  uint16_t prevKey = 0;
  // The presence bitmap has 32 bits: entries beyond the 32nd are not read.
  for (std::size_t j = 0; j < entries && j < 32; ++j) {
    const uint8_t* e = m + 4 + 3 * j;
    const uint16_t key = Le16(e);
    const uint8_t sub = e[2];
    // In Modbus lists a 32-bit value is followed by the entry of its first
    // register; the value was sent whole with the first entry.
    if (mode == 1 && prevPair && sub == 0 && key == static_cast<uint16_t>(prevKey - 1)) {
      // Example: entry 101 has delivered four bytes, and the next entry is 100. Its bit is set as
      // present, but no bytes are added.
      bitmap |= 1u << j;
      prevPair = false;
      continue;
    }
    prevPair = false;
    VarRow row;
    // An unknown entry leaves its bit clear and takes no room, so the reader must use the bitmap
    // to match values to entries.
    if (!Resolve(mode, key, sub, false, row) || row.ref.size == 0 || row.ref.size > 4) continue;
    // Stops at the first value that does not fit; the clear bits from there on tell the PC which
    // entries it did not get.
    if (2 + 4 + values.size() + row.ref.size > maxMessage) break;
    uint8_t buf[4];
    if (!ReadVar(row.ref, buf, row.ref.size)) continue;
    values.insert(values.end(), buf, buf + row.ref.size);
    bitmap |= 1u << j;
    prevPair = row.ref.size == 4;
    prevKey = key;
  }
  Bytes rep = MakeMessage(l, CMD_READ_LIST, 6 + values.size());
  PutLe32(&rep[2], bitmap);
  std::copy(values.begin(), values.end(), rep.begin() + 6);
  return rep;
}

std::vector<uint8_t> TSimVc2Drive::ReadObjectReply(HeaderLayout l, const uint8_t* m, std::size_t maxMessage) {
  // The mode sits in bits 6 to 8 of the first word, so 0x0080 means mode 2.
  const uint8_t mode = static_cast<uint8_t>((Le16(m + 2) >> 6) & 7);
  const uint16_t key = Le16(m + 4);
  const uint8_t sub = m[6];
  std::size_t length = Le16(m + 7);
  Bytes data;
  VarRow row;
  const bool found = Resolve(mode, key, sub, false, row);
  if (found && row.ref.constant) {
    // A number-of-entries object: its count.
    data.assign(std::min<std::size_t>(length, std::max<uint8_t>(row.ref.size, 1)), 0);
    ReadVar(row.ref, data.data(), data.size());
  } else if (found) {
    // Leaves room for the header and the count word. The length may exceed the variable's own
    // size, since the object continues into the bytes behind it.
    length = std::min(length, maxMessage - 4);
    // An object spans the variables that follow its first one.
    if (row.ref.live) {
      if (row.ref.offset < live_.size()) {
        length = std::min(length, live_.size() - row.ref.offset);
        data.assign(live_.begin() + row.ref.offset, live_.begin() + row.ref.offset + static_cast<std::ptrdiff_t>(length));
      }
    } else {
      data = drive_->ReadImage(row.ref.offset, length);
    }
  }
  Bytes rep = MakeMessage(l, CMD_READ_OBJECT, 4 + data.size());
  // An unknown key is answered with a count of 0 rather than with silence.
  PutLe16(&rep[2], static_cast<uint32_t>(data.size()));
  std::copy(data.begin(), data.end(), rep.begin() + 4);
  return rep;
}

std::vector<uint8_t> TSimVc2Drive::DumpReply(HeaderLayout l, uint8_t cmd, const uint8_t* m) {
  const uint32_t addr = Le32(m + 2);
  constexpr uint32_t kChunk = 256;
  Bytes data;
  if (cmd == CMD_READ_FLASH) {
    // Checking the lower bound first keeps the subtraction from wrapping. An address outside the
    // area returns the address and a count of 0.
    if (addr >= kFlashBase && addr - kFlashBase < flashSize_) {
      const uint32_t n = std::min(kChunk, flashSize_ - (addr - kFlashBase));
      for (uint32_t i = 0; i < n; ++i) {
        const uint32_t a = addr + i;
        // The content is computed from the address, so a test can check a dump without a stored
        // file: address 0x12345 gives 45 ^ 23 ^ 01 = 67 in hex.
        data.push_back(static_cast<uint8_t>(a ^ (a >> 8) ^ (a >> 16)));
      }
    }
  } else if (addr >= kEepromBase && addr - kEepromBase < kEepromSize) {
    // The permanent parameters first, erased cells after them.
    const uint32_t o = addr - kEepromBase;
    const uint32_t n = std::min(kChunk, kEepromSize - o);
    // Reads the saved copy, not the working image, so a change shows up in a dump only after it
    // has been stored.
    for (uint32_t i = 0; i < n; ++i) data.push_back(o + i < saved_.size() ? saved_[o + i] : 0xFF);
  }
  Bytes rep = MakeMessage(l, cmd, 8 + data.size());
  PutLe32(&rep[2], addr);
  PutLe16(&rep[6], static_cast<uint32_t>(data.size()));
  std::copy(data.begin(), data.end(), rep.begin() + 8);
  return rep;
}

std::vector<uint8_t> TSimVc2Drive::DictEntryReply(HeaderLayout l, const uint8_t* m) const {
  const uint16_t index = Le16(m + 2);
  const uint8_t sub = m[4];
  // The length is fixed at 143 bytes, whether or not the entry exists. The name starts at 43 and
  // takes at most 99 characters, which leaves the last byte untouched as its end.
  Bytes rep = MakeMessage(l, CMD_READ_DICT_ENTRY, 143);
  // Looks only in column 1 of the main table, the one that kind 2 uses, so variables added by a
  // test are not listed.
  const auto it = vars_.find(VarKey{0, 1, index, sub});
  if (it == vars_.end() || !it->second.row) return rep;  // flags 0: no such entry
  const VarDescriptor& d = *it->second.row;
  rep[2] = 1;
  uint8_t* e = &rep[3];
  PutLe16(e + 2, index);
  e[8] = sub;
  e[9] = d.type;
  PutLe32(e + 16, d.max);
  PutLe32(e + 20, d.min);
  // Packs bits 0 and 1 of the attribute, the writable flag in bit 2, the PDO bits in 3 and 4 and
  // the size in 5 to 7. A writable two-byte variable with low bits 1 and no PDO gives 1 + 4 + 64 =
  // 0x45.
  e[36] = static_cast<uint8_t>((d.attr & 3) | (VarWritable(d.attr) ? 4 : 0) | (VarPdo(d.attr) & 3) << 3 |
                               (VarSize(d.attr) & 7) << 5);
  // The drive keeps its names in 8-bit text: the English one.
  const wchar_t* name = d.names ? d.names[1] : nullptr;
  for (std::size_t i = 0; name && name[i] && i < 99; ++i)
    rep[43 + i] = name[i] < 0x80 ? static_cast<uint8_t>(name[i]) : static_cast<uint8_t>('?');
  return rep;
}

bool TSimVc2Drive::FwContainer(HeaderLayout l, const uint8_t* m, std::size_t n, std::vector<Bytes>& out) {
  (void)n;
  // The low four bits select the step: 0 opens a transfer, 1 counts a record and 2 ends it. The
  // data of the records is not kept.
  const uint8_t sub = m[2] & 0x0F;
  const bool boot = (identity_[18] & 1) != 0;
  auto loaderReply = [&] {
    Bytes rep = MakeMessage(l, CMD_FW_CONTAINER, 3);
    rep[2] = loaderStatus_;
    out.push_back(std::move(rep));
  };
  auto stepDone = [&] {
    // Bits 4 and 5 of status byte 0 carry the result of the step: the old result is cleared first,
    // then a result of 2 sets 0x20.
    status_[0] = static_cast<uint8_t>((status_[0] & ~0x30u) | (bootStepResult_ & 3u) << 4);
    out.push_back(StatusReply(l));
  };
  if (sub == 2) {
    // The end message is never answered.
    if (boot) {
      // Transfer ended (or given up): the new firmware starts.
      if (loaderTransfer_) ++fwUpdates_;
      loaderTransfer_ = false;
      identity_[18] = static_cast<uint8_t>(identity_[18] & ~1u);
      // Mask 0x31 is the loader flag in bit 0 together with the step result in bits 4 and 5; the
      // new firmware starts with both cleared.
      status_[0] = static_cast<uint8_t>(status_[0] & ~0x31u);
    } else if (loaderTransfer_) {
      // The running firmware took the container itself, so the update counts without a visit to
      // the boot loader.
      ++fwUpdates_;
      loaderTransfer_ = false;
    } else if (restartIntoLoader_) {
      // A restart request: the drive goes to its boot loader.
      identity_[18] = static_cast<uint8_t>(identity_[18] | 1u);
      status_[0] = static_cast<uint8_t>(status_[0] | 1u);
    }
    return false;
  }
  // Remembered until the end message, which uses it to tell a finished update from a plain
  // restart.
  if (sub == 0) loaderTransfer_ = true;
  if (sub == 1) ++fwRecords_;
  // The boot loader reports a step through its status record, while the running firmware sends a
  // short reply with loaderStatus_.
  if (boot)
    stepDone();
  else
    loaderReply();
  return true;
}

