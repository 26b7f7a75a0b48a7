// The Profinet telegram map pages and their editor reached as the user
// reaches them: the frame connected over USB to the simulated drive under
// Profinet control, the pages opened from their "Profidrive" entries, the
// editor from the page's button, the link thread sending what they queue.
#include <algorithm>
#include <iterator>
#include <tuple>
#include <vector>

#include "FieldbusFrameFixture.h"
#include "core/ByteOrder.h"
#include "core/DevDict.h"
#include "core/DevUserDict.h"
#include "core/Settings.h"
#include "links/msg/LinkMessage.h"
#include "pages/fieldbus/maps/TelegramMapEditor.h"
#include "platform/sys/Files.h"
#include "tests/support_pages/MapRecords.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_MapActive.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_MapCustom.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_MapExtend.h"

using namespace maptest;

namespace {

constexpr uint16_t kProfinet = 4;
constexpr std::size_t kSettingsOffset = 1;  // the settings file's check byte comes first

std::vector<uint16_t> Ids(const TTelegramMapEditor& e, int list) {
  std::vector<uint16_t> v;
  for (int i = 0; i < kMapSlots && e.Model().Id(list, i); ++i) v.push_back(e.Model().Id(list, i));
  return v;
}

}  // namespace

class TelegramMapFrameTest : public Vc2FieldbusFrameTest {};

// The editor opened through "Mappatura custom" on an empty map: the default
// lists, an add after the pinned slot, the send of both lists and counts in
// order; the drive then holds the map, and the page shows what the drive
// answers to its next read.
TEST_F(TelegramMapFrameTest, TheCustomMapEditedAndSentIsTheDrivesMap) {
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(sim_.WriteImage(7772, std::vector<uint8_t>(100, 0)));
  ASSERT_TRUE(StartFieldbus(kProfinet));
  ASSERT_TRUE(OpenPage({L"Profidrive", L"Mappatura custom"}));
  TVC2Frame_PrfNet_MapCustom* page = VC2Frame_PrfNet_MapCustom(0);
  ASSERT_NE(page, nullptr);

  std::size_t mark = 0;
  ASSERT_TRUE(EditAndSendMap(
      page->BitBtn_map_set,
      [&](TTelegramMapEditor& e) {
        EXPECT_EQ(e.Model().Count(kMapSetList), 9);
        EXPECT_EQ(e.Model().Count(kMapActList), 7);
        EXPECT_EQ(e.List[kMapSetList].LenMax->Caption(), L"Max: 32");
        EXPECT_EQ(e.List[kMapActList].LenMax->Caption(), L"Max: 32");
        // No candidate has a key of our own numbering.
        for (int list = 0; list < 2; ++list)
          for (const MapCandidate& c : e.Candidates(list)) {
            const VarDescriptor* d = DevRow(&Vc2MainTableInUse(), c.row);
            ASSERT_NE(d, nullptr);
            EXPECT_TRUE(VarKeyOnWire(*d, kColProfinet)) << c.id;
          }
        // Slot 0 selected: the add goes to slot 1.
        auto& set = e.List[kMapSetList];
        const int row = RowWith(set.AllPar, 1, L"311");
        ASSERT_GT(row, 0);
        UiTest::ClickCell(set.AllPar, 1, row);
        UiTest::ClickCell(set.MapPar, 1, 1);
        UiTest::Click(set.Right);
        EXPECT_EQ(Ids(e, kMapSetList), (std::vector<uint16_t>{967, 311, 802, 800, 80, 81, 82, 83, 804, 127}));
        EXPECT_EQ(set.MapPar->Row(), 2);
        EXPECT_EQ(set.AllPar->Cells[1][row], L"311");
      },
      mark));
  EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().Text : L"");

  const std::vector<ImageWrite> expected = {
      {CMD_WRITE_BLOCK, 7772, 48}, {CMD_WRITE_VAR, 0x202, 0}, {CMD_WRITE_BLOCK, 7820, 48}, {CMD_WRITE_VAR, 0x204, 0}};
  EXPECT_EQ(ImageWritesSince(mark), expected);
  const std::vector<uint8_t> drive = sim_.ReadImage(7772, 100);
  EXPECT_EQ(byteorder::Le16(&drive[2]), 311);
  EXPECT_EQ(byteorder::Le16(&drive[96]), 10);
  EXPECT_EQ(byteorder::Le16(&drive[98]), 7);
  EXPECT_EQ(std::vector<uint8_t>(_VC2.DriveImage[0] + 7772, _VC2.DriveImage[0] + 7872), drive);

  // The drive changes its map: the page takes it from its next read.
  ASSERT_TRUE(sim_.WriteImage(7772, MapRecord({967, 804}, {968, 801})));
  EXPECT_TRUE(PumpUntil([&] { return page->StringGrid_MapParSet->Cells[1][2] == L"804"; }, 5000));
  EXPECT_EQ(page->Panel_NumSet_dat->Caption(), L"2");
  EXPECT_EQ(page->StringGrid_MapParSet->Cells[1][3], L"---");
  EXPECT_EQ(byteorder::Le16(_VC2.DriveImage[0] + 7772 + 2), 804);
}

// A drive that stops answering while the send waits: the wait ends and
// says the map may not be stored.
TEST_F(TelegramMapFrameTest, ASendTheDriveDoesNotAnswerEndsWithAMessage) {
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(StartFieldbus(kProfinet));
  ASSERT_TRUE(OpenPage({L"Profidrive", L"Mappatura custom"}));
  TVC2Frame_PrfNet_MapCustom* page = VC2Frame_PrfNet_MapCustom(0);
  ASSERT_NE(page, nullptr);
  UiTest::ModalAnswerer modal([&](TForm& f) {
    auto* e = dynamic_cast<TTelegramMapEditor*>(&f);
    if (!e) return;
    sim_.Drive().DropReplies(1000000);
    UiTest::Click(e->BitBtn_invia);
    f.ModalResult = mrOk;
  });
  UiTest::Click(page->BitBtn_map_set);
  const std::vector<UnicodeString> texts = boxes.Texts();
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const UnicodeString& t) {
    return t.find(L"la mappatura potrebbe non essere memorizzata") != std::wstring::npos;
  })) << (texts.empty() ? L"no message" : texts.back());
}

// The additional telegram: type 0 carries 4 set-point bytes, so of 967,
// 802 and 311 two fit and the third row is grey; type 3 carries all three.
// The type chosen is the settings file's byte 2240. The editor sends the
// additional map's lists and counts.
TEST_F(TelegramMapFrameTest, TheAdditionalTelegramTypeDecidesTheCountsAndTheGreying) {
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(sim_.WriteImage(5880, MapRecord({967, 802, 311}, {968})));
  ASSERT_TRUE(StartFieldbus(kProfinet));
  Settings.AddTelegramType[0] = 0;
  ASSERT_TRUE(OpenPage({L"Profidrive", L"Tel. supplementare"}));
  TVC2Frame_PrfNet_MapExtend* page = VC2Frame_PrfNet_MapExtend(0);
  ASSERT_NE(page, nullptr);
  const uint8_t* map = _VC2.DriveImage[0] + 5880;
  EXPECT_EQ(byteorder::Le16(map + 96), 2);
  EXPECT_EQ(page->Panel_NumSet_dat->Caption(), L"2");
  EXPECT_EQ(page->StringGrid_MapParSet->Cells[1][3], L"311");
  EXPECT_FALSE(page->Greyed(kMapSetList, 1));
  EXPECT_TRUE(page->Greyed(kMapSetList, 2));
  EXPECT_EQ(page->ComboBox_type_tel_supp_set->ItemIndex(), 0);

  UiTest::SelectComboItem(page->ComboBox_type_tel_supp_set, 3);
  EXPECT_EQ(Settings.AddTelegramType[0], 3);
  EXPECT_EQ(byteorder::Le16(map + 96), 3);
  EXPECT_EQ(page->Panel_NumSet_dat->Caption(), L"3");
  EXPECT_FALSE(page->Greyed(kMapSetList, 2));
  ASSERT_TRUE(SaveSettings());
  std::vector<uint8_t> file;
  ASSERT_TRUE(ReadWholeFile(GetAppHomeFolder() + L"/set_dat.dat", file));
  ASSERT_GT(file.size(), kSettingsOffset + 2240);
  EXPECT_EQ(file[kSettingsOffset + 2240], 3);

  std::size_t mark = 0;
  UiTest::ModalAnswerer modal([&](TForm& f) {
    auto* e = dynamic_cast<TTelegramMapEditor*>(&f);
    if (!e) return;
    EXPECT_EQ(e->List[kMapSetList].LenMax->Caption(), L"Max: 16");
    EXPECT_EQ(e->List[kMapSetList].Def, nullptr);
    mark = sim_.ReceivedTotal();
    UiTest::Click(e->BitBtn_invia);
    f.ModalResult = mrOk;
  });
  UiTest::Click(page->BitBtn_map_set);
  // The counts by the drive's auxiliary keys 0x224 and 0x226.
  const std::vector<ImageWrite> expected = {
      {CMD_WRITE_BLOCK, 5880, 48}, {CMD_WRITE_VAR, 0x224, 0}, {CMD_WRITE_BLOCK, 5928, 48}, {CMD_WRITE_VAR, 0x226, 0}};
  EXPECT_EQ(ImageWritesSince(mark), expected);
  EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().Text : L"");
}

// Type 0 with 967, 802 and 311 (and 968, 801, 88): the page stores the
// counts 2 and 2, whatever the drive's record said; the editor opened and
// sent without an edit shows the 8 bytes the set-point list holds against
// "Max: 4" and the drive receives the counts 2 and 2. The type the drive
// reports is read under no key the drive knows: "-----".
TEST_F(TelegramMapFrameTest, ASendWithoutAnEditKeepsTheCountsTheTypeCarries) {
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(sim_.WriteImage(5880, MapRecord({967, 802, 311}, {968, 801, 88}, 3, 3)));
  ASSERT_TRUE(StartFieldbus(kProfinet));
  Settings.AddTelegramType[0] = 0;
  ASSERT_TRUE(OpenPage({L"Profidrive", L"Tel. supplementare"}));
  TVC2Frame_PrfNet_MapExtend* page = VC2Frame_PrfNet_MapExtend(0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Panel_type_control_dat->Caption(), L"-----");
  // With the reason on hover, as every value read under no key.
  EXPECT_TRUE(PageShowsNoKey(page->Panel_type_control_dat)) << WideToUtf8(page->Panel_type_control_dat->Hint().c_str());
  EXPECT_TRUE(page->Panel_type_control_dat->ShowHint());
  EXPECT_EQ(page->Panel_NumSet_dat->Caption(), L"2");
  EXPECT_EQ(page->Panel_NumMis_dat->Caption(), L"2");

  std::size_t mark = 0;
  ASSERT_TRUE(EditAndSendMap(
      page->BitBtn_map_set,
      [&](TTelegramMapEditor& e) {
        EXPECT_EQ(e.List[kMapSetList].LenDat->Caption(), L"8");
        EXPECT_EQ(e.List[kMapSetList].LenMax->Caption(), L"Max: 4");
        EXPECT_EQ(e.Model().Count(kMapSetList), 2);
        EXPECT_EQ(e.Model().Count(kMapActList), 2);
      },
      mark));
  // The counts by the drive's auxiliary keys 0x224 and 0x226.
  const std::vector<ImageWrite> expected = {
      {CMD_WRITE_BLOCK, 5880, 48}, {CMD_WRITE_VAR, 0x224, 0}, {CMD_WRITE_BLOCK, 5928, 48}, {CMD_WRITE_VAR, 0x226, 0}};
  EXPECT_EQ(ImageWritesSince(mark), expected);
  const std::vector<uint8_t> drive = sim_.ReadImage(5880, 100);
  EXPECT_EQ(byteorder::Le16(&drive[4]), 311);
  EXPECT_EQ(byteorder::Le16(&drive[96]), 2);
  EXPECT_EQ(byteorder::Le16(&drive[98]), 2);
  EXPECT_EQ(page->Panel_NumSet_dat->Caption(), L"2");
  EXPECT_EQ(page->Panel_type_control_dat->Caption(), L"-----");
  EXPECT_TRUE(PageShowsNoKey(page->Panel_type_control_dat));
  EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().Text : L"");
}

// The active map page shows the lists and counts the drive answers to its
// object read, and follows a change.
TEST_F(TelegramMapFrameTest, TheActiveMapPageShowsWhatTheDriveReturns) {
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(sim_.WriteLive(1708, MapRecord({967, 802}, {968, 801, 311})));
  ASSERT_TRUE(StartFieldbus(kProfinet));
  ASSERT_TRUE(OpenPage({L"Profidrive", L"Mappatura attiva"}));
  TVC2Frame_PrfNet_MapActive* page = VC2Frame_PrfNet_MapActive(0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GroupBox_MapSet->Caption(), L"[241,0..23]Riferimenti");
  EXPECT_EQ(page->GroupBox_MapMis->Caption(), L"[243,0..23]Valori misurati");
  EXPECT_TRUE(PumpUntil([&] { return page->StringGrid_MapParSet->Cells[1][2] == L"802"; }, 5000));
  EXPECT_EQ(page->Panel_NumSet_dat->Caption(), L"2");
  EXPECT_EQ(page->Panel_NumMis_dat->Caption(), L"3");
  EXPECT_EQ(page->StringGrid_MapParMis->Cells[0][1], L"0");

  ASSERT_TRUE(sim_.WriteLive(1708, MapRecord({967, 804, 800}, {968})));
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_NumSet_dat->Caption() == L"3"; }, 5000));
  EXPECT_EQ(page->StringGrid_MapParSet->Cells[1][2], L"804");
  EXPECT_EQ(page->StringGrid_MapParMis->Cells[1][2], L"---");
  EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().Text : L"");
}
