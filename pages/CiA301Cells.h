// What the CiA 301 pages of every line (identity, communication data,
// emergency list, PDO maps) show, kept apart from their windows so that
// each text and colour is tested alone: the 32-byte texts of the identity
// objects and the cells of their grids (emergency history, store
// parameters, PDO mapping entries), drawn by one routine. What differs by
// line (which alarm an emergency code stands for, the text of a code that
// names none, the name of a mapped object) comes with the line's
// CiA301Line. User-interface thread only.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "core/LinkRecords.h"
#include "core/Messaggi.h"
#include "platform/ui/Vcl.h"

// ---- texts ----------------------------------------------------------------------

// A 32-byte text of the drive (device name, software version): up to its
// first zero, or all 32 characters when it has none.
constexpr unsigned kCiA301TextBytes = 32;
UnicodeString CiA301Text(const uint8_t* text);
// True when two 32-byte texts differ as texts (bytes after a zero ignored).
bool CiA301TextDiffers(const uint8_t* a, const uint8_t* b);

// "[5] Operational" for the NMT states 4, 5 and 127; "-----" for any other.
UnicodeString CiA301NmtStateText(uint8_t state);
// "Node Guard off" (0) or "Node Guard active" (any other).
const wchar_t* CiA301NodeGuardText(uint8_t state);
// The name, in the UI language, of the variable a PDO mapping entry names
// (index in bits 31..16, sub-index in bits 15..8) on the CANopen column of
// the dictionary in force; "" for an entry of 0, "-----" for an object the
// dictionary lacks.
UnicodeString CiA301PdoEntryName(uint32_t entry);
// The text of the store grid's one row: "Salva Tutto" / "Save all".
extern const LangText4 kCiA301SaveAll;

// "save" as CiA 301 asks for it in 1010h: the bytes 's' 'a' 'v' 'e'.
constexpr uint32_t kCiA301SaveSignature = 0x65766173u;

// ---- the line ---------------------------------------------------------------------

// What a line adds to the shared cells.
// True for the control sources whose CANopen/CoE objects the pages read
// (CANopen 2 and EtherCAT 3): under any other the objects have no bus
// address, so the pages neither resolve nor poll nor bind editors.
inline bool CiA301Bus(uint16_t controlSource) { return controlSource == kBusCanOpen || controlSource == kBusEtherCat; }

struct CiA301Line {
  // The alarm name, in the UI language, of an emergency code (the whole
  // 32-bit entry); empty when the code names no alarm of the line.
  UnicodeString (*emcyAlarmName)(uint32_t code);
  // The alarm column of an entry that names no alarm.
  const wchar_t* noAlarmText;
  // The name of the object a PDO mapping entry names (third column of a
  // mapping grid); null when the line's grids have no such column.
  UnicodeString (*pdoEntryName)(uint32_t entry);
};

// ---- grid cells -------------------------------------------------------------------

// One cell of a CiA 301 grid.
struct CiA301Cell {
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
// Draws a cell into its rectangle (a bar one pixel inside it, filled black,
// its percentage in 9-point text).
void DrawCiA301Cell(TCanvas* canvas, const TRect& rect, const CiA301Cell& cell);

// Emergency history (3 columns, rows 1..8 entries 0..7); `live` when the
// link reports a reply and the grid is view 0's.
CiA301Cell CiA301EmergencyCell(const CiA301Line& line, int col, int row, const uint32_t* entries, bool live);

// A store-parameters record: the value of 1010h.r and the drive's
// progress (done of total).
struct CiA301StoreRecord {
  uint32_t Value = 0;
  uint16_t Progress = 0;
  uint16_t Maximum = 0;
};
// The record from its 8 bytes (u32 value, u16 progress, u16 maximum,
// little-endian); zero for null.
CiA301StoreRecord CiA301StoreRecordOf(const uint8_t* bytes);
// A row of a store grid (4 columns: number, value, `rowText`, progress);
// `live` as above, `running` while the link is running (else the bar gives
// way to "- - - - - - -").
CiA301Cell CiA301StoreCell(int col, int row, const CiA301StoreRecord& record, const UnicodeString& rowText, bool live,
                           bool running);

// A PDO mapping grid (rows 1..8 entries 0..7; a third column names the
// object through the line): entries beyond `count` grey.
CiA301Cell CiA301PdoMapCell(const CiA301Line& line, int col, int row, const uint32_t* entries, uint8_t count);

// The header and row-number cells the grids share, for grids of a page's
// own: column 0 "N°", column c the text rest[c - 1].
CiA301Cell CiA301HeaderCell(int col, const LangText4* rest, int restCount);
CiA301Cell CiA301RowNumberCell(int row, TColor colour);
// The width a cell's text takes as DrawCiA301Cell draws it, with its insets
// on both sides (a column at least this wide shows it whole).
int CiA301CellWidth(const CiA301Cell& c);
// "0h" for 0, else eight hex digits and "h".
UnicodeString CiA301EntryText(uint32_t v);

// The grid of the list pages: fixed first row and column, owner drawn,
// Arial 11 px.
TStringGrid* NewCiA301Grid(TComponent* owner, TWinControl* parent, int rows, std::initializer_list<int> widths);

// The grid of CiA 301 cells a page shows: each cell drawn from the page's
// Cell(col, row), and the repaints the page asks for, counted (tests).
class CiA301CellGrid {
 public:
  uint32_t GridPaints = 0;  // repaints asked for (tests)

 protected:
  // Draws `grid` from page->Cell; the grid the page repaints.
  template <class Page>
  void DrawCiA301Cells(TStringGrid* grid, const Page* page) {
    grid_ = grid;
    grid->OnDrawCell = [grid, page](TObject*, int col, int row, const TRect& rect, TGridDrawState) {
      DrawCiA301Cell(grid->Canvas, rect, page->Cell(col, row));
    };
  }
  void RepaintGrid() {
    ++GridPaints;
    grid_->Invalidate();
  }

 private:
  TStringGrid* grid_ = nullptr;
};
