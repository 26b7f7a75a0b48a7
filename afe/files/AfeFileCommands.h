// The AFE main frame's data-file commands and the installation of every
// window the afe/files units give the frame: save the live image as an
// .ivt file, open the offline editor on a file or on default data, files
// dropped on the frame, the sends (afe/files/AfeFormxSend_dat.h), the
// terminal (afe/files/AfeFormxTerminal.h) and the oscilloscope windows.
//
// The offline editor itself is another unit's: it fills
// g_AfeFrameServices.ShowOfflineEditor; without it the editor commands load
// their data and then say that the function is not available.
// User-interface thread.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/sys/Str.h"


// Saves image 0 as an .ivt file chosen in a save dialog ("Dati Salvati !").
void AfeSaveDataFileCommand();
// Loads a file into image 1 and runs the offline editor on it; "" asks for
// a file first.
void AfeOpenDataFileCommand(const UnicodeString& path);
void AfeEditDataFile(const UnicodeString& path);
// The offline editor on default data of the drive's size and class.
void AfeOpenDefaultDataCommand();
// Default data of the drive's size and voltage class as the frame took them
// at its last image read (AfeDefaultDataSizeOfDrive) into image (8184
// bytes, not one of the line's images).
void AfeSetDefaultDataOfDrive(uint8_t* image);
// The first dropped .ivt, .dmg or .cdx is handled, the rest ignored; a .cdx
// opens the firmware window only after the 9-character service password.
void AfeHandleDroppedFiles(const std::vector<UnicodeString>& files);

// Fills g_AfeFrameServices with the windows above and the print command
// (afe/print). The program and the tests call this one installation.
void AfeInstallFileServices();
