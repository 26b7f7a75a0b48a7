/*
 * Takes the replies that come back from the drive and turns them into shared state.
 * AfeDispatchReply picks a handler from AfeReplyTable by the reply's type code; the handler checks
 * the length, copies the payload into _AFE, DrvLink() or AfeLayer(), and in several cases raises a
 * link flag afterwards. Drive images, status and the polled-read states are changed under
 * _AFE.ImageLock, which is not recursive, so a handler must leave its locked block before calling
 * a helper that locks again. Image read, block write and dictionary dump are chains: handling one
 * reply sends the next request through links/Afecomxtx.cpp, until the data is complete.
 */
#include "links/Afecomxrx.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/VarDescriptor.h"
#include "links/Afecomxtx.h"
#include "links/Drvcomxtx.h"
#include "links/LinkMessage.h"
#include "links/Usbset.h"
#include "platform/sys/Files.h"

namespace {

constexpr uint32_t kImageSize = kVc2ImageSize;
constexpr uint32_t kStatusSize = sizeof(AfeStatusRecord);
constexpr uint32_t kControlTypeOffset = 160;
// Must pick the same key list as AfeReadDictEntry uses, because DumpRow indexes that list on both
// the sending and the receiving side.
constexpr uint8_t kDictSlot = 1;

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// The upper half is widened to unsigned before the shift; shifted as a plain int, a half of 0x8000
// or more would run into the sign bit.
uint32_t Le32(const uint8_t* p) { return static_cast<uint32_t>(Le16(p)) | (static_cast<uint32_t>(Le16(p + 2)) << 16); }

// Takes a status as sent (44 bytes); in the boot loader only its flags and
// tail. Lock held by the caller. False when the reply is too short.
bool ParseStatus(const uint8_t* src, uint32_t n) {
  // Bit 0 of the first byte marks the boot loader, whose status may be as short as one byte;
  // otherwise the full record is required.
  const bool boot = n >= 1 && (src[0] & 0x01);
  if (n < (boot ? 1u : kStatusSize)) return false;
  uint8_t s[kStatusSize] = {};
  std::memcpy(s, src, std::min<uint32_t>(n, kStatusSize));
  // Clears bytes 4 to 39, so in the boot loader just the first four bytes and the last four
  // survive. Bytes a short reply did not bring are already zero from the initialiser.
  if (boot) std::memset(s + 4, 0, 36);
  std::memcpy(&_AFE._AfeApp.Status, s, kStatusSize);
  // Mirrors the flag byte outside the locked record, so that code such as AfeLinkStart can test it
  // without taking ImageLock.
  DrvLink().StatusFlags.store(s[0]);
  return true;
}

// Opens a file for writing in the configured home folder, or in the application's own when none is
// set, and empties a file already there. Returns null when there is no folder or the open fails;
// the caller closes the file.
std::FILE* CreateHomeFile(const wchar_t* name) {
  const UnicodeString home = _VxCm.HomeFolder.empty() ? GetAppHomeFolder() : _VxCm.HomeFolder;
  if (home.empty()) return nullptr;
  ForceDirectories(home);
  return std::fopen(WideToUtf8(home + L"/" + name).c_str(), "wb");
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
        &AfeIgnoreReply, &AfeIgnoreReply, &AfeIgnoreReply, &AfeIgnoreReply,  // 14..17
        &AfeIgnoreReply, &AfeIgnoreReply, &AfeIgnoreReply, &AfeIgnoreReply,  // 18..21
        &AfeIgnoreReply, &AfeIgnoreReply, &AfeIgnoreReply, &AfeIgnoreReply,  // 22..25
        &AfeOnReadFlash,     // 26
        &AfeIgnoreReply,     // 27
        &AfeOnDictEntry,     // 28
        &AfeOnReadEeprom,    // 29
        &AfeOnReadList,      // 30
        &AfeOnReadObject,    // 31
        &AfeIgnoreReply, &AfeIgnoreReply, &AfeIgnoreReply,  // 32..34
    },
    35,
};

// False means no handler ran: null reply, no room for the two header bytes, or a code past the
// table. True only says that a handler was called; it may still have dropped the payload as too
// short or unexpected.
bool AfeDispatchReply(const uint8_t* reply, uint32_t length) {
  if (!reply || length < 2) return false;
  const uint8_t code = AfeMsgType(reply);
  if (code >= AfeReplyTable.Count) return false;
  AfeReplyTable.Handler[code](reply, length);
  return true;
}

void AfeIgnoreReply(const uint8_t*, uint32_t) {}
// A variable write is not tracked after it is queued, so its reply has nothing to update.
void AfeOnWriteVar(const uint8_t*, uint32_t) {}

// ---------------------------------------------------------------- status
void AfeOnStatus(const uint8_t* reply, uint32_t length) {
  if (length < 2) return;
  {
    // The lock ends with this block because AfeReadListOutstanding and the AfeForget functions
    // below take the same mutex; calling them with it held would deadlock.
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    if (!ParseStatus(reply + 2, length - 2)) return;
  }
  // A read whose request the queue lost will get no reply.
  if (AfeReadListOutstanding() && !AfeIsQueued(CMD_READ_LIST)) AfeForgetReadList();
  bool objectOutstanding;
  {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    // Either field being set counts as outstanding, the same test AfeReadObject uses to refuse a
    // second read.
    objectOutstanding = DrvLink().ObjectRead.Item != nullptr || DrvLink().ObjectRead.ExpectedLength != 0;
  }
  if (objectOutstanding && !AfeIsQueued(CMD_READ_OBJECT)) AfeForgetObjectRead();
}

void AfeOnTerminal(const uint8_t* reply, uint32_t length) {
  if (length < 2) return;
  DrvAppendTerminalText(reply + 2, length - 2);
}

// ---------------------------------------------------------------- image read
void AfeOnReadBlock(const uint8_t* reply, uint32_t length) {
  // Collects the image piece by piece in slot 5 and publishes it once whole, so the other slots
  // never receive a half-read image from here. Replies that arrive while no read is active are
  // ignored.
  LinkRecords& l = DrvLink();
  ImageReadState& r = l.ImageRead;
  if (!r.Active) return;
  uint8_t* assembly = _AFE.DriveImage[5];
  if (length >= 6) {
    const uint16_t off = Le16(reply + 2);
    const uint16_t cnt = Le16(reply + 4);
    // The count must lie inside both the reply and the image. The sums are done in 32 bits, so a
    // large offset plus count cannot wrap back into range.
    const bool fits = cnt > 0 && 6u + cnt <= length && static_cast<uint32_t>(off) + cnt <= kImageSize;
    // Only the exact piece asked for is taken. A late or repeated reply fails here and leads to
    // the same request being sent again.
    if (fits && off == r.ExpectedOffset && cnt == r.ExpectedCount) {
      {
        std::lock_guard<std::mutex> lk(_AFE.ImageLock);
        std::memcpy(assembly + off, reply + 6, cnt);
      }
      r.ExpectedOffset = static_cast<uint16_t>(off + cnt);
      if (r.ExpectedOffset >= kImageSize) {
        r.Active = false;
        {
          std::lock_guard<std::mutex> lk(_AFE.ImageLock);
          // An image whose first version byte is zero gets the program's own data version in both
          // bytes.
          if (assembly[2] == 0) {
            assembly[2] = ProgramDataVersion[0];
            assembly[3] = ProgramDataVersion[1];
          }
          // Values 0 to 8 are kept; a larger one becomes 0 before the image is copied to the other
          // slots.
          if (assembly[kControlTypeOffset] > 8) assembly[kControlTypeOffset] = 0;
          std::memcpy(_AFE.DriveImage[0], assembly, kImageSize);
          std::memcpy(_AFE.DriveImage[2], assembly, kImageSize);
          std::memcpy(_AFE.DriveImage[4], assembly, kImageSize);
        }
        // Signals go out after the copies are finished and the lock is released, so whoever sees
        // the flag finds the complete image.
        l.PageRefreshMark.store(255);
        LinkFlagSet(1, LF1_IMAGE_READ);
        l.ImageReadMark.store(static_cast<uint16_t>(DrvQueueCount() + 1));
        return;
      }
      // Asks for all that remains; AfeReadImage cuts this to 1017 through its reference parameter.
      // After a first piece of 1017 bytes the offset is 1017 and the count is the image size less
      // 1017, cut again if needed.
      r.ExpectedCount = static_cast<uint16_t>(kImageSize - r.ExpectedOffset);
    }
  }
  // Reached both after an accepted piece with more to come and after a rejected reply; in the
  // second case offset and count are unchanged, which makes it a retry.
  AfeReadImage(r.ExpectedOffset, r.ExpectedCount);
}

// ---------------------------------------------------------------- alarm log
void AfeOnAlarmLog(const uint8_t* reply, uint32_t length) {
  // Two header bytes plus the 17 log bytes, which replace bytes 4 to 20 of images 0 and 2.
  if (length < 19) return;
  {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    std::memcpy(_AFE.DriveImage[0] + 4, reply + 2, 17);
    std::memcpy(_AFE.DriveImage[2] + 4, reply + 2, 17);
  }
  LinkFlagSet(1, LF1_ALARM_LOG);
}

// ---------------------------------------------------------------- block write
void AfeOnWriteBlock(const uint8_t*, uint32_t) {
  TransferDescriptor& t = _AFE.Transfer;
  // A non-zero ChunkLength means a chunk is waiting for its reply. Clearing it below makes a
  // repeated reply harmless to the offset, since it stops here.
  if (t.ChunkLength == 0 || t.Done.load()) return;
  t.CurrentOffset += t.ChunkLength;
  t.ChunkLength = 0;
  // For 1200 bytes, the first reply moves the offset on by 1014, and 1014 < 1200 sends the other
  // 186; the second reply reaches 1200 and marks the transfer done.
  if (t.CurrentOffset - t.StartOffset < t.TotalLength) {
    AfeWriteBlockChunk(t);
  } else {
    t.Done.store(1);
  }
}

// ---------------------------------------------------------------- result blocks
void AfeOnRequestBlock(const uint8_t* reply, uint32_t length) {
  // The reply holds two header bytes, the block code, a full status record and then the block
  // itself, whose layout depends on the code.
  if (length < 3) return;
  const uint8_t code = reply[2];
  uint8_t flag = 0;
  {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    if (!ParseStatus(reply + 3, std::min<uint32_t>(length - 3, kStatusSize))) return;
    if (_AFE._AfeApp.Status.Bytes[0] & 0x01) return;  // the loader reports its status only
    // Keeps the subtraction two lines down from wrapping below zero.
    if (length < 3 + kStatusSize) return;
    const uint8_t* p = reply + 3 + kStatusSize;
    const uint32_t n = length - 3 - kStatusSize;
    AfeLayerRecord& a = AfeLayer();
    switch (code) {
      case 1:
        if (n >= 4) {
          std::memcpy(a.ResultBlock1, p, 4);
          _AFE.Transfer.Progress.store(Le16(p + 2));
          flag = LF1_BLOCK1;
        }
        break;
      case 2:
        if (n >= 2) std::memcpy(a.I2t, p, 2);
        break;
      case 3:
      case 4: {
        if (n < 1) break;
        // The first byte gives the text length, cut to 32. A length byte of 40 therefore copies 32
        // characters and needs at least 33 bytes here; with fewer, the old text stays.
        const uint32_t k = std::min<uint32_t>(p[0], 32);
        if (n < 1 + k) break;
        char* dst = code == 3 ? a.CanText1 : a.CanText2;
        std::memset(dst, 0, 32);
        std::memcpy(dst, p + 1, k);
        break;
      }
      case 5:
        if (n >= 8) std::memcpy(a.CanRecord, p, 8);
        break;
      case 7:
        if (n >= 19) {
          std::memcpy(a.PhaseCalState, p, 3);
          std::memcpy(a.PhaseCalResult, p + 3, 16);
          flag = LF1_RESULT_BLOCK;
        }
        break;
      default:
        break;
    }
  }
  // Raised after the lock is released and the data is in place. Codes 2 to 5 update their fields
  // without a flag.
  if (flag) LinkFlagSet(1, flag);
}

// ---------------------------------------------------------------- identity
void AfeOnConnect(const uint8_t* reply, uint32_t length) {
  // The last byte needed is the board code at index 58, after the header and the identity record.
  if (length < 59) return;
  LinkRecords& l = DrvLink();
  DriveIdentity id;
  std::memcpy(&id, reply + 2, sizeof id);
  const uint8_t board = reply[58];

  CanIdentityRecord ident = {};
  ident.DeviceCode = id.DeviceCode;
  ident.HardwareVersion = id.HardwareVersion;
  for (std::size_t i = 0; i < sizeof ident.Name && i < sizeof id.Name && id.Name[i]; ++i) ident.Name[i] = id.Name[i];
  // Minor and build are padded to two digits: 3, 5 and 12 give "Software Vers: 3.05.12".
  std::snprintf(ident.VersionText, sizeof ident.VersionText, "Software Vers: %u.%02u.%02u", id.FwMajor, id.FwMinor,
                id.FwBuild);
  if (id.DeviceCode == kDevCodeAfe) l.DriveSizeFamily.store(DRIVE_SIZE_FAMILY_AFE);

  {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    l.Identity = id;
    AfeLayerRecord& a = AfeLayer();
    // The whole identity record is replaced below, so the parts this reply does not carry are
    // first brought over from the old one.
    std::memcpy(ident.Text1, a.Identity.Text1, sizeof ident.Text1);
    std::memcpy(ident.Text2, a.Identity.Text2, sizeof ident.Text2);
    std::memcpy(ident.Record, a.Identity.Record, sizeof ident.Record);
    a.Identity = ident;
    uint8_t& flags = _AFE._AfeApp.Status.Bytes[0];
    // Takes over bit 0 alone and keeps the other status bits: 0x86 with bit 0 set in the identity
    // becomes 0x87.
    flags = static_cast<uint8_t>((flags & ~0x01) | (id.Flags & 0x01));
    l.StatusFlags.store(flags);
  }
  l.IdentityFlags.store(id.Flags);
  l.FieldbusBoardCode.store(board);

  // Accepted only outside the boot loader, in link mode 1 and with a major version equal to
  // ProgramDataVersion[0]. Failing any of these clears the compatible flag and files the mismatch
  // request, while LF0_IDENTITY_OK stays as it was.
  if (!(id.Flags & IDF_BOOT_LOADER) && l.LinkMode.load() == 1 && id.FwMajor == ProgramDataVersion[0]) {
    LinkFlagSet(0, LF0_FW_COMPATIBLE | LF0_IDENTITY_OK);
  } else {
    LinkFlagClear(0, LF0_FW_COMPATIBLE);
    l.LinkRequest.fetch_or(LREQ_FW_MISMATCH);
  }
  // Set last and on both paths: AfeLinkStart waits for it, and by then the verdict above is
  // already in the flags.
  LinkFlagSet(0, LF0_IDENTITY_FRESH);
}

// ---------------------------------------------------------------- shared with VC2
void AfeOnScopeData(const uint8_t* reply, uint32_t length) { DrvOnScopeData(reply, length); }
void AfeOnScopeStart(const uint8_t* reply, uint32_t length) { DrvOnScopeStart(reply, length); }
void AfeOnScopeStop(const uint8_t* reply, uint32_t length) { DrvOnScopeStop(reply, length); }
void AfeOnReadFlash(const uint8_t* reply, uint32_t length) { DrvOnReadFlash(reply, length); }
void AfeOnReadEeprom(const uint8_t* reply, uint32_t length) { DrvOnReadEeprom(reply, length); }

// ---------------------------------------------------------------- polled reads
void AfeOnReadList(const uint8_t* reply, uint32_t length) {
  // Held for the whole handler, so that AfeForgetReadsOf cannot withdraw the items halfway through
  // the copying. Once that call returns for a list, nothing is written through its readBack
  // pointers here.
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  ReadListState& rl = DrvLink().ReadList;
  if (rl.Items && rl.Count && length >= 6) {
    const uint32_t bitmap = Le32(reply + 2);
    // In mode 1 AfeReadList sent two entries for a four-byte item, so such an item also takes up
    // two bits of the bitmap.
    const bool pairs = ((rl.Header >> 6) & 7) == 1;
    // First pass measures, second copies: a reply too short for its bitmap
    // changes nothing.
    auto walk = [&](bool copy) {
      uint32_t pos = 6;
      uint32_t j = 0;
      for (uint16_t i = 0; i < rl.Count; ++i) {
        const WatchItem& it = rl.Items[i];
        const uint32_t size = VarSize(it.attr);
        const uint32_t bytes = std::min<uint32_t>(size, 4);
        // Values are packed, present only where the bit is set. Sizes 2, 4, 2 in pair mode use
        // bits 0, 1 and 3; bitmap 0x0B puts the values at 6, 8 and 12 and ends at 14.
        if (j < 32 && ((bitmap >> j) & 1u)) {
          if (copy && it.readBack) std::memcpy(it.readBack, reply + pos, bytes);
          pos += bytes;
        }
        if (pairs && size == 4) ++j;
        ++j;
      }
      return pos;
    };
    if (walk(false) <= length) walk(true);
  }
  // Cleared even when the reply was unusable, because AfeReadList refuses a new read while this
  // state is set.
  rl = ReadListState{};
}

void AfeOnReadObject(const uint8_t* reply, uint32_t length) {
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  ObjectReadState& o = DrvLink().ObjectRead;
  // The length in the reply must equal the one requested, so readBack receives the full object or
  // nothing.
  if (o.Item && o.ExpectedLength && length >= 4 && Le16(reply + 2) == o.ExpectedLength &&
      4u + o.ExpectedLength <= length && o.Item->readBack) {
    std::memcpy(o.Item->readBack, reply + 4, o.ExpectedLength);
  }
  o = ObjectReadState{};
}

// ---------------------------------------------------------------- dictionary dump
void AfeOnDictEntry(const uint8_t* reply, uint32_t length) {
  AfeLayerRecord& a = AfeLayer();
  const std::vector<VarKeyEntry>& keys = AfeIndex().keys[kDictSlot];
  // Also ignores replies after the dump has ended, since DumpRow then equals the number of keys.
  if (length < 3 || a.DumpRow >= keys.size()) return;
  if (!a.DumpFile) a.DumpFile = CreateHomeFile(L"DebCanDiz.dat");
  if (!a.DumpFile) {
    a.DumpRow = static_cast<uint32_t>(keys.size());  // no file: the dump ends
    return;
  }
  const VarKeyEntry& k = keys[a.DumpRow];
  const VarDescriptor* row = DevRow(&AfeVariableTable, k.row);
  std::FILE* f = a.DumpFile;
  if (row) {
    const uint32_t index = k.key & 0xFFFF;
    if (!(reply[2] & 0x01)) {
      std::fprintf(f, "\n%u)Idx: 0x%04X,Sub: %2u;Datax NotFound\n\n", static_cast<unsigned>(k.row), index,
                   static_cast<unsigned>(k.sub));
    } else {
      // The drive's entry and name; what a short reply lacks reads as 0.
      uint8_t e[140] = {};
      std::memcpy(e, reply + 3, std::min<uint32_t>(length - 3, sizeof e));
      char driveName[101] = {};
      std::memcpy(driveName, e + 40, 100);
      // One byte packs four attributes: bits 0-1 type, 2 writable, 3-4 mapping, 5-7 size. For
      // example 0x54 gives type 0, writable 1, mapping 2 and size 2.
      const uint8_t at = e[36];
      const unsigned dType = at & 3, dWr = (at >> 2) & 1, dMap = (at >> 3) & 3, dSz = (at >> 5) & 7;
      const unsigned dDataType = e[9];
      const uint32_t dMax = Le32(e + 16), dMin = Le32(e + 20);
      const unsigned dIdx = Le16(e + 2), dSub = e[8];

      const unsigned pType = VarKind(row->attr), pSz = VarSize(row->attr), pWr = VarWritable(row->attr) ? 1 : 0,
                     pMap = VarPdo(row->attr), pDataType = row->type;
      std::string pName;
      if (row->names && row->names[1]) pName = WideToUtf8(row->names[1]);

      // A 1 marks a difference, not a match; the first line written for the row prints these eight
      // values in this order.
      const unsigned diff[8] = {dType != pType,         dSz != pSz,       dWr != pWr,       dMap != pMap,
                                dDataType != pDataType, dMax != row->max, dMin != row->min, pName != driveName};
      bool any = false;
      for (unsigned d : diff) any = any || d;
      std::fprintf(f,
                   "\n%u)Idx: 0x%04X,Sub: %2u;Datax: %s;\ntype: %1u;Sz: %1u;WR: %1u;Map: %1u;DType: %1u;Max: "
                   "%1u;Min: %1u;nome: %1u\n",
                   static_cast<unsigned>(k.row), index, static_cast<unsigned>(k.sub),
                   any ? "<<<<< Data-Diff >>>>>" : "OK", diff[0], diff[1], diff[2], diff[3], diff[4], diff[5],
                   diff[6], diff[7]);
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
    // Flushed row by row, so the finished rows are in the file even if the dump stops early.
    std::fflush(f);
    a.DumpRows.fetch_add(1);
  }
  // Advances even when the key has no table row, which is then neither written nor counted in
  // DumpRows.
  ++a.DumpRow;
  if (a.DumpRow < keys.size()) {
    AfeReadDictEntry();
  } else if (a.DumpFile) {
    std::fclose(a.DumpFile);
    a.DumpFile = nullptr;
  }
}

// Gives the lowest set bit among 0 to 21, with 0x80 added where the mask has a 1: 0x0006 gives
// 0x81, while bit 14 alone gives plain 14. Bit 0 gives 0x80, so 0 is left to mean an empty word.
// If only bits above 21 are set, the result is 22.
uint8_t AfeFirstAlarmCode(uint32_t word) {
  if (word == 0) return 0;
  for (unsigned i = 0; i < 22; ++i) {
    if (word & (1u << i)) return static_cast<uint8_t>((0x273FFFu >> i) & 1u ? (i | 0x80) : i);
  }
  return 22;
}
