/*
 * Turns S-record and .cdx firmware files into the image held in _UsbFlshDat and, in DeveloperMode,
 * an S-record image into a .cdx container. Bytes are parsed into a scratch image first, and the
 * shared read templates copy it over the held records once it is accepted. The conversion works on
 * the image itself: the last page is dropped, the header stamped, the blocks enciphered and the
 * container written, in that order, because each step uses what the one before left. The remaining
 * functions decide which remembered file to load, through a FirmwareFileMemory, and raise one flag
 * meanwhile so that the file watches hold off.
 */
#include "flash/DevFlashFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "core/Crc16.h"
#include "core/Messaggi.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "flash/Aes128.h"
#include "flash/DevFlashState.h"
#include "flash/FirmwareKeys.h"
#include "flash/SRecord.h"
#include "links/msg/Comxline.h"
#include "platform/sys/Files.h"
#include "platform/sys/WholeFile.h"

using comx::Le32;
using comx::PutLe16;
using comx::PutLe32;

const char kBootProgramName[18] = "BOOT PROGRAM CTRL";

namespace {

constexpr uint32_t kTemplateDevice = 787600;
constexpr char kTemplateName[16] = "FVS APPLICATION";

// The device code goes in low byte first: 787600 is 0x000C0490, so bytes 60 to 63 become 90 04 0C
// 00. Bytes not set here stay zero, the hardware version among them.
constexpr std::array<uint8_t, 128> MakeTemplate() {
  std::array<uint8_t, 128> t{};
  t[FWH_KIND] = 2;
  t[FWH_DEVICE] = kTemplateDevice & 0xFF;
  t[FWH_DEVICE + 1] = (kTemplateDevice >> 8) & 0xFF;
  t[FWH_DEVICE + 2] = (kTemplateDevice >> 16) & 0xFF;
  t[FWH_DEVICE + 3] = (kTemplateDevice >> 24) & 0xFF;
  for (unsigned i = 0; i < 16; ++i) t[FWH_NAME + i] = static_cast<uint8_t>(kTemplateName[i]);
  return t;
}

// Each translation must keep its %s: DevConvertSRecordImage replaces the first one, and replace()
// throws when find() returns npos.
const LangText4 kTxtReplaceCdx = {{L"Il file\n%s\nesiste già. Sostituirlo?",
                                   L"The file\n%s\nalready exists. Replace it?",
                                   L"Le fichier\n%s\nexiste déjà. Le remplacer ?", L"文件\n%s\n已存在。是否替换？"}};

// Means "no page chosen yet" in ParseSRecordImage. curPage cannot tell that alone, since its start
// value 0 is also a valid page address.
constexpr uint32_t kNoRecord = 0xFFFFFFFF;

// Each change is one atomic step, so a change another thread makes to a different bit of the byte
// is not lost.
void SetBit(std::atomic<uint8_t>& flags, uint8_t bit, bool on) {
  if (on)
    flags.fetch_or(bit);
  else
    flags.fetch_and(static_cast<uint8_t>(~bit));
}

}  // namespace

const std::array<uint8_t, 128> FirmwareHeaderTemplate = MakeTemplate();

bool CdxDeviceCodeKnown(uint32_t code) {
  return code == 787556 || code == 787587 || code == 787600 || code == 787603 || code == 0xAFEC0490u;
}

_UsbFlshDat& DevFlashImage() { return _VxCm._DrvAfeCm._Comx._ComCtrl.UsbFlshDat; }

TDateTime FlashFileDate(const UnicodeString& path) {
  // 25569 days lie between 30 December 1899 and 1 January 1970, so 43200 seconds, half a day, give
  // 25569.5.
  const int64_t s = FileAgeSeconds(path);
  return s == 0 ? 0.0 : 25569.0 + static_cast<double>(s) / 86400.0;
}

// ------------------------------------------------------------ S-record
int ParseSRecordImage(const uint8_t* data, std::size_t size, SRecordImage& out) {
  out.Records.clear();
  out.Start = out.End = 0;
  out.HasData = false;
  // Maps a page address to its index in out.Records. An index is kept instead of a pointer because
  // emplace_back may move the records; the indices hold only until the sort below.
  std::unordered_map<uint32_t, uint32_t> pages;
  uint32_t curPage = 0;
  uint32_t curIndex = kNoRecord;
  bool seen = false;
  uint32_t end = 0;
  const int r = SRecordWalkDataLines(data, size, out.RefusedLine, [&](const SRecordLine& line) {
    const uint64_t last = uint64_t{line.Address} + line.Length - 1;
    if (last > 0xFFFFFFFFu) return int{SREC_ADDRESS};  // would wrap round to 0
    uint32_t a = line.Address;
    unsigned done = 0;
    // Splits the line at page borders. Sixteen bytes at 0xFFF800F8 put 8 into page 0xFFF80000 from
    // offset 0xF8 and 8 into page 0xFFF80100 from offset 0. Where lines overlap, the later one
    // wins.
    while (done < line.Length) {
      const uint32_t page = a & ~0xFFu;
      if (curIndex == kNoRecord || page != curPage) {
        auto it = pages.find(page);
        if (it != pages.end()) {
          curIndex = it->second;
        } else {
          if (out.Records.size() >= kCdxMaxRecords) return int{SREC_TOO_BIG};
          curIndex = static_cast<uint32_t>(out.Records.size());
          FlashRecord& rec = out.Records.emplace_back();
          rec.Address = page;
          std::memset(rec.Data, 0xFF, sizeof(rec.Data));
          pages.emplace(page, curIndex);
        }
        curPage = page;
      }
      const unsigned offset = a & 0xFF;
      const unsigned n = std::min(line.Length - done, 256 - offset);
      std::memcpy(out.Records[curIndex].Data + offset, line.Data + done, n);
      done += n;
      a += n;
    }
    if (!seen || last > end) end = static_cast<uint32_t>(last);
    seen = true;
    return int{SREC_OK};
  });
  if (r != SREC_OK) return r;
  if (!seen) {
    // Nothing but header and end lines: one empty record at 0.
    out.Records.emplace_back();
    std::memset(&out.Records.back(), 0, sizeof(FlashRecord));
    return SREC_OK;
  }
  out.HasData = true;
  std::sort(out.Records.begin(), out.Records.end(),
            [](const FlashRecord& x, const FlashRecord& y) { return x.Address < y.Address; });
  // Start is the page address, not the first byte given: data beginning at 0xFFF80010 gives
  // 0xFFF80000. End is the address of the last data byte itself.
  out.Start = out.Records.front().Address;
  out.End = end;
  return SREC_OK;
}

// Needs the plain records, so it runs before a conversion enciphers them. The name is compared
// with its closing zero, so a longer name that begins the same fails. A failed test clears the bit
// an earlier image may have left.
void DevCheckBootProgramHeader(_UsbFlshDat& image) {
  const FlashRecord& r = image.Records[0];
  const uint8_t* h = r.Data;
  const bool boot = image.RecordCount.load() > 0 && image.ImageStart == kBootProgramBase &&
                    r.Address == kBootProgramBase && h[FWH_KIND] == 1 &&
                    Le32(h + FWH_BOOT_VALUE) == kBootProgramValue && (h[FWH_BOOT_FLAG] & 1) &&
                    std::memcmp(h + FWH_NAME, kBootProgramName, sizeof(kBootProgramName)) == 0;
  SetBit(image.FlashImageFlags, 0x02, boot);
}

int DevReadSRecordFile(const UnicodeString& path, _UsbFlshDat& image) {
  // A file of no data holds no program: refused with its message.
  if (!SRecordReadFile<_UsbFlshDat, SRecordImage>(path, image, ParseSRecordImage,
                                                  [](const SRecordImage& s) { return s.HasData; }))
    return 0;
  // Three records give 512, the distance from the first page to the last when there is no gap. The
  // HasData test above leaves at least one record here.
  image.ImageSize = 256 * (image.RecordCount - 1);
  DevCheckBootProgramHeader(image);
  image.ImageLoaded = 1;
  if (DeveloperMode) DevConvertSRecordImage(path, image);
  return 1;
}

// ------------------------------------------------------------ container
CdxResult ParseCdxImage(const uint8_t* data, std::size_t size, const uint8_t containerKey[16], CdxImage& out) {
  // The firmware header is the second half of the container header, hence the 128 added to its
  // field offsets.
  return CdxParseRecords(data, size, containerKey, out.Header, out.Records, [](const uint8_t* h) {
    return h[128 + FWH_KIND] == 1 && CdxDeviceCodeKnown(Le32(h + 128 + FWH_DEVICE));
  });
}

std::vector<uint8_t> BuildCdxBytes(const FlashRecord* records, uint32_t count, const uint8_t firmwareHeader[128],
                                   const uint8_t containerKey[16]) {
  return CdxBuildBytes(records, count, firmwareHeader, containerKey);
}

int DevReadCdxFile(const UnicodeString& path, _UsbFlshDat& image, int showMessages) {
  if (!CdxLoadFile<_UsbFlshDat, CdxImage>(path, image, showMessages, ParseCdxImage)) return 0;
  image.ImageLoaded = 1;
  return 1;
}

// Enciphers the records in place, so it may run only once on a loaded image: a second run would
// take the CRC of enciphered data and encipher it again.
void DevBuildFirmwareHeader(_UsbFlshDat& image, const uint8_t firmwareKey[16]) {
  const uint32_t n = std::min<uint32_t>(image.RecordCount.load(), _UsbFlshDat::kRecords);
  if (n == 0 || image.Records[0].Address != kFlashImageBase) return;
  uint8_t state[2] = {0xFF, 0xFF};
  // The first 128 bytes stay out of the image CRC because they hold that CRC. The running value is
  // carried from record to record in `state`.
  uint16_t crc = Crc16ModbusContinue(image.Records[0].Data + 128, 128, state);
  for (uint32_t i = 1; i < n; ++i) {
    // With records at 0xFFF80000 and 0xFFF80300, next is 0xFFF80100 and 512 bytes of 0xFF are
    // counted. The 64-bit sum does not wrap after page 0xFFFFFF00.
    const uint64_t next = uint64_t{image.Records[i - 1].Address} + 256;
    const uint32_t a = image.Records[i].Address;
    if (a > next) Crc16ModbusPadFF(static_cast<uint32_t>(a - next), state);
    crc = Crc16ModbusContinue(image.Records[i].Data, 256, state);
  }
  uint8_t* h = image.Records[0].Data;
  PutLe32(h + FWH_CRC_START, kFlashImageBase + 128);
  PutLe32(h + FWH_END, image.ImageEnd);
  PutLe16(h + FWH_IMAGE_CRC, crc);
  // Written last, since it covers bytes 0 to 125 and so the three fields above.
  PutLe16(h + FWH_HEADER_CRC, Crc16Modbus(h, FWH_HEADER_CRC));
  // The plain header has to be saved before the loop below enciphers it; DevWriteCdxFile takes it
  // from here.
  image.SpareRecord.Address = kFlashImageBase;
  std::memcpy(image.SpareRecord.Data, h, 128);
  AesKeyExpand(AesKeySchedule, firmwareKey);
  for (uint32_t i = 0; i < n; ++i)
    for (unsigned b = 0; b < 256; b += 16) AesEncryptBlock(image.Records[i].Data + b, AesKeySchedule);
  AesWipe(AesKeySchedule, kAesScheduleSize);
}

bool DevWriteCdxFile(const UnicodeString& path, _UsbFlshDat& image, const uint8_t containerKey[16]) {
  const uint32_t n = image.RecordCount.load();
  if (n > kCdxMaxRecords) return false;
  const std::vector<uint8_t> bytes = BuildCdxBytes(image.Records, n, image.SpareRecord.Data, containerKey);
  const bool ok = WriteWholeFile(path, bytes.data(), bytes.size());
  // The header slot keeps the plain fields, as after a read.
  std::memset(image.ContainerHeader, 0, kCdxHeaderSize);
  // This part is refreshed even when the write failed, because DevImageIdentity reads device code
  // and hardware version from it.
  std::memcpy(image.ContainerHeader, bytes.data(), 16);
  PutLe32(image.ContainerHeader + 20, n);
  std::memcpy(image.ContainerHeader + 128, image.SpareRecord.Data, 128);
  return ok;
}

void DevConvertSRecordImage(const UnicodeString& path, _UsbFlshDat& image) {
  // An image for another address is not converted. With the template in place, DevImageIdentity
  // gives device code 787600 and hardware version 0.
  if (image.ImageStart != kFlashImageBase) {
    std::memcpy(image.ContainerHeader + 128, FirmwareHeaderTemplate.data(), 128);
    return;
  }
  if (image.FlashImageFlags.load() & 0x02) return;
  FirmwareKeys keys;
  if (!FirmwareKeysOrMessage(keys, true)) return;
  const UnicodeString target = ChangeFileExt(path, L".cdx");
  if (FileExists(target)) {
    UnicodeString q = Tx(kTxtReplaceCdx);
    q.replace(q.find(L"%s"), 2, target);
    if (CoreMessageBox(q, LangText(TXT_ATTENZIONE), kMbYesNo | kMbIconQuestion) != kIdYes) return;
  }
  uint32_t n = image.RecordCount.load();
  // Done before the header is built, as the CRC, the end field and the record count must describe
  // the pages that remain.
  if (n > 1 && image.Records[n - 1].Address == kFlashLastPage) {
    --n;
    image.RecordCount = n;
    image.ImageEnd = image.Records[n - 1].Address + 256;
    image.ImageSize = 256 * (n - 1);
  }
  DevBuildFirmwareHeader(image, keys.Firmware);
  if (!DevWriteCdxFile(target, image, keys.Container))
    CoreMessageBox(Tx(kTxtFileWriteFailed), LangText(TXT_ATTENZIONE), kMbOk | kMbIconWarning);
}

namespace {
bool g_loading = false;

// Marks a load these steps run for the user (a choice, an opening, a
// start): the file watches wait meanwhile.
struct Loading {
  Loading() : outer(g_loading) { g_loading = true; }
  // Puts back the earlier value instead of false, so an inner Loading does not clear the mark of
  // one around it.
  ~Loading() { g_loading = outer; }
  bool outer;
};
}  // namespace

bool FirmwareLoadRunning() { return g_loading; }

bool FirmwareKeyFileRefused(const UnicodeString& path) {
  if (FlashLowerExtension(path) != L".cdx") return false;
  FirmwareKeys keys;
  return LoadFirmwareKeys(FirmwareKeyFilePath(), keys) != KeyFileStatus::Ok;
}

bool FirmwareFileWaits(const FirmwareFileMemory& memory) {
  const UnicodeString path = memory.stored();
  return FlashLowerExtension(path) == L".cdx" && FileExists(path);
}

bool ChooseFirmwareFile(const UnicodeString& path, const FirmwareFileMemory& memory) {
  if (path.empty() || !PathExists(path)) return false;
  if (!FileExists(path)) {
    CdxShowMessage(CDX_CORRUPT);
    return false;
  }
  const Loading loading;
  const UnicodeString previous = memory.stored();
  // Stored before loading: a successful DevLoadFirmwareFile runs a watch step, which looks at the
  // stored path and would otherwise see the previous file.
  memory.store(path);
  if (memory.load(path, true)) return true;
  if (FirmwareKeyFileRefused(path)) return false;
  // The `previous != path` test keeps a file that was just refused from being tried again as its
  // own predecessor.
  const bool back = !previous.empty() && previous != path && FileExists(previous);
  memory.store(back ? previous : UnicodeString());
  if (back && !memory.load(previous, false) && !FirmwareKeyFileRefused(previous)) memory.store(UnicodeString());
  return false;
}

namespace {
// Loads the remembered file; a file refused for anything but the key file
// is forgotten.
bool LoadRemembered(const FirmwareFileMemory& memory, bool messages) {
  const UnicodeString path = memory.stored();
  // A path whose file is missing stays remembered; only a refused file is forgotten.
  if (path.empty() || !FileExists(path)) return false;
  const Loading loading;
  if (memory.load(path, messages)) return true;
  if (!FirmwareKeyFileRefused(path)) {
    memory.store(UnicodeString());
    SaveSettings();
  }
  return false;
}
}  // namespace

bool LoadRememberedFirmwareFile(const FirmwareFileMemory& memory) { return LoadRemembered(memory, false); }

bool LoadWaitingFirmwareFile(const FirmwareFileMemory& memory) {
  return FirmwareFileWaits(memory) && LoadRemembered(memory, true);
}
