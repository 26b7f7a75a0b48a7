// The frame of the machine-function pages (servo cylinder, press, winder,
// zeroing) that poll every list of theirs under the bus of the list's
// first item: the function's own keys, whatever the drive's control source.
// User-interface thread only, as every page.
#pragma once
#include <cstdint>

#include "vc2/pages/Vc2PagePattern.h"

class TVC2MachinePageFrame : public TPageFrame {
 public:
  TVC2MachinePageFrame(TComponent* owner, uint8_t view, int width, int height)
      : TPageFrame(owner, view, width, height, kVc2PageLine) {}
  uint8_t PollMode(PageWatchList& list) override { return PageFirstItemBusKind(list); }
};
