// The monitor's position group follows the feedback the drive reports in
// its status (byte 0, bit 1: the external feedback): its caption says so
// in red, in the user's language, and goes back when the drive leaves it;
// the frame connected to the simulated drive, the drive changing its status
// while the frame polls.
#include "FieldbusFrameFixture.h"

namespace {

class MonitorUnitsTest : public Vc2FieldbusFrameTest {};

TEST_F(MonitorUnitsTest, ThePositionGroupFollowsTheExternalFeedbackInTheUsersLanguage) {
  ASSERT_TRUE(StartFieldbus(1));
  TGroupBox* group = Frame()->GroupBox_pos_mis;
  auto external = [&](const wchar_t* mark) { return group->Caption().find(mark) != std::wstring::npos; };
  ASSERT_TRUE(PumpUntil([&] { return group->Font->Color == clNavy; }, 3000));
  EXPECT_FALSE(external(L"[Est.]"));

  sim_.SetStatusBit(0, 1, true);
  EXPECT_TRUE(PumpUntil([&] { return external(L"[Est.]") && group->Font->Color == clRed; }, 3000))
      << WideToUtf8(group->Caption().c_str());
  // A language chosen while the drive stays on it.
  UiTest::ClickMenu(form_->Menu_Inglese);
  EXPECT_TRUE(PumpUntil([&] { return external(L"[Ext.]") && group->Font->Color == clRed; }, 3000))
      << WideToUtf8(group->Caption().c_str());

  sim_.SetStatusBit(0, 1, false);
  EXPECT_TRUE(PumpUntil([&] { return !external(L"[Ext.]") && group->Font->Color == clNavy; }, 3000))
      << WideToUtf8(group->Caption().c_str());
}

}  // namespace
