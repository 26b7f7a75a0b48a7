// The factor page and its tool as the user reaches them: the frame
// connected over USB to the simulated drive, the services installed as the
// program installs them, "ModBus > Fattori" opened from the tree,
// "Calculates fact." opening the factor tool and "Updates" writing the six
// factors into the drive.

#include <cstring>
#include <string>

#include "FieldbusFrameFixture.h"
#include "core/Factor.h"
#include "core/forms/FactorToolForm.h"
#include "links/forms/TransferWaitForm.h"
#include "links/msg/LinkMessage.h"
#include "platform/ui/Dialogs.h"
#include "tests/support/FolderPath.h"
#include "tests/support_pages/FactorFileRoundTrip.h"
#include "vc2/files/Vc2DataFiles.h"
#include "vc2/files/Vc2FactorToolLine.h"
#include "vc2/pages/control/Vc2FactorPages.h"

namespace {

// What the tool showed: the six value panels and the six names.
struct Shown {
  std::wstring values[6];
  std::wstring names[6];
  bool updatesEnabled = false;
};

class FactorFrameTest : public Vc2FieldbusFrameTest {
 protected:
  void SetUp() override {
    Vc2FieldbusFrameTest::SetUp();
    savedStall_ = TransferStallMs;
    savedLanguage_ = Settings.UiLanguage;
    FactorAppDefaults(FactorRecordOfView(0));
  }
  void TearDown() override {
    TransferStallMs = savedStall_;
    Settings.UiLanguage = savedLanguage_;
    Vc2FieldbusFrameTest::TearDown();
  }
  // Connected under Modbus with the services as the program has them, the
  // factor page open from its tree entry.
  TFactorPageFrame* OpenModbusFactors() {
    if (!StartFieldbus(1)) return nullptr;
    if (!OpenPage({L"ModBus", L"Fattori"})) return nullptr;
    // The tree in Italian, the messages in English.
    Settings.UiLanguage = 1;
    return Vc2FactorPageOf(0);
  }
  static Shown Read(TFactorToolForm& t) {
    Shown s;
    TPanel* p[6] = {t.Panel_position_factor_num, t.Panel_position_factor_feed, t.Panel_vel_enc_factor_num,
                    t.Panel_vel_enc_factor_div,  t.Panel_accel_factor_num,     t.Panel_accel_factor_div};
    TPanel* n[6] = {t.Panel_position_factor_num_str, t.Panel_position_factor_feed_str, t.Panel_vel_enc_factor_num_str,
                    t.Panel_vel_enc_factor_div_str,  t.Panel_accel_factor_num_str,     t.Panel_accel_factor_div_str};
    for (int i = 0; i < 6; ++i) {
      s.values[i] = p[i]->Caption();
      s.names[i] = n[i]->Caption();
    }
    s.updatesEnabled = t.BitBtn_aggiorna->Enabled();
    return s;
  }
  // "Calculates fact.": what the tool shows, closed with "Close".
  Shown Calculate(TFactorPageFrame* page, int* toolsShown = nullptr) {
    Shown s;
    int n = 0;
    UiTest::ModalAnswerer modal([&](TForm& f) {
      if (auto* t = dynamic_cast<TFactorToolForm*>(&f)) {
        ++n;
        s = Read(*t);
        UiTest::Click(t->BitBtn_close);
      }
    });
    UiTest::Click(page->BitBtn_calcola_fattori);
    if (toolsShown) *toolsShown = n;
    return s;
  }
  static void Type(TFactorPageFrame* page, TWinControl* host, const wchar_t* text) {
    UiTest::TypeText(page->RecordMemo(host), text);
  }
  uint32_t savedStall_ = 0;
  uint8_t savedLanguage_ = 0;
};

}  // namespace

TEST_F(FactorFrameTest, WorkedDescriptionsGiveTheirFactorsInTheTool) {
  UiTest::MessageBoxRecorder boxes;
  TFactorPageFrame* page = OpenModbusFactors();
  ASSERT_NE(page, nullptr);
  // "[11] RPM (motor shaft)": velocity 16384 / 15.
  UiTest::SelectComboItem(page->ComboBox_vel_unit_mis, 11);
  Shown s = Calculate(page);
  EXPECT_EQ(s.values[2], L"16384");
  EXPECT_EQ(s.values[3], L"15");
  EXPECT_TRUE(s.updatesEnabled);
  // The Modbus window names each field with its register.
  const wchar_t* names[6] = {L"Pos factor - num",  L"Pos factor - den",  L"Vel. factor - num",
                             L"Vel. factor - den", L"Acc. factor - num", L"Acc. factor - den"};
  for (int i = 0; i < 6; ++i) EXPECT_NE(s.names[i].find(names[i]), std::wstring::npos) << s.names[i];

  // Position in the application's unit, by application type.
  UiTest::SelectComboItem(page->ComboBox_pos_unit_mis, 0);
  struct Case {
    int type;
    const wchar_t* gearMotor;
    const wchar_t* gearLoad;
    TFlowPanel* length;
    const wchar_t* lengthText;
    TFlowPanel* teeth;
    const wchar_t* num;
    const wchar_t* den;
  };
  const Case cases[] = {
      {3, L"1", L"1", page->FlowPanel_passo_denti_03, L"5.000", page->FlowPanel_num_denti_ancd_03, L"16384", L"25"},
      {6, L"2", L"1", page->FlowPanel_passo_vite_06, L"10.000", nullptr, L"65536", L"5"},
      {7, nullptr, nullptr, page->FlowPanel_passo_vite_07, L"8.000", nullptr, L"8192", L"1"},
  };
  for (const Case& c : cases) {
    UiTest::SelectComboItem(page->ComboBox_appl_mot_rotativo, c.type);
    if (c.gearMotor) {
      Type(page, page->FlowPanel_gear_mot[c.type], c.gearMotor);
      Type(page, page->FlowPanel_gear_load[c.type], c.gearLoad);
    }
    Type(page, c.length, c.lengthText);
    if (c.teeth) Type(page, c.teeth, L"20");
    s = Calculate(page);
    EXPECT_EQ(s.values[0], c.num) << c.type;
    EXPECT_EQ(s.values[1], c.den) << c.type;
  }
  EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().Text : L"");
}

TEST_F(FactorFrameTest, LinearMotorMillimetresAgainstItsPolePitch) {
  sim_.SetImageU16(218, 1);
  sim_.SetImageU32(200, 32000);
  TFactorPageFrame* page = OpenModbusFactors();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Panel_passo_polare_dat->Caption(), L"32.000");
  UiTest::SelectComboItem(page->ComboBox_pos_unit_mis, 2);
  const Shown s = Calculate(page);
  EXPECT_EQ(s.values[0], L"2048");
  EXPECT_EQ(s.values[1], L"1");
}

TEST_F(FactorFrameTest, UpdatesWritesTheSixFactorsIntoTheDriveInFieldOrder) {
  UiTest::MessageBoxRecorder boxes;
  TFactorPageFrame* page = OpenModbusFactors();
  ASSERT_NE(page, nullptr);
  UiTest::SelectComboItem(page->ComboBox_pos_unit_mis, 0);
  UiTest::SelectComboItem(page->ComboBox_appl_mot_rotativo, 3);
  Type(page, page->FlowPanel_passo_denti_03, L"5.000");
  Type(page, page->FlowPanel_num_denti_ancd_03, L"20");
  sim_.ClearLog();
  boxes.Clear();
  int waits = 0;
  bool toolOpenDuringWait = false;
  UiTest::ModalAnswerer modal([&](TForm& f) {
    if (auto* t = dynamic_cast<TFactorToolForm*>(&f)) {
      UiTest::Click(t->BitBtn_aggiorna);
    } else if (&f == QueueWaitForm) {
      ++waits;
      toolOpenDuringWait = FactorToolWindow != nullptr;
    }
  });
  UiTest::Click(page->BitBtn_calcola_fattori);
  // The queue wait shows its window unless the link took the writes first;
  // while it shows, the tool is still open.
  EXPECT_LE(waits, 1);
  if (waits == 1) { EXPECT_TRUE(toolOpenDuringWait); }
  EXPECT_EQ(boxes.Texts(), (std::vector<UnicodeString>{L"Factors data will be overwritten !", L"Factors updated !"}));
  ASSERT_TRUE(PumpUntil([&] { return WrittenOffsets(sim_).size() >= 6; }, 5000));
  EXPECT_EQ(WrittenOffsets(sim_), (std::vector<uint32_t>{1304, 1308, 1312, 1316, 1320, 1324}));
  EXPECT_EQ(sim_.ImageU32(1304), 16384u);
  EXPECT_EQ(sim_.ImageU32(1308), 25u);
  EXPECT_EQ(sim_.ImageU32(1312), 16384u);
  EXPECT_EQ(sim_.ImageU32(1316), 15u);
  EXPECT_EQ(sim_.ImageU32(1320), 16384u);
  EXPECT_EQ(sim_.ImageU32(1324), 15u);
  // The page shows the written factors (under a fieldbus through its
  // refresh from the drive, a read already under way may show the old ones
  // once).
  auto* num = static_cast<PageEditorT<uint32_t>*>(page->Editors()[1].get())->Memo();
  EXPECT_TRUE(PumpUntil([&] { return num->Memo->Text() == L"25"; }, 5000)) << num->Memo->Text();
}

TEST_F(FactorFrameTest, AnEnabledDriveIsRefusedAndTheToolStays) {
  UiTest::MessageBoxRecorder boxes;
  sim_.SetStatusBit(0, 5, true);
  TFactorPageFrame* page = OpenModbusFactors();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(PumpUntil([] {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    return (_VC2.Status.Flags & 0x20) != 0;
  }));
  sim_.ClearLog();
  boxes.Clear();
  bool stayed = false;
  UiTest::ModalAnswerer modal([&](TForm& f) {
    if (auto* t = dynamic_cast<TFactorToolForm*>(&f)) {
      UiTest::Click(t->BitBtn_aggiorna);
      stayed = FactorToolWindow == t && t->Visible();
      UiTest::Click(t->BitBtn_close);
    }
  });
  UiTest::Click(page->BitBtn_calcola_fattori);
  EXPECT_EQ(boxes.Texts(), (std::vector<UnicodeString>{L"Disable the drive before sending the factors!"}));
  EXPECT_TRUE(stayed);
  UiTest::ProcessMessagesFor(200);
  EXPECT_TRUE(WrittenOffsets(sim_).empty());
}

TEST_F(FactorFrameTest, ADriveThatStopsAnsweringDuringTheWaitIsToldAsMaybeNotStored) {
  UiTest::MessageBoxRecorder boxes;
  TFactorPageFrame* page = OpenModbusFactors();
  ASSERT_NE(page, nullptr);
  TransferStallMs = 1500;
  boxes.Clear();
  UiTest::ModalAnswerer modal([&](TForm& f) {
    if (auto* t = dynamic_cast<TFactorToolForm*>(&f)) {
      // The drive goes silent before the writes leave.
      sim_.SetSilent(CMD_WRITE_VAR, true);
      sim_.SetSilent(CMD_WRITE_BLOCK, true);
      sim_.SetSilent(CMD_POLL, true);
      sim_.SetSilent(CMD_READ_LIST, true);
      UiTest::Click(t->BitBtn_aggiorna);
    }
  });
  UiTest::Click(page->BitBtn_calcola_fattori);
  const std::vector<UnicodeString> texts = boxes.Texts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), L"Factors data will be overwritten !");
  EXPECT_EQ(texts.back(), L"The drive did not confirm the transfer: the factors may not be stored!");
  for (const UnicodeString& t : texts) EXPECT_NE(t, L"Factors updated !");
}

TEST_F(FactorFrameTest, WithoutTheServicesTheButtonSaysTheFunctionIsNotAvailable) {
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(StartFieldbus(1));
  ASSERT_TRUE(OpenPage({L"ModBus", L"Fattori"}));
  TFactorPageFrame* page = Vc2FactorPageOf(0);
  ASSERT_NE(page, nullptr);
  Settings.UiLanguage = 1;
  g_Vc2PageServices.ShowFactorTool = nullptr;  // a tool not built
  boxes.Clear();
  UiTest::ModalAnswerer modal([](TForm& f) { f.ModalResult = mrCancel; });
  UiTest::Click(page->BitBtn_calcola_fattori);
  EXPECT_EQ(modal.Calls, 0);
  ASSERT_EQ(boxes.Count(), 1);
  EXPECT_EQ(boxes.Last().Text, L"Function not available yet");
}

namespace {

// Pairs worked by hand from the factor rules:
//   - position "[01] Custom (label)", 10 label units = 1 motor revolution:
//     65536 x 1 / 10, reduced 32768 / 5;
//   - velocity "[00] Custom/s (application)", type 0 in "Rad/s": 32768 / pi,
//     both times 2^15 (1073741824 / 102943.7, rounded to 102944), reduced
//     33554432 / 3217;
//   - the same in type 4 (pulleys 1.000 and 2.000) in "rpm": 2000 x 16384 /
//     (1000 x 15), reduced 32768 / 15.
// Each factor page that shares the class, reached from its tree entry.
const FolderPath kFactorPagePaths[] = {
    {"Modbus", 1, L"ModBus"},
    {"Cia402", 2, L"CanOpen CiA402"},
    {"Profinet", 4, L"Profidrive"},
    {"Profibus", 5, L"Profidrive"},
};
class FactorPagePairsTest : public FactorFrameTest, public ::testing::WithParamInterface<FolderPath> {};

uint16_t RecordU16(const FactorAppRecord& r, unsigned offset) {
  uint16_t v = 0;
  std::memcpy(&v, reinterpret_cast<const uint8_t*>(&r) + offset, 2);
  return v;
}

}  // namespace

TEST_P(FactorPagePairsTest, HandWorkedPairsHoldAndSurviveAFactorFile) {
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(StartFieldbus(GetParam().control));
  Vc2InstallFileServices();
  ASSERT_TRUE(OpenPage({GetParam().folder, L"Fattori"}));
  TFactorPageFrame* page = Vc2FactorPageOf(0);
  ASSERT_NE(page, nullptr);
  Settings.UiLanguage = 1;
  const FactorAppRecord& r = FactorRecordOfView(0);

  UiTest::SelectComboItem(page->ComboBox_pos_unit_mis, 1);
  Type(page, page->FlowPanel_label_dat_input, L"10");
  Type(page, page->FlowPanel_label_unit_mis_rev, L"1");
  // Label units at +38, motor revolutions at +40.
  EXPECT_EQ(RecordU16(r, 38), 10);
  EXPECT_EQ(RecordU16(r, 40), 1);
  UiTest::SelectComboItem(page->ComboBox_vel_unit_mis, 0);
  UiTest::SelectComboItem(page->ComboBox_appl_mot_rotativo, 0);
  UiTest::SelectComboItem(page->ComboBox_app_unit_mis_vel_list, 0);
  Shown s = Calculate(page);
  EXPECT_EQ(s.values[0], L"32768");
  EXPECT_EQ(s.values[1], L"5");
  EXPECT_EQ(s.values[2], L"33554432");
  EXPECT_EQ(s.values[3], L"3217");
  UiTest::SelectComboItem(page->ComboBox_appl_mot_rotativo, 4);
  UiTest::SelectComboItem(page->ComboBox_app_unit_mis_vel_list, 8);
  s = Calculate(page);
  EXPECT_EQ(s.values[0], L"32768");
  EXPECT_EQ(s.values[1], L"5");
  EXPECT_EQ(s.values[2], L"32768");
  EXPECT_EQ(s.values[3], L"15");

  // Saved, changed on the page, opened again: the same pairs, and the
  // file's bytes 66..69 hold the label units, then the revolutions.
  const std::vector<uint8_t> bytes = pagetest::SaveChangeAndOpen(page, "fvs_ftl_pairs_", [&] {
    Type(page, page->FlowPanel_label_dat_input, L"3");
    Type(page, page->FlowPanel_label_unit_mis_rev, L"7");
    UiTest::SelectComboItem(page->ComboBox_appl_mot_rotativo, 0);
  });
  ASSERT_EQ(bytes.size(), 108u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 66, bytes.begin() + 70), (std::vector<uint8_t>{10, 0, 1, 0}));
  EXPECT_EQ(RecordU16(r, 38), 10);
  EXPECT_EQ(RecordU16(r, 40), 1);
  s = Calculate(page);
  EXPECT_EQ(s.values[0], L"32768");
  EXPECT_EQ(s.values[1], L"5");
  EXPECT_EQ(s.values[2], L"32768");
  EXPECT_EQ(s.values[3], L"15");
  EXPECT_EQ(boxes.Texts(), (std::vector<UnicodeString>{L"Data Saved !"}));
}

INSTANTIATE_TEST_SUITE_P(Pages, FactorPagePairsTest, ::testing::ValuesIn(kFactorPagePaths), FolderPathName);
