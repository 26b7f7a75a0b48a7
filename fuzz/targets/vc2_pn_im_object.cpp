// The I&M object of the Profinet identification pages (356 bytes of the
// image from 7384, as the drive sends them): its reader. The input is the
// object's bytes (of any length). The reply that brings them is the
// generic object read whose length check vc2_pn_identity drives.
//
// Checks: ReadPnImObject accepts exactly 356 bytes and gives each text as
// the prefix of its field up to its first zero, never longer than the
// field; anything else gives empty texts.
#include <cstring>

#include "fuzz/support/FuzzSupport.h"
#include "links/msg/PrfIdent.h"

namespace {

void CheckText(const char* text, const uint8_t* block, PnImField f) {
  const std::size_t n = std::strlen(text);
  FUZZ_CHECK(n <= f.length);
  FUZZ_CHECK(std::memcmp(text, block + f.at, n) == 0);
  FUZZ_CHECK(n == f.length || block[f.at + n] == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PnImRecord r;
  const bool ok = ReadPnImObject(data, size, r);
  FUZZ_CHECK(ok == (data != nullptr && size == kPnImObjectBytes));
  if (!ok) {
    FUZZ_CHECK(r.Function[0] == 0 && r.Location[0] == 0 && r.Date[0] == 0 && r.Descriptor[0] == 0 &&
               r.Signature[0] == 0);
    return 0;
  }
  CheckText(r.Function, data, kPnImFunction);
  CheckText(r.Location, data, kPnImLocation);
  CheckText(r.Date, data, kPnImDate);
  CheckText(r.Descriptor, data, kPnImDescriptor);
  CheckText(r.Signature, data, kPnImSignature);
  return 0;
}
