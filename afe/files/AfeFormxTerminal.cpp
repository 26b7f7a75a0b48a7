/*
 * Shows the AFE's current and voltage in a terminal window and adds the drive's text below them.
 * AfeTerminalTick passes the window pointer, the shared tick state and Refresh to
 * TerminalLinkTick; Refresh copies two words out of the status bytes and updates the panels.
 * AfeShowTerminal creates the window first, because it then shows it through the global pointer,
 * which the destructor clears.
 */
#include "afe/files/AfeFormxTerminal.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "afe/main/Afestbarcmx.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/forms/SingleWindow.h"
#include "links/msg/Afecomxtx.h"
#include "links/msg/LinkMessage.h"

#include "core/texts/ToolWindowTexts.h"

TAfeForm_terminal* AfeForm_terminal = nullptr;
uint8_t AfeTerminalShown = 0;

namespace {

TerminalTickState g_tick;

StbarCell g_cells[3] = {
    {0, 0, 0, 140, &AfeDrawLinkCell},
    {0, 0, 0, 210, &AfeDrawStateCell},
    {0, 0, 0, 80, &TerminalRateCellTruncated},
};
StbarCell* g_cellTable[] = {&g_cells[0], &g_cells[1], &g_cells[2], nullptr};

void Closed() { AfeTerminalShown = 0; }

const TerminalLine kAfeTerminal{L"AfeForm_terminal", g_cellTable, &AfeTerminalSend, &Closed};

const LangText4 kTxtCurrent = tooltext::kCurrentA;
const LangText4 kTxtVoltage = tooltext::kVoltageV;

// The window exists and the drive replies: values and new text.
void Refresh(TDriveTerminalForm* base) {
  auto* w = static_cast<TAfeForm_terminal*>(base);
  int16_t current, voltage;
  {
    // Both words are copied in one hold of the lock, so they belong to the same state of the
    // record; the panels are updated after it is released.
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    std::memcpy(&current, _AFE._AfeApp.Status.Bytes + 22, 2);
    std::memcpy(&voltage, _AFE._AfeApp.Status.Bytes + 24, 2);
  }
  auto show = [](TPanel* p, const UnicodeString& text) {
    if (p->Caption() != text) p->Caption = text;
  };
  show(w->Panel_corr_disp, AfeTerminalCurrentText(current));
  show(w->Panel_volt_disp, std::to_wstring(voltage));
  w->AppendDriveText();
}

}  // namespace

UnicodeString AfeTerminalCurrentText(int16_t tenths) {
  wchar_t b[24];
  // A word of 123 gives "12.30"; the longest result, "-3276.80", fits easily.
  std::swprintf(b, 24, L"%.2f", tenths / 10.0);
  return b;
}

TAfeForm_terminal::TAfeForm_terminal(TComponent* AOwner) : TDriveTerminalForm(AOwner, kAfeTerminal) {
  GroupBox1 = AddValueBox(2, Panel_corr_disp, L"Panel_corr_disp");
  GroupBox2 = AddValueBox(110, Panel_volt_disp, L"Panel_volt_disp");
  SetTexts();
}

TAfeForm_terminal::~TAfeForm_terminal() {
  if (AfeForm_terminal == this) AfeForm_terminal = nullptr;
}

void TAfeForm_terminal::SetTexts() {
  TDriveTerminalForm::SetTexts();
  GroupBox1->Caption = Tx(kTxtCurrent);
  GroupBox2->Caption = Tx(kTxtVoltage);
}

void AfeTerminalTick() { TerminalLinkTick(g_tick, AfeForm_terminal, &Refresh); }

void AfeCreateTerminal() {
  // The tick state starts afresh only when CreateSingleWindow returns true; otherwise the state in
  // use is kept.
  if (CreateSingleWindow(AfeForm_terminal)) g_tick = TerminalTickState{};
}

void AfeFreeTerminal() { FreeSingleWindow(AfeForm_terminal); }

void AfeShowTerminal() {
  AfeCreateTerminal();
  AfeTerminalShown = 1;
  AfeForm_terminal->Show();
}
