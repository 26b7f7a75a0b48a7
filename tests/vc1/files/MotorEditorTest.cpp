// The VC1 motor data editor, reached through the frame's motor buttons:
// the bit-sum check of the SSI editors, the resolution and flag panels, the
// pole combo, the modified mark and the save question with a cancelled
// name, and the gain dialog from its menu.
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/sys/Files.h"
#include "tests/support/DialogNames.h"
#include "vc1/files/Vc1FileCommands.h"
#include "vc1/files/Vc1SendData.h"
#include "vc1/files/Vc1load_data_drive.h"
#include "vc1/files/Vc1load_motor.h"
#include "vc1/files/Vc1pid_corrente.h"
#include "tests/vc1/files/Vc1FileFixture.h"

using namespace vc1frame;

namespace {

// Drives the motor data editor by clicks on the frame and checks Vc1MotorEditRecord, the shared
// record that typing and choosing in the window change. InEditor runs a click that returns once
// the modal windows it opened are gone; meanwhile its answerer passes the editor to the test's
// steps and other windows to the other hook. Steps leave a window by setting ModalResult, and a
// refused close runs them again with a higher call number. Dialog names, the other hook and
// message-box answers therefore have to be in place before the window or question that needs them
// appears.
class Vc1MotorEditor : public Vc1FileTest {
 protected:
  void SetUp() override {
    Vc1FrameTest::SetUp();
    AnswerDialogsFrom(names, titles);
  }
  // Runs steps for each modal showing of the editor; other windows close.
  void InEditor(const std::function<void()>& open, const std::function<void(TVC1Form_load_motor&, int)>& steps) {
    // Counts showings, not windows: steps get 0 the first time and 1 when a refused close shows
    // the editor again. The same answerer also serves windows opened from inside steps, so it can
    // run nested.
    int call = 0;
    UiTest::ModalAnswerer modal([&](TForm& f) {
      if (auto* w = dynamic_cast<TVC1Form_load_motor*>(&f)) {
        steps(*w, call++);
      } else if (other) {
        other(f);
      } else {
        // Without a hook a foreign window is cancelled at once, so an unexpected dialog cannot
        // hold the test in its modal loop.
        f.ModalResult = mrCancel;
      }
    });
    open();
    // Stored after open() has returned, so steps that read editorCalls would still see the value
    // from before this opening.
    editorCalls = call;
  }
  // Queue of file names for the file dialogs. Left empty, a save dialog ends as cancelled, which
  // the save-question test relies on.
  std::deque<UnicodeString> names;
  std::vector<UnicodeString> titles;
  // Steps for windows other than the editor. A hook must set ModalResult or click a closing button
  // itself, because InEditor does not close the window after calling it.
  std::function<void(TForm&)> other;
  int editorCalls = 0;
};

}  // namespace

TEST_F(Vc1MotorEditor, SsiBitsOverThirtyOneAreRefusedWithTheSumMessageAndTheOtherControlsFollowTheRecord) {
  ASSERT_NE(Open(0), nullptr);
  UiTest::MessageBoxRecorder boxes;
  // An ASSERT inside the lambda leaves just the lambda, so this flag shows the test that the steps
  // ran to their end.
  bool checked = false;
  InEditor([] { UiTest::Click(VC1FrameMain->BitBtn_open_dati_motor_def); },
           [&](TVC1Form_load_motor& w, int) {
             EXPECT_EQ(VC1Form_load_motor, &w);
             EXPECT_EQ(w.Caption(), L"Dati Motore");
             EXPECT_FALSE(w.Modified);
             // SSI feedback: single-turn 20, then multi-turn 12 is refused.
             UiTest::SelectComboItem(w.ComboBox_feedback_type, 3);
             EXPECT_EQ(Vc1MotorEditRecord.FeedbackType, 3);
             EXPECT_EQ(w.PageControl_feedback_type->ActivePageIndex(), 3);
             // Cleared first so the 20 typed next is judged as 20 + 0 = 20, whatever multi-turn
             // value the record held.
             Vc1MotorEditRecord.SsiMultiTurnBits = 0;
             UiTest::TypeText(w.Editors16[TVC1Form_load_motor::BitSingleTurn]->Memo, L"20");
             EXPECT_EQ(Vc1MotorEditRecord.SsiSingleTurnBits, 20);
             boxes.Clear();
             // 20 + 12 = 32 is one over the limit, so the record keeps its 0. The 11 typed further
             // down gives 20 + 11 = 31, which shows that the limit itself is allowed.
             UiTest::TypeText(w.Editors16[TVC1Form_load_motor::BitMultiTurn]->Memo, L"12");
             EXPECT_EQ(Vc1MotorEditRecord.SsiMultiTurnBits, 0) << "refused";
             // The message is waited for with the message loop running, as it need not be there
             // when TypeText returns.
             EXPECT_TRUE(PumpUntil([&] { return boxes.Count() > 0; }, 2000));
             ASSERT_EQ(boxes.Count(), 1);
             EXPECT_EQ(boxes.Last().Text,
                       L"La somma di 'Bit singolo giro'  e  'Bit multi giro'\n non deve superare il valore 31!");
             UiTest::TypeText(w.Editors16[TVC1Form_load_motor::BitMultiTurn]->Memo, L"11");
             EXPECT_EQ(Vc1MotorEditRecord.SsiMultiTurnBits, 11);

             // Encoder pulses: both resolution panels show four times them.
             UiTest::SelectComboItem(w.ComboBox_feedback_type, 0);
             UiTest::TypeText(w.Editors32[TVC1Form_load_motor::ImpIncrementOnly]->Memo, L"2500");
             EXPECT_EQ(Vc1MotorEditRecord.EncoderPulses, 2500u);
             // 2500 pulses give 4 * 2500 = 10000 steps a turn. The panel of the encoder with Halls
             // follows too, although the value was typed in the increment-only editor.
             EXPECT_EQ(w.Panel_encoder_risoluzione_giro_dat_increment_only->Caption(), L"10000");
             EXPECT_EQ(w.Panel_encoder_risoluzione_giro_dat_increment_and_halls->Caption(), L"10000");

             // Pole item "8": 4 pole pairs.
             UiTest::SelectComboItem(w.ComboBox_poli_motore_rotativo, 3);
             // The list shows poles while the record holds pairs: the item at index 3 reads 8,
             // stored as 8 / 2 = 4.
             EXPECT_EQ(w.ComboBox_poli_motore_rotativo->Text(), L"8");
             EXPECT_EQ(Vc1MotorEditRecord.PolePairs, 4);

             // The flag word in the six panels; the reverse box sets bit 1.
             Vc1MotorEditRecord.Flags = 0x000E;
             // The flags were written straight into the record, past the controls, so the window
             // has to be told to show them. 0x000E has bits 1, 2 and 3 set and reads as four hex
             // digits with an h.
             w.ShowMotorRecord();
             for (TPanel* p : {w.Panel_par_mot_flg_dat_feedback_reverse,
                               w.Panel_par_mot_flg_dat_cogging_compensa_encoder_and_hall,
                               w.Panel_par_mot_flg_dat_cogging_compensa_encoder_only,
                               w.Panel_par_mot_flg_dat_cogging_compensa_SSI, w.Panel_par_mot_flg_enc_type_input_hall,
                               w.Panel_par_mot_flg_enc_type_input_no_hall})
               EXPECT_EQ(p->Caption(), L"000Eh");
             Vc1MotorEditRecord.Flags = 0;
             // Shown again before the click, because 0x000E had bit 1 set: the box must start
             // unchecked for the click to set the bit, and the cleared word makes 0x0002 the whole
             // result.
             w.ShowMotorRecord();
             UiTest::Click(w.CheckBox_feedback_reverse);
             EXPECT_EQ(Vc1MotorEditRecord.Flags, 0x0002);
             EXPECT_EQ(w.Panel_par_mot_flg_dat_feedback_reverse->Caption(), L"0002h");

             // A linear motor: its labels, the fixed pole panel.
             UiTest::SelectComboItem(w.ComboBox_motor_type, 1);
             EXPECT_EQ(w.FlowPanel_encoder_imp_increment_only->Caption(), L"Impulsi/passo polare");
             EXPECT_TRUE(w.FlowPanel_vel_nom->Caption().ends_with(L" [mm/s]"));
             EXPECT_FALSE(w.ComboBox_poli_motore_rotativo->Visible());
             EXPECT_TRUE(w.Panel_poli_motore_linear->Visible());

             // The mark may come a little after the edit, so it is awaited for up to two seconds,
             // not read at once.
             EXPECT_TRUE(PumpUntil([&] { return w.Modified; }, 2000));
             EXPECT_EQ(w.ModifiedCellText(), L"Modificato");
             checked = true;
             // The record is modified, so closing asks whether to save; No lets the window go
             // without a file dialog.
             boxes.Answers = {IDNO};
             w.ModalResult = mrCancel;
           });
  EXPECT_TRUE(checked);
  // The global pointer, equal to the window while it was open, must be null again after closing.
  EXPECT_EQ(VC1Form_load_motor, nullptr);
}

// Two showings are expected: the first edits and closes with Yes but gets no file name, the second
// finds the edit still pending and closes with No.
TEST_F(Vc1MotorEditor, YesThenACancelledSaveDialogKeepsTheEditorOpenAndModified) {
  ASSERT_NE(Open(0), nullptr);
  UiTest::MessageBoxRecorder boxes;
  InEditor([] { UiTest::Click(VC1FrameMain->BitBtn_open_dati_motor_def); },
           [&](TVC1Form_load_motor& w, int call) {
             if (call == 0) {
               EXPECT_EQ(w.FileCellText(), L"");
               UiTest::TypeText(w.Editors16[TVC1Form_load_motor::VelNom]->Memo, L"1234");
               ASSERT_TRUE(PumpUntil([&] { return w.Modified; }, 2000));
               boxes.Clear();
               boxes.Answers = {IDYES};  // "save?" Yes, then no name given
               w.ModalResult = mrCancel;
               return;
             }
             if (call == 1) {
               // One box since the Clear of the first showing: the question itself, with no
               // further message for the cancelled name.
               ASSERT_EQ(boxes.Count(), 1);
               EXPECT_EQ(boxes.Last().Text, L"Vuoi Salvare i  Dati su File ?");
               EXPECT_TRUE(w.Modified);
               EXPECT_TRUE(w.BitBtn_salva_dati_motor->Enabled());
               boxes.Answers = {IDNO};
               w.ModalResult = mrCancel;
             }
           });
  EXPECT_EQ(editorCalls, 2);
  // Answering No skips the file but does not undo the edit; the typed speed stays in the shared
  // record.
  EXPECT_EQ(Vc1MotorEditRecord.RatedSpeed, 1234);
}

TEST_F(Vc1MotorEditor, VisualizzaOpensTheGainDialogOverTheRecordAndItRefusesKpOutOfRange) {
  ASSERT_NE(Open(0), nullptr);
  bool seen = false;
  other = [&](TForm& f) {
    auto* g = dynamic_cast<TVC1Form_PID_corrente*>(&f);
    if (!g) {
      f.ModalResult = mrCancel;
      return;
    }
    seen = true;
    // Taken before typing, since the refused 0 and 2001 must leave exactly this value. The 1500
    // then shows that the field does accept a value in between.
    const uint16_t kp = Vc1MotorEditRecord.CurrentKp;
    UiTest::TypeText(g->Editors[0]->Memo, L"0");
    EXPECT_EQ(Vc1MotorEditRecord.CurrentKp, kp);
    UiTest::TypeText(g->Editors[0]->Memo, L"2001");
    EXPECT_EQ(Vc1MotorEditRecord.CurrentKp, kp);
    UiTest::TypeText(g->Editors[0]->Memo, L"1500");
    EXPECT_EQ(Vc1MotorEditRecord.CurrentKp, 1500);
    UiTest::Click(g->BitBtn_chiudi);
  };
  UiTest::MessageBoxRecorder boxes;
  InEditor([] { UiTest::Click(VC1FrameMain->BitBtn_open_dati_motor_def); },
           [&](TVC1Form_load_motor& w, int) {
             // Opens the gain dialog modally, so the other hook runs inside this call and the
             // dialog is closed when it returns.
             UiTest::ClickMenu(w.Menu_Visualizza);
             boxes.Answers = {IDNO};
             w.ModalResult = mrCancel;
           });
  // Without this check the test would pass with the dialog left unopened, as the expectations on
  // the gain sit in the hook.
  EXPECT_TRUE(seen);
  EXPECT_EQ(VC1Form_PID_corrente, nullptr);
}

// The editor's send button: the 60 bytes go to the drive and become the
// live motor data.
TEST_F(Vc1MotorEditor, SendMakesTheEditedRecordTheLiveMotorData) {
  ASSERT_NE(Open(0), nullptr);
  ConnectOnline();
  bool finished = false;
  other = [&](TForm& f) {
    auto* s = dynamic_cast<TVC1Form_send_drive*>(&f);
    if (!s) {
      f.ModalResult = mrCancel;
      return;
    }
    UiTest::Click(s->BitBtn_send_all);
    finished = PumpUntil([s] { return s->Finished; });
    s->ModalResult = mrOk;
  };
  UiTest::MessageBoxRecorder boxes;
  InEditor([] { UiTest::Click(VC1FrameMain->BitBtn_open_dati_motor_def); },
           [&](TVC1Form_load_motor& w, int) {
             // The send button becomes enabled some time after the editor opens on a connected
             // drive, so the test waits for up to three seconds.
             ASSERT_TRUE(PumpUntil([&w] { return w.BitBtn_invia->Enabled(); }, 3000));
             UiTest::TypeText(w.Editors16[TVC1Form_load_motor::VelNom]->Memo, L"3210");
             UiTest::Click(w.BitBtn_invia);
             boxes.Answers = {IDNO};
             w.ModalResult = mrCancel;
           });
  ASSERT_TRUE(finished);
  EXPECT_EQ(Vc1MotorEditRecord.RatedSpeed, 3210);
  // The image is compared under its lock, byte for byte over the whole record.
  std::lock_guard<std::mutex> g(_VC1.ImageLock);
  EXPECT_EQ(std::memcmp(_VC1.DriveImage[0] + vc1off::MotorRecord, &Vc1MotorEditRecord, sizeof(Vc1MotorRecord)), 0);
}

// The editor's type lists are the motor data the pages show: each row's text
// as the drive's type number reads, Italian (the editor opens in it) and
// English.
TEST_F(Vc1MotorEditor, TypeListsNameEachTypeAsThePagesDo) {
  ASSERT_NE(Open(0), nullptr);
  struct List {
    // A pointer to member lets the table be built before any editor exists and be used on both
    // windows opened below, one for each language.
    TComboBox* TVC1Form_load_motor::*combo;
    std::vector<const wchar_t*> it, en;
  };
  const List lists[] = {
      {&TVC1Form_load_motor::ComboBox_motor_type,
       {L"0 - Sincrono MP, rotativo", L"1 - Sincrono MP, lineare", L"2 - Corrente C. - DC, rotativo"},
       {L"0 - PM rotary motor", L"1 - PM linear motor", L"2 - Rotary, Brushed DC motor"}},
      {&TVC1Form_load_motor::ComboBox_feedback_type,
       {L"0 - Encoder Incr. senza Halls", L"1 - Encoder Incr. con Halls", L"2 - Solo sonde Halls",
        L"3 - Encoder SSI", L"4 - Sensorless"},
       {L"0 - Incr. Encoder without Halls", L"1 - Incr. Encoder with Halls", L"2 - Halls only", L"3 - Encoder SSI",
        L"4 - Sensorless"}},
      {&TVC1Form_load_motor::ComboBox_enc_type_input_no_hall,
       {L"0 - Line driver/TTL", L"1 - Open collector/Push Pull"},
       {L"0 - Line driver/TTL", L"1 - Open collector/Push Pull"}},
      {&TVC1Form_load_motor::ComboBox_enc_type_input_hall,
       {L"0 - Line driver/TTL", L"1 - Open collector/Push Pull"},
       {L"0 - Line driver/TTL", L"1 - Open collector/Push Pull"}},
  };
  for (uint8_t lang : {uint8_t{0}, uint8_t{1}}) {
    // Set before the editor opens, so that the window builds its lists in this language; 0 picks
    // the Italian column, 1 the English one.
    Settings.UiLanguage = lang;
    InEditor([] { UiTest::Click(VC1FrameMain->BitBtn_open_dati_motor_def); },
             [&](TVC1Form_load_motor& w, int) {
               for (const List& l : lists) {
                 const auto& want = lang == 0 ? l.it : l.en;
                 TComboBox* c = w.*l.combo;
                 // The counts are compared first, which keeps the index into Strings within the
                 // list in the loop below.
                 ASSERT_EQ(c->Items->Count(), static_cast<int>(want.size()));
                 for (size_t i = 0; i < want.size(); ++i)
                   EXPECT_EQ(c->Items->Strings[static_cast<int>(i)](), want[i]) << "language " << int(lang);
               }
               w.ModalResult = mrCancel;
             });
  }
  // Settings is global, so the language is put back for the tests that follow.
  Settings.UiLanguage = 0;
}
