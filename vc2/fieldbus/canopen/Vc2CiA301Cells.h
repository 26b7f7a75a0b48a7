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
#include "pages/CiA301Cells.h"
#include "pages/PageWidgets.h"
#include "platform/ui/Vcl.h"
#include "vc2/pages/Vc2PagePattern.h"

// ---- texts ----------------------------------------------------------------------

// The 32-byte texts and the cells are shared with the other lines'
// CiA 301 pages (pages/CiA301Cells.h); these are their VC2 names.
inline UnicodeString Vc2CiA301Text(const uint8_t* text) { return CiA301Text(text); }
inline bool Vc2CiA301TextDiffers(const uint8_t* a, const uint8_t* b) { return CiA301TextDiffers(a, b); }

// The state texts and the name of a mapped object are the lines' shared
// ones (pages/CiA301Cells.h).
inline UnicodeString Vc2NmtStateText(uint8_t state) { return CiA301NmtStateText(state); }
inline const wchar_t* Vc2NodeGuardText(uint8_t state) { return CiA301NodeGuardText(state); }
inline UnicodeString Vc2PdoEntryName(uint32_t entry) { return CiA301PdoEntryName(entry); }

// The VC2 line of the shared cells: VC2 alarm names, "-----" for a code
// that names none, mapped objects named by the VC2 dictionary.
extern const CiA301Line kVc2CiA301Line;

// ---- grid cells -------------------------------------------------------------------

using Vc2CiA301Cell = CiA301Cell;
inline void Vc2DrawCiA301Cell(TCanvas* canvas, const TRect& rect, const Vc2CiA301Cell& cell) {
  DrawCiA301Cell(canvas, rect, cell);
}

// Emergency history (3 columns, rows 1..8 entries 0..7); `live` when the
// link reports a reply and the grid is view 0's.
inline Vc2CiA301Cell Vc2EmergencyCell(int col, int row, const uint32_t* entries, bool live) {
  return CiA301EmergencyCell(kVc2CiA301Line, col, row, entries, live);
}

// The store-parameters record: u32 value of 1010h.1, u16 progress, u16
// progress maximum (8 bytes, little-endian).
using Vc2StoreRecord = CiA301StoreRecord;
inline Vc2StoreRecord Vc2StoreRecordOf(const uint8_t* bytes) { return CiA301StoreRecordOf(bytes); }
// The one-row store grid (4 columns); `live` as above, `running` while the
// link is running (else the bar gives way to "- - - - - - -").
Vc2CiA301Cell Vc2StoreCell(int col, int row, const Vc2StoreRecord& record, bool live, bool running);

// A PDO mapping grid (3 columns, rows 1..8 entries 0..7): entries beyond
// `count` grey.
inline Vc2CiA301Cell Vc2PdoMapCell(int col, int row, const uint32_t* entries, uint8_t count) {
  return CiA301PdoMapCell(kVc2CiA301Line, col, row, entries, count);
}

// ---- shared by the five pages -------------------------------------------------------

// True for the control sources whose objects the pages read (CANopen 2 and
// EtherCAT 3): under any other the objects have no bus address, so the
// pages neither resolve nor poll nor bind editors.
inline bool Vc2CiA301Bus(uint16_t controlSource) { return CiA301Bus(controlSource); }
// Value panels: NewValuePanel (pages/PageWidgets.h).
// The grid of the three list pages: fixed first row and column, owner
// drawn, Arial 11 px.
inline TStringGrid* Vc2NewCiA301Grid(TComponent* owner, TWinControl* parent, int rows,
                                     std::initializer_list<int> widths) {
  return NewCiA301Grid(owner, parent, rows, widths);
}
