// The cam file (.cam, 2090 bytes): XOR check byte, a copy of the current
// drive identity with kind byte 4, then the CamData. And the import of a
// cam table from a text file of decimals, one per CR LF line.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/CamRecords.h"
#include "platform/sys/Str.h"

constexpr std::size_t kCamFileBytes = 2090;
constexpr std::size_t kCamFileDataOffset = 26;
constexpr unsigned kCamImportMaxPoints = 800;

// Writes cams as a cam file carrying the current identity; false when the
// file could not be written whole.
bool WriteCamFile(const UnicodeString& path, const CamData& cams);

// Reads a cam file into buffer (kCamFileBytes). False with no message for
// an empty path or a missing file; false after the corrupt-data message
// for a file that is not a whole, intact cam file or whose counts do not
// fit the pool, the buffer then cleared. A file of another drive model
// loads after a warning. On true the CamData are at kCamFileDataOffset.
bool LoadCamFile(const UnicodeString& path, uint8_t* buffer);

enum class CamImportError { None, Value, ValueOverflow, TooManyPoints };

struct CamImportResult {
  CamImportError Error = CamImportError::None;
  unsigned Row = 0;  // numbers counted when the error was met
};

// Parses a cam table; on success fills the CamData part of buffer
// (kCamFileBytes): cam 1 the numbers read, cams 2..8 sixteen zero points.
// On an error the buffer is left as it was.
CamImportResult ParseCamText(const uint8_t* text, std::size_t size, uint8_t* buffer);

// "Riga: n - Errore valore numerico!" in the user-interface language.
UnicodeString CamImportMessage(const CamImportResult& result);

// Reads and parses a text file into buffer; an error shows its message.
bool ImportCamText(const UnicodeString& path, uint8_t* buffer);
