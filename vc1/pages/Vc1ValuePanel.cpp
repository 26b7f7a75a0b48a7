/*
 * Keeps a panel in step with a measured value. Load draws what the shown place holds; Refresh
 * takes the polled value from the read-back snapshot, stores it in the shown place and redraws.
 * last_ and drawn_ remember the drawn number, so an unchanged value causes neither a store nor a
 * redraw.
 */
#include "vc1/pages/Vc1ValuePanel.h"

#include <cstring>
#include <mutex>

Vc1ValuePanel::Vc1ValuePanel(TPageFrame* frame, TPanel* panel, void* shown, uint8_t size, Offline offline)
    : Panel(panel), frame_(frame), shown_(shown), size_(size), high_(nullptr), low_(nullptr), offline_(offline) {}

Vc1ValuePanel::Vc1ValuePanel(TPageFrame* frame, TPanel* panel, void* shown, const void* high, const void* low,
                             Offline offline)
    : Panel(panel), frame_(frame), shown_(shown), size_(4), high_(high), low_(low), offline_(offline) {}

int32_t Vc1ValuePanel::ShownValue() const {
  std::lock_guard<std::mutex> g(frame_->OwnLine().lock());
  if (size_ == 2) {
    int16_t v;
    std::memcpy(&v, shown_, 2);
    return v;
  }
  int32_t v;
  std::memcpy(&v, shown_, 4);
  return v;
}

void Vc1ValuePanel::Draw(int32_t value) {
  Panel->Caption = UnicodeString(std::to_wstring(value).c_str());
  last_ = value;
  drawn_ = true;
  ++Draws;
}

void Vc1ValuePanel::Load() {
  if (frame_->ViewIndex != 0 && offline_ == Offline::Hyphens) {
    Panel->Caption = kPageNoValue;
    drawn_ = false;
    return;
  }
  Draw(ShownValue());
}

void Vc1ValuePanel::Refresh(const PageRefreshGate& gate) {
  if (frame_->ViewIndex != 0 || !gate.linkNormal) return;
  int32_t value;
  if (high_) {
    const void* hi = frame_->ReadBack(high_);
    const void* lo = frame_->ReadBack(low_);
    // Both halves are needed: one register alone cannot give the joined value.
    if (!hi || !lo) return;
    uint16_t h, l;
    std::memcpy(&h, hi, 2);
    std::memcpy(&l, lo, 2);
    // Joining unsigned halves keeps the low one from spreading its sign: 0xFFFF and 0xFFFE give
    // 0xFFFFFFFE, which is -2.
    value = static_cast<int32_t>((static_cast<uint32_t>(h) << 16) | l);
  } else {
    const void* rb = frame_->ReadBack(shown_);
    if (!rb) return;
    if (size_ == 2) {
      int16_t v;
      std::memcpy(&v, rb, 2);
      value = v;
    } else {
      std::memcpy(&value, rb, 4);
    }
  }
  if (drawn_ && value == last_) return;
  {
    // The lock covers just the store and is released before the panel is drawn.
    std::lock_guard<std::mutex> g(frame_->OwnLine().lock());
    if (size_ == 2) {
      const auto v16 = static_cast<int16_t>(value);
      std::memcpy(shown_, &v16, 2);
    } else {
      std::memcpy(shown_, &value, 4);
    }
  }
  Draw(value);
}
