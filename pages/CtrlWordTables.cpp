#include "pages/CtrlWordTables.h"

#include <cstring>

PageWordTables::PageWordTables(TPageFrame* frame, std::function<std::size_t()> set, const wchar_t* hyphens)
    : frame_(frame), set_(std::move(set)), hyphens_(hyphens) {}

void PageWordTables::AddDashedWord(TImage* image, TPanel* hex, const BitNameRecord* const* sets, std::size_t count,
                                   std::function<bool(const TPageFrame&, uint16_t&)> read, PageWatchField watched) {
  words_.push_back(Word{PageBitTable(image, sets, count + 1), count, hex, std::move(read), watched});
}

void PageWordTables::AddWord(TImage* image, TPanel* hex, const BitNameRecord* const* sets, std::size_t count,
                             std::function<bool(const TPageFrame&, uint16_t&)> read) {
  // No "-----" set behind: a set outside draws every row grey.
  words_.push_back(Word{PageBitTable(image, sets, count), count, hex, std::move(read)});
}

void PageWordTables::DrawWord(Word& w, uint16_t value, bool live) { DrawWord(w, value, live, set_ ? set_() : 0); }

void PageWordTables::DrawWord(Word& w, uint16_t value, bool live, std::size_t set) {
  // A set outside the table draws the "-----" set behind the table's own.
  setShown_ = set;
  w.bits.Draw(value, set < w.dash ? set : w.dash, live);
  ++Draws;
}

const BitNameRecord* PageWordTables::NamesShown(std::size_t i) const {
  if (i >= words_.size()) return nullptr;
  const Word& w = words_[i];
  return w.bits.Names(setShown_ < w.dash ? setShown_ : w.dash);
}

void PageWordTables::DrawIdle() {
  for (Word& w : words_) {
    DrawWord(w, 0, false);
    if (w.hex) w.hex->Caption = hyphens_;
  }
}

void PageWordTables::Load() {
  redraw_ = true;
  // Until the first refresh with the link up the tables show no value. A
  // page loaded again while the words arrive (a new language, data taken
  // in) keeps showing them until the next refresh draws them anew, rather
  // than blanking them for a tick and drawing every row twice.
  if (!online_) DrawIdle();
}

void PageWordTables::Refresh(const PageRefreshGate& gate) {
  if (frame_->ViewIndex != 0) return;
  if (!gate.linkNormal) {
    if (online_) DrawIdle();
    online_ = false;
    return;
  }
  // The set is worked out once a tick (the mode or class under the image
  // lock), not once for each word drawn.
  const std::size_t set = set_ ? set_() : 0;
  const bool all = redraw_ || !online_ || set != setShown_;
  for (Word& w : words_) {
    uint16_t v = w.shown;
    const bool have = w.read && w.read(*frame_, v);
    if (!have && !all) continue;
    if (!have) v = w.shown;
    if (v == w.shown && !all) continue;
    w.shown = v;
    if (w.watched.size) std::memcpy(frame_->OwnLine().liveBytes() + w.watched.offset, &v, 2);
    DrawWord(w, v, true, set);
    if (w.hex) w.hex->Caption = PageHexWord(v);
  }
  redraw_ = false;
  online_ = true;
}

void PageWordTables::Watched(std::vector<PageWatchField>& fields) const {
  for (const Word& w : words_)
    if (w.watched.size) fields.push_back(w.watched);
}

bool PageShowChangedWord(BitTableImage& table, TPanel* hex, uint16_t& shown, uint16_t value,
                         const BitNameRecord* names, bool live, bool all) {
  if (value == shown && !all) return false;
  shown = value;
  table.Draw(value, names, true, live);
  if (hex) hex->Caption = PageHexWord(value);
  return true;
}

TPageControl* NewWordTabs(TComponent* owner, TWinControl* parent) {
  auto* tabs = new TPageControl(owner);
  tabs->Parent = parent;
  tabs->Font->Name = L"Arial";
  tabs->Font->Height = -11;
  tabs->Font->Style = TFontStyles();
  tabs->Font->Color = clWindowText;
  return tabs;
}
