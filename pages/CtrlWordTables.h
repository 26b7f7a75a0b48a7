// The bit tables of the control-word pages of every line: a drive's
// control word and status words as 16-row bit tables named by a mode or an
// operating class, each word also in hexadecimal. User-interface thread
// only.
//
// PageWordTables is the bound control of the tables. Each word names its
// name sets and how the drive's value is read (the line's state words of
// the poll reply, or a polled live value); the page names the set (mode
// index or class). A word is drawn when its value or the set changed, when
// the page asks (Redraw) and at the first refresh with the link back; on a
// link drop every table is drawn inactive with 0 and the hex panels show
// the page's hyphens once; a set outside the table draws the word's
// "-----" set (grey rows where it has none). A page loaded again while
// online (a new language) keeps its words shown until the next refresh.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "pages/PageWidgets.h"

// The tabs of a page's status words (the status word and the auxiliary
// one, side by side over a table): a page control in `parent` whose tabs
// read in a plain small font, not in the bold title font of the group
// around them, so that both captions show whole over the table's width in
// every language.
TPageControl* NewWordTabs(TComponent* owner, TWinControl* parent);

// A word shown as a bit table and in hexadecimal, drawn again only when
// its value differs from `shown` or `all` asks (a running drive changes
// one word at a time, its status word at every poll: the words that stayed
// are neither drawn nor written out). True when it drew.
bool PageShowChangedWord(BitTableImage& table, TPanel* hex, uint16_t& shown, uint16_t value,
                         const BitNameRecord* names, bool live, bool all);

class PageWordTables : public PageBoundControl {
 public:
  // set: the name set now (mode index or class; any value, bounded here).
  PageWordTables(TPageFrame* frame, std::function<std::size_t()> set, const wchar_t* hyphens = L"----");
  struct Word {
    PageBitTable bits;
    std::size_t dash;  // the "-----" set: the table's own set count
    TPanel* hex;
    std::function<bool(const TPageFrame&, uint16_t&)> read;  // false: no value this tick
    PageWatchField watched{};                                // a polled live word (size 0: none)
    uint16_t shown = 0;
  };
  // A word whose name sets are `count` sets with a "-----" set behind them
  // (sets holds count + 1); a polled live word names its field (its value
  // goes into the frame's line's live block as it is drawn).
  void AddDashedWord(TImage* image, TPanel* hex, const BitNameRecord* const* sets, std::size_t count,
                     std::function<bool(const TPageFrame&, uint16_t&)> read, PageWatchField watched = {});
  // A word of `count` name sets and nothing behind them: a set outside
  // draws every row grey.
  void AddWord(TImage* image, TPanel* hex, const BitNameRecord* const* sets, std::size_t count,
               std::function<bool(const TPageFrame&, uint16_t&)> read);

  void Load() override;
  void Refresh(const PageRefreshGate& gate) override;
  void Watched(std::vector<PageWatchField>& fields) const override;
  // The next refresh draws every table (names of a new set).
  void Redraw() { redraw_ = true; }
  // Every table drawn inactive with 0 (view 1, or before the first reply).
  void DrawIdle();

  const std::vector<Word>& Words() const { return words_; }
  // The 16 names word i was last drawn with (the "-----" set for a set
  // outside its table).
  const BitNameRecord* NamesShown(std::size_t i) const;
  std::size_t SetShown() const { return setShown_; }
  bool Online() const { return online_; }
  uint32_t Draws = 0;  // bit tables drawn (tests)

 private:
  void DrawWord(Word& w, uint16_t value, bool live);
  void DrawWord(Word& w, uint16_t value, bool live, std::size_t set);
  TPageFrame* frame_;
  std::function<std::size_t()> set_;
  const wchar_t* hyphens_;
  std::vector<Word> words_;
  std::size_t setShown_ = 0;
  bool redraw_ = true;
  bool online_ = false;
};
