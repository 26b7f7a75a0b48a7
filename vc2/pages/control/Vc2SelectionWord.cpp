/*
 * Keeps an editor's copy of ten bits in step with a 16-bit word of the frame's image. An accepted
 * entry passes from Checked to Take, which merges it into the image; Sent then has the word sent
 * from there, so Take must come first. In the other direction, Follow merges a read-back word into
 * the image and reloads the copy.
 */
#include "vc2/pages/control/Vc2SelectionWord.h"

#include <algorithm>
#include <vector>

#include "core/DictFields.h"
#include "vc2/pages/Vc2PagePattern.h"

namespace {

const uint32_t kWord = Vc2Fields::kSelectionIndex_7330.offset;

std::vector<Vc2SelectionWordEditor*>& Editors() {
  static std::vector<Vc2SelectionWordEditor*> editors;
  return editors;
}

Vc2SelectionWordEditor* EditorOf(const void* field) {
  for (Vc2SelectionWordEditor* e : Editors())
    if (e->Editor() && e->Editor()->Field == field) return e;
  return nullptr;
}

// Already inside 0..64 (the editor's range applies first); always accepted.
uint8_t Checked(void* field, double value, uint16_t, double, double) {
  if (Vc2SelectionWordEditor* e = EditorOf(field)) e->Take(static_cast<uint16_t>(value));
  return 0;
}

// Leaving the editor on the live view writes the word.
void Sent(const void* field) {
  if (Vc2SelectionWordEditor* e = EditorOf(field)) e->Send();
}

}  // namespace

Vc2SelectionWordEditor::Vc2SelectionWordEditor(TPageFrame* frame, TWinControl* host, int width) : frame_(frame) {
  value_ = frame_->ImageU16(kWord) & 0x3FFu;
  // No dictionary row holds the copy: the page's own editor.
  editor_ = std::make_unique<MemoUpDwx<uint16_t>>(host, &value_, frame_->ViewIndex, 64.0, 0.0, 0, width, 0, &Sent,
                                                  &Checked);
  Editors().push_back(this);
}

// Runs before editor_ is destroyed, so a late callback no longer finds this object.
Vc2SelectionWordEditor::~Vc2SelectionWordEditor() {
  auto& all = Editors();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void Vc2SelectionWordEditor::Load() {
  value_ = frame_->ImageU16(kWord) & 0x3FFu;
  editor_->ShowValue();
}

bool Vc2SelectionWordEditor::Follow(uint16_t readBack) {
  const uint16_t word = frame_->ImageU16(kWord);
  if ((readBack & 0x3FFu) == (word & 0x3FFu)) return false;
  // With 0x0805 in the image and 0x0007 read back, the result is 0x0807: the upper six bits stay
  // the image's own.
  frame_->SetImageU16(kWord, static_cast<uint16_t>((word & 0xFC00u) | (readBack & 0x3FFu)));
  Load();
  return true;
}

void Vc2SelectionWordEditor::Take(uint16_t value) {
  // The limit also protects the merge below, as a value above 1023 would spill into bits 10 to 15.
  value_ = static_cast<uint16_t>(std::min<unsigned>(value, 64u));
  const uint16_t word = frame_->ImageU16(kWord);
  frame_->SetImageU16(kWord, static_cast<uint16_t>((word & 0xFC00u) | value_));
}

void Vc2SelectionWordEditor::Send() const { frame_->SendIfLive(kWord); }
