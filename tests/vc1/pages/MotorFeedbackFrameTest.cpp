// "Dati Motore", its child "Feedback" and "Setup Avanzato" -> "Output" as
// the user reaches them: the main form's device selector, the VC1 frame
// connected to the simulated drive under Modbus control, each page opened
// from its tree entry. The feedback page shows the Hall code and the
// electrical angle the drive reports, and a pulse count typed on it
// reaches the drive's image. Once with a drive that knows every index,
// once with one that knows only the given ones.
#include "tests/vc1/main/FrameFixture.h"
#include "vc1/pages/VC1Frm_mot_feedback.h"
#include "vc1/pages/VC1Frm_motore.h"
#include "vc1/pages/VC1Frm_output.h"

using namespace vc1frame;

namespace {

class MotorFeedbackFrame : public Vc1FrameKeysTest {
 protected:
  void SetUp() override {
    Vc1FrameKeysTest::SetUp();
    sim->Drive().WithImage([](std::vector<uint8_t>& img) {
      PutBe16(img, vc1off::ControlType, 1);  // Modbus control, drive order
      PutBe16(img, 128, 0);                  // encoder offset
      PutBe16(img, 130, 0);                  // feedback flags
      PutBe16(img, 132, 0);                  // PM rotary motor
      PutBe16(img, 150, 4);                  // 4 pole pairs
      PutBe16(img, 152, 0);                  // 2500 pulses
      PutBe16(img, 154, 2500);
      PutBe16(img, 162, 1);                  // encoder with Halls
      for (std::size_t at : {216u, 218u, 262u, 264u}) PutBe16(img, at, 0);
    });
    // The drive follows its bus until the user takes it over; Hall code 5.
    simvc1::Vc1Status st{};
    st.statusWord = 0x0200;
    st.flags = 0x5000;
    sim->SetStatus(st);
    // Electrical angle 90 degrees.
    sim->SetListValue(0x0312, 0, {0x40, 0x00});
  }
};

TEST_P(MotorFeedbackFrame, TheTreeEntriesShowThePagesAndTheFeedbackPageFollowsTheDrive) {
  UiTest::MessageBoxRecorder boxes;
  TVC1FrameMain* f = Open();
  ASSERT_NE(f, nullptr);
  ConnectOnline();

  // "Dati Motore": the motor data of the drive.
  ASSERT_TRUE(OpenEntry(f, nullptr, L"Dati Motore"));
  TVC1Frame_motore* motorPage = VC1Frame_motore(0);
  ASSERT_NE(motorPage, nullptr) << "the page replaces the stub";
  EXPECT_EQ(motorPage->GetParent(), f->ScrollBox_Menu);
  EXPECT_EQ(motorPage->ComboBox_poli_motore_rotativo->Text(), L"8");

  // Its child "Feedback": the Hall code and angle the drive reports.
  ASSERT_TRUE(OpenEntry(f, L"Dati Motore", L"Feedback"));
  TVC1Frame_mot_feedback* page = VC1Frame_mot_feedback(0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(VC1Frame_motore(0), nullptr) << "the motor page went";
  EXPECT_EQ(page->ComboBox_feedback_type->ItemIndex(), 1);
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_encoder_and_hall_indice_hall_dat->Caption() == L"5"; }, 10000));
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_angolo_elettrico_dat->Caption() == L"90.00 °"; }, 10000));
  EXPECT_EQ(page->Panel_encoder_risoluzione_giro_dat_increment_and_halls->Caption(), L"10000");

  // Another code from the drive: shown within a poll.
  simvc1::Vc1Status st{};
  st.statusWord = 0x0200;
  st.flags = 0x3000;
  sim->SetStatus(st);
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_hall_only_dat->Caption() == L"3"; }, 10000));

  // The user takes the drive over and types a pulse count: in the drive.
  ASSERT_TRUE(PumpUntil([f] { return f->SpeedButton_bus_remote->Enabled(); }, 5000));
  UiTest::Click(f->SpeedButton_bus_remote);
  ASSERT_TRUE(PumpUntil([&] { return page->MemoPulses[1]->Memo->Enabled(); }, 5000));
  UiTest::TypeText(page->MemoPulses[1]->Memo, L"1000");
  EXPECT_TRUE(PumpUntil(
      [&] {
        return sim->Drive().ReadImage(152, 4) == std::vector<uint8_t>{0x00, 0x00, 0x03, 0xE8};
      },
      10000));
  EXPECT_EQ(page->Panel_encoder_risoluzione_giro_dat_increment_and_halls->Caption(), L"4000");
  EXPECT_TRUE(PumpUntil([&] { return page->MemoPulses[1]->Memo->Text() == L"1000"; }, 2000));
  EXPECT_EQ(sim->UnknownKeyRequests(), 0u);

  // "Setup Avanzato" -> "Output".
  ASSERT_TRUE(OpenEntry(f, L"Setup Avanzato", L"Output"));
  TVC1Frame_output* outputPage = VC1Frame_output(0);
  ASSERT_NE(outputPage, nullptr);
  EXPECT_EQ(outputPage->GetParent(), f->ScrollBox_Menu);
  EXPECT_EQ(outputPage->ComboBox_outset[0]->Text(), L"[0] Drive OK");
  EXPECT_EQ(boxes.Count(), 0);

  UiTest::MessageBoxRecorder answers;
  answers.Answers.push_back(7);  // do not store the changed data
  UiTest::Click(f->BitBtn_disconnect);
}

INSTANTIATE_TEST_SUITE_P(SimModes, MotorFeedbackFrame, ::testing::Bool(), SimModeName);

}  // namespace
