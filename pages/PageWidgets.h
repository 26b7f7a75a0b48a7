// Controls the fieldbus pages of every line share, built on the page
// pattern (pages/PagePattern.h); all run on the user-interface thread:
//
//   - PageTableText: the text of a code, count or index the drive reports,
//     "-----" for one outside its table (never an index past the end);
//   - PageValueMap: field value <-> combo item, with the item shown for a
//     value the map does not list;
//   - PageBitsCombo / PageBitCheck: a combo box or check box on some bits of
//     a 16-bit word of the frame's view: a user's change replaces only
//     those bits, shows the word in its flag panel ("0005h") and, in view
//     0, sends the whole field (one CMD_WRITE_VAR); a change the page makes
//     (PageLoad, PageTexts, the refresh) writes nothing. The refresh takes
//     only their bits from the drive, and only while the gate allows
//     parameters (not during the hold after a write of the page);
//   - PageBitTable: a 16-row bit table whose names depend on a mode or an
//     operating class; rows a set leaves undefined (reserved) and a set
//     index outside the table draw grey;
//   - PageSaveProgress / PageSaveGauge: the progress of the drive's save of
//     its data, followed through the save flag it reports: CMD_REQ_BLOCK 1
//     only when none is queued, none in the first 100 ms, and until 200 ms
//     after the flag fell; a flag that never rises after the user's save,
//     or never falls, ends the gauge with a message. The gauge takes only
//     the block-1 replies it asked for (a data-send window open over the
//     page waits for its own).
//
// Adding one to a page (in CreateEditors or the constructor):
//
//   auto* c = AddControl(std::make_unique<PageBitsCombo>(this, ComboBox_mode, kSettingFlags.offset,
//                                                       0x0006, PageComboItems{&kTxtOff, &kTxtOn}, nullptr,
//                                                       Panel_flags));
//   c->OnUserChange = [this] { ShowTabs(); };
//
// and the unit loads, names, refreshes and rights it like an editor.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "core/Messaggi.h"
#include "core/forms/Graph_draw.h"
#include "pages/PageBlocks.h"
#include "pages/PagePattern.h"

// ---- bounded texts ------------------------------------------------------------------

const wchar_t* PageTableText(const LangText4* table, std::size_t count, std::size_t index);
template <std::size_t N>
const wchar_t* PageTableText(const LangText4 (&table)[N], std::size_t index) {
  return PageTableText(table, N, index);
}

// ---- value <-> item maps ------------------------------------------------------------

class PageValueMap {
 public:
  PageValueMap(std::initializer_list<uint16_t> values, int fallbackItem) : values_(values), fallback_(fallbackItem) {}
  // The item of a value; the fallback item for a value not listed.
  int ItemOf(uint16_t value) const;
  // The value of an item; false for an item outside the map.
  bool ValueOf(int item, uint16_t& value) const;
  std::size_t Count() const { return values_.size(); }

 private:
  std::vector<uint16_t> values_;
  int fallback_;
};

// ---- bits of a word -----------------------------------------------------------------

using PageComboItems = std::vector<const LangText4*>;

// The shared part of the two bit controls. The field is a 16-bit word, or
// one byte (size 1: the mask's high byte is dropped).
class PageBitsControl : public PageBoundControl {
 public:
  PageBitsControl(TPageFrame* frame, uint32_t offset, uint16_t mask, TPanel* flag, uint8_t size = 2);
  // The whole field of the frame's view, and the control's bits of it,
  // shifted down.
  uint16_t Word() const;
  uint16_t Bits() const;
  uint32_t Offset() const { return offset_; }
  uint16_t Mask() const { return mask_; }
  void Refresh(const PageRefreshGate& gate) override;
  void Watched(std::vector<PageWatchField>& fields) const override;
  // Page follow-ups after a user's change (active tab, visibility).
  std::function<void()> OnUserChange;
  // Null: a user's change in view 0 is kept whether the link takes it or
  // not. Otherwise a change while it answers false is not sent: the
  // control goes back to the bits the image holds and says so
  // (NotSent()).
  bool (*LinkUsable)() = nullptr;

 protected:
  // A user's change to `bits` (shifted down): replace, show, send.
  void UserChanged(uint16_t bits);
  void ShowFlag();
  // The flag panels of every bit control of the frame on this word.
  void ShowWordFlags();
  // The change could not go out: show the image's bits again.
  virtual void NotSent() { Reload(); }
  // Load() without running the change handlers.
  void Reload();
  void SetWord(uint16_t word);
  TPageFrame* const frame_;
  const uint32_t offset_;
  const uint8_t size_;
  const uint16_t mask_;
  const unsigned shift_;
  TPanel* const flag_;
};

class PageBitsCombo : public PageBitsControl {
 public:
  // items: the combo's texts (refilled by PageTexts); map: item <-> bits
  // value (null: the item index is the value; a value past the items shows
  // none and stays in the field); flag: panel showing the word.
  PageBitsCombo(TPageFrame* frame, TComboBox* combo, uint32_t offset, uint16_t mask, PageComboItems items,
                const PageValueMap* map = nullptr, TPanel* flag = nullptr, TControl* caption = nullptr,
                uint8_t size = 2);
  TComboBox* const Combo;
  void Load() override;
  void Texts() override;
  void ApplyRights(uint16_t rights) override;

 private:
  PageComboItems items_;
  const PageValueMap* map_;
  TControl* caption_;
};

// A click on a disabled box changes nothing. With an on/off panel the box
// shows its state there ("On" red, "Off" grey; "not sent" for a click the
// link could not take).
class PageBitCheck : public PageBitsControl {
 public:
  PageBitCheck(TPageFrame* frame, TCheckBox* check, uint32_t offset, unsigned bit, TPanel* flag = nullptr,
               const LangText4* caption = nullptr, TControl* onOff = nullptr);
  TCheckBox* const Check;
  TControl* const OnOff;
  void Load() override;
  void Texts() override;
  void ApplyRights(uint16_t rights) override;

 protected:
  void NotSent() override;

 private:
  const LangText4* caption_;
};

// "Non inviato" / "Not sent".
extern const LangText4 kTxtPageNotSent;

// ---- bit tables ---------------------------------------------------------------------

class PageBitTable {
 public:
  // sets: one table of 16 BitNameRecord rows per mode or class.
  PageBitTable(TImage* image, const BitNameRecord* const* sets, std::size_t count)
      : Image(image), sets_(sets), count_(count) {}
  TImage* Image;
  // The names of a set; null (every row grey) outside the table.
  const BitNameRecord* Names(std::size_t set) const { return set < count_ && sets_ ? sets_[set] : nullptr; }
  // live: the value is the drive's (else drawn inactive). Only the rows
  // that look different from the last drawing are drawn and shown again.
  void Draw(uint16_t value, std::size_t set, bool live);
  // What was drawn and where (rows drawn so far, 16 for a whole table).
  const BitTableImage& Table() const { return table_; }

 private:
  const BitNameRecord* const* sets_;
  std::size_t count_;
  BitTableImage table_;
};

// ---- save progress ------------------------------------------------------------------

// Window-free: what the gauge does on each refresh with the link up.
class PageSaveProgress {
 public:
  static constexpr uint32_t kQuietMs = 100;    // nothing asked for after the flag rose
  static constexpr uint32_t kTailMs = 200;     // still asked for after it fell
  static constexpr uint32_t kRiseMs = 3000;    // the user's save must raise the flag within
  static constexpr uint32_t kFallMs = 120000;  // a save longer than this is taken as stuck
  enum class End : uint8_t { None, NeverStarted, NeverEnded };

  // The page wrote the save command (the user's click).
  void Requested(uint32_t now);
  // One refresh: the flag as the drive reports it and whether a
  // CMD_REQ_BLOCK is queued; true when block 1 is to be asked for now.
  bool Step(uint32_t now, bool flag, bool blockQueued);
  // A block-1 reply (full scale, current value); true when it changed the
  // gauge (to be redrawn).
  bool Reply(uint16_t total, uint16_t done);
  // True when the flag rose now (the gauge starts empty).
  bool Restarted() const { return restarted_; }
  // While a save runs: true, with the time from which block 1 is asked for
  // at every refresh (after the quiet start).
  bool AsksFrom(uint32_t& tick) const {
    tick = startTick_ + kQuietMs + 1;
    return started_ && !stuck_;
  }
  End Ended() const { return ended_; }
  uint32_t Total() const { return total_; }
  uint32_t Done() const { return done_; }

 private:
  bool prevFlag_ = false;
  bool started_ = false;
  bool waitRise_ = false;
  bool stuck_ = false;
  bool restarted_ = false;
  uint32_t requestTick_ = 0;
  uint32_t startTick_ = 0;
  uint32_t lastBusyTick_ = 0;
  uint32_t total_ = 0;
  uint32_t done_ = 0;
  End ended_ = End::None;
};

// Where a line's gauge asks for block 1 and reads its reply (maximum,
// position: two little-endian 16-bit values), under the line's lock, and
// whether a block request is queued on the line's link.
struct PageSaveBlockSource {
  void (*request)(uint8_t code);
  void (*result)(uint8_t out[4]);
  bool (*queued)(uint8_t command);
};

// The gauge on a page: draws into its image with DrawGaugeImage, asks for
// block 1 through the line's source, shows the message of a save that went wrong in
// its message panel.
class PageSaveGauge {
 public:
  PageSaveGauge(TImage* image, TPanel* message, const PageSaveBlockSource& source)
      : Image(image), Message(message), source_(source) {}
  TImage* Image;
  TPanel* Message;
  PageSaveProgress Progress;
  // Empty gauge (PageLoad of view 0).
  void Reset();
  // The user's save was sent.
  void Requested(uint32_t now);
  // Each refresh of the page with the link up, with the save flag the
  // drive reports. While the save runs, each refresh is a step of the
  // page's tick that must keep its time (block 1 asked for at every one).
  void Refresh(TPageFrame& page, uint32_t now, bool flag);
  static const LangText4 kTxtNeverStarted;
  static const LangText4 kTxtNeverEnded;

 private:
  void Draw();
  const PageSaveBlockSource& source_;
  bool asked_ = false;  // block 1 asked for, its reply not yet taken
};
