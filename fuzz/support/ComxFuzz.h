// The VC2 and AFE reply dispatch in the connected state, shared by the
// vc2_replies and afe_replies targets.
//
// Input: byte 0 sets the scene (bit 0 Ethernet layout for VC2; bit 1 the
// identity still expected; bit 2 an image read running; bit 3 polling with
// a read list out; bit 4 an object read out; bit 5 a capture running; bit 6
// a flash dump, bit 7 an EEPROM dump (VC2) or the dictionary dump (AFE)),
// byte 1 the read list's length and mode, byte 2 the object length. Then
// replies, each as
//   [control][length, 16 bits LE][length bytes: the reply as received]
// control: bit 0 queue the request this reply answers first (by its
// command code), bit 1 run the link's connect step and take the next
// request as the cycle does (dropped after the reply), bit 2 let the
// terminal window take text, bit 3 start a block write, bit 4 (VC2) take
// the object's bytes as a page does (DrvTakeObject).
//
// After every reply the records are checked: queue count and links,
// message lengths, terminal ring positions, capture ring positions and
// count, the pending capture chunk, the image-read window, the block
// transfer's chunk, read list and object read bookkeeping, the procedure
// result ring.
#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "core/DevWatch.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "core/Utx.h"
#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/LinkFuzz.h"
#include "links/msg/Afecomxrx.h"
#include "links/msg/Afecomxtx.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageReplies.h"
#include "links/msg/MessageRequests.h"

namespace comxfuzz {

inline int NoBox(const UnicodeString&, const UnicodeString&, unsigned) { return kIdOk; }

// The bus descriptor of a write: the field's image offset as its key.
inline bool Descriptor(const void* address, VarWriteDescriptor& d, uint16_t) {
  d = VarWriteDescriptor{};
  d.bytes[3] = 1 | (2 << 3);
  (void)address;
  return true;
}

struct Scene {
  bool afe;
  std::vector<WatchItem> items;
  std::vector<std::unique_ptr<uint8_t[]>> readBacks;  // exact sizes, so ASan sees overruns
  WatchItem object;
  std::unique_ptr<uint8_t[]> objectBack;
};

inline uint8_t Dt() { return Settings.DeviceType; }

inline void CheckRecords(const Scene& s) {
  LinkRecords& l = DrvLink();
  SendQueue& q = LinkQueue();
  FuzzCheckQueue(q.Head, q.Tail, q.Count.load(), kSendQueueMax, [](const LinkMessage& m) {
    FUZZ_CHECK(m.data != nullptr && m.length >= 2 && m.length <= MsgMaxLength(Dt()));
    FUZZ_CHECK(MsgLength(m.data, Dt()) == m.length);
  });
  FuzzCheckRings(l.TerminalRing);
  if (l.ScopePending.Pending) FUZZ_CHECK(16u * l.ScopePending.Count <= ScopePendingChunk::kMaxBytes);

  if (l.ImageRead.Active) {
    FUZZ_CHECK(l.ImageRead.ExpectedOffset < kDriveImageSize);
    FUZZ_CHECK(l.ImageRead.ExpectedOffset + l.ImageRead.ExpectedCount <= kDriveImageSize);
  }
  const TransferDescriptor& t = s.afe ? _AFE.Transfer : _VC2.Transfer;
  FUZZ_CHECK(t.CurrentOffset + t.ChunkLength <= kDriveImageSize);
  FUZZ_CHECK(t.StartOffset <= kDriveImageSize && t.EndOffset <= kDriveImageSize);

  FUZZ_CHECK((l.ReadList.Items == nullptr) == (l.ReadList.Count == 0));
  if (l.ReadList.Items) {
    FUZZ_CHECK(l.ReadList.Items == s.items.data());
    FUZZ_CHECK(l.ReadList.Count <= s.items.size());
  }
  if (l.ObjectRead.Item) FUZZ_CHECK(l.ObjectRead.Item == &s.object);
  FUZZ_CHECK(_VC2._DrvApp.Results.IndRingIndex < DrvProcedureResults::kIndRingSize);
  FUZZ_CHECK(_VC2._DrvApp.CogWritePos.load() < 256);
  FUZZ_CHECK(l.ReadListOutstanding.load() <= 1);
}

inline bool Dispatch(const Scene& s, const uint8_t* r, uint32_t n) {
  return s.afe ? AfeDispatchReply(r, n) : DrvDispatchReply(r, n);
}

// Queues the request that a reply of this command answers.
inline void QueueRequestFor(Scene& s, uint8_t cmd, const uint8_t* r, uint32_t n) {
  const bool afe = s.afe;
  const uint8_t arg = n > 2 ? r[2] : 0;
  switch (cmd) {
    case CMD_POLL: afe ? AfeSendPoll() : DrvSendPoll(); break;
    case CMD_TERMINAL: afe ? AfeTerminalSend('a') : DrvTerminalSend('a'); break;
    case CMD_READ_BLOCK: {
      uint16_t count = static_cast<uint16_t>(arg * 8 + 1);
      afe ? AfeReadImage(static_cast<uint16_t>(arg * 16), count) : DrvReadImage(static_cast<uint16_t>(arg * 16), count);
      break;
    }
    case CMD_READ_ALARM_LOG: afe ? AfeReadAlarmLog() : DrvReadAlarmLog(); break;
    case CMD_REQ_BLOCK: afe ? AfeRequestBlock(arg) : DrvRequestBlock(arg); break;
    case CMD_SET_PROC: afe ? AfeSetProc(arg, 1) : DrvSetProc(arg, 1); break;
    case CMD_CONNECT: afe ? AfeIdentify() : DrvIdentify(); break;
    case CMD_SCOPE_DATA: afe ? AfeScopeData() : DrvScopeData(); break;
    case CMD_SCOPE_START: afe ? AfeScopeStart() : DrvScopeStart(); break;
    case CMD_SCOPE_STOP: afe ? AfeScopeStop() : DrvScopeStop(); break;
    case CMD_READ_FLASH: afe ? AfeReadFlash(0xFFF80000u) : DrvFlashDumpStart(); break;
    case CMD_READ_EEPROM: afe ? AfeReadEeprom(0x100000u) : DrvEepromDumpStart(); break;
    case 28: afe ? AfeReadDictEntry() : (void)0; break;
    case CMD_READ_LIST:
      if (!s.items.empty())
        afe ? AfeReadList(s.items.data(), static_cast<uint16_t>(s.items.size()), arg & 3)
            : DrvReadList(s.items.data(), static_cast<uint16_t>(s.items.size()), arg & 3);
      break;
    case CMD_READ_OBJECT: afe ? AfeReadObject(&s.object, arg & 7) : DrvReadObject(&s.object, arg & 7); break;
    default: break;
  }
}

inline void StartBlockWrite(const Scene& s, uint16_t offset, uint16_t length) {
  uint8_t(&image)[6][kDriveImageSize] = s.afe ? _AFE.DriveImage : _VC2.DriveImage;
  offset = static_cast<uint16_t>(offset % kDriveImageSize);
  if (s.afe)
    AfeWriteImageRange(&image[0][offset], length);
  else
    DrvWriteImageRange(&image[0][offset], length);
}

inline void SetUp(Scene& s, FuzzInput& in) {
  GlobvarInit();
  std::memset(&Settings, 0, sizeof(Settings));
  g_MessageBoxHook = NoBox;
  const uint8_t scene = in.Byte();
  const uint8_t listByte = in.Byte();
  const uint8_t objectLength = in.Byte();
  Settings.DeviceType = s.afe ? 3 : ((scene & 1) ? 2 : 1);
  DrvHost() = MsgLinkHost{};
  DrvHost().buildWriteDescriptor = &Descriptor;
  _VxCm.HomeFolder = Utf8ToWide(FuzzHome());
  if (s.afe) AfeLayerReset();
  LinkQueueOpen();
  LinkRecords& l = DrvLink();
  l.LinkState.store(kLinkRunning);
  l.LinkFlags[0].store(LF0_LINK_UP | ((scene & 2) ? 0 : (LF0_IDENTITY_OK | LF0_FW_COMPATIBLE)));
  l.LinkFlags[1].store(0);
  l.LinkMode.store(1);
  l.RequestedLinkMode.store(1);
  l.StatusFlags.store(0);

  if (scene & 2) s.afe ? AfeIdentify() : DrvIdentify();
  if (scene & 4) {
    LinkFlagSet(0, LF0_IDENTITY_OK | LF0_IDENTITY_FRESH);
    s.afe ? AfeLinkStart() : DrvLinkStart();
  }
  // Watch items: fields in image 0, values read back into slots of their
  // own size.
  const unsigned count = listByte & 0x1F;
  s.items.resize(count);
  for (unsigned i = 0; i < count; ++i) {
    WatchItem& it = s.items[i];
    it.busKey = static_cast<uint16_t>(100 + i);
    it.field = (s.afe ? _AFE.DriveImage[0] : _VC2.DriveImage[0]) + 8 * i;
    it.attr = (i * 7 + listByte) % 4 == 0 ? 0u : static_cast<uint32_t>(((i * 5) % 3) << 3);
    s.readBacks.emplace_back(new uint8_t[4]);
    it.readBack = s.readBacks.back().get();
  }
  s.object = WatchItem{};
  s.object.busKey = 0x2000;
  s.object.objectLength = objectLength;
  s.objectBack.reset(new uint8_t[objectLength ? objectLength : 1]);
  s.object.readBack = s.objectBack.get();
  if (scene & 8) {
    LinkFlagSet(1, LF1_NORMAL_COM);
    if (!s.items.empty())
      s.afe ? AfeReadList(s.items.data(), static_cast<uint16_t>(count), (listByte >> 5) & 3)
            : DrvReadList(s.items.data(), static_cast<uint16_t>(count), (listByte >> 5) & 3);
  }
  if (scene & 16) {
    LinkFlagSet(1, LF1_NORMAL_COM);
    s.afe ? AfeReadObject(&s.object, listByte >> 5) : DrvReadObject(&s.object, listByte >> 5);
  }
  if (scene & 32) {
    _OscxVar.CaptureRunning.store(1);
    _OscxVar.DriveRingSize.store(static_cast<uint16_t>(objectLength * 16));
  }
  if (scene & 64) s.afe ? AfeReadFlash(0xFFF80000u) : DrvFlashDumpStart();
  if (scene & 128) s.afe ? AfeDictDumpStart() : DrvEepromDumpStart();
}

inline void TearDown(Scene& s) {
  LinkQueueClose();
  for (DumpState* d : {&DrvLink().FlashDump, &DrvLink().EepromDump}) {
    if (d->File) std::fclose(d->File);
    d->File = nullptr;
  }
  if (s.afe) AfeLayerReset();
  CloseDriveTextFile();
  DrvHost() = MsgLinkHost{};
  g_MessageBoxHook = nullptr;
  GlobvarDone();
}

inline int Run(bool afe, const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  Scene s;
  s.afe = afe;
  SetUp(s, in);
  CheckRecords(s);
  while (in.Left() >= 3) {
    const uint8_t control = in.Byte();
    const uint16_t length = static_cast<uint16_t>(in.Le16() % 2048);
    std::size_t n = 0;
    const uint8_t* p = in.Take(length, n);
    // An exact copy, so that a read past the reply is seen.
    std::unique_ptr<uint8_t[]> reply(new uint8_t[n ? n : 1]);
    if (n) std::memcpy(reply.get(), p, n);
    if ((control & 1) && n >= 2) QueueRequestFor(s, MsgType(reply.get(), Dt()), reply.get(), static_cast<uint32_t>(n));
    if (control & 8) StartBlockWrite(s, static_cast<uint16_t>(n * 7), static_cast<uint16_t>(n));
    LinkMessage* out = nullptr;
    if (control & 2) {
      afe ? AfeLinkStart() : DrvLinkStart();
      out = afe ? AfeNextRequest() : DrvNextRequest();
    }
    Dispatch(s, reply.get(), static_cast<uint32_t>(n));
    if (out) DrvDropHead();
    if (control & 4) (void)TakeDriveText(DrvLink().TerminalRing);
    if ((control & 16) && !afe) {
      // The page side of an object read: its bytes taken under the lock,
      // never more than the read-back place holds.
      std::unique_ptr<uint8_t[]> taken(new uint8_t[s.object.objectLength ? s.object.objectLength : 1]);
      FUZZ_CHECK(DrvTakeObject(&s.object, taken.get(), s.object.objectLength) == (s.object.objectLength != 0));
      if (s.object.objectLength) FUZZ_CHECK(std::memcmp(taken.get(), s.objectBack.get(), s.object.objectLength) == 0);
    }
    CheckRecords(s);
  }
  TearDown(s);
  return 0;
}

}  // namespace comxfuzz
