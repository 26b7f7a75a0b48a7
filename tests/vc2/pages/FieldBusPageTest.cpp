// The control source and fieldbus page: the control-source choices per
// board, the flags word written only when it changed, the offline choice,
// the IP address field, the drive name and the request cycle.
#include "PageFixture.h"
#include "links/LinkMessage.h"
#include "vc2/main/logic/Vc2InputRules.h"
#include "vc2/pages/Vc2frm_field_bus.h"

using namespace pagetest;

namespace {

using F = TVC2Frame_field_bus;

class FieldBusPageTest : public PageTest {
 protected:
  Vc2PageUnit& unit = Vc2frm_field_bus::Unit();

  void SetUp() override {
    PageTest::SetUp();
    SetModel(2);
    SetBoard(1);
  }
  void TearDown() override {
    unit.PageDestroy(0);
    unit.PageDestroy(1);
    DrvLink().FieldbusBoardCode.store(0);
    PageTest::TearDown();
  }
  static void SetBoard(uint8_t b) {
    DrvLink().FieldbusBoardCode.store(b);
    DevHost().fieldbusBoardCode = [] { return DrvLink().FieldbusBoardCode.load(); };
  }
  F* Page(uint8_t view = 0) { return VC2Frame_field_bus(view); }
  void Create(uint8_t view = 0) {
    unit.PageCreate(view, host);
    ASSERT_NE(Page(view), nullptr);
    link->Pump();
    link->Clear();
  }
  std::vector<UnicodeString> Items(uint8_t view = 0) {
    std::vector<UnicodeString> out;
    TStrings* s = Page(view)->ComboBox_bus_control_type->Items;
    for (int i = 0; i < s->Count(); ++i) out.push_back(s->Strings[i]);
    return out;
  }
};

TEST_F(FieldBusPageTest, ABoardOffersIoAndItsBuses) {
  SetImg(0, 88, 0x0018);  // bus control, CANopen
  Create();
  EXPECT_EQ(Items(), (std::vector<UnicodeString>{L"Remote Input/OutPut", L"ModBus Remote Control",
                                                  L"CanOpen Remote Control"}));
  EXPECT_EQ(Page()->ComboBox_bus_control_type->ItemIndex(), 2);
  UiTest::SelectComboItem(Page()->ComboBox_bus_control_type, 0);
  EXPECT_EQ(Img(0, 88), 0x0010);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, 88u);
  // The live control source is never written by the page.
  EXPECT_FALSE(Page()->PageControl_filed_bus->Visible());
}

TEST_F(FieldBusPageTest, WithAFieldbusIoInputOnlyTheBusesAreOfferedAndBitThreeStays) {
  SetImg(0, 142, FUNC_FIELDBUS_IO_SELECT);
  SetImg(0, 6414, BUS_FUNC_FIELDBUS_IO_SELECT);
  SetImg(0, 88, 0x0000);
  Create();
  EXPECT_EQ(Items(), (std::vector<UnicodeString>{L"ModBus Remote Control", L"CanOpen Remote Control"}));
  UiTest::SelectComboItem(Page()->ComboBox_bus_control_type, 1);
  EXPECT_EQ(Img(0, 88), 0x0010);
  EXPECT_EQ(Writes().size(), 1u);
}

TEST_F(FieldBusPageTest, TheSameChoiceAgainWritesNothing) {
  SetImg(0, 88, 0x0008);  // Modbus
  Create();
  ASSERT_EQ(Page()->ComboBox_bus_control_type->ItemIndex(), 1);
  Page()->ComboBox_bus_control_type->ItemIndex = 1;
  Page()->ComboBox_bus_control_typeChange(nullptr);
  EXPECT_TRUE(Writes().empty());
  EXPECT_TRUE(Page()->PageControl_filed_bus->Visible());
  EXPECT_EQ(Page()->PageControl_filed_bus->ActivePage(), Page()->TabSheet_ModBus);
}

TEST_F(FieldBusPageTest, AProfibusBoardOnASmallDriveCountsAsAbsent) {
  SetModel(0);
  SetBoard(2);
  Create();
  EXPECT_EQ(Items(), (std::vector<UnicodeString>{L"Remote Input/OutPut"}));
  EXPECT_EQ(DrvLink().FieldbusBoardCode.load(), 0);
}

TEST_F(FieldBusPageTest, OfflineEthernetIpSetsTheSourceAndBothBits) {
  SetImg(1, 88, 0);
  SetImg(1, 90, 0);
  _VxCm._DrvAfeCm.ControlSource[1] = 0;
  Create(1);
  EXPECT_EQ(Items(1).size(), 7u);
  UiTest::SelectComboItem(Page(1)->ComboBox_bus_control_type, 6);
  EXPECT_EQ(Img(1, 90), 6);
  EXPECT_EQ(Img(1, 88), (1u << 3) | (1u << 6));
  EXPECT_EQ(_VxCm._DrvAfeCm.ControlSource[1], 6);
  EXPECT_EQ(Page(1)->PageControl_filed_bus->ActivePage(), Page(1)->TabSheet_Profinet);
  EXPECT_EQ(Page(1)->GroupBox_Profinet->Caption(), L"Ethernet-IP");
  EXPECT_FALSE(Page(1)->GroupBox_prf_namedev->Visible());
  EXPECT_TRUE(Writes().empty());
}

TEST_F(FieldBusPageTest, TheIpAddressIsStoredFirstOctetHighestAndRefusedAbove255) {
  Create();
  Page()->MaskEdit_IpAddr->Text = L" 10.  0.  0.  1";
  EXPECT_EQ(_VC2.DriveImage[0][112], 1);
  EXPECT_EQ(_VC2.DriveImage[0][113], 0);
  EXPECT_EQ(_VC2.DriveImage[0][114], 0);
  EXPECT_EQ(_VC2.DriveImage[0][115], 10);
  EXPECT_TRUE(Writes().empty());
  Page()->BitBtn_prf_ip_addressClick(nullptr);
  auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, 112u);
  link->Clear();

  Page()->MaskEdit_IpAddr->Text = L"192.168.  0.300";
  Page()->BitBtn_prf_ip_addressClick(nullptr);
  ASSERT_EQ(boxes->Calls.size(), 1u);
  EXPECT_EQ(boxes->Calls[0].Text, L"IP address Error: 192.168.  0.300");
  EXPECT_EQ(_VC2.DriveImage[0][115], 10);
  EXPECT_TRUE(Writes().empty());
  EXPECT_EQ(Vc2ParseIpMaskText(L"  1. 22.333.  4"), (std::array<unsigned, 4>{1, 22, 333, 4}));
}

TEST_F(FieldBusPageTest, TheNameKeepsTwelveLowBytes) {
  Create();
  UiTest::TypeText(Page()->Edit_name, L"ABCDEFGHIJKLMN", false);
  // The edit limits the text itself; the store keeps twelve bytes whatever.
  Page()->Edit_name->Text = L"ABCDEFGHIJK\u0141MN";
  EXPECT_EQ(std::memcmp(_VC2.DriveImage[0] + 1280, "ABCDEFGHIJK\x41", 12), 0);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(FieldBusPageTest, SaveWritesTheNameAndItTurnsRedForEightCycles) {
  Create();
  Page()->BitBtn_SalvaClick(nullptr);
  auto w = Writes();
  ASSERT_FALSE(w.empty());
  EXPECT_EQ(w[0].offset, 1280u);
  EXPECT_EQ(w[0].length, 12);
  EXPECT_EQ(Page()->Edit_name->Font->Color, static_cast<TColor>(0x0606FF));
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(Page()->Edit_name->Font->Color, static_cast<TColor>(0x0606FF)) << i;
    Tick(unit, 30);
  }
  EXPECT_EQ(Page()->Edit_name->Font->Color, clBlack);
}

TEST_F(FieldBusPageTest, RequestsAlternateMoreThan25MsApart) {
  SetModel(0);
  SetControlSource(2);  // the name is read by its CANopen object
  Create();
  EXPECT_TRUE(Page()->GroupBox_mdb_selettore->Visible());
  Tick(unit, 30);
  EXPECT_TRUE(DrvIsQueued(CMD_REQ_BLOCK));
  EXPECT_FALSE(DrvIsQueued(CMD_READ_OBJECT));
  // Not within 25 ms of the last request.
  Tick(unit, 10);
  EXPECT_FALSE(DrvIsQueued(CMD_READ_OBJECT));
  Tick(unit, 20);
  EXPECT_TRUE(DrvIsQueued(CMD_READ_OBJECT));
  EXPECT_EQ(Page()->Phase, 0);
  DrvClearQueue();
  DrvForgetObjectRead();
  Tick(unit, 30);
  EXPECT_TRUE(DrvIsQueued(CMD_REQ_BLOCK));
}

TEST_F(FieldBusPageTest, BigDrivesHideTheSelectorsAndNeverAskForThem) {
  Create();
  EXPECT_FALSE(Page()->GroupBox_mdb_selettore->Visible());
  for (int i = 0; i < 6; ++i) {
    Tick(unit, 30);
    EXPECT_FALSE(DrvIsQueued(CMD_REQ_BLOCK));
  }
  form->Repaint();
  UiTest::ProcessMessagesFor(30);
}

}  // namespace
