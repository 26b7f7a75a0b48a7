/*
 * Ties one bit, or a whole field, of the frame's image to a combo, a check box and a hex panel,
 * whichever the page gives. The image holds the value; the controls only show it. A user's change
 * (UserSet) and a value read back from the drive (Refresh) both go through Store and then
 * ReloadAll, which redraws the frame's flag controls on the same offset. Only UserSet then sends
 * the field.
 */
#include "vc2/pages/Vc2FlagBit.h"

#include <cstdio>
#include <cstring>

#include "core/forms/ParamDisplay.h"

Vc2FlagBit::Vc2FlagBit(TVC2PageFrame* frame, const Spec& spec, TComboBox* combo, TCheckBox* check, TControl* onOff,
                       TPanel* flag, TControl* caption)
    : Combo(combo), Check(check), frame_(frame), spec_(spec), onOff_(onOff), flag_(flag), caption_(caption) {
  if (Combo) {
    Combo->OnChange = [this](TObject*) {
      if (!frame_->Ready() || Combo->ItemIndex < 0) return;
      UserSet(Combo->ItemIndex == 1);
    };
  }
  if (Check) {
    Check->OnClick = [this](TObject*) {
      if (!frame_->Ready()) return;
      // A click that arrives on a disabled box changes nothing: the reload puts the image's state
      // back on screen and nothing is sent.
      if (!Check->GetEnabled()) {
        ReloadAll();
        return;
      }
      UserSet(onOff_ ? ReadOnOffState(Check, onOff_) : Check->Checked);
    };
  }
}

UnicodeString Vc2FlagBit::HexText(uint16_t value, int digits) {
  wchar_t buf[8];
  std::swprintf(buf, 8, digits >= 4 ? L"%04Xh" : L"%02Xh", static_cast<unsigned>(value));
  return buf;
}

Vc2FlagBit::Spec Vc2FlagBit::BitOf(const DictImageField& field, unsigned bit, int hexDigits) {
  Spec s;
  s.offset = field.offset;
  s.size = static_cast<uint8_t>(field.size);
  s.bit = bit;
  s.hexDigits = hexDigits;
  return s;
}

uint16_t Vc2FlagBit::Value() const {
  const uint8_t* img = frame_->Image();
  if (!img) return 0;
  if (spec_.size == 1) return img[spec_.offset];
  uint16_t v;
  std::memcpy(&v, img + spec_.offset, 2);
  return v;
}

bool Vc2FlagBit::On() const {
  if (spec_.wholeValue) return Value() != 0;
  return ((Value() >> spec_.bit) & 1u) != 0;
}

void Vc2FlagBit::Store(uint16_t value) {
  uint8_t* img = frame_->Image();
  if (!img) return;
  if (spec_.size == 1)
    img[spec_.offset] = static_cast<uint8_t>(value);
  else
    std::memcpy(img + spec_.offset, &value, 2);
}

void Vc2FlagBit::Load() {
  if (flag_) flag_->Caption = HexText(Value(), spec_.hexDigits);
  if (Combo) Combo->ItemIndex = On() ? 1 : 0;
  if (Check) {
    if (onOff_)
      ShowOnOffState(Check, onOff_, On());
    else
      Check->Checked = On();
  }
}

// PageReady is 0 while the controls are set, since their handlers test Ready() and would otherwise
// take the assignments for user input. The former value is put back, not 1, so a call made while
// it was already 0 leaves it 0.
void Vc2FlagBit::ReloadAll() {
  Vc2PageUnit* unit = frame_->Unit();
  const uint8_t ready = unit ? unit->PageReady : 1;
  if (unit) unit->PageReady = 0;
  for (const auto& c : frame_->Controls())
    if (auto* b = dynamic_cast<Vc2FlagBit*>(c.get()); b && b->spec_.offset == spec_.offset) b->Load();
  if (unit) unit->PageReady = ready;
}

void Vc2FlagBit::UserSet(bool on) {
  if (!frame_->Image()) return;
  uint16_t next;
  if (spec_.wholeValue) {
    next = on ? 1 : 0;
  } else {
    // The field as the image holds it now: the other bits go out as they are.
    const uint16_t mask = static_cast<uint16_t>(1u << spec_.bit);
    // With bit 3 and the field at 0041h, on gives 0049h; off takes it back to 0041h.
    const uint16_t now = Value();
    next = static_cast<uint16_t>(on ? (now | mask) : (now & ~mask));
  }
  // Store comes before ReloadAll because Load reads the image, and OnUserChange runs with the new
  // value already there, before the send.
  Store(next);
  ReloadAll();
  if (OnUserChange) OnUserChange();
  frame_->SendIfLive(spec_.offset);
}

void Vc2FlagBit::Refresh(const Vc2RefreshGate& gate) {
  if (!gate.params || frame_->ViewIndex != 0) return;
  const void* rb = frame_->ReadBack(frame_->Image() + spec_.offset);
  if (!rb) return;
  uint16_t fresh = 0;
  // A one-byte field fills only the low byte; the zeroed high byte keeps the comparison with
  // Value() valid.
  std::memcpy(&fresh, rb, spec_.size);
  const uint16_t now = Value();
  uint16_t next = fresh;
  if (spec_.follow == Follow::OwnBit) {
    const uint16_t mask = static_cast<uint16_t>(1u << spec_.bit);
    // Only this control's bit follows the drive: bit 2, image 0013h and drive 0024h give 0017h.
    next = static_cast<uint16_t>((now & ~mask) | (fresh & mask));
  }
  if (next == now) return;
  Store(next);
  ReloadAll();
  if (OnDriveChange) OnDriveChange();
}

void Vc2FlagBit::ApplyRights(uint16_t rights) {
  if (frame_->ViewIndex != 0) return;
  const uint8_t* field = frame_->OwnLine().image(0) + spec_.offset;
  if (Combo) ApplyEditRightsPair(field, Combo, caption_, rights);
  if (Check) ApplyEditRightsEdit(field, Check, rights);
}

void Vc2FlagBit::Watched(std::vector<Vc2WatchField>& fields) const {
  fields.push_back(Vc2Img(spec_.offset, spec_.size));
}
