#include "vc1/tools/Vc1terminal.h"

#include <mutex>

#include "core/FrameTickClock.h"
#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/forms/SingleWindow.h"
#include "links/serial/sercom.h"
#include "platform/sys/Tick.h"
#include "vc1/main/Vc1stbarcmx.h"

TVC1Form_terminal* VC1Form_terminal = nullptr;

namespace {

// The tick's memory: the link was last seen running and answering, and
// when the rate was last worked out.
struct RateTick {
  bool Active = false;
  uint32_t LastUpdate = 0;
  long Drawn = -1;  // the number the cell last showed; -1: to be drawn
  bool Behind = false;  // it changed while the window was hidden
} g_rate;

bool LinkRuns() { return _VC1.Link.LinkState.load() == kLinkRunning; }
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

}  // namespace

TVC1Form_terminal::TVC1Form_terminal(TComponent* AOwner) : TStatusTerminalForm(AOwner, kVc1Terminal) {
  ClientWidth = 507;
  ClientHeight = 473;
  SetTexts();
}

TVC1Form_terminal::~TVC1Form_terminal() {
  if (VC1Form_terminal == this) VC1Form_terminal = nullptr;
}

void TVC1Form_terminal::RefreshDisplay() {
  if (!Visible() || !Answers()) return;
  Vc1StatusRecord s;
  {
    std::lock_guard<std::mutex> lk(_VC1.ImageLock);
    s = _VC1.Status;
  }
  ShowStatusValues(s.ValueC, static_cast<int16_t>(s.ValueDH[0]), static_cast<int16_t>(s.ValueDH[1]),
                   static_cast<int16_t>(s.ValueDH[2]), s.ValueDH[3]);
  AppendDriveText();
}

// ---------------------------------------------------------------- tick

namespace {
// The window lives hidden for most of a session: its rate cell is drawn
// only while someone can see it, and once when it is shown again.
void RedrawRateCell(TVC1Form_terminal* w) {
  if (!w || !w->Stbar) return;
  if (!w->Visible()) {
    g_rate.Behind = true;
    return;
  }
  g_rate.Behind = false;
  w->Stbar->RedrawCell(2);
}
}  // namespace

void Vc1TerminalTick() {
  TVC1Form_terminal* w = VC1Form_terminal;
  if (g_rate.Behind && w && w->Visible()) RedrawRateCell(w);
  if (LinkRuns() && Answers()) {
    g_rate.Active = true;
    const uint32_t now = FrameTickNow();
    const uint32_t elapsed = now - g_rate.LastUpdate;
    if (elapsed > 150) {
      g_rate.LastUpdate = now;
      // Taken and zeroed at once: an exchange the link counts meanwhile is
      // kept for the next rate.
      _VC1.Vc1ExchangeRate = TerminalExchangeRate(_VC1.Link.Successes.exchange(0), elapsed);
      // Drawn again only when the number shown changes.
      if (_VC1.Vc1ExchangeRate != g_rate.Drawn) {
        g_rate.Drawn = _VC1.Vc1ExchangeRate;
        RedrawRateCell(w);
      }
    }
    if (w) w->RefreshDisplay();
  } else if (g_rate.Active) {
    g_rate.Active = false;
    g_rate.Drawn = -1;
    RedrawRateCell(w);
  }
}

void DrawVc1RateCell(TImage* image, StbarCell** cells, uint16_t index) {
  PaintTerminalRateCell(image, cells, index, TerminalRateLookOf(LinkRuns(), Answers(), _VC1.Vc1ExchangeRate));
}

// ---------------------------------------------------------------- services

void Vc1CreateTerminal() {
  if (CreateSingleWindow(VC1Form_terminal)) g_rate = RateTick{false, GetTickCount()};
}

void Vc1FreeTerminal() { FreeSingleWindow(VC1Form_terminal); }

void Vc1ShowTerminal() {
  _VC1.Vc1TerminalShown = 1;
  Vc1CreateTerminal();
  VC1Form_terminal->Show();
  if (g_rate.Behind) RedrawRateCell(VC1Form_terminal);
}
