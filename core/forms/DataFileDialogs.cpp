/*
 * Holds the two data-file kinds and applies them to the open and save dialogs, so extension,
 * filter and start folder are defined in one place.
 */
#include "core/forms/DataFileDialogs.h"

#include "core/Globvar.h"
#include "core/forms/WindowTexts.h"
#include "platform/sys/Files.h"
#include "platform/ui/Vcl.h"

// The kind keeps the folder setting's address, so a folder changed later is used by the next
// dialog.
const DataFileKind kDriveDataFile{L"ivt", L"Inverter files (*.ivt)|*.ivt", &_VxCm.InverterFolder};
const DataFileKind kMotorDataFile{L"mot", L"Motor  files (*.mot)|*.mot", &_VxCm.MotorFolder};

UnicodeString AskDataFileToOpen(const DataFileKind& kind) {
  TOpenDialog d(nullptr);
  d.Filter = kind.Filter;
  d.Title = Tx(windowtext::kOpen);
  d.Options = TOpenOptions{ofHideReadOnly, ofFileMustExist, ofEnableSizing};
  const UnicodeString& folder = *kind.Folder;
  // A folder that is unset or no longer exists leaves InitialDir untouched.
  if (!folder.empty() && DirectoryExists(folder)) d.InitialDir = folder;
  if (!d.Execute() || !PathExists(d.FileName)) return L"";
  return d.FileName;
}

void SetupDataFileSave(TSaveDialog& d, const DataFileKind& kind) {
  d.DefaultExt = kind.Ext;
  d.Filter = kind.Filter;
  d.Options = TOpenOptions{ofHideReadOnly, ofOverwritePrompt, ofEnableSizing};
  d.Title = Tx(windowtext::kSave);
}
