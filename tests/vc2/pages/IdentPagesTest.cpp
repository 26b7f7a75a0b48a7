// The identification pages: the Profibus drive-unit identification page
// (964.0..4 with the version and day-month texts, 965 with its "[0]"/"[1]"
// labels), the three Profinet value pages (964.0..5, 975.0..7, 974 and 965,
// every value in hex or decimal, before and after a reply), the I&M page
// (one 356-byte object, texts whole up to their length, a reply of another
// length changing nothing), the Profinet communication data page (the
// 128-byte block every field of it, placeholders offline and without a key
// of the drive's) and the EtherNet/IP identity page (revision and type
// texts, the 32-byte name, the three requests in turn every more than
// 100 ms). Offline, every page shows "-----" and asks nothing.
#include <string>
#include <vector>

#include "PageFixture.h"
#include "WriteChecks.h"
#include "core/ByteOrder.h"
#include "core/DevUserDict.h"
#include "core/Vc2LiveValues.h"
#include "links/msg/PnIdentity.h"
#include "links/msg/PrfIdent.h"
#include "tests/sim/vc2/SimVc2Profinet.h"

using namespace pagetest;

namespace {

using namespace Vc2Fields;
using BusDu = TVC2Frame_PrfBus_DU_Ident;
using NetDu = TVC2Frame_PrfNet_DU_Ident;
using NetDo = TVC2Frame_PrfNet_DO_Ident;
using AccServ = TVC2Frame_PrfNet_AccServ;
using Im = TVC2Frame_PrfNet_IM;
using ComDat = TVC2Frame_PrfNet_ComDat;
using Eip = TVC2Frame_EIP_Identity;

// Fixture of all identification pages. Tests put values at the drive, let the page run and compare
// both the captions and the requests recorded by the link.
class IdentPagesTest : public PageTest {
 protected:
  // Replaces the rows of the identification dictionary for one test. The tests call it before they
  // open the page, so the page finds the keys given here.
  void GiveMakersRows(const std::string& rows) { GiveMakersTable("dict/ident.dict", rows); }
  // The (key, sub-index) entries of the read lists the page queued.
  std::vector<std::vector<std::pair<uint16_t, uint8_t>>> Lists() {
    // One inner list per request, in the order sent, so front() is the page's first list and can
    // be compared whole, order included.
    std::vector<std::vector<std::pair<uint16_t, uint8_t>>> out;
    for (const FakeRequest& r : link->ReadLists()) out.push_back(r.keys);
    return out;
  }
  // Builds the entries a page should ask for, both ends included: Pnu(964, 0, 4) gives five pairs,
  // (964, 0) to (964, 4).
  static std::vector<std::pair<uint16_t, uint8_t>> Pnu(uint16_t pnu, int from, int to) {
    std::vector<std::pair<uint16_t, uint8_t>> k;
    for (int i = from; i <= to; ++i) k.push_back({pnu, static_cast<uint8_t>(i)});
    return k;
  }
};

// ---- Profibus drive-unit identification --------------------------------------------------

TEST_F(IdentPagesTest, ProfibusDuIdentBeforeAnyReplyReadsZerosInEachFormat) {
  // The tests use source 5 for the Profibus page, 4 for the Profinet pages and 6 for EtherNet/IP.
  SetControlSource(5);
  BusDu* p = Open<BusDu>(Vc2frm_PrfBus_DU_Ident::Unit());
  ASSERT_NE(p, nullptr);
  // One tick without pumping the link: the page may ask, but no reply has arrived, so the captions
  // are those of a zeroed record.
  Tick(Vc2frm_PrfBus_DU_Ident::Unit());
  EXPECT_EQ(p->Panel_Manufacturer_dat->Caption(), L"0000h");
  EXPECT_EQ(p->Panel_Drive_unit_type_dat->Caption(), L"0000h");
  EXPECT_EQ(p->Panel_Firmware_version_dat->Caption(), L"0.00");
  EXPECT_EQ(p->Panel_Firmware_date_yyyy_dat->Caption(), L"0");
  EXPECT_EQ(p->Panel_Firmware_date_ddmm_dat->Caption(), L"0-00");
  EXPECT_EQ(p->Panel_ProfileIdentNumber_0_dat->Caption(), L"00h");
  EXPECT_EQ(p->Panel_ProfileIdentNumber_1_dat->Caption(), L"00h");
}

TEST_F(IdentPagesTest, ProfibusDuIdentShowsWhatTheDriveReportsInItsTexts) {
  SetControlSource(5);
  BusDu* p = Open<BusDu>(Vc2frm_PrfBus_DU_Ident::Unit());
  // The version is split at the hundreds with two digits behind the point: 105 gives 1.05 and 7
  // gives 0.07. Day and month split the same way, with the month padded and the day not: 112 gives
  // 1-12.
  struct Case {
    uint16_t version, dayMonth;
    const wchar_t *versionText, *dayMonthText;
  } cases[] = {{105, 2507, L"1.05", L"25-07"}, {1234, 112, L"12.34", L"1-12"}, {7, 101, L"0.07", L"1-01"},
               {1000, 3112, L"10.00", L"31-12"}};
  // These five stay the same through all cases, so they are set once and checked after the loop.
  SetDriveLive(kManufacturer_Live1908, 0x002A);
  SetDriveLive(kUnitType_Live1910, 0xBEEF);
  SetDriveLive(kFirmwareYear_Live1914, 2025);
  SetDriveLive(kProfileIdentNum_Live1976, 0x03);
  SetDriveLive(kProfileIdentNum_Live1977, 0xA1);
  for (const Case& c : cases) {
    SetDriveLive(kFirmwareVersion_Live1912, c.version);
    SetDriveLive(kFirmwareDayMonth_Live1916, c.dayMonth);
    // 120 is more than two poll intervals of this page, so each case is asked for and shown before
    // it is compared.
    Run(Vc2frm_PrfBus_DU_Ident::Unit(), 120);
    EXPECT_EQ(p->Panel_Firmware_version_dat->Caption(), c.versionText);
    EXPECT_EQ(p->Panel_Firmware_date_ddmm_dat->Caption(), c.dayMonthText);
  }
  EXPECT_EQ(p->Panel_Manufacturer_dat->Caption(), L"002Ah");
  EXPECT_EQ(p->Panel_Drive_unit_type_dat->Caption(), L"BEEFh");
  EXPECT_EQ(p->Panel_Firmware_date_yyyy_dat->Caption(), L"2025");
  EXPECT_EQ(p->Panel_ProfileIdentNumber_0_dat->Caption(), L"03h");
  EXPECT_EQ(p->Panel_ProfileIdentNumber_1_dat->Caption(), L"A1h");
  // One list of seven entries in the page's order, by the Profibus PNUs.
  const auto lists = Lists();
  ASSERT_FALSE(lists.empty());
  std::vector<std::pair<uint16_t, uint8_t>> want = Pnu(964, 0, 4);
  for (auto k : Pnu(965, 0, 1)) want.push_back(k);
  // The whole first list is compared: 964.0 to 964.4 followed by 965.0 and 965.1, in one request.
  EXPECT_EQ(lists.front(), want);
  EXPECT_EQ(link->ReadLists().front().mode, 4);  // the Profibus column
}

TEST_F(IdentPagesTest, ProfibusDuIdentLabelsAreTheParameterLabelsAndTheProfileNumberIsIndexed) {
  SetControlSource(5);
  BusDu* p = Open<BusDu>(Vc2frm_PrfBus_DU_Ident::Unit());
  EXPECT_EQ(p->GroupBox_Du_Ident->Caption(), L"DU Ident");
  EXPECT_EQ(p->GroupBox_ProfileIdentNumber->Caption(), L"Profile Ident Number");
  const std::wstring maker = p->Panel_Manufacturer->Caption().c_str();
  EXPECT_NE(maker.find(L"Manufacturer"), std::wstring::npos) << maker;
  EXPECT_NE(maker.find(L"964"), std::wstring::npos) << maker;
  const std::wstring p0 = p->Panel_ProfileIdentNumber_0->Caption().c_str();
  const std::wstring p1 = p->Panel_ProfileIdentNumber_1->Caption().c_str();
  // The last three characters hold the index. On a caption shorter than that, substr throws and
  // the test fails instead of comparing garbage.
  EXPECT_EQ(p0.substr(p0.size() - 3), L"[0]");
  EXPECT_EQ(p1.substr(p1.size() - 3), L"[1]");
  EXPECT_NE(p0.find(L"Profile ident. num."), std::wstring::npos) << p0;
}

// Ticks and pumps by hand instead of using Run, so the time of each read list can be noted as it
// reaches the link.
TEST_F(IdentPagesTest, ProfibusDuIdentPollsEveryFiftyMilliseconds) {
  SetControlSource(5);
  Open<BusDu>(Vc2frm_PrfBus_DU_Ident::Unit());
  std::vector<uint32_t> at;
  for (int t = 0; t < 500; t += 10) {
    Tick(Vc2frm_PrfBus_DU_Ident::Unit());
    for (const FakeRequest& r : link->Pump())
      if (r.command == CMD_READ_LIST) at.push_back(GetTickCount());
  }
  // The spacing must exceed 50, so on a grid of 10 the next list goes out 60 later, which makes
  // about eight in 500. Seven leaves room for a late start and still proves that the page keeps
  // polling.
  ASSERT_GE(at.size(), 7u);
  // The difference of two unsigned tick counts stays right even if the counter wraps between them.
  for (std::size_t i = 1; i < at.size(); ++i) EXPECT_GT(at[i] - at[i - 1], 50u);
}

// ---- offline views -------------------------------------------------------------------

TEST_F(IdentPagesTest, EveryValuePageOfflineShowsHyphensKeepsItsLabelsAndAsksNothing) {
  SetControlSource(4);
  // The counts follow from what each page reads: 964.0 to 4 and two of 965 make 7, 964.0 to 5 make
  // 6, 975.0 to 7 make 8, 974.0 to 2 and two of 965 make 5. EtherNet/IP has four identity values
  // and two bus times.
  struct Case {
    PageUnit* unit;
    int values;
  } cases[] = {{&Vc2frm_PrfBus_DU_Ident::Unit(), 7}, {&Vc2frm_PrfNet_DU_Ident::Unit(), 6},
               {&Vc2frm_PrfNet_DO_Ident::Unit(), 8}, {&Vc2frm_PrfNet_AccServ::Unit(), 5},
               {&Vc2frm_EIP_Identity::Unit(), 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit->Name);
    // View 1 is the offline page. It is opened through the base frame type, since the loop needs
    // nothing beyond the displays and the timer.
    TPageFrame* f = Open<TPageFrame>(*c.unit, 1);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(static_cast<int>(f->LiveDisplays().size()), c.values);
    for (const auto& d : f->LiveDisplays()) EXPECT_EQ(d->Panel->Caption(), L"-----");
    EXPECT_FALSE(f->Timer_com->Enabled());
  }
  // The device name is not among the six live displays counted above, so it needs a check of its
  // own.
  EXPECT_EQ(VC2Frame_EIP_Identity(1)->Panel_device_name_dat->Caption(), L"-----");
  EXPECT_NE(VC2Frame_PrfNet_DO_Ident(1)->Panel_DO_ID->Caption(), L"");
  // Nothing is cleared between the pages, so this one check covers all five of them.
  ExpectNoRequests(*link);
}

// ---- Profinet value pages -------------------------------------------------------------

TEST_F(IdentPagesTest, ProfinetDuIdentShowsAllSixValuesInHexAtLoadAndAfterAChange) {
  SetControlSource(4);
  // What the page's record holds already shows at load.
  uint16_t year = 2025;
  // Written straight into the live record before the page opens, so the caption at load can come
  // from the record alone and not from a reply.
  std::memcpy(_VC2.Live.Bytes + kFirmwareYear_Live1914.offset, &year, 2);
  NetDu* p = Open<NetDu>(Vc2frm_PrfNet_DU_Ident::Unit());
  // 2025 is 7E9h. The Profibus page shows the same field in decimal; this page shows all its
  // values in hex.
  EXPECT_EQ(p->Panel_Firmware_date_yyyy_dat->Caption(), L"07E9h");
  EXPECT_EQ(p->Panel_Manufacturer_dat->Caption(), L"0000h");
  EXPECT_EQ(p->Panel_Do_num_dat->Caption(), L"0000h");
  // The drive needs the year as well, otherwise the first reply would put the drive's own value
  // over the one set by hand.
  SetDriveLive(kFirmwareYear_Live1914, 2025);
  SetDriveLive(kFirmwareVersion_Live1912, 105);
  SetDriveLive(kDONumber, 3);
  Run(Vc2frm_PrfNet_DU_Ident::Unit(), 120);
  EXPECT_EQ(p->Panel_Firmware_date_yyyy_dat->Caption(), L"07E9h");
  // 105 is 69h: the raw value, not the 1.05 the Profibus page makes of it.
  EXPECT_EQ(p->Panel_Firmware_version_dat->Caption(), L"0069h");
  EXPECT_EQ(p->Panel_Do_num_dat->Caption(), L"0003h");
  EXPECT_EQ(Lists().front(), Pnu(964, 0, 5));
  EXPECT_EQ(p->GroupBox_Du_Ident->Caption(), L"DU Ident");
}

TEST_F(IdentPagesTest, ProfinetDoIdentReadsEightValuesOf975) {
  SetControlSource(4);
  NetDo* p = Open<NetDo>(Vc2frm_PrfNet_DO_Ident::Unit());
  // The fields stand in sub-index order and panels[] in the same order, so fields[i], panels[i]
  // and 975.i belong together. A new entry has to go into both tables at the same place.
  const DictLiveField fields[8] = {kManufacturer_Live1932,      kUnitType_Live1934,  kFirmwareVersion_Live1936,
                                   kFirmwareYear_Live1938,      kFirmwareDayMonth_Live1940, kDOTypeClass,
                                   kDOSubClass,                 kDOIdentification};
  TPanel* const panels[8] = {p->Panel_Manufacturer_dat,     p->Panel_Drive_unit_type_dat, p->Panel_Firmware_version_dat,
                             p->Panel_Firmware_date_yyyy_dat, p->Panel_Firmware_date_ddmm_dat, p->Panel_DO_type_class_dat,
                             p->Panel_DO_sub_class_dat,     p->Panel_DO_ID_dat};
  for (TPanel* panel : panels) EXPECT_EQ(panel->Caption(), L"0000h");
  // Each field gets a value of its own, 1100h to 1107h, so two swapped panels would be noticed.
  // Entry 3, the year, is then replaced by 2025.
  for (int i = 0; i < 8; ++i) SetDriveLive(fields[i], 0x1100u + i);
  SetDriveLive(kFirmwareYear_Live1938, 2025);
  Run(Vc2frm_PrfNet_DO_Ident::Unit(), 120);
  for (int i = 0; i < 8; ++i) {
    // Four digits, the h and the terminating zero take six of the eight characters.
    wchar_t want[8];
    std::swprintf(want, 8, L"%04Xh", i == 3 ? 2025 : 0x1100 + i);
    EXPECT_EQ(panels[i]->Caption(), want) << i;
  }
  EXPECT_EQ(Lists().front(), Pnu(975, 0, 7));
  // The 964 record stays as it was: each page fills its own.
  uint16_t du = 0;
  // Maker, type and firmware exist in both records. The page of 975 must leave the 964 copy at 0
  // even though the drive now reports values for 975.
  std::memcpy(&du, _VC2.Live.Bytes + kManufacturer_Live1908.offset, 2);
  EXPECT_EQ(du, 0);
}

TEST_F(IdentPagesTest, AccessServiceShowsLimitsInDecimalAndTheProfileNumberInHex) {
  SetControlSource(4);
  AccServ* p = Open<AccServ>(Vc2frm_PrfNet_AccServ::Unit());
  EXPECT_EQ(p->Panel_max_block_length_dat->Caption(), L"0");
  EXPECT_EQ(p->Panel_ProfileIdentNumber_0_dat->Caption(), L"00h");
  SetDriveLive(kMaxBlockLength, 240);
  SetDriveLive(kMaxNumberParameters, 39);
  // The largest 16-bit value, which would show as -1 if the page took it as signed.
  SetDriveLive(kMaxRequestLatency, 65535);
  SetDriveLive(kProfileIdentNum_Live1976, 0x3A);
  SetDriveLive(kProfileIdentNum_Live1977, 0x0F);
  Run(Vc2frm_PrfNet_AccServ::Unit(), 120);
  EXPECT_EQ(p->Panel_max_block_length_dat->Caption(), L"240");
  EXPECT_EQ(p->Panel_max_parameter_number_dat->Caption(), L"39");
  EXPECT_EQ(p->Panel_max_request_latency_dat->Caption(), L"65535");
  EXPECT_EQ(p->Panel_ProfileIdentNumber_0_dat->Caption(), L"3Ah");
  // Each byte of the profile number is padded to two digits, so 0Fh keeps its leading zero.
  EXPECT_EQ(p->Panel_ProfileIdentNumber_1_dat->Caption(), L"0Fh");
  std::vector<std::pair<uint16_t, uint8_t>> want = Pnu(974, 0, 2);
  for (auto k : Pnu(965, 0, 1)) want.push_back(k);
  EXPECT_EQ(Lists().front(), want);
  EXPECT_EQ(p->GroupBox_AccServ->Caption(), L"Par Access Service");
  const std::wstring l1 = p->Panel_ProfileIdentNumber_1->Caption().c_str();
  EXPECT_EQ(l1.substr(l1.size() - 3), L"[1]");
}

// ---- I&M ------------------------------------------------------------------------------

std::vector<uint8_t> ImObject(const std::string& function) {
  // Builds an I&M object with the texts at fixed places: function at 0 (32 bytes), location at 32
  // (22), date at 54 (16), descriptor at 70 (54), signature at 124 (54). The remaining 178 bytes
  // start at 178 and end at 356. Unused bytes of a text stay zero.
  std::vector<uint8_t> b(kPnImObjectBytes, 0);
  // Cut at 32 bytes so that a longer function cannot run into the location. At exactly 32 the
  // field has no terminating zero.
  std::memcpy(b.data(), function.data(), std::min<std::size_t>(function.size(), 32));
  const std::string location = "Hall 3", date = "2025-07-25", descriptor = "axis 1", signature = "ok";
  std::memcpy(b.data() + 32, location.data(), location.size());
  std::memcpy(b.data() + 54, date.data(), date.size());
  std::memcpy(b.data() + 70, descriptor.data(), descriptor.size());
  std::memcpy(b.data() + 124, signature.data(), signature.size());
  // The area behind the signature is filled with a letter that occurs in none of the texts, so a
  // field read from the wrong place would show it.
  std::memset(b.data() + 178, 'Z', 178);
  return b;
}

TEST_F(IdentPagesTest, ImObjectIsReadByItsImageOffsetAndShownWithAFunctionOfExactly32Characters) {
  SetControlSource(4);
  // A full field is followed at once by the location. A page that read up to the next zero would
  // show the 32 letters with "Hall 3" attached.
  const std::vector<uint8_t> object = ImObject(std::string(32, 'F'));
  link->SetDrive(kIMObject.offset, object.data(), static_cast<uint32_t>(object.size()));
  Im* p = Open<Im>(Vc2frm_PrfNet_IM::Unit());
  ASSERT_NE(p, nullptr);
  // The VC2 line's group and tab captions.
  EXPECT_EQ(p->GroupBox_Profinet->Caption(), L"Profinet");
  EXPECT_EQ(p->TabSheet8->Caption(), L"I&M");
  // Before the first reply the field is empty, although the drive already holds the object.
  EXPECT_EQ(p->Memo_prf_IM_Tag_Function->Text(), L"");
  Run(Vc2frm_PrfNet_IM::Unit(), 200);
  // Our own key never goes on the wire: the bytes come by image offset.
  EXPECT_TRUE(link->ObjectReads().empty());
  ASSERT_FALSE(link->RangeReads().empty());
  EXPECT_EQ(link->RangeReads().front().offset, kIMObject.offset);
  EXPECT_EQ(p->Memo_prf_IM_Tag_Function->Text(), UnicodeString(std::wstring(32, L'F').c_str()));
  EXPECT_EQ(p->Panel_prf_IM_Tag_Location->Caption(), L"Hall 3");
  EXPECT_EQ(p->Panel_prf_IM_Date->Caption(), L"2025-07-25");
  EXPECT_EQ(p->Memo_prf_IM_Descriptor->Text(), L"axis 1");
  EXPECT_EQ(p->Memo_prf_IM_Signature->Text(), L"ok");
  // Besides showing the texts, the page stores all 356 bytes, the filled tail included, in the
  // image of view 0.
  EXPECT_EQ(std::memcmp(_VC2.DriveImage[0] + kIMObject.offset, object.data(), object.size()), 0);
  EXPECT_EQ(p->GroupBox_prf_Function->Caption(), L"Function");
  EXPECT_EQ(p->Panel_prf_date->Caption(), L"Date");
}

TEST_F(IdentPagesTest, ImReplyOfAnotherLengthChangesNothing) {
  // A maker's table gives the object a key of the drive's: one object read.
  GiveMakersRows(
      "at=7384\tsize=1\ttype=STR\tmin=0\tmax=255\tmb=0x2A0\tit=Oggetto I&M\ten=I&M object\tfr=Objet I&M\tzh=I&M\n");
  SetControlSource(4);
  // Lets the link's drive reply to object reads; with the key 2A0h from the row above the page
  // uses these instead of a read by offset.
  link->AnswerObjects = true;
  link->SetDrive(kIMObject.offset, ImObject("pump").data(), kPnImObjectBytes);
  Im* p = Open<Im>(Vc2frm_PrfNet_IM::Unit());
  Run(Vc2frm_PrfNet_IM::Unit(), 100);
  const auto reads = link->ObjectReads();
  ASSERT_FALSE(reads.empty());
  EXPECT_EQ(reads.front().key, 0x2A0);
  EXPECT_EQ(reads.front().length, kPnImObjectBytes);
  EXPECT_EQ(p->Memo_prf_IM_Tag_Function->Text(), L"pump");
  // The drive now holds "fan". If the page accepted a reply of the wrong length, the text would
  // change from "pump".
  link->SetDrive(kIMObject.offset, ImObject("fan").data(), kPnImObjectBytes);
  // One byte less and one byte more than the 356 expected, so both a "too short" and a "too long"
  // check are needed to pass.
  for (int n : {355, 357}) {
    link->ObjectReplyLength = n;
    Run(Vc2frm_PrfNet_IM::Unit(), 200);
    EXPECT_EQ(p->Memo_prf_IM_Tag_Function->Text(), L"pump") << n;
  }
  // -1 lifts the forced length. That "fan" appears now shows that the page went on asking after
  // the refused replies.
  link->ObjectReplyLength = -1;
  Run(Vc2frm_PrfNet_IM::Unit(), 200);
  EXPECT_EQ(p->Memo_prf_IM_Tag_Function->Text(), L"fan");
}

TEST_F(IdentPagesTest, OfflineImPageShowsEmptyFieldsAndAsksNothing) {
  const std::vector<uint8_t> object = ImObject("pump");
  // The offline image holds a complete object, so the empty fields below prove that the page does
  // not show it, not merely that there was nothing to show.
  std::memcpy(_VC2.DriveImage[1] + kIMObject.offset, object.data(), object.size());
  Im* p = Open<Im>(Vc2frm_PrfNet_IM::Unit(), 1);
  EXPECT_EQ(p->Memo_prf_IM_Tag_Function->Text(), L"");
  EXPECT_EQ(p->Panel_prf_IM_Tag_Location->Caption(), L"");
  EXPECT_FALSE(p->Timer_com->Enabled());
  ExpectNoRequests(*link);
}

// ---- Profinet communication data ----------------------------------------------------------

std::vector<uint8_t> ComDatBlock(const std::string& name) {
  // Builds the 128-byte block: three addresses at 0, 4 and 8, vendor at 12, device at 14, station
  // name at 16 (32 bytes), device type at 48 (25), serial number at 73 (16), order id at 89 (20)
  // and three MAC addresses at 109 (6 each). Byte 127 stays zero.
  std::vector<uint8_t> b(kPnIdentityBytes, 0);
  // Each address is stored with its last part first: 1, 0, 168, 192 is shown as 192.168.0.1. Mask
  // and gateway follow in the same way.
  const uint8_t addr[12] = {1, 0, 168, 192, 0, 255, 255, 255, 254, 0, 168, 192};
  std::memcpy(b.data(), addr, 12);
  byteorder::PutLe16(b.data() + 12, 0x002A);
  byteorder::PutLe16(b.data() + 14, 0x0301);
  std::memcpy(b.data() + 16, name.data(), std::min<std::size_t>(name.size(), 32));
  std::memset(b.data() + 48, 'T', 25);
  std::memcpy(b.data() + 73, "SN-7", 4);
  std::memset(b.data() + 89, 'O', 20);
  // The bytes run from A0h to B1h without a repeat, so every one of the 18 positions can be told
  // apart in the captions.
  for (int i = 0; i < 18; ++i) b[109 + i] = static_cast<uint8_t>(0xA0 + i);
  return b;
}

TEST_F(IdentPagesTest, ComDatWithoutAKeyOfTheDrivesIsNeverReadAndShowsHyphens) {
  SetControlSource(4);
  ComDat* p = Open<ComDat>(Vc2frm_PrfNet_ComDat::Unit());
  Run(Vc2frm_PrfNet_ComDat::Unit(), 300);
  // Other object reads would be allowed here; what must not appear is one with the length of this
  // block.
  for (const FakeRequest& r : link->ObjectReads()) EXPECT_NE(r.length, kPnIdentityBytes);
  EXPECT_EQ(p->Panel_StationName_dat->Caption(), L"-----");
  EXPECT_EQ(p->Panel_VendorID_dat->Caption(), L"-----");
  // The MAC panels have no hyphens: without data they show six zero bytes, the same text as before
  // a first reply.
  EXPECT_EQ(p->Panel_InterfaceMac_dat->Caption(), L"00.00.00.00.00.00");
  // The labels: the dictionary's name where it has a row, else the page's.
  EXPECT_EQ(p->Panel_IPAddress->Caption(), L"IP address");
  EXPECT_EQ(p->Panel_StationName->Caption(), L"Station name");
  EXPECT_EQ(p->Panel_Port2Mac->Caption(), L"Mac Port2");
  EXPECT_EQ(p->GroupBox_Mac->Caption(), L"Mac addresses");
}

TEST_F(IdentPagesTest, ComDatShowsEveryFieldOfTheBlockOnceTheDriveAnswers) {
  // The row gives the block the key 20Fh, without which the page would not ask for it, as the test
  // above shows.
  GiveMakersRows(SimPnIdentityMakersRow(0x20F));
  SetControlSource(4);
  link->AnswerObjects = true;
  ComDat* p = Open<ComDat>(Vc2frm_PrfNet_ComDat::Unit());
  // Before the first reply.
  EXPECT_EQ(p->Panel_VendorID_dat->Caption(), L"0000h");
  EXPECT_EQ(p->Panel_StationName_dat->Caption(), L"");
  EXPECT_EQ(p->Panel_Port1Mac_dat->Caption(), L"00.00.00.00.00.00");
  // The mask reserves three places per part, so shorter parts are padded with spaces on the left.
  // The expected texts below have to contain them.
  EXPECT_EQ(p->MaskEditIp_Address->EditText(), L"  0.  0.  0.  0");
  EXPECT_EQ(p->MaskEditIp_Address->EditMask(), L"!999.999.999.999;1; ");
  // The station name fills all its 32 bytes and the device type follows directly, so the name must
  // be cut by its length and not by a zero.
  const std::vector<uint8_t> block = ComDatBlock(std::string(32, 'n'));
  link->SetDrive(kPlaceLive + kVc2LivePnComDat, block.data(), kPnIdentityBytes);
  Run(Vc2frm_PrfNet_ComDat::Unit(), 100);
  ASSERT_FALSE(link->ObjectReads().empty());
  EXPECT_EQ(link->ObjectReads().front().key, 0x20F);
  EXPECT_EQ(link->ObjectReads().front().length, kPnIdentityBytes);
  EXPECT_EQ(p->Panel_VendorID_dat->Caption(), L"002Ah");
  EXPECT_EQ(p->Panel_DeviceID_dat->Caption(), L"0301h");
  EXPECT_EQ(p->Panel_StationName_dat->Caption(), UnicodeString(std::wstring(32, L'n').c_str()));
  EXPECT_EQ(p->Panel_DeviceVendorType_dat->Caption(), UnicodeString(std::wstring(25, L'T').c_str()));
  EXPECT_EQ(p->Panel_Serialnumber_dat->Caption(), L"SN-7");
  EXPECT_EQ(p->Panel_OrderId_dat->Caption(), UnicodeString(std::wstring(20, L'O').c_str()));
  // Bytes 109 to 114 in block order. Unlike the IP addresses, the MAC addresses are not reversed.
  EXPECT_EQ(p->Panel_InterfaceMac_dat->Caption(), L"A0.A1.A2.A3.A4.A5");
  EXPECT_EQ(p->Panel_Port1Mac_dat->Caption(), L"A6.A7.A8.A9.AA.AB");
  EXPECT_EQ(p->Panel_Port2Mac_dat->Caption(), L"AC.AD.AE.AF.B0.B1");
  EXPECT_EQ(p->MaskEditIp_Address->EditText(), L"192.168.  0.  1");
  EXPECT_EQ(p->MaskEditSubnetMask->EditText(), L"255.255.255.  0");
  EXPECT_EQ(p->MaskEditGateway->EditText(), L"192.168.  0.254");
  EXPECT_FALSE(p->Panel_IPAddress->Enabled());
  EXPECT_FALSE(p->Panel_InterfaceMac->Enabled());
  EXPECT_TRUE(p->Panel_Port1Mac->Enabled());
  // One changed byte redraws; a reply of another length changes nothing.
  std::vector<uint8_t> next = block;
  // Byte 121 is 109 + 12, the first byte of the Port2 address, so AC turns into 01 once the block
  // is accepted.
  next[121] = 0x01;
  link->SetDrive(kPlaceLive + kVc2LivePnComDat, next.data(), kPnIdentityBytes);
  // One byte short of 128: the reply is refused as a whole and the old address stays.
  link->ObjectReplyLength = 127;
  Run(Vc2frm_PrfNet_ComDat::Unit(), 200);
  EXPECT_EQ(p->Panel_Port2Mac_dat->Caption(), L"AC.AD.AE.AF.B0.B1");
  link->ObjectReplyLength = -1;
  Run(Vc2frm_PrfNet_ComDat::Unit(), 200);
  EXPECT_EQ(p->Panel_Port2Mac_dat->Caption(), L"01.AD.AE.AF.B0.B1");
}

TEST_F(IdentPagesTest, ComDatRefreshesFromTheReceivedCopyWhateverTheLinkDoes) {
  GiveMakersRows(SimPnIdentityMakersRow(0x20F));
  SetControlSource(4);
  ComDat* p = Open<ComDat>(Vc2frm_PrfNet_ComDat::Unit());
  // Normal communication is off and object replies were not enabled, so the only source for the
  // name is the received copy filled in below.
  link->SetNormalCom(false);
  const std::vector<uint8_t> block = ComDatBlock("late");
  link->SetReadBackLive(kVc2LivePnComDatReceived, block.data(), kPnIdentityBytes);
  // Plain ticks, without pumping the link: the page itself has to notice that the received copy
  // differs and redraw.
  for (int i = 0; i < 3; ++i) Tick(Vc2frm_PrfNet_ComDat::Unit());
  EXPECT_EQ(p->Panel_StationName_dat->Caption(), L"late");
}

TEST_F(IdentPagesTest, OfflineComDatShowsItsPlaceholdersAndAsksNothing) {
  // Neither a control source nor a maker's row is set: the placeholders do not depend on them.
  ComDat* p = Open<ComDat>(Vc2frm_PrfNet_ComDat::Unit(), 1);
  for (TPanel* panel : {p->Panel_VendorID_dat, p->Panel_DeviceID_dat, p->Panel_StationName_dat,
                        p->Panel_DeviceVendorType_dat, p->Panel_Serialnumber_dat, p->Panel_OrderId_dat})
    EXPECT_EQ(panel->Caption(), L"-----");
  for (TPanel* panel : {p->Panel_InterfaceMac_dat, p->Panel_Port1Mac_dat, p->Panel_Port2Mac_dat})
    EXPECT_EQ(panel->Caption(), L"00.00.00.00.00.00");
  for (TMaskEdit* e : {p->MaskEditIp_Address, p->MaskEditSubnetMask, p->MaskEditGateway})
    EXPECT_EQ(e->EditText(), L"  0.  0.  0.  0");
  EXPECT_FALSE(p->Timer_com->Enabled());
  ExpectNoRequests(*link);
}

// ---- EtherNet/IP identity -------------------------------------------------------------------

TEST_F(IdentPagesTest, EipIdentityShowsRevisionTypeAndAWhole32ByteName) {
  SetControlSource(6);
  link->AnswerObjects = true;
  Eip* p = Open<Eip>(Vc2frm_EIP_Identity::Unit());
  EXPECT_EQ(p->Panel_revision_number_dat->Caption(), L"0.00");
  EXPECT_EQ(p->Panel_device_type_dat->Caption(), L"0000h");
  SetDriveLive(kVendorID_Live1980, 1234);
  SetDriveLive(kDeviceType_Live1982, 0x000C);
  SetDriveLive(kProductCode_Live1984, 0x00AB);
  // The high byte is the number before the point and the low byte the one behind it in decimal:
  // 02h and 0Ah give 2.10.
  SetDriveLive(kRevisionNumber_Live1986, 0x020A);
  SetDriveLive(kCycleTime_Live148, 4);
  SetDriveLive(kTimeout, 100);
  // 32 characters, no terminating zero; the read-back record's next bytes are not text.
  const std::string name(32, 'N');
  link->SetDrive(DictPlace(kDeviceName_Live1996), name.data(), 32);
  // Longer than in the other tests, because three requests take turns with more than 100 between
  // them. A full round takes over 300, and each value needs its turn.
  Run(Vc2frm_EIP_Identity::Unit(), 500);
  EXPECT_EQ(p->Panel_vendor_ID_dat->Caption(), L"1234");
  EXPECT_EQ(p->Panel_device_type_dat->Caption(), L"000Ch");
  EXPECT_EQ(p->Panel_product_code_dat->Caption(), L"00ABh");
  EXPECT_EQ(p->Panel_revision_number_dat->Caption(), L"2.10");
  EXPECT_EQ(p->Panel_TimeCyclic_dat->Caption(), L"4");
  EXPECT_EQ(p->Panel_TimeOutSet_dat->Caption(), L"100");
  EXPECT_EQ(p->Panel_device_name_dat->Caption(), UnicodeString(std::wstring(32, L'N').c_str()));
  // The page has a serial number panel but keeps it hidden.
  EXPECT_FALSE(p->Panel_serial_number_srt->Visible());
  EXPECT_EQ(p->Panel_TimeCyclic_str->Caption(), L"Cycle time[ms]");
  EXPECT_EQ(p->Panel_TimeOutSet_str->Caption(), L"Timeout[ms]");
  // The name goes as an object: mode 5, id 107h, 32 bytes.
  const auto names = link->ObjectReads();
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front().key, 0x0107);
  EXPECT_EQ(names.front().mode, 5);
  EXPECT_EQ(names.front().length, 32);
  // A name reply of another length leaves the name.
  link->SetDrive(DictPlace(kDeviceName_Live1996), "short", 6);
  link->ObjectReplyLength = 31;
  Run(Vc2frm_EIP_Identity::Unit(), 500);
  EXPECT_EQ(p->Panel_device_name_dat->Caption(), UnicodeString(std::wstring(32, L'N').c_str()));
}

TEST_F(IdentPagesTest, EipIdentityAsksInTurnAndNoListMoreOftenThanOncePer100Ms) {
  SetControlSource(6);
  link->AnswerObjects = true;
  Open<Eip>(Vc2frm_EIP_Identity::Unit());
  // What is noted of each request: when it reached the link, its command, the number of entries
  // for a list, and the mode.
  struct Sent {
    uint32_t at;
    uint8_t command;
    std::size_t entries;
    uint8_t mode;
  };
  std::vector<Sent> sent;
  // Ticks in steps of 10 and pumps after each one, so a request gets the time at which it was
  // sent.
  for (int t = 0; t < 1500; t += 10) {
    Tick(Vc2frm_EIP_Identity::Unit());
    for (const FakeRequest& r : link->Pump())
      if (r.command == CMD_READ_LIST || r.command == CMD_READ_OBJECT)
        sent.push_back({GetTickCount(), r.command, r.keys.size(), r.mode});
  }
  // Nine requests are three full rounds, enough for the comparison with the request three places
  // earlier to run several times.
  ASSERT_GE(sent.size(), 9u);
  for (std::size_t i = 0; i < sent.size(); ++i) {
    // Identity list (4 entries, mode 5), bus times (2 entries, mode 0), the name.
    const std::size_t step = i % 3;
    EXPECT_EQ(sent[i].command, step == 2 ? CMD_READ_OBJECT : CMD_READ_LIST) << i;
    // The braces keep the if apart from the if/else inside the test macro.
    if (step == 0) { EXPECT_EQ(sent[i].entries, 4u) << i; }
    if (step == 0) { EXPECT_EQ(sent[i].mode, 5) << i; }
    if (step == 1) { EXPECT_EQ(sent[i].entries, 2u) << i; }
    if (step == 1) { EXPECT_EQ(sent[i].mode, 0) << i; }
    // Neighbours in the turn are more than 100 apart, and so the same request comes back after
    // more than 300. The first entry has no predecessor, and the first three have no earlier
    // round.
    if (i) { EXPECT_GT(sent[i].at - sent[i - 1].at, 100u) << i; }
    if (i >= 3) { EXPECT_GT(sent[i].at - sent[i - 3].at, 300u) << i; }
  }
}

}  // namespace

namespace {

// Each identification page opened, ticked and closed under every control
// source: the dictionary never warns of a field it lacks.
TEST_F(IdentPagesTest, EveryIdentificationPageUnderEveryControlSourceWithoutAWarning) {
  PageUnit* const units[] = {&Vc2frm_PrfBus_DU_Ident::Unit(), &Vc2frm_PrfNet_ComDat::Unit(),
                                &Vc2frm_PrfNet_IM::Unit(),       &Vc2frm_PrfNet_DU_Ident::Unit(),
                                &Vc2frm_PrfNet_DO_Ident::Unit(), &Vc2frm_PrfNet_AccServ::Unit(),
                                &Vc2frm_EIP_Identity::Unit()};
  // Each page also runs under sources that are not its own, where its fields may have no key. That
  // must pass without a warning too.
  for (uint16_t cs = 0; cs <= 6; ++cs) {
    SetControlSource(cs);
    for (PageUnit* u : units) {
      u->PageCreate(0, host);
      ASSERT_NE(u->Instance(0), nullptr) << u->Name;
      // Long enough for each page to go through its requests, including the three in turn of the
      // EtherNet/IP page.
      Run(*u, 400);
      u->PageDestroy(0);
      // The first warning is copied character by character into a plain string so the failure
      // message can print it.
      EXPECT_TRUE(warnings.empty()) << u->Name << " under source " << cs << ": "
                                    << (warnings.empty() ? "" : std::string(warnings[0].begin(), warnings[0].end()));
      // Emptied after each page, so one page's warning is not charged to the next.
      warnings.clear();
    }
  }
}

}  // namespace
