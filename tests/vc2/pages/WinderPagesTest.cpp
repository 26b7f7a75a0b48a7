// The winder main page: the sheet of each role, the application-type
// scaling of the speed editors, the place of the speed reference, the
// current-limit binding and the poll that alternates the role list with
// the current-limit list.
#include <algorithm>
#include <cstring>
#include <string>

#include "WinderFixture.h"
#include "WriteChecks.h"
#include "MakersTableFixture.h"
#include "ReadPlaces.h"
#include "core/DevDict.h"
#include "core/DevUserDict.h"
#include "tests/vc2/WinderMakerTable.h"
#include "vc2/machine/Vc2frm_winder.h"

using namespace pagetest;

namespace {

// Image offsets as the drive's documentation gives them.
enum : uint32_t {
  kMaxSpeed = 5776,
  kOffset = 5778,
  kVelocity = 5780,
  kAccel = 5782,
  kSettingFlags2 = 1466,
  kLimit = 1376,
  kCanLimit = 7212,
  kPrfLimit = 7890,
};

class WinderPagesTest : public WinderTest {
 protected:
  PageUnit& main = Vc2frm_Winder::Unit();

  void SetUp() override {
    WinderTest::SetUp();
    SetLive(kMaxSpeed, 2000);
    SetLive(kOffset, 25);
    SetLive(kVelocity, 1234);
    SetLive(kAccel, 500);
    SetLive(5784, 500);
    SetLive(kSettingFlags2, 0);
    SetLive(kLimit, 1500);
  }
  TVC2Frame_Winder* Open(uint8_t view = 0) {
    main.PageCreate(view, host);
    return VC2Frame_Winder(view);
  }
  // The list counts of the cycle as the page last built it.
  static std::vector<uint16_t> CycleCounts(const TVC2Frame_Winder* p) {
    std::vector<uint16_t> n;
    for (std::size_t i = 0; i < p->Cycle().Count(); ++i) n.push_back(p->Cycle().Step(i).list->Count());
    return n;
  }
  // True when the page read the place, by a list or within a range.
  bool WasRead(uint32_t place) const { return TimesRead(*link, place) > 0; }
};

TEST_F(WinderPagesTest, EachRoleShowsItsSheet) {
  struct Case {
    uint16_t role;
    int sheet;
    bool radiusOnUnwinder;
  };
  for (const Case c : {Case{0, 0, false}, Case{1, 1, true}, Case{2, 2, false}, Case{7, 0, false}}) {
    SetLive(kRole, c.role);
    TVC2Frame_Winder* p = Open();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->PageControl_winder->ActivePageIndex(), c.sheet) << c.role;
    EXPECT_EQ(p->Panel_avvol_svolg_dat->GetParent() == p->TabSheet_Svolgitore, c.radiusOnUnwinder) << c.role;
    EXPECT_TRUE(p->Panel_avvol_svolg_dat->Visible()) << c.role;
    main.PageDestroy(0);
  }
}

TEST_F(WinderPagesTest, TheUnwinderShowsRadiiLineSpeedAndDancerVoltageAndTheOfflineCopyHyphens) {
  SetLive(kRole, 1);
  SetImg(1, kRole, 1);
  TVC2Frame_Winder* p = Open();
  TVC2Frame_Winder* off = Open(1);
  ASSERT_NE(off, nullptr);
  EXPECT_EQ(off->PageControl_winder->ActivePageIndex(), 1);
  for (TPanel* d : {off->Panel_AvvolgitoreRaggio_dat, off->Panel_SvolgitoreRaggio_dat, off->Panel_vel_enc_linea_mms_dat,
                    off->Panel_DancerVoltMis_dat})
    EXPECT_EQ(d->Caption(), L"-----");
  // The live values: their labels come from the dictionary.
  EXPECT_NE(std::wstring(p->Panel_DancerVoltMis_str->Caption().c_str()).find(L"Volt Dancer"), std::wstring::npos);
  EXPECT_NE(std::wstring(p->Panel_AvvolgitoreRaggio_str->Caption().c_str()).find(L"Winder radius"), std::wstring::npos);
}

// The winder's live values have no address the drive documents: only a
// maker's table that names them lets the page read them.
class WinderLivePagesTest : public WithMakersTable<WinderPagesTest, ApplyWinderMonitorMakerTable> {};

// The live values as the drive reports them: the radii unsigned in tenths
// of a millimetre, the line speed signed in thousandths of m/s, the
// dancer voltage signed in hundredths of a volt, each in its own panel.
TEST_F(WinderLivePagesTest, TheLiveValuesShowTheDrivesNumbersScaledWithTheirSign) {
  SetLive(kRole, 1);
  TVC2Frame_Winder* p = Open();
  ASSERT_NE(p, nullptr);
  // a: winder radius and line speed; b: unwinder radius and dancer voltage.
  const struct Case {
    uint16_t a, b;
    const wchar_t *winder, *unwinder, *line, *dancer;
  } cases[] = {
      {0, 1, L"0.0", L"0.1", L"0.000", L"0.01"},
      {9, 10, L"0.9", L"1.0", L"0.009", L"0.10"},
      {11, 99, L"1.1", L"9.9", L"0.011", L"0.99"},
      {999, 100, L"99.9", L"10.0", L"0.999", L"1.00"},
      {1000, 101, L"100.0", L"10.1", L"1.000", L"1.01"},
      {1001, 0xFFFF, L"100.1", L"6553.5", L"1.001", L"-0.01"},
      {0xFFFF, 0x8000, L"6553.5", L"3276.8", L"-0.001", L"-327.68"},
      {0x8000, 0x7FFF, L"3276.8", L"3276.7", L"-32.768", L"327.67"},
      {0xFC18, 0xFF9C, L"6453.6", L"6543.6", L"-1.000", L"-1.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << "/" << c.b);
    link->SetDrive(kPlaceLive + Vc2Fields::kWinderRadius.offset, &c.a, 2);
    link->SetDrive(kPlaceLive + Vc2Fields::kWinderLineSpeed.offset, &c.a, 2);
    link->SetDrive(kPlaceLive + Vc2Fields::kUnwinderRadius.offset, &c.b, 2);
    link->SetDrive(kPlaceLive + Vc2Fields::kVoltDancer.offset, &c.b, 2);
    Run(main, 300);
    EXPECT_EQ(p->Panel_AvvolgitoreRaggio_dat->Caption(), c.winder);
    EXPECT_EQ(p->Panel_SvolgitoreRaggio_dat->Caption(), c.unwinder);
    EXPECT_EQ(p->Panel_vel_enc_linea_mms_dat->Caption(), c.line);
    EXPECT_EQ(p->Panel_DancerVoltMis_dat->Caption(), c.dancer);
  }
}

TEST_F(WinderPagesTest, ApplicationTypeOneShowsWholeNumbersWithoutUnitsAndKeepsTheRawValues) {
  TVC2Frame_Winder* p = Open();
  EXPECT_EQ(p->MemoVelInterna->Memo->Text(), L"1.234");
  EXPECT_EQ(p->MemoVelOffset->Memo->Text(), L"0.025");
  EXPECT_NE(std::wstring(p->FlowPanel_speed_accel->Caption().c_str()).find(L"m/s²"), std::wstring::npos);
  EXPECT_TRUE(p->Panel_avvol_svolg_dat->Visible());

  link->Clear();
  UiTest::SelectComboItem(p->ComboBox_Winder_TypeApp, 1);
  EXPECT_EQ(Img(0, kAppType), 1);
  EXPECT_EQ(p->MemoVelInterna->Memo->Text(), L"1234");
  EXPECT_EQ(p->MemoVelFs->Memo->Text(), L"2000");
  EXPECT_EQ(p->MemoAccel->Memo->Text(), L"500");
  EXPECT_EQ(p->MemoVelOffset->Memo->Text(), L"2.5");
  EXPECT_EQ(std::wstring(p->FlowPanel_speed_accel->Caption().c_str()).find(L"m/s²"), std::wstring::npos);
  EXPECT_EQ(std::wstring(p->FlowPanel_speed_accel->Caption().c_str()).find(L"["), std::wstring::npos);
  EXPECT_NE(std::wstring(p->FlowPanel_VelRifInterna->Caption().c_str()).find(L"Speed Reference"), std::wstring::npos);
  EXPECT_FALSE(p->Panel_avvol_svolg_dat->Visible());
  // Only the application type goes out; the raw speeds stay.
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, uint32_t{kAppType});
  EXPECT_EQ(Img(0, kVelocity), 1234);
  EXPECT_EQ(Img(0, kOffset), 25);

  UiTest::SelectComboItem(p->ComboBox_Winder_TypeApp, 2);
  EXPECT_EQ(p->MemoVelInterna->Memo->Text(), L"1.234");
  EXPECT_NE(std::wstring(p->FlowPanel_speed_decel->Caption().c_str()).find(L"m/s²"), std::wstring::npos);
  EXPECT_TRUE(p->Panel_avvol_svolg_dat->Visible());
}

TEST_F(WinderPagesTest, TheSpeedReferenceMovesToThePositionSheetByBitEightFromTheUserOrTheDrive) {
  TVC2Frame_Winder* p = Open();
  EXPECT_EQ(p->FlowPanel_VelRifInterna->GetParent(), p->TabSheet_VelRiType_Interna);
  link->Clear();
  UiTest::SelectComboItem(p->ComboBox_AvvRifVelPos, 1);
  EXPECT_EQ(p->FlowPanel_VelRifInterna->GetParent(), p->TabSheet_AvvRifPos);
  EXPECT_EQ(p->FlowPanel_VelRifInterna->GetTop(), p->FlowPanel_AvvolPos->GetTop() + p->FlowPanel_AvvolPos->GetHeight());
  EXPECT_EQ(p->Panel_flag_AvvRifVelPos->Caption(), L"0100h");
  ExpectOneWrite16(Writes(), uint32_t{kFlags}, 0x0100u);

  // The drive clears the bit again: the editor goes back as well.
  link->SetDriveU16(kFlags, 0);
  Run(main, 400);
  EXPECT_EQ(Img(0, kFlags), 0);
  EXPECT_EQ(p->ComboBox_AvvRifVelPos->ItemIndex, 0);
  EXPECT_EQ(p->FlowPanel_VelRifInterna->GetParent(), p->TabSheet_VelRiType_Interna);
}

TEST_F(WinderPagesTest, TheCurrentLimitEditorFollowsTheControlSourceAndSettingFlags2) {
  struct Case {
    uint16_t source;
    uint16_t flags2;
    uint32_t field;
    const wchar_t* shown;
  };
  SetLive(kCanLimit, 700);
  SetLive(kPrfLimit, 120);
  for (const Case c : {Case{5, 0, kPrfLimit, L"120"}, Case{2, 0x0200, kCanLimit, L"700"},
                       Case{3, 0x0000, kLimit, L"150.0"}, Case{1, 0x0080, kLimit, L"1500"},
                       Case{0, 0x0000, kLimit, L"150.0"}}) {
    SetControlSource(c.source);
    SetLive(kSettingFlags2, c.flags2);
    TVC2Frame_Winder* p = Open();
    EXPECT_EQ(p->MemoCurrentLimit->Field, reinterpret_cast<uint16_t*>(_VC2.DriveImage[0] + c.field)) << c.source;
    EXPECT_EQ(p->MemoCurrentLimit->Memo->Text(), c.shown) << c.source;
    main.PageDestroy(0);
  }
}

TEST_F(WinderPagesTest, ThePollAlternatesTheRoleListWithTheCurrentLimitListOfTheSource) {
  struct Case {
    uint16_t role;
    uint16_t source;
    std::vector<uint16_t> counts;
  };
  for (const Case& c : {Case{0, 2, {16, 3}}, Case{1, 3, {11, 3}}, Case{2, 5, {13, 2}}, Case{0, 1, {16, 1}},
                        Case{2, 0, {13, 1}}}) {
    SetControlSource(c.source);
    SetLive(kRole, c.role);
    TVC2Frame_Winder* p = Open();
    link->Clear();
    Run(main, 300);
    EXPECT_EQ(CycleCounts(p), c.counts) << c.role << " " << c.source;
    main.PageDestroy(0);
  }
  // The wire guide's fields are read.
  SetControlSource(1);
  SetLive(kRole, 2);
  Open();
  link->Clear();
  Run(main, 300);
  for (uint32_t place : {5800u, 5804u, 5848u, 5808u, 1732u, 1744u, 5852u, 5846u, uint32_t{kLimit}})
    EXPECT_TRUE(WasRead(place)) << place;
}

TEST_F(WinderPagesTest, ARoleOutsideTheTableQueuesNothingButTheCurrentLimitListKeepsItsTurn) {
  SetControlSource(5);
  SetLive(kRole, 3);
  TVC2Frame_Winder* p = Open();
  EXPECT_EQ(p->PageControl_winder->ActivePageIndex(), 0);
  link->Clear();
  // Four attempts: nothing, the limit list, nothing, the limit list.
  for (int i = 0; i < 4; ++i) {
    Tick(main, 60);
    link->Pump();
  }
  EXPECT_EQ(CycleCounts(p), (std::vector<uint16_t>{0, 2}));
  EXPECT_TRUE(WasRead(kPrfLimit));
  EXPECT_FALSE(WasRead(kFlags));
  EXPECT_EQ(TimesRead(*link, kPrfLimit), 2u);
}

}  // namespace
