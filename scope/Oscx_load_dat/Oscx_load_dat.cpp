// The capture viewer: construction, defaults, texts, showing a capture,
// reading files, and the handlers of its controls.
#include "platform/sys/FileRead.h"
#include "scope/Oscx_load_dat/Oscx_load_dat.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/CountsUnit.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "core/forms/Oscx_set_print.h"
#include "core/forms/WindowParts.h"
#include "core/forms/Stbar.h"
#include "platform/sys/Files.h"
#include "scope/Diagramx/Diagramx.h"
#include "scope/Oscx/Oscx.h"
#include "scope/Oscx/OscxFiles.h"
#include "scope/Oscx/OscxParts.h"
#include "scope/core/Fz_cmp.h"
#include "scope/core/OscCapture.h"
#include "scope/core/OscLine.h"
#include "scope/core/OscSignals.h"

// Shows a saved oscilloscope capture in a modal window of its own, apart from the live
// oscilloscope. OscxOpenCaptureViewer reads and checks the file before the window exists; FormShow
// then passes the bytes to TakeDmgBytes, which decodes them, and ShowCapture puts the result into
// the viewer's records, the chart and the controls. The handlers of the controls write each change
// into the records in _OscxVar and into the chart's time or FFT view. The status bar cell of the
// period and the scale editors find the window through this pointer, so it has to be set before
// the window is shown. FormClose takes down the editors, chart and status bar once, whether the
// window is closed or destroyed first.
TForm_Oscx_load_dat* Form_Oscx_load_dat = nullptr;

// The figure 40001 is written out in each of the four texts, so a change of kCapacity has to be
// carried into them by hand.
const LangText4 kTxtOscCaptureCut = {
    {L"Il file contiene più campioni di quanti il grafico ne possa mostrare: vengono mostrati i primi 40001.",
     L"The file holds more samples than the chart can show: the first 40001 are shown.",
     L"Le fichier contient plus d'échantillons que le graphique ne peut en afficher : les 40001 premiers sont "
     L"affichés.",
     L"文件包含的采样数超过图表可显示的数量：仅显示前40001个。"}};

namespace {

using namespace oscxparts;

constexpr TColor kGrey = 0x808080;
constexpr TColor kNavy = 0x800000;
// Slots asked of the chart for each channel. ShowCapture leaves one slot free, so 40002 slots take
// 40001 samples, the number the message above gives.
constexpr int kCapacity = 40002;

const LangText4 kTxtFile = {{L"File", L"File", L"Fichier", L"文件"}};
const wchar_t* const kDash = L"-----";

// The records live in _OscxVar, not in the window, and these two accessors return references. The
// scale editors keep pointers into them, so a new capture is assigned over the old one in place.
OscChannelConfig& Cfg() { return _OscxVar.ViewerConfig; }
OscFftConfig& Fft() { return _OscxVar.ViewerFft; }

// ---- control helpers
using chartwindow::NewToggle;
// ---- status bar cells
void PaintPeriodCell(TImage* image, StbarCell** cells, uint16_t index) {
  TForm_Oscx_load_dat* w = Form_Oscx_load_dat;
  // The constructor creates the status bar before OscxOpenCaptureViewer has stored the pointer, so
  // a paint that comes that early finds no window and leaves the cell alone.
  if (!w) return;
  const StbarCell& c = *cells[index];
  TCanvas* cv = BeginCell(image, c);
  int x = c.x + 4;
  CellText(cv, x, c.y + 2, L"Tc:", clBlack);
  CellText(cv, x, c.y + 2, Utf16FieldToWide(w->TimeBase.Value, 10), clBlue);
  CellText(cv, x, c.y + 2, Utf16FieldToWide(w->TimeBase.Unit, 6), clBlack);
}
// Needs no window: the path is kept in _OscxVar, and the cell shows just its file name. FormShow
// empties the path, so the cell holds the label alone until ShowCapture sets it.
void PaintFileCell(TImage* image, StbarCell** cells, uint16_t index) {
  const StbarCell& c = *cells[index];
  TCanvas* cv = BeginCell(image, c);
  int x = c.x + 4;
  CellText(cv, x, c.y + 2, UnicodeString(Tx(kTxtFile)) + L":", clBlack);
  CellText(cv, x, c.y + 2, ExtractFileName(_OscxVar.OscViewerFileName), kNavy);
}
// The file name takes the rest of the bar.
StbarCell g_periodCell{0, 0, 0, 80, &PaintPeriodCell}, g_fileCell{0, 0, 0, 1000, &PaintFileCell, true};
// Stbarx is given this list without a count, so the null entry has to stay last.
StbarCell* g_cells[] = {&g_periodCell, &g_fileCell, nullptr};

// ---- scale editors (one family; the window is the single instance)
void ScaleEdited(int slot) {
  TForm_Oscx_load_dat* w = Form_Oscx_load_dat;
  // The editor writes its value into the record through its own pointer; what follows passes it on
  // to the other editor's limits and to the chart. FormClose sets Chart to null, so nothing is
  // passed on after it.
  if (!w || !w->Chart || w->Chart->Inert()) return;
  // Slots 0 to 7 are maximum and minimum of the four channels, 8 to 11 those of the two FFT
  // traces, with the maximum on the even slot. Slot 5 is therefore the minimum of CH3 (5 / 2 = 2,
  // odd), and slot 10 the maximum of FFT2 ((10 - 8) / 2 = 1, even).
  const bool fft = slot >= 8;
  const int ch = fft ? (slot - 8) / 2 : slot / 2;
  const bool isMax = slot % 2 == 0;
  int32_t& max = fft ? Fft().Trace[ch].ScaleMax : Cfg().Channel[ch].ScaleMax;
  int32_t& min = fft ? Fft().Trace[ch].ScaleMin : Cfg().Channel[ch].ScaleMin;
  const uint8_t decimals = fft ? Fft().Trace[ch].Decimals : Cfg().Channel[ch].Decimals;
  const int base = fft ? 8 + ch * 2 : ch * 2;
  // Each editor is limited by the other's value, so the maximum stays at least one step above the
  // minimum. With a minimum of -100 and a maximum of 250, the maximum can go down to -99 and the
  // minimum up to 249. The sums use 1.0 so that they are made in floating point and cannot
  // overflow at the ends of the 32-bit range.
  w->ScaleEditors[base]->SetLimits(2147483647.0, min + 1.0);
  w->ScaleEditors[base + 1]->SetLimits(max - 1.0, -2147483648.0);
  // The records hold scales as whole numbers with a count of decimals, while the view wants the
  // real value: a ScaleMax of 1200 with 2 decimals becomes 12.
  Dgrmx& v = fft ? *w->Chart->FftView : *w->Chart->TimeView;
  (isMax ? v.Channels[ch].FixedMax : v.Channels[ch].FixedMin) = (isMax ? max : min) / Pow10(decimals);
  v.Unzoom();
}
// The callbacks carry a slot number and no window, which is why ScaleEdited looks the window up
// through the global pointer. Entry n belongs to ScaleEditors[n]; the two numberings must stay the
// same.
const auto& kScaleSend = OscScaleSends<&ScaleEdited>::Table;

// The capture file OscxOpenCaptureViewer took before it opened the viewer,
// shown at the viewer's first showing (not read a second time).
std::vector<uint8_t> g_takenCapture;

// A capture file read whole within its format's bound and checked as the
// viewer would; false, with the message the viewer gives, for one it would
// refuse (no file, a folder or pipe, too large, corrupt, incompatible). A
// newer program's file passes: the viewer ignores it, as ever.
bool TakeCaptureFile(const UnicodeString& path, std::vector<uint8_t>& bytes) {
  // The bytes stay in the caller's vector and are the ones shown later, so a file that changes or
  // disappears after this check makes no difference.
  if (ReadFileUpTo(path, kDmgMaxFileSize, bytes) != FileRead::Done) {
    OscMessage(kTxtOscWrongFile, kMbOk | kMbIconWarning);
    return false;
  }
  // This decoding serves the check alone and its result is dropped. TakeDmgBytes decodes the bytes
  // again, because some layouts leave fields out and these are filled from the viewer's records,
  // which are not set up yet at this point.
  DmgCapture trial;
  switch (ReadDmgBytes(bytes.data(), bytes.size(), trial)) {
    case DmgReadStatus::Corrupt: OscMessage(kTxtOscWrongFile, kMbOk | kMbIconWarning); return false;
    case DmgReadStatus::Incompatible: OscMessage(kTxtOscIncompatible, kMbOk | kMbIconWarning); return false;
    case DmgReadStatus::Accepted:
    case DmgReadStatus::Newer: break;
  }
  return true;
}

}  // namespace

// ============================================================ construction

TForm_Oscx_load_dat::TForm_Oscx_load_dat(TComponent* AOwner) : TForm(AOwner) {
  // The constructor first makes the controls, then sets up the records, the chart, the status bar
  // and the scale editors, in that order, as the editors point into the records. Captions in the
  // user's language wait for FormShow, which calls OscViewerTexts.
  ClientWidth = 901;
  ClientHeight = 770;
  Position = poDesktopCenter;

  // Menus.
  MainMenu1 = new TMainMenu(this);
  Menu_File = NewItem(this, MainMenu1->Items);
  Menu_File->Caption = L"File";
  Menu_open = NewItem(this, Menu_File, Bind(this, &TForm_Oscx_load_dat::BitBtn_openClick));
  Menu_Save = NewItem(this, Menu_File, Bind(this, &TForm_Oscx_load_dat::BitBtn_saveClick));
  Menu_sep = NewItem(this, Menu_File);
  Menu_sep->Caption = L"-";
  Menu_Chiudi = NewItem(this, Menu_File, Bind(this, &TForm_Oscx_load_dat::Menu_ChiudiClick));
  Menu_Printx = NewItem(this, MainMenu1->Items);
  Menu_Stampa = NewItem(this, Menu_Printx, Bind(this, &TForm_Oscx_load_dat::BitBtn_printClick));
  Menu_AnteprimadiStampa = NewItem(this, Menu_Printx, Bind(this, &TForm_Oscx_load_dat::BitBtn_previewClick));
  Menu = MainMenu1;

  // Status bar along the bottom, the right part, then the tool bars and the chart.
  const chartwindow::WindowFrame frame =
      chartwindow::BuildWindowFrame(this, 26, 222, 60, Bind(this, &TForm_Oscx_load_dat::ControlBar_mainResize));
  Panel_Oscx_Load_SBar = frame.statusBar;
  Panel_right = frame.right;
  ControlBar_main = frame.controlBar;
  // Two bars, each 30 pixels high, one under the other. The width of 679 is a starting value that
  // ControlBar_mainResize replaces with that of the control bar.
  ToolBar_uno = NewPanel(this, ControlBar_main, 0, 0, 679, 30);
  ToolBar_due = NewPanel(this, ControlBar_main, 0, 30, 679, 30);

  BitBtn_open = NewButton(this, ToolBar_uno, 2, 30, L"");
  BitBtn_save = NewButton(this, ToolBar_uno, 34, 30, L"");
  BitBtn_print = NewButton(this, ToolBar_uno, 66, 30, L"");
  BitBtn_preview = NewButton(this, ToolBar_uno, 98, 30, L"");
  BitBtn_unzoom = NewButton(this, ToolBar_uno, 130, 30, L"");
  chartwindow::DrawToolGlyph(BitBtn_open->Glyph, chartwindow::ToolGlyph::Open);
  chartwindow::DrawToolGlyph(BitBtn_save->Glyph, chartwindow::ToolGlyph::Save);
  chartwindow::DrawToolGlyph(BitBtn_print->Glyph, chartwindow::ToolGlyph::Print);
  chartwindow::DrawToolGlyph(BitBtn_preview->Glyph, chartwindow::ToolGlyph::Preview);
  chartwindow::DrawToolGlyph(BitBtn_unzoom->Glyph, chartwindow::ToolGlyph::Unzoom);
  SpeedButton_FFTx = NewToggle(ToolBar_uno, 166, 40, L"FFT", 20);
  Shape_color_FFT0 = NewShape(this, ToolBar_uno, 210, 8, 14, 14);
  SpeedButton_FFT0 = NewToggle(ToolBar_uno, 226, 40, L"FFT1", 21);
  Shape_color_FFT1 = NewShape(this, ToolBar_uno, 270, 8, 14, 14);
  SpeedButton_FFT1 = NewToggle(ToolBar_uno, 286, 40, L"FFT2", 22);
  Panel_left_axis = NewPanel(this, ToolBar_uno, 332, 0, 170, 30);
  ComboBox_index_asse_y_left = NewCombo(this, Panel_left_axis, 80, 4, 86);
  Panel_right_axis = NewPanel(this, ToolBar_uno, 504, 0, 170, 30);
  ComboBox_index_asse_y_right = NewCombo(this, Panel_right_axis, 80, 4, 86);
  // There is nothing to save or print until ShowCapture has shown a capture, and that is where
  // these are enabled. The menu entries below run the same handlers as the buttons, so both sets
  // are switched together.
  for (TControl* c : std::initializer_list<TControl*>{BitBtn_save, BitBtn_print, BitBtn_preview}) c->Enabled = false;
  for (TMenuItem* m : {Menu_Save, Menu_Stampa, Menu_AnteprimadiStampa}) m->Enabled = false;

  for (int ch = 0; ch < 4; ++ch) {
    Panel_CH[ch] = NewPanel(this, ToolBar_due, 2 + ch * 168, 0, 166, 30);
    SpeedButton_CH[ch] = NewToggle(Panel_CH[ch], 2, 38, L"CH" + std::to_wstring(ch + 1) + L" ", 10 + ch);
    // The channel number is captured by value, because the loop variable no longer exists when the
    // click arrives.
    SpeedButton_CH[ch]->OnClick = [this, ch](TObject*) { SpeedButton_CHClick(ch); };
    // The name panel holds the longest signal names of the catalogues
    // ("Iq current meas.").
    Panel_nome_CH[ch] = NewPanel(this, Panel_CH[ch], 42, 3, 84, 24);
    Shape_color_CH[ch] = NewShape(this, Panel_CH[ch], 128, 8, 14, 14);
    SpeedButton_color_CH[ch] = NewToggle(Panel_CH[ch], 144, 22, L"...", 0);
    SpeedButton_color_CH[ch]->OnClick = [this, ch](TObject*) { SpeedButton_color_CHClick(ch); };
  }

  Panel_graph = NewPanel(this, this, 0, 60, 679, 684);
  Panel_graph->Align = alClient;
  Panel_graph->BevelOuter = bvNone;

  // Pages.
  PageControl_scope = PlacedControl<TPageControl>(Panel_right, Panel_right, 0, 0, 222, 700);
  PageControl_scope->Align = alClient;
  TabSheet_cursori = NewSheet(PageControl_scope, PageControl_scope);
  TabSheet_scala = NewSheet(PageControl_scope, PageControl_scope);
  TabSheet_scala->OnShow = Bind(this, &TForm_Oscx_load_dat::TabSheet_scalaShow);
  TabSheet_FFT = NewSheet(PageControl_scope, PageControl_scope, true, L"FFT");

  // Cursor tab: four channels, the time readouts, then the FFT group.
  auto readout = [this](TWinControl* parent, int l, int t) { return NewPanel(this, parent, l, t, 68, 20, kDash); };
  // One channel's or trace's block: colour mark and name, then mean and rms,
  // then y1, y2 and dy.
  auto block = [&](TWinControl* parent, int t, int nameWidth, TShape*& shape, TPanel*& name, TPanel*& md, TPanel*& rms,
                   TPanel*& y1, TPanel*& y2, TPanel*& dy) {
    // A block takes 64 pixels in height: the last row starts at t + 44 and is 20 high. The callers
    // place blocks 72 or 70 pixels apart, so a smaller step than 64 would make them overlap.
    // Across, the third readout ends at 140 + 68 = 208, inside the 214 of the sheet.
    shape = NewShape(this, parent, 4, t + 3, 14, 14);
    name = NewPanel(this, parent, 20, t, nameWidth, 20);
    md = readout(parent, 4, t + 22);
    rms = readout(parent, 72, t + 22);
    y1 = readout(parent, 4, t + 44);
    y2 = readout(parent, 72, t + 44);
    dy = readout(parent, 140, t + 44);
  };
  // A view's three boxes (RMS usable only with the span cursors), then the
  // span's name and readouts.
  auto boxesAndSpan = [&](TWinControl* parent, int t, int nameTop, int nameWidth, TCheckBox*& level, TCheckBox*& span,
                          TCheckBox*& rms, TPanel*& name, TPanel*& at1, TPanel*& at2, TPanel*& distance) {
    level = NewCheck(this, parent, 4, t, 200);
    span = NewCheck(this, parent, 4, t + 18, 200);
    rms = NewCheck(this, parent, 4, t + 36, 200);
    rms->Enabled = false;
    name = NewPanel(this, parent, 4, nameTop, nameWidth, 20);
    at1 = readout(parent, 4, nameTop + 22);
    at2 = readout(parent, 72, nameTop + 22);
    distance = readout(parent, 140, nameTop + 22);
  };
  // Three readouts side by side in the sheet's 214 pixels, the FFT group
  // ending within the sheet and its readouts within the group's frame.
  for (int ch = 0; ch < 4; ++ch)
    block(TabSheet_cursori, 4 + ch * 72, 190, Shape_cursor[ch], Panel_cursor_nome[ch], Panel_cursor_md[ch],
          Panel_cursor_rms[ch], Panel_cursor_y1[ch], Panel_cursor_y2[ch], Panel_cursor_dy[ch]);
  // The fourth channel block starts at 220 and ends at 284, so the boxes can begin at 292. The
  // span readouts start at 348 + 22 and end at 390, just above the FFT group at 394; moving one of
  // these means moving those below it.
  boxesAndSpan(TabSheet_cursori, 292, 348, 206, CheckBox_cursor_asseY, CheckBox_cursor_asseT, CheckBox_rms,
               Panel_cursor_time_nome, Panel_cursor_time_t1, Panel_cursor_time_t2, Panel_cursor_time_dt);
  GroupBox_fft_cursor = PlacedControl<TGroupBox>(TabSheet_cursori, TabSheet_cursori, 0, 394, 214, 256);
  GroupBox_fft_cursor->Caption = L"FFT";
  for (int f = 0; f < 2; ++f)
    block(GroupBox_fft_cursor, 16 + f * 70, 186, Shape_fft_cursor[f], Panel_fft_cursor_nome[f], Panel_fft_cursor_md[f],
          Panel_fft_cursor_rms[f], Panel_fft_cursor_y1[f], Panel_fft_cursor_y2[f], Panel_fft_cursor_dy[f]);
  // Tops are counted from the group's own edge: the second trace block ends at 16 + 70 + 64 = 150,
  // before the boxes at 156, and the span readouts end at 210 + 22 + 20 = 252, within the height
  // of 256.
  boxesAndSpan(GroupBox_fft_cursor, 156, 210, 202, CheckBox_fft_cursor_asseY, CheckBox_fft_cursor_asseF,
               CheckBox_fft_rms, Panel_cursor_freq_nome, Panel_fft_cursor_freq_f1, Panel_fft_cursor_freq_f2,
               Panel_fft_cursor_freq_df);
  CheckBox_cursor_asseY->OnClick = Bind(this, &TForm_Oscx_load_dat::CheckBox_cursor_asseYClick);
  CheckBox_cursor_asseT->OnClick = Bind(this, &TForm_Oscx_load_dat::CheckBox_cursor_asseTClick);
  CheckBox_rms->OnClick = Bind(this, &TForm_Oscx_load_dat::CheckBox_rmsClick);
  CheckBox_fft_cursor_asseY->OnClick = Bind(this, &TForm_Oscx_load_dat::CheckBox_fft_cursor_asseYClick);
  CheckBox_fft_cursor_asseF->OnClick = Bind(this, &TForm_Oscx_load_dat::CheckBox_fft_cursor_asseFClick);
  CheckBox_fft_rms->OnClick = Bind(this, &TForm_Oscx_load_dat::CheckBox_fft_rmsClick);

  // Scale tab: four channels and the two FFT traces.
  for (int s = 0; s < 6; ++s) {
    // Rows 0 to 3 are the channels, 4 and 5 the FFT traces, set apart by 16 more pixels. A row is
    // 100 high in steps of 106: row 3 starts at 322 and ends at 422, row 4 starts at 4 + 424 + 16
    // = 444. Row s belongs to the editors s * 2 and s * 2 + 1.
    const int t = 4 + s * 106 + (s >= 4 ? 16 : 0);
    Panel_scala_nome[s] = NewPanel(this, TabSheet_scala, 4, t, 206, 20);
    ComboBox_scala_aut_fix[s] = NewCombo(this, TabSheet_scala, 4, t + 22, 80);
    ComboBox_scala_aut_fix[s]->OnChange = [this, s](TObject*) { ComboBox_scala_aut_fixChange(s); };
    Shape_scala[s] = NewShape(this, TabSheet_scala, 90, t + 26, 14, 14);
    FlowPanel_scala_max[s] = NewPanel(this, TabSheet_scala, 4, t + 46, 206, 26, L"Max");
    FlowPanel_scala_min[s] = NewPanel(this, TabSheet_scala, 4, t + 74, 206, 26, L"Min");
  }

  // FFT tab.
  for (int f = 0; f < 2; ++f) {
    TGroupBox* g = PlacedControl<TGroupBox>(TabSheet_FFT, TabSheet_FFT, 0, 4 + f * 140, 214, 134);
    g->Caption = f == 0 ? L"FFT1" : L"FFT2";
    Panel_fft_nome[f] = NewPanel(this, g, 4, 16, 150, 20);
    Shape_set_fft[f] = NewShape(this, g, 160, 19, 14, 14);
    Panel_fft_ch_real[f] = NewPanel(this, g, 4, 40, 100, 22);
    ComboBox_fft_ch_real[f] = NewCombo(this, g, 106, 40, 100);
    ComboBox_fft_ch_real[f]->OnChange = [this, f](TObject*) { ComboBox_fft_chChange(f, false); };
    Panel_fft_ch_imgx[f] = NewPanel(this, g, 4, 66, 100, 22);
    ComboBox_fft_ch_imgx[f] = NewCombo(this, g, 106, 66, 100);
    ComboBox_fft_ch_imgx[f]->OnChange = [this, f](TObject*) { ComboBox_fft_chChange(f, true); };
  }

  Panel_debug = NewPanel(this, Panel_right, 0, 700, 222, 44);
  Panel_debug->Align = alBottom;
  BitBtn1 = NewButton(this, Panel_debug, 2, 30, L"F1");
  BitBtn1->OnClick = Bind(this, &TForm_Oscx_load_dat::BitBtn1Click);

  OpenDialog_open = new TOpenDialog(this);
  OpenDialog_open->Filter = L"(*.dmg)|*.dmg";
  OpenDialog_open->Options = TOpenOptions{ofHideReadOnly, ofFileMustExist, ofEnableSizing};
  SaveDialog_dati = new TSaveDialog(this);
  SaveDialog_dati->Options = TOpenOptions{ofOverwritePrompt, ofNoChangeDir, ofPathMustExist};
  ColorDialog_signal = new TColorDialog(this);

  BitBtn_open->OnClick = Bind(this, &TForm_Oscx_load_dat::BitBtn_openClick);
  BitBtn_save->OnClick = Bind(this, &TForm_Oscx_load_dat::BitBtn_saveClick);
  BitBtn_print->OnClick = Bind(this, &TForm_Oscx_load_dat::BitBtn_printClick);
  BitBtn_preview->OnClick = Bind(this, &TForm_Oscx_load_dat::BitBtn_previewClick);
  BitBtn_unzoom->OnClick = Bind(this, &TForm_Oscx_load_dat::BitBtn_unzoomClick);
  SpeedButton_FFTx->OnClick = Bind(this, &TForm_Oscx_load_dat::SpeedButton_FFTxClick);
  SpeedButton_FFT0->OnClick = [this](TObject*) { SpeedButton_FFTnClick(0); };
  SpeedButton_FFT1->OnClick = [this](TObject*) { SpeedButton_FFTnClick(1); };
  ComboBox_index_asse_y_left->OnChange = Bind(this, &TForm_Oscx_load_dat::ComboBox_index_asse_y_leftChange);
  ComboBox_index_asse_y_right->OnChange = Bind(this, &TForm_Oscx_load_dat::ComboBox_index_asse_y_rightChange);
  OnShow = Bind(this, &TForm_Oscx_load_dat::FormShow);
  OnClose = Bind(this, &TForm_Oscx_load_dat::FormClose);

  // FormCreate: the viewer's catalogue and defaults, chart, status bar, editors.
  _OscxVar.ViewerCatalogue = _OscxVar.Catalogue;
  _OscxVar.ViewerCatalogueCount = _OscxVar.CatalogueCount;
  // Has to come after the viewer's catalogue and its count are set, since the default scales and
  // decimals are read from them.
  OscViewerDefaults();
  OscDefaultFftConfig(&Fft());
  // The window holds the chart by a plain pointer and lends it to _OscxVar.ViewerChart. FormClose
  // deletes it and clears both pointers.
  Chart = new Diagramx(Panel_graph, 4, kCapacity);
  _OscxVar.ViewerChart = Chart;
  Stbar = new Stbarx(Panel_Oscx_Load_SBar, g_cells, true);
  _OscxVar.ViewerStbar = Stbar;
  for (int ch = 0; ch < 4; ++ch) {
    OscChannelRecord& r = Cfg().Channel[ch];
    // The editors start with the full 32-bit range. TabSheet_scalaShow later binds them again to
    // the same fields with the limits and decimals that apply to the records then held.
    ScaleEditors[ch * 2] = std::make_unique<MemoUpDwx<int32_t>>(FlowPanel_scala_max[ch], &r.ScaleMax, 0, 2147483647.0,
                                                                -2147483648.0, 0, 120, 0, kScaleSend[ch * 2]);
    ScaleEditors[ch * 2 + 1] = std::make_unique<MemoUpDwx<int32_t>>(
        FlowPanel_scala_min[ch], &r.ScaleMin, 0, 2147483647.0, -2147483648.0, 0, 120, 0, kScaleSend[ch * 2 + 1]);
  }
  for (int f = 0; f < 2; ++f) {
    // The FFT traces continue the numbering after the eight channel editors: trace 0 has slots 8
    // and 9, trace 1 has slots 10 and 11, as ScaleEdited decodes them.
    OscFftRecord& r = Fft().Trace[f];
    ScaleEditors[8 + f * 2] = std::make_unique<MemoUpDwx<int32_t>>(
        FlowPanel_scala_max[4 + f], &r.ScaleMax, 0, 2147483647.0, -2147483648.0, 1, 120, 0, kScaleSend[8 + f * 2]);
    ScaleEditors[9 + f * 2] = std::make_unique<MemoUpDwx<int32_t>>(
        FlowPanel_scala_min[4 + f], &r.ScaleMin, 0, 2147483647.0, -2147483648.0, 1, 120, 0, kScaleSend[9 + f * 2]);
  }
}

// A window destroyed without having been closed still goes through FormClose, so the chart and the
// shared pointers do not outlive it. After a normal close, Closed is already set and this step is
// skipped.
TForm_Oscx_load_dat::~TForm_Oscx_load_dat() {
  if (!Closed) {
    TCloseAction a = caFree;
    FormClose(this, a);
  }
  // The comparison keeps a window from clearing the pointer when it already refers to another one.
  if (Form_Oscx_load_dat == this) Form_Oscx_load_dat = nullptr;
}

// The close action is left as it came, so closing ends the modal loop but leaves the object to
// OscxOpenCaptureViewer, which deletes it. Closed makes a second call return without touching what
// is already freed.
void TForm_Oscx_load_dat::FormClose(TObject*, TCloseAction&) {
  if (Closed) return;
  Closed = true;
  // The editors go before the chart because their callback writes into the chart's views.
  for (auto& e : ScaleEditors) e.reset();
  delete Chart;
  Chart = nullptr;
  _OscxVar.ViewerChart = nullptr;
  DeleteStbarx(Stbar);
  _OscxVar.ViewerStbar = nullptr;
}

// ============================================================ defaults and texts

void TForm_Oscx_load_dat::OscViewerDefaults() {
  // Clears the whole record first, so what is not set below is zero; the left axis is thus on
  // channel 0, which is CH1. The record has to remain plain data for the memset to be valid.
  OscChannelConfig& c = Cfg();
  std::memset(&c, 0, sizeof c);
  const OscSignalDescriptor* cat = _OscxVar.ViewerCatalogue;
  const uint16_t count = _OscxVar.ViewerCatalogueCount;
  // Colours are in the platform's order of blue, green, red from the high byte down: CH1 is green,
  // CH2 blue, CH3 dark red and CH4 bright red.
  static const uint32_t kColours[4] = {0x008000, 0xFF0000, 0x000080, 0x0000FF};
  for (int ch = 0; ch < 4; ++ch) {
    OscChannelRecord& r = c.Channel[ch];
    r.SignalIndex = static_cast<uint16_t>(ch);
    r.Colour = kColours[ch];
    // Bit 0 is the channel shown, bit 1 the fixed scale. All four channels therefore start visible
    // and with the automatic scale.
    r.Flags = 0x01;
    // With no catalogue, or one of fewer than four signals, the channels beyond it keep zero
    // scales and decimals.
    if (cat && ch < count) {
      r.ScaleMax = cat[ch].ScaleMax;
      r.ScaleMin = cat[ch].ScaleMin;
      r.Decimals = cat[ch].Decimals;
      r.SignalId = cat[ch].Id;
    }
  }
  c.TriggerPosition = 0.5f;
  c.TriggerLevel = 0.5f;
  // Bits 3 and 4 are clear in this value, which makes ChannelUnit take the first of the two units.
  c.TriggerFlags = 0x06;
  c.TriggerDecimals = cat && count ? cat[0].Decimals : 0;
  c.DisplayedBuffer = 40000;
  // Channels are counted from zero, so the right axis starts on CH2.
  c.RightAxisChannel = 1;
  const OscTimeBase tb = OscTimeBaseTable(OscCurrentLine().TimeBaseLine);
  // Until a file brings its own time base, the sample period is the first multiplier in the
  // current line's table times that line's base period. FormShow sets the same value again.
  TimeBase = CaptureTimeBaseFrom(tb.Entries, tb.Entries[0].Multiplier * tb.BasePeriod);
}

void TForm_Oscx_load_dat::OscViewerTexts() {
  OscShowSharedTexts(*this);
  Menu_Printx->Caption = UnicodeString(L"&") + Tx(kTxtPrint);
  for (int f = 0; f < 2; ++f) {
    Panel_fft_ch_real[f]->Caption = Tx(kTxtReal);
    Panel_fft_ch_imgx[f]->Caption = Tx(kTxtImag);
  }
}

// Code 5, and each other code without an entry here, gives the caption without a model in
// brackets.
void TForm_Oscx_load_dat::OscViewerSetCaption(uint8_t modelCode) {
  const wchar_t* model = nullptr;
  switch (modelCode) {
    case 1: model = L"KVN"; break;
    case 2: model = L"KELVO"; break;
    case 3: model = L"BRASKY"; break;
    case 4: model = L"KELVO EVO"; break;
    case 6: model = L"BRASKY EVO"; break;
    default: break;
  }
  Caption = model ? UnicodeString(Tx(kTxtCaption)) + L" [" + model + L"]" : UnicodeString(Tx(kTxtCaption));
}

void TForm_Oscx_load_dat::OscViewerBindReadouts() {
  if (Chart) OscBindChartReadouts(*this, *Chart);
}

void TForm_Oscx_load_dat::FormShow(TObject*) {
  Panel_debug->Visible = false;
  OnDropFiles = Bind(this, &TForm_Oscx_load_dat::DropFiles);
  _OscxVar.OscViewerFileName = L"";
  PageControl_scope->ActivePageIndex = 0;
  // Set before OscViewerApplyConfig runs, because that takes the visibility of the two FFT traces
  // from the position of these buttons.
  SpeedButton_FFT0->Down = true;
  SpeedButton_FFT1->Down = true;
  Panel_left_axis->Height = 2 * ComboBox_index_asse_y_left->Top + ComboBox_index_asse_y_left->Height;
  Panel_right_axis->Height = 2 * ComboBox_index_asse_y_right->Top + ComboBox_index_asse_y_right->Height;
  OscViewerTexts();
  // Each axis panel: its caption at the left, the channel combo right after
  // it (a centred caption went under the combo).
  for (auto [panel, combo] : {std::pair{Panel_left_axis, ComboBox_index_asse_y_left},
                              std::pair{Panel_right_axis, ComboBox_index_asse_y_right}}) {
    panel->Alignment = taLeftJustify;
    combo->Left = ScreenTextWidth(*panel->Font, panel->Caption()) + 8;
    panel->Width = combo->Left + combo->Width + 2;
  }
  // The left panel's width depends on the caption in the user's language, so the right one can be
  // placed only after the loop has measured both.
  Panel_right_axis->Left = Panel_left_axis->Left + Panel_left_axis->Width + 2;
  OscViewerBindReadouts();
  // The same first four signals that OscViewerDefaults puts into the channels, so the names agree
  // with the default scales. ShowCapture replaces the names with those of the file.
  const uint16_t first[4] = {0, 1, 2, 3};
  Names = CaptureNamesFromCatalogue(_OscxVar.ViewerCatalogue, _OscxVar.ViewerCatalogueCount, first);
  const OscTimeBase tb = OscTimeBaseTable(OscCurrentLine().TimeBaseLine);
  TimeBase = CaptureTimeBaseFrom(tb.Entries, tb.Entries[0].Multiplier * tb.BasePeriod);
  OscShowLevelReadouts(OscTimeViewCursors(*this));
  OscShowLevelReadouts(OscFftViewCursors(*this));
  OscShowSpanReadouts(OscFftViewCursors(*this));
  // Reads Names and TimeBase, so both have to be filled before this call.
  OscViewerApplyConfig();
  if (Chart && !Chart->Inert()) Chart->TimeView->Redraw();
  ControlBar_mainResize(nullptr);
  // The file comes last, when captions, readouts and default records are in place: layouts that
  // omit some fields take them from these records. The pending path is cleared before the reading,
  // so showing the window again does not load the file a second time.
  if (!_OscxVar.PendingCaptureFile.empty()) {
    const UnicodeString path = _OscxVar.PendingCaptureFile;
    _OscxVar.PendingCaptureFile.clear();
    const std::vector<uint8_t> bytes = std::move(g_takenCapture);
    g_takenCapture.clear();
    // A file named without its bytes taken first (no opener read it) is
    // read here, with the viewer's own messages.
    if (bytes.empty())
      ReadDmgFile(path);
    else
      TakeDmgBytes(bytes, path);
  }
}

// ============================================================ showing the records

UnicodeString TForm_Oscx_load_dat::ChannelName(int ch) const {
  // A file may carry fewer languages than the program offers. With two languages in the file and
  // the user's language at 3, the name comes from index 1, the English one.
  const unsigned lang = UiLang() < Names.LanguageCount ? UiLang() : 1;
  return Utf16FieldToWide(Names.Name[ch][lang], 50);
}

UnicodeString TForm_Oscx_load_dat::ChannelUnit(int ch) const {
  // Each channel has two units, and bits 3 and 4 of the trigger flags choose between them: the
  // value 1 there takes the second, the other values the first. Flags of 0x0E give (14 >> 3) & 3 =
  // 1, the second unit; the default 0x06 gives 0.
  const bool alternate = ((Cfg().TriggerFlags >> 3) & 3) == 1;
  // A file holds the catalogue's unit, shown in the user's language.
  const UnicodeString stored = Utf16FieldToWide(Names.Unit[ch][alternate ? 1 : 0], 10);
  return UnicodeString(LocalUnit(stored.c_str()));
}

// Carries the records into the controls and the chart, for the defaults in FormShow and for a
// capture in ShowCapture. Both callers redraw the time view afterwards.
void TForm_Oscx_load_dat::OscViewerApplyConfig() {
  OscChannelConfig& c = Cfg();
  OscFftConfig& f = Fft();
  // Without a usable chart the controls are still filled from the records; just the steps that
  // touch a view are left out.
  const bool chart = Chart && !Chart->Inert();
  if (chart) {
    Chart->SetSamplePeriod(TimeBase.Period);
    Chart->TimeView->FullScaleSamples = c.DisplayedBuffer;
  }
  for (TComboBox* cb : {ComboBox_index_asse_y_left, ComboBox_index_asse_y_right}) {
    cb->Items->Clear();
    for (int k = 1; k <= 4; ++k) cb->Items->Add(L"CH " + std::to_wstring(k));
  }
  // The axis channel may come from a file, so the mask brings it into 0 to 3: a stored 5 selects
  // CH2. The chart below gets the same masked value, which keeps list and axis in agreement.
  ComboBox_index_asse_y_left->ItemIndex = c.LeftAxisChannel & 3;
  ComboBox_index_asse_y_right->ItemIndex = c.RightAxisChannel & 3;
  if (chart) {
    Chart->TimeView->LeftAxisChannel = c.LeftAxisChannel & 3;
    Chart->TimeView->RightAxisChannel = c.RightAxisChannel & 3;
  }
  for (int ch = 0; ch < 4; ++ch) {
    const OscChannelRecord& r = c.Channel[ch];
    const UnicodeString name = ChannelName(ch), unit = ChannelUnit(ch);
    const bool shown = (r.Flags & 1) != 0;
    if (chart) {
      Dgrmx& v = *Chart->TimeView;
      OscChannelOntoView(v, ch, r, name, unit);
      v.Visible[ch] = shown ? 1 : 0;
    }
    OscShowChannelButtons(*this, ch, shown, r.Colour);
    Panel_nome_CH[ch]->Caption = name;
    Panel_cursor_nome[ch]->Caption = name + L" [" + unit + L"]";
    Shape_cursor[ch]->Brush->Color = r.Colour;
    Panel_scala_nome[ch]->Caption = name + L" [" + unit + L"]";
    Shape_scala[ch]->Brush->Color = r.Colour;
  }
  for (int s = 0; s < 6; ++s) {
    // Rows 4 and 5 stand for FFT traces 0 and 1. For row 5 the flags come from Trace[1], s % 4
    // gives channel 1 of the FFT view, and the editors are 10 and 11.
    const uint8_t flags = s < 4 ? c.Channel[s].Flags : f.Trace[s - 4].Flags;
    ComboBox_scala_aut_fix[s]->Items->Clear();
    ComboBox_scala_aut_fix[s]->Items->Add(Tx(kTxtAuto));
    ComboBox_scala_aut_fix[s]->Items->Add(Tx(kTxtFixed));
    ComboBox_scala_aut_fix[s]->ItemIndex = (flags & 2) ? 1 : 0;
    if (chart) (s < 4 ? *Chart->TimeView : *Chart->FftView).Channels[s % 4].Fixed = (flags & 2) ? 1 : 0;
    EnableEditorPair((flags & 2) != 0, *ScaleEditors[s * 2], *ScaleEditors[s * 2 + 1]);
  }
  CheckBox_cursor_asseT->Checked = false;
  // The time cursors are off for each set of records applied, and the readouts after this are
  // refreshed to match.
  if (chart) Chart->TimeView->ShowTimeCursors = 0;
  OscShowSpanReadouts(OscTimeViewCursors(*this));
  OscShowRmsReadouts(OscTimeViewCursors(*this));
  for (int t = 0; t < 2; ++t) {
    TComboBox* boxes[2] = {ComboBox_fft_ch_real[t], ComboBox_fft_ch_imgx[t]};
    for (TComboBox* cb : boxes) {
      cb->Items->Clear();
      cb->Items->Add(Tx(kTxtNone));
      for (int k = 1; k <= 4; ++k) cb->Items->Add(L"CH" + std::to_wstring(k));
    }
    const OscFftRecord& r = f.Trace[t];
    // Zero means no channel and 1 to 4 are the channels, the order of the list with its "none"
    // entry first. The remainder keeps a value from a file inside the list: a stored 6 selects
    // CH1. The view gets the same number.
    ComboBox_fft_ch_real[t]->ItemIndex = static_cast<int>(r.RealChannel % 5);
    ComboBox_fft_ch_imgx[t]->ItemIndex = static_cast<int>(r.ImagChannel % 5);
    if (chart) {
      Chart->FftView->Channels[t].FftRealSource = static_cast<int32_t>(r.RealChannel % 5);
      Chart->FftView->Channels[t].FftImagSource = static_cast<int32_t>(r.ImagChannel % 5);
    }
    Shape_set_fft[t]->Brush->Color = r.Colour;
  }
  OscViewerFftNames();
  TSpeedButton* toggles[2] = {SpeedButton_FFT0, SpeedButton_FFT1};
  TShape* bar[2] = {Shape_color_FFT0, Shape_color_FFT1};
  for (int t = 0; t < 2; ++t) {
    const OscFftRecord& r = f.Trace[t];
    // The visibility of a trace follows the tool bar button, not bit 0 of its record as for the
    // channels, so the user's choice stays when another file is opened.
    const bool down = toggles[t]->Down;
    toggles[t]->Font->Color = down ? clBlack : kGrey;
    bar[t]->Brush->Color = r.Colour;
    Shape_fft_cursor[t]->Brush->Color = r.Colour;
    Shape_scala[4 + t]->Brush->Color = r.Colour;
    ComboBox_scala_aut_fix[4 + t]->ItemIndex = (r.Flags & 2) ? 1 : 0;
    if (chart) {
      Dgrmx& v = *Chart->FftView;
      v.ShowChannel(down ? 1 : 0, static_cast<uint8_t>(t));
      v.Channels[t].Fixed = (r.Flags & 2) ? 1 : 0;
      v.Channels[t].FixedMax = r.ScaleMax / Pow10(r.Decimals);
      v.Channels[t].FixedMin = r.ScaleMin / Pow10(r.Decimals);
      v.Colors[t] = r.Colour;
    }
  }
  if (chart) Chart->FftView->ShowTimeCursors = 0;
  CheckBox_fft_cursor_asseF->Checked = false;
  OscShowSpanReadouts(OscFftViewCursors(*this));
  OscShowRmsReadouts(OscFftViewCursors(*this));
}

// A trace's name is derived from its record, so this has to run again after a source channel
// changes. The name goes to the three panels that show it and into the view's own field of 25
// characters.
void TForm_Oscx_load_dat::OscViewerFftNames() {
  TPanel* panels[2][3] = {{Panel_fft_nome[0], Panel_fft_cursor_nome[0], Panel_scala_nome[4]},
                          {Panel_fft_nome[1], Panel_fft_cursor_nome[1], Panel_scala_nome[5]}};
  for (int t = 0; t < 2; ++t) {
    const UnicodeString name = OscFftTraceName(Fft().Trace[t]);
    for (TPanel* p : panels[t]) p->Caption = name;
    if (Chart && !Chart->Inert()) CopyName(Chart->FftView->Channels[t].Name, 25, name);
  }
}

// ============================================================ reading files

void TForm_Oscx_load_dat::ReadDmgFile(const UnicodeString& path) {
  // A folder, pipe or device named like the file goes on, to be refused as a
  // wrong file without being opened.
  if (path.empty() || !PathExists(path)) return;
  std::vector<uint8_t> bytes;
  // A file that cannot be read whole within the size bound is refused before it is decoded, and
  // the capture on the screen stays as it is.
  if (ReadFileUpTo(path, kDmgMaxFileSize, bytes) != FileRead::Done) {
    OscMessage(kTxtOscWrongFile, kMbOk | kMbIconWarning);
    return;
  }
  TakeDmgBytes(bytes, path);
}

void TForm_Oscx_load_dat::TakeDmgBytes(const std::vector<uint8_t>& bytes, const UnicodeString& path) {
  // Into fresh records: the KVN layout keeps what it does not carry and
  // versions below 3 keep the FFT configuration, from what is shown now.
  DmgCapture cap;
  cap.Config = Cfg();
  cap.Fft = Fft();
  cap.Names = Names;
  cap.TimeBase = TimeBase;
  // Decoding works on the local copy, so each outcome but Accepted returns with the records, the
  // chart and the file name still those of the capture shown before.
  switch (ReadDmgBytes(bytes.data(), bytes.size(), cap)) {
    case DmgReadStatus::Accepted: break;
    case DmgReadStatus::Corrupt: OscMessage(kTxtOscWrongFile, kMbOk | kMbIconWarning); return;
    case DmgReadStatus::Incompatible: OscMessage(kTxtOscIncompatible, kMbOk | kMbIconWarning); return;
    case DmgReadStatus::Newer: return;  // written by a newer program: ignored
  }
  ShowCapture(cap, path);
  // The file states how many samples it has; if fewer were taken, the user is told after the part
  // that fits is already on the chart.
  if (cap.Announced > cap.Samples.size()) OscMessage(kTxtOscCaptureCut, kMbOk | kMbIconInformation);
}

void TForm_Oscx_load_dat::ShowCapture(DmgCapture& cap, const UnicodeString& path) {
  // Assigned over the existing records, which keeps the editors' pointers valid. The records,
  // names and time base must all be replaced before OscViewerApplyConfig, which reads them
  // together.
  Cfg() = cap.Config;
  Fft() = cap.Fft;
  Names = cap.Names;
  TimeBase = cap.TimeBase;
  _OscxVar.OscPrintModelCode = cap.ModelCode;
  _OscxVar.OscViewerFileName = path;
  OscViewerSetCaption(cap.ModelCode);
  const bool chart = Chart && !Chart->Inert();
  if (chart) {
    Dgrmx& v = *Chart->TimeView;
    v.Reset();
    // RingEnd is the index after the last sample and has to stay below Capacity, so one slot is
    // left free. With a capacity of 40002, a capture of 50000 samples is cut to 40001, and one of
    // 1000 is copied whole with RingEnd at 1000.
    const std::size_t n = std::min<std::size_t>(cap.Samples.size(), static_cast<std::size_t>(v.Capacity - 1));
    std::copy(cap.Samples.begin(), cap.Samples.begin() + static_cast<std::ptrdiff_t>(n), v.Samples.begin());
    v.RingStart = 0;
    v.RingEnd = static_cast<int32_t>(n);
  }
  // Common finish.
  OscViewerApplyConfig();
  // Called directly, because the scale tab may be open already and would then get no show event.
  // Without this the editors would keep the decimals and limits of the previous capture.
  TabSheet_scalaShow(nullptr);
  if (chart) {
    Chart->TimeView->Redraw();
    // The spectrum is computed here just when the FFT view is open; otherwise
    // SpeedButton_FFTxClick computes it when the view is switched on.
    if (SpeedButton_FFTx->Down) Chart->ComputeFft();
  }
  for (TControl* c : std::initializer_list<TControl*>{BitBtn_save, BitBtn_unzoom, BitBtn_print, BitBtn_preview})
    c->Enabled = true;
  for (TMenuItem* m : {Menu_Save, Menu_Stampa, Menu_AnteprimadiStampa}) m->Enabled = true;
  // Comes after the file name and the time base are stored, since the cells read both while
  // painting.
  if (Stbar) Stbar->Redraw();
}

void TForm_Oscx_load_dat::BitBtn_openClick(TObject*) {
  OpenDialog_open->Title = Tx(kTxtOpen);
  OpenDialog_open->Filter = L"(*.dmg)|*.dmg";
  if (OpenDialog_open->Execute()) ReadDmgFile(OpenDialog_open->FileName);
}

void TForm_Oscx_load_dat::DropFiles(TObject*, const std::vector<UnicodeString>& files) {
  // One file is taken from those dropped. If none qualifies the drop is ignored without a message,
  // and the capture shown remains.
  const UnicodeString f = OscFirstCaptureFile(files);
  if (f.empty()) return;
  SetFocus();
  ReadDmgFile(f);
}

// ============================================================ controls

void TForm_Oscx_load_dat::ControlBar_mainResize(TObject*) {
  ToolBar_uno->Width = ControlBar_main->Width;
  ToolBar_due->Width = ControlBar_main->Width;
}

void TForm_Oscx_load_dat::SpeedButton_CHClick(int ch) {
  const bool down = SpeedButton_CH[ch]->Down;
  OscChannelRecord& r = Cfg().Channel[ch];
  // Changes bit 0 alone and keeps the others, among them the fixed scale in bit 1: flags of 0x03
  // become 0x02 when the channel is hidden.
  r.Flags = static_cast<uint8_t>((r.Flags & ~1) | (down ? 1 : 0));
  if (Chart && !Chart->Inert()) Chart->TimeView->ShowChannel(down ? 1 : 0, static_cast<uint8_t>(ch));
  SpeedButton_CH[ch]->Font->Color = down ? clBlack : kGrey;
}

void TForm_Oscx_load_dat::SpeedButton_FFTnClick(int t) {
  TSpeedButton* b = t == 0 ? SpeedButton_FFT0 : SpeedButton_FFT1;
  const bool down = b->Down;
  OscFftRecord& r = Fft().Trace[t];
  r.Flags = static_cast<uint8_t>((r.Flags & ~1) | (down ? 1 : 0));
  if (Chart && !Chart->Inert()) Chart->FftView->ShowChannel(down ? 1 : 0, static_cast<uint8_t>(t));
  b->Font->Color = down ? clBlack : kGrey;
}

void TForm_Oscx_load_dat::SpeedButton_FFTxClick(TObject*) {
  if (!Chart || Chart->Inert()) return;
  if (SpeedButton_FFTx->Down) {
    // The FFT view is shown and sized before its data is computed. The time view is resized at the
    // end in both cases, as the two views share the graph panel.
    Chart->ShowFft(true);
    Chart->FftView->Resize();
    Chart->ComputeFft();
  } else {
    Chart->ShowFft(false);
  }
  Chart->TimeView->Resize();
}

void TForm_Oscx_load_dat::SpeedButton_color_CHClick(int ch) {
  OscPickChannelColour(*this, ch, Cfg().Channel[ch].Colour);
}

void TForm_Oscx_load_dat::ComboBox_index_asse_y_leftChange(TObject*) {
  // A list with nothing selected reports -1, and -1 & 3 would give 3, that is CH4. Raising it to
  // zero first makes CH1 the choice in that case.
  Cfg().LeftAxisChannel = static_cast<uint8_t>(std::max(0, int(ComboBox_index_asse_y_left->ItemIndex)) & 3);
  if (!Chart || Chart->Inert()) return;
  Chart->TimeView->LeftAxisChannel = Cfg().LeftAxisChannel;
  Chart->TimeView->Redraw();
}

void TForm_Oscx_load_dat::ComboBox_index_asse_y_rightChange(TObject*) {
  Cfg().RightAxisChannel = static_cast<uint8_t>(std::max(0, int(ComboBox_index_asse_y_right->ItemIndex)) & 3);
  if (!Chart || Chart->Inert()) return;
  Chart->TimeView->RightAxisChannel = Cfg().RightAxisChannel;
  Chart->TimeView->Redraw();
}

void TForm_Oscx_load_dat::ComboBox_scala_aut_fixChange(int s) {
  const bool fixed = (ComboBox_scala_aut_fix[s]->ItemIndex & 1) != 0;
  uint8_t& flags = s < 4 ? Cfg().Channel[s].Flags : Fft().Trace[s - 4].Flags;
  // The choice is kept in bit 1 and the visibility in bit 0 is left alone: a shown channel goes
  // from 0x01 to 0x03 when its scale is fixed. The view gets the same setting, and the two editors
  // can be used only while the scale is fixed.
  flags = static_cast<uint8_t>((flags & ~2) | (fixed ? 2 : 0));
  if (Chart && !Chart->Inert()) {
    Dgrmx& v = s < 4 ? *Chart->TimeView : *Chart->FftView;
    v.Channels[s % 4].Fixed = fixed ? 1 : 0;
    v.Unzoom();
  }
  EnableEditorPair(fixed, *ScaleEditors[s * 2], *ScaleEditors[s * 2 + 1]);
}

void TForm_Oscx_load_dat::ComboBox_fft_chChange(int t, bool imaginary) {
  TComboBox* cb = imaginary ? ComboBox_fft_ch_imgx[t] : ComboBox_fft_ch_real[t];
  // The list index is the source number itself, 0 for none and 1 to 4 for the channels; no
  // selection (-1) becomes none.
  const uint32_t source = static_cast<uint32_t>(std::clamp(int(cb->ItemIndex), 0, 4));
  (imaginary ? Fft().Trace[t].ImagChannel : Fft().Trace[t].RealChannel) = source;
  if (Chart && !Chart->Inert()) {
    DgrmxChannel& v = Chart->FftView->Channels[t];
    (imaginary ? v.FftImagSource : v.FftRealSource) = static_cast<int32_t>(source);
  }
  OscViewerFftNames();
  if (Chart && !Chart->Inert()) Chart->ComputeFft();
}

// Runs when the tab is shown and after each capture. The same fields are bound again because their
// decimals and values may have changed since, and each limit is taken from the opposite value, as
// in ScaleEdited.
void TForm_Oscx_load_dat::TabSheet_scalaShow(TObject*) {
  for (int ch = 0; ch < 4; ++ch) {
    OscChannelRecord& r = Cfg().Channel[ch];
    ScaleEditors[ch * 2]->Bind(&r.ScaleMax, r.Decimals, 2147483647.0, r.ScaleMin + 1.0);
    ScaleEditors[ch * 2 + 1]->Bind(&r.ScaleMin, r.Decimals, r.ScaleMax - 1.0, -2147483648.0);
  }
  for (int t = 0; t < 2; ++t) {
    OscFftRecord& r = Fft().Trace[t];
    ScaleEditors[8 + t * 2]->Bind(&r.ScaleMax, 1, 2147483647.0, r.ScaleMin + 1.0);
    ScaleEditors[9 + t * 2]->Bind(&r.ScaleMin, 1, r.ScaleMax - 1.0, -2147483648.0);
  }
}

// The three cursor boxes of the time view (fft false) or the FFT view:
// level cursors, time (frequency) cursors, RMS between them.
void TForm_Oscx_load_dat::CursorBoxChanged(bool fft, int box) {
  const OscViewCursors c = fft ? OscFftViewCursors(*this) : OscTimeViewCursors(*this);
  // Null when there is no usable chart. The boxes and readouts are still handled then, so the
  // steps below test v before each use.
  Dgrmx* v = Chart && !Chart->Inert() ? (fft ? Chart->FftView.get() : Chart->TimeView.get()) : nullptr;
  if (box == kBoxLevel) {
    if (v) {
      v->ShowLevelCursors = c.level->Checked ? 1 : 0;
      v->Redraw();
    }
    OscShowLevelReadouts(c);
    // Level cursors have no effect on the span or the RMS values, so their readouts are left as
    // they are.
    return;
  }
  if (box == kBoxTime) {
    // RMS is measured between the span cursors, so its box follows the span box. The view computes
    // it below only if both settings are on.
    c.rms->Enabled = c.span->Checked;
    if (v) v->ShowTimeCursors = c.span->Checked ? 1 : 0;
  } else if (v) {
    v->ShowRms = c.rms->Checked ? 1 : 0;
  }
  if (v) {
    // Placing both handles again recomputes RMS and mean between them.
    if (v->ShowTimeCursors && v->ShowRms) {
      v->PlaceTimeCursor(v->T1Handle);
      v->PlaceTimeCursor(v->T2Handle);
    }
    v->Redraw();
  }
  // Switching RMS does not move the span, so the span readouts change with the span box alone. The
  // RMS readouts depend on both boxes and are refreshed for either.
  if (box == kBoxTime) OscShowSpanReadouts(c);
  OscShowRmsReadouts(c);
}

void TForm_Oscx_load_dat::CheckBox_cursor_asseYClick(TObject*) { CursorBoxChanged(false, kBoxLevel); }
void TForm_Oscx_load_dat::CheckBox_cursor_asseTClick(TObject*) { CursorBoxChanged(false, kBoxTime); }
void TForm_Oscx_load_dat::CheckBox_rmsClick(TObject*) { CursorBoxChanged(false, kBoxRms); }
void TForm_Oscx_load_dat::CheckBox_fft_cursor_asseYClick(TObject*) { CursorBoxChanged(true, kBoxLevel); }
void TForm_Oscx_load_dat::CheckBox_fft_cursor_asseFClick(TObject*) { CursorBoxChanged(true, kBoxTime); }
void TForm_Oscx_load_dat::CheckBox_fft_rmsClick(TObject*) { CursorBoxChanged(true, kBoxRms); }

void TForm_Oscx_load_dat::BitBtn_unzoomClick(TObject*) {
  if (!Chart || Chart->Inert()) return;
  // Acts on the time view; the FFT view is left as it is.
  Chart->TimeView->AutoScale = 1;
  Chart->TimeView->Redraw();
}

void TForm_Oscx_load_dat::BitBtn_printClick(TObject*) {
  if (Chart) OscPrintCommand(Chart->PrintChart(), false);
}

// Same path as printing, with the flag that asks for the preview.
void TForm_Oscx_load_dat::BitBtn_previewClick(TObject*) {
  if (Chart) OscPrintCommand(Chart->PrintChart(), true);
}

// The export names its columns from the capture shown (English names of
// the viewer's own records), not from the live oscilloscope.
void TForm_Oscx_load_dat::BitBtn_saveClick(TObject*) {
  // Checked before the dialog opens, so the user is not asked for a name when there is nothing to
  // write. A capture file without samples still enables the button, and this is where it is
  // caught.
  if (!Chart || Chart->Inert() || Chart->TimeView->SampleCount() == 0) {
    OscMessage(kTxtOscNoDataToSave, kMbOk | kMbIconWarning);
    return;
  }
  SaveDialog_dati->Filter = L"(*.txt)|*.txt";
  SaveDialog_dati->DefaultExt = L"txt";
  if (!SaveDialog_dati->Execute()) return;
  UnicodeString names[4];
  for (int ch = 0; ch < 4; ++ch) names[ch] = Utf16FieldToWide(Names.Name[ch][1], 50);
  if (WriteCaptureText(SaveDialog_dati->FileName, Chart, names))
    OscMessage(kTxtOscDataSaved, kMbOk | kMbIconInformation);
  else
    OscMessage(kTxtFileWriteFailed, kMbOk | kMbIconWarning);
}

void TForm_Oscx_load_dat::Menu_ChiudiClick(TObject*) { Close(); }

void TForm_Oscx_load_dat::BitBtn1Click(TObject*) {}

// ============================================================ opening

void OscxOpenCaptureViewer(const UnicodeString& path) {
  // A capture to look at: the viewer opens with it, or not at all (its
  // message alone, never a viewer behind it).
  std::vector<uint8_t> bytes;
  // An empty path skips the check and opens the viewer on its defaults, with no capture. If the
  // file is refused, no window has been made yet, so there is nothing to undo.
  if (!path.empty() && !TakeCaptureFile(path, bytes)) return;
  // The bytes and the path are left here for FormShow, which takes them during ShowModal below;
  // both must be in place before that call.
  g_takenCapture = std::move(bytes);
  _OscxVar.PendingCaptureFile = path;
  TForm_Oscx_load_dat* f = new TForm_Oscx_load_dat(Application);
  // Stored after construction and before ShowModal, because painting the period cell and editing a
  // scale need it while the window is open.
  Form_Oscx_load_dat = f;
  f->ShowModal();
  // ShowModal returns once the viewer is closed, and the window is freed here, not by its owner at
  // the end of the program.
  delete f;
  Form_Oscx_load_dat = nullptr;
}
