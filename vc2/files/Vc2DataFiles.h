// Drive (.ivt) and motor (.mot) data files of the VC2 line: the identity
// records of the product families, the writers, the default data, the
// converters of older data layouts and the two loaders.
//
// File layout: a 28-byte DataFileHeader (XOR check byte making the XOR of
// the whole file 0, a copy of the current IdentityRecord whose byte 18 is
// the file kind, two zero bytes), then the data: the 8184-byte image in a
// drive file (8212 bytes), the 1084-byte motor block (image bytes
// 196..1279) in a motor file (1112 bytes).
//
// The loaders talk to the user with message boxes (CoreMessageBox) and ask
// for the name of converted data with the caller's save dialog; they never
// touch the target image unless they return true.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/FileRecords.h"
#include "core/Globvar.h"
#include "platform/sys/Str.h"

class TSaveDialog;

constexpr uint32_t kVc2MotorBlockOffset = 196;
constexpr uint32_t kVc2MotorBlockSize = 1084;
constexpr uint32_t kVc2HeaderSize = 28;
constexpr uint32_t kVc2DriveFileBytes = kVc2HeaderSize + kDriveImageSize;        // 8212
constexpr uint32_t kVc2MotorFileBytes = kVc2HeaderSize + kVc2MotorBlockSize;   // 1112
static_assert(kVc2DriveFileBytes == 8212 && kVc2MotorFileBytes == 1112);

// ---- identity records --------------------------------------------------------
// The five family records, in this order: 1 "KVN" (older configuration
// program), 4 "KELVO EVO", 6 "BRASKY EVO", 7 "ZEB", 9 "YOL".
constexpr unsigned kVc2IdentityCount = 5;
extern IdentityRecord Vc2IdentityTable[kVc2IdentityCount];
// The identities of the older KELVO (family 2) and BRASKY (family 3) lines,
// whose files are converted.
extern const IdentityRecord Vc2OldKelvoIdentity;
extern const IdentityRecord Vc2OldBraskyIdentity;

// Writes the program data version (4.39) into bytes 16 and 17 of the five
// records; makes the BRASKY EVO record current when none is yet.
void Vc2StampDataVersion();
// The record of a drive model (0 KELVO EVO, 1 BRASKY EVO, 2 and 3 ZEB).
const IdentityRecord* Vc2IdentityOfModel(unsigned model);
// Makes the model's record the current identity (_VC2.CurrentIdentity).
void Vc2SetModelIdentity(unsigned model);
// The current identity (BRASKY EVO before the first model application).
const IdentityRecord& Vc2CurrentIdentity();

// ---- writers -----------------------------------------------------------------
// Build the file in memory and write it whole with WriteWholeFile (which creates a
// missing folder). False when the file could not be written.
bool WriteVc2DriveFile(const UnicodeString& path, const uint8_t* image);
bool WriteVc2MotorFile(const UnicodeString& path, const uint8_t* block);
// The bytes the writers write (for tests and the fuzz seeds).
void BuildVc2DriveFile(uint8_t out[kVc2DriveFileBytes], const uint8_t* image);
void BuildVc2MotorFile(uint8_t out[kVc2MotorFileBytes], const uint8_t* block);

// ---- default data ------------------------------------------------------------
// A complete default image for a size code and voltage class (0..3; any
// non-zero class counts as high).
void Vc2SetDefaultDriveData(uint8_t* image, uint8_t sizeCode, uint8_t voltageClass);
// The motor block (image bytes 196..1279 of the image passed, i.e. block
// points at image offset 196); not cleared first.
void Vc2SetDefaultMotorData(uint8_t* block, uint8_t voltageClass);
// Voltage class of the connected drive: bits 1..2 of image word 56 of the
// live image.
uint8_t Vc2ConnectedVoltageClass();
// Size code of the connected drive (image byte 1 at its first set-up).
uint8_t Vc2ConnectedSizeCode();

// ---- converters ---------------------------------------------------------------
// Older layouts (data version major 2 and 3) of a drive file: fill image
// with defaults and take over the fields the old layout carries from
// old (the file bytes from 28 on, oldSize bytes of them).
void Vc2ConvertDriveDataV2(uint8_t* image, const uint8_t* old, std::size_t oldSize);
void Vc2ConvertDriveDataV3(uint8_t* image, const uint8_t* old, std::size_t oldSize);
void Vc2ConvertMotorDataV2(uint8_t* block, const uint8_t* old, std::size_t oldSize);
void Vc2ConvertMotorDataV3(uint8_t* block, const uint8_t* old, std::size_t oldSize);
// Runs the converter of a major version and stamps the image's data
// version (bytes 2 and 3); for a drive file, file is the data from file
// byte 28 on, for a motor file the whole file. False for a major without
// converter (the target is then left as it was).
bool Vc2ConvertDriveDataLayout(uint8_t major, uint8_t* image, const uint8_t* file, std::size_t fileSize);
bool Vc2ConvertMotorDataLayout(uint8_t major, uint8_t* block, const uint8_t* file, std::size_t fileSize);
// Whether a major version has a converter, and the smallest old data (drive:
// bytes from file byte 28; motor: the whole file) it can convert.
bool Vc2DriveLayoutConvertible(uint8_t major);
bool Vc2MotorLayoutConvertible(uint8_t major);
uint32_t Vc2OldDriveDataMinSize(uint8_t major);
uint32_t Vc2OldMotorFileMinSize(uint8_t major);
// Replaces zero values of fields a file may carry as zero by their defaults.
void Vc2RepairDriveData(uint8_t* image);
void Vc2RepairMotorData(uint8_t* block);

// ---- loaders ------------------------------------------------------------------
// Reads a whole file of at most capacity bytes into buffer (cleared first);
// version receives bytes 17 and 18 when the XOR of the file is 0. size
// receives the file size (0 when it cannot be read). False for a missing,
// larger or corrupt file.
bool Vc2ReadDriveFile(const UnicodeString& path, uint8_t* buffer, uint32_t capacity, uint8_t version[2],
                      uint32_t* size);
bool Vc2ReadMotorFile(const UnicodeString& path, uint8_t* buffer, uint32_t capacity, uint8_t version[2],
                      uint32_t* size = nullptr);
// Loads a drive file into image (8184 bytes), checking, asking, converting
// and reporting; dialog names converted data. True when image was filled;
// _VC2.DriveFilePath then names the file the data belong to.
bool Vc2LoadDriveDataFile(const UnicodeString& path, uint8_t* image, TSaveDialog* dialog);
// The same for a motor file into the motor block (1084 bytes);
// _VC2.MotorFilePath names the file.
bool Vc2LoadMotorDataFile(const UnicodeString& path, uint8_t* block, TSaveDialog* dialog);
// The conversion question for a file of version major.minor.
UnicodeString Vc2ConversionQuestion(uint8_t major, uint8_t minor);

// ---- frame commands -------------------------------------------------------------
// The offline editors (drive data window, motor data window) are another
// unit's; they install themselves here. Each runs modally on image 1.
struct Vc2OfflineEditors {
  void (*ShowDriveEditor)(TSaveDialog* dialog) = nullptr;
  void (*ShowMotorEditor)(TSaveDialog* dialog) = nullptr;
};
extern Vc2OfflineEditors g_Vc2OfflineEditors;

// Fills the frame's file services (open, save, open defaults, the file
// loads of dropped files) and stamps the data version. Run once at start.
void Vc2InstallFileServices();

// The commands themselves (the services call them).
void Vc2SaveDriveFileCommand();
void Vc2SaveMotorFileCommand();
void Vc2OpenDriveFileCommand(const UnicodeString& path);   // "" asks for one
void Vc2OpenMotorFileCommand(const UnicodeString& path);
void Vc2OpenDefaultDriveDataCommand();
void Vc2OpenDefaultMotorDataCommand();
// True while image 1 holds default data (set by the drive default command,
// cleared by a file load).
bool Vc2DefaultDataMark();
void Vc2SetDefaultDataMark(bool on);
