// What the CiA 301 pages (identity, communication data, emergency store,
// PDO maps) show, kept apart from their windows so that each text and
// colour is tested alone: the 32-byte texts of the identity objects, the
// NMT and node-guard state texts, and the cells of their three grids
// (emergency history, store parameters, PDO mapping entries), drawn by one
// routine. User-interface thread only.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "core/Messaggi.h"
#include "platform/ui/Vcl.h"
#include "vc2/pages/Vc2PageWidgets.h"

// ---- texts ----------------------------------------------------------------------

// A 32-byte text of the drive (device name, software version): up to its
// first zero, or all 32 characters when it has none.
constexpr unsigned kCiA301TextBytes = 32;
UnicodeString Vc2CiA301Text(const uint8_t* text);
// True when two 32-byte texts differ as texts (bytes after a zero ignored).
bool Vc2CiA301TextDiffers(const uint8_t* a, const uint8_t* b);

// "[5] Operational" for the NMT states 4, 5 and 127; "-----" for any other.
UnicodeString Vc2NmtStateText(uint8_t state);
// "Node Guard off" (0) or "Node Guard active" (any other).
const wchar_t* Vc2NodeGuardText(uint8_t state);

// The dictionary's name, in the UI language, of the variable a PDO mapping
// entry names (index in bits 31..16, sub-index in bits 15..8) on the
// CANopen column; "" for an entry of 0, "-----" for an object the
// dictionary lacks.
UnicodeString Vc2PdoEntryName(uint32_t entry);

// ---- grid cells -------------------------------------------------------------------

// One cell of a CiA 301 grid.
struct Vc2CiA301Cell {
  UnicodeString Text;
  TColor Colour = clBlack;  // text colour
  TColor Fill = clWhite;
  bool Bold = false;
  TAlignment Align = taLeftJustify;
  // A progress bar instead of the text, of BarValue against BarMaximum
  // (a value above the maximum draws a full bar).
  bool Bar = false;
  uint32_t BarMaximum = 0;
  uint32_t BarValue = 0;
};
// Draws a cell into its rectangle.
void Vc2DrawCiA301Cell(TCanvas* canvas, const TRect& rect, const Vc2CiA301Cell& cell);

// Emergency history (3 columns, rows 1..8 entries 0..7); `live` when the
// link reports a reply and the grid is view 0's.
Vc2CiA301Cell Vc2EmergencyCell(int col, int row, const uint32_t* entries, bool live);

// The store-parameters record: u32 value of 1010h.1, u16 progress, u16
// progress maximum (8 bytes, little-endian).
struct Vc2StoreRecord {
  uint32_t Value = 0;
  uint16_t Progress = 0;
  uint16_t Maximum = 0;
};
Vc2StoreRecord Vc2StoreRecordOf(const uint8_t* bytes);
// The one-row store grid (4 columns); `live` as above, `running` while the
// link is running (else the bar gives way to "- - - - - - -").
Vc2CiA301Cell Vc2StoreCell(int col, int row, const Vc2StoreRecord& record, bool live, bool running);

// A PDO mapping grid (3 columns, rows 1..8 entries 0..7): entries beyond
// `count` grey.
Vc2CiA301Cell Vc2PdoMapCell(int col, int row, const uint32_t* entries, uint8_t count);

// The sync-manager grids of the EtherCAT PDO assignment page (2 columns,
// rows 1..4): the fixed communication type of each sync manager, and the
// assigned PDOs of sync manager 2 or 3 ("1600h", "0h" for an empty entry).
Vc2CiA301Cell Vc2SmCommTypeCell(int col, int row);
Vc2CiA301Cell Vc2SmAssignCell(int col, int row, const uint16_t* entries, bool transmit);

// ---- shared by the five pages -------------------------------------------------------

// True for the control sources whose objects the pages read (CANopen 2 and
// EtherCAT 3): under any other the objects have no bus address, so the
// pages neither resolve nor poll nor bind editors.
inline bool Vc2CiA301Bus(uint16_t controlSource) { return controlSource == 2 || controlSource == 3; }
// Value panels: Vc2NewValuePanel (vc2/pages/Vc2PageWidgets.h).
// The grid of the three list pages: fixed first row and column, owner
// drawn, Arial 11 px.
TStringGrid* Vc2NewCiA301Grid(TComponent* owner, TWinControl* parent, int rows, std::initializer_list<int> widths);

// The label of the number-of-entries constant of a CANopen object (its
// sub-index 0, a value of the program rather than of the image, so the
// label functions of image fields cannot name it): "[1C00h,0] " and the
// dictionary's name; empty when the dictionary lacks it.
UnicodeString Vc2CiA301EntriesLabel(uint32_t object);
