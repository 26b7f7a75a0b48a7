// What the oscilloscope's tests over the lines share: the program walked as
// a user walks it, a line (0 VC1, 1 VC2, 2 AFE) connected to its simulated
// drive, and the frame's oscilloscope button.
#pragma once
#include <cstdint>

#include "tests/vc2/firstuse/ProgramWalk.h"

class ScopeLineWalk : public ProgramWalkTest {
 protected:
  bool ConnectLine(uint8_t line) {
    switch (line) {
      case 0: return ConnectVc1();
      case 1: return ConnectUsb();
      default: return ConnectAfe();
    }
  }
  TBitBtn* ScopeButton(uint8_t line) const {
    return line == 0 ? VC1FrameMain->BitBtn_oscx : line == 1 ? Frame()->BitBtn_oscx : AfeFrameMain->BitBtn_oscx;
  }
};
