// The plain VC1 pages as the user reaches them: the main form's device
// selector, the VC1 frame connected to the simulated drive through its
// port combo and connect button, each page opened from its tree entry. The
// braking-resistor entry by model and service rights; a notch frequency
// typed on the page reaches the drive's image; the drive-size page shows
// the drive's size code; a fan temperature goes out by its generic index.
// The end-to-end cases run once with a drive that
// knows every index and once with one that knows only the given ones.
#include <algorithm>

#include "tests/vc1/main/FrameFixture.h"
#include "vc1/pages/VC1Frm_FPB_iq.h"
#include "vc1/pages/VC1Frm_fan_ctrl.h"
#include "vc1/pages/VC1Frm_filtro_notch.h"
#include "vc1/pages/VC1Frm_input_flt.h"
#include "vc1/pages/VC1Frm_pid_cor.h"
#include "vc1/pages/VC1Frm_pid_pos.h"
#include "vc1/pages/VC1Frm_pid_vel.h"
#include "vc1/pages/VC1Frm_resistenza_fren.h"
#include "vc1/pages/VC1Frm_setup_avanzato.h"
#include "vc1/pages/VC1Frm_soglie_tensione.h"
#include "vc1/pages/VC1Frm_taglia_drive.h"
#include "vc1/pages/VC1Frm_test_I2t.h"

using namespace vc1frame;

namespace {

class PlainPagesFrame : public Vc1FrameTest {
 protected:
  // The drive under Modbus control, following its bus until the user takes
  // it over; size code 3, voltage class 1.
  void SetUpDrive(uint32_t deviceCode) {
    sim->Drive().WithImage([](std::vector<uint8_t>& img) {
      img[vc1off::ControlType] = 0;
      img[vc1off::ControlType + 1] = 1;
      img[2] = 3;
      img[64] = 0;
      img[65] = 1;
      img[198] = 0x00;  // notch frequency 100 Hz
      img[199] = 100;
    });
    DriveFollowsItsBus();
    simvc1::Vc1Identity id{};
    id.deviceCode = deviceCode;
    sim->SetIdentity(id);
  }
};

TEST_F(PlainPagesFrame, EveryPageOpensFromItsTreeEntry) {
  SetUpDrive(kVc1ProductSecond);
  TVC1FrameMain* f = Open(1, L"-W");
  ASSERT_NE(f, nullptr);
  ConnectOnline();
  ASSERT_NO_FATAL_FAILURE(OpenEach(
      f, {{nullptr, L"Setup Avanzato", &VC1Frm_setup_avanzato::Unit},
          {L"Setup Avanzato", L"Reg. Velocità", &VC1Frm_pid_vel::Unit},
          {L"Setup Avanzato", L"Reg. Corrente", &VC1Frm_pid_cor::Unit},
          {L"Setup Avanzato", L"Reg. Posizione", &VC1Frm_pid_pos::Unit},
          {L"Setup Avanzato", L"Filtro Notch", &VC1Frm_filtro_notch::Unit},
          {L"Setup Avanzato", L"Filtro Iq", &VC1Frm_FPB_iq::Unit},
          {L"Setup Avanzato", L"Resistenza frenatura", &VC1Frm_resistenza_fren::Unit},
          {L"Ingressi Digitali", L"Filtro Ingressi", &VC1Frm_input_flt::Unit},
          {nullptr, L"Setup Riservato", &VC1Frm_taglia_drive::Unit},
          {L"Setup Riservato", L"Test I2t", &VC1Frm_test_I2t::Unit},
          {L"Setup Riservato", L"Soglie Tensioni", &VC1Frm_soglie_tensione::Unit}}));
  // The advanced page sums the drive up.
  UiTest::SelectTreeNode(f->TreeView_menu, Entry(f->TreeView_menu, nullptr, L"Setup Avanzato"));
  TVC1Frame_setup_avanzato* adv = VC1Frame_setup_avanzato();
  ASSERT_NE(adv, nullptr);
  EXPECT_EQ(adv->Panel_nome_taglia_corrente->Caption(), L"4,0-8,0 ");
  EXPECT_EQ(adv->Panel_nome_taglia_tensione->Caption(), L"460 V ");
  EXPECT_EQ(adv->Panel_VerSF->Caption(), L"Versione 3.22");
  EXPECT_EQ(sim->UnknownKeyRequests(), 0u);
}

TEST_F(PlainPagesFrame, TheBrakingEntryNeedsAModelOtherThanZeroAndServiceRights) {
  const struct {
    uint8_t model;
    const wchar_t* commandLine;
    bool listed;
  } cases[] = {{1, L"-W", true}, {0, L"-W", false}, {1, L"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.model) + WideToUtf8(c.commandLine));
    TVC1FrameMain* f = Open(c.model, c.commandLine);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Entry(f->TreeView_menu, L"Setup Avanzato", L"Resistenza frenatura") != nullptr, c.listed);
    delete form_;
    form_ = nullptr;
    UiTest::ProcessMessages();
  }
}

TEST_F(PlainPagesFrame, ANewConnectionSwitchesTheI2tTestOff) {
  SetUpDrive(kVc1ProductFirst);
  Vc1I2tTestEnabled = 1;  // left on from an earlier connection
  TVC1FrameMain* f = Open(0, L"-W");
  ASSERT_NE(f, nullptr);
  ConnectOnline();
  EXPECT_TRUE(PumpUntil(
      [this] {
        for (const auto& r : sim->RequestsOf(CMD_SET_PROC))
          if (r.size() >= 4 && r[2] == kVc1ProcI2tTest && r[3] == 0) return true;
        return false;
      },
      5000));
  EXPECT_EQ(Vc1I2tTestEnabled, 0);
  ASSERT_TRUE(OpenEntry(f, L"Setup Riservato", L"Test I2t"));
  ASSERT_NE(VC1Frame_test_I2t(), nullptr);
  EXPECT_FALSE(VC1Frame_test_I2t()->CheckBox_test_I2t->Checked());
  // Switched on by the user: the drive is told at once.
  const std::size_t before = sim->RequestsOf(CMD_SET_PROC).size();
  UiTest::Click(VC1Frame_test_I2t()->CheckBox_test_I2t);
  EXPECT_TRUE(PumpUntil(
      [&] {
        const auto procs = sim->RequestsOf(CMD_SET_PROC);
        return procs.size() > before && procs.back().size() >= 4 && procs.back()[2] == kVc1ProcI2tTest &&
               procs.back()[3] == 1;
      },
      5000));
}

class PlainPagesEndToEnd : public KnownKeysSweep<PlainPagesFrame> {
 protected:
  void SetUp() override {
    KnownKeysSweep::SetUp();
    SetUpDrive(kVc1ProductFirst);
  }
};

TEST_P(PlainPagesEndToEnd, ANotchFrequencyTypedOnThePageIsInTheDrive) {
  TVC1FrameMain* f = Open(0, L"-W");
  ASSERT_NE(f, nullptr);
  ConnectOnline();
  ASSERT_TRUE(OpenEntry(f, L"Setup Avanzato", L"Filtro Notch"));
  TVC1Frame_filtro_notch* page = VC1Frame_filtro_notch();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->MemoFrequency->Memo->Text(), L"100");
  // The user takes the drive over with the remote button: the editors open.
  ASSERT_TRUE(PumpUntil([f] { return f->SpeedButton_bus_remote->Enabled(); }, 5000));
  UiTest::Click(f->SpeedButton_bus_remote);
  ASSERT_TRUE(PumpUntil([&] { return page->MemoFrequency->Memo->Enabled(); }, 5000));
  UiTest::TypeText(page->MemoFrequency->Memo, L"250");
  EXPECT_TRUE(PumpUntil([&] { return sim->Drive().ReadImage(198, 2) == std::vector<uint8_t>{0x00, 0xFA}; }, 10000));
  EXPECT_TRUE(PumpUntil([&] { return page->MemoFrequency->Memo->Text() == L"250"; }, 2000));
  EXPECT_EQ(sim->UnknownKeyRequests(), 0u);
}

TEST_P(PlainPagesEndToEnd, TheDriveSizePageShowsTheDrivesSizeCode) {
  TVC1FrameMain* f = Open(0, L"-W");
  ASSERT_NE(f, nullptr);
  ConnectOnline();
  ASSERT_TRUE(OpenEntry(f, nullptr, L"Setup Riservato"));
  TVC1Frame_taglia_drive* page = VC1Frame_taglia_drive();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Panel_nome_taglia_corrente->Caption(), L"10,0-20,0 ");
  EXPECT_EQ(page->Panel_num_taglia_corrente->Caption(), L" [ 4° ] ");
  EXPECT_EQ(page->StringGrid_taglia_corrente->RowCount(), 7);
  EXPECT_EQ(page->StringGrid_taglia_corrente->Row(), 4);
  EXPECT_EQ(page->Panel_tensione_drive->Caption(), L"60 V ");
}

// The fan temperatures are the twelfth and last words of the I2t and
// threshold range (generic indices 0x0020..0x002C at offsets 28..52): a
// temperature typed on the page goes to the drive by its index 0x002B, not
// as a block of image bytes, also to a drive that knows only the given
// indices.
TEST_P(PlainPagesEndToEnd, AFanTemperatureGoesToTheDriveByItsIndex) {
  SetUpDrive(kVc1ProductSecond);
  TVC1FrameMain* f = Open(1, L"-W");
  ASSERT_NE(f, nullptr);
  ConnectOnline();
  ASSERT_TRUE(OpenEntry(f, L"Setup Riservato", L"Ventola"));
  TVC1Frame_fan_ctrl* page = VC1Frame_fan_ctrl(0);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(PumpUntil([f] { return f->SpeedButton_bus_remote->Enabled(); }, 5000));
  UiTest::Click(f->SpeedButton_bus_remote);
  ASSERT_TRUE(PumpUntil([&] { return page->MemoTempMax->Memo->Enabled(); }, 5000));
  const std::size_t blocks = sim->RequestsOf(simvc1::WRITE_BLOCK).size();
  UiTest::TypeText(page->MemoTempMax->Memo, L"80.5");
  EXPECT_TRUE(PumpUntil([&] { return sim->Drive().ReadImage(50, 2) == std::vector<uint8_t>{0x03, 0x25}; }, 10000));
  std::vector<uint16_t> indices;
  for (const auto& r : sim->RequestsOf(simvc1::WRITE_VAR))
    if (r.size() >= 4) indices.push_back(static_cast<uint16_t>(r[2] << 8 | r[3]));
  EXPECT_NE(std::find(indices.begin(), indices.end(), 0x002B), indices.end());
  EXPECT_EQ(sim->RequestsOf(simvc1::WRITE_BLOCK).size(), blocks) << "no block write of the image bytes";
  EXPECT_EQ(sim->UnknownKeyRequests(), 0u);
}

INSTANTIATE_TEST_SUITE_P(SimModes, PlainPagesEndToEnd, ::testing::Bool(), SimModeName);

}  // namespace
