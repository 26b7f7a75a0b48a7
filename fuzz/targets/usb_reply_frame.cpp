// The framing of a USB reply before any handler sees it
// (UsbCheckReplyFrame, as the VC2 and AFE exchange cycles and the
// boot-loader cycle run it). Input: byte 0 bit 0 the AFE line (else VC2),
// bit 1 the boot-loader cycle (no request match); byte 1 the request's
// code; the rest the bytes read, in a buffer of exactly their size.
//
// A reply reaches its handler only whole: at least its header, exactly
// the length its header states, a code inside the line's table that
// answers the request; a refused one is counted once, as short, dropped
// or unexpected.
#include <cstdint>
#include <memory>

#include "core/LinkRecords.h"
#include "fuzz/support/FuzzSupport.h"
#include "links/msg/Afecomxrx.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageReplies.h"
#include "links/usb/Afeusbtxrx.h"
#include "links/usb/UsbExchange.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const bool afe = data[0] & 1;
  const bool loader = data[0] & 2;
  const uint8_t dt = afe ? 3 : 1;
  const uint8_t request = data[1] & 63;
  // A read lands in the link's receive buffer; longer input is cut.
  constexpr uint32_t kBuffer = sizeof UsbLinkContext::ReceiveBuffer;
  uint32_t received = static_cast<uint32_t>(size - 2 < kBuffer ? size - 2 : kBuffer);
  std::unique_ptr<uint8_t[]> reply(new uint8_t[received ? received : 1]);
  for (uint32_t i = 0; i < received; ++i) reply[i] = data[2 + i];
  const uint16_t count = afe ? AfeReplyTable.Count : DrvReplyTable.Count;
  bool (*matches)(uint8_t, uint8_t) = loader ? nullptr : (afe ? &ReplyMatchesRequest : &DrvReplyMatchesRequest);

  uint8_t code = 0xFF;
  const UsbReplyFrame frame =
      UsbCheckReplyFrame(received ? reply.get() : nullptr, received, dt, request, count, matches, afe, code);
  if (received < 2) {
    FUZZ_CHECK(frame == UsbReplyFrame::Short);
  } else {
    const uint16_t stated = MsgLength(reply.get(), dt);
    FUZZ_CHECK(code == MsgType(reply.get(), dt));
    FUZZ_CHECK((frame == UsbReplyFrame::Short) == (stated > received));
    FUZZ_CHECK((frame == UsbReplyFrame::Dropped) == (stated < received));
    if (frame == UsbReplyFrame::Accepted) {
      FUZZ_CHECK(stated == received);
      FUZZ_CHECK(code < count);
      FUZZ_CHECK(!matches || matches(request, code));
      FUZZ_CHECK(DrvReplyExpected(uint64_t{1} << request, code, afe));
    }
  }

  ReplyCounters counters{};
  UsbCountReplyFrame(frame, counters);
  const uint32_t counted = counters.Short.load() + counters.Dropped.load() + counters.Unexpected.load();
  FUZZ_CHECK(counted == (frame == UsbReplyFrame::Accepted ? 0u : 1u));
  return 0;
}
