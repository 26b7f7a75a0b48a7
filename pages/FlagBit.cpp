/*
 * Keeps check boxes, combos and hexadecimal panels in step with flag fields in the page's image,
 * which holds the only copy of the value. A user's change runs from the control's handler through
 * UserSet into the image, then to the other controls on that field, the page's follow-up and the
 * send. Refresh runs the other way, from the drive's read-back into the image and the controls,
 * and sends nothing. The free functions at the end do the same for a check box that a page handles
 * itself.
 */
#include "pages/FlagBit.h"

#include <cstdio>
#include <cstring>

#include "core/Utx.h"
#include "core/forms/ParamDisplay.h"

PageFlagBit::PageFlagBit(TPageFrame* frame, const Config& config, TComboBox* combo, TCheckBox* check, TControl* onOff,
                       TPanel* flag, TControl* caption)
    : Combo(combo), Check(check), frame_(frame), config_(config), onOff_(onOff), flag_(flag), caption_(caption) {
  if (Combo) {
    Combo->OnChange = [this](TObject*) {
      // Index -1 means that no item is selected, so there is no state to store.
      if (!frame_->Ready() || Combo->ItemIndex < 0) return;
      UserSet(Combo->ItemIndex == 1);
    };
  }
  if (Check) {
    Check->OnClick = [this](TObject*) {
      if (!frame_->Ready()) return;
      // A click on a disabled box changes nothing in the image; the reload puts the box back to
      // the stored state.
      if (!Check->GetEnabled()) {
        ReloadAll();
        return;
      }
      UserSet(onOff_ ? ReadOnOffState(Check, onOff_) : Check->Checked);
    };
  }
}

// Just two widths exist: 4 or more digits give four, anything less gives two.
UnicodeString PageFlagBit::HexText(uint16_t value, int digits) { return HexCaption(value, digits >= 4 ? 4 : 2); }

PageFlagBit::Config PageFlagBit::BitOf(const DictImageField& field, unsigned bit, int hexDigits) {
  Config s;
  s.offset = field.offset;
  s.size = static_cast<uint8_t>(field.size);
  s.bit = bit;
  s.hexDigits = hexDigits;
  return s;
}

// memcpy reads the two-byte field without requiring its offset to be aligned.
uint16_t PageFlagBit::Value() const {
  const uint8_t* img = frame_->Image();
  if (!img) return 0;
  if (config_.size == 1) return img[config_.offset];
  uint16_t v;
  std::memcpy(&v, img + config_.offset, 2);
  return v;
}

// With the value 0Ah, bit 3 is on (0Ah >> 3 = 1) and bit 2 is off (0Ah >> 2 = 2, whose lowest bit
// is 0).
bool PageFlagBit::On() const {
  if (config_.wholeValue) return Value() != 0;
  return ((Value() >> config_.bit) & 1u) != 0;
}

void PageFlagBit::Store(uint16_t value) {
  uint8_t* img = frame_->Image();
  if (!img) return;
  if (config_.size == 1)
    img[config_.offset] = static_cast<uint8_t>(value);
  else
    std::memcpy(img + config_.offset, &value, 2);
}

void PageFlagBit::Load() {
  if (flag_) flag_->Caption = HexText(Value(), config_.hexDigits);
  if (Combo) Combo->ItemIndex = On() ? 1 : 0;
  if (Check) {
    if (onOff_)
      ShowOnOffState(Check, onOff_, On());
    else
      Check->Checked = On();
  }
}

void PageFlagBit::ReloadAll() { ReloadField(frame_, config_.offset); }

// PageReady is 0 while the controls are set, so their handlers don't take the reload for a user's
// change. The former value is put back instead of a plain 1, so a reload during page loading
// doesn't end the loading state early. Controls match by offset alone, whichever bit they show.
void PageFlagBit::ReloadField(TPageFrame* frame, uint32_t offset) {
  PageUnit* unit = frame->Unit();
  const uint8_t ready = unit ? unit->PageReady : 1;
  if (unit) unit->PageReady = 0;
  for (const auto& c : frame->Controls())
    if (auto* b = dynamic_cast<PageFlagBit*>(c.get()); b && b->config_.offset == offset) b->Load();
  if (unit) unit->PageReady = ready;
}

uint16_t PageFlagBit::StoreBit(TPageFrame* frame, uint32_t offset, uint8_t size, unsigned bit, bool on) {
  uint8_t* img = frame->Image();
  if (!img) return 0;
  // The field as the image holds it now: the other bits go out as they are.
  uint16_t now = 0;
  // A one-byte field fills only the low byte (little-endian); the high byte keeps its initial 0.
  std::memcpy(&now, img + offset, size == 1 ? 1 : 2);
  const uint16_t mask = static_cast<uint16_t>(1u << bit);
  // From 0Ah, setting bit 2 gives 0Ah | 04h = 0Eh; clearing bit 1 gives 0Ah & ~02h = 08h.
  const uint16_t next = static_cast<uint16_t>(on ? (now | mask) : (now & ~mask));
  if (size == 1)
    img[offset] = static_cast<uint8_t>(next);
  else
    std::memcpy(img + offset, &next, 2);
  ReloadField(frame, offset);
  return next;
}

uint16_t PageFlagBit::SetBit(TPageFrame* frame, uint32_t offset, uint8_t size, unsigned bit, bool on) {
  if (!frame->Image()) return 0;
  const uint16_t next = StoreBit(frame, offset, size, bit, on);
  frame->SendIfLive(offset);
  return next;
}

void PageFlagBit::UserSet(bool on) {
  if (!frame_->Image()) return;
  // A whole-value field loses its former number: 5 becomes 1 when switched on again.
  if (config_.wholeValue) {
    Store(on ? 1 : 0);
    ReloadAll();
  } else {
    StoreBit(frame_, config_.offset, config_.size, config_.bit, on);
  }
  if (OnUserChange) OnUserChange();
  frame_->SendIfLive(config_.offset);
}

void PageFlagBit::Refresh(const PageRefreshGate& gate) {
  if (!gate.params || frame_->ViewIndex != 0) return;
  const void* rb = frame_->ReadBack(frame_->Image() + config_.offset);
  if (!rb) return;
  uint16_t fresh = 0;
  std::memcpy(&fresh, rb, config_.size);
  const uint16_t now = Value();
  uint16_t next = fresh;
  // Only the control's own bit is taken: with 0Ah in the image, 05h from the drive and bit 0, the
  // result is 0Ah | 01h = 0Bh. The drive's other bits are left to the controls that follow them.
  if (config_.follow == Follow::OwnBit) {
    const uint16_t mask = static_cast<uint16_t>(1u << config_.bit);
    next = static_cast<uint16_t>((now & ~mask) | (fresh & mask));
  }
  // An unchanged value stops here, so OnDriveChange runs only when the image really takes
  // something new.
  if (next == now) return;
  Store(next);
  ReloadAll();
  if (OnDriveChange) OnDriveChange();
}

void PageFlagBit::ApplyRights(uint16_t rights) {
  if (frame_->ViewIndex != 0) return;
  const uint8_t* field = frame_->OwnLine().image(0) + config_.offset;
  if (Combo) ApplyEditRightsPair(field, Combo, caption_, rights);
  if (Check) ApplyEditRightsEdit(field, Check, rights);
}

void PageFlagBit::Watched(std::vector<PageWatchField>& fields) const {
  fields.push_back(PageImg(config_.offset, config_.size));
}

void FlagCheckClicked(TPageFrame& f, uint32_t offset, TCheckBox* box, TControl* onOff, unsigned bit,
                      const std::function<void()>& show) {
  if (!f.Ready() || !box->GetEnabled()) return;
  const bool on = ReadOnOffState(box, onOff);
  // The word is read from the image at the click, so its other bits go out at their current
  // values.
  f.SetImageU16(offset, PageWithBit(f.ImageU16(offset), bit, on));
  if (show) show();
  f.SendIfLive(offset);
}

bool FlagCheckTakeBit(TPageFrame& f, uint32_t offset, TCheckBox* box, TControl* onOff, unsigned bit) {
  uint16_t fresh;
  if (!f.ReadBackU16(offset, fresh)) return false;
  const uint16_t flags = f.ImageU16(offset);
  // Differences in other bits don't count: image 0006h against drive 0007h gives true for bit 0
  // and false for bit 1.
  if (PageBit(fresh, bit) == PageBit(flags, bit)) return false;
  f.SetImageU16(offset, PageWithBit(flags, bit, PageBit(fresh, bit)));
  ShowOnOffState(box, onOff, PageBit(fresh, bit));
  return true;
}
