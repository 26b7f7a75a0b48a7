/*
 * Ties combo boxes, check boxes, bit tables and a save gauge to a page frame's image. A user's
 * change passes through UserChanged(), which merges the control's bits into the word in the image,
 * redraws the flag panels on that word, runs the page's follow-up and sends the field. Refresh()
 * goes the other way, taking the control's bits from the drive's read-back into the image and then
 * into the control. The save gauge feeds the drive's save flag to a window-free state machine,
 * which decides when progress is asked for and when a save is given up.
 */
#include "pages/PageWidgets.h"

#include <bit>
#include <mutex>

#include "core/ByteOrder.h"
#include "core/Globvar.h"
#include "core/LinkRecords.h"
#include "core/forms/ParamDisplay.h"
#include "links/msg/LinkMessage.h"

// ---- bounded texts ------------------------------------------------------------------

const wchar_t* PageTableText(const LangText4* table, std::size_t count, std::size_t index) {
  // The index is unsigned, so a negative code converted to it becomes huge and also ends here.
  if (!table || index >= count) return kPageNoValue;
  return Tx(table[index]);
}

// ---- value <-> item maps ------------------------------------------------------------

int PageValueMap::ItemOf(uint16_t value) const {
  // The first match wins, so a value listed twice shows its lower item.
  for (std::size_t i = 0; i < values_.size(); ++i)
    if (values_[i] == value) return static_cast<int>(i);
  return fallback_;
}

bool PageValueMap::ValueOf(int item, uint16_t& value) const {
  // The sign is tested before the cast: -1, a combo with no selection, would otherwise become a
  // huge index. On false the caller's value is left untouched.
  if (item < 0 || static_cast<std::size_t>(item) >= values_.size()) return false;
  value = values_[static_cast<std::size_t>(item)];
  return true;
}

// ---- bits of a word -----------------------------------------------------------------

PageBitsControl::PageBitsControl(TPageFrame* frame, uint32_t offset, uint16_t mask, TPanel* flag, uint8_t size)
    : frame_(frame),
      offset_(offset),
      size_(size == 1 ? 1 : 2),
      mask_(size == 1 ? static_cast<uint16_t>(mask & 0xFF) : mask),
      shift_(mask_ ? static_cast<unsigned>(std::countr_zero(static_cast<unsigned>(mask_))) : 0),
      flag_(flag) {}

uint16_t PageBitsControl::Word() const {
  if (size_ == 2) return frame_->ImageU16(offset_);
  const uint8_t* img = frame_->Image();
  // A byte field with no image, or past the image's end, reads as 0.
  return img && offset_ < frame_->OwnLine().imageSize ? img[offset_] : 0;
}

void PageBitsControl::SetWord(uint16_t word) {
  if (size_ == 2) {
    frame_->SetImageU16(offset_, word);
    return;
  }
  uint8_t* img = frame_->Image();
  if (img && offset_ < frame_->OwnLine().imageSize) img[offset_] = static_cast<uint8_t>(word);
}

// With mask 0x0006 the shift is 1, so the word 0x0005 gives (5 & 6) >> 1 = 2.
uint16_t PageBitsControl::Bits() const { return static_cast<uint16_t>((Word() & mask_) >> shift_); }

void PageBitsControl::ShowFlag() {
  if (flag_) flag_->Caption = PageHexWord(Word());
}

void PageBitsControl::Reload() {
  PageUnit* unit = frame_->Unit();
  // The old ready state is put back instead of a plain 1, so a reload made while the page is still
  // loading does not declare it ready early.
  const uint8_t ready = unit ? unit->PageReady : 1;
  if (unit) unit->PageReady = 0;
  Load();
  if (unit) unit->PageReady = ready;
}

void PageBitsControl::UserChanged(uint16_t bits) {
  // A change the page makes itself (load, texts, refresh) is not the user's.
  if (!frame_->Ready()) return;
  // Tested before SetWord(), so the image still holds the old bits for NotSent() to show again.
  if (frame_->ViewIndex == 0 && LinkUsable && !LinkUsable()) {
    // Nothing would reach the drive: the control keeps the drive's state.
    NotSent();
    return;
  }
  const uint16_t word = Word();
  // Word 0x0009 with mask 0x0006 and bits 2 gives 0x0009 | 0x0004 = 0x000D. The second mask cuts
  // bits too wide for the field, so they cannot spill into a neighbour's.
  const uint16_t next = static_cast<uint16_t>((word & ~mask_) | ((bits << shift_) & mask_));
  SetWord(next);
  ShowWordFlags();
  // Runs after the image has the new word and before the send, so the follow-up already reads the
  // user's choice.
  if (OnUserChange) OnUserChange();
  // The whole field goes out, its other bits as the image holds them.
  frame_->SendIfLive(offset_);
  frame_->RedrawLive();
}

void PageBitsControl::Refresh(const PageRefreshGate& gate) {
  if (!gate.params || frame_->ViewIndex != 0) return;
  uint16_t rb = 0;
  if (size_ == 2) {
    if (!frame_->ReadBackU16(offset_, rb)) return;
  } else {
    if (offset_ >= frame_->OwnLine().imageSize) return;
    // Read-back is looked up by the field's address in image 0, whichever size it has; null leaves
    // the control as it is.
    const void* cell = frame_->ReadBack(frame_->OwnLine().image(0) + offset_);
    if (!cell) return;
    rb = *static_cast<const uint8_t*>(cell);
  }
  const uint16_t word = Word();
  // Only the bits this control edits follow the drive.
  const uint16_t next = static_cast<uint16_t>((word & ~mask_) | (rb & mask_));
  // Compared after masking: a change in another control's bits does not reload this one.
  if (next == word) return;
  SetWord(next);
  Load();
  ShowWordFlags();
}

void PageBitsControl::ShowWordFlags() {
  // Every control on this word shows the new word.
  for (const auto& c : frame_->Controls())
    if (auto* b = dynamic_cast<PageBitsControl*>(c.get()); b && b->offset_ == offset_) b->ShowFlag();
  ShowFlag();
}

void PageBitsControl::Watched(std::vector<PageWatchField>& fields) const { fields.push_back(PageImg(offset_, size_)); }

PageBitsCombo::PageBitsCombo(TPageFrame* frame, TComboBox* combo, uint32_t offset, uint16_t mask, PageComboItems items,
                             const PageValueMap* map, TPanel* flag, TControl* caption, uint8_t size)
    : PageBitsControl(frame, offset, mask, flag, size),
      Combo(combo),
      items_(std::move(items)),
      map_(map),
      caption_(caption) {
  Combo->OnChange = [this](TObject*) {
    const int item = Combo->ItemIndex;
    uint16_t v = 0;
    if (map_) {
      if (!map_->ValueOf(item, v)) return;
    } else {
      // Without a selection there is no value to write, so the field stays as it was.
      if (item < 0) return;
      v = static_cast<uint16_t>(item);
    }
    UserChanged(v);
  };
}

void PageBitsCombo::Load() {
  ShowFlag();
  const uint16_t bits = Bits();
  if (map_) {
    Combo->ItemIndex = map_->ItemOf(bits);
  } else {
    // A value past the list selects nothing: with three items, bits 3 give -1 and the field keeps
    // its 3.
    Combo->ItemIndex = bits < Combo->Items->GetCount() ? static_cast<int>(bits) : -1;
  }
}

void PageBitsCombo::Texts() {
  if (items_.empty()) return;
  Combo->Items->Clear();
  // A null entry still adds a line, which keeps the later items at their own indexes.
  for (const LangText4* t : items_) Combo->Items->Add(t ? Tx(*t) : kPageNoValue);
  // Clearing the list loses the selection, so it is taken again from the image.
  Load();
}

void PageBitsCombo::ApplyRights(uint16_t rights) {
  // The rights of the field in the frame's own line's image 0.
  if (frame_->ViewIndex == 0) ApplyEditRightsPair(frame_->OwnLine().image(0) + offset_, Combo, caption_, rights);
}

const LangText4 kTxtPageNotSent = {{L"Non inviato", L"Not sent", L"Non envoyé", L"未发送"}};

PageBitCheck::PageBitCheck(TPageFrame* frame, TCheckBox* check, uint32_t offset, unsigned bit, TPanel* flag,
                           const LangText4* caption, TControl* onOff)
    : PageBitsControl(frame, offset, static_cast<uint16_t>(1u << (bit & 15)), flag),
      Check(check),
      OnOff(onOff),
      caption_(caption) {
  Check->OnClick = [this](TObject*) {
    if (!frame_->Ready()) return;
    if (!Check->GetEnabled()) {
      // The click is undone by showing the image's bit again; nothing is written or sent.
      Reload();
      return;
    }
    const bool on = OnOff ? ReadOnOffState(Check, OnOff) : Check->Checked;
    UserChanged(on ? 1 : 0);
  };
}

void PageBitCheck::Load() {
  ShowFlag();
  if (OnOff)
    ShowOnOffState(Check, OnOff, Bits() != 0);
  else
    Check->Checked = Bits() != 0;
}

void PageBitCheck::NotSent() {
  Reload();
  // Set after Reload(), which writes the bit's state to the same panel and would cover this text.
  if (OnOff) OnOff->Caption = Tx(kTxtPageNotSent);
}

void PageBitCheck::Texts() {
  if (caption_) Check->Caption = Tx(*caption_);
}

void PageBitCheck::ApplyRights(uint16_t rights) {
  if (frame_->ViewIndex == 0) ApplyEditRightsEdit(frame_->OwnLine().image(0) + offset_, Check, rights);
}

// ---- bit tables ---------------------------------------------------------------------

void PageBitTable::Draw(uint16_t value, std::size_t set, bool live) {
  if (!Image) return;
  // A page may point Image at another control; a new table then forgets which rows were drawn on
  // the old one.
  if (table_.Image() != Image) table_ = BitTableImage(Image);
  table_.Draw(value, Names(set), live, true);
}

// ---- save progress ------------------------------------------------------------------

void PageSaveProgress::Requested(uint32_t now) {
  // Only arms the wait for the flag to rise. The save itself counts as started when Step() sees
  // that rise.
  requestTick_ = now;
  waitRise_ = true;
  ended_ = End::None;
}

// Follows the flag's edges from one refresh to the next, so it must be called with the link up at
// every refresh. For a flag up from 1000 to 1500 ms, block 1 is asked for from 1101 and, after the
// fall, while less than 200 ms have passed since the last refresh that saw the flag up.
bool PageSaveProgress::Step(uint32_t now, bool flag, bool blockQueued) {
  restarted_ = false;
  // A save given up as stuck stays so until the flag falls; the next rise then starts afresh.
  if (!flag) stuck_ = false;
  if (flag && !prevFlag_ && !stuck_) {
    total_ = done_ = 0;
    restarted_ = true;
    started_ = true;
    startTick_ = now;
    waitRise_ = false;
    ended_ = End::None;
  }
  prevFlag_ = flag;
  // Unsigned subtraction survives the tick counter's wrap: a request at 0xFFFFFFF0 and now at 5
  // are 21 ms apart.
  if (waitRise_ && !flag && static_cast<uint32_t>(now - requestTick_) > kRiseMs) {
    waitRise_ = false;
    ended_ = End::NeverStarted;
    return false;
  }
  if (!started_ || stuck_) return false;
  // Nothing is asked for in the first 100 ms of a save.
  if (static_cast<uint32_t>(now - startTick_) <= kQuietMs) return false;
  // The tail lets the last progress values be fetched after the flag has fallen.
  const bool busy = flag || static_cast<uint32_t>(now - lastBusyTick_) < kTailMs;
  if (!busy) {
    started_ = false;
    return false;
  }
  if (flag) {
    lastBusyTick_ = now;
    if (static_cast<uint32_t>(now - startTick_) > kFallMs) {
      stuck_ = true;
      ended_ = End::NeverEnded;
      return false;
    }
  }
  return !blockQueued;
}

bool PageSaveProgress::Reply(uint16_t total, uint16_t done) {
  if (done == done_ && total == total_) return false;
  done_ = done;
  total_ = total;
  return true;
}

const LangText4 PageSaveGauge::kTxtNeverStarted = {
    {L"Il drive non ha avviato il salvataggio", L"The drive did not start saving",
     L"Le variateur n'a pas commencé l'enregistrement", L"驱动器未开始保存"}};
const LangText4 PageSaveGauge::kTxtNeverEnded = {
    {L"Il salvataggio del drive non è terminato", L"The drive's save did not end",
     L"L'enregistrement du variateur ne s'est pas terminé", L"驱动器保存未结束"}};

void PageSaveGauge::Draw() {
  GaugeRecord g{Image, clNavy, Progress.Total(), Progress.Done(), 8};
  if (Image) DrawGaugeImage(g);
}

void PageSaveGauge::Reset() {
  // The fresh state also forgets the previous flag, so a flag already up at the next refresh
  // counts as a rise and the gauge follows that save from there.
  Progress = PageSaveProgress{};
  asked_ = false;
  if (Message) Message->Caption = L"";
  Draw();
}

void PageSaveGauge::Requested(uint32_t now) {
  Progress.Requested(now);
  if (Message) Message->Caption = L"";
}

void PageSaveGauge::Refresh(TPageFrame& page, uint32_t now, bool flag) {
  // Kept from before the step, so that the message below is written once, when the outcome
  // changes.
  const PageSaveProgress::End before = Progress.Ended();
  // The queue is asked (under its lock) only when the step would ask for
  // block 1: an idle page's tick does not look at the queue.
  const bool ask = Progress.Step(now, flag, false) && !source_.queued(CMD_REQ_BLOCK);
  uint32_t from = 0;
  if (Progress.AsksFrom(from)) page.StepDueAt(from);
  if (Progress.Restarted()) {
    if (Message) Message->Caption = L"";
    // The step has just zeroed both values, so this draws the empty gauge.
    Draw();
  }
  if (ask) {
    source_.request(1);
    asked_ = true;
  }
  // Only the reply to the gauge's own request is its: a block-1 reply
  // another window asked for (the progress of a data send) is left to it.
  if (asked_ && LinkFlagTest(1, LF1_BLOCK1)) {
    LinkFlagClear(1, LF1_BLOCK1);
    asked_ = false;
    uint8_t b[4];
    source_.result(b);
    // Total comes first, then the position: bytes 64 00 32 00 (hex) give 100 and 50, half a gauge.
    if (Progress.Reply(byteorder::Le16(b), byteorder::Le16(b + 2))) Draw();
  }
  const PageSaveProgress::End end = Progress.Ended();
  if (end != before && end != PageSaveProgress::End::None && Message)
    Message->Caption = Tx(end == PageSaveProgress::End::NeverStarted ? kTxtNeverStarted : kTxtNeverEnded);
}
