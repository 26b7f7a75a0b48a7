// The sections of the VC2 parameter list and the print command that puts
// them together. Each section appends its lines to the engine's print list
// with the row makers of print/PrintFormat.h; the order of the whole list:
//   field-bus header; then by print choice 0 I/O, 1 Modbus, 2 CANopen,
//   3 EtherCAT, 4 Profidrive. The I/O and Modbus sections print the drive
//   groups, the control groups, the positioner and cam sections; every mode
//   section but Profidrive ends with the reserved set-up section.
//
// User-interface thread only.
#pragma once
#include <cstdint>

#include "core/Messaggi.h"
#include "platform/sys/Str.h"
#include "print/PrintFormat.h"

struct BusRows;

// ---- context ----------------------------------------------------------------------

// The context of an image and view from the program's state (UI language,
// drive model, fieldbus board, link flags and firmware of the VC2 line).
// Call it under _VC2.ImageLock: it reads the drive's identity.
DrivePrintContext Vc2MakePrintContext(const uint8_t* image, uint16_t view);

// Alarm code 1..33 to its text (codes 1..32 are the names of the drive's
// error bits 0..31, the status bar's table); "----" for 0 and codes beyond.
const wchar_t* Vc2PrintAlarmText(const DrivePrintContext& pc, int64_t code);
// The same for an alarm index 0..31 (code - 1), as the CiA 301 error
// history names it.
std::wstring Vc2PrintAlarmName(const DrivePrintContext& pc, int alarm);

extern const LangText4 kTxtPrintModeEndPosition;     // "Mode end position"

// ---- frame, header, I/O and Modbus -----------------------------------------------

void Vc2PrintListHeaderSection(const DrivePrintContext& pc);
void Vc2PrintListIoControlSection(const DrivePrintContext& pc);
void Vc2PrintListModbusSection(const DrivePrintContext& pc);

// ---- groups shared by every mode --------------------------------------------------

// Motor, feedback, advanced set-up, regulators, alarm memory (live image
// only), alarm modes, limits, filters, outputs, brake, output times,
// generic data, braking resistor and fan, with the bus's addresses.
void PrintListDriveSections(const DrivePrintContext& pc, uint16_t bus);
// "Reserved Setup": sizes, software version, I2t test, DC-bus thresholds.
void Vc2PrintListReservedSetupSection(const DrivePrintContext& pc, uint16_t bus);

// ---- control part of I/O and Modbus (bus 0 or 1) ------------------------------------

// The drive groups, control setting (Modbus), inputs, factors, speeds,
// ramps, torque, electric axis, then positioner and cam.
void PrintListPositionSections(const DrivePrintContext& pc, uint16_t bus);
void Vc2PrintListPositionerSection(const DrivePrintContext& pc, uint16_t bus);
void Vc2PrintListCamSection(const DrivePrintContext& pc, uint16_t bus);

// Control-type names "[0]Speed" .. "[8]Yarn winding"; "----" beyond.
const wchar_t* Vc2PrintControlTypeName(const DrivePrintContext& pc, int64_t type);

// ---- fieldbus sections (Vc2PrintBus.cpp) ---------------------------------------------

// Print choice 2: the CANopen section (header rows, PrintListCanOpen).
void Vc2PrintListCanOpenSection(const DrivePrintContext& pc);
// The drive groups, CiA 301 objects, CiA 402 objects and the reserved set-up
// section with CANopen addresses; also the body of the EtherCAT section.
void PrintListCanOpen(const DrivePrintContext& pc);
// The CiA 402 device-profile objects (step of PrintListCanOpen).
void Vc2PrintListCia402Objects(const DrivePrintContext& pc, uint16_t bus);
// Drive models 2 and 3 (DriveModelBits 0x10, 0x18): eleven inputs, touch
// probes on I.6 and I.7.
inline bool BusBigModel(const DrivePrintContext& pc) { return pc.Model >= 2; }
// The i8 at 7128 as a CiA 402 mode text, green.
void PrintListModesOfOperation(const BusRows& r);
// Where a section keeps its digital-input settings: the function bytes of
// I.0, I.1, I.5, I.6, I.7, the settings byte (limit switches, polarities of
// I.2..I.5, position measurement) and the polarity word of I.0, I.1, I.6,
// I.7; whether the "Input" of the row texts is translated for models 2, 3.
struct BusInputLayout {
  uint32_t Function[5];
  uint32_t Settings;
  uint32_t PolarityWord;
  bool TranslatedInput;
};
// The "Digital Input" group, its polarity, Out2 (model 1 only) and
// position-measurement sub-groups (the CiA 402 block, the PROFIdrive section).
void PrintListBusDigitalInputs(const BusRows& r, const BusInputLayout& layout);
// Print choice 3: the EtherCAT section.
void Vc2PrintListEtherCatSection(const DrivePrintContext& pc);
// Print choice 4: the Profidrive section (Profinet and Profibus drives).
void Vc2PrintListProfidriveSection(const DrivePrintContext& pc);

// ---- the command ----------------------------------------------------------------------

// Builds the list of an image (view 0 live, 1 offline) for a print choice
// without printing it: clears the list, header, the choice's section.
void Vc2BuildPrintList(const DrivePrintContext& pc, uint16_t choice);
// Installs the frame services PrintDriveParameters (live image through the
// print selection dialog) and PrintOfflineDriveParameters (image 1).
void Vc2InstallPrintCommands();
