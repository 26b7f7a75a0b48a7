/*
 * Runs the VC2 terminal window from the main frame's tick. TerminalStatusTick hands the tick
 * state, the window pointer and Refresh to the shared link tick, and Refresh leads to
 * TerminalShowLiveValues, which copies the status record under the lock and fills the window. The
 * tick state lives outside the window because ticks also come without one.
 */
#include "vc2/commissioning/VC2Terminal.h"

#include <cstdio>
#include <mutex>

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/forms/SingleWindow.h"
#include "links/Debugx.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "vc2/main/Vc2stbarcmx.h"

TVC2Form_terminal* VC2Form_terminal = nullptr;

namespace {

TerminalTickState g_tick;

StbarCell g_cells[3] = {
    {0, 0, 0, 140, &PaintLinkCell},
    {0, 0, 0, 210, &PaintDriveStateCell},
    {0, 0, 0, 80, &TerminalRateCell},
};
// The list carries no count, so the closing nullptr marks its end; new cells go before it.
StbarCell* g_cellTable[] = {&g_cells[0], &g_cells[1], &g_cells[2], nullptr};

void Closed() { _VC2.Vc2TerminalShown = 0; }

const TerminalLine kVc2Terminal{L"VC2Form_terminal", g_cellTable, &DrvTerminalSend, &Closed};

void Refresh(TDriveTerminalForm* w) { TerminalShowLiveValues(static_cast<TVC2Form_terminal*>(w)); }

}  // namespace

TVC2Form_terminal::TVC2Form_terminal(TComponent* AOwner) : TStatusTerminalForm(AOwner, kVc2Terminal) {
  Panel_replies = new TPanel(this);
  Panel_replies->Parent = ToolBar_modbus_Fx_deb1;
  Panel_replies->Alignment = taLeftJustify;
  Panel_replies->BevelOuter = bvNone;
  // On a second line of the tool row: the first is full with its buttons.
  ToolBar_modbus_Fx_deb1->Height = ToolBar_modbus_Fx_deb1->Height() + 26;
  Panel_replies->SetBounds(4, 28, 330, 24);
  Panel_replies->Caption = L"";
  SetTexts();
}

TVC2Form_terminal::~TVC2Form_terminal() {
  // Clears the global only if it still points at this window, so destroying another instance
  // leaves it intact.
  if (VC2Form_terminal == this) VC2Form_terminal = nullptr;
}

// ---------------------------------------------------------------- ticks

void TerminalShowLiveValues(TVC2Form_terminal* w) {
  if (!w || !LinkFlagTest(0, LF0_LINK_UP)) return;
  DriveStatusRecord s;
  {
    // The record is copied whole and the lock released before any control is touched, so drawing
    // does not hold up the link.
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    s = _VC2.Status;
  }
  w->ShowStatusValues(s.Speed, s.Current, s.Voltage, s.Turns, s.PositionInTurn);
  const UnicodeString replies = DevReplyCountersText(_VC2.Replies);
  // Assigning only a changed text spares the panel a repaint on every tick.
  if (w->Panel_replies->Caption() != replies) w->Panel_replies->Caption = replies;
  w->AppendDriveText();
}

void TerminalStatusTick() { TerminalLinkTick(g_tick, VC2Form_terminal, &Refresh); }

// ---------------------------------------------------------------- services

void Vc2CreateTerminal() {
  // The tick state starts afresh only when CreateSingleWindow reports true; showing an existing
  // window keeps it.
  if (CreateSingleWindow(VC2Form_terminal)) g_tick = TerminalTickState{};
}

void Vc2FreeTerminal() { FreeSingleWindow(VC2Form_terminal); }

void Vc2ShowTerminal() {
  _VC2.Vc2TerminalShown = 1;
  Vc2CreateTerminal();
  VC2Form_terminal->Show();
}
