// The AFE drive data file (.ivt, 8212 bytes): a 28-byte DataFileHeader
// (XOR check byte making the XOR of the whole file 0, a copy of
// AfeIdentity with kind 5, two zero bytes) followed by one AFE image of
// 8184 bytes whose bytes 5..20 (file bytes 33..48) are always zero.
//
// The reader takes a file only at exactly 8212 bytes, read into a cleared
// buffer; it does not compare data versions or the kind byte (an AFE file of
// any data version loads unchanged). The loader talks to the user with
// message boxes and never touches its destination unless it returns true.
// User-interface thread.
#pragma once
#include <cstdint>

#include "core/Globvar.h"
#include "platform/sys/Str.h"

class TSaveDialog;

constexpr uint32_t kAfeFileHeaderBytes = 28;
constexpr uint32_t kAfeDriveFileBytes = kAfeFileHeaderBytes + kDriveImageSize;  // 8212
static_assert(kAfeDriveFileBytes == 8212);

// The bytes WriteAfeDriveFile writes (for tests and the fuzz seeds).
void BuildAfeDriveFile(uint8_t out[kAfeDriveFileBytes], const uint8_t* image);
// Writes the file whole with WriteWholeFile (which creates a missing folder).
// False when it could not be written.
bool WriteAfeDriveFile(const UnicodeString& path, const uint8_t* image);

// Reads a whole file of at most capacity bytes into buffer (cleared first);
// version receives file bytes 17 and 18 and size the file length. False
// for a missing, larger or corrupt (XOR not 0) file.
bool AfeReadDriveFile(const UnicodeString& path, uint8_t* buffer, uint32_t capacity, uint8_t version[2],
                      uint32_t* size);
// Loads an AFE drive file into destination (8184 bytes): "Dati Corrotti
// oppure File non valido !" for a file that is not exactly 8212 bytes or
// does not XOR to 0, "Dati incompatibili!" for another product's file. On
// success _AFE.DriveFilePath names the file, and an image whose byte 2 is 0
// takes the program's data version in bytes 2 and 3. A missing file or an
// empty path gives false without a message. The dialog is not used (AFE
// files are never converted); it is there for the callers' symmetry.
bool AfeLoadDriveDataFile(const UnicodeString& path, uint8_t* destination, TSaveDialog* dialog = nullptr);
