// The VC1 positioning pages as the user reaches them: the VC1 frame
// connected to the simulated drive, each page opened from its tree entry
// under the bus control type that lists it. End to end under Modbus control
// with the position control type: a target position typed on the
// positioner reaches the drive as its two registers, high word first, and
// the measured position shown follows the drive.
#include <cstring>

#include "tests/vc1/main/FrameFixture.h"
#include "vc1/fieldbus/canopen/VC1Frm_CanDS402_Homing.h"
#include "vc1/fieldbus/canopen/VC1Frm_CanDS402_Interp.h"
#include "vc1/fieldbus/canopen/VC1Frm_CanDS402_Pos_Crtl.h"
#include "vc1/fieldbus/canopen/VC1Frm_CanDS402_Pos_In1_Tac.h"
#include "vc1/fieldbus/canopen/VC1Frm_CanDS402_Position.h"
#include "vc1/fieldbus/modbus/VC1Frm_mdb_pos.h"
#include "vc1/fieldbus/modbus/VC1Frm_mdb_pos_ctrl.h"
#include "vc1/fieldbus/modbus/VC1Frm_mdb_pos_hp.h"
#include "vc1/fieldbus/modbus/VC1Frm_mdb_pos_in1_tac.h"
#include "vc1/fieldbus/modbus/VC1Frm_mdb_pos_jog.h"
#include "vc1/fieldbus/modbus/VC1Frm_mdb_pos_par.h"

using namespace vc1frame;

namespace {

class PositionPagesFrame : public Vc1FrameTest {
 protected:
  // The drive under the given bus control type (Modbus: position control,
  // type 3), following its bus until the user takes it over.
  void SetUpDrive(uint16_t controlType) {
    sim->Drive().WithImage([controlType](std::vector<uint8_t>& img) {
      PutBe16(img, vc1off::ControlType, controlType);
      PutBe16(img, Vc1Fields::kModbusControlMode.offset, 3);
    });
    DriveFollowsItsBus();
  }
  // Connected under `controlType`: each entry opens its page from the tree
  // and no page asks the drive for a key it does not know.
  void ExpectEachOpensUnder(uint16_t controlType, std::initializer_list<PageEntry> entries) {
    SetUpDrive(controlType);
    TVC1FrameMain* f = Open();
    ASSERT_NE(f, nullptr);
    ConnectOnline();
    OpenEach(f, entries);
    EXPECT_EQ(sim->UnknownKeyRequests(), 0u);
  }
};

TEST_F(PositionPagesFrame, ModbusPositionPagesOpenFromTheirTreeEntries) {
  ExpectEachOpensUnder(1, {{L"ModBus", L"Posizionatore", &VC1Frm_mdb_pos::Unit},
                           {L"Posizionatore", L"Parametri Pos", &VC1Frm_mdb_pos_par::Unit},
                           {L"Posizionatore", L"Posizione Jog", &VC1Frm_mdb_pos_jog::Unit},
                           {L"Posizionatore", L"Ricerca Origine", &VC1Frm_mdb_pos_hp::Unit},
                           {L"Posizionatore", L"Pos. - Input 1", &VC1Frm_mdb_pos_in1_tac::Unit},
                           {L"ModBus", L"Pos. Impostazioni", &VC1Frm_mdb_pos_ctrl::Unit}});
}

TEST_F(PositionPagesFrame, CiA402PositionPagesOpenFromTheirTreeEntries) {
  ExpectEachOpensUnder(2, {{L"CanOpen CiA402", L"Posizionatore", &VC1Frm_CanDS402_Position::Unit},
                           {L"Posizionatore", L"Pos. - Input 1", &VC1Frm_CanDS402_Pos_In1_Tac::Unit},
                           {L"CanOpen CiA402", L"Ricerca Origine", &VC1Frm_CanDS402_Homing::Unit},
                           {L"CanOpen CiA402", L"Interpolatore", &VC1Frm_CanDS402_Interp::Unit},
                           {L"CanOpen CiA402", L"Pos. Impostazioni", &VC1Frm_CanDS402_Pos_Crtl::Unit}});
}

class PositionerEndToEnd : public KnownKeysSweep<PositionPagesFrame> {
 protected:
  void SetUp() override {
    KnownKeysSweep::SetUp();
    SetUpDrive(1);
  }
  // The measured position the drive reports: registers 0305h (high word)
  // and 0306h (low word).
  void SetMeasured(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    sim->SetListValue(0x0305, 0, {static_cast<uint8_t>(u >> 24), static_cast<uint8_t>(u >> 16)});
    sim->SetListValue(0x0306, 0, {static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u)});
  }
};

TEST_P(PositionerEndToEnd, ATargetPositionGoesOutAsTwoRegistersAndTheMeasuredPositionFollows) {
  SetMeasured(123456);
  TVC1FrameMain* f = Open();
  ASSERT_NE(f, nullptr);
  ConnectOnline();
  ASSERT_TRUE(OpenEntry(f, L"ModBus", L"Posizionatore"));
  TVC1Frame_mdb_pos* page = VC1Frame_mdb_pos();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_mdb_pos_mis_dat->Caption() == L"123456"; }, 5000));

  // The user takes the drive over: the editors open.
  ASSERT_TRUE(PumpUntil([f] { return f->SpeedButton_bus_remote->Enabled(); }, 5000));
  UiTest::Click(f->SpeedButton_bus_remote);
  auto* target = dynamic_cast<PageEditorT<int32_t>*>(page->Editors().at(0).get());
  ASSERT_NE(target, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return target->Memo()->Memo->Enabled(); }, 5000));
  sim->ClearImageWrites();
  target->Memo()->Memo->Text = L"";
  UiTest::TypeText(target->Memo()->Memo, L"-100000\r", false);
  // -100000 = FFFE7960h.
  EXPECT_TRUE(PumpUntil(
      [&] { return sim->Drive().ReadImage(616, 4) == std::vector<uint8_t>{0xFF, 0xFE, 0x79, 0x60}; }, 10000));
  // One write of the register pair (0601h, the high word's register, with
  // the pair flag), its bytes high word first.
  bool pairWritten = false;
  for (const auto& r : sim->RequestsOf(CMD_WRITE_VAR))
    if (r.size() >= 10 && r[2] == 0x06 && r[3] == 0x01 && (r[5] & 0x40) &&
        std::vector<uint8_t>(r.begin() + 6, r.begin() + 10) == std::vector<uint8_t>{0xFF, 0xFE, 0x79, 0x60})
      pairWritten = true;
  EXPECT_TRUE(pairWritten);
  const auto writes = sim->ImageWrites();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].offset, 616);
  EXPECT_EQ(writes[0].value, 0xFFFE7960u);

  SetMeasured(-42);
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_mdb_pos_mis_dat->Caption() == L"-42"; }, 5000));
  EXPECT_EQ(target->Memo()->Memo->Text(), L"-100000");
  EXPECT_EQ(sim->UnknownKeyRequests(), 0u);
}

INSTANTIATE_TEST_SUITE_P(SimModes, PositionerEndToEnd, ::testing::Bool(), SimModeName);

}  // namespace
