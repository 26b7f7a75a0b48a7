// The PROFIdrive pages reached from their tree entries with the frame
// connected over USB to the simulated drive: the mode chosen on the
// Profibus and Profinet control pages reaches the drive's field (and the
// remote band is refreshed once, the tables renamed); the velocity mode
// page shows the drive's telegram within one poll and "-----" for the
// speed signals the drive has no key for.
#include "FieldbusFrameFixture.h"
#include "platform/sys/Str.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfBus_Ctrl.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_Ctrl.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_Vel_Mode.h"

namespace {

class PrfPagesFrameTest : public Vc2FieldbusFrameTest {};

TEST_F(PrfPagesFrameTest, ProfibusPositionerReachesTheDriveRefreshesTheBandOnceAndRenamesTheTables) {
  UiTest::MessageBoxRecorder boxes;
  sim_.SetImageU16(7328, 1);
  sim_.SetStatusBit(9, 1, false);  // the tool commands the drive: the mode may be chosen
  ASSERT_TRUE(StartFieldbus(5));
  const int boxesBefore = boxes.Count();
  ASSERT_TRUE(OpenPage({L"Profidrive", L"Controllo"}));
  auto* page = PageInstance<TVC2Frame_PrfBus_Ctrl>(Vc2frm_PrfBus_Ctrl::Unit(), 0);
  ASSERT_NE(page, nullptr);
  UiTest::ProcessMessagesFor(100);
  ASSERT_EQ(page->ComboBox_modes_of_operation->ItemIndex(), 0);
  const uint32_t bandBefore = Frame()->RemoteButtonRefreshes;
  UiTest::SelectComboItem(page->ComboBox_modes_of_operation, 1);
  EXPECT_TRUE(PumpUntil([&] { return sim_.ImageU16(7328) == 2; }, 5000)) << sim_.ImageU16(7328);
  EXPECT_EQ(Frame()->RemoteButtonRefreshes, bandBefore + 1);
  UiTest::ProcessMessagesFor(100);
  for (std::size_t word = 0; word < 3; ++word) {
    const BitNameRecord* names = page->Words->NamesShown(word);
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(Utf16FieldToWide(names[word == 2 ? 0 : 8].Name[1], 40), word == 0   ? L"Jog 1 ON"
                                                                      : word == 1 ? L"Pos Following error"
                                                                                  : L"Measuring position");
  }
  EXPECT_EQ(boxes.Count(), boxesBefore) << (boxes.Count() ? boxes.Last().Text : L"");
}

TEST_F(PrfPagesFrameTest, ProfinetModeChosenOnTheControlPageReachesTheDrive) {
  UiTest::MessageBoxRecorder boxes;
  sim_.SetImageU16(7328, 1);
  sim_.SetStatusBit(9, 1, false);
  ASSERT_TRUE(StartFieldbus(4));
  const int boxesBefore = boxes.Count();
  ASSERT_TRUE(OpenPage({L"Profidrive", L"Controllo"}));
  auto* page = PageInstance<TVC2Frame_PrfNet_Ctrl>(Vc2frm_PrfNet_Ctrl::Unit(), 0);
  ASSERT_NE(page, nullptr);
  UiTest::ProcessMessagesFor(100);
  const uint32_t bandBefore = Frame()->RemoteButtonRefreshes;
  UiTest::SelectComboItem(page->ComboBox_modes_of_operation, 1);
  EXPECT_TRUE(PumpUntil([&] { return sim_.ImageU16(7328) == 2; }, 5000)) << sim_.ImageU16(7328);
  EXPECT_EQ(Frame()->RemoteButtonRefreshes, bandBefore + 1);
  EXPECT_EQ(boxes.Count(), boxesBefore) << (boxes.Count() ? boxes.Last().Text : L"");
}

TEST_F(PrfPagesFrameTest, VelocityModeShowsTheDrivesTelegramWithinOnePoll) {
  UiTest::MessageBoxRecorder boxes;
  sim_.SetImageU16(7334, 120);
  ASSERT_TRUE(StartFieldbus(4));
  const int boxesBefore = boxes.Count();
  ASSERT_TRUE(OpenPage({L"Profidrive", L"Modo Velocità"}));
  auto* page = PageInstance<TVC2Frame_PrfNet_Vel_Mode>(Vc2frm_PrfNet_Vel_Mode::Unit(), 0);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_telegram_dat->Caption() == L"120"; }, 3000))
      << page->Panel_telegram_dat->Caption();
  // No key the drive knows reaches the speed signals: they are not read.
  EXPECT_EQ(page->Panel_NIST_A_dat->Caption(), L"-----");
  EXPECT_EQ(boxes.Count(), boxesBefore) << (boxes.Count() ? boxes.Last().Text : L"");
}

}  // namespace
