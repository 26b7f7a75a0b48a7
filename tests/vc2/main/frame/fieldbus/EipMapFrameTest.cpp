// The EtherNet/IP assembly map pages and their editor reached as the user
// reaches them: the frame connected over USB to the simulated drive under
// EtherNet/IP control, the pages opened from their "Ethernet-IP" entries,
// the editor from the custom page's button, the link thread sending what
// they queue.
#include <tuple>
#include <vector>

#include "FieldbusFrameFixture.h"
#include "core/ByteOrder.h"
#include "links/msg/LinkMessage.h"
#include "pages/fieldbus/maps/TelegramMapEditor.h"
#include "tests/support_pages/MapRecords.h"
#include "vc2/fieldbus/eip/Vc2frm_EIP_MapCustom.h"
#include "vc2/fieldbus/eip/Vc2frm_Eip_MapActive.h"

using namespace maptest;

namespace {

constexpr uint16_t kEip = 6;

}  // namespace

class EipMapFrameTest : public Vc2FieldbusFrameTest {};

// "Ethernet-IP" > "Mappatura custom": the page's button opens the editor in
// its EtherNet/IP configuration on the drive's all-zero map (the default
// lists); an add at entry 1 and the send make the map the drive's; the page
// then shows what the drive answers to its next read.
TEST_F(EipMapFrameTest, TheCustomMapEditedAndSentIsTheDrivesMap) {
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(sim_.WriteImage(5880, std::vector<uint8_t>(100, 0)));
  ASSERT_TRUE(StartFieldbus(kEip));
  ASSERT_TRUE(OpenPage({L"Ethernet-IP", L"Mappatura custom"}));
  TVC2Frame_EIP_MapCustom* page = VC2Frame_EIP_MapCustom(0);
  ASSERT_NE(page, nullptr);

  std::size_t mark = 0;
  ASSERT_TRUE(EditAndSendMap(
      page->BitBtn_map_set,
      [&](TTelegramMapEditor& e) {
        EXPECT_EQ(e.Setup().recordOffset, 5880u);
        EXPECT_EQ(e.Model().MaxBytes(kMapSetList), 56);
        EXPECT_EQ(e.Model().Count(kMapSetList), 13);
        EXPECT_EQ(e.Model().Count(kMapActList), 9);
        auto& set = e.List[kMapSetList];
        EXPECT_EQ(set.MapPar->Cells[1][1], L"102,1,100");
        const int row = RowWith(set.AllPar, 1, L"100,1,111");
        ASSERT_GT(row, 0);
        UiTest::ClickCell(set.AllPar, 1, row);
        UiTest::ClickCell(set.MapPar, 1, 1);
        UiTest::Click(set.Right);
        EXPECT_EQ(e.Model().Id(kMapSetList, 1), 0x646F);
        EXPECT_EQ(set.LenDat->Caption(), L"50");
      },
      mark));
  EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().Text : L"");

  // The lists as blocks, the counts by the drive's auxiliary keys 0x224
  // and 0x226.
  const std::vector<ImageWrite> expected = {
      {CMD_WRITE_BLOCK, 5880, 48}, {CMD_WRITE_VAR, 0x224, 0}, {CMD_WRITE_BLOCK, 5928, 48}, {CMD_WRITE_VAR, 0x226, 0}};
  EXPECT_EQ(ImageWritesSince(mark), expected);
  const std::vector<uint8_t> drive = sim_.ReadImage(5880, 100);
  EXPECT_EQ(byteorder::Le16(&drive[2]), 0x646F);
  EXPECT_EQ(byteorder::Le16(&drive[96]), 14);
  EXPECT_EQ(byteorder::Le16(&drive[98]), 9);
  EXPECT_EQ(std::vector<uint8_t>(_VC2.DriveImage[0] + 5880, _VC2.DriveImage[0] + 5980), drive);
  EXPECT_EQ(page->StringGrid_MapParSet->Cells[1][2], L"100,1,111");
  EXPECT_EQ(page->Panel_RifSize_dat->Caption(), L"50");

  // The drive changes its map: the page takes it from its next read.
  ASSERT_TRUE(sim_.WriteImage(5880, MapRecord({0x6664, 0x6965}, {0x6665, 0x6668})));
  EXPECT_TRUE(PumpUntil([&] { return page->StringGrid_MapParSet->Cells[1][2] == L"105,1,101"; }, 5000));
  EXPECT_EQ(page->Panel_NumSet_dat->Caption(), L"2");
  EXPECT_EQ(page->Panel_RifSize_dat->Caption(), L"6");
  EXPECT_EQ(page->StringGrid_MapParSet->Cells[1][3], L"---");
}

// "Ethernet-IP" > "Mappatura attiva": the lists, counts and lengths the
// drive answers to the page's object read, and a change after.
TEST_F(EipMapFrameTest, TheActiveMapPageShowsWhatTheDriveReturns) {
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(sim_.WriteLive(2076, MapRecord({0x6664, 0x6984}, {0x6665, 0x6668, 0x6669})));
  ASSERT_TRUE(StartFieldbus(kEip));
  ASSERT_TRUE(OpenPage({L"Ethernet-IP", L"Mappatura attiva"}));
  TVC2Frame_Eip_MapActive* page = VC2Frame_Eip_MapActive(0);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(PumpUntil([&] { return page->StringGrid_MapParSet->Cells[1][2] == L"[105,1,132]"; }, 5000));
  EXPECT_EQ(page->Panel_NumSet_dat->Caption(), L"2");
  EXPECT_EQ(page->Panel_NumMis_dat->Caption(), L"3");
  EXPECT_EQ(page->Panel_MisSize_dat->Caption(), L"10");

  ASSERT_TRUE(sim_.WriteLive(2076, MapRecord({0x6664, 0x6965, 0x696C}, {0x6665})));
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_NumSet_dat->Caption() == L"3"; }, 5000));
  EXPECT_EQ(page->StringGrid_MapParSet->Cells[1][3], L"[105,1,108]");
  EXPECT_EQ(page->StringGrid_MapParSet->Cells[1][4], L"---");
  EXPECT_EQ(page->StringGrid_MapParMis->Cells[1][2], L"---");
  EXPECT_EQ(page->Panel_RifSize_dat->Caption(), L"10");
  EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().Text : L"");
}
