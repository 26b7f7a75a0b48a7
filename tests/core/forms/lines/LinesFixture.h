// What the tests of the units the lines share use: a fixture with the
// application, fresh global records and Italian texts; the VC2/AFE link
// running or not; the print list's lines.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "links/msg/LinkMessage.h"
#include "platform/ui/UiTest.h"
#include "tests/print/PrintDumpLines.h"

namespace lines {

class LinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UiTest::EnsureApplication();
    GlobvarInit();
    Settings.UiLanguage = 0;
  }
  void TearDown() override {
    Settings.UiLanguage = 0;
    GlobvarDone();
  }
};

// The VC2 and AFE link (DrvLink) running and answering, or not.
inline void DrvLinkRunning(bool running) {
  DrvLink().LinkState.store(running ? 2 : 0);
  if (running)
    LinkFlagSet(0, LF0_LINK_UP | LF0_FW_COMPATIBLE);
  else
    LinkFlagClear(0, LF0_LINK_UP | LF0_FW_COMPATIBLE);
}

// The print list's lines, as its dump gives them.
inline std::vector<std::wstring> PrintLines() { return PrintDumpLines(); }
// The lines that contain `part`.
inline std::vector<std::wstring> GrepPrintLines(const std::wstring& part) { return PrintDumpGrep(part); }

}  // namespace lines
