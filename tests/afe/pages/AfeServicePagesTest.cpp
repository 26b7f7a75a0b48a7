// The AFE service pages, each opened by clicking its node in the AFE frame
// that the main form's line switch started with the "-Y" developer switch,
// or without it after the set-up password (the reserved folder added):
// the drive size page (marked size, Enter applies the size and its
// over-temperature threshold, the unknown-size warning), the voltage
// thresholds (limits by voltage class, the DC half delta polled only for
// class 1), the I2t test switch (the procedure, off after a new connect,
// refused while the link cannot send it) and the advanced set-up page
// (size, class, version and model texts following the link).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "afe/pages/Afefrm_setup_avanzato.h"
#include "afe/pages/Afefrm_soglie_tensione.h"
#include "afe/pages/Afefrm_taglia_power.h"
#include "afe/pages/Afefrm_test_I2t.h"
#include "core/ServiceAccess.h"
#include "core/Utx.h"
#include "core/forms/FormxMain.h"
#include "core/forms/PageSwitch.h"
#include "core/forms/Password.h"
#include "platform/ui/TimerWait.h"
#include "tests/afe/pages/AfePageFixture.h"
#include "tests/support/WaitUntil.h"
#include "tests/support_wiring/ServicePassword.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kOffSize = 1, kOffOverTemperature = 48, kOffVoltage = 56;

class AfeServicePagesTest : public AfePageTest {
 protected:
  const wchar_t* CommandLine() const override { return L"-Y"; }

  void SetUp() override {
    AfePageTest::SetUp();
    if (HasFatalFailure()) return;
    boxes = std::make_unique<UiTest::MessageBoxRecorder>();
  }
  void TearDown() override {
    boxes.reset();
    AfePageTest::TearDown();
  }

  // Clicks the node with this Italian caption, as the user does.
  void OpenNode(const wchar_t* caption, PageUnit& unit) {
    TTreeNode* n = nullptr;
    for (TTreeNode* t = Tree()->Items->GetFirstNode(); t && !n; t = t->GetNext())
      if (t->GetText() == caption) n = t;
    ASSERT_NE(n, nullptr) << WideToUtf8(caption);
    unit.PageReadTick = 0;
    for (PageWatchList* l : unit.Lists()) l->ForgetResolution();
    UiTest::SelectTreeNode(Tree(), n);
    UiTest::ProcessMessages();
    link->Pump();
    link->Clear();
    unit.PageReadTick = 0;
  }
  void Leave() { Open(AfePidRegulatorsNode()); }
  // The page's offline view (view 1), opened in a scroll box of its own on
  // the frame as the offline editor does.
  static void OpenOfflineView(PageUnit& unit) {
    TScrollBox* offlineHost = new TScrollBox(AfeFrameMain);
    offlineHost->Parent = AfeFrameMain;
    unit.PageCreate(1, offlineHost);
  }

  static void SetByte(int view, uint32_t off, uint8_t v) { _AFE.DriveImage[view][off] = v; }

  std::unique_ptr<UiTest::MessageBoxRecorder> boxes;
};

// ---------------------------------------------------------------- the set-up password

// The program started without a developer switch: the reserved folder
// comes with the set-up password typed into the dialog of the main form's
// "Password" item, and its pages open from their nodes.
class AfeServicePasswordTest : public AfeServicePagesTest {
 protected:
  const wchar_t* CommandLine() const override { return L""; }

  void SetUp() override {
    {
      // Without a switch the main form shows its logo first.
      UiTest::ModalAnswerer logo([](TForm& f) { f.ModalResult = mrOk; });
      AfeServicePagesTest::SetUp();
    }
    if (HasFatalFailure()) return;
    ASSERT_TRUE(servicepassword::KnowSetupPassword(home_));
  }

  static void EnterPassword(const wchar_t* text) { servicepassword::EnterPassword(text); }
};

TEST_F(AfeServicePasswordTest, TheSetupPasswordAddsTheReservedFolderWhosePagesOpen) {
  ASSERT_EQ(_VxCm.ServiceModeFlags, 0);
  ASSERT_EQ(AfeFindTreeNode(Tree(), &AfeReservedSetupNode()), nullptr);
  std::vector<std::string> expected = Dump();

  EnterPassword(L"wrong");
  EXPECT_EQ(_VxCm.ServiceModeFlags, 0);
  EXPECT_EQ(Dump(), expected);

  EnterPassword(L"SRV1234");
  EXPECT_EQ(_VxCm.ServiceModeFlags & 0x01, 0x01);
  expected.insert(expected.end(), {"Setup Riservato", ".Test I2t", ".Soglie Tensioni"});
  EXPECT_EQ(Dump(), expected);
  TTreeNode* folder = AfeFindTreeNode(Tree(), &AfeReservedSetupNode());
  ASSERT_NE(folder, nullptr);
  EXPECT_TRUE(folder->Expanded());

  const struct {
    const wchar_t* caption;
    PageUnit& unit;
  } pages[] = {{L"Setup Riservato", Afefrm_taglia_power::Unit()},
               {L"Test I2t", Afefrm_test_I2t::Unit()},
               {L"Soglie Tensioni", Afefrm_soglie_tensione::Unit()}};
  for (const auto& page : pages) {
    SCOPED_TRACE(WideToUtf8(page.caption));
    OpenNode(page.caption, page.unit);
    EXPECT_NE(page.unit.Instance(0), nullptr);
    EXPECT_EQ(AfeStubPageInstance(page.unit.Name, 0), nullptr);
  }

  // Typed again: the rights stand, the folder is not added twice.
  EnterPassword(L"SRV1234");
  EXPECT_EQ(Dump(), expected);
  // A bus chosen afterwards puts its folder before the reserved one.
  Bus(1);
  const std::vector<std::string> withBus = Dump();
  ASSERT_GE(withBus.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(withBus.end() - 3, withBus.end()),
            (std::vector<std::string>{"Setup Riservato", ".Test I2t", ".Soglie Tensioni"}));
  EXPECT_NE(std::find(withBus.begin(), withBus.end(), "Controllo"), withBus.end());
}

// ---------------------------------------------------------------- drive size

class AfeDriveSizePageTest : public AfeServicePagesTest {
 protected:
  PageUnit& unit = Afefrm_taglia_power::Unit();
  void OpenSize() { OpenNode(L"Setup Riservato", unit); }
  TAfeFrame_taglia_power* Page(uint8_t view = 0) { return AfeFrame_taglia_power(view); }
  int MarkedRows() {
    int n = 0;
    for (int r = 1; r <= 12; ++r) n += Page()->GridCell(2, r).Fill == clHighlight;
    return n;
  }
};

TEST_F(AfeDriveSizePageTest, TheServiceSwitchShowsTheReservedNodeThatOpensThePage) {
  EXPECT_TRUE(_VxCm.ServiceModeFlags & 0x01);
  SetByte(0, kOffSize, 11);
  SetImg(0, kOffVoltage, 0x0002);  // class 1
  OpenSize();
  TAfeFrame_taglia_power* p = Page();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Parent(), AfeFrameMain->ScrollBox_Menu);
  // Code 11 is the largest current: the last of the 12 rows.
  EXPECT_EQ(p->StringGrid_taglia_corrente->RowCount(), 13);
  EXPECT_EQ(p->StringGrid_taglia_corrente->Row(), 12);
  EXPECT_EQ(p->GridCell(2, 12).Fill, clHighlight);
  EXPECT_EQ(p->GridCell(1, 12).Colour, clWhite);
  EXPECT_EQ(MarkedRows(), 1);
  EXPECT_EQ(p->GridCell(8, 12).Text, L"11");
  EXPECT_EQ(p->Panel_nome_taglia_corrente->Caption(), L"200-400A ");
  EXPECT_EQ(p->Panel_num_taglia_corrente->Caption(), L" [ 12° ] ");
  EXPECT_EQ(p->Panel_tensione_drive->Caption(), L"460 V ");
  EXPECT_FALSE(p->ControlBar_taglia_drive->Visible());
  EXPECT_FALSE(p->Timer_com->Enabled());  // no poll
  UiTest::ProcessMessagesFor(80);
  EXPECT_EQ(boxes->Count(), 0);
  link->Pump();
  EXPECT_TRUE(link->Requests().empty());
}

TEST_F(AfeDriveSizePageTest, ASizeOutsideTheTableMarksNoRowAndWarnsOnce) {
  for (uint8_t code : {uint8_t{12}, uint8_t{40}, uint8_t{255}}) {
    SCOPED_TRACE(int(code));
    boxes.reset();
    boxes = std::make_unique<UiTest::MessageBoxRecorder>();
    SetByte(0, kOffSize, code);
    SetImg(0, kOffVoltage, 0x0006);  // class 3: no class text
    OpenSize();
    TAfeFrame_taglia_power* p = Page();
    EXPECT_EQ(MarkedRows(), 0);
    EXPECT_EQ(p->Panel_nome_taglia_corrente->Caption(), kPageNoValue);
    EXPECT_EQ(p->Panel_num_taglia_corrente->Caption(), L"--");
    EXPECT_EQ(p->Panel_tensione_drive->Caption(), kPageNoValue);
    EXPECT_EQ(p->StringGrid_taglia_corrente->Row(), 1);
    EXPECT_TRUE(WaitUntil([&] {
      UiTest::ProcessMessagesFor(10);
      return boxes->Count() > 0;
    }));
    UiTest::ProcessMessagesFor(100);
    ASSERT_EQ(boxes->Count(), 1);
    EXPECT_EQ(boxes->Last().Text, L"Taglia drive sconosciuta. Aggiornare il software!");
    EXPECT_EQ(boxes->Last().Caption, L"Attenzione");
    Leave();
  }
}

TEST_F(AfeDriveSizePageTest, EnterAppliesTheSelectedSizeAndItsThresholdInThatOrder) {
  struct Case {
    uint16_t voltage;
    int row;
    uint8_t code;
    uint16_t threshold;
  };
  // Row 1 is code 0 (the smallest current); class 0 and 1 thresholds differ
  // below 100 A only.
  for (const Case c : {Case{0x0002, 1, 0, 750}, Case{0x0000, 1, 0, 700}, Case{0x0000, 11, 10, 850}}) {
    SCOPED_TRACE(c.row);
    SetByte(0, kOffSize, 5);
    SetImg(0, kOffVoltage, c.voltage);
    SetImg(0, kOffOverTemperature, 111);
    OpenSize();
    TAfeFrame_taglia_power* p = Page();
    // A click selects without changing anything.
    UiTest::ClickCell(p->StringGrid_taglia_corrente, 2, c.row);
    EXPECT_EQ(_AFE.DriveImage[0][kOffSize], 5);
    EXPECT_EQ(p->Panel_num_taglia_corrente_select->Caption(), L" [ " + std::to_wstring(c.row) + L"° ] ");
    link->Pump();
    EXPECT_TRUE(link->Writes().empty());

    UiTest::PressChar(p->StringGrid_taglia_corrente, L'\r');
    EXPECT_EQ(_AFE.DriveImage[0][kOffSize], c.code);
    EXPECT_EQ(Img(0, kOffOverTemperature), c.threshold);
    EXPECT_EQ(Editor(p, 3)->Memo->Text(), std::to_wstring(c.threshold / 10) + L".0");
    EXPECT_EQ(p->Panel_num_taglia_corrente->Caption(), L" [ " + std::to_wstring(c.row) + L"° ] ");
    EXPECT_EQ(p->GridCell(2, c.row).Fill, clHighlight);
    link->Pump();
    const std::vector<FakeRequest> w = link->Writes();
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].place, kOffSize);
    EXPECT_EQ(w[0].value, c.code);
    EXPECT_EQ(w[1].place, kOffOverTemperature);
    EXPECT_EQ(w[1].value, c.threshold);
    link->Clear();
    Leave();
  }
}

TEST_F(AfeDriveSizePageTest, TheTemperatureColumnFollowsTheVoltageClass) {
  struct Case {
    uint16_t voltage;
    const wchar_t* row1;
    const wchar_t* row10;
  };
  for (const Case c :
       {Case{0x0000, L"70.0°", L"85.0°"}, Case{0x0002, L"75.0°", L"85.0°"}, Case{0x0004, L"75.0°", L"85.0°"}}) {
    SetByte(0, kOffSize, 0);
    SetImg(0, kOffVoltage, c.voltage);
    OpenSize();
    EXPECT_EQ(Page()->GridCell(5, 1).Text, c.row1) << c.voltage;
    EXPECT_EQ(Page()->GridCell(5, 10).Text, c.row10) << c.voltage;
    EXPECT_EQ(Page()->GridCell(6, 1).Text, L"10.0 kHz");
    EXPECT_EQ(Page()->GridCell(0, 0).Text, L"N°");
    Leave();
  }
}

// Every size as the list shows it: name, probe, peak and rated current,
// the over-temperature threshold of the class, PWM frequency, I2t time
// and the size code; row r is code r - 1 (the rated currents rise with the
// code).
TEST_F(AfeDriveSizePageTest, EachRowShowsItsSizesValuesForTheVoltageClass) {
  const struct Row {
    const wchar_t *name, *probe, *peak, *nom, *t0, *t1, *pwm;
  } rows[12] = {
      {L"1.5-3.0A", L"4.89 A", L"4.24 A", L"2.12 A", L"70.0°", L"75.0°", L"10.0 kHz"},
      {L"3.0-6.0A", L"9.85 A", L"8.49 A", L"4.24 A", L"70.0°", L"75.0°", L"10.0 kHz"},
      {L"5.0-10A", L"16.42 A", L"14.14 A", L"7.07 A", L"70.0°", L"75.0°", L"10.0 kHz"},
      {L"6.0-12A", L"18.33 A", L"16.97 A", L"8.49 A", L"70.0°", L"75.0°", L"10.0 kHz"},
      {L"10-20A", L"36.67 A", L"28.28 A", L"14.14 A", L"70.0°", L"75.0°", L"10.0 kHz"},
      {L"20-40A", L"61.11 A", L"56.57 A", L"28.28 A", L"70.0°", L"75.0°", L"10.0 kHz"},
      {L"35-70A", L"108.90 A", L"98.99 A", L"49.50 A", L"70.0°", L"75.0°", L"5.0 kHz"},
      {L"45-90A", L"145.59 A", L"127.28 A", L"63.64 A", L"70.0°", L"75.0°", L"5.0 kHz"},
      {L"75-150A", L"230.16 A", L"212.13 A", L"106.07 A", L"70.0°", L"75.0°", L"5.0 kHz"},
      {L"100-200A", L"389.85 A", L"353.55 A", L"141.42 A", L"85.0°", L"85.0°", L"5.0 kHz"},
      {L"150-300A", L"599.75 A", L"530.33 A", L"212.13 A", L"85.0°", L"85.0°", L"4.0 kHz"},
      {L"200-400A", L"789.55 A", L"707.10 A", L"282.84 A", L"85.0°", L"85.0°", L"2.5 kHz"},
  };
  for (const uint16_t voltage : {uint16_t{0x0000}, uint16_t{0x0002}}) {
    SetByte(0, kOffSize, 0);
    SetImg(0, kOffVoltage, voltage);
    OpenSize();
    TAfeFrame_taglia_power* p = Page();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->StringGrid_taglia_corrente->RowCount(), 13);
    for (int r = 1; r <= 12; ++r) {
      SCOPED_TRACE(testing::Message() << "row " << r << " voltage " << voltage);
      const Row& w = rows[r - 1];
      EXPECT_EQ(p->GridCell(0, r).Text, std::to_wstring(r));
      EXPECT_EQ(p->GridCell(1, r).Text, w.name);
      EXPECT_EQ(p->GridCell(2, r).Text, w.probe);
      EXPECT_EQ(p->GridCell(3, r).Text, w.peak);
      EXPECT_EQ(p->GridCell(4, r).Text, w.nom);
      EXPECT_EQ(p->GridCell(5, r).Text, voltage == 0 ? w.t0 : w.t1);
      EXPECT_EQ(p->GridCell(6, r).Text, w.pwm);
      EXPECT_EQ(p->GridCell(7, r).Text, L"1.0 s");
      EXPECT_EQ(p->GridCell(8, r).Text, std::to_wstring(r - 1));
    }
    Leave();
  }
}

TEST_F(AfeDriveSizePageTest, TheVoltageFaultSwitchWritesBitZeroOf56) {
  SetByte(0, kOffSize, 3);
  SetImg(0, kOffVoltage, 0x0002);
  OpenSize();
  TAfeFrame_taglia_power* p = Page();
  EXPECT_EQ(p->Panel_fault_mancanza_tensione_on_off->Caption(), L"Off");
  UiTest::Click(p->CheckBox_fault_mancanza_tensione);
  EXPECT_EQ(Img(0, kOffVoltage), 0x0003);
  EXPECT_EQ(p->Panel_fault_mancanza_tensione_on_off->Caption(), L"On");
  link->Pump();
  const std::vector<FakeRequest> w = link->Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, kOffVoltage);
  EXPECT_EQ(w[0].value, 0x0003u);
}

TEST_F(AfeDriveSizePageTest, TheOfflineViewChangesImageOneOnly) {
  SetByte(0, kOffSize, 4);
  SetByte(1, kOffSize, 4);
  SetImg(1, kOffVoltage, 0x0000);
  OpenOfflineView(Afefrm_taglia_power::Unit());
  TAfeFrame_taglia_power* p = Page(1);
  ASSERT_NE(p, nullptr);
  UiTest::ClickCell(p->StringGrid_taglia_corrente, 2, 2);
  UiTest::PressChar(p->StringGrid_taglia_corrente, L'\r');
  EXPECT_EQ(_AFE.DriveImage[1][kOffSize], 1);
  EXPECT_EQ(Img(1, kOffOverTemperature), 700);
  EXPECT_EQ(_AFE.DriveImage[0][kOffSize], 4);
  link->Pump();
  EXPECT_TRUE(link->Requests().empty());
  Afefrm_taglia_power::PageDestroy(1);
}

// ---------------------------------------------------------------- voltage thresholds

class AfeVoltageThresholdsPageTest : public AfeServicePagesTest {
 protected:
  PageUnit& unit = Afefrm_soglie_tensione::Unit();
  void OpenThresholds() { OpenNode(L"Soglie Tensioni", unit); }
  static std::pair<double, double> Range(MemoUpDwx<uint16_t>* m) { return {m->Minimum, m->Maximum}; }
};

TEST_F(AfeVoltageThresholdsPageTest, LimitsTextAndPollByVoltageClass) {
  struct Case {
    uint16_t voltage;
    double overMax, underMax;
    const wchar_t* text;
    bool polls;
  };
  for (const Case c : {Case{0x0000, 440, 280, L"230 V ", false}, Case{0x0002, 960, 560, L"460 V ", true},
                       Case{0x0004, 960, 560, L"230 V ", false}, Case{0x0006, 960, 560, L"460 V ", false}}) {
    SCOPED_TRACE(c.voltage);
    SetSource(1);
    SetImg(0, kOffVoltage, c.voltage);
    OpenThresholds();
    TAfeFrame_soglie_tensione* p = AfeFrame_soglie_tensione(0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Range(p->MemoOverVoltage), std::make_pair(15.0, c.overMax));
    EXPECT_EQ(Range(p->MemoUnderVoltage), std::make_pair(5.0, c.underMax));
    EXPECT_EQ(Range(p->MemoOverHysteresis), std::make_pair(1.0, 125.0));
    EXPECT_EQ(Range(p->MemoUnderHysteresis), std::make_pair(1.0, 125.0));
    EXPECT_EQ(p->Panel_tensione_drive->Caption(), c.text);
    EXPECT_EQ(p->Timer_com->Enabled(), c.polls);
    // The list is taken up only where the page polls it.
    EXPECT_EQ(unit.Lists()[0]->ResolvedFor(1), c.polls);
    // The DC half delta's key is one of our own numbering: the link never
    // asks the AFE for it, and the panel says so.
    EXPECT_EQ(p->Panel_Delta_DC_mezzi_dat->Caption(), kPageNoValue);
    for (int i = 0; i < 10; ++i) Tick(unit);
    link->Pump();
    EXPECT_TRUE(link->ReadLists().empty());
    Leave();
  }
}

TEST_F(AfeVoltageThresholdsPageTest, ShowingDoesNotClampButTheClassLimitsHoldForEdits) {
  SetImg(0, kOffVoltage, 0x0000);
  SetImg(0, 38, 960);
  OpenThresholds();
  TAfeFrame_soglie_tensione* p = AfeFrame_soglie_tensione(0);
  EXPECT_EQ(p->MemoOverVoltage->Memo->Text(), L"960");
  // A typed value above the class limit is refused with the limits named.
  UiTest::TypeText(p->MemoOverVoltage->Memo, L"900");
  EXPECT_EQ(Img(0, 38), 960);
  ASSERT_GE(boxes->Count(), 1);
  EXPECT_NE(std::wstring(boxes->Last().Text).find(L"440"), std::wstring::npos) << WideToUtf8(boxes->Last().Text);
  // A step brings it to the limit.
  UiTest::ClickUpDown(p->MemoOverVoltage->UpDown, false);
  EXPECT_EQ(Img(0, 38), 440);
  UiTest::TypeText(p->MemoUnderVoltage->Memo, L"250");
  EXPECT_EQ(Img(0, 42), 250);
  link->Pump();
  const std::vector<FakeRequest> w = link->Writes();
  ASSERT_FALSE(w.empty());
  EXPECT_EQ(w.back().place, 42u);
  EXPECT_EQ(w.back().value, 250u);
  // The braking rows carry the page's short texts.
  EXPECT_NE(std::wstring(p->FlowPanel_tens_max->Caption).find(L"Max tensione frenatura [V]"), std::wstring::npos);
  EXPECT_EQ(p->Panel_Delta_DC_mezzi_str->Caption(), L"Delta DC mezzi [V]");
}

TEST_F(AfeVoltageThresholdsPageTest, TheOfflineViewOfA460VFileNeverPolls) {
  SetImg(1, kOffVoltage, 0x0002);
  OpenOfflineView(Afefrm_soglie_tensione::Unit());
  TAfeFrame_soglie_tensione* p = AfeFrame_soglie_tensione(1);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Range(p->MemoOverVoltage), std::make_pair(15.0, 960.0));
  EXPECT_EQ(Range(p->MemoUnderVoltage), std::make_pair(5.0, 560.0));
  EXPECT_FALSE(p->Timer_com->Enabled());
  EXPECT_EQ(p->Panel_Delta_DC_mezzi_dat->Caption(), kPageNoValue);
  Afefrm_soglie_tensione::PageDestroy(1);
}

// ---------------------------------------------------------------- I2t test

class AfeI2tTestPageTest : public AfeServicePagesTest {
 protected:
  PageUnit& unit = Afefrm_test_I2t::Unit();
  void OpenI2t() { OpenNode(L"Test I2t", unit); }
  void SetUp() override {
    AfeServicePagesTest::SetUp();
    AfeLayer().I2tTestEnable.store(0);
  }
  void TearDown() override {
    AfeLayer().I2tTestEnable.store(0);
    AfeServicePagesTest::TearDown();
  }
};

TEST_F(AfeI2tTestPageTest, TheSwitchSendsTheProcedureAndIsOffAfterANewConnect) {
  OpenI2t();
  TAfeFrame_test_I2t* p = AfeFrame_test_I2t(0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Editors().size(), 4u);
  EXPECT_FALSE(p->Timer_com->Enabled());
  EXPECT_EQ(p->Panel_test_I2t_on_off->Caption(), L"Off");
  UiTest::Click(p->CheckBox_test_I2t);
  EXPECT_EQ(AfeLayer().I2tTestEnable.load(), 1);
  EXPECT_EQ(p->Panel_test_I2t_on_off->Caption(), L"On");
  link->Pump();
  ASSERT_EQ(link->Requests().size(), 1u);
  EXPECT_EQ(link->Requests()[0].bytes, (Bytes{0x05, 0x20, 0x01, 0x01, 0x00}));
  link->Clear();

  // The switch survives a page change.
  Leave();
  OpenI2t();
  EXPECT_TRUE(AfeFrame_test_I2t(0)->CheckBox_test_I2t->Checked());

  // A new connect (fresh identity) starts with the test off.
  LinkFlagSet(0, LF0_IDENTITY_OK | LF0_IDENTITY_FRESH);
  AfeLinkStart();
  link->Clear();
  Leave();
  OpenI2t();
  EXPECT_EQ(AfeFrame_test_I2t(0)->Panel_test_I2t_on_off->Caption(), L"Off");
  EXPECT_FALSE(AfeFrame_test_I2t(0)->CheckBox_test_I2t->Checked());
}

TEST_F(AfeI2tTestPageTest, WithTheLinkDownTheClickIsNotSentAndTheSwitchKeepsItsState) {
  for (uint8_t before : {uint8_t{0}, uint8_t{1}}) {
    SCOPED_TRACE(int(before));
    AfeLayer().I2tTestEnable.store(before);
    link->SetLinkUp(true);
    OpenI2t();
    TAfeFrame_test_I2t* p = AfeFrame_test_I2t(0);
    link->SetLinkUp(false);
    UiTest::Click(p->CheckBox_test_I2t);
    EXPECT_EQ(AfeLayer().I2tTestEnable.load(), before);
    EXPECT_EQ(p->CheckBox_test_I2t->Checked(), before != 0);
    EXPECT_EQ(p->Panel_test_I2t_on_off->Caption(), L"Non inviato");
    link->Pump();
    EXPECT_TRUE(link->Requests().empty());
    link->SetLinkUp(true);
    Leave();
  }
}

TEST_F(AfeI2tTestPageTest, RightsAndTheOfflineView) {
  _VxCm.EditRightsWord = 0x03;  // protected parameters locked
  OpenI2t();
  EXPECT_FALSE(AfeFrame_test_I2t(0)->CheckBox_test_I2t->Enabled());
  Leave();
  OpenOfflineView(Afefrm_test_I2t::Unit());
  EXPECT_FALSE(AfeFrame_test_I2t(1)->Panel_test_I2t->Visible());
  UiTest::TypeText(Editor(AfeFrame_test_I2t(1), 1)->Memo, L"20");
  EXPECT_EQ(Img(1, 32), 20);
  // (The live view now shows a polling page: only its reads go out.)
  link->Pump();
  EXPECT_TRUE(link->Writes().empty());
  Afefrm_test_I2t::PageDestroy(1);
}

// ---------------------------------------------------------------- advanced set-up

class AfeAdvancedSetupPageTest : public AfeServicePagesTest {
 protected:
  PageUnit& unit = Afefrm_setup_avanzato::Unit();
  void OpenAdvanced() { OpenNode(L"Setup Avanzato", unit); }
  void SetUp() override {
    AfeServicePagesTest::SetUp();
    saved_ = DrvLink().Identity;
    DriveIdentity& id = DrvLink().Identity;
    id.FwMajor = 1;
    id.FwMinor = 2;
    id.FwBuild = 3;
    id.DeviceCode = 0xAFEC0490u;
    id.HardwareVersion = 7;
  }
  void TearDown() override {
    DrvLink().Identity = saved_;
    AfeServicePagesTest::TearDown();
  }
  std::vector<std::wstring> Values() {
    TAfeFrame_setup_avanzato* p = AfeFrame_setup_avanzato(0);
    return {p->Panel_nome_taglia_corrente->Caption(), p->Panel_nome_taglia_tensione->Caption(),
            p->Panel_VerSF->Caption(), p->Panel_dat_device->Caption()};
  }
  DriveIdentity saved_{};
};

TEST_F(AfeAdvancedSetupPageTest, ShowsTheDriveAndFollowsTheLink) {
  link->SetFwCompatible(true);
  SetByte(0, kOffSize, 11);
  SetImg(0, kOffVoltage, 0x0002);
  OpenAdvanced();
  const std::wstring model = DeviceCodeToModelName(0xAFEC0490u);
  const std::vector<std::wstring> shown = {L"200-400A ", L"460 V ", L"Versione 1.02.03", model + L" (HW-Ver: 7)"};
  EXPECT_EQ(Values(), shown);
  EXPECT_EQ(AfeFrame_setup_avanzato(0)->Panel_software_drive->Caption(), L"Software Drive");

  // Within 300 ms of the link leaving normal communication, hyphens; back
  // again when it returns.
  const std::vector<std::wstring> none(4, kPageNoValue);
  link->SetNormalCom(false);
  EXPECT_TRUE(WaitUntil([&] {
    UiTest::ProcessMessagesFor(20);
    return Values() == none;
  }));
  link->SetNormalCom(true);
  EXPECT_TRUE(WaitUntil([&] {
    UiTest::ProcessMessagesFor(20);
    return Values() == shown;
  }));
}

// The look at the link only shows: an idle tick lets the next one wait for
// another wake-up of the thread (the test above pins that the link's changes
// are still shown).
TEST_F(AfeAdvancedSetupPageTest, TheLinkLookWaitsForOtherWakeUps) {
  link->SetFwCompatible(true);
  OpenAdvanced();
  TTimer* t = AfeFrame_setup_avanzato(0)->Timer_monitor_seriale;
  ASSERT_TRUE(t->Enabled());
  t->OnTimer(t);
  EXPECT_TRUE(TimerWaits(t));
}

TEST_F(AfeAdvancedSetupPageTest, UnknownSizeIncompatibleFirmwareAndTheOfflineView) {
  link->SetFwCompatible(true);
  SetByte(0, kOffSize, 40);
  SetImg(0, kOffVoltage, 0x0000);
  OpenAdvanced();
  EXPECT_EQ(Values()[0], kPageNoValue);
  EXPECT_EQ(Values()[1], L"230 V ");
  Leave();
  link->SetFwCompatible(false);
  link->SetNormalCom(false);
  OpenAdvanced();
  EXPECT_EQ(Values(), std::vector<std::wstring>(4, kPageNoValue));
  Leave();

  // The offline view: the file's size and class, the connected drive's
  // identity.
  SetByte(1, kOffSize, 0);
  SetImg(1, kOffVoltage, 0x0002);
  OpenOfflineView(Afefrm_setup_avanzato::Unit());
  TAfeFrame_setup_avanzato* p = AfeFrame_setup_avanzato(1);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Panel_nome_taglia_corrente->Caption(), L"1.5-3.0A ");
  EXPECT_EQ(p->Panel_nome_taglia_tensione->Caption(), L"460 V ");
  EXPECT_EQ(p->Panel_VerSF->Caption(), L"Versione 1.02.03");
  EXPECT_FALSE(p->Timer_monitor_seriale->Enabled());
  Afefrm_setup_avanzato::PageDestroy(1);
}

}  // namespace
