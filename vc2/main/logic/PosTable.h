// The drive's position table (64 records of 20 bytes from image offset
// 1800) and the rules of the grid that shows it on the positioner and
// speed-table pages: the record and its setting word, the row groups
// (consecutive records that blend into each other), the column sets of
// every grid variant with their titles and cell texts, the start-input
// count and the look of a row (background, grey text, badge). No window
// code; the grid component (vc2/pages/position/Vc2PosTableGrid.h) draws with it.
//
// Bounds: every record index from the drive or the user is checked here;
// an index outside 0..63 (a row outside 1..64) reads nothing and marks
// nothing.
#pragma once
#include <cstdint>

#include "core/Messaggi.h"
#include "platform/sys/Str.h"

constexpr uint32_t kPosTableOffset = 1800;
constexpr unsigned kPosTableRecords = 64;
constexpr unsigned kPosTableRecordSize = 20;
constexpr unsigned kPosTableBytes = kPosTableRecords * kPosTableRecordSize;  // 1280
constexpr unsigned kPosTableHalfBytes = kPosTableBytes / 2;                  // 640
constexpr unsigned kPosTableGroupBytes = 2 * kPosTableRecords + 1;           // 129

// Field offsets inside a record.
enum : uint32_t {
  kPosRecPosition = 0,  // s32
  kPosRecSpeed = 4,     // u32
  kPosRecAccel = 8,     // u32
  kPosRecDecel = 12,    // u32
  kPosRecDwell = 16,    // u16, 0..60000 ms
  kPosRecSetting = 18,  // u16 setting word
};

struct PosTableRecord {
  int32_t Position = 0;
  uint32_t Speed = 0;
  uint32_t Accel = 0;
  uint32_t Decel = 0;
  uint16_t Dwell = 0;
  uint16_t Setting = 0;
};

// Image offset of record k's field (k 0..63; the caller checks k).
constexpr uint32_t PosTableFieldOffset(unsigned k, uint32_t field) {
  return kPosTableOffset + kPosTableRecordSize * k + field;
}
// Record k of a table of 1280 bytes (little-endian); false and a zero
// record when k is outside 0..63.
bool PosTableRead(const uint8_t* table, unsigned k, PosTableRecord& out);

// ---- setting word ---------------------------------------------------------------

enum class PosSettingField : uint8_t { AbsRel, SpeedSource, EndAction, Output };
// Shift and width of a field of the setting word (bit 0; bit 1; bits 2-3;
// bits 4-6). Bits 7-15 are kept by every change.
unsigned PosSettingShift(PosSettingField f);
unsigned PosSettingWidth(PosSettingField f);
unsigned PosSettingGet(uint16_t word, PosSettingField f);
uint16_t PosSettingWith(uint16_t word, PosSettingField f, unsigned value);

enum : unsigned { kPosEndStop = 0, kPosEndBlend = 1, kPosEndReturn = 2 };

// ---- row groups ---------------------------------------------------------------------

// PosTableGroups of a view: entry k (grid row k + 1) two bytes, byte 0 the
// group number, byte 1 bit 0 set when the row continues the group above,
// bit 1 the group's background parity; byte 128 the number of group starts
// over entries 1..63.
void PosTableBuildGroups(const uint8_t* table, uint8_t* groups);
inline uint8_t PosGroupNumber(const uint8_t* groups, unsigned k) { return k < kPosTableRecords ? groups[2 * k] : 0; }
inline bool PosGroupStarts(const uint8_t* groups, unsigned k) {
  return k < kPosTableRecords && (groups[2 * k + 1] & 1u) == 0;
}
inline bool PosGroupParity(const uint8_t* groups, unsigned k) {
  return k < kPosTableRecords && (groups[2 * k + 1] & 2u) != 0;
}

// ---- grid variants --------------------------------------------------------------------

// What a grid column shows.
enum class PosGridColumn : uint8_t {
  Index,        // row number (and group badge)
  Position,     // +0 s32
  Speed,        // +4 u32
  Accel,        // +8 u32
  Decel,        // +12 u32
  Dwell,        // +16 u16
  AbsRel,       // setting bit 0
  SpeedSource,  // setting bit 1
  EndAction,    // setting bits 2-3
  Output,       // setting bits 4-6
  TableSpeed,   // +0 s32 shown as the row's speed (speed table)
};

// One grid per page family; the Modbus page switches between its four by
// positioning mode and cycle mode, the cylinder page between its two.
enum class PosGridVariant : uint8_t {
  ModbusSelect,       // mode 2: 9 columns
  ModbusCyclicAuto,   // mode 3, automatic cycle: 8 columns
  ModbusCyclicManual, // mode 3, manual cycle: 7 columns
  ModbusInputStart,   // mode 4: 10 columns
  Profinet,           // 8 columns
  EtherNetIp,         // 8 columns
  SpeedTable,         // 5 columns
  CylinderSelect,     // 8 columns (no output column)
  CylinderStart,      // 9 columns
};

// How the index column and the rows are marked.
enum class PosGridMarking : uint8_t {
  Groups,       // group badge and alternating bands
  Cycle,        // rows of the cycle light yellow, the rest grey
  StartGroups,  // groups: those no start input selects grey
  Plain,        // speed table: a numbered circle, no bands
};

struct PosGridColumnSet {
  uint8_t Count;                 // columns including the index column
  PosGridColumn Columns[10];
  uint8_t DesignWidthIndex[10];  // which design width each column takes
};
const PosGridColumnSet& PosGridColumns(PosGridVariant v);
// The grid column showing a field (-1 when the variant has none).
int PosGridColumnOf(PosGridVariant v, PosGridColumn c);
PosGridColumn PosGridColumnAt(PosGridVariant v, int col);  // Index outside the set
PosGridMarking PosGridMarkingOf(PosGridVariant v);
// The row label of grid row r: r, or r - 1 on the speed table.
int PosGridRowLabel(PosGridVariant v, int r);
// Design column widths of the Modbus page (ten columns).
extern const int kPosGridModbusDesignWidths[10];

// Modbus page: positioning mode 2 -> ModbusSelect, 4 -> ModbusInputStart,
// any other -> cyclic, automatic when bit 0 of position flag word 2 is set.
PosGridVariant MdbPosTableVariant(uint16_t mode, uint16_t positionFlag2);

// ---- texts ------------------------------------------------------------------------------

// Title of a column in a variant (lang 0..3); the index title depends on
// whether the page selects rows by inputs ("Index/N°") or not ("N°").
UnicodeString PosGridTitle(PosGridVariant v, int col, unsigned lang);
// Cell text of a data column for a record. End action 3 shows "-----".
UnicodeString PosGridCellText(PosGridColumn c, const PosTableRecord& rec, unsigned lang);
// True for the columns edited through the combo.
bool PosGridIsCombo(PosGridColumn c);
// The combo's items for a column; the output column carries 3 items on
// drive model 0, 4 on model 1, 8 on models 2 and 3.
unsigned PosGridComboItemCount(PosGridColumn c, unsigned model);
UnicodeString PosGridComboItem(PosGridColumn c, unsigned item, unsigned lang);
PosSettingField PosGridSettingField(PosGridColumn c);

extern const LangText4 kPosBlendRefused;  // "Impostazione non consentita!"
// The servo cylinder's table caption where no mode names it ("Tabella Quote").
extern const LangText4 kPosTableTitle;

// ---- start inputs and row look ------------------------------------------------------------

// The number of inputs set to "Selez./Start" that select a group in the
// input-start mode: under I/O control (controlSource 0) with the I/O
// control type (image 140) equal to controlType, the digital inputs with
// function 14; otherwise, with the Modbus control type (image 6404) equal
// to controlType, the Modbus inputs with function 32; else 0. Only the
// inputs the drive model has are counted.
unsigned PosTableStartInputCount(const uint8_t* image, uint16_t controlSource, unsigned model, uint16_t controlType);

struct PosGridState {
  PosGridMarking Marking = PosGridMarking::Groups;
  uint16_t CycleLength = 0;  // image 1790 (Cycle)
  unsigned StartCount = 0;   // StartGroups
  bool Online = true;        // view 1, or view 0 with the drive answering
  int ActiveRow = 0;         // grid row the drive is on (0: none)
};
constexpr uint32_t kPosGridYellow = 0xCBFEFD;  // RGB 253, 254, 203 as a colour value

struct PosGridRowLook {
  bool Yellow = false;     // light yellow background (else the window colour)
  bool GreyText = false;   // data text and row number grey
  bool Badge = false;      // the index cell carries a group badge
  uint8_t BadgeNumber = 0;
  bool GreyBadge = false;
  bool Active = false;     // the drive is on this row
};
PosGridRowLook PosGridRow(const PosGridState& s, const uint8_t* groups, int r);

// The grid row of a record index the drive reports (0..63 -> 1..64);
// 0 (no row) for any other value.
int PosGridRowOfIndex(uint32_t index);
// The grid row of a row number the drive reports (1..64); 0 otherwise.
int PosGridRowOfNumber(uint32_t number);

// ---- speed table ----------------------------------------------------------------------------

// The speed of a speed-table entry that follows analog input 1: the input
// times maximum speed / 32768 on drive models 2 and 3, / 2048 on the
// others (the scale a 32-bit float), truncated toward zero.
int64_t SpeedTableAnalogReference(int16_t analogInput1, uint32_t maximumSpeed, unsigned model);
