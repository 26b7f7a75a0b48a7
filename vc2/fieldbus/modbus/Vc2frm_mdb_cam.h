// Electronic cam page ("Camma Elettronica" under "Tipo Controllo", "ModBus"
// and "Ethernet-IP"): the master-encoder signal (bit 0 of the cam flag
// word 3164, shown whole in hexadecimal) with its numerator and
// denominator, and the table of the eight cams in an owner-drawn grid with
// in-cell editors: point counts (read-only, set in the cam editor), master
// and slave modules (3180 + 8k, 3184 + 8k), "Num. cams" (3244 + 2k) and
// cyclic or acyclic (bit k of 3166). It shows the drive's position and the
// cam it selected (that row's number highlighted), and opens the cam
// editor (Vc2OpenCamEditor) from "Cam table" on cam 1 or by a double-click
// in the first two columns on the cam of that row; the grid is repainted
// from the image when the editor returns.
//
// Reads every more than 25 ms, in turn: the list of 14, the eight point
// counts (16 bytes at 3260) and the module table (64 bytes at 3180) as
// objects. A 30 ms check keeps the focused cell, and the in-cell editor
// over it, inside the visible rows and moves the highlight when the
// drive's selection changes. The grid only shows the counts; it never
// indexes the point pool, whatever they add up to.
#pragma once
#include <cstdint>
#include <memory>

#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/position/Vc2GearboxPages.h"

class TVC2Frame_mdb_cam : public TPageFrame {
 public:
  TVC2Frame_mdb_cam(TComponent* owner, uint8_t view);
  ~TVC2Frame_mdb_cam() override;

  TGroupBox* GroupBox_cam;
  TGroupBox* GroupBox_encoder_master;
  TPanel* Panel_freq_modo_master;
  TComboBox* ComboBox_freq_modo_master;
  TPanel* Panel_cam_flg_freq_modo_master;
  TFlowPanel* FlowPanel_cam_enc_num;
  TFlowPanel* FlowPanel_cam_enc_den;
  TPanel* Panel_mdb_pos_mis_str;
  TPanel* Panel_mdb_pos_mis_dat;
  TPanel* Panel_index_select_str;
  TPanel* Panel_index_select_dat;
  TPanel* Panel_cam_table;
  TBitBtn* BitBtn_cam_table;
  TStringGrid* StringGrid_cam_dati;
  TFlowPanel* FlowPanel_dat_grid_u32;
  TFlowPanel* FlowPanel_dat_grid_u16;
  TPanel* Panel_CombBox_grid;
  TComboBox* ComboBox_grid;
  TTimer* Timer_chk = nullptr;
  std::unique_ptr<MemoUpDwx<uint32_t>> ModuleEditor;  // in-cell: master or slave module
  std::unique_ptr<MemoUpDwx<uint16_t>> RepeatEditor;  // in-cell: "Num. cams"
  PageBitsCombo* MasterMode = nullptr;

  // ---- state
  bool GridReady = false;
  int FirstVisibleRow = -1, LastVisibleRow = -1;
  int PlacedCol = -1, PlacedRow = -1;  // cell the in-cell control was last placed for
  bool PlacedOnline = false;
  uint32_t ShownSelection = 0xFFFFFFFFu;  // selection index the grid was last drawn for
  uint32_t GridRepaints = 0;              // how often the page asked for a repaint (tests)
  uint32_t CellsDrawn = 0;                // data cells drawn (tests)

  // Handlers.
  void BitBtn_cam_tableClick(TObject*);
  void ComboBox_gridChange(TObject*);
  void StringGrid_cam_datiDrawCell(TObject*, int col, int row, const TRect& rect, TGridDrawState state);
  void StringGrid_cam_datiSelectCell(TObject*, int col, int row, bool& canSelect);
  void StringGrid_cam_datiDblClick(TObject*);
  void Timer_chkTimer(TObject*);

  // The text of a cell as the grid draws it (header and data cells).
  UnicodeString CellText(int col, int row) const;
  // Draws cell (col, row) on a canvas (the grid's own when it paints).
  void DrawCellOn(TCanvas* cv, int col, int row, const TRect& rect);
  // The shown selection index of the drive (view 0).
  uint16_t SelectionIndex() const;
  // The grid row highlighted for the drive's selection (-1 none).
  int HighlightedRow() const;
  // The in-cell control of the focused cell is placed, bound and filled.
  void PlaceCellEditor();
  void HideInCell();
  // The 30 ms check.
  void Check();
  void RepaintGrid();

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
  uint8_t PollMode(PageWatchList& list) override { return PageFirstItemBusKind(list); }
  uint32_t ReadInterval() const override { return 25; }
  void BuildCycle(PageRequestCycle& cycle) override;
  // The list and the two objects keep their turn: a refused one waits for
  // the next round.
  bool SkipsRefusedRequest() const override { return true; }

 private:
  bool Online() const;
  void ShowSelection();
  bool filling_ = false;
};

namespace Vc2frm_mdb_cam {
PageObjectRead& CountsObject();   // 16 bytes at 3260
PageObjectRead& ModulesObject();  // 64 bytes at 3180
}  // namespace Vc2frm_mdb_cam
// Fills the frame's RepaintCamPage with the grid repaint of the page of
// view 0 (called at start-up).
void Vc2InstallCamPageServices();
PAGE_UNIT_ACCESS(Vc2frm_mdb_cam, TVC2Frame_mdb_cam, VC2Frame_mdb_cam)
