// The .cdx firmware container, common to both product families: a 256-byte
// header and N records (32-bit address, then the data block). Word 0 makes
// the XOR of all 16-bit words of the file zero; header bytes 16..255 are
// enciphered with the ContainerKey, 16-byte block by block; the record
// addresses are enciphered in blocks of four (records 0-3, 4-7, ...). The
// words of the last block beyond N are the surplus words, kept enciphered
// at header offsets 4, 8, 12 (their number at offset 2). The data blocks
// are enciphered with the FirmwareKey for the drive's boot loader and are
// never deciphered here.
//
// Deciphered header: u32 record count at 20; bytes 128..255 the
// FirmwareHeader of the image (VC2/AFE containers: kind byte at 130,
// device code at 188, hardware version at 194).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sys/Str.h"

constexpr std::size_t kCdxHeaderSize = 256;
// The image holds 2400 records; a container carries at most 2399.
constexpr uint32_t kCdxMaxRecords = 2399;

enum CdxResult : int { CDX_OK = 0, CDX_CHECKSUM = 1, CDX_CORRUPT = 2 };

// XOR of the file's 16-bit little-endian words; an odd final byte is left out.
uint16_t CdxXorWords(const uint8_t* data, std::size_t n);
// Header bytes 16..255 in place, with a schedule built from the ContainerKey.
void CdxEncipherHeader(uint8_t header[kCdxHeaderSize], const uint8_t* schedule);
void CdxDecipherHeader(uint8_t header[kCdxHeaderSize], const uint8_t* schedule);
// Record addresses in blocks of four. The encipherer zeroes the surplus
// words, stores them enciphered at header offsets 4, 8, 12 and their number
// at offset 2; the decipherer takes them from there.
void CdxEncipherAddresses(std::vector<uint32_t>& addresses, uint8_t header[kCdxHeaderSize], const uint8_t* schedule);
void CdxDecipherAddresses(std::vector<uint32_t>& addresses, const uint8_t header[kCdxHeaderSize],
                          const uint8_t* schedule);

// "Checksum error" / "Corrupted Data or Invalid File !" in the UI language.
UnicodeString CdxMessage(CdxResult r);
// Shows it with the caption "Attention" and a warning icon.
void CdxShowMessage(CdxResult r);
