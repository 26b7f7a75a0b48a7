// The digital outputs page: function lists by model and control source, the
// range test at load, one output per switch function, the configuration and
// settings words edited bit by bit, the tab of the chosen function, the
// refresh from the drive and the offline view.
#include "PageFixture.h"
#include "WriteChecks.h"
#include "vc2/pages/io/Vc2frm_output.h"

using namespace pagetest;

namespace {

using O = TVC2Frame_output;
// Image offsets as the drive's documentation gives them.
enum : uint32_t {
  // SetImg, Img and SetReadBackU16 take these. The three outputs follow one another in steps of 2,
  // one 16-bit word per output: 1392, 1394, 1396.
  kOffFlag1 = 1360,
  kOffOut0 = 1392,
  kOffOut1 = 1394,
  kOffOut2 = 1396,
  kOffDivider = 1418,
  kOffFlags2 = 1466,
  // These two go to SetReadBackLive, each time plus 2, and not to SetImg or Img like the offsets
  // above.
  kLiveOutputs = 764,
  kLiveDelta = 2376,
};

// Tests set the model, control source and image words first, then call Create, then drive the
// controls and compare the image with the writes caught by the link.
class OutputPageTest : public OnePageTest<O, Vc2frm_output::Unit> {
 protected:
  void SetUp() override {
    OnePageTest::SetUp();
    // Valid codes on every model unless a test says otherwise.
    for (int view = 0; view < 2; ++view) {
      // Codes 5, 0 and 1 fit even the shortest function list (model 0, codes 0 to 10), so the
      // range test at load stays quiet. Both images are seeded because view 1 reads its own.
      SetImg(view, kOffOut0, 5);
      SetImg(view, kOffOut1, 0);
      SetImg(view, kOffOut2, 1);
    }
  }
  // The unit's own PageCreate: it also opens the first tabs.
  void Create(uint8_t view = 0) {
    // The simulated drive and its read-back are filled from image 0 at this point, so a SetImg
    // meant to be the starting state has to come before Create. A value that should differ from
    // the image, as in the refresh test, is set afterwards.
    link->CopyImage0ToReadBack();
    link->LoadDriveFromImage0();
    Vc2frm_output::PageCreate(view, host);
    ASSERT_NE(Page(view), nullptr);
  }
  static std::wstring Item(TComboBox* c, int i) { return c->Items->Strings[i]; }
};

TEST_F(OutputPageTest, FunctionItemsFollowTheModel) {
  struct Case {
    unsigned model;
    int outputs;
    int out0Items, out1Items;
    const wchar_t* out0Item7;
    const wchar_t* out1Item7;
  };
  // Model 0 has one row fewer than the others. Models 2 and 3 differ from model 1 at row 7 of
  // output 1, which is reserved there, while output 0 keeps its pulse function.
  for (const Case c : {Case{0, 2, 11, 11, L"[7] Pos output", L"[7] Pos output"},
                       Case{1, 3, 12, 12, L"[7] Pos-Freq out", L"[7] Pos-Freq out"},
                       Case{2, 7, 12, 12, L"[7] Pos-Freq out", L"[7] Reserved"},
                       Case{3, 7, 12, 12, L"[7] Pos-Freq out", L"[7] Reserved"}}) {
    SetModel(c.model);
    Create();
    O* p = Page();
    // On model 1, for example, panels 0 to 2 show and 3 to 6 are hidden.
    for (int n = 0; n < O::kOutputs; ++n) EXPECT_EQ(p->Panel_outset[n]->Visible(), n < c.outputs) << c.model << n;
    EXPECT_EQ(p->ComboBox_outset[0]->Items->Count(), c.out0Items);
    EXPECT_EQ(p->ComboBox_outset[1]->Items->Count(), c.out1Items);
    EXPECT_EQ(Item(p->ComboBox_outset[0], 0), L"[0] Torque lim.");
    EXPECT_EQ(Item(p->ComboBox_outset[0], 5), L"[5] Drive OK");
    EXPECT_EQ(Item(p->ComboBox_outset[0], 7), c.out0Item7) << c.model;
    EXPECT_EQ(Item(p->ComboBox_outset[1], 7), c.out1Item7) << c.model;
    // The relay always takes the list with the reserved row.
    EXPECT_EQ(Item(p->ComboBox_outset[6], 7), L"[7] Reserved");
    // With 11 rows, code 10 is the last one on model 0. On model 3 the same function sits at code
    // 11, so a code has no meaning without its model.
    if (c.model == 0) { EXPECT_EQ(Item(p->ComboBox_outset[0], 10), L"[10] Out-Switch -"); }
    // The shared terminal row exists on model 1 only.
    EXPECT_EQ(p->Panel_set_bsk_out2_analog2->Visible(), c.model == 1);
    // The lists are checked on a page opened afresh for each model, so the old one goes first.
    unit.PageDestroy(0);
  }
}

TEST_F(OutputPageTest, UnderAFieldbusCode8IsReservedAndTheTimeTabIsHidden) {
  SetControlSource(2);  // CANopen
  Create();
  O* p = Page();
  for (int n = 0; n < O::kOutputs; ++n) EXPECT_EQ(Item(p->ComboBox_outset[n], 8), L"[8] Reserved") << n;
  EXPECT_FALSE(p->TabSheet_out_time->TabVisible());
  // The choice between function and bus control is only offered when a bus can drive the outputs.
  EXPECT_TRUE(p->GroupBox_configurazione_output->Visible());
  unit.PageDestroy(0);
  SetControlSource(0);  // I/O: every output follows its function
  Create();
  // The earlier page was destroyed, so the pointer must be fetched again.
  p = Page();
  EXPECT_EQ(Item(p->ComboBox_outset[0], 8), L"[8] Pos output");
  EXPECT_TRUE(p->TabSheet_out_time->TabVisible());
  EXPECT_FALSE(p->GroupBox_configurazione_output->Visible());
}

TEST_F(OutputPageTest, ACodeOutsideItsListIsReplacedAtLoadAndSent) {
  SetModel(0);
  // 11 is the first code past model 0's list, which ends at 10.
  SetImg(0, kOffOut0, 11);
  Create();
  ASSERT_EQ(boxes->Count(), 1);
  const std::wstring text = boxes->Last().Text;
  EXPECT_NE(text.find(L"Setting out 0"), std::wstring::npos) << text;
  EXPECT_NE(text.find(L": parameter out of range!\n Set default"), std::wstring::npos) << text;
  EXPECT_EQ(boxes->Last().Caption, L"Attention");
  // The default is 5, "Drive OK". It has to reach the image, the combo box and the drive alike, or
  // the three would disagree after the load.
  EXPECT_EQ(Img(0, kOffOut0), 5);
  EXPECT_EQ(Page()->ComboBox_outset[0]->ItemIndex(), 5);
  ExpectOneWrite(Writes(), uint32_t{kOffOut0}, 5u);
}

TEST_F(OutputPageTest, TheRangeTestKeepsValidCodesAndSkipsTheOfflineView) {
  // Code 11 is a row of list 1: model 3 takes it.
  SetModel(3);
  SetImg(0, kOffOut0, 11);
  Create();
  EXPECT_EQ(boxes->Count(), 0);
  EXPECT_EQ(Item(Page()->ComboBox_outset[0], Page()->ComboBox_outset[0]->ItemIndex()), L"[11] Out-Switch -");
  EXPECT_TRUE(Writes().empty());
  // Offline: no test, and a code outside the list shows no item.
  SetModel(0);
  // 40 lies outside the list on every model tested here. The offline view must keep it in image 1
  // and show an empty selection (-1) instead of replacing it.
  SetImg(1, kOffOut1, 40);
  Create(1);
  EXPECT_EQ(boxes->Count(), 0);
  EXPECT_EQ(Img(1, kOffOut1), 40);
  EXPECT_EQ(Page(1)->ComboBox_outset[1]->ItemIndex(), -1);
  EXPECT_TRUE(Writes().empty());
}

// Output 0 holds switch code 10 and the user gives it to output 2. Output 0 falls back to 5 and
// that write goes out first, so the drive never sees the function on two outputs at once.
TEST_F(OutputPageTest, ASwitchFunctionMovesFromItsOldOutputFirst) {
  SetModel(1);
  SetImg(0, kOffOut0, 10);
  Create();
  UiTest::SelectComboItem(Page()->ComboBox_outset[2], 10);
  EXPECT_EQ(Img(0, kOffOut0), 5);
  EXPECT_EQ(Img(0, kOffOut2), 10);
  EXPECT_EQ(Page()->ComboBox_outset[0]->ItemIndex(), 5);
  ExpectWrites(Writes(), {{kOffOut0, 5u}, {kOffOut2, 10u}});
}

// Code 9 is not a switch function, so outputs 0 and 2 may both hold it and only the edited output
// is sent.
TEST_F(OutputPageTest, OtherCodesLeaveTheOtherOutputsAlone) {
  SetModel(1);
  SetImg(0, kOffOut0, 9);
  Create();
  UiTest::SelectComboItem(Page()->ComboBox_outset[2], 9);  // "Homing attained" on model 1
  EXPECT_EQ(Img(0, kOffOut0), 9);
  ASSERT_EQ(Writes().size(), 1u);
}

TEST_F(OutputPageTest, TheChosenFunctionSelectsItsTab) {
  struct Case {
    unsigned model;
    int code;
    const char* tab;  // null: unchanged
  };
  // The same code can lead to different tabs: 7 opens the time tab on model 0 but the
  // position-frequency tab on model 1, where time has moved to 8.
  for (const Case c : {Case{0, 2, "speed0"}, Case{0, 4, "brake"}, Case{0, 6, "posfreq"}, Case{0, 7, "time"},
                       Case{1, 6, nullptr}, Case{1, 7, "posfreq"}, Case{1, 8, "time"}, Case{2, 5, nullptr}}) {
    SetModel(c.model);
    Create();
    O* p = Page();
    p->PageControl_output->ActivePage = p->TabSheet_motbrake;
    // The starting tab must differ from the expected one, or a page that never switched would
    // pass. Code 4 expects the brake tab, so it starts from speed0.
    if (c.code == 4) p->PageControl_output->ActivePage = p->TabSheet_speed0;
    TTabSheet* before = p->PageControl_output->ActivePage();
    UiTest::SelectComboItem(p->ComboBox_outset[1], c.code);
    TTabSheet* expected = !c.tab                         ? before
                          : std::string(c.tab) == "speed0" ? p->TabSheet_speed0
                          : std::string(c.tab) == "brake"  ? p->TabSheet_motbrake
                          : std::string(c.tab) == "posfreq" ? p->TabSheet_pos_freq
                                                            : p->TabSheet_out_time;
    EXPECT_EQ(p->PageControl_output->ActivePage(), expected) << c.model << " code " << c.code;
    unit.PageDestroy(0);
  }
}

TEST_F(OutputPageTest, TheConfigurationWordIsEditedBitByBit) {
  SetImg(0, kOffFlag1, 0xF000);  // the analog outputs' bits stay
  // Function 2 belongs to the speed0 tab, which is the tab expected once output 1 returns to its
  // function.
  SetImg(0, kOffOut1, 2);
  Create();
  O* p = Page();
  p->PageControl_output->ActivePage = p->TabSheet_pos_freq;
  std::vector<FakeRequest> w;
  // Writes are gathered after each edit, since the link may merge two writes of one field that
  // wait together.
  auto take = [&] {
    for (const auto& r : Writes()) w.push_back(r);
    link->Clear();
  };
  UiTest::SelectComboItem(p->ComboBox_config_out[0], 1);
  take();
  UiTest::SelectComboItem(p->ComboBox_config_out[1], 1);
  take();
  // Output 0 owns bit 0x10 and output 1 bit 0x20: F000h becomes F010h, then F030h. Clearing output
  // 1 later gives F010h again.
  EXPECT_EQ(Img(0, kOffFlag1), 0xF030);
  for (int n = 0; n < O::kOutputs; ++n) EXPECT_EQ(p->Panel_var_flg_config_out[n]->Caption(), L"F030h");
  // Bus control leaves the tab; back to the function selects its tab.
  EXPECT_EQ(p->PageControl_output->ActivePage(), p->TabSheet_pos_freq);
  UiTest::SelectComboItem(p->ComboBox_config_out[1], 0);
  EXPECT_EQ(p->PageControl_output->ActivePage(), p->TabSheet_speed0);
  EXPECT_EQ(Img(0, kOffFlag1), 0xF010);
  take();
  ASSERT_EQ(w.size(), 3u);
  for (const auto& r : w) EXPECT_EQ(r.place, uint32_t{kOffFlag1});
  EXPECT_EQ(w[2].value, 0xF010u);
}

TEST_F(OutputPageTest, DividerBrakeCheckAndSharedTerminal) {
  SetModel(1);
  // The stored code is an exponent of two here: 9 shows as 512.
  SetImg(0, kOffDivider, 9);
  // The two low bits belong to neither control and must survive. The brake check adds 0x0100
  // (0103h), the shared terminal adds 0x0040 (0143h).
  SetImg(0, kOffFlags2, 0x0003);
  Create();
  O* p = Page();
  EXPECT_EQ(Item(p->ComboBox_freq_pos_div_out, p->ComboBox_freq_pos_div_out->ItemIndex()), L"512");
  // The user opens the tabs that hold the controls.
  p->PageControl_output->ActivePage = p->TabSheet_pos_freq;
  UiTest::SelectComboItem(p->ComboBox_freq_pos_div_out, 3);
  EXPECT_EQ(Img(0, kOffDivider), 3);
  auto w = Writes();
  link->Clear();
  p->PageControl_output->ActivePage = p->TabSheet_motbrake;
  p->PageControl_mot_brake_par->ActivePage = p->TabSheet_mot_brake_ctrl;
  UiTest::Click(p->CheckBox_mot_brake_pos_chk);
  EXPECT_EQ(Img(0, kOffFlags2), 0x0103);
  EXPECT_EQ(p->Panel_flg_mot_brake_pos_chk->Caption(), L"0103h");
  EXPECT_EQ(p->Panel_mot_brake_pos_chk_on_off->Caption(), L"On");
  UiTest::SelectComboItem(p->ComboBox_set_bsk_out2_analog2, 1);
  EXPECT_EQ(Img(0, kOffFlags2), 0x0143);
  EXPECT_EQ(p->Panel_var_flg_set_bsk_out2_analog2->Caption(), L"0143h");
  for (const auto& r : Writes()) w.push_back(r);
  // The settings word is sent after each of its edits (the link may merge
  // two writes of one field still waiting in its queue).
  ASSERT_GE(w.size(), 2u);
  EXPECT_EQ(w[0].place, uint32_t{kOffDivider});
  EXPECT_EQ(w.back().place, uint32_t{kOffFlags2});
  EXPECT_EQ(w.back().value, 0x0143u);
}

TEST_F(OutputPageTest, TheRefreshTakesTheDrivesValuesWithoutSending) {
  Create();
  O* p = Page();
  // Set after Create, so the drive now differs from the image. 0x0040 is the bus control bit of
  // output 2.
  link->SetReadBackU16(kOffFlag1, 0x0040);
  link->SetReadBackU16(kOffOut1, 4);
  link->SetReadBackU16(kOffFlags2, 0x0100);
  const uint16_t outputs = 0x0A;
  // A negative value shows that the word is read as signed.
  const int16_t delta = -12;
  link->SetReadBackLive(kLiveOutputs + 2, &outputs, 2);
  link->SetReadBackLive(kLiveDelta + 2, &delta, 2);
  Tick(unit);
  EXPECT_EQ(Img(0, kOffFlag1), 0x0040);
  EXPECT_EQ(p->ComboBox_config_out[2]->ItemIndex(), 1);
  EXPECT_EQ(p->Panel_var_flg_config_out[0]->Caption(), L"0040h");
  EXPECT_EQ(p->ComboBox_outset[1]->ItemIndex(), 4);
  EXPECT_TRUE(p->CheckBox_mot_brake_pos_chk->Checked());
  EXPECT_EQ(p->Panel_digital_output_dat->Caption(), L"0Ah");
  EXPECT_EQ(p->Panel_mot_brake_delta_pos_mis_dat->Caption(), L"-12");
  // Controls changed by the refresh must not count as user edits, or the page would send the drive
  // its own values back.
  EXPECT_TRUE(Writes().empty());
}

TEST_F(OutputPageTest, TheOfflineViewShowsNoLiveValuesAndSendsNothing) {
  Create(1);
  O* p = Page(1);
  EXPECT_EQ(p->Panel_digital_output_dat->Caption(), kPageNoValue);
  EXPECT_EQ(p->Panel_mot_brake_delta_pos_mis_dat->Caption(), kPageNoValue);
  EXPECT_FALSE(p->Timer_com->Enabled());
  UiTest::SelectComboItem(p->ComboBox_outset[0], 2);
  UiTest::SelectComboItem(p->ComboBox_config_out[0], 1);
  // The edit still lands in image 1; only the sending is left out.
  EXPECT_EQ(Img(1, kOffOut0), 2);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(OutputPageTest, ThePolledListFollowsTheModel) {
  SetModel(0);
  Create();
  EXPECT_EQ(Page()->PolledList(), &Vc2frm_output::ListA());
  // The counts are fixed on purpose: adding or removing a polled variable means updating them
  // here.
  EXPECT_EQ(Vc2frm_output::ListA().Count(), 26);
  EXPECT_EQ(Vc2frm_output::ListB().Count(), 29);
  unit.PageDestroy(0);
  SetModel(2);
  Create();
  EXPECT_EQ(Page()->PolledList(), &Vc2frm_output::ListB());
}

}  // namespace
