// The winder pages reached as the user reaches them, with the frame
// connected over USB to the simulated drive: "Avv/Svol/Guida" and its six
// winder children open built pages; the role chosen on the main page lands
// in the drive; the remote-alarm grid follows an alarm word of the drive
// (with a maker's table that gives the word a key the drive knows).
#include <cstring>
#include <functional>
#include <string>

#include "FieldbusFrameFixture.h"
#include "core/Globvar.h"
#include "tests/vc2/WinderMakerTable.h"
#include "vc2/files/Vc2BlockForm.h"
#include "vc2/files/Vc2DataFiles.h"
#include "vc2/machine/Vc2frm_winder.h"
#include "vc2/machine/Vc2frm_winder_alarm.h"
#include "vc2/machine/Vc2frm_winder_ctrlremote.h"
#include "vc2/machine/Vc2frm_winder_set.h"
#include "vc2/main/Vc2Diagram.h"
#include "vc2/main/logic/ControlDiagrams.h"
#include "vc2/pages/control/Vc2frm_inout_control.h"

namespace {

// Copies the value's own bytes in host order, the form in which this file hands a word to
// WriteLive. On a little-endian host, 1u << 5 becomes 20 00 00 00.
std::vector<uint8_t> U32(uint32_t v) {
  std::vector<uint8_t> b(4);
  std::memcpy(b.data(), &v, 4);
  return b;
}

class WinderFrameTest : public Vc2FieldbusFrameTest {
 protected:
  // The base SetUp runs first because it prepares the fixture that sim_ belongs to. The words are
  // zeroed before any test starts the frame, so the role at 5774 begins at 0 and the 2 expected
  // there later cannot be left over from the start.
  void SetUp() override {
    Vc2FieldbusFrameTest::SetUp();
    sim_.SetImageU16(5772, 0);
    sim_.SetImageU16(5774, 0);
    sim_.SetImageU16(5814, 0);
  }
};

// Opens the folder and each of its six winder children under a root.
void OpensAll(const wchar_t* root, const std::function<bool(std::initializer_list<std::wstring>)>& open) {
  // A failed ASSERT leaves only this helper, not the test that called it. Both callers make the
  // call their last statement, so nothing goes on to use a page that did not open.
  ASSERT_TRUE(open({root, L"Avv/Svol/Guida"}));
  EXPECT_NE(VC2Frame_Winder(0), nullptr);
  ASSERT_TRUE(open({root, L"Avv/Svol/Guida", L"Controllo remoto"}));
  EXPECT_NE(VC2Frame_Winder_CtrlRemote(0), nullptr);
  EXPECT_EQ(VC2Frame_Winder(0), nullptr) << "the page shown before goes away";
  ASSERT_TRUE(open({root, L"Avv/Svol/Guida", L"Imposta avvolgitore"}));
  EXPECT_NE(VC2Frame_Winder_AvvolgSet(0), nullptr);
  ASSERT_TRUE(open({root, L"Avv/Svol/Guida", L"Encoder linea"}));
  EXPECT_NE(VC2Frame_Winder_EncoderLinea(0), nullptr);
  ASSERT_TRUE(open({root, L"Avv/Svol/Guida", L"Modo Allarmi"}));
  EXPECT_NE(VC2Frame_Winder_AlarmMode(0), nullptr);
  ASSERT_TRUE(open({root, L"Avv/Svol/Guida", L"PID Avvolg./Svolg."}));
  EXPECT_NE(VC2Frame_Winder_PID(0), nullptr);
  ASSERT_TRUE(open({root, L"Avv/Svol/Guida", L"Allarmi remoti"}));
  EXPECT_NE(VC2Frame_Winder_AlarmRemote(0), nullptr);
}

TEST_F(WinderFrameTest, UnderModbusTheWinderFolderAndItsSixChildrenOpenBuiltPages) {
  ASSERT_TRUE(StartFieldbus(1));
  // The helper is a free function outside the fixture, so the lambda lends it the fixture's
  // OpenPage through the captured this.
  OpensAll(L"ModBus", [this](std::initializer_list<std::wstring> p) { return OpenPage(p); });
}

TEST_F(WinderFrameTest, UnderTheTerminalsTheWinderFolderAndItsSixChildrenOpenBuiltPages) {
  ASSERT_TRUE(StartFieldbus(0));
  OpensAll(L"Tipo Controllo", [this](std::initializer_list<std::wstring> p) { return OpenPage(p); });
}

TEST_F(WinderFrameTest, TheRoleChosenOnThePageIsTheDrivesAndItsSheetFollows) {
  sim_.SetStatusBit(9, 1, false);  // the tool commands the drive: its parameters may be edited
  ASSERT_TRUE(StartFieldbus(1));
  ASSERT_TRUE(OpenPage({L"ModBus", L"Avv/Svol/Guida"}));
  TVC2Frame_Winder* page = VC2Frame_Winder(0);
  ASSERT_NE(page, nullptr);
  // The combo is enabled only some time after the page opens, once the rights allow editing, so
  // the test pumps messages before it selects anything.
  ASSERT_TRUE(PumpUntil([&] { return page->ComboBox_Winder_Mode->Enabled(); }, 5000));
  UiTest::SelectComboItem(page->ComboBox_Winder_Mode, 2);
  // The sheet is checked at once because it must follow the choice without waiting for the drive.
  // The word at 5774 is pumped for, since it has to travel over the link. Item 2 gives sheet 2 and
  // a drive value of 2.
  EXPECT_EQ(page->PageControl_winder->ActivePageIndex(), 2);
  EXPECT_TRUE(PumpUntil([&] { return sim_.ImageU16(5774) == 2; }, 5000));
  // Back under its fieldbus, the drive's own change comes to the page.
  sim_.SetStatusBit(9, 1, true);
  // 1 differs from the 2 just written by the page, so sheet 1 can become active only if the page
  // takes the value back from the drive.
  sim_.SetImageU16(5774, 1);
  EXPECT_TRUE(PumpUntil([&] { return page->PageControl_winder->ActivePageIndex() == 1; }, 5000));
}

// The page's two current limits, the drive's and the one of reference 0,
// are named apart in every language.
TEST_F(WinderFrameTest, TheTwoCurrentLimitsAreNamedApartInEveryLanguage) {
  ASSERT_TRUE(StartFieldbus(1));
  ASSERT_TRUE(OpenPage({L"ModBus", L"Avv/Svol/Guida"}));
  // The menu item is held as a pointer to member, so the table needs no form object;
  // form_->*c.language resolves it when the case runs.
  const struct Case {
    TMenuItem* TFormMain::*language;
    const wchar_t* reference0;
  } cases[] = {
      {&TFormMain::Menu_Italiano, L"Limite corrente (Rif. 0)"},
      {&TFormMain::Menu_Inglese, L"Current limit (Ref. 0)"},
      {&TFormMain::Menu_Francese, L"Limite de courant (r\u00e9f. 0)"},
      {&TFormMain::Menu_Cinese, L"\u7535\u6d41\u9650\u503c (\u53c2\u8003 0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WideToUtf8(c.reference0));
    UiTest::ClickMenu(form_->*c.language);
    UiTest::ProcessMessages();
    // The page is looked up again on each pass, so the test does not depend on the same page
    // object outliving a change of language.
    TVC2Frame_Winder* page = VC2Frame_Winder(0);
    ASSERT_NE(page, nullptr);
    const std::wstring drive = page->FlowPanel_limite_corrente->Caption().c_str();
    const std::wstring reference0 = page->FlowPanel_LimCorRif0->Caption().c_str();
    // Searching for the text inside the caption allows other characters around it, which a
    // comparison for equality would reject.
    EXPECT_NE(reference0.find(c.reference0), std::wstring::npos) << WideToUtf8(reference0);
    EXPECT_EQ(drive.find(c.reference0), std::wstring::npos) << WideToUtf8(drive);
    EXPECT_NE(drive, reference0);
  }
}

// The winder block and the winder-regulator block of control type 7 open
// the main page and the PID page in the block window.
TEST_F(WinderFrameTest, TheBlocksOfControlTypeSevenOpenTheWinderAndPidPages) {
  // The control type is set before the connection, so the first image the frame reads already
  // selects the diagram with these two blocks.
  sim_.SetImageU16(140, 7);
  ASSERT_TRUE(StartFieldbus(0));
  ASSERT_TRUE(OpenPage({L"Tipo Controllo"}));
  TVC2Frame_inout_control* control = Vc2frm_inout_control::Instance(0);
  ASSERT_NE(control, nullptr);
  // The simulator's word and the frame's own image are separate copies. The mouse steps below
  // depend on the second, so the wait reads that one, under its lock because the image is shared.
  ASSERT_TRUE(PumpUntil([&] {
    std::lock_guard<std::mutex> lock(_VC2.ImageLock);
    uint16_t v;
    std::memcpy(&v, _VC2.DriveImage[0] + 140, 2);
    return v == 7;
  }));
  struct Case {
    const DiagramBlock* block;
    // Kept as a function because the page does not exist yet when the table is built; it is called
    // once the block window is open.
    std::function<TWinControl*()> page;
  };
  for (const Case& c : {Case{&cdblocks::WinderBlock, [] { return static_cast<TWinControl*>(VC2Frame_Winder(0)); }},
                        Case{&cdblocks::WinderRegBlock,
                             [] { return static_cast<TWinControl*>(VC2Frame_Winder_PID(0)); }}}) {
    bool hosted = false;
    // The answerer has to be in place before the double click, which does not return until the
    // modal window closes. The handler looks at the window while it is open, keeps the result in
    // hosted and ends it with mrCancel.
    UiTest::ModalAnswerer modal([&](TForm& f) {
      TWinControl* page = c.page();
      auto* window = dynamic_cast<TVC2Form_block_dat*>(&f);
      hosted = page && window && page->Parent() == window->Panel_block_dat;
      f.ModalResult = mrCancel;
    });
    // The move selects the block under the pointer, and the double click, which is given no
    // position, acts on that selection. The point lies 20 pixels in from the block's corner, past
    // its edge.
    UiTest::MouseMove(control->Image_block_control, DiagramState.OriginX[0] + c.block->X + 20,
                      DiagramState.OriginY[0] + c.block->Y + 20);
    ASSERT_EQ(DiagramState.Selected[0], c.block);
    UiTest::DblClick(control->Image_block_control);
    EXPECT_EQ(modal.Calls, 1);
    EXPECT_TRUE(hosted);
  }
}

class WinderMakerTableFrameTest : public WinderFrameTest {
 protected:
  void SetUp() override {
    WinderFrameTest::SetUp();
    std::string error;
    ASSERT_TRUE(ApplyWinderMakerTable(error)) << error;
    // Each alarm is one four-byte word seen through a register pair, so reg - 1 and reg both lead
    // to the same live offset: 2476 for the unwinder, 2484 for the wire guide.
    for (uint16_t reg : {kWinderUnwinderAlarmRegister, kWinderWireGuideAlarmRegister}) {
      const uint32_t at = reg == kWinderUnwinderAlarmRegister ? 2476 : 2484;
      sim_.AddVariable(1, reg - 1, 0, at, 4, true);
      sim_.AddVariable(1, reg, 0, at, 4, true);
    }
  }
  // The applied tables belong to the process and not to the fixture; without the reset they would
  // stay in force for the tests that follow. The base fixture is taken down before they change.
  void TearDown() override {
    WinderFrameTest::TearDown();
    DevResetUserTables();
  }
};

TEST_F(WinderMakerTableFrameTest, TheRemoteAlarmGridFollowsTheDrivesAlarmWord) {
  // Bit n of the word colours entry n + 1 of the column: bit 5 shows as 00000020h and turns entry
  // 6 red, while entry 5, for the clear bit 4, stays green.
  ASSERT_TRUE(sim_.WriteLive(2476, U32(1u << 5)));
  ASSERT_TRUE(StartFieldbus(1));
  ASSERT_TRUE(OpenPage({L"ModBus", L"Avv/Svol/Guida", L"Allarmi remoti"}));
  TVC2Frame_Winder_AlarmRemote* page = VC2Frame_Winder_AlarmRemote(0);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return page->Panel_SvolgitoreAlarm_dat->Caption() == L"00000020h"; }, 5000));
  EXPECT_EQ(page->Cell(0, 2, 6).Colour, clRed);
  EXPECT_EQ(page->Cell(0, 2, 5).Colour, clGreen);
  // The new word replaces the old one instead of adding to it: bit 0 lights entry 1, and entry 6
  // has to return to green.
  ASSERT_TRUE(sim_.WriteLive(2476, U32(1u << 0)));
  EXPECT_TRUE(PumpUntil([&] { return page->Panel_SvolgitoreAlarm_dat->Caption() == L"00000001h"; }, 5000));
  EXPECT_EQ(page->Cell(0, 2, 1).Colour, clRed);
  EXPECT_EQ(page->Cell(0, 2, 6).Colour, clGreen);
}

}  // namespace
