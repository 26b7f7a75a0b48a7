#include "vc2/commissioning/VC2Terminal.h"

#include <cstdio>
#include <mutex>

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "links/Debugx.h"
#include "links/Drvcomxtx.h"
#include "links/LinkMessage.h"
#include "vc2/main/Vc2stbarcmx.h"

TVC2Form_terminal* VC2Form_terminal = nullptr;

namespace {

TerminalTickState g_tick;

StbarCell g_cells[3] = {
    {0, 0, 0, 140, &PaintLinkCell},
    {0, 0, 0, 210, &PaintDriveStateCell},
    {0, 0, 0, 80, &TerminalRateCell},
};
StbarCell* g_cellTable[] = {&g_cells[0], &g_cells[1], &g_cells[2], nullptr};

void Closed() { _VC2.Vc2TerminalShown = 0; }

const TerminalLine kVc2Terminal{L"VC2Form_terminal", g_cellTable, &DrvTerminalSend, &Closed};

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

void Refresh(TDriveTerminalForm* w) { TerminalShowLiveValues(static_cast<TVC2Form_terminal*>(w)); }

}  // namespace

TVC2Form_terminal::TVC2Form_terminal(TComponent* AOwner) : TDriveTerminalForm(AOwner, kVc2Terminal) {
  static const wchar_t* const kF[7] = {L"F1", L"F2", L"F3", L"F4", L"F5", L"F6", L"F7"};
  for (int i = 0; i < 7; ++i) {
    SpeedButton_F[i] = new TSpeedButton(this);
    SpeedButton_F[i]->Parent = ToolBar_modbus_Fx_deb1;
    SpeedButton_F[i]->Caption = kF[i];
    SpeedButton_F[i]->SetBounds(ToolX, 2, 30, 24);
    ToolX += 32;
  }
  for (int i = 0; i < 8; ++i) {
    Panel_deb[i] = new TPanel(this);
    Panel_deb[i]->Parent = ToolBar_modbus_Fx_deb1;
    Panel_deb[i]->Caption = L"d" + std::to_wstring(i + 1);
    Panel_deb[i]->SetBounds(ToolX, 2, 30, 24);
    ToolX += 32;
  }
  Panel_replies = new TPanel(this);
  Panel_replies->Parent = ToolBar_modbus_Fx_deb1;
  Panel_replies->Alignment = taLeftJustify;
  Panel_replies->BevelOuter = bvNone;
  Panel_replies->SetBounds(ToolX + 4, 2, 330, 24);
  Panel_replies->Caption = L"";

  GroupBox_vel = AddValueBox(2, Panel_vel_disp, L"Panel_vel_disp");
  GroupBox_corr = AddValueBox(110, Panel_corr_disp, L"Panel_corr_disp");
  GroupBox_volt = AddValueBox(218, Panel_volt_disp, L"Panel_volt_disp");
  GroupBox_giri = AddValueBox(326, Panel_giri_disp, L"Panel_giri_disp");
  GroupBox_offset_giro = AddValueBox(434, Panel_offset_giro_disp, L"Panel_offset_giro_disp");
  SetTexts();
}

void TVC2Form_terminal::SetTexts() {
  TDriveTerminalForm::SetTexts();
  GroupBox_vel->Caption = Tx(kTxtSpeed);
  GroupBox_corr->Caption = Tx(kTxtCurrent);
  GroupBox_volt->Caption = Tx(kTxtVoltage);
  GroupBox_giri->Caption = Tx(kTxtTurns);
  GroupBox_offset_giro->Caption = Tx(kTxtTurnOffset);
}

TVC2Form_terminal::~TVC2Form_terminal() {
  if (VC2Form_terminal == this) VC2Form_terminal = nullptr;
}

// ---------------------------------------------------------------- ticks

void TerminalShowLiveValues(TVC2Form_terminal* w) {
  if (!w || !LinkFlagTest(0, LF0_LINK_UP)) return;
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
  w->AppendDriveText();
}

void TerminalStatusTick() { TerminalLinkTick(g_tick, VC2Form_terminal, &Refresh); }

// ---------------------------------------------------------------- services

void Vc2CreateTerminal() {
  if (VC2Form_terminal) return;
  VC2Form_terminal = new TVC2Form_terminal(Application);
  g_tick = TerminalTickState{};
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
