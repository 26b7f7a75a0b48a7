// The Modbus speed pages reached as the user reaches them, with the frame
// connected over USB to the simulated drive: "ModBus > Velocità
// Principale" and its "Velocità Aux" and "Rampe" open the built pages; in
// table mode the main page's grid shows the drive's speeds; an
// acceleration typed on "Rampe" reaches the drive.
#include <cstring>

#include "FieldbusFrameFixture.h"
#include "core/Globvar.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_speed_aux.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_speed_main.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_speed_rampe.h"

namespace {

class MdbSpeedFrameTest : public Vc2FieldbusFrameTest {};

TEST_F(MdbSpeedFrameTest, TheMainSpeedNodeAndItsChildrenOpenTheBuiltPages) {
  ASSERT_TRUE(StartFieldbus(1));
  ASSERT_TRUE(OpenPage({L"ModBus", L"Velocità Principale"}));
  ASSERT_NE(VC2Frame_mdb_speed_main(0), nullptr);
  EXPECT_EQ(Vc2StubPageInstance("Vc2frm_mdb_speed_main", 0), nullptr);
  ASSERT_TRUE(OpenPage({L"ModBus", L"Velocità Principale", L"Velocità Aux"}));
  EXPECT_EQ(VC2Frame_mdb_speed_main(0), nullptr) << "the page shown before goes";
  ASSERT_NE(VC2Frame_mdb_speed_aux(0), nullptr);
  EXPECT_TRUE(VC2Frame_mdb_speed_aux(0)->GroupBox_rif_speed->Visible());
  ASSERT_TRUE(OpenPage({L"ModBus", L"Velocità Principale", L"Rampe"}));
  ASSERT_NE(VC2Frame_mdb_speed_rampe(0), nullptr);
  EXPECT_GT(VC2Frame_mdb_speed_rampe(0)->PictureDraws, 0u);
}

TEST_F(MdbSpeedFrameTest, UnderIoControlTheMainSpeedHangsBelowTheControlType) {
  ASSERT_TRUE(StartFieldbus(0));
  ASSERT_TRUE(OpenPage({L"Tipo Controllo", L"Velocità Principale", L"Rampe"}));
  EXPECT_NE(VC2Frame_mdb_speed_rampe(0), nullptr);
  ASSERT_TRUE(OpenPage({L"Tipo Controllo", L"Velocità Principale"}));
  EXPECT_NE(VC2Frame_mdb_speed_main(0), nullptr);
}

TEST_F(MdbSpeedFrameTest, TableModeShowsTheDrivesSpeedsInTheGrid) {
  sim_.SetImageU16(1592, 3);
  for (unsigned k = 0; k < 64; ++k) {
    sim_.SetImageU32(PosTableFieldOffset(k, kPosRecPosition), 500 + k);
    sim_.SetImageU32(PosTableFieldOffset(k, kPosRecAccel), 20);
    sim_.SetImageU32(PosTableFieldOffset(k, kPosRecDecel), 30);
  }
  ASSERT_TRUE(StartFieldbus(1));
  ASSERT_TRUE(OpenPage({L"ModBus", L"Velocità Principale"}));
  TVC2Frame_mdb_speed_main* page = VC2Frame_mdb_speed_main(0);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return page->Panel_TabSheet_tab->Visible(); }));
  ASSERT_TRUE(PumpUntil([] { return Image0U32(PosTableFieldOffset(40, kPosRecPosition)) == 540; }));

  // Row 41 is record 40; the drive's speed and ramps are in its cells.
  TRecordingCanvas cv(400, 40);
  for (int col = 0; col < 5; ++col) page->Grid->DrawCellOn(&cv, col, 41, TRect(0, 0, 120, 26));
  std::vector<UnicodeString> texts;
  for (const CanvasOp& o : cv.Ops)
    if (!o.text.empty()) texts.push_back(o.text);
  const std::vector<UnicodeString> want = {L"40", L"540", L"20", L"30", L"Dati tab-rec"};
  EXPECT_EQ(texts, want);
  PageSizeInfo info{};
  Vc2frm_mdb_speed_main::PageSize(0, &info);
  EXPECT_EQ(info.Mode, 2);
}

TEST_F(MdbSpeedFrameTest, AnAccelerationTypedOnRampeReachesTheDrive) {
  UiTest::MessageBoxRecorder boxes;
  sim_.SetImageU32(1568, 100);
  sim_.SetImageU32(1572, 100);
  sim_.SetStatusBit(9, 1, false);  // the tool commands the drive: ramps may be edited
  ASSERT_TRUE(StartFieldbus(1));
  ASSERT_TRUE(OpenPage({L"ModBus", L"Velocità Principale", L"Rampe"}));
  TVC2Frame_mdb_speed_rampe* page = VC2Frame_mdb_speed_rampe(0);
  ASSERT_NE(page, nullptr);
  ASSERT_GE(page->Editors().size(), 1u);
  auto* accel = static_cast<PageEditorT<uint32_t>*>(page->Editors()[0].get())->Memo();
  ASSERT_TRUE(PumpUntil([&] { return accel->Memo->Enabled(); }, 5000)) << _VxCm.EditRightsWord;
  ASSERT_TRUE(PumpUntil([] { return Image0U32(1568) == 100; }));
  UiTest::TypeText(accel->Memo, L"1234\r", false);
  EXPECT_EQ(Image0U32(1568), 1234u);
  EXPECT_TRUE(PumpUntil([&] { return sim_.ImageU32(1568) == 1234; }, 5000));
  // The picture follows the new acceleration, marked.
  EXPECT_TRUE(PumpUntil([&] { return page->DrawnAccel == 1234 && page->HighlightPart == RampMark::Accel; }));
  EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().Text : L"");
}

}  // namespace
