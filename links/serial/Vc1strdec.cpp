#include "links/serial/Vc1strdec.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "core/Brand.h"
#include "core/ByteCursor.h"
#include "core/CaptureRing.h"
#include "core/DevWatch.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "links/msg/DrivePrintf.h"
#include "links/msg/ImageHandoff.h"
#include "links/msg/LinkMessage.h"
#include "links/serial/sercom.h"

namespace {

Vc1LinkState& L() { return _VC1.Link; }

using byteorder::Be16;
using byteorder::Be32;

// The payload of a checked frame: behind length and command, before the
// two check bytes.
ByteCursor Payload(const uint8_t* frame, uint16_t length) {
  return length >= 4 ? ByteCursor(frame + 2, length - 4u) : ByteCursor(nullptr, 0);
}

// Ends a handler's reading; a refused reply counts as short on the line.
bool Whole(const ByteCursor& c) { return ReadWhole(c, _VC1.Replies.Short); }
uint16_t Raw16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

}  // namespace

// ================================================================== status
Vc1StatusRecord Vc1DecodeStatus(const uint8_t* b, uint16_t firmwareVersion) {
  Vc1StatusRecord s{};
  s.Flags = Be16(b);
  if (s.Flags & VC1_ST_BOOT_LOADER) return s;  // only the flags in the boot loader
  s.Word2 = Raw16(b + 2);
  s.AlarmWord = Be32(b + 4);
  if (firmwareVersion < 0x0309) {
    s.LastWord = Raw16(b + 8);
    s.ValueA = Be16(b + 10);
    s.ValueB = Be16(b + 12);
    s.ValueC = static_cast<int16_t>(Be16(b + 14));
  } else {
    s.ValueA = Be16(b + 8);
    s.ValueB = Be16(b + 10);
    s.ValueC = static_cast<int32_t>(Be32(b + 12));
    s.LastWord = Raw16(b + 26);
  }
  for (int i = 0; i < 5; ++i) s.ValueDH[i] = Be16(b + 16 + 2 * i);
  return s;
}

void Vc1StoreStatus(const uint8_t* block) {
  const Vc1StatusRecord s = Vc1DecodeStatus(block, L().FirmwareVersion.load());
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  _VC1.Status = s;
  L().StatusFlags.store(s.Flags);
}

bool Vc1OnStatus(const uint8_t* frame, uint16_t length) {
  const uint16_t statusLength = L().StatusLength.load() ? std::min<uint16_t>(L().StatusLength.load(), 28) : 28;
  ByteCursor c = Payload(frame, length);
  // From the boot loader only the flags count.
  ByteCursor peek = c;
  const bool boot = peek.be16() & VC1_ST_BOOT_LOADER;
  uint8_t block[28] = {};
  c.copy(block, boot ? 2 : statusLength);
  if (boot && statusLength > 2) c.copy(block + 2, std::min<std::size_t>(c.remaining(), statusLength - 2u));
  if (!Whole(c)) return false;
  Vc1StoreStatus(block);
  Vc1ForgetLostRangeBlocks();
  return true;
}

// ================================================================== identity
bool Vc1OnIdentity(const uint8_t* frame, uint16_t length) {
  Vc1LinkState& l = L();
  ByteCursor c = Payload(frame, length);
  uint8_t raw[52];
  c.copy(raw, sizeof raw);
  if (!Whole(c)) return false;
  Vc1Identity id;
  std::memcpy(&id, raw, sizeof id);
  id.Word0 = Be32(raw);
  id.DeviceCode = Be32(raw + 4);
  id.Word2 = Be32(raw + 8);
  id.Flags = Be16(raw + 14);
  id.Name[31] = 0;
  const uint16_t version = static_cast<uint16_t>(raw[12] * 256 + raw[13]);
  const bool boot = (id.Flags & 0x0001) != 0;
  {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    l.Identity = id;
    std::memset(l.DriveName, 0, sizeof l.DriveName);
    std::memcpy(l.DriveName, id.Name, std::min<std::size_t>(std::strlen(id.Name), 31));
    if (boot) {
      l.BootLoaderVersion[0].store(raw[12]);
      l.BootLoaderVersion[1].store(raw[13]);
    } else {
      std::snprintf(l.VersionText, sizeof l.VersionText, "Software Vers: %u.%02u", raw[12], raw[13]);
    }
    _VC1.Status.Flags = static_cast<uint16_t>(boot ? (_VC1.Status.Flags | VC1_ST_BOOT_LOADER)
                                                   : (_VC1.Status.Flags & ~VC1_ST_BOOT_LOADER));
    l.StatusFlags.store(_VC1.Status.Flags);
  }
  l.FirmwareVersion.store(version);
  l.DeviceCode.store(id.DeviceCode);
  l.IdentityWord2.store(id.Word2);
  // The firmware window shows the drive's identity again (image flag bit 3).
  if (id.DeviceCode == 787544) {
    l.DriveSizeTable.store(1);
    if (id.Flags & 0x0003) {
      l.LineFlags.fetch_or(VC1_LINE_IDENTITY);
      _VC1.Vc1FlashData.ImageFlags.fetch_or(0x08);
    }
  } else {
    l.DriveSizeTable.store(0);
    l.LineFlags.fetch_or(VC1_LINE_IDENTITY);
    _VC1.Vc1FlashData.ImageFlags.fetch_or(0x08);
  }
  l.StatusLength.store(28);
  const bool compatible = !boot && l.RequestedMode.load() == 1 && raw[12] == kVc1DataVersionMajor;
  if (compatible)
    l.LinkFlags[0].fetch_or(VC1_LF0_COMPATIBLE);
  else
    l.LinkFlags[0].fetch_and(static_cast<uint8_t>(~VC1_LF0_COMPATIBLE));
  return true;
}

// ================================================================== image read
bool Vc1OnImageChunk(const uint8_t* frame, uint16_t length) {
  Vc1LinkState& l = L();
  if (!l.ImageReadActive.load()) {
    // The bytes of a polled variable read by its image offset; any other
    // block nobody asked for is ignored.
    uint16_t offset = 0;
    uint8_t count = 0;
    if (!Vc1ReadBlockOut(offset, count)) return true;
    // A block shorter than asked for is refused and asked for again.
    ByteCursor c = Payload(frame, length);
    const std::span<const uint8_t> bytes = c.bytes(count);
    if (!Whole(c)) return false;
    Vc1TakeRangeBlock(bytes.data(), count);
    return true;
  }
  const uint16_t offset = l.ImageReadOffset.load();
  const uint16_t count = l.ImageReadLength.load();
  // A chunk shorter than asked for, or one that would leave the image,
  // never reaches it; the request is sent again.
  ByteCursor c = Payload(frame, length);
  const std::span<const uint8_t> chunk = c.bytes(count);
  if (!Whole(c) || count == 0 || offset + count > kVc1ImageSize16) return false;
  std::memcpy(l.ImageAssembly + offset, chunk.data(), count);
  const uint16_t next = static_cast<uint16_t>(offset + count);
  l.ImageReadOffset.store(next);
  if (next < kVc1ImageSize16) {
    uint16_t rest = static_cast<uint16_t>(kVc1ImageSize16 - next);
    Vc1ReadBlock(next, rest);
    l.ImageReadLength.store(rest);
    return true;
  }
  // Complete: to host order, stamp the data version when the drive left it
  // empty, then publish.
  if (Vc1Hooks().PrepareImage) Vc1Hooks().PrepareImage(l.ImageAssembly);
  if (l.ImageAssembly[20] == 0) {
    l.ImageAssembly[20] = kVc1DataVersionMajor;
    l.ImageAssembly[21] = kVc1DataVersionMinor;
  }
  {
    // View 5 keeps the image as received (in host order) beside the live
    // view and its saved copy. The views and the news of them reach the
    // user-interface thread together (links/msg/ImageHandoff.h).
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    ImageHandoff& h = Vc1ImageHandoff();
    for (const unsigned view : {5u, 0u, 2u}) h.Write(view, 0, l.ImageAssembly, kVc1ImageSize);
    h.AnnounceStore(l.UnstoredChanges, 0);
    h.AnnounceSet(l.LinkFlags[1], VC1_LF1_IMAGE_READ);
    h.AnnounceStore(l.QueueMark, static_cast<uint16_t>(l.QueueCount.load() + 1));
  }
  l.ImageReadActive.store(0);
  return true;
}

bool Vc1OnWriteVarAck(const uint8_t*, uint16_t) { return true; }

bool Vc1OnAlarmLog(const uint8_t* frame, uint16_t length) {
  ByteCursor c = Payload(frame, length);
  const uint8_t* p = c.bytes(17).data();
  if (!Whole(c)) return false;
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  ImageHandoff& h = Vc1ImageHandoff();
  for (const unsigned img : {0u, 2u}) {
    h.Write(img, 4, p, 16);
    h.Write(img, 3, p + 16, 1);
  }
  h.AnnounceSet(L().LinkFlags[1], VC1_LF1_ALARM_LOG);
  return true;
}

// ================================================================== transfers
bool Vc1OnWriteBlockAck(const uint8_t*, uint16_t) {
  if (Vc1VariableWriteOut()) return true;  // a variable's own write
  Vc1TransferDescriptor& d = L().Transfer;
  if (!d.Data || d.Done.load()) return true;
  const uint16_t cur = static_cast<uint16_t>(d.CurrentOffset.load() + d.ChunkLength.load());
  d.CurrentOffset.store(cur);
  // The range ends at the end offset (start + length), whatever the start.
  if (cur < d.EndOffset.load()) {
    Vc1WriteBlockChunk(d, 0);
    L().ChunkSent.store(1);
  } else {
    d.Done.store(1);
  }
  return true;
}

bool Vc1OnWriteDataAck(const uint8_t*, uint16_t) {
  Vc1TransferDescriptor& d = L().Transfer;
  if (!d.Data || d.Done.load()) return true;
  const uint16_t chunk = d.ChunkLength.load();
  const uint16_t cur = static_cast<uint16_t>(d.CurrentOffset.load() + chunk);
  d.CurrentOffset.store(cur);
  d.TargetAddress.store(static_cast<uint16_t>(d.TargetAddress.load() + chunk));
  if (cur < d.TotalLength.load()) {
    Vc1WriteDataChunk(d, false);
    L().ChunkSent.store(1);
  } else {
    d.Done.store(1);
  }
  return true;
}

bool Vc1OnContainer(const uint8_t* frame, uint16_t length) {
  if (Vc1Hooks().ContainerReply) Vc1Hooks().ContainerReply(frame, length);
  return true;
}

// ================================================================== result blocks
namespace {

// A procedure's result block is in: its status, and the flag the windows wait on.
void ProcedureResultIn(Vc1LinkState& l, uint8_t status) {
  l.ProcedureStatus.store(status);
  l.LinkFlags[1].fetch_or(VC1_LF1_RESULT_BLOCK);
}

// Blocks 8 and 10: a byte, the procedure status and two numbers.
void StoreByteStatusPair(Vc1LinkState& l, std::span<const uint8_t> d, uint8_t& byte, uint8_t& status,
                         uint16_t (&values)[2]) {
  byte = d[0];
  status = d[1];
  values[0] = Be16(d.data() + 2);
  values[1] = Be16(d.data() + 4);
  ProcedureResultIn(l, d[1]);
}

}  // namespace

bool Vc1OnResultBlock(const uint8_t* frame, uint16_t length) {
  // Code, the 28-byte status block and the block of the code, all read
  // before anything is stored: a frame shorter than its block is refused
  // whole (and asked for again by the sender).
  ByteCursor c = Payload(frame, length);
  const uint8_t code = c.u8();
  const uint8_t* status = c.bytes(28).data();
  std::span<const uint8_t> d;    // fixed-size blocks
  std::span<const uint8_t> text;  // codes 4 and 5
  std::span<const uint8_t> ring;  // code 9
  uint16_t count = 0;
  switch (code) {
    case 1: d = c.bytes(8); break;
    case 2: d = c.bytes(5); break;
    case 3: d = c.bytes(2); break;
    case 4:
    case 5: text = c.bytes(std::min<uint32_t>(c.u8(), 32)); break;
    case 6: d = c.bytes(24); break;
    case 7: d = c.bytes(1); break;
    case 8:
    case 10: d = c.bytes(6); break;
    case 9: {
      d = c.bytes(12);
      count = d.empty() ? 0 : Be16(d.data() + 10);
      // Exactly the chunk's own entries: the entry after them belongs to
      // the next chunk, so a reading of count + 1 would write it early.
      ring = c.bytes(count);
      break;
    }
    default: break;  // no data
  }
  if (!Whole(c)) return false;

  const Vc1StatusRecord st = Vc1DecodeStatus(status, L().FirmwareVersion.load());
  Vc1LinkState& l = L();
  Vc1ProcedureResults& r = l.Results;
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  _VC1.Status = st;
  l.StatusFlags.store(st.Flags);
  switch (code) {
    case 1: {
      const uint16_t a = Be16(d.data()), b = Be16(d.data() + 2);
      std::memcpy(r.Block1, &a, 2);
      std::memcpy(r.Block1 + 2, &b, 2);
      std::memcpy(r.Block1 + 4, d.data() + 4, 4);
      r.TransferResult = b;
      l.LinkFlags[1].fetch_or(VC1_LF1_BLOCK1);
      break;
    }
    case 2:
      r.Block2Value = static_cast<int32_t>(Be32(d.data()));
      ProcedureResultIn(l, d[4]);
      break;
    case 3:
      r.Block3[0] = d[0];
      r.Block3[1] = d[1];
      break;
    case 4:
    case 5: {
      char* dst = code == 4 ? r.Text1 : r.Text2;
      std::memset(dst, 0, 32);
      std::memcpy(dst, text.data(), text.size());
      break;
    }
    case 6:
      for (int i = 0; i < 3; ++i) {
        r.Block6[i].A = Be32(d.data() + 8 * i);
        r.Block6[i].B = Be16(d.data() + 8 * i + 4);
        r.Block6[i].C = Be16(d.data() + 8 * i + 6);
      }
      break;
    case 7: r.Block7 = d[0]; break;
    case 8: StoreByteStatusPair(l, d, r.Block8Byte, r.Block8Status, r.Block8Values); break;
    case 9: {
      r.Block9Byte = d[0];
      r.Block9Status = d[1];
      r.Block9Value16 = Be16(d.data() + 2);
      r.Block9Value32 = Be32(d.data() + 4);
      // The chunk start wraps at the table's 256 entries, which also bounds
      // an index beyond the table. The entries go into the cogging table of
      // the live image as well, where the windows and the data files read it.
      uint16_t index = static_cast<uint16_t>(Be16(d.data() + 8) & 0xFF);
      for (const uint8_t b : ring) {
        r.Ring[index] = b;
        Vc1ImageHandoff().Write(0, kVc1CoggingTableOffset + index, &b, 1);
        index = static_cast<uint16_t>((index + 1) & 0xFF);
      }
      r.RingIndex = index;
      r.RingEnd = static_cast<uint16_t>(index + count);
      // The window hears of the block, and of its entries, once they are in
      // the live image: a finished run finds its whole table there.
      ImageHandoff& h = Vc1ImageHandoff();
      if (count != 0) h.AnnounceSet(r.RingFlags, 0x08);
      h.AnnounceStore(l.ProcedureStatus, d[1]);
      h.AnnounceSet(l.LinkFlags[1], VC1_LF1_RESULT_BLOCK);
      break;
    }
    case 10: StoreByteStatusPair(l, d, r.Block10Byte, r.Block10Status, r.Block10Values); break;
    default: break;
  }
  return true;
}

// ================================================================== read lists
bool Vc1OnReadList(const uint8_t* frame, uint16_t length) {
  Vc1LinkState& l = L();
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  if (l.ReadListPending.load() && l.ReadListItems) {
    ByteCursor c = Payload(frame, length);
    const uint32_t bitmap = c.be32();
    // The values of the items whose bit is set, read whole before any is
    // stored. A frame too short for its bitmap is refused; the list stays
    // pending for the sender's second try.
    // Bit k answers the k-th item sent by its index (items read by image
    // offset or left out are not in the list).
    std::span<const uint8_t> values[32];
    const WatchItem* sent[32] = {};
    uint16_t k = 0;
    for (uint16_t i = 0; i < l.ReadListCount && k < 32; ++i) {
      const WatchItem& it = l.ReadListItems[i];
      if (it.route != kWatchByKey) continue;
      sent[k] = &it;
      // The value size is in the top three bits of the attribute byte.
      if (bitmap & (1u << k)) values[k] = c.bytes((it.attr & 0xFF) >> 5);
      ++k;
    }
    if (!Whole(c)) return false;
    // Numbers come most significant byte first; the read-back copy holds
    // them in host order, as view 0 does, so that a page compares like
    // with like.
    for (uint16_t j = 0; j < k; ++j) {
      auto* dest = static_cast<uint8_t*>(sent[j]->readBack ? sent[j]->readBack : sent[j]->field);
      if (!dest || values[j].empty()) continue;
      CopyToReadBack(dest, values[j].data(), values[j].size(), values[j].size() == 2 || values[j].size() == 4);
    }
  }
  l.ReadListItems = nullptr;
  l.ReadListCount = 0;
  l.ReadListHeader = 0;
  l.ReadListPending.store(0);
  return true;
}

// ================================================================== oscilloscope
bool Vc1OnScopeStart(const uint8_t* frame, uint16_t length) {
  ByteCursor c = Payload(frame, length);
  const uint16_t ringSize = c.le16();
  const uint32_t x = c.le16();
  if (!Whole(c)) return false;
  _OscxVar.DriveRingSize.store(ringSize);
  const uint32_t numerator = (((x * 46341u) >> 8) + 1u) >> 1;
  if (Vc1Hooks().ScopeStartScales) Vc1Hooks().ScopeStartScales(numerator, 0x640000u);
  SerialDropCommand(CMD_SCOPE_DATA);
  std::memset(_OscxVar.PredictorHistory, 0, sizeof _OscxVar.PredictorHistory);
  Vc1LinkState& l = L();
  l.PackedLength = 0;
  l.PackedCursorByte = 0;
  l.PackedCursorBit = 0;
  _OscxVar.DriveReadPos.store(0);
  _OscxVar.CaptureRunning.store(1);
  Vc1ScopeRead(0);
  return true;
}

bool Vc1OnScopeData(const uint8_t* frame, uint16_t length) {
  Vc1LinkState& l = L();
  // Control byte, the status slice (four bytes of a 28-byte status block
  // per reply) and the sample bytes up to the check bytes.
  ByteCursor cur = Payload(frame, length);
  const uint8_t c = cur.u8();
  const unsigned start = 4u * (c & 0x0F);
  const std::span<const uint8_t> slice = cur.bytes(start < 28 ? std::min(start + 4u, 28u) - start : 0);
  const std::span<const uint8_t> sampleBytes = cur.rest();
  if (!Whole(cur)) return false;
  if (!slice.empty()) {
    std::memcpy(l.ScopeStatusAssembly + start, slice.data(), slice.size());
    if (start + slice.size() == 28) Vc1StoreStatus(l.ScopeStatusAssembly);
  }
  const uint8_t* p = sampleBytes.data();
  const uint16_t count = static_cast<uint16_t>(sampleBytes.size());
  const uint16_t ring = _OscxVar.DriveRingSize.load();
  uint32_t readPos = static_cast<uint32_t>(_OscxVar.DriveReadPos.load()) + count;
  if (ring != 0 && readPos >= ring) readPos -= ring;
  _OscxVar.DriveReadPos.store(static_cast<uint16_t>(readPos));

  if (count != 0 && !(c & 0x10)) {
    if (l.PackedLength + count > sizeof l.PackedStream) l.PackedLength = 0;  // cannot happen with whole samples
    std::memcpy(l.PackedStream + l.PackedLength, p, count);
    l.PackedLength = static_cast<uint16_t>(l.PackedLength + count);
    l.PackedCursorByte = 0;
    if (Vc1Hooks().UnpackSamples) {
      int32_t delta[4];
      std::lock_guard<std::mutex> g(_OscxVar.CaptureLock);
      while (Vc1Hooks().UnpackSamples(l.PackedStream, l.PackedCursorByte, l.PackedCursorBit, delta, l.PackedLength)) {
        OscSample s;
        for (int k = 0; k < 4; ++k) s.Value[k] = OscPredict(delta[k], _OscxVar.PredictorHistory[k]);
        CaptureRingPush(s, false);
      }
      const uint16_t keep = static_cast<uint16_t>(l.PackedLength - std::min(l.PackedCursorByte, l.PackedLength));
      std::memmove(l.PackedStream, l.PackedStream + (l.PackedLength - keep), keep);
      l.PackedLength = keep;
      l.PackedCursorByte = 0;
    } else {
      l.PackedLength = 0;
    }
  }
  if (c & 0x40) Vc1Poll();
  if (c & 0x10) {
    _OscxVar.CaptureEndMarker.store(0xFFFF);
    _OscxVar.CaptureRunning.store(0);
  } else if (_OscxVar.CaptureRunning.load()) {
    Vc1ScopeRead(l.QueueCount.load() > 2 ? 2 : 0);
  }
  return true;
}

bool Vc1WaveGenChange(uint8_t& subType, uint16_t& value) {
  uint8_t* last = _OscxVar.Vc1GenLastSent;
  const uint8_t enable = _OscxVar.WaveGenEnabled ? 1 : 0;
  if (enable != last[0]) {
    last[0] = enable;
    subType = 1;
    value = enable;
    return true;
  }
  if (Settings.GenWaveform != last[1]) {
    last[1] = Settings.GenWaveform;
    subType = 2;
    value = Settings.GenWaveform;
    return true;
  }
  const uint16_t words[3] = {Settings.GenSpeedAmplitude, Settings.GenCurrentAmplitude, Settings.GenPeriod};
  for (int i = 0; i < 3; ++i) {
    uint16_t sent;
    std::memcpy(&sent, last + 2 + 2 * i, 2);
    if (words[i] != sent) {
      std::memcpy(last + 2 + 2 * i, &words[i], 2);
      subType = static_cast<uint8_t>(3 + i);
      value = words[i];
      return true;
    }
  }
  return false;
}

// ================================================================== filter
void Vc1UpdateReplyLength(uint16_t count) {
  Vc1LinkState& l = L();
  const uint32_t t = static_cast<uint32_t>(count) * 10000u + static_cast<uint32_t>(l.ReplyLengthInt.load()) * 55535u +
                     l.ReplyLengthFrac.load();
  l.ReplyLengthFrac.store(static_cast<uint16_t>(t & 0xFFFF));
  l.ReplyLengthInt.store(static_cast<int32_t>(t) >> 16);
}

// ================================================================== text
std::size_t Vc1FormatDriveText(char* out, std::size_t outSize, const uint8_t* message, std::size_t length) {
  if (!out || outSize == 0) return 0;
  if (!message) length = 0;
  // The drive sends numbers most significant byte first, 4 bytes for every
  // integer conversion and 8-byte doubles for every float conversion. The
  // message is rewritten into the layout the bounded formatter reads
  // (little-endian; doubles marked with 'l'), so the drive's format never
  // reaches the C library.
  const void* z = length ? std::memchr(message, 0, length) : nullptr;
  const std::size_t fmtLen = z ? static_cast<std::size_t>(static_cast<const uint8_t*>(z) - message) : length;
  std::size_t pos = std::min(fmtLen + 1, length);
  auto take = [&](std::size_t n) {
    uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) v = (v << 8) | (pos < length ? message[pos++] : 0);
    return v;
  };
  auto putLe = [](std::vector<uint8_t>& a, uint64_t v, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) a.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  std::string fmt;
  std::vector<uint8_t> args;
  static const char kConv[] = "cdieEfgGosuxXpn%";
  std::size_t i = 0;
  while (i < fmtLen) {
    const char ch = static_cast<char>(message[i++]);
    if (ch != '%') {
      fmt.push_back(ch);
      continue;
    }
    std::string opts;
    bool shortInt = false;
    char conv = 0;
    while (i < fmtLen) {
      const char c = static_cast<char>(message[i++]);
      if (std::strchr(kConv, c)) {
        conv = c;
        break;
      }
      if (c == 'h')
        shortInt = true;
      else if (c != 'l' && c != 'L' && c != '*')
        opts.push_back(c);  // flags, width, precision; '*' has no argument here
    }
    if (!conv) break;
    switch (conv) {
      case '%': fmt += "%%"; break;
      case 'n': break;  // writes nothing
      case 'e':
      case 'E':
      case 'f':
      case 'g':
      case 'G':
        fmt += "%" + opts + "l" + conv;
        putLe(args, take(8), 8);
        break;
      case 's': {
        fmt += "%" + opts + "s";
        while (pos < length && message[pos] != 0) args.push_back(message[pos++]);
        if (pos < length) ++pos;
        args.push_back(0);
        break;
      }
      default: {  // c d i o p u x X
        const uint32_t v = static_cast<uint32_t>(take(4));
        if (shortInt) {
          fmt += "%" + opts + "h" + conv;
          const bool isSigned = conv == 'd' || conv == 'i';
          const uint64_t wide = isSigned ? static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(v))) : v;
          putLe(args, wide, 8);
        } else {
          fmt += "%" + opts + conv;
          putLe(args, v, 4);
        }
        break;
      }
    }
  }
  std::vector<uint8_t> rewritten(fmt.begin(), fmt.end());
  rewritten.push_back(0);
  rewritten.insert(rewritten.end(), args.begin(), args.end());
  return DecodeDrivePrintf(out, outSize, rewritten.data(), rewritten.size());
}

bool Vc1OnTerminalText(const uint8_t* frame, uint16_t length) {
  ByteCursor c = Payload(frame, length);
  const std::span<const uint8_t> message = c.rest();
  char text[300];
  const std::size_t n = Vc1FormatDriveText(text, sizeof text, message.data(), message.size());
  if (n) TerminalRingWrite(L().TerminalRing, text, n);
  return true;
}

int Vc1NoAction() { return 0; }

// ================================================================== table
// Handlers by command; a command no reply answers has none.
constinit const std::array<Vc1ReplyHandler, 40> Vc1ReplyTable = [] {
  std::array<Vc1ReplyHandler, 40> t{};
  t[0] = Vc1OnStatus;          // CMD_POLL
  t[1] = Vc1OnTerminalText;    // CMD_TERMINAL
  t[2] = Vc1OnContainer;       // CMD_FW_CONTAINER
  t[3] = Vc1OnImageChunk;      // CMD_READ_BLOCK
  t[4] = Vc1OnWriteVarAck;     // CMD_WRITE_VAR
  t[5] = Vc1OnAlarmLog;        // CMD_READ_ALARM_LOG
  t[6] = Vc1OnWriteBlockAck;   // CMD_WRITE_BLOCK
  t[7] = Vc1OnResultBlock;     // CMD_REQ_BLOCK
  t[10] = Vc1OnIdentity;       // CMD_CONNECT
  t[11] = Vc1OnScopeData;      // CMD_SCOPE_DATA
  t[12] = Vc1OnScopeStart;     // CMD_SCOPE_START
  t[18] = Vc1OnWriteDataAck;   // CMD_WRITE_DATA
  t[19] = Vc1OnWriteBlockAck;
  t[30] = Vc1OnReadList;       // CMD_READ_LIST
  return t;
}();
