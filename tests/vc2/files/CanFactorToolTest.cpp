// The CiA 402 factor result window: how results are shown, that an offline
// window's image 1 takes them without a question, and that results that do
// not fit their 32-bit fields are never written.
#include "CanFactorToolSupport.h"
#include "FilesFixture.h"
#include "core/Factor.h"

using namespace canfactortest;

namespace {

// Drives the factor window through its handlers and checks what the update button leaves behind:
// the fields in the view's image, the writes queued for the drive and the message boxes. SetUp
// opens a fresh window for each test and TearDown deletes it before the base teardown. Results
// come from FormShow, which works from the view's description, or from the Results helper, which
// overwrites them and marks them valid, so a test using both calls the helper last. View 0 stands
// for the live drive and view 1 for an offline window.
class Vc2CanFactorTest : public Vc2FilesTest {
 protected:
  void SetUp() override {
    Vc2FilesTest::SetUp();
    // Set before the window is created, because the tests compare captions and messages with their
    // English texts.
    Settings.UiLanguage = 1;
    form = OpenWindow();
  }
  void TearDown() override {
    CloseWindow(form);
    // Some tests select view 1; the selection is global, so it goes back to 0 for the next test.
    _VxCm.CurrentViewIndex = 0;
    LinkGone();
    Vc2FilesTest::TearDown();
  }
  TFactorToolForm* form = nullptr;
};

}  // namespace

TEST_F(Vc2CanFactorTest, ResultsAreShownTruncatedTowardZero) {
  const struct {
    double v;
    // Rounding down would turn -2.9 into -3, not -2. 4294967296 is 2^32, one more than 32 bits
    // hold, and must still be shown whole.
    int64_t shown;
  } cases[] = {{2.9, 2}, {-2.9, -2}, {4294967296.0, 4294967296LL}, {0.0, 0}};
  for (const auto& c : cases) EXPECT_EQ(FactorShownValue(c.v), c.shown) << c.v;
  form->FormShow(nullptr);
  EXPECT_EQ(form->Caption(), L"Result calculation factors");
  EXPECT_EQ(form->Panel_position_factor_num->Caption(), std::to_wstring(FactorShownValue(FactorToolResults[0])));
  EXPECT_EQ(form->Panel_accel_factor_div->Caption(), std::to_wstring(FactorShownValue(FactorToolResults[5])));
  EXPECT_EQ(form->Panel_vel_enc_factor_div_str->Caption(), L"Div");
}

TEST_F(Vc2CanFactorTest, OfflineWindowWritesImageOneWithoutAskingOrSending) {
  _VxCm.CurrentViewIndex = 1;
  FactorAppDefaults(FactorRecordOfView(1));  // a description that computes
  form->FormShow(nullptr);
  // Placed after FormShow so that these values are the ones written. The last is 2^32 - 1, the
  // largest an unsigned 32-bit field can hold, and must arrive unchanged.
  Results({1000, 3, 7, 11, 65536, 4294967295.0});
  UiTest::Click(form->BitBtn_aggiorna);
  EXPECT_EQ(Fields(1), (std::vector<uint32_t>{1000, 3, 7, 11, 65536, 4294967295u}));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Text, L"Factors updated !");
  EXPECT_EQ(g_refreshed, 1);
  EXPECT_EQ(QueuedWrites(), 0);
}

TEST_F(Vc2CanFactorTest, ResultsThatDoNotFitAreNeverWritten) {
  _VxCm.CurrentViewIndex = 1;
  const struct {
    double value;
    bool computedOk;
  } cases[] = {{4294967296.0, true}, {-2.9, true}, {12.0, false}, {0.0, true}};
  for (const auto& c : cases) {
    boxes.clear();
    // Marker bytes: a first factor field that nobody wrote reads back as 0xEEEEEEEE.
    std::memset(_VC2.DriveImage[1] + 1304, 0xEE, 24);
    Results({c.value, 1, 1, 1, 1, 1});
    FactorToolComputedOk[0] = c.computedOk;
    UiTest::Click(form->BitBtn_aggiorna);
    EXPECT_EQ(Fields(1)[0], 0xEEEEEEEEu) << c.value;
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].Text.find(L"No data written"), std::wstring::npos);
    EXPECT_EQ(g_refreshed, -1);
  }
}

TEST_F(Vc2CanFactorTest, UpdateButtonFollowsNormalCommunicationOnTheLiveDrive) {
  LinkFlagClear(1, LF1_NORMAL_COM);
  form->Timer_monitor_serialeTimer(nullptr);
  EXPECT_FALSE(form->BitBtn_aggiorna->Enabled());
  LinkFlagSet(1, LF1_NORMAL_COM);
  form->Timer_monitor_serialeTimer(nullptr);
  EXPECT_TRUE(form->BitBtn_aggiorna->Enabled());
  LinkFlagClear(1, LF1_NORMAL_COM);
  // The communication flag is still clear here, so the button can only be enabled because the view
  // is no longer the live drive.
  _VxCm.CurrentViewIndex = 1;
  form->Timer_monitor_serialeTimer(nullptr);
  EXPECT_TRUE(form->BitBtn_aggiorna->Enabled());
}

TEST_F(Vc2CanFactorTest, ADescriptionThatDoesNotComputeKeepsUpdatesDisabled) {
  // Each case spoils one quantity of a record that computes.
  const struct {
    void (*spoil)(FactorAppRecord&);
    const wchar_t* message;
  } cases[] = {
      {[](FactorAppRecord& r) {
         r.PositionChoice = 1;  // custom label of 0 motor revolutions
         r.CustomMotorRevs = 0;
       },
       L"Overflow calculation position factors!"},
      {[](FactorAppRecord& r) { r.VelocityChoice = 25; }, L"Overflow calculation velocity factors!"},
      {[](FactorAppRecord& r) {
         r.AccelerationChoice = 0;
         r.AppType = 9;
       },
       L"Overflow calculation acceleration factors!"},
  };
  LinkFlagSet(1, LF1_NORMAL_COM);
  for (const auto& c : cases) {
    FactorAppRecord& r = FactorRecordOfView(0);
    // The previous round left the record spoiled, so each one starts from defaults that compute. r
    // is a reference to the view's own record, so spoil changes what the next FormShow reads.
    FactorAppDefaults(r);
    form->FormShow(nullptr);
    EXPECT_TRUE(form->BitBtn_aggiorna->Enabled());
    c.spoil(r);
    boxes.clear();
    std::memset(_VC2.DriveImage[0] + 1304, 0xEE, 24);
    form->FormShow(nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, c.message);
    EXPECT_FALSE(form->BitBtn_aggiorna->Enabled());
    form->Timer_monitor_serialeTimer(nullptr);
    EXPECT_FALSE(form->BitBtn_aggiorna->Enabled()) << "normal communication does not enable it";
    UiTest::Click(form->BitBtn_aggiorna);
    EXPECT_EQ(Fields(0)[0], 0xEEEEEEEEu);
    EXPECT_EQ(QueuedWrites(), 0);
  }
  // The record outlives this test, and the last case left it spoiled.
  FactorAppDefaults(FactorRecordOfView(0));
}

TEST_F(Vc2CanFactorTest, TheModbusConfigurationHasItsOwnGroupAndNoCiA402Captions) {
  TFactorToolForm modbus(nullptr, 0, Vc2FactorToolConfigFor(FactorToolKind::Modbus));
  TFactorToolForm* saved = FactorToolWindow;
  // FactorToolTexts is not given a window, so the local one is put in the global for the call. The
  // saved pointer must go back before modbus leaves scope, or the global would point at a
  // destroyed window.
  FactorToolWindow = &modbus;
  FactorToolTexts(0);
  EXPECT_EQ(modbus.GroupBox_DS402_Factor->Caption(), L"Modbus Factors");
  EXPECT_EQ(modbus.Panel_position_factor->Caption(), L"");
  FactorToolWindow = saved;
}

TEST_F(Vc2CanFactorTest, UpdatesWithoutAReplyFromTheDriveSaysNothingWasSent) {
  // With the link down on view 0 the refusal covers the image as well as the queue, so the image
  // does not show factors the drive never received.
  LinkFlagClear(0, LF0_LINK_UP);
  Results({10, 20, 30, 40, 50, 60});
  std::memset(_VC2.DriveImage[0] + 1304, 0xEE, 24);
  UiTest::Click(form->BitBtn_aggiorna);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Text, L"No reply from the drive: the factors were not sent!");
  EXPECT_EQ(Fields(0)[0], 0xEEEEEEEEu);
  EXPECT_EQ(QueuedWrites(), 0);
  EXPECT_EQ(g_refreshed, -1);
}
