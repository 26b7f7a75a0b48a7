#include "vc2/fieldbus/canopen/Vc2CanFlags2.h"

#include <cstdio>
#include <cstring>

#include "core/forms/ParamDisplay.h"

namespace {
const uint32_t kOffset = Vc2Fields::kCanOpenSettingFlags2.offset;
}

Vc2CanFlags2Bit::Vc2CanFlags2Bit(TVC2PageFrame* frame, unsigned bit, TComboBox* combo, TCheckBox* check,
                                 TControl* onOff, TPanel* flag, int hexDigits, TControl* caption)
    : Combo(combo),
      Check(check),
      frame_(frame),
      bit_(bit & 7u),
      onOff_(onOff),
      flag_(flag),
      digits_(hexDigits),
      caption_(caption) {
  if (Combo) {
    Combo->OnChange = [this](TObject*) {
      if (!frame_->Ready() || Combo->ItemIndex < 0) return;
      UserSet(Combo->ItemIndex == 1);
    };
  }
  if (Check) {
    Check->OnClick = [this](TObject*) {
      if (!frame_->Ready()) return;
      if (!Check->GetEnabled()) {
        ReloadAll();
        return;
      }
      UserSet(onOff_ ? ReadOnOffState(Check, onOff_) : Check->Checked);
    };
  }
}

UnicodeString Vc2CanFlags2Bit::HexText(uint8_t value, int digits) {
  wchar_t buf[8];
  std::swprintf(buf, 8, digits >= 4 ? L"%04Xh" : L"%02Xh", static_cast<unsigned>(value));
  return buf;
}

uint8_t Vc2CanFlags2Bit::Byte() const {
  const uint8_t* img = frame_->Image();
  return img ? img[kOffset] : 0;
}

void Vc2CanFlags2Bit::Load() {
  if (flag_) flag_->Caption = HexText(Byte(), digits_);
  if (Combo) Combo->ItemIndex = On() ? 1 : 0;
  if (Check) {
    if (onOff_)
      ShowOnOffState(Check, onOff_, On());
    else
      Check->Checked = On();
  }
}

void Vc2CanFlags2Bit::ReloadAll() {
  Vc2PageUnit* unit = frame_->Unit();
  const uint8_t ready = unit ? unit->PageReady : 1;
  if (unit) unit->PageReady = 0;
  for (const auto& c : frame_->Controls())
    if (auto* b = dynamic_cast<Vc2CanFlags2Bit*>(c.get())) b->Load();
  if (unit) unit->PageReady = ready;
}

void Vc2CanFlags2Bit::UserSet(bool on) {
  uint8_t* img = frame_->Image();
  if (!img) return;
  // The byte as the image holds it now: the other pages' bits go out as
  // they are.
  const uint8_t mask = static_cast<uint8_t>(1u << bit_);
  img[kOffset] = static_cast<uint8_t>(on ? (img[kOffset] | mask) : (img[kOffset] & ~mask));
  ReloadAll();
  if (OnUserChange) OnUserChange();
  frame_->SendIfLive(kOffset);
}

void Vc2CanFlags2Bit::Refresh(const Vc2RefreshGate& gate) {
  if (!gate.params || frame_->ViewIndex != 0) return;
  const void* rb = frame_->ReadBack(frame_->Image() + kOffset);
  if (!rb) return;
  uint8_t fresh;
  std::memcpy(&fresh, rb, 1);
  if (fresh == Byte()) return;
  frame_->Image()[kOffset] = fresh;
  ReloadAll();
}

void Vc2CanFlags2Bit::ApplyRights(uint16_t rights) {
  if (frame_->ViewIndex != 0) return;
  const uint8_t* field = frame_->OwnLine().image(0) + kOffset;
  if (Combo) ApplyEditRightsPair(field, Combo, caption_, rights);
  if (Check) ApplyEditRightsEdit(field, Check, rights);
}

void Vc2CanFlags2Bit::Watched(std::vector<Vc2WatchField>& fields) const {
  fields.push_back(Vc2Img(Vc2Fields::kCanOpenSettingFlags2));
}
