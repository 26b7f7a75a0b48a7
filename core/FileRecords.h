// Identity and header records shared by every data file of the program
// (drive, motor, factor and cam files) and by the drive identity pages.
#pragma once
#include <cstddef>
#include <cstdint>

// Kind byte of an identity copy: tells what a data file holds.
enum : uint8_t {
  FILE_KIND_VC1 = 0,        // VC1 files carry no kind
  FILE_KIND_VC2_DRIVE = 1,
  FILE_KIND_VC2_MOTOR = 2,
  FILE_KIND_FACTOR = 3,
  FILE_KIND_CAM = 4,
  FILE_KIND_AFE_DRIVE = 5,
};

#pragma pack(push, 1)
// 25 bytes describing a product family or a data set.
struct IdentityRecord {
  uint8_t FamilyCode;
  char ModelName[15];      // ASCII, zero-padded
  uint8_t VersionMajor;    // data version, stamped at start-up
  uint8_t VersionMinor;
  uint8_t Kind;            // 1 in the static records; file kind in copies
  uint8_t Zero[6];
};
static_assert(sizeof(IdentityRecord) == 25);

// 28 bytes at the head of drive, motor and factor files. Check is chosen so
// that the XOR of every byte of the file is 0.
struct DataFileHeader {
  uint8_t Check;
  IdentityRecord Identity;
  uint8_t Zero[2];
};
static_assert(sizeof(DataFileHeader) == 28);
#pragma pack(pop)

// XOR of n bytes; a whole file with a correct check byte gives 0.
inline uint8_t XorBytes(const void* data, std::size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  uint8_t x = 0;
  for (std::size_t i = 0; i < n; ++i) x ^= p[i];
  return x;
}
