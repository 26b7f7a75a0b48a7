// The oscilloscope window: construction, channel panels, commands, the UI
// tick (chart feed and monitor), trigger page, indicators and texts.
#include "scope/Oscx/Oscx.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

#include "core/CountsUnit.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/Settings.h"
#include "core/Utx.h"
#include "core/forms/MainFrameParts.h"
#include "core/forms/Oscx_set_print.h"
#include "core/forms/WindowParts.h"
#include "core/forms/Stbar.h"
#include "links/Debugx.h"
#include "platform/sys/Tick.h"
#include "scope/Diagramx/Diagramx.h"
#include "scope/Oscx/OscxParts.h"
#include "scope/core/Fz_cmp.h"
#include "scope/core/OscCapture.h"
#include "scope/core/OscLine.h"
#include "scope/core/OscSignals.h"

// Drives the oscilloscope window around one 20 ms timer: a tick hands the captured samples to the
// chart through WindowView, then brings buttons and indicators in line with the link and the run
// state. The controls write straight into the live configuration in _OscxVar, and the handlers
// then carry the change to the chart views, the number editors and the small trigger drawings.
// Trigger and blink state lives in g_OscCapture, shared with the capture engine. The constructor
// builds the controls, the chart and the editors; showing the window then fills the lists before
// it selects entries in them. Closing stops the timers before it frees the editors and the chart
// their handlers use.
TForm_Oscx* Form_Oscx = nullptr;
// May stay null: the Open command and a dropped file test it and show the "not available" message
// instead.
void (*g_OscOpenCaptureViewer)(const UnicodeString& path) = nullptr;
void (*g_OscOpenTuningWindow)() = nullptr;
// Entry points into the tool windows. A hook may be left unset, so the calls here test it first; a
// new call must do the same.
OscToolWindowHooks g_OscToolWindows;

namespace {

using namespace oscxparts;

// TColor holds its bytes as blue, green, red from the top, so 0x800000 is a dark blue and not a
// dark red.
constexpr TColor kGrey = 0x808080;
constexpr TColor kSilver = 0xC0C0C0;
constexpr TColor kLightGrey = 0xE3DBC4;
constexpr TColor kNavy = 0x800000;
constexpr uint32_t kTickMs = 20;   // one UI tick drains the ring and runs the monitor
constexpr uint32_t kFftGapMs = 200;  // at most five spectra a second while streaming
// Half of a blink: the phase bit flips on the first tick more than 500 ms after the last flip, so
// a full on-off cycle takes a little over a second.
constexpr uint32_t kBlinkMs = 500;

// ---- texts (Italian, English, French, Chinese)
const LangText4 kTxtCommands = {{L"Comandi", L"Commands", L"Commandes", L"命令"}};
const LangText4 kTxtPidMenu = {{L"Regolatori PID", L"PID Regulators", L"Régulateurs PID", L"PID调节器"}};
const LangText4 kTxtClear = {{L"Cancella Grafico", L"Cancel Graphic", L"Effacer le graphique", L"清除图形"}};
const LangText4 kTxtRetrigger = {{L"Riabilita Trigger", L"Restart Trigger", L"Réarmer le trigger", L"重新触发"}};
const LangText4 kTxtForce = {{L"Forza Trigger", L"Force Trigger", L"Forcer le trigger", L"强制触发"}};
const LangText4 kTxtSettings = {{L"Impostazioni", L"Setting", L"Réglages", L"设置"}};
const LangText4 kTxtSetChannels = {{L"Imposta Canali", L"Setting Channels", L"Réglage des canaux", L"设置通道"}};
const LangText4 kTxtDefaults = {{L"Ripristina dati default", L"Restore default data",
                                 L"Rétablir les données par défaut", L"恢复默认数据"}};
const LangText4 kTxtStartHint = {{L"Start Acquisizione", L"Start Sampling", L"Démarrer l'acquisition", L"开始采样"}};
const LangText4 kTxtStopHint = {{L"stop Acquisizione", L"stop Sampling", L"arrêter l'acquisition", L"停止采样"}};
const LangText4 kTxtTimeHint = {{L"Tempo Campionamento", L"Sampling Time", L"Temps d'échantillonnage", L"采样时间"}};
const LangText4 kTxtTrigger = {{L"Trigger", L"Trigger", L"Trigger", L"触发"}};
const LangText4 kTxtType = {{L"Tipo", L"Type", L"Type", L"类型"}};
const LangText4 kTxtSlope = {{L"Pendenza", L"Slope", L"Pente", L"斜率"}};
const LangText4 kTxtDynamic = {{L"Abilita Dinamico", L"Enable Dynamic", L"Activer dynamique", L"启用动态"}};
const LangText4 kTxtShowTrigger = {{L"Mostra Trigger", L"Show Trigger", L"Afficher le trigger", L"显示触发"}};
const LangText4 kTxtAxisY = {{L"Asse Y", L"Axis Y", L"Axe Y", L"Y轴"}};
const LangText4 kTxtAxisX = {{L"Asse X", L"Axis X", L"Axe X", L"X轴"}};
const LangText4 kTxtFalling = {{L"Discesa", L"Falling", L"Descendante", L"下降"}};
const LangText4 kTxtRising = {{L"Salita", L"Rising", L"Montante", L"上升"}};
const LangText4 kTxtOn = {{L"On", L"On", L"On", L"开"}};
const LangText4 kTxtOff = {{L"Off", L"Off", L"Off", L"关"}};
const LangText4 kTxtOverflowAsk = {{L"Buffer Overflow! Riprendi Campionamento?", L"Buffer Overflow! Restart Sampling?",
                                    L"Débordement du tampon ! Reprendre l'échantillonnage ?", L"缓冲区溢出！重新开始采样？"}};
const LangText4 kTxtConfiguration = {{L"Configurazione", L"Configuration", L"Configuration", L"配置"}};
const LangText4 kTxtBufferData = {{L"Dati buffer", L"Buffer data", L"Données tampon", L"缓冲数据"}};

// Returns a reference to the one shared record. New configurations are copied into it as a whole
// and it is not replaced by another object, because the number editors hold pointers to its fields
// from construction on.
OscChannelConfig& Live() { return _OscxVar.LiveConfig; }
OscFftConfig& LiveFft() { return _OscxVar.LiveFft; }

// The chart as the capture engine sees it.
class WindowView : public OscCaptureView {
 public:
  // A view is built on the stack for one operation, so its redraw wish starts as false each time
  // and does not carry over to the next tick.
  explicit WindowView(TForm_Oscx& w) : w_(w) {}
  void Reset() override {
    if (Chart()) Chart()->TimeView->Reset();
  }
  void Add(const OscSample& s) override {
    if (Chart()) Chart()->TimeView->AddSample(s);
  }
  // Drawn once when the tick's feeding is done (ChartTick): a trigger
  // scan can ask several times in one tick.
  void Redraw() override { redraw_ = true; }
  // Read by ChartTick after the feed, where the wish is merged with its own reasons to redraw into
  // a single drawing.
  bool RedrawWanted() const { return redraw_; }
  // Also the guard for FftFeed, which uses the chart without testing it: the feed may run only
  // while this returns true.
  bool FftOn() const override { return w_.SpeedButton_FFTx->Down && Chart(); }
  void FftFeed(const OscSample* s, uint32_t n) override {
    // The input is shifted once by the whole batch, before its samples are appended in their
    // order. The samples are stored even when the spectrum itself is held back by the pace, so a
    // later run works on complete input.
    Chart()->ShiftFftInput(n);
    for (uint32_t k = 0; k < n; ++k) Chart()->AppendFftSample(s[k]);
    w_.RunFftPaced(TForm_Oscx::FftWork::Stream);
  }
  void FftFromChart() override { w_.RunFftPaced(TForm_Oscx::FftWork::FromChart); }
  void StateChanged() override {
    // Both displays are drawn at once, the state box in its lit phase, so a change of state does
    // not wait for the next blink to become visible.
    if (w_.Stbar) w_.Stbar->Redraw();
    w_.DrawCaptureState(true);
  }

 private:
  // Folds the two unusable cases, no chart and an inert chart, into null, so the methods above
  // need a single test.
  Diagramx* Chart() const { return w_.Chart && !w_.Chart->Inert() ? w_.Chart : nullptr; }
  TForm_Oscx& w_;
  bool redraw_ = false;
};

// Assigns only on a real change. MonitorButtons calls this for the same controls fifty times a
// second, and an unconditional assignment could make them repaint at that rate.
void Turn(TControl* c, bool on) {
  if (c->Enabled != on) c->Enabled = on;
}
void Turn(TMenuItem* m, bool on) {
  if (m->Enabled != on) m->Enabled = on;
}

// Gives null for an index past the catalogue and also when there is no catalogue yet. Stored
// configurations can carry any index, so the callers must handle null.
const OscSignalDescriptor* Signal(uint16_t index) {
  return index < _OscxVar.CatalogueCount && _OscxVar.Catalogue ? &_OscxVar.Catalogue[index] : nullptr;
}
// Falls back to an empty text when the signal is unknown or has no name in the current language.
UnicodeString SignalName(uint16_t index) {
  const OscSignalDescriptor* s = Signal(index);
  return s && s->Name[UiLang()] ? s->Name[UiLang()] : L"";
}
// The second unit is taken only when the device reports unit variant 1 and the signal has one;
// otherwise the first is used. The text "---" can come back as a unit, and ShowChannel and
// UpdateTriggerLevel treat it as "no unit" in their captions.
UnicodeString SignalUnit(uint16_t index) {
  const OscSignalDescriptor* s = Signal(index);
  if (!s) return L"";
  const wchar_t* u = LocalUnit(DevUnitVariant() == 1 && s->Unit2 ? s->Unit2 : s->Unit);
  return u ? u : L"";
}

// ---- status bar cells
const LangText4 kTxtBufferOk = {{L"Buffer Ok", L"Buffer Ok", L"Buffer Ok", L"缓冲正常"}};

// x is a reference: the painters pass the same variable for one piece after another, so the texts
// follow each other on the line. The qualified call is needed because this overload hides the
// five-argument one of oscxparts.
void CellText(TCanvas* cv, int& x, int y, const UnicodeString& t, TColor colour, bool bold) {
  cv->Font->Style = bold ? TFontStyles() << fsBold : TFontStyles();
  oscxparts::CellText(cv, x, y, t, colour);
}

// Shows one of three states: no link, buffer in order with a green lamp, or overflow in red.
// During an overflow the dark half of the blink matches no branch, so neither text nor lamp colour
// is drawn and the cell flashes.
void PaintBufferCell(TImage* image, StbarCell** cells, uint16_t index) {
  const StbarCell& c = *cells[index];
  TCanvas* cv = BeginCell(image, c);
  int x = c.x + 4;
  const int y = c.y + 2;
  CellText(cv, x, y, L"CMP: ", clBlack, true);
  TColor lamp = clBtnFace;
  if (!DevLinkReady()) {
    CellText(cv, x, y, L"Buffer --", clBlack, false);
  } else if (!OscDriveOverflow()) {
    CellText(cv, x, y, Tx(kTxtBufferOk), clBlue, false);
    lamp = 0x00FF00;
  } else if (g_OscCapture.BlinkFlags & 1) {
    CellText(cv, x, y, L"Buffer-OverFlow", clRed, false);
    lamp = clRed;
  }
  cv->Pen->Color = clGray;
  cv->Brush->Color = lamp;
  // Places a 9 x 9 square at the right end, centred in height. With x 0 and width 160, right is
  // 156 and the square spans 147 to 156.
  const int right = c.x + c.width - 4, mid = c.y + c.height / 2;
  cv->Rectangle(right - 9, mid - 5, right, mid + 4);
  // In the dark phase of an overflow the last text drawn was the bold label, so the style has to
  // be put back here for whatever is painted next.
  cv->Font->Style = TFontStyles();
}
void PaintSampleTimeCell(TImage* image, StbarCell** cells, uint16_t index) {
  const StbarCell& c = *cells[index];
  TCanvas* cv = BeginCell(image, c);
  const OscTimeBase tb = OscTimeBaseTable(OscCurrentLine().TimeBaseLine);
  // An index past the table of the line in use shows entry 0, the same fallback FormShow uses for
  // the selection of the time box.
  const uint16_t i = Live().SampleTimeIndex < tb.Count ? Live().SampleTimeIndex : 0;
  int x = c.x + 4;
  CellText(cv, x, c.y + 2, L"Tc: ", clBlack, false);
  CellText(cv, x, c.y + 2, Utf16FieldToWide(tb.Entries[i].Value, 10), clBlue, false);
  CellText(cv, x, c.y + 2, L" " + Utf16FieldToWide(tb.Entries[i].Unit, 5), clBlack, false);
}
// The second to last value is the cell width and the last its painter; the cells without a painter
// have null there.
StbarCell g_cell0{0, 0, 0, 95, nullptr}, g_cell1{0, 0, 0, 90, nullptr}, g_cell2{0, 0, 0, 160, &PaintBufferCell},
    g_cell3{0, 0, 0, 72, &PaintSampleTimeCell}, g_cell4{0, 0, 0, 85, nullptr};
// The list is passed without a length, so the closing null must stay last when a cell is added.
StbarCell* g_cells[] = {&g_cell0, &g_cell1, &g_cell2, &g_cell3, &g_cell4, nullptr};

// ---- scale editor callbacks (one family; the window is the single instance)
void ScaleEdited(int slot) {
  // Form_Oscx is assigned only after the constructor has returned, so an editor that reports
  // during construction finds no window here and nothing half built is touched.
  TForm_Oscx* w = Form_Oscx;
  if (!w || !w->Chart || w->Chart->Inert()) return;
  // Slots run in max/min pairs: 0 to 7 for the four channels, 8 to 11 for the two FFT traces. Slot
  // 5 gives channel index 2 and its minimum; slot 10 gives (10 - 8) / 2 = 1, the maximum of the
  // second trace. The constructor picks the callbacks by the same numbering.
  const bool fft = slot >= 8;
  const int ch = fft ? (slot - 8) / 2 : slot / 2;
  const bool isMax = slot % 2 == 0;
  if (fft) {
    OscFftRecord& r = LiveFft().Trace[ch];
    // The limits of the two editors depend on each other, so both are set after either was edited:
    // the maximum must stay at least 1 above the minimum. With a minimum of -50 the maximum can go
    // down to -49. Adding 1.0 makes the sum a double, so the ends of the 32-bit range do not
    // overflow.
    w->FftEditors[ch * 2]->SetLimits(2147483647.0, r.ScaleMin + 1.0);
    w->FftEditors[ch * 2 + 1]->SetLimits(r.ScaleMax - 1.0, -2147483648.0);
    // FFT scales are stored in tenths, so a stored 125 is drawn as 12.5. ShowConfig converts them
    // the same way.
    DgrmxChannel& v = w->Chart->FftView->Channels[ch];
    (isMax ? v.FixedMax : v.FixedMin) = (isMax ? r.ScaleMax : r.ScaleMin) / 10.0;
    w->Chart->FftView->Unzoom();
  } else {
    OscChannelRecord& r = Live().Channel[ch];
    w->ScaleEditors[ch * 2]->SetLimits(2147483647.0, r.ScaleMin + 1.0);
    w->ScaleEditors[ch * 2 + 1]->SetLimits(r.ScaleMax - 1.0, -2147483648.0);
    // Channel scales are integers with an implied number of decimals: 1500 with 2 decimals is
    // drawn as 15. The divisor follows the record, since it changes with the signal chosen.
    DgrmxChannel& v = w->Chart->TimeView->Channels[ch];
    (isMax ? v.FixedMax : v.FixedMin) = (isMax ? r.ScaleMax : r.ScaleMin) / Pow10(r.Decimals);
    w->Chart->TimeView->Unzoom();
  }
}
// Holds one callback per slot, since the editor's callback receives no slot number of its own. The
// index into it must match the numbering that ScaleEdited decodes.
const auto& kScaleSend = OscScaleSends<&ScaleEdited>::Table;

// The trigger range has its own maximum and minimum, coupled like a scale pair. The level is
// stored as a fraction of a range, so its displayed value is worked out again after the range has
// moved.
void TriggerRangeSend(const void*) {
  TForm_Oscx* w = Form_Oscx;
  if (!w) return;
  OscChannelConfig& c = Live();
  w->TriggerMaxEditor->SetLimits(2147483647.0, c.TriggerMin + 1.0);
  w->TriggerMinEditor->SetLimits(c.TriggerMax - 1.0, -2147483648.0);
  if (w->Chart && !w->Chart->Inert()) w->Chart->TimeView->Redraw();
  w->UpdateTriggerLevel();
}
// The editor works on a whole number from 0 to 1000, the configuration on a fraction: 250 becomes
// 0.25. The drawing then reads the fraction, moves the marker and writes the per mille value back.
void TimePosSend(const void*) {
  TForm_Oscx* w = Form_Oscx;
  if (!w) return;
  Live().TriggerPosition = w->TimePosPermille / 1000.0f;
  w->RedrawTimeSet();
}
// Counterpart of TimePosSend for the level: the fraction is stored first, because both calls below
// read it from the configuration.
void LevelSend(const void*) {
  TForm_Oscx* w = Form_Oscx;
  if (!w) return;
  Live().TriggerLevel = w->LevelPermille / 1000.0f;
  w->DrawLevelScale();
  w->UpdateTriggerLevel();
}
void BufferSend(const void*) {
  TForm_Oscx* w = Form_Oscx;
  if (!w) return;
  w->ScrollBar_time_data_set->Position = Live().DisplayedBuffer;  // runs the bar's handler
  // Run directly as well, so the caption, the view and the time drawing follow the new length
  // whether or not the bar took the assignment as a change.
  w->ScrollBar_time_data_setChange(nullptr);
}

// All four edges count as inside, so a click on the right or bottom border line still takes hold
// of a handle.
bool InRect(const TRect& r, int x, int y) { return x >= r.Left && x <= r.Right && y >= r.Top && y <= r.Bottom; }

// A cursor box of a view clicked: the RMS box usable with the span cursors,
// the view (when drawn) showing what the boxes say, the readouts on or off.
void CursorBoxClicked(const OscViewCursors& c, Dgrmx* v) {
  c.rms->Enabled = c.span->Checked;
  if (v) {
    v->ShowLevelCursors = c.level->Checked;
    v->ShowTimeCursors = c.span->Checked;
    // A disabled RMS box keeps its tick. Testing both boxes hides the RMS values while the span
    // cursors are off and brings them back when they return.
    v->ShowRms = c.span->Checked && c.rms->Checked;
    v->Redraw();
  }
  OscShowLevelReadouts(c);
  OscShowSpanReadouts(c);
  OscShowRmsReadouts(c);
}

}  // namespace

// ============================================================ construction

TForm_Oscx::TForm_Oscx(TComponent* AOwner) : TForm(AOwner) {
  // Parents are created before the controls placed in them, and the chart, status bar and editors
  // come last, because they need their panels. The controls are filled and matched to the
  // configuration only in FormShow.
  Name = L"Form_Oscx";
  ClientWidth = 1031;
  ClientHeight = 786;
  Position = poScreenCenter;
  Font->Name = L"Tahoma";

  // Status panel at the bottom.
  Panel141 = NewPanel(this, this, 0, 760, 1031, 26);
  Panel141->Align = alBottom;
  Image_stato_cmp = NewImage(this, Panel141, 0, 1, 60, 24);
  Image_stato_cmp->Align = alRight;
  Image_buf_cmp = NewImage(this, Panel141, 0, 1, 90, 24);
  Image_buf_cmp->Align = alRight;
  Image_trigger_state = NewImage(this, Panel141, 0, 1, 160, 24);
  Image_trigger_state->Align = alRight;
  // Each is drawn whole over its own white picture: a change of one shows
  // that image alone, not the panel and window beneath it too.
  for (TImage* image : {Image_stato_cmp, Image_buf_cmp, Image_trigger_state}) image->Opaque = true;
  PanelOscxStb = NewPanel(this, Panel141, 0, 0, 600, 26);
  PanelOscxStb->Align = alClient;
  PanelOscxStb->BevelOuter = bvNone;

  // Command bar.
  ToolBar_uno = NewPanel(this, this, 0, 0, 1031, 30);
  ToolBar_uno->Align = alTop;
  ToolBar_uno->BevelOuter = bvNone;
  // Running left edge of the command bar; each button is placed at x and moves it by its width
  // plus 2. Open stands at 2, Save at 54 and Start at 106.
  int x = 2;
  auto btn = [&](const wchar_t* caption, int w) {
    TBitBtn* b = NewButton(this, ToolBar_uno, x, w, caption);
    x += w + 2;
    return b;
  };
  BitBtn_open = btn(L"Open", 50);
  BitBtn_save = btn(L"Save", 50);
  BitBtn_cmp_start = btn(L"Start", 55);
  BitBtn_cmp_stop = btn(L"Stop", 55);
  BitBtn_retrigger = btn(L"ReTrig", 55);
  BitBtn_forza_trigger = btn(L"Force", 55);
  BitBtn_clear = btn(L"Clear", 50);
  BitBtn_unzoom = btn(L"UnZoom", 60);
  Panel_time_cmp = NewPanel(this, ToolBar_uno, x, 2, 100, 26);
  Panel_time_cmp->BevelOuter = bvNone;
  ComboBox_time_cmp = NewCombo(this, Panel_time_cmp, 0, 2, 100);
  x += 102;
  BitBtn_PID = btn(L"PID", 50);
  BitBtn_pos_test = btn(L"Test", 50);
  BitBtn_print = btn(L"Print", 50);
  BitBtn_preview = btn(L"Preview", 60);
  BitBtn_Terminal = btn(L"Terminal", 60);
  // Provisional places: LayoutCommandBar moves both axis panels once their captions, and so their
  // widths, are known.
  Panel_left_axis = NewPanel(this, ToolBar_uno, x, 2, 120, 26);
  ComboBox_index_asse_y_left = NewCombo(this, Panel_left_axis, 60, 2, 58);
  Panel_right_axis = NewPanel(this, ToolBar_uno, x + 122, 2, 120, 26);
  ComboBox_index_asse_y_right = NewCombo(this, Panel_right_axis, 60, 2, 58);

  // Channel panels.
  ToolBar_due = NewPanel(this, this, 0, 30, 1031, 30);
  ToolBar_due->Align = alTop;
  ToolBar_due->BevelOuter = bvNone;
  for (int c = 0; c < 4; ++c) {
    // The panels step by 257 pixels, 2, 259, 516 and 773, and the last ends at 1028, inside the
    // 1031 of the window.
    Panel_CH[c] = NewPanel(this, ToolBar_due, 2 + c * 257, 1, 255, 28);
    SpeedButton_CH[c] = PlacedControl<TSpeedButton>(this, Panel_CH[c], 2, 2, 40, 24);
    // A group index of its own together with AllowAllUp turns each button into an independent
    // toggle; buttons sharing an index would release one another. The FFT buttons use 20 to 22 for
    // the same reason.
    SpeedButton_CH[c]->GroupIndex = 10 + c;
    SpeedButton_CH[c]->AllowAllUp = true;
    SpeedButton_CH[c]->Caption = L"CH" + std::to_wstring(c + 1) + L" ";
    SpeedButton_CH[c]->ShowHint = true;
    // The channel number is captured by value, because the handler lives on long after the loop
    // variable is gone.
    SpeedButton_CH[c]->OnClick = [this, c](TObject*) { SpeedButton_CHClick(c); };
    Shape_color_CH[c] = NewShape(this, Panel_CH[c], 44, 6, 14, 16);
    ComboBox_CH[c] = NewCombo(this, Panel_CH[c], 60, 3, 160);
    // Needed for OnDrawItem to be called at all; with the plain style the box would draw its own
    // texts.
    ComboBox_CH[c]->Style = csOwnerDrawFixed;
    ComboBox_CH[c]->OnDrawItem = [](TWinControl* box, int i, const TRect& r, TOwnerDrawState st) {
      OscDrawSignalItem(static_cast<TComboBox*>(box), i, r, st);
    };
    ComboBox_CH[c]->DropDownCount = 24;
    ComboBox_CH[c]->OnChange = [this, c](TObject*) { ComboBox_CHChange(c); };
    SpeedButton_color_CH[c] = PlacedControl<TSpeedButton>(this, Panel_CH[c], 224, 2, 28, 24);
    SpeedButton_color_CH[c]->Caption = L"...";
    SpeedButton_color_CH[c]->ShowHint = true;
    SpeedButton_color_CH[c]->OnClick = [this, c](TObject*) { SpeedButton_scala_colorClick(c); };
  }

  // Pages at the right, the chart in the rest.
  PageControl_scope = PlacedControl<TPageControl>(this, this, 731, 60, 300, 700);
  PageControl_scope->Align = alRight;
  auto sheet = [&](const wchar_t* name) {
    return NewSheet(this, PageControl_scope, true, nullptr, name);
  };
  TabSheet_cursori = sheet(L"TabSheet_cursori");
  TabSheet_scala = sheet(L"TabSheet_scala");
  TabSheet_trigger = sheet(L"TabSheet_trigger");
  TabSheet1 = sheet(L"TabSheet1");

  // Cursor page: the time view's group, then the FFT view's, each with its
  // three boxes, each trace's name and readouts (62 pixels apiece) and the
  // span's name and readouts.
  const auto boxes = [this](int t, TCheckBox*& level, TCheckBox*& span, TCheckBox*& rms,
                            void (TForm_Oscx::*click)(TObject*)) {
    // The member pointers come in as references and are assigned here, so one helper builds the
    // boxes of both views. All three boxes get the same handler, which looks at the whole group
    // again on any click.
    level = NewCheck(this, TabSheet_cursori, 4, t, 140);
    span = NewCheck(this, TabSheet_cursori, 4, t + 20, 140);
    rms = NewCheck(this, TabSheet_cursori, 150, t + 20, 140);
    for (TCheckBox* cb : {level, span, rms}) cb->OnClick = Bind(this, click);
  };
  const auto traceRows = [this](int t, TPanel*& name, TPanel*& y1, TPanel*& y2, TPanel*& dy, TPanel*& rms,
                                TPanel*& md) {
    name = NewPanel(this, TabSheet_cursori, 16, t, 270, 18);
    y1 = NewPanel(this, TabSheet_cursori, 4, t + 20, 90, 18);
    y2 = NewPanel(this, TabSheet_cursori, 96, t + 20, 90, 18);
    dy = NewPanel(this, TabSheet_cursori, 188, t + 20, 98, 18);
    rms = NewPanel(this, TabSheet_cursori, 4, t + 40, 140, 18);
    md = NewPanel(this, TabSheet_cursori, 146, t + 40, 140, 18);
  };
  const auto spanRow = [this](int t, TPanel*& name, TPanel*& at1, TPanel*& at2, TPanel*& distance) {
    name = NewPanel(this, TabSheet_cursori, 4, t, 282, 18);
    at1 = NewPanel(this, TabSheet_cursori, 4, t + 20, 90, 18);
    at2 = NewPanel(this, TabSheet_cursori, 96, t + 20, 90, 18);
    distance = NewPanel(this, TabSheet_cursori, 188, t + 20, 98, 18);
  };
  boxes(4, CheckBox_cursor_asseY, CheckBox_cursor_asseT, CheckBox_rms, &TForm_Oscx::CheckBox_cursorClick);
  for (int c = 0; c < 4; ++c) {
    // Rows start at 46, 108, 170 and 232. A row takes 58 of its 62 pixels, so the last ends at
    // 290, just above the span row at 296.
    const int t = 46 + c * 62;
    Shape_cursor[c] = NewShape(this, TabSheet_cursori, 4, t + 3, 10, 12);
    traceRows(t, Panel_cursor_nome[c], Panel_cursor_y1[c], Panel_cursor_y2[c], Panel_cursor_dy[c], Panel_cursor_rms[c],
              Panel_cursor_md[c]);
  }
  spanRow(296, Panel_cursor_time_nome, Panel_cursor_time_t1, Panel_cursor_time_t2, Panel_cursor_time_dt);
  boxes(344, CheckBox_fft_cursor_asseY, CheckBox_fft_cursor_asseF, CheckBox_fft_rms, &TForm_Oscx::CheckBox_fftClick);
  for (int f = 0; f < 2; ++f)
    traceRows(386 + f * 62, Panel_fft_cursor_nome[f], Panel_fft_cursor_y1[f], Panel_fft_cursor_y2[f],
              Panel_fft_cursor_dy[f], Panel_fft_cursor_rms[f], Panel_fft_cursor_md[f]);
  spanRow(512, Panel_cursor_freq_nome, Panel_fft_cursor_freq_f1, Panel_fft_cursor_freq_f2, Panel_fft_cursor_freq_df);

  // Scale page: four channels and the two FFT traces.
  for (int s = 0; s < 6; ++s) {
    // Rows 0 to 3 belong to the channels, 4 and 5 to the FFT traces. The same numbering is used by
    // the scale combos, the language texts and ShowConfig. A row takes 92 of its 100 pixels.
    const int t = 4 + s * 100;
    Shape_scala[s] = NewShape(this, TabSheet_scala, 4, t + 3, 10, 12);
    Panel_scala_nome[s] = NewPanel(this, TabSheet_scala, 16, t, 200, 18);
    ComboBox_scala_aut_fix[s] = NewCombo(this, TabSheet_scala, 220, t, 66);
    ComboBox_scala_aut_fix[s]->OnChange = [this, s](TObject*) { ComboBox_scala_aut_fixChange(s); };
    FlowPanel_scala_max[s] = NewPanel(this, TabSheet_scala, 4, t + 22, 282, 34, L"");
    FlowPanel_scala_min[s] = NewPanel(this, TabSheet_scala, 4, t + 58, 282, 34, L"");
  }

  // Trigger page.
  Panel_trigger_type = NewPanel(this, TabSheet_trigger, 4, 4, 282, 26);
  ComboBox_trigger_type = NewCombo(this, Panel_trigger_type, 90, 2, 188);
  ComboBox_trigger_type->OnChange = Bind(this, &TForm_Oscx::ComboBox_trigger_typeChange);
  Panel_trigger_pendenza = NewPanel(this, TabSheet_trigger, 4, 32, 282, 26);
  ComboBox_trigger_pendenza = NewCombo(this, Panel_trigger_pendenza, 90, 2, 188);
  ComboBox_trigger_pendenza->OnChange = Bind(this, &TForm_Oscx::ComboBox_trigger_pendenzaChange);
  Panel_trigger_ch = NewPanel(this, TabSheet_trigger, 4, 60, 282, 26);
  ComboBox_trigger_ch = NewCombo(this, Panel_trigger_ch, 90, 2, 188);
  ComboBox_trigger_ch->OnChange = Bind(this, &TForm_Oscx::ComboBox_trigger_chChange);
  CheckBox_trigger_dynamic = NewCheck(this, TabSheet_trigger, 4, 90, 140);
  CheckBox_trigger_dynamic->OnClick = Bind(this, &TForm_Oscx::CheckBox_trigger_dynamicClick);
  CheckBox_trigger_show = NewCheck(this, TabSheet_trigger, 146, 90, 140);
  CheckBox_trigger_show->OnClick = Bind(this, &TForm_Oscx::CheckBox_trigger_showClick);
  GroupBox_trigger_axis_Y = PlacedControl<TGroupBox>(this, TabSheet_trigger, 4, 112, 282, 250);
  Image_trigger_asse_y = NewImage(this, GroupBox_trigger_axis_Y, 8, 18, 60, 224);
  Image_trigger_asse_y->OnMouseDown = Bind(this, &TForm_Oscx::Image_trigger_asse_yMouseDown);
  Image_trigger_asse_y->OnMouseMove = Bind(this, &TForm_Oscx::Image_trigger_asse_yMouseMove);
  Image_trigger_asse_y->OnMouseUp = Bind(this, &TForm_Oscx::Image_trigger_asse_yMouseUp);
  Image_trigger_asse_y->OnMouseLeave = Bind(this, &TForm_Oscx::DragEnd);
  Panel_trig_max = NewPanel(this, GroupBox_trigger_axis_Y, 74, 18, 200, 34, L"");
  Panel_trig_min = NewPanel(this, GroupBox_trigger_axis_Y, 74, 56, 200, 34, L"");
  Panel_set_level = NewPanel(this, GroupBox_trigger_axis_Y, 74, 94, 200, 34, L"");
  Panel_trigger_y_asse_set = NewPanel(this, GroupBox_trigger_axis_Y, 74, 132, 200, 22);
  GroupBox_trigger_axis_X = PlacedControl<TGroupBox>(this, TabSheet_trigger, 4, 366, 282, 200);
  Image_time_set = NewImage(this, GroupBox_trigger_axis_X, 8, 18, 266, 40);
  Image_time_set->OnMouseDown = Bind(this, &TForm_Oscx::Image_time_setMouseDown);
  Image_time_set->OnMouseMove = Bind(this, &TForm_Oscx::Image_time_setMouseMove);
  Image_time_set->OnMouseUp = Bind(this, &TForm_Oscx::Image_time_setMouseUp);
  Image_time_set->OnMouseLeave = Bind(this, &TForm_Oscx::DragEnd);
  Panel_set_time = NewPanel(this, GroupBox_trigger_axis_X, 8, 62, 130, 34, L"");
  Panel_trigger_time_sec = NewPanel(this, GroupBox_trigger_axis_X, 142, 66, 132, 22);
  ScrollBar_time_data_set = PlacedControl<TScrollBar>(this, GroupBox_trigger_axis_X, 8, 102, 266, 18);
  ScrollBar_time_data_set->OnChange = Bind(this, &TForm_Oscx::ScrollBar_time_data_setChange);
  Panel_buffer = NewPanel(this, GroupBox_trigger_axis_X, 8, 124, 130, 34, L"");
  Panel_time_data_set = NewPanel(this, GroupBox_trigger_axis_X, 142, 128, 132, 22);

  // FFT page.
  SpeedButton_FFTx = PlacedControl<TSpeedButton>(this, TabSheet1, 4, 4, 60, 24);
  SpeedButton_FFTx->Caption = L"FFT";
  SpeedButton_FFTx->GroupIndex = 20;
  SpeedButton_FFTx->AllowAllUp = true;
  SpeedButton_FFTx->OnClick = Bind(this, &TForm_Oscx::SpeedButton_FFTxClick);
  // Pointers to the member pointers, so that one loop can create the controls of both traces and
  // store them in separately named members.
  TSpeedButton** fb[2] = {&SpeedButton_FFT0, &SpeedButton_FFT1};
  TSpeedButton** fc[2] = {&SpeedButton_color_FFT0, &SpeedButton_color_FFT1};
  TShape** fs[2] = {&Shape_color_FFT0, &Shape_color_FFT1};
  TPanel** pr[2] = {&Panel_fft0_ch_real, &Panel_fft1_ch_real};
  TPanel** pi[2] = {&Panel_fft0_ch_imgx, &Panel_fft1_ch_imgx};
  TComboBox** cr[2] = {&ComboBox_fft0_ch_real, &ComboBox_fft1_ch_real};
  TComboBox** ci[2] = {&ComboBox_fft0_ch_imgx, &ComboBox_fft1_ch_imgx};
  for (int f = 0; f < 2; ++f) {
    const int t = 36 + f * 100;
    *fb[f] = PlacedControl<TSpeedButton>(this, TabSheet1, 4, t, 60, 24);
    (*fb[f])->Caption = L"FFT" + std::to_wstring(f + 1);
    (*fb[f])->GroupIndex = 21 + f;
    (*fb[f])->AllowAllUp = true;
    (*fb[f])->OnClick = [this, f](TObject*) { SpeedButton_FFTnClick(f); };
    *fs[f] = NewShape(this, TabSheet1, 68, t + 5, 14, 14);
    *fc[f] = PlacedControl<TSpeedButton>(this, TabSheet1, 86, t, 28, 24);
    (*fc[f])->Caption = L"...";
    (*fc[f])->OnClick = [this, f](TObject*) { SpeedButton_color_FFTClick(f); };
    *pr[f] = NewPanel(this, TabSheet1, 4, t + 28, 140, 22);
    *cr[f] = NewCombo(this, TabSheet1, 146, t + 28, 140);
    (*cr[f])->OnChange = Bind(this, &TForm_Oscx::ComboBox_fft_chChange);
    *pi[f] = NewPanel(this, TabSheet1, 4, t + 54, 140, 22);
    *ci[f] = NewCombo(this, TabSheet1, 146, t + 54, 140);
    (*ci[f])->OnChange = Bind(this, &TForm_Oscx::ComboBox_fft_chChange);
  }

  // Hidden debug panel.
  Panel_debug = NewPanel(this, this, 0, 0, 200, 30);
  // Hidden by FormShow; the key handler of this field filters what can be typed.
  Edit_deb1 = PlacedControl<TEdit>(this, Panel_debug, 2, 2, 100, 22);
  Edit_deb1->OnKeyPress = Bind(this, &TForm_Oscx::Edit_deb1KeyPress);

  Panel_graph = NewPanel(this, this, 0, 60, 731, 700);
  Panel_graph->Align = alClient;
  Panel_graph->BevelOuter = bvNone;

  // Menus (each command shares its button's handler).
  MainMenu1 = new TMainMenu(this);
  Menu_File = NewItem(this, MainMenu1->Items);
  Menu_open = NewItem(this, Menu_File, Bind(this, &TForm_Oscx::BitBtn_openClick));
  Menu_Save = NewItem(this, Menu_File, Bind(this, &TForm_Oscx::BitBtn_saveClick));
  Menu_Stampa = NewItem(this, Menu_File, Bind(this, &TForm_Oscx::BitBtn_printClick));
  Menu_AnteprimadiStampa = NewItem(this, Menu_File, Bind(this, &TForm_Oscx::BitBtn_previewClick));
  Menu_Chiudi = NewItem(this, Menu_File, Bind(this, &TForm_Oscx::Menu_ChiudiClick));
  Menu_Comandi = NewItem(this, MainMenu1->Items);
  Menu_cmp_start = NewItem(this, Menu_Comandi, Bind(this, &TForm_Oscx::BitBtn_cmp_startClick));
  Menu_cmp_stop = NewItem(this, Menu_Comandi, Bind(this, &TForm_Oscx::BitBtn_cmp_stopClick));
  Menu_Retrigger = NewItem(this, Menu_Comandi, Bind(this, &TForm_Oscx::BitBtn_retriggerClick));
  Menu_forza_trigger = NewItem(this, Menu_Comandi, Bind(this, &TForm_Oscx::BitBtn_forza_triggerClick));
  Menu_clear = NewItem(this, Menu_Comandi, Bind(this, &TForm_Oscx::BitBtn_clearClick));
  Menu_unzoom = NewItem(this, Menu_Comandi, Bind(this, &TForm_Oscx::BitBtn_unzoomClick));
  Menu_Regolatori = NewItem(this, Menu_Comandi, Bind(this, &TForm_Oscx::BitBtn_PIDClick));
  Menu_Impostazioni = NewItem(this, MainMenu1->Items);
  // Opens the same window as the PID command. What differs is when it can be used: MonitorButtons
  // keeps this entry enabled without a link and disables it during a capture, while the PID entry
  // needs the link.
  Menu_ImpostaCanali = NewItem(this, Menu_Impostazioni, Bind(this, &TForm_Oscx::BitBtn_PIDClick));
  Menu_Set_default = NewItem(this, Menu_Impostazioni, Bind(this, &TForm_Oscx::Menu_Set_defaultClick));
  Menu_Config = NewItem(this, MainMenu1->Items);
  Menu_ConfigSave = NewItem(this, Menu_Config, Bind(this, &TForm_Oscx::Menu_ConfigSaveClick));
  Menu_ConfigLoad = NewItem(this, Menu_Config, Bind(this, &TForm_Oscx::Menu_ConfigLoadClick));
  Menu = MainMenu1;

  BitBtn_open->OnClick = Bind(this, &TForm_Oscx::BitBtn_openClick);
  BitBtn_save->OnClick = Bind(this, &TForm_Oscx::BitBtn_saveClick);
  BitBtn_cmp_start->OnClick = Bind(this, &TForm_Oscx::BitBtn_cmp_startClick);
  BitBtn_cmp_stop->OnClick = Bind(this, &TForm_Oscx::BitBtn_cmp_stopClick);
  BitBtn_retrigger->OnClick = Bind(this, &TForm_Oscx::BitBtn_retriggerClick);
  BitBtn_forza_trigger->OnClick = Bind(this, &TForm_Oscx::BitBtn_forza_triggerClick);
  BitBtn_clear->OnClick = Bind(this, &TForm_Oscx::BitBtn_clearClick);
  BitBtn_unzoom->OnClick = Bind(this, &TForm_Oscx::BitBtn_unzoomClick);
  BitBtn_PID->OnClick = Bind(this, &TForm_Oscx::BitBtn_PIDClick);
  BitBtn_pos_test->OnClick = Bind(this, &TForm_Oscx::BitBtn_pos_testClick);
  BitBtn_Terminal->OnClick = Bind(this, &TForm_Oscx::BitBtn_TerminalClick);
  BitBtn_print->OnClick = Bind(this, &TForm_Oscx::BitBtn_printClick);
  BitBtn_preview->OnClick = Bind(this, &TForm_Oscx::BitBtn_previewClick);
  ComboBox_time_cmp->OnChange = Bind(this, &TForm_Oscx::ComboBox_time_cmpChange);
  ComboBox_index_asse_y_left->OnChange = Bind(this, &TForm_Oscx::ComboBox_axisChange);
  ComboBox_index_asse_y_right->OnChange = Bind(this, &TForm_Oscx::ComboBox_axisChange);

  ColorDialog_signal = new TColorDialog(this);
  SaveDialog_dati = new TSaveDialog(this);
  SaveDialog_dati->Options = TOpenOptions{ofOverwritePrompt, ofNoChangeDir, ofExtensionDifferent, ofPathMustExist};
  OpenDialog_open = new TOpenDialog(this);
  OpenDialog_open->Options = TOpenOptions{ofHideReadOnly, ofFileMustExist, ofEnableSizing};
  Timer_diagramx = new TTimer(this);
  Timer_diagramx->Interval = kTickMs;
  Timer_diagramx->OnTimer = Bind(this, &TForm_Oscx::Timer_diagramxTimer);
  // Created stopped. MonitorIndicators starts it on an overflow, so the question is asked from a
  // timer of its own and not in the middle of the UI tick.
  Timer_buffer_overflow = new TTimer(this, kTickMs, false, Bind(this, &TForm_Oscx::Timer_buffer_overflowTimer));

  OnShow = Bind(this, &TForm_Oscx::FormShow);
  OnClose = Bind(this, &TForm_Oscx::FormClose);
  OnDestroy = Bind(this, &TForm_Oscx::FormDestroy);
  OnDropFiles = Bind(this, &TForm_Oscx::DropFiles);

  // FormCreate: chart, status bar, editors.
  Chart = new Diagramx(Panel_graph, 4, 40002);
  // Other code reaches the chart and the status bar through these shared pointers. FormClose
  // clears them when it frees the objects, and only if they still point at its own.
  _OscxVar.Chart = Chart;
  Stbar = new Stbarx(PanelOscxStb, g_cells, true);
  _OscxVar.OscStbar = Stbar;
  g_OscCapture.StartSent = false;
  OscChannelConfig& c = Live();
  for (int ch = 0; ch < 4; ++ch) {
    // The editors start with the full 32-bit limits and no decimals; BindScaleEditors gives them
    // the decimals and the coupled limits of the channel when the configuration is shown.
    ScaleEditors[ch * 2] = std::make_unique<MemoUpDwx<int32_t>>(
        FlowPanel_scala_max[ch], &c.Channel[ch].ScaleMax, 0, 2147483647.0, -2147483648.0, 0, 120, 0,
        kScaleSend[ch * 2]);
    ScaleEditors[ch * 2 + 1] = std::make_unique<MemoUpDwx<int32_t>>(
        FlowPanel_scala_min[ch], &c.Channel[ch].ScaleMin, 0, 2147483647.0, -2147483648.0, 0, 120, 0,
        kScaleSend[ch * 2 + 1]);
  }
  for (int f = 0; f < 2; ++f) {
    FftEditors[f * 2] = std::make_unique<MemoUpDwx<int32_t>>(FlowPanel_scala_max[4 + f], &LiveFft().Trace[f].ScaleMax,
                                                             0, 2147483647.0, -2147483648.0, 1, 120, 0,
                                                             kScaleSend[8 + f * 2]);
    FftEditors[f * 2 + 1] = std::make_unique<MemoUpDwx<int32_t>>(
        FlowPanel_scala_min[4 + f], &LiveFft().Trace[f].ScaleMin, 0, 2147483647.0, -2147483648.0, 1, 120, 0,
        kScaleSend[9 + f * 2]);
  }
  TriggerMaxEditor = std::make_unique<MemoUpDwx<int32_t>>(Panel_trig_max, &c.TriggerMax, 0, 2147483647.0,
                                                          -2147483648.0, 0, 95, 0, &TriggerRangeSend);
  TriggerMinEditor = std::make_unique<MemoUpDwx<int32_t>>(Panel_trig_min, &c.TriggerMin, 0, 2147483647.0,
                                                          -2147483648.0, 0, 95, 0, &TriggerRangeSend);
  // The record is packed: its fields are copied out before std::clamp
  // takes a reference (here and below).
  TimePosPermille = static_cast<uint16_t>(std::clamp(float{c.TriggerPosition}, 0.0f, 1.0f) * 1000);
  // Clamping comes before the conversion, since a negative or too large value does not fit the
  // unsigned 16-bit type. The fraction is cut, not rounded: 0.25 gives 250.
  LevelPermille = static_cast<uint16_t>(std::clamp(float{c.TriggerLevel}, 0.0f, 1.0f) * 1000);
  TimePosEditor =
      std::make_unique<MemoUpDwx<uint16_t>>(Panel_set_time, &TimePosPermille, 0, 1000.0, 0.0, 1, 50, 0, &TimePosSend);
  LevelEditor =
      std::make_unique<MemoUpDwx<uint16_t>>(Panel_set_level, &LevelPermille, 0, 1000.0, 0.0, 1, 50, 0, &LevelSend);
  BufferEditor = std::make_unique<MemoUpDwx<int32_t>>(Panel_buffer, &c.DisplayedBuffer, 0, 40000.0, 10.0, 0, 95, 0,
                                                      &BufferSend);
}

TForm_Oscx::~TForm_Oscx() {
  // FormClose sets Closing, so the teardown runs once, whether the user closed the window or it is
  // deleted directly. A second run would free the chart and the bar again.
  if (!Closing) {
    // Freed without a close (program end): the chart and the bar go too.
    TCloseAction a = caFree;
    FormClose(this, a);
  }
  // Cleared only when it still names this window: OscxCloseWindow has already cleared it, and by
  // then a new window may have been registered.
  if (Form_Oscx == this) Form_Oscx = nullptr;
}

// ============================================================ show and close

void TForm_Oscx::FormShow(TObject*) {
  // Order matters here: the time and channel lists are filled before ShowConfig selects entries in
  // them, and the language texts are set before it as well, because they rebuild the lists of the
  // scale and trigger boxes.
  Panel_debug->Visible = false;
  LayoutCommandBar();
  ComboBox_time_cmp->Items->Clear();
  const OscTimeBase tb = OscTimeBaseTable(OscCurrentLine().TimeBaseLine);
  for (uint16_t i = 0; i < tb.Count; ++i)
    ComboBox_time_cmp->Items->Add(OscTimeBaseText(OscCurrentLine().TimeBaseLine, i));
  ComboBox_time_cmp->ItemIndex = Live().SampleTimeIndex < tb.Count ? Live().SampleTimeIndex : 0;
  OscRefreshSignalScales(Live());
  PageControl_scope->ActivePageIndex = 0;
  SetLanguageTexts();
  for (int c = 0; c < 4; ++c) {
    ComboBox_CH[c]->Items->Clear();
    for (uint16_t i = 0; i < _OscxVar.CatalogueCount; ++i) ComboBox_CH[c]->Items->Add(OscSignalItemText(i));
  }
  ShowConfig();
  if (Chart && !Chart->Inert()) {
    OscBindChartReadouts(*this, *Chart);
  }
  // Called without a sender to bring the views and the readouts in line with the boxes as they
  // stand, without a click.
  CheckBox_cursorClick(nullptr);
  CheckBox_fftClick(nullptr);
  // Two values no drawing leaves behind (states are 0 to 2, the bar key is never negative), so the
  // next tick draws both indicators whatever they showed before.
  RunImageState = 255;
  ReplyLengthShown = -1;
  DrawCaptureState(true);
}

// Places the right part of the command bar from left to right, starting after the sampling time
// box. It runs on showing and again at the end of SetLanguageTexts, because the axis captions
// change width with the language.
void TForm_Oscx::LayoutCommandBar() {
  // A line without tuning has no positioning test either: print and preview move left.
  const bool tuning = OscCurrentLine().Tuning != nullptr;
  BitBtn_PID->Visible = tuning;
  BitBtn_pos_test->Visible = tuning;
  // The time panel at 448, 100 wide, gives 550. With tuning, PID stands at 550, Test at 602 and
  // Print at 654; without it Print itself takes 550.
  int x = Panel_time_cmp->Left + Panel_time_cmp->Width + 2;
  if (tuning) {
    BitBtn_PID->Left = x;
    x += BitBtn_PID->Width + 2;
    BitBtn_pos_test->Left = x;
    x += BitBtn_pos_test->Width + 2;
  }
  BitBtn_print->Left = x;
  x += BitBtn_print->Width + 2;
  BitBtn_preview->Left = x;
  x += BitBtn_preview->Width + 2;
  BitBtn_Terminal->Left = x;
  x += BitBtn_Terminal->Width + 2;
  // Each axis panel: its caption at the left, the channel combo right after
  // it (a centred caption went under the combo).
  for (auto [panel, combo] : {std::pair{Panel_left_axis, ComboBox_index_asse_y_left},
                              std::pair{Panel_right_axis, ComboBox_index_asse_y_right}}) {
    panel->Alignment = taLeftJustify;
    // The combo starts 8 pixels after the measured caption and the panel ends 2 pixels after the
    // combo: a 40 pixel caption puts the combo at 48 and makes the panel 102 wide.
    const int label = ScreenTextWidth(*panel->Font, panel->Caption()) + 8;
    combo->SetBounds(label, 2, 52, 22);
    panel->Width = label + 54;
  }
  Panel_left_axis->Left = x;
  Panel_right_axis->Left = x + Panel_left_axis->Width + 2;
  // The window holds its command bar.
  const int right = Panel_right_axis->Left + Panel_right_axis->Width + 2;
  // The window only grows here. A wider one chosen by the user is left alone.
  if (ClientWidth() < right) ClientWidth = right;
}

// Closing is set first so that the destructor, which follows because of caFree, does not repeat
// the teardown. The capture is marked stopped before anything is freed.
void TForm_Oscx::FormClose(TObject*, TCloseAction& Action) {
  Closing = true;
  Action = caFree;
  _OscxVar.CaptureRunning.store(0);
  g_OscCapture.StartSent = false;
  // An active generator is switched off and the control word set to 0 before the window goes,
  // since the commands that govern it go too.
  if (DevWaveGenActive()) {
    DevWaveGenEnable(0);
    DevSetControlWord(0);
  }
  if (g_OscToolWindows.CloseTuningWindow) g_OscToolWindows.CloseTuningWindow();
  if (g_OscToolWindows.ClosePositioningTest) g_OscToolWindows.ClosePositioningTest();
  if (g_OscToolWindows.CloseVc1PositioningTest) g_OscToolWindows.CloseVc1PositioningTest();
  // The timers stop before the editors and the chart are freed, because their handlers use both.
  Timer_diagramx->Enabled = false;
  Timer_buffer_overflow->Enabled = false;
  // Assigning empty arrays destroys the editors here, while the panels they sit in and the records
  // they point to still exist.
  ScaleEditors = {};
  FftEditors = {};
  TriggerMaxEditor.reset();
  TriggerMinEditor.reset();
  TimePosEditor.reset();
  LevelEditor.reset();
  BufferEditor.reset();
  if (_OscxVar.Chart == Chart) _OscxVar.Chart = nullptr;
  delete Chart;
  Chart = nullptr;
  SaveSettings();
  if (_OscxVar.OscStbar == Stbar) _OscxVar.OscStbar = nullptr;
  DeleteStbarx(Stbar);
}

void TForm_Oscx::FormDestroy(TObject*) {
  if (Form_Oscx == this) Form_Oscx = nullptr;
}

void TForm_Oscx::Menu_ChiudiClick(TObject*) { Close(); }

// ============================================================ configuration

void TForm_Oscx::ApplySamplePeriod() {
  if (!Chart || Chart->Inert()) return;
  // The period is looked up from the time base of the line in use, so this must run again after
  // any change of SampleTimeIndex; it does not redraw by itself.
  Chart->SetSamplePeriod(OscSamplePeriod(OscCurrentLine().TimeBaseLine, Live().SampleTimeIndex));
}

// Carries the whole live configuration into the controls and both chart views. The signal indexes
// are validated first, since names, units and box selections below are taken from them. The
// trigger editors are not bound here: OscxApplyConfig does that afterwards.
void TForm_Oscx::ShowConfig() {
  OscChannelConfig& c = Live();
  OscValidateChannelSignals(c);
  ApplySamplePeriod();
  for (TComboBox* cb : {ComboBox_index_asse_y_left, ComboBox_index_asse_y_right}) {
    cb->Items->Clear();
    for (int k = 1; k <= 4; ++k) cb->Items->Add(L"CH" + std::to_wstring(k));
  }
  // The mask keeps a stored number within the four channels: a stored 5 selects item 1, the second
  // channel.
  ComboBox_index_asse_y_left->ItemIndex = c.LeftAxisChannel & 3;
  ComboBox_index_asse_y_right->ItemIndex = c.RightAxisChannel & 3;
  if (Chart && !Chart->Inert()) {
    Chart->TimeView->LeftAxisChannel = c.LeftAxisChannel & 3;
    Chart->TimeView->RightAxisChannel = c.RightAxisChannel & 3;
  }
  for (int ch = 0; ch < 4; ++ch) {
    ShowChannel(ch);
    ComboBox_CH[ch]->ItemIndex = c.Channel[ch].SignalIndex;
  }
  ComboBox_trigger_ch->Items->Clear();
  for (int k = 1; k <= 4; ++k) ComboBox_trigger_ch->Items->Add(L"CH " + std::to_wstring(k));
  LoadTriggerPage();

  // FFT page.
  for (TComboBox* cb : {ComboBox_fft0_ch_real, ComboBox_fft0_ch_imgx, ComboBox_fft1_ch_real, ComboBox_fft1_ch_imgx}) {
    cb->Items->Clear();
    cb->Items->Add(Tx(kTxtNone));
    for (int k = 1; k <= 4; ++k) cb->Items->Add(L"CH" + std::to_wstring(k));
  }
  OscFftConfig& f = LiveFft();
  // Item 0 is "none" and 1 to 4 are the channels, so the remainder by 5 always gives an existing
  // item: a stored 7 selects item 2, the second channel.
  ComboBox_fft0_ch_real->ItemIndex = static_cast<int>(f.Trace[0].RealChannel % 5);
  ComboBox_fft0_ch_imgx->ItemIndex = static_cast<int>(f.Trace[0].ImagChannel % 5);
  ComboBox_fft1_ch_real->ItemIndex = static_cast<int>(f.Trace[1].RealChannel % 5);
  ComboBox_fft1_ch_imgx->ItemIndex = static_cast<int>(f.Trace[1].ImagChannel % 5);
  TSpeedButton* fb[2] = {SpeedButton_FFT0, SpeedButton_FFT1};
  TShape* fs[2] = {Shape_color_FFT0, Shape_color_FFT1};
  for (int t = 0; t < 2; ++t) {
    const OscFftRecord& r = f.Trace[t];
    // Bit 0 of the flags means shown and bit 1 means fixed scale, for FFT traces and channels
    // alike. The scale editors are enabled only with a fixed scale.
    fb[t]->Down = (r.Flags & 1) != 0;
    fb[t]->Font->Color = (r.Flags & 1) ? clBlack : kGrey;
    fs[t]->Brush->Color = r.Colour;
    Shape_scala[4 + t]->Brush->Color = r.Colour;
    Panel_scala_nome[4 + t]->Caption = OscFftTraceName(r);
    Panel_fft_cursor_nome[t]->Caption = OscFftTraceName(r);
    ComboBox_scala_aut_fix[4 + t]->ItemIndex = (r.Flags & 2) ? 1 : 0;
    EnableEditorPair((r.Flags & 2) != 0, *FftEditors[t * 2], *FftEditors[t * 2 + 1]);
    if (Chart && !Chart->Inert()) {
      Dgrmx& v = *Chart->FftView;
      v.Channels[t].FftRealSource = static_cast<int32_t>(r.RealChannel);
      v.Channels[t].FftImagSource = static_cast<int32_t>(r.ImagChannel);
      CopyName(v.Channels[t].Name, 25, OscFftTraceName(r));
      v.Colors[t] = r.Colour;
      v.Channels[t].Fixed = (r.Flags & 2) ? 1 : 0;
      v.Channels[t].FixedMax = r.ScaleMax / 10.0;
      v.Channels[t].FixedMin = r.ScaleMin / 10.0;
      v.ShowChannel(r.Flags & 1, static_cast<uint8_t>(t));
    }
  }
  // Last, because the number of decimals and the limits come from the records as they now stand.
  BindScaleEditors();
}

// Writes one channel's record into the time view, its button, the cursor page and the scale page.
// Nothing is redrawn in the chart, so a caller that shows several channels can draw once at the
// end.
void TForm_Oscx::ShowChannel(int ch) {
  const OscChannelRecord& r = Live().Channel[ch];
  const UnicodeString name = SignalName(r.SignalIndex), unit = SignalUnit(r.SignalIndex);
  if (Chart && !Chart->Inert()) {
    Dgrmx& v = *Chart->TimeView;
    OscChannelOntoView(v, ch, r, name, unit);
    v.ShowChannel(r.Flags & 1, static_cast<uint8_t>(ch));
  }
  OscShowChannelButtons(*this, ch, (r.Flags & 1) != 0, r.Colour);
  // The cursor page leaves out the brackets for a signal without a unit; "---" is the catalogue's
  // mark for that.
  Panel_cursor_nome[ch]->Caption = unit == L"---" ? name : name + L" [" + unit + L"]";
  Shape_cursor[ch]->Brush->Color = r.Colour;
  Panel_scala_nome[ch]->Caption = name + L" [" + unit + L"]";
  Shape_scala[ch]->Brush->Color = r.Colour;
  ComboBox_scala_aut_fix[ch]->ItemIndex = (r.Flags & 2) ? 1 : 0;
  EnableEditorPair((r.Flags & 2) != 0, *ScaleEditors[ch * 2], *ScaleEditors[ch * 2 + 1]);
}

// Points the editors at the records again with their current decimals and limits. It must follow
// any change of a scale or of Decimals, otherwise an editor would still check and show the value
// by the old ones.
void TForm_Oscx::BindScaleEditors() {
  OscChannelConfig& c = Live();
  for (int ch = 0; ch < 4; ++ch) {
    OscChannelRecord& r = c.Channel[ch];
    ScaleEditors[ch * 2]->Bind(&r.ScaleMax, r.Decimals, 2147483647.0, r.ScaleMin + 1.0);
    ScaleEditors[ch * 2 + 1]->Bind(&r.ScaleMin, r.Decimals, r.ScaleMax - 1.0, -2147483648.0);
  }
  for (int t = 0; t < 2; ++t) {
    OscFftRecord& r = LiveFft().Trace[t];
    FftEditors[t * 2]->Bind(&r.ScaleMax, 1, 2147483647.0, r.ScaleMin + 1.0);
    FftEditors[t * 2 + 1]->Bind(&r.ScaleMin, 1, r.ScaleMax - 1.0, -2147483648.0);
  }
}

// Gives a channel another signal. An index past the catalogue becomes 0. Choosing the signal
// already set keeps the user's scales, unless force is given; a different one brings the scales
// and decimals of its catalogue entry.
void TForm_Oscx::SetChannelSignal(int ch, uint16_t index, bool force) {
  OscChannelConfig& c = Live();
  if (index >= _OscxVar.CatalogueCount) index = 0;
  OscChannelRecord& r = c.Channel[ch];
  if (r.SignalIndex != index || force) {
    const OscSignalDescriptor* s = Signal(index);
    r.SignalIndex = index;
    if (s) {
      r.ScaleMax = s->ScaleMax;
      r.ScaleMin = s->ScaleMin;
      r.Decimals = s->Decimals;
      r.SignalId = s->Id;
    }
    // The decimals of the trigger range come from the signal of the trigger channel, so its
    // editors are bound again when that signal changes.
    if (c.TriggerChannel == ch) BindTriggerEditors();
  }
  ShowChannel(ch);
  // Bound after the record is final: the scales may have been replaced above, and each limit is
  // derived from the other end of the range.
  ScaleEditors[ch * 2]->Bind(&r.ScaleMax, r.Decimals, 2147483647.0, r.ScaleMin + 1.0);
  ScaleEditors[ch * 2 + 1]->Bind(&r.ScaleMin, r.Decimals, r.ScaleMax - 1.0, -2147483648.0);
  LoadTriggerPage();
  if (Chart && !Chart->Inert()) Chart->TimeView->Redraw();
}

void OscxApplyConfig(const OscChannelConfig& config) {
  TForm_Oscx* w = Form_Oscx;
  if (!w || !w->Chart) return;
  // A caller may pass the live record itself, as the defaults command does; then there is nothing
  // to copy and only the window is brought up to date.
  if (&config != &_OscxVar.LiveConfig) _OscxVar.LiveConfig = config;
  const OscTimeBase tb = OscTimeBaseTable(OscCurrentLine().TimeBaseLine);
  w->ComboBox_time_cmp->ItemIndex = Live().SampleTimeIndex < tb.Count ? Live().SampleTimeIndex : 0;
  w->ShowConfig();
  w->UpdateTriggerLevel();
  w->BindTriggerEditors();
  w->ApplySamplePeriod();
  if (!w->Chart->Inert()) {
    // Samples already in the chart were stored under the previous signals and sampling time, so
    // they are dropped before the new configuration is drawn.
    w->Chart->TimeView->Reset();
    w->Chart->TimeView->Redraw();
  }
}

// ============================================================ texts

void TForm_Oscx::SetLanguageTexts() {
  OscShowSharedTexts(*this);
  // The leading ampersand makes the first character of the caption the menu's shortcut key.
  auto menu = [](TMenuItem* m, const LangText4& t) { m->Caption = UnicodeString(L"&") + Tx(t); };
  Menu_File->Caption = L"&File";
  menu(Menu_Comandi, kTxtCommands);
  menu(Menu_Regolatori, kTxtPidMenu);
  menu(Menu_unzoom, kTxtUnzoom);
  menu(Menu_clear, kTxtClear);
  menu(Menu_Retrigger, kTxtRetrigger);
  menu(Menu_forza_trigger, kTxtForce);
  menu(Menu_Impostazioni, kTxtSettings);
  menu(Menu_ImpostaCanali, kTxtSetChannels);
  menu(Menu_Set_default, kTxtDefaults);
  menu(Menu_Config, kTxtConfiguration);
  menu(Menu_ConfigSave, kTxtSave);
  menu(Menu_ConfigLoad, kTxtOpen);
  Menu_cmp_start->Caption = L"Start";
  Menu_cmp_stop->Caption = L"Stop";
  BitBtn_cmp_start->Caption = L"Start";
  BitBtn_cmp_stop->Caption = L"Stop";
  BitBtn_pos_test->Caption = L"Test";
  BitBtn_cmp_start->Hint = Tx(kTxtStartHint);
  BitBtn_cmp_stop->Hint = Tx(kTxtStopHint);
  BitBtn_retrigger->Hint = Tx(kTxtRetrigger);
  BitBtn_forza_trigger->Hint = Tx(kTxtForce);
  BitBtn_PID->Hint = Tx(kTxtSetChannels);
  BitBtn_clear->Hint = Tx(kTxtClear);
  ComboBox_time_cmp->Hint = Tx(kTxtTimeHint);
  TabSheet_trigger->Caption = Tx(kTxtTrigger);
  TabSheet1->Caption = L"FFT";
  Panel_trigger_type->Caption = Tx(kTxtType);
  Panel_trigger_pendenza->Caption = Tx(kTxtSlope);
  CheckBox_trigger_dynamic->Caption = Tx(kTxtDynamic);
  CheckBox_trigger_show->Caption = Tx(kTxtShowTrigger);
  GroupBox_trigger_axis_Y->Caption = Tx(kTxtAxisY);
  GroupBox_trigger_axis_X->Caption = Tx(kTxtAxisX);
  Panel_fft0_ch_real->Caption = Tx(kTxtReal);
  Panel_fft1_ch_real->Caption = Tx(kTxtReal);
  Panel_fft0_ch_imgx->Caption = Tx(kTxtImag);
  Panel_fft1_ch_imgx->Caption = Tx(kTxtImag);
  for (int s = 0; s < 6; ++s) {
    // Emptying a list drops its selection, so each rebuilt list gets its entry selected again from
    // the configuration. The order of the items is fixed: 0 is automatic and 1 is fixed, as
    // ComboBox_scala_aut_fixChange reads them.
    ComboBox_scala_aut_fix[s]->Items->Clear();
    ComboBox_scala_aut_fix[s]->Items->Add(Tx(kTxtAuto));
    ComboBox_scala_aut_fix[s]->Items->Add(Tx(kTxtFixed));
    const uint8_t flags = s < 4 ? Live().Channel[s].Flags : LiveFft().Trace[s - 4].Flags;
    ComboBox_scala_aut_fix[s]->ItemIndex = (flags & 2) ? 1 : 0;
  }
  ComboBox_trigger_type->Items->Clear();
  for (uint8_t t = 0; t < 3; ++t) ComboBox_trigger_type->Items->Add(OscTriggerTypeName(t, UiLang()));
  ComboBox_trigger_type->ItemIndex = Live().TriggerType < 3 ? Live().TriggerType : 0;
  ComboBox_trigger_pendenza->Items->Clear();
  // Falling is item 0 and rising is item 1, matching bit 2 (value 4) of the trigger flags.
  ComboBox_trigger_pendenza->Items->Add(Tx(kTxtFalling));
  ComboBox_trigger_pendenza->Items->Add(Tx(kTxtRising));
  ComboBox_trigger_pendenza->ItemIndex = (Live().TriggerFlags & 4) ? 1 : 0;
  // The axis captions' widths place the command bar's right end.
  LayoutCommandBar();
}

// ============================================================ commands

void TForm_Oscx::StartCapture() {
  // The capture is prepared on this side before the request goes to the drive. The running flag is
  // left alone, because the restart after a link loss and the restart after new defaults come
  // through here with the flag already set.
  WindowView view(*this);
  OscPrepareCapture(view);
  OscSendStart();
}

void OscStartCapture() {
  if (Form_Oscx) Form_Oscx->StartCapture();
}

void TForm_Oscx::BitBtn_cmp_startClick(TObject*) {
  // The buttons are updated only once a tick, so the handler checks the link and the run state
  // itself; a second click within the same tick does not start twice.
  if (!DevLinkReady() || _OscxVar.CaptureRunning.load()) return;
  StartCapture();
  _OscxVar.CaptureRunning.store(1);
}

void TForm_Oscx::BitBtn_cmp_stopClick(TObject*) {
  if (!DevLinkReady() || !_OscxVar.CaptureRunning.load()) return;
  // No message goes to the drive: the link stops asking for data.
  _OscxVar.CaptureRunning.store(0);
  g_OscCapture.StartSent = false;
  if (Stbar) Stbar->Redraw();
  DrawCaptureState(true);
}

void TForm_Oscx::BitBtn_retriggerClick(TObject*) {
  // When the engine did not rearm the trigger there is no change to show.
  if (!OscRetrigger(Live())) return;
  if (Stbar) Stbar->Redraw();
  DrawCaptureState(true);
}

void TForm_Oscx::BitBtn_forza_triggerClick(TObject*) {
  WindowView view(*this);
  OscForceTrigger(view);
}

void TForm_Oscx::BitBtn_clearClick(TObject*) {
  if (!Chart || Chart->Inert()) return;
  Chart->TimeView->Reset();
  Chart->TimeView->Redraw();
}

void TForm_Oscx::BitBtn_unzoomClick(TObject*) {
  if (!Chart || Chart->Inert()) return;
  Chart->TimeView->ThumbDragging = 0;
  Chart->TimeView->Unzoom();
}

void TForm_Oscx::BitBtn_PIDClick(TObject*) {
  // The AFE line has no regulators to tune from here.
  if (!OscCurrentLine().Tuning) return;
  frameparts::CallService(g_OscOpenTuningWindow);
}

void TForm_Oscx::BitBtn_pos_testClick(TObject*) {
  // The window of the line in use: the VC2 window knows only the VC2 link.
  if (OscCurrentLine().Positioning) OscCurrentLine().Positioning();
}

void TForm_Oscx::BitBtn_TerminalClick(TObject*) {
  if (OscCurrentLine().Terminal) OscCurrentLine().Terminal();
}

void TForm_Oscx::PrintCommand(bool preview) {
  // Identity points to the line's record pointer, which is read anew for each print. Without a
  // record the model code is 0.
  const IdentityRecord* id = *OscCurrentLine().Identity;
  _OscxVar.OscPrintModelCode = id ? id->FamilyCode : 0;
  if (Chart) OscPrintCommand(Chart->PrintChart(), preview);
}

void TForm_Oscx::BitBtn_printClick(TObject*) { PrintCommand(false); }

void TForm_Oscx::BitBtn_previewClick(TObject*) { PrintCommand(true); }

void TForm_Oscx::BitBtn_openClick(TObject*) {
  if (!g_OscOpenCaptureViewer) {
    ShowFunctionNotAvailable();
    return;
  }
  // A capture to look at: the viewer opens with it, or not at all.
  OpenDialog_open->Filter = L"(*.dmg)|*.dmg";
  OpenDialog_open->DefaultExt = L"dmg";
  if (!OpenDialog_open->Execute()) return;
  g_OscOpenCaptureViewer(OpenDialog_open->FileName);
}

// Returns the first path ending in .dmg, in upper or lower case, or an empty text. The last dot
// must lie in the file name: "caps.v2/run" has its last dot in the folder and is passed over,
// while "caps/RUN.DMG" is taken.
UnicodeString OscFirstCaptureFile(const std::vector<UnicodeString>& files) {
  for (const UnicodeString& f : files) {
    const size_t dot = f.find_last_of(L'.');
    const size_t slash = f.find_last_of(L"/\\");
    if (dot == UnicodeString::npos || (slash != UnicodeString::npos && dot < slash)) continue;
    UnicodeString ext = f.substr(dot);
    for (wchar_t& ch : ext) ch = static_cast<wchar_t>(std::towlower(ch));
    if (ext == L".dmg") return f;
  }
  return L"";
}

void TForm_Oscx::DropFiles(TObject*, const std::vector<UnicodeString>& files) {
  const UnicodeString f = OscFirstCaptureFile(files);
  if (f.empty()) return;  // other files are ignored
  SetFocus();
  if (g_OscOpenCaptureViewer)
    g_OscOpenCaptureViewer(f);
  else
    ShowFunctionNotAvailable();
}

void TForm_Oscx::Menu_Set_defaultClick(TObject*) {
  OscSettingsDefaults();
  const int line = OscCurrentLine().ConfigSlot;
  // Both records are copied in place, so the editors' pointers stay valid. The two per mille
  // values are copies of fractions and have to be worked out again here.
  Live() = Settings.OscLineConfig[line];
  LiveFft() = Settings.OscFft;
  TimePosPermille = static_cast<uint16_t>(std::clamp(float{Live().TriggerPosition}, 0.0f, 1.0f) * 1000);
  LevelPermille = static_cast<uint16_t>(std::clamp(float{Live().TriggerLevel}, 0.0f, 1.0f) * 1000);
  // With the generator on, the tuning preset stays in force over the new
  // defaults, which become the configuration restored when it goes off.
  if (_OscxVar.WaveGenEnabled && g_OscToolWindows.ApplyWaveformPreset) {
    if (OscCurrentLine().PresetKeepsSlot) Settings.OscLineConfig[line] = Live();
    g_OscToolWindows.ApplyWaveformPreset();
    if (DevLinkReady() && !_OscxVar.CaptureRunning.load()) StartCapture();
    DevWaveGenSend(0);
    return;
  }
  // Passes the live record itself, so the copy is skipped and just the window, the editors and the
  // chart follow.
  OscxApplyConfig(Live());
  if (_OscxVar.CaptureRunning.load()) {
    if (Chart && !Chart->Inert()) {
      Chart->TimeView->Reset();
      Chart->TimeView->Redraw();
    }
    // A running capture is started again so that it goes on under the new configuration.
    StartCapture();
  }
}

// ============================================================ channels

void TForm_Oscx::ComboBox_CHChange(int ch) {
  const int i = ComboBox_CH[ch]->ItemIndex;
  if (i < 0 || i >= _OscxVar.CatalogueCount) return;
  SetChannelSignal(ch, static_cast<uint16_t>(i), false);
  // The trigger range is taken from the scales of its channel, and SetChannelSignal may just have
  // replaced them.
  if (Live().TriggerChannel == ch) ComboBox_trigger_chChange(nullptr);
  OscxSendStop();
}

void TForm_Oscx::SpeedButton_CHClick(int ch) {
  OscChannelRecord& r = Live().Channel[ch];
  // Sets or clears bit 0 alone; the other flags, such as the fixed scale, stay as they are.
  r.Flags = static_cast<uint8_t>(SpeedButton_CH[ch]->Down ? (r.Flags | 1) : (r.Flags & ~1));
  SpeedButton_CH[ch]->Font->Color = (r.Flags & 1) ? clBlack : kGrey;
  if (Chart && !Chart->Inert()) {
    Chart->TimeView->ShowChannel(r.Flags & 1, static_cast<uint8_t>(ch));
    Chart->TimeView->Redraw();
  }
}

void TForm_Oscx::SpeedButton_scala_colorClick(int ch) { OscPickChannelColour(*this, ch, Live().Channel[ch].Colour); }

void TForm_Oscx::SpeedButton_color_FFTClick(int t) {
  OscFftRecord& r = LiveFft().Trace[t];
  ColorDialog_signal->Color = r.Colour;
  if (!ColorDialog_signal->Execute()) return;
  // Keeps the three colour bytes and drops the top one, which in a TColor can mark a system
  // colour.
  r.Colour = ColorDialog_signal->Color & 0x00FFFFFF;
  (t ? Shape_color_FFT1 : Shape_color_FFT0)->Brush->Color = r.Colour;
  Shape_scala[4 + t]->Brush->Color = r.Colour;
  if (Chart && !Chart->Inert()) {
    Chart->FftView->Colors[t] = r.Colour;
    Chart->FftView->Redraw();
  }
}

// s below 4 is a channel of the time view; 4 and 5 are the FFT traces. The choice goes into bit 1
// of the flags and into the view, and the number editors can be used only with a fixed scale.
void TForm_Oscx::ComboBox_scala_aut_fixChange(int s) {
  const int i = ComboBox_scala_aut_fix[s]->ItemIndex;
  if (i < 0) return;
  const bool fixed = i == 1;
  if (s < 4) {
    OscChannelRecord& r = Live().Channel[s];
    r.Flags = static_cast<uint8_t>(fixed ? (r.Flags | 2) : (r.Flags & ~2));
    if (Chart && !Chart->Inert()) {
      Chart->TimeView->Channels[s].Fixed = fixed;
      Chart->TimeView->Unzoom();
    }
    EnableEditorPair(fixed, *ScaleEditors[s * 2], *ScaleEditors[s * 2 + 1]);
  } else {
    OscFftRecord& r = LiveFft().Trace[s - 4];
    r.Flags = static_cast<uint8_t>(fixed ? (r.Flags | 2) : (r.Flags & ~2));
    if (Chart && !Chart->Inert()) {
      Chart->FftView->Channels[s - 4].Fixed = fixed;
      Chart->FftView->Unzoom();
    }
    EnableEditorPair(fixed, *FftEditors[(s - 4) * 2], *FftEditors[(s - 4) * 2 + 1]);
  }
}

// The stored index changes first, because the chart period, the buffer duration and the
// pre-trigger time below are all worked out from it. The FFT view is redrawn only when it is on
// show.
void TForm_Oscx::ComboBox_time_cmpChange(TObject*) {
  const int i = ComboBox_time_cmp->ItemIndex;
  if (i < 0) return;
  Live().SampleTimeIndex = static_cast<uint16_t>(i);
  ApplySamplePeriod();
  const double period = OscSamplePeriod(OscCurrentLine().TimeBaseLine, Live().SampleTimeIndex);
  Panel_time_data_set->Caption = OscDurationText(Live().DisplayedBuffer, period);
  RedrawTimeSet();
  if (Chart && !Chart->Inert()) {
    Chart->TimeView->Redraw();
    if (Chart->FftShown()) Chart->FftView->Redraw();
  }
  // The VC1 drive takes the new time base with its next start; the others stop.
  if (OscCurrentLine().StopsOnTimeBase) OscxSendStop();
  if (Stbar) Stbar->Redraw();
}

void TForm_Oscx::ComboBox_axisChange(TObject*) {
  OscChannelConfig& c = Live();
  // A box without a selection gives -1, and then the stored channel is kept.
  if (ComboBox_index_asse_y_left->ItemIndex >= 0) c.LeftAxisChannel = static_cast<uint8_t>(ComboBox_index_asse_y_left->ItemIndex);
  if (ComboBox_index_asse_y_right->ItemIndex >= 0)
    c.RightAxisChannel = static_cast<uint8_t>(ComboBox_index_asse_y_right->ItemIndex);
  if (!Chart || Chart->Inert()) return;
  Chart->TimeView->LeftAxisChannel = c.LeftAxisChannel & 3;
  Chart->TimeView->RightAxisChannel = c.RightAxisChannel & 3;
  Chart->TimeView->Redraw();
}

void TForm_Oscx::CheckBox_cursorClick(TObject*) {
  CursorBoxClicked(OscTimeViewCursors(*this), Chart && !Chart->Inert() ? Chart->TimeView.get() : nullptr);
}

// ============================================================ FFT

void TForm_Oscx::SpeedButton_FFTxClick(TObject*) {
  if (!Chart || Chart->Inert()) return;
  Chart->ShowFft(SpeedButton_FFTx->Down);
  // Computed directly and not through RunFftPaced, so the user sees a spectrum at once on
  // switching the view on.
  if (SpeedButton_FFTx->Down) Chart->ComputeFft();
}

void TForm_Oscx::SpeedButton_FFTnClick(int t) {
  TSpeedButton* b = t ? SpeedButton_FFT1 : SpeedButton_FFT0;
  OscFftRecord& r = LiveFft().Trace[t];
  r.Flags = static_cast<uint8_t>(b->Down ? (r.Flags | 1) : (r.Flags & ~1));
  b->Font->Color = b->Down ? clBlack : kGrey;
  if (Chart && !Chart->Inert()) {
    Chart->FftView->ShowChannel(r.Flags & 1, static_cast<uint8_t>(t));
    Chart->FftView->Redraw();
  }
}

void TForm_Oscx::ComboBox_fft_chChange(TObject* sender) {
  TComboBox* cb = static_cast<TComboBox*>(sender);
  const int i = cb->ItemIndex;
  if (i < 0 || i > 4) return;
  // One handler serves four boxes, and the sender tells which: the trace first, then the real or
  // the imaginary input. It therefore needs a real sender and cannot be called with null, unlike
  // the cursor box handlers.
  const int t = (cb == ComboBox_fft1_ch_real || cb == ComboBox_fft1_ch_imgx) ? 1 : 0;
  const bool real = cb == ComboBox_fft0_ch_real || cb == ComboBox_fft1_ch_real;
  OscFftRecord& r = LiveFft().Trace[t];
  (real ? r.RealChannel : r.ImagChannel) = static_cast<uint32_t>(i);
  Panel_scala_nome[4 + t]->Caption = OscFftTraceName(r);
  Panel_fft_cursor_nome[t]->Caption = OscFftTraceName(r);
  if (!Chart || Chart->Inert()) return;
  DgrmxChannel& v = Chart->FftView->Channels[t];
  (real ? v.FftRealSource : v.FftImagSource) = i;
  CopyName(v.Name, 25, OscFftTraceName(r));
  // During a capture the stream brings the next spectrum, so a redraw is enough; with the capture
  // stopped nothing would follow, and the spectrum is computed now.
  if (_OscxVar.CaptureRunning.load())
    Chart->FftView->Redraw();
  else
    Chart->ComputeFft();
}

void TForm_Oscx::CheckBox_fftClick(TObject*) {
  CursorBoxClicked(OscFftViewCursors(*this), Chart && !Chart->Inert() ? Chart->FftView.get() : nullptr);
}

void TForm_Oscx::Edit_deb1KeyPress(TObject*, wchar_t& key) {
  // The minus key acts on the whole number whatever the caret position: the text is replaced by
  // its negated form, and key 0 keeps the character itself from being typed.
  if (key == L'-') {
    Edit_deb1->Text = OscNegateNumberText(Edit_deb1->Text());
    key = 0;
    return;
  }
  FilterDigitKey(key);
}

// ============================================================ trigger page

void TForm_Oscx::ComboBox_trigger_typeChange(TObject*) {
  const int i = ComboBox_trigger_type->ItemIndex;
  if (i < 0 || i > 2) return;
  WindowView view(*this);
  // The engine gets the view because a change of type may also touch the chart. The controls
  // follow afterwards, since they depend on the type now stored.
  OscTriggerTypeChange(Live(), static_cast<uint8_t>(i), view);
  TriggerControlsEnable();
}

void TForm_Oscx::ComboBox_trigger_pendenzaChange(TObject*) {
  const int i = ComboBox_trigger_pendenza->ItemIndex;
  if (i < 0) return;
  // Bit 2 (value 4) of the trigger flags means rising slope; the other trigger flags are kept.
  Live().TriggerFlags = static_cast<uint8_t>(i ? (Live().TriggerFlags | 4) : (Live().TriggerFlags & ~4));
}

void TForm_Oscx::CheckBox_trigger_dynamicClick(TObject*) {
  Live().TriggerFlags = static_cast<uint8_t>(CheckBox_trigger_dynamic->Checked ? (Live().TriggerFlags | 2)
                                                                                : (Live().TriggerFlags & ~2));
}

void TForm_Oscx::CheckBox_trigger_showClick(TObject*) {
  Live().TriggerFlags =
      static_cast<uint8_t>(CheckBox_trigger_show->Checked ? (Live().TriggerFlags | 1) : (Live().TriggerFlags & ~1));
  if (Chart && !Chart->Inert()) {
    // The markers need both the user's tick and a type other than rolling. TriggerControlsEnable
    // applies the same rule when the type changes.
    Chart->TimeView->ShowTriggerMarkers = (Live().TriggerFlags & 1) && Live().TriggerType != kTrigRolling;
    Chart->TimeView->Redraw();
  }
}

// Moves the trigger to another channel and takes over that channel's scales and decimals as the
// trigger range. The editors are bound before the level is updated, so the displayed values belong
// to the new range.
void TForm_Oscx::ComboBox_trigger_chChange(TObject*) {
  const int i = ComboBox_trigger_ch->ItemIndex;
  if (i < 0 || i > 3) return;
  OscChannelConfig& c = Live();
  c.TriggerChannel = static_cast<uint8_t>(i);
  c.TriggerMax = c.Channel[i].ScaleMax;
  c.TriggerMin = c.Channel[i].ScaleMin;
  c.TriggerDecimals = c.Channel[i].Decimals;
  if (Chart && !Chart->Inert()) Chart->TimeView->TriggerChannel = c.TriggerChannel;
  BindTriggerEditors();
  UpdateTriggerLevel();
  if (Chart && !Chart->Inert()) Chart->TimeView->Redraw();
}

void TForm_Oscx::ScrollBar_time_data_setChange(TObject*) {
  OscChannelConfig& c = Live();
  // The limits 10 and 40000 are those of the number editor, of ChartTick and of the presets, and
  // must be changed together; 40000 stays below the 40002 the chart is built with.
  c.DisplayedBuffer = std::clamp(ScrollBar_time_data_set->Position(), 10, 40000);
  Panel_time_data_set->Caption =
      OscDurationText(c.DisplayedBuffer, OscSamplePeriod(OscCurrentLine().TimeBaseLine, c.SampleTimeIndex));
  if (Chart && !Chart->Inert()) Chart->TimeView->Unzoom();
  RedrawTimeSet();
  // The editor does not exist during the first part of construction or after closing, so it is
  // tested.
  if (BufferEditor) BufferEditor->ShowValue();
}

void TForm_Oscx::LoadTriggerPage() {
  OscChannelConfig& c = Live();
  ComboBox_trigger_ch->ItemIndex = c.TriggerChannel & 3;
  if (Chart && !Chart->Inert()) Chart->TimeView->TriggerChannel = c.TriggerChannel & 3;
  // From code: the handlers would write back what they read.
  auto check = [](TCheckBox* cb, bool v, TNotifyEvent handler) {
    cb->OnClick = nullptr;
    cb->Checked = v;
    cb->OnClick = handler;
  };
  check(CheckBox_trigger_show, c.TriggerFlags & 1, Bind(this, &TForm_Oscx::CheckBox_trigger_showClick));
  check(CheckBox_trigger_dynamic, c.TriggerFlags & 2, Bind(this, &TForm_Oscx::CheckBox_trigger_dynamicClick));
  ComboBox_trigger_pendenza->ItemIndex = (c.TriggerFlags & 4) ? 1 : 0;
  ComboBox_trigger_type->ItemIndex = c.TriggerType < 3 ? c.TriggerType : 0;
  TriggerControlsEnable();
  // Detached for the same reason as the check boxes: the bar's handler would store the value again
  // and unzoom the time view.
  ScrollBar_time_data_set->OnChange = nullptr;
  ScrollBar_time_data_set->SetParams(std::clamp(int32_t{c.DisplayedBuffer}, 10, 40000), 10, 40000);
  ScrollBar_time_data_set->OnChange = Bind(this, &TForm_Oscx::ScrollBar_time_data_setChange);
  Panel_time_data_set->Caption =
      OscDurationText(c.DisplayedBuffer, OscSamplePeriod(OscCurrentLine().TimeBaseLine, c.SampleTimeIndex));
  DrawLevelScale();
  RedrawTimeSet();
  UpdateTriggerLevel();
}

// Rolling has no trigger, so everything that sets one is disabled and greyed, and the markers are
// hidden. Both small drawings are made again at the end, because they show their handles in grey
// in that case.
void TForm_Oscx::TriggerControlsEnable() {
  const bool on = Live().TriggerType != kTrigRolling;
  EnableEditorPair(on, *TriggerMaxEditor, *TriggerMinEditor);
  EnableEditorPair(on, *TimePosEditor, *LevelEditor);
  CheckBox_trigger_dynamic->Enabled = on;
  CheckBox_trigger_show->Enabled = on;
  ComboBox_trigger_ch->Enabled = on;
  ComboBox_trigger_pendenza->Enabled = on;
  const TColor text = on ? clBlack : kGrey;
  ComboBox_trigger_ch->Font->Color = text;
  ComboBox_trigger_pendenza->Font->Color = text;
  Panel_trigger_pendenza->Font->Color = text;
  Panel_trigger_ch->Font->Color = text;
  if (Chart && !Chart->Inert()) {
    Chart->TimeView->ShowTriggerMarkers = on && (Live().TriggerFlags & 1);
    Chart->TimeView->Redraw();
  }
  DrawLevelScale();
  RedrawTimeSet();
}

void TForm_Oscx::BindTriggerEditors() {
  OscChannelConfig& c = Live();
  const OscSignalDescriptor* s = Signal(c.Channel[c.TriggerChannel & 3].SignalIndex);
  // The decimals follow the signal and not the stored value; a signal missing from the catalogue
  // leaves the stored number in place.
  if (s) c.TriggerDecimals = s->Decimals;
  TriggerMaxEditor->Bind(&c.TriggerMax, c.TriggerDecimals, 2147483647.0, c.TriggerMin + 1.0);
  TriggerMinEditor->Bind(&c.TriggerMin, c.TriggerDecimals, c.TriggerMax - 1.0, -2147483648.0);
}

// Works out the level in signal units from its stored fraction and shows it. Position and level
// are then copied into the per mille values before the editors are refreshed, because the editors
// show those copies and not the configuration.
void TForm_Oscx::UpdateTriggerLevel() {
  OscChannelConfig& c = Live();
  const float level = OscUpdateTriggerLevelValue(c);
  const UnicodeString unit = SignalUnit(c.Channel[c.TriggerChannel & 3].SignalIndex);
  Panel_trigger_y_asse_set->Caption = OscLevelText(c, level) + (unit == L"---" ? L"" : L" " + unit);
  Panel_trigger_ch->Caption = L"CH [" + unit + L"]";
  TimePosPermille = static_cast<uint16_t>(std::clamp(float{c.TriggerPosition}, 0.0f, 1.0f) * 1000);
  LevelPermille = static_cast<uint16_t>(std::clamp(float{c.TriggerLevel}, 0.0f, 1.0f) * 1000);
  if (TimePosEditor) TimePosEditor->ShowValue();
  if (LevelEditor) LevelEditor->ShowValue();
  if (BufferEditor) BufferEditor->ShowValue();
}

// Draws the time bar with its trigger marker from the configuration. It is the common last step of
// a drag, an edit of the position and a change of the buffer or the sampling time, and it also
// refreshes the position editor.
void TForm_Oscx::RedrawTimeSet() {
  OscChannelConfig& c = Live();
  const double period = OscSamplePeriod(OscCurrentLine().TimeBaseLine, c.SampleTimeIndex);
  const bool on = c.TriggerType != kTrigRolling;
  TCanvas* cv = Image_time_set->Canvas;
  const int w = Image_time_set->Width;
  cv->Brush->Color = clBtnFace;
  cv->Pen->Color = clBtnFace;
  cv->FillRect(TRect(0, 0, w, Image_time_set->Height));
  cv->Pen->Color = clBlack;
  cv->Brush->Color = clWhite;
  cv->Rectangle(8, 8, w - 8, 20);
  cv->Brush->Color = clLime;
  cv->Rectangle(10, 10, w - 10, 18);
  cv->MoveTo(8, 4);
  cv->LineTo(8, 24);
  cv->MoveTo(w - 9, 4);
  cv->LineTo(w - 9, 24);
  cv->Brush->Color = clBtnFace;
  cv->Font->Name = L"Arial";
  cv->Font->Size = 8;
  cv->Font->Color = clBlack;
  cv->TextOut(2, 24, L"0.0");
  const UnicodeString end = OscDurationText(c.DisplayedBuffer, period, false);
  cv->TextOut(w - 4 - cv->TextWidth(end), 24, end);
  // Marker.
  OscUpdatePreTriggerSamples(c);
  // The number of samples before the trigger is updated just above, so this text already belongs
  // to the new position.
  Panel_trigger_time_sec->Caption = OscDurationText(g_OscCapture.PreTriggerSamples, period);
  const double pos = std::clamp(static_cast<double>(c.TriggerPosition), 0.0, 1.0);
  // The marker runs between the two end strokes. At a width of 266 the travel is 249: position 0
  // gives 8, 0.5 gives 132, and 1 gives 257, which is w - 9, the right stroke.
  const int cx = 8 + static_cast<int>((w - 17) * pos);
  // Kept for the mouse: a press starts a drag only inside this box, so it must be updated with
  // each drawing.
  TimeMarker = TRect(cx - 5, 4, cx + 6, 24);
  std::vector<TPoint> poly = {{cx - 5, 4},  {cx + 5, 4},  {cx + 5, 14}, {cx + 1, 20}, {cx, 22},     {cx - 1, 20},
                              {cx - 5, 14}, {cx - 5, 4},  {cx - 4, 5},  {cx + 4, 5},  {cx - 5, 4}};
  cv->Pen->Color = clBlack;
  cv->Brush->Color = on ? clYellow : clWhite;
  cv->Polygon(poly);
  cv->Brush->Color = on ? clRed : kGrey;
  cv->FillRect(TRect(cx - 2, 7, cx + 3, 13));
  Image_time_set->Invalidate();
  TimePosPermille = static_cast<uint16_t>(pos * 1000);
  if (TimePosEditor) TimePosEditor->ShowValue();
}

void TForm_Oscx::DrawLevelScale() {
  const bool on = Live().TriggerType != kTrigRolling;
  TCanvas* cv = Image_trigger_asse_y->Canvas;
  const int w = Image_trigger_asse_y->Width, h = Image_trigger_asse_y->Height;
  cv->Brush->Color = clBtnFace;
  cv->FillRect(TRect(0, 0, w, h));
  cv->Font->Name = L"Arial";
  cv->Font->Size = 8;
  cv->Font->Style = TFontStyles() << fsBold;
  cv->Font->Color = on ? kNavy : kGrey;
  cv->TextOut(w - 26, 0, L"Max");
  cv->TextOut(w - 26, h - 12, L"Min");
  cv->Pen->Color = clBlack;
  cv->MoveTo(20, 12);
  cv->LineTo(20, h - 12);
  for (int k = 0; k <= 10; ++k) {
    // At a height of 224 the scale runs from 12 to 212 with a mark every 20 pixels; the marks at
    // 0, 5 and 10 are longer.
    const int y = 12 + (h - 24) * k / 10;
    cv->MoveTo(k % 5 == 0 ? 12 : 16, y);
    cv->LineTo(21, y);
  }
  const double level = std::clamp(static_cast<double>(Live().TriggerLevel), 0.0, 1.0);
  // Screen rows grow downwards, so the level is subtracted from the lower end: 0.75 at a height of
  // 224 gives 212 - 150 = 62. The handle box around it is kept as the target of the mouse press.
  const int y = h - 12 - static_cast<int>((h - 24) * level);
  LevelHandle = TRect(22, y - 8, 40, y + 8);
  cv->Brush->Color = on ? clYellow : clWhite;
  cv->Rectangle(LevelHandle.Left, LevelHandle.Top, LevelHandle.Right, LevelHandle.Bottom);
  cv->Brush->Color = on ? clRed : kGrey;
  cv->Rectangle(LevelHandle.Left + 2, LevelHandle.Top + 2, LevelHandle.Right - 2, LevelHandle.Bottom - 2);
  cv->Font->Color = clWhite;
  cv->TextOut(LevelHandle.Left + 5, LevelHandle.Top + 2, L"T");
  cv->Font->Style = TFontStyles();
  Image_trigger_asse_y->Invalidate();
}

void TForm_Oscx::Image_trigger_asse_yMouseDown(TObject*, TMouseButton, TShiftState, int x, int y) {
  if (Live().TriggerType == kTrigRolling) return;
  // Only a press on the handle starts a drag; a click elsewhere on the scale changes nothing.
  DragLevel = InRect(LevelHandle, x, y);
}
void TForm_Oscx::Image_trigger_asse_yMouseMove(TObject*, TShiftState, int, int y) {
  if (!DragLevel) return;
  // The fraction goes straight into the configuration. UpdateTriggerLevel then passes it on to the
  // per mille copy, the editor and the caption, so the number follows the mouse.
  Live().TriggerLevel = static_cast<float>(OscLevelFromMouse(y, Image_trigger_asse_y->Height));
  DrawLevelScale();
  UpdateTriggerLevel();
}
void TForm_Oscx::Image_trigger_asse_yMouseUp(TObject*, TMouseButton, TShiftState, int, int) { DragLevel = false; }
void TForm_Oscx::Image_time_setMouseDown(TObject*, TMouseButton, TShiftState, int x, int y) {
  if (Live().TriggerType == kTrigRolling) return;
  DragTime = InRect(TimeMarker, x, y);
}
void TForm_Oscx::Image_time_setMouseMove(TObject*, TShiftState, int x, int) {
  if (!DragTime) return;
  Live().TriggerPosition = static_cast<float>(OscTimeFromMouse(x, Image_time_set->Width));
  // This one call is enough: it also renews the pre-trigger samples, the time text and the
  // position editor.
  RedrawTimeSet();
}
void TForm_Oscx::Image_time_setMouseUp(TObject*, TMouseButton, TShiftState, int, int) { DragTime = false; }
// Leaving either image ends both drags like a release, so no drag stays active when the pointer
// comes back with the button up.
void TForm_Oscx::DragEnd(TObject*) {
  DragLevel = false;
  DragTime = false;
}

// ============================================================ UI tick

void TForm_Oscx::RunFftPaced(FftWork work) {
  if (!Chart || Chart->Inert()) return;
  // A new request replaces the one still waiting. None asks for nothing new and merely lets a
  // waiting request run once its time has come.
  if (work != FftWork::None) FftPending = work;
  if (FftPending == FftWork::None) return;
  const uint32_t now = GetTickCount();
  // The unsigned difference stays right when the tick counter wraps: a run 100 ms before the wrap
  // and a call 50 ms after it give 150, which is still too early.
  if (FftRunAt != 0 && now - FftRunAt < kFftGapMs) return;
  // 0 means "not run yet", so a run that happens at tick 0 is stored as 1.
  FftRunAt = now == 0 ? 1 : now;
  if (FftPending == FftWork::Stream)
    Chart->RunFft();
  else
    Chart->ComputeFft();
  FftPending = FftWork::None;
}

void TForm_Oscx::ChartTick() {
  if (!Chart || Chart->Inert()) return;
  WindowView view(*this);
  // The feed comes first: it may add samples and ask for a drawing, and the trigger values
  // compared below are to be those valid after it.
  OscChartFeed(Live(), view);
  // A spectrum held back by the pace is shown once its gap has passed,
  // also when no new samples came (a stopped capture shows its last one).
  if (SpeedButton_FFTx->Down) RunFftPaced(FftWork::None);
  Dgrmx& v = *Chart->TimeView;
  const int32_t B = std::clamp(int32_t{Live().DisplayedBuffer}, 10, 40000);
  bool redraw = view.RedrawWanted();
  // A new length, trigger position or trigger level changes the picture even without new samples.
  // Comparing with what the view holds keeps an idle chart from being drawn on each tick.
  if (v.FullScaleSamples != B || v.TriggerSample != g_OscCapture.PreTriggerSamples ||
      v.TriggerLevel != g_OscCapture.TriggerLevelValue) {
    v.FullScaleSamples = B;
    v.TriggerSample = g_OscCapture.PreTriggerSamples;
    v.TriggerLevel = g_OscCapture.TriggerLevelValue;
    redraw = true;
  }
  // At most one frame a tick (20 ms: no faster than a screen refreshes),
  // and none when nothing new came.
  if (redraw) v.Redraw();
}

void TForm_Oscx::Timer_diagramxTimer(TObject*) {
  // The chart is fed first, so the buttons and indicators show the state as it is after this
  // tick's samples.
  ChartTick();
  MonitorButtons();
  MonitorIndicators();
}

namespace {
bool g_linkWasReady = false;  // for the whole run: a window opening does not reset it
}

void TForm_Oscx::MonitorButtons() {
  const bool running = _OscxVar.CaptureRunning.load() != 0;
  if (DevLinkReady()) {
    Turn(BitBtn_PID, true);
    Turn(Menu_Regolatori, OscCurrentLine().Tuning != nullptr);
    Turn(BitBtn_pos_test, true);
    // A capture survives a link loss: it restarts from an empty ring.
    if (running && !g_linkWasReady) StartCapture();
    // Set after the test above, so a returning link restarts the capture once and not on each
    // tick. The running flag is left set during the loss, which is what tells this code to
    // restart.
    g_linkWasReady = true;
    Turn(BitBtn_cmp_start, !running);
    Turn(Menu_cmp_start, !running);
    Turn(Menu_ImpostaCanali, !running);
    Turn(BitBtn_cmp_stop, running);
    Turn(Menu_cmp_stop, running);
    // Rearming makes sense only for a one-shot trigger that has finished; in the other states the
    // command stays disabled.
    const bool retrig = running && Live().TriggerType == kTrigOneShot && g_OscCapture.TriggerState == kTrigComplete;
    Turn(BitBtn_retrigger, retrig);
    Turn(Menu_Retrigger, retrig);
    Turn(BitBtn_forza_trigger, running);
    Turn(Menu_forza_trigger, running);
  } else {
    g_linkWasReady = false;
    for (TComboBox* cb : ComboBox_CH) Turn(cb, true);
    Turn(ComboBox_time_cmp, true);
    // Without a link these commands cannot reach the drive. The list names its element type
    // because it mixes button classes under their common base.
    for (TControl* c : std::initializer_list<TControl*>{BitBtn_cmp_start, BitBtn_cmp_stop, BitBtn_retrigger,
                                                         BitBtn_forza_trigger, BitBtn_PID, BitBtn_pos_test})
      Turn(c, false);
    Turn(Menu_cmp_start, false);
    Turn(Menu_Regolatori, false);
    Turn(Menu_ImpostaCanali, true);
  }
}

namespace {
void StateBox(TCanvas* cv, const TRect& r, TColor fill, TColor text, const UnicodeString& caption) {
  cv->Pen->Color = clBlack;
  cv->Brush->Color = fill;
  cv->Rectangle(r.Left, r.Top, r.Right, r.Bottom);
  // An empty caption leaves just the filled box, which is the dark phase of a blinking state.
  if (caption.empty()) return;
  cv->Font->Color = text;
  cv->TextOut(r.Left + (r.Right - r.Left - cv->TextWidth(caption)) / 2, r.Top + 2, caption);
}
}  // namespace

void TForm_Oscx::MonitorIndicators() {
  const uint32_t now = GetTickCount();
  if (now - LastBlinkTick > kBlinkMs) {
    LastBlinkTick = now;
    // Flips bit 0 alone. Bit 1 (value 2) of the same variable marks an open overflow question and
    // must survive.
    g_OscCapture.BlinkFlags ^= 1;
    const uint8_t type = Live().TriggerType;
    // The display is drawn on a blink only when something in it blinks: an automatic trigger, a
    // one-shot one not yet complete, or an overflow.
    if (type == kTrigAutomatic || (type == kTrigOneShot && g_OscCapture.TriggerState != kTrigComplete) ||
        OscDriveOverflow()) {
      DrawCaptureState(false);
      if (Stbar) Stbar->Redraw();
    }
  }
  // Run state.
  const bool ready = DevLinkReady(), running = _OscxVar.CaptureRunning.load() != 0;
  // The image's canvas is taken only for a drawing: each take has the image
  // compared again at the next turn of the loop, fifty times a second.
  auto canvas = [this] {
    TCanvas* cv = Image_stato_cmp->Canvas;
    cv->Font->Size = 8;
    cv->Font->Style = TFontStyles() << fsBold;
    return cv;
  };
  const TRect box(4, 3, Image_stato_cmp->Width - 4, Image_stato_cmp->Height - 3);
  if (ready && running) {
    // LastBlinkTick equals now only in the tick that has just flipped the phase, so the box is
    // drawn on entering the running state and then once per flip.
    if (RunImageState != 2 || now == LastBlinkTick) {
      StateBox(canvas(), box, (g_OscCapture.BlinkFlags & 1) ? clGreen : clBtnFace, clWhite,
               (g_OscCapture.BlinkFlags & 1) ? Tx(kTxtOn) : L"");
      Image_stato_cmp->Invalidate();
    }
    RunImageState = 2;
  } else if (ready) {
    // The comma joins drawing and invalidating into one statement, so both depend on the
    // condition.
    if (RunImageState != 1) StateBox(canvas(), box, kSilver, clBlack, Tx(kTxtOff)), Image_stato_cmp->Invalidate();
    RunImageState = 1;
  } else {
    if (RunImageState != 0) StateBox(canvas(), box, kSilver, clBlack, L"--"), Image_stato_cmp->Invalidate();
    RunImageState = 0;
  }
  // Reply-length bar. The average moves on nearly every tick of a running
  // capture; the bar is drawn again only when its fill, its percentage or
  // its colour would change (a text drawn and shown fifty times a second
  // otherwise).
  const int32_t len = DevReplyLengthAvg();
  const int32_t max = OscCurrentLine().ReplyMax;
  const int w = Image_buf_cmp->Width, h = Image_buf_cmp->Height;
  const double frac = std::clamp(static_cast<double>(len) / max, 0.0, 1.0);
  const int fill = static_cast<int>((w - 6) * frac), percent = static_cast<int>(frac * 100 + 0.5);
  const bool overflow = OscDriveOverflow();
  // Packs all that the bar shows into one key: 128 is above the largest percentage, so fill and
  // percentage cannot mix, and the lowest bit is the overflow. At a width of 90 and half full,
  // fill is 42 and percent 50, giving (42 * 128 + 50) * 2 = 10852. Anything new drawn in the bar
  // must enter this key, otherwise an old picture stays.
  const int32_t shown = (std::max(fill, 0) * 128 + percent) * 2 + (overflow ? 1 : 0);
  if (shown != ReplyLengthShown) {
    ReplyLengthShown = shown;
    TCanvas* bc = Image_buf_cmp->Canvas;
    const TRect all(0, 0, w, h);
    const BarPicture* kept = nullptr;
    // Looks for a finished picture with the same key and the same size, so a value that comes back
    // is copied instead of drawn with its text again.
    for (const BarPicture& p : BarPictures)
      if (p.shown == shown && p.picture && p.picture->Width == w && p.picture->Height == h) kept = &p;
    if (kept) {
      bc->CopyRect(all, kept->picture->Canvas(), all);
      Image_buf_cmp->Invalidate();
    } else {
      DrawReplyLengthBar(fill, percent, overflow);
      // The slots are reused in turn, so the picture stored longest ago gives way. Its bitmap is
      // kept and resized, not created anew.
      BarPicture& slot = BarPictures[NextBarPicture++ % BarPictures.size()];
      if (!slot.picture) slot.picture = std::make_unique<TBitmap>();
      slot.picture->SetSize(w, h);
      slot.picture->Canvas()->CopyRect(all, bc, all);
      slot.shown = shown;
    }
  }
  // The timer is started only when it is not already waiting and no question is open, so one
  // overflow does not stack several message boxes.
  if (OscDriveOverflow() && !Timer_buffer_overflow->Enabled && !(g_OscCapture.BlinkFlags & 2))
    Timer_buffer_overflow->Enabled = true;
}

void TForm_Oscx::DrawReplyLengthBar(int fill, int percent, bool overflow) {
  const int w = Image_buf_cmp->Width, h = Image_buf_cmp->Height;
  TCanvas* bc = Image_buf_cmp->Canvas;
  bc->Brush->Color = clWhite;
  bc->Pen->Color = clBlack;
  bc->Rectangle(2, 3, w - 2, h - 3);
  bc->Brush->Color = overflow ? clRed : clLime;
  // The fill starts inside the frame: at a width of 90 the inner part runs from 3 to 87, the 84
  // pixels that MonitorIndicators scales by the fraction.
  bc->FillRect(TRect(3, 4, 3 + fill, h - 4));
  // A clear brush lets the percentage stand over the fill without a background box; it is set back
  // to solid below for the next drawing.
  bc->Brush->Style = bsClear;
  bc->Font->Size = 8;
  bc->Font->Color = clBlack;
  const UnicodeString pct = std::to_wstring(percent) + L"%";
  bc->TextOut((w - bc->TextWidth(pct)) / 2, 5, pct);
  bc->Brush->Style = bsSolid;
  Image_buf_cmp->Invalidate();
}

void TForm_Oscx::Timer_buffer_overflowTimer(TObject*) {
  // Stopped before the question is shown: a message box keeps timers running, and this one would
  // otherwise fire again behind it.
  Timer_buffer_overflow->Enabled = false;
  if (!OscDriveOverflow() || (g_OscCapture.BlinkFlags & 2)) return;
  // Marks the question as open for MonitorIndicators, which goes on looking for the overflow and
  // would otherwise start the timer again.
  g_OscCapture.BlinkFlags |= 2;
  const int answer =
      Application->MessageBox(Tx(kTxtOverflowAsk), LangText(TXT_ATTENZIONE), MB_YESNO | MB_ICONEXCLAMATION);
  g_OscCapture.BlinkFlags &= static_cast<uint8_t>(~2);
  OscClearDriveOverflow();
  // No drawing has the key -1, so the bar is drawn again without its overflow colour.
  ReplyLengthShown = -1;
  if (Form_Oscx != this || !Chart) return;  // closed meanwhile
  if (!Chart->Inert()) {
    Chart->TimeView->Reset();
    Chart->TimeView->Redraw();
  }
  // With either answer the overflow has been cleared and the chart emptied; only Yes resets the
  // capture, arms the trigger and sends a new start.
  if (answer == IDYES) {
    OscCaptureReset();
    g_OscCapture.FirstScan = true;
    g_OscCapture.ForcedDisplay = false;
    g_OscCapture.TriggerState = kTrigArmed;
    OscSendStart();  // the drive's start reply marks the capture running
  }
  if (Stbar) Stbar->Redraw();
}

void TForm_Oscx::DrawCaptureState(bool force) {
  TCanvas* cv = Image_trigger_state->Canvas;
  const int w = Image_trigger_state->Width, h = Image_trigger_state->Height;
  cv->Brush->Color = clBtnFace;
  cv->Pen->Color = clBlack;
  cv->Rectangle(0, 0, w, h);
  cv->Font->Name = L"Arial";
  cv->Font->Size = 8;
  cv->Font->Style = TFontStyles() << fsBold;
  cv->Font->Color = clBlack;
  // The type name starts after the width of "CMP: " with its blank, so the two texts do not touch.
  cv->TextOut(4, 4, L"CMP:");
  cv->Font->Color = clBlue;
  const uint8_t type = Live().TriggerType;
  cv->TextOut(4 + cv->TextWidth(L"CMP: "), 4, OscTriggerTypeName(type, UiLang()));
  const TRect box(w - 24, 3, w - 3, h - 3);
  // force shows the lit phase whatever the blink bit says, so a change made by the user is visible
  // at once; the blink itself calls with false.
  const bool phase = (g_OscCapture.BlinkFlags & 1) || force;
  if (!DevLinkReady()) {
    StateBox(cv, box, clBtnFace, clBlack, L"");
  } else if (_OscxVar.CaptureRunning.load()) {
    // Rolling shows a steady On. An armed trigger flashes a T and a triggered one flashes On, each
    // with an empty box as its dark phase. Any other state shows Off on light grey, which tells it
    // from the silver Off of a stopped capture.
    if (type == kTrigRolling)
      StateBox(cv, box, clGreen, clWhite, Tx(kTxtOn));
    else if (g_OscCapture.TriggerState == kTrigArmed)
      phase ? StateBox(cv, box, clYellow, clRed, L"T") : StateBox(cv, box, clBtnFace, kGrey, L"");
    else if (g_OscCapture.TriggerState == kTrigTriggered)
      phase ? StateBox(cv, box, clGreen, clWhite, Tx(kTxtOn)) : StateBox(cv, box, clBtnFace, clBlack, L"");
    else
      StateBox(cv, box, kLightGrey, clBlack, Tx(kTxtOff));
  } else {
    StateBox(cv, box, kSilver, clBlack, Tx(kTxtOff));
  }
  cv->Font->Style = TFontStyles();
  Image_trigger_state->Invalidate();
}

// For callers that do not hold the window; without one it does nothing.
void OscxDrawCaptureState(bool force) {
  if (Form_Oscx) Form_Oscx->DrawCaptureState(force);
}

void OscxRunStateChanged() {
  if (!Form_Oscx) return;
  if (Form_Oscx->Stbar) Form_Oscx->Stbar->RedrawCell(4);
  OscxDrawCaptureState(true);
}

// ============================================================ signal items

UnicodeString OscSignalItemNumber(int index) {
  // Numbers start at 1 and have at least three digits: index 0 gives [001]. Sixteen characters
  // hold any int with its sign, the brackets and the closing null.
  wchar_t buf[16];
  std::swprintf(buf, 16, L"[%03d]", index + 1);
  return buf;
}

UnicodeString OscSignalItemText(int index) {
  return OscSignalItemNumber(index) + L" " + SignalName(static_cast<uint16_t>(index));
}

void OscDrawSignalItem(TComboBox* box, int index, const TRect& r, TOwnerDrawState state) {
  TCanvas* cv = box->Canvas;
  // The item is drawn from its index and not from the text in the list, so number and name can
  // stand in two columns. A disabled box is drawn grey without a highlight, even for the selected
  // item.
  const bool selected = state.Contains(odSelected), enabled = box->Enabled();
  cv->Font->Name = L"Arial";
  cv->Font->Size = 8;
  cv->Font->Style = selected && enabled ? TFontStyles() << fsBold : TFontStyles();
  cv->Font->Color = !enabled ? 0x808080 : selected ? clWhite : clBlack;
  cv->Brush->Color = selected && enabled ? clHighlight : clWindow;
  cv->FillRect(r);
  // The width of a three-digit number in the font just set, plus 4, so the names line up below one
  // another.
  const int column = cv->TextWidth(L"[000]") + 4;
  cv->TextOut(r.Left + 2, r.Top + 1, OscSignalItemNumber(index));
  cv->TextOut(r.Left + 2 + column, r.Top + 1, SignalName(static_cast<uint16_t>(index)));
}

// ============================================================ tuning presets

namespace {
void ApplyPreset(const OscChannelConfig& preset, int first, int32_t s, uint16_t stepTime) {
  OscChannelConfig& c = Live();
  // The whole live configuration is replaced by the preset, then two neighbouring channels from
  // first on get a range of twice the amplitude: 1000 gives -2000 to 2000. Only data changes here;
  // showing it in the window is left to the caller.
  c = preset;
  for (int ch = first; ch < first + 2; ++ch) {
    c.Channel[ch].ScaleMax = 2 * s;
    c.Channel[ch].ScaleMin = -2 * s;
  }
  Settings.GenPeriod = stepTime;
  const double period = OscSamplePeriod(OscCurrentLine().TimeBaseLine, c.SampleTimeIndex);
  // Makes the view three step times long, with stepTime in hundredths of the unit of the period. A
  // stepTime of 50 with a period of 0.001 gives 150 / 0.1 = 1500 samples. The result is clamped as
  // a double, before the conversion to an integer.
  const double buffer = 3.0 * stepTime / (100.0 * period);
  c.DisplayedBuffer = static_cast<int32_t>(std::clamp(buffer, 10.0, 40000.0));
}
}  // namespace

void OscApplyTuningPresetA() { ApplyPreset(Settings.OscPresetA, 0, Settings.GenSpeedAmplitude, 50); }

void OscApplyTuningPresetB() {
  // The amplitude is in thousandths of the base value: a base of 2000 and an amplitude of 500 give
  // 1000. The product is formed in 64 bits, since it can exceed 32 bits before the division.
  const int32_t x = static_cast<int32_t>(static_cast<int64_t>(DevTimeBase()) * Settings.GenCurrentAmplitude / 1000);
  ApplyPreset(Settings.OscPresetB, 2, x, 2);
}

// ============================================================ open and close

void OscxShowWindow() {
  // The signals are checked before a window exists, because its constructor and FormShow already
  // read the live configuration. An open window is reused and simply shown again.
  OscValidateChannelSignals(_OscxVar.LiveConfig);
  if (g_OscToolWindows.HidePositioningTest) g_OscToolWindows.HidePositioningTest();
  if (!Form_Oscx) Form_Oscx = new TForm_Oscx(Application);
  Form_Oscx->Show();
}

void OscxCloseWindow() {
  TForm_Oscx* f = Form_Oscx;
  if (f) {
    // The tool windows close while Form_Oscx still points to this window.
    if (g_OscToolWindows.CloseTuningWindow) g_OscToolWindows.CloseTuningWindow();
    if (g_OscToolWindows.ClosePositioningTest) g_OscToolWindows.ClosePositioningTest();
    if (g_OscToolWindows.CloseVc1PositioningTest) g_OscToolWindows.CloseVc1PositioningTest();
  }
  // Cleared before the delete, so a callback that arrives during the teardown finds no window. The
  // destructor then runs the same teardown as a normal close, saving the settings included; with
  // no window the delete of null does nothing.
  Form_Oscx = nullptr;
  delete f;
}
