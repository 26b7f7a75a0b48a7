// Firmware files of the VC2 and AFE lines, read into the firmware image
// _UsbFlshDat (the global one lives in _VxCm._DrvAfeCm._Comx._ComCtrl):
// Motorola S-record files (".mot", ".srec") and .cdx containers (Cdx.h),
// and, in DeveloperMode, the conversion of an S-record image for
// 0xFFF80000 into a container beside the source file.
//
// The image holds records 0..RecordCount-1, sorted by address, one record
// per 256-byte page (no page twice), bytes no data line covered 0xFF.
// A reader works on a scratch copy and replaces the image only when the
// whole file was read: a refused file leaves the image as it was and clears
// the image-loaded flag. Without the key file (FirmwareKeys.h) a container
// is refused and the developer conversion does not run. Everything here
// runs on the user-interface thread.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "core/Globvar.h"
#include "flash/Cdx.h"
#include "flash/FirmwareKeys.h"
#include "flash/SRecord.h"
#include "platform/sys/FileRead.h"
#include "platform/sys/Files.h"
#include "platform/sys/Str.h"

constexpr uint32_t kFlashImageBase = 0xFFF80000;   // application image
constexpr uint32_t kBootProgramBase = 0xFFFFC000;  // boot-loader program
constexpr uint32_t kFlashLastPage = 0xFFFFFF00;    // dropped by the conversion

// FirmwareHeader fields (first 128 bytes of the image, little-endian).
enum : unsigned {
  FWH_KIND = 2,
  FWH_CRC_START = 16,
  FWH_END = 20,
  FWH_IMAGE_CRC = 24,
  FWH_BOOT_VALUE = 56,   // 649 in a boot-loader program
  FWH_DEVICE = 60,
  FWH_HW_VERSION = 66,
  FWH_BOOT_FLAG = 70,
  FWH_NAME = 72,         // "BOOT PROGRAM CTRL" in a boot-loader program
  FWH_CURRENT_SIZE = 104,
  FWH_VOLTAGE_SIZE = 105,
  FWH_HEADER_CRC = 126,
};
constexpr uint32_t kBootProgramValue = 649;
extern const char kBootProgramName[18];   // "BOOT PROGRAM CTRL" and its zero
// The header given to an image that is not for 0xFFF80000 in DeveloperMode.
extern const std::array<uint8_t, 128> FirmwareHeaderTemplate;
// The device codes a VC2/AFE container may name.
bool CdxDeviceCodeKnown(uint32_t code);

// The global image.
_UsbFlshDat& DevFlashImage();

// --- readers of bytes (no files, no globals; used by the file readers)
struct SRecordImage {
  std::vector<FlashRecord> Records;   // sorted by address
  uint32_t Start = 0;
  uint32_t End = 0;
  unsigned RefusedLine = 0;   // lines read; after a refusal, the refused line (from 1)
  bool HasData = false;       // a data line was read (else one empty record at 0)
};
// SREC_OK, or the number of the message of the first refused line.
int ParseSRecordImage(const uint8_t* data, std::size_t size, SRecordImage& out);

struct CdxImage {
  uint8_t Header[kCdxHeaderSize];     // bytes 16..255 deciphered
  std::vector<FlashRecord> Records;   // addresses deciphered, data as stored
};
CdxResult ParseCdxImage(const uint8_t* data, std::size_t size, const uint8_t containerKey[16], CdxImage& out);
// The container bytes of an image (header and addresses enciphered).
std::vector<uint8_t> BuildCdxBytes(const FlashRecord* records, uint32_t count, const uint8_t firmwareHeader[128],
                                   const uint8_t containerKey[16]);

// --- the image
// 1 when the file was read into the image, 0 otherwise (no message when the
// file is missing or unreadable; the message of the refused line else).
int DevReadSRecordFile(const UnicodeString& path, _UsbFlshDat& image = DevFlashImage());
// FlashImageFlags bit 1 := the image is a boot-loader program.
void DevCheckBootProgramHeader(_UsbFlshDat& image);
int DevReadCdxFile(const UnicodeString& path, _UsbFlshDat& image, int showMessages);
// Fills the FirmwareHeader of an image for 0xFFF80000 (CRC range, end,
// image CRC with gaps as 0xFF, header CRC), keeps a copy in the spare
// record and enciphers every data block with the FirmwareKey.
void DevBuildFirmwareHeader(_UsbFlshDat& image, const uint8_t firmwareKey[16]);
// Writes the image as a container; false when the file could not be written.
bool DevWriteCdxFile(const UnicodeString& path, _UsbFlshDat& image, const uint8_t containerKey[16]);
// The DeveloperMode step after a successful S-record read: the conversion
// into path's .cdx (asking before replacing one) or the header template.
void DevConvertSRecordImage(const UnicodeString& path, _UsbFlshDat& image);

// Days since 30 December 1899 of a file's modification time; 0 when missing.
TDateTime FlashFileDate(const UnicodeString& path);

// The firmware file a line's window remembers in the settings: how to read
// and store the remembered path, and how to load a file (with or without
// the reader's messages; true when it loaded).
struct FirmwareFileMemory {
  std::function<UnicodeString()> stored;
  std::function<void(const UnicodeString&)> store;
  std::function<bool(const UnicodeString& path, bool messages)> load;
};
// Takes a file the user chose (or dropped): stored, then loaded with the
// reader's messages; nothing under that name does nothing, and what is no
// file (a folder, a pipe, a device) gets the bad-file message and is not
// stored. A refused file is not remembered, or it would be loaded and
// refused again by the file watch and at every opening: the file before it
// returns (loaded quietly) while it still loads, else none. A container
// refused only because the key file is (FirmwareKeyFileRefused) stays
// remembered: the start of a download loads it again, or tells why not.
// The caller saves the settings. True when the chosen file loaded.
bool ChooseFirmwareFile(const UnicodeString& path, const FirmwareFileMemory& memory);
// True while ChooseFirmwareFile, LoadRememberedFirmwareFile or
// LoadWaitingFirmwareFile loads a file: the file watches wait, so that a
// message box of that load (whose loop runs the timers) never meets a
// second one of the watch reading the same file.
bool FirmwareLoadRunning();

// A container (".cdx", any case) while the key file is missing, open to
// others or malformed: the one reason for which a firmware file that is
// not loaded stays remembered.
bool FirmwareKeyFileRefused(const UnicodeString& path);
// A remembered container not loaded (kept while the key file was refused):
// the program button starts it.
bool FirmwareFileWaits(const FirmwareFileMemory& memory);
// A window's opening: the remembered file, when it exists, loaded quietly.
// Refused for the key file alone it stays remembered (path shown, the start
// tells); refused otherwise it is forgotten (the settings saved), or every
// opening would refuse it again. True when loaded.
bool LoadRememberedFirmwareFile(const FirmwareFileMemory& memory);
// The start of a download with no image loaded: a waiting file loaded with
// the reader's messages (the key file's while it is still refused); refused
// for anything else it is forgotten (the settings saved). True when loaded.
bool LoadWaitingFirmwareFile(const FirmwareFileMemory& memory);

// Reads an S-record file of either family into `target`'s file date,
// records, count and image bounds. `parse` reads the bytes into a scratch
// image (ParseSRecordImage, ParseVc1SRecordImage), so a refused file leaves
// the records held before untouched; a refused line shows its message, and
// an empty file or one `usable` refuses (no program in it) the message of a
// container without records. A refused file clears the
// loaded flag; after a read the caller sets the image size, its own checks
// and the loaded flag. True when read.
template <class Target, class Scratch, class Parse, class Usable>
bool SRecordReadFile(const UnicodeString& path, Target& target, Parse parse, Usable usable) {
  using Record = typename decltype(Scratch::Records)::value_type;
  if (!FileExists(path)) return false;
  std::vector<uint8_t> bytes;
  const FileRead read = ReadFileUpTo(path, SRecordMaxFileSize(Target::kRecords * sizeof(Record::Data)), bytes);
  if (read == FileRead::TooLarge) {
    target.ImageLoaded = 0;
    CdxShowMessage(CDX_CORRUPT);  // larger than any program the image holds
    return false;
  }
  if (read != FileRead::Done) return false;
  auto scratch = std::make_unique<Scratch>();
  const int r = bytes.empty() ? -1 : parse(bytes.data(), bytes.size(), *scratch);
  target.FileDateRead = FlashFileDate(path);
  if (r != SREC_OK || !usable(*scratch)) {
    target.ImageLoaded = 0;
    if (r > 0)
      SRecordShowMessage(r, scratch->RefusedLine);
    else
      CdxShowMessage(CDX_CORRUPT);  // no program in it, as a container without records
    return false;
  }
  const uint32_t n = static_cast<uint32_t>(scratch->Records.size());
  std::memcpy(target.Records, scratch->Records.data(), n * sizeof(Record));
  std::memset(target.Records + n, 0, (Target::kRecords - n) * sizeof(Record));
  target.RecordCount = n;
  target.ImageStart = scratch->Start;
  target.ImageEnd = scratch->End;
  return true;
}

// Reads a container file of either family into `target` (its file date,
// loaded flag, header, records, count and image bounds). `parse` reads the
// bytes into a scratch image (ParseCdxImage, ParseVc1CdxImage), so a refused
// file leaves the records held before untouched. 1 when loaded.
template <class Target, class Scratch, class Parse>
int CdxLoadFile(const UnicodeString& path, Target& target, int showMessages, Parse parse);

template <class Target, class Scratch, class Parse>
int CdxLoadFile(const UnicodeString& path, Target& target, int showMessages, Parse parse) {
  using Record = typename decltype(Scratch::Records)::value_type;
  if (!FileExists(path)) return 0;
  FirmwareKeys keys;
  if (!FirmwareKeysOrMessage(keys, showMessages != 0)) {
    target.FileDateRead = FlashFileDate(path);
    target.ImageLoaded = 0;
    return 0;
  }
  std::vector<uint8_t> bytes;
  const FileRead read = ReadFileUpTo(path, CdxMaxFileSize(sizeof(Record)), bytes);
  if (read != FileRead::Done) {
    target.ImageLoaded = 0;
    if (read == FileRead::TooLarge && showMessages) CdxShowMessage(CDX_CORRUPT);  // more records than it may carry
    return 0;
  }
  auto scratch = std::make_unique<Scratch>();
  const CdxResult r = parse(bytes.data(), bytes.size(), keys.Container, *scratch);
  target.FileDateRead = FlashFileDate(path);
  if (r != CDX_OK) {
    target.ImageLoaded = 0;
    if (showMessages) CdxShowMessage(r);
    return 0;
  }
  const uint32_t n = static_cast<uint32_t>(scratch->Records.size());
  std::memcpy(target.ContainerHeader, scratch->Header, kCdxHeaderSize);
  std::memcpy(target.Records, scratch->Records.data(), n * sizeof(Record));
  std::memset(target.Records + n, 0, (Target::kRecords - n) * sizeof(Record));
  target.RecordCount = n;
  target.ImageStart = target.Records[0].Address;
  target.ImageEnd = target.Records[n - 1].Address;
  target.ImageSize = target.ImageEnd - target.ImageStart;
  return 1;
}
