/*
 * Loads VC1 firmware files into the one shared image _VC1.Vc1FlashData and gives access to its
 * bytes by address. A parser turns file bytes into 128-byte records in a scratch structure; the
 * two file readers then set the image flags and mark the image loaded. Later reads and writes find
 * their record through RecordAt, whatever order the records are in. Stamping device data works
 * only on an image that the boot program test has flagged, and that test runs as part of reading
 * an S-record file.
 */
#include "flash/Vc1FlashFile.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/Crc16.h"
#include "flash/Aes128.h"
#include "flash/DevFlashFile.h"
#include "flash/FirmwareKeys.h"
#include "flash/SRecord.h"
#include "links/msg/Comxline.h"
#include "platform/sys/Files.h"

using comx::Be32;
using comx::Le32;
using comx::PutBe16;
using comx::PutLe16;
using comx::PutLe32;

namespace {

Vc1FlashDataRecord& Image() { return _VC1.Vc1FlashData; }

void SetFlag(uint8_t bit, bool on) {
  if (on)
    Image().ImageFlags.fetch_or(bit);
  else
    Image().ImageFlags.fetch_and(static_cast<uint8_t>(~bit));
}

// Record holding an image address, or null.
Vc1FlashRecord* RecordAt(uint32_t address) {
  Vc1FlashDataRecord& f = Image();
  // The count is capped at the array size, so neither search can run past Records.
  const uint32_t n = std::min<uint32_t>(f.RecordCount.load(), Vc1FlashDataRecord::kRecords);
  // Clearing the low seven bits gives the start of the 128-byte record: 0x12B4 becomes 0x1280.
  const uint32_t slot = address & ~0x7Fu;
  Vc1FlashRecord* begin = f.Records;
  Vc1FlashRecord* end = f.Records + n;
  // Records of an S-record image ascend; a container's need not, so fall
  // back to a plain search.
  Vc1FlashRecord* it =
      std::lower_bound(begin, end, slot, [](const Vc1FlashRecord& r, uint32_t a) { return r.Address < a; });
  if (it != end && it->Address == slot) return it;
  for (Vc1FlashRecord* r = begin; r != end; ++r)
    if (r->Address == slot) return r;
  return nullptr;
}

}  // namespace

// ------------------------------------------------------------ S-record
int ParseVc1SRecordImage(const uint8_t* data, std::size_t size, Vc1SRecordImage& out) {
  out.Records.clear();
  out.Start = out.End = 0;
  bool seen = false;
  uint32_t previous = 0;
  uint32_t end = 0;
  const int r = SRecordWalkDataLines(data, size, out.RefusedLine, [&](const SRecordLine& line) {
    // A skipped line leaves before the order check, so it changes neither Start, End nor the
    // address the next line is compared with.
    if (line.Address >= kVc1FlashLimit) return int{SREC_OK};
    // Firmware files are written in ascending order; a line going back
    // would overwrite or reorder what was placed already.
    if (seen && (line.Address < previous || (line.Address & ~0x7Fu) < out.Records.back().Address))
      return int{SREC_ADDRESS};
    if (!seen) out.Start = line.Address;
    previous = line.Address;
    uint32_t a = line.Address;
    unsigned done = 0;
    // One line may span records, so it is copied in pieces that stop at each boundary: 32 bytes at
    // 0x70 become 16 bytes at offset 112 of record 0x00 and 16 at offset 0 of record 0x80.
    while (done < line.Length) {
      const uint32_t slot = a & ~0x7Fu;
      if (out.Records.empty() || out.Records.back().Address != slot) {
        if (out.Records.size() >= kCdxMaxRecords) return int{SREC_TOO_BIG};
        Vc1FlashRecord& rec = out.Records.emplace_back();
        rec.Address = slot;
        // Bytes no line supplies stay 0xFF, the usual content of erased flash.
        std::memset(rec.Data, 0xFF, sizeof(rec.Data));
      }
      const unsigned offset = a & 0x7F;
      const unsigned n = std::min(line.Length - done, 128 - offset);
      std::memcpy(out.Records.back().Data + offset, line.Data + done, n);
      done += n;
      a += n;
    }
    const uint32_t last = line.Address + line.Length - 1;  // below 0x40000 + 255
    // A later line can end earlier than a longer one before it, so the highest end is kept: 0x100
    // to 0x11F followed by 0x110 to 0x113 leaves 0x11F.
    if (!seen || last > end) end = last;
    seen = true;
    return int{SREC_OK};
  });
  if (r != SREC_OK) return r;
  out.End = seen ? end : 0;
  return SREC_OK;
}

void Vc1IsBootProgramImage() {
  const Vc1FlashDataRecord& f = Image();
  uint8_t h[108];
  // The order of the tests matters, because h holds valid data only once the read has succeeded.
  // The read needs all of addresses 580 to 687 in the image; the name then lies at h + 16 (596 -
  // 580).
  const bool boot = f.ImageStart == 0 && f.ImageEnd < kVc1BootProgramLimit &&
                    Vc1ReadImageBytes(VC1_BOOT_VALUE, h, sizeof(h)) && Be32(h) == kBootProgramValue &&
                    std::memcmp(h + (VC1_BOOT_NAME - VC1_BOOT_VALUE), kBootProgramName, sizeof(kBootProgramName)) == 0;
  SetFlag(VC1_IMAGE_BOOT, boot);
}

int Vc1ReadSRecordFile(const UnicodeString& path) {
  Vc1FlashDataRecord& f = Image();
  // An image of one byte or none holds no program: refused with its message.
  const auto usable = [](const Vc1SRecordImage& s) { return !s.Records.empty() && s.End > s.Start; };
  // A refused file returns here, before any flag of the image is touched.
  if (!SRecordReadFile<Vc1FlashDataRecord, Vc1SRecordImage>(path, f, ParseVc1SRecordImage, usable)) return 0;
  f.ImageSize = f.ImageEnd - f.ImageStart;
  SetFlag(VC1_IMAGE_CDX, false);
  // Needs ImageStart, ImageEnd and the records of the new image, so it can run only after the
  // reader has replaced them.
  Vc1IsBootProgramImage();
  f.ImageLoaded = 1;
  return 1;
}

// ------------------------------------------------------------ container
CdxResult ParseVc1CdxImage(const uint8_t* data, std::size_t size, const uint8_t containerKey[16], Vc1CdxImage& out) {
  return CdxParseRecords(data, size, containerKey, out.Header, out.Records, [](const uint8_t* h) {
    // Header offset 192 is also where Vc1CdxDeviceCode reads the code that is later compared with
    // the connected drive.
    const uint32_t device = Be32(h + 192);
    return device == Vc1DeviceCodeTable[0] || device == Vc1DeviceCodeTable[1];
  });
}

std::vector<uint8_t> BuildVc1CdxBytes(const Vc1FlashRecord* records, uint32_t count, const uint8_t firmwareHeader[128],
                                      const uint8_t containerKey[16]) {
  return CdxBuildBytes(records, count, firmwareHeader, containerKey);
}

int Vc1ReadCdxFile(const UnicodeString& path, int showMessages) {
  Vc1FlashDataRecord& f = Image();
  if (!CdxLoadFile<Vc1FlashDataRecord, Vc1CdxImage>(path, f, showMessages, ParseVc1CdxImage)) return 0;
  SetFlag(VC1_IMAGE_CDX, true);
  // A container is never tested for a boot program; with the bit cleared, Vc1StampDeviceData
  // refuses it.
  SetFlag(VC1_IMAGE_BOOT, false);
  f.ImageLoaded = 1;
  return 1;
}

// ------------------------------------------------------------ image bytes
bool Vc1WriteImageBytes(uint32_t address, const uint8_t* bytes, uint32_t length) {
  // This dry run over the whole range makes the write all or nothing, and it is why RecordAt needs
  // no null test in the loop below.
  if (!Vc1ReadImageBytes(address, nullptr, length)) return false;
  for (uint32_t done = 0; done < length;) {
    Vc1FlashRecord* r = RecordAt(address + done);
    const uint32_t offset = (address + done) & 0x7F;
    const uint32_t n = std::min(length - done, 128 - offset);
    std::memcpy(r->Data + offset, bytes + done, n);
    done += n;
  }
  return true;
}

// With bytes null only tests that every address lies in the image.
bool Vc1ReadImageBytes(uint32_t address, uint8_t* bytes, uint32_t length) {
  // The sum is formed in 64 bits so that it cannot wrap: 0xFFFFFFF0 + 0x20 gives 0x100000010 and
  // is refused instead of continuing at address 0x10.
  if (uint64_t{address} + length > 0x100000000ull) return false;
  for (uint32_t done = 0; done < length;) {
    const Vc1FlashRecord* r = RecordAt(address + done);
    // Pieces copied before the gap stay in the buffer, so a caller must not use its content after
    // false.
    if (!r) return false;
    const uint32_t offset = (address + done) & 0x7F;
    const uint32_t n = std::min(length - done, 128 - offset);
    if (bytes) std::memcpy(bytes + done, r->Data + offset, n);
    done += n;
  }
  return true;
}

bool Vc1StampDeviceData(const uint8_t selections[3]) {
  if (!(Image().ImageFlags.load() & VC1_IMAGE_BOOT)) return false;
  if (selections[0] >= std::size(Vc1DeviceCodeTable)) return false;
  const uint32_t code = Vc1DeviceCodeTable[selections[0]];
  // Most significant byte first, as Be32 reads it: 787544 is 0x000C0458 and is stored as 00 0C 04
  // 58.
  const uint8_t device[4] = {static_cast<uint8_t>(code >> 24), static_cast<uint8_t>(code >> 16),
                             static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code)};
  uint8_t header[126];
  if (!Vc1WriteImageBytes(VC1_BOOT_DEVICE, device, 4) || !Vc1WriteImageBytes(VC1_BOOT_CURRENT, &selections[1], 1) ||
      !Vc1WriteImageBytes(VC1_BOOT_VOLTAGE, &selections[2], 1))
    return false;
  // The boot program checks its header: renew the CRC over the stamped bytes.
  if (Vc1ReadImageBytes(VC1_BOOT_HEADER, header, sizeof(header))) {
    uint8_t crc[2];
    PutBe16(crc, Crc16Modbus(header, sizeof(header)));
    Vc1WriteImageBytes(VC1_BOOT_HEADER_CRC, crc, 2);
  }
  return true;
}
