// Name tables of the drive terminals that the main frame's input and output
// pictures, the digital outputs page and the print list show: fixed-role
// inputs of the CANopen, Profinet, EtherNet/IP and Profibus sources, the
// inputs of the fixed assignment, the output functions of each drive model
// and the bus-driven outputs. One row per code (the code is the row index):
// four names, a used flag (0: shown grey) and the two lamp colours.
//
// Static constant data, no window code; any thread may read it. A code at
// or above a table's Count has no row: callers check with IoNameAt.
#pragma once
#include <cstdint>

#include "core/LampColours.h"
#include "platform/sys/Str.h"

#pragma pack(push, 1)
struct IoNameRow {
  char16_t Name[4][40];     // Italian, English, French, Chinese; zero-padded
  uint32_t Used;            // 0: the name is drawn grey (row not in use)
  uint32_t ActiveColour;    // TColor of the lamp while the terminal is on
  uint32_t InactiveColour;  // clGray in every row
};
#pragma pack(pop)
static_assert(sizeof(IoNameRow) == 332);

struct IoNameTable {
  const IoNameRow* Rows;
  uint16_t Count;
};

// The digital outputs page names the same rows by their role.
using OutputFunctionRow = IoNameRow;
using OutputFunctionList = IoNameTable;

// Lamp colours of the rows (TColor values, 0x00BBGGRR).
constexpr uint32_t kIoLime = 0x00FF00;
constexpr uint32_t kIoRed = 0x0000FF;
constexpr uint32_t kIoYellow = 0x00FFFF;
constexpr uint32_t kIoGray = 0x808080;

// Inputs 2, 3 and 4 of the CANopen and Profinet sources (3 rows).
const IoNameTable& Vc2CanFixedInputNames();
// Input settings of the CANopen-profile inputs (13 rows); B holds the
// touch-probe rows 3 and 4 in use, A holds them as reserved.
const IoNameTable& Vc2CanSettingNamesA();
const IoNameTable& Vc2CanSettingNamesB();
// Input settings of the Profinet inputs (14 rows).
const IoNameTable& Vc2PnSettingNamesA();
const IoNameTable& Vc2PnSettingNamesB();
// Input settings of the EtherNet/IP inputs (15 rows).
const IoNameTable& Vc2EipSettingNames();
// Profibus inputs by input number (12 rows) for the drive's mode of
// operation: 1 and -1, 2 and -5, -3 and -2; null for any other mode.
const IoNameTable* Vc2ProfibusInputNames(int mode);
// Inputs of the fixed assignment, by input number (12 rows).
const IoNameTable& Vc2FixedInputNames();
// Output functions of a drive model 0..3 (11, 12, 12, 12 rows; a larger
// model is taken as 3).
const OutputFunctionList& Vc2OutputFunctionList(unsigned model);
// Outputs driven by the fieldbus: row n names output n (7 rows).
const IoNameTable& Vc2BusOutputNames();

// The row of a code, or null when the table has none.
inline const IoNameRow* IoNameAt(const IoNameTable* table, uint32_t code) {
  return table && table->Rows && code < table->Count ? &table->Rows[code] : nullptr;
}
// The row's name in a language 0..3 (another value reads as English).
UnicodeString IoName(const IoNameRow& row, unsigned lang);
