// The AFE main frame's link side end to end: the main form switched to the
// AFE line by its own line switch, the simulated AFE plugged into the USB
// layer, connected with the frame's connect button. The first reply, the
// first-read work, the monitor polls, a ControlSource changed on the drive,
// the device list's filters and refusals, a device that does not open, an
// unplugged drive, and the status bar's seven cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "afe/main/AfeFormxAllarmi.h"
#include "afe/main/AfeFrmMain.h"
#include "afe/pages/Afefrm_CrtlAfe.h"
#include "afe/tree/AfePageTree.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "links/Debugx.h"
#include "links/msg/LinkMessage.h"
#include "links/usb/UsbExchange.h"
#include "links/usb/Usbdevlist.h"
#include "links/usb/Usbset.h"
#include "links/usb/usbcom.h"
#include "platform/sys/Tick.h"
#include "platform/ui/Graphics.h"
#include "tests/afe/pages/AfeFrameFixture.h"
#include "tests/links/KeepAliveGaps.h"
#include "tests/links/RestTiming.h"
#include "tests/links/usb/UsbFixture.h"
#include "tests/sim/vc2/SimVc2Drive.h"
#include "tests/support/PumpUntil.h"
#include "tests/support/StbarCellText.h"

namespace {

constexpr uint32_t kVc2Code = 787600;

bool NormalCom() { return LinkFlagTest(1, LF1_NORMAL_COM); }

// A drive that answers as an AFE in the list but has no bulk IN pipe: it
// lists and is chosen, then cannot carry a message.
class PipelessAfe : public FakeUsbDrive {
 public:
  PipelessAfe() : FakeUsbDrive("1-7", kDevCodeAfe, "NOPIPE") { outOnly_ = true; }
};

// The read lists the drive received: their entry counts, in order.
std::vector<int> ListSizes(const TSimVc2Drive& sim) {
  std::vector<int> out;
  for (const SimVc2Message& m : sim.Received(CMD_READ_LIST))
    if (m.bytes.size() > 2) out.push_back(m.bytes[2] & 0x3F);
  return out;
}

// Image reads from offset 0 (one per whole-image read).
int WholeImageReads(const TSimVc2Drive& sim) {
  int n = 0;
  for (const SimVc2Message& m : sim.Received(CMD_READ_BLOCK))
    if (m.bytes.size() >= 4 && m.bytes[2] == 0 && m.bytes[3] == 0) ++n;
  return n;
}

class AfeFrameLinkTest : public AfeFrameTest {
 protected:
  void SetUp() override {
    AfeFrameTest::SetUp();
    UsbCycleHost() = UsbCycleHooks{};
    UsbClearDeviceLost();
  }
  void TearDown() override {
    StopFrame();
    AfeFrameTest::TearDown();
  }

  // The frame on the AFE line with the device list filled.
  TAfeFrameMain* StartWithDevices(std::size_t devices = 1) {
    TAfeFrameMain* f = StartAfe();
    if (!f) return nullptr;
    if (!PumpUntil([&] { return Items(f).size() >= devices && Items(f)[0] != L"- - - - -"; }, 5000)) return nullptr;
    return f;
  }
  static std::vector<std::wstring> Items(TAfeFrameMain* f) {
    std::vector<std::wstring> v;
    for (int i = 0; i < f->ComboBox_com->Items->GetCount(); ++i) v.push_back(f->ComboBox_com->Items->Get(i));
    return v;
  }
  static int IndexOf(TAfeFrameMain* f, const std::wstring& part) {
    const std::vector<std::wstring> v = Items(f);
    for (std::size_t i = 0; i < v.size(); ++i)
      if (v[i].find(part) != std::wstring::npos) return static_cast<int>(i);
    return -1;
  }

  // Connects the first listed device with the connect button and waits for
  // normal communication.
  bool StartConnected() {
    if (!sim_.StartUsb()) return false;
    TAfeFrameMain* f = StartWithDevices();
    if (!f) return false;
    f->ComboBox_com->ItemIndex = 0;
    UiTest::Click(f->BitBtn_connect);
    return PumpUntil(NormalCom);
  }

  // The drive's ControlSource set to `source` (image 94): the first time
  // connected, later, the source changing on the drive, its one re-read
  // awaited before the polls of that source; false when either fails.
  bool OnSource(uint16_t source, bool& connected) {
    sim_.SetImageU16(94, source);
    if (!connected) return connected = StartConnected();
    return PumpUntil([&] { return _VxCm._DrvAfeCm.ControlSource[0] == source && NormalCom(); });
  }

  // What the frame's status bar draws in one cell, as text.
  static std::wstring CellText(uint16_t index) { return StbarCellText(_AFE.Stbar, index); }

  static std::wstring AlarmPanel() {
    return AfeForm_allarmi ? std::wstring(AfeForm_allarmi->Panel_alarm->Caption()) : L"";
  }

  TSimVc2Drive sim_{SimLine::Afe};
};

TEST_F(AfeFrameLinkTest, TheFirstReplyShowsQrvOkAndTheImageReadRunsTheFirstReadWork) {
  UiTest::MessageBoxRecorder boxes;
  sim_.SetImageU16(94, 1);
  sim_.SetImageU16(364, 4321);
  ASSERT_TRUE(StartConnected());
  TAfeFrameMain* f = AfeFrameMain;
  ASSERT_NE(AfeForm_allarmi, nullptr);
  EXPECT_EQ(AlarmPanel(), L"QRV OK");
  EXPECT_EQ(AfeForm_allarmi->Panel_alarm->Font->Color(), static_cast<TColor>(0x008000));
  // The first-read work: the drive's source taken, the read-back copy
  // equal to the image, the data buttons open, the rights composed.
  EXPECT_EQ(_VxCm._DrvAfeCm.ControlSource[0], 1);
  EXPECT_EQ(_VxCm._DrvAfeCm.ControlSource[2], 1) << "the control subtree follows the drive";
  {
    std::lock_guard<std::mutex> lk(_AFE.ImageLock);
    EXPECT_EQ(std::memcmp(_AFE.DriveImage[0], _AFE.DriveImage[4], kAfeImageLength), 0);
    EXPECT_EQ(byteorder::Le16(_AFE.DriveImage[0] + 364), 4321);
  }
  EXPECT_FALSE(LinkFlagTest(1, LF1_IMAGE_READ));
  EXPECT_TRUE(f->BitBtn_salva_dati_afe->Enabled());
  EXPECT_TRUE(f->BitBtn_oscx->Enabled());
  EXPECT_TRUE(f->BitBtn_print->Enabled());
  EXPECT_EQ(_VxCm.EditRightsWord & 0x01, 0x01);
  EXPECT_EQ(_VxCm.EditRightsWord & 0x08, 0x08) << "state-word bit 9 clear: the program controls the drive";
  // Connected controls.
  EXPECT_FALSE(f->BitBtn_connect->Enabled());
  EXPECT_TRUE(f->BitBtn_disconnect->Enabled());
  EXPECT_FALSE(f->ComboBox_com->Enabled());
  EXPECT_FALSE(f->ComboBox_DevType->Enabled());
  EXPECT_EQ(f->ComboBox_com->Font->Color(), static_cast<TColor>(0x808080));
  EXPECT_FALSE(form_->Menu_TipoDrive1->Enabled());
  EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().Text : L"");

  // The disconnect button (nothing modified: no question) gives the
  // stopped link back.
  UiTest::Click(f->BitBtn_disconnect);
  EXPECT_TRUE(PumpUntil([] { return AlarmPanel() == L"COM-Off"; }, 5000));
  EXPECT_EQ(DrvLink().LinkState.load(), kLinkStopped);
  EXPECT_TRUE(f->BitBtn_connect->Enabled());
  EXPECT_FALSE(f->BitBtn_disconnect->Enabled());
  EXPECT_TRUE(f->ComboBox_com->Enabled());
  EXPECT_EQ(_VxCm.EditRightsWord, 0);
}

TEST_F(AfeFrameLinkTest, MonitorPollsAlternateTheOneVariableAndTheNineItemLists) {
  struct Case {
    uint16_t source;
    bool nineItems;
  } cases[] = {{0, true}, {2, true}, {4, true}, {5, false}, {6, false}};
  bool connected = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    ASSERT_TRUE(OnSource(c.source, connected));
    sim_.ClearLog();
    const uint64_t t0 = MonotonicMs();
    UiTest::ProcessMessagesFor(400);
    const uint64_t elapsed = MonotonicMs() - t0;
    std::vector<int> lists = ListSizes(sim_);
    // The pages shown poll lists of their own; the frame's are 1 and 9 long.
    lists.erase(std::remove_if(lists.begin(), lists.end(), [](int n) { return n != 1 && n != 9; }), lists.end());
    ASSERT_GE(lists.size(), 4u);
    const int ones = static_cast<int>(std::count(lists.begin(), lists.end(), 1));
    const int nines = static_cast<int>(std::count(lists.begin(), lists.end(), 9));
    if (c.nineItems) {
      // They take turns; a turn refused while another list is still
      // outstanding (a slow reply) passes to the other list, so two or three
      // alike may follow on a loaded machine, never a long run of one.
      EXPECT_GE(nines, 1);
      EXPECT_GE(ones, 1);
      for (std::size_t i = 3; i < lists.size(); ++i)
        EXPECT_FALSE(lists[i] == lists[i - 1] && lists[i] == lists[i - 2] && lists[i] == lists[i - 3]) << "at " << i;
    } else {
      EXPECT_EQ(nines, 0);
    }
    // More than 25 ms between two accepted polls: at most one per 26 ms.
    EXPECT_LE(ones + nines, static_cast<int>(elapsed / 26) + 2) << ones << " + " << nines << " in " << elapsed;
  }
}

// Idle, the link rests between the frame's and the page's reads: the
// keep-alive comes one frame tick after the exchange before it (median: a
// loaded machine delays a few).
TEST_F(AfeFrameLinkTest, IdleTheKeepAliveComesOneFrameTickAfterTheExchangeBefore) {
  ASSERT_TRUE(StartConnected());
  UiTest::ProcessMessagesFor(300);
  sim_.ClearLog();
  UiTest::ProcessMessagesFor(1500);
  const std::vector<double> gaps = KeepAliveGaps(sim_.Received(), false);
  ASSERT_GE(gaps.size(), 10u);
  EXPECT_GE(Median(gaps), 15.0);
  EXPECT_LE(Median(gaps), 25.0);
}

TEST_F(AfeFrameLinkTest, AControlSourceChangedOnTheDriveRereadsTheImageOnceAndRebuildsTheSubtree) {
  ASSERT_TRUE(StartConnected());
  ASSERT_EQ(_VxCm._DrvAfeCm.ControlSource[2], 0);
  const PageNode* const* canopen = AfeControlPageList(2);
  ASSERT_NE(canopen, nullptr);
  ASSERT_NE(canopen[0], nullptr);
  EXPECT_EQ(AfeFindTreeNode(Tree(), canopen[0]), nullptr);
  sim_.ClearLog();
  sim_.SetImageU16(94, 2);
  ASSERT_TRUE(PumpUntil([] { return _VxCm._DrvAfeCm.ControlSource[0] == kBusCanOpen && NormalCom(); }));
  UiTest::ProcessMessagesFor(500);
  EXPECT_EQ(WholeImageReads(sim_), 1);
  EXPECT_EQ(_VxCm._DrvAfeCm.ControlSource[2], 2);
  EXPECT_NE(AfeFindTreeNode(Tree(), canopen[0]), nullptr);
  EXPECT_EQ(byteorder::Le16(_AFE.DriveImage[0] + 94), 2);
}

TEST_F(AfeFrameLinkTest, TheDeviceListKeepsToTheDrivesFilterAndRefusesAnotherLine) {
  UiTest::MessageBoxRecorder boxes;
  TSimVc2Drive vc2;  // a VC2 drive on the same vendor and product id
  TSimVc2Drive other{SimLine::Afe};
  TSimVc2Drive boot{SimLine::Afe};
  ASSERT_TRUE(sim_.StartUsb("1-1"));
  ASSERT_TRUE(vc2.StartUsb("1-2"));
  ASSERT_TRUE(other.StartUsb("1-3", kBrandUsbVendorId, 2));  // another product id
  ASSERT_TRUE(boot.StartUsb("1-4", 0x045b, 0x0025));          // the boot-mode device
  vc2.SetDriveName("SIM-VC2");
  TAfeFrameMain* f = StartWithDevices(2);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(Items(f).size(), 2u) << "the drive filter lists pid 0001 of our vendor only";
  const int vc2Index = IndexOf(f, L"SIM-VC2");
  ASSERT_GE(vc2Index, 0);
  f->ComboBox_com->ItemIndex = vc2Index;
  UiTest::Click(f->BitBtn_connect);
  ASSERT_EQ(boxes.Count(), 1);
  EXPECT_EQ(boxes.Last().Text, L"Accesso negato");
  EXPECT_NE(DrvLink().LinkState.load(), kLinkRunning);
  EXPECT_TRUE(f->BitBtn_connect->Enabled());
  EXPECT_TRUE(f->ComboBox_com->Enabled());

  // While boot mode is asked for, the list holds the boot-mode device alone
  // (the refresh at most every 401 ms).
  UsbDevices().BootModeSelected.store(1);
  EXPECT_TRUE(
      PumpUntil([&] { return Items(f).size() == 1 && Items(f)[0].find(L"Renesas") != std::wstring::npos; }, 3000))
      << (Items(f).empty() ? L"" : Items(f)[0]);
  UsbDevices().BootModeSelected.store(0);
}

TEST_F(AfeFrameLinkTest, ADeviceThatDoesNotOpenLeavesTheLinkStoppedAndSaysSo) {
  UiTest::MessageBoxRecorder boxes;
  PipelessAfe locked;
  ASSERT_TRUE(locked.Plug());
  TAfeFrameMain* f = StartWithDevices();
  ASSERT_NE(f, nullptr);
  f->ComboBox_com->ItemIndex = 0;
  UiTest::Click(f->BitBtn_connect);
  ASSERT_EQ(boxes.Count(), 1);
  EXPECT_NE(boxes.Last().Text, L"Accesso negato");
  EXPECT_NE(DrvLink().LinkState.load(), kLinkRunning);
  EXPECT_FALSE(UsbLink().ThreadStarted);
  EXPECT_EQ(AlarmPanel(), L"COM-Off");
  EXPECT_TRUE(f->BitBtn_connect->Enabled());
  EXPECT_FALSE(f->BitBtn_disconnect->Enabled());
  UiTest::ProcessMessagesFor(100);
  EXPECT_EQ(AlarmPanel(), L"COM-Off") << "no link-down work of a link that never ran";
  locked.Unplug();
}

TEST_F(AfeFrameLinkTest, TheStatusBarShowsTheConnectedDriveAndTheUnpluggedOne) {
  sim_.SetHardwareVersion(7);
  sim_.SetStatusBytes(24, {0x2C, 0x02});  // 556 V on the DC bus
  ASSERT_TRUE(StartConnected());
  UiTest::ProcessMessagesFor(100);
  const std::wstring cells[7] = {CellText(0), CellText(1), CellText(2), CellText(3),
                                 CellText(4), CellText(5), CellText(6)};
  EXPECT_NE(cells[0].find(L"USB-On"), std::wstring::npos) << cells[0];
  EXPECT_NE(cells[1].find(L"QRV OK"), std::wstring::npos) << cells[1];
  EXPECT_NE(cells[2].find(L"Stop"), std::wstring::npos) << cells[2];
  EXPECT_NE(cells[3].find(L"DC-Bus"), std::wstring::npos) << cells[3];
  EXPECT_NE(cells[3].find(L"556"), std::wstring::npos) << cells[3];
  EXPECT_NE(cells[4].find(L"Fir."), std::wstring::npos) << cells[4];
  EXPECT_EQ(cells[4].find(L"--.--"), std::wstring::npos) << cells[4];
  EXPECT_NE(cells[5].find(L"7"), std::wstring::npos) << cells[5];
  EXPECT_FALSE(cells[6].empty());

  // Unplugged: the link stops by itself and everything says so.
  sim_.Drive().Disconnect();
  TAfeFrameMain* f = AfeFrameMain;
  ASSERT_TRUE(PumpUntil([] { return DrvLink().LinkState.load() != kLinkRunning && AlarmPanel() == L"COM-Off"; }));
  UiTest::ProcessMessagesFor(100);
  EXPECT_NE(CellText(0).find(L"USB-Off"), std::wstring::npos) << CellText(0);
  EXPECT_NE(CellText(3).find(L"-----"), std::wstring::npos) << CellText(3);
  for (TPanel* p : {f->Panel_Volt_Mis, f->Panel_Volt_Rif, f->Panel_corr, f->Panel_radtemp, f->Panel_taglia_drive})
    EXPECT_EQ(std::wstring(p->Caption()), L"-----") << std::wstring(p->Name());
  EXPECT_EQ(_VxCm.EditRightsWord, 0);
  EXPECT_TRUE(f->BitBtn_connect->Enabled());
  EXPECT_TRUE(f->ComboBox_com->Enabled());
  EXPECT_FALSE(UsbDeviceLost());
}

// The energy counters of the "Active Front End" page at the window's
// default size: the drive's counts, the largest and the most negative
// included, show whole in their cells in every language; unplugged, the
// counters read "-----" as every live value does.
TEST_F(AfeFrameLinkTest, TheEnergyCountersFitTheirCellsAndGoWithTheLink) {
  sim_.SetImageU32(348, 1883546437u);  // 712060216582981 Wh
  sim_.SetImageU32(352, 165789u);
  sim_.SetImageU32(356, 0);  // the most negative count
  sim_.SetImageU32(360, 0x80000000u);
  ASSERT_TRUE(StartConnected());
  // The narrowest window the program opens with: a first start fits the
  // window to its pages, a user may make it smaller again.
  form_->Width = 800;
  form_->Height = 560;
  UiTest::ProcessMessages();
  TTreeNode* entry = Tree()->Items->GetFirstNode();
  while (entry && entry->GetText() != L"Active Front End") entry = entry->getNextSibling();
  ASSERT_NE(entry, nullptr);
  UiTest::SelectTreeNode(Tree(), entry);
  UiTest::ProcessMessages();
  TAfeFrame_CrtlAfe* page = AfeFrame_CrtlAfe(0);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return page->Panel_PwrInWh_dat->Caption() == L"712060216582.981"; }, 5000));
  EXPECT_EQ(page->Panel_PwrOutWh_dat->Caption(), L"-9223372036854775.808");
  for (TMenuItem* TFormMain::*language :
       {&TFormMain::Menu_Italiano, &TFormMain::Menu_Inglese, &TFormMain::Menu_Francese, &TFormMain::Menu_Cinese}) {
    UiTest::ClickMenu(form_->*language);
    UiTest::ProcessMessages();
    page = AfeFrame_CrtlAfe(0);
    ASSERT_NE(page, nullptr);
    for (auto [caption, value] : {std::pair{page->Panel_PwrInWh_str, page->Panel_PwrInWh_dat},
                                  std::pair{page->Panel_PwrOutWh_str, page->Panel_PwrOutWh_dat}}) {
      SCOPED_TRACE(WideToUtf8(caption->Caption().c_str()));
      EXPECT_LE(ScreenTextWidth(*value->Font, value->Caption()) + 4, value->Width()) << WideToUtf8(value->Caption().c_str());
      EXPECT_LE(ScreenTextWidth(*caption->Font, caption->Caption()), caption->Width());
      EXPECT_LE(caption->GetLeft() + caption->Width(), value->GetLeft()) << "side by side";
      EXPECT_LE(value->GetLeft() + value->Width(), page->GroupBox_power_mis_tot->Width());
    }
  }

  sim_.Drive().Disconnect();
  ASSERT_TRUE(PumpUntil([] { return DrvLink().LinkState.load() != kLinkRunning; }));
  EXPECT_TRUE(PumpUntil([&] {
    return page->Panel_PwrInWh_dat->Caption() == L"-----" && page->Panel_PwrOutWh_dat->Caption() == L"-----";
  }, 5000)) << WideToUtf8(page->Panel_PwrInWh_dat->Caption().c_str());
}

}  // namespace

// The heat-sink temperature's hint names the drive's address of the value
// on the bus in control, and is off where the drive gives it none (I/O,
// and Modbus, whose register the dictionary numbers itself).
TEST_F(AfeFrameLinkTest, TheTemperatureHintNamesTheAddressOnlyWhereTheDriveGivesOne) {
  struct Case {
    uint16_t source;
    const wchar_t* address;  // null: hint off
  } cases[] = {{0, nullptr}, {1, nullptr}, {4, L"Indirizzo: [110,0]"}, {6, L"Indirizzo: [100,1,110]"}};
  bool connected = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    ASSERT_TRUE(OnSource(c.source, connected));
    UiTest::ProcessMessagesFor(100);
    const std::wstring hint = AfeFrameMain->Panel_radtemp->Hint().c_str();
    if (!c.address) {
      EXPECT_FALSE(AfeFrameMain->Panel_radtemp->ShowHint()) << WideToUtf8(hint);
    } else {
      EXPECT_TRUE(AfeFrameMain->Panel_radtemp->ShowHint());
      EXPECT_EQ(hint.rfind(c.address, 0), 0u) << WideToUtf8(hint);
    }
    EXPECT_EQ(hint.find(L"----"), std::wstring::npos) << WideToUtf8(hint);
  }
}
