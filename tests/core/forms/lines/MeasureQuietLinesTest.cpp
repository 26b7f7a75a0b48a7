// The pages the main window measures for its first-start fit are made only
// to be measured: a field the line's dictionary does not hold shows no box
// while they are made, on every line, through both measures (the whole tree
// at a line switch, the pages a connection brings). What the user opens
// afterwards is told as before: the measure did not use up a warning the
// dictionary gives once a run. Each frame connected to its simulated drive;
// the measured page is a small one of the test's whose making looks up a
// field no dictionary holds, as a page of a model or bus the drive's
// control type does not know does.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>

#include "core/DevCaption.h"
#include "core/DevDict.h"
#include "core/forms/PageSwitch.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "tests/core/forms/lines/ConnectedLines.h"
#include "tests/support/LineTypeName.h"
#include "vc1/model/Vc1Dict.h"

namespace {

// A field of no dictionary.
uint16_t g_unknownField = 0;

struct QuietVc2 : lines::Vc2Line {
  // The look-ups a VC2 page makes: its editors' style, its list's rows.
  static void LookUp() {
    uint8_t kind = 0;
    uint32_t attr = 0;
    DevGet_bus_ob_flg(&g_unknownField, kind, attr);
    int row = 0;
    DevLookupEntry(&g_unknownField, 0, row);
  }
  static int ToldByLookUp() { return 2; }
};
struct QuietAfe : lines::AfeLine {
  static void LookUp() { QuietVc2::LookUp(); }
  static int ToldByLookUp() { return 2; }
};
struct QuietVc1 : lines::Vc1Line {
  static void LookUp() {
    Vc1FindParamOfView(&g_unknownField, 0);
    uint8_t dictionary = 0;
    uint16_t flags = 0;
    VC1get_bus_ob_flg(&g_unknownField, dictionary, flags);
  }
  static int ToldByLookUp() { return 2; }
};

// The page: a panel placed in the host, the look-ups made while it is made.
void (*g_lookUp)() = nullptr;
TPanel* g_page = nullptr;
void MakePage(uint8_t, TWinControl* host) {
  g_page = new TPanel(host);
  g_page->Parent = host;
  g_page->SetBounds(0, 0, 700, 400);
  g_lookUp();
}
uint8_t DropPage(uint8_t view) {
  delete g_page;
  g_page = nullptr;
  return view;
}
const wchar_t* const kCaptions[4] = {L"Pagina", L"Page", L"Page", L"页"};
const PageNode kPage{kCaptions, nullptr, 0, 0, kPageAllModels, &MakePage, &DropPage,
                     nullptr,   nullptr,  nullptr, nullptr};

template <class Line>
class MeasureQuietLinesTest : public Line {};

using Lines = ::testing::Types<QuietVc2, QuietAfe, QuietVc1>;
TYPED_TEST_SUITE(MeasureQuietLinesTest, Lines, LineTypeName);

TYPED_TEST(MeasureQuietLinesTest, APageMadeOnlyToBeMeasuredShowsNoDictionaryBox) {
  ASSERT_TRUE(this->Begin());
  ASSERT_TRUE(this->Connect());
  DevResetWarningMaskForTest();
  DevResetStyleWarnings();
  g_lookUp = &TypeParam::LookUp;
  auto* window = new TForm(Application);
  auto* tree = new TTreeView(window);
  tree->Parent = window;
  auto* host = new TScrollBox(window);
  host->Parent = window;
  host->SetBounds(0, 0, 400, 300);
  tree->Items->AddChildObject(nullptr, L"Pagina", const_cast<PageNode*>(&kPage));
  UiTest::MessageBoxRecorder boxes;

  std::set<const PageNode*> known;
  const TPoint fresh = NewPagesExtent(tree, nullptr, host, known);
  EXPECT_EQ(fresh.x, 700) << "the page was made and measured";
  const PageNode* entry = nullptr;
  const TPoint all = LargestPageExtent(tree, entry, host);
  EXPECT_EQ(all.x, 700);
  EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? WideToUtf8(boxes.Calls[0].Text.c_str()) : "");

  // The user's own request: told, each warning once as before.
  TypeParam::LookUp();
  EXPECT_EQ(boxes.Count(), TypeParam::ToldByLookUp());
  delete window;
}

}  // namespace
