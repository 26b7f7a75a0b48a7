// Terminal of the VC1 line: the shared drive terminal (links/forms/DriveTerminal.h)
// on the serial link's text ring, with five live values of the VC1 status
// record (speed, current, voltage, turns, offset within the turn), the
// function keys F1..F7 and the debug cells d1..d8 of its tool row (none
// has an action), and a status bar of the port, the drive's message and
// the rate of answered serial exchanges.
//
// The window lives from the main frame's set-up to its shutdown
// (CreateTerminal / FreeTerminal of g_Vc1FrameServices); closing only hides
// it. The frame's 30 ms Timer_com calls Vc1TerminalTick, which turns the
// link's answered count into a rate after more than 150 ms, and while the
// window is shown draws the rate cell when its number changes (a change
// while hidden once it shows again) and takes every piece of drive text
// waiting (at most 490 characters each, 1000 lines kept). Text the ring
// had no room for while the window was hidden is marked once.
// User-interface thread only.
#pragma once
#include <cstdint>

#include "links/forms/DriveTerminal.h"

class TVC1Form_terminal : public TStatusTerminalForm {
 public:
  explicit TVC1Form_terminal(TComponent* AOwner);
  ~TVC1Form_terminal() override;

  // Live values, then the drive text waiting (only while shown and the
  // drive answers).
  void RefreshDisplay();
};

extern TVC1Form_terminal* VC1Form_terminal;

// Every Timer_com tick of the VC1 main frame.
void Vc1TerminalTick();
// Painter of the rate cell: "N°:" and the rate, bold with a green lamp
// while the drive answers; 0 with a red lamp while it is silent, with the
// button face while the link does not run.
void DrawVc1RateCell(TImage* image, StbarCell** cells, uint16_t index);

// Main-frame services.
void Vc1CreateTerminal();
void Vc1FreeTerminal();
void Vc1ShowTerminal();
