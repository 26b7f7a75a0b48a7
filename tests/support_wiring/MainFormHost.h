// What the tests of the main form and of the lines' frames start from: the
// application, fresh global records, the program's start-up wiring and a
// home folder without a settings file; the main form made as the program
// makes it and deleted again. Each fixture adds its own set-up after this
// one's and ends with DeleteMainForm, its own clean-up, then the wiring
// and the records. User-interface thread.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "core/Globvar.h"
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

  TFormMain* form_ = nullptr;
  UnicodeString home_;
  std::unique_ptr<testwiring::ProgramServices> wiring_;
};
