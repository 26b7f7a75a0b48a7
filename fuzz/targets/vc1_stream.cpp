// The VC1 serial receive path: bytes as they arrive, through frame
// collection (gap rule, length byte, check bytes) to the reply table.
// Input byte 0 sets the scene (bit 0 the gate open: linked, compatible,
// normal mode; bit 1 an image chunk asked for; bit 2 a read list out; bit 3
// a capture running; bit 4 a block write started; bit 5 a retried exchange
// pending), byte 1 the read list's length. Then arrivals
//   [control][count][count bytes]
// control bit 0: the bytes are a frame body (command, payload) that the
// target completes with its length byte and check bytes; bits 1..2 the
// pause before (none, 5 ms, 100 ms: a new frame); bit 3 the sender's reset
// of the receive state; bit 4 let the terminal window take text.
//
// Checks after every arrival: receive count inside its buffer, queue
// count and links, terminal and capture ring positions, packed stream
// cursor, image-read window, result ring position, transfer offsets, read list
// bookkeeping, identity texts terminated; the CiA 301 pages' take of result
// blocks 4, 5 and 6 (texts of up to 32 characters, records as received).
#include <cstring>
#include <memory>
#include <vector>

#include "core/DevWatch.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "core/Utx.h"
#include "fuzz/support/FuzzDataFile.h"
#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/LinkFuzz.h"
#include "links/serial/Vc1CiA301Blocks.h"
#include "links/serial/Vc1strdec.h"
#include "links/serial/sercom.h"

namespace {

struct Scene {
  // The CiA 301 pages' shown copies, taken from the result blocks.
  char name[32] = {};
  char version[32] = {};
  Vc1StoreRecord store[3] = {};
  std::vector<WatchItem> items;
  std::vector<std::unique_ptr<uint8_t[]>> readBacks;
  std::vector<uint8_t> transferData;
};

// A text taken as the pages take it: equal to the received one up to its
// zero, or all 32 bytes; never more than 32 characters.
void CheckText(char* shown, const char* received) {
  (void)Vc1TakeCiA301Text(shown, received);
  FUZZ_CHECK(!Vc1TakeCiA301Text(shown, received));
  unsigned n = 0;
  while (n < 32 && shown[n] != 0) ++n;
  FUZZ_CHECK(n <= 32);
  FUZZ_CHECK(std::memcmp(shown, received, n) == 0);
}

void CheckCiA301(Scene& s) {
  const Vc1CiA301Received got = Vc1CiA301Snapshot();
  CheckText(s.name, got.Name);
  CheckText(s.version, got.Version);
  (void)Vc1TakeStoreRecords(s.store, got.Store);
  FUZZ_CHECK(!Vc1TakeStoreRecords(s.store, got.Store));
  for (int i = 0; i < 3; ++i) {
    FUZZ_CHECK(s.store[i].Command == got.Store[i].Command && s.store[i].Done == got.Store[i].Done &&
               s.store[i].Total == got.Store[i].Total);
  }
}

void Check(const Scene& s) {
  Vc1LinkState& l = _VC1.Link;
  FUZZ_CHECK(l.RxCount < sizeof l.RxBuffer);
  FuzzCheckQueue(l.QueueHead, l.QueueTail, l.QueueCount.load(), kVc1QueueMax, [](const SerialRequest& r) {
    FUZZ_CHECK(r.frame && r.length >= 4 && r.length <= 255 && r.frame[0] == r.length);
  });
  FuzzCheckRings(l.TerminalRing);
  FUZZ_CHECK(l.PackedLength <= sizeof l.PackedStream);
  FUZZ_CHECK(l.PackedCursorByte <= sizeof l.PackedStream && l.PackedCursorBit < 8);
  if (l.ImageReadActive.load())
    FUZZ_CHECK(l.ImageReadOffset.load() + l.ImageReadLength.load() <= kVc1ImageSize16);
  FUZZ_CHECK(l.Results.RingIndex < sizeof l.Results.Ring);
  if (l.Transfer.Data) {
    FUZZ_CHECK(l.Transfer.Data == s.transferData.data());
    FUZZ_CHECK(l.Transfer.CurrentOffset.load() <= l.Transfer.DataSize);
  }
  FUZZ_CHECK(l.ReadListCount <= kVc1ReadListMax);
  if (l.ReadListItems) FUZZ_CHECK(l.ReadListItems == s.items.data() && l.ReadListCount <= s.items.size());
  FUZZ_CHECK(std::memchr(l.Identity.Name, 0, sizeof l.Identity.Name) != nullptr);
  FUZZ_CHECK(std::memchr(l.DriveName, 0, sizeof l.DriveName) != nullptr);
  FUZZ_CHECK(std::memchr(l.VersionText, 0, sizeof l.VersionText) != nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzHome();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  const uint8_t scene = in.Byte();
  const uint8_t listLength = in.Byte() % 70;
  GlobvarInit();
  std::memset(&Settings, 0, sizeof Settings);
  g_MessageBoxHook = FuzzBoxOk;
  Vc1Hooks() = Vc1LinkHooks{};
  SerialResetGlobals();
  SerialCreateSyncObjects();
  Vc1LinkState& l = _VC1.Link;
  l.LinkFlags[0].store(VC1_LF0_LINKED | ((scene & 1) ? VC1_LF0_COMPATIBLE : 0));
  l.LinkMode.store(1);
  l.RequestedMode.store(1);
  l.StatusFlags.store(0);

  Scene s;
  if (scene & 2) {
    uint16_t count = kVc1ReadChunkMax;
    Vc1ReadBlock(static_cast<uint16_t>(listLength * 16), count);
  }
  s.items.resize(listLength);
  for (unsigned i = 0; i < listLength; ++i) {
    WatchItem& it = s.items[i];
    it.busKey = static_cast<uint16_t>(0x100 + i);
    it.field = _VC1.DriveImage[0] + 4 * i;
    it.attr = static_cast<uint32_t>((i * 37) & 0xE0);
    const std::size_t bytes = (it.attr & 0xFF) >> 5;
    s.readBacks.emplace_back(new uint8_t[bytes ? bytes : 1]);
    it.readBack = s.readBacks.back().get();
  }
  if ((scene & 4) && listLength) Vc1ReadList(s.items.data(), listLength);
  if (scene & 8) {
    _OscxVar.CaptureRunning.store(1);
    _OscxVar.DriveRingSize.store(512);
  }
  if (scene & 16) {
    s.transferData.assign(kVc1ImageSize16, 0x5A);
    Vc1StartBlockWrite(s.transferData.data(), static_cast<uint32_t>(s.transferData.size()), 16,
                       static_cast<uint16_t>(listLength * 30 + 1), 1);
  }
  if (scene & 32) l.RetryPending.store(1);
  Check(s);

  uint32_t now = 1000;
  while (in.Left() >= 2) {
    const uint8_t control = in.Byte();
    const uint8_t count = in.Byte();
    std::size_t n = 0;
    const uint8_t* p = in.Take(count, n);
    std::vector<uint8_t> bytes;
    if ((control & 1) && n >= 1 && n + 3 <= 255) {
      bytes.push_back(static_cast<uint8_t>(n + 3));
      bytes.insert(bytes.end(), p, p + n);
      bytes.push_back(0);
      bytes.push_back(0);
      SerialSetCheck(bytes.data(), static_cast<uint16_t>(bytes.size()));
    } else {
      bytes.assign(p, p + n);
    }
    static const uint32_t kPause[4] = {0, 5, 100, 0};
    now += kPause[(control >> 1) & 3];
    if (control & 8) l.RxResetRequest.store(1);
    if (!bytes.empty()) SerialRxBytes(bytes.data(), bytes.size(), now);
    if (control & 16) (void)TakeDriveText(l.TerminalRing);
    while (SerialWaitReply(0)) {
    }
    Check(s);
    CheckCiA301(s);
  }
  Vc1ForgetReadList();
  SerialClose();
  Vc1Hooks() = Vc1LinkHooks{};
  g_MessageBoxHook = nullptr;
  GlobvarDone();
  return 0;
}
