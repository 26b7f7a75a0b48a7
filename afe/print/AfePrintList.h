// The AFE parameter list: the sections that turn an AFE image (view 0 the
// live drive, 1 the offline copy) into the print engine's list, and the
// print command of the AFE frame and offline editor. The rows are made by
// the shared row makers (print/PrintFormat.h) with a context whose line is
// the AFE; the AFE dictionary must be the active one (the AFE frame selects
// it).
//
// Order of the whole list: the field-bus header, then by print choice
// 0 I/O, 1 Modbus, 2 CANopen, 3 EtherCAT, 4 Profinet; 5 Profibus adds
// nothing beyond the header. The selection dialog offers 4 and 5 for no
// live drive; the Profinet section is reached by its builder.
//
// User-interface thread only.
#pragma once
#include <cstdint>

#include "platform/sys/Str.h"
#include "print/PrintFormat.h"

// The context of an AFE image and view from the program's state (language,
// fieldbus board, link flags, firmware of the connected AFE). Call it under
// _AFE.ImageLock: it reads the drive's identity.
DrivePrintContext AfeMakePrintContext(const uint8_t* image, uint16_t view);

// ---- sections ---------------------------------------------------------------

// Title, control mode and the block of the fieldbus in use (all bus 0).
void AfePrintListFieldbusHeader(const DrivePrintContext& pc);
// Print choice 0: title, inputs (with the drive part) and reserved set-up.
void AfePrintListIoControlSection(const DrivePrintContext& pc);
// Print choice 1: the same with Modbus registers, no title.
void AfePrintListModbusSection(const DrivePrintContext& pc);
// Print choice 2: title and the CiA 301 part.
void AfePrintListCanOpenSection(const DrivePrintContext& pc);
// Print choice 3: title, the EtherCAT objects, the CiA 301 part.
void AfePrintListEtherCatSection(const DrivePrintContext& pc);
// Print choice 4: title, the drive part, Profidrive control, control
// setting and the two custom telegram maps (Profinet numbers).
void AfePrintListProfinetSection(const DrivePrintContext& pc);
// The drive part, the inputs by bus and the input filters.
void AfePrintListInputs(const DrivePrintContext& pc, uint16_t bus);
// "[QRV]" data, regulators, outputs, alarm memory (live image), alarm modes.
void AfePrintListDriveParams(const DrivePrintContext& pc, uint16_t bus);
// Sizes (on the bus), firmware version, limits, I2t test, DC-bus thresholds.
void AfePrintListReservedSetup(const DrivePrintContext& pc, uint16_t bus);
// The drive part, identity, communication data, emergency history, the
// four receive and four transmit PDOs, the input filters (bus 2).
void AfePrintListCiA301(const DrivePrintContext& pc);

// Alarm name of an alarm-memory code (1..22 named, "-----" otherwise).
std::wstring AfePrintAlarmName(const DrivePrintContext& pc, unsigned code);

// ---- the command ------------------------------------------------------------

// Clears the list, adds the header and the choice's section.
void AfeBuildPrintList(const DrivePrintContext& pc, uint16_t choice);
// Installs g_AfeFrameServices.PrintDriveParameters (the live image through
// the print selection dialog) and PrintOfflineDriveParameters (image 1, the
// offline editor's).
void AfeInstallPrintCommands();
