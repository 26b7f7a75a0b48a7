// "CanOpen CiA402" and "ModBus" state pages on the recording fake: the
// status word decoded into the highlighted box and the state's name, the
// words in hexadecimal, the control word alone redrawing only its panel,
// the error code 603Fh, the grey diagram once when the link drops, the
// offline view.
#include "Vc1PageFixture.h"
#include "platform/ui/ImageRects.h"
#include "vc1/diagram/Vc1StateDiagrams.h"
#include "vc1/model/Vc1Image.h"

using namespace vc1pagetest;

namespace {

class StatePages : public Vc1PageTest {
 protected:
  void SetUp() override {
    Vc1PageTest::SetUp();
    link->SetRunning(true);
  }
  void Drive(uint16_t status, uint16_t control) {
    link->SetDriveWords(status, control);
    link->RequestStatus();
  }
  // The box drawn highlighted (the only red one); -1 none.
  static int Lit(Vc1StateBox* const* boxes, uint16_t count) {
    int lit = -1;
    for (uint16_t i = 0; i < count; ++i)
      if (boxes[i]->FillColour == kVc1Red) lit = lit == -1 ? static_cast<int>(boxes[i]->State) : -2;
    return lit;
  }
};

TEST_F(StatePages, Cia402StatusWordsLightTheirStateAndName) {
  SetControlType(2);
  auto& unit = VC1Frm_CanDS402_stm::Unit();
  TVC1Frame_CanDS402_stm* page = CreatePage(unit, &VC1Frame_CanDS402_stm);
  ASSERT_NE(page, nullptr);
  struct Case {
    uint16_t status;
    int state;
    const wchar_t* name;
  } cases[] = {{0x0000, 1, L"Not ready to switch on"},
               {0x0040, 2, L"Switch on disabled"},
               {0x0008, 8, L"Fault"},
               {0x0027, 5, L"Operation enabled"},
               {0x0033, 4, L"Switched on"},
               {0x0237, 5, L"Operation enabled"},
               {0x021F, 7, L"Fault reaction active"},
               {0x0001, 0, L"Start"}};
  for (const Case& c : cases) {
    Drive(c.status, 0x000F);
    Tick(unit);
    EXPECT_EQ(page->Panel_state_machine_dat->Caption(), c.name) << c.status;
    EXPECT_EQ(Lit(Vc1Cia402Boxes, kVc1Cia402BoxCount), c.state) << c.status;
    EXPECT_EQ(page->Panel_status_word->Caption(), PageHexWord(c.status));
  }
  EXPECT_EQ(page->Panel_control_word->Caption(), L"000Fh");

  // The control word alone: its panel only, no diagram drawn.
  const uint32_t draws = page->DiagramDraws;
  Drive(0x0001, 0x0007);
  Tick(unit);
  EXPECT_EQ(page->Panel_control_word->Caption(), L"0007h");
  EXPECT_EQ(page->DiagramDraws, draws);

  // The link drops: grey once, hyphens, then nothing more.
  link->SetRunning(false);
  Tick(unit);
  Tick(unit);
  EXPECT_EQ(page->DiagramDraws, draws + 1);
  EXPECT_EQ(Lit(Vc1Cia402Boxes, kVc1Cia402BoxCount), -1);
  EXPECT_EQ(Vc1Cia402Boxes[0]->FillColour, kVc1Grey);
  for (TPanel* p : {page->Panel_status_word, page->Panel_control_word, page->Panel_state_machine_dat,
                    page->Panel_can_error_code_dat})
    EXPECT_EQ(p->Caption(), L"-----");
}

TEST_F(StatePages, Cia402ErrorCodeIsPolledAndShownInHex) {
  SetControlType(2);
  link->SetDriveU16(2002, 0x3210);
  auto& unit = VC1Frm_CanDS402_stm::Unit();
  TVC1Frame_CanDS402_stm* page = CreatePage(unit, &VC1Frame_CanDS402_stm);
  ASSERT_NE(page, nullptr);
  Run(unit, 300);
  EXPECT_EQ(page->Panel_can_error_code_dat->Caption(), L"3210h");
  ASSERT_FALSE(link->ReadLists().empty());
  EXPECT_EQ(link->ReadLists().back().keys.front(), (std::pair<uint16_t, uint8_t>{0x603F, 0}));
  EXPECT_EQ(page->Panel_can_error_code_str->Caption(), L"[603Fh,0] Error code");
}

// The Modbus diagram while the drive's status word moves: a word that
// keeps the state draws its panel and not the diagram; each new state shows
// what a whole drawing of it shows, and once every box has shown both its
// looks a new state copies back the boxes it changes instead of drawing the
// diagram whole.
TEST_F(StatePages, ModbusStatesShowAWholeDrawingsPictureAndDrawOnlyTheBoxesTheyChange) {
  SetControlType(1);
  auto& unit = VC1Frm_mdb_stm::Unit();
  TVC1Frame_mdb_stm* page = CreatePage(unit, &VC1Frame_mdb_stm);
  ASSERT_NE(page, nullptr);
  Drive(0x0003, 0);
  Tick(unit);
  const uint32_t draws = page->DiagramDraws;
  Drive(0x0C03, 0);  // a running drive's counter in the upper bits
  Tick(unit);
  EXPECT_EQ(page->DiagramDraws, draws);
  EXPECT_EQ(page->Panel_status_word->Caption(), L"0C03h");
  EXPECT_EQ(page->Panel_state_machine_dat->Caption(), L"Operation enabled");

  // States 1..7 in turn, and back.
  const uint16_t statuses[] = {0x0000, 0x0001, 0x0003, 0x0004, 0x0008, 0x4000, 0x0010, 0x0003, 0x0010, 0x0000};
  TImage* shown = page->Image_block_control;
  TBitmap whole;
  auto showsWholeDrawing = [&](uint16_t status) {
    whole.SetSize(0, 0);
    whole.SetSize(shown->Width, shown->Height);  // white, as the page's picture began
    Vc1DrawMdbStateDiagramOn(whole.Canvas(), shown->Width, shown->Height,
                             static_cast<uint32_t>(Vc1StateFromStatus(status)), true);
    return SameImageColours(shown->Canvas, TRect(0, 0, shown->Width, shown->Height), whole.Canvas(), 0, 0);
  };
  for (uint16_t status : statuses) {
    Drive(status, 0);
    Tick(unit);
    EXPECT_TRUE(showsWholeDrawing(status)) << status;
  }
  const uint32_t wholeDraws = Vc1StateDiagramWholeDraws(page->DiagramKept());
  for (uint16_t status : statuses) {
    Drive(status, 0);
    Tick(unit);
    EXPECT_TRUE(showsWholeDrawing(status)) << status;
    EXPECT_EQ(Lit(Vc1MdbBoxes, kVc1MdbBoxCount), Vc1StateFromStatus(status)) << status;
  }
  EXPECT_EQ(Vc1StateDiagramWholeDraws(page->DiagramKept()), wholeDraws) << "every look was kept";
}

TEST_F(StatePages, ModbusBit4WinsAndTheOfflineViewIsHyphens) {
  SetControlType(1);
  auto& unit = VC1Frm_mdb_stm::Unit();
  TVC1Frame_mdb_stm* page = CreatePage(unit, &VC1Frame_mdb_stm);
  ASSERT_NE(page, nullptr);
  Drive(0x0013, 0);
  Tick(unit);
  EXPECT_EQ(page->Panel_state_machine_dat->Caption(), L"Fault");
  EXPECT_EQ(Lit(Vc1MdbBoxes, kVc1MdbBoxCount), 7);
  Drive(0x0003, 0);
  Tick(unit);
  EXPECT_EQ(page->Panel_state_machine_dat->Caption(), L"Operation enabled");
  EXPECT_EQ(page->Panel_prf_nome_status_word->Caption(), L"Status Word[Hex]");
  // No list of its own.
  Run(unit, 300);
  EXPECT_TRUE(link->ReadLists().empty());

  unit.PageCreate(1, host);
  TVC1Frame_mdb_stm* offline = VC1Frame_mdb_stm(1);
  ASSERT_NE(offline, nullptr);
  for (TPanel* p : {offline->Panel_status_word, offline->Panel_control_word, offline->Panel_state_machine_dat})
    EXPECT_EQ(p->Caption(), L"-----");
  EXPECT_FALSE(offline->Timer_com->Enabled());
}

}  // namespace
