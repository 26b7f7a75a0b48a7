/*
 * Builds the controls that the cogging windows have in common and runs the warning dialog and the
 * table window. In the table window, the show handler first creates the chart, then LoadChart
 * copies the view's table into it through the line's ReadTable. The grid holds no numbers of its
 * own: its draw handler asks the line's Entry for the value while a cell is painted, so a repaint
 * is enough to refresh it. The acquisition body works the same way, with ShowGrownTable updating
 * chart and grid as more of the table arrives. The chart is reached through CoggingChart, which
 * can be null and is tested before it is dereferenced.
 */
#include "commissioning/CogWindows.h"

#include "commissioning/CalibParts.h"
#include "commissioning/ControlPlace.h"
#include "core/Messaggi.h"
#include "scope/Diagramxlt/Diagramxlt.h"

// The buttons and the bar are set before the message box because MessageBox returns only when the
// user has answered. In the other order the window behind it would still look as if the run were
// going on.
void ShowCogSearchFailed(TBitBtn* start, TBitBtn* stop, TBitBtn* close, TProgressBar* bar) {
  stop->Enabled = false;
  close->Enabled = true;
  start->Enabled = true;
  bar->Position = 0;
  Application->MessageBox(Tx(kCogTxtSearchFailed), Tx(kCalibTxtAttention), MB_OK | MB_ICONEXCLAMATION);
}

// `box` and `grid` are references, so the caller's own members receive the new controls. The grid
// fills the box, so the box's width also decides the grid's.
void BuildCogTableBox(TComponent* owner, TWinControl* parent, TGroupBox*& box, TStringGrid*& grid) {
  box = AlignControl<TGroupBox>(owner, parent, L"GroupBox_cam_table", alRight);
  box->Width = 140;
  grid = AlignControl<TStringGrid>(owner, box, L"StringGrid_cog", alClient);
  SetUpCogGrid(grid);
}

void CogRunControls::BuildCogRunBody(TComponent* owner, TWinControl* parent, int8_t (*entry)(uint8_t, unsigned)) {
  // The zero bounds don't matter, since alClient on the next line sizes the group to its parent.
  GroupBox_taratura_pos_sensor = CalibGroup(owner, parent, L"GroupBox_taratura_pos_sensor", 0, 0, 0, 0);
  GroupBox_taratura_pos_sensor->Align = alClient;
  TPanel* top = CalibPanel(owner, GroupBox_taratura_pos_sensor, L"Panel_rotor", 0, 0, 420, 230);
  top->Align = alTop;
  BuildCogTableBox(owner, top, GroupBox_cam_table, StringGrid_cog);
  // The handler captures this local pointer and `entry` by value, so it stays usable after the
  // function has returned and needs no `this`.
  TStringGrid* grid = StringGrid_cog;
  grid->OnDrawCell = [grid, entry](TObject*, int col, int row, const TRect& rect, TGridDrawState) {
    // Row 0 is the heading and has no entry, so table rows are shifted by one: row 1 shows entry 0
    // and row 256 entry 255. Without the test, row 0 would ask for entry -1, which as unsigned is
    // a huge index.
    DrawCogTableCell(grid->Canvas(), rect, col, row, row >= 1 ? entry(0, static_cast<unsigned>(row - 1)) : 0, 4);
  };
  Image_rotor = CalibImage(owner, top, L"Image_rotor", 40, 4, 190, 190);
  Panel_str_position = CalibPanel(owner, top, L"Panel_str_position", 20, 198, 230, 26);
  Panel_str_position->Alignment = taLeftJustify;
  Panel_posizione = CalibPanel(owner, Panel_str_position, L"Panel_posizione", 110, 2, 116, 22);
  Panel_graph = CalibPanel(owner, GroupBox_taratura_pos_sensor, L"Panel_graph", 0, 230, 420, 160);
  Panel_graph->Align = alClient;
}

// `table` feeds only the chart. The grid is merely invalidated and reads its values again through
// `entry`, so the live table must already hold the new entries when this is called.
void CogRunControls::ShowGrownTable(const uint8_t* table) {
  ScaleLimit = CoggingChartGrow(table, LargestMagnitude);
  StringGrid_cog->Invalidate();
  if (CoggingChart) CoggingChart->Redraw();
}

TCogWarnForm::TCogWarnForm(TComponent* AOwner, const wchar_t* name, bool redGroup, bool closeDefault) : TForm(AOwner) {
  Name = name;
  PlaceWindow(this, bsDialog, 334, 205);
  TPanel* buttons = CalibPanel(this, this, L"Panel_button", 0, 0, 334, 40);
  // The button strip takes its 40 pixels at the bottom, and the group aligned alClient gets what
  // is left.
  buttons->Align = alBottom;
  GroupBox_attenzione = AlignControl<TGroupBox>(this, this, L"GroupBox_attenzione", alClient);
  if (redGroup) GroupBox_attenzione->Font->Color = clRed;
  RichEdit_dialog = CalibDialogEdit(this, GroupBox_attenzione);
  BitBtn_close = new TBitBtn(this);
  BitBtn_close->Parent = buttons;
  BitBtn_close->Name = L"BitBtn_close";
  BitBtn_close->SetBounds(60, 6, 100, 28);
  if (closeDefault) BitBtn_close->Default = true;
  BitBtn_continua = new TBitBtn(this);
  BitBtn_continua->Parent = buttons;
  BitBtn_continua->Name = L"BitBtn_continua";
  BitBtn_continua->SetBounds(174, 6, 100, 28);
  BitBtn_close->OnClick = Bind(this, &TCogWarnForm::BitBtn_closeClick);
  BitBtn_continua->OnClick = Bind(this, &TCogWarnForm::BitBtn_continuaClick);
  OnShow = Bind(this, &TCogWarnForm::FormShow);
}

// The texts are set here and not in the constructor, so each show uses the language then in force.
// The edit is cleared first, or a second show would add the same lines again.
void TCogWarnForm::FormShow(TObject*) {
  Caption = Tx(kCogTxtAcquisition);
  GroupBox_attenzione->Caption = Tx(kCalibTxtAttention);
  RichEdit_dialog->Clear();
  RichEdit_dialog->Lines->Add(L"      ");
  RichEdit_dialog->Lines->Add(Tx(kCalibTxtFreeRotor));
  RichEdit_dialog->Lines->Add(Tx(kCogTxtBeforeStart));
  BitBtn_close->Caption = Tx(kCalibTxtClose);
  BitBtn_continua->Caption = Tx(kCalibTxtContinue);
}

// Setting ModalResult ends the modal loop. The caller learns the choice from the result of
// ShowModal, as nothing is started here.
void TCogWarnForm::BitBtn_continuaClick(TObject*) { ModalResult = mrOk; }
void TCogWarnForm::BitBtn_closeClick(TObject*) { ModalResult = mrNo; }

// A view above 1 falls back to the live table: 1 stays 1, while 2 or 255 becomes 0. `line` is
// copied, so the caller's struct may go away, but the name and functions it points to must remain
// valid.
TCogDataForm::TCogDataForm(TComponent* AOwner, uint8_t view, const CogDataLine& line)
    : TForm(AOwner), View(view > 1 ? 0 : view), line_(line) {
  Name = line.Name;
  PlaceWindow(this, bsSizeable, 617, 305);
  ControlBar_main = AlignControl<TControlBar>(this, this, L"ControlBar_main", alTop);
  ControlBar_main->Height = 30;
  ToolBar_uno = new TToolBar(this);
  ToolBar_uno->Parent = ControlBar_main;
  ToolBar_uno->Name = L"ToolBar_uno";
  ToolBar_uno->SetBounds(0, 0, 617, 28);
  BitBtn_close = CalibToolButton(this, ToolBar_uno, L"BitBtn_close", 2, 90);
  // This button needs no click handler: its ModalResult is handed to the form, which closes a
  // modal window.
  BitBtn_close->ModalResult = mrCancel;
  BitBtn_unzoom = CalibToolButton(this, ToolBar_uno, L"BitBtn_unzoom", 96, 30);
  BitBtn_unzoom->Caption = L"[ ]";
  BitBtn2_zoom_in = CalibToolButton(this, ToolBar_uno, L"BitBtn2_zoom_in", 128, 30);
  BitBtn2_zoom_in->Caption = L"+";
  BitBtn2_zoom_in->Hint = L"Zoom In";
  BitBtn1 = CalibToolButton(this, ToolBar_uno, L"BitBtn1", 160, 30);
  BitBtn1->Caption = L"-";
  BitBtn1->Hint = L"Zoom Out";
  Panel_Stb = CalibPanel(this, this, L"Panel_Stb", 0, 0, 617, 22);
  Panel_Stb->Align = alBottom;
  BuildCogTableBox(this, this, GroupBox_cam_table, StringGrid_cog);
  Panel_graph = CalibPanel(this, this, L"Panel_graph", 0, 30, 470, 250);
  Panel_graph->Align = alClient;

  BitBtn_unzoom->OnClick = Bind(this, &TCogDataForm::BitBtn_unzoomClick);
  BitBtn2_zoom_in->OnClick = Bind(this, &TCogDataForm::BitBtn2_zoom_inClick);
  BitBtn1->OnClick = Bind(this, &TCogDataForm::BitBtn1Click);
  ControlBar_main->OnResize = Bind(this, &TCogDataForm::ControlBar_mainResize);
  StringGrid_cog->OnDrawCell = Bind(this, &TCogDataForm::StringGrid_cogDrawCell);
  CalibHookForm(this);
}

// Repeats the clean-up of FormClose for a form that is freed without being closed. After a normal
// close both run, so the two calls must bear being made twice.
TCogDataForm::~TCogDataForm() {
  CoggingChartDestroy();
  FreeStatusBar();
}

void TCogDataForm::FormCreate(TObject*) { MakeStatusBar(Panel_Stb, line_.LinkCell, line_.AlarmCell); }

// Reads the whole table into a local buffer, so ReadTable must write kCogTableSize entries. The
// chart works from this copy and doesn't follow later changes of the table until LoadChart runs
// again.
void TCogDataForm::LoadChart() {
  uint8_t table[kCogTableSize];
  line_.ReadTable(View, table);
  CoggingChartFill(table);
  if (!CoggingChart) return;
  // Set before Redraw, so that the axis is already off when the chart is drawn.
  if (line_.HideRightAxis) CoggingChart->ShowRightAxis = 0;
  CoggingChart->Redraw();
}

// Holds only the translated texts, so it can be called again after a language change. The captions
// \"[ ]\", \"+\" and \"-\" are the same in each language and are set once in the constructor.
void TCogDataForm::SetLanguageTexts() {
  Caption = Tx(kCogTxtViewCaption);
  BitBtn_close->Caption = Tx(kCalibTxtClose);
  GroupBox_cam_table->Caption = Tx(kCogTxtTable);
  BitBtn_unzoom->Hint = Tx(kCogTxtRefreshHint);
}

void TCogDataForm::FormShow(TObject*) {
  // The chart has to exist before LoadChart, which otherwise returns without drawing.
  CoggingChartCreate(Panel_graph);
  LoadChart();
  // One row more than the table has entries, for the heading: 256 entries need 257 rows.
  StringGrid_cog->RowCount = kCogTableSize + 1;
  StringGrid_cog->Invalidate();
  SetLanguageTexts();
  // Called directly to give the toolbar its width at the first show without waiting for a resize.
  // The handler ignores its sender, so null will do.
  ControlBar_mainResize(nullptr);
}

void TCogDataForm::ControlBar_mainResize(TObject*) { ToolBar_uno->Width = ControlBar_main->Width(); }

// The value is fetched at paint time. With the live view, a repainted cell can therefore be newer
// than the chart, which keeps the copy made by LoadChart.
void TCogDataForm::StringGrid_cogDrawCell(TObject*, int ACol, int ARow, const TRect& Rect, TGridDrawState) {
  DrawCogTableCell(StringGrid_cog->Canvas(), Rect, ACol, ARow,
                   ARow >= 1 ? line_.Entry(View, static_cast<unsigned>(ARow - 1)) : 0, line_.GridMargin);
}

// Besides undoing the zoom this reads the table afresh. AutoScale is switched on before LoadChart
// so that it is in force when the chart is filled and redrawn.
void TCogDataForm::BitBtn_unzoomClick(TObject*) {
  if (!CoggingChart) return;
  CoggingChart->AutoScale = 1;
  LoadChart();
}

// The sign gives the direction: a negative step zooms in, a positive one out, both by the same
// amount.
void TCogDataForm::BitBtn2_zoom_inClick(TObject*) { CoggingChartZoom(-0.2); }
void TCogDataForm::BitBtn1Click(TObject*) { CoggingChartZoom(0.2); }

void TCogDataForm::FormClose(TObject*, TCloseAction&) {
  CoggingChartDestroy();
  FreeStatusBar();
}
