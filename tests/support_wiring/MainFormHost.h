// What the tests of the main form and of the lines' frames start from: the
// application, fresh global records, the program's start-up wiring and a
// home folder without a settings file; the main form made as the program
// makes it and deleted again. Each fixture adds its own set-up after this
// one's and ends with DeleteMainForm, its own clean-up, then the wiring
// and the records. User-interface thread.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/forms/FormxMain.h"
#include "platform/sys/Files.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/Vcl.h"
#include "tests/support_wiring/ProgramServices.h"

class MainFormHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UiTest::EnsureApplication();
    GlobvarInit();
    wiring_ = std::make_unique<testwiring::ProgramServices>();
    home_ = GetAppHomeFolder();
    DeleteFileW(home_ + L"/set_dat.dat");
  }

  // Created as the program does: OnCreate, then shown.
  TFormMain* CreateMainForm() {
    if (firstStartScreen_) {
      // The settings as a first start finds them: no window size.
      LoadSettings();
      Settings.MainWidth = 0;
      Settings.MainHeight = 0;
      EXPECT_TRUE(SaveSettings());
    }
    form_ = new TFormMain(Application);
    form_->DoCreate();
    form_->Show();
    return form_;
  }
  // The main form deleted while it still stands, and what it posted run.
  void DeleteMainForm() {
    if (form_ && TComponent::IsAlive(form_)) delete form_;
    form_ = nullptr;
    UiTest::ProcessMessages();
  }

  // The next main forms start on a screen of this work area with no
  // window size stored: the program fits the window to the line's largest
  // page within the area, as at a first start.
  void StartOnScreen(const TRect& area) {
    firstStartScreen_.reset();
    firstStartScreen_.emplace(area);
  }

  TFormMain* form_ = nullptr;
  UnicodeString home_;
  std::unique_ptr<testwiring::ProgramServices> wiring_;
  std::optional<UiTest::ScreenWorkArea> firstStartScreen_;
};
