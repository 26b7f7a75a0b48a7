// Converters of the drive and motor data files of the older configuration
// program (identity family 1, "KVN"), taken over while the program is set
// to the ZEB line. Each converter lays down the current defaults and then
// takes over, field by field, what the older record holds.
//
// The older file's bytes are outside input: every read is bounded by the
// size given (bytes past it read as 0), and the cam count is clamped to the
// 256 values the older table holds, so nothing is read or written past the
// record, the table or the image.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr std::size_t kUlvaneRecordSize = 1112;     // layout 7
constexpr std::size_t kUlvaneV1FileSize = 1102;     // version 1 with its own layout
constexpr std::size_t kUlvaneMotorRecordSize = 30;
constexpr unsigned kUlvaneCamValues = 256;

// A whole older drive file (file bytes, its size) into image (8184 bytes).
// Versions 2..6 are brought into layout 7 on top of the older defaults;
// 7 and above are read as layout 7; 0 and 1 give the older defaults only.
void Vc2ConvertUlvaneDriveData(uint8_t version, uint8_t* image, const uint8_t* file, std::size_t fileSize);
// A version-1 file of exactly 1102 bytes (its own layout).
void Vc2ConvertUlvaneV1DriveData(uint8_t version, uint8_t* image, const uint8_t* file, std::size_t fileSize);
// An older motor record (30 bytes) into the motor block (1084 bytes, image
// offset 196).
void Vc2ConvertUlvaneMotorData(uint8_t* block, const uint8_t* record, std::size_t recordSize);

// The older program's default record (1112 bytes, zeroed first).
void Vc2SetDefaultUlvaneRecord(uint8_t* record);
// Layout 7 from an older version's file, on top of the default record.
void Vc2UpgradeUlvaneRecord(uint8_t version, uint8_t* record, const uint8_t* file, std::size_t fileSize);

// The smallest older drive file the loader accepts for a version (the bytes
// the conversion takes over), and whether the version can be converted at
// all (0, and 1 without the 1102-byte layout, hold no data to take over).
std::size_t Vc2UlvaneDriveFileMinSize(uint8_t version, std::size_t fileSize);
bool Vc2UlvaneDriveVersionConvertible(uint8_t version, std::size_t fileSize);
