// The VC1 parameter list: the sections that turn a VC1 image (view 0 the
// live drive, 1 the offline copy) into the print engine's list, and the
// print command of the VC1 frame. Rows are made by the shared row makers
// (print/PrintFormat.h) with a context whose line is the VC1 and the VC1
// dictionaries as its lookup (Vc1PrintResolve).
//
// Order of the whole list: the field-bus block, then by print choice 0 I/O
// control, 1 Modbus control, 2 CANopen control; each ends with the reserved
// set-up.
//
// User-interface thread only.
#pragma once
#include <cstdint>

#include "platform/sys/Str.h"
#include "print/PrintFormat.h"

// The VC1 row lookup: the dictionary of the bus (generic for the fixed
// ranges, variant 1 for buses 0 and 1, variant 2 for bus 2); code text
// "[0152h]" / "[0406h,0407h]" (register pair) under Modbus, "[6083h,0]"
// under CANopen, "----" otherwise or for a key of our own numbering; value
// read at 4 bytes for a register pair under buses 0 and 1.
bool Vc1PrintResolve(const DrivePrintContext& pc, uint32_t place, uint16_t bus, PrintRowFound& row);

// The context of a VC1 image and view from the program's state (language,
// drive model, link state and firmware of the connected drive). Call it
// under _VC1.ImageLock.
DrivePrintContext Vc1MakePrintContext(const uint8_t* image, uint16_t view);

// ---- sections ---------------------------------------------------------------

void Vc1PrintListHeaderSection(const DrivePrintContext& pc);
void Vc1PrintListIoControlSection(const DrivePrintContext& pc);
void Vc1PrintListModbusSection(const DrivePrintContext& pc);
// Heading, control set, drive sections, filters, factors, speeds, ramps,
// torque (bus 0 or 1).
void Vc1PrintListControlSection(const DrivePrintContext& pc, uint16_t bus);
void Vc1PrintListDriveSections(const DrivePrintContext& pc, uint16_t bus);
void Vc1PrintListReservedSection(const DrivePrintContext& pc, uint16_t bus);
// Print choice 2: the drive sections, the CiA 301 objects (identity from
// the context's live block, a copy of the drive objects), the CiA 402
// objects and the reserved set-up, every row with its CANopen address.
void Vc1PrintListCanOpenSection(const DrivePrintContext& pc);

// ---- the command ------------------------------------------------------------

void Vc1BuildPrintList(const DrivePrintContext& pc, uint16_t choice);
// Installs g_Vc1FrameServices.PrintDriveParameters (the live image through
// the print selection dialog with the VC1's three choices).
void Vc1InstallPrintCommands();
