// The language walk: the whole VC2 program opened as a user opens it (the
// main window with its menus, every page from its tree entry, the terminal
// and the firmware window from their menu items), once per language; no
// text of the Italian table may show on another language's screen, apart
// from the names every language keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "tests/vc2/firstuse/LanguageWalk.h"
#include "tests/vc2/firstuse/ProgramWalk.h"

namespace {

// Names that stay as they are in every language: bus and protocol names,
// units and the parameter names the drive's dictionary gives alike.
const std::set<std::wstring> kKept = {
    L"Test I2t",  // French writes it as Italian does
    L"-----",     // a value not there yet, in every language
    L"Kp",        // the regulators' gain names
    L"Ki",
    L"Sfasamento",  // the VC1 gearbox's phase-shift group: Italian caption, hint in the language
};

// Texts one window keeps in every language, by the window's name in the
// walk: the tuning window's generator buttons keep their design texts
// ("Power" is also the VC1 bus bar's Italian caption, translated there).
const std::map<std::wstring, std::set<std::wstring>> kKeptIn = {{L"tuning", {L"Power"}}};

std::vector<walk::ShownText> Leaks(const walk::Screenful& screen, const std::set<std::wstring>& italian) {
  std::vector<walk::ShownText> leaks = walk::ItalianLeaks(screen, italian, kKept);
  std::erase_if(leaks, [](const walk::ShownText& t) {
    for (const auto& [window, texts] : kKeptIn)
      if (texts.count(t.text) && t.where.find(window + L":") != std::wstring::npos) return true;
    return false;
  });
  return leaks;
}

// English words a French screen once kept (the name of I/O control, the
// unit of encoder positions): found in a French text, as the whole text
// or inside it, they were left untranslated.
std::vector<walk::ShownText> EnglishInFrench(const walk::Screenful& french) {
  std::vector<walk::ShownText> out;
  for (const walk::ShownText& t : french)
    for (const wchar_t* word : {L"Input/OutPut", L"Counts"})
      if (t.text.find(word) != std::wstring::npos) out.push_back(t);
  return out;
}

class LanguageWalkTest : public ProgramWalkTest {
 protected:
  // The visitor that reads what each window or page it is shown holds into
  // `screen`, each text's place prefixed with `prefix`.
  static Visitor Read(walk::Screenful& screen, const std::wstring& prefix = L"") {
    return [&screen, prefix](TWinControl* root, TForm* form, const std::wstring& name) {
      const std::wstring where = prefix + name;
      if (form) {
        const walk::Screenful w = walk::Screen(form, where);
        screen.insert(screen.end(), w.begin(), w.end());
      } else {
        walk::Collect(root, where, screen);
      }
    };
  }
  // No text of the Italian table (the texts Italian shows and English does
  // not) shows on the other languages' screens; `leaks` finds them.
  using LeakFinder = std::vector<walk::ShownText> (*)(const walk::Screenful&, const std::set<std::wstring>&);
  static void ExpectNoItalianLeaks(const walk::Screenful (&screens)[4], LeakFinder leaks = KeptLeaks) {
    const std::set<std::wstring> italian = walk::ItalianTable(screens[0], screens[1]);
    for (unsigned lang = 1; lang < 4; ++lang) {
      SCOPED_TRACE(lang);
      const auto found = leaks(screens[lang], italian);
      EXPECT_TRUE(found.empty()) << found.size() << " Italian texts:\n" << walk::Describe(found);
    }
  }
  static std::vector<walk::ShownText> KeptLeaks(const walk::Screenful& screen, const std::set<std::wstring>& italian) {
    return walk::ItalianLeaks(screen, italian, kKept);
  }
  static ::testing::AssertionResult NoEnglishInFrench(const walk::Screenful& french) {
    const auto english = EnglishInFrench(french);
    if (english.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << english.size() << " English texts in French:\n"
                                         << walk::Describe(english);
  }
};

}  // namespace

// The program without a drive: its pages in one case, its windows in
// another.
TEST_F(LanguageWalkTest, NoItalianTextShowsOnAnotherLanguagesPages) {
  UiTest::MessageBoxRecorder boxes;
  Start(1, 2, L"-Y");
  ASSERT_NE(Frame(), nullptr);
  walk::Screenful screens[4];
  for (unsigned lang = 0; lang < 4; ++lang) WalkPages(StartWalk(lang, Read(screens[lang])));
  ASSERT_GT(screens[0].size(), 500u) << "the walk reached the pages";
  ExpectNoItalianLeaks(screens);
  EXPECT_TRUE(NoEnglishInFrench(screens[2]));
}

TEST_F(LanguageWalkTest, NoItalianTextShowsOnAnotherLanguagesWindows) {
  UiTest::MessageBoxRecorder boxes;
  Start(1, 2, L"-Y");
  ASSERT_NE(Frame(), nullptr);
  walk::Screenful screens[4];
  for (unsigned lang = 0; lang < 4; ++lang) WalkProgramWindows(StartWalk(lang, Read(screens[lang])));
  // The terminal and the firmware window were reached.
  auto has = [&](unsigned lang, const std::wstring& text) {
    return std::any_of(screens[lang].begin(), screens[lang].end(),
                       [&](const walk::ShownText& t) { return t.text == text; });
  };
  EXPECT_TRUE(has(1, L"Speed[rpm]"));
  EXPECT_TRUE(has(1, L"Flash data"));
  // The offline motor window's current-loop window.
  EXPECT_EQ(reached_.count(L"current-loop"), 1u);
  // Drawn texts count: the parameter window's grid heading.
  EXPECT_TRUE(has(1, L"Parameter name"));
  EXPECT_TRUE(has(0, L"Nome parametro"));
  ExpectNoItalianLeaks(screens);
  EXPECT_TRUE(NoEnglishInFrench(screens[2]));
}

// The windows that need the drive: oscilloscope, the frame's print dialogs,
// the calibrations their buttons open, with the program connected to the
// simulated drive; one case per drive set-up (the first also walks the
// frame's windows), each reaching its own share of the windows.
namespace {
class LanguageUnderEachSetUp : public LanguageWalkTest, public ::testing::WithParamInterface<std::size_t> {};
}  // namespace

TEST_P(LanguageUnderEachSetUp, NoItalianTextShowsInTheWindowsThatNeedTheDrive) {
  UiTest::MessageBoxRecorder boxes;
  const CalibrationSetUp& c = kCalibrationSetUps[GetParam()];
  walk::Screenful screens[4];
  ASSERT_TRUE(ConnectUsb(SetUpFor(c)));
  for (unsigned lang = 0; lang < 4; ++lang) {
    SCOPED_TRACE(lang);
    WalkConnected(lang, Read(screens[lang]), GetParam() == 0);
    EXPECT_EQ(Missing(Names(c.Windows), reached_), "");
  }
  ExpectNoItalianLeaks(screens);
  EXPECT_TRUE(NoEnglishInFrench(screens[2]));
}

INSTANTIATE_TEST_SUITE_P(SetUps, LanguageUnderEachSetUp,
                         ::testing::Range<std::size_t>(0, std::size(kCalibrationSetUps)),
                         [](const auto& info) { return std::string(kCalibrationSetUps[info.param].Key); });

// The EEPROM error windows the drive's status opens.
TEST_F(LanguageWalkTest, NoItalianTextShowsInTheEepromWindows) {
  UiTest::MessageBoxRecorder boxes;
  walk::Screenful screens[4];
  for (unsigned lang = 0; lang < 4; ++lang) {
    SCOPED_TRACE(lang);
    reached_.clear();
    WalkEepromWindows(lang, Read(screens[lang]));
    EXPECT_EQ(reached_, (std::set<std::wstring>{L"eeprom:VC2Form_e2p_chks", L"eeprom:VC2Form_e2p_offset_er"}));
  }
  ExpectNoItalianLeaks(screens);
  EXPECT_TRUE(NoEnglishInFrench(screens[2]));
}

// The splash at the program's start and the remote-control bands under
// every control source, with the drive's wave generator stopped and
// running.
TEST_F(LanguageWalkTest, NoItalianTextShowsInTheSplashOrTheBands) {
  UiTest::MessageBoxRecorder boxes;
  walk::Screenful screens[4];
  for (unsigned lang = 0; lang < 4; ++lang) {
    WalkSplash(lang, Read(screens[lang]));
    EXPECT_EQ(reached_.count(L"splash"), 1u);
  }
  for (const BandCase& b : {BandCase{0, 0, false}, BandCase{1, 0, false}, BandCase{1, 2, false}, BandCase{2, 0, false},
                            BandCase{4, 0, false}, BandCase{5, 0, false}, BandCase{6, 0, false}, BandCase{0, 0, true},
                            BandCase{1, 0, true}, BandCase{2, 0, true}}) {
    SCOPED_TRACE(BandName(b));
    ASSERT_TRUE(ConnectUnder(b));
    const std::wstring where =
        L"bands" + std::to_wstring(b.Source) + L"/" + std::to_wstring(b.ModbusMode) + (b.WaveGen ? L"g" : L"");
    for (unsigned lang = 0; lang < 4; ++lang) {
      ChooseLanguage(lang);
      walk::Collect(Frame()->Panel_toolbars, where, screens[lang]);
    }
  }
  ASSERT_GT(screens[1].size(), 100u) << "the bands were reached";
  ExpectNoItalianLeaks(screens);
}

// The VC1 and AFE lines' main windows, reached through the line switch,
// with every page of their tree, their about box, password dialog and
// firmware window; a case each.
namespace {
class LanguageOnEachOtherLine : public LanguageWalkTest, public ::testing::WithParamInterface<uint8_t> {};
}  // namespace

TEST_P(LanguageOnEachOtherLine, NoItalianTextShowsOnTheLinesScreens) {
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(SwitchLine(GetParam()));
  walk::Screenful screens[4];
  for (unsigned lang = 0; lang < 4; ++lang) {
    WalkLine(lang, Read(screens[lang]));
    EXPECT_EQ(reached_.count(L"firmware"), 1u) << "the firmware window was reached";
    EXPECT_GT(linePages_, 3u) << "the line's pages were reached";
  }
  ExpectNoItalianLeaks(screens);
}

INSTANTIATE_TEST_SUITE_P(Lines, LanguageOnEachOtherLine, ::testing::Values(uint8_t{0}, uint8_t{3}),
                         [](const auto& info) { return info.param == 0 ? "Vc1" : "Afe"; });

// The AFE line connected to the simulated AFE, reached through the line
// switch: its pages with the drive's values, the alarm window, the
// firmware window and the transfer window.
TEST_F(LanguageWalkTest, NoItalianTextShowsOnTheConnectedAfeLinesScreens) {
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(ConnectAfe());
  walk::Screenful screens[4];
  for (unsigned lang = 0; lang < 4; ++lang) {
    WalkAfeConnected(lang, Read(screens[lang]));
    EXPECT_EQ(reached_, (std::set<std::wstring>{L"main", L"alarms", L"firmware", L"send", L"terminal", L"transfer"}));
  }
  EXPECT_GT(screens[1].size(), 100u) << "the pages and windows were read";
  ExpectNoItalianLeaks(screens);
}

// The VC1 line connected to the simulated VC1 drive over its serial line,
// reached through the line switch, under I/O and Modbus control (a case
// each): its pages with the drive's values, the alarm window, the
// oscilloscope with its tuning window and positioning test, the firmware
// window with the drive's data, the about box, the password dialog; and
// the incompatible-firmware dialog of an older drive. The French screens
// keep no English word either.
namespace {
class LanguageUnderEachVc1ControlType : public LanguageWalkTest, public ::testing::WithParamInterface<uint16_t> {};
}  // namespace

TEST_P(LanguageUnderEachVc1ControlType, NoItalianTextShowsOnTheConnectedVc1LinesScreens) {
  UiTest::MessageBoxRecorder boxes;
  walk::Screenful screens[4];
  ASSERT_TRUE(ConnectVc1(GetParam()));
  for (unsigned lang = 0; lang < 4; ++lang) {
    WalkVc1Connected(lang, Read(screens[lang], std::to_wstring(GetParam()) + L"|"));
    EXPECT_EQ(reached_, (std::set<std::wstring>{L"main", L"main-remote", L"alarms", L"oscilloscope", L"tuning",
                                                L"positioning-test", L"firmware", L"about", L"password", L"send"}));
    EXPECT_GT(linePages_, 3u) << "the line's pages were reached";
  }
  ExpectNoItalianLeaks(screens, Leaks);
  EXPECT_TRUE(NoEnglishInFrench(screens[2]));
}

INSTANTIATE_TEST_SUITE_P(ControlTypes, LanguageUnderEachVc1ControlType, ::testing::Values(uint16_t{0}, uint16_t{1}),
                         [](const auto& info) { return info.param == 0 ? "Io" : "Modbus"; });

TEST_F(LanguageWalkTest, NoItalianTextShowsInTheVc1IncompatibleFirmwareDialog) {
  UiTest::MessageBoxRecorder boxes;
  walk::Screenful screens[4];
  for (unsigned lang = 0; lang < 4; ++lang) {
    WalkVc1ComOff(lang, Read(screens[lang]));
    EXPECT_EQ(reached_.count(L"incompatible-firmware"), 1u);
  }
  ExpectNoItalianLeaks(screens, Leaks);
  EXPECT_TRUE(NoEnglishInFrench(screens[2]));
}

// The rule itself: an Italian-only text on the English screen is found,
// a kept name is not.
TEST(LanguageWalkRule, AnItalianOnlyTextOnAnotherScreenIsFound) {
  const walk::Screenful italian = {{L"w/a", L"Dati Flash"}, {L"w/b", L"MODBUS"}, {L"w/c", L"Giri"}};
  const walk::Screenful english = {{L"w/a", L"Flash data"}, {L"w/b", L"MODBUS"}, {L"w/c", L"Giri"}};
  const std::set<std::wstring> table = walk::ItalianTable(italian, english);
  EXPECT_TRUE(table.count(L"Dati Flash"));
  EXPECT_FALSE(table.count(L"MODBUS")) << "the same in both languages";
  EXPECT_TRUE(table.count(L"Attenzione")) << "the numbered table counts too";
  const walk::Screenful french = {{L"w/a", L"Dati Flash"}, {L"w/b", L"MODBUS"}, {L"w/d", L"Attenzione"}};
  const auto leaks = walk::ItalianLeaks(french, table, {});
  ASSERT_EQ(leaks.size(), 2u);
  EXPECT_EQ(leaks[0].text, L"Dati Flash");
  EXPECT_EQ(leaks[1].text, L"Attenzione");
  EXPECT_TRUE(walk::ItalianLeaks(french, table, {L"Dati Flash", L"Attenzione"}).empty());
}

// A live value the Italian walk read at another moment than the English
// one (a register before and after the drive's reply) is no Italian text;
// a word that differs still is.
TEST(LanguageWalkRule, AValueReadAtAnotherMomentIsNoItalianText) {
  const walk::Screenful italian = {{L"p/a", L"00h"}, {L"p/b", L"1Fh"}, {L"p/c", L"12.5"}, {L"p/d", L"Marcia"}};
  const walk::Screenful english = {{L"p/a", L"-----"}, {L"p/b", L"20h"}, {L"p/c", L"-----"}, {L"p/d", L"Run"}};
  const std::set<std::wstring> table = walk::ItalianTable(italian, english);
  for (const wchar_t* value : {L"00h", L"1Fh", L"12.5"}) EXPECT_EQ(table.count(value), 0u) << WideToUtf8(value);
  EXPECT_EQ(table.count(L"Marcia"), 1u);
}

// Drawn texts are read by the cell they are drawn in: an Italian heading
// drawn centred at another x in English keeps its place, so it enters the
// Italian table and is found on another screen.
TEST(LanguageWalkRule, DrawnGridTextsAreReadByTheirCell) {
  UiTest::EnsureApplication();
  static const wchar_t* heading = L"Nome parametro";
  TForm form(nullptr);
  form.SetBounds(0, 0, 400, 300);
  auto* grid = walk::Place<TStringGrid>(form, &form, L"grid", 0, 0, 300, 120);
  grid->ColCount = 2;
  grid->RowCount = 2;
  grid->ColWidths[1] = 200;
  grid->DefaultDrawing = false;
  grid->OnDrawCell = [](TObject* sender, int col, int row, const TRect& r, TGridDrawState) {
    auto* g = static_cast<TStringGrid*>(sender);
    if (col == 1 && row == 0) {
      const int w = g->Canvas->TextWidth(heading);
      g->Canvas->TextOut(r.Left + (r.Width() - w) / 2, r.Top + 2, heading);
    }
  };
  form.Show();
  UiTest::ProcessMessages();
  walk::Screenful italian, english, french;
  walk::Collect(&form, L"w", italian);
  heading = L"Parameter name";
  walk::Collect(&form, L"w", english);
  heading = L"Nome parametro";
  walk::Collect(&form, L"w", french);
  ASSERT_EQ(italian.size(), 1u);
  EXPECT_EQ(italian[0].where, L"w/grid(1,0)#0");
  const auto leaks = walk::ItalianLeaks(french, walk::ItalianTable(italian, english), {});
  ASSERT_EQ(leaks.size(), 1u);
  EXPECT_EQ(leaks[0].text, L"Nome parametro");
}
