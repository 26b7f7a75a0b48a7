/*
 * Answers boot-mode command frames on the simulated USB bus: a bulk OUT transfer is logged,
 * matched on its first byte, and its reply queued for bulk IN. The test controls and the recorded
 * results share their state with the transfer handler under one mutex. Silence is decided before
 * the command runs and a refusal after it, so a refused program frame still leaves its page
 * recorded.
 */
#include "tests/sim/vc2/SimRxBoot.h"

#include <atomic>

#include "core/Brand.h"
#include "tests/sim/SimLocked.h"

namespace {
// Gives each device its own location (248-1, 248-2, ...), so that paths differ although the vendor
// and product ids are the same.
std::atomic<unsigned> g_next{1};

// Two's complement checksum: the bytes and their sum byte add up to 0 modulo 256. Bytes totalling
// 0x134 give 0xCC.
uint8_t Sum(const std::vector<uint8_t>& b) {
  unsigned s = 0;
  for (uint8_t v : b) s += v;
  return static_cast<uint8_t>(0u - s);
}
}  // namespace

TSimRxBootDevice::TSimRxBootDevice() : location_("248-" + std::to_string(g_next.fetch_add(1))) {}
TSimRxBootDevice::~TSimRxBootDevice() { UsbSimUnregister(this); }

bool TSimRxBootDevice::Plug() { return UsbSimRegister(this); }
void TSimRxBootDevice::Unplug() { UsbSimUnregister(this); }
std::string TSimRxBootDevice::Path() const { return UsbMakeInterfacePath(VendorId(), ProductId(), location_); }
uint16_t TSimRxBootDevice::VendorId() const { return kBootUsbVendorId; }
uint16_t TSimRxBootDevice::ProductId() const { return kBootUsbProductId; }

void TSimRxBootDevice::SetSkipSetup(bool on) { SimLockedSet(m_, skip_, on); }
void TSimRxBootDevice::SetRefusal(uint8_t command, uint8_t reply) {
  std::lock_guard<std::mutex> lk(m_);
  if (reply)
    refusals_[command] = reply;
  else
    refusals_.erase(command);
}
void TSimRxBootDevice::SetSilentCommand(uint8_t command, bool on) {
  std::lock_guard<std::mutex> lk(m_);
  silent_[command] = on;
}
void TSimRxBootDevice::SetSilentAfter(unsigned n) {
  std::lock_guard<std::mutex> lk(m_);
  silentAfter_ = n;
  sinceSilentSet_ = 0;
}
void TSimRxBootDevice::SetBadInquirySum(bool on) { SimLockedSet(m_, badSum_, on); }

std::vector<std::vector<uint8_t>> TSimRxBootDevice::Frames() const { return SimLocked(m_, log_); }
std::vector<std::vector<uint8_t>> TSimRxBootDevice::Frames(uint8_t command) const {
  std::lock_guard<std::mutex> lk(m_);
  std::vector<std::vector<uint8_t>> v;
  for (const auto& f : log_)
    if (!f.empty() && f[0] == command) v.push_back(f);
  return v;
}
// Forgets only what was recorded; refusals, silence settings and the running frame count stay in
// force.
void TSimRxBootDevice::ClearLog() {
  std::lock_guard<std::mutex> lk(m_);
  log_.clear();
  pages_.clear();
  endSeen_ = false;
}
std::map<uint32_t, std::vector<uint8_t>> TSimRxBootDevice::Pages() const { return SimLocked(m_, pages_); }
bool TSimRxBootDevice::EndFrameSeen() const { return SimLocked(m_, endSeen_); }

UsbSimReply TSimRxBootDevice::OnBulkOut(uint8_t, const uint8_t* data, std::size_t size) {
  std::vector<uint8_t> reply;
  uint8_t endpointIn = 0x81;
  {
    std::lock_guard<std::mutex> lk(m_);
    std::vector<uint8_t> frame(data, data + size);
    log_.push_back(frame);
    if (size == 0) return {};
    ++sinceSilentSet_;
    const uint8_t cmd = data[0];
    // With a limit of 2 the third frame is the first without a reply. It is logged already, but
    // has no other effect. Empty transfers do not count.
    if (silentAfter_ && sinceSilentSet_ > silentAfter_) return {};
    if (silent_[cmd]) return {};
    switch (cmd) {
      case 0x55: reply = {static_cast<uint8_t>(skip_ ? 0x80 : 0xE6)}; break;
      case 0x20: {
        const std::string name = "SIM RX BOOT";
        reply = {0x30, 0, 1, static_cast<uint8_t>(4 + name.size()), 0x52, 0x36, 0x33, 0x54};
        reply.insert(reply.end(), name.begin(), name.end());
        // The length leaves out the first two bytes and the sum: 8 fixed bytes and 11 of name make
        // 19, so it is 17. It must be set before the sum is taken, which covers it.
        reply[1] = static_cast<uint8_t>(reply.size() - 2);
        reply.push_back(Sum(reply));
        if (badSum_) reply.back() ^= 0x01;
        break;
      }
      case 0x40: reply = {0x26}; break;
      case 0x50:
        // 1030 bytes are the command, a 4-byte address with the high byte first, 1024 data bytes
        // and one closing byte. Frames of other sizes are acknowledged too, but store no page.
        if (size == 1030) {
          const uint32_t base = uint32_t{data[1]} << 24 | uint32_t{data[2]} << 16 | uint32_t{data[3]} << 8 | data[4];
          pages_[base] = std::vector<uint8_t>(data + 5, data + 1029);
        } else if (size == 6) {
          endSeen_ = true;
        }
        reply = {0x06};
        break;
      default: reply = {0x06}; break;
    }
    auto r = refusals_.find(cmd);
    if (r != refusals_.end()) reply = {r->second};
  }
  // Queued after the lock is released, so the device's mutex is not held while the queue is worked
  // on.
  QueueIn(endpointIn, std::move(reply));
  return {};
}
