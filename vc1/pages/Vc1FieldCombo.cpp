#include "vc1/pages/Vc1FieldCombo.h"

#include <bit>
#include <cstring>
#include <string>
#include <utility>

#include "core/forms/ParamDisplay.h"

Vc1FieldCombo::Vc1FieldCombo(TVC2PageFrame* frame, TComboBox* combo, const Vc1ImageField& field, uint16_t mask,
                             std::vector<const LangText4*> items, TControl* caption, TPanel* flag)
    : Combo(combo),
      frame_(frame),
      field_(frame->Field<uint8_t>(field.offset)),
      size_(field.size == 1 ? 1 : 2),
      mask_(field.size == 1 ? static_cast<uint16_t>(mask & 0xFF) : mask),
      shift_(mask ? static_cast<unsigned>(std::countr_zero(static_cast<unsigned>(mask))) : 0),
      items_(std::move(items)),
      caption_(caption),
      flag_(flag) {
  Combo->OnChange = [this](TObject*) { Chosen(); };
}

uint16_t Vc1FieldCombo::Word() const {
  if (size_ == 1) return *field_;
  uint16_t v = 0;
  std::memcpy(&v, field_, 2);
  return v;
}

void Vc1FieldCombo::SetWord(uint16_t word) {
  if (size_ == 1)
    *field_ = static_cast<uint8_t>(word);
  else
    std::memcpy(field_, &word, 2);
}

uint16_t Vc1FieldCombo::Bits() const { return static_cast<uint16_t>((Word() & mask_) >> shift_); }

void Vc1FieldCombo::Load() {
  // An unlisted value shows no item and stays in the field.
  const uint16_t bits = Bits();
  Combo->ItemIndex = bits < Combo->Items->GetCount() ? static_cast<int>(bits) : -1;
  if (flag_) flag_->Caption = Vc2HexWord(Word());
}

void Vc1FieldCombo::Refresh(const Vc2RefreshGate& gate) {
  if (!gate.params || frame_->ViewIndex != 0) return;
  const void* rb = frame_->ReadBack(field_);
  if (!rb) return;
  uint16_t fresh = 0;
  std::memcpy(&fresh, rb, size_);
  const uint16_t word = Word();
  const uint16_t next = static_cast<uint16_t>((word & ~mask_) | (fresh & mask_));
  if (next == word) return;
  SetWord(next);
  Load();
}

void Vc1FieldCombo::Texts() {
  Combo->Items->Clear();
  for (const LangText4* t : items_) Combo->Items->Add(Tx(*t));
  Load();
}

void Vc1FieldCombo::ApplyRights(uint16_t rights) { ApplyEditRightsPair(field_, Combo, caption_, rights); }

void Vc1FieldCombo::Watched(std::vector<Vc2WatchField>& fields) const {
  fields.push_back(Vc2Img(static_cast<uint32_t>(field_ - frame_->Image()), size_));
}

void Vc1FieldCombo::Chosen() {
  // Filled by the page itself (load, texts, refresh): not the user's choice.
  if (!frame_->Ready()) return;
  const int item = Combo->ItemIndex();
  if (item < 0) return;
  const uint16_t word = Word();
  SetWord(static_cast<uint16_t>((word & ~mask_) | ((static_cast<unsigned>(item) << shift_) & mask_)));
  if (flag_) flag_->Caption = Vc2HexWord(Word());
  if (OnUserChange) OnUserChange();
  // The offline copy is only stored; the whole field goes to the drive.
  if (frame_->ViewIndex == 0) frame_->Send(field_);
}

const LangText4 kVc1EncoderInputItems[3] = {
    {{L"Canale A - B", L"Channel A - B", L"Canal A - B", L"A - B 通道"}},
    {{L"Frequenza direz.", L"Freq. direction", L"Fréquence direct.", L"频率方向"}},
    {{L"Impulsi CW/CCW", L"Impulses CW/CCW", L"Impulsions CW/CCW", L"CW/CCW 脉冲"}},
};

void Vc1ShowSigned32(const void* value, TControl* panel) {
  int32_t v = 0;
  std::memcpy(&v, value, 4);
  panel->Caption = std::to_wstring(v);
}
