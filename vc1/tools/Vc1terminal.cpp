#include "vc1/tools/Vc1terminal.h"

#include <cstdio>
#include <mutex>

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "links/sercom.h"
#include "platform/sys/Tick.h"
#include "vc1/main/Vc1stbarcmx.h"

TVC1Form_terminal* VC1Form_terminal = nullptr;

namespace {

// The tick's memory: the link was last seen running and answering, and
// when the rate was last worked out.
struct RateTick {
  bool Active = false;
  uint32_t LastUpdate = 0;
} g_rate;

bool LinkRuns() { return _VC1.Link.LinkState.load() == 2; }
bool Answers() { return (_VC1.Link.LinkFlags[0].load() & VC1_LF0_LINKED) != 0; }

StbarCell g_cells[3] = {
    {0, 0, 0, 140, &DrawVc1LinkCell},
    {0, 0, 0, 210, &DrawVc1MessageCell},
    {0, 0, 0, 80, &DrawVc1RateCell},
};
StbarCell* g_cellTable[] = {&g_cells[0], &g_cells[1], &g_cells[2], nullptr};

void Closed() { _VC1.Vc1TerminalShown = 0; }
TerminalTextRing& Ring() { return _VC1.Link.TerminalRing; }

const TerminalLine kVc1Terminal{L"VC1Form_terminal", g_cellTable, &Vc1TerminalSend, &Closed, &Ring, 1000, true, true};

const LangText4 kTxtSpeed = {{L"Velocità[rpm]", L"Speed[rpm]", L"Vitesse[rpm]", L"速度[rpm]"}};
const LangText4 kTxtCurrent = {{L"Corrente[A]", L"Current[A]", L"Courant[A]", L"电流[A]"}};
const LangText4 kTxtVoltage = {{L"Tensione[V]", L"Voltage[V]", L"Tension[V]", L"电压[V]"}};
const LangText4 kTxtTurns = {{L"Giri", L"Turns", L"Tours", L"圈数"}};
const LangText4 kTxtTurnOffset = {{L"Offset Giro", L"Turn offset", L"Offset tour", L"圈内偏移"}};

UnicodeString Hundredths(int v) {
  wchar_t b[24];
  std::swprintf(b, 24, L"%.2f", v / 100.0);
  return b;
}

void ShowCaption(TPanel* p, const UnicodeString& text) {
  if (p->Caption() != text) p->Caption = text;
}

}  // namespace

TVC1Form_terminal::TVC1Form_terminal(TComponent* AOwner) : TDriveTerminalForm(AOwner, kVc1Terminal) {
  ClientWidth = 507;
  ClientHeight = 473;
  static const wchar_t* const kF[7] = {L"F1", L"F2", L"F3", L"F4", L"F5", L"F6", L"F7"};
  ToolX += 8;  // the separator
  for (int i = 0; i < 7; ++i) {
    SpeedButton_F[i] = new TSpeedButton(this);
    SpeedButton_F[i]->Parent = ToolBar_modbus_Fx_deb1;
    SpeedButton_F[i]->Caption = kF[i];
    SpeedButton_F[i]->SetBounds(ToolX, 2, 30, 24);
    ToolX += 32;
  }
  for (int i = 0; i < 8; ++i) {
    Panel_deb[i] = new TPanel(this);
    Panel_deb[i]->Parent = Panel4;
    Panel_deb[i]->Caption = L"d" + std::to_wstring(i + 1);
    Panel_deb[i]->SetBounds(542 + 24 * i, 14, 22, 22);
  }
  GroupBox_vel = AddValueBox(2, Panel_vel_disp, L"Panel_vel_disp");
  GroupBox_corr = AddValueBox(110, Panel_corr_disp, L"Panel_corr_disp");
  GroupBox_volt = AddValueBox(218, Panel_volt_disp, L"Panel_volt_disp");
  GroupBox_giri = AddValueBox(326, Panel_giri_disp, L"Panel_giri_disp");
  GroupBox_offset_giro = AddValueBox(434, Panel_offset_giro_disp, L"Panel_offset_giro_disp");
  SetTexts();
}

TVC1Form_terminal::~TVC1Form_terminal() {
  if (VC1Form_terminal == this) VC1Form_terminal = nullptr;
}

void TVC1Form_terminal::SetTexts() {
  TDriveTerminalForm::SetTexts();
  GroupBox_vel->Caption = Tx(kTxtSpeed);
  GroupBox_corr->Caption = Tx(kTxtCurrent);
  GroupBox_volt->Caption = Tx(kTxtVoltage);
  GroupBox_giri->Caption = Tx(kTxtTurns);
  GroupBox_offset_giro->Caption = Tx(kTxtTurnOffset);
}

void TVC1Form_terminal::RefreshDisplay() {
  if (!Visible() || !Answers()) return;
  Vc1StatusRecord s;
  {
    std::lock_guard<std::mutex> lk(_VC1.ImageLock);
    s = _VC1.Status;
  }
  ShowCaption(Panel_vel_disp, std::to_wstring(s.ValueC));
  ShowCaption(Panel_corr_disp, Hundredths(static_cast<int16_t>(s.ValueDH[0])));
  ShowCaption(Panel_volt_disp, std::to_wstring(static_cast<int16_t>(s.ValueDH[1])));
  ShowCaption(Panel_giri_disp, std::to_wstring(static_cast<int16_t>(s.ValueDH[2])));
  ShowCaption(Panel_offset_giro_disp, std::to_wstring(s.ValueDH[3]));
  AppendDriveText();
}

// ---------------------------------------------------------------- tick

void Vc1TerminalTick() {
  TVC1Form_terminal* w = VC1Form_terminal;
  if (LinkRuns() && Answers()) {
    g_rate.Active = true;
    const uint32_t now = GetTickCount();
    const uint32_t elapsed = now - g_rate.LastUpdate;
    if (elapsed > 150) {
      g_rate.LastUpdate = now;
      // Taken and zeroed at once: an exchange the link counts meanwhile is
      // kept for the next rate.
      _VC1.Vc1ExchangeRate = TerminalExchangeRate(_VC1.Link.Successes.exchange(0), elapsed);
      if (w && w->Stbar) w->Stbar->RedrawCell(2);
    }
    if (w) w->RefreshDisplay();
  } else if (g_rate.Active) {
    g_rate.Active = false;
    if (w && w->Stbar) w->Stbar->RedrawCell(2);
  }
}

void DrawVc1RateCell(TImage* image, StbarCell** cells, uint16_t index) {
  PaintTerminalRateCell(image, cells, index, TerminalRateLookOf(LinkRuns(), Answers(), _VC1.Vc1ExchangeRate));
}

// ---------------------------------------------------------------- services

void Vc1CreateTerminal() {
  if (VC1Form_terminal) return;
  VC1Form_terminal = new TVC1Form_terminal(Application);
  g_rate = RateTick{false, GetTickCount()};
}

void Vc1FreeTerminal() {
  TVC1Form_terminal* w = VC1Form_terminal;
  VC1Form_terminal = nullptr;
  delete w;
}

void Vc1ShowTerminal() {
  _VC1.Vc1TerminalShown = 1;
  Vc1CreateTerminal();
  VC1Form_terminal->Show();
}
