// The alarm bits page: the alarm word in hexadecimal, the table of the 32
// alarms, its poll and its refresh (which follows the link as well).
#include "PageFixture.h"

using namespace pagetest;

namespace {

using B = TVC2Frame_AlarmBits;
// The alarm word in the live block and its received copy, as the layout of
// the block gives them (the page takes its own from the dictionary).
enum : uint32_t { kLiveAlarmWord = 752, kLiveAlarmWordReceived = 756 };

class AlarmBitsTest : public OnePageTest<B, Vc2frm_AlarmBits::Unit> {
 protected:
  // EtherNet/IP: the bus under which the drive gives the word's address
  // (102,1,103); its Modbus register is of our own numbering.
  void SetUp() override {
    OnePageTest::SetUp();
    SetControlSource(6);
  }
  static void SetWord(uint32_t w) { std::memcpy(_VC2.Live.Bytes + kLiveAlarmWord, &w, 4); }
  void Create(uint8_t view = 0) { CreateAsTheImagesStand(view); }
  // Two ticks read nothing; the page shows no value and no states, and no
  // warning came.
  void ExpectNothingReadAndNoValue() {
    Tick(unit);
    Tick(unit, 60);
    EXPECT_TRUE(link->Pump().empty());
    EXPECT_FALSE(DrvReadListOutstanding());
    EXPECT_EQ(Page()->Panel_alarm_dat->Caption(), L"-----");
    EXPECT_FALSE(Page()->ShowsStates());
    EXPECT_TRUE(warnings.empty());
  }
};

TEST_F(AlarmBitsTest, TheWordShowsAsEightHexDigits) {
  SetWord(260);
  Create();
  EXPECT_EQ(Page()->Panel_alarm_dat->Caption(), L"00000104h");
  EXPECT_EQ(Page()->GroupBox_Alarm->Caption(), L"Alarms");
  EXPECT_NE(Page()->Panel_alarm_str->Caption().find(L"Alarms-[Bits]"), UnicodeString::npos);
  EXPECT_TRUE(Page()->ShowsStates());
}

TEST_F(AlarmBitsTest, OfflineThereIsNoAlarmWord) {
  SetWord(260);
  Create(1);
  EXPECT_EQ(Page(1)->Panel_alarm_dat->Caption(), L"-----");
  EXPECT_FALSE(Page(1)->ShowsStates());
  EXPECT_FALSE(Page(1)->Timer_com->Enabled());
  EXPECT_EQ(Vc2AlarmBitsCell(2, 5, 260, Page(1)->ShowsStates()).Text, L"-----");
}

TEST_F(AlarmBitsTest, TheTableShowsEachBit) {
  const uint32_t w = 0x80000001u;
  for (int row = 1; row <= 32; ++row) {
    const Vc2AlarmCell c = Vc2AlarmBitsCell(2, row, w, true);
    const bool on = row == 1 || row == 32;
    EXPECT_EQ(c.Text, on ? L"Error" : L"Ok") << row;
    EXPECT_EQ(c.Colour, on ? clRed : clGreen) << row;
    EXPECT_EQ(Vc2AlarmBitsCell(2, row, w, false).Text, L"-----");
    const Vc2AlarmCell n = Vc2AlarmBitsCell(0, row, w, true);
    EXPECT_EQ(n.Text, std::to_wstring(row));
    EXPECT_TRUE(n.Bold);
  }
  EXPECT_EQ(Vc2AlarmBitsCell(1, 1, w, true).Text, L"E2prom");
  EXPECT_EQ(Vc2AlarmBitsCell(1, 32, w, true).Text, L"Ext Sensor Fault");
  EXPECT_EQ(Vc2AlarmBitsCell(1, 1, w, true).Colour, clNavy);
  EXPECT_EQ(Vc2AlarmBitsCell(1, 0, w, true).Text, L"Alarm");
  EXPECT_EQ(Vc2AlarmBitsCell(2, 0, w, true).Text, L"State");
  EXPECT_EQ(Vc2AlarmBitsCell(0, 0, w, true).Text, L"");
  EXPECT_EQ(Vc2AlarmBitsCell(2, 0, w, true).Colour, clBlue);
  Settings.UiLanguage = 0;
  EXPECT_EQ(Vc2AlarmBitsCell(2, 3, 4, true).Text, L"Errore");
  EXPECT_EQ(Vc2AlarmBitsCell(1, 3, 4, true).Text, L"Sovracorrente");
  Settings.UiLanguage = 3;
  EXPECT_EQ(Vc2AlarmBitsCell(2, 4, 4, true).Text, L"好");
}

TEST_F(AlarmBitsTest, ThePollReadsTheWordUnderTheBusItWasFoundFor) {
  Create();
  Tick(unit);
  const auto taken = link->Pump();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].places, std::vector<uint32_t>{kPlaceLive + kLiveAlarmWord});
  EXPECT_EQ(taken[0].mode, Vc2frm_AlarmBits::List().Items()[0].kind);
  EXPECT_EQ(taken[0].mode, 5);  // the EtherNet/IP column
  EXPECT_EQ(taken[0].keys, (std::vector<std::pair<uint16_t, uint8_t>>{{0x6667, 0}}));
}

// Under Modbus the drive has no register for the word that this tool knows:
// the word is not read at all and the page shows no value and no states.
TEST_F(AlarmBitsTest, UnderModbusTheWordIsNotReadAndShowsNoValue) {
  SetControlSource(1);
  SetWord(260);
  Create();
  ExpectNothingReadAndNoValue();
}

// Under CANopen the word (a live value) has no key at all: the dictionary
// holds it under other buses, so the link leaves it out as under Modbus,
// without a warning.
TEST_F(AlarmBitsTest, UnderABusWithoutAnAddressForTheWordNothingIsRead) {
  SetControlSource(2);
  SetWord(4);
  Create();
  EXPECT_TRUE(Vc2frm_AlarmBits::List().LeftOut(0));
  ExpectNothingReadAndNoValue();
}

TEST_F(AlarmBitsTest, ANewWordFromTheDriveShowsAtTheNextTickWhateverTheControl) {
  _VxCm.BusControlState = 0x30;  // the tool commands: other pages keep their values
  Create();
  uint32_t w = 0x00000104;
  link->SetDrive(kPlaceLive + kLiveAlarmWord, &w, 4);
  Tick(unit);
  link->Pump();
  Tick(unit);
  EXPECT_EQ(Page()->Panel_alarm_dat->Caption(), L"00000104h");
  EXPECT_EQ(Page()->AlarmWord(), 0x104u);
}

TEST_F(AlarmBitsTest, ALinkLossWithTheSameWordRepaintsTheStates) {
  SetWord(4);
  Create();
  EXPECT_TRUE(Page()->ShowsStates());
  link->SetLinkUp(false);
  Tick(unit);
  EXPECT_FALSE(Page()->ShowsStates());
  EXPECT_EQ(Page()->Panel_alarm_dat->Caption(), L"00000004h");
  link->SetLinkUp(true);
  Tick(unit);
  EXPECT_TRUE(Page()->ShowsStates());
}

TEST_F(AlarmBitsTest, AnIncompatibleFirmwareShowsNoStates) {
  link->SetFwCompatible(false);
  Create();
  EXPECT_FALSE(Page()->ShowsStates());
}

TEST_F(AlarmBitsTest, TheGridPaintsWithoutFault) {
  SetWord(0x80000001u);
  Create();
  form->Repaint();
  UiTest::ProcessMessagesFor(30);
  EXPECT_EQ(Page()->StringGrid_Alarm->RowCount(), 33);
  EXPECT_EQ(Page()->StringGrid_Alarm->ColWidths[1], 249);
  PageSizeInfo info{};
  unit.PageSize(0, &info);
  EXPECT_EQ(info.Width, 407);
  EXPECT_EQ(info.Height, 463);
}

}  // namespace
