// The VC1 pages that ask the drive for something at a pace of their own,
// beside the pattern's reads, as the user has them: the frame connected to
// the simulated drive, the page opened from its tree entry and left idle.
// The page's own timer lets an idle tick wait for the frame's wake-ups;
// the gaps the drive sees between the paced requests show that it never
// does so before a due step. Each pace is "more than n ms" on the page's
// 10 ms tick: n + 10 ms.
#include <algorithm>

#include "tests/support/PaceGaps.h"
#include "tests/vc1/main/FrameFixture.h"
#include "vc1/fieldbus/canopen/VC1Frm_CanDS301.h"
#include "vc1/fieldbus/canopen/VC1Frm_CanDS301_Dat_Com.h"
#include "vc1/pages/VC1Frm_field_bus.h"
#include "vc1/pages/VC1Frm_mem_alarm.h"

using namespace vc1frame;

namespace {

struct PacedCase {
  const char* name;
  uint16_t controlType;  // 1 Modbus, 2 CANopen
  PageUnit& (*unit)();
  PageLoadFn load;  // the unit's, as its tree entry names it
  uint8_t command;
  int code;       // the block asked for (-1: a request without one)
  double paceMs;  // the page's step on its 10 ms tick
};

class PacedPagesFrame : public Vc1FrameTest, public ::testing::WithParamInterface<PacedCase> {
 protected:
  // The entry of the page in the frame's tree.
  static TTreeNode* EntryOf(TVC1FrameMain* f, PageLoadFn load) {
    for (TTreeNode* n = f->TreeView_menu->Items->GetFirstNode(); n; n = n->GetNext())
      if (const auto* page = static_cast<const PageNode*>(n->GetData()); page && page->PageLoad == load) return n;
    return nullptr;
  }
};

TEST_P(PacedPagesFrame, TheIdlePageAsksAtItsOwnPace) {
  const PacedCase c = GetParam();
  sim->Drive().WithImage([&c](std::vector<uint8_t>& img) { PutBe16(img, vc1off::ControlType, c.controlType); });
  TVC1FrameMain* f = Open();
  ASSERT_NE(f, nullptr);
  ConnectOnline();
  TTreeNode* entry = EntryOf(f, c.load);
  ASSERT_NE(entry, nullptr);
  UiTest::SelectTreeNode(f->TreeView_menu, entry);
  ASSERT_NE(c.unit().Instance(0), nullptr) << "the page replaces the stub";
  UiTest::ProcessMessagesFor(500);
  const SchedulingProbe probe;
  sim->ClearLog();
  // Some 60 steps at least: a few that a loaded machine delays move
  // neither figure.
  const double windowMs = std::max(3000.0, 60 * c.paceMs);
  UiTest::ProcessMessagesFor(static_cast<int>(windowMs));
  ExpectPace(sim->ReceiptTimesOf(c.command, c.code), c.paceMs, windowMs, probe);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PacedPagesFrame,
    ::testing::Values(
        // The store records (block 6) every store step of the CiA 301 communication page.
        PacedCase{"CiA301ComData", 2, &VC1Frm_CanDS301_Dat_Com::Unit, &VC1Frm_CanDS301_Dat_Com::PageLoad,
                  simvc1::REQ_BLOCK, 6, 30},
        // The device name (block 4) every round of the CiA 301 identity page.
        PacedCase{"CiA301Identity", 2, &VC1Frm_CanDS301::Unit, &VC1Frm_CanDS301::PageLoad, simvc1::REQ_BLOCK, 4, 210},
        // The alarm log on its own beat.
        PacedCase{"AlarmMemory", 1, &VC1Frm_mem_alarm::Unit, &VC1Frm_mem_alarm::PageLoad, simvc1::READ_ALARM_LOG, -1,
                  110},
        // The bus selector (block 7) on its own beat.
        PacedCase{"FieldBus", 1, &VC1Frm_field_bus::Unit, &VC1Frm_field_bus::PageLoad, simvc1::REQ_BLOCK, 7, 110}),
    [](const ::testing::TestParamInfo<PacedCase>& i) { return std::string(i.param.name); });

}  // namespace
