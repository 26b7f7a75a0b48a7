/*
 * Takes apart the replies of the drive. DrvDispatchReply hands a reply together with the handler
 * table to ComxDispatchReply, and the handlers here read their payload from byte 2 on, after
 * checking the length. Status and procedure results go into _VC2 under ImageLock, scope samples
 * and channel formats into _OscxVar and the link records under CaptureLock, and single values that
 * are read without a lock into atomics. Some handlers also send the next request: the firmware
 * transfer and the flash and EEPROM dumps move on one reply at a time, so a reply that is ignored
 * halts them until something else sends again.
 */
#include "links/Drvcomxrx.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/VarDescriptor.h"
#include "core/Utx.h"
#include "links/Comxline.h"
#include "links/Drvcomxtx.h"
#include "links/LinkMessage.h"
#include "links/Vc2strdec.h"
#include "platform/sys/Files.h"

using comx::Be16;
using comx::Be32;
using comx::Le16;
using comx::Le32;

namespace {

constexpr std::size_t kTextBufferSize = 300;

// Selects the short status layout in DrvParseStatus: 32 status bytes in a block reply instead of
// 40, with two values packed into one byte each.
bool Models01() { return (DrvLink().DecodeModelBits.load() & 0x10) == 0; }

// A block of a reply with its bounds.
struct Bytes {
  const uint8_t* p;
  uint32_t n;
  // Offsets count from p, so a caller adds its own position to the length it needs. The lengths
  // used here come from 8-bit or 16-bit fields, so such a sum cannot wrap in 32 bits.
  bool Has(uint32_t k) const { return k <= n; }
};

// Clearing the pointer makes a second call harmless and marks the dump as ended: the handlers
// return early on a null File, so a late reply writes nothing.
void CloseDump(DumpState& d) {
  if (d.File) std::fclose(d.File);
  d.File = nullptr;
}

}  // namespace

// ---------------------------------------------------------------- dispatch
const DrvReplyTableRecord DrvReplyTable = {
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
        &DrvIgnoreReply, &DrvIgnoreReply, &DrvIgnoreReply, &DrvIgnoreReply,  // 14..17
        &DrvIgnoreReply, &DrvIgnoreReply, &DrvIgnoreReply, &DrvIgnoreReply,  // 18..21
        &DrvIgnoreReply, &DrvIgnoreReply, &DrvIgnoreReply, &DrvIgnoreReply,  // 22..25
        &DrvOnReadFlash,    // 26
        &DrvIgnoreReply,    // 27
        &DrvOnFileStream,   // 28
        &DrvOnReadEeprom,   // 29
        &DrvOnReadList,     // 30
        &DrvOnReadObject,   // 31
    },
    32,
};

// The position of an entry in DrvReplyTable is its reply code. Codes without work keep a
// DrvIgnoreReply entry so that later ones, such as 26 or 31, stay in place.
bool DrvDispatchReply(const uint8_t* reply, uint32_t length) {
  return ComxDispatchReply(DrvReplyTable.Handler, DrvReplyTable.Count, reply, length);
}

void DrvIgnoreReply(const uint8_t*, uint32_t) {}
// Nothing is taken from the answer to a variable write; the function fills slot 4 of the table.
void DrvOnWriteVar(const uint8_t*, uint32_t) {}

// ---------------------------------------------------------------- status
uint16_t DrvParseStatus(const uint8_t* src, uint32_t n, DriveStatusRecord& dst, bool fromBlock) {
  // The new record is built in a local buffer and copied to dst at the end, so a reply rejected
  // for its length leaves dst as it was. The result is 0 for a rejected reply, otherwise the
  // nominal status length, which tells DrvOnRequestBlock where the block data starts. Both callers
  // hold ImageLock.
  const bool m01 = Models01();
  const uint16_t statusLen = fromBlock ? (m01 ? 32 : 40) : 48;
  // Bit 0 of the first byte means the boot loader is running. A plain status reply may then be a
  // single byte long, while a block reply still needs its full status part.
  const bool boot = n >= 1 && (src[0] & 0x01);
  // A status reply must hold the status words; a block reply the whole
  // status part, since the block starts behind it.
  if (fromBlock ? n < statusLen : (boot ? n < 1 : n < 32)) return 0;

  uint8_t out[48];
  // Starting from the present record keeps the bytes a block reply does not carry: 36 to 47 in the
  // short layout, 40 to 47 in the long one.
  std::memcpy(out, &dst, 48);
  if (boot) {
    uint8_t head[4] = {};
    std::memcpy(head, src, std::min<uint32_t>(n, 4));
    // In the boot loader just the first four bytes count; the rest is zeroed so that no values
    // from normal operation linger.
    std::memset(out, 0, 48);
    std::memcpy(out, head, 4);
  } else if (!fromBlock) {
    // The zeroed copy pads a short reply: with 32 bytes received, bytes 32 to 47 read as 0 rather
    // than past the end of the reply.
    uint8_t s[48] = {};
    std::memcpy(s, src, std::min<uint32_t>(n, 48));
    std::memcpy(out, s, 48);
    if (m01) {
      const uint8_t v = DrvLink().Identity.FwMajor;
      const uint8_t w = DrvLink().Identity.FwMinor;
      // The two trailing values exist from firmware 4.31 on.
      const bool late = FirmwareAtLeast(v, w, 4, 31) && n >= 40;
      // The short layout holds two one-byte values at 26 and 27, which the record keeps as 16-bit
      // fields. Bytes 5, 7 become 5, 0, 7, 0 at 26 to 29, and the four bytes after them move up by
      // two to 30 to 33. The source is s, not out, because the moved bytes overlap.
      out[26] = s[26], out[27] = 0;
      out[28] = s[27], out[29] = 0;
      out[30] = s[28], out[31] = s[29];
      out[32] = s[30], out[33] = s[31];
      out[34] = out[35] = 0;
      if (late) {
        // Reply bytes 32 to 39 land at 40 to 47. They must come from s, since out[32] to out[35]
        // have already been overwritten above.
        std::memcpy(out + 40, s + 32, 8);
      } else {
        std::memset(out + 40, 0, 8);
      }
    }
  } else if (m01) {
    // 32 status bytes; the rest of the record is not in a block reply.
    std::memcpy(out, src, 32);
    // Same widening as for a plain status, read from src because out is changed along the way.
    out[26] = src[26], out[27] = 0;
    out[28] = src[27], out[29] = 0;
    out[30] = src[28], out[31] = src[29];
    out[32] = src[30], out[33] = src[31];
    out[34] = out[35] = 0;
  } else {
    std::memcpy(out, src, 40);
  }
  std::memcpy(&dst, out, 48);
  // Copy of the first flag byte for code that tests it without ImageLock, such as DrvLinkReady. It
  // is stored while the caller still holds the lock, so it matches the record.
  DrvLink().StatusFlags.store(out[0]);
  return statusLen;
}

void DrvOnStatus(const uint8_t* reply, uint32_t length) {
  if (length < 2) return;
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    if (!DrvParseStatus(reply + 2, length - 2, _VC2.Status, false)) return;
  }
  // This is the step by which a status reply forgets a read list that the queue dropped. It runs
  // after ImageLock is released, and not at all after a rejected status.
  ComxForgetLostReads(Vc2Line());
}

// ---------------------------------------------------------------- terminal
void DrvAppendTerminalText(const uint8_t* message, uint32_t length) {
  // The decoder gets the buffer size, which bounds the text of one message; a message that yields
  // no text leaves the ring untouched.
  char text[kTextBufferSize];
  const std::size_t n = DecodeDrivePrintf(text, sizeof text, message, length);
  if (n) TerminalRingWrite(DrvLink().TerminalRing, text, n);
}

void DrvOnTerminal(const uint8_t* reply, uint32_t length) {
  if (length < 2) return;
  if (DrvLink().Identity.DeviceCode == 787603) {
    // Several messages, each behind its length byte.
    uint32_t pos = 2;
    // With length 9 and the bytes 3, a, b, c, 2, d, e from position 2, the first message ends at 6
    // and the second at 9, which ends the loop. A zero length byte moves on by one, so the loop
    // cannot stall.
    while (pos < length) {
      const uint32_t n = reply[pos];
      if (pos + 1 + n > length) break;  // a cut message is dropped
      if (n) DrvAppendTerminalText(reply + pos + 1, n);
      pos += 1 + n;
    }
    return;
  }
  DrvAppendTerminalText(reply + 2, length - 2);
}

// ---------------------------------------------------------------- firmware
void DrvOnFwContainer(const uint8_t* reply, uint32_t length) {
  if (length < 3) return;
  // The status has to be stored before the step runs, because DrvFwStep tests its bit 0 to choose
  // between asking again and sending the next piece.
  _VxCm._DrvAfeCm._Comx._ComCtrl.LoaderStatus.store(reply[2]);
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

// The identification table part of codes 14, 15 and 16: offset, length
// byte and data; taken only when they lie inside the reply and the table.
bool TablePart(const Bytes& b, uint32_t at, uint8_t* table, uint32_t tableSize) {
  // The three head bytes must be present before the offset and length are read. A part that would
  // cross the table end is dropped whole: offset 250 with length 10 ends at 260 and does not fit a
  // table of 256. Callers ignore the result, so values stored before the table part remain valid
  // without it.
  if (!b.Has(at + 3)) return false;
  const uint32_t off = Le16(b.p + at);
  const uint32_t len = b.p[at + 2];
  if (!b.Has(at + 3 + len) || off + len > tableSize) return false;
  std::memcpy(table + off, b.p + at + 3, len);
  return true;
}

// Returns the LinkFlags[1] bit to set (0 for none).
uint8_t ResultBlock(uint8_t code, const Bytes& b) {
  // Runs with ImageLock held by DrvOnRequestBlock. A block too short for its fixed part returns 0
  // before anything is stored. Codes 3 to 7 store their values without raising a flag.
  DrvAppRecord& app = _VC2._DrvApp;
  DrvProcedureResults& r = app.Results;
  auto state = [&](uint8_t s) { app.ProcedureStateByte.store(s); };
  switch (code) {
    case 1:
      if (!b.Has(4)) return 0;
      std::memcpy(app.ResultBlock1, b.p, 4);
      // Bytes 2 and 3 are kept raw in ResultBlock1 and also published as the transfer progress,
      // low byte first: 50, 0 gives 50.
      _VC2.Transfer.Progress.store(Le16(b.p + 2));
      return LF1_BLOCK1;
    case 2:
      if (!b.Has(5)) return 0;
      // Codes 2 and 3 send their numbers high byte first, unlike the little-endian values of the
      // later codes.
      r.PosCalValue = static_cast<int32_t>(Be32(b.p));
      r.PosCalState = b.p[4];
      state(b.p[4]);
      return LF1_RESULT_BLOCK;
    case 3:
      if (b.Has(2)) r.I2tValue = Be16(b.p);
      return 0;
    case 4:
    case 5: {
      if (!b.Has(1)) return 0;
      // A length byte above 32 is cut to 32 and the reply is checked for the cut length, so a
      // stated 40 needs 33 bytes in all. Clearing the field first removes the tail of a longer
      // earlier text.
      const uint32_t n = std::min<uint32_t>(b.p[0], 32);
      if (!b.Has(1 + n)) return 0;
      char* dst = code == 4 ? DrvLink().CanIdentity.Text1 : DrvLink().CanIdentity.Text2;
      std::memset(dst, 0, 32);
      std::memcpy(dst, b.p + 1, n);
      return 0;
    }
    case 6:
      if (b.Has(8)) std::memcpy(DrvLink().CanIdentity.Record, b.p, 8);
      return 0;
    case 7:
      if (b.Has(2)) std::memcpy(r.FieldbusBytes, b.p, 2);
      return 0;
    case 8:
    case 10:
    case 12: {
      if (!b.Has(6)) return 0;
      // The three phasing codes share one six-byte layout of step, state and four data bytes; the
      // code picks only the record that receives it.
      ProcedurePhasingResult& ph = code == 8 ? r.EncoderPhasing : code == 10 ? r.AbsPhasing : r.ResolverPhasing;
      ph.Step = b.p[0];
      ph.State = b.p[1];
      std::memcpy(ph.Data, b.p + 2, 4);
      state(b.p[1]);
      return LF1_RESULT_BLOCK;
    }
    case 9: {
      if (!b.Has(12)) return 0;
      const uint16_t writeIndex = Le16(b.p + 8);
      const uint16_t count = Le16(b.p + 10);
      // count + 1 table bytes as a rule; count bytes are taken from a drive
      // that sends only those.
      uint32_t take = 0;
      // For count 4 after the 12 head bytes, a block of 17 bytes yields five table bytes, one of
      // 16 yields four, and one of 15 is rejected before any result changes. Count 0 updates the
      // values without touching the table.
      if (count) {
        if (b.Has(12u + count + 1)) {
          take = count + 1u;
        } else if (b.Has(12u + count)) {
          take = count;
        } else {
          return 0;
        }
      }
      r.CogStep = b.p[0];
      r.CogState = b.p[1];
      r.CogValue16 = Le16(b.p + 2);
      r.CogValue32 = Le32(b.p + 4);
      state(b.p[1]);
      // The table is filled as a ring of 256 entries. Write index 254 with four bytes fills 254,
      // 255, 0 and 1 and leaves the next position at 2.
      uint32_t wi = writeIndex & 0xFF;
      for (uint32_t k = 0; k < take; ++k) {
        app.CogTable[wi] = b.p[12 + k];
        wi = (wi + 1) & 0xFF;
      }
      if (take) {
        // The position is stored before the flag, so whoever sees bit 0x08 finds a position that
        // covers the bytes just written.
        app.CogWritePos.store(static_cast<uint16_t>(wi));
        app.CogFlags.fetch_or(0x08);
      }
      // The end position is not wrapped to the table size: index 254 with count 3 gives 257.
      app.CogEndPos = static_cast<uint16_t>(writeIndex + count);
      return LF1_RESULT_BLOCK;
    }
    case 13:
      if (!b.Has(14)) return 0;
      r.SinCosStep = b.p[0];
      r.SinCosState = b.p[1];
      std::memcpy(r.SinCos, b.p + 2, 12);
      state(b.p[1]);
      return LF1_RESULT_BLOCK;
    case 14:
      if (!b.Has(15)) return 0;
      r.DeadTimeStep = b.p[0];
      r.DeadTimeState = b.p[1];
      // Byte 2 is skipped; the twelve data bytes start at 3 and the table part follows at 15.
      std::memcpy(r.DeadTime, b.p + 3, 12);
      state(b.p[1]);
      TablePart(b, 15, app.DeadTimeTable, sizeof app.DeadTimeTable);
      return LF1_RESULT_BLOCK;
    case 15:
    case 16: {
      if (!b.Has(4)) return 0;
      const bool ind = code == 15;
      const uint8_t kind = b.p[2];
      (ind ? r.IndStep : r.IpmStep) = b.p[0];
      (ind ? r.IndState : r.IpmState) = b.p[1];
      (ind ? r.IndKind : r.IpmKind) = kind;
      state(b.p[1]);
      app.ProcedureAckByte.store(b.p[3]);
      // The kind-dependent part starts behind the four head bytes, and the checks on d count from
      // there. The length test above keeps b.n - 4 from wrapping. A part that is too short for its
      // kind is left out, but step, state and flag are still reported.
      const Bytes d{b.p + 4, b.n - 4};
      if (kind == 0) {
        if (d.Has(12)) {
          std::memcpy(ind ? r.IndHead : r.IpmHead, d.p, 12);
          TablePart(d, 12, ind ? app.InductionTable : app.IpmTable, 256);
        }
      } else if (!ind) {
        // Kind 0 was handled above, so kind - 1 is an index from 0 to 2.
        if (kind <= 3 && d.Has(4)) r.IpmValue[kind - 1] = Le32(d.p);
      } else if (kind == 1 || kind == 2) {
        if (d.Has(4)) (kind == 1 ? r.IndValue1 : r.IndValue2) = Le32(d.p);
      } else if (kind == 3 || kind == 4) {
        if (d.Has(132)) std::memcpy(r.IndRecord[kind - 3], d.p, 132);
      } else if (kind == 5) {
        if (d.Has(9)) {
          const uint32_t count = d.p[8];
          // Two 32-bit values and a count byte come first, then eight bytes per entry, so count 2
          // needs 25 bytes. Nothing is stored unless all entries are present.
          if (d.Has(9 + 8 * count)) {
            r.IndRingValue[0] = Le32(d.p);
            r.IndRingValue[1] = Le32(d.p + 4);
            for (uint32_t k = 0; k < count; ++k) {
              // An index outside the ring restarts at 0. After the last slot the index wraps, so
              // new entries replace the oldest ones.
              const uint16_t slot = r.IndRingIndex < DrvProcedureResults::kIndRingSize ? r.IndRingIndex : 0;
              std::memcpy(r.IndRing[slot], d.p + 9 + 8 * k, 8);
              r.IndRingIndex = static_cast<uint16_t>(slot + 1 >= DrvProcedureResults::kIndRingSize ? 0 : slot + 1);
            }
          }
        }
      }
      return LF1_RESULT_BLOCK;
    }
    case 17:
      // Three head bytes and 48 result bytes make 51.
      if (!b.Has(51)) return 0;
      r.LinStep = b.p[0];
      r.LinState = b.p[1];
      state(b.p[1]);
      app.ProcedureAckByte.store(b.p[2]);
      std::memcpy(r.LinResult, b.p + 3, 48);
      return LF1_RESULT_BLOCK;
    default:
      return 0;  // only the status
  }
}

}  // namespace

void DrvOnRequestBlock(const uint8_t* reply, uint32_t length) {
  if (length < 3) return;
  const uint8_t code = reply[2];
  uint8_t flag = 0;
  {
    // One lock spans the status and the block, so a reader holding ImageLock sees both from the
    // same reply.
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    const uint16_t statusLen = DrvParseStatus(reply + 3, length - 3, _VC2.Status, true);
    if (!statusLen) return;
    // In the boot loader the drive reports its status only.
    if (_VC2.Status.Flags & 0x01) return;
    // The block follows the status part: it starts at 35 after 32 status bytes and at 43 after 40.
    // The parser has checked that many bytes, so length - p cannot wrap.
    const uint32_t p = 3u + statusLen;
    flag = ResultBlock(code, Bytes{reply + p, length - p});
  }
  // Raised after the lock is released and the data stored, so code that reacts to the bit finds
  // the block complete and can take ImageLock.
  if (flag) LinkFlagSet(1, flag);
}

// ---------------------------------------------------------------- identity
void DrvOnConnect(const uint8_t* reply, uint32_t length) {
  // The board code in byte 58 is the last byte read, hence 59.
  if (length < 59) return;
  LinkRecords& l = DrvLink();
  DriveIdentity id;
  std::memcpy(&id, reply + 2, sizeof id);
  const uint8_t board = reply[58];
  // The busy bit is kept for device code 787600 alone. Left set on another device it would hold
  // back the compatible and identity flags below.
  if (id.DeviceCode != 787600) id.Flags = static_cast<uint8_t>(id.Flags & ~IDF_BUSY);

  CanIdentityRecord can = {};
  {
    // The CAN identity is copied out, completed from the new identity without the lock, and
    // written back together with the identity further down.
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
    l.Identity = id;
    l.CanIdentity = can;
    // Bit 0 is taken from the identity while the other status bits keep their last value. The
    // atomic copy is updated under the same lock so that the two agree.
    _VC2.Status.Flags = static_cast<uint8_t>((_VC2.Status.Flags & ~0x01) | (id.Flags & 0x01));
    l.StatusFlags.store(_VC2.Status.Flags);
  }
  l.IdentityFlags.store(id.Flags);
  l.FieldbusBoardCode.store(board);

  // A boot loader, a link mode other than 1 or a different major version raises the mismatch
  // request. A busy drive that passes these tests gets neither result, so DrvLinkStart goes on
  // asking for the identity.
  if ((id.Flags & IDF_BOOT_LOADER) || l.LinkMode.load() != 1 || id.FwMajor != ProgramDataVersion[0]) {
    LinkFlagClear(0, LF0_FW_COMPATIBLE);
    l.LinkRequest.fetch_or(LREQ_FW_MISMATCH);
  } else if (!(id.Flags & IDF_BUSY)) {
    LinkFlagSet(0, LF0_FW_COMPATIBLE | LF0_IDENTITY_OK);
  }
  // Set whatever the verdict and after the other flags, because DrvLinkStart waits for this bit
  // and would otherwise act on a half-stored identity.
  LinkFlagSet(0, LF0_IDENTITY_FRESH);
}

// ---------------------------------------------------------------- oscilloscope
void DrvConvertSample(double values[4], const uint8_t sample[16], const uint16_t attr[4]) {
  // Bits 4 and 5 of the attribute choose the type: 0 integer, 1 single bit, 2 float. Attribute
  // 0x0290 selects type 1 with bit number 5, so a raw value of 0x20 gives 1.0.
  for (int ch = 0; ch < 4; ++ch) {
    uint32_t raw = Le32(sample + 4 * ch);
    const uint16_t a = attr[ch];
    switch ((a >> 4) & 3) {
      case 0:
        // Bit 0x40 means unsigned: raw 0xFFFFFFFF becomes 4294967295 with it and -1 without it.
        values[ch] = (a & 0x40) ? static_cast<double>(raw) : static_cast<double>(static_cast<int32_t>(raw));
        break;
      case 1: {
        const unsigned bit = (a >> 7) & 0x3F;
        // The six-bit field can name bits up to 63. Shifting a 32-bit value by 32 or more is
        // undefined in C++, so those numbers read as 0.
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
      default:
        break;  // left unchanged
    }
  }
}

void DrvConvertSample(double values[4], const uint8_t sample[16]) {
  // The formats are copied under the lock and the conversion runs without it. Code that already
  // holds CaptureLock must use the overload taking attributes, since a std::mutex cannot be locked
  // twice by one thread.
  uint16_t attr[4];
  {
    std::lock_guard<std::mutex> lk(_OscxVar.CaptureLock);
    for (int ch = 0; ch < 4; ++ch) attr[ch] = DrvLink().ScopeChannels[ch].Attr;
  }
  DrvConvertSample(values, sample, attr);
}

namespace {

uint16_t RingWrap(uint32_t position) {
  // With a ring of 1000, position 1003 becomes 3. While the size is still 0 the position is merely
  // cut to 16 bits, which avoids a division by zero.
  const uint32_t size = _OscxVar.DriveRingSize.load();
  return static_cast<uint16_t>(size ? position % size : position);
}

void StoreSamples(const uint8_t* samples, uint32_t count) {
  std::lock_guard<std::mutex> lk(_OscxVar.CaptureLock);
  uint16_t attr[4];
  // The formats are read once, so all samples of a chunk are converted alike. The caller must not
  // hold CaptureLock.
  for (int ch = 0; ch < 4; ++ch) attr[ch] = DrvLink().ScopeChannels[ch].Attr;
  for (uint32_t k = 0; k < count; ++k) {
    uint32_t w = _OscxVar.RingWriteIndex.load() % kCaptureRingSize;
    DrvConvertSample(_OscxVar.CaptureRing[w].Value, samples + 16 * k, attr);
    w = (w + 1) % kCaptureRingSize;
    _OscxVar.RingWriteIndex.store(w);
    if (w == _OscxVar.ChartReadIndex.load() % kCaptureRingSize) {
      // The ring is full: the oldest sample goes.
      const uint32_t r = (w + 1) % kCaptureRingSize;
      _OscxVar.ChartReadIndex.store(r);
      // The FFT reader is moved along with the chart reader, so neither is left pointing at the
      // slot written next.
      _OscxVar.FftReadIndex.store(r);
    }
    // The count stops at the ring size, since further samples replace old ones.
    if (_OscxVar.RingCount.load() < kCaptureRingSize) _OscxVar.RingCount.fetch_add(1);
  }
}

void ChannelRecords(const uint8_t* p) {
  for (int ch = 0; ch < 4; ++ch) {
    // A channel record takes eight bytes: a 32-bit scale, a 16-bit attribute and two bytes that
    // are not read.
    const int32_t scale = static_cast<int32_t>(Le32(p + 8 * ch));
    const uint16_t attr = Le16(p + 8 * ch + 4);
    {
      std::lock_guard<std::mutex> lk(_OscxVar.CaptureLock);
      DrvLink().ScopeChannels[ch] = ScopeChannelFormat{scale, attr};
    }
    // Called after the lock is released, so the hook may take CaptureLock itself.
    if (DrvHost().scopeChannelRecord) DrvHost().scopeChannelRecord(ch, scale, attr);
  }
}

}  // namespace

void DrvOnScopeData(const uint8_t* reply, uint32_t length) {
  // Over Ethernet the count has its own byte and the flags follow in byte 5. Otherwise both share
  // byte 4: 0x85 means five samples with flag 0x80 set.
  const bool eth = Settings.DeviceType == 2;
  const uint32_t start = eth ? 6 : 5;
  if (length < start) return;
  const uint16_t pos = Be16(reply + 2);
  const uint8_t flags = eth ? reply[5] : reply[4];
  const uint32_t count = eth ? reply[4] : (reply[4] & 0x3F);
  const uint8_t* samples = reply + start;
  if (start + 16 * count > length) return;

  if (_OscxVar.CaptureRunning.load()) {
    const uint16_t expected = _OscxVar.DriveReadPos.load();
    if (!eth) {
      // A chunk from another position is discarded and the read position stays put, so the next
      // DrvScopeData asks for the same samples again.
      if (pos == expected) {
        _OscxVar.DriveReadPos.store(RingWrap(expected + count));
        StoreSamples(samples, count);
      }
    } else {
      ScopePendingChunk& pend = DrvLink().ScopePending;
      // Over Ethernet a chunk in sequence carries the position behind its samples. Expecting 100,
      // a chunk of 20 must say 120; if it says 140 it has overtaken its neighbour and is held
      // back.
      const uint16_t advanced = RingWrap(expected + count);
      _OscxVar.DriveReadPos.store(advanced);
      if (!pend.Pending) {
        // A chunk too large for the holding buffer is stored at once even when out of order.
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
        // Continuing the example, the second chunk says 120 while the position advances to 140.
        // The held chunk also says 140, and 120 plus its 20 samples agrees, so the new chunk is
        // stored first and the held one after it.
        if (pend.Position == advanced && RingWrap(pos + pend.Count) == advanced) {
          StoreSamples(samples, count);
          StoreSamples(pend.Samples, pend.Count);
        } else {
          // The two do not fit together: the held chunk is dropped and counting resumes from the
          // position the drive reports.
          _OscxVar.DriveReadPos.store(pos);
          StoreSamples(samples, count);
        }
      }
    }
  }
  // Outside the capture test, so the poll also goes out while no capture is running.
  if ((flags & 0x80) && TerminalRingFree(DrvLink().TerminalRing) > 500) DrvSendPoll();
}

void DrvOnScopeStart(const uint8_t* reply, uint32_t length) {
  // Two header bytes, the ring size and four channel records of eight bytes.
  if (length < 4 + 32) return;
  _OscxVar.DriveRingSize.store(Be16(reply + 2));
  _OscxVar.DriveReadPos.store(0);
  ChannelRecords(reply + 4);
  // Queued data requests still carry a position of the previous capture, so they are removed
  // before the new one begins.
  DrvDropCommand(CMD_SCOPE_DATA);
  DrvLink().ScopePending.Pending = false;
  _OscxVar.DriveReadPos.store(0);
  // Set last: DrvOnScopeData stores nothing until the ring size, position and formats are in
  // place.
  _OscxVar.CaptureRunning.store(1);
}

void DrvOnScopeStop(const uint8_t* reply, uint32_t length) {
  if (length < 2 + 32) return;
  // Refreshes the channel formats; the running flag is not touched here.
  ChannelRecords(reply + 2);
}

// ---------------------------------------------------------------- dumps
void DrvOnReadFlash(const uint8_t* reply, uint32_t length) {
  DumpState& d = DrvLink().FlashDump;
  if (length < 6) return;
  const uint32_t address = Le32(reply + 2);
  // A repeated or stray reply does not match the expected address and is ignored, so no chunk is
  // written twice.
  if (address != d.ExpectedAddress) return;
  // The start address used by DrvFlashDumpStart creates the file; later chunks are appended to it.
  if (address == 0xFFF80000u) {
    CloseDump(d);
    d.File = ComxCreateHomeFile(L"FirmFlash.dat");
    d.Chunks = 0;
  }
  if (!d.File) return;
  // Eight head bytes and at least one data byte are needed. A shorter reply for the expected
  // address ends the dump.
  if (length < 9) {
    CloseDump(d);
    return;
  }
  const uint32_t n = Le16(reply + 6);
  if (n == 0 || 8 + n > length) {
    CloseDump(d);  // a malformed chunk ends the dump
    return;
  }
  ++d.Chunks;
  std::string line;
  char buf[32];
  // One text line per chunk: bytes 1 and 2 at the start address give {{0xFFF80000},{0x01,0x02}},
  // followed by a line break.
  std::snprintf(buf, sizeof buf, "{{0x%08X},{", address);
  line += buf;
  for (uint32_t i = 0; i < n; ++i) {
    std::snprintf(buf, sizeof buf, i ? ",0x%02X" : "0x%02X", reply[8 + i]);
    line += buf;
  }
  line += "}},\r\n";
  if (std::fwrite(line.data(), 1, line.size(), d.File) != line.size()) {
    CloseDump(d);
    return;
  }
  // The next chunk is requested only once this one is written. There is no end address here; the
  // dump runs until a short or empty reply or a failed write.
  d.ExpectedAddress += n;
  DrvReadFlash(d.ExpectedAddress);
}

void DrvOnReadEeprom(const uint8_t* reply, uint32_t length) {
  DumpState& d = DrvLink().EepromDump;
  if (length < 8) return;
  const uint32_t address = Le32(reply + 2);
  if (address != d.ExpectedAddress) return;
  if (address == 0x100000u) {
    CloseDump(d);
    d.File = ComxCreateHomeFile(L"e2pflash.dat");
    d.Chunks = 0;
  }
  if (!d.File) return;
  const uint32_t n = Le16(reply + 6);
  if (n == 0 || 8 + n > length) {
    CloseDump(d);
    return;
  }
  ++d.Chunks;
  // Unlike the flash dump, the bytes are written raw.
  if (std::fwrite(reply + 8, 1, n, d.File) != n) {
    CloseDump(d);
    return;
  }
  d.ExpectedAddress += n;
  // The range 0x100000 to 0x107FFF holds 32768 bytes; past it the file is closed and nothing more
  // is requested.
  if (d.ExpectedAddress > 0x107FFFu) {
    CloseDump(d);
  } else {
    DrvReadEeprom(d.ExpectedAddress);
  }
}

// ---------------------------------------------------------------- text file
void DrvOnFileStream(const uint8_t* reply, uint32_t length) {
  if (length < 3) return;
  DebVxRecord& dbg = _VxCm._DebVx;
  // Byte 2 is 0 for text and 1 for the end of the file; other values are ignored. The file is
  // opened by the first text message, and a failed open is tried again with the next one.
  if (reply[2] == 0) {
    if (!dbg.DebugTextFile) {
      if (dbg.DebugTextPath.empty()) {
        const UnicodeString home = _VxCm.HomeFolder.empty() ? GetAppHomeFolder() : _VxCm.HomeFolder;
        dbg.DebugTextPath = home + L"/datdbx.txt";
      }
      ForceDirectories(ExtractFileDir(dbg.DebugTextPath));
      dbg.DebugTextFile = std::fopen(WideToUtf8(dbg.DebugTextPath).c_str(), "wb");
      if (!dbg.DebugTextFile) return;
    }
    char text[kTextBufferSize];
    const std::size_t n = DecodeDrivePrintf(text, sizeof text, reply + 3, length - 3);
    if (n && std::fwrite(text, 1, n, dbg.DebugTextFile) != n) CloseDriveTextFile();
    // A failed write has just closed the file, hence the second test. Flushing per message makes
    // the text readable while the file is still open.
    if (dbg.DebugTextFile) std::fflush(dbg.DebugTextFile);
  } else if (reply[2] == 1) {
    CloseDriveTextFile();
  }
}

// ---------------------------------------------------------------- polled reads
void DrvOnReadList(const uint8_t* reply, uint32_t length) { ComxOnReadList(Vc2Line(), reply, length); }
void DrvOnReadObject(const uint8_t* reply, uint32_t length) { ComxOnReadObject(Vc2Line(), reply, length); }
