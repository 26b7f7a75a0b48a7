// The AFE main frame reached through the main form's line switch: its
// start-up (developer switches compared with the whole command line, the
// controls' start state, the timers), the line selector, the close
// question, the commands of windows not built yet, the save-state cell, and
// the monitor's size and current texts.
#include <gtest/gtest.h>

#include <cstring>
#include <mutex>

#include "afe/main/AfeFrmMain.h"
#include "afe/main/Afestbarcmx.h"
#include "afe/model/AfeSizeTable.h"
#include "core/Brand.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "links/msg/LinkMessage.h"
#include "platform/ui/Graphics.h"
#include "tests/afe/pages/AfeFrameFixture.h"
#include "tests/support/CoreMessageLog.h"

namespace {

// Fixture for tests that run the whole frame against process-wide state: the command line and
// service flags in _VxCm, Settings, the DrvLink flags and the main frame flags. StartAfe builds
// the frame and form_ holds the main form. Because that state outlives a frame, a test that starts
// several frames in a loop must itself put back what it changed and delete form_ before the next
// start.
class AfeFrameStartTest : public AfeFrameTest {
 protected:
  void SetUp() override {
    AfeFrameTest::SetUp();
    InstallCoreMessageLog();
  }
  // The frame is stopped first, while the link state it reads is still as the test left it. Then
  // the link state, both flag words and the main frame flags are reset, or the next test would
  // start with a link that looks up or with data marked as modified.
  void TearDown() override {
    StopFrame();
    DrvLink().LinkState.store(kLinkStopped);
    DrvLink().LinkFlags[0].store(0);
    DrvLink().LinkFlags[1].store(0);
    AfeMainFrameFlags() = 0;
    AfeFrameTest::TearDown();
  }
  // Counts exact matches of the Italian notice by adding each comparison as 0 or 1. The log grows
  // until it is cleared, so callers empty CoreMessages() before the step they measure.
  static std::size_t NotAvailableCount() {
    std::size_t n = 0;
    for (const CoreMessage& m : CoreMessages()) n += std::wstring(m.Text) == L"Funzione non ancora disponibile";
    return n;
  }
};

// Each case builds a new frame, since the switches take effect at start-up. The comparison is
// exact: a trailing space or a lower-case letter turns "-Y" into no switch at all. The preset 0x08
// shows both results: with a switch the flags become 0x0F, without one even the preset bit is
// gone.
TEST_F(AfeFrameStartTest, DeveloperSwitchesAreTheWholeCommandLine) {
  struct Case {
    const wchar_t* line;
    uint16_t flags;     // ServiceModeFlags after start, from 0x08 (a password's right)
    bool developer;     // developer panels shown
    bool allButtons;    // prog, load and terminal shown
  } cases[] = {
      {L"-Y", 0x0F, true, true},
      {L"-W", 0x0F, true, false},
      {L"-Y ", 0, false, false},
      {L"-y", 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.line));
    // Both values must be in place before StartAfe, which evaluates them.
    _VxCm.CommandLine = c.line;
    _VxCm.ServiceModeFlags = 0x08;
    TAfeFrameMain* f = StartAfe();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(_VxCm.ServiceModeFlags, c.flags);
    EXPECT_EQ(DeveloperMode, c.developer ? 1 : 0);
    EXPECT_EQ(f->Panel_debug1->Visible(), c.developer);
    EXPECT_EQ(f->Panel_filedat_flashx->Visible(), c.developer);
    EXPECT_EQ(FormMain->Menu_Monitor->Visible(), c.developer);
    EXPECT_EQ(FormMain->Menu_FlashWrite->Visible(), c.developer);
    // These buttons are checked only under a developer switch; for the other lines the test makes
    // no statement about them.
    if (c.developer) {
      EXPECT_TRUE(f->BitBtn_FlashDat->Visible());
      EXPECT_EQ(f->BitBtn_prog->Visible(), c.allButtons);
      EXPECT_EQ(f->BitBtn_load->Visible(), c.allButtons);
      EXPECT_EQ(f->BitBtn_Terminal->Visible(), c.allButtons);
    }
    EXPECT_FALSE(f->Panel_debug2->Visible());
    // Back to the VC2 line and again, as the next case starts.
    Settings.DeviceType = kDeviceVc2Usb;
    FormMain->Timer_check->Enabled = true;
    UiTest::ProcessMessagesFor(50);
    ASSERT_EQ(AfeFrameMain, nullptr);
    delete form_;
    // Cleared so that no pointer to the deleted form stays behind in the fixture.
    form_ = nullptr;
  }
}

TEST_F(AfeFrameStartTest, StartLeavesTheFrameDisconnectedWithItsTimersRunning) {
  TAfeFrameMain* f = StartAfe();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Parent(), FormMain);
  EXPECT_TRUE(f->Timer_com->Enabled());
  EXPECT_TRUE(f->Timer_ctrl->Enabled());
  EXPECT_EQ(f->Timer_com->Interval(), 20u);
  EXPECT_EQ(f->Timer_ctrl->Interval(), 30u);
  EXPECT_FALSE(f->BitBtn_disconnect->Enabled());
  EXPECT_FALSE(f->BitBtn_print->Enabled());
  EXPECT_FALSE(f->BitBtn_preview->Enabled());
  EXPECT_FALSE(f->BitBtn_salva_dati_afe->Enabled());
  EXPECT_FALSE(f->BitBtn_SetNet->Visible());
  EXPECT_FALSE(f->SpeedButton_bus_remote->Enabled());
  // The three lines are listed and none is selected on this one.
  EXPECT_EQ(f->ComboBox_DevType->Items->Count(), 3);
  EXPECT_EQ(f->ComboBox_DevType->ItemIndex, -1);
  // The forcing buttons by input number.
  for (int i = 0; i < 11; ++i) EXPECT_EQ(f->ForcingButtons[i], f->SpeedButton_io_I[i]) << i;
  // The first page is shown; the status bar has its seven cells.
  EXPECT_NE(_AFE.CurrentPageNode[0], nullptr);
  // Asserted, not just expected, because the next line dereferences the bar.
  ASSERT_NE(_AFE.Stbar, nullptr);
  EXPECT_EQ(_AFE.Stbar->cellCount, 7);
  EXPECT_EQ(std::wstring(f->Panel_taglia_drive->Caption()), L"-----");
  // Shutdown stops the timers and frees the bar.
  f->Shutdown();
  EXPECT_FALSE(f->Timer_com->Enabled());
  EXPECT_FALSE(f->Timer_ctrl->Enabled());
  EXPECT_EQ(_AFE.Stbar, nullptr);
  EXPECT_EQ(_AFE.CurrentPageNode[0], nullptr);
}

TEST_F(AfeFrameStartTest, TheSelectorSwitchesOnlyToAnotherLine) {
  TAfeFrameMain* f = StartAfe();
  ASSERT_NE(f, nullptr);
  // Stopped first, so that finding it enabled later proves that the selector asked for a switch.
  FormMain->Timer_check->Enabled = false;
  // The current line: nothing to do.
  Settings.DeviceType = kDeviceAfe;
  f->ComboBox_DevType->ItemIndex = -1;
  f->ComboBox_DevTypeChange(nullptr);
  EXPECT_FALSE(FormMain->Timer_check->Enabled());
  // Index 1 is the VC2 USB line. The handler only stores the new DeviceType and starts
  // Timer_check; the frame itself goes away later, while messages are pumped.
  f->ComboBox_DevType->ItemIndex = 1;
  f->ComboBox_DevTypeChange(nullptr);
  EXPECT_EQ(Settings.DeviceType, kDeviceVc2Usb);
  EXPECT_TRUE(FormMain->Timer_check->Enabled());
  UiTest::ProcessMessagesFor(50);
  EXPECT_EQ(AfeFrameMain, nullptr);
}

// The question appears only when the link is up, the data is modified and auto-save is off; each
// of the first three cases breaks one of these conditions. CanClose returns 2 when the frame may
// close and 0 when it must stay. "Yes" sends the image once and returns 2, "no" returns 2 without
// sending, and cancel returns 0.
TEST_F(AfeFrameStartTest, CloseAsksOnlyForModifiedDataOfAnAnsweringDriveWithoutAutoSave) {
  struct Case {
    const char* what;
    bool answered, modified, autoSave;
    int answer;  // 0: no box expected
    int result;
    int sends;
  } cases[] = {
      {"not connected", false, true, false, 0, 2, 0}, {"auto-save on", true, true, true, 0, 2, 0},
      {"not modified", true, false, false, 0, 2, 0},  {"cancel", true, true, false, IDCANCEL, 0, 0},
      {"no", true, true, false, IDNO, 2, 0},          {"yes", true, true, false, IDYES, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TAfeFrameMain* f = StartAfe();
    ASSERT_NE(f, nullptr);
    static int sends;
    // The static keeps its value between cases, so it is zeroed for each one; being static, it can
    // be used by the lambda without a capture.
    sends = 0;
    g_AfeFrameServices.SendImageToDrive = [] {
      ++sends;
      return true;
    };
    DrvLink().LinkFlags[0].store(c.answered ? LF0_LINK_UP : 0);
    AfeMainFrameFlags() = c.modified ? kAfeMffModified : 0;
    Settings.DriveOptions = c.autoSave ? OPT_AUTOSAVE : 0;
    UiTest::MessageBoxRecorder boxes;
    // An answer is queued only where a box is expected, and the count of calls below also catches
    // a box that should not have appeared.
    if (c.answer) boxes.Answers.push_back(c.answer);
    EXPECT_EQ(f->CanClose(), c.result);
    ASSERT_EQ(boxes.Calls.size(), c.answer ? 1u : 0u);
    if (c.answer) { EXPECT_EQ(std::wstring(boxes.Last().Text), L"Salvare i dati?"); }
    EXPECT_EQ(sends, c.sends);
    // Cancel keeps the frame working.
    EXPECT_EQ(f->Timer_com->Enabled(), c.result == 0);
    EXPECT_EQ(f->Timer_ctrl->Enabled(), c.result == 0);
    // Shut down in every case, including cancel, where the timers are still running. The flags and
    // options are then cleared so that the next case starts from the same state as the first.
    f->Shutdown();
    DrvLink().LinkFlags[0].store(0);
    AfeMainFrameFlags() = 0;
    Settings.DriveOptions = 0;
    Settings.DeviceType = kDeviceVc2Usb;
    FormMain->Timer_check->Enabled = true;
    UiTest::ProcessMessagesFor(50);
    delete form_;
    form_ = nullptr;
  }
}

// The frame starts with the program's wiring; its record is emptied for
// the walk only.
TEST_F(AfeFrameStartTest, CommandsOfWindowsNotBuiltSayNotAvailableAndInstalledOnesRun) {
  TAfeFrameMain* f = StartAfe();
  ASSERT_NE(f, nullptr);
  const AfeFrameServices program = g_AfeFrameServices;
  // An empty record means no command has a window behind it, so each must fall back to the notice.
  // The saved copy goes back at the end of the test.
  g_AfeFrameServices = AfeFrameServices{};
  TBitBtn* const buttons[] = {f->BitBtn_print,         f->BitBtn_preview,        f->BitBtn_carica_default,
                              f->BitBtn_invia,         f->BitBtn_tar_fasi,       f->BitBtn_open_dati_afe_def,
                              f->BitBtn_load_dati_afe, f->BitBtn_salva_dati_afe, f->BitBtn_oscx,
                              f->BitBtn_oscx_open,     f->BitBtn_prog,           f->BitBtn_load,
                              f->BitBtn_Terminal};
  for (TBitBtn* b : buttons) {
    SCOPED_TRACE(WideToUtf8(b->Name()));
    CoreMessages().clear();
    // Print, preview and save are disabled on a frame without a connection, so each button is
    // enabled before its click. They stay enabled for the second half of the test.
    b->Enabled = true;
    b->Click();
    EXPECT_EQ(NotAvailableCount(), 1u);
  }
  CoreMessages().clear();
  // Three ways in that have no button in the list above, with one notice expected from each.
  f->MenuMonitorI2t();
  f->MenuTerminal();
  f->DropFiles(nullptr, {L"/tmp/a.ivt"});
  EXPECT_EQ(NotAvailableCount(), 3u);

  static int grid, preview;
  grid = 0;  // counted afresh on every run of the test (repeated runs)
  // Starts at a value neither button passes: preview hands over 1 and print hands over 0.
  preview = -1;
  g_AfeFrameServices.ShowGridPhase = [] { ++grid; };
  g_AfeFrameServices.PrintDriveParameters = [](uint8_t p) { preview = p; };
  CoreMessages().clear();
  f->BitBtn_tar_fasi->Click();
  f->BitBtn_preview->Click();
  EXPECT_EQ(grid, 1);
  EXPECT_EQ(preview, 1);
  f->BitBtn_print->Click();
  EXPECT_EQ(preview, 0);
  EXPECT_EQ(NotAvailableCount(), 0u);
  g_AfeFrameServices = program;
}

TEST_F(AfeFrameStartTest, SaveStateCellShowsAutoSaveOrTheModification) {
  TAfeFrameMain* f = StartAfe();
  ASSERT_NE(f, nullptr);
  ASSERT_NE(_AFE.Stbar, nullptr);
  TRecordingCanvas rec(2000, 40);
  TCanvas* saved = _AFE.Stbar->canvas;
  // The bar draws into a recorder, so text and colour can be read back. The recorder is a local
  // object, so the real canvas must be restored before the test ends.
  _AFE.Stbar->canvas = &rec;
  struct Case {
    const char* what;
    bool online, autoSave, modified;
    const wchar_t* text;
    TColor colour;
  } cases[] = {
      {"offline", false, false, true, L"-", static_cast<TColor>(0x808080)},
      {"auto-save", true, true, true, L"A", static_cast<TColor>(0x800000)},
      {"auto-save, unmodified", true, true, false, L"A", static_cast<TColor>(0x800000)},
      {"modified", true, false, true, L"S", static_cast<TColor>(0x0000FF)},
      {"unmodified", true, false, false, L"S", static_cast<TColor>(0x808080)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrvLink().LinkState.store(c.online ? 2 : 0);
    DrvLink().LinkFlags[0].store(c.online ? LF0_LINK_UP : 0);
    Settings.DriveOptions = c.autoSave ? OPT_AUTOSAVE : 0;
    AfeMainFrameFlags() = c.modified ? kAfeMffModified : 0;
    rec.Clear();
    // Cell 6 is the last of the seven, counted from 0.
    _AFE.Stbar->RedrawCell(6);
    std::wstring text;
    // Stays clNone if no text is drawn, which fails the colour check; otherwise the last piece of
    // text drawn decides.
    TColor colour = clNone;
    for (const CanvasOp& op : rec.Ops)
      if ((op.kind == CanvasOp::TextOut || op.kind == CanvasOp::TextRect) && !op.text.empty()) {
        text += std::wstring(op.text);
        colour = op.fontColor;
      }
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(colour, c.colour);
  }
  _AFE.Stbar->canvas = saved;
  DrvLink().LinkState.store(kLinkStopped);
  Settings.DriveOptions = 0;
}

TEST_F(AfeFrameStartTest, TitleAndTextsFollowTheLanguage) {
  TAfeFrameMain* f = StartAfe();
  ASSERT_NE(f, nullptr);
  const std::wstring title = BrandText(BRAND_PROGRAM_TITLE);
  EXPECT_EQ(std::wstring(FormMain->Caption()), title + L"[QRV] Versione: 4.39.02");
  EXPECT_EQ(std::wstring(FormMain->Menu_Ver_Drive->Caption()), L"[QRV]");
  EXPECT_EQ(std::wstring(f->BitBtn_tar_fasi->Hint()), L"Verifica la fase della rete d'ingresso");
  EXPECT_EQ(std::wstring(f->GroupBox_dati_afe->Caption()), L"Dati QRV");
  FormMain->Menu_Inglese->Click();
  UiTest::ProcessMessages();
  EXPECT_EQ(std::wstring(FormMain->Caption()), title + L"[QRV] Version: 4.39.02");
  EXPECT_EQ(std::wstring(f->BitBtn_tar_fasi->Hint()), L"Check phase of input net voltage");
  EXPECT_EQ(std::wstring(f->Panel_str_current_Id_Iq->Caption()), L"Cur. Id,Iq");
  // Disconnected, the monitor keeps its dashes.
  EXPECT_EQ(std::wstring(f->Panel_corr->Caption()), L"-----");
  // Back to Italian, because other tests compare Italian texts.
  FormMain->Menu_Italiano->Click();
}

// A drive with a firmware variant (identity byte 51) adds it to the title,
// as on the VC2 line: a known variant by its name, any other as specific
// firmware; variant 0 adds nothing.
TEST_F(AfeFrameStartTest, TitleNamesTheDrivesFirmwareVariant) {
  TAfeFrameMain* f = StartAfe();
  ASSERT_NE(f, nullptr);
  const std::wstring base = std::wstring(BrandText(BRAND_PROGRAM_TITLE)) + L"[QRV] Versione: 4.39.02";
  struct Case {
    uint8_t code;
    std::wstring suffix;
  };
  const Case cases[] = {{0, L""}, {1, L" [ 1 - GearBox with return to back position]"}, {2, L" [ 2 - Firmware specifico]"}};
  LinkFlagSet(0, LF0_LINK_UP);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    {
      // The lock covers only the write and is released before SetProgramTitle runs, since a
      // std::mutex must not be locked twice by one thread.
      std::lock_guard<std::mutex> lk(_AFE.ImageLock);
      reinterpret_cast<uint8_t*>(&DrvLink().Identity)[51] = c.code;
    }
    f->SetProgramTitle();
    EXPECT_EQ(std::wstring(FormMain->Caption()), base + c.suffix);
  }
  LinkFlagClear(0, LF0_LINK_UP);
  {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    reinterpret_cast<uint8_t*>(&DrvLink().Identity)[51] = 0;
  }
}

TEST(AfeMonitorTextTest, SizeTextNamesTheRowOrDashesOutsideTheTable) {
  const AfeSizeRow* row = AfeFindSizeRow(0);
  ASSERT_NE(row, nullptr);
  // One byte longer than the 12 copied and zero-filled, so the name is terminated even when it
  // uses all 12.
  char name[13] = {};
  std::memcpy(name, row->Name, 12);
  const std::wstring n = Utf8ToWide(name);
  // The second argument picks the voltage class, 1 for 460 V and 0 for 230 V; the third is the
  // frequency in tenths of a kHz, so 125 reads 12.5.
  EXPECT_EQ(std::wstring(AfeSizeText(0, 1, 80)), n + L"[460 V][8.0kHz]");
  EXPECT_EQ(std::wstring(AfeSizeText(0, 0, 125)), n + L"[230 V][12.5kHz]");
  // Rows count from 0, so kAfeSizeRows is the first code past the end.
  EXPECT_EQ(std::wstring(AfeSizeText(kAfeSizeRows, 1, 80)), L"-----");
  EXPECT_EQ(std::wstring(AfeSizeText(0xFF, 0, 80)), L"-----");
}

// Inputs and result are in tenths: 30 and 40 give 50, shown as "5.0", and the sign drops out. The
// largest positive pair gives about 46339.5, shown as "4634.0"; its sum of squares, 2147352578,
// only just fits a signed 32-bit integer.
TEST(AfeMonitorTextTest, CurrentIsTheMagnitudeOfIdAndIq) {
  struct Case {
    int16_t id, iq;
    const wchar_t* text;
  } cases[] = {{0, 0, L"0.0"},    {30, 40, L"5.0"}, {-30, 40, L"5.0"},
               {123, 0, L"12.3"}, {0, -7, L"0.7"},  {32767, 32767, L"4634.0"}};
  for (const Case& c : cases) EXPECT_EQ(std::wstring(AfeCurrentText(c.id, c.iq)), c.text) << c.id << " " << c.iq;
}

}  // namespace
