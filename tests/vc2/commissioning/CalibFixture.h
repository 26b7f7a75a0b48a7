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

// A test of the procedure window W that its ticks find in `Instance`:
// Open builds and shows it with its monitor timer stopped (the test ticks
// by hand), Destroy closes it as the frame does, and so does the
// tear-down.
template <class W, W*& Instance>
class ProcWindowTest : public ProcTest {
 protected:
  W* w = nullptr;

  void TearDown() override {
    Destroy();
    ProcTest::TearDown();
  }
  void Open() {
    w = OpenWindow<W>(Instance, [](W* x) { return x->Timer_monitor_seriale; });  // ticks by hand
  }
  void Destroy() { CloseWindow(w, Instance); }
  void Tick(uint32_t ms = 10) {
    clock->Advance(ms);
    w->Timer_monitor_serialeTimer(nullptr);
  }
};

}  // namespace proctest
