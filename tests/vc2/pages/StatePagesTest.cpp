// The four state-machine pages (CiA 402, Modbus profile, Profibus,
// Profinet): the offline view, the state drawn from the status record, no
// redraw while nothing changed, the link drop shown once.
#include <functional>

#include "PageFixture.h"
#include "vc2/main/logic/Vc2BusControl.h"

using namespace pagetest;

namespace {

struct StatePageCase {
  const char* name;
  PageUnit& (*unit)();
  uint16_t source;
  uint16_t status;     // a status word of the profile
  uint16_t control;    // the control word reported with it
  const wchar_t* text;  // the state's name (English)
};

const StatePageCase kCases[] = {
    {"CiA402", &Vc2frm_CanDS402_stm::Unit, 2, 0x0237, 0x000F, L"Operation enabled"},
    {"Modbus", &Vc2frm_mdb_stm::Unit, 1, 0x0003, 0x0003, L"Operation enabled"},
    {"Profibus", &Vc2frm_PrfBus_stm::Unit, 5, 0x0023, 0x0400, L"Ramp Off"},
    {"Profinet", &Vc2frm_PrfNet_stm::Unit, 4, 0x0037, 0x040F, L"Operation"},
};

class StatePagesTest : public PageTest {
 protected:
  void Report(uint16_t status, uint16_t control) {
    DriveStatusRecord s{};
    s.Byte8 = static_cast<uint8_t>(status);
    s.Byte9 = static_cast<uint8_t>(status >> 8);
    s.Byte10 = static_cast<uint8_t>(control);
    s.Byte11 = static_cast<uint8_t>(control >> 8);
    link->SetStatus(s);
  }
  // The page of `u` created in view 0 under a control source whose drive
  // reports these status and control words.
  PageUnit& CreateReporting(PageUnit& u, uint16_t source, uint16_t status, uint16_t control) {
    SetControlSource(source);
    Report(status, control);
    u.PageCreate(0, host);
    return u;
  }
  static TVc2StatePageFrame* Page(PageUnit& u, uint8_t view) {
    return static_cast<TVc2StatePageFrame*>(u.Instance(view));
  }
};

TEST_F(StatePagesTest, TheOfflineViewShowsDashesAndAGreyDiagram) {
  for (const StatePageCase& c : kCases) {
    PageUnit& u = c.unit();
    u.PageCreate(1, host);
    TVc2StatePageFrame* p = Page(u, 1);
    ASSERT_NE(p, nullptr) << c.name;
    EXPECT_EQ(p->Panel_status_word->Caption(), kPageNoValue) << c.name;
    EXPECT_EQ(p->Panel_control_word->Caption(), kPageNoValue) << c.name;
    EXPECT_EQ(p->Panel_state_machine_dat->Caption(), kPageNoValue) << c.name;
    EXPECT_GE(p->DiagramDraws, 1u) << c.name;
    EXPECT_FALSE(p->Timer_com->Enabled()) << c.name;
    u.PageDestroy(1);
  }
}

TEST_F(StatePagesTest, TheReportedWordsAreDrawnOnceAndALinkDropBlanksOnce) {
  for (const StatePageCase& c : kCases) {
    PageUnit& u = CreateReporting(c.unit(), c.source, c.status, c.control);
    TVc2StatePageFrame* p = Page(u, 0);
    ASSERT_NE(p, nullptr) << c.name;
    EXPECT_TRUE(p->Timer_com->Enabled()) << c.name;
    Tick(u);
    EXPECT_EQ(p->Panel_state_machine_dat->Caption(), c.text) << c.name;
    EXPECT_EQ(p->Panel_status_word->Caption(), PageHexWord(c.status)) << c.name;
    EXPECT_EQ(p->Panel_control_word->Caption(), PageHexWord(c.control)) << c.name;
    const uint32_t draws = p->DiagramDraws;
    Tick(u);
    Tick(u);
    EXPECT_EQ(p->DiagramDraws, draws) << c.name << ": nothing changed, nothing drawn";
    link->SetLinkUp(false);
    Tick(u);
    Tick(u);
    EXPECT_EQ(p->DiagramDraws, draws + 1) << c.name << ": grey once";
    EXPECT_EQ(p->Panel_state_machine_dat->Caption(), kPageNoValue) << c.name;
    link->SetLinkUp(true);
    Report(0x0000, c.control);
    Tick(u);
    EXPECT_EQ(p->DiagramDraws, draws + 2) << c.name;
    EXPECT_NE(p->Panel_state_machine_dat->Caption(), kPageNoValue) << c.name;
    u.PageDestroy(0);
  }
}

// A running drive's status word changes at every poll while its state
// stays: bit 8 means nothing to any of the four machines, so the word's
// panel changes and the diagram and the state's name are not drawn again.
// The PROFIdrive diagrams also show bit 3 (their Fault box): a change of it
// draws them, whatever the state.
TEST_F(StatePagesTest, AStatusWordThatKeepsTheStateDrawsItsPanelAndNotTheDiagram) {
  for (const StatePageCase& c : kCases) {
    PageUnit& u = CreateReporting(c.unit(), c.source, c.status, c.control);
    TVc2StatePageFrame* p = Page(u, 0);
    ASSERT_NE(p, nullptr) << c.name;
    Tick(u);
    const uint32_t draws = p->DiagramDraws;
    for (uint16_t count = 1; count <= 3; ++count) {
      const uint16_t status = static_cast<uint16_t>((c.status & ~0x0100) | ((count & 1) << 8));
      Report(status, c.control);
      Tick(u);
      EXPECT_EQ(p->Panel_status_word->Caption(), PageHexWord(status)) << c.name;
      EXPECT_EQ(p->Panel_state_machine_dat->Caption(), c.text) << c.name;
    }
    EXPECT_EQ(p->DiagramDraws, draws) << c.name << ": the state stayed";
    const bool profidrive = c.source == 4 || c.source == 5;
    Report(static_cast<uint16_t>(c.status ^ 0x0008), c.control);
    Tick(u);
    if (profidrive) {
      EXPECT_EQ(p->DiagramDraws, draws + 1) << c.name << ": the Fault box follows bit 3";
    }
    u.PageDestroy(0);
  }
}

// A link that drops and answers again with the words it had before: the
// page blanked them, and shows them, their state and the diagram again.
TEST_F(StatePagesTest, ALinkBackWithTheSameWordsShowsThemAgain) {
  for (const StatePageCase& c : kCases) {
    PageUnit& u = CreateReporting(c.unit(), c.source, c.status, c.control);
    TVc2StatePageFrame* p = Page(u, 0);
    ASSERT_NE(p, nullptr) << c.name;
    Tick(u);
    link->SetLinkUp(false);
    Tick(u);
    ASSERT_EQ(p->Panel_status_word->Caption(), kPageNoValue) << c.name;
    const uint32_t draws = p->DiagramDraws;
    link->SetLinkUp(true);
    Tick(u);
    EXPECT_EQ(p->Panel_state_machine_dat->Caption(), c.text) << c.name;
    EXPECT_EQ(p->Panel_status_word->Caption(), PageHexWord(c.status)) << c.name;
    EXPECT_EQ(p->Panel_control_word->Caption(), PageHexWord(c.control)) << c.name;
    EXPECT_EQ(p->DiagramDraws, draws + 1) << c.name;
    u.PageDestroy(0);
  }
}

TEST_F(StatePagesTest, TheProfibusPageKeepsTheWordsItShowsForThePowerSequence) {
  PageUnit& u = CreateReporting(Vc2frm_PrfBus_stm::Unit(), 5, 0x0031, 0x0407);
  Tick(u);
  EXPECT_EQ(Vc2BusControlWord(5), 0x0407);
  u.PageDestroy(0);
}

TEST_F(StatePagesTest, TheCiA402PagePollsTheErrorCode) {
  PageUnit& u = CreateReporting(Vc2frm_CanDS402_stm::Unit(), 2, 0x0008, 0x0000);
  auto* p = static_cast<TVC2Frame_CanDS402_stm*>(u.Instance(0));
  link->SetDriveU16(Vc2Fields::kErrorCode.offset, 0x8611);
  Run(u, 120);
  EXPECT_EQ(p->Panel_can_error_code_dat->Caption(), L"8611h");
  EXPECT_EQ(p->Panel_state_machine_dat->Caption(), L"Fault");
  u.PageDestroy(0);
}

}  // namespace
