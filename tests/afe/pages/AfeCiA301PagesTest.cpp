// The AFE CiA 301 pages, each opened from its node of the "CanOpen CiA301"
// folder (ControlSource 2, or 3 where EtherCAT differs): the identity with
// its watch list and the texts of blocks 3 and 4; the emergency store
// with its alarm names and its clear; the communication data with the
// store command, its pause, its progress from block 5 and its bound; the
// PDO maps with their grey rows, an impossible count, unknown objects,
// transmission types and the tab that is polled.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "afe/fieldbus/canopen/Afefrm_CanDS301.h"
#include "afe/fieldbus/canopen/Afefrm_CanDS301_Dat_Com.h"
#include "afe/fieldbus/canopen/Afefrm_CanDS301_Emerg_Store.h"
#include "afe/fieldbus/canopen/Afefrm_CanDS301_PDO_Map.h"
#include "afe/tree/AfePageTree.h"
#include "core/ByteOrder.h"
#include "links/msg/Afecomxrx.h"
#include "links/msg/Afecomxtx.h"
#include "platform/ui/UiTest.h"
#include "tests/afe/pages/AfePageFixture.h"
#include "tests/support/Bytes.h"
#include "tests/support/GridBarPixels.h"
#include "tests/support/WaitUntil.h"
#include "tests/support_pages/StoreRecordPacing.h"
#include "vc2/main/Vc2stbarcmx.h"

namespace {

using Bytes = std::vector<uint8_t>;

class AfeCiA301PagesTest : public AfePageTest {
 protected:
  // A block reply as the link thread hands it to the handler.
  static void DeliverBlock(uint8_t code, const std::vector<uint8_t>& data) {
    Bytes r(3);
    r[2] = code;
    {
      std::lock_guard<std::mutex> lk(_AFE.ImageLock);
      r.insert(r.end(), _AFE._AfeApp.Status.Bytes, _AFE._AfeApp.Status.Bytes + 44);
    }
    r.insert(r.end(), data.begin(), data.end());
    MsgPutHeader(r.data(), static_cast<uint16_t>(r.size()), CMD_REQ_BLOCK, Settings.DeviceType);
    ASSERT_TRUE(AfeDispatchReply(r.data(), static_cast<uint32_t>(r.size())));
  }
  static std::vector<uint8_t> Text(const std::string& s) {
    std::vector<uint8_t> d{static_cast<uint8_t>(s.size())};
    d.insert(d.end(), s.begin(), s.end());
    return d;
  }
  static std::vector<uint8_t> Record(uint32_t value, uint16_t done, uint16_t total) {
    std::vector<uint8_t> d(8);
    byteorder::PutLe32(d.data(), value);
    byteorder::PutLe16(d.data() + 4, done);
    byteorder::PutLe16(d.data() + 6, total);
    return d;
  }
  // The communication data page under CANopen control, opened from its node.
  TAfeFrame_CanDS301_Dat_Com* OpenComData() {
    Bus(2);
    OpenPage(AfeCiA301ComDataNode(), Afefrm_CanDS301_Dat_Com::Unit());
    return AfeFrame_CanDS301_Dat_Com(0);
  }
  // The store's pause ends with the page's timer running again.
  static bool StorePauseEnds(TAfeFrame_CanDS301_Dat_Com* p) {
    return WaitUntil(
        [&] {
          UiTest::ProcessMessages();
          return p->Timer_com->Enabled();
        },
        5000);
  }
  std::vector<uint8_t> Blocks() const {
    std::vector<uint8_t> out;
    for (const FakeRequest& r : link->Of(CMD_REQ_BLOCK)) out.push_back(r.code);
    return out;
  }
};

TEST_F(AfeCiA301PagesTest, EachPageOpensFromItsTreeNode) {
  ExpectEachOpensFromItsNode({{2, AfeCiA301Node(), Afefrm_CanDS301::Unit()},
                              {2, AfeCiA301ComDataNode(), Afefrm_CanDS301_Dat_Com::Unit()},
                              {2, AfeCiA301AlarmsNode(), Afefrm_CanDS301_Emerg_Store::Unit()},
                              {2, AfeRpdoMapNode(), Afefrm_CanDS301_RPDO_Map::Unit()},
                              {2, AfeTpdoMapNode(), Afefrm_CanDS301_TPDO_Map::Unit()}});
}

TEST_F(AfeCiA301PagesTest, IdentityReadsItsListAndBothTextBlocks) {
  Bus(2);
  link->SetDrive(kPlaceLive + kAfeLiveCiA301VendorId, "\x2A\x01\x00\x00", 4);
  link->SetDrive(kPlaceLive + kAfeLiveCiA301ProductCode, "\x90\x04\xEC\xAF", 4);
  OpenPage(AfeCiA301Node(), Afefrm_CanDS301::Unit());
  TAfeFrame_CanDS301* p = AfeFrame_CanDS301(0);
  ASSERT_NE(p, nullptr);
  Poll(Afefrm_CanDS301::Unit(), 6, 80);
  EXPECT_GE(link->ReadLists().size(), 1u);
  const std::vector<uint8_t> blocks = Blocks();
  EXPECT_NE(std::find(blocks.begin(), blocks.end(), 3), blocks.end());
  EXPECT_NE(std::find(blocks.begin(), blocks.end(), 4), blocks.end());
  Poll(Afefrm_CanDS301::Unit(), 1, 80);
  EXPECT_EQ(p->Panel_can_vendor_ID_dat->Caption(), L"0000012Ah");
  EXPECT_EQ(p->Panel_can_product_code_dat->Caption(), L"AFEC0490h");

  // Texts: as sent, and a full 32 bytes without a terminator shows 32.
  DeliverBlock(3, Text("QRV AFE"));
  DeliverBlock(4, Text(std::string(32, 'V')));
  Poll(Afefrm_CanDS301::Unit(), 1);
  EXPECT_EQ(p->Panel_can_device_name_dat->Caption(), L"QRV AFE");
  EXPECT_EQ(p->Panel_can_software_version_dat->Caption(), std::wstring(32, L'V'));
  // A longer text is cut by the handler at 32.
  DeliverBlock(3, Text(std::string(40, 'N')));
  Poll(Afefrm_CanDS301::Unit(), 1);
  EXPECT_EQ(p->Panel_can_device_name_dat->Caption(), std::wstring(32, L'N'));
}

TEST_F(AfeCiA301PagesTest, IdentityOfflineShowsOnlyWhatTheProgramHolds) {
  Bus(2);
  byteorder::PutLe32(_AFE.Live.Bytes + kAfeLiveCiA301DeviceType, 0x00010192);
  Afefrm_CanDS301::Unit().PageCreate(1, AfeFrameMain->ScrollBox_Menu);
  TAfeFrame_CanDS301* p = AfeFrame_CanDS301(1);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Panel_can_device_type_dat->Caption(), L"00010192h");
  for (TPanel* v : {p->Panel_can_product_code_dat, p->Panel_can_revision_number_dat, p->Panel_can_device_name_dat,
                    p->Panel_can_software_version_dat})
    EXPECT_EQ(v->Caption(), L"-----");
  EXPECT_FALSE(p->Timer_com->Enabled());
  Afefrm_CanDS301::Unit().PageDestroy(1);
}

TEST_F(AfeCiA301PagesTest, EmergencyEntriesAreNamedByTheirAlarm) {
  Bus(2);
  const uint32_t entries[8] = {0x2340, 0x1234, 0, 0xFF14, 0x00012340, 0x7600, 0, 0};
  for (unsigned i = 0; i < 8; ++i) link->SetDriveU32(AfeFields::kStoredError1.offset + 4 * i, entries[i]);
  link->SetDrive(AfeFields::kPreDefinedErrorField.offset, "\x05", 1);
  OpenPage(AfeCiA301AlarmsNode(), Afefrm_CanDS301_Emerg_Store::Unit());
  TAfeFrame_CanDS301_Emerg_Store* p = AfeFrame_CanDS301_Emerg_Store(0);
  ASSERT_NE(p, nullptr);
  Poll(Afefrm_CanDS301_Emerg_Store::Unit(), 3, 60);
  Settings.UiLanguage = 0;
  EXPECT_EQ(p->Cell(1, 1).Text, L"00002340h");
  EXPECT_EQ(p->Cell(2, 1).Text, L"Sovracorrente");
  EXPECT_EQ(p->Cell(2, 1).Colour, clRed);
  EXPECT_EQ(p->Cell(2, 2).Text, L"-----");
  EXPECT_EQ(p->Cell(2, 2).Colour, clBlack);
  EXPECT_EQ(p->Cell(1, 3).Text, L"0h");
  EXPECT_EQ(p->Cell(2, 3).Text, L"-----");
  EXPECT_EQ(p->Cell(2, 4).Text, L"Errore Sensore Est");
  EXPECT_EQ(p->Cell(2, 5).Text, L"-----");  // additional information names nothing
  Settings.UiLanguage = 1;
  EXPECT_EQ(p->Cell(2, 1).Text, L"Overcurrent");
  EXPECT_EQ(p->Panel_can_number_errors_dat->Caption(), L"5");
  // Without a drive answering the grid is grey.
  link->SetLinkUp(false);
  EXPECT_EQ(p->Cell(1, 1).Text, L"-----");
  EXPECT_EQ(p->Cell(1, 1).Colour, clGray);
}

// The VC2 line renames two error bits for its winder function; the AFE's
// emergency entries keep the drive's own names whatever the VC2 line did.
TEST_F(AfeCiA301PagesTest, EmergencyNamesDoNotFollowTheVc2WinderNames) {
  Bus(2);
  const uint32_t entries[2] = {0xFF12, 0xFF13};  // bits 29 and 30
  for (unsigned i = 0; i < 2; ++i) link->SetDriveU32(AfeFields::kStoredError1.offset + 4 * i, entries[i]);
  link->SetDrive(AfeFields::kPreDefinedErrorField.offset, "\x02", 1);
  Vc2SetMachineAlarmNames(true);
  OpenPage(AfeCiA301AlarmsNode(), Afefrm_CanDS301_Emerg_Store::Unit());
  TAfeFrame_CanDS301_Emerg_Store* p = AfeFrame_CanDS301_Emerg_Store(0);
  ASSERT_NE(p, nullptr);
  Poll(Afefrm_CanDS301_Emerg_Store::Unit(), 3, 60);
  Settings.UiLanguage = 1;
  EXPECT_EQ(p->Cell(2, 1).Text, L"Overpressure");
  EXPECT_EQ(p->Cell(2, 2).Text, L"Underpressure");
  Vc2SetMachineAlarmNames(false);
}

TEST_F(AfeCiA301PagesTest, ClearWritesZeroTo1003Sub0) {
  Bus(2);
  OpenPage(AfeCiA301AlarmsNode(), Afefrm_CanDS301_Emerg_Store::Unit());
  TAfeFrame_CanDS301_Emerg_Store* p = AfeFrame_CanDS301_Emerg_Store(0);
  ASSERT_NE(p, nullptr);
  Afefrm_CanDS301_Emerg_Store::Unit().PageState(_VxCm.EditRightsWord);
  link->Clear();
  UiTest::Click(p->BitBtn_canc_mem_alarm);
  link->Pump();
  const std::vector<FakeRequest> w = link->Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].key, 0x1003);
  EXPECT_EQ(w[0].sub, 0);
  EXPECT_EQ(w[0].value & 0xFF, 0u);
}

TEST_F(AfeCiA301PagesTest, StoreWritesSaveAfterThePauseAndFollowsBlock5) {
  auto* p = OpenComData();
  ASSERT_NE(p, nullptr);
  PageUnit& u = Afefrm_CanDS301_Dat_Com::Unit();
  Poll(u, 2);
  ASSERT_TRUE(p->BitBtn_save0->Enabled());
  UiTest::Click(p->BitBtn_save0);
  Poll(u, 2);
  // Paused: the timer stopped, nothing written yet.
  EXPECT_FALSE(p->Timer_com->Enabled());
  EXPECT_TRUE(link->Writes().empty());
  link->Clear();
  ASSERT_TRUE(StorePauseEnds(p));
  Poll(u, 1);
  const std::vector<FakeRequest> w = link->Writes();
  ASSERT_EQ(w.size(), 1u);
  const std::vector<uint8_t> expected{0x0A, 0x10, 0x10, 0x10, 0x01, 0x22, 0x73, 0x61, 0x76, 0x65};
  EXPECT_EQ(w[0].bytes, expected);
  EXPECT_TRUE(p->StoreRunning());

  // The grid follows block 5; the store ends when its total is reached.
  DeliverBlock(5, Record(0x65766173, 5, 10));
  Poll(u, 1);
  CiA301Cell bar = p->Cell(3, 1);
  EXPECT_TRUE(bar.Bar);
  EXPECT_EQ(bar.BarValue, 5u);
  EXPECT_EQ(bar.BarMaximum, 10u);
  DeliverBlock(5, Record(1, 10, 10));
  Poll(u, 1);
  EXPECT_EQ(p->Cell(1, 1).Text, L"00000001h");
  EXPECT_FALSE(p->StoreRunning());
  EXPECT_EQ(p->Panel_save_msg->Caption(), L"");
}

// The store record (block 5) is asked for at the store step's pace, more
// than 20 ms apart (every third 10 ms tick), while the two lists keep
// theirs (more than 50 ms apart); with two messages waiting it is not.
TEST_F(AfeCiA301PagesTest, Block5IsAskedForEveryStoreStepWhileTheQueueIsShort) {
  ASSERT_NE(OpenComData(), nullptr);
  PageUnit& u = Afefrm_CanDS301_Dat_Com::Unit();
  ExpectStoreRecordPacing(
      5, [&] { Tick(u); }, [&] { return link->Pump(); }, [&] { return clock->Now(); }, [&] { link->Clear(); },
      [] {
        AfeRequestBlock(9);
        AfeRequestBlock(9);
      });
}

// The store progress as the page's grid paints it: a black bar with its
// percentage in 9-point text, empty at "0%" before the drive names a total.
TEST_F(AfeCiA301PagesTest, TheStoreProgressIsABlackBarWithNinePointText) {
  auto* p = OpenComData();
  ASSERT_NE(p, nullptr);
  PageUnit& u = Afefrm_CanDS301_Dat_Com::Unit();
  const struct {
    uint16_t done, total;
    uint32_t maximum, value;  // of the bar
  } cases[] = {{0, 0, 100, 0}, {5, 10, 10, 5}, {10, 10, 10, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.done) + " of " + std::to_string(c.total));
    DeliverBlock(5, Record(0, c.done, c.total));
    Poll(u, 1);
    EXPECT_TRUE(GridCellShowsBar(p->StringGrid_par_write, 3, 1, clBlack, c.maximum, c.value, 9));
    EXPECT_FALSE(GridCellShowsBar(p->StringGrid_par_write, 3, 1, clBlack, c.maximum, c.value, 7));
    if (c.value) { EXPECT_FALSE(GridCellShowsBar(p->StringGrid_par_write, 3, 1, clNavy, c.maximum, c.value, 9)); }
  }
}

TEST_F(AfeCiA301PagesTest, AStoreThatBlock5NeverCompletesEndsWithAMessage) {
  auto* p = OpenComData();
  ASSERT_NE(p, nullptr);
  PageUnit& u = Afefrm_CanDS301_Dat_Com::Unit();
  UiTest::Click(p->BitBtn_save0);
  Poll(u, 1);
  ASSERT_TRUE(StorePauseEnds(p));
  Poll(u, 1);
  ASSERT_TRUE(p->StoreRunning());
  Settings.UiLanguage = 1;
  Poll(u, 1, TAfeFrame_CanDS301_Dat_Com::kStoreBoundMs + 10);
  EXPECT_FALSE(p->StoreRunning());
  EXPECT_EQ(p->Panel_save_msg->Caption(), L"The drive did not start storing");
}

// The two states carry keys of the program's own numbering: they are
// never polled, and their rows show "-----"; their texts are the lines'
// shared ones.
TEST_F(AfeCiA301PagesTest, NmtAndGuardRowsOnCanOpenOnlyAndNeverPolled) {
  auto* p = OpenComData();
  ASSERT_NE(p, nullptr);
  Poll(Afefrm_CanDS301_Dat_Com::Unit(), 8);
  EXPECT_EQ(p->Panel_NMT_state_dat->Caption(), L"-----");
  EXPECT_EQ(p->Panel_AlStatus_dat->Caption(), L"-----");
  EXPECT_TRUE(PageShowsNoKey(p->Panel_NMT_state_dat));
  EXPECT_TRUE(PageShowsNoKey(p->Panel_AlStatus_dat));
  EXPECT_TRUE(p->Panel_NMT_state_srt->Visible());
  EXPECT_TRUE(p->FlowPanel_com_guard_time->Visible());
  ASSERT_FALSE(link->ReadLists().empty());
  for (const FakeRequest& r : link->ReadLists()) EXPECT_EQ(r.keys.size(), 6u);  // list A only
  EXPECT_EQ(CiA301NmtStateText(127), L"[127] Pre-Operational");
  EXPECT_EQ(CiA301NmtStateText(0), L"-----");

  // Under EtherCAT the folder is the CiA 301 node of the EtherCAT subtree.
  Bus(3);
  Open(AfeFieldBusNode());
  OpenPage(AfeCiA301ComDataNode(), Afefrm_CanDS301_Dat_Com::Unit());
  p = AfeFrame_CanDS301_Dat_Com(0);
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->Panel_NMT_state_srt->Visible());
  EXPECT_FALSE(p->FlowPanel_com_guard_time->Visible());
  EXPECT_TRUE(p->Editors().empty());
}

TEST_F(AfeCiA301PagesTest, PdoRowsBeyondTheCountAreGreyAndImpossibleValuesShowDashes) {
  Bus(2);
  const CiA301PdoPlaces pl = AfePdoPlacesOf(false, 0);
  for (unsigned i = 0; i < 8; ++i) link->SetDriveU32(pl.Entries + 4 * i, 0x70000008u + (i << 8));
  link->SetDriveU32(pl.Entries, 0);
  link->SetDrive(pl.Number, "\x03", 1);
  link->SetDrive(pl.Type, "\xFF", 1);
  OpenPage(AfeRpdoMapNode(), Afefrm_CanDS301_RPDO_Map::Unit());
  TCiA301PdoMapFrame* p = AfeFrame_CanDS301_RPDO_Map(0);
  ASSERT_NE(p, nullptr);
  Poll(Afefrm_CanDS301_RPDO_Map::Unit(), 3, 60);
  Settings.UiLanguage = 1;
  EXPECT_EQ(p->Panel_transmission_type_dat[0]->Caption(), L"255 - (Async-Device)");
  EXPECT_EQ(p->Panel_number_dat[0]->Caption(), L"3");
  EXPECT_EQ(p->Cell(0, 1, 1).Text, L"0h");
  EXPECT_EQ(p->Cell(0, 2, 1).Text, L"");
  EXPECT_EQ(p->Cell(0, 1, 3).Colour, clBlack);
  EXPECT_EQ(p->Cell(0, 1, 4).Colour, clGray);
  EXPECT_EQ(p->Cell(0, 2, 4).Text, L"-----");  // an object the dictionary lacks
  EXPECT_EQ(p->Cell(0, 2, 4).Colour, clGray);
  // A count above 8.
  link->SetDrive(pl.Number, "\x09", 1);
  Poll(Afefrm_CanDS301_RPDO_Map::Unit(), 3, 60);
  EXPECT_EQ(p->Panel_number_dat[0]->Caption(), L"-----");
  EXPECT_EQ(p->Cell(0, 1, 8).Colour, clBlack);
  EXPECT_EQ(p->Cell(0, 1, 9).Text, L"-----");
}

TEST_F(AfeCiA301PagesTest, OnlyTheVisibleTabsListIsRead) {
  Bus(2);
  OpenPage(AfeTpdoMapNode(), Afefrm_CanDS301_TPDO_Map::Unit());
  TCiA301PdoMapFrame* p = AfeFrame_CanDS301_TPDO_Map(0);
  ASSERT_NE(p, nullptr);
  const auto placesRead = [&] {
    std::vector<uint32_t> cobs;
    for (const FakeRequest& r : link->ReadLists())
      if (!r.places.empty()) cobs.push_back(r.places[0]);
    return cobs;
  };
  Poll(Afefrm_CanDS301_TPDO_Map::Unit(), 3, 60);
  for (uint32_t place : placesRead()) EXPECT_EQ(place, AfePdoPlacesOf(true, 0).CobId);
  link->Clear();
  p->PageControl_pdo_map->ActivePageIndex = 2;
  Poll(Afefrm_CanDS301_TPDO_Map::Unit(), 3, 60);
  ASSERT_FALSE(placesRead().empty());
  for (uint32_t place : placesRead()) EXPECT_EQ(place, AfePdoPlacesOf(true, 2).CobId);
}

}  // namespace
