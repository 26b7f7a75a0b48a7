// The regulator-tuning window on the VC1 line: a gain it writes is shown
// by the regulator page the frame shows, through that page's own PageLoad,
// on the window's next tick; any other page shown is left alone.
#include "Vc1PageFixture.h"
#include "links/Debugx.h"
#include "scope/Oscx/Oscx.h"
#include "scope/OscxPid/Oscx_pid_set.h"
#include "scope/core/OscSignals.h"
#include "tests/support_wiring/ProgramServices.h"

using namespace vc1pagetest;

namespace {

class TuningReload : public Vc1PageTest {
 protected:
  void SetUp() override {
    Vc1PageTest::SetUp();
    OscSettingsDefaults();
    // The window and the VC1 line's record as the program's start fills them.
    wiring_ = std::make_unique<testwiring::ProgramServices>();
    OscDefaultChannelConfig(&_OscxVar.LiveConfig);
    // The fake plays the link threads: the sender runs.
    _VC1.Link.LinkState.store(kLinkRunning);
  }
  void TearDown() override {
    OscPidCloseWindow();
    _VC1.CurrentPageNode[0] = nullptr;
    g_OscOpenTuningWindow = nullptr;
    g_OscToolWindows = OscToolWindowHooks{};
    DevHooks() = DevLineHooks{};
    wiring_.reset();
    Vc1PageTest::TearDown();
  }
  std::unique_ptr<testwiring::ProgramServices> wiring_;
};

TEST_F(TuningReload, AGainWrittenByTheWindowShowsOnTheRegulatorPageShownOnly) {
  const struct {
    const char* shown;
    PageLoadFn load;
    bool reloaded;
  } cases[] = {{"speed regulator", &VC1Frm_pid_vel::PageLoad, true}, {"limits", &VC1Frm_limiti::PageLoad, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    SetLive(186, 100);
    VC1Frm_pid_vel::PageCreate(0, host);
    static PageNode node{};
    node.PageLoad = c.load;
    _VC1.CurrentPageNode[0] = &node;
    OscPidOpenWindow();
    TForm_Oscx_PID* w = Form_Oscx_PID;
    ASSERT_NE(w, nullptr);
    w->Timer_monitor->Enabled = false;  // ticked by hand
    w->Timer_monitorTimer(nullptr);
    w->PageControl_pid->ActivePageIndex = 1;
    link->Clear();
    UiTest::TypeText(w->GainEditors[3]->Memo, L"321");
    const auto writes = Writes();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].place, 186u);
    EXPECT_EQ(VC1Frame_pid_vel()->MemoKp->Memo->Text(), L"100") << "the page does not know yet";
    w->Timer_monitorTimer(nullptr);
    EXPECT_EQ(VC1Frame_pid_vel()->MemoKp->Memo->Text(), c.reloaded ? L"321" : L"100");
    OscPidCloseWindow();
    VC1Frm_pid_vel::PageDestroy(0);
  }
}

}  // namespace
