// The cam editor window: construction, texts, the cam, grid and chart
// routines, the curve tab, files, printing, and the exchange with the drive.
#include "cam/Vc2camx.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "cam/CamCurves.h"
#include "cam/CamData.h"
#include "cam/CamExchange.h"
#include "cam/CamFile.h"
#include "cam/CamLine.h"
#include "cam/CamPrint.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/ServiceAccess.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "core/Utx.h"
#include "core/forms/ChartWindowParts.h"
#include "core/forms/ParamDisplay.h"
#include "core/forms/Stbar.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "links/msg/PageLine.h"
#include "platform/sys/Files.h"
#include "platform/sys/Tick.h"
#include "scope/core/Fz_cmp.h"

// The one cam editor window, or null. The constructor sets it last and the destructor clears it
// before the editors go, so hooks, status cells and Vc2ApplyCamEditRights must test it.
TVC2Form_Camx* VC2Form_Camx = nullptr;

namespace {

// The LangText4 tables here list their texts in the order Italian, English, French, Chinese.
const LangText4 kCamFiles = {{L"camma files", L"cam files", L"fichiers de came", L"凸轮文件"}};
// The save dialog's filter, its file kind named in the user's language.
UnicodeString CamFilesFilter() { return UnicodeString(Tx(kCamFiles)) + L" (*.cam)|*.cam"; }

constexpr TColor kGrey = static_cast<TColor>(0x808080);
constexpr TColor kNavy = static_cast<TColor>(0x800000);
constexpr TColor kLightGrey = static_cast<TColor>(0xE9E9E9);

const LangText4 kTxtCam = {{L"Camma", L"Cam", L"Came", L"凸轮"}};
const LangText4 kTxtFree = {{L"Punti disponibili", L"Points available", L"Points disponibles", L"可用点数"}};
const LangText4 kTxtCount = {{L"Punti camma", L"Cam points", L"Points came", L"凸轮点数"}};
const LangText4 kTxtTable = {{L"Tabella camma", L"Cam table", L"Table came", L"凸轮表"}};
const LangText4 kTxtPoints = {{L"Punti", L"Points", L"Points", L"点"}};
const LangText4 kTxtOpen = {{L"Apri", L"Open", L"Ouvrir", L"打开"}};
const LangText4 kTxtSave = {{L"Salva", L"Save", L"Enregistrer", L"保存"}};
const LangText4 kTxtImport = {{L"Importa testo", L"Import text", L"Importer texte", L"导入文本"}};
const LangText4 kTxtReload = {
    {L"Ripristina dati camma", L"Data cam reload", L"Recharger données came", L"重新加载凸轮数据"}};
const LangText4 kTxtSend = {{L"Invia dati camma", L"Data cam send", L"Envoyer données came", L"发送凸轮数据"}};
const LangText4 kTxtSendTitle = {
    {L"Invia dati camma", L"Send cam datas", L"Envoyer données came", L"发送凸轮数据"}};
const LangText4 kTxtSendWarning = {{L"I dati camma saranno riscritti!", L"Cam datas will be rewritten!",
                                    L"Les données came seront réécrites!", L"凸轮数据将被重写!"}};
const LangText4 kTxtPrint = {{L"Stampa", L"Print", L"Imprimer", L"打印"}};
const LangText4 kTxtPreview = {{L"Anteprima Stampa", L"Print Preview", L"Aperçu avant impression", L"打印预览"}};
const LangText4 kTxtRefresh = {{L"Ripristina Grafico", L"Refresh Graphic", L"Rafraîchir graphique", L"刷新图表"}};
const LangText4 kTxtShowPoints = {
    {L"Mostra/nascondi Punti", L"Show/hide points", L"Afficher/masquer points", L"显示/隐藏点"}};
const LangText4 kTxtLinearHint = {{L"Grafico lineare", L"Linear graphic", L"Graphique linéaire", L"线性图"}};
const LangText4 kTxtLinear = {{L"Lineare", L"Linear", L"Linéaire", L"线性"}};
const LangText4 kTxtCubicHint = {{L"Grafico cubico", L"Cubic graphic", L"Graphique cubique", L"三次图"}};
const LangText4 kTxtCubic = {{L"Cubica", L"Cubic", L"Cubique", L"三次"}};
const LangText4 kTxtColour = {{L"Cambia Colore", L"Change Color", L"Changer couleur", L"更改颜色"}};
const LangText4 kTxtFile = {{L"File", L"File", L"Fichier", L"文件"}};
const LangText4 kTxtOptions = {{L"Opzioni", L"Options", L"Options", L"选项"}};
const LangText4 kTxtClose = {{L"Chiudi", L"Close", L"Fermer", L"关闭"}};
const LangText4 kTxtSelColour = {{L"Colore punto selezione", L"Color point selection",
                                  L"Couleur point sélection", L"选中点颜色"}};
const LangText4 kTxtRangeColour = {{L"Colore punti intervallo", L"Colore points range",
                                    L"Couleur points intervalle", L"区间点颜色"}};
const LangText4 kTxtCursors = {{L"Cursori", L"Cursors", L"Curseurs", L"光标"}};
const LangText4 kTxtScale = {{L"Scala", L"Scale", L"Échelle", L"刻度"}};
const LangText4 kTxtCurves = {{L"Curve", L"Functions", L"Fonctions", L"函数"}};
const LangText4 kTxtCursorY = {
    {L"Cursori asse Y - F(x)", L"Cursors axis Y - F(x)", L"Curseurs axe Y - F(x)", L"Y轴光标 - F(x)"}};
const LangText4 kTxtCursorX = {{L"Cursori asse X", L"Cursors axis X", L"Curseurs axe X", L"X轴光标"}};
const LangText4 kTxtSlave = {{L"Asse slave", L"Slave axis", L"Axe esclave", L"从轴"}};
const LangText4 kTxtMaster = {{L"Asse master", L"Master axis", L"Axe maître", L"主轴"}};
const LangText4 kTxtAuto = {{L"Automatica", L"Automatic", L"Automatique", L"自动"}};
const LangText4 kTxtFixed = {{L"Fissa", L"Fixed", L"Fixe", L"固定"}};
const LangText4 kTxtChartTitle = {{L"CAMMA", L"CAM", L"CAME", L"凸轮"}};
const LangText4 kTxtModified = {{L"Modificato", L"Modified", L"Modifié", L"已修改"}};
const LangText4 kTxtSaved = {{L"Dati Salvati", L"Data Saved", L"Données enregistrées", L"数据已保存"}};
const LangText4 kTxtReloadAsk = {{L"Ripristinare i Dati Camme?", L"Do you want to reload the Cams Datas?",
                                  L"Recharger les données des cames?", L"是否重新加载凸轮数据?"}};
const LangText4 kTxtQuitAsk = {{L"I dati sono diversi rispeto a quelli del drive! Uscire?",
                                L"The data are different from those of the drive! Quit?",
                                L"Les données sont différentes de celles du variateur! Quitter?",
                                L"数据与驱动器中的不同! 退出?"}};
const LangText4 kTxtNoDrive = {{L"Nessun drive connesso: dati camma non inviati.",
                                L"No drive connected: cam datas not sent.",
                                L"Aucun variateur connecté : données came non envoyées.",
                                L"未连接驱动器: 凸轮数据未发送。"}};
const LangText4 kTxtEnableCurves = {{L"Abilita curve", L"Enable functions", L"Activer fonctions", L"启用函数"}};
const LangText4 kTxtLine = {{L"Linea", L"Line", L"Ligne", L"直线"}};
const LangText4 kTxtCos = {{L"Coseno", L"Cos", L"Cosinus", L"余弦"}};
const LangText4 kTxtParabola = {{L"Parabola", L"Parable", L"Parabole", L"抛物线"}};
const LangText4 kTxtSet = {{L"Imposta", L"Set", L"Appliquer", L"设置"}};
const LangText4 kTxtIndex = {{L"Indice", L"Index", L"Indice", L"索引"}};
const LangText4 kTxtValue = {{L"Valore", L"Value", L"Valeur", L"值"}};
const LangText4 kTxtCurveRow[3] = {{{L"Iniziale", L"Initial", L"Initial", L"起始"}},
                                   {{L"Inter.", L"Inter.", L"Inter.", L"中间"}},
                                   {{L"Finale", L"Final", L"Final", L"结束"}}};
const wchar_t* const kDash = L"-----";

// The cam record is global and outlives the window. The editors, the grid, the chart callbacks and
// the send all work on this one record through a reference, so a change made by one is at once
// seen by the others.
AppCamRecord& Cam() { return _VC2._DrvApp._AppCam; }
UnicodeString Attention() { return LangText(TXT_ATTENZIONE); }

// The table holds a row for point index. A count typed and left without
// Enter makes the cam longer than its table until the next rebuild; points
// beyond the table live in the edit buffer only.
bool GridHasPoint(const TStringGrid* grid, int64_t index) { return index >= 0 && index + 1 < grid->RowCount(); }

// ---- control factories (the chart windows' own, and two of this window)
using chartwindow::NewCheck;
using chartwindow::NewItem;
using chartwindow::NewToggle;
TBitBtn* NewTool(TComponent* o, TWinControl* parent, int l, int w, TNotifyEvent click) {
  TBitBtn* b = chartwindow::NewButton(o, parent, l, w, L"");
  b->OnClick = std::move(click);
  return b;
}
TShape* NewCircle(TComponent* o, TWinControl* parent, int l, int t) {
  TShape* s = chartwindow::NewShape(o, parent, l, t, 14, 14);
  s->Shape = stCircle;
  return s;
}

// ---- status bar cells
void PaintModifiedCell(TImage* image, StbarCell** cells, uint16_t index) {
  const StbarCell& c = *cells[index];
  TCanvas* cv = image->Canvas;
  const TRect r(c.x + 1, c.y + 1, c.x + c.width - 1, c.y + c.height - 2);
  if (!Cam().CamModified) {
    cv->Brush->Color = clBtnFace;
    cv->FillRect(r);
    return;
  }
  cv->Brush->Color = kLightGrey;
  cv->FillRect(r);
  cv->Font->Size = 8;
  cv->Font->Style = TFontStyles{fsBold};
  cv->Font->Color = clRed;
  const UnicodeString t = Tx(kTxtModified);
  // Centred in the cell: in a width of 100 a text 60 wide starts at c.x + 20.
  cv->TextOut(c.x + (c.width - cv->TextWidth(t)) / 2, c.y + 2, t);
  // PaintFileCell sets no style of its own, so bold left on the canvas would carry over to it when
  // both paint on the same image.
  cv->Font->Style = TFontStyles{};
}
void PaintFileCell(TImage* image, StbarCell** cells, uint16_t index) {
  const StbarCell& c = *cells[index];
  TCanvas* cv = image->Canvas;
  cv->Brush->Color = clBtnFace;
  cv->FillRect(TRect(c.x + 1, c.y + 1, c.x + c.width - 1, c.y + c.height - 2));
  TVC2Form_Camx* w = VC2Form_Camx;
  // The status bar is built before the constructor sets VC2Form_Camx, so a paint at that time
  // finds no window.
  if (!w || w->FileName.empty()) return;
  cv->Font->Size = 8;
  cv->Font->Color = clBlack;
  cv->TextOut(c.x + 4, c.y + 2, L"File: " + ExtractFileName(w->FileName));
}
// The link and alarm cells are the line's.
void PaintLinkCell(TImage* image, StbarCell** cells, uint16_t index) {
  // LinkCell and AlarmCell are optional hooks of the line; an unset one leaves its cell unpainted.
  if (g_CamLine.LinkCell) g_CamLine.LinkCell(image, cells, index);
}
void PaintAlarmCell(TImage* image, StbarCell** cells, uint16_t index) {
  if (g_CamLine.AlarmCell) g_CamLine.AlarmCell(image, cells, index);
}
StbarCell g_comCell{0, 0, 0, 130, &PaintLinkCell};
StbarCell g_alarmCell{0, 0, 0, 140, &PaintAlarmCell};
StbarCell g_modifiedCell{0, 0, 0, 100, &PaintModifiedCell};
StbarCell g_fileCell{0, 0, 0, 1000, &PaintFileCell, true};  // the rest of the bar
// The order is fixed: RedrawModifiedCell asks for index 2 and RedrawFileCell for index 3. The null
// entry closes the list, as no count goes with it.
StbarCell* g_cells[] = {&g_comCell, &g_alarmCell, &g_modifiedCell, &g_fileCell, nullptr};

// ---- editor hooks (the window is the single instance)
TVC2Form_Camx* Ready() {
  // Null also while CamViewReady is false. Code that refreshes several editors clears that flag
  // around its Bind and ShowValue calls, so a hook fired by them does not write back into the
  // record or rebuild the view in the middle of an update.
  TVC2Form_Camx* w = VC2Form_Camx;
  return w && w->CamViewReady ? w : nullptr;
}
void CountReturn() {
  // Used for Return and for a step: the table and chart take the new length first, then the curve
  // range is fitted to it.
  if (TVC2Form_Camx* w = Ready()) {
    w->RebuildIfCountChanged();
    w->ConstrainCurve();
  }
}
void CountExit() {
  if (TVC2Form_Camx* w = Ready()) w->ConstrainCurve();
}
void CountChange() {
  if (TVC2Form_Camx* w = Ready()) w->RebuildIfCountChanged();
}
template <int I>
void IndexChange() {
  // No ConstrainCurve here, so a half-typed index is not corrected while the user types;
  // SelectCurvePoint and RefreshCurveValue ignore an index outside the cam.
  if (TVC2Form_Camx* w = Ready()) {
    w->SelectCurvePoint(I, true);
    w->RefreshCurveValue(I);
  }
}
template <int I>
void IndexEnter() {
  if (TVC2Form_Camx* w = Ready()) {
    // The index is brought into range first, since SelectCurvePoint does nothing with one outside
    // the cam.
    w->ConstrainCurve();
    w->SelectCurvePoint(I, true);
  }
}
void IndexConstrain() {
  if (TVC2Form_Camx* w = Ready()) w->ConstrainCurve();
}
template <int I>
void IndexReturn() {
  if (TVC2Form_Camx* w = Ready()) {
    w->ConstrainCurve();
    w->SelectCurvePoint(I, true);
    w->RefreshCurveValue(I);
  }
}
template <int I>
void ValueWrite() {
  // WriteCurveValue writes to SelectedPoint, not to the index of row I, so ValueMark must have run
  // when the value editor was entered.
  if (TVC2Form_Camx* w = Ready()) w->WriteCurveValue(I);
}
template <int I>
void ValueMark() {
  if (TVC2Form_Camx* w = Ready()) w->SelectCurvePoint(I, false);
}
// The editor hooks are plain functions without arguments, so each curve row needs its own template
// instance to know its number.
constexpr MemoHookFn kIndexChange[3] = {&IndexChange<0>, &IndexChange<1>, &IndexChange<2>};
constexpr MemoHookFn kIndexEnter[3] = {&IndexEnter<0>, &IndexEnter<1>, &IndexEnter<2>};
constexpr MemoHookFn kIndexReturn[3] = {&IndexReturn<0>, &IndexReturn<1>, &IndexReturn<2>};
constexpr MemoHookFn kValueWrite[3] = {&ValueWrite<0>, &ValueWrite<1>, &ValueWrite<2>};
constexpr MemoHookFn kValueMark[3] = {&ValueMark<0>, &ValueMark<1>, &ValueMark<2>};

// Row 0 is the start, 1 the middle and 2 the end of the curve; CurveIndexEditor, CurveValueEditor
// and kTxtCurveRow use the same order. The editors are bound to the addresses returned here.
int32_t* CurveIndexField(int i) {
  AppCamRecord& c = Cam();
  return i == 0 ? &c.CurveStart : i == 1 ? &c.CurveInter : &c.CurveEnd;
}
uint16_t* CurveValueField(int i) {
  AppCamRecord& c = Cam();
  return i == 0 ? &c.CurveStartValue : i == 1 ? &c.CurveInterValue : &c.CurveEndValue;
}

// A committed scale limit: the ranges of both editors follow, and the
// chart's fixed range of trace 1.
void ScaleCommitted(const void*) {
  TVC2Form_Camx* w = VC2Form_Camx;
  if (!w || !w->Graph) return;
  const CamCurveSettings& s = Settings.CamCurve[0];
  // The upper limit stays at least 1 above the lower: with 0 and 100 the maximum takes 1 or more
  // and the minimum 99 or less. The sums are made in double, where limits near the ends of int32
  // cannot overflow.
  w->ScaleMaxEditor->SetLimits(2147483647.0, s.LowerLimit + 1.0);
  w->ScaleMinEditor->SetLimits(s.UpperLimit - 1.0, -2147483647.0);
  w->Graph->scale.curve[0].fixedMax = s.UpperLimit;
  w->Graph->scale.curve[0].fixedMin = s.LowerLimit;
  w->Graph->ShowAll();
}

// The send's completion, called by the send window.
void OnCamSendDone() {
  // The record is settled first, because the cell and the page show its state. The window may be
  // gone when the send ends, so it is only redrawn if it still exists.
  CamSendConfirmed(Cam());
  if (TVC2Form_Camx* w = VC2Form_Camx) w->RedrawModifiedCell();
  if (g_CamLine.RepaintCamPage) g_CamLine.RepaintCamPage();
}

// colour goes in as the dialog's start value and is replaced only on OK. The callers pass fields
// of Settings, so an accepted colour is in the settings at once and is saved with them in
// FormClose.
bool ChooseColour(TColorDialog* d, uint32_t& colour) {
  d->Color = static_cast<TColor>(colour);
  if (!d->Execute()) return false;
  colour = static_cast<uint32_t>(d->Color);
  return true;
}

}  // namespace

// ============================================================ construction

TVC2Form_Camx::TVC2Form_Camx(TComponent* AOwner) : TForm(AOwner) {
  Name = L"VC2Form_Camx";
  ClientWidth = 839;
  ClientHeight = 590;
  Position = poDesktopCenter;
  // 0 is the live drive, with cyclic reads and a send button; any other value is an offline data
  // set, which FormClose writes back to its image. The value is read once, here, and decides the
  // window's behaviour from then on.
  ViewIndex = _VxCm.CurrentViewIndex;

  // Menus.
  MainMenu1 = new TMainMenu(this);
  Menu_File = NewItem(this, MainMenu1->Items);
  Menu_Apri = NewItem(this, Menu_File, Bind(this, &TVC2Form_Camx::BitBtn_openClick));
  Menu_Salva = NewItem(this, Menu_File, Bind(this, &TVC2Form_Camx::BitBtn_saveClick));
  Menu_Importa = NewItem(this, Menu_File, Bind(this, &TVC2Form_Camx::BitBtn_B1Click));
  Menu_sep = NewItem(this, Menu_File);
  Menu_sep->Caption = L"-";
  Menu_Chiudi = NewItem(this, Menu_File, Bind(this, &TVC2Form_Camx::Menu_ChiudiClick));
  Menu_Printx = NewItem(this, MainMenu1->Items);
  Menu_Stampa = NewItem(this, Menu_Printx, Bind(this, &TVC2Form_Camx::BitBtn_printClick));
  Menu_Anteprima = NewItem(this, Menu_Printx, Bind(this, &TVC2Form_Camx::BitBtn_previewClick));
  Menu_Opzioni = NewItem(this, MainMenu1->Items);
  Menu_ColorePuntoSelezione1 =
      NewItem(this, Menu_Opzioni, Bind(this, &TVC2Form_Camx::Menu_ColorePuntoSelezione1Click));
  Menu_ColorePuntiIntervallo1 =
      NewItem(this, Menu_Opzioni, Bind(this, &TVC2Form_Camx::Menu_ColorePuntiIntervallo1Click));
  Menu = MainMenu1;

  // Status bar, right column, tool bars, chart.
  const chartwindow::WindowFrame frame =
      chartwindow::BuildWindowFrame(this, 22, 210, 32, Bind(this, &TVC2Form_Camx::ControlBar_mainResize));
  Panel_SBar = frame.statusBar;
  Panel_right = frame.right;
  ControlBar_main = frame.controlBar;
  ToolBar_main = NewPanel(this, ControlBar_main, 0, 0, 629, 30);
  BitBtn_open = NewTool(this, ToolBar_main, 2, 30, Bind(this, &TVC2Form_Camx::BitBtn_openClick));
  BitBtn_save = NewTool(this, ToolBar_main, 34, 30, Bind(this, &TVC2Form_Camx::BitBtn_saveClick));
  BitBtn_cam_load = NewTool(this, ToolBar_main, 66, 30, Bind(this, &TVC2Form_Camx::BitBtn_cam_loadClick));
  BitBtn_print = NewTool(this, ToolBar_main, 104, 30, Bind(this, &TVC2Form_Camx::BitBtn_printClick));
  BitBtn_preview = NewTool(this, ToolBar_main, 136, 30, Bind(this, &TVC2Form_Camx::BitBtn_previewClick));
  BitBtn_unzoom = NewTool(this, ToolBar_main, 174, 30, Bind(this, &TVC2Form_Camx::BitBtn_unzoomClick));
  using chartwindow::DrawToolGlyph;
  using chartwindow::ToolGlyph;
  DrawToolGlyph(BitBtn_open->Glyph, ToolGlyph::Open);
  DrawToolGlyph(BitBtn_save->Glyph, ToolGlyph::Save);
  DrawToolGlyph(BitBtn_cam_load->Glyph, ToolGlyph::Reload);
  DrawToolGlyph(BitBtn_print->Glyph, ToolGlyph::Print);
  DrawToolGlyph(BitBtn_preview->Glyph, ToolGlyph::Preview);
  DrawToolGlyph(BitBtn_unzoom->Glyph, ToolGlyph::Unzoom);
  SpeedButton_points_show = NewToggle(ToolBar_main, 206, 30, L"Off", 30);
  SpeedButton_points_show->OnClick = Bind(this, &TVC2Form_Camx::SpeedButton_points_showClick);
  SpeedButton_CAM0 = NewToggle(ToolBar_main, 244, 40, L"CM1 ", 31);
  // Trace 0 is the linear curve and trace 1 the cubic one, the same order as value[0] and value[1]
  // of a sample.
  SpeedButton_CAM0->OnClick = [this](TObject*) { SpeedButton_CAMClick(0); };
  Shape_color_CAM0 = NewCircle(this, ToolBar_main, 288, 8);
  SpeedButton_color_CAM0 = NewToggle(ToolBar_main, 304, 22, L"...", 0);
  SpeedButton_color_CAM0->OnClick = [this](TObject*) { SpeedButton_color_CAMClick(0); };
  Panel_nome_CAM0 = NewPanel(this, ToolBar_main, 328, 3, 60, 24);
  SpeedButton_CAM1 = NewToggle(ToolBar_main, 396, 40, L"CM2 ", 32);
  SpeedButton_CAM1->OnClick = [this](TObject*) { SpeedButton_CAMClick(1); };
  Shape_color_CAM1 = NewCircle(this, ToolBar_main, 440, 8);
  SpeedButton_color_CAM1 = NewToggle(ToolBar_main, 456, 22, L"...", 0);
  SpeedButton_color_CAM1->OnClick = [this](TObject*) { SpeedButton_color_CAMClick(1); };
  Panel_nome_CAM1 = NewPanel(this, ToolBar_main, 480, 3, 60, 24);
  BitBtn_cam_send = NewTool(this, ToolBar_main, 552, 30, Bind(this, &TVC2Form_Camx::BitBtn_cam_sendClick));
  chartwindow::DrawToolGlyph(BitBtn_cam_send->Glyph, chartwindow::ToolGlyph::Send);

  // FormShow hides this panel. The timer still writes the free pool points into Panel_db1, and B1
  // runs the same text import as the Menu_Importa item.
  Panel_debug = NewPanel(this, this, 0, 32, 629, 30);
  Panel_debug->Align = alTop;
  BitBtn_B1 = NewTool(this, Panel_debug, 2, 30, Bind(this, &TVC2Form_Camx::BitBtn_B1Click));
  BitBtn_B1->Caption = L"B1";
  BitBtn_B2 = NewTool(this, Panel_debug, 34, 30, nullptr);
  BitBtn_B2->Caption = L"B2";
  BitBtn_B3 = NewTool(this, Panel_debug, 66, 30, nullptr);
  BitBtn_B3->Caption = L"B3";
  BitBtn_B4 = NewTool(this, Panel_debug, 98, 30, nullptr);
  BitBtn_B4->Caption = L"B4";
  Panel_db1 = NewPanel(this, Panel_debug, 132, 3, 60, 24);

  Panel_graph = NewPanel(this, this, 0, 62, 629, 506);
  Panel_graph->Align = alClient;
  Panel_graph->BevelOuter = bvNone;

  // Right column: cam, available points, count (their rows at the top),
  // the table filling what the tabs at the bottom leave.
  TPanel* head = NewPanel(this, Panel_right, 0, 0, 210, 80);
  head->Align = alTop;
  head->BevelOuter = bvNone;
  Panel_cam_str = NewPanel(this, head, 0, 0, 100, 24);
  ComboBox_cam = new TComboBox(this);
  ComboBox_cam->Parent = head;
  ComboBox_cam->Style = csDropDownList;
  ComboBox_cam->SetBounds(104, 1, 104, 22);
  ComboBox_cam->OnChange = Bind(this, &TVC2Form_Camx::ComboBox_camChange);
  Panel_free_str = NewPanel(this, head, 0, 26, 140, 24);
  Panel_free_dat = NewPanel(this, head, 142, 26, 66, 24);
  Panel_count_str = NewPanel(this, head, 0, 52, 120, 26);
  FlowPanel_count = NewPanel(this, head, 122, 52, 86, 26);
  FlowPanel_count->ShowCaption = false;  // its caption names the editor in messages; the row's caption shows
  GroupBox_table = new TGroupBox(this);
  GroupBox_table->Parent = Panel_right;
  GroupBox_table->SetBounds(0, 80, 210, 260);
  GroupBox_table->Align = alClient;
  StringGrid_cam = new TStringGrid(this);
  StringGrid_cam->Parent = GroupBox_table;
  StringGrid_cam->Align = alClient;
  StringGrid_cam->ColCount = 2;
  StringGrid_cam->RowCount = 2;
  StringGrid_cam->FixedCols = 1;
  StringGrid_cam->FixedRows = 1;
  StringGrid_cam->DefaultRowHeight = 20;
  StringGrid_cam->ColWidths[0] = 30;
  StringGrid_cam->ColWidths[1] = 138;
  StringGrid_cam->ScrollBars = ssVertical;
  StringGrid_cam->Options = TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goEditing};
  StringGrid_cam->OnDrawCell = Bind(this, &TVC2Form_Camx::StringGrid_camDrawCell);
  StringGrid_cam->OnKeyDown = Bind(this, &TVC2Form_Camx::StringGrid_camKeyDown);
  StringGrid_cam->OnKeyPress = Bind(this, &TVC2Form_Camx::StringGrid_camKeyPress);
  StringGrid_cam->OnSelectCell = Bind(this, &TVC2Form_Camx::StringGrid_camSelectCell);
  StringGrid_cam->OnEnter = Bind(this, &TVC2Form_Camx::StringGrid_camEnter);
  StringGrid_cam->OnExit = Bind(this, &TVC2Form_Camx::StringGrid_camExit);

  PageControl_cam = new TPageControl(this);
  PageControl_cam->Parent = Panel_right;
  PageControl_cam->SetBounds(0, 340, 210, 228);
  PageControl_cam->Align = alBottom;
  TabSheet_cursori = NewSheet(PageControl_cam, PageControl_cam);
  TabSheet_scala = NewSheet(PageControl_cam, PageControl_cam);
  TabSheet_scala->OnShow = Bind(this, &TVC2Form_Camx::TabSheet_scalaShow);
  TabSheet_curve = NewSheet(PageControl_cam, PageControl_cam);
  TabSheet_curve->OnShow = Bind(this, &TVC2Form_Camx::TabSheet_curveShow);

  // Cursors tab.
  auto readout = [this](TWinControl* parent, int l, int t) { return NewPanel(this, parent, l, t, 64, 20, kDash); };
  Shape_cursor = NewCircle(this, TabSheet_cursori, 4, 7);
  CheckBox_cursor_asseY = NewCheck(this, TabSheet_cursori, 22, 4, 180);
  CheckBox_cursor_asseY->OnClick = Bind(this, &TVC2Form_Camx::CheckBox_cursor_asseYClick);
  Panel_cursor_y_nome = NewPanel(this, TabSheet_cursori, 4, 26, 196, 20);
  Panel_cursor_y1 = readout(TabSheet_cursori, 4, 48);
  Panel_cursor_y2 = readout(TabSheet_cursori, 70, 48);
  Panel_cursor_dy = readout(TabSheet_cursori, 136, 48);
  CheckBox_cursor_asseX = NewCheck(this, TabSheet_cursori, 4, 80, 196);
  CheckBox_cursor_asseX->OnClick = Bind(this, &TVC2Form_Camx::CheckBox_cursor_asseXClick);
  Panel_cursor_x_nome = NewPanel(this, TabSheet_cursori, 4, 102, 196, 20);
  Panel_cursor_x1 = readout(TabSheet_cursori, 4, 124);
  Panel_cursor_x2 = readout(TabSheet_cursori, 70, 124);
  Panel_cursor_dx = readout(TabSheet_cursori, 136, 124);

  // Scale tab.
  Shape_scala = NewCircle(this, TabSheet_scala, 4, 7);
  Panel_scala_nome = NewPanel(this, TabSheet_scala, 22, 4, 178, 20);
  RadioButton_scala_aut = new TRadioButton(this);
  RadioButton_scala_aut->Parent = TabSheet_scala;
  RadioButton_scala_aut->SetBounds(4, 30, 96, 18);
  RadioButton_scala_aut->OnClick = Bind(this, &TVC2Form_Camx::RadioButton_scala_autClick);
  RadioButton_scala_fix = new TRadioButton(this);
  RadioButton_scala_fix->Parent = TabSheet_scala;
  RadioButton_scala_fix->SetBounds(104, 30, 96, 18);
  RadioButton_scala_fix->OnClick = Bind(this, &TVC2Form_Camx::RadioButton_scala_fixClick);
  FlowPanel_scala_max = NewPanel(this, TabSheet_scala, 4, 54, 196, 26, L"Max");
  FlowPanel_scala_min = NewPanel(this, TabSheet_scala, 4, 84, 196, 26, L"Min");

  // Curve tab.
  CheckBox_cam_index_fz_enable = NewCheck(this, TabSheet_curve, 4, 4, 130);
  CheckBox_cam_index_fz_enable->OnClick = Bind(this, &TVC2Form_Camx::CheckBox_cam_index_fz_enableClick);
  Panel_fz_on_off = NewPanel(this, TabSheet_curve, 140, 2, 40, 22, L"Off");
  ComboBox_type_curve = new TComboBox(this);
  ComboBox_type_curve->Parent = TabSheet_curve;
  ComboBox_type_curve->Style = csDropDownList;
  ComboBox_type_curve->SetBounds(4, 28, 100, 22);
  ComboBox_type_curve->OnChange = Bind(this, &TVC2Form_Camx::ComboBox_type_curveChange);
  BitBtn_set_curva = NewTool(this, TabSheet_curve, 110, 90, Bind(this, &TVC2Form_Camx::BitBtn_set_curvaClick));
  BitBtn_set_curva->Top = 26;
  Panel_index_str = NewPanel(this, TabSheet_curve, 60, 54, 64, 20);
  Panel_value_str = NewPanel(this, TabSheet_curve, 128, 54, 74, 20);
  for (int i = 0; i < 3; ++i) {
    Panel_curve_row[i] = NewPanel(this, TabSheet_curve, 4, 76 + i * 28, 54, 26);
    FlowPanel_curve_index[i] = NewPanel(this, TabSheet_curve, 60, 76 + i * 28, 64, 26);
    FlowPanel_curve_value[i] = NewPanel(this, TabSheet_curve, 128, 76 + i * 28, 74, 26);
  }

  // FormShow enables the timer once the view is filled; FormClose and the destructor stop it
  // before the things its handler uses are torn down.
  Timer_monitor = new TTimer(this, 2, false, Bind(this, &TVC2Form_Camx::Timer_monitorTimer));
  OpenDialog_open = new TOpenDialog(this);
  OpenDialog_open->Filter = L"(*.cam)|*.cam";
  OpenDialog_open->Options = TOpenOptions{ofHideReadOnly, ofFileMustExist, ofEnableSizing};
  OpenDialog_open_txt = new TOpenDialog(this);
  OpenDialog_open_txt->Filter = L"(*.txt)|*.txt";
  OpenDialog_open_txt->Options = TOpenOptions{ofHideReadOnly, ofFileMustExist, ofEnableSizing};
  SaveDialog_dati_camma = new TSaveDialog(this);
  SaveDialog_dati_camma->Filter = CamFilesFilter();
  SaveDialog_dati_camma->DefaultExt = L"cam";
  SaveDialog_dati_camma->Options = TOpenOptions{ofOverwritePrompt, ofNoChangeDir, ofPathMustExist};
  ColorDialog_cam = new TColorDialog(this);

  OnShow = Bind(this, &TVC2Form_Camx::FormShow);
  OnCloseQuery = Bind(this, &TVC2Form_Camx::FormCloseQuery);
  OnClose = Bind(this, &TVC2Form_Camx::FormClose);

  // The chart, its callbacks, the drive's reads, the status bar, the editors.
  Graph = std::make_unique<CMxGraph>(Panel_graph, 2, CamSampleStore::kCamCapacity);
  Graph->onPointSelected = [this](uint32_t index) { OnChartPointSelected(index); };
  Graph->onPointChanged = [this](uint16_t value, uint32_t index) { OnChartPointChanged(value, index); };
  // The drive's cam data comes in three reads of 1000, 1000 and 64 units, at offsets 0, 1000 and
  // 2000 from kCamDataStart: 2064 in all. An offline window has none, and FollowDriveCamData tests
  // CamReads[0] for that.
  if (ViewIndex == 0) {
    CamReads[0] = std::make_unique<PageObjectRead>(kVc2PageLine, kCamDataStart, 1000);
    CamReads[1] = std::make_unique<PageObjectRead>(kVc2PageLine, kCamDataStart + 1000, 1000);
    CamReads[2] = std::make_unique<PageObjectRead>(kVc2PageLine, kCamDataStart + 2000, 64);
    for (auto& r : CamReads) r->Resolve();
  }
  Stbar = new Stbarx(Panel_SBar, g_cells, false);

  AppCamRecord& c = Cam();
  // These limits only serve until ShowFreePoints binds the editor to what the selected cam may
  // really hold.
  CountEditor = std::make_unique<MemoUpDwx<uint16_t>>(FlowPanel_count, &c.PointCount, ViewIndex, 912.0, 16.0, 0,
                                                      60, 0, nullptr);
  CountEditor->HookReturn = &CountReturn;
  CountEditor->HookStep = &CountReturn;
  CountEditor->HookExit = &CountExit;
  CountEditor->HookChange = &CountChange;
  ScaleMaxEditor = std::make_unique<MemoUpDwx<int32_t>>(FlowPanel_scala_max, &Settings.CamCurve[0].UpperLimit, 0,
                                                        2147483647.0, -2147483647.0, 0, 120, 0, &ScaleCommitted);
  ScaleMinEditor = std::make_unique<MemoUpDwx<int32_t>>(FlowPanel_scala_min, &Settings.CamCurve[0].LowerLimit, 0,
                                                        2147483647.0, -2147483647.0, 0, 120, 0, &ScaleCommitted);
  for (int i = 0; i < 3; ++i) {
    // The range 0 to 255 is replaced by ConstrainCurve as soon as the cam has a valid curve range.
    // HookChange only follows the typed index, while entering, leaving, Return and a step also
    // bring it into range.
    auto& ix = CurveIndexEditor[i] =
        std::make_unique<MemoUpDwx<int32_t>>(FlowPanel_curve_index[i], CurveIndexField(i), 0, 255.0, 0.0, 0, 42, 0,
                                             nullptr);
    ix->HookChange = kIndexChange[i];
    ix->HookEnter = kIndexEnter[i];
    ix->HookExit = &IndexConstrain;
    ix->HookReturn = kIndexReturn[i];
    ix->HookStep = &IndexConstrain;
    auto& vx = CurveValueEditor[i] = std::make_unique<MemoUpDwx<uint16_t>>(
        FlowPanel_curve_value[i], CurveValueField(i), 0, 65535.0, 0.0, 0, 54, 0, nullptr);
    // Typing, leaving and Return all write the value to the cam; entering marks the point that
    // will receive it.
    vx->HookChange = kValueWrite[i];
    vx->HookEnter = kValueMark[i];
    vx->HookExit = kValueWrite[i];
    vx->HookReturn = kValueWrite[i];
  }
  // Published last: from here the hooks and status cells can reach a window whose chart and
  // editors all exist.
  VC2Form_Camx = this;
}

TVC2Form_Camx::~TVC2Form_Camx() {
  // With the timer stopped, CamViewReady false and the global pointer null, a hook that fires
  // while the editors are destroyed gets null from Ready and does nothing.
  Timer_monitor->Enabled = false;
  CamViewReady = false;
  if (VC2Form_Camx == this) VC2Form_Camx = nullptr;
  // No reply may write through the reads once they go.
  for (auto& r : CamReads)
    if (r) DrvForgetReadsOf(r->Item(), 1);
  CountEditor.reset();
  ScaleMaxEditor.reset();
  ScaleMinEditor.reset();
  for (auto& e : CurveIndexEditor) e.reset();
  for (auto& e : CurveValueEditor) e.reset();
  if (Stbar) DeleteStbarx(Stbar);
  // The print unit holds a bare pointer to the chart; it must not outlive the chart.
  if (CamPrintGraph == Graph.get()) CamPrintGraph = nullptr;
  Graph.reset();
}

// ============================================================ texts and set-up

namespace {

// Called from FormShow before SelectCam: the item chosen here in ComboBox_type_curve decides
// whether the middle curve editors are enabled.
void SetCamTexts(TVC2Form_Camx& w) {
  w.Caption = Tx(kTxtCam);
  w.Panel_cam_str->Caption = Tx(kTxtCam);
  w.Panel_free_str->Caption = Tx(kTxtFree);
  w.Panel_count_str->Caption = Tx(kTxtCount);
  w.FlowPanel_count->Caption = Tx(kTxtCount);  // names the editor in its messages
  w.GroupBox_table->Caption = Tx(kTxtTable);
  w.BitBtn_open->Hint = Tx(kTxtOpen);
  w.BitBtn_save->Hint = Tx(kTxtSave);
  w.BitBtn_cam_load->Hint = Tx(kTxtReload);
  w.BitBtn_cam_send->Hint = Tx(kTxtSend);
  w.BitBtn_print->Hint = Tx(kTxtPrint);
  w.BitBtn_preview->Hint = Tx(kTxtPreview);
  w.BitBtn_unzoom->Hint = Tx(kTxtRefresh);
  w.SpeedButton_points_show->Hint = Tx(kTxtShowPoints);
  w.SpeedButton_CAM0->Hint = Tx(kTxtLinearHint);
  w.Panel_nome_CAM0->Caption = Tx(kTxtLinear);
  w.SpeedButton_CAM1->Hint = Tx(kTxtCubicHint);
  w.Panel_nome_CAM1->Caption = Tx(kTxtCubic);
  w.SpeedButton_color_CAM0->Hint = Tx(kTxtColour);
  w.SpeedButton_color_CAM1->Hint = Tx(kTxtColour);
  w.Menu_File->Caption = UnicodeString(L"&") + Tx(kTxtFile);
  w.Menu_Apri->Caption = UnicodeString(L"&") + Tx(kTxtOpen);
  w.Menu_Salva->Caption = UnicodeString(L"&") + Tx(kTxtSave);
  w.Menu_Importa->Caption = Tx(kTxtImport);
  w.Menu_Chiudi->Caption = UnicodeString(L"&") + Tx(kTxtClose);
  w.Menu_Printx->Caption = Tx(kTxtPrint);
  w.Menu_Stampa->Caption = Tx(kTxtPrint);
  w.Menu_Anteprima->Caption = Tx(kTxtPreview);
  w.Menu_Opzioni->Caption = UnicodeString(L"&") + Tx(kTxtOptions);
  w.Menu_ColorePuntoSelezione1->Caption = UnicodeString(L"&") + Tx(kTxtSelColour);
  w.Menu_ColorePuntiIntervallo1->Caption = UnicodeString(L"&") + Tx(kTxtRangeColour);
  w.OpenDialog_open->Title = Tx(kTxtOpen);
  w.OpenDialog_open_txt->Title = Tx(kTxtOpen);
  w.TabSheet_cursori->Caption = Tx(kTxtCursors);
  w.TabSheet_scala->Caption = Tx(kTxtScale);
  w.TabSheet_curve->Caption = Tx(kTxtCurves);
  w.CheckBox_cursor_asseY->Caption = Tx(kTxtCursorY);
  w.Panel_scala_nome->Caption = Tx(kTxtCursorY);
  w.CheckBox_cursor_asseX->Caption = Tx(kTxtCursorX);
  w.Panel_cursor_y_nome->Caption = Tx(kTxtSlave);
  w.Panel_cursor_x_nome->Caption = Tx(kTxtMaster);
  w.RadioButton_scala_aut->Caption = Tx(kTxtAuto);
  w.RadioButton_scala_fix->Caption = Tx(kTxtFixed);
  w.CheckBox_cam_index_fz_enable->Caption = Tx(kTxtEnableCurves);
  w.ComboBox_type_curve->Items->Clear();
  // The position in this list is the curve type: 0 line, 1 cosine, 2 parabola.
  // BitBtn_set_curvaClick switches on it, and only type 2 enables the middle point.
  for (const LangText4* t : {&kTxtLine, &kTxtCos, &kTxtParabola}) w.ComboBox_type_curve->Items->Add(Tx(*t));
  w.ComboBox_type_curve->ItemIndex = 0;
  w.BitBtn_set_curva->Caption = Tx(kTxtSet);
  w.BitBtn_set_curva->Hint = Tx(kTxtSet);
  w.Panel_index_str->Caption = Tx(kTxtIndex);
  w.Panel_value_str->Caption = Tx(kTxtValue);
  for (int i = 0; i < 3; ++i) w.Panel_curve_row[i]->Caption = Tx(kTxtCurveRow[i]);
  w.StringGrid_cam->Cells[1][0] = Tx(kTxtPoints);
  if (w.Graph) w.Graph->title = Tx(kTxtChartTitle);
}

// Carries the stored settings to the chart and its controls. In Flags bit 0x01 means the trace is
// shown and 0x02 that its scale is fixed; in CamChartFlags bit 0x01 shows the point markers.
void SetupCamChart(TVC2Form_Camx& w) {
  CMxGraph& g = *w.Graph;
  // Only index 0 is connected: the Y cursor fields belong to the linear trace, as does the
  // coloured circle beside them.
  g.yReadout1[0] = w.Panel_cursor_y1;
  g.yReadout2[0] = w.Panel_cursor_y2;
  g.yReadoutDelta[0] = w.Panel_cursor_dy;
  g.xReadout1 = w.Panel_cursor_x1;
  g.xReadout2 = w.Panel_cursor_x2;
  g.xReadoutDelta = w.Panel_cursor_dx;
  g.selectedColor = static_cast<TColor>(Settings.CamSelectedPointColour);
  g.rangeColor = static_cast<TColor>(Settings.CamIntervalPointsColour);
  TSpeedButton* buttons[2] = {w.SpeedButton_CAM0, w.SpeedButton_CAM1};
  TShape* circles[2] = {w.Shape_color_CAM0, w.Shape_color_CAM1};
  for (int t = 0; t < 2; ++t) {
    const CamCurveSettings& s = Settings.CamCurve[t];
    g.scale.curve[t].fixed = (s.Flags & 0x02) ? 1 : 0;
    g.scale.curve[t].fixedMax = s.UpperLimit;
    g.scale.curve[t].fixedMin = s.LowerLimit;
    g.curveColor[t] = static_cast<TColor>(s.Colour);
    const bool shown = (s.Flags & 0x01) != 0;
    buttons[t]->Down = shown;
    buttons[t]->Font->Color = shown ? clBlack : kGrey;
    g.SetCurveVisible(shown, t);
    circles[t]->Brush->Color = static_cast<TColor>(s.Colour);
  }
  w.Shape_cursor->Brush->Color = static_cast<TColor>(Settings.CamCurve[0].Colour);
  w.Shape_scala->Brush->Color = static_cast<TColor>(Settings.CamCurve[0].Colour);
  // Trace 0 alone decides the radio buttons and the limit editors; SetFixedScale writes the flag
  // to both traces, so they agree.
  const bool fixed = (Settings.CamCurve[0].Flags & 0x02) != 0;
  w.RadioButton_scala_fix->Checked = fixed;
  w.RadioButton_scala_aut->Checked = !fixed;
  EnableEditorPair(fixed, *w.ScaleMaxEditor, *w.ScaleMinEditor);
  const bool points = (Settings.CamChartFlags & 0x01) != 0;
  w.SpeedButton_points_show->Down = points;
  w.SpeedButton_points_show->Caption = points ? L"On" : L"Off";
  g.showMarkers = points ? 1 : 0;
}

// Switched off, the fields go back to dashes so that no old reading stays; switched on, the text
// is left for the chart to fill.
void CursorPanels(std::initializer_list<TPanel*> panels, bool on) {
  for (TPanel* p : panels) {
    p->Font->Color = on ? clBlack : kGrey;
    if (!on) p->Caption = kDash;
  }
}

}  // namespace

// ============================================================ lifecycle

void TVC2Form_Camx::FormShow(TObject*) {
  // The order matters: the working copy and CurrentCam come first, then the chart settings and
  // texts, then SelectCam, which needs all of these. The edit rights come last and settle which
  // controls can be used.
  AppCamRecord& c = Cam();
  Panel_debug->Visible = false;
  c.SelectedPoint = 0;
  GridSelectActive = true;
  // Edits go into this copy, not into the image: a live window hands them over with the send, an
  // offline one in FormClose.
  c.WorkCamData = CamImageData(ViewIndex);
  // Counts that claim more than the pool are cut before anything moves cams.
  ClampCamData(c.WorkCamData);
  if (ViewIndex == 0) std::memcpy(c.DriveCountsSnapshot, c.WorkCamData.PointCounts, sizeof c.DriveCountsSnapshot);
  ComboBox_cam->Items->Clear();
  for (int k = 1; k <= 8; ++k) ComboBox_cam->Items->Add(L"Cam " + std::to_wstring(k));
  // An unusable cam number falls back to the first cam; CurrentCam is used as an index into
  // PointCounts.
  c.CurrentCam = _VC2.CamEditorCam < kCamCount ? _VC2.CamEditorCam : 0;
  ComboBox_cam->ItemIndex = c.CurrentCam;
  _VC2.Transfer.Done.store(0);
  if (ViewIndex != 0) {
    BitBtn_cam_send->Visible = false;
  } else {
    BitBtn_cam_send->Visible = true;
    BitBtn_cam_load->Visible = true;
    c.CamModified = 0;
  }
  // The text import serves development only.
  Menu_Importa->Visible = IsDeveloperSwitch(_VxCm.CommandLine);
  // The curve tools start switched off; SelectCam passes this state on to the check box and the
  // controls.
  c.CurveEnabled = 0;
  PageControl_cam->ActivePageIndex = 0;
  SetupCamChart(*this);
  SetCamTexts(*this);
  SelectCam(c.CurrentCam);
  // Called by hand so that the chart and the readouts take the check boxes' state without a click.
  CheckBox_cursor_asseYClick(nullptr);
  CheckBox_cursor_asseXClick(nullptr);
  ControlBar_mainResize(nullptr);
  CamViewReady = true;
  // The first read waits more than 25 ms from here and begins with the first block.
  LastReadTick = GetTickCount();
  ReadStep = 0;
  Timer_monitor->Enabled = true;
  Stbar->Redraw();
  ApplyEditRights(static_cast<uint16_t>(_VxCm.EditRightsWord & 0xFF));
}

void TVC2Form_Camx::FormCloseQuery(TObject*, bool& CanClose) {
  AppCamRecord& c = Cam();
  CanClose = true;
  // An offline window closes without asking, because FormClose keeps its edits.
  if (ViewIndex != 0) return;
  // Unsent edits are worth a question whatever the link does: closing
  // drops them.
  TrackCamModified();
  if (!c.CamModified) return;
  CanClose = CoreMessageBox(Tx(kTxtQuitAsk), Attention(), kMbYesNo | kMbIconQuestion) == kIdYes;
}

void TVC2Form_Camx::FormClose(TObject*, TCloseAction&) {
  AppCamRecord& c = Cam();
  Timer_monitor->Enabled = false;
  if (ViewIndex != 0) {
    // StoreCamEdits must come first: the edit buffer of the current cam is not yet in WorkCamData.
    StoreCamEdits(c, c.CurrentCam);
    CamPutImageData(ViewIndex, c.WorkCamData);
  }
  CamViewReady = false;
  // The Scale tab edits the limits of trace 0 only. The copy gives the cubic trace the same fixed
  // range when SetupCamChart reads the settings at the next opening.
  Settings.CamCurve[1].UpperLimit = Settings.CamCurve[0].UpperLimit;
  Settings.CamCurve[1].LowerLimit = Settings.CamCurve[0].LowerLimit;
  SaveSettings();
}

void TVC2Form_Camx::Menu_ChiudiClick(TObject*) { Close(); }

void TVC2Form_Camx::ControlBar_mainResize(TObject*) { ToolBar_main->Width = ControlBar_main->Width(); }

// ============================================================ cam, grid, chart

void TVC2Form_Camx::SelectCam(unsigned k) {
  // Loads the cam into the edit buffer and refreshes everything that shows it. Edits still in the
  // buffer are lost, so a caller that wants to keep them calls StoreCamEdits first, as
  // ComboBox_camChange does; opening a file and reloading do not.
  AppCamRecord& c = Cam();
  SelectCamPoints(c, k);
  ShowFreePoints();
  RebuildCamView();
  ResetCurve();
  // Writes the selected key back with its own value. The index is held at the last point, and an
  // empty cam is skipped because PointCount - 1 would give no valid index.
  if (c.PointCount > 0) Graph->EditKey(c.EditPoints[std::min<uint16_t>(c.SelectedPoint, c.PointCount - 1)],
                                       std::min<uint16_t>(c.SelectedPoint, c.PointCount - 1));
}

void TVC2Form_Camx::ShowFreePoints() {
  AppCamRecord& c = Cam();
  // Cleared so that CountChange does nothing while the editor gets new limits and a new value.
  CamViewReady = false;
  c.FreePoints = CamFreePoints(c.WorkCamData);
  Panel_free_dat->Caption = std::to_wstring(c.FreePoints);
  // The count hooks compare with CountAtRebuild and the timer with LastShownCount, so the count
  // just loaded is not taken for a change.
  CountAtRebuild = c.PointCount;
  const unsigned k = c.CurrentCam < kCamCount ? c.CurrentCam : 0;
  // The cam may grow by what the pool still has: 100 stored points and 500 free allow 600. The
  // limit is not set below 16, the editor's minimum.
  const double max = static_cast<double>(c.WorkCamData.PointCounts[k]) + c.FreePoints;
  CountEditor->Bind(&c.PointCount, 0, std::max(max, 16.0), 16.0);
  CountEditor->ShowValue();
  c.LastShownCount = c.PointCount;
  CamViewReady = true;
}

void TVC2Form_Camx::ShowAvailablePoints() {
  AppCamRecord& c = Cam();
  // Runs at every timer tick and works only after the count has changed. A count of 0 is passed
  // over.
  if (c.PointCount == 0 || c.PointCount == c.LastShownCount) return;
  c.FreePoints = CamFreePoints(c.WorkCamData);
  const unsigned k = c.CurrentCam < kCamCount ? c.CurrentCam : 0;
  // With 100 stored, 500 free and 150 entered, 550 are left. A negative result leaves the old
  // figure standing, but the count is still marked as seen.
  const int left = static_cast<int>(c.WorkCamData.PointCounts[k]) + c.FreePoints - c.PointCount;
  if (left >= 0) Panel_free_dat->Caption = std::to_wstring(left);
  c.LastShownCount = c.PointCount;
}

void TVC2Form_Camx::RebuildCamView() {
  AppCamRecord& c = Cam();
  Graph->Clear();
  // Must be off before the rows change: StringGrid_camSelectCell would otherwise commit the old
  // cell text over the newly loaded points.
  GridSelectActive = false;
  c.SelectedPoint = 0;
  // Not more than the pool, whatever the count says; row 0 holds the headings, hence one row more.
  const uint16_t n = std::min<uint16_t>(c.PointCount, kCamPoolPoints);
  StringGrid_cam->RowCount = n + 1;
  if (n > 0) StringGrid_cam->Row = 1;
  for (uint16_t i = 0; i < n; ++i) {
    StringGrid_cam->Cells[0][i + 1] = std::to_wstring(i);
    StringGrid_cam->Cells[1][i + 1] = std::to_wstring(c.EditPoints[i]);
  }
  GridSelectActive = true;
  if (n > 0) {
    // The last point is marked so that no samples follow it: three points give 41 samples. All
    // keys must be in before the curves are calculated, as the cubic looks at the neighbours and
    // joins the two ends.
    for (uint16_t i = 0; i < n; ++i) Graph->AppendKey(c.EditPoints[i], i, i + 1 == n);
    Graph->InterpolateLinearAll();
    Graph->InterpolateCubicAll();
  }
  Graph->Redraw();
}

void TVC2Form_Camx::RebuildIfCountChanged() {
  AppCamRecord& c = Cam();
  // Edits already in the buffer survive, since RebuildCamView reads EditPoints and not the stored
  // cam. CountAtRebuild makes a repeated call for the same count return at once.
  if (!CamViewReady || c.PointCount == CountAtRebuild) return;
  RebuildCamView();
  CountAtRebuild = c.PointCount;
}

void TVC2Form_Camx::ShowCurveValueAt(uint32_t index) {
  AppCamRecord& c = Cam();
  // Two rows can hold the same index, so the search goes on after a match. The comparison is made
  // in 64 bits, where a negative index cannot match an unsigned one.
  for (int i = 0; i < 3; ++i)
    if (static_cast<int64_t>(*CurveIndexField(i)) == index) {
      *CurveValueField(i) = c.EditPoints[index];
      CurveValueEditor[i]->ShowValue();
    }
}

void TVC2Form_Camx::CommitGridCell(unsigned index) {
  AppCamRecord& c = Cam();
  // An index outside the cam, the buffer or the table is ignored, which also covers calls made
  // after the cam became shorter.
  if (index >= c.PointCount || index >= kCamPoolPoints || !GridHasPoint(StringGrid_cam, index)) return;
  const int row = static_cast<int>(index) + 1;
  UnicodeString text = StringGrid_cam->Cells[1][row];
  if (text.empty()) text = L"0";
  // Digits only (a pasted text may hold anything): otherwise the range message.
  bool digits = text.size() <= 9;
  for (wchar_t ch : text) digits = digits && ch >= L'0' && ch <= L'9';
  // Nine digits at most, so the value fits a 32-bit long; -1 stands for bad text and falls into
  // the range check below.
  const long value = digits ? std::stol(std::wstring(text)) : -1;
  // An unchanged value only has its text tidied, so that 007 becomes 7, and costs no chart update.
  if (value == c.EditPoints[index]) {
    StringGrid_cam->Cells[1][row] = std::to_wstring(value);
    return;
  }
  if (value < 0 || value > 65535) {
    CoreMessageBox(memo::ExitRangeMessage(L"0", L"65535"), Attention(), kMbOk | kMbIconWarning);
    StringGrid_cam->Cells[1][row] = std::to_wstring(c.EditPoints[index]);
    return;
  }
  // The buffer is set first, because ShowCurveValueAt reads the new value from it.
  c.EditPoints[index] = static_cast<uint16_t>(value);
  StringGrid_cam->Cells[1][row] = std::to_wstring(value);
  Graph->EditKey(static_cast<int32_t>(value), index);
  ShowCurveValueAt(index);
}

void TVC2Form_Camx::StringGrid_camDrawCell(TObject*, int col, int row, const TRect& rect, TGridDrawState state) {
  TCanvas* cv = StringGrid_cam->Canvas;
  const bool fixed = state.Contains(gdFixed);
  cv->Brush->Color = fixed ? clBtnFace : (state.Contains(gdSelected) ? static_cast<TColor>(0xFFE0C0) : clWhite);
  cv->FillRect(rect);
  cv->Font->Name = L"Arial";
  const UnicodeString text = StringGrid_cam->Cells[col][row];
  if (fixed) {
    cv->Font->Size = 9;
    cv->Font->Style = TFontStyles{fsBold};
    cv->Font->Color = row == 0 ? clBlue : kNavy;
    cv->TextOut(rect.Left + (rect.Width() - cv->TextWidth(text)) / 2, rect.Top + 2, text);
    cv->Font->Style = TFontStyles{};
    return;
  }
  cv->Font->Size = 10;
  cv->Font->Color = CamBusOwnedNow() ? kGrey : clBlack;
  cv->TextOut(rect.Right - 4 - cv->TextWidth(text), rect.Top + 2, text);
}

void TVC2Form_Camx::StringGrid_camEnter(TObject*) {
  const int row = StringGrid_cam->Row();
  if (row < 1) return;
  // Row 0 is the heading, so grid row r shows point r - 1.
  Cam().SelectedPoint = static_cast<uint16_t>(row - 1);
  Graph->SelectKey(Cam().SelectedPoint);
}

void TVC2Form_Camx::StringGrid_camKeyDown(TObject* s, WORD& key, TShiftState) {
  // Brings SelectedPoint and the chart in line with the row, so the commit below takes the right
  // cell.
  StringGrid_camEnter(s);
  // Enter on a cell outside its editor commits it (inside the editor the
  // timer sees the editor close).
  if (key == VK_RETURN && !StringGrid_cam->EditorMode() && StringGrid_cam->Row() >= 1)
    CommitGridCell(Cam().SelectedPoint);
}

void TVC2Form_Camx::StringGrid_camKeyPress(TObject*, wchar_t& key) {
  const int row = StringGrid_cam->Row();
  if (row < 1) return;
  Cam().SelectedPoint = static_cast<uint16_t>(row - 1);
  FilterDigitKey(key);
  // Stops at nine characters, the length CommitGridCell accepts; setting key to 0 drops the
  // character.
  if (key >= L'0' && key <= L'9' && StringGrid_cam->Cells[1][row]().size() > 8) key = 0;
  if (key == L'\r') CommitGridCell(Cam().SelectedPoint);
}

void TVC2Form_Camx::StringGrid_camSelectCell(TObject*, int, int row, bool& canSelect) {
  canSelect = true;
  if (!GridSelectActive || row < 1) return;
  // SelectedPoint is still the row being left, so its text is committed before the new row is
  // taken over. When the window moves the row itself, GridSelectActive is false and neither
  // happens.
  CommitGridCell(Cam().SelectedPoint);
  Cam().SelectedPoint = static_cast<uint16_t>(row - 1);
  Graph->SelectKey(Cam().SelectedPoint);
}

void TVC2Form_Camx::StringGrid_camExit(TObject*) { CommitGridCell(Cam().SelectedPoint); }

void TVC2Form_Camx::OnChartPointSelected(uint32_t index) {
  if (index >= kCamPoolPoints || index >= Cam().PointCount) return;
  Cam().SelectedPoint = static_cast<uint16_t>(index);
  // The chart has already selected the point; with the flag off, moving the row neither commits a
  // cell nor selects the point a second time.
  GridSelectActive = false;
  StringGrid_cam->Row = static_cast<int>(index) + 1;
  GridSelectActive = true;
}

void TVC2Form_Camx::OnChartPointChanged(uint16_t value, uint32_t index) {
  AppCamRecord& c = Cam();
  if (index >= kCamPoolPoints || index >= c.PointCount) return;
  c.SelectedPoint = static_cast<uint16_t>(index);
  // The chart made this change, so only the buffer, the table and the curve tab follow; calling
  // EditKey here would send the value back to its source.
  c.EditPoints[index] = value;
  StringGrid_cam->Cells[1][static_cast<int>(index) + 1] = std::to_wstring(value);
  ShowCurveValueAt(index);
}

void TVC2Form_Camx::ComboBox_camChange(TObject*) {
  AppCamRecord& c = Cam();
  const int k = ComboBox_cam->ItemIndex;
  // Choosing the cam already shown does nothing: SelectCam would reload it and drop the edits
  // still in the buffer.
  if (k < 0 || k >= static_cast<int>(kCamCount) || k == c.CurrentCam) return;
  // Stored under the old number, so this must come before CurrentCam changes.
  StoreCamEdits(c, c.CurrentCam);
  c.CurrentCam = static_cast<uint16_t>(k);
  SelectCam(c.CurrentCam);
}

// ============================================================ chart controls

void TVC2Form_Camx::BitBtn_unzoomClick(TObject*) { Graph->ShowAll(); }

void TVC2Form_Camx::SpeedButton_points_showClick(TObject*) {
  const bool on = SpeedButton_points_show->Down();
  // Bit 0 keeps the choice for the next opening, where SetupCamChart reads it; FormClose saves it.
  Settings.CamChartFlags = static_cast<uint8_t>(on ? (Settings.CamChartFlags | 1) : (Settings.CamChartFlags & ~1));
  Graph->showMarkers = on ? 1 : 0;
  Graph->Redraw();
  SpeedButton_points_show->Caption = on ? L"On" : L"Off";
}

void TVC2Form_Camx::SpeedButton_CAMClick(int trace) {
  TSpeedButton* b = trace == 0 ? SpeedButton_CAM0 : SpeedButton_CAM1;
  const bool on = b->Down();
  uint8_t& f = Settings.CamCurve[trace].Flags;
  f = static_cast<uint8_t>(on ? (f | 1) : (f & ~1));
  Graph->SetCurveVisible(on, trace);
  b->Font->Color = on ? clBlack : kGrey;
}

void TVC2Form_Camx::SpeedButton_color_CAMClick(int trace) {
  uint32_t& colour = Settings.CamCurve[trace].Colour;
  if (!ChooseColour(ColorDialog_cam, colour)) return;
  (trace == 0 ? Shape_color_CAM0 : Shape_color_CAM1)->Brush->Color = static_cast<TColor>(colour);
  // The circles on the cursor and scale tabs show the linear trace's colour.
  if (trace == 0) {
    Shape_cursor->Brush->Color = static_cast<TColor>(colour);
    Shape_scala->Brush->Color = static_cast<TColor>(colour);
  }
  Graph->curveColor[trace] = static_cast<TColor>(colour);
  Graph->Redraw();
}

void TVC2Form_Camx::Menu_ColorePuntoSelezione1Click(TObject*) {
  if (!ChooseColour(ColorDialog_cam, Settings.CamSelectedPointColour)) return;
  Graph->selectedColor = static_cast<TColor>(Settings.CamSelectedPointColour);
  Graph->Redraw();
}

void TVC2Form_Camx::Menu_ColorePuntiIntervallo1Click(TObject*) {
  if (!ChooseColour(ColorDialog_cam, Settings.CamIntervalPointsColour)) return;
  Graph->rangeColor = static_cast<TColor>(Settings.CamIntervalPointsColour);
  Graph->Redraw();
}

void TVC2Form_Camx::CheckBox_cursor_asseYClick(TObject*) {
  const bool on = CheckBox_cursor_asseY->Checked();
  Graph->yCursorsOn = on ? 1 : 0;
  Graph->Redraw();
  CursorPanels({Panel_cursor_y1, Panel_cursor_y2, Panel_cursor_dy}, on);
}

void TVC2Form_Camx::CheckBox_cursor_asseXClick(TObject*) {
  const bool on = CheckBox_cursor_asseX->Checked();
  Graph->xCursorsOn = on ? 1 : 0;
  Graph->Redraw();
  CursorPanels({Panel_cursor_x1, Panel_cursor_x2, Panel_cursor_dx}, on);
}

namespace {
void SetFixedScale(TVC2Form_Camx& w, bool fixed) {
  // Both traces switch together, in the settings as well as in the chart, so the radio buttons can
  // stand for both.
  for (int t = 0; t < 2; ++t) {
    uint8_t& f = Settings.CamCurve[t].Flags;
    f = static_cast<uint8_t>(fixed ? (f | 2) : (f & ~2));
    w.Graph->scale.curve[t].fixed = fixed ? 1 : 0;
  }
  w.Graph->ShowAll();
  EnableEditorPair(fixed, *w.ScaleMaxEditor, *w.ScaleMinEditor);
}
}  // namespace

void TVC2Form_Camx::RadioButton_scala_autClick(TObject*) { SetFixedScale(*this, false); }
void TVC2Form_Camx::RadioButton_scala_fixClick(TObject*) { SetFixedScale(*this, true); }

void TVC2Form_Camx::TabSheet_scalaShow(TObject*) {
  const CamCurveSettings& s = Settings.CamCurve[0];
  // Bound again on each showing, with limits from the current settings: a lower limit of 0 lets
  // the maximum go down to 1.
  ScaleMaxEditor->Bind(&Settings.CamCurve[0].UpperLimit, 0, 2147483647.0, s.LowerLimit + 1.0);
  ScaleMinEditor->Bind(&Settings.CamCurve[0].LowerLimit, 0, s.UpperLimit - 1.0, -2147483647.0);
}

// ============================================================ curve tab

void TVC2Form_Camx::ConstrainCurve() {
  AppCamRecord& c = Cam();
  // The old state is put back at the end, not simply set to true, because TabSheet_curveShow calls
  // this with the flag already false.
  const bool ready = CamViewReady;
  CamViewReady = false;
  const CurveRangeLimits l = ConstrainCurveRange(c);
  // A cam of fewer than three points has no range: the controls stay.
  if (l.Valid) {
    // Each index gets new limits after the range was fitted, then all six fields are shown again
    // with the hooks quiet.
    CurveIndexEditor[2]->Bind(&c.CurveEnd, 0, l.EndMax, l.EndMin);
    CurveIndexEditor[1]->Bind(&c.CurveInter, 0, l.InterMax, l.InterMin);
    CurveIndexEditor[0]->Bind(&c.CurveStart, 0, l.StartMax, l.StartMin);
    for (auto& e : CurveIndexEditor) e->ShowValue();
    for (auto& e : CurveValueEditor) e->ShowValue();
    // This runs on many editor events, so the chart is redrawn only when the range really moved.
    if (c.CurveEnabled && (Graph->rangeFirst != static_cast<uint32_t>(c.CurveStart) ||
                           Graph->rangeLast != static_cast<uint32_t>(c.CurveEnd))) {
      Graph->rangeFirst = static_cast<uint32_t>(c.CurveStart);
      Graph->rangeLast = static_cast<uint32_t>(c.CurveEnd);
      Graph->rangeOn = c.CurveEnabled;
      Graph->Redraw();
    }
  }
  CamViewReady = ready;
}

void TVC2Form_Camx::ResetCurve() {
  AppCamRecord& c = Cam();
  ShowOnOffState(CheckBox_cam_index_fz_enable, Panel_fz_on_off, c.CurveEnabled != 0);
  EnableCurveControls(c.CurveEnabled != 0);
  const bool ready = CamViewReady;
  CamViewReady = false;
  // The indices are settled first; the three values are then read at those indices, and
  // ConstrainCurve shows both. A cam without a valid range keeps the old values.
  if (ResetCurveRange(c).Valid) {
    for (int i = 0; i < 3; ++i) *CurveValueField(i) = c.EditPoints[*CurveIndexField(i)];
  }
  CamViewReady = ready;
  ConstrainCurve();
}

void TVC2Form_Camx::EnableCurveControls(bool on) {
  AppCamRecord& c = Cam();
  // The start and end rows follow the switch; the middle row is handled below, since only the
  // parabola uses it.
  for (int i : {0, 2}) {
    if (on) {
      CurveIndexEditor[i]->Enable();
      CurveValueEditor[i]->Enable();
    } else {
      CurveIndexEditor[i]->Disable();
      CurveValueEditor[i]->Disable();
    }
  }
  ComboBox_type_curve->Font->Color = on ? clBlack : kGrey;
  const bool inter = on && ComboBox_type_curve->ItemIndex == 2;
  EnableEditorPair(inter, *CurveIndexEditor[1], *CurveValueEditor[1]);
  BitBtn_set_curva->Enabled = on;
  ComboBox_type_curve->Enabled = on;
  if (c.PointCount >= 3) {
    // A negative index would turn into a huge unsigned one, so it is raised to 0. A cam of fewer
    // than three points leaves the chart's range as it was.
    Graph->rangeFirst = static_cast<uint32_t>(std::max(c.CurveStart, 0));
    Graph->rangeLast = static_cast<uint32_t>(std::max(c.CurveEnd, 0));
  }
  Graph->rangeOn = on ? 1 : 0;
  Graph->Redraw();
}

void TVC2Form_Camx::CheckBox_cam_index_fz_enableClick(TObject*) {
  Cam().CurveEnabled = ReadOnOffState(CheckBox_cam_index_fz_enable, Panel_fz_on_off) ? 1 : 0;
  EnableCurveControls(Cam().CurveEnabled != 0);
}

void TVC2Form_Camx::ComboBox_type_curveChange(TObject*) {
  // The middle point counts only for the parabola, and only with the curve tools on.
  const bool inter = ComboBox_type_curve->ItemIndex == 2 && Cam().CurveEnabled;
  EnableEditorPair(inter, *CurveIndexEditor[1], *CurveValueEditor[1]);
}

void TVC2Form_Camx::TabSheet_curveShow(TObject*) {
  if (!CamViewReady) return;
  CamViewReady = false;
  // The indices are fitted first, because the values are then read from EditPoints at those
  // indices; below three points they need not be valid and nothing is read. ConstrainCurve leaves
  // the flag false for the rest.
  ConstrainCurve();
  AppCamRecord& c = Cam();
  if (c.PointCount >= 3)
    for (int i = 0; i < 3; ++i) *CurveValueField(i) = c.EditPoints[*CurveIndexField(i)];
  for (auto& e : CurveIndexEditor) e->ShowValue();
  for (auto& e : CurveValueEditor) e->ShowValue();
  CamViewReady = true;
}

void TVC2Form_Camx::BitBtn_set_curvaClick(TObject*) {
  AppCamRecord& c = Cam();
  // The chart gives out its store as const, but the curve functions take it together with the
  // record as something to write to. The hook carries each new value to the table, where points
  // beyond its rows are skipped.
  CamSampleStore& store = const_cast<CamSampleStore&>(Graph->Store());
  auto hook = [this](int32_t i, uint16_t v) {
    if (GridHasPoint(StringGrid_cam, i)) StringGrid_cam->Cells[1][i + 1] = std::to_wstring(v);
  };
  bool ran = false;
  switch (ComboBox_type_curve->ItemIndex) {
    case 0: ran = CurveLinear(c, store, c.CurveStart, c.CurveEnd, hook); break;
    case 1: ran = CurveCosine(c, store, c.CurveStart, c.CurveEnd, hook); break;
    case 2: ran = CurveParabola(c, store, c.CurveStart, c.CurveInter, c.CurveEnd, hook); break;
    default: break;
  }
  if (!ran) return;
  Graph->ShowAll();
  // The middle point may have been given a new value by the curve, and its field follows. The
  // hooks are off meanwhile, as WriteCurveValue would put that value into SelectedPoint, which may
  // be another point.
  if (c.CurveInter >= 0 && c.CurveInter < c.PointCount && c.EditPoints[c.CurveInter] != c.CurveInterValue) {
    CamViewReady = false;
    c.CurveInterValue = c.EditPoints[c.CurveInter];
    CurveValueEditor[1]->ShowValue();
    CamViewReady = true;
  }
}

void TVC2Form_Camx::SelectCurvePoint(int i, bool moveGrid) {
  AppCamRecord& c = Cam();
  const int32_t x = *CurveIndexField(i);
  if (x < 0 || x >= c.PointCount) return;
  c.SelectedPoint = static_cast<uint16_t>(x);
  Graph->SelectKey(static_cast<uint32_t>(x));
  if (moveGrid && GridHasPoint(StringGrid_cam, x)) {
    // SelectedPoint has already moved, so the grid's own select handler must not run: it would
    // commit the cell of the new point.
    GridSelectActive = false;
    StringGrid_cam->Row = x + 1;
    GridSelectActive = true;
  }
}

void TVC2Form_Camx::RefreshCurveValue(int i) {
  AppCamRecord& c = Cam();
  const int32_t x = *CurveIndexField(i);
  if (x < 0 || x >= c.PointCount) return;
  *CurveValueField(i) = c.EditPoints[x];
  CurveValueEditor[i]->ShowValue();
}

void TVC2Form_Camx::WriteCurveValue(int i) {
  AppCamRecord& c = Cam();
  // The target is the selected point, which ValueMark set to this row's index when the editor was
  // entered. Leaving the editor writes as well, so the same value can be written more than once.
  const uint16_t index = c.SelectedPoint;
  if (index >= c.PointCount) return;
  const uint16_t v = *CurveValueField(i);
  c.EditPoints[index] = v;
  Graph->EditKey(v, index);
  if (GridHasPoint(StringGrid_cam, index)) StringGrid_cam->Cells[1][index + 1] = std::to_wstring(v);
}

// ============================================================ files, import, print

void TVC2Form_Camx::TakeCamDataFrom(TOpenDialog* dialog, bool (*read)(const UnicodeString& path, uint8_t* buffer)) {
  // Shared by the cam file and the text import: read fills a buffer laid out like a cam file, and
  // only then is the working data replaced, so a refused file changes nothing.
  if (!dialog->Execute()) return;
  const UnicodeString path = dialog->FileName;
  // What is no file goes on to the reader, refused with the kind's message.
  if (path.empty() || !PathExists(path)) return;
  std::vector<uint8_t> buffer(kCamFileBytes, 0);
  if (!read(path, buffer.data())) return;
  AppCamRecord& c = Cam();
  // Replaces all the cams, including edits not yet stored; SelectCam then reloads the current one
  // from the new data. The file name is taken only after success.
  std::memcpy(&c.WorkCamData, buffer.data() + kCamFileDataOffset, sizeof c.WorkCamData);
  SelectCam(c.CurrentCam);
  FileName = path;
  RedrawFileCell();
}

void TVC2Form_Camx::BitBtn_openClick(TObject*) { TakeCamDataFrom(OpenDialog_open, &LoadCamFile); }

void TVC2Form_Camx::BitBtn_saveClick(TObject*) {
  SaveDialog_dati_camma->Filter = CamFilesFilter();  // the language may have changed since
  if (!SaveDialog_dati_camma->Execute()) return;
  AppCamRecord& c = Cam();
  // The file is written from WorkCamData, so the current cam's edits have to be put there first.
  StoreCamEdits(c, c.CurrentCam);
  if (!WriteCamFile(SaveDialog_dati_camma->FileName, c.WorkCamData)) {
    CoreMessageBox(Tx(kTxtFileWriteFailed), Attention(), kMbOk | kMbIconWarning);
    return;
  }
  // Saving does not clear CamModified, which tells of a difference from the drive and not from a
  // file.
  CoreMessageBox(UnicodeString(Tx(kTxtSaved)) + L" !", Attention(), kMbOk | kMbIconInformation);
}

void TVC2Form_Camx::BitBtn_B1Click(TObject*) { TakeCamDataFrom(OpenDialog_open_txt, &ImportCamText); }

void TVC2Form_Camx::BitBtn_printClick(TObject*) {
  // Prints the edit buffer, so changes not yet stored or sent appear on paper.
  CamPrintCommand(Graph.get(), Cam().EditPoints, Cam().PointCount, false);
}

void TVC2Form_Camx::BitBtn_previewClick(TObject*) {
  CamPrintCommand(Graph.get(), Cam().EditPoints, Cam().PointCount, true);
}

// ============================================================ the drive

void TVC2Form_Camx::BitBtn_cam_sendClick(TObject*) {
  if (!LinkFlagTest(0, LF0_FW_COMPATIBLE)) {
    // The button is enabled only with a drive; say why nothing is sent.
    CoreMessageBox(Tx(kTxtNoDrive), Attention(), kMbOk | kMbIconWarning);
    return;
  }
  // CamModified is left alone here: the confirmation comes in OnCamSendDone, once the send window
  // reports completion.
  CamPrepareSend(Cam(), &OnCamSendDone);
  if (g_CamLine.ShowSendWindow) g_CamLine.ShowSendWindow(Tx(kTxtSendTitle), Tx(kTxtSendWarning));
}

void TVC2Form_Camx::BitBtn_cam_loadClick(TObject*) {
  if (CoreMessageBox(Tx(kTxtReloadAsk), Attention(), kMbYesNo | kMbIconQuestion) != kIdYes) return;
  AppCamRecord& c = Cam();
  // Takes every cam afresh from the image and drops all edits, cut to the pool as in FormShow.
  c.WorkCamData = CamImageData(ViewIndex);
  ClampCamData(c.WorkCamData);
  // Cleared together with the copy, since TrackCamModified itself never clears the flag.
  c.CamModified = 0;
  RedrawModifiedCell();
  SelectCam(c.CurrentCam);
}

void TVC2Form_Camx::FollowDriveCamData() {
  // Only a live window whose bus is in control follows the drive; otherwise the user may be
  // editing, and new data would overwrite the edits.
  if (ViewIndex != 0 || !CamBusOwnedNow() || !CamReads[0]) return;
  const uint32_t now = GetTickCount();
  // Accepted requests are more than 25 ms apart. The unsigned difference stays right when the tick
  // counter wraps: from 0xFFFFFFF0 to 0x10 it is 32.
  if (now - LastReadTick <= 25) return;
  // Step 0 comes round after the three blocks have had their turn, so the data is taken over
  // between rounds, and the view is rebuilt only when something was taken.
  if (ReadStep == 0 && CamTakeDriveData(Cam()) == CamDriveChange::Taken) SelectCam(Cam().CurrentCam);
  PageObjectRead& r = *CamReads[ReadStep < 3 ? ReadStep : 0];
  // A read belongs to one control source; it is resolved again when that has changed.
  if (!r.ResolvedFor(_VxCm._DrvAfeCm.ControlSource[0])) r.Resolve();
  const bool accepted = DrvReadObject(r.Item(), r.Item()->kind) != 0;
  // Steps run 0, 1, 2, 0. The tick is not moved on when a request is refused, so the next timer
  // call goes on without the 25 ms wait.
  ReadStep = static_cast<uint8_t>(ReadStep < 2 ? ReadStep + 1 : 0);
  if (accepted) LastReadTick = now;
}

void TVC2Form_Camx::TrackCamModified() {
  AppCamRecord& c = Cam();
  if (ViewIndex != 0) {
    // The offline data window learns of the first edit that makes its data
    // differ: its save controls and "Modificato" follow at once.
    if (!g_CamLine.OfflineDriveDataUnmarked || !g_CamLine.OfflineDriveDataUnmarked()) return;
    // The comparison is made only while the offline data is unmarked, which spares it at every
    // later tick.
    if (!CamDataDiffers(c, CamImageData(ViewIndex))) return;
    if (g_CamLine.MarkOfflineDriveDataModified) g_CamLine.MarkOfflineDriveDataModified();
    RedrawModifiedCell();
    return;
  }
  // The live image is compared whatever the link does, so that unsent
  // edits are never lost unseen.
  if (c.CamModified || CamBusOwnedNow()) return;
  if (CamDataDiffers(c, CamImageData(0))) {
    // The flag stays once set, even if the edit is undone by hand; a reload or a new opening
    // resets it.
    c.CamModified = 1;
    RedrawModifiedCell();
  }
}

void TVC2Form_Camx::RedrawModifiedCell() {
  if (Stbar) Stbar->RedrawCell(2);
}

void TVC2Form_Camx::RedrawFileCell() {
  if (Stbar) Stbar->RedrawCell(3);
}

void TVC2Form_Camx::Timer_monitorTimer(TObject*) {
  FollowDriveCamData();
  TrackCamModified();
  ShowAvailablePoints();
  Panel_db1->Caption = std::to_wstring(CamFreePoints(Cam().WorkCamData));
  // The cell editor closed (Enter, Escape or a click elsewhere): its text
  // is committed as Enter would.
  const bool editing = StringGrid_cam->EditorMode();
  // GridEditing holds the state of the previous tick, so the commit happens once, at the change
  // from open to closed.
  if (GridEditing && !editing) CommitGridCell(Cam().SelectedPoint);
  GridEditing = editing;
}

void TVC2Form_Camx::ApplyEditRights(uint16_t rights) {
  // While the bus owns the drive, dragging, the count, the table, the curve tools and the open,
  // send and reload buttons are locked; saving, printing and the choice of cam are not touched
  // here.
  const bool busOwned = CamBusOwned(ViewIndex, rights, _VxCm.BusControlState);
  AppCamRecord& c = Cam();
  TGridOptions options = StringGrid_cam->Options();
  if (busOwned) {
    Graph->pointsDraggable = 0;
    Graph->Redraw();
    CountEditor->Disable();
    Panel_count_str->Font->Color = kNavy;
    CountEditor->Memo->Font->Color = kGrey;
    BitBtn_open->Enabled = false;
    BitBtn_cam_send->Enabled = false;
    BitBtn_cam_load->Enabled = false;
    CheckBox_cam_index_fz_enable->Enabled = false;
    // CurveEnabled itself is kept, so the unlocked branch can bring the curve controls back as
    // they were.
    EnableCurveControls(false);
    StringGrid_cam->Enabled = false;
    StringGrid_cam->Font->Color = kGrey;
    // The option set is read, changed and assigned back as a whole; >> takes a member out and <<
    // puts one in.
    options >> goEditing;
    StringGrid_cam->Options = options;
    StringGrid_cam->Invalidate();
    return;
  }
  Graph->pointsDraggable = 1;
  Graph->Redraw();
  CountEditor->Enable();
  Panel_count_str->Font->Color = clBlack;
  BitBtn_open->Enabled = true;
  BitBtn_cam_load->Enabled = true;
  // Sending needs the live view, bit 0 set and bit 1 clear: rights of 1 enable the button, 0 and 3
  // do not.
  const bool live = ViewIndex == 0 && (rights & 0x01);
  BitBtn_cam_send->Enabled = live && !(rights & 0x02);
  CheckBox_cam_index_fz_enable->Enabled = true;
  EnableCurveControls(c.CurveEnabled != 0);
  StringGrid_cam->Enabled = true;
  StringGrid_cam->Font->Color = clBlack;
  options << goEditing;
  StringGrid_cam->Options = options;
  StringGrid_cam->Invalidate();
}

// ============================================================ the frame's entries

void Vc2ShowCamEditor(uint16_t cam) {
  // One editor at a time. The cam number is stored before the window is made, because FormShow
  // reads it from there.
  if (VC2Form_Camx) return;
  _VC2.CamEditorCam = cam < kCamCount ? cam : 0;
  auto* f = new TVC2Form_Camx(Application);
  // Blocks until the window closes. Deleting it clears VC2Form_Camx, without which the next call
  // would return at once.
  f->ShowModal();
  delete f;
}

void Vc2ApplyCamEditRights(uint16_t rights) {
  // Without an open window nothing is done; FormShow reads the rights itself when one opens.
  if (TVC2Form_Camx* w = VC2Form_Camx) w->ApplyEditRights(rights);
}
