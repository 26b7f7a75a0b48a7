/*
 * Lists the eight cams in a grid painted from the view's image, with one set of in-cell editors
 * that moves to the focused cell. Selecting a cell does not place the editor itself: the timer
 * runs Check(), which compares the focus with the last placed cell and calls PlaceCellEditor() to
 * bind the right editor. Edits change the image and go to the drive when live; PageRefresh brings
 * read-back values into the image and asks for a repaint. GridReady guards the editors: it is set
 * once they exist and cleared first in the destructor.
 */
#include "vc2/fieldbus/modbus/Vc2frm_mdb_cam.h"

#include <cstring>
#include <string>

#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "core/forms/Utxgraph.h"
#include "links/msg/LinkMessage.h"
#include "pages/FieldPanelRows.h"
#include "vc2/main/Vc2PageFrame.h"
#include "vc2/pages/Vc2GridCells.h"

#include "pages/ParameterTexts.h"

namespace {

using namespace Vc2Fields;

constexpr int kCams = 8;
constexpr int kGridCols = 6;
constexpr int kColWidths[kGridCols] = {43, 82, 140, 151, 106, 113};
constexpr TColor kGrey = static_cast<TColor>(0x808080);
constexpr TColor kNavy = static_cast<TColor>(0x800000);
// Highest values the module editor accepts: 2^20 - 1 for the master, 2^22 - 1 for the slave.
constexpr uint32_t kMasterMax = 1048575;
constexpr uint32_t kSlaveMax = 4194303;

const LangText4 kTitle = {{L"Camma Elettronica", L"Eletronic Cam", L"Came électronique", L"电子凸轮"}};
const LangText4 kCamTable = {{L"Tabella camme", L"Cam table", L"Table des cames", L"凸轮表"}};
const LangText4 kEncoderMaster = {{L"Encoder master", L"Encoder master", L"Codeur maître", L"主编码器"}};
const LangText4 kFrequencyMode = {{L"Modo frequenza", L"Frequency Mode", L"Mode fréquence", L"频率模式"}};
const LangText4 kChannelAB = paramtext::kChannelAB;
const LangText4 kFreqDirection = {
    {L"Frequenza direzione", L"Freqency direction", L"Fréquence direction", L"频率方向"}};
const LangText4 kAcyclic = {{L"Aciclico", L"Acyclic", L"Acyclique", L"非循环"}};
const LangText4 kCyclic = {{L"Ciclico", L"Cyclic", L"Cyclique", L"循环"}};
const LangText4 kHeaders[kGridCols] = {
    {{L"N°", L"N°", L"N°", L"N°"}},
    {{L"Punti cam", L"Cam points", L"Points came", L"凸轮点数"}},
    {{L"Modulo master", L"Master module", L"Module maître", L"主轴模数"}},
    {{L"Modulo slave", L"Slave module", L"Module esclave", L"从轴模数"}},
    {{L"Num. camme", L"Num. cams", L"Nb. cames", L"凸轮次数"}},
    {{L"Modo cam", L"Mode cam", L"Mode came", L"凸轮模式"}},
};

Vc2WatchList g_watch{PageImg(kCamFlags),
                     PageImg(kModeCam),
                     PageImg(kNumerator),
                     PageImg(kDenominator),
                     PageImg(kNumberCams_3244.offset + 0, 2),
                     PageImg(kNumberCams_3244.offset + 2, 2),
                     PageImg(kNumberCams_3244.offset + 4, 2),
                     PageImg(kNumberCams_3244.offset + 6, 2),
                     PageImg(kNumberCams_3244.offset + 8, 2),
                     PageImg(kNumberCams_3244.offset + 10, 2),
                     PageImg(kNumberCams_3244.offset + 12, 2),
                     PageImg(kNumberCams_3244.offset + 14, 2),
                     PageLive(kPosActualValue),
                     PageLive(kSelectionIndexNCam)};
Vc2ObjectRead g_counts{kCamPoints_3260, 2 * kCams};
// Each cam has a master and a slave module of 4 bytes, so eight cams take 64 bytes.
Vc2ObjectRead g_modules{kMasterModule_3180, 8 * kCams};
PageUnit g_unit{"Vc2frm_mdb_cam", MakePageFrame<TVC2Frame_mdb_cam>, {&g_watch}};

// Image offsets of cam k's (0..7) fields.
uint32_t MasterOf(int k) { return kMasterModule_3180.offset + 8u * static_cast<uint32_t>(k); }
uint32_t SlaveOf(int k) { return MasterOf(k) + 4u; }
uint32_t RepeatOf(int k) { return kNumberCams_3244.offset + 2u * static_cast<uint32_t>(k); }
uint32_t CountOf(int k) { return kCamPoints_3260.offset + 2u * static_cast<uint32_t>(k); }

}  // namespace

// Builds the controls and the grid, one title row plus a row per cam. The hosts for in-cell
// editing are made here, but the memo editors inside them come later in CreateEditors().
TVC2Frame_mdb_cam::TVC2Frame_mdb_cam(TComponent* owner, uint8_t view) : TPageFrame(owner, view, 660, 560, kVc2PageLine) {
  GroupBox_cam = NewTitleGroup(Panel_frm, 16);
  GroupBox_encoder_master = NewTitleGroup(GroupBox_cam, 14, alTop, 130);
  Panel_freq_modo_master = Vc2MotionComboRow(this, GroupBox_encoder_master, 170, 53, ComboBox_freq_modo_master,
                                             &Panel_cam_flg_freq_modo_master);
  NewFieldPanels(*this, GroupBox_encoder_master, 34, {&FlowPanel_cam_enc_num, &FlowPanel_cam_enc_den});
  Panel_mdb_pos_mis_str = Vc2MotionValueRow(this, GroupBox_cam, 130, Panel_mdb_pos_mis_dat);
  Panel_index_select_str = Vc2MotionValueRow(this, GroupBox_cam, 130, Panel_index_select_dat);
  Panel_cam_table = NewRowPanel(GroupBox_cam, 34);
  BitBtn_cam_table = new TBitBtn(this);
  BitBtn_cam_table->Parent = Panel_cam_table;
  BitBtn_cam_table->SetBounds(4, 4, 140, 26);
  BitBtn_cam_table->OnClick = Bind(this, &TVC2Frame_mdb_cam::BitBtn_cam_tableClick);

  TStringGrid* g = StringGrid_cam_dati = Vc2NewCellGrid(this, GroupBox_cam, kGridCols, kCams + 1, 26);
  g->TabStop = false;
  for (int c = 0; c < kGridCols; ++c) g->ColWidths[c] = kColWidths[c];
  g->OnDrawCell = Bind(this, &TVC2Frame_mdb_cam::StringGrid_cam_datiDrawCell);
  g->OnSelectCell = Bind(this, &TVC2Frame_mdb_cam::StringGrid_cam_datiSelectCell);
  g->OnDblClick = Bind(this, &TVC2Frame_mdb_cam::StringGrid_cam_datiDblClick);
  FlowPanel_dat_grid_u32 = Vc2NewInCellHost(this, g);
  FlowPanel_dat_grid_u16 = Vc2NewInCellHost(this, g);
  Panel_CombBox_grid = Vc2NewInCellCombo(this, g, ComboBox_grid);
  ComboBox_grid->OnChange = Bind(this, &TVC2Frame_mdb_cam::ComboBox_gridChange);
  Timer_chk = Vc2NewGridCheck(this, g, Bind(this, &TVC2Frame_mdb_cam::Timer_chkTimer));

  // Bit 0 of the flag word only; the whole word goes to the drive.
  MasterMode = AddControl(std::make_unique<PageBitsCombo>(this, ComboBox_freq_modo_master, kCamFlags.offset, 0x0001,
                                                          PageComboItems{&kChannelAB, &kFreqDirection}, nullptr,
                                                          Panel_cam_flg_freq_modo_master, Panel_freq_modo_master));
}

// Clearing GridReady and stopping the timer first keeps a late Check() or draw from reaching
// editors that are being destroyed.
TVC2Frame_mdb_cam::~TVC2Frame_mdb_cam() {
  GridReady = false;
  Timer_chk->Enabled = false;
  // The editors go before the frame that owns their controls.
  ModuleEditor.reset();
  RepeatEditor.reset();
}

// The module and repeat editors start on the first cam's fields; PlaceCellEditor() binds the field
// and limits of the focused cell before showing them. GridReady is set last because the handlers
// it releases use both editors.
void TVC2Frame_mdb_cam::CreateEditors() {
  AddEditor<int16_t>(FlowPanel_cam_enc_num, kNumerator, 0);
  AddEditor<uint16_t>(FlowPanel_cam_enc_den, kDenominator, 0);
  const MemoSendFn send = OwnLine().send;
  ModuleEditor = std::make_unique<MemoUpDwx<uint32_t>>(FlowPanel_dat_grid_u32, Field<uint32_t>(kMasterModule_3180),
                                                        ViewIndex, 0, 0, send);
  RepeatEditor = std::make_unique<MemoUpDwx<uint16_t>>(FlowPanel_dat_grid_u16, Field<uint16_t>(kNumberCams_3244),
                                                        ViewIndex, 0, 0, send);
  ModuleEditor->SetGrid(StringGrid_cam_dati);
  RepeatEditor->SetGrid(StringGrid_cam_dati);
  HideInCell();
  GridReady = true;
}

// View 1 counts as online without a link.
bool TVC2Frame_mdb_cam::Online() const { return ViewIndex == 1 || LinkFlagTest(0, LF0_LINK_UP); }

uint16_t TVC2Frame_mdb_cam::SelectionIndex() const {
  const void* shown = Vc2LiveShown(this, kSelectionIndexNCam);
  uint16_t v = 0;
  if (shown) std::memcpy(&v, shown, 2);
  return v;
}

// Grid row of the cam the drive has selected, or -1 for none. Row 0 is the title, so index 7 gives
// row 8 and index 8 gives -1.
int TVC2Frame_mdb_cam::HighlightedRow() const {
  if (ViewIndex != 0 || !Online()) return -1;
  // An index the table has no cam for highlights nothing.
  const uint16_t index = SelectionIndex();
  return index < kCams ? index + 1 : -1;
}

// The index counts from 0 and the grid from 1, so both numbers are shown: index 3 reads "3, [N° =
// 4]".
void TVC2Frame_mdb_cam::ShowSelection() {
  if (ViewIndex != 0) {
    Panel_index_select_dat->Caption = L"---";
    return;
  }
  const uint16_t index = SelectionIndex();
  Panel_index_select_dat->Caption =
      std::to_wstring(index) + L", [N° = " + std::to_wstring(static_cast<unsigned>(index) + 1) + L"]";
}

// Seeds the live fields before showing them, then starts the timer. ShownSelection gets the
// complement of the index, which cannot compare equal to it on the next Check().
void TVC2Frame_mdb_cam::LoadPage() {
  if (ViewIndex == 0) {
    Vc2SeedLive(this, kPosActualValue);
    Vc2SeedLive(this, kSelectionIndexNCam);
    // The next check repaints the grid for the index shown now.
    ShownSelection = ~static_cast<uint32_t>(SelectionIndex());
  }
  Vc2ShowLiveSigned(this, kPosActualValue, Panel_mdb_pos_mis_dat);
  ShowSelection();
  // No cell has column or row -1, so the next Check() sees a move and places the editor afresh.
  PlacedCol = PlacedRow = -1;
  Timer_chk->Enabled = true;
  RepaintGrid();
}

void TVC2Frame_mdb_cam::TextsPage() {
  GroupBox_cam->Caption = Tx(kTitle);
  BitBtn_cam_table->Caption = Tx(kCamTable);
  GroupBox_encoder_master->Caption = Tx(kEncoderMaster);
  ShowParamCaption(Field<uint16_t>(kCamFlags), Panel_freq_modo_master, Tx(kFrequencyMode), nullptr, ViewIndex);
  ShowParamLabel(Vc2LiveShown(this, kPosActualValue), Panel_mdb_pos_mis_str, ViewIndex);
  ShowParamLabel(Vc2LiveShown(this, kSelectionIndexNCam), Panel_index_select_str, ViewIndex);
  // The combo's items follow the language when it is shown next.
  PlacedCol = PlacedRow = -1;
  RepaintGrid();
}

void TVC2Frame_mdb_cam::StatePage(uint16_t rights) {
  ApplyEditRightsPair(Field<uint16_t>(kModeCam), ComboBox_grid, Panel_CombBox_grid, rights);
  if (ModuleEditor) ModuleEditor->ApplyEditRights(rights);
  if (RepeatEditor) RepeatEditor->ApplyEditRights(rights);
  RepaintGrid();
}

// Invalidate() only marks the grid; the cells are painted later from the image, so callers store
// new values before asking.
void TVC2Frame_mdb_cam::RepaintGrid() {
  ++GridRepaints;
  StringGrid_cam_dati->Invalidate();
}

void TVC2Frame_mdb_cam::HideInCell() {
  FlowPanel_dat_grid_u32->Visible = false;
  FlowPanel_dat_grid_u16->Visible = false;
  Panel_CombBox_grid->Visible = false;
}

// Puts the right editor on the focused cell, or hides them all where nothing can be edited:
// offline, in the title row and in columns 0 and 1. Cell and link state are noted before that
// test, so Check() does not keep calling for a cell without an editor.
void TVC2Frame_mdb_cam::PlaceCellEditor() {
  TStringGrid* g = StringGrid_cam_dati;
  if (!GridReady || !ModuleEditor) return;
  const int col = g->Col(), row = g->Row();
  PlacedCol = col;
  PlacedRow = row;
  PlacedOnline = Online();
  if (!PlacedOnline || row < 1 || row > kCams || col < 2 || col >= kGridCols) {
    HideInCell();
    return;
  }
  const int k = row - 1;
  TWinControl* shown = nullptr;
  TMemo* memo = nullptr;
  const void* field = nullptr;
  if (col == 2 || col == 3) {
    const bool master = col == 2;
    // One 32-bit editor serves both module columns, so field and upper limit are switched
    // together. Grid row 3, column 3 is cam 2's slave, with the limit 4194303.
    ModuleEditor->Bind(Field<uint32_t>(master ? MasterOf(k) : SlaveOf(k)), 0, master ? kMasterMax : kSlaveMax, 0);
    ModuleEditor->ShowValue();
    shown = FlowPanel_dat_grid_u32;
    memo = ModuleEditor->Memo;
    field = ModuleEditor->Field;
  } else if (col == 4) {
    RepeatEditor->Bind(Field<uint16_t>(RepeatOf(k)), 0, 60000, 1);
    RepeatEditor->ShowValue();
    shown = FlowPanel_dat_grid_u16;
    memo = RepeatEditor->Memo;
    field = RepeatEditor->Field;
  } else {
    // filling_ makes ComboBox_gridChange ignore events raised while the items are refilled;
    // without it, placing the combo could write and send the mode word.
    filling_ = true;
    FillCombo2(ComboBox_grid, kAcyclic, kCyclic, PageBit(ImageU16(kModeCam.offset), static_cast<unsigned>(k)) ? 1 : 0);
    filling_ = false;
    shown = Panel_CombBox_grid;
    field = Field<uint16_t>(kModeCam);
  }
  for (TWinControl* h : {static_cast<TWinControl*>(FlowPanel_dat_grid_u32),
                         static_cast<TWinControl*>(FlowPanel_dat_grid_u16),
                         static_cast<TWinControl*>(Panel_CombBox_grid)})
    if (h != shown) h->Visible = false;
  Vc2PlaceInCell(g, shown, col, row);
  if (shown == FlowPanel_dat_grid_u32) Vc2FitInCell(*ModuleEditor, shown);
  if (shown == FlowPanel_dat_grid_u16) Vc2FitInCell(*RepeatEditor, shown);
  const uint16_t bus = ViewControlSource();
  if (bus == kBusModbus || bus == kBusEtherNetIp)
    Vc2InCellHint(shown, memo, field, ViewIndex, memo ? memo->Hint() : UnicodeString());
  shown->Visible = true;
  // The mode cell has no memo, so the focus goes to the combo there.
  TWinControl* focus = memo ? static_cast<TWinControl*>(memo) : ComboBox_grid;
  if (focus->Enabled() && focus->CanFocus()) focus->SetFocus();
}

// Brings the editor and the marked row in line with the grid after focus moves, scrolling or a
// link change. Several moves between two checks cost one placement.
void TVC2Frame_mdb_cam::Check() {
  if (!GridReady) return;
  TStringGrid* g = StringGrid_cam_dati;
  if (g->Col() != PlacedCol || g->Row() != PlacedRow || Online() != PlacedOnline) PlaceCellEditor();
  // A focused row outside the visible ones is pulled to the nearest edge: with rows 4 to 8 in view
  // and the focus on row 2, row 4 gets both focus and editor.
  Vc2GridVisibleRows(g, FirstVisibleRow, LastVisibleRow);
  // Scrolling drags the focus along, so the editor never lies outside the grid.
  if (FirstVisibleRow > 0 && g->Row() < FirstVisibleRow) {
    g->Row = FirstVisibleRow;
    PlaceCellEditor();
  }
  if (LastVisibleRow > 0 && g->Row() > LastVisibleRow) {
    g->Row = LastVisibleRow;
    PlaceCellEditor();
  }
  if (ViewIndex == 0 && SelectionIndex() != ShownSelection) {
    ShownSelection = SelectionIndex();
    RepaintGrid();
  }
}

void TVC2Frame_mdb_cam::Timer_chkTimer(TObject*) { Check(); }

// Every cell may take the focus, even one without an editor, since the double click works on
// columns 0 and 1.
void TVC2Frame_mdb_cam::StringGrid_cam_datiSelectCell(TObject*, int, int, bool& canSelect) {
  canSelect = true;
  Vc2GridMoved(Timer_chk);
  if (!GridReady) return;
  // Text typed and not committed is dropped; the editor moves on the next check.
  if (FlowPanel_dat_grid_u32->Visible()) ModuleEditor->ShowValue();
  if (FlowPanel_dat_grid_u16->Visible()) RepeatEditor->ShowValue();
}

// Writes the cam's bit in the shared mode word and sends the whole word. Grid row 3 is bit 2, so
// choosing cyclic turns 0x0001 into 0x0005. The row test keeps the title row, where row - 1 would
// be negative, away from the bit number.
void TVC2Frame_mdb_cam::ComboBox_gridChange(TObject*) {
  if (filling_ || !Ready() || ComboBox_grid->ItemIndex < 0) return;
  const int row = StringGrid_cam_dati->Row();
  if (row < 1 || row > kCams) return;
  SetImageU16(kModeCam.offset,
              PageWithBit(ImageU16(kModeCam.offset), static_cast<unsigned>(row - 1), ComboBox_grid->ItemIndex != 0));
  RepaintGrid();
  SendIfLive(kModeCam.offset);
}

void TVC2Frame_mdb_cam::BitBtn_cam_tableClick(TObject*) {
  Vc2OpenCamEditor(0);
  RepaintGrid();
}

// Follows the button's enabled state and leaves columns 2 and up to their in-cell editors. Grid
// row 4 opens cam 3; the title row opens the cam kept in CamEditorCam.
void TVC2Frame_mdb_cam::StringGrid_cam_datiDblClick(TObject*) {
  const int col = StringGrid_cam_dati->Col(), row = StringGrid_cam_dati->Row();
  if (!BitBtn_cam_table->Enabled() || col > 1) return;
  Vc2OpenCamEditor(row > 0 ? static_cast<uint16_t>(row - 1) : _VC2.CamEditorCam);
  RepaintGrid();
}

// Gives an empty text outside the grid. Grid row r belongs to cam r - 1, and the range test at the
// top leaves column 5 as the one that reaches the default case.
UnicodeString TVC2Frame_mdb_cam::CellText(int col, int row) const {
  if (col < 0 || col >= kGridCols || row < 0 || row > kCams) return UnicodeString();
  if (row == 0) return Tx(kHeaders[col]);
  const int k = row - 1;
  switch (col) {
    case 0: return std::to_wstring(row);
    case 1: return std::to_wstring(ImageU16(CountOf(k)));
    case 2: return std::to_wstring(*Field<uint32_t>(MasterOf(k)));
    case 3: return std::to_wstring(*Field<uint32_t>(SlaveOf(k)));
    case 4: return std::to_wstring(ImageU16(RepeatOf(k)));
    default: return Tx(PageBit(ImageU16(kModeCam.offset), static_cast<unsigned>(k)) ? kCyclic : kAcyclic);
  }
}

void TVC2Frame_mdb_cam::StringGrid_cam_datiDrawCell(TObject*, int col, int row, const TRect& rect, TGridDrawState) {
  DrawCellOn(StringGrid_cam_dati->Canvas, col, row, rect);
}

// Paints a title, a cam number or a value. The selected cam's number is red, the others navy in
// view 0 and grey elsewhere. After a number or value the font colour goes back to black, because
// the canvas keeps its settings from one cell to the next.
void TVC2Frame_mdb_cam::DrawCellOn(TCanvas* cv, int col, int row, const TRect& rect) {
  if (!GridReady || !cv) return;
  const bool online = Online();
  // Without the drive's answers nothing is edited.
  if (!online) HideInCell();
  cv->Font->Name = L"Arial";
  cv->Font->Size = 10;
  if (row == 0) {
    Vc2DrawGridTitle(cv, rect, CellText(col, 0));
    return;
  }
  if (col == 0) {
    const bool active = HighlightedRow() == row;
    Vc2DrawIndexFace(cv, rect, active);
    const TRect disc = Vc2DrawIndexDisc(cv, rect);
    Vc2DrawIndexNumber(cv, disc, active ? clRed : ViewIndex == 0 ? kNavy : kGrey, CellText(0, row));
    cv->Font->Color = clBlack;
    return;
  }
  ++CellsDrawn;
  cv->Brush->Color = clWindow;
  cv->Brush->Style = bsSolid;
  cv->FillRect(rect);
  cv->Font->Style = TFontStyles();
  // The counts are set in the cam editor only.
  cv->Font->Color = col == 1 || !online ? kGrey : clBlack;
  // The background is already filled, so the text is drawn with a clear brush.
  cv->Brush->Style = bsClear;
  if (col == 5)
    DrawTextInRect(cv, TRect(rect.Left + 2, rect.Top, rect.Right, rect.Bottom), TEXT_ALIGN_LEFT, CellText(col, row));
  else
    DrawTextInRect(cv, TRect(rect.Left, rect.Top, rect.Right - 4, rect.Bottom), TEXT_ALIGN_RIGHT, CellText(col, row));
  cv->Brush->Style = bsSolid;
  cv->Font->Color = clBlack;
}

// Cam parameters are taken over when the gate lets them through, the selection index and position
// on each call with a normal link. One repaint covers all changed parameters.
void TVC2Frame_mdb_cam::PageRefresh(const PageRefreshGate& gate) {
  // The master-mode bit and the numerator and denominator.
  TPageFrame::PageRefresh(gate);
  if (!gate.linkNormal) return;
  if (gate.params) {
    bool changed = false;
    for (PageObjectRead* o : {&g_modules, &g_counts}) {
      // An object is compared and copied as a whole, so one changed cam brings in all eight.
      if (o->DiffersFromImage()) {
        o->CopyToImage();
        changed = true;
      }
    }
    for (int k = 0; k < kCams; ++k) {
      uint16_t v;
      if (ReadBackU16(RepeatOf(k), v) && v != ImageU16(RepeatOf(k))) {
        SetImageU16(RepeatOf(k), v);
        changed = true;
      }
    }
    uint16_t mode;
    if (ReadBackU16(kModeCam.offset, mode) && mode != ImageU16(kModeCam.offset)) {
      SetImageU16(kModeCam.offset, mode);
      changed = true;
    }
    if (changed) RepaintGrid();
  }
  // Just the panel is updated here; the red row number follows when Check() finds the index
  // changed.
  void* index = Vc2LiveShown(this, kSelectionIndexNCam);
  const void* rb = ReadBack(index);
  if (index && rb && std::memcmp(index, rb, 2) != 0) {
    std::memcpy(index, rb, 2);
    ShowSelection();
  }
  Vc2SyncLiveSigned(this, kPosActualValue, Panel_mdb_pos_mis_dat);
}

// The two objects have to be requested here, since the unit registers just the watch list.
void TVC2Frame_mdb_cam::BuildCycle(PageRequestCycle& cycle) { cycle.List(g_watch).Object(g_counts).Object(g_modules); }

PAGE_UNIT_CALLBACKS(Vc2frm_mdb_cam, g_unit)

namespace Vc2frm_mdb_cam {
PageObjectRead& CountsObject() { return g_counts; }
PageObjectRead& ModulesObject() { return g_modules; }
}  // namespace Vc2frm_mdb_cam

// Lets code outside the page ask for a repaint. The lambda looks the page up at each call and does
// nothing while view 0 has none, so no page pointer is kept that could go stale.
void Vc2InstallCamPageServices() {
  g_Vc2PageServices.RepaintCamPage = [] {
    if (TVC2Frame_mdb_cam* page = VC2Frame_mdb_cam(0)) page->RepaintGrid();
  };
}
