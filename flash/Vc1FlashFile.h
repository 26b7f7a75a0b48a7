// Firmware files of the VC1 line, read into _VC1.Vc1FlashData: S-record
// files (".mot", programmed through the microcontroller's boot mode) in
// 128-byte records, and .cdx containers (Cdx.h) with 132-byte records
// (sent to the drive's boot loader as stored). Also the test that
// recognises a boot-loader program and the stamping of the device data
// into one.
//
// S-record images hold only records that carry data, in ascending address
// order (slots between distant data lines are left out, never programmed
// as empty records). As on the VC2 line a reader fills a scratch copy and
// replaces the image only on success; a refused file clears the
// image-loaded flag and leaves the image as it was.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Globvar.h"
#include "flash/Cdx.h"
#include "platform/sys/Str.h"

// The SH7047 flash ends here; data lines above are skipped.
constexpr uint32_t kVc1FlashLimit = 0x40000;
// Device codes by device selection: 0 "TOR060", 1 "TOR".
constexpr uint32_t Vc1DeviceCodeTable[2] = {787544, 787557};

// Image addresses of the firmware header of a boot-loader program (header
// offset + 524, big-endian fields).
enum : uint32_t {
  VC1_BOOT_HEADER = 524,
  VC1_BOOT_VALUE = 580,      // u32 649
  VC1_BOOT_DEVICE = 584,     // u32 device code
  VC1_BOOT_NAME = 596,       // "BOOT PROGRAM CTRL" and its zero
  VC1_BOOT_CURRENT = 628,
  VC1_BOOT_VOLTAGE = 629,
  VC1_BOOT_HEADER_CRC = 650, // CRC-16/MODBUS of header bytes 0..125, big-endian
};
// A boot-loader program starts at 0 and ends below this address.
constexpr uint32_t kVc1BootProgramLimit = 0x2000;

// Bits of Vc1FlashData.ImageFlags.
enum : uint8_t { VC1_IMAGE_CDX = 0x01, VC1_IMAGE_BOOT = 0x02, VC1_IMAGE_IDENTITY = 0x08 };

// --- readers of bytes
struct Vc1SRecordImage {
  std::vector<Vc1FlashRecord> Records;   // ascending addresses
  uint32_t Start = 0;
  uint32_t End = 0;
  unsigned RefusedLine = 0;   // lines read; after a refusal, the refused line (from 1)
};
// SREC_OK (then Records may still be empty: no data line), or the number
// of the message of the first refused line.
int ParseVc1SRecordImage(const uint8_t* data, std::size_t size, Vc1SRecordImage& out);

struct Vc1CdxImage {
  uint8_t Header[kCdxHeaderSize];
  std::vector<Vc1FlashRecord> Records;
};
CdxResult ParseVc1CdxImage(const uint8_t* data, std::size_t size, const uint8_t containerKey[16], Vc1CdxImage& out);
// Container bytes of VC1 records (header bytes 128..255 as given).
std::vector<uint8_t> BuildVc1CdxBytes(const Vc1FlashRecord* records, uint32_t count, const uint8_t firmwareHeader[128],
                                      const uint8_t containerKey[16]);

// --- the image _VC1.Vc1FlashData
// 1 when read and the data span more than one byte; 0 otherwise (messages
// as the VC2 reader; none for a missing file or an image of size 0).
int Vc1ReadSRecordFile(const UnicodeString& path);
int Vc1ReadCdxFile(const UnicodeString& path, int showMessages);
// Image flag bit 1 := the image is a boot-loader program.
void Vc1IsBootProgramImage();
// Copies bytes to image addresses; false (nothing written) when a byte
// falls outside the image's records.
bool Vc1WriteImageBytes(uint32_t address, const uint8_t* bytes, uint32_t length);
bool Vc1ReadImageBytes(uint32_t address, uint8_t* bytes, uint32_t length);
// Stamps device code, current size and voltage size (the settings bytes
// +2228..+2230) into a boot-loader program and renews its header CRC.
// False when the image is no boot-loader program or the device selection
// is outside Vc1DeviceCodeTable.
bool Vc1StampDeviceData(const uint8_t selections[3]);
