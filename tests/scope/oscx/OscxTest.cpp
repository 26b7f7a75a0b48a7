// The oscilloscope window without a drive: layout per product line, the
// configuration shown and repaired, hiding a channel, cursor readouts,
// the trigger page (rolling, drags, level text), the time base, the debug
// key filter, dropped files and print refusals, and closing.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>

#include "core/UiHooks.h"
#include "links/Debugx.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/PaintCounter.h"
#include "platform/sys/Tick.h"
#include "platform/ui/Printer.h"
#include "platform/ui/UiTest.h"
#include "scope/Diagramx/Diagramx.h"
#include "scope/Oscx/Oscx.h"
#include "scope/core/Fz_cmp.h"
#include "scope/core/OscCapture.h"
#include "tests/scope/ScopeFixture.h"
#include "tests/support/CoreMessageLog.h"

using namespace scopetest;

namespace {

// Drives the window by calling its event handlers and simulating selections, then checks the
// controls, the chart and the shared _OscxVar. A user action goes from the handler into LiveConfig
// or LiveFft and from there to the chart's time or FFT view. Because these globals outlive a test,
// SetUp resets them and TearDown closes the window and removes the hooks. The window is not opened
// by SetUp: a test first changes the device type or configuration it needs and then calls Open.
// Timer handlers are called by hand where the moment of a tick matters.
class OscxWindow : public ScopeTest {
 protected:
  // The message log is installed before any window exists, so refusals can be read through
  // CoreMessages instead of being shown.
  void SetUp() override {
    ScopeTest::SetUp();
    UiTest::EnsureApplication();
    InstallCoreMessageLog();
    Settings.UiLanguage = 0;
    Settings.DeviceType = kDeviceVc2Usb;
    g_OscCapture = OscCaptureState{};
    OscDefaultChannelConfig(&_OscxVar.LiveConfig);
    OscDefaultFftConfig(&_OscxVar.LiveFft);
  }
  // Closing must also work with no window open: the closing test leaves Form_Oscx null before this
  // runs.
  void TearDown() override {
    OscxCloseWindow();
    g_OscOpenCaptureViewer = nullptr;
    g_MessageBoxHook = nullptr;
    ScopeTest::TearDown();
  }
  // The result is only borrowed from the global Form_Oscx and is dead once the window closes; a
  // test that reopens the window must take it again.
  TForm_Oscx* Open() {
    OscxShowWindow();
    return Form_Oscx;
  }
  // The toolbar's layout rule: the next control starts two pixels after the previous one ends, so
  // a control at 100 with width 50 puts its neighbour at 152.
  static int RightOf(TControl* c) { return c->Left + c->Width + 2; }
};

}  // namespace

// The hidden buttons leave no gap; print follows the time panel directly, where the VC2 layout has
// the tuning button.
TEST_F(OscxWindow, AfeHidesTuningAndTestAndMovesPrintLeft) {
  Settings.DeviceType = kDeviceAfe;
  TForm_Oscx* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->BitBtn_PID->Visible);
  EXPECT_FALSE(w->BitBtn_pos_test->Visible);
  EXPECT_EQ(w->BitBtn_print->Left, RightOf(w->Panel_time_cmp));
  EXPECT_EQ(w->BitBtn_preview->Left, RightOf(w->BitBtn_print));
  EXPECT_EQ(w->ComboBox_time_cmp->Items->Count, 38);
}

// Each position is derived from the button before it, so one misplaced button also fails the
// checks after it.
TEST_F(OscxWindow, Vc2PlacesTuningTestThenPrint) {
  TForm_Oscx* w = Open();
  EXPECT_TRUE(w->BitBtn_PID->Visible);
  EXPECT_EQ(w->BitBtn_PID->Left, RightOf(w->Panel_time_cmp));
  EXPECT_EQ(w->BitBtn_pos_test->Left, RightOf(w->BitBtn_PID));
  EXPECT_EQ(w->BitBtn_print->Left, RightOf(w->BitBtn_pos_test));
  EXPECT_EQ(w->Caption(), L"Oscilloscopio");
  EXPECT_EQ(w->ComboBox_trigger_type->Items->Strings[2], L"Singolo");
}

TEST_F(OscxWindow, ApplyConfigRepairsASignalOutsideTheCatalogue) {
  TForm_Oscx* w = Open();
  OscChannelConfig c = _OscxVar.LiveConfig;
  // The default index, kept because the repair is expected to bring the channel back to it.
  const uint16_t good = c.Channel[1].SignalIndex;
  // Fits the 16-bit field but lies beyond the catalogue, so using it unchecked would read past the
  // entries.
  c.Channel[1].SignalIndex = 60000;
  // Puts one sample in the chart, so that the empty chart expected below proves the configuration
  // change cleared it.
  w->Chart->TimeView->AddSample(OscSample{{1, 2, 3, 4}});
  OscxApplyConfig(c);
  EXPECT_LT(_OscxVar.LiveConfig.Channel[1].SignalIndex, _OscxVar.CatalogueCount);
  EXPECT_EQ(_OscxVar.LiveConfig.Channel[1].SignalIndex, good);
  EXPECT_EQ(w->ComboBox_CH[1]->ItemIndex, good);
  EXPECT_EQ(w->Chart->TimeView->SampleCount(), 0);  // emptied
  EXPECT_NE(std::wstring(w->Chart->TimeView->Channels[1].Name), L"");
}

// Bit 0 of the channel's Flags and the view's Visible entry must change together; the neighbouring
// channels are checked so that a change to all would show.
TEST_F(OscxWindow, HidingAChannelGreysItsButtonAndKeepsTheOthers) {
  TForm_Oscx* w = Open();
  ASSERT_TRUE(w->SpeedButton_CH[1]->Down);
  w->SpeedButton_CH[1]->UserClick();
  EXPECT_FALSE(w->SpeedButton_CH[1]->Down);
  EXPECT_EQ(w->SpeedButton_CH[1]->Font->Color, 0x808080u);
  EXPECT_EQ(_OscxVar.LiveConfig.Channel[1].Flags & 1, 0);
  EXPECT_EQ(w->Chart->TimeView->Visible[1], 0);
  EXPECT_EQ(w->Chart->TimeView->Visible[0], 1);
  EXPECT_EQ(w->Chart->TimeView->Visible[2], 1);
}

TEST_F(OscxWindow, WithoutTimeCursorsRmsIsDisabledAndReadoutsGrey) {
  TForm_Oscx* w = Open();
  // Assigning Checked runs the box's click handler, as in the VCL, so no separate call is needed.
  w->CheckBox_cursor_asseT->Checked = false;
  EXPECT_FALSE(w->CheckBox_rms->Enabled);
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(w->Panel_cursor_rms[c]->Caption(), L"-----");
    EXPECT_EQ(w->Panel_cursor_md[c]->Caption(), L"-----");
    EXPECT_EQ(w->Panel_cursor_md[c]->Font->Color, 0x808080u);
  }
  w->CheckBox_cursor_asseT->Checked = true;
  EXPECT_TRUE(w->CheckBox_rms->Enabled);
  EXPECT_EQ(w->Chart->TimeView->ShowTimeCursors, 1);
}

// The FFT view's boxes drive the FFT view and its own readouts and leave
// the time view's alone.
TEST_F(OscxWindow, FftCursorBoxesDriveTheFftViewAndItsReadoutsOnly) {
  TForm_Oscx* w = Open();
  // Assigning a value the box already has runs no handler. Going through false and then true makes
  // at least one change, whatever state the box started in.
  w->CheckBox_cursor_asseY->Checked = false;
  w->CheckBox_cursor_asseY->Checked = true;
  w->CheckBox_cursor_asseT->Checked = false;
  w->CheckBox_cursor_asseT->Checked = true;
  w->CheckBox_fft_cursor_asseF->Checked = true;
  w->CheckBox_fft_cursor_asseF->Checked = false;
  w->CheckBox_fft_cursor_asseY->Checked = false;
  EXPECT_FALSE(w->CheckBox_fft_rms->Enabled);
  EXPECT_EQ(w->Chart->FftView->ShowTimeCursors, 0);
  EXPECT_EQ(w->Chart->FftView->ShowLevelCursors, 0);
  // There are two FFT traces, against four channels in the time view.
  for (int t = 0; t < 2; ++t)
    for (TPanel* p : {w->Panel_fft_cursor_y1[t], w->Panel_fft_cursor_dy[t], w->Panel_fft_cursor_rms[t],
                      w->Panel_fft_cursor_md[t]}) {
      EXPECT_EQ(p->Caption(), L"-----");
      EXPECT_EQ(p->Font->Color, 0x808080u);
    }
  for (TPanel* p : {w->Panel_fft_cursor_freq_f1, w->Panel_fft_cursor_freq_df}) EXPECT_EQ(p->Caption(), L"-----");
  // The time view's boxes and readouts keep what they showed.
  EXPECT_TRUE(w->CheckBox_rms->Enabled);
  EXPECT_EQ(w->Chart->TimeView->ShowTimeCursors, 1);
  EXPECT_EQ(w->Chart->TimeView->ShowLevelCursors, 1);
  for (TPanel* p : {w->Panel_cursor_time_t1, w->Panel_cursor_time_dt, w->Panel_cursor_y1[0], w->Panel_cursor_dy[3]})
    EXPECT_EQ(p->Font->Color, TColor(clBlack));

  // Turning the frequency cursors back on restores the frequency readout's colour and frees the
  // RMS box, but does not tick that box.
  w->CheckBox_fft_cursor_asseF->Checked = true;
  EXPECT_TRUE(w->CheckBox_fft_rms->Enabled);
  EXPECT_EQ(w->Chart->FftView->ShowTimeCursors, 1);
  EXPECT_EQ(w->Panel_fft_cursor_freq_f2->Font->Color, TColor(clBlack));
  EXPECT_EQ(w->Panel_fft_cursor_rms[1]->Font->Color, 0x808080u);  // the RMS box is still clear
}

TEST_F(OscxWindow, RollingDisablesTheTriggerEditorsAndDrags) {
  // Set before opening, so the editors start enabled and the later switch to rolling has something
  // to disable.
  _OscxVar.LiveConfig.TriggerType = kTrigAutomatic;
  TForm_Oscx* w = Open();
  EXPECT_TRUE(w->ComboBox_trigger_ch->Enabled);
  // Dragging the level handle past the ends.
  const TRect h = w->LevelHandle;
  // The press must land inside the handle to begin a drag; two pixels in from its corner does.
  w->Image_trigger_asse_yMouseDown(nullptr, mbLeft, TShiftState(), h.Left + 2, h.Top + 2);
  // Level 1 is at the top and 0 at the bottom. A position beyond either end is held at that end:
  // -50 gives 1.0 and 5000 gives 0.0.
  w->Image_trigger_asse_yMouseMove(nullptr, TShiftState(), 0, -50);
  EXPECT_FLOAT_EQ(_OscxVar.LiveConfig.TriggerLevel, 1.0f);
  w->Image_trigger_asse_yMouseMove(nullptr, TShiftState(), 0, 5000);
  EXPECT_FLOAT_EQ(_OscxVar.LiveConfig.TriggerLevel, 0.0f);
  // Ends the level drag before the time marker is dragged, so the two cannot mix.
  w->DragEnd(nullptr);
  const TRect m = w->TimeMarker;
  w->Image_time_setMouseDown(nullptr, mbLeft, TShiftState(), m.Left + 3, m.Top + 3);
  // The time marker runs from 0 at the left to 1 at the right and is held at its ends in the same
  // way.
  w->Image_time_setMouseMove(nullptr, TShiftState(), 5000, 0);
  EXPECT_FLOAT_EQ(_OscxVar.LiveConfig.TriggerPosition, 1.0f);
  w->Image_time_setMouseMove(nullptr, TShiftState(), -5, 0);
  EXPECT_FLOAT_EQ(_OscxVar.LiveConfig.TriggerPosition, 0.0f);
  w->Image_time_setMouseUp(nullptr, mbLeft, TShiftState(), 0, 0);

  w->ComboBox_trigger_type->UserSelect(0);
  EXPECT_EQ(_OscxVar.LiveConfig.TriggerType, kTrigRolling);
  EXPECT_FALSE(w->ComboBox_trigger_ch->Enabled);
  EXPECT_FALSE(w->ComboBox_trigger_pendenza->Enabled);
  EXPECT_FALSE(w->CheckBox_trigger_dynamic->Enabled);
  const float level = _OscxVar.LiveConfig.TriggerLevel;
  // Read again, because the drags above moved the handle.
  const TRect h2 = w->LevelHandle;
  w->Image_trigger_asse_yMouseDown(nullptr, mbLeft, TShiftState(), h2.Left + 2, h2.Top + 2);
  w->Image_trigger_asse_yMouseMove(nullptr, TShiftState(), 0, -50);
  // The level is 0 from the earlier drag, and moving to -50 would raise it to 1.0 if dragging
  // still worked, so an unchanged value proves that the press was ignored.
  EXPECT_EQ(float{_OscxVar.LiveConfig.TriggerLevel}, level);
}

TEST_F(OscxWindow, LevelTextWithTheTriggerDecimals) {
  TForm_Oscx* w = Open();
  OscChannelConfig& c = _OscxVar.LiveConfig;
  c.TriggerDecimals = 2;
  c.TriggerMax = 1000;
  c.TriggerMin = -1000;
  c.TriggerLevel = 0.75f;
  // The configuration was changed directly, behind the controls, so the text must be refreshed by
  // hand. The level is -1000 + 0.75 * 2000 = 500, shown with two decimals as 5.00; what follows
  // the number is not compared.
  w->UpdateTriggerLevel();
  EXPECT_EQ(w->Panel_trigger_y_asse_set->Caption().substr(0, 4), L"5.00");
}

TEST_F(OscxWindow, TimeBaseSetsThePeriodAndTheBufferDuration) {
  _OscxVar.LiveConfig.DisplayedBuffer = 40000;
  _OscxVar.LiveConfig.SampleTimeIndex = 0;
  TForm_Oscx* w = Open();
  // The duration is samples times period: 40000 at 100 us make 4 s, and at the 8 ms of entry 12
  // they make 320 s.
  EXPECT_EQ(w->Panel_time_data_set->Caption(), L"4.000 s");
  w->ComboBox_time_cmp->UserSelect(12);
  EXPECT_EQ(_OscxVar.LiveConfig.SampleTimeIndex, 12);
  EXPECT_DOUBLE_EQ(w->Chart->TimeView->SamplePeriod, 0.008);
  EXPECT_EQ(w->Panel_time_data_set->Caption(), L"320.000 s");
  OscxCloseWindow();

  Settings.DeviceType = kDeviceVc1;
  _OscxVar.LiveConfig.SampleTimeIndex = 0;
  // The list of time bases depends on the product line, so the window is opened again. The same
  // entry 12 now means 80 ms instead of 8 ms: an index has a meaning only together with its line.
  w = Open();
  EXPECT_EQ(w->ComboBox_time_cmp->Items->Count, 28);
  w->ComboBox_time_cmp->UserSelect(12);
  EXPECT_DOUBLE_EQ(w->Chart->TimeView->SamplePeriod, 0.08);
}

// The key is passed by reference, and setting it to 0 keeps the edit from inserting the character.
// Minus flips the sign of the whole text wherever it is typed, other unwanted keys are swallowed,
// and digits pass unchanged.
TEST_F(OscxWindow, DebugEditNegatesOnMinus) {
  TForm_Oscx* w = Open();
  w->Edit_deb1->Text = L"25";
  wchar_t key = L'-';
  w->Edit_deb1KeyPress(nullptr, key);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(w->Edit_deb1->Text(), L"-25");
  key = L'-';
  w->Edit_deb1KeyPress(nullptr, key);
  EXPECT_EQ(w->Edit_deb1->Text(), L"25");
  key = L'x';
  w->Edit_deb1KeyPress(nullptr, key);
  EXPECT_EQ(key, 0);
  key = L'7';
  w->Edit_deb1KeyPress(nullptr, key);
  EXPECT_EQ(key, L'7');
}

TEST_F(OscxWindow, DroppedFilesOpenTheFirstCaptureOnly) {
  // The extension is compared without regard to case and only at the end of the path, so a folder
  // named dir.dmg does not count; of the two matches the first wins.
  EXPECT_EQ(OscFirstCaptureFile({L"a.TXT", L"dir.dmg/b.txt", L"B.DMG", L"c.dmg"}), L"B.DMG");
  EXPECT_EQ(OscFirstCaptureFile({L"a.txt"}), L"");
  g_OscOpenCaptureViewer = nullptr;  // a program without the viewer
  TForm_Oscx* w = Open();
  w->DropFiles(w, {L"notes.txt"});
  EXPECT_TRUE(CoreMessages().empty());  // ignored without a message
  w->DropFiles(w, {L"x.Dmg"});
  ASSERT_EQ(CoreMessages().size(), 1u);  // no viewer yet: says so
  // Static, so that the lambda can reach it without a capture.
  static UnicodeString opened;
  g_OscOpenCaptureViewer = [](const UnicodeString& p) { opened = p; };
  w->DropFiles(w, {L"a.TXT", L"B.DMG", L"c.dmg"});
  EXPECT_EQ(opened, L"B.DMG");
}

TEST_F(OscxWindow, OpenAsksForACaptureFileAndOpensTheViewerWithIt) {
  TForm_Oscx* w = Open();
  static std::vector<UnicodeString> opened;
  // A static keeps its contents when the test is repeated in one run, so it is emptied first.
  opened.clear();
  g_OscOpenCaptureViewer = [](const UnicodeString& p) { opened.push_back(p); };
  UnicodeString filter;
  bool ok = false;
  // Captures ok by reference: changing it below turns the same hook from Cancel into OK. The name
  // is filled in both times, so an empty list after the first click shows that the result was
  // respected.
  UiTest::SetDialogHook([&](TCommonDialog& d) {
    if (auto* o = dynamic_cast<TOpenDialog*>(&d)) {
      filter = o->Filter;
      o->FileName = L"/tmp/run.dmg";
    }
    return ok;
  });
  UiTest::Click(w->BitBtn_open);
  EXPECT_TRUE(opened.empty());  // cancelled: no viewer
  EXPECT_EQ(filter, L"(*.dmg)|*.dmg");
  ok = true;
  UiTest::Click(w->BitBtn_open);
  // The hook refers to locals of this test and must be gone before they are.
  UiTest::SetDialogHook(nullptr);
  EXPECT_EQ(opened, std::vector<UnicodeString>{L"/tmp/run.dmg"});
}

TEST_F(OscxWindow, PrintRefusesWithoutPrinterOrSamples) {
  // With system printers ignored and the PDF target off there is nothing to print to. The chart is
  // empty as well, yet the message is about the printer.
  Printer()->IgnoreSystemPrinters(true);
  Printer()->SetPdfTargetAvailableForTest(false);
  TForm_Oscx* w = Open();
  w->BitBtn_printClick(nullptr);
  ASSERT_FALSE(CoreMessages().empty());
  EXPECT_EQ(CoreMessages().back().Text, L"Nessuna Stampante Rilevata !");
  // With the PDF target back a printer exists, so the preview gets as far as the missing samples.
  Printer()->SetPdfTargetAvailableForTest(true);
  w->BitBtn_previewClick(nullptr);
  EXPECT_EQ(CoreMessages().back().Text, L"Nessun dato da stampare!");
  // The printer object is shared by the whole program, so its setting is put back for later tests.
  Printer()->IgnoreSystemPrinters(false);
}

TEST_F(OscxWindow, ClosingStopsTheCaptureAndFreesTheChart) {
  TForm_Oscx* w = Open();
  _OscxVar.CaptureRunning.store(1);
  // The shared pointer is a second reference to the window's own chart, so it has to become null
  // when the window goes.
  EXPECT_EQ(_OscxVar.Chart, w->Chart);
  w->Close();
  // Lets the work that closing leaves to the message queue finish before the checks.
  UiTest::ProcessMessagesFor(200);
  EXPECT_EQ(_OscxVar.CaptureRunning.load(), 0);
  EXPECT_EQ(_OscxVar.Chart, nullptr);
  EXPECT_EQ(Form_Oscx, nullptr);
}

TEST_F(OscxWindow, CommandsNeedTheLink) {
  TForm_Oscx* w = Open();
  // One tick by hand brings the buttons in line with the link's state.
  w->Timer_diagramxTimer(nullptr);
  EXPECT_FALSE(w->BitBtn_cmp_start->Enabled);
  EXPECT_FALSE(w->BitBtn_PID->Enabled);
  // A direct call gets past the disabled button, so the handler has to test for the link itself.
  w->BitBtn_cmp_startClick(nullptr);
  EXPECT_EQ(_OscxVar.CaptureRunning.load(), 0);
  // Without a link the state image shows an empty box and the type name.
  w->DrawCaptureState(true);
}

// The number shown is the index plus one, padded to three digits: index 98 gives [099] and 99
// gives [100].
TEST_F(OscxWindow, SignalItemsAreNumberedWithThreeDigits) {
  EXPECT_EQ(OscSignalItemNumber(0), L"[001]");
  EXPECT_EQ(OscSignalItemNumber(98), L"[099]");
  EXPECT_EQ(OscSignalItemNumber(99), L"[100]");
  TForm_Oscx* w = Open();
  ASSERT_EQ(w->ComboBox_CH[0]->Items->Count, _OscxVar.CatalogueCount);
  EXPECT_EQ(w->ComboBox_CH[0]->Items->Strings[0], L"[001] " + ItalianName(1, 0));
  // Choosing a signal takes its range and decimals.
  w->ComboBox_CH[2]->UserSelect(5);
  const OscSignalDescriptor& s = _OscxVar.Catalogue[5];
  EXPECT_EQ(_OscxVar.LiveConfig.Channel[2].SignalIndex, 5);
  EXPECT_EQ(int32_t{_OscxVar.LiveConfig.Channel[2].ScaleMax}, s.ScaleMax);
  EXPECT_EQ(_OscxVar.LiveConfig.Channel[2].Decimals, s.Decimals);
  // Name[0] is the name in language 0, which SetUp selected.
  EXPECT_EQ(w->Chart->TimeView->Channels[2].Name, std::wstring(s.Name[0]));
}

TEST_F(OscxWindow, TuningPresetsSizeTheirChannelsAndBuffer) {
  Settings.GenSpeedAmplitude = 1000;
  Settings.GenCurrentAmplitude = 500;  // 50.0 %
  OscDefaultChannelPresetA(&Settings.OscPresetA);
  OscDefaultChannelPresetB(&Settings.OscPresetB);
  Settings.OscPresetA.SampleTimeIndex = 0;  // 100 us
  Settings.OscPresetB.SampleTimeIndex = 0;
  // No window is open here: the presets work on the shared configuration and settings alone.
  OscApplyTuningPresetA();
  // The scale is twice the generator's amplitude on either side of zero, so 1000 gives -2000 to
  // 2000.
  EXPECT_EQ(int32_t{_OscxVar.LiveConfig.Channel[0].ScaleMax}, 2000);
  EXPECT_EQ(int32_t{_OscxVar.LiveConfig.Channel[1].ScaleMin}, -2000);
  EXPECT_EQ(Settings.GenPeriod, 50);
  // The buffer is the wanted duration divided by the sample time: 1.5 s / 100 us = 15000, and for
  // the other preset 60 ms / 100 us = 600.
  EXPECT_EQ(int32_t{_OscxVar.LiveConfig.DisplayedBuffer}, 15000);  // 1.5 s
  OscApplyTuningPresetB();
  // The amplitude counts tenths of a percent, so 500 makes x half of DevTimeBase(). Multiplying
  // before dividing matters, since 500 / 1000 alone would be 0 in integers.
  const int32_t x = DevTimeBase() * 500 / 1000;
  EXPECT_EQ(int32_t{_OscxVar.LiveConfig.Channel[2].ScaleMax}, 2 * x);
  EXPECT_EQ(int32_t{_OscxVar.LiveConfig.Channel[3].ScaleMin}, -2 * x);
  EXPECT_EQ(Settings.GenPeriod, 2);
  EXPECT_EQ(int32_t{_OscxVar.LiveConfig.DisplayedBuffer}, 600);  // 60 ms
}

TEST_F(OscxWindow, DriveOverflowAsksOnceAndRestartsOnYes) {
  TForm_Oscx* w = Open();
  UiTest::MessageBoxRecorder boxes;
  boxes.Answers.push_back(IDNO);
  _OscxVar.CaptureEndMarker.store(0xFFFF);  // the VC1 drive stopped on overflow
  // The monitor does not ask by itself; it only starts the timer, and the timer's tick puts the
  // question.
  w->MonitorIndicators();
  EXPECT_TRUE(w->Timer_buffer_overflow->Enabled);
  w->Timer_buffer_overflowTimer(nullptr);
  ASSERT_EQ(boxes.Count(), 1);
  EXPECT_EQ(boxes.Last().Text, L"Buffer Overflow! Riprendi Campionamento?");
  EXPECT_FALSE(w->Timer_buffer_overflow->Enabled);
  // The overflow must be cleared after No as well, or the monitor would start the timer again and
  // repeat the question.
  EXPECT_FALSE(OscDriveOverflow());
  EXPECT_EQ(g_OscCapture.BlinkFlags & 2, 0);
  EXPECT_EQ(_OscxVar.CaptureRunning.load(), 0);  // No: stays stopped
  // Yes restarts from an empty ring.
  _OscxVar.CaptureEndMarker.store(0xFFFF);
  // A value other than zero, so that the reset of the ring can be seen.
  _OscxVar.RingWriteIndex.store(77);
  boxes.Answers.push_back(IDYES);
  w->Timer_buffer_overflowTimer(nullptr);
  EXPECT_EQ(boxes.Count(), 2);
  EXPECT_EQ(_OscxVar.RingWriteIndex.load(), 0u);
  EXPECT_EQ(g_OscCapture.TriggerState, kTrigArmed);
  // Without the overflow bit the tick asks nothing.
  w->Timer_buffer_overflowTimer(nullptr);
  EXPECT_EQ(boxes.Count(), 2);
  _OscxVar.CaptureRunning.store(0);
}

// The transform is paced while samples stream in; a spectrum held back by
// the pace must still be shown at a later tick, new samples or not.
TEST_F(OscxWindow, StreamedSpectrumCatchesUpAfterItsGap) {
  _OscxVar.LiveConfig.TriggerType = kTrigRolling;
  _OscxVar.LiveFft.Trace[0].RealChannel = 1;
  _OscxVar.LiveFft.Trace[0].ImagChannel = 0;
  TForm_Oscx* w = Open();
  w->Timer_diagramx->Enabled = false;  // the test drives the ticks
  // Setting Down does not run the click handler, so the handler is called after it.
  w->SpeedButton_FFTx->Down = true;
  w->SpeedButton_FFTxClick(nullptr);
  _OscxVar.CaptureRunning.store(1);
  // The ring is shared with the capture, so pushes hold CaptureLock. A hundred equal samples make
  // a constant signal whose content sits at 0 Hz, so a larger v must show up in dc().
  auto push = [](double v) {
    std::lock_guard<std::mutex> g(_OscxVar.CaptureLock);
    for (int k = 0; k < 100; ++k) CaptureRingPush(OscSample{{v, 0, 0, 0}}, true);
  };
  auto dc = [w] { return w->Chart->FftView->Samples[16384].Value[0]; };  // 0 Hz sits mid-axis
  // Replaces the tick count, so the pace can be tested to the millisecond without waiting.
  FakeTickClock clock(5000);
  push(100);
  w->ChartTick();
  const double first = dc();
  EXPECT_GT(first, 0.0);
  push(300);
  // No time has passed since the last transform, so this tick takes the new samples but leaves the
  // spectrum as it was.
  w->ChartTick();
  EXPECT_EQ(dc(), first) << "held back by the pace";
  // The gap is 200 ms: at 199 the old spectrum must still stand, and one more millisecond releases
  // it.
  clock.Advance(199);
  w->ChartTick();  // no new samples, gap not over
  EXPECT_EQ(dc(), first);
  clock.Advance(1);
  // Nothing was pushed since the held-back tick, so the rise comes from samples taken earlier; a
  // tick that transformed only on new samples would fail here.
  w->ChartTick();  // no new samples, gap over
  EXPECT_GT(dc(), first);
  _OscxVar.CaptureRunning.store(0);
}

// The reply-length bar follows the link's average reply length: its fill,
// its percentage and its colour (red while the drive reports an overflow),
// also when only the colour changes.
TEST_F(OscxWindow, ReplyLengthBarFollowsTheAverageAndTheOverflow) {
  TForm_Oscx* w = Open();
  ASSERT_NE(w, nullptr);
  TImage* bar = w->Image_buf_cmp;
  const int width = bar->Width, y = bar->Height / 2 + 3;  // below the text row's middle is still the fill
  // Counts pixels of exactly one colour along a single row, leaving out three at each side, which
  // is why the full bar is width - 6.
  auto fillWidth = [&](TColor colour) {
    int n = 0;
    for (int x = 3; x < width - 3; ++x) n += bar->Canvas->GetPixel(x, y) == colour ? 1 : 0;
    return n;
  };
  struct Case {
    float length;
    bool overflow;
    int fill;
    TColor colour;
  };
  const int inner = width - 6;
  // Full scale is 1023: 511.5 fills half the bar and 2000 is held at full. The three middle cases
  // keep the length and change only the overflow, so a redraw triggered by length alone would
  // fail.
  const Case cases[] = {
      {0, false, 0, clLime},
      {1023, false, inner, clLime},
      {511.5f, false, inner / 2, clLime},
      {511.5f, true, inner / 2, clRed},
      {511.5f, false, inner / 2, clLime},
      {2000, false, inner, clLime},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    DevRateMeter().SmoothedReplyLength.store(c.length);
    _OscxVar.CaptureEndMarker.store(c.overflow ? 0xFFFF : 0);
    w->MonitorIndicators();
    // Text pixels may cover part of the row: the fill is compared within them.
    EXPECT_NEAR(fillWidth(c.colour), c.fill, 12);
    // The other colour must be gone completely, so no part of an earlier fill may remain.
    EXPECT_EQ(fillWidth(c.colour == clLime ? clRed : clLime), 0);
  }
  _OscxVar.CaptureEndMarker.store(0);
  // The overflow case started the timer, so it is stopped before it can ask its question.
  w->Timer_buffer_overflow->Enabled = false;
}

// The status indicators of a shown window are painted again only when what
// they show changed: a reply length that keeps the bar's fill, percentage
// and colour paints nothing, however often the monitor tick comes; the run
// state, unchanged throughout, never.
TEST_F(OscxWindow, StatusIndicatorsPaintOnlyWhenWhatTheyShowChanged) {
  TForm_Oscx* w = Open();
  ASSERT_NE(w, nullptr);
  UiTest::ProcessMessagesFor(100);  // first shown and painted
  w->Timer_diagramx->Enabled = false;  // ticks by hand from here
  // Brings the indicators up to date first, so that this drawing is not counted in the first case.
  w->MonitorIndicators();
  UiTest::ProcessMessagesFor(50);
  struct Case {
    float length;  // bytes of 1023: 300 fills 29 %, 300.4 too
    bool overflow;
    int barPaints;
  };
  // Each case builds on the one before, so their order matters. 300 and 300.4 both show 29 % and
  // the same fill, while 400 shows 39 %; at 400 a paint is due only when the overflow changes the
  // colour.
  const Case cases[] = {
      {300, false, 1},    {300, false, 0},  {300.4f, false, 0}, {300, false, 0},
      {400, false, 1},    {400, true, 1},   {400, true, 0},     {400, false, 1},
  };
  UiTest::PaintCounter counter;
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(k);
    DevRateMeter().SmoothedReplyLength.store(c.length);
    _OscxVar.CaptureEndMarker.store(c.overflow ? 0xFFFF : 0);
    counter.Clear();
    w->MonitorIndicators();
    w->Timer_buffer_overflow->Enabled = false;  // no question to the user here
    // A change only requests a repaint, and the paint itself comes with the messages, so they are
    // pumped before counting.
    UiTest::ProcessMessagesFor(50);
    EXPECT_EQ(counter.PaintsOf(w->Image_buf_cmp), c.barPaints) << counter.Describe();
    EXPECT_EQ(counter.PaintsOf(w->Image_stato_cmp), 0) << counter.Describe();
  }
  _OscxVar.CaptureEndMarker.store(0);
}
