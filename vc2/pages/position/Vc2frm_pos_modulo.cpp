/*
 * Shows the modulo settings held in the image and carries changes both ways between the controls
 * and the drive. A user's change goes through a handler into the image first and then to the
 * drive; PageRefresh takes the opposite way and ends at the image and the controls. The enable is
 * one bit of a flag word, the profile type a whole word. Each refill of the type combo takes its
 * selection from the image again, so loading and a change of language can come in either order.
 */
#include "vc2/pages/position/Vc2frm_pos_modulo.h"

#include "core/forms/ParamDisplay.h"
#include "pages/FlagBit.h"
#include "pages/SwitchRow.h"

namespace {

const LangText4 kTitle = {{L"Modulo", L"Modulo", L"Modulo", L"模"}};
const LangText4 kEnable = {{L"Abilita modulo", L"Enable modulo", L"Activer modulo", L"始能模"}};
// The position in this table is the stored value: the combo's index is written to the field as it
// stands, so entries can't be reordered or left out.
const LangText4 kTypes[4] = {
    {{L"[0] Normale", L"[0] Normal", L"[0] Normal", L"[0] 正常"}},
    {{L"[1] Positivo", L"[1] Positive", L"[1] Positif", L"[1] 正向"}},
    {{L"[2] Negativo", L"[2] Negative", L"[2] Négatif", L"[2] 负向"}},
    {{L"[3] Distanza min.", L"[3] Shortest distance", L"[3] Distance min.", L"[3] 最短距离"}},
};

Vc2WatchList g_watch{PageImg(Vc2Fields::kModuloMin), PageImg(Vc2Fields::kModuloMax), PageImg(Vc2Fields::kModuloType),
                     PageImg(Vc2Fields::kPositionFlag2)};
PageUnit g_unit{"Vc2frm_pos_modulo", MakePageFrame<TVC2Frame_pos_modulo>, {&g_watch}};

constexpr unsigned kBit = 4;
const uint32_t kFlags = Vc2Fields::kPositionFlag2.offset;
const uint32_t kType = Vc2Fields::kModuloType.offset;

// The combo's index of a stored type; none for a value it has no item for.
int TypeIndex(uint16_t type) { return type < 4 ? type : -1; }

}  // namespace

TVC2Frame_pos_modulo::TVC2Frame_pos_modulo(TComponent* owner, uint8_t view) : TPageFrame(owner, view, 420, 321, kVc2PageLine) {
  GroupBox_modulo = NewTitleGroup(Panel_frm, 16);
  FlowPanel_ModuloMin = NewFieldPanel(GroupBox_modulo, 34);
  FlowPanel_ModuloMin->Caption = L"ModuloMin";
  FlowPanel_ModuloMax = NewFieldPanel(GroupBox_modulo, 34);
  FlowPanel_ModuloMax->Caption = L"ModuloMax";
  Panelx1 = NewSwitchRow(*this, GroupBox_modulo, 200, 400, 272, CheckBox_enable_modulo, Panel_enable_modulo_on_off,
                         Panel_flg_enable_modulo);
  CheckBox_enable_modulo->Caption = L"Abilita Modulo";
  CheckBox_enable_modulo->OnClick = Bind(this, &TVC2Frame_pos_modulo::CheckBox_enable_moduloClick);
  // The row helper also hands back a flag panel, which this row doesn't need: the flag word is
  // already shown beside the check box. It is hidden and the pointer dropped.
  TPanel* flagUnused = nullptr;
  Panel_ModuloType = NewComboRow(GroupBox_modulo, 2, 400, 34, 170, 1, ComboBox_ModuloType, flagUnused);
  flagUnused->Visible = false;
  Panel_ModuloType->SetTop(240);
  Panel_ModuloType->Caption = L"Tipo profilo";
  ComboBox_ModuloType->OnChange = Bind(this, &TVC2Frame_pos_modulo::ComboBox_ModuloTypeChange);
}

void TVC2Frame_pos_modulo::CreateEditors() {
  AddEditor<int32_t>(FlowPanel_ModuloMin, Vc2Fields::kModuloMin, 120);
  AddEditor<int32_t>(FlowPanel_ModuloMax, Vc2Fields::kModuloMax, 120);
}

// Clearing the items loses the selection, so it is set again from the image. A stored 2 selects
// "[2] Negative"; a stored 7 gives -1 and leaves the combo without a selection.
void TVC2Frame_pos_modulo::FillTypes() {
  ComboBox_ModuloType->Items->Clear();
  for (const LangText4& t : kTypes) ComboBox_ModuloType->Items->Add(Tx(t));
  ComboBox_ModuloType->ItemIndex = TypeIndex(ImageU16(kType));
}

void TVC2Frame_pos_modulo::LoadPage() {
  const uint16_t flags = ImageU16(kFlags);
  ShowOnOffState(CheckBox_enable_modulo, Panel_enable_modulo_on_off, PageBit(flags, kBit));
  Panel_flg_enable_modulo->Caption = PageHexWord(flags);
  // The combo may still be empty here if the texts have not been set yet, and an index needs items
  // to point at.
  if (ComboBox_ModuloType->Items->Count == 0) FillTypes();
  ComboBox_ModuloType->ItemIndex = TypeIndex(ImageU16(kType));
}

void TVC2Frame_pos_modulo::TextsPage() {
  GroupBox_modulo->Caption = Tx(kTitle);
  ShowParamCaption(Field<uint16_t>(kFlags), CheckBox_enable_modulo, Tx(kEnable), nullptr, ViewIndex);
  FillTypes();
  ShowParamLabel(Field<uint16_t>(kType), Panel_ModuloType, ViewIndex);
}

void TVC2Frame_pos_modulo::StatePage(uint16_t rights) {
  ApplyEditRightsEdit(Field<uint16_t>(kFlags), CheckBox_enable_modulo, rights);
  ApplyEditRightsPair(Field<uint16_t>(kType), ComboBox_ModuloType, Panel_ModuloType, rights);
}

void TVC2Frame_pos_modulo::CheckBox_enable_moduloClick(TObject*) {
  FlagCheckClicked(*this, kFlags, CheckBox_enable_modulo, Panel_enable_modulo_on_off, kBit,
                   [this] { Panel_flg_enable_modulo->Caption = PageHexWord(ImageU16(kFlags)); });
}

void TVC2Frame_pos_modulo::ComboBox_ModuloTypeChange(TObject*) {
  // Without this check an index of -1 would be cast to 65535 and sent as a type.
  if (!Ready() || ComboBox_ModuloType->ItemIndex < 0) return;
  // Stored first, because SendIfLive is given only the offset and not the value.
  SetImageU16(kType, static_cast<uint16_t>(ComboBox_ModuloType->ItemIndex));
  SendIfLive(kType);
}

void TVC2Frame_pos_modulo::PageRefresh(const PageRefreshGate& gate) {
  TPageFrame::PageRefresh(gate);
  if (!gate.params) return;
  // The controls run no handler here: nothing goes back to the drive.
  if (FlagCheckTakeBit(*this, kFlags, CheckBox_enable_modulo, Panel_enable_modulo_on_off, kBit))
    Panel_flg_enable_modulo->Caption = PageHexWord(ImageU16(kFlags));
  uint16_t fresh;
  // The test order matters: fresh holds a value only after ReadBackU16 has returned true. A type
  // outside 0 to 3 is still kept in the image and just clears the selection.
  if (ReadBackU16(kType, fresh) && fresh != ImageU16(kType)) {
    SetImageU16(kType, fresh);
    ComboBox_ModuloType->ItemIndex = TypeIndex(fresh);
  }
}

uint8_t TVC2Frame_pos_modulo::PollMode(PageWatchList& list) {
  // The bus kind the list was resolved for at the last load.
  return PageFirstItemBusKind(list);
}

PAGE_UNIT_CALLBACKS(Vc2frm_pos_modulo, g_unit)
