// Shared fixture of the window-layer tests: the application object, a
// message-box recorder (nothing may pop up) and a form deleted afterwards.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/UiTest.h"
#include "platform/ui/Vcl.h"

inline void PrintTo(const TRect& r, std::ostream* os) {
  *os << "(" << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom << ")";
}

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    UiTest::EnsureApplication();
    boxes_ = std::make_unique<UiTest::MessageBoxRecorder>();
    form_ = new TForm(nullptr);
    form_->SetBounds(0, 0, 400 + form_->FrameWidth(), 300 + form_->FrameHeight());
  }
  void TearDown() override {
    delete form_;
    UiTest::ProcessMessages();
    boxes_.reset();
  }
  UiTest::MessageBoxRecorder& Boxes() { return *boxes_; }
  TForm* form_ = nullptr;

 private:
  std::unique_ptr<UiTest::MessageBoxRecorder> boxes_;
};
