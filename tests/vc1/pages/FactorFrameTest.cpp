// The factor pages as the user reaches them: the VC1 frame connected to the
// simulated drive, "Fattori" opened from its tree entry, "Calcola fattori"
// and "Aggiorna" in its result window: the factors of a belt axis in
// millimetres reach the drive's fields in the window's order.
//   - CANopen control, "CanOpen CiA402": the objects 6093h, 6094h, 6097h.
//   - Modbus control, "ModBus", and I/O control, "Tipo Controllo": the
//     Modbus factor registers (position, velocity, acceleration pairs).

#include <cstring>
#include <string>

#include "core/Factor.h"
#include "core/forms/FactorToolForm.h"
#include "platform/ui/Dialogs.h"
#include "tests/support/FolderPath.h"
#include "tests/support_pages/FactorFileRoundTrip.h"
#include "tests/vc1/main/FrameFixture.h"
#include "vc1/factor/Vc1FactorPages.h"
#include "vc1/pages/Vc1PageUnits.h"

using namespace vc1frame;

namespace {

class FactorFrameBase : public Vc1FrameTest {
 protected:
  // Before the frame opens.
  void ControlType(uint8_t type) {
    sim->Drive().WithImage([type](std::vector<uint8_t>& img) {
      img[vc1off::ControlType] = 0;  // drive order
      img[vc1off::ControlType + 1] = type;
    });
    DriveFollowsItsBus();
  }
  // After the settings were loaded.
  static void BeltAxisInMillimetres() {
    FactorAppRecord& r = Settings.FactorApp[0];
    FactorAppDefaults(r);
    r.AppType = 2;  // conveyor belt, flat
    r.BeltPulleyDiameter = 50000;  // 50 mm
    r.LinearUnitIndex = 1;  // mm
    r.PositionChoice = r.VelocityChoice = r.AccelerationChoice = 0;
  }
  // The three pairs the window computes for the live view, in its order.
  static void ExpectedFactors(double (&r)[6]) {
    const uint16_t motorType = Vc1ImageU16(_VC1.DriveImage[0], Vc1Fields::kMotorType.offset);
    ASSERT_TRUE(ComputePositionFactor(r[0], r[1], motorType, 0));
    ASSERT_TRUE(ComputeVelocityFactor(r[2], r[3], motorType, 0));
    ASSERT_TRUE(ComputeAccelerationFactor(r[4], r[5], motorType, 0));
  }
  // The frame connected, the page `unit` opened from "Fattori" in `folder`,
  // "Calcola fattori" on it, "Aggiorna" in the window, OK to the
  // confirmation; the drive takes the six writes of `fields`, in order.
  void FactorsReachTheDrive(const wchar_t* folder, const char* unit, TFactorPageFrame* (*pageOf)(uint8_t),
                            const uint16_t (&fields)[6]) {
    TVC1FrameMain* f = Open();
    ASSERT_NE(f, nullptr);
    BeltAxisInMillimetres();
    ConnectOnline();
    ASSERT_TRUE(OpenEntry(f, folder, L"Fattori"));
    TFactorPageFrame* page = pageOf(0);
    ASSERT_NE(page, nullptr) << "the page replaces the stub";
    EXPECT_EQ(Vc1StubPageInstance(unit, 0), nullptr);
    EXPECT_EQ(page->Panel_unita_pos_mis_mot->Caption(), L"mm");

    double r[6] = {};
    ExpectedFactors(r);
    sim->ClearImageWrites();
    UiTest::MessageBoxRecorder answers;
    answers.Answers.push_back(kIdOk);  // "Factors data will be overwritten !"
    bool shown = false;
    UiTest::ModalAnswerer modal([&](TForm& form) {
      // The queue's wait window closes by itself.
      auto* w = dynamic_cast<TFactorToolForm*>(&form);
      if (!w) return;
      shown = true;
      ASSERT_TRUE(PumpUntil([&] { return w->BitBtn_aggiorna->Enabled(); }, 5000));
      UiTest::Click(w->BitBtn_aggiorna);
    });
    UiTest::Click(page->BitBtn_calcola_fattori);
    EXPECT_TRUE(shown);
    ASSERT_TRUE(PumpUntil([&] { return sim->ImageWrites().size() >= 6; }, 10000));
    const auto writes = sim->ImageWrites();
    ASSERT_EQ(writes.size(), 6u);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(writes[i].offset, fields[i]) << i;
      EXPECT_EQ(writes[i].value, static_cast<uint32_t>(FactorShownValue(r[i]))) << i;
    }
    EXPECT_EQ(answers.Last().Text, L"Fattori aggiornati !");
    EXPECT_EQ(sim->UnknownKeyRequests(), 0u);
  }
};

class FactorFrame : public FactorFrameBase {
 protected:
  void SetUp() override {
    FactorFrameBase::SetUp();
    ControlType(2);  // CANopen
  }
};

TEST_F(FactorFrame, ComputedFactorsOfALinearAxisReachTheDriveInFieldOrder) {
  const uint16_t fields[6] = {2144, 2148, 2156, 2160, 2168, 2172};
  FactorsReachTheDrive(L"CanOpen CiA402", "VC1Frm_CanDS402_Factor", &VC1Frame_CanDS402_Factor, fields);
}

// The Modbus factor page hangs in the "ModBus" folder under Modbus control
// and in "Tipo Controllo" under I/O control: one unit, one window, the same
// registers on the wire.
const FolderPath kModbusPaths[] = {
    {"ModBus", 1, L"ModBus"},
    {"IoControl", 0, L"Tipo Controllo"},
};

class ModbusFactorFrame : public FactorFrameBase, public ::testing::WithParamInterface<FolderPath> {
 protected:
  void SetUp() override {
    FactorFrameBase::SetUp();
    ControlType(GetParam().control);
  }
};

TEST_P(ModbusFactorFrame, ComputedFactorsOfALinearAxisReachTheModbusRegistersInOrder) {
  // Position numerator, denominator, velocity, acceleration likewise.
  const uint16_t fields[6] = {632, 636, 476, 480, 484, 488};
  FactorsReachTheDrive(GetParam().folder, "VC1Frm_mdb_factor", &VC1Frame_mdb_factor, fields);
}

INSTANTIATE_TEST_SUITE_P(Paths, ModbusFactorFrame, ::testing::ValuesIn(kModbusPaths), FolderPathName);

// Pairs worked by hand, on both pages reached from their tree entries:
// position "[01] Custom (label)" with 10 label units = 1 motor revolution
// gives 65536 / 10 = 32768 / 5; velocity in the application's unit, type 0
// in "Rad/s", 32768 / pi scaled by 2^15 and rounded, 33554432 / 3217; type
// 4 (pulleys 1.000 and 2.000) in "rpm", 2000 x 16384 / (1000 x 15) =
// 32768 / 15. A factor file keeps them.
struct PairsPath {
  const char* name;
  uint8_t controlType;
  const wchar_t* folder;
  TFactorPageFrame* (*page)(uint8_t);
};
const PairsPath kPairsPaths[] = {
    {"CiA402", 2, L"CanOpen CiA402", &VC1Frame_CanDS402_Factor},
    {"ModBus", 1, L"ModBus", &VC1Frame_mdb_factor},
};
void PrintTo(const PairsPath& p, std::ostream* os) { *os << p.name; }

class FactorPairsFrame : public FactorFrameBase, public ::testing::WithParamInterface<PairsPath> {
 protected:
  void SetUp() override {
    FactorFrameBase::SetUp();
    ControlType(GetParam().controlType);
  }
  // "Calcola fattori": the position and velocity pairs the window shows,
  // closed without writing.
  static std::vector<std::wstring> Calculate(TFactorPageFrame* page) {
    std::vector<std::wstring> v;
    UiTest::ModalAnswerer modal([&](TForm& form) {
      auto* w = dynamic_cast<TFactorToolForm*>(&form);
      if (!w) return;
      for (TPanel* p : {w->Panel_position_factor_num, w->Panel_position_factor_feed, w->Panel_vel_enc_factor_num,
                        w->Panel_vel_enc_factor_div})
        v.push_back(p->Caption());
      UiTest::Click(w->BitBtn_close);
    });
    UiTest::Click(page->BitBtn_calcola_fattori);
    return v;
  }
  static uint16_t RecordU16(unsigned offset) {
    uint16_t v = 0;
    std::memcpy(&v, reinterpret_cast<const uint8_t*>(&Settings.FactorApp[0]) + offset, 2);
    return v;
  }
};

TEST_P(FactorPairsFrame, HandWorkedPairsHoldAndSurviveAFactorFile) {
  TVC1FrameMain* f = Open();
  ASSERT_NE(f, nullptr);
  FactorAppDefaults(Settings.FactorApp[0]);
  ConnectOnline();
  ASSERT_TRUE(OpenEntry(f, GetParam().folder, L"Fattori"));
  TFactorPageFrame* page = GetParam().page(0);
  ASSERT_NE(page, nullptr);
  auto type = [&](TWinControl* host, const wchar_t* text) { UiTest::TypeText(page->RecordMemo(host), text); };

  UiTest::SelectComboItem(page->ComboBox_pos_unit_mis, 1);
  type(page->FlowPanel_label_dat_input, L"10");
  type(page->FlowPanel_label_unit_mis_rev, L"1");
  EXPECT_EQ(RecordU16(38), 10);  // label units
  EXPECT_EQ(RecordU16(40), 1);   // motor revolutions
  UiTest::SelectComboItem(page->ComboBox_vel_unit_mis, 0);
  UiTest::SelectComboItem(page->ComboBox_appl_mot_rotativo, 0);
  UiTest::SelectComboItem(page->ComboBox_app_unit_mis_vel_list, 0);
  EXPECT_EQ(Calculate(page), (std::vector<std::wstring>{L"32768", L"5", L"33554432", L"3217"}));
  UiTest::SelectComboItem(page->ComboBox_appl_mot_rotativo, 4);
  UiTest::SelectComboItem(page->ComboBox_app_unit_mis_vel_list, 8);
  const std::vector<std::wstring> expected{L"32768", L"5", L"32768", L"15"};
  EXPECT_EQ(Calculate(page), expected);

  UiTest::MessageBoxRecorder boxes;
  const std::vector<uint8_t> bytes = pagetest::SaveChangeAndOpen(page, "fvs_vc1_ftl_pairs_", [&] {
    type(page->FlowPanel_label_dat_input, L"3");
    type(page->FlowPanel_label_unit_mis_rev, L"7");
    UiTest::SelectComboItem(page->ComboBox_appl_mot_rotativo, 0);
  });
  ASSERT_EQ(bytes.size(), 108u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 66, bytes.begin() + 70), (std::vector<uint8_t>{10, 0, 1, 0}));
  EXPECT_EQ(RecordU16(38), 10);
  EXPECT_EQ(RecordU16(40), 1);
  EXPECT_EQ(Calculate(page), expected);
  EXPECT_EQ(boxes.Count(), 1);  // "Dati Salvati !" only
}

INSTANTIATE_TEST_SUITE_P(Pages, FactorPairsFrame, ::testing::ValuesIn(kPairsPaths),
                         [](const ::testing::TestParamInfo<PairsPath>& i) { return std::string(i.param.name); });

}  // namespace
