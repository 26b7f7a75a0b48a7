// A normal first start says nothing: the program started as main starts
// it in a new, writable data folder, on each product line, shows no
// message box and runs no window of its own but the splash.
#include <gtest/gtest.h>

#include <string>

#include "ProgramStartFixture.h"

namespace {

struct FirstStartLine {
  const char* name;
  uint8_t deviceType;
};

class FirstStartTest : public ProgramStartTest, public ::testing::WithParamInterface<FirstStartLine> {};

TEST_P(FirstStartTest, AFreshWritableDataFolderStartsSilently) {
  UiTest::MessageBoxRecorder boxes;
  ASSERT_NE(StartProgram(), nullptr);
  ASSERT_TRUE(ChooseLine(GetParam().deviceType));
  // The splash's two seconds and the line's first timers.
  UiTest::ProcessMessagesFor(3000);
  EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? WideToUtf8(boxes.Last().Text.c_str()) : "");
  EXPECT_TRUE(OtherModals.empty()) << OtherModals.front();
  // The start made the data folder and its settings.
  EXPECT_TRUE(std::filesystem::is_directory(dataFolder_));
}

INSTANTIATE_TEST_SUITE_P(Lines, FirstStartTest,
                         ::testing::Values(FirstStartLine{"Vc1", 0}, FirstStartLine{"Vc2Usb", 1},
                                           FirstStartLine{"Vc2Ethernet", 2}, FirstStartLine{"Afe", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
