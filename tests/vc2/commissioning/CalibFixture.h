// Helpers of the calibration-window tests: the message box's text, and
// the life of a window ticked by hand (shown, closed as the frame would).
#pragma once
#include <string>

#include "ProcFixture.h"
#include "tests/vc2/commissioning/FreeWindow.h"

namespace proctest {

// Creates the window, stores it where its ticks look for it, stops its
// own timer (the test ticks by hand) and shows it.
template <class W>
W* OpenWindow(W*& instance, TTimer* (*timer)(W*)) {
  instance = new W(nullptr);
  timer(instance)->Enabled = false;
  instance->FormShow(nullptr);
  return instance;
}

}  // namespace proctest
