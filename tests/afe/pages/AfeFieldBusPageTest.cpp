// The AFE field bus page, opened from its tree node (the first root node):
// the buses the fieldbus board offers and the one the flags select; the
// bus chosen on the live AFE through the flags word alone, in the offline
// view through the ControlSource with the offline tree following; the IP
// address refused above 255; the name cut to 12 bytes and handed to the
// device list printable; the name and the station record read as objects
// in turn, the station's address shown record byte 3 first.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "afe/pages/Afefrm_field_bus.h"
#include "afe/tree/AfePageTree.h"
#include "core/AfeLiveValues.h"
#include "links/msg/PnIdentity.h"
#include "tests/afe/pages/AfePageFixture.h"

namespace {

constexpr uint32_t kFlags = 92;
constexpr uint32_t kSource = 94;
constexpr uint32_t kIp = 116;
constexpr uint32_t kName = 212;

class AfeFieldBusPageTest : public AfePageTest {
 protected:
  void TearDown() override {
    DrvLink().FieldbusBoardCode.store(0);
    AfeSetPageTreeView(1, nullptr);
    AfePageTest::TearDown();
  }
  // The page of view 0 opened from its tree node with the AFE reporting
  // `board` and image 0 holding `flags`.
  TAfeFrame_field_bus* OpenLive(uint8_t board, uint16_t flags) {
    DrvLink().FieldbusBoardCode.store(board);
    SetImg(0, kFlags, flags);
    Open(AfePidRegulatorsNode());  // so that the page loads anew
    OpenPage(AfeFieldBusNode(), Afefrm_field_bus::Unit());
    return AfeFrame_field_bus(0);
  }
  std::vector<std::wstring> Items(TAfeFrame_field_bus* p) const {
    std::vector<std::wstring> out;
    for (int i = 0; i < p->ComboBox_bus_control_type->Items->GetCount(); ++i)
      out.push_back(p->ComboBox_bus_control_type->Items->Get(i));
    return out;
  }
  std::vector<FakeRequest> WritesOf(uint32_t place) const {
    std::vector<FakeRequest> out;
    for (const FakeRequest& r : link->Writes())
      if (r.place == place || (r.command == CMD_WRITE_BLOCK && r.offset == place)) out.push_back(r);
    return out;
  }
};

const wchar_t* const kIo = L"Controllo Input/OutPut";
const wchar_t* const kModbus = L"Controllo Remoto ModBus";
const wchar_t* const kCan = L"Controllo Remoto CanOpen";
const wchar_t* const kEcat = L"Controllo Remoto EtherCat";
const wchar_t* const kPn = L"Controllo Remoto Profinet";
const wchar_t* const kPb = L"Controllo Remoto Profibus";
const wchar_t* const kEip = L"Controllo Remoto Ethernet IP";

TEST_F(AfeFieldBusPageTest, TheBoardDecidesTheBusesAndTheFlagsTheOneSelected) {
  struct Case {
    uint8_t board;
    uint16_t flags;
    std::vector<std::wstring> items;
    int selected;
    uint8_t boardAfter;
  };
  const Case cases[] = {
      {1, 0x0000, {kIo, kModbus, kCan}, 0, 1},
      {1, 0x0010, {kIo, kModbus, kCan}, 0, 1},  // bit 4 alone: still the terminals
      {1, 0x0008, {kIo, kModbus, kCan}, 1, 1},
      {1, 0x0018, {kIo, kModbus, kCan}, 2, 1},
      {2, 0x0008, {kIo, kPb}, 1, 2},
      {3, 0x0008, {kIo, kEcat}, 1, 3},
      {4, 0x0008, {kIo, kPn, kEip}, 1, 4},
      {4, 0x0048, {kIo, kPn, kEip}, 2, 4},
      {0, 0x0018, {kIo}, 0, 0},
      {7, 0x0018, {kIo}, 0, 0},  // an unknown board counts as none
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "board " << int(c.board) << " flags " << std::hex << c.flags);
    TAfeFrame_field_bus* p = OpenLive(c.board, c.flags);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Items(p), c.items);
    EXPECT_EQ(p->ComboBox_bus_control_type->ItemIndex(), c.selected);
    EXPECT_EQ(DrvLink().FieldbusBoardCode.load(), c.boardAfter);
  }
  EXPECT_TRUE(link->Writes().empty());
}

TEST_F(AfeFieldBusPageTest, TheTabFollowsTheControlSourceOfTheImage) {
  struct Case {
    uint16_t source;
    bool visible;
    const char* tab;
    const wchar_t* caption;
  };
  const Case cases[] = {{0, false, "", L""},
                        {1, true, "modbus", L""},
                        {2, true, "canopen", L""},
                        {3, true, "ethercat", L""},
                        {4, true, "profinet", L"Profinet"},
                        {5, true, "profibus", L""},
                        {6, true, "profinet", L"Ethernet-IP"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    SetSource(c.source);
    TAfeFrame_field_bus* p = OpenLive(1, 0x0018);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->PageControl_filed_bus->Visible(), c.visible);
    if (!c.visible) continue;
    const std::string tab = p->PageControl_filed_bus->ActivePage() == p->TabSheet_ModBus     ? "modbus"
                            : p->PageControl_filed_bus->ActivePage() == p->TabSheet_CanOpen  ? "canopen"
                            : p->PageControl_filed_bus->ActivePage() == p->TabSheet_EtherCat ? "ethercat"
                            : p->PageControl_filed_bus->ActivePage() == p->TabSheet_Profinet ? "profinet"
                            : p->PageControl_filed_bus->ActivePage() == p->TabSheet_ProfiBus ? "profibus"
                                                                                             : "?";
    EXPECT_EQ(tab, c.tab);
    if (tab == "profinet") {
      EXPECT_EQ(p->GroupBox_Profinet->Caption(), c.caption);
      EXPECT_EQ(p->GroupBox_prf_namedev->Visible(), c.source == 4);
    }
  }
}

// On the live AFE only the flags go out; the control source and the tree
// wait for the AFE to report the new source.
TEST_F(AfeFieldBusPageTest, ChoosingABusOnTheLiveAfeSendsTheFlagsOnly) {
  struct Case {
    uint8_t board;
    uint16_t flags;
    int item;
    uint16_t sent;
  };
  const Case cases[] = {
      {1, 0x0002, 2, 0x001A},  // CANopen: bits 3 and 4, the Modbus time-out bit kept
      {1, 0x0018, 1, 0x0008},  // Modbus: bit 4 cleared
      {1, 0x0018, 0, 0x0010},  // terminals: bit 3 cleared only
      {4, 0x0000, 2, 0x0048},  // EtherNet/IP: bits 3 and 6
      {4, 0x0048, 1, 0x0008},  // Profinet: bit 6 cleared
      {3, 0x0000, 1, 0x0008},  // EtherCAT
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "board " << int(c.board) << " item " << c.item);
    SetSource(0);
    TAfeFrame_field_bus* p = OpenLive(c.board, c.flags);
    ASSERT_NE(p, nullptr);
    const auto before = Dump();
    link->Clear();
    UiTest::SelectComboItem(p->ComboBox_bus_control_type, c.item);
    link->Pump();
    const auto w = WritesOf(kFlags);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].value & 0xFFFF, c.sent);
    EXPECT_EQ(link->Writes().size(), 1u);
    EXPECT_EQ(Img(0, kFlags), c.sent);
    // The tab of the chosen bus at once; none for the terminals.
    EXPECT_EQ(p->PageControl_filed_bus->Visible(), c.item != 0);
    EXPECT_EQ(Img(0, kSource), 0);
    EXPECT_EQ(_VxCm._DrvAfeCm.ControlSource[0], 0);
    EXPECT_EQ(Dump(), before);
  }
  // The item already shown sends nothing.
  TAfeFrame_field_bus* p = OpenLive(1, 0x0018);
  link->Clear();
  p->ComboBox_bus_control_typeChange(nullptr);
  link->Pump();
  EXPECT_TRUE(link->Writes().empty());
}

// Offline: the page writes the ControlSource and the flag bits of image 1
// and the offline tree takes the bus's folder at once; nothing is sent.
TEST_F(AfeFieldBusPageTest, ChoosingABusOfflineWritesTheSourceAndRebuildsTheOfflineTree) {
  TTreeView* offline = FillOfflineTree();
  TScrollBox* host = new TScrollBox(AfeFrameMain);
  host->Parent = AfeFrameMain;
  struct Case {
    int item;
    uint16_t from, flags;
  };
  const Case cases[] = {{2, 0x0000, 0x0018}, {1, 0x0050, 0x0048}, {4, 0x0040, 0x0008},
                        {6, 0x0000, 0x0048}, {0, 0x005A, 0x0052}, {5, 0x0000, 0x0008}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    SetImg(1, kFlags, c.from);
    AfeFieldBusNode().PageCreate(1, host);
    TAfeFrame_field_bus* p = AfeFrame_field_bus(1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->ComboBox_bus_control_type->Items->GetCount(), 7);
    EXPECT_FALSE(p->Timer_com->Enabled());
    UiTest::SelectComboItem(p->ComboBox_bus_control_type, c.item);
    EXPECT_EQ(Img(1, kSource), c.item);
    EXPECT_EQ(Img(1, kFlags), c.flags);
    EXPECT_EQ(_VxCm._DrvAfeCm.ControlSource[1], c.item);
    // The folder of the chosen bus stands in the offline tree.
    const PageNode* first = AfeControlPageList(static_cast<unsigned>(c.item))[0];
    if (first) {
      EXPECT_NE(AfeFindTreeNode(offline, first), nullptr);
    }
    AfeFieldBusNode().PageDestroy(1);
  }
  link->Pump();
  EXPECT_TRUE(link->Writes().empty());
}

TEST_F(AfeFieldBusPageTest, AnIpGroupAbove255IsRefusedAndAGoodOneStoredLastGroupFirst) {
  UiTest::MessageBoxRecorder boxes;
  const uint8_t ip[4] = {10, 0, 168, 192};
  std::memcpy(_AFE.DriveImage[0] + kIp, ip, 4);
  SetSource(4);  // the Profinet tab shown
  TAfeFrame_field_bus* p = OpenLive(4, 0x0008);
  ASSERT_NE(p, nullptr);
  // Image byte 119 is the first group.
  EXPECT_EQ(p->MaskEdit_IpAddr->EditText(), L"192.168.  0. 10");

  p->MaskEdit_IpAddr->Text = L"300.  1.  2.  3";
  EXPECT_EQ(p->MaskEdit_IpAddr->Font->Color, kFieldbusRed);
  EXPECT_EQ(std::memcmp(_AFE.DriveImage[0] + kIp, ip, 4), 0);
  UiTest::Click(p->BitBtn_prf_ip_address);
  ASSERT_EQ(boxes.Count(), 1);
  EXPECT_EQ(boxes.Last().Text, L"IP address Error: 300.  1.  2.  3");
  EXPECT_EQ(boxes.Last().Caption, L"Attenzione");
  EXPECT_EQ(std::memcmp(_AFE.DriveImage[0] + kIp, ip, 4), 0);
  link->Pump();
  EXPECT_TRUE(link->Writes().empty());

  p->MaskEdit_IpAddr->Text = L"  1.  2.  3.  4";
  EXPECT_EQ(p->MaskEdit_IpAddr->Font->Color, clBlack);
  UiTest::Click(p->BitBtn_prf_ip_address);
  EXPECT_EQ(boxes.Count(), 1);
  const uint8_t stored[4] = {4, 3, 2, 1};
  EXPECT_EQ(std::memcmp(_AFE.DriveImage[0] + kIp, stored, 4), 0);
  link->Pump();
  const auto w = WritesOf(kIp);
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].value, 0x01020304u);
  EXPECT_EQ(p->MaskEdit_IpAddr->Font->Color, kFieldbusRed);
}

TEST_F(AfeFieldBusPageTest, TheNameKeepsTwelveLowBytesAndItsSaveWritesThemTurningRed) {
  TAfeFrame_field_bus* p = OpenLive(1, 0);
  ASSERT_NE(p, nullptr);
  const std::wstring label = p->Panel_nome->Caption();
  EXPECT_EQ(label.substr(label.size() - 4), L"Nome") << label;  // the bus address before it
  p->Edit_name->Text = L"ABCDEFGHIJK\u0141MN";
  EXPECT_EQ(std::memcmp(_AFE.DriveImage[0] + kName, "ABCDEFGHIJK\x41", 12), 0);
  p->Edit_name->Text = L"AFE-1";
  EXPECT_EQ(std::memcmp(_AFE.DriveImage[0] + kName, "AFE-1\0\0\0\0\0\0\0", 12), 0);
  link->Pump();
  EXPECT_TRUE(link->Writes().empty());

  UiTest::Click(p->BitBtn_Salva);
  link->Pump();
  const auto w = WritesOf(kName);
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].command, CMD_WRITE_BLOCK);
  EXPECT_EQ(w[0].length, 12);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(p->Edit_name->Font->Color, kFieldbusRed) << i;
    Tick(Afefrm_field_bus::Unit(), 30);
    link->Pump();
  }
  EXPECT_EQ(p->Edit_name->Font->Color, clBlack);

  // Not while the link is down.
  link->Clear();
  link->SetLinkUp(false);
  UiTest::Click(p->BitBtn_Salva);
  link->Pump();
  EXPECT_TRUE(link->Writes().empty());
  link->SetLinkUp(true);
}

TEST(AfeFieldBusName, TheDeviceListGetsAtMostTwelvePrintableBytes) {
  struct Case {
    const char* field;  // 12 bytes
    const char* name;
  };
  const Case cases[] = {
      {"ABCDEFGHIJKL", "ABCDEFGHIJKL"},   // full, no terminator of its own
      {"AFE\0XYZ\0\0\0\0\0", "AFE"},      // up to the first zero
      {"AFE\x01XYZ\0\0\0\0\0", "AFE"},    // a control byte ends it
      {"AFE\x7FXYZ\0\0\0\0\0", "AFE"},  {"Caf\xE9 1\0\0\0\0\0\0", "Caf\xE9 1"},  // a Latin-1 letter is kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    char out[13];
    std::memset(out, 0x55, sizeof out);
    FieldbusDeviceName(reinterpret_cast<const uint8_t*>(c.field), out);
    EXPECT_EQ(out[12], 0x55);  // nothing beyond 12
    out[12] = 0;
    EXPECT_STREQ(out, c.name);
    for (std::size_t i = std::strlen(c.name); i < 12; ++i) EXPECT_EQ(out[i], 0) << i;
  }
}

// Under Profinet and EtherNet/IP the name and the station record are read
// in turn, each more than 25 ms after the last; else the name alone.
TEST_F(AfeFieldBusPageTest, ObjectReadsAlternateUnderProfinetAndEtherNetIp) {
  link->AnswerObjects = true;  // each read answered, so that the next may go
  for (uint16_t cs : {uint16_t{1}, uint16_t{4}, uint16_t{6}}) {
    SCOPED_TRACE(cs);
    SetSource(cs);
    OpenLive(cs == 1 ? 1 : 4, 0x0008);
    std::vector<uint16_t> lengths;
    for (int i = 0; i < 8; ++i) {
      Tick(Afefrm_field_bus::Unit(), 13);  // a read every second tick (26 ms)
      for (const FakeRequest& r : link->Pump())
        if (r.command == CMD_READ_OBJECT) lengths.push_back(r.length);
    }
    ASSERT_EQ(lengths.size(), 4u);
    if (cs == 1) {
      EXPECT_EQ(lengths, (std::vector<uint16_t>{12, 12, 12, 12}));
      continue;
    }
    // Where the turn starts depends on a read the page sent while it opened.
    for (std::size_t i = 0; i < lengths.size(); ++i) {
      EXPECT_TRUE(lengths[i] == 12 || lengths[i] == 128) << i;
      if (i > 0) {
        EXPECT_NE(lengths[i], lengths[i - 1]) << i;
      }
    }
  }
}

// The station record the interface reports, and the drive's name, reach
// the page; the address shows record byte 3 first, as on the Profinet
// communication page.
TEST_F(AfeFieldBusPageTest, TheStationDataAndTheDrivesNameFollowTheDrive) {
  SetSource(4);
  TAfeFrame_field_bus* p = OpenLive(4, 0x0008);
  ASSERT_NE(p, nullptr);
  std::vector<uint8_t> record(kPnIdentityBytes, 0);
  const uint8_t ip[4] = {0x0A, 0x00, 0xA8, 0xC0};
  std::memcpy(record.data(), ip, 4);
  std::memcpy(record.data() + 16, "afe-station", 11);
  link->SetReadBackLive(kAfeLiveNetStationReceived, record.data(), kPnIdentityBytes);
  link->SetReadBack(kName, "DRIVE-NAME\0\0", 12);
  // The first tick builds the read cycle, the next takes its objects.
  Tick(Afefrm_field_bus::Unit(), 30);
  Tick(Afefrm_field_bus::Unit(), 30);
  EXPECT_EQ(p->Panel_IpAddr->Caption(), L"192.168.  0. 10");
  EXPECT_EQ(p->Panel_StationName_dat->Caption(), L"afe-station");
  EXPECT_EQ(p->Edit_name->Text(), L"DRIVE-NAME");
  EXPECT_EQ(std::memcmp(_AFE.DriveImage[0] + kName, "DRIVE-NAME", 10), 0);
  link->Pump();
  EXPECT_TRUE(link->Writes().empty());
}

// Under the terminals the drive's name is not taken from the drive.
TEST_F(AfeFieldBusPageTest, UnderTheTerminalsTheNameIsNotTaken) {
  SetSource(0);
  std::memcpy(_AFE.DriveImage[0] + kName, "MINE\0\0\0\0\0\0\0\0", 12);
  TAfeFrame_field_bus* p = OpenLive(1, 0);
  link->SetReadBack(kName, "DRIVE-NAME\0\0", 12);
  Tick(Afefrm_field_bus::Unit(), 30);
  Tick(Afefrm_field_bus::Unit(), 30);
  EXPECT_EQ(p->Edit_name->Text(), L"MINE");
}

}  // namespace
