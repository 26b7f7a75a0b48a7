// The sections of the VC2 parameter list and the print command that puts
// them together. Each section appends its lines to the engine's print list
// with the row makers of Vc2PrintFormat.h; the order of the whole list:
//   field-bus header; then by print choice 0 I/O, 1 Modbus, 2 CANopen,
//   3 EtherCAT, 4 Profidrive. The I/O and Modbus sections print the drive
//   groups, the control groups, the positioner and cam sections; every mode
//   section but Profidrive ends with the reserved set-up section.
//
// User-interface thread only.
#pragma once
#include <cstdint>

#include "platform/sys/Str.h"
#include "vc2/files/Vc2PrintFormat.h"

// ---- frame, header, I/O and Modbus -----------------------------------------------

void Vc2PrintListHeaderSection(const Vc2PrintContext& pc);
void Vc2PrintListIoControlSection(const Vc2PrintContext& pc);
void Vc2PrintListModbusSection(const Vc2PrintContext& pc);

// ---- groups shared by every mode --------------------------------------------------

// Motor, feedback, advanced set-up, regulators, alarm memory (live image
// only), alarm modes, limits, filters, outputs, brake, output times,
// generic data, braking resistor and fan, with the bus's addresses.
void PrintListDriveSections(const Vc2PrintContext& pc, uint16_t bus);
// "Reserved Setup": sizes, software version, I2t test, DC-bus thresholds.
void Vc2PrintListReservedSetupSection(const Vc2PrintContext& pc, uint16_t bus);

// ---- control part of I/O and Modbus (bus 0 or 1) ------------------------------------

// The drive groups, control setting (Modbus), inputs, factors, speeds,
// ramps, torque, electric axis, then positioner and cam.
void PrintListPositionSections(const Vc2PrintContext& pc, uint16_t bus);
void Vc2PrintListPositionerSection(const Vc2PrintContext& pc, uint16_t bus);
void Vc2PrintListCamSection(const Vc2PrintContext& pc, uint16_t bus);

// Control-type names "[0]Speed" .. "[8]Yarn winding"; "----" beyond.
const wchar_t* Vc2PrintControlTypeName(const Vc2PrintContext& pc, int64_t type);

// ---- fieldbus sections (Vc2PrintBus.cpp) ---------------------------------------------

// Print choice 2: the CANopen section (header rows, PrintListCanOpen).
void Vc2PrintListCanOpenSection(const Vc2PrintContext& pc);
// The drive groups, CiA 301 objects, CiA 402 objects and the reserved set-up
// section with CANopen addresses; also the body of the EtherCAT section.
void PrintListCanOpen(const Vc2PrintContext& pc);
// The CiA 402 device-profile objects (step of PrintListCanOpen).
void Vc2PrintListCia402Objects(const Vc2PrintContext& pc, uint16_t bus);
// Print choice 3: the EtherCAT section.
void Vc2PrintListEtherCatSection(const Vc2PrintContext& pc);
// Print choice 4: the Profidrive section (Profinet and Profibus drives).
void Vc2PrintListProfidriveSection(const Vc2PrintContext& pc);

// ---- other lists ----------------------------------------------------------------------

// A titled table of unsigned 16-bit values in four columns (the cam
// editor's print); returns count.
uint16_t Vc2PrintListWordTable(const uint16_t* values, uint16_t count);

// ---- the command ----------------------------------------------------------------------

// Builds the list of an image (view 0 live, 1 offline) for a print choice
// without printing it: clears the list, header, the choice's section.
void Vc2BuildPrintList(const Vc2PrintContext& pc, uint16_t choice);
// Installs the frame services PrintDriveParameters (live image through the
// print selection dialog) and PrintOfflineDriveParameters (image 1).
void Vc2InstallPrintCommands();
