// The I&M object of the Profinet identification pages (356 bytes of the
// image from 7384): the reply to its object read and its reader. Input
// byte 0: bit 0 an object read of the object is out (else the reply
// arrives unasked), bit 1 the drive answers with the length field of the
// input (else 356). The rest is the reply's data as the drive sends it
// behind the 2-byte header and the 16-bit length.
//
// Checks: the read-back copy takes the data only when a read was out, the
// length field says 356 and the data hold that much; otherwise it keeps
// what it held, and the bytes behind it never change; ReadPnImObject
// accepts exactly 356 bytes and gives each text as the prefix of its field
// up to its first zero, never longer than the field.
#include <cstring>
#include <vector>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "fuzz/support/FuzzSupport.h"
#include "links/Drvcomxrx.h"
#include "links/Drvcomxtx.h"
#include "links/LinkMessage.h"
#include "links/PrfIdent.h"

namespace {

constexpr uint32_t kAt = 7384;  // the object's place in the image

int NoBox(const UnicodeString&, const UnicodeString&, unsigned) { return kIdOk; }

void CheckText(const char* text, const uint8_t* block, PnImField f) {
  const std::size_t n = std::strlen(text);
  FUZZ_CHECK(n <= f.length);
  FUZZ_CHECK(std::memcmp(text, block + f.at, n) == 0);
  FUZZ_CHECK(n == f.length || block[f.at + n] == 0);
}

void CheckReader(const uint8_t* block, std::size_t n) {
  PnImRecord r;
  const bool ok = ReadPnImObject(block, n, r);
  FUZZ_CHECK(ok == (n == kPnImObjectBytes));
  if (!ok) {
    FUZZ_CHECK(r.Function[0] == 0 && r.Location[0] == 0 && r.Date[0] == 0 && r.Descriptor[0] == 0 &&
               r.Signature[0] == 0);
    return;
  }
  CheckText(r.Function, block, kPnImFunction);
  CheckText(r.Location, block, kPnImLocation);
  CheckText(r.Date, block, kPnImDate);
  CheckText(r.Descriptor, block, kPnImDescriptor);
  CheckText(r.Signature, block, kPnImSignature);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzHome();
  GlobvarInit();
  std::memset(&Settings, 0, sizeof(Settings));
  Settings.DeviceType = 1;
  g_MessageBoxHook = NoBox;
  LinkQueueOpen();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in{data, size};
  const uint8_t mode = in.Byte();
  const std::vector<uint8_t> payload(data + (size ? 1 : 0), data + size);
  CheckReader(payload.data(), payload.size());

  LinkRecords& l = DrvLink();
  l.LinkState.store(2);
  l.LinkFlags[0].store(LF0_LINK_UP | LF0_IDENTITY_OK | LF0_FW_COMPATIBLE);
  l.LinkFlags[1].store(LF1_NORMAL_COM);
  l.LinkMode.store(1);
  l.RequestedLinkMode.store(1);
  l.StatusFlags.store(0);
  DrvClearQueue();
  DrvForgetObjectRead();

  // The read-back copy of the object and the bytes behind it, marked.
  uint8_t* readBack = _VC2.DriveImage[4] + kAt;
  std::memset(readBack, 0xA5, kVc2ImageSize - kAt);
  static WatchItem item;
  item = WatchItem{};
  item.field = _VC2.DriveImage[0] + kAt;
  item.readBack = readBack;
  item.objectLength = static_cast<uint16_t>(kPnImObjectBytes);
  item.busKey = 0xE6C;
  item.route = kWatchByKey;
  if (mode & 1) FUZZ_CHECK(DrvReadObject(&item, 0) != 0);

  const uint16_t lengthField = (mode & 2) ? static_cast<uint16_t>(payload.size() < 2 ? 0 : payload[0] | (payload[1] << 8))
                                          : static_cast<uint16_t>(kPnImObjectBytes);
  std::vector<uint8_t> reply(4, 0);
  reply[2] = static_cast<uint8_t>(lengthField);
  reply[3] = static_cast<uint8_t>(lengthField >> 8);
  reply.insert(reply.end(), payload.begin(), payload.end());
  MsgPutHeader(reply.data(), static_cast<uint16_t>(std::min<std::size_t>(reply.size(), 0xFFFF)), CMD_READ_OBJECT,
               Settings.DeviceType);
  DrvOnReadObject(reply.data(), static_cast<uint32_t>(reply.size()));

  const bool taken = (mode & 1) && lengthField == kPnImObjectBytes && payload.size() >= kPnImObjectBytes;
  for (uint32_t i = 0; i < kPnImObjectBytes; ++i) FUZZ_CHECK(readBack[i] == (taken ? payload[i] : 0xA5));
  for (uint32_t i = kAt + kPnImObjectBytes; i < kVc2ImageSize; ++i) FUZZ_CHECK(_VC2.DriveImage[4][i] == 0xA5);
  CheckReader(readBack, kPnImObjectBytes);
  DrvClearQueue();
  DrvForgetObjectRead();
  return 0;
}
