// The AFE frame's tool row and developer panel with the windows installed
// as the program installs them: dropped files go to the first .ivt, .dmg or
// .cdx of the list, a .cdx only past the firmware password; print without
// an installed print list says so; the terminal opened from the developer
// panel of a frame started with "-Y" shows the drive's current, its rate
// cell and sends typed keys while the link is up.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "afe/files/AfeDataFiles.h"
#include "afe/files/AfeFormxTerminal.h"
#include "core/Globvar.h"
#include "core/forms/DevSet_Print.h"
#include "core/forms/FormxMain.h"
#include "core/forms/Password.h"
#include "links/Debugx.h"
#include "platform/sys/WholeFile.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/Printer.h"
#include "scope/Oscx_load_dat/Oscx_load_dat.h"
#include "tests/afe/files/AfeFilesFrameFixture.h"
#include "tests/scope/CaptureBytes.h"
#include "tests/support/StbarCellText.h"

namespace {

class AfeToolButtonsTest : public AfeFilesFrameTest {
 protected:
  void TearDown() override {
    g_MainFormServices.ShowFlashRx = savedFlash_;
    AfeFilesFrameTest::TearDown();
  }
  void SetUp() override {
    AfeFilesFrameTest::SetUp();
    savedFlash_ = g_MainFormServices.ShowFlashRx;
  }
  void (*savedFlash_)() = nullptr;
};

TEST_F(AfeToolButtonsTest, ADropHandlesTheFirstDataCaptureOrFirmwareFileOnly) {
  TAfeFrameMain* f = StartAfe();
  ASSERT_NE(f, nullptr);
  const UnicodeString home = _VxCm.HomeFolder;
  std::vector<uint8_t> img(kDriveImageSize, 0x11);
  ASSERT_TRUE(WriteAfeDriveFile(home + L"/b.IVT", img.data()));
  // A firmware file that is there (what is no file is refused before any password).
  ASSERT_TRUE(WriteWholeFile(home + L"/f.cdx", img.data(), 512));
  // A capture the viewer takes (a refused one opens no viewer).
  const std::vector<uint8_t> dmg = TwoRecordCapture();
  ASSERT_TRUE(WriteWholeFile(home + L"/c.dmg", dmg.data(), dmg.size()));
  static int editors, flashes;
  g_AfeFrameServices.ShowOfflineEditor = [](TSaveDialog*) { ++editors; };
  g_MainFormServices.ShowFlashRx = [] { ++flashes; };
  struct Case {
    const char* what;
    std::vector<UnicodeString> files;
    int editors, viewers, passwords;
  } cases[] = {
      {"data file after an unknown one", {home + L"/a.txt", home + L"/b.IVT", home + L"/c.dmg"}, 1, 0, 0},
      {"capture first", {home + L"/x", home + L"/c.dmg", home + L"/b.IVT"}, 0, 1, 0},
      {"firmware file with a wrong password", {home + L"/f.cdx", home + L"/b.IVT"}, 0, 0, 1},
      {"nothing of ours", {home + L"/a.txt", home + L"/b.mot"}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    editors = flashes = 0;
    int viewers = 0, passwords = 0;
    _VxCm.ServiceModeFlags = 0;
    UiTest::ModalAnswerer modal([&](TForm& form) {
      if (dynamic_cast<TForm_Oscx_load_dat*>(&form)) ++viewers;
      if (auto* p = dynamic_cast<TForm_Password*>(&form)) {
        ++passwords;
        UiTest::TypeText(p->Password, L"WRONG1234");
        UiTest::Click(p->BitBtn1);
      }
      if (form.ModalResult() == mrNone) form.ModalResult = mrCancel;
    });
    UiTest::DropFiles(f, c.files);
    EXPECT_EQ(editors, c.editors);
    EXPECT_EQ(viewers, c.viewers);
    EXPECT_EQ(passwords, c.passwords);
    EXPECT_EQ(flashes, 0) << "no firmware window without the password";
  }
}

// The parameter list is installed with the file services: both buttons
// lead to the print selection dialog.
TEST_F(AfeToolButtonsTest, PrintAndPreviewOpenThePrintSelection) {
  TAfeFrameMain* f = StartAfe();
  ASSERT_NE(f, nullptr);
  Printer()->IgnoreSystemPrinters(true);
  for (TBitBtn* b : {f->BitBtn_print, f->BitBtn_preview}) {
    CoreMessages().clear();
    int dialogs = 0;
    UiTest::ModalAnswerer answer([&](TForm& form) {
      if (auto* sel = dynamic_cast<TDevForm_Set_Print*>(&form)) {
        ++dialogs;
        UiTest::Click(sel->BitBtn_cancel);
      }
    });
    b->Enabled = true;
    UiTest::Click(b);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(MessagesWith(L"Funzione non ancora disponibile"), 0u);
  }
  Printer()->IgnoreSystemPrinters(false);
}

// What the terminal's status bar draws in one cell, as text and whether
// bold.
std::wstring TerminalCell(uint16_t index, bool* bold = nullptr) {
  return StbarCellText(AfeForm_terminal ? AfeForm_terminal->Stbar : nullptr, index, bold);
}

TEST_F(AfeToolButtonsTest, TheTerminalFromTheDeveloperPanelShowsTheDriveAndSendsKeys) {
  _VxCm.CommandLine = L"-Y";
  ASSERT_TRUE(StartConnected());
  TAfeFrameMain* f = AfeFrameMain;
  EXPECT_FALSE(FormMain->Menu_Terminal->Visible()) << "the main form's terminal menu stays hidden on the AFE line";
  ASSERT_TRUE(f->BitBtn_Terminal->Visible());
  ASSERT_NE(AfeForm_terminal, nullptr) << "created hidden with the frame";
  EXPECT_FALSE(AfeForm_terminal->Visible());
  UiTest::Click(f->BitBtn_Terminal);
  TAfeForm_terminal* w = AfeForm_terminal;
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->Visible());
  EXPECT_EQ(AfeTerminalShown, 1);

  sim_.SetStatusBytes(22, {0xF1, 0xFF, 0x2C, 0x01});  // -15 (0.1 A), 300 V
  EXPECT_TRUE(Pump([w] { return std::wstring(w->Panel_corr_disp->Caption()) == L"-1.50"; }, 5000))
      << WideToUtf8(w->Panel_corr_disp->Caption());
  EXPECT_EQ(std::wstring(w->Panel_volt_disp->Caption()), L"300");
  // Linked with replies: "N°:" and the whole number of exchanges, bold.
  ASSERT_TRUE(Pump([] { return DevRateMeter().Rate.load() >= 1.0f; }, 5000));
  bool bold = false;
  const std::wstring cell = TerminalCell(2, &bold);
  ASSERT_GT(cell.size(), 3u);
  EXPECT_EQ(cell.substr(0, 3), L"N°:");
  EXPECT_NE(cell, L"N°:0");
  EXPECT_EQ(cell.find_first_not_of(L"0123456789", 3), std::wstring::npos) << WideToUtf8(cell);
  EXPECT_TRUE(bold);

  // A key goes to the drive once and is not typed locally.
  const unsigned before = sim_.ReceivedCount(CMD_TERMINAL);
  UiTest::PressChar(w->RichEdit_ser_rx, L'k');
  EXPECT_TRUE(Pump([&] { return sim_.ReceivedCount(CMD_TERMINAL) == before + 1; }, 5000));
  UiTest::ProcessMessagesFor(100);
  EXPECT_EQ(sim_.ReceivedCount(CMD_TERMINAL), before + 1);
  EXPECT_EQ(sim_.TypedCharacters(), "k");

  // After the link: "N°:0", and a key sends nothing.
  UiTest::Click(f->BitBtn_disconnect);
  ASSERT_TRUE(Pump([] { return DrvLink().LinkState.load() != kLinkRunning; }, 5000));
  UiTest::ProcessMessagesFor(60);
  EXPECT_EQ(TerminalCell(2), L"N°:0");
  UiTest::PressChar(w->RichEdit_ser_rx, L'x');
  UiTest::ProcessMessagesFor(100);
  EXPECT_EQ(sim_.TypedCharacters(), "k");
  EXPECT_EQ(std::wstring(w->RichEdit_ser_rx->Text()), L"");
}

// The drive's text reaches the terminal whether it is hidden (kept for
// when it is shown) or shown, and only once; ticks between texts add nothing.
TEST_F(AfeToolButtonsTest, TheDrivesTextReachesTheTerminalHiddenOrShown) {
  _VxCm.CommandLine = L"-Y";
  ASSERT_TRUE(StartConnected());
  TAfeForm_terminal* w = AfeForm_terminal;
  ASSERT_NE(w, nullptr);
  auto shown = [w] {
    std::wstring out;
    for (wchar_t c : std::wstring(w->RichEdit_ser_rx->Text()))
      if (c != L'\r' && c != L'\n') out.push_back(c);
    return out;
  };
  const struct {
    bool open;
    const char* text;
    const wchar_t* after;
  } steps[] = {
      {false, "hidden1", L"hidden1"},
      {false, "hidden2", L"hidden1hidden2"},
      {true, "shown", L"hidden1hidden2shown"},
  };
  for (const auto& st : steps) {
    SCOPED_TRACE(st.text);
    if (st.open && !w->Visible()) UiTest::Click(AfeFrameMain->BitBtn_Terminal);
    EXPECT_EQ(w->Visible(), st.open);
    sim_.QueueText(std::string(st.text) + "\r\n");
    TerminalTextRing& ring = DrvLink().TerminalRing;
    ASSERT_TRUE(Pump([&] { return sim_.PendingTexts() == 0 && ring.ReadPos.load() == ring.WritePos.load(); }, 5000));
    if (st.open) {
      ASSERT_TRUE(Pump([&] { return shown() == st.after; }, 5000)) << WideToUtf8(shown());
    }
    UiTest::ProcessMessagesFor(100);
    if (!w->Visible()) UiTest::Click(AfeFrameMain->BitBtn_Terminal);
    EXPECT_EQ(shown(), st.after);
    if (!st.open) w->Close();
  }
}

TEST(AfeTerminalRate, TheAfeCellShowsTheIntegerPartTheVc2CellTheRoundedRate) {
  struct Case {
    bool running, answered;
    float rate;
    const wchar_t *afe, *vc2;
    uint32_t lamp;
  } cases[] = {
      {false, true, 12.9f, L"0", L"0", clBtnFace},
      {true, false, 12.9f, L"0", L"0", 0x0000FF},
      {true, true, 12.9f, L"12", L"13", 0x00FF00},
      {true, true, -3.0f, L"0", L"0", 0x00FF00},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::wstring(TerminalRateLookOf(c.running, c.answered, c.rate, true).Number), c.afe);
    EXPECT_EQ(std::wstring(TerminalRateLookOf(c.running, c.answered, c.rate).Number), c.vc2);
    EXPECT_EQ(TerminalRateLookOf(c.running, c.answered, c.rate, true).Lamp, c.lamp);
  }
}

}  // namespace
