#include "links/msg/MessageReplies.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/ByteCursor.h"
#include "core/CaptureRing.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/Utx.h"
#include "core/VarDescriptor.h"
#include "links/msg/Comxline.h"
#include "links/msg/DrivePrintf.h"
#include "links/msg/ImageHandoff.h"
#include "links/msg/LinkLine.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "platform/sys/Files.h"

using comx::Le16;
using comx::Le32;

namespace {

constexpr std::size_t kTextBufferSize = 300;

bool Models01() { return (DrvLink().DecodeModelBits.load() & 0x10) == 0; }

void CloseDump(DumpState& d) {
  if (d.File) std::fclose(d.File);
  d.File = nullptr;
}

// A dump's chunk at its first address begins the dump anew in its file (in
// the program's home folder).
void StartDumpAt(DumpState& d, uint32_t address, uint32_t first, const wchar_t* fileName) {
  if (address != first) return;
  CloseDump(d);
  d.File = ComxCreateHomeFile(fileName);
  d.Chunks = 0;
}

// Whether a chunk goes into the dump's file: none without a file, and the
// chunk that ends the dump closes the file instead; a taken chunk is counted.
bool TakeDumpChunk(DumpState& d, bool ends) {
  if (!d.File) return false;
  if (ends) {
    CloseDump(d);
    return false;
  }
  ++d.Chunks;
  return true;
}

// Bytes into the dump's file; a file that takes less ends the dump.
bool WriteDump(DumpState& d, const void* bytes, std::size_t n) {
  if (std::fwrite(bytes, 1, n, d.File) == n) return true;
  CloseDump(d);
  return false;
}

}  // namespace

// ---------------------------------------------------------------- dispatch
const MsgReplyTableRecord DrvReplyTable = {
    {
        &DrvOnStatus,       // 0
        &DrvOnTerminal,     // 1
        &DrvOnFwContainer,  // 2
        &DrvOnReadBlock,    // 3
        &DrvOnWriteVar,     // 4
        &DrvOnAlarmLog,     // 5
        &DrvOnWriteBlock,   // 6
        &DrvOnRequestBlock, // 7
        &DrvIgnoreReply,    // 8
        &DrvIgnoreReply,    // 9
        &DrvOnConnect,      // 10
        &DrvOnScopeData,    // 11
        &DrvOnScopeStart,   // 12
        &DrvOnScopeStop,    // 13
        &DrvIgnoreReply,    &DrvIgnoreReply, &DrvIgnoreReply, &DrvIgnoreReply,  // 14..17
        &DrvIgnoreReply,    &DrvIgnoreReply, &DrvIgnoreReply, &DrvIgnoreReply,  // 18..21
        &DrvIgnoreReply,    &DrvIgnoreReply, &DrvIgnoreReply, &DrvIgnoreReply,  // 22..25
        &DrvOnReadFlash,    // 26
        &DrvIgnoreReply,    // 27
        &DrvOnFileStream,   // 28
        &DrvOnReadEeprom,   // 29
        &DrvOnReadList,     // 30
        &DrvOnReadObject,   // 31
    },
    32,
};

bool DrvDispatchReply(const uint8_t* reply, uint32_t length) {
  return ComxDispatchReply(DrvReplyTable.Handler, DrvReplyTable.Count, reply, length);
}

void DrvIgnoreReply(const uint8_t*, uint32_t) {}
void DrvOnWriteVar(const uint8_t*, uint32_t) {}

// ---------------------------------------------------------------- status
namespace {

// DrvParseStatus without the flags mirror: the record into `dst`, or 0
// (dst unchanged) when the source is too short.
uint16_t ParseStatusInto(const uint8_t* src, uint32_t n, DriveStatusRecord& dst, bool fromBlock) {
  const bool m01 = Models01();
  const uint16_t statusLen = fromBlock ? (m01 ? 32 : 40) : 48;
  const bool boot = n >= 1 && (src[0] & 0x01);
  // A status reply must hold the status words (the flags alone from the
  // boot loader), the rest reads as 0; a block reply the whole status
  // part, since the block starts behind it.
  const uint32_t needed = fromBlock ? statusLen : (boot ? 1 : 32);
  ByteCursor c(src, n);
  uint8_t s[48] = {};
  c.copy(s, needed);
  if (c.failed()) return 0;
  if (!fromBlock) c.copy(s + needed, std::min<std::size_t>(c.remaining(), 48 - needed));

  uint8_t out[48];
  std::memcpy(out, &dst, 48);
  if (boot) {
    std::memset(out, 0, 48);
    std::memcpy(out, s, 4);
  } else if (!fromBlock) {
    std::memcpy(out, s, 48);
    if (m01) {
      const uint8_t v = DrvLink().Identity.FwMajor;
      const uint8_t w = DrvLink().Identity.FwMinor;
      // The two trailing values exist from firmware 4.31 on.
      const bool late = FirmwareAtLeast(v, w, 4, 31) && n >= 40;
      out[26] = s[26], out[27] = 0;
      out[28] = s[27], out[29] = 0;
      out[30] = s[28], out[31] = s[29];
      out[32] = s[30], out[33] = s[31];
      out[34] = out[35] = 0;
      if (late) {
        std::memcpy(out + 40, s + 32, 8);
      } else {
        std::memset(out + 40, 0, 8);
      }
    }
  } else if (m01) {
    // 32 status bytes; the rest of the record is not in a block reply.
    std::memcpy(out, s, 32);
    out[26] = s[26], out[27] = 0;
    out[28] = s[27], out[29] = 0;
    out[30] = s[28], out[31] = s[29];
    out[32] = s[30], out[33] = s[31];
    out[34] = out[35] = 0;
  } else {
    std::memcpy(out, s, 40);
  }
  std::memcpy(&dst, out, 48);
  return statusLen;
}

}  // namespace

uint16_t DrvParseStatus(const uint8_t* src, uint32_t n, DriveStatusRecord& dst, bool fromBlock) {
  const uint16_t statusLen = ParseStatusInto(src, n, dst, fromBlock);
  if (statusLen) DrvLink().StatusFlags.store(dst.Flags);
  return statusLen;
}

void DrvOnStatus(const uint8_t* reply, uint32_t length) {
  ByteCursor c(reply, length);
  c.skip(2);
  const std::span<const uint8_t> status = c.rest();
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    if (!DrvParseStatus(status.data(), static_cast<uint32_t>(status.size()), _VC2.Status, false)) {
      _VC2.Replies.Short.fetch_add(1, std::memory_order_relaxed);
      return;
    }
  }
  ComxForgetLostReads(Vc2Line());
}

// ---------------------------------------------------------------- terminal
void DrvAppendTerminalText(const uint8_t* message, uint32_t length) {
  char text[kTextBufferSize];
  const std::size_t n = DecodeDrivePrintf(text, sizeof text, message, length);
  if (n) TerminalRingWrite(DrvLink().TerminalRing, text, n);
}

void DrvOnTerminal(const uint8_t* reply, uint32_t length) {
  ByteCursor c(reply, length);
  c.skip(2);
  if (!ReadWhole(c, _VC2.Replies.Short)) return;
  if (DrvLink().Identity.DeviceCode != 787603) {
    const std::span<const uint8_t> text = c.rest();
    DrvAppendTerminalText(text.data(), static_cast<uint32_t>(text.size()));
    return;
  }
  // Several messages, each behind its length byte. A reply whose last
  // message is cut appends none of them.
  ByteCursor check = c;
  while (check.remaining()) check.skip(check.u8());
  if (!ReadWhole(check, _VC2.Replies.Short)) return;
  while (c.remaining()) {
    const std::span<const uint8_t> message = c.bytes(c.u8());
    if (!message.empty()) DrvAppendTerminalText(message.data(), static_cast<uint32_t>(message.size()));
  }
}

// ---------------------------------------------------------------- firmware
void DrvOnFwContainer(const uint8_t* reply, uint32_t length) {
  ByteCursor c(reply, length);
  c.skip(2);
  const uint8_t loaderStatus = c.u8();
  if (!ReadWhole(c, _VC2.Replies.Short)) return;
  _VxCm._DrvAfeCm._Comx._ComCtrl.LoaderStatus.store(loaderStatus);
  DrvFwStep();
}

// ---------------------------------------------------------------- image read
void DrvOnReadBlock(const uint8_t* reply, uint32_t length) { ComxOnReadBlock(Vc2Line(), reply, length); }

// ---------------------------------------------------------------- alarm log
void DrvOnAlarmLog(const uint8_t* reply, uint32_t length) { ComxOnAlarmLog(Vc2Line(), reply, length); }

// ---------------------------------------------------------------- block write
void DrvOnWriteBlock(const uint8_t*, uint32_t) { ComxOnWriteBlock(Vc2Line()); }

// ---------------------------------------------------------------- result blocks
namespace {

constexpr int kShortBlock = -1;
// A block whose table chunk does not fit its table: no correct drive sends
// one, so none of the block is kept (the status is) and no arrival is
// signalled; the window asks again on its next tick.
constexpr int kDroppedBlock = -2;
// Where the cogging table of block 9 lives in image 0.
constexpr uint32_t kCogTableImageOffset = 264;

// The identification table part of codes 14, 15 and 16: offset, length
// byte and data. Read whole; written only when it lies inside the table.
struct TablePart {
  uint16_t offset;
  std::span<const uint8_t> data;
};
TablePart ReadTablePart(ByteCursor& c) {
  TablePart t;
  t.offset = c.le16();
  t.data = c.bytes(c.u8());
  return t;
}
bool TablePartFits(const TablePart& t, uint32_t tableSize) { return t.offset + t.data.size() <= tableSize; }
void WriteTablePart(const TablePart& t, uint8_t* table, uint32_t tableSize) {
  if (TablePartFits(t, tableSize)) std::memcpy(table + t.offset, t.data.data(), t.data.size());
}

// Reads the block of `code` behind the status and, when it is whole,
// writes its records. Returns the LinkFlags[1] bit to set (0 for none),
// or kShortBlock when the reply is cut (nothing written).
int ResultBlock(uint8_t code, ByteCursor& c) {
  DrvAppRecord& app = _VC2._DrvApp;
  DrvProcedureResults& r = app.Results;
  // The byte after the state names the procedure the drive runs.
  auto state = [&](uint8_t s) {
    app.ProcedureStateByte.store(s);
    app.DriveProcCode.store(s);
  };
  switch (code) {
    case 1: {
      const std::span<const uint8_t> b = c.bytes(4);
      if (c.failed()) return kShortBlock;
      std::memcpy(app.ResultBlock1, b.data(), 4);
      _VC2.Transfer.Progress.store(byteorder::Le16(b.data() + 2));
      return LF1_BLOCK1;
    }
    case 2: {
      const uint32_t value = c.be32();
      const uint8_t st = c.u8();
      if (c.failed()) return kShortBlock;
      r.PosCalValue = static_cast<int32_t>(value);
      r.PosCalState = st;
      state(st);
      return LF1_RESULT_BLOCK;
    }
    case 3: {
      const uint16_t value = c.be16();
      if (c.failed()) return kShortBlock;
      r.I2tValue = value;
      app.DriveI2t = static_cast<uint8_t>(value >> 8);
      app.MotorI2t = static_cast<uint8_t>(value & 0xFF);
      return 0;
    }
    case 4:
    case 5: {
      // At most 32 text bytes are taken (and needed).
      const std::span<const uint8_t> text = c.bytes(std::min<uint32_t>(c.u8(), 32));
      if (c.failed()) return kShortBlock;
      char* dst = code == 4 ? DrvLink().CanIdentity.Text1 : DrvLink().CanIdentity.Text2;
      std::memset(dst, 0, 32);
      std::memcpy(dst, text.data(), text.size());
      return 0;
    }
    case 6: {
      const std::span<const uint8_t> b = c.bytes(8);
      if (c.failed()) return kShortBlock;
      std::memcpy(DrvLink().CanIdentity.Record, b.data(), 8);
      return 0;
    }
    case 7: {
      const std::span<const uint8_t> b = c.bytes(2);
      if (c.failed()) return kShortBlock;
      std::memcpy(r.FieldbusBytes, b.data(), 2);
      return 0;
    }
    case 8:
    case 10:
    case 12: {
      const uint8_t step = c.u8();
      const uint8_t st = c.u8();
      const std::span<const uint8_t> data = c.bytes(4);
      if (c.failed()) return kShortBlock;
      ProcedurePhasingResult& ph = code == 8 ? r.EncoderPhasing : code == 10 ? r.AbsPhasing : r.ResolverPhasing;
      ph.Step = step;
      ph.State = st;
      std::memcpy(ph.Data, data.data(), 4);
      state(st);
      return LF1_RESULT_BLOCK;
    }
    case 9: {
      const uint8_t step = c.u8();
      const uint8_t st = c.u8();
      const uint16_t value16 = c.le16();
      const uint32_t value32 = c.le32();
      const uint16_t writeIndex = c.le16();
      const uint16_t count = c.le16();
      // count + 1 table bytes as a rule; count bytes are taken from a drive
      // that sends only those.
      const uint32_t take = c.remaining() >= count + 1u ? count + 1u : count;
      const std::span<const uint8_t> table = c.bytes(take);
      if (c.failed()) return kShortBlock;
      // A chunk longer than the whole table, or a write position outside
      // it, cannot come from a correct drive.
      if (take > sizeof app.CogTable || writeIndex >= sizeof app.CogTable) return kDroppedBlock;
      r.CogStep = step;
      r.CogState = st;
      r.CogValue16 = value16;
      r.CogValue32 = value32;
      state(st);
      // The table lives in image 0 at 264 (the link's copy beside it). It is
      // a ring over one turn: a chunk reaching past entry 255 goes on at
      // entry 0, so nothing after the table in the image is ever written.
      uint32_t wi = writeIndex;
      ImageHandoff& h = Vc2ImageHandoff();
      for (const uint8_t b : table) {
        app.CogTable[wi] = b;
        h.Write(0, kCogTableImageOffset + wi, &b, 1);
        wi = (wi + 1) & 0xFF;
      }
      // The window hears of the block, and of its entries, once they are in
      // image 0: a finished run finds its whole table there.
      if (take) {
        h.AnnounceStore(app.CogWritePos, static_cast<uint16_t>(wi));
        h.AnnounceSet(app.CogFlags, 0x08);
      }
      app.CogEndPos = static_cast<uint16_t>(writeIndex + count);
      h.AnnounceSet(DrvLink().LinkFlags[1], LF1_RESULT_BLOCK);
      return 0;
    }
    case 13: {
      const uint8_t step = c.u8();
      const uint8_t st = c.u8();
      const std::span<const uint8_t> data = c.bytes(12);
      if (c.failed()) return kShortBlock;
      r.SinCosStep = step;
      r.SinCosState = st;
      std::memcpy(r.SinCos, data.data(), 12);
      state(st);
      return LF1_RESULT_BLOCK;
    }
    case 14: {
      const uint8_t step = c.u8();
      const uint8_t st = c.u8();
      c.skip(1);
      const std::span<const uint8_t> data = c.bytes(12);
      const TablePart part = ReadTablePart(c);
      if (c.failed()) return kShortBlock;
      if (!TablePartFits(part, sizeof app.DeadTimeTable)) return kDroppedBlock;
      r.DeadTimeStep = step;
      r.DeadTimeState = st;
      std::memcpy(r.DeadTime, data.data(), 12);
      state(st);
      WriteTablePart(part, app.DeadTimeTable, sizeof app.DeadTimeTable);
      return LF1_RESULT_BLOCK;
    }
    case 15:
    case 16: {
      const bool ind = code == 15;
      const uint8_t step = c.u8();
      const uint8_t st = c.u8();
      const uint8_t kind = c.u8();
      const uint8_t ack = c.u8();
      // The data of the kind: a head and a table part (kind 0), one value,
      // one record or ring records (kind 5).
      std::span<const uint8_t> head;
      TablePart part{};
      uint32_t value = 0;
      uint32_t ringValue[2] = {};
      std::span<const uint8_t> ring;
      if (kind == 0) {
        head = c.bytes(12);
        part = ReadTablePart(c);
      } else if (!ind ? kind <= 3 : kind <= 2) {
        value = c.le32();
      } else if (ind && (kind == 3 || kind == 4)) {
        head = c.bytes(132);
      } else if (ind && kind == 5) {
        ringValue[0] = c.le32();
        ringValue[1] = c.le32();
        ring = c.bytes(8u * c.u8());
      }
      if (c.failed()) return kShortBlock;
      if (kind == 0 && !TablePartFits(part, 256)) return kDroppedBlock;
      if (ring.size() > 8u * DrvProcedureResults::kIndRingSize) return kDroppedBlock;
      (ind ? r.IndStep : r.IpmStep) = step;
      (ind ? r.IndState : r.IpmState) = st;
      (ind ? r.IndKind : r.IpmKind) = kind;
      state(st);
      app.ProcedureAckByte.store(ack);
      if (kind == 0) {
        std::memcpy(ind ? r.IndHead : r.IpmHead, head.data(), 12);
        WriteTablePart(part, ind ? app.InductionTable : app.IpmTable, 256);
      } else if (!ind) {
        if (kind <= 3) r.IpmValue[kind - 1] = value;
      } else if (kind == 1 || kind == 2) {
        (kind == 1 ? r.IndValue1 : r.IndValue2) = value;
      } else if (kind == 3 || kind == 4) {
        std::memcpy(r.IndRecord[kind - 3], head.data(), 132);
      } else if (kind == 5) {
        r.IndRingValue[0] = ringValue[0];
        r.IndRingValue[1] = ringValue[1];
        for (std::size_t k = 0; k < ring.size(); k += 8) {
          const uint16_t slot = r.IndRingIndex < DrvProcedureResults::kIndRingSize ? r.IndRingIndex : 0;
          std::memcpy(r.IndRing[slot], ring.data() + k, 8);
          r.IndRingIndex = static_cast<uint16_t>(slot + 1 >= DrvProcedureResults::kIndRingSize ? 0 : slot + 1);
        }
      }
      return LF1_RESULT_BLOCK;
    }
    case 17: {
      const uint8_t step = c.u8();
      const uint8_t st = c.u8();
      const uint8_t ack = c.u8();
      const std::span<const uint8_t> data = c.bytes(48);
      if (c.failed()) return kShortBlock;
      r.LinStep = step;
      r.LinState = st;
      state(st);
      app.ProcedureAckByte.store(ack);
      std::memcpy(r.LinResult, data.data(), 48);
      return LF1_RESULT_BLOCK;
    }
    default: return 0;  // only the status
  }
}

}  // namespace

void DrvOnRequestBlock(const uint8_t* reply, uint32_t length) {
  ByteCursor c(reply, length);
  c.skip(2);
  const uint8_t code = c.u8();
  if (!ReadWhole(c, _VC2.Replies.Short)) return;
  int flag = 0;
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    // The status is parsed into a copy and kept only with a whole block.
    DriveStatusRecord status = _VC2.Status;
    const std::span<const uint8_t> rest = c.rest();
    const uint16_t statusLen = ParseStatusInto(rest.data(), static_cast<uint32_t>(rest.size()), status, true);
    ByteCursor block(rest.data(), rest.size());
    block.skip(statusLen ? statusLen : rest.size() + 1);
    if (!ReadWhole(block, _VC2.Replies.Short)) return;
    // In the boot loader the drive reports its status only.
    if (!(status.Flags & 0x01)) {
      flag = ResultBlock(code, block);
      if (flag == kShortBlock) {
        _VC2.Replies.Short.fetch_add(1, std::memory_order_relaxed);
        return;
      }
      if (flag == kDroppedBlock) {
        _VC2.Replies.Dropped.fetch_add(1, std::memory_order_relaxed);
        flag = 0;
      }
    }
    _VC2.Status = status;
    DrvLink().StatusFlags.store(status.Flags);
  }
  if (flag) LinkFlagSet(1, static_cast<uint8_t>(flag));
}

// ---------------------------------------------------------------- identity
void DrvOnConnect(const uint8_t* reply, uint32_t length) {
  ByteCursor c(reply, length);
  c.skip(2);
  DriveIdentity id;
  c.copy(&id, sizeof id);
  const uint8_t board = c.u8();
  if (!ReadWhole(c, _VC2.Replies.Short)) return;
  LinkRecords& l = DrvLink();
  if (id.DeviceCode != 787600) id.Flags = static_cast<uint8_t>(id.Flags & ~IDF_BUSY);

  CanIdentityRecord can = {};
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    can = l.CanIdentity;
  }
  ComxIdentityCopy(can, id);

  const bool family600 = id.DeviceCode == 787600 || id.DeviceCode == 787603;
  l.DriveSizeFamily.store(id.DeviceCode == 787587 ? DRIVE_SIZE_FAMILY_787587
                          : family600             ? DRIVE_SIZE_FAMILY_787600
                                                  : DRIVE_SIZE_FAMILY_OTHER);
  if (family600 && id.FwMinor <= 4) id.Flags |= IDF_OLD_FIRMWARE;

  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    // The firmware window refills its device data when they changed.
    if (l.Identity.DeviceCode != id.DeviceCode || l.Identity.HardwareVersion != id.HardwareVersion)
      _VxCm._DrvAfeCm._Comx._ComCtrl.UsbFlshDat.FlashImageFlags.fetch_or(0x08);
    l.Identity = id;
    l.CanIdentity = can;
    _VC2.Status.Flags = static_cast<uint8_t>((_VC2.Status.Flags & ~0x01) | (id.Flags & 0x01));
    l.StatusFlags.store(_VC2.Status.Flags);
  }
  l.IdentityFlags.store(id.Flags);
  l.FieldbusBoardCode.store(board);

  if ((id.Flags & IDF_BOOT_LOADER) || l.LinkMode.load() != 1 || id.FwMajor != Vc2Line().dataVersion[0]) {
    LinkFlagClear(0, LF0_FW_COMPATIBLE);
    l.LinkRequest.fetch_or(LREQ_FW_MISMATCH);
  } else if (!(id.Flags & IDF_BUSY)) {
    LinkFlagSet(0, LF0_FW_COMPATIBLE | LF0_IDENTITY_OK);
  }
  LinkFlagSet(0, LF0_IDENTITY_FRESH);
}

// ---------------------------------------------------------------- oscilloscope
void DrvConvertSample(double values[4], const uint8_t sample[16], const uint16_t attr[4]) {
  for (int ch = 0; ch < 4; ++ch) {
    uint32_t raw = Le32(sample + 4 * ch);
    const uint16_t a = attr[ch];
    switch ((a >> 4) & 3) {
      case 0:
        values[ch] = (a & 0x40) ? static_cast<double>(raw) : static_cast<double>(static_cast<int32_t>(raw));
        break;
      case 1: {
        const unsigned bit = (a >> 7) & 0x3F;
        values[ch] = bit < 32 && ((raw >> bit) & 1u) ? 1.0 : 0.0;
        break;
      }
      case 2: {
        // An infinite or not-a-number pattern becomes the largest finite one.
        if (((raw >> 23) & 0xFF) == 0xFF) raw = (raw & ~(0xFFu << 23)) | (0xFEu << 23);
        float f;
        std::memcpy(&f, &raw, 4);
        values[ch] = f;
        break;
      }
      default: break;  // left unchanged
    }
  }
}

void DrvConvertSample(double values[4], const uint8_t sample[16]) {
  uint16_t attr[4];
  {
    std::lock_guard<std::mutex> lk(_OscxVar.CaptureLock);
    for (int ch = 0; ch < 4; ++ch) attr[ch] = DrvLink().ScopeChannels[ch].Attr;
  }
  DrvConvertSample(values, sample, attr);
}

namespace {

uint16_t RingWrap(uint32_t position) {
  const uint32_t size = _OscxVar.DriveRingSize.load();
  return static_cast<uint16_t>(size ? position % size : position);
}

void StoreSamples(const uint8_t* samples, uint32_t count) {
  std::lock_guard<std::mutex> lk(_OscxVar.CaptureLock);
  uint16_t attr[4];
  for (int ch = 0; ch < 4; ++ch) attr[ch] = DrvLink().ScopeChannels[ch].Attr;
  for (uint32_t k = 0; k < count; ++k) {
    OscSample s;
    DrvConvertSample(s.Value, samples + 16 * k, attr);
    CaptureRingPush(s, true);
  }
}

void ChannelRecords(const uint8_t* p) {
  for (int ch = 0; ch < 4; ++ch) {
    const int32_t scale = static_cast<int32_t>(Le32(p + 8 * ch));
    const uint16_t attr = Le16(p + 8 * ch + 4);
    {
      std::lock_guard<std::mutex> lk(_OscxVar.CaptureLock);
      DrvLink().ScopeChannels[ch] = ScopeChannelFormat{scale, attr};
    }
    if (DrvHost().scopeChannelRecord) DrvHost().scopeChannelRecord(ch, scale, attr);
  }
}

}  // namespace

void ComxOnScopeData(const ComxLine& line, const uint8_t* reply, uint32_t length) {
  const bool eth = LinkLineInUse().ethernet;
  ByteCursor c(reply, length);
  c.skip(2);
  const uint16_t pos = c.be16();
  uint8_t flags;
  uint32_t count;
  if (eth) {
    count = c.u8();
    flags = c.u8();
  } else {
    flags = c.u8();
    count = flags & 0x3F;
  }
  const uint8_t* samples = c.bytes(16 * count).data();
  if (!ReadWhole(c, ComxReplies(line).Short)) return;

  if (_OscxVar.CaptureRunning.load()) {
    const uint16_t expected = _OscxVar.DriveReadPos.load();
    if (!eth) {
      if (pos == expected) {
        _OscxVar.DriveReadPos.store(RingWrap(expected + count));
        StoreSamples(samples, count);
      }
    } else {
      ScopePendingChunk& pend = DrvLink().ScopePending;
      const uint16_t advanced = RingWrap(expected + count);
      _OscxVar.DriveReadPos.store(advanced);
      if (!pend.Pending) {
        if (pos != advanced && 16 * count <= ScopePendingChunk::kMaxBytes) {
          pend.Pending = true;
          pend.Position = pos;
          pend.Count = static_cast<uint16_t>(count);
          std::memcpy(pend.Samples, samples, 16 * count);
        } else {
          StoreSamples(samples, count);
        }
      } else {
        pend.Pending = false;
        if (pend.Position == advanced && RingWrap(pos + pend.Count) == advanced) {
          StoreSamples(samples, count);
          StoreSamples(pend.Samples, pend.Count);
        } else {
          _OscxVar.DriveReadPos.store(pos);
          StoreSamples(samples, count);
        }
      }
    }
  }
  if ((flags & 0x80) && TerminalRingFree(DrvLink().TerminalRing) > 500) DrvSendPoll();
}

void ComxOnScopeStart(const ComxLine& line, const uint8_t* reply, uint32_t length) {
  ByteCursor c(reply, length);
  c.skip(2);
  const uint16_t ringSize = c.be16();
  const uint8_t* channels = c.bytes(32).data();
  if (!ReadWhole(c, ComxReplies(line).Short)) return;
  _OscxVar.DriveRingSize.store(ringSize);
  _OscxVar.DriveReadPos.store(0);
  ChannelRecords(channels);
  DrvDropCommand(CMD_SCOPE_DATA);
  DrvLink().ScopePending.Pending = false;
  _OscxVar.DriveReadPos.store(0);
  _OscxVar.CaptureRunning.store(1);
}

void ComxOnScopeStop(const ComxLine& line, const uint8_t* reply, uint32_t length) {
  ByteCursor c(reply, length);
  c.skip(2);
  const uint8_t* channels = c.bytes(32).data();
  if (!ReadWhole(c, ComxReplies(line).Short)) return;
  ChannelRecords(channels);
}

void DrvOnScopeData(const uint8_t* reply, uint32_t length) { ComxOnScopeData(Vc2Line(), reply, length); }
void DrvOnScopeStart(const uint8_t* reply, uint32_t length) { ComxOnScopeStart(Vc2Line(), reply, length); }
void DrvOnScopeStop(const uint8_t* reply, uint32_t length) { ComxOnScopeStop(Vc2Line(), reply, length); }

// ---------------------------------------------------------------- dumps
// A dump chunk: [2..5] address, [6..7] length, data from byte 8. A chunk
// cut short counts as short and is asked for again while the dump runs
// (or starts); one of length 0 ends the dump.
void ComxOnReadFlash(const ComxLine& line, const uint8_t* reply, uint32_t length) {
  DumpState& d = DrvLink().FlashDump;
  ByteCursor c(reply, length);
  c.skip(2);
  const uint32_t address = c.le32();
  if (!ReadWhole(c, ComxReplies(line).Short)) return;
  if (address != d.ExpectedAddress) return;
  // The drive ends the dump with a reply that has no length field.
  const bool last = c.remaining() < 3;
  std::span<const uint8_t> data;
  if (!last) {
    data = c.bytes(c.le16());
    if (!ReadWhole(c, ComxReplies(line).Short)) {
      if (d.File || address == 0xFFF80000u) DrvReadFlash(d.ExpectedAddress);
      return;
    }
  }
  StartDumpAt(d, address, 0xFFF80000u, L"FirmFlash.dat");
  if (!TakeDumpChunk(d, last || data.empty())) return;
  std::string text;
  char buf[32];
  std::snprintf(buf, sizeof buf, "{{0x%08X},{", address);
  text += buf;
  for (std::size_t i = 0; i < data.size(); ++i) {
    std::snprintf(buf, sizeof buf, i ? ",0x%02X" : "0x%02X", data[i]);
    text += buf;
  }
  text += "}},\r\n";
  if (!WriteDump(d, text.data(), text.size())) return;
  d.ExpectedAddress += static_cast<uint32_t>(data.size());
  DrvReadFlash(d.ExpectedAddress);
}

void ComxOnReadEeprom(const ComxLine& line, const uint8_t* reply, uint32_t length) {
  DumpState& d = DrvLink().EepromDump;
  ByteCursor c(reply, length);
  c.skip(2);
  const uint32_t address = c.le32();
  if (!ReadWhole(c, ComxReplies(line).Short)) return;
  if (address != d.ExpectedAddress) return;
  const std::span<const uint8_t> data = c.bytes(c.le16());
  if (!ReadWhole(c, ComxReplies(line).Short)) {
    if (d.File || address == 0x100000u) DrvReadEeprom(d.ExpectedAddress);
    return;
  }
  StartDumpAt(d, address, 0x100000u, L"e2pflash.dat");
  if (!TakeDumpChunk(d, data.empty())) return;
  if (!WriteDump(d, data.data(), data.size())) return;
  d.ExpectedAddress += static_cast<uint32_t>(data.size());
  if (d.ExpectedAddress > 0x107FFFu) {
    CloseDump(d);
  } else {
    DrvReadEeprom(d.ExpectedAddress);
  }
}

void DrvOnReadFlash(const uint8_t* reply, uint32_t length) { ComxOnReadFlash(Vc2Line(), reply, length); }
void DrvOnReadEeprom(const uint8_t* reply, uint32_t length) { ComxOnReadEeprom(Vc2Line(), reply, length); }

// ---------------------------------------------------------------- text file
void DrvOnFileStream(const uint8_t* reply, uint32_t length) {
  ByteCursor c(reply, length);
  c.skip(2);
  const uint8_t sub = c.u8();
  if (!ReadWhole(c, _VC2.Replies.Short)) return;
  DebVxRecord& dbg = _VxCm._DebVx;
  if (sub == 0) {
    if (!dbg.DebugTextFile) {
      if (dbg.DebugTextPath.empty()) {
        const UnicodeString home = _VxCm.HomeFolder.empty() ? GetAppHomeFolder() : _VxCm.HomeFolder;
        dbg.DebugTextPath = home + L"/datdbx.txt";
      }
      ForceDirectories(ExtractFileDir(dbg.DebugTextPath));
      dbg.DebugTextFile = std::fopen(WideToUtf8(dbg.DebugTextPath).c_str(), "wb");
      if (!dbg.DebugTextFile) return;
    }
    const std::span<const uint8_t> message = c.rest();
    char text[kTextBufferSize];
    const std::size_t n = DecodeDrivePrintf(text, sizeof text, message.data(), message.size());
    if (n && std::fwrite(text, 1, n, dbg.DebugTextFile) != n) CloseDriveTextFile();
    if (dbg.DebugTextFile) std::fflush(dbg.DebugTextFile);
  } else if (sub == 1) {
    CloseDriveTextFile();
  }
}

// ---------------------------------------------------------------- polled reads
void DrvOnReadList(const uint8_t* reply, uint32_t length) { ComxOnReadList(Vc2Line(), reply, length); }
void DrvOnReadObject(const uint8_t* reply, uint32_t length) { ComxOnReadObject(Vc2Line(), reply, length); }
