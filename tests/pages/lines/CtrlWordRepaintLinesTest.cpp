// What a changed status word draws on every line's control-word page, one
// row per line and bus: the frame connected to the line's simulated drive,
// the page opened from its tree entry, the window sized by the user so that
// the whole page shows, the drive's status word alone counting its polls
// while the program's own timers run. Only the status word's table and its
// value are painted, the value inside its panel's frame alone; the control
// word's table and value are not touched, and each changed word is painted
// once. After many such changes the window shows what painting the page
// anew shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/forms/FormxMain.h"
#include "platform/ui/PaintCounter.h"
#include "platform/ui/PanelCaption.h"
#include "platform/ui/ShownPixels.h"
#include "platform/ui/UiTest.h"
#include "tests/pages/lines/CtrlWordLines.h"
#include "tests/support/PumpUntil.h"
#include "tests/support/UserWindowSize.h"

namespace {

using namespace ctrlwordlines;

template <class Row>
class CtrlWordRepaintLinesTest : public ShownWords<Row> {
 protected:
  static constexpr uint16_t kControl = 0x0003;
  // The page open in a window the user made large enough to show all of
  // it, the drive's status word counting from the next poll on.
  void OpenWithStatusCounting() {
    ASSERT_TRUE(this->OpenPage(Row::kStatus, kControl)) << "the page opened from its tree entry";
    ASSERT_TRUE(this->Shows(Row::kStatus, kControl));
    UserSizesWindow(FormMain, 1400, 950);
    UiTest::ProcessMessagesFor(200);
    this->MoveStatusWordAlone(true);
    const std::wstring before = this->StatusHex()->Caption().c_str();
    ASSERT_TRUE(PumpUntil([&] { return std::wstring(this->StatusHex()->Caption().c_str()) != before; }, 5000))
        << "the status word moved";
  }
};

using Rows = ::testing::Types<Vc2Modbus, Vc2Cia402, AfeCanOpen, AfeModbus, Vc1Modbus, Vc1Cia402>;
struct RowName {
  template <class T>
  static std::string GetName(int) {
    return T::kName;
  }
};
TYPED_TEST_SUITE(CtrlWordRepaintLinesTest, Rows, RowName);

bool Inside(const TRect& r, const TRect& in) {
  return r.Left >= in.Left && r.Top >= in.Top && r.Right <= in.Right && r.Bottom <= in.Bottom;
}

TYPED_TEST(CtrlWordRepaintLinesTest, AChangedStatusWordPaintsItsTableAndTheInsideOfItsValueAlone) {
  ASSERT_NO_FATAL_FAILURE(this->OpenWithStatusCounting());
  TImage* control = this->Tables()[0].table->Image();
  TImage* status = this->Tables()[1].table->Image();
  UiTest::ProcessMessagesFor(100);
  UiTest::PaintCounter counter;
  UiTest::ProcessMessagesFor(600);
  EXPECT_GT(counter.PaintsOf(status), 0) << counter.Describe();
  EXPECT_GT(counter.PaintsOf(this->StatusHex()), 0) << counter.Describe();
  EXPECT_EQ(counter.PaintsOf(control), 0) << counter.Describe();
  EXPECT_EQ(counter.PaintsOf(this->ControlHex()), 0) << counter.Describe();
  // The value's frame does not change with it.
  const TRect inside = PanelCaptionArea(*this->StatusHex());
  for (const TRect& r : counter.PaintedRectsOf(this->StatusHex()))
    EXPECT_TRUE(Inside(r, inside)) << r.Left << "," << r.Top << " " << r.Right << "," << r.Bottom << " beyond "
                                   << inside.Left << "," << inside.Top << " " << inside.Right << "," << inside.Bottom;
  EXPECT_EQ(counter.PaintsOf(this->Page()), counter.PaintsOf(status) + counter.PaintsOf(this->StatusHex()))
      << counter.Describe();
}

// Each changed word is painted once, its table and its value, however the
// drive's polls and the page's ticks fall; its value is put together from
// the glyphs' kept pixels, no glyph blended anew.
TYPED_TEST(CtrlWordRepaintLinesTest, EachChangedStatusWordPaintsItsTableAndValueOnceFromKeptPixels) {
  ASSERT_NO_FATAL_FAILURE(this->OpenWithStatusCounting());
  const BitTableImage& status = *this->Tables()[1].table;
  UiTest::ProcessMessagesFor(100);
  const uint32_t draws = status.Draws;
  UiTest::PaintCounter counter;
  UiTest::ProcessMessagesFor(600);
  const int words = static_cast<int>(status.Draws - draws);
  ASSERT_GT(words, 0) << "the status word changed";
  EXPECT_EQ(counter.PaintsOf(status.Image()), words) << counter.Describe();
  EXPECT_EQ(counter.PaintsOf(this->StatusHex()), words) << counter.Describe();
  EXPECT_EQ(counter.GlyphsBlended(), 0) << counter.Describe();
  EXPECT_GE(counter.TextsFromGlyphPixels(), words);
}

// The page's tick draws the word that changed, not every table: a table
// drawn again with its old word changes no pixel, so only its count of
// drawings shows the work.
TYPED_TEST(CtrlWordRepaintLinesTest, AChangedStatusWordLeavesTheControlTableUndrawn) {
  ASSERT_NO_FATAL_FAILURE(this->OpenWithStatusCounting());
  const BitTableImage& control = *this->Tables()[0].table;
  const BitTableImage& status = *this->Tables()[1].table;
  UiTest::ProcessMessagesFor(100);
  const uint32_t controlDraws = control.Draws, statusDraws = status.Draws;
  UiTest::ProcessMessagesFor(600);
  EXPECT_GT(status.Draws, statusDraws) << "the status word's table drawn as its word changed";
  EXPECT_EQ(control.Draws, controlDraws) << "the control word's table drawn again though its word stayed";
}

TYPED_TEST(CtrlWordRepaintLinesTest, AfterManyChangesTheWindowShowsWhatPaintingThePageAnewShows) {
  ASSERT_NO_FATAL_FAILURE(this->OpenWithStatusCounting());
  UiTest::ProcessMessagesFor(600);
  // The drive stops at a word of its own; what the window shows then was
  // drawn a part at a time over the changes before.
  this->MoveStatusWordAlone(false);
  ASSERT_TRUE(this->Shows(TypeParam::kStatus | 0x4000, TestFixture::kControl));
  UiTest::ProcessMessagesFor(200);
  std::string where;
  EXPECT_TRUE(UiTest::ShownAsPaintedAnew(this->Page(), &where)) << where;
  EXPECT_TRUE(this->TablesAsDrawnWhole());
}

}  // namespace
