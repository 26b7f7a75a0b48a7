// The CiA 402 homing and interpolation pages of the VC1 line: the homing
// method through the item map (reserved methods shown as their neighbours,
// a method out of the list shows no item), the speeds refusing 0; the
// interpolation values following the drive as unsigned or signed bytes.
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

enum : uint32_t { kOffMethod = 2184, kOffUnits = 2221, kOffIndex = 2222, kOffPos = 2064 };

class CiaHoming : public Vc1OnePageTest<TVC1Frame_CanDS402_Homing, &VC1Frm_CanDS402_Homing::Unit> {
 protected:
  void SetUp() override {
    Vc1PageTest::SetUp();
    SetControlType(2);
  }
};

TEST_F(CiaHoming, StoredMethodsShowThroughTheItemMap) {
  const struct {
    int8_t method;
    int item;
  } kCases[] = {{0, 0}, {14, 14}, {15, 13}, {16, 14}, {17, 15}, {30, 28}, {31, 27}, {32, 28}, {35, 31}, {-1, -1}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.method));
    _VC1.DriveImage[0][kOffMethod] = static_cast<uint8_t>(c.method);
    Create();
    EXPECT_EQ(Page()->ComboBox_hp_homing_method->ItemIndex, c.item);
    unit.PageDestroy(0);
  }
}

TEST_F(CiaHoming, PickingAnItemWritesItsMethod) {
  Create();
  TVC1Frame_CanDS402_Homing* p = Page();
  ASSERT_EQ(p->ComboBox_hp_homing_method->Items->Count(), 32);
  EXPECT_EQ(p->ComboBox_hp_homing_method->Items->Strings[31], L"35-Current Pos");
  EXPECT_EQ(p->ComboBox_hp_homing_method->Items->Strings[15], L"17-Switch CCW");
  const struct {
    int item;
    uint8_t method;
  } kCases[] = {{13, 13}, {14, 14}, {27, 29}, {28, 30}, {29, 33}, {31, 35}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.item);
    link->Clear();
    UiTest::SelectComboItem(p->ComboBox_hp_homing_method, c.item);
    EXPECT_EQ(_VC1.DriveImage[0][kOffMethod], c.method);
    const auto w = Writes();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].place, kOffMethod);
    EXPECT_EQ(w[0].value, c.method);
  }
}

TEST_F(CiaHoming, TheDrivesMethodMovesTheComboAndTheSpeedsRefuseZero) {
  Create();
  TVC1Frame_CanDS402_Homing* p = Page();
  SetDriveByte(*link, kOffMethod, 34);
  Run(unit, 300);
  EXPECT_EQ(_VC1.DriveImage[0][kOffMethod], 34);
  EXPECT_EQ(p->ComboBox_hp_homing_method->ItemIndex, 30);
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
