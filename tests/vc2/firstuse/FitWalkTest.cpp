// The fit walk: every window and page of the program, laid out at its
// default size (and at a 1366 x 768 laptop's) in each language, keeps the
// stricter fit rule: each caption, label, chosen combo item and editor value
// shows whole (measured with the screen's font metrics), no control lies
// outside its host or over another that is not its container, and what a
// group holds stays inside its frame. Every window the walk opens has a
// title of its own.
#include <gtest/gtest.h>

#include "tests/sim/vc2/SimVc2Drive.h"
#include "tests/vc2/firstuse/FitWalk.h"
#include "tests/vc2/firstuse/ProgramWalk.h"
#include "tests/support/NewChild.h"

namespace {
class FitWalkTest : public ProgramWalkTest {
 protected:
  // The visitor that measures each window and page it is shown into
  // `clipped`, with the stricter rule; each window's title too.
  static Visitor Fit(std::vector<walk::Clipped>& clipped) {
    return [&clipped](TWinControl* root, TForm* form, const std::wstring& where) {
      walk::CheckFit(root, where, clipped, walk::kNoEdge, walk::kStrict);
      if (form) walk::CheckTitle(form, where, clipped);
    };
  }
  static ::testing::AssertionResult NoneClipped(const std::vector<walk::Clipped>& clipped) {
    if (clipped.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << clipped.size() << " clipped:\n" << walk::Describe(clipped);
  }
  // `walkOne(lang, visitor)` in one language, measured; `check` runs after
  // the walk, before nothing clipped is asked.
  template <class WalkFn, class CheckFn>
  void FitInLanguage(unsigned lang, WalkFn walkOne, CheckFn check) {
    SCOPED_TRACE(lang);
    std::vector<walk::Clipped> clipped;
    walkOne(lang, Fit(clipped));
    check();
    EXPECT_TRUE(NoneClipped(clipped));
  }
  template <class WalkFn, class CheckFn>
  void FitEachLanguage(WalkFn walkOne, CheckFn check) {
    for (unsigned lang = 0; lang < 4; ++lang) FitInLanguage(lang, walkOne, check);
  }
  // The line's drive (1 VC2, 0 VC1, 3 AFE) under a control source or type,
  // its fields filled with their type's widest value, connected as a user
  // connects it.
  bool ConnectWidest(uint8_t line, uint16_t source) {
    switch (line) {
      case 1: return ConnectUnder(source, 0, false, [](TSimVc2Drive& sim) { sim.FillWidestValues(); });
      case 0:
        return ConnectVc1(source, {}, [source](uint8_t* image) {
          // The data version says which program reads the drive: kept.
          const uint8_t major = image[vc1off::DataVersionMajor], minor = image[vc1off::DataVersionMinor];
          simvc1::FillWidestValues(image, source);
          image[vc1off::DataVersionMajor] = major;
          image[vc1off::DataVersionMinor] = minor;
        });
      default:
        return ConnectAfe([source](TSimVc2Drive& sim) {
          sim.FillWidestValues();
          sim.SetImageU16(94, source);
        });
    }
  }
  // The connected line's main window and pages in one language, measured.
  void FitWidestInLanguage(unsigned lang) {
    SCOPED_TRACE(lang);
    std::vector<walk::Clipped> clipped;
    WalkConnectedPages(lang, Fit(clipped));
    EXPECT_EQ(reached_, std::set<std::wstring>{L"main"});
    EXPECT_TRUE(NoneClipped(clipped));
  }
  // After a line's walk: exactly the windows `windows` and more than three
  // of the line's pages were reached.
  auto ReachedWithPages(std::set<std::wstring> windows) {
    return [this, windows] {
      EXPECT_EQ(reached_, windows);
      EXPECT_GT(linePages_, 3u) << "the line's pages were reached";
    };
  }
};

// Each walk is one case per language (or per line, set-up or control
// source), so that every case stays short on a loaded machine.
class FitInEachLanguage : public FitWalkTest, public ::testing::WithParamInterface<unsigned> {};
const char* const kLanguageNames[] = {"Italian", "English", "French", "Chinese"};
std::string LanguageName(const ::testing::TestParamInfo<unsigned>& info) { return kLanguageNames[info.param]; }
}  // namespace

TEST_P(FitInEachLanguage, EveryCaptionFitsItsControl) {
  UiTest::MessageBoxRecorder boxes;
  Start(1, 2, L"-Y");
  ASSERT_NE(Frame(), nullptr);
  FitInLanguage(
      GetParam(), [&](unsigned lang, const Visitor& fit) { Walk(lang, fit); },
      [&] {
        std::wstring names;
        for (const auto& w : reached_) names += w + L" ";
        EXPECT_EQ(names,
                  L"about alarms current-loop firmware i2t-monitor main "
                  L"offline/BitBtn_open_dati_drive_def offline/BitBtn_open_dati_motor_def parameters "
                  L"password print-preview print-range print-select terminal viewer ");
      });
}

// The windows that need the drive, one case per drive set-up: its
// calibration windows in every language (the first set-up's case also the
// frame's windows); each case reaches its own share of the windows.
namespace {
class FitUnderEachSetUp : public FitWalkTest, public ::testing::WithParamInterface<std::size_t> {};
std::string SetUpName(const ::testing::TestParamInfo<std::size_t>& info) { return kCalibrationSetUps[info.param].Key; }
}  // namespace

TEST_P(FitUnderEachSetUp, EveryWindowThatNeedsTheDriveFitsInEveryLanguage) {
  UiTest::MessageBoxRecorder boxes;
  const CalibrationSetUp& c = kCalibrationSetUps[GetParam()];
  ASSERT_TRUE(ConnectUsb(SetUpFor(c)));
  const bool frameWindows = GetParam() == 0;
  FitEachLanguage([&](unsigned lang, const Visitor& fit) { WalkConnected(lang, fit, frameWindows); },
                  [&] { EXPECT_EQ(Missing(Names(c.Windows), reached_), ""); });
}

INSTANTIATE_TEST_SUITE_P(SetUps, FitUnderEachSetUp, ::testing::Range<std::size_t>(0, std::size(kCalibrationSetUps)),
                         SetUpName);

// The EEPROM error windows the drive's status opens.
TEST_P(FitInEachLanguage, TheEepromWindowsFit) {
  UiTest::MessageBoxRecorder boxes;
  FitInLanguage(
      GetParam(), [&](unsigned lang, const Visitor& fit) { WalkEepromWindows(lang, fit); },
      [&] {
        EXPECT_EQ(reached_, (std::set<std::wstring>{L"eeprom:VC2Form_e2p_chks", L"eeprom:VC2Form_e2p_offset_er"}));
      });
}

// The set-ups' shares together are every window that needs the drive.
TEST(FitWalkRule, TheSetUpsTogetherReachEveryWindowThatNeedsTheDrive) {
  std::set<std::wstring> shares;
  for (const auto& c : kCalibrationSetUps) {
    const std::set<std::wstring> share = Names(c.Windows);
    shares.insert(share.begin(), share.end());
  }
  std::set<std::wstring> expected = CalibrationWindows();
  expected.insert({L"oscilloscope", L"tuning", L"positioning-test", L"parameters", L"about", L"password",
                   L"i2t-monitor", L"alarms", L"send:VC2Form_send_drive", L"pwm-check", L"print-range",
                   L"print-preview", L"print-select", L"transfer"});
  EXPECT_EQ(Missing(expected, shares), "");
}

// The splash, as the program's start shows it with the settings in each
// language.
TEST_P(FitInEachLanguage, TheSplashFits) {
  UiTest::MessageBoxRecorder boxes;
  FitInLanguage(
      GetParam(), [&](unsigned lang, const Visitor& fit) { WalkSplash(lang, fit); },
      [&] { EXPECT_EQ(reached_.count(L"splash"), 1u); });
}

// The VC1 and AFE lines' main windows, reached through the line switch,
// with every page of their tree, their about box, password dialog and
// firmware window.
namespace {
class FitOnEachOtherLine : public FitWalkTest, public ::testing::WithParamInterface<uint8_t> {};
}  // namespace

TEST_P(FitOnEachOtherLine, TheLineFitsInEveryLanguage) {
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(SwitchLine(GetParam()));
  FitEachLanguage([&](unsigned lang, const Visitor& fit) { WalkLine(lang, fit); },
                  ReachedWithPages({L"main", L"about", L"password", L"firmware"}));
}

INSTANTIATE_TEST_SUITE_P(Lines, FitOnEachOtherLine, ::testing::Values(uint8_t{0}, uint8_t{3}),
                         [](const auto& info) { return info.param == 0 ? "Vc1" : "Afe"; });

// The AFE line connected to the simulated AFE, reached through the line
// switch: its pages with the drive's values, the alarm window, the
// firmware window and the transfer window.
TEST_P(FitInEachLanguage, TheConnectedAfeLineFits) {
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(ConnectAfe());
  FitInLanguage(
      GetParam(), [&](unsigned lang, const Visitor& fit) { WalkAfeConnected(lang, fit); },
      ReachedWithPages({L"main", L"alarms", L"firmware", L"send", L"terminal", L"transfer"}));
}

// The VC1 line connected to the simulated VC1 drive over its serial line,
// reached through the line switch, under each control type (I/O, Modbus,
// CANopen), a case per type and language: its pages with the drive's
// values, the alarm window, the oscilloscope with its tuning window, the
// firmware window with the drive's data, the about box, the password
// dialog; and the incompatible-firmware dialog of an older drive.
namespace {
const char* const kVc1TypeNames[] = {"Io", "Modbus", "CanOpen"};
using TypeAndLanguage = std::tuple<uint16_t, unsigned>;
class FitUnderEachVc1ControlType : public FitWalkTest, public ::testing::WithParamInterface<TypeAndLanguage> {};
std::string TypeAndLanguageName(const ::testing::TestParamInfo<TypeAndLanguage>& info) {
  return std::string(kVc1TypeNames[std::get<0>(info.param)]) + "_" + kLanguageNames[std::get<1>(info.param)];
}
}  // namespace

TEST_P(FitUnderEachVc1ControlType, TheConnectedVc1LineFits) {
  UiTest::MessageBoxRecorder boxes;
  const auto [type, lang] = GetParam();
  ASSERT_TRUE(ConnectVc1(type));
  FitInLanguage(
      lang, [&](unsigned l, const Visitor& fit) { WalkVc1Connected(l, fit); },
      ReachedWithPages({L"main", L"main-remote", L"alarms", L"oscilloscope", L"tuning", L"positioning-test",
                        L"firmware", L"about", L"password", L"send"}));
}

INSTANTIATE_TEST_SUITE_P(ControlTypes, FitUnderEachVc1ControlType,
                         ::testing::Combine(::testing::Values(uint16_t{0}, uint16_t{1}, uint16_t{2}),
                                            ::testing::Range(0u, 4u)),
                         TypeAndLanguageName);

// A drive sends what its fields can hold: every line connected to a drive
// whose fields hold their type's widest value (65535, -32768, the longest
// hexadecimal), under each control source or type, a case per source and
// language: the main window and every page with those values, each value
// shown whole.
namespace {
struct WidestDrive {
  uint8_t Line;  // 1 VC2, 0 VC1, 3 AFE (the device type of the line switch)
  uint16_t Source;
  const char* Name;
};
const WidestDrive kWidestDrives[] = {
    {1, 0, "Vc2Io"},       {1, 1, "Vc2Modbus"},   {1, 2, "Vc2CanOpen"},    {1, 3, "Vc2EtherCat"},
    {1, 4, "Vc2Profinet"}, {1, 5, "Vc2Profibus"}, {1, 6, "Vc2EtherNetIp"}, {0, 0, "Vc1Io"},
    {0, 1, "Vc1Modbus"},   {0, 2, "Vc1CanOpen"},  {3, 0, "AfeIo"},         {3, 1, "AfeModbus"},
    {3, 2, "AfeCanOpen"},  {3, 4, "AfeProfinet"}, {3, 6, "AfeEtherNetIp"},
};
using DriveAndLanguage = std::tuple<WidestDrive, unsigned>;
class FitWithWidestValues : public FitWalkTest, public ::testing::WithParamInterface<DriveAndLanguage> {};
std::string DriveAndLanguageName(const ::testing::TestParamInfo<DriveAndLanguage>& info) {
  return std::string(std::get<0>(info.param).Name) + "_" + kLanguageNames[std::get<1>(info.param)];
}
}  // namespace

TEST_P(FitWithWidestValues, EveryPageShowsItsValuesWhole) {
  UiTest::MessageBoxRecorder boxes;
  const auto [drive, lang] = GetParam();
  ASSERT_TRUE(ConnectWidest(drive.Line, drive.Source));
  FitWidestInLanguage(lang);
}

INSTANTIATE_TEST_SUITE_P(Drives, FitWithWidestValues,
                         ::testing::Combine(::testing::ValuesIn(kWidestDrives), ::testing::Range(0u, 4u)),
                         DriveAndLanguageName);

TEST_P(FitInEachLanguage, TheVc1IncompatibleFirmwareDialogFits) {
  UiTest::MessageBoxRecorder boxes;
  FitInLanguage(
      GetParam(), [&](unsigned lang, const Visitor& fit) { WalkVc1ComOff(lang, fit); },
      [&] { EXPECT_EQ(reached_.count(L"incompatible-firmware"), 1u); });
}

INSTANTIATE_TEST_SUITE_P(Languages, FitInEachLanguage, ::testing::Range(0u, 4u), LanguageName);

// On a 1366 x 768 laptop with the main window made as large as its screen:
// the VC2 line's pages and windows and the VC1 and AFE lines' pages and
// windows, a language each.
namespace {
class FitAtLaptopSize : public FitInEachLanguage {
 protected:
  void SetUp() override {
    FitInEachLanguage::SetUp();
    mainSize_ = TPoint(1366, 768);
  }
  UiTest::ScreenWorkArea laptop_{TRect(0, 0, 1366, 768)};
};
}  // namespace

TEST_P(FitAtLaptopSize, TheVc2LineFits) {
  UiTest::MessageBoxRecorder boxes;
  Start(1, 2, L"-Y");
  FitInLanguage(
      GetParam(), [&](unsigned lang, const Visitor& fit) { Walk(lang, fit); },
      [&] { EXPECT_EQ(reached_.count(L"print-preview"), 1u); });
}

TEST_P(FitAtLaptopSize, TheOtherLinesFit) {
  UiTest::MessageBoxRecorder boxes;
  for (uint8_t line : {0, 3}) {
    SCOPED_TRACE(line);
    ASSERT_TRUE(SwitchLine(line));
    FitInLanguage(
        GetParam(), [&](unsigned lang, const Visitor& fit) { WalkLine(lang, fit); },
        ReachedWithPages({L"main", L"about", L"password", L"firmware"}));
  }
}

// The VC1 line under CANopen control, and the VC2 and VC1 lines with the
// widest values their drives can send, at the laptop's size.
TEST_P(FitAtLaptopSize, TheConnectedVc1LineUnderCanOpenFits) {
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(ConnectVc1(2));
  FitInLanguage(
      GetParam(), [&](unsigned lang, const Visitor& fit) { WalkVc1Connected(lang, fit); },
      ReachedWithPages({L"main", L"main-remote", L"alarms", L"oscilloscope", L"tuning", L"positioning-test",
                        L"firmware", L"about", L"password", L"send"}));
}

TEST_P(FitAtLaptopSize, TheWidestValuesFit) {
  UiTest::MessageBoxRecorder boxes;
  for (uint8_t line : {1, 0}) {
    SCOPED_TRACE(line);
    ASSERT_TRUE(ConnectWidest(line, line == 1 ? 1 : 2));
    FitWidestInLanguage(GetParam());
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, FitAtLaptopSize, ::testing::Range(0u, 4u), LanguageName);

namespace {
// What the rule finds clipped on a form once it is shown and painted; with
// `placement`, also what lies out of its place.
std::vector<walk::Clipped> MeasureShown(TForm& form, bool placement = false) {
  form.Show();
  UiTest::ProcessMessages();
  std::vector<walk::Clipped> clipped;
  walk::CheckFit(&form, L"form", clipped, walk::kNoEdge, placement);
  return clipped;
}
std::set<std::wstring> Places(const std::vector<walk::Clipped>& clipped) {
  std::set<std::wstring> places;
  for (const walk::Clipped& c : clipped) places.insert(c.where);
  return places;
}
}  // namespace

// The rule itself: an overlong label is found, the same label with a hint
// that shows it whole and a label that fits are not.
TEST(FitWalkRule, AnOverlongLabelIsFound) {
  UiTest::EnsureApplication();
  TForm form(nullptr);
  form.SetBounds(0, 0, 400, 300);
  auto* tight = walk::Place<TPanel>(form, &form, L"tight", 0, 0, 60, 20);
  tight->Caption = L"Entrée analogique 1";
  auto* hinted = walk::Place<TPanel>(form, &form, L"hinted", 0, 30, 60, 20);
  hinted->Caption = L"Entrée analogique 1";
  hinted->Hint = L"Entrée analogique 1";
  auto* roomy = walk::Place<TButton>(form, &form, L"roomy", 0, 60, 300, 24);
  roomy->Caption = L"Entrée analogique 1";
  form.Show();
  std::vector<walk::Clipped> clipped;
  walk::CheckFit(&form, L"form", clipped);
  ASSERT_EQ(clipped.size(), 1u) << walk::Describe(clipped);
  EXPECT_EQ(clipped[0].where, L"form/tight");
  EXPECT_GT(clipped[0].needed, 60);
  // A combo the window's edge cuts, inside a panel that itself fits its
  // parent only in part.
  auto* bar = walk::Place<TPanel>(form, &form, L"bar", 300, 100, 200, 26);
  auto* combo = new TComboBox(&form);
  combo->Parent = bar;
  combo->Name = L"combo";
  combo->Style = csDropDownList;
  combo->Items->Add(L"CH1");
  combo->ItemIndex = 0;
  combo->SetBounds(60, 2, 58, 22);
  form.ClientWidth = 400;
  clipped.clear();
  walk::CheckFit(&form, L"form", clipped);
  ASSERT_EQ(clipped.size(), 2u) << walk::Describe(clipped);
  EXPECT_EQ(clipped[1].where, L"form/bar/combo@edge");
  EXPECT_EQ(clipped[1].needed, 118);  // in the panel: the form shows 100 of it
  EXPECT_EQ(clipped[1].width, 100);
}

// Drawn status cells: a text wider than its cell is found, one that fits is
// not, in the program's own bar and in an owner-drawn status bar.
namespace {
void PaintLong(TImage* image, StbarCell** cells, uint16_t i) {
  image->Canvas->TextOut(cells[i]->x + 2, 2, L"Entrée analogique 1");
}
void PaintShort(TImage* image, StbarCell** cells, uint16_t i) { image->Canvas->TextOut(cells[i]->x + 2, 2, L"OK"); }
}  // namespace

TEST(FitWalkRule, AnOverlongDrawnStatusCellIsFound) {
  UiTest::EnsureApplication();
  TForm form(nullptr);
  form.SetBounds(0, 0, 500, 300);
  auto* host = walk::Place<TPanel>(form, &form, L"stb", 0, 200, 500, 20);
  static StbarCell narrow{0, 0, 0, 60, &PaintLong}, wide{0, 0, 0, 200, &PaintShort};
  static StbarCell* cells[] = {&narrow, &wide, nullptr};
  Stbarx bar(host, cells, false);
  auto* sb = NewChild<TStatusBar>(&form);
  sb->Name = L"sb";
  sb->Panels->Add()->Width = 60;
  sb->Panels->Add()->Width = 200;
  sb->Panels->Items[0]->Style = psOwnerDraw;
  sb->Panels->Items[1]->Text = L"Entrée analogique 1";
  sb->OnDrawPanel = [](TStatusBar* b, TStatusPanel*, const TRect& r) {
    b->Canvas->TextOut(r.Left + 1, r.Top, L"Entrée analogique 1");
  };
  form.ClientWidth = 500;
  const std::vector<walk::Clipped> clipped = MeasureShown(form);
  ASSERT_EQ(clipped.size(), 2u) << walk::Describe(clipped);
  EXPECT_EQ(clipped[0].where, L"form/stb$0");
  EXPECT_EQ(clipped[0].width, 58);
  EXPECT_EQ(clipped[1].where, L"form/sb$0");
  EXPECT_EQ(clipped[1].text, L"Entrée analogique 1");
}

// Grid cells: a text drawn wider than its cell is found, one that fits is
// not.
TEST(FitWalkRule, AnOverlongGridCellIsFound) {
  UiTest::EnsureApplication();
  TForm form(nullptr);
  form.SetBounds(0, 0, 400, 300);
  auto* grid = walk::Place<TStringGrid>(form, &form, L"grid", 0, 0, 300, 120);
  grid->ColCount = 2;
  grid->RowCount = 2;
  grid->ColWidths[0] = 20;
  grid->ColWidths[1] = 200;
  grid->DefaultDrawing = false;
  grid->OnDrawCell = [](TObject* sender, int col, int row, const TRect& r, TGridDrawState) {
    // Centred, as headings are: an overlong one spills into both neighbours.
    auto* g = static_cast<TStringGrid*>(sender);
    const wchar_t* text = row == 0 && col == 0 ? L"序号序号" : L"N°";
    g->Canvas->TextOut(r.Left + (r.Width() - g->Canvas->TextWidth(text)) / 2, r.Top + 2, text);
  };
  const std::vector<walk::Clipped> clipped = MeasureShown(form);
  ASSERT_EQ(clipped.size(), 1u) << walk::Describe(clipped);
  EXPECT_EQ(clipped[0].where, L"form/grid(0,0)");
  EXPECT_EQ(clipped[0].width, 20);
}

// The remote-control bands appear only with a fieldbus control source and
// the drive under the tool's command: the program connected to the
// simulated drive for each source (and each Modbus mode band), with the
// drive's wave generator stopped and running, every language, the bands
// measured as shown.
namespace {
using RemoteBandsFit = FitWalkTest;
const BandCase kBandCases[] = {{0, 0, false}, {1, 0, false}, {1, 2, false}, {1, 3, false}, {1, 4, false}, {1, 5, false},
                               {1, 7, false}, {1, 8, false}, {2, 0, false}, {4, 0, false}, {5, 0, false}, {6, 0, false},
                               {0, 0, true},  {1, 0, true},  {1, 2, true},  {2, 0, true},  {6, 0, true}};
}  // namespace

TEST_F(RemoteBandsFit, EveryBandCaptionFitsInEveryLanguage) {
  UiTest::MessageBoxRecorder boxes;
  for (const BandCase& c : kBandCases) {
    SCOPED_TRACE(BandName(c));
    ASSERT_TRUE(ConnectUnder(c));
    FitEachLanguage(
        [&](unsigned lang, const Visitor& fit) {
          ChooseLanguage(lang);
          fit(Frame()->Panel_toolbars, nullptr, L"toolbars");
        },
        [] {});
  }
}

// Under a field bus the pages name bus addresses beside their editors, and
// each bus has pages of its own: every page of the program connected to a
// drive under each control source (a case each), at the main window's
// default size, measured in every language, with the main window around it
// and the windows the pages' buttons open (the telegram map editors of
// Profinet and EtherNet/IP, the cam editor): each source reaches its own.
namespace {
struct SourceWalk {
  uint16_t Source;
  const char* Name;
  std::set<std::wstring> Windows;
};
const SourceWalk kSourceWalks[] = {
    {0, "Io", {L"main", L"cam-editor"}},
    {1, "Modbus", {L"main", L"cam-editor"}},
    {2, "CanOpen", {L"main"}},
    {3, "EtherCat", {L"main"}},
    {4, "Profinet", {L"main", L"map-editor"}},
    {5, "Profibus", {L"main"}},
    {6, "EtherNetIp", {L"main", L"cam-editor", L"map-editor"}},
};
void PrintTo(const SourceWalk& w, std::ostream* os) { *os << w.Name; }
class PagesFitUnderEachSource : public FitWalkTest, public ::testing::WithParamInterface<SourceWalk> {};
}  // namespace

TEST_P(PagesFitUnderEachSource, EveryPageFitsInEveryLanguage) {
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(ConnectUnder(GetParam().Source, 0));
  for (unsigned lang = 0; lang < 4; ++lang) {
    SCOPED_TRACE(lang);
    std::vector<walk::Clipped> clipped;
    const Visitor visit = StartWalk(lang, Fit(clipped));
    WalkPages(visit, true);
    EXPECT_EQ(reached_, GetParam().Windows);
    EXPECT_TRUE(NoneClipped(clipped));
  }
}

INSTANTIATE_TEST_SUITE_P(Sources, PagesFitUnderEachSource, ::testing::ValuesIn(kSourceWalks),
                         [](const auto& info) { return std::string(info.param.Name); });

// The same pages on the wide screens users have, the main window made as
// large as the screen: a page's rows stretch with it, and what stands at a
// row's right end must stay inside its group. Each source once per screen,
// the drive one of the first two models (their pages show rows of their
// own; the program takes the model from the drive's device code).
namespace {
struct WideScreen {
  int Width, Height;
  uint32_t DeviceCode;
  const char* Name;
};
const WideScreen kWideScreens[] = {{1366, 768, 787556, "Laptop"}, {1920, 1080, 787587, "FullHd"}};
using SourceOnScreen = std::tuple<SourceWalk, WideScreen>;
class PagesFitOnWideScreens : public FitWalkTest, public ::testing::WithParamInterface<SourceOnScreen> {};
}  // namespace

TEST_P(PagesFitOnWideScreens, EveryPageFitsInEveryLanguage) {
  UiTest::MessageBoxRecorder boxes;
  const auto& [source, screen] = GetParam();
  UiTest::ScreenWorkArea area(TRect(0, 0, screen.Width, screen.Height));
  mainSize_ = TPoint(screen.Width, screen.Height);
  const uint32_t code = screen.DeviceCode;
  ASSERT_TRUE(ConnectUnder(source.Source, 0, false, [code](TSimVc2Drive& d) { d.SetDeviceCode(code); }));
  for (unsigned lang = 0; lang < 4; ++lang) {
    SCOPED_TRACE(lang);
    std::vector<walk::Clipped> clipped;
    WalkPages(StartWalk(lang, Fit(clipped)));
    EXPECT_EQ(form_->Width(), screen.Width);
    EXPECT_EQ(reached_, std::set<std::wstring>{L"main"});
    EXPECT_TRUE(NoneClipped(clipped));
  }
}

INSTANTIATE_TEST_SUITE_P(Sources, PagesFitOnWideScreens,
                         ::testing::Combine(::testing::ValuesIn(kSourceWalks), ::testing::ValuesIn(kWideScreens)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).Name) + "_" + std::get<1>(info.param).Name;
                         });

// The placement rules: a control outside its host, two group frames that
// overlap, a caption that runs into its neighbour or under a control
// inside it, a status cell past its bar's edge and a column past its
// grid's are found; the same controls laid out apart are not.
TEST(FitWalkRule, MisplacedControlsAreFound) {
  UiTest::EnsureApplication();
  TForm form(nullptr);
  form.SetBounds(0, 0, 600, 400);
  form.ClientWidth = 600;
  form.ClientHeight = 400;
  auto* host = walk::Place<TPanel>(form, &form, L"host", 0, 0, 300, 200);
  host->Caption = L"";
  auto* wide = walk::Place<TPanel>(form, host, L"wide", 10, 10, 320, 20);  // past the host's right edge
  wide->Caption = L"";
  auto* low = walk::Place<TPanel>(form, host, L"low", 10, 190, 100, 20);  // past its bottom
  low->Caption = L"";
  auto* frameA = walk::Place<TGroupBox>(form, &form, L"frameA", 310, 0, 140, 100);
  auto* frameB = walk::Place<TGroupBox>(form, &form, L"frameB", 420, 50, 140, 100);  // overlaps frameA
  (void)frameA;
  (void)frameB;
  auto* label = walk::Place<TLabel>(form, &form, L"label", 0, 220, 200, 16);
  label->AutoSize = false;
  label->SetBounds(0, 220, 200, 16);
  label->Caption = L"Disable operation option code";
  auto* combo = walk::Place<TComboBox>(form, &form, L"combo", 100, 216, 120, 22);  // over the label's text
  (void)combo;
  auto* row = walk::Place<TPanel>(form, &form, L"row", 0, 250, 300, 26);
  row->Alignment = taLeftJustify;
  row->Caption = L"[605Ch,0] Disable operation option code";
  auto* inner = walk::Place<TComboBox>(form, row, L"inner", 140, 2, 150, 22);  // inside the row, over its caption
  (void)inner;
  std::vector<walk::Clipped> clipped = MeasureShown(form, true);
  EXPECT_EQ(Places(clipped), (std::set<std::wstring>{L"form/host/wide@outside", L"form/host/low@outside",
                                           L"form/frameA@overlap", L"form/label@into", L"form/row@under"}))
      << walk::Describe(clipped);
  // Apart, nothing is found.
  wide->Width = 280;
  low->Top = 170;
  frameB->Left = 455;
  combo->Left = 240;
  combo->Width = 100;
  row->Width = 500;
  inner->Left = 340;
  UiTest::ProcessMessages();
  clipped.clear();
  walk::CheckFit(&form, L"form", clipped, walk::kNoEdge, true);
  EXPECT_TRUE(clipped.empty()) << walk::Describe(clipped);
}

TEST(FitWalkRule, CellsAndColumnsPastTheirBarsEdgeAreFound) {
  UiTest::EnsureApplication();
  TForm form(nullptr);
  form.SetBounds(0, 0, 400, 300);
  auto* sb = NewChild<TStatusBar>(&form);
  sb->Name = L"sb";
  for (int w : {150, 150, 150, 50}) sb->Panels->Add()->Width = w;  // the third and fourth lie past the bar
  auto* grid = walk::Place<TStringGrid>(form, &form, L"grid", 0, 0, 200, 100);
  grid->ScrollBars = ssNone;
  grid->ColCount = 3;
  grid->RowCount = 2;
  for (int c = 0; c < 3; ++c) grid->ColWidths[c] = 80;  // the third column ends past the grid
  form.ClientWidth = 400;
  std::vector<walk::Clipped> clipped = MeasureShown(form, true);
  EXPECT_EQ(Places(clipped), (std::set<std::wstring>{L"form/sb$2@edge", L"form/sb$3@edge", L"form/grid(2,0)@edge"}))
      << walk::Describe(clipped);
}

// A group's client area: a control past the group's frame, a value box at a
// row's end meeting the frame and a button meeting its bottom are found;
// the same boxes 2 pixels in, and a list the group docks to fill it, are
// not.
TEST(FitWalkRule, WhatLeavesOrMeetsAGroupsFrameIsFound) {
  UiTest::EnsureApplication();
  TForm form(nullptr);
  form.SetBounds(0, 0, 600, 400);
  form.ClientWidth = 600;
  form.ClientHeight = 400;
  auto* group = walk::Place<TGroupBox>(form, &form, L"group", 0, 0, 300, 200);
  group->Caption = L"Regulator";
  // A row the group docks, its box docked at the row's end.
  auto* row = walk::Place<TPanel>(form, group, L"row", 2, 20, 296, 30);
  row->Caption = L"";
  row->BevelOuter = bvNone;
  row->Align = alTop;
  auto* box = walk::Place<TPanel>(form, row, L"box", 240, 5, 48, 20);
  box->Caption = L"0000h";
  box->BevelOuter = bvLowered;
  box->Align = alRight;
  auto* wide = walk::Place<TPanel>(form, group, L"wide", 10, 60, 300, 26);  // past the frame
  wide->Caption = L"";
  wide->BevelOuter = bvNone;
  auto* button = walk::Place<TButton>(form, group, L"button", 10, 168, 80, 30);  // on the frame's bottom
  button->Caption = L"Save";
  auto* other = walk::Place<TGroupBox>(form, &form, L"other", 310, 0, 200, 200);
  auto* list = walk::Place<TListBox>(form, other, L"list", 0, 0, 10, 10);
  list->Align = alClient;
  std::vector<walk::Clipped> clipped = MeasureShown(form, true);
  std::set<std::wstring> frame;
  for (const walk::Clipped& c : clipped)
    if (c.where.find(L"@frame") != std::wstring::npos) frame.insert(c.where);
  EXPECT_EQ(frame, (std::set<std::wstring>{L"form/group/row/box@frame", L"form/group/wide@frame",
                                           L"form/group/button@frame"}))
      << walk::Describe(clipped);
  // Apart from the frame, nothing is found.
  row->Padding->Right = 2;
  wide->Width = 280;
  button->Top = 160;
  UiTest::ProcessMessages();
  clipped.clear();
  walk::CheckFit(&form, L"form", clipped, walk::kNoEdge, true);
  EXPECT_TRUE(clipped.empty()) << walk::Describe(clipped);
}

// A window without a title of its own is found (the window system would
// show the program's file name); one with its title is not.
TEST(FitWalkRule, AWindowWithoutATitleOfItsOwnIsFound) {
  UiTest::EnsureApplication();
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 100);
  form.Show();
  for (const wchar_t* title : {L"", L"   "}) {
    form.Caption = title;
    std::vector<walk::Clipped> found;
    walk::CheckTitle(&form, L"form", found);
    ASSERT_EQ(found.size(), 1u) << "title '" << WideToUtf8(title) << "'";
    EXPECT_EQ(found[0].where, L"form@title");
  }
  form.Caption = L"Invia Dati";
  std::vector<walk::Clipped> found;
  walk::CheckTitle(&form, L"form", found);
  EXPECT_TRUE(found.empty()) << walk::Describe(found);
}
