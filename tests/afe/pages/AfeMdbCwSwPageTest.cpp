// The AFE Modbus control word page, opened from its node of the Modbus
// folder: the three words as bit tables and in hexadecimal at a 40 ms
// tick, the auxiliary word's names all grey, the save command and its
// gauge following the AFE's block-1 replies, a save that never starts
// ending with a message, and the button left disabled where the bus gives
// "Salva dati" no key the drive knows (the built-in Modbus table: a key of
// our own numbering). A drive maker's table that gives the keys, as a
// user's dict/*.dict does, lets the save go out.
#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "afe/fieldbus/modbus/Afefrm_mdb_CwSw.h"
#include "core/ByteOrder.h"
#include "core/DevUserDict.h"
#include "core/DictFields.h"
#include "platform/sys/Str.h"
#include "tests/afe/pages/AfePageFixture.h"

namespace {

constexpr uint32_t kAux = 472;
constexpr uint32_t kSave = 476;

class AfeMdbCwSwPageTest : public AfePageTest {
 protected:
  void TearDown() override {
    Afefrm_mdb_CwSw::PageDestroy(1);
    if (userTables_) {
      DevResetUserTables();
      DevSelectAfeDictionary();
    }
    AfePageTest::TearDown();
  }
  // The maker's registers of the auxiliary status word and the save command.
  void MakersTable() {
    std::string error;
    uint32_t rows = 0;
    ASSERT_TRUE(DevApplyUserTables(
        {{"dict/afe.dict",
          "line=afe\tat=live+472\tsize=2\ttype=UI16\tmin=0\tmax=65535\tmb=0x10EC\tit=Status word aux"
          "\ten=Status word aux\tfr=x\tzh=x\n"
          "line=afe\tat=live+476\tsize=2\ttype=UI16\tmin=0\tmax=65535\trw=1\tmb=0x10EE\tit=Salva dati"
          "\ten=Save data\tfr=x\tzh=x\n"}},
        error, rows))
        << error;
    userTables_ = true;
    DevSelectAfeDictionary();
  }
  static void SetWords(uint16_t status, uint16_t control) {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    byteorder::PutLe16(_AFE._AfeApp.Status.Bytes + 8, status);
    byteorder::PutLe16(_AFE._AfeApp.Status.Bytes + 10, control);
  }
  TAfeFrame_mdb_CwSw* Open() {
    Bus(1);
    OpenPage(AfeModbusControlNode(), Afefrm_mdb_CwSw::Unit());
    return AfeFrame_mdb_CwSw(0);
  }
  // The AFE's reply to CMD_REQ_BLOCK 1, as the link's reply handler takes it.
  static void Block1(uint16_t maximum, uint16_t position) {
    {
      std::lock_guard<std::mutex> lk(_AFE.ImageLock);
      byteorder::PutLe16(AfeLayer().ResultBlock1, maximum);
      byteorder::PutLe16(AfeLayer().ResultBlock1 + 2, position);
    }
    LinkFlagSet(1, LF1_BLOCK1);
  }
  std::size_t BlockRequests() {
    std::size_t n = 0;
    for (const FakeRequest& r : link->Of(CMD_REQ_BLOCK)) n += r.code == 1;
    link->Clear();
    return n;
  }
  void Ticks(int n) { Poll(Afefrm_mdb_CwSw::Unit(), n, 40); }
  static std::wstring Name(const PageWordTables& w, std::size_t word, unsigned bit) {
    const BitNameRecord* n = w.NamesShown(word);
    return n ? Utf16FieldToWide(n[bit].Name[1], 40) : L"";
  }
  bool userTables_ = false;
};

TEST_F(AfeMdbCwSwPageTest, TheWordsAreDrawnAtA40MsTickAndTheAuxNamesAreGrey) {
  SetWords(0x0201, 0x0002);
  TAfeFrame_mdb_CwSw* p = Open();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Timer_com->Interval(), 40u);
  EXPECT_TRUE(p->Timer_com->Enabled());
  Ticks(1);
  EXPECT_EQ(p->Panel_status_word_dat->Caption(), L"0201h");
  EXPECT_EQ(p->Panel_control_word_dat->Caption(), L"0002h");
  ASSERT_EQ(p->Words->Words().size(), 3u);
  EXPECT_EQ(Name(*p->Words, 1, 0), L"Power On");
  EXPECT_EQ(Name(*p->Words, 1, 9), L"Remote");
  for (unsigned bit = 0; bit < 16; ++bit) EXPECT_FALSE(p->Words->NamesShown(2)[bit].Defined) << bit;
  // The built-in Modbus table has no key of the drive for the auxiliary
  // word and the save command: neither is read, the button stays off.
  EXPECT_EQ(p->Panel_status_word_aux_dat->Caption(), L"-----");
  EXPECT_EQ(p->Panel_FieldBusSave_dat->Caption(), L"-----");
  // Their hint says why and where a key comes from, as on the VC2 pages.
  EXPECT_TRUE(PageShowsNoKey(p->Panel_status_word_aux_dat));
  EXPECT_TRUE(PageShowsNoKey(p->Panel_FieldBusSave_dat));
  EXPECT_FALSE(p->BitBtn_FieldBusSave->Enabled());
  UiTest::Click(p->BitBtn_FieldBusSave);
  EXPECT_TRUE(link->Writes().empty());
  // A change of byte 3 of the status flags redraws every table.
  const uint32_t draws = p->Words->Draws;
  {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    _AFE._AfeApp.Status.Bytes[3] ^= 0x01;
  }
  Ticks(1);
  EXPECT_EQ(p->Words->Draws, draws + 3);
}

// A save: "Salva dati" := 1 is written; once the drive reports it the
// gauge starts empty, block 1 is asked for from 100 ms on and the gauge
// follows the replies; 200 ms after the flag fell the requests stop.
TEST_F(AfeMdbCwSwPageTest, TheSaveGaugeFollowsBlock1AndStopsAfterTheFlagFell) {
  MakersTable();
  link->SetDrive(kPlaceLive + kAux, "\x34\x12", 2);
  link->SetDriveU16(kPlaceLive + kSave, 0);
  TAfeFrame_mdb_CwSw* p = Open();
  ASSERT_NE(p, nullptr);
  Ticks(3);
  EXPECT_EQ(p->Panel_status_word_aux_dat->Caption(), L"1234h");
  EXPECT_EQ(p->Panel_FieldBusSave_dat->Caption(), L"0");
  EXPECT_FALSE(PageShowsNoKey(p->Panel_status_word_aux_dat));
  ASSERT_TRUE(p->BitBtn_FieldBusSave->Enabled());
  link->Clear();
  UiTest::Click(p->BitBtn_FieldBusSave);
  link->Pump();
  ASSERT_EQ(link->Writes().size(), 1u);
  EXPECT_EQ(link->Writes()[0].place, kPlaceLive + kSave);
  EXPECT_EQ(link->Writes()[0].value & 0xFFFF, 1u);
  link->Clear();
  link->SetDriveU16(kPlaceLive + kSave, 1);
  Ticks(3);
  EXPECT_EQ(p->Panel_FieldBusSave_dat->Caption(), L"1");
  EXPECT_EQ(p->Gauge->Progress.Total(), 0u);
  Ticks(5);
  EXPECT_GE(BlockRequests(), 2u);
  Block1(200, 50);
  Ticks(1);
  EXPECT_EQ(p->Gauge->Progress.Total(), 200u);
  EXPECT_EQ(p->Gauge->Progress.Done(), 50u);
  Block1(200, 200);
  Ticks(1);
  EXPECT_EQ(p->Gauge->Progress.Done(), 200u);
  link->SetDriveU16(kPlaceLive + kSave, 0);
  Ticks(2);
  BlockRequests();
  Ticks(8);  // 320 ms: more than 200 ms after the flag fell
  BlockRequests();
  Ticks(4);
  EXPECT_EQ(BlockRequests(), 0u);
  EXPECT_EQ(p->Panel_save_msg->Caption(), L"");
}

TEST_F(AfeMdbCwSwPageTest, ASaveTheDriveNeverStartsEndsWithAMessage) {
  MakersTable();
  link->SetDriveU16(kPlaceLive + kSave, 0);
  TAfeFrame_mdb_CwSw* p = Open();
  ASSERT_NE(p, nullptr);
  Ticks(2);
  UiTest::Click(p->BitBtn_FieldBusSave);
  link->Pump();
  link->SetDriveU16(kPlaceLive + kSave, 0);  // the drive ignores it
  Ticks(80);                                  // 3.2 s
  EXPECT_EQ(p->Panel_save_msg->Caption(), L"Il drive non ha avviato il salvataggio");
  EXPECT_EQ(BlockRequests(), 0u);
}

TEST_F(AfeMdbCwSwPageTest, OfflineViewShowsHyphensAndNoSave) {
  Bus(1);
  Afefrm_mdb_CwSw::PageCreate(1, AfeFrameMain->ScrollBox_Menu);
  TAfeFrame_mdb_CwSw* p = AfeFrame_mdb_CwSw(1);
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->Timer_com->Enabled());
  EXPECT_EQ(p->Panel_status_word_dat->Caption(), L"----");
  EXPECT_EQ(p->Panel_status_word_aux_dat->Caption(), L"----");
  EXPECT_EQ(p->Panel_FieldBusSave_dat->Caption(), L"---");
  EXPECT_EQ(p->Panel_Image_cgauge->Caption(), L"---");
  EXPECT_FALSE(p->Image_cgauge->Visible());
  EXPECT_FALSE(p->BitBtn_FieldBusSave->Enabled());
}

}  // namespace
