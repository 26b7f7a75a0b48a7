// A capture file the viewer refuses, whatever its size (one byte, too short
// for any capture; a sparse 3 GiB one, past what the format holds), reached
// as a user reaches a capture file on each line: dropped on the main window
// (the VC2 and AFE lines take captures there), chosen in the oscilloscope's
// open dialog, dropped on the oscilloscope. Its message shows once and no
// viewer opens behind it; a good capture still opens the viewer.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sys/WholeFile.h"
#include "scope/core/OscSignals.h"
#include "scope/files/CaptureFiles.h"
#include "tests/scope/CaptureBytes.h"
#include "tests/support/DialogNames.h"
#include "tests/support/HugeFile.h"
#include "tests/scope/lines/ScopeLineWalk.h"

namespace {

struct CaptureLine {
  const char* Name;
  uint8_t Line;  // 0 VC1, 1 VC2, 2 AFE
};
void PrintTo(const CaptureLine& c, std::ostream* os) { *os << c.Name; }

enum class Way { DropOnFrame, ScopeOpenDialog, DropOnScope };
const char* const kWayNames[] = {"dropped on the main window", "chosen in the oscilloscope's dialog",
                                 "dropped on the oscilloscope"};

struct FileCase {
  const char* Name;
  int64_t Bytes;
};
const FileCase kRefused[] = {{"one byte", 1}, {"3 GiB", int64_t{3} << 30}};

const wchar_t* const kWrongFile = L"File Dati Errato!!";

class RefusedCapture : public ScopeLineWalk, public ::testing::WithParamInterface<CaptureLine> {
 protected:
  bool Connect() { return ConnectLine(GetParam().Line); }
  TWinControl* MainWindow() const {
    return GetParam().Line == 1 ? static_cast<TWinControl*>(Frame()) : AfeFrameMain;
  }
  bool OpenScope() {
    if (Form_Oscx && Form_Oscx->Visible()) return true;
    UiTest::Click(ScopeButton(GetParam().Line));
    UiTest::ProcessMessages();
    return Form_Oscx && Form_Oscx->Visible();
  }
  // `path` reached `way`; the modal windows that opened (each closed at
  // once).
  int Reach(Way way, const UnicodeString& path) {
    std::deque<UnicodeString> names;
    std::vector<UnicodeString> titles;
    const UiTest::DialogHook previous = UiTest::SetDialogHook(nullptr);
    AnswerDialogsFrom(names, titles);
    int windows = 0;
    {
      UiTest::ModalAnswerer close([&](TForm& f) {
        ++windows;
        f.ModalResult = mrCancel;
      });
      switch (way) {
        case Way::DropOnFrame: UiTest::DropFiles(MainWindow(), {path}); break;
        case Way::ScopeOpenDialog:
          names.push_back(path);
          UiTest::Click(Form_Oscx->BitBtn_open);
          EXPECT_TRUE(names.empty()) << "the oscilloscope's dialog was not asked";
          break;
        case Way::DropOnScope: UiTest::DropFiles(Form_Oscx, {path}); break;
      }
      UiTest::ProcessMessages();
    }
    UiTest::SetDialogHook(previous);
    return windows;
  }
  std::vector<Way> Ways() const {
    if (GetParam().Line == 0) return {Way::ScopeOpenDialog, Way::DropOnScope};
    return {Way::DropOnFrame, Way::ScopeOpenDialog, Way::DropOnScope};
  }
};

TEST_P(RefusedCapture, GetsItsMessageAndOpensNoViewer) {
  ASSERT_TRUE(Connect());
  ASSERT_TRUE(OpenScope());
  const UnicodeString path = home_ + L"/refused.dmg";
  for (const FileCase& file : kRefused) {
    std::filesystem::remove(WideToUtf8(path));
    ASSERT_TRUE(hugefile::MakeSparse(WideToUtf8(path), file.Bytes));
    for (Way way : Ways()) {
      SCOPED_TRACE(std::string(file.Name) + ", " + kWayNames[static_cast<int>(way)]);
      ASSERT_TRUE(OpenScope());
      UiTest::MessageBoxRecorder boxes;
      EXPECT_EQ(Reach(way, path), 0) << "a viewer opened";
      EXPECT_EQ(boxes.Texts(), std::vector<UnicodeString>{kWrongFile});
      EXPECT_EQ(Form_Oscx_load_dat, nullptr);
    }
  }
  std::filesystem::remove(WideToUtf8(path));
  OscxCloseWindow();
}

// A capture the viewer takes still opens it, each way.
TEST_P(RefusedCapture, AGoodCaptureOpensTheViewer) {
  ASSERT_TRUE(Connect());
  ASSERT_TRUE(OpenScope());
  const UnicodeString path = home_ + L"/good.dmg";
  const std::vector<uint8_t> bytes = TwoRecordCapture();
  ASSERT_TRUE(WriteWholeFile(path, bytes.data(), bytes.size()));
  for (Way way : Ways()) {
    SCOPED_TRACE(kWayNames[static_cast<int>(way)]);
    ASSERT_TRUE(OpenScope());
    UiTest::MessageBoxRecorder boxes;
    EXPECT_EQ(Reach(way, path), 1);
    EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? WideToUtf8(boxes.Last().Text) : "");
  }
  std::filesystem::remove(WideToUtf8(path));
  OscxCloseWindow();
}

INSTANTIATE_TEST_SUITE_P(Lines, RefusedCapture,
                         ::testing::Values(CaptureLine{"Vc1", 0}, CaptureLine{"Vc2", 1}, CaptureLine{"Afe", 2}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
