// The state-machine pages of the VC2 fieldbus profiles (CiA 402, Modbus
// profile, Profibus, Profinet) on the state page every line shares
// (pages/StatePage.h): the words of the VC2 status record, the VC2 link's
// state. A page of a profile gives its decoder, its diagram and its state
// names. User-interface thread.
#pragma once
#include <cstdint>

#include "pages/StatePage.h"
#include "vc2/pages/Vc2PagePattern.h"

// The VC2 line of the state pages.
extern const StatePageLine kVc2StatePageLine;

class TVc2StatePageFrame : public TStatePageFrame {
 protected:
  TVc2StatePageFrame(TComponent* owner, uint8_t view, int width, int height)
      : TStatePageFrame(owner, view, width, height, kVc2StatePageLine) {}
};

// The status record's words as the link thread last wrote them, and whether
// the link runs and a reply came in.
bool Vc2StatePageOnline();
