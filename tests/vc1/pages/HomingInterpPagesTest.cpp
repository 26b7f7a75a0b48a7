// The CiA 402 homing and interpolation pages of the VC1 line: the homing
// speeds refusing 0 (the method combo is pinned for every line in
// tests/pages/lines/HomingMethodLinesTest.cpp); the interpolation values
// following the drive as unsigned or signed bytes.
#include <cstring>

#include "Vc1PageFixture.h"

using namespace vc1pagetest;

namespace {

// The drive holds `value` at a one-byte field, the other fields as image 0.
void SetDriveByte(Vc1FakeSerial& link, uint32_t off, uint8_t value) {
  const uint8_t was = _VC1.DriveImage[0][off];
  _VC1.DriveImage[0][off] = value;
  link.LoadDriveFromImage0();
  _VC1.DriveImage[0][off] = was;
}

enum : uint32_t { kOffUnits = 2221, kOffIndex = 2222, kOffPos = 2064 };

class CiaHoming : public Vc1OnePageTest<TVC1Frame_CanDS402_Homing, &VC1Frm_CanDS402_Homing::Unit> {
 protected:
  void SetUp() override {
    Vc1PageTest::SetUp();
    SetControlType(2);
  }
};

TEST_F(CiaHoming, TheSpeedsRefuseZero) {
  Create();
  TVC1Frame_CanDS402_Homing* p = Page();
  ASSERT_EQ(p->Editors().size(), 3u);
  for (const auto& e : p->Editors()) {
    auto* m = dynamic_cast<PageEditorT<uint32_t>*>(e.get());
    ASSERT_NE(m, nullptr);
    EXPECT_DOUBLE_EQ(m->Memo()->Minimum, 1);
  }
}

class CiaInterp : public Vc1PageTest {
 protected:
  Vc1PageUnit& unit = VC1Frm_CanDS402_Interp::Unit();
  TVC1Frame_CanDS402_Interp* Page(uint8_t view = 0) { return VC1Frame_CanDS402_Interp(view); }
  void SetUp() override {
    Vc1PageTest::SetUp();
    SetControlType(2);
  }
};

TEST_F(CiaInterp, TimeUnitsShowUnsignedAndTheIndexSigned) {
  _VC1.DriveImage[0][kOffUnits] = 200;
  _VC1.DriveImage[0][kOffIndex] = 0xFE;
  unit.PageCreate(0, host);
  unit.PageCreate(1, host);
  TVC1Frame_CanDS402_Interp* p = Page();
  EXPECT_EQ(p->Panel_ip_time_units_dat->Caption(), L"200");
  EXPECT_EQ(p->Panel_ip_time_index_dat->Caption(), L"-2");
  EXPECT_EQ(Page(1)->Panel_ip_time_units_dat->Caption(), L"200");
  // New values from the drive, also while the refresh of parameters is
  // held (bit 3 of the edit rights); the offline page stays as loaded.
  _VC1.DriveImage[0][kOffIndex] = 0xFD;
  SetDriveByte(*link, kOffUnits, 250);
  _VC1.DriveImage[0][kOffIndex] = 0xFE;
  _VC1.EditRightsWord = 0x09;
  Run(unit, 300);
  EXPECT_EQ(p->Panel_ip_time_units_dat->Caption(), L"250");
  EXPECT_EQ(p->Panel_ip_time_index_dat->Caption(), L"-3");
  EXPECT_EQ(Page(1)->Panel_ip_time_units_dat->Caption(), L"200");
}

}  // namespace
