// Fuzz target: the inquiry reply of the microcontroller's USB boot mode.
// The parsed devices must lie inside the reply: names zero-terminated and
// shorter than their buffers, at most two devices, as many as announced
// (up to two); a refused reply leaves the record empty, whatever it held.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "flash/RxBoot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The reply lands in a receive buffer of fixed size; longer input is cut.
  const uint32_t n = static_cast<uint32_t>(size < kRxBootBufferSize ? size : kRxBootBufferSize);
  std::vector<uint8_t> reply(data, data + n);
  RxBootInquiry out;
  std::memset(static_cast<void*>(&out), 0x5A, sizeof out);  // what an earlier reply left
  const bool ok = RxBootParseInquiry(reply.data(), n, out);
  if (!ok) {
    const RxBootInquiry empty{};
    if (std::memcmp(&out, &empty, sizeof out) != 0) std::abort();
  }
  if (out.Count > 2) std::abort();
  if (ok && out.Count != (reply[2] < 2 ? reply[2] : 2)) std::abort();
  if (ok && (n < 3 || reply[0] != 0x30 || uint32_t{reply[1]} + 3 > n)) std::abort();
  for (unsigned d = 0; d < 2; ++d)
    if (std::memchr(out.Devices[d].Name, 0, sizeof out.Devices[d].Name) == nullptr) std::abort();
  return 0;
}
