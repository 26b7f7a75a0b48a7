// Drive terminal of the VC2 line: the shared drive terminal
// (links/forms/DriveTerminal.h) with five live values of the VC2 status record,
// the function keys and debug cells of its tool row and the line's
// refused-reply counters; its status bar shows the port, the drive state
// and the link's exchange rate.
//
// The window exists from the main frame's initialisation to its shutdown
// (CreateTerminal / FreeTerminal of g_Vc2FrameServices); closing only
// hides it. The main frame's 20 ms Timer_com calls TerminalStatusTick,
// which keeps the status bar and, while the window exists, the text and
// the values up to date, shown or not. User-interface thread only.
#pragma once
#include <cstdint>

#include "links/forms/DriveTerminal.h"

class TVC2Form_terminal : public TStatusTerminalForm {
 public:
  explicit TVC2Form_terminal(TComponent* AOwner);
  ~TVC2Form_terminal() override;

  // The line's refused-reply counters, so a silent drive can be told from
  // one whose replies are refused.
  TPanel* Panel_replies;
};

extern TVC2Form_terminal* VC2Form_terminal;

// Every Timer_com tick of the main frame, also without a window.
void TerminalStatusTick();
// Live values and new drive text into the window (nothing without a reply).
void TerminalShowLiveValues(TVC2Form_terminal* window);

// Main-frame services.
void Vc2CreateTerminal();
void Vc2FreeTerminal();
void Vc2ShowTerminal();
