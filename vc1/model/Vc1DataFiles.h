// VC1 drive (.ivt) and motor (.mot) data files: the two identity records,
// the writers, the checked reader, the loaders with their identity and
// version checks, and the converters of version-2 data.
//
// Drive file: check byte (XOR of the 2440 bytes is 0), the IdentityRecord
// in force (kind 0), two zero bytes, the 2412-byte image in host order with
// image bytes 4..19 written as zero. Motor file: the same 28-byte header and
// the 60-byte Vc1MotorRecord (88 bytes). A file is taken only at its exact
// length; a version-2 motor file holds a 36-byte record (64 bytes at least).
//
// The loaders talk to the user with message boxes (CoreMessageBox), ask for
// the name of converted data with the caller's save dialog, and change
// their target only when they return true. User-interface thread.
#pragma once
#include <cstdint>

#include "core/FileRecords.h"
#include "core/Globvar.h"
#include "platform/sys/Str.h"
#include "vc1/model/Vc1Image.h"

class TSaveDialog;

constexpr uint32_t kVc1FileHeaderSize = 28;
constexpr uint32_t kVc1DriveFileBytes = kVc1FileHeaderSize + kVc1ImageSize;              // 2440
constexpr uint32_t kVc1MotorFileBytes = kVc1FileHeaderSize + kVc1MotorRecordSize;        // 88
constexpr uint32_t kVc1OldMotorFileBytes = kVc1FileHeaderSize + 36;                      // version 2
static_assert(kVc1DriveFileBytes == kVc1DriveFileSize && kVc1MotorFileBytes == kVc1MotorFileSize);

// ---- identity -------------------------------------------------------------------
// Family 2 "KELVO" (model 0) and family 3 "BRASKY" (model 1), kind 0.
extern IdentityRecord Vc1IdentityTable[2];
// Writes the program's VC1 data version (3.22) into both records.
void Vc1StampDataVersion();
const IdentityRecord* Vc1IdentityOfModel(unsigned model);
// Makes the model's record the one in force (_VC1.CurrentIdentity).
void Vc1SetModelIdentity(unsigned model);
// The record in force (KELVO while none is set).
const IdentityRecord& Vc1CurrentIdentity();

// ---- writers ---------------------------------------------------------------------
// The file bytes; the image and record are not changed.
void BuildVc1DriveFile(uint8_t out[kVc1DriveFileBytes], const uint8_t* image);
void BuildVc1MotorFile(uint8_t out[kVc1MotorFileBytes], const Vc1MotorRecord& record);
// Create or truncate the file (its folder created when missing); false when
// it could not be written.
bool WriteVc1DriveFile(const UnicodeString& path, const uint8_t* image);
bool WriteVc1MotorFile(const UnicodeString& path, const Vc1MotorRecord& record);

// ---- reader ----------------------------------------------------------------------
// True when the whole file fits the buffer (cleared first) and XORs to 0;
// version then holds file bytes 17 and 18.
bool ReadDataFile(const UnicodeString& path, uint8_t* buffer, uint32_t bufferSize, uint8_t version[2]);

// ---- converters ------------------------------------------------------------------
// From version-2 data in a file buffer of 2440 (drive) or 88 (motor) bytes.
// The drive converter stamps the data version 3.22 for every major; the
// motor converter touches the record only for major 2.
void Vc1ConvertDriveData(uint8_t fileMajor, uint8_t* image, const uint8_t* fileBuffer);
void Vc1ConvertMotorData(uint8_t fileMajor, Vc1MotorRecord& record, const uint8_t* fileBuffer);
// "Convertire i dati da Ver. 2.05 a Ver. 3.22 ?"
UnicodeString Vc1ConversionQuestion(uint8_t major, uint8_t minor);

// ---- loaders ---------------------------------------------------------------------
// Loads a drive file into image (2412 bytes). On a conversion path becomes
// the name the converted data were saved under. _VC1.DriveFilePath names
// the file on success. Data of major version below 2 are refused as
// incompatible.
bool Vc1LoadDriveDataFile(UnicodeString& path, uint8_t* image, TSaveDialog* dialog);
// The same for a motor file; _VC1.MotorFilePath names the file.
bool Vc1LoadMotorDataFile(UnicodeString& path, Vc1MotorRecord& record, TSaveDialog* dialog);
