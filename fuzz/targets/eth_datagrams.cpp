// The receive side of the Ethernet link: one read of reply datagrams,
// ordered and dispatched through the dispatch gate to the VC2 reply
// handlers. Checks that a read either dispatches whole datagrams or
// nothing, and that the records the handlers write stay consistent.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "links/eth/Netcom.h"
#include "links/msg/LinkMessage.h"
#include "links/usb/UsbExchange.h"

namespace {
bool Setup() {
  GlobvarInit();
  std::memset(&Settings, 0, sizeof Settings);
  Settings.DeviceType = kDeviceVc2Ethernet;
  LinkQueueOpen();
  // Drive text files would go to a folder of their own.
  _VxCm._DebVx.DebugTextPath = L"/dev/null";
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = Setup();
  (void)ready;
  if (size < 1 || size > 4 * kDatagramMax) return 0;
  // The first byte picks the requests in flight: none but the poll, or all.
  const uint64_t inFlight = (data[0] & 1) ? kAnyRequest : (uint64_t{1} << CMD_POLL);
  std::vector<uint8_t> buf(data + 1, data + size);
  if (buf.empty()) return 0;
  uint8_t highest = 0;
  std::vector<uint8_t> dispatched;
  const uint32_t unexpected = _VC2.Replies.Unexpected.load();
  if (NetOrderDatagrams(static_cast<uint32_t>(buf.size()), buf.data())) {
    const bool ok = NetDispatchDatagrams(buf.data(), static_cast<uint32_t>(buf.size()), highest, inFlight, &dispatched);
    if (!ok && (!dispatched.empty() || _VC2.Replies.Unexpected.load() != unexpected)) std::abort();
    if (highest > 15) std::abort();
    for (uint8_t c : dispatched) {
      if (!DrvReplyExpected(inFlight, c, false)) std::abort();
    }
  }
  const TerminalTextRing& ring = DrvLink().TerminalRing;
  if (ring.WritePos.load() >= TerminalTextRing::kSize || ring.ReadPos.load() >= TerminalTextRing::kSize) std::abort();
  DrvClearQueue();
  return 0;
}
