// The position-table grid the positioner and speed-table pages share: an
// owner-drawn string grid of 65 rows (titles and the 64 records of the
// drive's table at image 1800 of the page's view), a column set chosen by
// the page's variant (vc2/main/logic/PosTable.h), three in-cell numeric
// editors (s32 position, u32 speed/acceleration/deceleration, u16 dwell)
// and an in-cell combo for the bits of the setting word, all laid over the
// grid's current cell; the row groups with their badges and bands, the
// cyclic and input-start markings, the highlighted row the drive is on,
// and a 30 ms check that keeps the current cell (and the editor) inside
// the visible rows.
//
// The page owns the grid (one per frame instance, created in the frame's
// constructor, its editors in CreateEditors) and tells it, through
// Context, the variant and what the drive reports; the grid reads and
// writes the records in the image of the frame's view and sends a changed
// field for view 0 through the frame's line. User-interface thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "core/forms/MemoUpDwx.h"
#include "platform/ui/Vcl.h"
#include "vc2/main/logic/PosTable.h"

class TPageFrame;

// What the page reports at each drawing and check.
struct PosGridContext {
  PosGridVariant Variant = PosGridVariant::ModbusSelect;
  PosGridState State;
  unsigned Model = 2;         // drive model 0..3: items of the output combo
  bool AddressHint = true;    // cell hints name the field's bus address
};

class Vc2PosTableGrid {
 public:
  // designWidths: the ten design column widths of the page (the first
  // `count` are used); measureTexts: columns 0..4 take their widths from
  // "WWWWWW" and "-2147483648 WWWWWW" measured with the grid's font.
  Vc2PosTableGrid(TPageFrame* frame, TWinControl* parent, const int* designWidths, unsigned count, int rowHeight,
                  bool measureTexts);
  ~Vc2PosTableGrid();
  Vc2PosTableGrid(const Vc2PosTableGrid&) = delete;
  Vc2PosTableGrid& operator=(const Vc2PosTableGrid&) = delete;

  TStringGrid* StringGrid_pos_dati;
  TFlowPanel* FlowPanel_rifpw_grid;
  TFlowPanel* FlowPanel_dat_grid_u32;
  TFlowPanel* FlowPanel_dat_grid_u16;
  TPanel* Panel_CombBox_grid;
  TComboBox* ComboBox_grid;
  TTimer* Timer_chk = nullptr;

  std::unique_ptr<MemoUpDwx<int32_t>> PositionEditor;
  std::unique_ptr<MemoUpDwx<uint32_t>> ValueEditor;
  std::unique_ptr<MemoUpDwx<uint16_t>> DwellEditor;

  // The page's report (set once by the page).
  std::function<PosGridContext()> Context;
  // Called after the grid changed a setting word of the view (groups and
  // redraw are done; the page may repaint more).
  std::function<void()> OnSettingChanged;

  // ---- state
  bool GridReady = false;
  int LastRow = -1, LastCol = -1;
  int FirstVisibleRow = -1, LastVisibleRow = -1;
  uint16_t ShownIndex = 0xFFFF;
  uint8_t ShownPositionNumber = 0;
  int DesignColWidths[10] = {};
  int ExtraWidth = 0;
  PosGridVariant ShownVariant = PosGridVariant::ModbusSelect;
  uint32_t CellsDrawn = 0;  // data and index cells drawn (tests, benchmarks)

  // Creates the in-cell editors (the page's CreateEditors), takes the
  // design widths and sets GridReady. extraWidth: the part of Panel_frm
  // the columns do not take.
  void CreateEditors(int extraWidth);
  // The column set of the variant Context gives (GridReady 0 meanwhile);
  // returns the sum of the widths of the columns set.
  int SetColumns();
  // The width `host` (a panel the grid fills, less its margins) takes so
  // that the grid shows its column set whole, not scrolled sideways: the
  // grid's need, and no less than `designed`.
  int HostWidthForColumns(const TWinControl* host, int designed) const;
  // Groups of the view from its image.
  void BuildGroups();
  const uint8_t* Groups() const;
  void Redraw();
  // Hides the four in-cell controls.
  void HideInCell();
  // Places, binds and fills the in-cell control of (col, row) when it is
  // the grid's current cell.
  void PlaceCellEditor(int col, int row);
  // The 30 ms check.
  void Check();
  // First visible and last fully visible data rows (-1 when none).
  void VisibleRows(int& first, int& last) const;
  void ApplyEditRights(uint16_t rights);
  // Each visible in-cell editor shows its field again.
  void ShowValues();

  // Draws cell (col, row) in rect on a canvas (the grid's own when it
  // paints).
  void DrawCellOn(TCanvas* cv, int col, int row, const TRect& rect);

  // Handlers.
  void StringGrid_pos_datiDrawCell(TObject* sender, int col, int row, const TRect& rect, TGridDrawState state);
  void StringGrid_pos_datiSelectCell(TObject* sender, int col, int row, bool& canSelect);
  void ComboBox_gridChange(TObject* sender);
  void Timer_chkTimer(TObject* sender);

  // The record of grid row r in the view's image (r 1..64; null otherwise).
  uint8_t* RecordOf(int r) const;

 private:
  void PlaceHost(TWinControl* host, int col, int row);
  void SetHint(TWinControl* host, TMemo* memo, const void* field, const UnicodeString& rangeHint);
  void DrawIndexCell(TCanvas* cv, const PosGridContext& c, int row, const TRect& rect);
  TPageFrame* frame_;
  PosGridColumn comboColumn_ = PosGridColumn::Index;
  bool filling_ = false;
};
