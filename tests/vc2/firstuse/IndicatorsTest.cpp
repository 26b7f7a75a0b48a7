// Indicators that show the link's real state, with the program connected
// to the simulated drive over Ethernet on loopback: the status bar names
// the drive's address, the Ethernet page the drive's MAC, the Field Bus page
// the bus the drive reports; and the firmware-writing item says why it is
// disabled on the Ethernet line; and a drive search that finds no drive
// says so.
#include <gtest/gtest.h>

#include <cstring>

#include "core/Utx.h"
#include "links/forms/Frm_EthernetSet.h"
#include "platform/ui/ScreenText.h"
#include "tests/sim/vc2/SimVc2Drive.h"
#include "tests/vc2/main/frame/FrameFixture.h"
#include "vc2/commissioning/VC2Terminal.h"
#include "vc2/commissioning/Vc2InstallCommissioning.h"
#include "vc2/main/Vc2Commissioning.h"
#include "vc2/pages/control/Vc2frm_field_bus.h"

namespace {

bool NormalCom() { return LinkFlagTest(1, LF1_NORMAL_COM); }

class IndicatorsTest : public Vc2FrameTest {
 protected:
  void SetUp() override {
    Vc2FrameTest::SetUp();
    sim_.SetStatusBit(9, 1, true);
  }
  // The program started on the Ethernet line and connected to the drive
  // it discovered.
  void ConnectEthernet() {
    ASSERT_TRUE(sim_.StartEthernet());
    NetConfig().DiscoveryPort.store(sim_.DiscoveryPort());
    NetConfig().DataPort.store(sim_.DataPort());
    Start(2, 2, L"-Y");
    TVC2FrameMain* f = Frame();
    ASSERT_TRUE(PumpUntil([&] {
      return f->ComboBox_com->Items->GetCount() > 0 && f->ComboBox_com->Items->Get(0).rfind(L"01-", 0) == 0;
    }));
    f->ComboBox_com->ItemIndex = 0;
    UiTest::Click(f->BitBtn_connect);
    ASSERT_TRUE(PumpUntil(NormalCom));
  }
  // What `c` shows when it is painted now.
  static std::vector<UiTest::DrawnText> Painted(TControl* c) {
    UiTest::DrawnTextRecorder drawn;
    const UnicodeString png = GetAppHomeFolder() + L"/painted.png";
    UiTest::GrabToPng(c, png);
    return drawn.Texts;
  }
  static bool Shows(const std::vector<UiTest::DrawnText>& v, const UnicodeString& text, TColor colour) {
    for (const auto& t : v)
      if (t.Text == text && t.Colour == colour) return true;
    return false;
  }
  TSimVc2Drive sim_;
};

}  // namespace

TEST_F(IndicatorsTest, TheLinkCellNamesTheDriveItTalksTo) {
  ConnectEthernet();
  UiTest::ClickMenu(form_->Menu_Terminal);
  ASSERT_NE(VC2Form_terminal, nullptr);
  ASSERT_TRUE(PumpUntil([] { return EthState().DestAddress.load() != 0; }));
  char ip[20] = {};
  FormatIpAddress(EthState().DestAddress.load(), ip, sizeof ip);
  const UnicodeString drive = Utf8ToWide(ip);
  EXPECT_NE(drive, L"0.0.0.0");
  for (Stbarx* bar : {VC2Form_terminal->Stbar, _VC2.Stbar}) {
    ASSERT_NE(bar, nullptr);
    UiTest::DrawnTextRecorder drawn;
    bar->Redraw();
    EXPECT_TRUE(Shows(drawn.Texts, drive, clBlue)) << "the drive's address in blue";
    EXPECT_FALSE(Shows(drawn.Texts, L"0.0.0.0", clRed));
  }
}

TEST_F(IndicatorsTest, TheEthernetPageShowsTheDrivesMacOnceConnected) {
  sim_.SetMac({0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E});
  ConnectEthernet();
  UiTest::SelectTreeNode(Tree(), FindCaption(L"Ethernet"));
  ASSERT_NE(Frame_EthernetSet[0], nullptr);
  char mac[20] = {};
  const uint8_t m[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
  FormatMacAddress(m, mac, sizeof mac);
  const auto shown = Painted(Frame_EthernetSet[0]->StatusBarCom);
  EXPECT_TRUE(Shows(shown, Utf8ToWide(mac), clBlue));
  EXPECT_FALSE(Shows(shown, L"--.--.--.--.--.--", clRed));
}

// An adapter without a hardware address (loopback, a tunnel) and a drive
// that names none: while the link runs no MAC is known, which is no fault,
// so the dashes are grey; without any adapter to talk through they are red.
TEST_F(IndicatorsTest, TheMacCellIsRedOnlyForAFault) {
  NetSetAdapterSource([] {
    NetAdapter a = FrameLoopAdapter(IpMake(127, 0, 0, 3));
    std::memset(a.mac, 0, sizeof a.mac);
    return std::vector<NetAdapter>{a};
  });
  sim_.SetMac({0, 0, 0, 0, 0, 0});
  ConnectEthernet();
  UiTest::SelectTreeNode(Tree(), FindCaption(L"Ethernet"));
  ASSERT_NE(Frame_EthernetSet[0], nullptr);
  auto shown = Painted(Frame_EthernetSet[0]->StatusBarCom);
  EXPECT_TRUE(Shows(shown, L"--.--.--.--.--.--", clGray));
  EXPECT_FALSE(Shows(shown, L"--.--.--.--.--.--", clRed));

  // No adapter at all: nothing can be reached, the dashes are red.
  NetSetAdapterSource([] { return std::vector<NetAdapter>{}; });
  Start(2, 2, L"-Y");
  UiTest::SelectTreeNode(Tree(), FindCaption(L"Ethernet"));
  ASSERT_NE(Frame_EthernetSet[0], nullptr);
  ASSERT_TRUE(PumpUntil([] { return NetSelectedAdapter().Address == 0; }, 5000));
  shown = Painted(Frame_EthernetSet[0]->StatusBarCom);
  EXPECT_TRUE(Shows(shown, L"--.--.--.--.--.--", clRed));
}

// A drive under Modbus control whose board the drive does not report: the
// page names Modbus, as the monitor does.
TEST_F(IndicatorsTest, TheFieldBusPageNamesTheBusTheDriveReports) {
  sim_.SetImageU16(90, 1);  // ControlSource: Modbus
  sim_.SetFieldbusBoard(0);
  ConnectEthernet();
  ASSERT_TRUE(PumpUntil([&] { return Frame()->Panel_bus_control_type->Caption() == L"MODBUS"; }));
  UiTest::SelectTreeNode(Tree(), FindCaption(L"Bus di Campo"));
  TVC2Frame_field_bus* page = VC2Frame_field_bus(0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->ComboBox_bus_control_type->Text(), L"Controllo Remoto ModBus");
}

TEST_F(IndicatorsTest, FlashWritingSaysWhyItIsDisabledOnTheEthernetLine) {
  ConnectEthernet();
  EXPECT_FALSE(form_->Menu_FlashWrite->Enabled());
  EXPECT_NE(std::wstring(form_->Menu_FlashWrite->Hint().c_str()).find(L"USB"), std::wstring::npos);
  UiTest::ClickMenu(form_->Menu_Inglese);
  EXPECT_NE(std::wstring(form_->Menu_FlashWrite->Hint().c_str()).find(L"USB only"), std::wstring::npos);
}

// The heat-sink temperature's hint names the drive's address of the value
// on the bus in control; the drive gives it none under Modbus (the
// dictionary's register there is of our own numbering), so the hint is
// off rather than naming "----".
TEST_F(IndicatorsTest, TheTemperatureHintNamesNoAddressTheDriveDoesNotGive) {
  sim_.SetImageU16(90, 1);  // ControlSource: Modbus
  ConnectEthernet();
  ASSERT_TRUE(PumpUntil([&] { return Frame()->Panel_bus_control_type->Caption() == L"MODBUS"; }));
  for (TMenuItem* language : {form_->Menu_Italiano, form_->Menu_Inglese}) {
    UiTest::ClickMenu(language);
    UiTest::ProcessMessages();
    EXPECT_FALSE(Frame()->Panel_radtemp->ShowHint()) << Frame()->Panel_radtemp->Hint();
    EXPECT_EQ(std::wstring(Frame()->Panel_radtemp->Hint().c_str()).find(L"----"), std::wstring::npos);
  }
}

// The drive search as a new user meets it: the program on the Ethernet
// line with no drive on the network, the Ethernet page from its tree
// entry, "List" on the local network: once the search's window has passed
// a message names the adapter searched and points to the specific-IP
// connection, in the language chosen from the menu.
TEST_F(IndicatorsTest, TheDriveSearchWithNoDriveEndsWithItsMessage) {
  UiTest::MessageBoxRecorder boxes;
  Start(2, 2, L"-Y");
  ASSERT_NE(Frame(), nullptr);
  UiTest::SelectTreeNode(Tree(), FindCaption(L"Ethernet"));
  TFrame_EthernetSet* page = Frame_EthernetSet[0];
  ASSERT_NE(page, nullptr);
  const struct {
    TMenuItem* language;
    const wchar_t* specific;
  } kCases[] = {{form_->Menu_Italiano, L"IP specifico"},
                {form_->Menu_Inglese, L"Specific IP"},
                {form_->Menu_Francese, L"IP spécifique"},
                {form_->Menu_Cinese, L"具体IP"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(WideToUtf8(c.specific)));
    UiTest::ClickMenu(c.language);
    UiTest::ProcessMessagesFor(20);
    boxes.Clear();
    const uint64_t start = MonotonicMs();
    UiTest::Click(page->BitBtn_Info_Descript);
    ASSERT_TRUE(PumpUntil([&] { return boxes.Count() > 0; }, 10000)) << "the search ends with a message";
    EXPECT_GE(MonotonicMs() - start, NetConfig().DiscoveryWaitMs.load()) << "not before the search's window";
    const std::wstring text = boxes.Last().Text;
    EXPECT_NE(text.find(L"lo [127.0.0.3]"), std::wstring::npos) << std::string(WideToUtf8(text));
    EXPECT_NE(text.find(c.specific), std::wstring::npos) << std::string(WideToUtf8(text));
    UiTest::ProcessMessagesFor(700);
    EXPECT_EQ(boxes.Count(), 1) << "the page's own searches stay quiet";
  }
}
