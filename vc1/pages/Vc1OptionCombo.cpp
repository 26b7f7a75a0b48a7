#include "vc1/pages/Vc1OptionCombo.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/forms/ParamDisplay.h"
#include "platform/ui/Graphics.h"

namespace {
constexpr int kMostWidth = 220;
constexpr int kArrowRoom = 32;  // the arrow and the frame beside the text
}  // namespace

Vc1OptionCombo::Vc1OptionCombo(TPageFrame* frame, TWinControl* host, const Vc1ImageField& field, bool isSigned,
                               std::vector<LangText4> items, ToIndex toIndex, ToValue toValue)
    : Combo(new TComboBox(frame)),
      Host(host),
      frame_(frame),
      field_(frame->Field<uint16_t>(field.offset)),
      signed_(isSigned),
      items_(std::move(items)),
      toIndex_(toIndex),
      toValue_(toValue) {
  Combo->Parent = host;
  Combo->Align = alRight;
  Combo->Width = kMostWidth;
  Combo->Style = csDropDownList;
  Combo->OnChange = [this](TObject* s) { Changed(s); };
}

int Vc1OptionCombo::Value() const { return signed_ ? static_cast<int16_t>(*field_) : static_cast<int>(*field_); }

int Vc1OptionCombo::IndexOf(int value) const {
  const int index = toIndex_ ? toIndex_(value) : value;
  return index >= 0 && index < static_cast<int>(items_.size()) ? index : 0;
}

void Vc1OptionCombo::Load() {
  filling_ = true;
  Combo->ItemIndex = IndexOf(Value());
  filling_ = false;
}

void Vc1OptionCombo::Refresh(const PageRefreshGate& gate) {
  if (!gate.params || frame_->ViewIndex != 0) return;
  const void* rb = frame_->ReadBack(field_);
  if (!rb || std::memcmp(rb, field_, 2) == 0) return;
  std::memcpy(field_, rb, 2);
  Load();
}

void Vc1OptionCombo::Texts() {
  filling_ = true;
  Combo->Items->Clear();
  // As wide as its widest item with the arrow beside it, at most its first
  // width: the row's caption (a long bus-address label) keeps the rest.
  int widest = 0;
  for (const LangText4& t : items_) {
    Combo->Items->Add(Tx(t));
    widest = std::max(widest, ScreenTextWidth(*Combo->Font, Tx(t)));
  }
  Combo->Width = std::min(kMostWidth, widest + kArrowRoom);
  filling_ = false;
  Load();
}

void Vc1OptionCombo::ApplyRights(uint16_t rights) { ApplyEditRightsPair(field_, Combo, Host, rights); }

void Vc1OptionCombo::Watched(std::vector<PageWatchField>& fields) const {
  fields.push_back(PageImg(static_cast<uint32_t>(reinterpret_cast<uint8_t*>(field_) - frame_->Image()), 2));
}

void Vc1OptionCombo::Changed(TObject*) {
  if (filling_ || !frame_->Ready()) return;
  const int index = Combo->ItemIndex();
  if (index < 0) return;
  const int value = toValue_ ? toValue_(index) : index;
  *field_ = static_cast<uint16_t>(value);
  // The offline copy is only stored; the live view's value goes to the drive.
  if (frame_->ViewIndex == 0) frame_->Send(field_);
}
