// The AFE identification pages of Profibus (ControlSource 5) and Profinet
// (4), each opened from its tree node: the PROFIdrive values in their
// formats (version and day-month texts, a year with three digits after
// PageLoad and four after a change), the profile bytes, the captions that
// read the same in every language, "-----" and no request in view 1; and
// the I&M block read as one object, taken into image 0 only under the
// refresh gate.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "afe/fieldbus/profi/Afefrm_PrfBus_DU_Ident.h"
#include "afe/fieldbus/profi/Afefrm_PrfNet_IM.h"
#include "afe/fieldbus/profi/Afefrm_PrfNet_Ident.h"
#include "afe/tree/AfePageTree.h"
#include "core/AfeLiveValues.h"
#include "links/msg/PrfIdent.h"
#include "tests/afe/pages/AfePageFixture.h"

namespace {

using namespace AfeFields;

class AfeProfiIdentPagesTest : public AfePageTest {
 protected:
  // Set in the constructor, so the step is in place before SetUp and before a test first polls.
  AfeProfiIdentPagesTest() { pollStepMs = 60; }
  // Writes a two-byte value into the simulated drive at the place the dictionary gives for the
  // field. The page shows it only after polling it.
  void Drive16(const DictLiveField& f, uint16_t v) { link->SetDrive(DictPlace(f), &v, 2); }
};

TEST_F(AfeProfiIdentPagesTest, EachPageOpensFromItsTreeNode) {
  // Each row pairs a page with the ControlSource whose tree list holds its node: 5 for Profibus, 4
  // for Profinet.
  ExpectEachOpensFromItsNode({{5, AfeProfibusDuIdentNode(), Afefrm_PrfBus_DU_Ident::Unit()},
                              {4, AfeProfinetDuIdentNode(), Afefrm_PrfNet_DU_Ident::Unit()},
                              {4, AfeProfinetDoIdentNode(), Afefrm_PrfNet_DO_Ident::Unit()},
                              {4, AfeProfinetAccServNode(), Afefrm_PrfNet_AccServ::Unit()},
                              {4, AfeProfinetImNode(), Afefrm_PrfNet_IM::Unit()}});
}

TEST_F(AfeProfiIdentPagesTest, ProfibusVersionAndDayMonthTexts) {
  Bus(5);
  // Both numbers are split by 100. Version 1205 gives 12 and 05, and 5 gives "0.05", so the part
  // after the point has two digits. In the date, 1503 is day 15 and month 03; the day is not
  // padded, so 101 reads "1-01".
  const struct {
    uint16_t version, dayMonth;
    const wchar_t* versionText;
    const wchar_t* dayMonthText;
  } cases[] = {{1205, 101, L"12.05", L"1-01"}, {1210, 3112, L"12.10", L"31-12"}, {5, 1503, L"0.05", L"15-03"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    Drive16(kFirmwareVersion_Live1072, c.version);
    Drive16(kFirmwareDayMonth_Live1076, c.dayMonth);
    Drive16(kManufacturer_Live1068, 0x2A);
    // This field is a single byte, so one byte is set and it shows as two hex digits, unlike the
    // four of the manufacturer.
    link->SetDrive(DictPlace(kProfileIdentNum_Live1086), "\x03", 1);
    OpenPage(AfeProfibusDuIdentNode(), Afefrm_PrfBus_DU_Ident::Unit());
    TAfeFrame_PrfBus_DU_Ident* p = AfeFrame_PrfBus_DU_Ident(0);
    ASSERT_NE(p, nullptr);
    Poll(Afefrm_PrfBus_DU_Ident::Unit(), 3);
    EXPECT_EQ(p->Panel_Firmware_version_dat->Caption(), c.versionText);
    EXPECT_EQ(p->Panel_Firmware_date_ddmm_dat->Caption(), c.dayMonthText);
    EXPECT_EQ(p->Panel_Manufacturer_dat->Caption(), L"002Ah");
    EXPECT_EQ(p->Panel_ProfileIdentNumber_0_dat->Caption(), L"03h");
    // Only the end of the label is compared: the row is told apart by the array index in its
    // caption. The text before it is left open.
    const std::wstring label = p->Panel_ProfileIdentNumber_1->Caption();
    EXPECT_EQ(label.substr(label.size() - 3), L"[1]");
    // Another page is opened at the end of each case, so that the next case starts with a newly
    // loaded page.
    Open(AfeFieldBusNode());
  }
}

TEST_F(AfeProfiIdentPagesTest, YearShowsThreeDigitsOnLoadAndFourAfterAChange) {
  Bus(4);
  Drive16(kFirmwareYear_Live1058, 2024);
  // A first visit receives the year; the values stay beside the image.
  OpenPage(AfeProfinetDoIdentNode(), Afefrm_PrfNet_DO_Ident::Unit());
  Poll(Afefrm_PrfNet_DO_Ident::Unit(), 3);
  // Going to another page and back makes the page load again, this time with the year already
  // received.
  Open(AfeProfinetDuIdentNode());
  OpenPage(AfeProfinetDoIdentNode(), Afefrm_PrfNet_DO_Ident::Unit());
  TAfeFrame_PrfNet_DO_Ident* p = AfeFrame_PrfNet_DO_Ident(0);
  ASSERT_NE(p, nullptr);
  // Checked before any poll, so this is the text made on loading: 2024 is 7E8h, shown without a
  // leading zero. The redraw after the change to 2025 pads it to "07E9h".
  EXPECT_EQ(p->Panel_Firmware_date_yyyy_dat->Caption(), L"7E8h");
  Poll(Afefrm_PrfNet_DO_Ident::Unit(), 3);
  EXPECT_EQ(p->Panel_Firmware_date_yyyy_dat->Caption(), L"7E8h");  // the same value: no redraw
  Drive16(kFirmwareYear_Live1058, 2025);
  Poll(Afefrm_PrfNet_DO_Ident::Unit(), 3);
  EXPECT_EQ(p->Panel_Firmware_date_yyyy_dat->Caption(), L"07E9h");
  // The list is parameter 975 in the Profinet column.
  ASSERT_FALSE(link->ReadLists().empty());
  const FakeRequest r = link->ReadLists().back();
  ASSERT_EQ(r.keys.size(), 8u);
  // 3CFh is 975. The eight keys differ only in their sub-index, which runs from 0 to 7 in order.
  for (uint8_t i = 0; i < 8; ++i) EXPECT_EQ(r.keys[i], std::make_pair(uint16_t{0x3CF}, i));
}

TEST_F(AfeProfiIdentPagesTest, CaptionsReadTheSameInEveryLanguage) {
  Bus(4);
  for (uint8_t lang = 0; lang < 4; ++lang) {
    // The language is set before the pages are opened, so each page builds its captions under it.
    Settings.UiLanguage = lang;
    OpenPage(AfeProfinetDoIdentNode(), Afefrm_PrfNet_DO_Ident::Unit());
    EXPECT_EQ(AfeFrame_PrfNet_DO_Ident(0)->GroupBox_DO_Ident->Caption(), L"DO Ident");
    OpenPage(AfeProfinetDuIdentNode(), Afefrm_PrfNet_DU_Ident::Unit());
    EXPECT_EQ(AfeFrame_PrfNet_DU_Ident(0)->GroupBox_Du_Ident->Caption(), L"DU Ident");
    OpenPage(AfeProfinetAccServNode(), Afefrm_PrfNet_AccServ::Unit());
    // The captions of this page are compared for languages 0 to 2 only.
    if (lang < 3) {
      EXPECT_EQ(AfeFrame_PrfNet_AccServ(0)->GroupBox_AccServ->Caption(), L"Par Access Service");
      EXPECT_EQ(AfeFrame_PrfNet_AccServ(0)->GroupBox_ProfileIdentNumber->Caption(), L"Profile Ident Number");
    }
  }
  // The language is a global setting and is put back for the tests that follow.
  Settings.UiLanguage = 0;
}

TEST_F(AfeProfiIdentPagesTest, AccessServiceValuesInDecimalAndProfileBytesInHex) {
  Bus(4);
  // 240 tells the formats apart: in hex it would read F0h. The two profile bytes are separate
  // one-byte fields, each set by its own call.
  Drive16(kMaxBlockLength, 240);
  link->SetDrive(DictPlace(kProfileIdentNum_Live1086), "\x03", 1);
  link->SetDrive(DictPlace(kProfileIdentNum_Live1087), "\x29", 1);
  OpenPage(AfeProfinetAccServNode(), Afefrm_PrfNet_AccServ::Unit());
  TAfeFrame_PrfNet_AccServ* p = AfeFrame_PrfNet_AccServ(0);
  ASSERT_NE(p, nullptr);
  Poll(Afefrm_PrfNet_AccServ::Unit(), 3);
  EXPECT_EQ(p->Panel_max_block_length_dat->Caption(), L"240");
  EXPECT_EQ(p->Panel_ProfileIdentNumber_0_dat->Caption(), L"03h");
  EXPECT_EQ(p->Panel_ProfileIdentNumber_1_dat->Caption(), L"29h");
}

TEST_F(AfeProfiIdentPagesTest, OfflineViewShowsDashesAndSendsNothing) {
  Bus(4);
  PageUnit& u = Afefrm_PrfNet_DU_Ident::Unit();
  u.PageCreate(1, AfeFrameMain->ScrollBox_Menu);
  TAfeFrame_PrfNet_DU_Ident* p = AfeFrame_PrfNet_DU_Ident(1);
  ASSERT_NE(p, nullptr);
  // Requests recorded up to here are dropped, so the empty list at the end speaks for the open
  // offline page alone.
  link->Clear();
  for (TPanel* v : {p->Panel_Manufacturer_dat, p->Panel_Firmware_date_yyyy_dat, p->Panel_Do_num_dat})
    EXPECT_EQ(v->Caption(), L"-----");
  EXPECT_FALSE(p->Timer_com->Enabled());
  link->Pump();
  EXPECT_TRUE(link->Requests().empty());
  u.PageDestroy(1);
}

// The I&M block: one object read of key 214h, its texts up to their
// length, and image 0 changed only under the refresh gate.
class AfeImPageTest : public AfeProfiIdentPagesTest {
 protected:
  // The fields lie without gaps: function tag at 0 (32 bytes), location at 32 (22), date at 54
  // (16), descriptor at 70 (54). Three of them are filled to the last byte, so a text read past
  // its length would run into what follows. From byte 124 on the block stays zero.
  std::vector<uint8_t> Block() {
    std::vector<uint8_t> b(kPnImObjectBytes, 0);
    std::memset(b.data(), 'F', 32);        // a function tag without a terminator
    std::memcpy(b.data() + 32, "Hall 3", 6);
    std::memset(b.data() + 54, 'D', 16);   // a date of 16 characters
    std::memset(b.data() + 70, 'X', 54);   // a descriptor of 54
    return b;
  }
  // The field's offset serves both as its place in the drive and as its place in the image.
  // Replies to object reads are off until they are switched on here.
  void Drive(const std::vector<uint8_t>& b) {
    link->AnswerObjects = true;
    link->SetDrive(kIMData.offset, b.data(), static_cast<uint32_t>(b.size()));
  }
};

TEST_F(AfeImPageTest, TheBlockIsReadAsOneObjectAndShownWhole) {
  Bus(4);
  // The image is zeroed first; bytes left by an earlier test could otherwise pass for a received
  // block.
  std::memset(_AFE.DriveImage[0] + kIMData.offset, 0, kPnImObjectBytes);
  Drive(Block());
  OpenPage(AfeProfinetImNode(), Afefrm_PrfNet_IM::Unit());
  TAfeFrame_PrfNet_IM* p = AfeFrame_PrfNet_IM(0);
  ASSERT_NE(p, nullptr);
  // The AFE line's group and tab captions.
  EXPECT_EQ(p->GroupBox_Profinet->Caption(), L"Profinet I&M");
  EXPECT_EQ(p->TabSheet8->Caption(), L"ProfiNet");
  Poll(Afefrm_PrfNet_IM::Unit(), 2);
  const std::vector<FakeRequest> reads = link->ObjectReads();
  ASSERT_FALSE(reads.empty());
  // Low bytes come first: 14 02 is key 214h, the 00 after it the sub-index, and 64 01 the length
  // 164h = 356.
  const std::vector<uint8_t> expected{0x09, 0x7C, 0x00, 0x00, 0x14, 0x02, 0x00, 0x64, 0x01};
  ASSERT_GE(reads[0].bytes.size(), expected.size());
  // Only the leading bytes are compared, as the request may be longer. The size check before it
  // keeps the end iterator within the vector.
  EXPECT_EQ(std::vector<uint8_t>(reads[0].bytes.begin(), reads[0].bytes.begin() + expected.size()), expected);
  Poll(Afefrm_PrfNet_IM::Unit(), 1);
  EXPECT_EQ(p->Memo_prf_IM_Tag_Function->Text(), std::wstring(32, L'F'));
  EXPECT_EQ(p->Panel_prf_IM_Tag_Location->Caption(), L"Hall 3");
  EXPECT_EQ(p->Panel_prf_IM_Date->Caption(), std::wstring(16, L'D'));
  EXPECT_EQ(p->Memo_prf_IM_Descriptor->Text(), std::wstring(54, L'X'));
  // The whole block is compared, including the part that the page does not show.
  EXPECT_EQ(std::memcmp(_AFE.DriveImage[0] + kIMData.offset, Block().data(), kPnImObjectBytes), 0);
}

TEST_F(AfeImPageTest, TheBlockEntersImage0OnlyUnderTheRefreshGate) {
  // Each case breaks one condition of the gate and keeps the other: source 0 with the bus state
  // clear, or source 4 with 10h in the bus state.
  const struct {
    const char* name;
    uint16_t cs;
    uint8_t busControlState;
  } cases[] = {{"ControlSource 0", 0, 0}, {"local control", 4, 0x10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bus(4);
    std::memset(_AFE.DriveImage[0] + kIMData.offset, 0, kPnImObjectBytes);
    Drive(Block());
    OpenPage(AfeProfinetImNode(), Afefrm_PrfNet_IM::Unit());
    ASSERT_NE(AfeFrame_PrfNet_IM(0), nullptr);
    // The gate is closed only after the page was opened, because opening it through the tree needs
    // source 4.
    _VxCm._DrvAfeCm.ControlSource[0] = c.cs;
    _VxCm.BusControlState = c.busControlState;
    Poll(Afefrm_PrfNet_IM::Unit(), 4);
    // Reading goes on while the gate is closed; what is held back is taking the reply into the
    // image. Had it been taken, the first byte would be "F" and not 0.
    EXPECT_FALSE(link->ObjectReads().empty());
    EXPECT_EQ(_AFE.DriveImage[0][kIMData.offset], 0);
    EXPECT_EQ(AfeFrame_PrfNet_IM(0)->Panel_prf_IM_Tag_Location->Caption(), L"");
    // With both conditions met again the block is taken within two polls, without the page being
    // opened anew.
    _VxCm.BusControlState = 0;
    _VxCm._DrvAfeCm.ControlSource[0] = 4;
    Poll(Afefrm_PrfNet_IM::Unit(), 2);
    EXPECT_EQ(AfeFrame_PrfNet_IM(0)->Panel_prf_IM_Tag_Location->Caption(), L"Hall 3");
    Open(AfeFieldBusNode());
  }
}

TEST_F(AfeImPageTest, AReplyOfAnotherLengthChangesNothing) {
  Bus(4);
  std::memset(_AFE.DriveImage[0] + kIMData.offset, 0, kPnImObjectBytes);
  Drive(Block());
  // 300 bytes instead of 356. Even the fields that lie wholly within those 300 are not taken, so
  // the reply counts only as a whole.
  link->ObjectReplyLength = 300;
  OpenPage(AfeProfinetImNode(), Afefrm_PrfNet_IM::Unit());
  Poll(Afefrm_PrfNet_IM::Unit(), 4);
  EXPECT_EQ(_AFE.DriveImage[0][kIMData.offset], 0);
  EXPECT_EQ(AfeFrame_PrfNet_IM(0)->Panel_prf_IM_Tag_Location->Caption(), L"");
}

}  // namespace
