// The tab bars of the lines' pages as the user sees them: each line's frame
// connected to its simulated drive, a page opened from its tree entry, and
// on it every page control the page shows, read as its bar shows it (the
// captions of the tabs it shows, left to right). A page that switches its
// sheets itself (the bus on the field bus page, the motor's kind, the
// feedback sensor, the factor tool's picture) shows no tab at all; a page
// whose user picks the sheet shows each of its tabs.
//
// One fixture per line: a new line is one more type in the list below.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sys/Str.h"
#include "platform/ui/ScreenText.h"
#include "tests/core/forms/lines/ConnectedLines.h"
#include "tests/support/LineTypeName.h"
#include "tests/support/PumpUntil.h"

namespace {

using lines::AfeLine;
using lines::Vc1Line;
using lines::Vc2Line;

using Bars = std::vector<std::vector<std::wstring>>;

// A page: its tree entry (the folder's caption, null at the root) and the
// bars of the page controls it shows, in the order they stand on it.
struct PageTabs {
  const wchar_t* folder;
  const wchar_t* entry;
  Bars bars;
};

// Each line under Modbus (source 1), the pages that hold sheets.
struct LineSheets {
  const char* line;  // the line's kName
  uint16_t source;
  std::vector<PageTabs> pages;
};
const LineSheets kLineSheets[] = {
    {"vc2",
     1,
     {
         {nullptr, L"Bus di Campo", {{}}},
         {nullptr, L"Dati Motore", {{}}},
         {L"Dati Motore", L"Feedback", {{}}},
         {L"ModBus", L"Controllo", {{L"Status word", L"Status word aux"}}},
         {L"ModBus", L"Fattori", {{}}},
         {L"Velocità Principale", L"Velocità Aux", {{L"Analogica", L"Interna", L"Limite coppia"}}},
         {L"Velocità Principale", L"Rampe", {{L"CW", L"CCW", L"Tipo S"}}},
     }},
    {"afe",
     1,
     {
         {nullptr, L"Bus di Campo", {{}}},
         {nullptr, L"Controllo", {{L"Status word", L"Status word aux"}}},
     }},
    {"vc1",
     1,
     {
         {nullptr, L"Bus di Campo", {{L"Modbus", L"CanOpen"}}},
         {L"Dati Motore", L"Feedback", {{}}},
         {L"ModBus", L"Controllo", {{L"Status word", L"Status word aux"}}},
         {L"ModBus", L"Fattori", {{}}},
         {L"Setup Avanzato", L"Output", {{L"Velocità 0", L"Freno Motore", L"Freq. 1KHz", L"Pos-Freq"}}},
         {L"Velocità Principale", L"Rampe", {{L"CW", L"CCW", L"Tipo S"}}},
     }},
};

const LineSheets* SheetsOf(const char* line) {
  for (const LineSheets& l : kLineSheets)
    if (std::string(l.line) == line) return &l;
  return nullptr;
}

template <class Line>
class SheetTabsLinesTest : public Line {
 protected:
  // The entry under its folder (at the root when folder is null).
  TTreeNode* Entry(const wchar_t* folder, const wchar_t* entry) {
    TTreeView* tree = this->Tree();
    for (TTreeNode* n = tree->Items->GetFirstNode(); n; n = n->GetNext()) {
      if (n->GetText() != entry) continue;
      TTreeNode* parent = n->Parent;
      if (!folder ? !parent : parent && parent->GetText() == folder) return n;
    }
    return nullptr;
  }

  // The bars of the page controls shown under w, in the order they stand.
  static void ReadBars(TWinControl* w, Bars& bars) {
    for (int i = 0; i < w->ControlCount(); ++i) {
      auto* child = dynamic_cast<TWinControl*>(w->GetControls(i));
      if (!child || !child->Visible()) continue;
      if (auto* pages = dynamic_cast<TPageControl*>(child)) {
        std::vector<std::wstring> shown;
        for (const UnicodeString& caption : UiTest::ShownTabs(pages)) shown.push_back(caption.c_str());
        bars.push_back(shown);
      }
      ReadBars(child, bars);
    }
  }

  static std::string Print(const Bars& bars) {
    std::string s;
    for (const auto& bar : bars) {
      s += "[";
      for (const std::wstring& tab : bar) s += " \"" + WideToUtf8(tab) + "\"";
      s += " ]";
    }
    return s;
  }
};

using Lines = ::testing::Types<Vc2Line, AfeLine, Vc1Line>;
TYPED_TEST_SUITE(SheetTabsLinesTest, Lines, LineTypeName);

TYPED_TEST(SheetTabsLinesTest, EachPageShowsTheTabsItsUserPicksAndNoneItSwitchesItself) {
  using L = TypeParam;
  const LineSheets* sheets = SheetsOf(L::kName);
  ASSERT_NE(sheets, nullptr) << "the line has its row in the table";
  const uint16_t source = sheets->source;
  ASSERT_TRUE(this->Begin()) << "the frame started";
  this->SetDriveSource(source);
  ASSERT_TRUE(this->Connect()) << "connected";
  ASSERT_TRUE(PumpUntil([source] { return L::Follows(source); }, 5000)) << "the tree follows the source";
  for (const PageTabs& page : sheets->pages) {
    SCOPED_TRACE(WideToUtf8(page.entry));
    TTreeNode* node = this->Entry(page.folder, page.entry);
    ASSERT_NE(node, nullptr) << "the tree holds the entry";
    UiTest::SelectTreeNode(this->Tree(), node);
    UiTest::ProcessMessages();
    ASSERT_EQ(this->Tree()->GetSelected(), node) << "the entry opened";
    Bars bars;
    this->ReadBars(L::PageHost(), bars);
    EXPECT_EQ(this->Print(bars), this->Print(page.bars));
  }
}

}  // namespace
