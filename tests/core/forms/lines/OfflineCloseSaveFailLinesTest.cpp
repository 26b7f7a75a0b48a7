// The offline data window of each line, opened from its frame's default-data
// button, edited, then closed: the save question answered Yes and the file
// named in a folder that takes no write (a full file system, a read-only
// folder). The write fails, the user is told, and the window stays open
// with its data still marked modified; nothing is written. The folders are
// on a small tmpfs of a private namespace (SmallFileSystem.h).
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "afe/main/AfeFrmMain.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/forms/FormxMain.h"
#include "core/forms/OfflineDataForm.h"
#include "platform/sys/Files.h"
#include "platform/ui/UiTest.h"
#include "tests/support/DialogNames.h"
#include "tests/support/PumpUntil.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support_wiring/MainFormHost.h"
#include "vc1/main/VC1FrmMain.h"
#include "vc2/main/VC2FrmMain.h"

namespace {

// A line: how its frame is reached from the main form, its default-data
// button, and its offline image with the lock that guards it.
struct OfflineLine {
  const char* name;
  void (*reach)(TFormMain& form);
  TBitBtn* (*button)();
  uint8_t* (*image)();
  std::mutex* lock;
};

void PrintTo(const OfflineLine& line, std::ostream* os) { *os << line.name; }

void ToAfe(TFormMain& form) {
  Settings.DeviceType = kDeviceAfe;
  form.SwitchProductLine();
}

const OfflineLine kLines[] = {
    {"Vc2", [](TFormMain&) {}, [] { return VC2FrameMain ? VC2FrameMain->BitBtn_open_dati_drive_def : nullptr; },
     [] { return _VC2.DriveImage[1]; }, &_VC2.ImageLock},
    {"Afe", &ToAfe, [] { return AfeFrameMain ? AfeFrameMain->BitBtn_open_dati_afe_def : nullptr; },
     [] { return _AFE.DriveImage[1]; }, &_AFE.ImageLock},
    {"Vc1",
     [](TFormMain& form) {
       // The VC1 is item 0 of the AFE frame's device selector.
       ToAfe(form);
       if (AfeFrameMain) UiTest::SelectComboItem(AfeFrameMain->ComboBox_DevType, 0);
       PumpUntil([] { return VC1FrameMain != nullptr; }, 5000);
     },
     [] { return VC1FrameMain ? VC1FrameMain->BitBtn_open_dati_drive_def : nullptr; },
     [] { return _VC1.DriveImage[1]; }, &_VC1.ImageLock},
};

enum class Fault { Full, ReadOnly };

class OfflineCloseSaveFailLinesTest : public MainFormHostTest,
                                      public ::testing::WithParamInterface<std::tuple<OfflineLine, Fault>> {
 protected:
  void TearDown() override {
    UiTest::SetDialogHook({});
    DeleteMainForm();
    wiring_.reset();
    GlobvarDone();
  }
};

TEST_P(OfflineCloseSaveFailLinesTest, AFailedSaveOnCloseKeepsTheWindowOpenAndTheDataUnsaved) {
  if (!smallfs::RunInside()) return;
  const OfflineLine& line = std::get<0>(GetParam());
  const Fault fault = std::get<1>(GetParam());
  LoadSettings();
  Settings.UiLanguage = 0;
  Settings.DeviceType = kDeviceVc2Usb;
  ASSERT_TRUE(SaveSettings());
  _VxCm.CommandLine = L"-W";
  {
    UiTest::ModalAnswerer closeSplash([](TForm& f) { f.ModalResult = mrOk; });
    CreateMainForm();
    UiTest::ProcessMessages();
  }
  line.reach(*form_);
  TBitBtn* open = line.button();
  ASSERT_NE(open, nullptr);

  const UnicodeString dir = home_ + L"/data";
  ASSERT_TRUE(ForceDirectories(dir));
  const UnicodeString target = dir + L"/mine.ivt";
  std::deque<UnicodeString> names{target};
  std::vector<UnicodeString> titles;
  AnswerDialogsFrom(names, titles);
  std::string filler;
  if (fault == Fault::Full)
    filler = smallfs::Fill(smallfs::MountPoint());
  else
    ASSERT_NO_FATAL_FAILURE(smallfs::ReadOnly(WideToUtf8(dir)));

  UiTest::MessageBoxRecorder boxes;
  int shown = 0;
  bool modifiedAfterRefusal = false, stillShown = false;
  std::vector<UnicodeString> told;
  UiTest::ModalAnswerer answer([&](TForm& f) {
    auto* w = dynamic_cast<TOfflineDataForm*>(&f);
    if (!w) return;
    if (shown++ == 0) {
      {
        std::lock_guard<std::mutex> lk(*line.lock);
        line.image()[1200] ^= 0x5A;
      }
      ASSERT_TRUE(PumpUntil([w] { return w->Modified; }, 5000));
      boxes.Answers = {IDYES, IDOK};  // save: Yes; the failed write: OK
      w->ModalResult = mrOk;
      return;
    }
    // The close was refused: the window is up again, the data unsaved.
    stillShown = true;
    modifiedAfterRefusal = w->Modified;
    told = boxes.Texts();
    boxes.Answers = {IDNO};
    w->ModalResult = mrOk;
  });
  UiTest::Click(open);
  UiTest::ProcessMessages();

  if (fault == Fault::Full)
    smallfs::Free(filler);
  else
    smallfs::Writable(WideToUtf8(dir));
  EXPECT_TRUE(stillShown) << "the window closed over a failed save";
  EXPECT_TRUE(modifiedAfterRefusal);
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0], L"Vuoi Salvare i  Dati su File ?");
  EXPECT_EQ(told[1], L"Impossibile scrivere il file!");
  EXPECT_EQ(shown, 2);
  EXPECT_TRUE(names.empty()) << "the name was asked for";
  EXPECT_FALSE(std::filesystem::exists(WideToUtf8(target)));
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<OfflineLine, Fault>>& info) {
  return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) == Fault::Full ? "Full" : "ReadOnly");
}

INSTANTIATE_TEST_SUITE_P(EveryLine, OfflineCloseSaveFailLinesTest,
                         ::testing::Combine(::testing::ValuesIn(kLines),
                                            ::testing::Values(Fault::Full, Fault::ReadOnly)),
                         CaseName);

}  // namespace
