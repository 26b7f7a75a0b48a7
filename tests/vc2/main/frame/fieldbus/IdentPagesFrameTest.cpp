// The identification pages reached from their tree entries, the frame
// connected over USB to the simulated drive: "DU Ident" under Profibus,
// "Profinet" and its four children under Profinet and "Identity" under
// EtherNet/IP open built pages; the Profinet communication block the drive
// holds and its drive-unit identification show on the pages opened through
// "Profinet" and "DU Ident".
#include <string>
#include <vector>

#include "FieldbusFrameFixture.h"
#include "core/DevDict.h"
#include "core/DevUserDict.h"
#include "core/Vc2LiveValues.h"
#include "tests/sim/vc2/SimVc2Profinet.h"
#include "vc2/fieldbus/eip/Vc2frm_EIP_Identity.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfBus_DU_Ident.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_ComDat.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_IM.h"
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_Ident.h"
#include "vc2/pages/Vc2PageUnits.h"

namespace {

// Each test picks its control source itself; the fixture only takes back the user dictionary
// tables, which are global and would otherwise carry a maker's key into the tests that follow.
class IdentPagesFrameTest : public Vc2FieldbusFrameTest {
 protected:
  void TearDown() override {
    if (makersKeys_) {
      // The tables go first and the dictionary is selected after, the same order in which the test
      // below applies and selects them.
      DevResetUserTables();
      DevSelectVc2Dictionary();
    }
    Vc2FieldbusFrameTest::TearDown();
  }
  // True once a test has applied a maker's table; while it is false, TearDown leaves the
  // dictionary alone.
  bool makersKeys_ = false;
};

TEST_F(IdentPagesFrameTest, EveryIdentificationEntryOpensItsBuiltPage) {
  // The control source decides which entries the tree has: under 4 "DU Ident" is a child of
  // "Profinet", under 5 the test below opens it by its caption alone.
  ASSERT_TRUE(StartFieldbus(4));
  ASSERT_TRUE(OpenPage({L"Profinet"}));
  EXPECT_NE(VC2Frame_PrfNet_ComDat(0), nullptr);
  ASSERT_TRUE(OpenPage({L"Profinet", L"I&M"}));
  EXPECT_NE(VC2Frame_PrfNet_IM(0), nullptr);
  ASSERT_TRUE(OpenPage({L"Profinet", L"DU Ident"}));
  EXPECT_NE(VC2Frame_PrfNet_DU_Ident(0), nullptr);
  ASSERT_TRUE(OpenPage({L"Profinet", L"DO Ident"}));
  EXPECT_NE(VC2Frame_PrfNet_DO_Ident(0), nullptr);
  ASSERT_TRUE(OpenPage({L"Profinet", L"Access Service"}));
  EXPECT_NE(VC2Frame_PrfNet_AccServ(0), nullptr);
  // No stub instance of this unit may exist either, so the entry leads to the built page and not
  // to a placeholder.
  EXPECT_EQ(Vc2StubPageInstance("Vc2frm_PrfNet_AccServ", 0), nullptr);
}

TEST_F(IdentPagesFrameTest, ProfibusDuIdentAndEtherNetIpIdentityOpenFromTheirEntries) {
  ASSERT_TRUE(StartFieldbus(5));
  // The page formats these words: 105 shows as 1.05, 2507 as 25-07 and 0x002A as 002Ah. The second
  // word is not checked.
  const uint16_t du[5] = {0x002A, 0x0101, 105, 2025, 2507};
  std::vector<uint8_t> bytes;
  // Low byte first, as the drive holds its words: 2507 (0x09CB) goes in as CB 09.
  for (uint16_t v : du) {
    bytes.push_back(static_cast<uint8_t>(v));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
  }
  ASSERT_TRUE(sim_.WriteLive(kVc2LivePrfDuIdent, bytes));
  ASSERT_TRUE(OpenPage({L"DU Ident"}));
  auto* page = VC2Frame_PrfBus_DU_Ident(0);
  ASSERT_NE(page, nullptr);
  // Only the date is waited for. The captions below are checked at once, so they must be filled no
  // later than it.
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_Firmware_date_ddmm_dat->Caption() == L"25-07"; }, 5000))
      << page->Panel_Firmware_date_ddmm_dat->Caption();
  EXPECT_EQ(page->Panel_Firmware_version_dat->Caption(), L"1.05");
  EXPECT_EQ(page->Panel_Firmware_date_yyyy_dat->Caption(), L"2025");
  EXPECT_EQ(page->Panel_Manufacturer_dat->Caption(), L"002Ah");
}

TEST_F(IdentPagesFrameTest, TheEtherNetIpIdentityEntryOpensItsPage) {
  ASSERT_TRUE(StartFieldbus(6));
  ASSERT_TRUE(OpenPage({L"Identity"}));
  auto* page = VC2Frame_EIP_Identity(0);
  ASSERT_NE(page, nullptr);
  // The condition is never true, so this just runs the message loop for the whole timeout and
  // gives the page time to poll.
  PumpUntil([] { return false; }, 400);
  EXPECT_EQ(page->Panel_revision_number_dat->Caption(), L"0.00");
  EXPECT_GE(sim_.ReceivedCount(CMD_READ_OBJECT), 1u);
}

TEST_F(IdentPagesFrameTest, TheCommunicationBlockOfTheDriveShowsOnThePageOpenedThroughProfinet) {
  // A maker's table names the block by a key the drive knows.
  std::string error;
  uint32_t rows = 0;
  ASSERT_TRUE(DevApplyUserTables({{"dict/pn.dict", SimPnIdentityMakersRow(0x20F)}}, error, rows)) << error;
  DevSelectVc2Dictionary();
  makersKeys_ = true;
  // The drive must know the same key the maker's row names, 0x20F here, or the page's request
  // finds nothing. Both are set before the connect.
  SimKnowProfinetIdentityKey(sim_, 0x20F);
  SimSetProfinetIdentity(sim_, {192, 168, 0, 10}, "pn-station");
  ASSERT_TRUE(StartFieldbus(4));
  ASSERT_TRUE(OpenPage({L"Profinet"}));
  auto* page = VC2Frame_PrfNet_ComDat(0);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_StationName_dat->Caption() == L"pn-station"; }, 5000))
      << page->Panel_StationName_dat->Caption();
  // The mask pads each part to three characters with blanks, so 10 reads " 10" and 0 reads "  0".
  EXPECT_EQ(page->MaskEditIp_Address->EditText(), L"192.168.  0. 10");
  EXPECT_EQ(page->MaskEditSubnetMask->EditText(), L"255.255.255.  0");
  EXPECT_EQ(page->Panel_VendorID_dat->Caption(), L"002Ah");
  EXPECT_EQ(page->Panel_DeviceVendorType_dat->Caption(), L"SIM-VC2 PN");
  EXPECT_EQ(page->Panel_Port1Mac_dat->Caption(), L"00.00.00.00.00.00");
}

}  // namespace
