// The oscilloscope's channel captions name a position's unit in the user's
// language, as every other window of the line does ("Points" in French),
// on each line whose drives have position signals.
#include <gtest/gtest.h>

#include "tests/vc2/firstuse/ProgramWalk.h"

namespace {

struct ScopeLine {
  const char* Name;
  uint8_t Line;  // 0 VC1, 1 VC2
};

class ScopeUnitOnEachLine : public ProgramWalkTest, public ::testing::WithParamInterface<ScopeLine> {
 protected:
  bool Connect() { return GetParam().Line == 0 ? ConnectVc1() : ConnectUsb(); }
  // The oscilloscope from the frame's button, in language `lang`.
  bool OpenScope(unsigned lang) {
    ChooseLanguage(lang);
    UiTest::Click(GetParam().Line == 0 ? VC1FrameMain->BitBtn_oscx : Frame()->BitBtn_oscx);
    UiTest::ProcessMessages();
    return Form_Oscx && Form_Oscx->Visible();
  }
  // Channel 1 set to the signal `name` from its list, as a user picks it.
  bool PickChannel1(const std::wstring& name) {
    TComboBox* list = Form_Oscx->ComboBox_CH[0];
    for (int i = 0; i < list->Items->Count(); ++i)
      if (std::wstring(list->Items->Get(i).c_str()).find(name) != std::wstring::npos) {
        UiTest::SelectComboItem(list, i);
        UiTest::ProcessMessages();
        return true;
      }
    return false;
  }
};

}  // namespace

// The position error in each language, with the counts unit as the
// monitor panel and the positioning test write it.
TEST_P(ScopeUnitOnEachLine, TheChannelCaptionsNameThePositionUnitInTheUsersLanguage) {
  UiTest::MessageBoxRecorder boxes;
  const struct {
    unsigned language;
    const wchar_t* signal;
    const wchar_t* caption;
  } cases[] = {
      {2, L"Erreur position", L"Erreur position [Points]"},
      {1, L"Position error", L"Position error [Counts]"},
      {3, L"位置误差", L"位置误差 [计数]"},
  };
  ASSERT_TRUE(Connect());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    ASSERT_TRUE(OpenScope(c.language));
    ASSERT_TRUE(PickChannel1(c.signal));
    EXPECT_EQ(Form_Oscx->Panel_scala_nome[0]->Caption(), c.caption);
    EXPECT_EQ(Form_Oscx->Panel_cursor_nome[0]->Caption(), c.caption);
    OscxCloseWindow();
    UiTest::ProcessMessages();
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, ScopeUnitOnEachLine,
                         ::testing::Values(ScopeLine{"Vc1", 0}, ScopeLine{"Vc2", 1}),
                         [](const auto& info) { return std::string(info.param.Name); });
