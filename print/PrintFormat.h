// The row makers of the drives' parameter lists (VC2, AFE, VC1): a print
// context that every section takes (the image printed, its view, the
// language, the drive model, what the live drive reported), the value and
// address formatters, the row routines that turn one dictionary field into
// one printed line, the title and heading helpers, and a text dump of the
// list for the tests. Each line makes its own context (its print command).
//
// Fields are named by their dictionary place (core/VarDescriptor.h): an
// offset in the printed image, kPlaceLive + n for byte n of the live block,
// kPlaceConst + i for a program constant. A field the dictionary does not
// hold at all adds no line (the dictionary warns once per run); a field
// without a key on the section's bus, or with a key of our own numbering,
// prints with "----" in the code column. Every text is stored only when it
// fits its field (PrintListAddLine).
//
// User-interface thread only: the list is the engine's one PrintContext.
#pragma once
#include <cstdint>
#include <string>

#include "core/Messaggi.h"
#include "core/VarDescriptor.h"
#include "core/forms/Fz_print.h"
#include "core/forms/Print_list.h"
#include "platform/sys/Str.h"

// Value colours of the list.
constexpr TColor kPrintBlack = 0x000000;
constexpr TColor kPrintGreen = 0x008000;     // a value shown as a choice text
constexpr TColor kPrintRed = 0x0000FF;       // "On", alarm-memory rows
constexpr TColor kPrintGrey = 0x808080;      // "Off", "Out of range!"

// Bus control types of the sections (dictionary column and address form).
enum : uint16_t {
  kPrintBusIo = 0,
  kPrintBusModbus = 1,
  kPrintBusCanOpen = 2,
  kPrintBusEtherCat = 3,
  kPrintBusProfinet = 4,
  kPrintBusProfibus = 5,
  kPrintBusEip = 6,
};

// The product line a list is printed for: the VC2 and the AFE share the
// dictionary machinery; every line's image holds its words in host order
// (the VC1 link converts the drive's big-endian image on arrival). The
// lines differ in a few texts (the two-register Modbus address, the
// linear-motor units) and the VC1 in its dictionaries (Resolve).
enum class PrintDriveLine : uint8_t { Vc2, Afe, Vc1 };

// Decimals argument of the row makers: the dictionary row's own decimals.
constexpr unsigned kPrintDictDecimals = 0xFF;

struct DrivePrintContext;
// A field's row as the row makers print it: the code text of the bus, the
// name and unit in the context's language, the value at the width the bus
// reads it and the row's own decimals.
struct PrintRowFound {
  std::wstring Address;
  const wchar_t* Name = nullptr;
  const wchar_t* Unit = nullptr;
  int64_t Value = 0;
  unsigned Decimals = 0;
};
// A line's own dictionary lookup (the VC1's); false, after the line's
// missing-row message, when no row holds the field.
using PrintRowResolver = bool (*)(const DrivePrintContext& pc, uint32_t place, uint16_t bus, PrintRowFound& row);

// What every section reads besides the image. Each line's context maker
// fills it from the program's state; tests build their own.
struct DrivePrintContext {
  PrintDriveLine Line = PrintDriveLine::Vc2;
  const uint8_t* Image = nullptr;   // the DriveImage printed
  uint32_t ImageSize = kDictImageSize;  // bytes of Image the readers may touch
  // The line's dictionary lookup; null: the VC2 and AFE dictionary in use.
  PrintRowResolver Resolve = nullptr;
  uint16_t View = 0;                // 0 live drive, 1 offline copy
  unsigned Lang = 1;                // UI language 0 it, 1 en, 2 fr, 3 zh
  unsigned Model = 0;               // drive model 0..3 (DriveModelBits >> 3)
  uint8_t FieldbusBoard = 0;        // board the live drive reported (1..4)
  bool DriveAnswered = false;       // the live drive has answered
  uint8_t FwMajor = 0, FwMinor = 0, FwBuild = 0;  // live drive's firmware
  // The block of live values printed (a copy taken with the image); null
  // reads the dictionary's own block.
  const uint8_t* Live = nullptr;
  uint32_t LiveSize = 0;

  // The four-language text in the context's language.
  const wchar_t* Tx(const LangText4& t) const { return t.Text[Lang < 4 ? Lang : 1]; }
  uint16_t U16(uint32_t off) const;
  int16_t I16(uint32_t off) const { return static_cast<int16_t>(U16(off)); }
  uint32_t U32(uint32_t off) const;
  uint8_t U8(uint32_t off) const;
  // VC2 motor type (offset 218): 1 is the linear motor.
  bool LinearMotor() const { return Line == PrintDriveLine::Vc2 && U16(218) == 1; }
};

// What the VC2 and AFE contexts take alike from the link they share (line,
// image and view, UI language, fieldbus board, link flags and firmware).
// Call it under the line's image lock: it reads the drive's identity.
DrivePrintContext PrintContextOfDriveLink(PrintDriveLine line, const uint8_t* image, uint16_t view);

// ---- formatters --------------------------------------------------------------

// "0", "0.0" ... "0.000000" by decimals 0..6.
extern const wchar_t* const DecimalFormatTable[7];
// Code-column heading by language and bus control type 0..5 ("" beyond).
extern const wchar_t* const PrintColumnHeadingTable[4][6];
const wchar_t* PrintColumnHeading(const DrivePrintContext& pc, uint16_t bus);

// value / 10^decimals with the user's decimal separator; decimals above 6
// read as 6. Exact for every 64-bit value.
std::wstring PrintDecimalText(int64_t value, unsigned decimals);
// n in at least `digits` upper-case hexadecimal digits (no suffix).
std::wstring PrintHex(uint64_t n, unsigned digits);

// A dictionary row found for a field: the descriptor and whether it comes
// from the extra table (whose bus numbers are always in column 0).
struct PrintEntry {
  const VarDescriptor* Desc = nullptr;
  bool Extra = false;
  const uint8_t* Data = nullptr;    // the field's bytes in the printed image
};
// Looks a field up for a bus (its column first, then the others); false
// (and the once-per-run warning) when the dictionary has no row for it.
bool PrintLookup(const DrivePrintContext& pc, uint32_t place, uint16_t bus, PrintEntry& entry);
// The field's value at the width the bus reads it (4 bytes for the second
// register of a 32-bit value on I/O and Modbus), sign- or zero-extended; 0
// for a width other than 1, 2, 4 or no data.
int64_t PrintFieldValue(const VarDescriptor& d, const uint8_t* data, uint16_t bus);

// The address texts: "----" (I/O, EtherNet/IP), "[0152h]" or
// "[015Bh,015Ch]" (Modbus), "[2000h,0]" (CANopen, EtherCAT), "[302,0]"
// (Profinet, Profibus); "----" also for a key of our own numbering or none
// on the bus. The AFE writes a two-register Modbus value as the first
// register and the sub-index ("[0103h,0000h]"). The buffer is cleared
// first; a text that does not fit (length below size - 1) is not written.
void PrintFormatBusAddress(const VarDescriptor& d, bool extraTable, uint16_t bus, wchar_t* buf, size_t size,
                           PrintDriveLine line = PrintDriveLine::Vc2);
void PrintFormatDecValue(const VarDescriptor& d, const uint8_t* data, uint16_t bus, unsigned decimals, wchar_t* buf,
                         size_t size);
// Upper-case hexadecimal with at least `digits` digits and "h".
void PrintFormatHexValue(const VarDescriptor& d, const uint8_t* data, uint16_t bus, unsigned digits, wchar_t* buf,
                         size_t size);

// ---- rows --------------------------------------------------------------------
// Each returns the line added, or null when the dictionary lacks the field.
// A decimals argument of kPrintDictDecimals takes the row's own decimals.

// Address, dictionary name, decimal value, dictionary unit (the linear-motor
// unit when the motor is linear and the row has one).
PrintLine* PrintListAddParam(const DrivePrintContext& pc, uint32_t place, unsigned decimals, uint16_t bus);
// Address, the given description, decimal value, the given unit.
PrintLine* PrintListAddParamDesc(const DrivePrintContext& pc, uint32_t place, unsigned decimals, uint16_t bus,
                                 const wchar_t* description, const wchar_t* unit);
// Address, dictionary name, hexadecimal value, dictionary unit.
PrintLine* PrintListAddParamHex(const DrivePrintContext& pc, uint32_t place, unsigned digits, uint16_t bus);
// Address, dictionary name, the given value text and colour, no unit.
PrintLine* PrintListAddParamChoice(const DrivePrintContext& pc, uint32_t place, uint16_t bus, TColor colour,
                                   const wchar_t* value);
// Address, the given description, value and colour, no unit.
PrintLine* PrintListAddParamText(const DrivePrintContext& pc, uint32_t place, uint16_t bus, const wchar_t* description,
                                 TColor colour, const wchar_t* value);
// The same with a unit.
PrintLine* PrintListAddParamTextUnit(const DrivePrintContext& pc, uint32_t place, uint16_t bus,
                                     const wchar_t* description, const wchar_t* unit, TColor colour,
                                     const wchar_t* value);
// "On" in red when flag, "Off" in grey otherwise.
PrintLine* PrintListAddParamOnOff(const DrivePrintContext& pc, uint32_t place, uint16_t bus, const wchar_t* description,
                                  bool flag);
// A table element: value / 10^decimals (decimal when 0).
PrintLine* PrintListAddTableValue(int32_t value, unsigned decimals, uint32_t index, uint32_t count, uint16_t columns);

// ---- titles ------------------------------------------------------------------

// Section title (kind 5).
void PrintSectionTitle(const wchar_t* title);
// Group title (kind 4, left) and the heading row of the bus's code column.
void PrintGroup(const DrivePrintContext& pc, const wchar_t* title, uint16_t bus);
// Group title and a heading row without code heading.
void PrintGroupNoHeading(const wchar_t* title);

// ---- shared texts ------------------------------------------------------------

// An entry of a text list in the context's language; "----" for an index
// outside the list (values read from an image are not trusted).
const wchar_t* PrintPick(const DrivePrintContext& pc, const LangText4* list, size_t count, int64_t index);
template <size_t N>
const wchar_t* PrintPick(const DrivePrintContext& pc, const LangText4 (&list)[N], int64_t index) {
  return PrintPick(pc, list, N, index);
}
extern const LangText4 kTxtPrintOutOfList;   // "----"

// ControlSource names 0..6 ("Remote Input/OutPut" ...); "----" beyond.
const wchar_t* PrintControlSourceName(const DrivePrintContext& pc, int64_t source);
// "Data" + " - " + the ControlSource name: the title of a mode section.
std::wstring PrintDataTitle(const DrivePrintContext& pc, int64_t source);

// ---- tests -------------------------------------------------------------------

// The list as text, one line per print line:
// kind|code|description|value|unit|colour (colour in hex), table elements
// and headings followed by |index|count|columns.
std::wstring PrintListDump();
