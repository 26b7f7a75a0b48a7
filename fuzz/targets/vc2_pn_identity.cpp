// The Profinet identity block of a VC2 drive or an AFE: the reply to its
// object read and the reader of the fields the fieldbus pages show. Input
// byte 0: bit 0 an object read of the block is out (else the reply arrives
// unasked), bit 1 the drive answers with the length field of the input
// (else 128), bit 2 the AFE line (its copies in the AFE live block).
// The rest is the reply's data as the drive sends it behind the 2-byte
// header and the 16-bit length.
//
// Checks: the received copy takes the data only when a read was out and
// the length field says 128 and the data hold at least that; otherwise it
// keeps what it held; the live values behind it never change; no object
// read stays outstanding but one answered by a reply shorter than it says;
// ReadPnIdentity accepts exactly 128 bytes and gives every field from its
// place in the block, each text the prefix of its field up to its first
// zero and never longer than the field.
#include <cstring>
#include <vector>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "fuzz/support/FuzzDataFile.h"
#include "fuzz/support/FuzzSupport.h"
#include "links/msg/Afecomxrx.h"
#include "links/msg/Afecomxtx.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageReplies.h"
#include "links/msg/MessageRequests.h"
#include "links/msg/PnIdentity.h"

namespace {

// A text of the block: the prefix of its field up to the first zero, never longer.
void CheckText(const char* text, const uint8_t* field, std::size_t size) {
  const std::size_t n = std::strlen(text);
  FUZZ_CHECK(n <= size);
  FUZZ_CHECK(std::memcmp(text, field, n) == 0);
  FUZZ_CHECK(n == size || field[n] == 0);
}

void CheckReader(const uint8_t* block, std::size_t n) {
  PnIdentity id;
  const bool ok = ReadPnIdentity(block, n, id);
  FUZZ_CHECK(ok == (n == kPnIdentityBytes));
  FUZZ_CHECK(std::strlen(id.StationName) <= kPnStationNameBytes);
  if (ok) {
    FUZZ_CHECK(std::memcmp(id.Ip, block, 4) == 0);
    FUZZ_CHECK(std::memcmp(id.Mask, block + kPnAtMask, 4) == 0);
    FUZZ_CHECK(std::memcmp(id.Gateway, block + kPnAtGateway, 4) == 0);
    FUZZ_CHECK(id.VendorId == (block[kPnAtVendorId] | (block[kPnAtVendorId + 1] << 8)));
    FUZZ_CHECK(id.DeviceId == (block[kPnAtDeviceId] | (block[kPnAtDeviceId + 1] << 8)));
    CheckText(id.StationName, block + kPnAtStationName, kPnStationNameBytes);
    CheckText(id.DeviceType, block + kPnAtDeviceType, kPnDeviceTypeBytes);
    CheckText(id.SerialNumber, block + kPnAtSerialNumber, kPnSerialNumberBytes);
    CheckText(id.OrderId, block + kPnAtOrderId, kPnOrderIdBytes);
    for (uint32_t i = 0; i < kPnMacCount; ++i) FUZZ_CHECK(std::memcmp(id.Mac[i], block + kPnAtMacs + 6 * i, 6) == 0);
  } else {
    FUZZ_CHECK(id.StationName[0] == 0 && id.DeviceType[0] == 0 && id.OrderId[0] == 0 && id.VendorId == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzHome();
  GlobvarInit();
  std::memset(&Settings, 0, sizeof(Settings));
  Settings.DeviceType = kDeviceVc2Usb;
  g_MessageBoxHook = FuzzBoxOk;
  LinkQueueOpen();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in{data, size};
  const uint8_t mode = in.Byte();
  const bool afe = (mode & 4) != 0;
  const PageLine& line = afe ? kAfePageLine : kVc2PageLine;
  Settings.DeviceType = afe ? 3 : 1;
  const std::vector<uint8_t> payload(data + (size ? 1 : 0), data + size);
  CheckReader(payload.data(), payload.size());

  LinkRecords& l = DrvLink();
  l.LinkState.store(kLinkRunning);
  l.LinkFlags[0].store(LF0_LINK_UP | LF0_IDENTITY_OK | LF0_FW_COMPATIBLE);
  l.LinkFlags[1].store(LF1_NORMAL_COM);
  l.LinkMode.store(1);
  l.RequestedLinkMode.store(1);
  l.StatusFlags.store(0);
  DrvClearQueue();
  DrvForgetObjectRead();
  AfeForgetObjectRead();

  // The received copy and the live values behind it, marked.
  uint8_t* received = PnIdentityReceived(line);
  std::memset(received, 0xA5, kPnIdentityBytes + 64);
  static WatchItem item;
  item = PnIdentityItem(line);
  item.busKey = 0x20F;
  item.route = kWatchByKey;
  if (mode & 1) FUZZ_CHECK((afe ? AfeReadObject(&item, 0) : DrvReadObject(&item, 0)) != 0);

  const uint16_t lengthField =
      (mode & 2) ? static_cast<uint16_t>(payload.size() < 2 ? 0 : payload[0] | (payload[1] << 8)) : 128;
  std::vector<uint8_t> reply(4, 0);
  MsgPutHeader(reply.data(), 0, CMD_READ_OBJECT, Settings.DeviceType);
  reply[2] = static_cast<uint8_t>(lengthField);
  reply[3] = static_cast<uint8_t>(lengthField >> 8);
  reply.insert(reply.end(), payload.begin(), payload.end());
  MsgPutHeader(reply.data(), static_cast<uint16_t>(std::min<std::size_t>(reply.size(), 0xFFFF)), CMD_READ_OBJECT,
               Settings.DeviceType);
  if (afe)
    AfeOnReadObject(reply.data(), static_cast<uint32_t>(reply.size()));
  else
    DrvOnReadObject(reply.data(), static_cast<uint32_t>(reply.size()));

  const bool taken = (mode & 1) && lengthField == kPnIdentityBytes && payload.size() >= kPnIdentityBytes;
  for (uint32_t i = 0; i < kPnIdentityBytes; ++i)
    FUZZ_CHECK(received[i] == (taken ? payload[i] : 0xA5));
  for (uint32_t i = kPnIdentityBytes; i < kPnIdentityBytes + 64; ++i) FUZZ_CHECK(received[i] == 0xA5);
  // A reply shorter than it says counts as none: the read stays out and goes again.
  const bool shortReply = lengthField == kPnIdentityBytes && payload.size() < kPnIdentityBytes;
  FUZZ_CHECK(l.ObjectRead.Item == ((mode & 1) && shortReply ? &item : nullptr));
  CheckReader(received, kPnIdentityBytes);
  DrvClearQueue();
  return 0;
}
