// Steps every data-file loader takes (VC2, VC1 and AFE drive files, motor
// files): the checked whole-file read, the identity test, the route a file
// takes by identity and version, the messages of the refused routes, the
// conversion question and the name converted data are saved under; the
// message that ends a save.
//
// User-interface thread: the messages go through CoreMessageBox and the
// name through the caller's save dialog.
#pragma once
#include <cstdint>

#include "core/FileRecords.h"
#include "core/Messaggi.h"
#include "platform/sys/Str.h"

class TSaveDialog;

// Reads a whole file of at most capacity bytes into buffer, which is
// cleared first. True when the file fits and its bytes XOR to 0; version
// then holds file bytes 17 and 18 (0 when the file is too short for them).
// size receives the file size (0 when it cannot be read).
bool ReadDataFileChecked(const UnicodeString& path, uint8_t* buffer, uint32_t capacity, uint8_t version[2],
                         uint32_t* size);

// Whether a file's header names an identity: the family code and the model
// name (the first 16 bytes of the record, at file byte 1).
bool DataFileHasIdentity(const uint8_t* file, const IdentityRecord& id);

// What a loader decided for a file before any question.
enum class DataFileRoute { Corrupt, Convert, OlderProgram, Newer, Same, Mismatch };

// The route of a file whose identity is (same) or is not the current one:
// a newer major version is refused, an older one converted.
DataFileRoute DecideDataFileRoute(bool sameIdentity, uint8_t fileMajor, uint8_t programMajor);

// The two families whose files are told apart by name in the mismatch
// message: the family of the first brand model name (TOR060) and of the
// second (TOR).
struct DataFamilyPair {
  uint8_t First;
  uint8_t Second;
};

// The message of a refused route: "Dati incompatibili!" for a newer file,
// the drive-family text between the pair's families, or "Dati
// incompatibili!" for any other mismatch.
UnicodeString DataFileMismatchText(uint8_t fileFamily, uint8_t currentFamily, DataFamilyPair pair);
void RefuseDataFileRoute(DataFileRoute route, uint8_t fileFamily, uint8_t currentFamily, DataFamilyPair pair);

// "Convertire i dati da[ <from>] Ver. M.mm<sep>a[ <to>] Ver. <version> ?"
UnicodeString DataConversionQuestion(const UnicodeString& fromName, uint8_t major, uint8_t minor,
                                     const UnicodeString& separator, const UnicodeString& toName,
                                     const UnicodeString& toVersion);
// A version text: "M.mm", or "M.mm.rr" with a revision.
UnicodeString DataVersionText(uint8_t major, uint8_t minor);
UnicodeString DataVersionText(uint8_t major, uint8_t minor, uint8_t revision);

// Message helpers with the caption "Attenzione".
void WarnDataFile(const UnicodeString& text);
void WarnCorruptDataFile();
bool AskDataFileYes(const UnicodeString& text);
// Titles the dialog "Salva con Nome" and runs it; "" when cancelled or
// without a dialog.
UnicodeString AskConvertedDataName(TSaveDialog* dialog);

// "Dati incompatibili!" / "Incompatible data file!"
extern const LangText4 kTxtIncompatibleData;

// "Data Saved" as the lines' file commands say it.
extern const LangText4 kTxtDataFileSaved;
// The message that ends the save of a file: "<saved> !" as information, or
// a warning that the file could not be written (a failed write is never
// shown as saved).
void ShowDataFileSaved(bool written, const LangText4& saved = kTxtDataFileSaved);
