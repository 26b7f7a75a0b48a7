// The VC1 line of the state pages every line shares (pages/StatePage.h):
// the status word (value A) and the second status word (value B, the
// drive's control word) of the VC1 status record, and the link's state
// (the port's sender runs and the drive is linked).
#pragma once
#include "pages/StatePage.h"
#include "vc1/pages/Vc1PagePattern.h"

extern const StatePageLine kVc1StatePageLine;

class TVc1StatePageFrame : public TStatePageFrame {
 protected:
  TVc1StatePageFrame(TComponent* owner, uint8_t view, int width, int height)
      : TStatePageFrame(owner, view, width, height, kVc1StatePageLine) {}
};
