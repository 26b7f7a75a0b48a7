// The control source and fieldbus page: the control-source choices per
// board, the flags word written only when it changed, the offline choice,
// the IP address field, the drive name and the request cycle, the look of
// the address editors by address mode, the live identity of the Profinet
// interface and the discovered drive's entry after saving the name.
#include "PageFixture.h"
#include "core/DevUserDict.h"
#include "core/Vc2LiveValues.h"
#include "links/eth/Netcom.h"
#include "links/eth/Scknetclx.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageReplies.h"
#include "links/msg/PnIdentity.h"
#include "tests/sim/vc2/SimVc2Profinet.h"
#include "vc2/main/VC2FrmMain.h"
#include "vc2/main/logic/Vc2InputRules.h"
#include "vc2/pages/control/Vc2frm_field_bus.h"

using namespace pagetest;

namespace {

using F = TVC2Frame_field_bus;

// Fixture for the page tests, with one page unit that outlives the single test. Create() builds
// the page in a view and throws away the requests this caused, so that a test sees in Writes()
// only what its own steps sent. View 0 is the one most tests use; view 1 stands for the offline
// choice.
class FieldBusPageTest : public PageTest {
 protected:
  PageUnit& unit = Vc2frm_field_bus::Unit();

  void SetUp() override {
    PageTest::SetUp();
    // The unit is not among the fixture's units: its last request time
    // (the fake clock's, of the last test) goes too.
    unit.PageReadTick = 0;
    SetModel(2);
    SetBoard(1);
  }
  // Both views are destroyed, whether or not the test created them, before the base fixture goes
  // down. The board code lives in the shared link state and would otherwise reach the next test.
  void TearDown() override {
    unit.PageDestroy(0);
    unit.PageDestroy(1);
    DrvLink().FieldbusBoardCode.store(0);
    PageTest::TearDown();
  }
  // The hook reads the stored code at each call instead of keeping b, so a later change of the
  // stored code, by the page too, is seen through the hook at once.
  static void SetBoard(uint8_t b) {
    DrvLink().FieldbusBoardCode.store(b);
    DevHost().fieldbusBoardCode = [] { return DrvLink().FieldbusBoardCode.load(); };
  }
  F* Page(uint8_t view = 0) { return VC2Frame_field_bus(view); }
  void Create(uint8_t view = 0) {
    unit.PageCreate(view, host);
    ASSERT_NE(Page(view), nullptr);
    // Creating the page may already queue requests. They are taken off the link and forgotten
    // here, so the write counts in the tests start from zero.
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
  // 0x0018 is bits 3 and 4: bit 3 says a bus controls the drive, bit 4 picks CANopen over Modbus.
  // Hence entry 2 is selected.
  SetImg(0, 88, 0x0018);  // bus control, CANopen
  Create();
  EXPECT_EQ(Items(), (std::vector<UnicodeString>{L"Remote Input/OutPut", L"ModBus Remote Control",
                                                  L"CanOpen Remote Control"}));
  EXPECT_EQ(Page()->ComboBox_bus_control_type->ItemIndex(), 2);
  UiTest::SelectComboItem(Page()->ComboBox_bus_control_type, 0);
  // Choosing I/O clears bit 3 only: 0x0018 becomes 0x0010, and the bus picked by bit 4 is kept.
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
  // Without the I/O entry the list is one shorter, so index 1 is CANopen here, where it was 2
  // above. The choice sets bit 4 and leaves bit 3 clear: 0x0000 becomes 0x0010.
  UiTest::SelectComboItem(Page()->ComboBox_bus_control_type, 1);
  EXPECT_EQ(Img(0, 88), 0x0010);
  EXPECT_EQ(Writes().size(), 1u);
}

TEST_F(FieldBusPageTest, TheSameChoiceAgainWritesNothing) {
  SetImg(0, 88, 0x0008);  // Modbus
  Create();
  ASSERT_EQ(Page()->ComboBox_bus_control_type->ItemIndex(), 1);
  Page()->ComboBox_bus_control_type->ItemIndex = 1;
  // The handler is called directly with the index already in force. The flags word comes out as
  // 0x0008 again, so nothing may be sent.
  Page()->ComboBox_bus_control_typeChange(nullptr);
  EXPECT_TRUE(Writes().empty());
  EXPECT_TRUE(Page()->PageControl_filed_bus->Visible());
  EXPECT_EQ(Page()->PageControl_filed_bus->ActivePage(), Page()->TabSheet_ModBus);
}

TEST_F(FieldBusPageTest, AProfibusBoardOnASmallDriveCountsAsAbsent) {
  SetModel(0);
  SetBoard(2);
  SetControlSource(0);
  Create();
  EXPECT_EQ(Items(), (std::vector<UnicodeString>{L"Remote Input/OutPut"}));
  // The page does more than shorten its list: creating it also puts the link's board code back to
  // 0, so other readers of the code see no board either.
  EXPECT_EQ(DrvLink().FieldbusBoardCode.load(), 0);
}

// A drive that runs a bus the list would not offer: the page names it, as
// the monitor does, instead of "Remote Input/OutPut".
TEST_F(FieldBusPageTest, TheBusTheDriveRunsIsNamedEvenWhenItsBoardIsNotOffered) {
  SetModel(0);
  SetBoard(0);
  SetControlSource(1);
  Create();
  EXPECT_EQ(Items(), (std::vector<UnicodeString>{L"Remote Input/OutPut", L"ModBus Remote Control"}));
  // The source in force, 1, adds its own entry behind I/O and is selected, although board code 0
  // alone gives only the I/O entry.
  EXPECT_EQ(Page()->ComboBox_bus_control_type->ItemIndex(), 1);
}

TEST_F(FieldBusPageTest, OfflineEthernetIpSetsTheSourceAndBothBits) {
  SetImg(1, 88, 0);
  SetImg(1, 90, 0);
  // The control source per view is global state. It is cleared so that the 6 expected below can
  // only come from the choice.
  _VxCm._DrvAfeCm.ControlSource[1] = 0;
  Create(1);
  EXPECT_EQ(Items(1).size(), 7u);
  UiTest::SelectComboItem(Page(1)->ComboBox_bus_control_type, 6);
  // In the offline view the entry's index is the source number itself. Choosing 6 stores 6 at
  // offset 90, sets bits 3 and 6 of the flags word (8 + 64 = 0x48) and updates the global source,
  // all without a write to the drive.
  EXPECT_EQ(Img(1, 90), 6);
  EXPECT_EQ(Img(1, 88), (1u << 3) | (1u << 6));
  EXPECT_EQ(_VxCm._DrvAfeCm.ControlSource[1], 6);
  EXPECT_EQ(Page(1)->PageControl_filed_bus->ActivePage(), Page(1)->TabSheet_Profinet);
  // Ethernet-IP shares the Profinet sheet: the group's caption changes and the device name box is
  // hidden.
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
  // The 300 makes the whole address invalid, so the image keeps the 10 of the address before and
  // nothing is sent.
  EXPECT_EQ(_VC2.DriveImage[0][115], 10);
  EXPECT_TRUE(Writes().empty());
  // The parser skips the blanks of the mask and does not limit the octets: 333 comes back as it
  // is, which lets the caller see that it is above 255.
  EXPECT_EQ(ParseIpMaskText(L"  1. 22.333.  4"), (std::array<unsigned, 4>{1, 22, 333, 4}));
}

TEST_F(FieldBusPageTest, TheNameKeepsTwelveLowBytes) {
  Create();
  UiTest::TypeText(Page()->Edit_name, L"ABCDEFGHIJKLMN", false);
  // The edit limits the text itself; the store keeps twelve bytes whatever.
  Page()->Edit_name->Text = L"ABCDEFGHIJK\u0141MN";
  // The twelfth character, U+0141, keeps only its low byte, 0x41. The M and N behind it no longer
  // fit in the twelve bytes.
  EXPECT_EQ(std::memcmp(_VC2.DriveImage[0] + 1280, "ABCDEFGHIJK\x41", 12), 0);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(FieldBusPageTest, SaveWritesTheNameAndItTurnsRedForEightCycles) {
  Create();
  Page()->BitBtn_SalvaClick(nullptr);
  auto w = Writes();
  ASSERT_FALSE(w.empty());
  // The name has to be the first write, but others may follow, so the number of writes is left
  // open.
  EXPECT_EQ(w[0].offset, 1280u);
  EXPECT_EQ(w[0].length, 12);
  EXPECT_EQ(Page()->Edit_name->Font->Color, static_cast<TColor>(0x0606FF));
  // The colour is checked before each tick: the ninth check, after eight ticks, still finds red,
  // and the ninth tick brings black.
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
  // 10 + 20 ms make 30 ms since the last request, more than the 25 ms needed, so the object read
  // goes out now.
  Tick(unit, 20);
  EXPECT_TRUE(DrvIsQueued(CMD_READ_OBJECT));
  EXPECT_EQ(Page()->Cycle().Position(), 0u);  // the cycle starts over
  // The queue and the outstanding read are emptied, so that a block request left from the first
  // tick cannot satisfy the last check.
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
  // Nothing is checked after this; the repaint only has to run through with the selector group
  // hidden.
  form->Repaint();
  UiTest::ProcessMessagesFor(30);
}

TEST_F(FieldBusPageTest, SelectorModeGreysTheAddressesAndColoursTheSwitchReadings) {
  SetModel(0);
  SetImg(0, 88, 0x0000);  // addresses and bit rates from the selector switches
  Create();
  F* p = Page();
  uint8_t enA = 0, enB = 0;
  TColor colA = clBlack, colB = clBlack;
  EditRightsToStates2(static_cast<uint8_t>(_VxCm.EditRightsWord), enA, enB, colA, colB);
  // If the edit rights did not allow editing, the editors would stay disabled in memory mode as
  // well, and the checks after the switch would say nothing about the address mode.
  ASSERT_NE(enA, 0);
  const TColor grey = static_cast<TColor>(0x808080);
  // In selector mode all four editors turn grey, but only the Modbus and CANopen ones are disabled
  // as well. The station alias and the Profibus address can still be edited.
  struct Case {
    MemoUpDwx<uint16_t>* memo;
    bool enabled;
  } selector[] = {{p->Memo_mdb_addr, false}, {p->Memo_can_node, false}, {p->Memo_station_alias, true},
                  {p->Memo_profibus_addr, true}};
  for (const Case& c : selector) {
    EXPECT_EQ(c.memo->Memo->Font->Color, grey);
    EXPECT_EQ(c.memo->Memo->GetEnabled(), c.enabled);
  }
  for (TPanel* panel : {p->Panel_mdb_addr_selector, p->Panel_mdb_bit_rate_selector_dat, p->Panel_can_addr_selector_dat,
                        p->Panel_ecat_addr_selector})
    EXPECT_EQ(panel->Font->Color, colB);
  EXPECT_FALSE(p->ComboBox_modbus_bit_rate->Enabled());
  // Bold type marks the group whose values are in force; it moves from the selector group to the
  // memory group with the mode.
  EXPECT_TRUE(p->GroupBox_mdb_selettore->Font->Style().count(fsBold) != 0);

  // From memory: the editors follow the edit rights again, the switch
  // readings turn grey.
  UiTest::SelectComboItem(p->ComboBox_mode_addr_bit_rate, 1);
  for (const Case& c : selector) {
    EXPECT_NE(c.memo->Memo->Font->Color, grey);
    EXPECT_TRUE(c.memo->Memo->GetEnabled());
  }
  for (TPanel* panel : {p->Panel_mdb_addr_selector, p->Panel_can_bit_rate_selector_dat}) EXPECT_EQ(panel->Font->Color, grey);
  EXPECT_TRUE(p->ComboBox_modbus_bit_rate->Enabled());
  EXPECT_FALSE(p->GroupBox_mdb_selettore->Font->Style().count(fsBold) != 0);
  EXPECT_TRUE(p->GroupBox_mdb_memoria->Font->Style().count(fsBold) != 0);
}

// The identity block as the drive's Profinet interface reports it.
std::vector<uint8_t> IdentityBlock(const char* name) {
  // The address lies last octet first in bytes 0 to 3, the name starts at byte 16. A name of 32
  // characters ends right where the row of T begins (16 + 32 = 48), so a reader that looks for a
  // terminating zero would take the T's into the name.
  std::vector<uint8_t> b(kPnIdentityBytes, 0);
  const uint8_t ip[4] = {10, 0, 168, 192};  // 192.168.0.10
  std::memcpy(b.data(), ip, 4);
  std::memcpy(b.data() + 16, name, std::min<std::size_t>(std::strlen(name), kPnStationNameBytes));
  std::memset(b.data() + 48, 'T', 25);  // device type right behind the name
  return b;
}

// Hands a reply straight to the object read handler, without the link. Bytes 2 and 3 are set after
// MsgPutHeader so that they hold the data length, low byte first: 128 bytes give 0x80, 0x00.
void AnswerObjectRead(const std::vector<uint8_t>& data) {
  std::vector<uint8_t> reply(4, 0);
  MsgPutHeader(reply.data(), static_cast<uint16_t>(4 + data.size()), CMD_READ_OBJECT, Settings.DeviceType);
  reply[2] = static_cast<uint8_t>(data.size());
  reply[3] = static_cast<uint8_t>(data.size() >> 8);
  reply.insert(reply.end(), data.begin(), data.end());
  DrvOnReadObject(reply.data(), static_cast<uint32_t>(reply.size()));
}

// Adds the object read traffic to the page fixture: the helpers tick the page, look at what it
// asked for and decide whether the read stays out for an answer.
class FieldBusIdentityTest : public FieldBusPageTest {
 protected:
  // Object reads the page queued: (key, length).
  std::vector<std::pair<uint16_t, uint16_t>> ObjectReads() {
    std::vector<std::pair<uint16_t, uint16_t>> out;
    // Pump() takes the requests off the link, so each call gives only those queued since the last
    // one. Key and length are low byte first, at bytes 4 and 7 of the request.
    for (const FakeRequest& r : link->Pump())
      if (r.command == CMD_READ_OBJECT) out.push_back({byteorder::Le16(&r.bytes[4]), byteorder::Le16(&r.bytes[7])});
    return out;
  }
  // One request cycle (selector word, name, identity), answering nothing.
  std::vector<std::pair<uint16_t, uint16_t>> Cycle() {
    std::vector<std::pair<uint16_t, uint16_t>> all;
    for (int i = 0; i < 3; ++i) {
      Tick(unit, 30);
      for (auto r : ObjectReads()) all.push_back(r);
      // The read is dropped unanswered, so the next step of the cycle does not find one still out.
      DrvForgetObjectRead();
    }
    return all;
  }
  // Ticks until the identity block's read is the one out (true), answering
  // no other object read.
  bool IdentityReadOut() {
    // Six ticks are two full cycles of three steps, so the identity step comes up wherever the
    // cycle stands at the start.
    for (int i = 0; i < 6; ++i) {
      Tick(unit, 30);
      const auto reads = ObjectReads();
      // Returns without forgetting the read: it has to be still out when AnswerObjectRead delivers
      // the block.
      if (!reads.empty() && reads.back() == std::make_pair<uint16_t, uint16_t>(0x20F, 128)) return true;
      DrvForgetObjectRead();
    }
    return false;
  }
};

TEST_F(FieldBusIdentityTest, WithoutAKeyTheDriveKnowsTheBlockIsNeverAskedFor) {
  SetControlSource(4);
  Create();
  for (int i = 0; i < 3; ++i)
    for (auto r : Cycle()) EXPECT_NE(r.second, kPnIdentityBytes);
  // Dashes mean that the block cannot be read at all; with a known key the field is empty until
  // the first answer.
  EXPECT_EQ(Page()->Panel_StationName_dat->Caption(), L"-----");
  EXPECT_EQ(Page()->Panel_IpAddr->Caption(), L"-----");
}

TEST_F(FieldBusIdentityTest, AMakersKeyReadsTheBlockAndTheLiveNameAndAddressShow) {
  std::string error;
  uint32_t rows = 0;
  // The user row gives the identity block the key 0x20F. The dictionary is selected again
  // afterwards so that the page finds the row.
  ASSERT_TRUE(DevApplyUserTables({{"dict/pn.dict", SimPnIdentityMakersRow(0x20F)}}, error, rows)) << error;
  DevSelectVc2Dictionary();
  SetControlSource(6);
  Create();
  EXPECT_EQ(Page()->Panel_StationName_dat->Caption(), L"");  // nothing received yet
  // The drive answers: a 32-character name, no terminating zero.
  ASSERT_TRUE(IdentityReadOut());
  AnswerObjectRead(IdentityBlock("abcdefghijklmnopqrstuvwxyz012345"));
  Tick(unit, 10);
  EXPECT_EQ(Page()->Panel_StationName_dat->Caption(), L"abcdefghijklmnopqrstuvwxyz012345");
  // Each octet is padded with blanks to three places, so 0 and 10 show as "  0" and " 10".
  EXPECT_EQ(Page()->Panel_IpAddr->Caption(), L"192.168.  0. 10");
  // A block of another length changes nothing.
  ASSERT_TRUE(IdentityReadOut());
  std::vector<uint8_t> shorter = IdentityBlock("other");
  // One byte less than the 128 asked for. The name "other" must not appear, even though it lies
  // complete within the 127 bytes.
  shorter.resize(127);
  AnswerObjectRead(shorter);
  Tick(unit, 10);
  EXPECT_EQ(Page()->Panel_StationName_dat->Caption(), L"abcdefghijklmnopqrstuvwxyz012345");
  // The user tables are global, so the row is removed and the dictionary selected anew, or later
  // tests would know the key too.
  DevResetUserTables();
  DevSelectVc2Dictionary();
}

TEST_F(FieldBusPageTest, SavedNameRenamesTheDiscoveredDriveItIsConnectedTo) {
  // Static, because the hooks below are lambdas without captures and can reach only such
  // variables.
  static std::vector<UnicodeString> combo;
  static int comboIndex;
  // Only the first case fulfils every condition. The others each break one: index 2 is past the
  // two drives (0 and 1), a fixed IP address is set, or the device type is another.
  struct Case {
    uint8_t deviceType;
    bool fixedIp;
    int index;
    bool renamed;
  } cases[] = {{2, false, 1, true}, {2, false, 2, false}, {2, true, 1, false}, {1, false, 1, false}};
  for (const Case& c : cases) {
    Settings.DeviceType = c.deviceType;
    Settings.EthFixedIp = c.fixedIp ? 1 : 0;
    {
      // The lock is held only while the list is filled. The inner block releases it before the
      // page code runs, which may need the list itself.
      std::lock_guard<std::mutex> lk(NetStateLock());
      EthState().DiscoveredCount.store(2);
      for (int i = 0; i < 2; ++i) {
        // Each case starts from fresh entries, so the name given in the first case is gone before
        // the second. The zeroed entry also ends the copied name, which comes without its
        // terminator.
        EthState().DriveList[i] = DriveListEntry{};
        std::memcpy(EthState().DriveList[i].Name, i == 0 ? "FIRST" : "SECOND", i == 0 ? 5 : 6);
      }
    }
    combo.clear();
    comboIndex = c.index;
    NetHooks().driveComboIndex = [] { return comboIndex; };
    NetHooks().fillDriveCombo = [](const std::vector<UnicodeString>& items, int) { combo = items; };
    Create();
    Page()->Edit_name->Text = L"RENAMED";
    Page()->BitBtn_SalvaClick(nullptr);
    const auto drives = NetDiscoveredDrives();
    // Seven bytes are compared: all of RENAMED, or SECOND with its terminating zero.
    EXPECT_EQ(std::string(drives[1].Name, 7), c.renamed ? "RENAMED" : std::string("SECOND\0", 7)) << c.index;
    EXPECT_EQ(std::string(drives[0].Name, 5), "FIRST");
    // The combo is filled again only after a rename. Its numbers start at 1, so the drive at index
    // 1 appears as 02.
    if (c.renamed)
      EXPECT_EQ(combo, (std::vector<UnicodeString>{L"01-FIRST", L"02-RENAMED"}));
    else
      EXPECT_TRUE(combo.empty());
    unit.PageDestroy(0);
  }
  // The hooks point at this test's variables and are put back to empty ones, and the two made-up
  // drives are removed from the shared list.
  NetHooks() = NetUiHooks{};
  NetClearDiscoveredDrives();
}

}  // namespace
