#include "vc2/pages/control/Vc2ControlTypeParts.h"

#include <algorithm>

#include "core/Globvar.h"
#include "vc2/main/Vc2ControlDiagrams.h"
#include "vc2/main/logic/Vc2Logic.h"
#include "vc2/main/logic/Vc2WordBits.h"

namespace {

// The combo's own item past the nine types, shown for a value outside them.
constexpr int kNoTypeItem = static_cast<int>(kControlTypeCount);
const wchar_t* const kNoType = L"-----";

}  // namespace

void Vc2ControlTypeParts::BuildTypeParts(TComponent* owner, TWinControl* parent) {
  BuildControlTypeBar(owner, parent, *this, 420, 200);
}

uint8_t* Vc2ControlTypeParts::TypeField() const {
  uint8_t* img = Vc2ViewImage(TypeView);
  return img ? img + ControlTypeOffset(TypeHostKind) : nullptr;
}

uint16_t Vc2ControlTypeParts::ControlType() const {
  const uint8_t* f = TypeField();
  return f ? ImgU16(f, 0) : 0xFFFF;
}

void Vc2ControlTypeParts::DrawDiagram() { DrawControlDiagramOfHost(TypeHostKind, TypeView); }

void Vc2ControlTypeParts::ShowControlType() {
  TStrings* items = ComboBox_type_control->Items;
  const uint16_t type = ControlType();
  if (type < kControlTypeCount) {
    while (items->Count() > kNoTypeItem) items->Delete(kNoTypeItem);
    ComboBox_type_control->ItemIndex = type;
    return;
  }
  // Only a corrupt file or drive gives such a value: it is shown as no
  // type, never used to pick a diagram, and stays until the user chooses.
  if (items->Count() == kNoTypeItem) items->Add(kNoType);
  ComboBox_type_control->ItemIndex = items->Count() > kNoTypeItem ? kNoTypeItem : -1;
}

void Vc2ControlTypeParts::TypeItems() {
  ComboBox_type_control->Items->Clear();
  for (unsigned t = 0; t < kControlTypeCount; ++t) ComboBox_type_control->Items->Add(DriveControlTypeName(t));
  ShowControlType();
}

void Vc2ControlTypeParts::FitTypeBar(TWinControl* frame) { FitControlTypeBar(*this, frame); }

void Vc2ControlTypeParts::TypeComboChange() {
  if (TypeReady && !TypeReady()) return;
  uint8_t* field = TypeField();
  const int index = ComboBox_type_control->ItemIndex;
  if (!field || index < 0 || index >= static_cast<int>(kControlTypeCount)) return;
  ImgPutU16(field, 0, static_cast<uint16_t>(index));
  ShowControlType();
  DrawDiagram();
  // No block of the old diagram stays selected.
  DiagramState.Selected[TypeView] = nullptr;
  if (TypeView != 0) return;
  if (TypeChosen) TypeChosen();
  // Sent also when the choice did not change: the drive gets the value the
  // user confirmed.
  if (SendType) SendType(field);
}

void Vc2ControlTypeParts::TypeBoxResize() {
  if (DiagramReady) DrawDiagram();
}

void Vc2ControlTypeParts::TypeImageClick() {
  const uint16_t type = ControlType();
  RefreshSelectedBlock(Image_block_control, ScrollBox_Block, ControlDiagramDesc(type), type, TypeView);
}

void Vc2ControlTypeParts::TypeImageDblClick() { OpenBlockPage(Image_block_control->Canvas); }

void Vc2ControlTypeParts::TypeImageMouseMove(int x, int y) {
  DiagramMouseMove(Image_block_control->Canvas, ControlDiagramDesc(ControlType()), x, y);
}
