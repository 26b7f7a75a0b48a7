// End to end: a capture taken from the simulated VC2 drive over USB in the
// oscilloscope window, saved as .dmg through the window's save button and
// opened in the capture viewer, shows the same samples.
#include <memory>

#include "platform/sys/Files.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/UiTest.h"
#include "scope/Diagramx/Diagramx.h"
#include "scope/Oscx/Oscx.h"
#include "scope/Oscx_load_dat/Oscx_load_dat.h"
#include "scope/core/OscCapture.h"
#include "sim/vc2/SimVc2Drive.h"
#include "tests/links/usb/UsbFixture.h"
#include "tests/scope/ScopeFixture.h"

using namespace scopetest;

namespace {

constexpr uint32_t kLong = 20000;  // generous: a loaded machine is slow, a hang is not

// Runs the scope window on a live link to the simulated drive. SetUp goes from the bottom up:
// catalogues sorted, USB started, the drive connected and read, then the normal-communication flag
// and the scope hooks set by hand. The capture state and the live configuration are globals, so
// both are reset before the test uses them.
class ViewerLink : public UsbTest {
 protected:
  void SetUp() override {
    UsbTest::SetUp();
    UiTest::EnsureApplication();
    OscSortCatalogues();
    guard_ = std::make_unique<CatalogueGuard>();
    Start(1);
    ASSERT_TRUE(sim_.StartUsb());
    UsbListPrepare(&combo_);
    ASSERT_TRUE(ConnectAndRead());
    LinkFlagSet(1, LF1_NORMAL_COM);
    OscInstallHooks();
    sim_.SetScopeRingSize(4096);
    sim_.SetScopeSamplesPerReply(16);
    // Channel 1 carries the position itself, so a lost or shifted sample shows up in the
    // comparison. Position 100 gives 100, -3, 300 and 7, as 100 % 97 is 3.
    sim_.SetScopeSampleFn([](uint32_t pos, int32_t v[4]) {
      v[0] = static_cast<int32_t>(pos);
      v[1] = -static_cast<int32_t>(pos % 97);
      v[2] = static_cast<int32_t>(pos * 3);
      v[3] = 7;
    });
    g_OscCapture = OscCaptureState{};
    OscDefaultChannelConfig(&_OscxVar.LiveConfig);
    _OscxVar.LiveConfig.TriggerType = kTrigRolling;
    // Answers message boxes with OK, so none waits for a user.
    g_MessageBoxHook = [](const UnicodeString&, const UnicodeString&, unsigned) -> int { return kIdOk; };
  }
  void TearDown() override {
    UiTest::SetDialogHook(nullptr);
    // The window closes while the USB link beneath it is still up; the base class takes that down
    // afterwards.
    OscxCloseWindow();
    _OscxVar.CaptureRunning.store(0);
    UsbTest::TearDown();
    guard_.reset();
    g_OscDefaultsHooks = OscDefaultsHooks{};
    Vc1Hooks() = Vc1LinkHooks{};
  }
  // Handles window messages for 20 ms before each test of the condition, because the window works
  // on this same thread and would stand still in a plain wait.
  static bool PumpUntil(const std::function<bool()>& f) {
    return WaitUntil(
        [&] {
          UiTest::ProcessMessagesFor(20);
          return f();
        },
        kLong);
  }
  TSimVc2Drive sim_;
  std::unique_ptr<CatalogueGuard> guard_;
};

// Copies the samples oldest first. The chart keeps them in a ring that may start anywhere, so two
// charts can be compared index by index only after this unrolling.
std::vector<OscSample> Held(const Dgrmx& v) {
  std::vector<OscSample> s;
  for (int32_t i = 0; i < v.SampleCount(); ++i) s.push_back(v.Samples[v.RingAdd(v.RingStart, i)]);
  return s;
}

}  // namespace

TEST_F(ViewerLink, SavedCaptureShowsTheSameSamplesInTheViewer) {
  OscxShowWindow();
  ASSERT_NE(Form_Oscx, nullptr);
  ASSERT_TRUE(PumpUntil([] { return Form_Oscx->BitBtn_cmp_start->Enabled(); }));
  Form_Oscx->BitBtn_cmp_startClick(nullptr);
  ASSERT_TRUE(PumpUntil([] { return Form_Oscx->Chart->TimeView->SampleCount() >= 500; }));
  Form_Oscx->BitBtn_cmp_stopClick(nullptr);
  // Lets what is still queued after the stop be handled before the copy is made; a sample arriving
  // between copy and save would make the two differ.
  UiTest::ProcessMessagesFor(100);
  const std::vector<OscSample> taken = Held(*Form_Oscx->Chart->TimeView);
  ASSERT_GE(taken.size(), 500u);

  const UnicodeString path = GetAppHomeFolder() + L"/capture.dmg";
  // Stands in for the user in the save dialog: it fills in the path and returns true for OK. The
  // cast holds because the save button is what opens a dialog here.
  UiTest::SetDialogHook([path](TCommonDialog& d) {
    static_cast<TSaveDialog&>(d).FileName = path;
    return true;
  });
  Form_Oscx->BitBtn_saveClick(nullptr);
  ASSERT_TRUE(FileExists(path));

  // Opened from the window as a user does: a drop of the file.
  std::vector<OscSample> shown;
  // Must exist before the drop, which opens the viewer modally. The samples are copied while the
  // window is alive, then the modal result ends its loop. Without a viewer the list stays empty
  // and the size check below fails.
  UiTest::ModalAnswerer modal([&](TForm& f) {
    if (Form_Oscx_load_dat) shown = Held(*Form_Oscx_load_dat->Chart->TimeView);
    f.ModalResult = mrCancel;
  });
  g_OscOpenCaptureViewer = &OscxOpenCaptureViewer;
  Form_Oscx->DropFiles(Form_Oscx, {path});
  g_OscOpenCaptureViewer = nullptr;
  ASSERT_EQ(shown.size(), taken.size());
  for (std::size_t i = 0; i < taken.size(); ++i)
    for (int c = 0; c < 4; ++c) ASSERT_EQ(shown[i].Value[c], taken[i].Value[c]) << "sample " << i << " channel " << c;
  EXPECT_NE(taken.front().Value[0], taken.back().Value[0]);  // a real, moving capture
}
