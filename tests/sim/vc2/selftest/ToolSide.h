// The tool's end of the wire for the simulator's own tests: raw USB
// transfers and raw UDP datagrams, nothing of the tool's message layer.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/io/Udp.h"
#include "platform/io/Usb.h"
#include "tests/sim/vc2/SimVc2Protocol.h"
#include "tests/support/Bytes.h"

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kWait = 3000;   // a reply that must come
constexpr uint32_t kQuiet = 250;   // a reply that must not come

inline uint16_t W16(const Bytes& b, std::size_t o) { return Le16(b, o); }
inline uint32_t W32(const Bytes& b, std::size_t o) { return Le32(b, o); }
inline Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class UsbTool {
 public:
  explicit UsbTool(const std::string& path) { ok_ = dev_.Open(path) && dev_.ClaimInterface(0); }
  bool ok() const { return ok_; }
  bool Send(const Bytes& req) {
    std::size_t w = 0;
    return dev_.BulkWrite(simvc2::kBulkOut, req.data(), req.size(), w, kWait) == IoResult::Done && w == req.size();
  }
  // Empty when nothing came within ms.
  Bytes Receive(uint32_t ms = kWait) {
    Bytes buf(2048);
    std::size_t got = 0;
    if (dev_.BulkRead(simvc2::kBulkIn, buf.data(), buf.size(), got, ms) != IoResult::Done) return {};
    buf.resize(got);
    return buf;
  }
  Bytes Exchange(const Bytes& req, uint32_t ms = kWait) { return Send(req) ? Receive(ms) : Bytes{}; }
  TUsbDevice& Device() { return dev_; }

 private:
  TUsbDevice dev_;
  bool ok_ = false;
};

class UdpTool {
 public:
  UdpTool() { ok_ = s_.Create() && s_.SetBroadcast(true) && s_.Bind(IpLoopback(), 0); }
  bool ok() const { return ok_; }
  bool Send(uint32_t address, uint16_t port, const Bytes& d) { return s_.SendTo(address, port, d.data(), d.size()); }
  bool Send(uint16_t port, const Bytes& d) { return Send(IpLoopback(), port, d); }
  Bytes Receive(uint32_t ms = kWait, UdpPeer* from = nullptr) {
    Bytes buf(4096);
    std::size_t got = 0;
    UdpPeer f;
    if (s_.ReceiveFrom(buf.data(), buf.size(), got, f, ms) != IoResult::Done) return {};
    if (from) *from = f;
    buf.resize(got);
    return buf;
  }
  uint16_t Port() const { return s_.LocalPort(); }

 private:
  TUdpSocket s_;
  bool ok_ = false;
};

// A datagram as the tool builds it: header, messages, the end message.
inline Bytes Datagram(uint8_t seq, const std::vector<Bytes>& messages, bool disconnect = false) {
  Bytes d(3, 0);
  for (const auto& m : messages) d.insert(d.end(), m.begin(), m.end());
  d.push_back(0x02);
  d.push_back(0x00);
  simvc2::PutDatagramHeader(d.data(), d.size(), seq, disconnect, 0);
  return d;
}

// The messages of one received datagram.
inline std::vector<Bytes> Messages(const Bytes& dg) {
  std::vector<Bytes> out;
  if (dg.size() < 3) return out;
  std::size_t p = 3;
  const std::size_t end = std::min<std::size_t>(dg.size(), simvc2::DatagramLength(dg.data()));
  while (p + 2 <= end) {
    const std::size_t ml = simvc2::HeaderLength(simvc2::HeaderLayout::Eth, &dg[p]);
    if (ml < 2 || p + ml > end) break;
    out.emplace_back(dg.begin() + static_cast<std::ptrdiff_t>(p), dg.begin() + static_cast<std::ptrdiff_t>(p + ml));
    p += ml;
  }
  return out;
}
