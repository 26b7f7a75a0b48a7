#include "vc2/commissioning/VC2Terminal.h"

#include <cmath>
#include <cstdio>
#include <mutex>

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/Utx.h"
#include "core/forms/Utxgraph.h"
#include "links/Debugx.h"
#include "links/Drvcomxtx.h"
#include "links/LinkMessage.h"
#include "vc2/main/VC2FrmMain.h"
#include "vc2/main/Vc2stbarcmx.h"

TVC2Form_terminal* VC2Form_terminal = nullptr;

namespace {

// Set while the status cells show a running, answering link.
uint8_t g_statusShown = 0;
// The exchanges per second the rate cell drew last.
float g_rateDrawn = -1.0f;

StbarCell g_cells[3] = {
    {0, 0, 0, 140, &PaintLinkCell},
    {0, 0, 0, 210, &PaintDriveStateCell},
    {0, 0, 0, 80, &TerminalRateCell},
};
StbarCell* g_cellTable[] = {&g_cells[0], &g_cells[1], &g_cells[2], nullptr};

const LangText4 kTxtCaption = {{L"Terminal", L"Terminal", L"Terminal", L"终端"}};
const LangText4 kTxtClose = {{L"Chiudi", L"Close", L"Fermer", L"关闭"}};
const LangText4 kTxtClear = {{L"Cancella", L"Clear", L"Effacer", L"清除"}};
const LangText4 kTxtSpeed = {{L"Velocità[rpm]", L"Speed[rpm]", L"Vitesse[rpm]", L"速度[rpm]"}};
const LangText4 kTxtCurrent = {{L"Corrente[A]", L"Current[A]", L"Courant[A]", L"电流[A]"}};
const LangText4 kTxtVoltage = {{L"Tensione[V]", L"Voltage[V]", L"Tension[V]", L"电压[V]"}};
const LangText4 kTxtTurns = {{L"Giri", L"Turns", L"Tours", L"圈数"}};
const LangText4 kTxtTurnOffset = {{L"Offset Giro", L"Turn offset", L"Offset tour", L"圈内偏移"}};

bool LinkRunning() { return DrvLink().LinkState.load() == 2; }
bool ReplyReceived() { return LinkFlagTest(0, 0x01); }

TGroupBox* ValueBox(TVC2Form_terminal* f, TWinControl* parent, const wchar_t* caption, int left, TPanel*& panel,
                    const wchar_t* name) {
  TGroupBox* g = new TGroupBox(f);
  g->Parent = parent;
  g->Caption = caption;
  g->SetBounds(left, 2, 104, 44);
  panel = new TPanel(f);
  panel->Parent = g;
  panel->Name = name;
  panel->Align = alClient;
  panel->Color = clWhite;
  panel->Caption = L"";
  return g;
}

UnicodeString Hundredths(int v) {
  wchar_t b[24];
  std::swprintf(b, 24, L"%.2f", v / 100.0);
  return b;
}

}  // namespace

TVC2Form_terminal::TVC2Form_terminal(TComponent* AOwner) : TForm(AOwner) {
  Name = L"VC2Form_terminal";
  Position = poScreenCenter;
  ClientWidth = 640;
  ClientHeight = 460;

  ToolBar_modbus_Fx_deb1 = new TPanel(this);
  ToolBar_modbus_Fx_deb1->Parent = this;
  ToolBar_modbus_Fx_deb1->Align = alTop;
  ToolBar_modbus_Fx_deb1->Height = 28;
  ToolBar_modbus_Fx_deb1->Caption = L"";
  int x = 2;
  auto button = [&](const wchar_t* caption, int w) {
    TSpeedButton* b = new TSpeedButton(this);
    b->Parent = ToolBar_modbus_Fx_deb1;
    b->Caption = caption;
    b->SetBounds(x, 2, w, 24);
    x += w + 2;
    return b;
  };
  SpeedButton8 = button(L"", 60);
  SpeedButton9 = button(L"", 60);
  static const wchar_t* const kF[7] = {L"F1", L"F2", L"F3", L"F4", L"F5", L"F6", L"F7"};
  for (int i = 0; i < 7; ++i) SpeedButton_F[i] = button(kF[i], 30);
  for (int i = 0; i < 8; ++i) {
    Panel_deb[i] = new TPanel(this);
    Panel_deb[i]->Parent = ToolBar_modbus_Fx_deb1;
    Panel_deb[i]->Caption = L"d" + std::to_wstring(i + 1);
    Panel_deb[i]->SetBounds(x, 2, 30, 24);
    x += 32;
  }
  Panel_replies = new TPanel(this);
  Panel_replies->Parent = ToolBar_modbus_Fx_deb1;
  Panel_replies->Alignment = taLeftJustify;
  Panel_replies->BevelOuter = bvNone;
  Panel_replies->SetBounds(x + 4, 2, 330, 24);
  Panel_replies->Caption = L"";
  SpeedButton8->OnClick = Bind(this, &TVC2Form_terminal::SpeedButton8Click);
  SpeedButton9->OnClick = Bind(this, &TVC2Form_terminal::SpeedButton9Click);

  TPanel* values = new TPanel(this);
  values->Parent = this;
  values->Align = alTop;
  values->Height = 50;
  values->Caption = L"";
  GroupBox_vel = ValueBox(this, values, L"", 2, Panel_vel_disp, L"Panel_vel_disp");
  GroupBox_corr = ValueBox(this, values, L"", 110, Panel_corr_disp, L"Panel_corr_disp");
  GroupBox_volt = ValueBox(this, values, L"", 218, Panel_volt_disp, L"Panel_volt_disp");
  GroupBox_giri = ValueBox(this, values, L"", 326, Panel_giri_disp, L"Panel_giri_disp");
  GroupBox_offset_giro = ValueBox(this, values, L"", 434, Panel_offset_giro_disp, L"Panel_offset_giro_disp");

  PanelTermStb = new TPanel(this);
  PanelTermStb->Parent = this;
  PanelTermStb->Align = alBottom;
  PanelTermStb->Height = 22;
  PanelTermStb->Caption = L"";

  RichEdit_ser_rx = new TRichEdit(this);
  RichEdit_ser_rx->Parent = this;
  RichEdit_ser_rx->Align = alClient;
  RichEdit_ser_rx->PlainText = true;
  RichEdit_ser_rx->ScrollBars = ssBoth;
  RichEdit_ser_rx->WordWrap = false;
  RichEdit_ser_rx->Font->Name = L"Courier New";
  RichEdit_ser_rx->OnKeyPress = Bind(this, &TVC2Form_terminal::RichEdit_ser_rxKeyPress);

  OnShow = Bind(this, &TVC2Form_terminal::FormShow);
  OnClose = Bind(this, &TVC2Form_terminal::FormClose);
  OnDestroy = Bind(this, &TVC2Form_terminal::FormDestroy);
  FormCreate(this);
  SetTexts();
}

void TVC2Form_terminal::SetTexts() {
  Caption = Tx(kTxtCaption);
  SpeedButton8->Caption = Tx(kTxtClose);
  SpeedButton9->Caption = Tx(kTxtClear);
  GroupBox_vel->Caption = Tx(kTxtSpeed);
  GroupBox_corr->Caption = Tx(kTxtCurrent);
  GroupBox_volt->Caption = Tx(kTxtVoltage);
  GroupBox_giri->Caption = Tx(kTxtTurns);
  GroupBox_offset_giro->Caption = Tx(kTxtTurnOffset);
}

TVC2Form_terminal::~TVC2Form_terminal() {
  DeleteStbarx(Stbar);
  if (VC2Form_terminal == this) VC2Form_terminal = nullptr;
}

void TVC2Form_terminal::FormCreate(TObject*) { Stbar = new Stbarx(PanelTermStb, g_cellTable, false); }

void TVC2Form_terminal::FormShow(TObject*) {
  SetTexts();
  if (RichEdit_ser_rx->CanFocus()) RichEdit_ser_rx->SetFocus();
}

void TVC2Form_terminal::FormClose(TObject*, TCloseAction&) { _VC2.Vc2TerminalShown = 0; }

void TVC2Form_terminal::FormDestroy(TObject*) {
  DeleteStbarx(Stbar);
  if (VC2Form_terminal == this) VC2Form_terminal = nullptr;
}

void TVC2Form_terminal::RichEdit_ser_rxKeyPress(TObject*, wchar_t& Key) {
  // The drive echoes what it wants shown: nothing is inserted here.
  DrvTerminalSend(static_cast<uint8_t>(Key & 0xFF));
  Key = 0;
}

void TVC2Form_terminal::SpeedButton8Click(TObject*) { Close(); }

void TVC2Form_terminal::SpeedButton9Click(TObject*) { RichEdit_ser_rx->Clear(); }

// ---------------------------------------------------------------- ticks

void TerminalShowLiveValues(TVC2Form_terminal* w) {
  if (!w || !ReplyReceived()) return;
  DriveStatusRecord s;
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    s = _VC2.Status;
  }
  auto show = [](TPanel* p, const UnicodeString& text) {
    if (p->Caption() != text) p->Caption = text;
  };
  show(w->Panel_vel_disp, std::to_wstring(s.Speed));
  show(w->Panel_corr_disp, Hundredths(s.Current));
  show(w->Panel_volt_disp, std::to_wstring(s.Voltage));
  show(w->Panel_giri_disp, std::to_wstring(s.Turns));
  show(w->Panel_offset_giro_disp, std::to_wstring(s.PositionInTurn));
  show(w->Panel_replies, DevReplyCountersText(_VC2.Replies));
  const UnicodeString text = TakeDriveText(DrvLink().TerminalRing);
  if (text.empty()) return;
  TRichEdit* e = w->RichEdit_ser_rx;
  // Plain text at the end, the caret after it.
  e->SelStart = static_cast<int>(e->Text().size());
  e->SelLength = 0;
  e->SelText = text;
  e->SelStart = static_cast<int>(e->Text().size());
}

void TerminalStatusTick() {
  TVC2Form_terminal* w = VC2Form_terminal;
  if (LinkRunning() && ReplyReceived()) {
    g_statusShown = 1;
    const float rate = DevRateMeter().Rate.load();
    if (rate != g_rateDrawn) {
      g_rateDrawn = rate;
      if (w && w->Stbar) w->Stbar->RedrawCell(2);
    }
    if (w) TerminalShowLiveValues(w);
  } else if (g_statusShown) {
    g_statusShown = 0;
    if (w && w->Stbar) w->Stbar->Redraw();
  }
}

TerminalRateLook TerminalRateLookOf(bool running, bool answered, float rate) {
  if (!running) return {L"0", false, clBtnFace};
  if (!answered) return {L"0", false, 0x0000FF};
  const long n = std::isfinite(rate) && rate > 0 ? std::lround(rate) : 0;
  return {std::to_wstring(n), true, 0x00FF00};
}

void TerminalRateCell(TImage* image, StbarCell** cells, uint16_t index) {
  if (!image || !cells || !cells[index]) return;
  TCanvas* cv = image->GetCanvas();
  const StbarCell& c = *cells[index];
  const TRect r(c.x + 1, c.y + 1, c.x + c.width - 1, c.y + c.height - 2);
  const TerminalRateLook look = TerminalRateLookOf(LinkRunning(), ReplyReceived(), DevRateMeter().Rate.load());
  cv->Brush->Color = clBtnFace;
  cv->Brush->Style = bsSolid;
  cv->Pen->Color = clBlack;
  cv->FillRect(r);
  cv->Font->Color = clNavy;
  cv->Font->Style = look.Bold ? (TFontStyles() << fsBold) : TFontStyles();
  cv->TextOut(r.Left + 3, r.Top + 2, UnicodeString(L"N°:") + look.Number);
  cv->Brush->Color = static_cast<TColor>(look.Lamp);
  cv->Rectangle(r.Right - 12, r.Top + 1, r.Right - 1, r.Bottom - 1);
  cv->Brush->Color = clBtnFace;
  cv->Font->Style = TFontStyles();
}

// ---------------------------------------------------------------- services

void Vc2CreateTerminal() {
  if (VC2Form_terminal) return;
  VC2Form_terminal = new TVC2Form_terminal(Application);
  g_statusShown = 0;
  g_rateDrawn = -1.0f;
}

void Vc2FreeTerminal() {
  TVC2Form_terminal* w = VC2Form_terminal;
  VC2Form_terminal = nullptr;
  delete w;
}

void Vc2ShowTerminal() {
  _VC2.Vc2TerminalShown = 1;
  Vc2CreateTerminal();
  VC2Form_terminal->Show();
}
