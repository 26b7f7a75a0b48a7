// The AFE's Profinet communication data page, opened from the root node of
// the Profinet list of the AFE frame's tree (ControlSource 4): the station
// record read as one object of 128 bytes (key 20Fh, extra table) more than
// 50 ms apart, every field shown from its place, the order id cut at 16
// characters, a reply of another length changing nothing, the addresses
// shown but not editable, and the offline view's placeholders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "afe/fieldbus/profi/Afefrm_PrfNet_ComDat.h"
#include "afe/tree/AfePageTree.h"
#include "core/AfeLiveValues.h"
#include "core/ByteOrder.h"
#include "core/Settings.h"
#include "links/msg/PnIdentity.h"
#include "platform/ui/UiTest.h"
#include "tests/afe/pages/AfePageFixture.h"

namespace {

// Builds a record in which each field can be told from its neighbours. It starts as zeros, so a
// text shorter than its field, such as "SN-7", ends at a zero byte.
std::vector<uint8_t> StationRecord() {
  std::vector<uint8_t> b(kPnIdentityBytes, 0);
  // IP address, subnet mask and gateway, four bytes each with the last octet first: 0A 00 A8 C0 is
  // 192.168.0.10.
  const uint8_t addresses[12] = {0x0A, 0x00, 0xA8, 0xC0, 0x00, 0xFF, 0xFF, 0xFF, 0xFE, 0x00, 0xA8, 0xC0};
  std::memcpy(b.data(), addresses, 12);
  byteorder::PutLe16(b.data() + kPnAtVendorId, 0x002A);
  byteorder::PutLe16(b.data() + kPnAtDeviceId, 0x0301);
  std::memset(b.data() + kPnAtStationName, 'n', 32);  // no terminating zero
  std::memcpy(b.data() + kPnAtDeviceType, "AFE PN", 6);
  std::memcpy(b.data() + kPnAtSerialNumber, "SN-7", 4);
  // Twenty letters, so the cut after 16 characters shows as a text ending in "P".
  std::memcpy(b.data() + kPnAtOrderId, "ABCDEFGHIJKLMNOPQRST", 20);
  const uint8_t mac[6] = {0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F};
  std::memcpy(b.data() + kPnAtMacs, mac, 6);
  // Twelve consecutive values: port 1 gets A0h to A5h and port 2 gets A6h to ABh, so swapped or
  // shifted addresses would be noticed.
  for (int i = 0; i < 12; ++i) b[kPnAtMacs + 6 + i] = static_cast<uint8_t>(0xA0 + i);
  return b;
}

class AfePrfNetComDatPageTest : public AfePageTest {
 protected:
  PageUnit& unit = Afefrm_PrfNet_ComDat::Unit();
  void SetUp() override {
    AfePageTest::SetUp();
    link->AnswerObjects = true;
    // Language 1 is the one in which the row captions read "Station name" and "IP address", as
    // checked below.
    Settings.UiLanguage = 1;
    Bus(4);
  }
  TAfeFrame_PrfNet_ComDat* OpenComDat() {
    OpenPage(AfeProfinetNode(), unit);
    return AfeFrame_PrfNet_ComDat(0);
  }
  // Changes only what the simulated drive holds. The page can learn of it through a read and its
  // reply.
  void SetStation(const std::vector<uint8_t>& b) {
    link->SetDrive(kPlaceLive + kAfeLiveNetStation, b.data(), static_cast<uint32_t>(b.size()));
  }
  // Advances in steps of 10 ms and pumps the link after each one, so that a request is handled
  // before the next tick. A time that is no multiple of 10 is rounded up: 95 gives ten ticks.
  void Run(uint32_t ms) {
    for (uint32_t t = 0; t < ms; t += 10) {
      Tick(unit, 10);
      link->Pump();
    }
  }
};

TEST_F(AfePrfNetComDatPageTest, TheStationRecordShowsEveryFieldFromItsPlace) {
  TAfeFrame_PrfNet_ComDat* p = OpenComDat();
  ASSERT_NE(p, nullptr);
  // The record is set only after the page was opened, so the values checked below must have come
  // with a reply.
  SetStation(StationRecord());
  Run(100);
  ASSERT_FALSE(link->ObjectReads().empty());
  const FakeRequest r = link->ObjectReads().front();
  // Low bytes come first: 0F 02 is key 20Fh, the 00 after it the sub-index, and 80 00 the length
  // 128.
  EXPECT_EQ(r.bytes, (std::vector<uint8_t>{0x09, 0x7C, 0x00, 0x00, 0x0F, 0x02, 0x00, 0x80, 0x00}));
  EXPECT_EQ(r.key, 0x20F);
  EXPECT_EQ(r.mode, 0);
  EXPECT_EQ(r.length, kPnIdentityBytes);
  EXPECT_EQ(p->Panel_VendorID_dat->Caption(), L"002Ah");
  EXPECT_EQ(p->Panel_DeviceID_dat->Caption(), L"0301h");
  EXPECT_EQ(p->Panel_StationName_dat->Caption(), UnicodeString(std::wstring(32, L'n').c_str()));
  EXPECT_EQ(p->Panel_DeviceVendorType_dat->Caption(), L"AFE PN");
  EXPECT_EQ(p->Panel_Serialnumber_dat->Caption(), L"SN-7");
  EXPECT_EQ(p->Panel_OrderId_dat->Caption(), L"ABCDEFGHIJKLMNOP");
  EXPECT_EQ(p->Panel_InterfaceMac_dat->Caption(), L"00.1B.2C.3D.4E.5F");
  EXPECT_EQ(p->Panel_Port1Mac_dat->Caption(), L"A0.A1.A2.A3.A4.A5");
  EXPECT_EQ(p->Panel_Port2Mac_dat->Caption(), L"A6.A7.A8.A9.AA.AB");
  // Each octet fills three places and is padded with blanks on the left, so the comparison
  // includes the blanks.
  EXPECT_EQ(p->MaskEditIp_Address->EditText(), L"192.168.  0. 10");
  EXPECT_EQ(p->MaskEditSubnetMask->EditText(), L"255.255.255.  0");
  EXPECT_EQ(p->MaskEditGateway->EditText(), L"192.168.  0.254");
  // The rows are the dictionary's names in the UI language.
  EXPECT_EQ(p->Panel_StationName->Caption(), L"Station name");
  EXPECT_EQ(p->Panel_IPAddress->Caption(), L"IP address");
  EXPECT_EQ(p->Panel_InterfaceMac->Caption(), L"Mac Interface");
  // The addresses only show.
  UiTest::TypeText(p->MaskEditIp_Address, L"10.1.1.1");
  // Typing leaves the text as it was, and the check after it shows that nothing was sent to the
  // drive either.
  EXPECT_EQ(p->MaskEditIp_Address->EditText(), L"192.168.  0. 10");
  link->Pump();
  EXPECT_TRUE(link->Writes().empty());
}

TEST_F(AfePrfNetComDatPageTest, TheRecordIsReadMoreThanFiftyMillisecondsApartAndAWrongLengthChangesNothing) {
  TAfeFrame_PrfNet_ComDat* p = OpenComDat();
  ASSERT_NE(p, nullptr);
  std::vector<uint8_t> b = StationRecord();
  SetStation(b);
  std::vector<uint32_t> at;
  // Sixty ticks cover 600 ms. As the clock moves in steps of 10 ms, reads more than 50 ms apart
  // are at least 60 ms apart, which still leaves room for the five required below.
  for (int i = 0; i < 60; ++i) {
    Tick(unit, 10);
    for (const FakeRequest& r : link->Pump())
      if (r.command == CMD_READ_OBJECT) at.push_back(clock->Now());
  }
  ASSERT_GE(at.size(), 5u);
  for (std::size_t i = 1; i < at.size(); ++i) EXPECT_GT(at[i] - at[i - 1], 50u);
  ASSERT_EQ(p->Panel_Port2Mac_dat->Caption(), L"A6.A7.A8.A9.AA.AB");
  // The interface and port 1 addresses take 6 bytes each, so offset 12 is the first byte of the
  // port 2 address, A6h until now.
  b[kPnAtMacs + 12] = 0x01;
  SetStation(b);
  // One byte short of the 128 requested. The new 01h must not appear until full replies are back,
  // and then without the page being opened again.
  link->ObjectReplyLength = 127;
  Run(200);
  EXPECT_EQ(p->Panel_Port2Mac_dat->Caption(), L"A6.A7.A8.A9.AA.AB");
  link->ObjectReplyLength = -1;
  Run(200);
  EXPECT_EQ(p->Panel_Port2Mac_dat->Caption(), L"01.A7.A8.A9.AA.AB");
}

// The shown copy keeps the last record: opened again, the page shows it
// before any reply.
TEST_F(AfePrfNetComDatPageTest, ThePageShowsTheLastRecordAtOnceWhenOpenedAgain) {
  ASSERT_NE(OpenComDat(), nullptr);
  SetStation(StationRecord());
  Run(100);
  // Opening another page takes this one away. Replies are then switched off, so what the reopened
  // page shows can only be the copy kept from the first visit.
  Open(AfeInputFilterNode());
  link->AnswerObjects = false;
  TAfeFrame_PrfNet_ComDat* p = OpenComDat();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Panel_Serialnumber_dat->Caption(), L"SN-7");
  EXPECT_EQ(p->MaskEditIp_Address->EditText(), L"192.168.  0. 10");
}

TEST_F(AfePrfNetComDatPageTest, TheOfflineViewShowsPlaceholdersAndSendsNothing) {
  // The live copy is given a complete record on purpose: the placeholders below then prove that
  // view 1 does not show it, and not merely that there was nothing to show.
  std::memcpy(_AFE.Live.Bytes + kAfeLiveNetStation, StationRecord().data(), kPnIdentityBytes);
  unit.PageCreate(1, AfeFrameMain->ScrollBox_Menu);
  TAfeFrame_PrfNet_ComDat* p = AfeFrame_PrfNet_ComDat(1);
  ASSERT_NE(p, nullptr);
  link->Clear();
  for (TPanel* v : {p->Panel_VendorID_dat, p->Panel_DeviceID_dat, p->Panel_StationName_dat,
                    p->Panel_DeviceVendorType_dat, p->Panel_Serialnumber_dat, p->Panel_OrderId_dat})
    EXPECT_EQ(v->Caption(), L"-----");
  for (TPanel* v : {p->Panel_InterfaceMac_dat, p->Panel_Port1Mac_dat, p->Panel_Port2Mac_dat})
    EXPECT_EQ(v->Caption(), L"00.00.00.00.00.00");
  for (TMaskEdit* e : {p->MaskEditIp_Address, p->MaskEditSubnetMask, p->MaskEditGateway})
    EXPECT_EQ(e->EditText(), L"  0.  0.  0.  0");
  EXPECT_FALSE(p->Timer_com->Enabled());
  link->Pump();
  EXPECT_TRUE(link->Requests().empty());
  // This view was created directly and not through the tree, so the test destroys it itself.
  unit.PageDestroy(1);
}

}  // namespace
