// The developer switches reach the firmware window as the program starts
// them: the main frame started with -W or -Y turns developer mode on, and
// an application S-record file chosen in the firmware window is then
// converted into a .cdx container beside it; started without a switch,
// the same file stays an image for the microcontroller's boot mode. A file
// without a program says so in the window.

#include "core/ByteOrder.h"
#include "flash/DevFlashFile.h"
#include "flash/DevFlashState.h"
#include "flash/FirmwareKeys.h"
#include "flash/forms/DevFormxFlashRX63T.h"
#include "tests/flash/FlashFixture.h"
#include "tests/vc2/main/frame/FrameFixture.h"

namespace {

// The S-record helpers of the flash fixture, reached without its set-up.
struct SRec : FlashTest {
  using FlashTest::ApplicationImageText;
  using FlashTest::WriteText;
};

class DeveloperSwitchTest : public Vc2FrameTest {
 protected:
  void SetUp() override {
    Vc2FrameTest::SetUp();
    mot_ = home_ + L"/app.mot";
    cdx_ = home_ + L"/app.cdx";
    DeleteFileW(cdx_);
    uint8_t container[16], firmware[16];
    flashtest::RandomKey(container);
    flashtest::RandomKey(firmware);
    flashtest::WriteFirmwareKeyFile(container, firmware);
    SRec::WriteText(mot_, SRec::ApplicationImageText());
  }
  void TearDown() override {
    UiTest::SetDialogHook({});
    DeleteFileW(FirmwareKeyFilePath());
    DeleteFileW(mot_);
    DeleteFileW(cdx_);
    Vc2FrameTest::TearDown();
  }

  // Opens the firmware window from the main menu and chooses the file with
  // its load button; the window is closed again.
  void LoadInFirmwareWindow(const UnicodeString& path) {
    static UnicodeString chosen;
    chosen = path;
    UiTest::SetDialogHook([](TCommonDialog& d) {
      static_cast<TOpenDialog&>(d).FileName = chosen;
      return true;
    });
    int windows = 0;
    UiTest::ModalAnswerer answer([&](TForm& f) {
      auto* w = dynamic_cast<TDevForm_FlashRX*>(&f);
      if (!w) return;
      ++windows;
      UiTest::Click(w->BitBtn_load);
      UiTest::Click(w->BitBtn_exit);
    });
    UiTest::ClickMenu(form_->Menu_FlashWrite);
    EXPECT_EQ(windows, 1);
  }

  UnicodeString mot_, cdx_;
};

TEST_F(DeveloperSwitchTest, TheSwitchTurnsDeveloperModeOnAndAnApplicationFileBecomesAContainer) {
  for (const wchar_t* sw : {L"-W", L"-Y"}) {
    Start(1, 2, sw);
    EXPECT_EQ(DeveloperMode, 1) << WideToUtf8(sw);
  }
  ASSERT_TRUE(form_->Menu_FlashWrite->Visible());
  LoadInFirmwareWindow(mot_);
  ASSERT_TRUE(FileExists(cdx_));
  _UsbFlshDat& f = DevFlashImage();
  EXPECT_EQ(f.ImageLoaded, 1);
  EXPECT_EQ(f.FlashImageFlags.load() & 0x03, 0);  // for the drive's boot loader, not the boot mode
  // The container reads back with the image's pages.
  ASSERT_EQ(DevReadCdxFile(cdx_, f, 1), 1);
  EXPECT_EQ(f.RecordCount, 3u);
  EXPECT_EQ(f.ImageStart, kFlashImageBase);
}

TEST_F(DeveloperSwitchTest, WithoutTheSwitchTheFileStaysABootModeImage) {
  Start(1, 2, L"-Y");
  Start(1, 2);
  EXPECT_EQ(DeveloperMode, 0);
  ASSERT_TRUE(DevLoadFirmwareFile(mot_, 1));
  EXPECT_FALSE(FileExists(cdx_));
  EXPECT_EQ(DevFlashImage().FlashImageFlags.load() & 0x01, 0x01);
}

// A firmware file that holds no program (no byte at all, or header and end
// lines only) is refused in the window with the message a container without
// records gives; nothing is loaded.
TEST_F(DeveloperSwitchTest, AFirmwareFileWithoutAProgramSaysSo) {
  Start(1, 2, L"-W");  // the firmware window's menu item
  const UnicodeString empty = home_ + L"/empty.mot";
  for (const std::string& text : {std::string(), std::string("S00600004844521B\r\nS9030000FC\r\n")}) {
    SCOPED_TRACE(text);
    SRec::WriteText(empty, text);
    UiTest::MessageBoxRecorder boxes;
    LoadInFirmwareWindow(empty);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().Text, L"Dati Corrotti oppure File non valido !");
    EXPECT_EQ(DevFlashImage().ImageLoaded, 0);
  }
  DeleteFileW(empty);
}

}  // namespace
