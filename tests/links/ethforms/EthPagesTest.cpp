// The two Ethernet pages: offline view, IP edits and their checks, the
// connection mode, and the address change reaching the simulated drive.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/PrcsVx.h"
#include "core/Settings.h"
#include "links/eth/Netcom.h"
#include "links/eth/Netutx.h"
#include "links/eth/Scknetclx.h"
#include "links/eth/netifx.h"
#include "links/forms/Frm_EthernetSet.h"
#include "links/forms/Frm_IP_Drv_Set.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "platform/io/Adapters.h"
#include "platform/io/Udp.h"
#include "platform/sys/Tick.h"
#include "platform/ui/TimerWait.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/Vcl.h"
#include "tests/sim/vc2/SimVc2Drive.h"
#include "tests/support/WaitUntil.h"

namespace {

// The drive's IP fields as the drive's documentation places them (the pages
// take theirs from the dictionary, so a row that moves fails here).
enum : uint32_t { kEthImageDhcp = 88, kEthImageAddress = 116, kEthImageMask = 120, kEthImageGateway = 124 };

constexpr uint32_t kLoop = 0x7F000001;  // 127.0.0.1, first octet most significant

// Typing over the whole masked text at once (what a user overtyping the
// first group ends with; typing into an emptied edit would pass through
// valid values such as "30").
void Overtype(TMaskEdit* e, const UnicodeString& text) {
  UiTest::Focus(e);
  e->Text = text;
  UiTest::Leave(e);
}

// Waits with the window system running.
bool WaitPumping(const std::function<bool()>& cond, uint32_t ms = 10000) {
  return WaitUntil(cond, ms, [] { UiTest::ProcessMessagesFor(5); });
}

std::vector<UnicodeString> g_combo;
int g_comboSelected = -1;
// The drive search pointed at the simulated drive: the loopback broadcast
// where its discovery port hears one, else its address; that port.
void PointSearchAt(TSimVc2Drive& sim) {
  NetConfig().BroadcastAddress.store(sim.Drive().BroadcastListening(sim.DiscoveryPort()) ? IpMake(127, 255, 255, 255)
                                                                                         : IpLoopback());
  NetConfig().DiscoveryPort.store(sim.DiscoveryPort());
}

bool g_comboEnabled = true;
std::vector<std::wstring> g_warnings;

// The Ethernet page's texts in that language, drawn.
void ShowEthernetPageIn(uint8_t lang) {
  Settings.UiLanguage = lang;
  Vc2frm_EthernetSet::PageTexts(0);
  UiTest::ProcessMessagesFor(20);
}

class EthPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobvarInit();
    UiTest::EnsureApplication();
    std::memset(&Settings, 0, sizeof Settings);
    Settings.DeviceType = kDeviceVc2Ethernet;
    g_combo.clear();
    g_comboSelected = -1;
    g_comboEnabled = true;
    g_warnings.clear();
    savedHost_ = DevHost();
    DevHost().warning = [](const std::wstring& t) { g_warnings.push_back(t); };
    DevSetLineImages(DictLine::Vc2, DevGlobalLineImages(DictLine::Vc2));
    DevInitExtraRanges();
    DevSelectVc2Dictionary();
    _VxCm._DrvAfeCm.ControlSource[0] = 1;  // Modbus keys
    _VxCm.EditRightsWord = 0x01;            // link ready
    DrvHost() = MsgLinkHost{};

    NetHooks() = NetUiHooks{};
    NetHooks().fillDriveCombo = [](const std::vector<UnicodeString>& items, int sel) {
      g_combo = items;
      g_comboSelected = sel;
    };
    NetHooks().driveComboIndex = [] { return g_comboSelected < 0 ? 0 : g_comboSelected; };
    NetHooks().driveComboEnabled = [] { return g_comboEnabled; };
    NetConfigDefaults();
    NetConfig().BroadcastAddress.store(IpMake(127, 255, 255, 255));
    NetConfig().DiscoveryPort.store(1);
    NetConfig().DataPort.store(1);
    NetSetAdapterSource([] {
      NetAdapter a;
      a.name = "lo";
      a.address = IpMake(127, 0, 0, 2);
      a.prefixLength = 8;
      const uint8_t mac[6] = {2, 0, 0, 0, 0, 0xAA};
      std::memcpy(a.mac, mac, 6);
      return std::vector<NetAdapter>{a};
    });
    LinkQueueOpen();
    NetRefreshAdapters();

    boxes_ = std::make_unique<UiTest::MessageBoxRecorder>();
    form_ = new TForm(nullptr);
    form_->SetBounds(0, 0, 640, 520);
    form_->Show();
  }

  void TearDown() override {
    Vc2frm_EthernetSet::PageDestroy(0);
    Vc2frm_EthernetSet::PageDestroy(1);
    Vc2frm_IP_Drv_Set::PageDestroy(0);
    Vc2frm_IP_Drv_Set::PageDestroy(1);
    delete form_;
    UiTest::ProcessMessages();
    boxes_.reset();
    NetDisconnect();
    NetLinkStop();
    NetWaitDiscoveries(10000);
    NetSetAdapterSource({});
    NetFreeAdapters();
    LinkQueueClose();
    NetHooks() = NetUiHooks{};
    NetConfigDefaults();
    DevHost() = savedHost_;
    GlobvarDone();
  }

  // The simulated drive, discovered and connected, its image read.
  void Connect(TSimVc2Drive& sim) {
    ASSERT_TRUE(sim.StartEthernet());
    PointSearchAt(sim);
    NetConfig().DataPort.store(sim.DataPort());
    ASSERT_TRUE(NetStartDiscovery(0));
    ASSERT_TRUE(WaitPumping([] { return NetTakeDiscoveryFinished(); }));
    ASSERT_EQ(NetDiscoveredDrives().size(), 1u);
    ASSERT_EQ(NetConnect(0), NetConnectResult::Started);
    ASSERT_TRUE(WaitPumping([] { return LinkFlagTest(1, LF1_IMAGE_READ); }));
    LinkFlagSet(1, LF1_NORMAL_COM);
  }

  // The drive at 127.0.0.1, connected, and a page opened on the form (view 0).
  void ConnectAndOpen(TSimVc2Drive& sim, void (*pageCreate)(uint8_t, TWinControl*)) {
    sim.SetImageU32(kEthImageAddress, kLoop);
    Connect(sim);
    pageCreate(0, form_);
  }

  // The variables written by their image offset (their keys are of our own
  // numbering): (offset, length) of each CMD_WRITE_BLOCK.
  static std::vector<std::pair<uint16_t, uint16_t>> BlockWrites(const TSimVc2Drive& sim) {
    std::vector<std::pair<uint16_t, uint16_t>> v;
    for (const auto& m : sim.Received(CMD_WRITE_BLOCK))
      v.emplace_back(static_cast<uint16_t>(m.bytes[2] << 8 | m.bytes[3]),
                     static_cast<uint16_t>(m.bytes[4] << 8 | m.bytes[5]));
    return v;
  }
  using Blocks = std::vector<std::pair<uint16_t, uint16_t>>;

  static std::vector<uint16_t> WriteVarKeys(const TSimVc2Drive& sim) {
    std::vector<uint16_t> keys;
    for (const auto& m : sim.Received(CMD_WRITE_VAR))
      keys.push_back(static_cast<uint16_t>(m.bytes[2] | m.bytes[3] << 8));
    return keys;
  }

  TForm* form_ = nullptr;
  std::unique_ptr<UiTest::MessageBoxRecorder> boxes_;
  DictHost savedHost_;
};

// ---------------------------------------------------------------- Ethernet page
TEST_F(EthPagesTest, TheOfflineInstanceShowsDashesAndAcceptsNoInput) {
  Vc2frm_EthernetSet::PageCreate(1, form_);
  TFrame_EthernetSet* f = Frame_EthernetSet[1];
  ASSERT_NE(f, nullptr);
  for (TMaskEdit* e : {f->MaskEdit_IpAddr, f->MaskEdit_IpMask, f->MaskEdit_IpGtw}) {
    EXPECT_EQ(e->Text(), L"--.--.--.--");
    EXPECT_FALSE(e->Enabled());
  }
  for (TPanel* p : {f->Panel_dat_IpAddr, f->Panel_dat_IpMask, f->Panel_dat_IpGtw}) EXPECT_EQ(p->Caption(), L"-----");
  for (TControl* c :
       std::initializer_list<TControl*>{f->ComboBox_list, f->ComboBox_Connection, f->BitBtn_Info_Descript,
                                        f->ComboBox_EthernetIPSet, f->BitBtn_save_ip_address, f->StringGrid_Clx})
    EXPECT_FALSE(c->Enabled());
  EXPECT_FALSE(f->Timer_com->Enabled());
  PageSizeInfo size{};
  Vc2frm_EthernetSet::PageSize(1, &size);
  EXPECT_EQ(size.Mode, 3);
  EXPECT_GT(size.Width, 0);
}

// Opening the page under any control source raises no warning and no
// message box: a value with no key on that bus is simply not polled, and
// the actual addresses read "-----" then.
TEST_F(EthPagesTest, ThePageOpensWithoutAMessageUnderEveryControlSource) {
  static uint16_t bus = 0;
  DevHost().activeControlSource = [] { return bus; };
  for (bus = 0; bus <= 7; ++bus) {
    SCOPED_TRACE(bus);
    DevResetWarningMaskForTest();
    g_warnings.clear();
    boxes_->Clear();
    Vc2frm_EthernetSet::PageCreate(0, form_);
    Vc2frm_IP_Drv_Set::PageCreate(0, form_);
    UiTest::ProcessMessagesFor(50);
    EXPECT_TRUE(g_warnings.empty()) << (g_warnings.empty() ? std::string()
                                                           : std::string(g_warnings[0].begin(), g_warnings[0].end()));
    EXPECT_EQ(boxes_->Count(), 0);
    EXPECT_EQ(Frame_EthernetSet[0]->Panel_dat_IpAddr->Caption(), kEthNoActualIp);
    Vc2frm_EthernetSet::PageDestroy(0);
    Vc2frm_IP_Drv_Set::PageDestroy(0);
  }
}

// The address row of both pages is named after the drive's address field
// (the dictionary row at offset 116), in every language; the mask and the
// gateway keep the pages' own captions, which the dictionary translates.
TEST_F(EthPagesTest, TheAddressCaptionIsTheNameOfItsRowInEveryLanguage) {
  const DictLookupResult r = DevLookup(0, _VC2.DriveImage[0] + kEthImageAddress);
  const VarDescriptor* row = DevRow(r.table, r.row);
  ASSERT_NE(row, nullptr);
  Vc2frm_EthernetSet::PageCreate(0, form_);
  Vc2frm_IP_Drv_Set::PageCreate(0, form_);
  for (uint8_t lang = 0; lang < 4; ++lang) {
    Settings.UiLanguage = lang;
    Vc2frm_EthernetSet::PageTexts(0);
    Vc2frm_IP_Drv_Set::PageTexts(0);
    SCOPED_TRACE(lang);
    EXPECT_EQ(Frame_EthernetSet[0]->Panel_drv_IpAddr->Caption(), row->names[lang]);
    EXPECT_EQ(Frame_IP_Drv_Set[0]->Panel_drv_IpAddr->Caption(), row->names[lang]);
    EXPECT_EQ(Frame_IP_Drv_Set[0]->Panel_drv_IpMask->Caption(), L"Subnet mask");
  }
  EXPECT_EQ(std::wstring(row->names[0]), L"Indirizzo IP");
  EXPECT_EQ(std::wstring(row->names[1]), L"IP address");
}

TEST_F(EthPagesTest, AnOctetAbove255TurnsTheTextRedAndTheSendRefusesIt) {
  EthSetImageU32(0, kEthImageAddress, 0xC0A8010A);
  Vc2frm_EthernetSet::PageCreate(0, form_);
  TFrame_EthernetSet* f = Frame_EthernetSet[0];
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->MaskEdit_IpAddr->EditText(), L"192.168.  1. 10");
  Overtype(f->MaskEdit_IpAddr, L"300.  1.  2.  3");
  EXPECT_EQ(f->MaskEdit_IpAddr->Font->Color(), static_cast<TColor>(kEthWarningColour));
  EXPECT_EQ(EthImageU32(0, kEthImageAddress), 0xC0A8010Au);
  UiTest::Click(f->BitBtn_save_ip_address);
  ASSERT_FALSE(boxes_->Calls.empty());
  EXPECT_EQ(boxes_->Last().Text, L"Errore[Indirizzo IP]:300.  1.  2.  3");
  EXPECT_EQ(boxes_->Last().Caption, L"Attenzione");
  EXPECT_EQ(EthImageU32(0, kEthImageAddress), 0xC0A8010Au);
  EXPECT_EQ(f->MaskEdit_IpAddr->EditText(), L"300.  1.  2.  3");
}

TEST_F(EthPagesTest, TheSpecificIpModeShowsItsTabAndTheMainComboFollows) {
  Settings.EthDriveIp = 0xC0A8010A;
  Vc2frm_EthernetSet::PageCreate(0, form_);
  TFrame_EthernetSet* f = Frame_EthernetSet[0];
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->BitBtn_Info_Descript->Enabled());
  UiTest::SelectComboItem(f->ComboBox_Connection, 1);
  EXPECT_EQ(Settings.EthFixedIp & 1, 1);
  EXPECT_EQ(f->PageControl_Net->ActivePageIndex(), 1);
  EXPECT_FALSE(f->BitBtn_Info_Descript->Enabled());
  EXPECT_TRUE(f->MaskEdit_IpDrvAlias->Enabled());
  EXPECT_EQ(g_combo, (std::vector<UnicodeString>{L"IP specifico[192.168.1.10]"}));
  // Typing a new address there refills the main frame's combo.
  UiTest::TypeText(f->MaskEdit_IpDrvAlias, L"127.  0.  0.  9");
  EXPECT_EQ(Settings.EthDriveIp, 0x7F000009u);
  EXPECT_EQ(g_combo, (std::vector<UnicodeString>{L"IP specifico[127.0.0.9]"}));

  UiTest::SelectComboItem(f->ComboBox_Connection, 0);
  EXPECT_EQ(f->PageControl_Net->ActivePageIndex(), 0);
  EXPECT_TRUE(f->BitBtn_Info_Descript->Enabled());
  EXPECT_FALSE(f->MaskEdit_IpDrvAlias->Enabled());
}

TEST_F(EthPagesTest, WithoutAdaptersTheComboReadsDashesAndNoDiscoveryStarts) {
  NetSetAdapterSource([] { return std::vector<NetAdapter>{}; });
  NetRefreshAdapters();
  Vc2frm_EthernetSet::PageCreate(0, form_);
  TFrame_EthernetSet* f = Frame_EthernetSet[0];
  ASSERT_EQ(f->ComboBox_list->Items->Count(), 1);
  EXPECT_EQ(f->ComboBox_list->Items->Strings[0], L"-----");
  UiTest::ProcessMessagesFor(100);
  EXPECT_EQ(PrcsVx::LiveCount(), 0u);
}

TEST_F(EthPagesTest, TheAdapterComboListsTheAddressesAndFollowsTheMainCombo) {
  Vc2frm_EthernetSet::PageCreate(0, form_);
  TFrame_EthernetSet* f = Frame_EthernetSet[0];
  ASSERT_EQ(f->ComboBox_list->Items->Count(), 1);
  EXPECT_EQ(f->ComboBox_list->Items->Strings[0], L"1)[127.0.0.2] lo");
  g_comboEnabled = false;  // connected
  UiTest::ProcessMessagesFor(50);
  EXPECT_FALSE(f->ComboBox_list->Enabled());
  EXPECT_FALSE(f->ComboBox_Connection->Enabled());
  g_comboEnabled = true;
  UiTest::ProcessMessagesFor(50);
  EXPECT_TRUE(f->ComboBox_list->Enabled());
  EXPECT_FALSE(f->MaskEdit_IpDrvAlias->Enabled()) << "only in the fixed-IP mode";
}

// "List" with no drive on the network ends with a message once the search's
// window has passed: it names the adapter searched and points to the
// specific-IP connection, in each language.
void ExpectANoDriveMessageNaming(const std::wstring& adapter, TForm* form, UiTest::MessageBoxRecorder& boxes) {
  Vc2frm_EthernetSet::PageCreate(0, form);
  TFrame_EthernetSet* f = Frame_EthernetSet[0];
  ASSERT_NE(f, nullptr);
  const struct {
    const wchar_t* specific;
    const wchar_t* connection;
  } kLang[4] = {{L"IP specifico", L"Connessione"},
                {L"Specific IP", L"Connection"},
                {L"IP spécifique", L"Connexion"},
                {L"具体IP", L"连接"}};
  for (uint8_t lang = 0; lang < 4; ++lang) {
    SCOPED_TRACE(lang);
    ShowEthernetPageIn(lang);
    boxes.Clear();
    const uint64_t start = MonotonicMs();
    UiTest::Click(f->BitBtn_Info_Descript);
    EXPECT_EQ(boxes.Count(), 0) << "the search has not had its window yet";
    ASSERT_TRUE(WaitPumping([&] { return boxes.Count() > 0; }, 10000));
    EXPECT_GE(MonotonicMs() - start, NetConfig().DiscoveryWaitMs.load()) << "reported before the window ended";
    ASSERT_EQ(boxes.Count(), 1);
    const std::wstring text = boxes.Last().Text;
    EXPECT_NE(text.find(adapter), std::wstring::npos) << std::string(text.begin(), text.end());
    EXPECT_NE(text.find(L"300"), std::wstring::npos);
    EXPECT_NE(text.find(kLang[lang].specific), std::wstring::npos);
    EXPECT_NE(text.find(kLang[lang].connection), std::wstring::npos);
    EXPECT_FALSE(f->BitBtn_Info_Descript->Hint().empty());
    // The page's own searches (without "List") stay quiet.
    UiTest::ProcessMessagesFor(700);
    EXPECT_EQ(boxes.Count(), 1);
  }
  Settings.UiLanguage = 0;
}

// "List" with no adapter listed: the message says so at once, in each
// language, and no search goes out (a simulated drive listening where a
// search would go hears nothing).
void ExpectANoAdapterMessage(TForm* form, UiTest::MessageBoxRecorder& boxes) {
  static const wchar_t* const kNoAdapter[4] = {
      L"Nessuna scheda di rete trovata.\nCollegare il PC alla rete del drive e riprovare.",
      L"No network adapter found.\nConnect the PC to the drive's network and try again.",
      L"Aucune carte réseau trouvée.\nConnectez le PC au réseau du variateur et réessayez.",
      L"未找到网络适配器。\n请将电脑连接到驱动器所在的网络后重试。"};
  static const wchar_t* const kCaption[4] = {L"Attenzione", L"Attention", L"Attention", L"注意"};
  ASSERT_TRUE(NetAdapterList().empty());
  TSimVc2Drive sim;
  ASSERT_TRUE(sim.StartEthernet());
  PointSearchAt(sim);
  Vc2frm_EthernetSet::PageCreate(0, form);
  TFrame_EthernetSet* f = Frame_EthernetSet[0];
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->ComboBox_list->Items->Count(), 1);
  EXPECT_EQ(f->ComboBox_list->Items->Strings[0], L"-----");
  for (uint8_t lang = 0; lang < 4; ++lang) {
    SCOPED_TRACE(lang);
    ShowEthernetPageIn(lang);
    boxes.Clear();
    UiTest::Click(f->BitBtn_Info_Descript);
    ASSERT_EQ(boxes.Count(), 1) << "said at once";
    EXPECT_EQ(boxes.Last().Text, kNoAdapter[lang]);
    EXPECT_EQ(boxes.Last().Caption, kCaption[lang]);
    UiTest::ProcessMessagesFor(700);
    EXPECT_EQ(boxes.Count(), 1) << "nothing else follows";
  }
  Settings.UiLanguage = 0;
  EXPECT_TRUE(sim.ReceivedDatagrams().empty()) << "a search went out";
  Vc2frm_EthernetSet::PageDestroy(0);
}

// Only loopback is searched: the fixture's adapter list holds 127.0.0.2.
TEST_F(EthPagesTest, ASearchWithNoDriveEndsWithAMessageNamingTheAdapter) {
  ExpectANoDriveMessageNaming(L"lo [127.0.0.2]", form_, *boxes_);
}

TEST_F(EthPagesTest, ASearchWithNoAdapterSaysSoAndSendsNothing) {
  NetSetAdapterSource([] { return std::vector<NetAdapter>{}; });
  NetRefreshAdapters();
  ExpectANoAdapterMessage(form_, *boxes_);
}

// The same search over the system's own adapter listing, as the program
// reads it. Run by ctest in private network namespaces holding only
// loopback (tests/links/ethforms/in_loopback_namespace.sh), once with
// 127.0.0.2 beside 127.0.0.1 (one adapter listed: no drive answers it) and
// once bare (none listed: no adapter); anywhere an adapter reaches beyond
// 127.0.0.0/8 it skips, so nothing leaves loopback.
TEST_F(EthPagesTest, ASearchWithNoDriveOverTheSystemsAdaptersEndsWithItsMessage) {
  for (const NetAdapter& a : NetEnumAdapters()) {
    if (!a.loopback || IpToHostOrder(a.address) >> 24 != 127)
      GTEST_SKIP() << "adapter " << a.name << " [" << IpFormat(a.address)
                   << "] is not loopback-only; run in a loopback-only network namespace";
  }
  NetSetAdapterSource({});
  NetRefreshAdapters();
  const std::vector<AdapterRecord> listed = NetAdapterList();
  if (listed.empty()) {
    ExpectANoAdapterMessage(form_, *boxes_);
    return;
  }
  const std::string adapter =
      std::string(listed[0].AdapterName, strnlen(listed[0].AdapterName, sizeof listed[0].AdapterName)) + " [" +
      IpFormat(listed[0].Entry.Address) + "]";
  ExpectANoDriveMessageNaming(std::wstring(adapter.begin(), adapter.end()), form_, *boxes_);
}

TEST_F(EthPagesTest, ASearchThatFindsADriveEndsWithoutAMessage) {
  TSimVc2Drive sim;
  ASSERT_TRUE(sim.StartEthernet());
  PointSearchAt(sim);
  Vc2frm_EthernetSet::PageCreate(0, form_);
  TFrame_EthernetSet* f = Frame_EthernetSet[0];
  ASSERT_TRUE(WaitPumping([&] { return f->StringGrid_Clx->RowCount() == 2 && !NetDiscoveredDrives().empty(); }));
  const uint64_t clicked = MonotonicMs();
  UiTest::Click(f->BitBtn_Info_Descript);
  ASSERT_TRUE(WaitPumping([&] { return NetLastFinishedDiscoveryStart() >= clicked; }));
  UiTest::ProcessMessagesFor(100);
  EXPECT_EQ(boxes_->Count(), 0);
  Vc2frm_EthernetSet::PageDestroy(0);
  NetWaitDiscoveries(5000);
}

TEST_F(EthPagesTest, AnIdleTickOfTheConnectedPageWaitsAndASearchTheUserStartedKeepsThePace) {
  TSimVc2Drive sim;
  ConnectAndOpen(sim, &Vc2frm_EthernetSet::PageCreate);
  TFrame_EthernetSet* f = Frame_EthernetSet[0];
  ASSERT_NE(f, nullptr);
  // Between the object reads the page's tick lets the next one come with
  // another wake-up of the thread.
  ASSERT_TRUE(WaitPumping([&] { return TimerWaits(f->Timer_com); }));
  // A search the user waits on is followed at every tick, whatever the reads.
  UiTest::Click(f->BitBtn_Info_Descript);
  f->Timer_comTimer(nullptr);
  EXPECT_FALSE(TimerWaits(f->Timer_com));
  NetWaitDiscoveries(5000);
}

TEST_F(EthPagesTest, ADriveWithoutAddressIsSearchedForAgainAboutTwiceASecond) {
  TSimVc2Drive sim;
  ASSERT_TRUE(sim.StartEthernet());
  sim.SetImageU32(kEthImageAddress, kLoop);
  PointSearchAt(sim);
  SimDiscoveryEntry unaddressed;
  unaddressed.mac = {{2, 0, 0, 0, 0, 7}};
  unaddressed.address = 0;
  unaddressed.name = "NEW";
  sim.AddDiscoveryEntry(unaddressed);
  Vc2frm_EthernetSet::PageCreate(0, form_);
  auto requests = [&] {
    unsigned n = 0;
    for (const auto& d : sim.ReceivedDatagrams()) n += d.size() == 6 && d[2] == 0x99;
    return n;
  };
  ASSERT_TRUE(WaitPumping([&] { return requests() >= 1; }));
  ASSERT_TRUE(WaitPumping([&] { return requests() >= 3; }, 5000)) << "no repeated discovery";
  EXPECT_EQ(Frame_EthernetSet[0]->StringGrid_Clx->RowCount(), 3);
  Vc2frm_EthernetSet::PageDestroy(0);
  NetWaitDiscoveries(5000);
}

TEST_F(EthPagesTest, TheDriveKeepsItsAddressWhenTheSendIsRefusedAndTakesAValidOne) {
  TSimVc2Drive sim;
  ConnectAndOpen(sim, &Vc2frm_EthernetSet::PageCreate);
  TFrame_EthernetSet* f = Frame_EthernetSet[0];
  ASSERT_EQ(f->MaskEdit_IpAddr->EditText(), L"127.  0.  0.  1");

  sim.ClearLog();
  Overtype(f->MaskEdit_IpAddr, L"300.  1.  2.  3");
  UiTest::Click(f->BitBtn_save_ip_address);
  ASSERT_FALSE(boxes_->Calls.empty());
  EXPECT_EQ(boxes_->Last().Text, L"Errore[Indirizzo IP]:300.  1.  2.  3");
  EXPECT_EQ(boxes_->Last().Caption, L"Attenzione");
  // The page's block and the bus-flag word (by its offset: its key is ours).
  ASSERT_TRUE(sim.WaitForCommand(CMD_WRITE_BLOCK, 2, 10000));
  EXPECT_EQ(sim.Received(CMD_WRITE_VAR).size(), 0u);
  EXPECT_EQ(sim.ImageU32(kEthImageAddress), kLoop) << "the drive keeps its old address";
  EXPECT_TRUE(f->PendingSwitch());
  // 200 ms later the link follows the image's address (still the old one)
  // and claims the drive again with the set-IP flag.
  ASSERT_TRUE(WaitPumping([&] { return !f->PendingSwitch(); }));
  ASSERT_TRUE(WaitPumping([&] {
    const std::vector<uint8_t> c = sim.LastClaim();
    return c.size() == 41 && c[8] == 1;
  })) << "no claim with the set-IP flag";
  // The claim over (the link took its answer), before the next save asks
  // for one of its own.
  ASSERT_TRUE(WaitPumping([] { return (EthState().EthFlags.load() & ETH_CLAIM) == 0; }));
  ASSERT_TRUE(WaitPumping([] { return LinkFlagTest(0, LF0_LINK_UP); }));

  // A valid address (on loopback) reaches the drive.
  boxes_->Calls.clear();
  sim.ClearLog();
  UiTest::TypeText(f->MaskEdit_IpAddr, L"127.  0.  0.  3");
  EXPECT_EQ(EthImageU32(0, kEthImageAddress), 0x7F000003u);
  UiTest::Click(f->BitBtn_save_ip_address);
  EXPECT_TRUE(boxes_->Calls.empty());
  ASSERT_TRUE(WaitPumping([&] { return sim.ImageU32(kEthImageAddress) == 0x7F000003u; }));
  ASSERT_TRUE(WaitPumping([&] { return !f->PendingSwitch(); }));
  // Pointed at 127.0.0.3 and claimed there; the drive's claim reply names
  // where it really is.
  ASSERT_TRUE(WaitPumping([] { return (EthState().EthFlags.load() & ETH_CLAIM) == 0; }));
  EXPECT_EQ(NetSelectedDrive().Address, IpMake(127, 0, 0, 1));
  EXPECT_EQ(EthState().DestAddress.load(), IpMake(127, 0, 0, 1));
  EXPECT_EQ(sim.LastClaim()[8], 1) << "with the set-IP flag";
}

TEST_F(EthPagesTest, ChoosingDhcpSendsTheDhcpVariableAtOnce) {
  TSimVc2Drive sim;
  ConnectAndOpen(sim, &Vc2frm_EthernetSet::PageCreate);
  TFrame_EthernetSet* f = Frame_EthernetSet[0];
  sim.ClearLog();
  UiTest::SelectComboItem(f->ComboBox_EthernetIPSet, 1);
  EXPECT_TRUE(EthImageDhcp(0));
  ASSERT_TRUE(sim.WaitForCommand(CMD_WRITE_BLOCK, 1, 10000));
  EXPECT_EQ(BlockWrites(sim).front(), (std::pair<uint16_t, uint16_t>{88, 2})) << "the bus-flag word";
  EXPECT_EQ(sim.Received(CMD_WRITE_VAR).size(), 0u) << "its key 44 is ours";
  ASSERT_TRUE(WaitPumping([&] { return (sim.ImageU8(kEthImageDhcp) & 0x80) != 0; }));
  EXPECT_EQ(f->Panel_DHCP_str->Font->Color(), clBlue);
}

// ---------------------------------------------------------------- drive IP page
TEST_F(EthPagesTest, TheIpPageShowsTheFirmwareState) {
  Vc2frm_IP_Drv_Set::PageCreate(0, form_);
  TFrame_IP_Drv_Set* f = Frame_IP_Drv_Set[0];
  ASSERT_NE(f, nullptr);
  UiTest::ProcessMessagesFor(80);
  EXPECT_EQ(f->Panel_eth_firmware_stato->Caption(), L"-----");
  EXPECT_EQ(f->Panel_eth_hardware_stato->Caption(), L"-----");
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    DrvLink().Identity.FwMajor = 4;
    DrvLink().Identity.FwMinor = 29;
    DrvLink().Identity.FwBuild = 1;
  }
  ASSERT_TRUE(WaitPumping([&] { return f->Panel_ver_firmware->Caption() == L"4.29.01"; }));
  EXPECT_EQ(f->Panel_eth_firmware_stato->Caption(), L"Ethernet inattivo");
  EXPECT_EQ(f->Panel_eth_firmware_stato->Font->Color(), clRed);
  EXPECT_EQ(f->Panel_eth_hardware_stato->Caption(), L"-----");
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    DrvLink().Identity.FwMinor = 30;
    DrvLink().Identity.FwBuild = 7;
    DrvLink().Identity.Flags = IDF_ETHERNET;
  }
  ASSERT_TRUE(WaitPumping([&] { return f->Panel_ver_firmware->Caption() == L"4.30.07"; }));
  EXPECT_EQ(f->Panel_eth_firmware_stato->Caption(), L"Ethernet attivo");
  EXPECT_EQ(f->Panel_eth_hardware_stato->Caption(), L"Controller ethernet presente");
  EXPECT_EQ(f->Panel_eth_hardware_stato->Font->Color(), RGB(0, 128, 0));
}

TEST_F(EthPagesTest, TheIpPageSendsAddressMaskAndGatewayOneByOne) {
  TSimVc2Drive sim;
  ConnectAndOpen(sim, &Vc2frm_IP_Drv_Set::PageCreate);
  TFrame_IP_Drv_Set* f = Frame_IP_Drv_Set[0];
  sim.ClearLog();
  UiTest::TypeText(f->MaskEdit_IpMask, L"255.255.255.  0");
  UiTest::TypeText(f->MaskEdit_IpGtw, L"127.  0.  0.254");
  UiTest::Click(f->BitBtn_save_ip_address);
  EXPECT_TRUE(boxes_->Calls.empty());
  // One variable at a time, each by its image offset (keys 58, 60, 62 are
  // ours): no block of the page as a whole.
  ASSERT_TRUE(sim.WaitForCommand(CMD_WRITE_BLOCK, 3, 10000));
  EXPECT_EQ(BlockWrites(sim), (Blocks{{116, 4}, {120, 4}, {124, 4}}));
  EXPECT_TRUE(WriteVarKeys(sim).empty());
  ASSERT_TRUE(WaitPumping([&] { return sim.ImageU32(kEthImageGateway) == 0x7F0000FEu; }));
  EXPECT_EQ(sim.ImageU32(kEthImageMask), 0xFFFFFF00u);
  EXPECT_EQ(f->MaskEdit_IpAddr->Font->Color(), clRed) << "sent values show red for a while";
  ASSERT_TRUE(WaitPumping([&] { return f->MaskEdit_IpAddr->Font->Color() == clBlack; }));

  // A refused field is reported and not sent.
  sim.ClearLog();
  UiTest::TypeText(f->MaskEdit_IpGtw, L"127.  0.  0.256");
  UiTest::Click(f->BitBtn_save_ip_address);
  ASSERT_EQ(boxes_->Calls.size(), 1u);
  EXPECT_EQ(boxes_->Last().Text, L"Errore[Gateway]:127.  0.  0.256");
  ASSERT_TRUE(sim.WaitForCommand(CMD_WRITE_BLOCK, 2, 10000));
  UiTest::ProcessMessagesFor(300);
  EXPECT_EQ(BlockWrites(sim), (Blocks{{116, 4}, {120, 4}}));
  EXPECT_EQ(sim.ImageU32(kEthImageGateway), 0x7F0000FEu);

  // The DHCP choice goes out at once.
  sim.ClearLog();
  UiTest::SelectComboItem(f->ComboBox_EthernetIPSet, 1);
  ASSERT_TRUE(sim.WaitForCommand(CMD_WRITE_BLOCK, 1, 10000));
  EXPECT_EQ(BlockWrites(sim), (Blocks{{88, 2}}));
}

TEST_F(EthPagesTest, TheIpPageOfflineInstanceShowsDashes) {
  Vc2frm_IP_Drv_Set::PageCreate(1, form_);
  TFrame_IP_Drv_Set* f = Frame_IP_Drv_Set[1];
  EXPECT_EQ(f->MaskEdit_IpAddr->Text(), L"--.--.--.--");
  EXPECT_FALSE(f->MaskEdit_IpAddr->Enabled());
  EXPECT_EQ(f->Panel_ver_firmware->Caption(), L"--.--.--");
  EXPECT_EQ(f->Panel_eth_firmware_stato->Caption(), L"-----");
  EXPECT_FALSE(f->Timer_ctrl->Enabled());
}

}  // namespace
