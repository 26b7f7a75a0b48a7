// The VC1 main frame's six file buttons (and the same main-menu items):
// open, save and "default" for drive data (.ivt, image 1 in the offline
// drive editor) and for motor data (.mot, Vc1MotorEditRecord in the motor
// editor), and Vc1InstallFileServices, which puts them, the transfer
// windows and the store of all data into g_Vc1FrameServices. The program
// (app/wiring) and the tests call the same installer. The two editors
// are entries of g_Vc1FrameServices of their own units; while unset their
// buttons say the function is not available yet. User-interface thread.
#pragma once
#include "platform/sys/Str.h"

// "" asks for a file with the open dialog.
void Vc1OpenDriveFileCommand(const UnicodeString& path);
void Vc1SaveDriveFileCommand();
void Vc1OpenDefaultDriveDataCommand();
void Vc1OpenMotorFileCommand(const UnicodeString& path);
void Vc1SaveMotorFileCommand();
void Vc1OpenDefaultMotorDataCommand();

// Fills the frame's file, send and store entries, the communication-check
// window of the firmware check and its print command (vc1/print).
void Vc1InstallFileServices();
