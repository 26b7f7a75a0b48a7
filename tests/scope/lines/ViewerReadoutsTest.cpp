// The capture viewer's panels as the user first sees them, on each line: a
// capture chosen in the oscilloscope's open dialog (the oscilloscope from
// the frame's button, the line connected to its simulated drive) opens the
// viewer; until a cursor is switched on each cursor readout shows dashes,
// and each row of the scale tab names its bound ("Max", "Min").
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sys/WholeFile.h"
#include "scope/Oscx/Oscx.h"
#include "scope/Oscx_load_dat/Oscx_load_dat.h"
#include "tests/scope/CaptureBytes.h"
#include "tests/support/DialogNames.h"
#include "tests/scope/lines/ScopeLineWalk.h"

namespace {

struct ViewerLine {
  const char* Name;
  uint8_t Line;  // 0 VC1, 1 VC2, 2 AFE
};
void PrintTo(const ViewerLine& c, std::ostream* os) { *os << c.Name; }

class ViewerReadouts : public ScopeLineWalk, public ::testing::WithParamInterface<ViewerLine> {};

TEST_P(ViewerReadouts, DashesUntilACursorIsOnAndTheScaleRowsNameTheirBound) {
  ASSERT_TRUE(ConnectLine(GetParam().Line));
  UiTest::Click(ScopeButton(GetParam().Line));
  UiTest::ProcessMessages();
  ASSERT_TRUE(Form_Oscx && Form_Oscx->Visible()) << "the oscilloscope opened";
  const UnicodeString path = home_ + L"/viewer.dmg";
  const std::vector<uint8_t> bytes = TwoRecordCapture();
  ASSERT_TRUE(WriteWholeFile(path, bytes.data(), bytes.size()));

  std::deque<UnicodeString> names{path};
  std::vector<UnicodeString> titles;
  const UiTest::DialogHook previous = UiTest::SetDialogHook(nullptr);
  AnswerDialogsFrom(names, titles);
  std::vector<std::wstring> readouts, bounds;
  bool seen = false;
  {
    UiTest::ModalAnswerer read([&](TForm& f) {
      auto* viewer = dynamic_cast<TForm_Oscx_load_dat*>(&f);
      if (viewer) {
        seen = true;
        for (int ch = 0; ch < 4; ++ch)
          for (TPanel* p : {viewer->Panel_cursor_md[ch], viewer->Panel_cursor_rms[ch], viewer->Panel_cursor_y1[ch],
                            viewer->Panel_cursor_y2[ch], viewer->Panel_cursor_dy[ch]})
            readouts.push_back(p->Caption().c_str());
        for (int s = 0; s < 6; ++s) {
          bounds.push_back(viewer->FlowPanel_scala_max[s]->Caption().c_str());
          bounds.push_back(viewer->FlowPanel_scala_min[s]->Caption().c_str());
        }
      }
      f.ModalResult = mrCancel;
    });
    UiTest::Click(Form_Oscx->BitBtn_open);
    UiTest::ProcessMessages();
  }
  UiTest::SetDialogHook(previous);
  EXPECT_TRUE(names.empty()) << "the oscilloscope's dialog was not asked";
  ASSERT_TRUE(seen) << "the viewer opened";
  EXPECT_EQ(readouts, std::vector<std::wstring>(20, L"-----"));
  std::vector<std::wstring> named;
  for (int s = 0; s < 6; ++s) named.insert(named.end(), {L"Max", L"Min"});
  EXPECT_EQ(bounds, named);
  std::filesystem::remove(WideToUtf8(path));
  OscxCloseWindow();
}

INSTANTIATE_TEST_SUITE_P(Lines, ViewerReadouts,
                         ::testing::Values(ViewerLine{"Vc1", 0}, ViewerLine{"Vc2", 1}, ViewerLine{"Afe", 2}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
