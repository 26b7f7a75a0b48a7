// The AFE control page opened from its tree node: the energy counters as
// signed 64-bit kWh, the clear (after its question) and save commands and
// what a command the link cannot take shows; live values.
#include <gtest/gtest.h>

#include <cstdint>

#include "afe/pages/Afefrm_CrtlAfe.h"
#include "tests/afe/pages/AfePageFixture.h"

namespace {

// The two 32-bit halves, low first, form one signed 64-bit count of thousandths. High 1 with low 0
// is 4294967296, shown as "4294967.296".
TEST(AfeEnergyText, SignedSixtyFourBitKiloWattHours) {
  struct Case {
    uint32_t low, high;
    const wchar_t* text;
  };
  // The last two rows guard the sign. All bits set is -1, whose whole part is 0, so a minus taken
  // from the whole part alone would be lost. The lowest 64-bit value has no positive counterpart,
  // so negating it before formatting would overflow.
  const Case cases[] = {
      {0, 1, L"4294967.296"},
      {0, 0, L"0.000"},
      {1234, 0, L"1.234"},
      {0xFFFFFFFFu, 0xFFFFFFFFu, L"-0.001"},
      {0, 0x80000000u, L"-9223372036854775.808"},
  };
  for (const Case& c : cases) EXPECT_EQ(AfeEnergyText(c.low, c.high), c.text) << c.low << " " << c.high;
}

class AfeControlPageTest : public AfePageTest {
 protected:
  PageUnit& unit = Afefrm_CrtlAfe::Unit();
  void SetUp() override {
    AfePageTest::SetUp();
    boxes = std::make_unique<UiTest::MessageBoxRecorder>();
  }
  void TearDown() override {
    // The recorder goes before the base fixture is torn down, the reverse of SetUp. Left to the
    // member's destructor it would outlive TearDown.
    boxes.reset();
    AfePageTest::TearDown();
  }
  // Only the command requests count here, so the page's own polling cannot disturb the size
  // checks.
  std::vector<FakeRequest> Procs() const { return link->Of(CMD_SET_PROC); }
  std::unique_ptr<UiTest::MessageBoxRecorder> boxes;
};

TEST_F(AfeControlPageTest, EnergyCountersFollowTheDriveAndShowSigned) {
  SetSource(4);
  // Each counter is a low and a high half: 348 and 352 absorbed, 356 and 360 regenerated. All are
  // zeroed in the program's image as well as at the link, so the first caption is "0.000" whatever
  // the fixture loaded.
  for (uint32_t off : {348u, 352u, 356u, 360u}) {
    std::memset(_AFE.DriveImage[0] + off, 0, 4);
    link->SetReadBackU32(off, 0);
    link->SetDriveU32(off, 0);
  }
  OpenPage(AfeControlNode(), unit);
  TAfeFrame_CrtlAfe* p = AfeFrame_CrtlAfe(0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GroupBox_AFE_rif->Caption(), L"Active Front End");
  ASSERT_EQ(p->Editors().size(), 6u);
  EXPECT_EQ(p->Panel_PwrInWh_dat->Caption(), L"0.000");
  link->SetDriveU32(352, 1);           // absorbed: high half 1
  link->SetDriveU32(360, 0x80000000u);  // regenerated: top bit set
  const int32_t power = -12345;
  link->SetDrive(kPlaceLive + 488, &power, 4);
  // A new value needs both a page tick and a pump of the link before it can show, hence several
  // rounds of the pair.
  for (int i = 0; i < 12; ++i) {
    Tick(unit, 20);
    link->Pump();
  }
  EXPECT_EQ(p->Panel_PwrInWh_dat->Caption(), L"4294967.296");
  EXPECT_EQ(p->Panel_PwrOutWh_dat->Caption().substr(0, 1), L"-");
  EXPECT_EQ(p->Panel_PwrP_dat->Caption(), L"-1234.5");
  // Only the power changes now: the energy panels are not drawn again.
  const uint32_t draws = p->EnergyDraws;
  const int32_t power2 = 500;
  link->SetDrive(kPlaceLive + 488, &power2, 4);
  for (int i = 0; i < 12; ++i) {
    Tick(unit, 20);
    link->Pump();
  }
  EXPECT_EQ(p->Panel_PwrP_dat->Caption(), L"50.0");
  // The captions would read the same after a needless redraw, so the draw counter is compared
  // instead.
  EXPECT_EQ(p->EnergyDraws, draws);
}

// The measured active and reactive power: signed 32-bit tenths with one
// decimal, each in its own panel, at the decimal's bounds and past 16 bits.
TEST_F(AfeControlPageTest, ActiveAndReactivePowerAreSignedTenths) {
  SetSource(4);
  OpenPage(AfeControlNode(), unit);
  TAfeFrame_CrtlAfe* p = AfeFrame_CrtlAfe(0);
  ASSERT_NE(p, nullptr);
  // With -1 the whole part is 0 and the minus must still show. 65536 has its low 16 bits clear, so
  // a value cut to 16 bits would show "0.0".
  const struct Case {
    int32_t active, reactive;
    const wchar_t *activeText, *reactiveText;
  } cases[] = {
      {0, 1, L"0.0", L"0.1"},
      {9, 10, L"0.9", L"1.0"},
      {11, -1, L"1.1", L"-0.1"},
      {-10, -11, L"-1.0", L"-1.1"},
      {65536, -65536, L"6553.6", L"-6553.6"},
      {INT32_MAX, INT32_MIN, L"214748364.7", L"-214748364.8"},
  };
  for (const Case& c : cases) {
    link->SetDrive(kPlaceLive + AfeFields::kMeasuredActivePower.offset, &c.active, 4);
    link->SetDrive(kPlaceLive + AfeFields::kMeasuredReactivePower.offset, &c.reactive, 4);
    for (int i = 0; i < 12; ++i) {
      Tick(unit, 20);
      link->Pump();
    }
    EXPECT_EQ(p->Panel_PwrP_dat->Caption(), c.activeText) << c.active;
    EXPECT_EQ(p->Panel_PwrQ_dat->Caption(), c.reactiveText) << c.reactive;
  }
}

TEST_F(AfeControlPageTest, ClearAsksFirstSaveDoesNot) {
  SetSource(2);
  OpenPage(AfeControlNode(), unit);
  TAfeFrame_CrtlAfe* p = AfeFrame_CrtlAfe(0);
  ASSERT_NE(p, nullptr);
  link->Clear();

  // The answer is queued before the click, because the question is raised and answered while the
  // click is handled.
  boxes->Answers.push_back(IDNO);
  UiTest::Click(p->BitBtn_canc);
  ASSERT_EQ(boxes->Count(), 1);
  EXPECT_EQ(boxes->Last().Text, L"Cancellare la potenza totale?");
  link->Pump();
  EXPECT_TRUE(Procs().empty());

  boxes->Answers.push_back(IDYES);
  UiTest::Click(p->BitBtn_canc);
  link->Pump();
  ASSERT_EQ(Procs().size(), 1u);
  EXPECT_EQ(Procs()[0].bytes, (std::vector<uint8_t>{0x05, 0x20, 0x04, 0x00, 0x00}));

  // Emptied so that the first command found below is the save's and not the clear's. The two
  // differ only in their fourth byte, 0x00 for the clear and 0x01 for the save.
  link->Clear();
  UiTest::Click(p->BitBtn_save);
  // Still the two questions of the clear: the save raised none.
  EXPECT_EQ(boxes->Count(), 2);
  link->Pump();
  ASSERT_EQ(Procs().size(), 1u);
  EXPECT_EQ(Procs()[0].bytes, (std::vector<uint8_t>{0x05, 0x20, 0x04, 0x01, 0x00}));
}

TEST_F(AfeControlPageTest, WithTheLinkDownTheCommandsSayNotSent) {
  SetSource(2);
  OpenPage(AfeControlNode(), unit);
  TAfeFrame_CrtlAfe* p = AfeFrame_CrtlAfe(0);
  link->Clear();
  link->SetLinkUp(false);
  for (TBitBtn* b : {p->BitBtn_canc, p->BitBtn_save}) {
    // Blanked before each click, so the second button cannot pass on the message left by the
    // first.
    p->Panel_energy_msg->Caption = L"";
    UiTest::Click(b);
    EXPECT_EQ(p->Panel_energy_msg->Caption(), L"Non inviato");
  }
  // With the link down even the clear skips its question.
  EXPECT_EQ(boxes->Count(), 0);
  link->Pump();
  EXPECT_TRUE(Procs().empty());
  link->SetLinkUp(true);
}

TEST_F(AfeControlPageTest, OfflineViewHasNoCommandsAndNoLiveValues) {
  TScrollBox* offlineHost = new TScrollBox(AfeFrameMain);
  offlineHost->Parent = AfeFrameMain;
  const uint32_t one = 1;
  // High half 1 and low half 0 in image 1, the one the offline page shows, give "4294967.296". The
  // power is a live value with no place in that image, so it stays at dashes.
  std::memcpy(_AFE.DriveImage[1] + 352, &one, 4);
  std::memset(_AFE.DriveImage[1] + 348, 0, 4);
  AfeControlNode().PageCreate(1, offlineHost);
  TAfeFrame_CrtlAfe* p = AfeFrame_CrtlAfe(1);
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->BitBtn_canc->Enabled());
  EXPECT_FALSE(p->BitBtn_save->Enabled());
  EXPECT_EQ(p->Panel_PwrP_dat->Caption(), L"-----");
  EXPECT_EQ(p->Panel_PwrInWh_dat->Caption(), L"4294967.296");
  // The third editor must be bound to image 1, or offline edits would land in another image. The
  // cast relies on that editor holding a 16-bit value, so a change in the editors' order must be
  // followed here.
  EXPECT_EQ(static_cast<const void*>(static_cast<PageEditorT<int16_t>*>(p->Editors()[2].get())->Memo()->Field),
            _AFE.DriveImage[1] + 266);
  AfeControlNode().PageDestroy(1);
}

}  // namespace
