// What a control-word page draws while the drive's state words move (the
// simulated drive's SetWordsMoveEveryPoll: their upper bits 10..15 count
// the polls, and the top bit of each group of four, 3, 7, 11 and 15,
// changes alone in turn): only the rows of the bits that changed, the tables' headers
// and the two words' value panels, all that one tick changed in one
// painting of the window. A header shows a changed word from its kept
// groups of digits, as a whole drawing of that word would show it. Taken from the window system's own paint events
// over the span the watch lives; one check for every line's page, at the
// window's default size and at the sizes a first start fits it to, where
// the value panels show beside the tables.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <ostream>
#include <string>
#include <vector>

#include "core/forms/Graph_draw.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ImageRects.h"
#include "platform/ui/PaintCounter.h"
#include "platform/ui/UiTest.h"
#include "tests/sim/SimMovingWords.h"
#include "tests/support/UserWindowSize.h"

// The main window's sizes a control-word page is watched at: the first
// start's default size, as a user left it, and the sizes a first start fits
// the window to on common screens (their panel takes 40 pixels), where the
// page has room to spare around it.
struct WordPageWindow {
  const char* name;
  int screenWidth, screenHeight;  // 0: 800 x 560, sized by the user
  TRect WorkArea() const { return TRect(0, 0, screenWidth, screenHeight - 40); }
  // The window sized to the page: the whole page shows, its value panels
  // too (at the default size they lie past the window's right edge).
  bool Fitted() const { return screenWidth > 0; }
};
// The row's window once the frame is up: at 800 x 560 the user drags it
// there (a stored default size counts as none, so the program would fit
// it); a fitted row keeps the size the program gave it.
inline void SizeWindowForRow(TForm* form, const WordPageWindow& w) {
  if (!w.Fitted()) UserSizesWindow(form, 800, 560);
}
inline void PrintTo(const WordPageWindow& w, std::ostream* os) { *os << w.name; }
inline const WordPageWindow kWordPageWindows[] = {
    {"UserSized800x560", 0, 0}, {"FittedTo1920x1080", 1920, 1080}, {"FittedTo1366x768", 1366, 768}};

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

  // After the span, for a drive that counts its polls anywhere in the
  // words (`changed`: the bits the span's polls changed, the low bits of
  // a counter in the whole word among them): the rows of those bits and,
  // of the header, only the digits that show them were drawn; the rows
  // of the bits that stayed, the rest of the header, the rest of the page
  // and the tables as a whole were not.
  void ExpectOnlyTheChangedBitsDrawn(uint16_t changed, const std::string& what, bool valuesShown) const {
    uint32_t rows = 0;
    for (const BitTableImage* t : tables_) rows += t->RowsDrawn;
    EXPECT_GT(rows, rows_) << what << ": the changed bits are drawn";
    int inside = 0;
    for (int i = 0; i < 2; ++i) {
      const BitTableImage& t = *tables_[i];
      EXPECT_EQ(t.WholeDraws, whole_[i]) << what << ": a table drawn whole";
      ExpectHeaderAsDrawnWhole(t, what);
      // A header shows a changed word group by group of four digits.
      uint16_t groups = 0;
      for (int g = 0; g < 4; ++g)
        if ((changed >> (4 * g)) & 0xFu) groups = static_cast<uint16_t>(groups | (0xFu << (4 * g)));
      // The digits of the groups that stayed: no painting of the header
      // reaches into them.
      const TRect stayed = HeaderColumnsOf(t, static_cast<uint16_t>(~groups));
      const std::vector<TRect> painted = counter_.PaintedRectsOf(t.Image());
      EXPECT_FALSE(painted.empty()) << what;
      for (const TRect& r : painted) {
        bool inRows = false;
        for (int bit = 0; bit < 16; ++bit)
          if ((changed >> bit) & 1u) inRows = inRows || Inside(r, ChangedRun(t, changed, bit));
        const bool inDigits =
            Inside(r, t.HeaderRect()) && (stayed.Left >= stayed.Right || r.Right <= stayed.Left || r.Left >= stayed.Right);
        EXPECT_TRUE(inDigits || inRows) << what << ": " << r.Left << "," << r.Top << " " << r.Right << "," << r.Bottom
                                        << " (changed bits " << changed << ", the digits that stayed " << stayed.Left
                                        << ".." << stayed.Right << ")";
      }
      inside += counter_.PaintsOf(t.Image()) + counter_.PaintsOf(values_[i]);
      if (valuesShown) {
        EXPECT_GT(counter_.PaintsOf(values_[i]), 0) << what << ": the changed word's value is drawn";
      }
    }
    EXPECT_EQ(counter_.PaintsOf(page_), inside) << what << "\n" << counter_.Describe();
    EXPECT_EQ(counter_.Layouts(), 0) << what << "\n" << counter_.Describe();
  }

  // After the span: the changed rows were drawn, and nothing else.
  void ExpectOnlyTheChangedRowsDrawn(const std::string& what, bool valuesShown) const {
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
      if (valuesShown) {
        EXPECT_GT(counter_.PaintsOf(values_[i]), 0) << what << ": the changed word's value is drawn";
      }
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
  // The rows of the run of changed bits that holds `bit` (neighbouring
  // rows may be painted as one rectangle).
  static TRect ChangedRun(const BitTableImage& t, uint16_t changed, int bit) {
    int first = bit, last = bit;
    while (first > 0 && ((changed >> (first - 1)) & 1u)) --first;
    while (last < 15 && ((changed >> (last + 1)) & 1u)) ++last;
    const TRect a = t.RowRect(first), b = t.RowRect(last);
    return TRect(std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
                 std::max(a.Bottom, b.Bottom));
  }
  // The columns of the header where a whole drawing of the shown word
  // differs from one of the word with the changed bits turned over: the
  // digits that show those bits, the header's full height.
  static TRect HeaderColumnsOf(const BitTableImage& t, uint16_t changed) {
    TImage* shown = t.Image();
    const TRect h = t.HeaderRect();
    TBitmap a, b;
    for (TBitmap* m : {&a, &b}) {
      m->SetSize(shown->Width(), shown->Height());
      m->Canvas()->Font->Assign(*shown->GetCanvas()->Font);
    }
    DrawBitTable(a.Canvas(), shown->Width(), shown->Height(), t.Shown(), nullptr, true, true);
    DrawBitTable(b.Canvas(), shown->Width(), shown->Height(), static_cast<uint16_t>(t.Shown() ^ changed), nullptr, true,
                 true);
    int left = h.Right, right = h.Left;
    for (int x = h.Left; x < h.Right; ++x) {
      if (SameImageColours(a.Canvas(), TRect(x, h.Top, x + 1, h.Bottom), b.Canvas(), x, h.Top)) continue;
      left = std::min(left, x);
      right = std::max(right, x + 1);
    }
    return left < right ? TRect(left, h.Top, right, h.Bottom) : TRect(h.Left, h.Top, h.Left, h.Top);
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
// (`polls` counts its polls), the main window at `window`'s size: only the
// changed rows drawn.
template <class PollCount>
void ExpectOnlyTheChangedWordRowsDrawn(const TControl* page, const BitTableImage& control, const BitTableImage& status,
                                      const TControl* controlValue, const TControl* statusValue, PollCount polls,
                                      const std::string& what, const WordPageWindow& window) {
  const auto polls0 = polls();
  const WordTablesRepaintWatch watch(page, control, status, controlValue, statusValue);
  UiTest::ProcessMessagesFor(600);
  ASSERT_GT(polls(), polls0 + 5) << what << ": the drive's words moved";
  watch.ExpectOnlyTheChangedRowsDrawn(what + ", " + window.name, window.Fitted());
}

// The same against a drive that counts its polls in the whole word (bit 0
// flips at every poll): `movingPolls` reads the drive's count of them,
// `controlWord` and `statusWord` are the words the drive held before its
// first poll. The bits the span may draw are those the polls after the
// ones the tables showed when it began changed, no more.
template <class MovingPolls>
void ExpectOnlyTheChangedLowBitsDrawn(const TControl* page, const BitTableImage& control, const BitTableImage& status,
                                      const TControl* controlValue, const TControl* statusValue,
                                      uint16_t controlWord, uint16_t statusWord, MovingPolls movingPolls,
                                      const std::string& what, const WordPageWindow& window) {
  const uint32_t polls0 = movingPolls();
  const WordTablesRepaintWatch watch(page, control, status, controlValue, statusValue);
  // The poll each table showed as the span began (the tables show no
  // word of their own: a word the count cannot give reads as past polls0).
  const uint32_t shown = std::min(SimWholeWordPolls(static_cast<uint16_t>(control.Shown() ^ controlWord)),
                                  SimWholeWordPolls(static_cast<uint16_t>(status.Shown() ^ statusWord)));
  UiTest::ProcessMessagesFor(600);
  const uint32_t polls1 = movingPolls();
  ASSERT_GT(polls1, polls0 + 5) << what << ": the drive's words moved";
  ASSERT_LE(shown, polls0) << what << ": the tables showed words the drive's count never gave (control "
                           << control.Shown() << ", status " << status.Shown() << ")";
  watch.ExpectOnlyTheChangedBitsDrawn(SimMovingWordBitsChanged(shown, polls1, SimWordCount::WholeWord),
                                      what + ", " + window.name, window.Fitted());
}
