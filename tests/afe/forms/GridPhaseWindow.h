// How the grid-phase window's tests reach it: the frame's button opens it
// modally, the test's body runs inside it, then it closes as the close box
// closes it. UI thread only.
#pragma once
#include <functional>

#include <gtest/gtest.h>

#include "afe/forms/AfeFormxTarFasi.h"
#include "afe/main/AfeFrmMain.h"
#include "platform/ui/UiTest.h"

// Clicks the frame's "grid phase" button; `body` runs once in the window
// it opens (any other modal window is cancelled), which then closes with
// Cancel and is freed. `prepare` runs in the window before `body`.
inline void WithGridPhaseWindow(const std::function<void(TAfeFormTarFasi&)>& prepare,
                                const std::function<void(TAfeFormTarFasi&)>& body) {
  bool ran = false;
  UiTest::ModalAnswerer modal([&](TForm& f) {
    auto* w = dynamic_cast<TAfeFormTarFasi*>(&f);
    if (!w || ran) {
      f.ModalResult = mrCancel;
      return;
    }
    ran = true;
    prepare(*w);
    body(*w);
    f.ModalResult = mrCancel;
  });
  UiTest::Click(AfeFrameMain->BitBtn_tar_fasi);
  EXPECT_TRUE(ran);
  EXPECT_EQ(AfeFormTarFasi, nullptr) << "freed after";
}
