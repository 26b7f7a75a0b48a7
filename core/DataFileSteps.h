// Steps every data-file loader of the program shares (drive, motor and cam
// files): the checked read, the identity comparison, the route a file takes
// and the messages of a refused file. The loaders keep their own layouts;
// these steps know only the identity copy at byte 1 and the XOR check.
#pragma once
#include <cstdint>

#include "core/FileRecords.h"
#include "platform/sys/Str.h"

// Reads a whole data file into buffer. The buffer is cleared first, so a
// short file leaves nothing of an earlier one behind. False (nothing
// usable) when the file is missing, larger than capacity, unreadable or
// its bytes do not XOR to 0; otherwise version = bytes 17 and 18 (0.0 for
// a file too short to hold them). size, when given, gets the file's size.
bool ReadDataFile(const UnicodeString& path, uint8_t* buffer, uint32_t capacity, uint8_t version[2],
                  uint32_t* size = nullptr);

// The first 16 bytes of the identity copy at byte 1 (family and model name).
bool SameIdentity16(const uint8_t* file, const IdentityRecord& id);
// Family byte and the model name read up to its zero (motor files).
bool SameFamilyAndName(const uint8_t* file, const IdentityRecord& id);

// What a loader does with a file, decided before any question.
enum class DataFileRoute { Corrupt, Convert, OlderProgram, Newer, Same, Mismatch };

// Identities of data written by earlier programs, which convert rather than
// load; any may be null.
struct DataFileLegacy {
  const IdentityRecord* OldKelvo;      // converts for family 4
  const IdentityRecord* OldBrasky;     // converts for family 6
  const IdentityRecord* OlderProgram;  // the older configuration program, family 7
};

using SameIdentityFn = bool (*)(const uint8_t*, const IdentityRecord&);

// The route of a file whose identity copy starts at byte 1: programMajor is
// the data version this program writes.
DataFileRoute DecideDataFileRoute(const uint8_t* file, const IdentityRecord& current, uint8_t programMajor,
                                  const DataFileLegacy& legacy, SameIdentityFn same = &SameIdentity16);

// The text telling that a file of fileFamily does not fit the drive of
// currentFamily: between the KELVO EVO and BRASKY EVO lines it names both.
UnicodeString DataFileMismatchText(uint8_t fileFamily, uint8_t currentFamily);

// "Dati incompatibili!": a file this program cannot take.
UnicodeString DataFileIncompatibleText();

// The message of a route that loads nothing (Newer, Mismatch).
void RefuseDataFileRoute(DataFileRoute route, uint8_t fileFamily, uint8_t currentFamily);

// Warning box with the "Attenzione" caption; the corrupt-data message.
void WarnDataFile(const UnicodeString& text);
void WarnCorruptDataFile();

// The question offered for data of the older configuration program: to the
// version this program writes for the line whose brand model tag is
// modelTag (BRAND_MODEL_TAG_0 + n).
UnicodeString OlderProgramQuestion(uint8_t major, uint8_t minor, unsigned modelTag, uint8_t toMajor, uint8_t toMinor,
                                   uint8_t toRevision);
// "Convertire i dati da Ver. a.bb a Ver. c.dd.ee ?"
UnicodeString DataConversionQuestion(uint8_t major, uint8_t minor, uint8_t toMajor, uint8_t toMinor,
                                     uint8_t toRevision);
