// A firmware container dropped on a VC2 or AFE main window: what is no
// file is refused before any password is asked; a file opens the VC2/AFE
// firmware window once the firmware-writing password was given. User
// interface thread.
#pragma once
#include "platform/sys/Str.h"

// Nothing when nothing has that name; what is no file (a folder, a pipe, a
// device) gets the bad-file message; else the set-up password is asked
// when not given yet, and with it the firmware window opens on the file
// (ShowFlashForm of core/forms/FormxMain.h).
void OpenDroppedFirmwareFile(const UnicodeString& path);
