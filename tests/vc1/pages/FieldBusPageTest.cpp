// "Bus di Campo" of the VC1 line: a live bus-type change writes 110, reads
// the whole image again in chunks and waits in the queue's window; the
// stored type does nothing; the offline view changes only its image and
// shows no selector; the selector byte of result block 7, asked for every
// 100 ms while the queue is short.
#include "Vc1PageFixture.h"
#include "links/msg/LinkMessage.h"
#include "vc1/pages/Vc1PageFrameHooks.h"

using namespace vc1pagetest;

namespace {

// Creates the page for a view, works its combo boxes or lets its timer run, and checks the image,
// the requests on the simulated link and two counters fed by replaced hooks. Create comes first,
// after any image or selector values the page should start with; Pump and Clear then remove the
// requests of the page's own start, so that those counted belong to the action under test. Hooks,
// counters and images are global, so SetUp prepares them anew and TearDown puts the hooks back.
enum : uint32_t { kOffFlags = 108, kOffType = 110 };

int g_waits = 0;
int g_rebuilds = 0;

class FieldBusPage : public Vc1PageTest {
 protected:
  Vc1PageUnit& unit = VC1Frm_field_bus::Unit();
  TVC1Frame_field_bus* Page(uint8_t view = 0) { return VC1Frame_field_bus(view); }
  decltype(g_Vc1PageWaitSendQueue) savedWait_ = nullptr;
  Vc1PageFrameHooks savedHooks_{};

  void SetUp() override {
    Vc1PageTest::SetUp();
    g_waits = g_rebuilds = 0;
    savedWait_ = g_Vc1PageWaitSendQueue;
    savedHooks_ = g_Vc1PageFrame;
    g_Vc1PageWaitSendQueue = [](uint16_t n) {
      // Counts only waits called with 1; any other argument leaves the counter at 0 and the test
      // that expects a wait fails.
      g_waits += n == 1;
      return true;
    };
    g_Vc1PageFrame.BusControlTypeChanged = [](uint8_t) { ++g_rebuilds; };
    // Bit 0 set means bit rates from memory, which leaves the memory controls usable; choosing
    // item 0 of the mode box clears it.
    SetImg(0, kOffFlags, 0x0001);
    SetImg(1, kOffFlags, 0x0001);
    link->LoadDriveFromImage0();
  }
  void TearDown() override {
    g_Vc1PageWaitSendQueue = savedWait_;
    g_Vc1PageFrame = savedHooks_;
    Vc1PageTest::TearDown();
  }
  void Create(uint8_t view = 0) {
    unit.PageCreate(view, host);
    ASSERT_NE(Page(view), nullptr);
    Editable(unit);
  }
  // The result block is part of the state guarded by ImageLock, so the byte is changed under the
  // lock, as the identity flags are elsewhere.
  static void SetSelector(uint8_t b) {
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    _VC1.Link.Results.Block7 = b;
  }
};

TEST_F(FieldBusPage, ALiveBusTypeChangeWritesItReadsTheWholeImageAndWaits) {
  Create();
  TVC1Frame_field_bus* p = Page();
  EXPECT_TRUE(p->PageControl_filed_bus->Visible());
  EXPECT_EQ(p->PageControl_filed_bus->ActivePage, p->TabSheet_ModBus);
  // Empties the queue before clearing the record, so that no request from the page's start turns
  // up ahead of the bus-type write.
  link->Pump();
  link->Clear();
  UiTest::SelectComboItem(p->ComboBox_bus_control_type, 2);
  EXPECT_EQ(Img(0, kOffType), 2);
  EXPECT_EQ(p->PageControl_filed_bus->ActivePage, p->TabSheet_CanOpen);
  EXPECT_EQ(g_rebuilds, 1) << "the tree exchanges its control subtree";
  EXPECT_EQ(g_waits, 1) << "the user waits in the queue's window";
  // Drained as the link does: the write first, then the image in chunks.
  for (int i = 0; i < 20; ++i) link->Pump();
  const auto& all = link->Requests();
  ASSERT_FALSE(all.empty());
  // The link may send the value as a variable or as a block; what matters is that it comes first
  // and carries type 2 to its place.
  EXPECT_TRUE(all[0].command == CMD_WRITE_VAR || all[0].command == CMD_WRITE_BLOCK);
  EXPECT_EQ(all[0].place, kOffType);
  EXPECT_EQ(all[0].value, 2u);
  // Follows the chunks: each must start where the last one ended, without gap or overlap. 2412
  // bytes in chunks of at most 251 need ten, since nine cover just 2259.
  uint32_t next = 0;
  for (const Vc1FakeRequest& r : link->BlockReads()) {
    EXPECT_EQ(r.offset, next);
    EXPECT_LE(r.length, 251u);
    next += r.length;
  }
  EXPECT_EQ(next, 2412u);
  EXPECT_EQ(link->BlockReads().size(), 10u);
}

TEST_F(FieldBusPage, TheStoredTypeDoesNothingAndTypeZeroHidesTheBus) {
  Create();
  TVC1Frame_field_bus* p = Page();
  link->Pump();
  link->Clear();
  // Type 1 is already stored, so choosing it again must cause no write, no image read, no rebuild
  // and no wait.
  UiTest::SelectComboItem(p->ComboBox_bus_control_type, 1);
  link->Pump();
  EXPECT_TRUE(link->Requests().empty());
  EXPECT_EQ(g_rebuilds + g_waits, 0);
  UiTest::SelectComboItem(p->ComboBox_bus_control_type, 0);
  EXPECT_FALSE(p->PageControl_filed_bus->Visible());
  EXPECT_FALSE(p->Panel_mode_addr_bit_rate->Visible());
}

TEST_F(FieldBusPage, OfflineTheSelectorReadsDashesNoTimerRunsAndNothingIsSent) {
  // A valid selector byte is present on purpose: the dashes then come from the offline view, not
  // from missing data.
  SetSelector(0x35);
  Create(1);
  TVC1Frame_field_bus* p = Page(1);
  for (TPanel* d : {p->Panel_mdb_addr_selector_dat, p->Panel_can_addr_selector_dat, p->Panel_mdb_bit_rate_selector_dat,
                    p->Panel_can_bit_rate_selector_dat})
    EXPECT_EQ(d->Caption(), L"---");
  EXPECT_FALSE(p->Timer_com->Enabled());
  _VxCm.CurrentViewIndex = 1;
  link->Clear();
  UiTest::SelectComboItem(p->ComboBox_bus_control_type, 2);
  EXPECT_EQ(Img(1, kOffType), 2);
  EXPECT_EQ(Img(0, kOffType), 1);
  link->Pump();
  EXPECT_TRUE(link->Requests().empty());
  EXPECT_EQ(g_waits, 0);
  EXPECT_EQ(g_rebuilds, 1) << "the offline tree follows";
}

TEST_F(FieldBusPage, TheSelectorByteShowsAddressAndBitRatesAndIsAskedForEvery100Ms) {
  Create();
  TVC1Frame_field_bus* p = Page();
  EXPECT_TRUE(p->Timer_com->Enabled());
  link->Pump();
  link->Clear();
  SetSelector(0x35);  // bits 4..5 = 3, address 5
  Tick(unit);
  EXPECT_EQ(p->Panel_mdb_addr_selector_dat->Caption(), L"5");
  EXPECT_EQ(p->Panel_can_addr_selector_dat->Caption(), L"5");
  // The same code 3 means a different rate on each bus: 57600 for Modbus, 1000 for CANopen.
  EXPECT_EQ(p->Panel_mdb_bit_rate_selector_dat->Caption(), L"57600");
  EXPECT_EQ(p->Panel_can_bit_rate_selector_dat->Caption(), L"1000");
  // One second at 100 ms allows ten requests at most; eight are enough, which leaves room for
  // timer delays.
  Run(unit, 1000);
  const std::size_t asked = link->Of(CMD_REQ_BLOCK).size();
  EXPECT_GE(asked, 8u);
  EXPECT_LE(asked, 10u);
  // With ten requests waiting, none is added.
  link->Clear();
  // The filler asks for block 1, so a request for block 7 can still be told apart by its third
  // byte. The 150 ms tick is longer than one interval, so the timer had its chance to ask.
  for (int i = 0; i < 10; ++i) Vc1RequestBlock(1);
  Tick(unit, 150);
  link->Pump();
  std::size_t sevens = 0;
  for (const Vc1FakeRequest& r : link->Of(CMD_REQ_BLOCK)) sevens += r.bytes.size() > 2 && r.bytes[2] == 7;
  EXPECT_EQ(sevens, 0u);
}

TEST_F(FieldBusPage, FromTheSelectorTheMemoryControlsAreGreyAndTheSelectorGroupGreen) {
  SetImg(0, kOffFlags, 0x0001);
  Create();
  TVC1Frame_field_bus* p = Page();
  EXPECT_TRUE(p->ComboBox_modbus_bit_rate->Enabled());
  UiTest::SelectComboItem(p->ComboBox_mode_addr_bit_rate, 0);
  EXPECT_EQ(Img(0, kOffFlags), 0x0000);
  EXPECT_FALSE(p->ComboBox_modbus_bit_rate->Enabled());
  EXPECT_FALSE(p->ComboBox_canopen_bit_rate->Enabled());
  // Colours are written blue, green, red from the high byte down: 0x008000 is green, and 0x808080
  // below is grey.
  EXPECT_EQ(p->GroupBox_mdb_selettore->Font->Color, static_cast<TColor>(0x008000));
  EXPECT_EQ(p->GroupBox_mdb_selettore->Font->Style(), TFontStyles() << fsBold);
  EXPECT_EQ(p->GroupBox_mdb_memoria->Font->Color, static_cast<TColor>(0x808080));
}

}  // namespace
