// The servo-cylinder pages and the press alarm page reached as the user
// reaches them, with the frame connected over USB to the simulated drive:
// "ServoCilindro" and its "Pid-Limiti" and "Modo Allarmi" open the built
// pages under each bus that lists them, the drive's values show on them,
// and a current limit typed on "Pid-Limiti" lands in the field the
// binding names.
#include <cstring>

#include "FieldbusFrameFixture.h"
#include "core/Globvar.h"
#include "vc2/machine/Vc2frm_pistone.h"
#include "vc2/machine/Vc2frm_pistone_PidLim.h"
#include "vc2/machine/Vc2frm_pistone_alarm.h"
#include "vc2/machine/Vc2frm_press.h"
#include "vc2/machine/Vc2frm_press_limit.h"
#include "vc2/machine/Vc2frm_press_set.h"

namespace {


struct BusCase {
  uint16_t cs;
  const wchar_t* root;
};
class ServoCylinderTreeTest : public Vc2FieldbusFrameTest, public ::testing::WithParamInterface<BusCase> {};

TEST_P(ServoCylinderTreeTest, TheCylinderNodeAndItsChildrenOpenTheBuiltPages) {
  const BusCase c = GetParam();
  sim_.SetImageU16(5728, 0x0109);
  ASSERT_TRUE(StartFieldbus(c.cs)) << c.cs;
  ASSERT_TRUE(OpenPage({c.root, L"ServoCilindro"})) << c.root;
  ASSERT_NE(VC2Frame_pistone(0), nullptr);
  EXPECT_EQ(Vc2StubPageInstance("Vc2frm_pistone", 0), nullptr);
  TVC2Frame_pistone* p = VC2Frame_pistone(0);
  EXPECT_TRUE(PumpUntil([&] { return p->Panel_flg_tipo_pompa->Caption() == L"0109h"; }));
  EXPECT_EQ(p->ComboBox_press_precision->ItemIndex(), 1);
  ASSERT_TRUE(OpenPage({c.root, L"ServoCilindro", L"Pid-Limiti"}));
  EXPECT_EQ(VC2Frame_pistone(0), nullptr) << "the page shown before goes";
  EXPECT_NE(VC2Frame_pistone_PidLim(0), nullptr);
  ASSERT_TRUE(OpenPage({c.root, L"ServoCilindro", L"Modo Allarmi"}));
  EXPECT_NE(VC2Frame_pistone_alarm(0), nullptr);
  ASSERT_TRUE(OpenPage({c.root, L"ServoPressa"}));
  EXPECT_NE(VC2Frame_press(0), nullptr);
  EXPECT_EQ(Vc2StubPageInstance("Vc2frm_press", 0), nullptr);
  struct Child {
    const wchar_t* caption;
    PageUnit& unit;
  };
  for (const Child& child :
       {Child{L"Impostazioni", Vc2frm_press_set::Unit()}, Child{L"Limiti", Vc2frm_press_limit::Unit()},
        Child{L"Modo Allarmi", Vc2frm_press_alarm::Unit()}, Child{L"Reg. pressione", Vc2frm_press_pid::Unit()},
        Child{L"Rampe", Vc2frm_press_ramp::Unit()}, Child{L"Uscite", Vc2frm_press_out::Unit()}}) {
    ASSERT_TRUE(OpenPage({c.root, L"ServoPressa", child.caption})) << child.caption;
    EXPECT_NE(child.unit.Instance(0), nullptr) << child.caption;
  }
}

INSTANTIATE_TEST_SUITE_P(Buses, ServoCylinderTreeTest,
                         ::testing::Values(BusCase{0, L"Tipo Controllo"}, BusCase{1, L"ModBus"},
                                           BusCase{2, L"CanOpen CiA402"}, BusCase{6, L"Ethernet-IP"}));

struct LimitCase {
  uint16_t flags2;
  uint32_t field;
  const wchar_t* typed;
  uint16_t stored;
};
class ServoCylinderLimitTest : public Vc2FieldbusFrameTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(ServoCylinderLimitTest, ACurrentLimitTypedOnPidLimitiLandsInTheFieldOfTheBinding) {
  const LimitCase c = GetParam();
  UiTest::MessageBoxRecorder boxes;
  sim_.SetStatusBit(9, 1, false);  // the tool commands the drive
  sim_.SetImageU16(1466, c.flags2);
  ASSERT_TRUE(StartFieldbus(2));
  ASSERT_TRUE(OpenPage({L"CanOpen CiA402", L"ServoCilindro", L"Pid-Limiti"}));
  TVC2Frame_pistone_PidLim* p = VC2Frame_pistone_PidLim(0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(static_cast<void*>(p->MemoCurrentLimit->Field), static_cast<void*>(_VC2.DriveImage[0] + c.field));
  ASSERT_TRUE(PumpUntil([&] { return p->MemoCurrentLimit->Memo->Enabled(); }, 5000)) << _VxCm.EditRightsWord;
  UiTest::TypeText(p->MemoCurrentLimit->Memo, c.typed, false);
  EXPECT_EQ(Image0U16(c.field), c.stored);
  EXPECT_TRUE(PumpUntil([&] { return sim_.ImageU16(c.field) == c.stored; }, 5000)) << c.field;
  EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().Text : L"");
}

// Bit 9 of "Setting flags 2" set: the CiA 402 max current; clear: the
// drive's own percentage with one decimal.
INSTANTIATE_TEST_SUITE_P(Bindings, ServoCylinderLimitTest,
                         ::testing::Values(LimitCase{0x0200, 7212, L"4321\r", 4321},
                                           LimitCase{0x0000, 1376, L"12.5\r", 125}));

}  // namespace
