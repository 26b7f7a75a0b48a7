// What a control-word page draws while the drive's state words move (the
// simulated drive's SetWordsMoveEveryPoll: their upper bits 10..15 count
// the polls, and the top bit of each group of four, 3, 7, 11 and 15,
// changes alone in turn): only the rows of the bits that changed, the tables' headers
// and the two words' value panels, all that one tick changed in one
// painting of the window. A header shows a changed word from its kept
// groups of digits, as a whole drawing of that word would show it. Taken from the window system's own paint events
// over the span the watch lives; one check for every line's page.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "core/forms/Graph_draw.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ImageRects.h"
#include "platform/ui/PaintCounter.h"
#include "platform/ui/UiTest.h"
#include "tests/sim/SimMovingWords.h"

// A word as a value panel shows it ("0203h"), its moving bits aside.
inline unsigned WordShownBelowTheCount(const TPanel* value) {
  return std::wcstoul(value->Caption().c_str(), nullptr, 16) & 0x03FF & ~kSimMovingWordBits;
}

class WordTablesRepaintWatch {
 public:
  // The page, its control-word and status-word tables and value panels.
  WordTablesRepaintWatch(const TControl* page, const BitTableImage& control, const BitTableImage& status,
                         const TControl* controlValue, const TControl* statusValue)
      : page_(page), tables_{&control, &status}, values_{controlValue, statusValue} {
    for (int i = 0; i < 2; ++i) {
      whole_[i] = tables_[i]->WholeDraws;
      headers_[i] = tables_[i]->HeadersDrawn;
      groups_[i] = tables_[i]->HeaderGroupsCopied;
      rows_ += tables_[i]->RowsDrawn;
    }
  }

  // After the span: the changed rows were drawn, and nothing else.
  void ExpectOnlyTheChangedRowsDrawn(const std::string& what) const {
    uint32_t rows = 0;
    for (const BitTableImage* t : tables_) rows += t->RowsDrawn;
    EXPECT_GT(rows, rows_) << what << ": the changed bits are drawn";
    int inside = 0;
    for (int i = 0; i < 2; ++i) {
      const BitTableImage& t = *tables_[i];
      EXPECT_EQ(t.WholeDraws, whole_[i]) << what << ": a table drawn whole";
      // At most the first change of the span draws the header as text (it
      // keeps the groups then); the others copy groups.
      EXPECT_LE(t.HeadersDrawn, headers_[i] + 1) << what << ": headers drawn as text";
      EXPECT_GT(t.HeaderGroupsCopied, groups_[i]) << what << ": no header group copied";
      ExpectHeaderAsDrawnWhole(t, what);
      // The rows of the counted bits lie together, 10 to 15; bits 3 and 7
      // move on their own.
      const TRect counted(t.RowRect(10).Left, t.RowRect(10).Top, t.RowRect(15).Right, t.RowRect(15).Bottom);
      const std::vector<TRect> painted = counter_.PaintedRectsOf(t.Image());
      EXPECT_FALSE(painted.empty()) << what;
      for (const TRect& r : painted)
        EXPECT_TRUE(Inside(r, t.HeaderRect()) || Inside(r, counted) || Inside(r, t.RowRect(3)) ||
                    Inside(r, t.RowRect(7)))
            << what << ": " << r.Left << "," << r.Top << " " << r.Right << "," << r.Bottom;
      inside += counter_.PaintsOf(t.Image()) + counter_.PaintsOf(values_[i]);
    }
    EXPECT_EQ(counter_.PaintsOf(page_), inside) << what << "\n" << counter_.Describe();
    // What a tick changed (both tables, both values) is painted together:
    // one painting of the window a tick, not one for each table.
    const int tablePaints = std::max(counter_.PaintsOf(tables_[0]->Image()), counter_.PaintsOf(tables_[1]->Image()));
    EXPECT_LE(counter_.PaintingsOf(page_), tablePaints + 1) << what << "\n" << counter_.Describe();
    EXPECT_EQ(counter_.Layouts(), 0) << what << "\n" << counter_.Describe();
  }

 private:
  // The header the table shows is the one a whole drawing of its word
  // gives in the image's size and font.
  static void ExpectHeaderAsDrawnWhole(const BitTableImage& t, const std::string& what) {
    TImage* shown = t.Image();
    TBitmap whole;
    whole.SetSize(shown->Width(), shown->Height());
    whole.Canvas()->Font->Assign(*shown->GetCanvas()->Font);
    DrawBitTable(whole.Canvas(), shown->Width(), shown->Height(), t.Shown(), nullptr, true, true);
    EXPECT_TRUE(
        SameImageColours(shown->GetCanvas(), t.HeaderRect(), whole.Canvas(), t.HeaderRect().Left, t.HeaderRect().Top))
        << what << ": the header of " << t.Shown();
  }
  static bool Inside(const TRect& r, const TRect& in) {
    return r.Left >= in.Left && r.Top >= in.Top && r.Right <= in.Right && r.Bottom <= in.Bottom;
  }
  const TControl* page_;
  const BitTableImage* tables_[2];
  const TControl* values_[2];
  uint32_t whole_[2] = {};
  uint32_t headers_[2] = {}, groups_[2] = {};
  uint32_t rows_ = 0;
  UiTest::PaintCounter counter_;
};

// Over 600 ms of the program's own loop, the drive polled all along
// (`polls` counts its polls): only the changed rows drawn.
template <class PollCount>
void ExpectOnlyTheChangedWordRowsDrawn(const TControl* page, const BitTableImage& control, const BitTableImage& status,
                                      const TControl* controlValue, const TControl* statusValue, PollCount polls,
                                      const std::string& what) {
  const auto polls0 = polls();
  const WordTablesRepaintWatch watch(page, control, status, controlValue, statusValue);
  UiTest::ProcessMessagesFor(600);
  ASSERT_GT(polls(), polls0 + 5) << what << ": the drive's words moved";
  watch.ExpectOnlyTheChangedRowsDrawn(what);
}
