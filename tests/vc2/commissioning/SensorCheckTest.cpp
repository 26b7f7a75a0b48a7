// The phasing check dialog: the bit-sum rule and its delayed message, the
// pole combo, the resolution, the confirm gate, and the openers that put
// it in front of the phasing windows.
#include "CalibFixture.h"
#include "vc2/commissioning/Vc2InstallCommissioning.h"
#include "vc2/commissioning/Vc2formx_azzera_sensor_ck.h"
#include "vc2/main/VC2FrmMain.h"
#include "vc2/main/Vc2Commissioning.h"

namespace proctest {
namespace {

class SensorCheckTest : public ProcWindowTest<TVC2Form_Azzera_Sensor_Ck, VC2Form_Azzera_Sensor_Ck> {
 protected:
  void SetUp() override {
    ProcTest::SetUp();
    DevSelectVc2Dictionary();
    // The places, as the tests below use them: 212 pole pairs, 222 the current in hundredths, 204
    // pulses per turn, 208 single-turn bits, 210 multi-turn bits, 242 the feedback type. The bits
    // start at 20 + 10 = 30, one below the limit.
    SetImg16(0, 212, 4);
    SetImg16(0, 222, 1000);
    SetImg32(0, 204, 1024);
    SetImg16(0, 208, 20);
    SetImg16(0, 210, 10);
    SetImg16(0, 242, 3);
  }
};

TEST_F(SensorCheckTest, BitSumUpTo31IsAcceptedAboveItRefusedWithOneLateMessage) {
  Settings.UiLanguage = 0;
  Open();
  UiTest::TypeText(w->MultiTurnEditor->Memo, L"11");  // 20 + 11 = 31
  EXPECT_EQ(Img16(0, 210), 11);
  EXPECT_EQ(WritePlaces(), (std::vector<uint32_t>{210}));
  EXPECT_FALSE(w->Timer_chk->Enabled());

  UiTest::TypeText(w->SingleTurnEditor->Memo, L"21");  // 21 + 11 = 32
  EXPECT_EQ(Img16(0, 208), 20) << "the field keeps its value";
  EXPECT_EQ(boxes->Count(), 0) << "no message of the editor's own, and none at once";
  // The refusal only arms the timer; the message comes from the timer's handler, after the editor
  // has finished with the key.
  EXPECT_TRUE(w->Timer_chk->Enabled());
  UiTest::ProcessMessagesFor(200);
  ASSERT_EQ(boxes->Count(), 1) << "shown once, by the 50 ms timer";
  EXPECT_EQ(boxes->Last().Text,
            L"La somma di 'Bit singolo giro'  e  'Bit multi giro'\n non deve superare il valore 31!");
  EXPECT_EQ(boxes->Last().Caption, L"Attenzione");
  EXPECT_FALSE(w->Timer_chk->Enabled());
  // A second wait, three times the timer's period, shows that the timer has stopped itself and
  // does not repeat the message.
  UiTest::ProcessMessagesFor(150);
  EXPECT_EQ(boxes->Count(), 1);

  // The linear wording names the pole pitch.
  SetImg16(0, 218, 1);
  // The handler is called directly, without a refused entry before it. It picks the wording from
  // the image at that moment, so the changed place 218 counts without opening the dialog again.
  w->Timer_chkTimer(nullptr);
  EXPECT_EQ(boxes->Last().Text, L"La somma di 'Bit singolo passo polare'  e  'Bit multi passo polare'\n non deve "
                                L"superare il valore 31!");
}

TEST_F(SensorCheckTest, PoleComboShowsPolesWritesPairsAndNothingWhileFilling) {
  Open();
  // Entry i shows 2 * (i + 1) poles and writes i + 1 pairs. The image's 4 pairs show as 8, and
  // entry 4 reads 10 and writes 5.
  EXPECT_EQ(w->ComboBox_poli_motore_rotativo->Items->Count(), 40);
  EXPECT_EQ(w->ComboBox_poli_motore_rotativo->Text(), L"8");
  // Filling the combo and setting its entry must not count as a choice by the user, or opening the
  // dialog would write to the drive.
  EXPECT_TRUE(WritePlaces().empty()) << "opening the dialog writes nothing";
  UiTest::SelectComboItem(w->ComboBox_poli_motore_rotativo, 4);  // "10"
  EXPECT_EQ(Img16(0, 212), 5);
  EXPECT_EQ(WritePlaces(), (std::vector<uint32_t>{212}));
  // A pole-pair count outside 1..40 selects nothing.
  Destroy();
  SetImg16(0, 212, 0);
  Open();
  EXPECT_EQ(w->ComboBox_poli_motore_rotativo->ItemIndex(), -1);
}

TEST_F(SensorCheckTest, ResolutionIsFourCountsPerPulse) {
  SetImg16(0, 242, 1);
  Open();
  // 4 * 1024 pulses give 4096, and the 2500 typed below give 10000. Only the pulses are written;
  // the resolution is worked out for display.
  EXPECT_EQ(w->Panel_encoder_risoluzione_giro_dat_increment->Caption(), L"4096");
  EXPECT_EQ(w->PageControl_feedback_type->ActivePage(), w->TabSheet_mot_feedback_encoder_increment);
  UiTest::TypeText(w->PulsesEditor->Memo, L"2500");
  EXPECT_EQ(w->Panel_encoder_risoluzione_giro_dat_increment->Caption(), L"10000");
  EXPECT_EQ(Img32(0, 204), 2500u);
  EXPECT_EQ(WritePlaces(), (std::vector<uint32_t>{204}));
}

TEST_F(SensorCheckTest, ConfirmButtonByFeedbackTypeGatesContinue) {
  Settings.UiLanguage = 0;
  const struct {
    uint16_t type;
    const wchar_t* caption;
    int width;
    bool poles;
    // A pointer to member lets the table name a tab before any window exists. It is resolved on
    // the current window with w->*k.sheet, as every pass opens a new one.
    TTabSheet* TVC2Form_Azzera_Sensor_Ck::*sheet;
  } cases[] = {
      {3, L"Conferma corrente - Poli Motore", 225, true, &TVC2Form_Azzera_Sensor_Ck::TabSheet_mot_feedback_encoder_serial_ssi},
      {0, L"Conferma corrente", 155, false, &TVC2Form_Azzera_Sensor_Ck::TabSheet_mot_feedback_encoder_increment},
      {7, L"Conferma corrente", 155, false, &TVC2Form_Azzera_Sensor_Ck::TabSheet_mot_feedback_encoder_serial_biss},
  };
  for (const auto& k : cases) {
    SetImg16(0, 242, k.type);
    Open();
    EXPECT_EQ(w->BitBtn_conferma_corrente->Caption(), k.caption);
    EXPECT_EQ(w->BitBtn_conferma_corrente->Width(), k.width);
    EXPECT_EQ(w->PageControl_feedback_type->ActivePage(), w->*k.sheet);
    EXPECT_FALSE(w->BitBtn_continua->Enabled());
    // The disabled button says which button comes first.
    EXPECT_EQ(w->BitBtn_continua->Hint(), UnicodeString(L"Premere prima \"") + k.caption + L"\"");
    EXPECT_TRUE(UiTest::HintShown(w->BitBtn_continua));
    // The recorder keeps the boxes of earlier passes, so it is emptied for the count of 1 to mean
    // this click.
    boxes->Clear();
    UiTest::Click(w->BitBtn_conferma_corrente);
    ASSERT_EQ(boxes->Count(), 1);
    // The message speaks of the motor poles only for type 3, the same case in which the button's
    // caption names them.
    EXPECT_EQ(boxes->Last().Text.find(L"poli motore") != UnicodeString::npos, k.poles) << k.type;
    EXPECT_TRUE(w->BitBtn_continua->Enabled());
    EXPECT_EQ(w->BitBtn_continua->Hint(), L"");
    Destroy();
  }
  SetImg16(0, 242, 7);
  Open();
  // The BiSS panels show the bit counts of places 208 and 210, the same ones the SSI editors
  // change.
  EXPECT_EQ(w->Panel_encoder_biss_bit_single_turn->Caption(), L"20");
  EXPECT_EQ(w->Panel_encoder_biss_bit_multi_turn->Caption(), L"10");
  Destroy();
  SetImg16(0, 242, 5);
  Open();
  EXPECT_FALSE(w->PageControl_feedback_type->Visible()) << "a resolver has no sensor panel";
}

// The motor page behind the dialog follows a changed current or pulse count.
TEST_F(SensorCheckTest, ChangedMotorDataRefreshTheMotorPage) {
  // A static can be used by the lambda below without a capture. It is set to 0 apart from its
  // definition because it keeps its value when the test is repeated in one process.
  static int reloads = 0;
  reloads = 0;
  const auto saved = g_Vc2PageRefresh.MotorePageLoad;
  // A call for view 0 adds 1 and one for another view adds 100, so a reload of the wrong view
  // cannot pass as a right count.
  g_Vc2PageRefresh.MotorePageLoad = [](uint8_t view) { reloads += view == 0 ? 1 : 100; };
  Open();
  // The first tick after opening finds nothing changed, so opening alone must not reload the page.
  w->Timer_monitor_serialeTimer(nullptr);
  EXPECT_EQ(reloads, 0);
  UiTest::TypeText(w->CurrentEditor->Memo, L"12.50");
  EXPECT_EQ(Img16(0, 222), 1250);
  w->Timer_monitor_serialeTimer(nullptr);
  // The second tick sees the same current as the first, so one change gives one reload and not one
  // per tick.
  w->Timer_monitor_serialeTimer(nullptr);
  EXPECT_EQ(reloads, 1);
  // The pulses are changed in the image and not through the editor: the timer compares image
  // values, wherever the change came from.
  SetImg32(0, 204, 4096);
  w->Timer_monitor_serialeTimer(nullptr);
  EXPECT_EQ(reloads, 2);
  g_Vc2PageRefresh.MotorePageLoad = saved;
}

// The openers of the feedback page: the dialog first; the phasing window
// only after Continue with no alarm.
TEST_F(SensorCheckTest, PhasingOpensOnlyAfterContinueWithoutAlarm) {
  std::vector<UnicodeString> shown;
  int answer = mrNo;
  // The answerer is called for each modal window in turn, so the recorded names give the order of
  // opening. It holds answer by reference, which lets the loop below change the reply between
  // calls.
  UiTest::ModalAnswerer modal([&](TForm& f) {
    shown.push_back(f.Name());
    if (f.Name() == L"VC2Form_Azzera_Sensor_Ck") {
      auto& dlg = static_cast<TVC2Form_Azzera_Sensor_Ck&>(f);
      if (answer == mrOk) {
        // Confirm has to be clicked first, since Continue stays disabled until then.
        UiTest::Click(dlg.BitBtn_conferma_corrente);
        UiTest::Click(dlg.BitBtn_continua);
      } else {
        UiTest::Click(dlg.BitBtn_close);
      }
    } else {
      f.ModalResult = mrCancel;
    }
  });
  const struct {
    void (*opener)();
    const wchar_t* window;
  } openers[] = {
      {g_Vc2Commissioning.EncoderHallPhasing, L"VC2Form_Azzera_Enc"},
      {g_Vc2Commissioning.AbsEncoderPhasing, L"VC2Form_Azzera_Enc_ABS"},
      {g_Vc2Commissioning.ResolverPhasing, L"VC2Form_Azzera_Resolv"},
  };
  for (const auto& k : openers) {
    ASSERT_NE(k.opener, nullptr);
    shown.clear();
    answer = mrNo;
    Vc2OpenCommissioning(k.opener);
    EXPECT_EQ(shown, (std::vector<UnicodeString>{L"VC2Form_Azzera_Sensor_Ck"})) << "Close never opens the phasing";
    shown.clear();
    answer = mrOk;
    Vc2OpenCommissioning(k.opener);
    EXPECT_EQ(shown, (std::vector<UnicodeString>{L"VC2Form_Azzera_Sensor_Ck", k.window}));
    shown.clear();
    // The alarm is set before the opener runs. The dialog still appears and Continue is still
    // clicked, so the one recorded name is the dialog's and only the phasing window is held back.
    SetAlarm(1);
    Vc2OpenCommissioning(k.opener);
    EXPECT_EQ(shown.size(), 1u) << "an alarm raised meanwhile keeps the window shut";
    // The alarm is cleared so that the next opener's Continue case can reach its window.
    SetAlarm(0);
  }
  EXPECT_TRUE(WritePlaces().empty());
}

}  // namespace
}  // namespace proctest
