/*
 * Decodes the AFE drive's replies and stores what they carry for the rest of the program. The
 * status, result-block and identity handlers parse a reply into locals, write the shared records
 * under _AFE.ImageLock, and raise their link flags once the lock is released. Many other handlers
 * only pass AfeLine() to the shared Comx steps, which do the work on this line's records. The
 * first status byte is held twice, in the status record and in the link's StatusFlags, and both
 * copies change under the same lock. The dictionary dump is driven by its own replies: a handled
 * row asks for the next one through AfeReadDictEntry until the key list ends.
 */
#include "links/msg/Afecomxrx.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "core/ByteCursor.h"
#include "core/DevDict.h"
#include "core/DevUserDict.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/VarDescriptor.h"
#include "links/msg/Afecomxtx.h"
#include "links/msg/Comxline.h"
#include "links/msg/DeviceCodes.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "platform/sys/Files.h"

using comx::Le16;
using comx::Le32;

namespace {

constexpr uint32_t kStatusSize = sizeof(AfeStatusRecord);
// Must stay equal to the slot AfeReadDictEntry uses: DumpRow indexes the same key list when a row
// is requested and when its reply is handled.
constexpr uint8_t kDictSlot = 1;

// Reads a status as sent (44 bytes; from the boot loader only its flags
// and tail, what is missing reading as 0) into `out`. A status cut short
// fails the cursor.
void ReadStatus(ByteCursor& c, AfeStatusRecord& out) {
  // Looks at the flag byte through a copy of the cursor, because bit 0 decides how much the real
  // cursor must deliver.
  ByteCursor peek = c;
  const bool boot = peek.u8() & 0x01;
  uint8_t s[kStatusSize] = {};
  const std::size_t needed = boot ? 1 : kStatusSize;
  c.copy(s, needed);
  if (boot) c.copy(s + 1, std::min<std::size_t>(c.remaining(), kStatusSize - 1));
  // Of a boot loader status only bytes 0..3 and 40..43 are kept. With 10 bytes sent, s[0..9] are
  // filled, s[4..39] cleared again, and the tail stays 0.
  if (boot) std::memset(s + 4, 0, 36);
  std::memcpy(&out, s, kStatusSize);
}

}  // namespace

// ---------------------------------------------------------------- dispatch
const AfeReplyTableRecord AfeReplyTable = {
    {
        &AfeOnStatus,        // 0
        &AfeOnTerminal,      // 1
        &AfeIgnoreReply,     // 2: the firmware download has its own cycle
        &AfeOnReadBlock,     // 3
        &AfeOnWriteVar,      // 4
        &AfeOnAlarmLog,      // 5
        &AfeOnWriteBlock,    // 6
        &AfeOnRequestBlock,  // 7
        &AfeIgnoreReply,     // 8
        &AfeIgnoreReply,     // 9
        &AfeOnConnect,       // 10
        &AfeOnScopeData,     // 11
        &AfeOnScopeStart,    // 12
        &AfeOnScopeStop,     // 13
        &AfeIgnoreReply,    &AfeIgnoreReply, &AfeIgnoreReply, &AfeIgnoreReply,  // 14..17
        &AfeIgnoreReply,    &AfeIgnoreReply, &AfeIgnoreReply, &AfeIgnoreReply,  // 18..21
        &AfeIgnoreReply,    &AfeIgnoreReply, &AfeIgnoreReply, &AfeIgnoreReply,  // 22..25
        &AfeOnReadFlash,     // 26
        &AfeIgnoreReply,     // 27
        &AfeOnDictEntry,     // 28
        &AfeOnReadEeprom,    // 29
        &AfeOnReadList,      // 30
        &AfeOnReadObject,    // 31
        &AfeIgnoreReply,    &AfeIgnoreReply, &AfeIgnoreReply,  // 32..34
    },
    35,
};

bool AfeDispatchReply(const uint8_t* reply, uint32_t length) {
  return ComxDispatchReply(AfeReplyTable.Handler, AfeReplyTable.Count, reply, length);
}

void AfeIgnoreReply(const uint8_t*, uint32_t) {}
void AfeOnWriteVar(const uint8_t*, uint32_t) {}

// ---------------------------------------------------------------- status
void AfeOnStatus(const uint8_t* reply, uint32_t length) {
  ByteCursor c(reply, length);
  c.skip(2);
  AfeStatusRecord status;
  ReadStatus(c, status);
  // Checked before the lock is taken, so a short status leaves the previous one in place.
  if (!ReadWhole(c, _AFE.Replies.Short)) return;
  {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    _AFE._AfeApp.Status = status;
    DrvLink().StatusFlags.store(status.Bytes[0]);
  }
  // Runs after the lock's scope has ended: AfeLine() hands over the same ImageLock, and a
  // std::mutex must not be locked twice by one thread.
  ComxForgetLostReads(AfeLine());
}

void AfeOnTerminal(const uint8_t* reply, uint32_t length) {
  ByteCursor c(reply, length);
  c.skip(2);
  if (!ReadWhole(c, _AFE.Replies.Short)) return;
  const std::span<const uint8_t> text = c.rest();
  DrvAppendTerminalText(text.data(), static_cast<uint32_t>(text.size()));
}

// ---------------------------------------------------------------- image read
void AfeOnReadBlock(const uint8_t* reply, uint32_t length) { ComxOnReadBlock(AfeLine(), reply, length); }

// ---------------------------------------------------------------- alarm log
void AfeOnAlarmLog(const uint8_t* reply, uint32_t length) { ComxOnAlarmLog(AfeLine(), reply, length); }

// ---------------------------------------------------------------- block write
void AfeOnWriteBlock(const uint8_t*, uint32_t) { ComxOnWriteBlock(AfeLine()); }

// ---------------------------------------------------------------- result blocks
void AfeOnRequestBlock(const uint8_t* reply, uint32_t length) {
  // Layout: two header bytes, the block code at [2], the status from [3], then the block. After a
  // full 44-byte status the block starts at [47].
  ByteCursor c(reply, length);
  c.skip(2);
  const uint8_t code = c.u8();
  AfeStatusRecord status;
  ReadStatus(c, status);
  const bool boot = c.ok() && (status.Bytes[0] & 0x01);
  // The block, read whole before anything is written; the loader reports
  // its status only.
  std::span<const uint8_t> data;
  std::span<const uint8_t> text;
  if (c.ok() && !boot) {
    switch (code) {
      case 1: data = c.bytes(4); break;
      case 2: data = c.bytes(2); break;
      case 3:
      // A text comes with its length byte first. The length is capped at 32, the size of the
      // destination area: a length of 40 takes 32 bytes.
      case 4: text = c.bytes(std::min<uint32_t>(c.u8(), 32)); break;
      case 5: data = c.bytes(8); break;
      case 7: data = c.bytes(19); break;
      default: break;
    }
  }
  if (!ReadWhole(c, _AFE.Replies.Short)) return;
  uint8_t flag = 0;
  {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    _AFE._AfeApp.Status = status;
    DrvLink().StatusFlags.store(status.Bytes[0]);
    AfeLayerRecord& a = AfeLayer();
    if (!boot) {
      switch (code) {
        case 1:
          std::memcpy(a.ResultBlock1, data.data(), 4);
          // The block's last two bytes, low byte first, are also the transfer progress: 2C 01
          // gives 300.
          _AFE.Transfer.Progress.store(Le16(data.data() + 2));
          flag = LF1_BLOCK1;
          break;
        case 2: std::memcpy(a.I2t, data.data(), 2); break;
        case 3:
        case 4: {
          char* dst = code == 3 ? a.CanText1 : a.CanText2;
          // Cleared first so that a shorter text leaves no tail of the previous one. A text of the
          // full 32 bytes has no terminating zero within them.
          std::memset(dst, 0, 32);
          std::memcpy(dst, text.data(), text.size());
          break;
        }
        case 5: std::memcpy(a.CanRecord, data.data(), 8); break;
        case 7:
          std::memcpy(a.PhaseCalState, data.data(), 3);
          std::memcpy(a.PhaseCalResult, data.data() + 3, 16);
          flag = LF1_RESULT_BLOCK;
          break;
        default: break;
      }
    }
  }
  // Raised only after the block is stored, so code that sees the flag finds the new data. Codes 2
  // to 5 raise none.
  if (flag) LinkFlagSet(1, flag);
}

// ---------------------------------------------------------------- identity
void AfeOnConnect(const uint8_t* reply, uint32_t length) {
  ByteCursor c(reply, length);
  c.skip(2);
  DriveIdentity id;
  c.copy(&id, sizeof id);
  const uint8_t board = c.u8();
  if (!ReadWhole(c, _AFE.Replies.Short)) return;
  LinkRecords& l = DrvLink();

  if (id.DeviceCode == kDevCodeAfe) l.DriveSizeFamily.store(DRIVE_SIZE_FAMILY_AFE);

  {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    // Compared before the stored identity is overwritten: another device code or hardware version
    // sets bit 0x08 of the flash image flags.
    if (l.Identity.DeviceCode != id.DeviceCode || l.Identity.HardwareVersion != id.HardwareVersion)
      _VxCm._DrvAfeCm._Comx._ComCtrl.UsbFlshDat.FlashImageFlags.fetch_or(0x08);
    l.Identity = id;
    // The identity texts and record of the result blocks stay.
    ComxIdentityCopy(AfeLayer().Identity, id);
    uint8_t& flags = _AFE._AfeApp.Status.Bytes[0];
    // Takes over only bit 0 from the identity and keeps the other status bits: 0x86 with bit 0 set
    // in id.Flags becomes 0x87.
    flags = static_cast<uint8_t>((flags & ~0x01) | (id.Flags & 0x01));
    l.StatusFlags.store(flags);
  }
  l.IdentityFlags.store(id.Flags);
  l.FieldbusBoardCode.store(board);

  // The firmware counts as compatible only outside the boot loader, with link mode 1 and a
  // firmware major equal to this line's data version. Otherwise a mismatch request is posted.
  if (!(id.Flags & IDF_BOOT_LOADER) && l.LinkMode.load() == 1 && id.FwMajor == AfeLine().dataVersion[0]) {
    LinkFlagSet(0, LF0_FW_COMPATIBLE | LF0_IDENTITY_OK);
  } else {
    LinkFlagClear(0, LF0_FW_COMPATIBLE);
    l.LinkRequest.fetch_or(LREQ_FW_MISMATCH);
  }
  // Set last and in both cases, so the compatibility result is already in place when the identity
  // shows as fresh.
  LinkFlagSet(0, LF0_IDENTITY_FRESH);
}

// ---------------------------------------------------------------- shared with VC2
void AfeOnScopeData(const uint8_t* reply, uint32_t length) { ComxOnScopeData(AfeLine(), reply, length); }
void AfeOnScopeStart(const uint8_t* reply, uint32_t length) { ComxOnScopeStart(AfeLine(), reply, length); }
void AfeOnScopeStop(const uint8_t* reply, uint32_t length) { ComxOnScopeStop(AfeLine(), reply, length); }
void AfeOnReadFlash(const uint8_t* reply, uint32_t length) { ComxOnReadFlash(AfeLine(), reply, length); }
void AfeOnReadEeprom(const uint8_t* reply, uint32_t length) { ComxOnReadEeprom(AfeLine(), reply, length); }

// ---------------------------------------------------------------- polled reads
void AfeOnReadList(const uint8_t* reply, uint32_t length) { ComxOnReadList(AfeLine(), reply, length); }
void AfeOnReadObject(const uint8_t* reply, uint32_t length) { ComxOnReadObject(AfeLine(), reply, length); }

// ---------------------------------------------------------------- dictionary dump
void AfeOnDictEntry(const uint8_t* reply, uint32_t length) {
  AfeLayerRecord& a = AfeLayer();
  const std::vector<VarKeyEntry>& keys = AfeIndex().keys[kDictSlot];
  // A reply that arrives after the last row, or after the dump was given up, is dropped here.
  if (a.DumpRow >= keys.size()) return;
  // [2] flags (bit 0: the drive has the entry), then its 40-byte entry and
  // its name (up to 100 bytes; what the reply lacks of the name reads as 0).
  ByteCursor c(reply, length);
  c.skip(2);
  const uint8_t found = c.u8() & 0x01;
  uint8_t e[140] = {};
  if (found) {
    c.copy(e, 40);
    c.copy(e + 40, std::min<std::size_t>(c.remaining(), 100));
  }
  if (!ReadWhole(c, _AFE.Replies.Short)) {
    AfeReadDictEntry();  // the same row again
    return;
  }
  if (!a.DumpFile) a.DumpFile = ComxCreateHomeFile(L"DebCanDiz.dat");
  if (!a.DumpFile) {
    // With DumpRow at the end of the list, AfeReadDictEntry asks for nothing more and later
    // replies are dropped by the check at the top.
    a.DumpRow = static_cast<uint32_t>(keys.size());  // no file: the dump ends
    return;
  }
  const VarKeyEntry& k = keys[a.DumpRow];
  const VarDescriptor* row = DevRow(&AfeMainTableInUse(), k.row);
  std::FILE* f = a.DumpFile;
  // A key without a descriptor in the table in use is passed over: nothing is written or counted,
  // but the dump still moves on.
  if (row) {
    const uint32_t index = k.key & 0xFFFF;
    if (!found) {
      std::fprintf(f, "\n%u)Idx: 0x%04X,Sub: %2u;Datax NotFound\n\n", static_cast<unsigned>(k.row), index,
                   static_cast<unsigned>(k.sub));
    } else {
      // One byte more than the longest name, so the copied name is always terminated.
      char driveName[101] = {};
      std::memcpy(driveName, e + 40, 100);
      const uint8_t at = e[36];
      // Unpacks the drive's attribute byte: bits 0-1 type, 2 writable, 3-4 mapping, 5-7 size. 0x6D
      // gives type 1, writable 1, mapping 1, size 3.
      const unsigned dType = at & 3, dWr = (at >> 2) & 1, dMap = (at >> 3) & 3, dSz = (at >> 5) & 7;
      const unsigned dDataType = e[9];
      const uint32_t dMax = Le32(e + 16), dMin = Le32(e + 20);
      const unsigned dIdx = Le16(e + 2), dSub = e[8];

      const unsigned pType = VarKind(row->attr), pSz = VarSize(row->attr), pWr = VarWritable(row->attr) ? 1 : 0,
                     pMap = VarPdo(row->attr), pDataType = row->type;
      std::string pName;
      // Without a name in the table pName stays empty, which counts as a difference unless the
      // drive's name is empty too.
      if (row->names && row->names[1]) pName = WideToUtf8(row->names[1]);

      // 1 marks a field that differs, in the order the first report line prints them. The drive's
      // index and sub-index are printed below but not compared.
      const unsigned diff[8] = {dType != pType,         dSz != pSz,       dWr != pWr,       dMap != pMap,
                                dDataType != pDataType, dMax != row->max, dMin != row->min, pName != driveName};
      bool any = false;
      for (unsigned d : diff) any = any || d;
      std::fprintf(f,
                   "\n%u)Idx: 0x%04X,Sub: %2u;Datax: %s;\ntype: %1u;Sz: %1u;WR: %1u;Map: %1u;DType: %1u;Max: "
                   "%1u;Min: %1u;nome: %1u\n",
                   static_cast<unsigned>(k.row), index, static_cast<unsigned>(k.sub),
                   any ? "<<<<< Data-Diff >>>>>" : "OK", diff[0], diff[1], diff[2], diff[3], diff[4], diff[5], diff[6],
                   diff[7]);
      std::fprintf(f,
                   "Clp-Idx: 0x%04X,Sub: %2u;type: %1u;Sz: %2u;WR: %1u;Map: %2u;DType: %2u;Max: 0x%08X;Min: "
                   "0x%08X;nome: %-s\n",
                   index, static_cast<unsigned>(k.sub), pType, pSz, pWr, pMap, pDataType, row->max, row->min,
                   pName.c_str());
      std::fprintf(f,
                   "Drv-Idx: 0x%04X,Sub: %2u;type: %1u;Sz: %2u;WR: %1u;Map: %2u;DType: %2u;Max: 0x%08X;Min: "
                   "0x%08X;nome: %-s\n",
                   dIdx, dSub, dType, dSz, dWr, dMap, dDataType, dMax, dMin, driveName);
    }
    // Flushed row by row, so the rows reported so far are out of the stdio buffer while the dump
    // waits for the next reply.
    std::fflush(f);
    // Counts the rows reported, while DumpRow is the position in the key list; skipped keys make
    // the two differ.
    a.DumpRows.fetch_add(1);
  }
  ++a.DumpRow;
  if (a.DumpRow < keys.size()) {
    AfeReadDictEntry();
  } else if (a.DumpFile) {
    std::fclose(a.DumpFile);
    // Must be nulled with the close: DictDumpReset closes any file still set here.
    a.DumpFile = nullptr;
  }
}

uint8_t AfeFirstAlarmCode(uint32_t word) {
  if (word == 0) return 0;
  for (unsigned i = 0; i < 22; ++i) {
    // The mask has bits 0..13, 16..18 and 21. Word 0x0008 gives 0x83, word 0x4000 gives 14, and
    // bit 0 gives 0x80, which keeps it apart from the 0 of no alarm.
    if (word & (1u << i)) return static_cast<uint8_t>((0x273FFFu >> i) & 1u ? (i | 0x80) : i);
  }
  return 22;
}
