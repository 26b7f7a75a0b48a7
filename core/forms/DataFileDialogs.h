// The open and save dialogs of the drive and motor data files, alike on
// every line: a kind of file gives its extension, filter and folder.
// User-interface thread.
#pragma once
#include "platform/sys/Str.h"

class TSaveDialog;

// A kind of data file: its extension, the dialog filter and the folder
// setting its dialogs start in.
struct DataFileKind {
  const wchar_t* Ext;
  const wchar_t* Filter;
  const UnicodeString* Folder;
};
extern const DataFileKind kDriveDataFile;  // .ivt, the inverter folder
extern const DataFileKind kMotorDataFile;  // .mot, the motor folder

// The name the user picks to open a file of the kind; empty when cancelled
// or when the file is gone by the time the dialog returns.
UnicodeString AskDataFileToOpen(const DataFileKind& kind);
// Sets a save dialog up for a kind: extension, filter, overwrite question
// and the "Save" title in the user's language.
void SetupDataFileSave(TSaveDialog& d, const DataFileKind& kind);
