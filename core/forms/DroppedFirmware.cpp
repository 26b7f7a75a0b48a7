/*
 * Sorts a dropped path into missing, not a file, or file, and opens the firmware window for a file
 * only.
 */
#include "core/forms/DroppedFirmware.h"

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/forms/FormxMain.h"
#include "core/forms/Password.h"
#include "platform/sys/Files.h"

void OpenDroppedFirmwareFile(const UnicodeString& path) {
  if (!PathExists(path)) return;
  if (!FileExists(path)) {
    Application->MessageBox(LangText(TXT_DATI_CORROTTI), LangText(TXT_ATTENZIONE), MB_OK | MB_ICONWARNING);
    return;
  }
  // Only the firmware-writing password opens the firmware window.
  if (!(_VxCm.ServiceModeFlags & 2)) ShowPasswordDialog(2);
  // Tested again, since the dialog can end without the flag being set.
  if (_VxCm.ServiceModeFlags & 2) ShowFlashForm(path);
}
