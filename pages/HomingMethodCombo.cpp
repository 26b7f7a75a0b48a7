/*
 * Ties a combo box to a one- or two-byte signed field in the frame's image, translating between
 * list positions and method numbers in both directions. A pick runs through SetMethod into the
 * image and then to SendIfLive. Load, Refresh and Texts go the other way and select the item from
 * the image, which stays the one place the method is kept.
 */
#include "pages/HomingMethodCombo.h"

#include <cstring>

#include "core/Settings.h"
#include "core/forms/ParamDisplay.h"

namespace {

int16_t SignedOf(const void* bytes, uint8_t size) {
  if (size == 1) {
    // Going through int8_t keeps the sign when the byte is widened: 0xFF becomes -1, not 255.
    int8_t b;
    std::memcpy(&b, bytes, 1);
    return b;
  }
  int16_t v;
  std::memcpy(&v, bytes, 2);
  return v;
}

}  // namespace

PageHomingCombo::PageHomingCombo(TPageFrame* frame, TComboBox* combo, TControl* caption, uint32_t offset, uint8_t size,
                                 const CiaHomingList& list)
    : Combo(combo), frame_(frame), caption_(caption), offset_(offset), size_(size == 1 ? 1 : 2), list_(list) {
  Combo->OnChange = [this](TObject*) {
    // Only the user's pick: the page's own filling and showing write nothing.
    if (!frame_->Ready() || Combo->ItemIndex < 0) return;
    SetMethod(CiaHomingMethodOf(list_, Combo->ItemIndex));
    frame_->SendIfLive(offset_);
  };
}

int16_t PageHomingCombo::Method() const { return SignedOf(frame_->Image() + offset_, size_); }

void PageHomingCombo::SetMethod(int16_t method) {
  if (size_ == 1) {
    const auto b = static_cast<int8_t>(method);
    std::memcpy(frame_->Image() + offset_, &b, 1);
  } else {
    std::memcpy(frame_->Image() + offset_, &method, 2);
  }
}

void PageHomingCombo::Load() { Combo->ItemIndex = CiaHomingItemOf(list_, Method()); }

void PageHomingCombo::Refresh(const PageRefreshGate& gate) {
  if (!gate.params || frame_->ViewIndex != 0) return;
  const void* rb = frame_->ReadBack(frame_->Image() + offset_);
  if (!rb) return;
  const int16_t fresh = SignedOf(rb, size_);
  // An unchanged value ends here, so the selection is touched just when the reported method
  // differs from the image.
  if (fresh == Method()) return;
  // Kept in image 0 as the drive reports it; showing it runs no handler.
  SetMethod(fresh);
  Load();
}

void PageHomingCombo::Texts() {
  if (caption_) ShowParamLabel(frame_->Image() + offset_, caption_, frame_->ViewIndex);
  Combo->Items->Clear();
  for (unsigned i = 0; i < CiaHomingItemCount(list_); ++i)
    Combo->Items->Add(CiaHomingItemName(list_, static_cast<int>(i), UiLang()));
  // Clearing the items loses the selection, so it is taken from the image again.
  Load();
}

void PageHomingCombo::ApplyRights(uint16_t rights) {
  ApplyEditRightsPair(frame_->Image() + offset_, Combo, caption_, rights);
}
