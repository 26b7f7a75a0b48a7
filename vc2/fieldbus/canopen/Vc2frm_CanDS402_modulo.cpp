/*
 * Runs a page that edits the two modulo limits, a bit that enables the modulo and a two-bit
 * direction choice. The constructor creates the rows, CreateEditors attaches the editors and bit
 * controls to them, and TextsPage sets the captions. A single watch list covers the four fields
 * behind these controls.
 */
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_modulo.h"

#include "core/forms/ParamDisplay.h"
#include "pages/FieldPanelRows.h"

namespace {

using namespace Vc2Fields;

const LangText4 kTxtTitle = {{L"Modulo", L"Modulo", L"Modulo", L"模"}};
const LangText4 kTxtEnable = {{L"Abilita modulo", L"Enable modulo", L"Activer modulo", L"使能模"}};
const LangText4 kTxtOption = {{L"Opzioni posizione [Bit 6,7]", L"Position option code[Bit 6,7]",
                               L"Options de position [Bit 6,7]", L"位置选项 [Bit 6,7]"}};
// Item index = the value of bits 6..7 of the option code.
const LangText4 kModuloTypes[4] = {
    {{L"[0] Normale", L"[0] Normal", L"[0] Normal", L"[0] 正常"}},
    {{L"[1] Negativo", L"[1] Negative", L"[1] Négatif", L"[1] 负向"}},
    {{L"[2] Positivo", L"[2] Positive", L"[2] Positif", L"[2] 正向"}},
    {{L"[3] Distanza min.", L"[3] Shortest distance", L"[3] Distance min.", L"[3] 最短距离"}},
};

constexpr unsigned kModuloBit = 4;
// Selects bits 6 and 7 alone: an option code of 0x0083 masked with 0x00C0 leaves 0x0080, which
// shifted down by six is 2, the item "Positive".
constexpr uint16_t kDirectionBits = 0x00C0;

// Each field edited on the page is listed, so a new control on another field needs an entry here
// too.
Vc2WatchList g_watch{PageImg(kModuloMin), PageImg(kModuloMax), PageImg(kPositioningOptionCode),
                     PageImg(kPositionFlag2)};
PageUnit g_unit{"Vc2frm_CanDS402_modulo", MakePageFrame<TVC2Frame_CanDS402_modulo>, {&g_watch}};

constexpr int kRow = 34;

}  // namespace

TVC2Frame_CanDS402_modulo::TVC2Frame_CanDS402_modulo(TComponent* owner, uint8_t view)
    : TPageFrame(owner, view, 460, 321, kVc2PageLine) {
  GroupBox_modulo = NewTitleGroup(Panel_frm, 16);
  NewFieldPanels(*this, GroupBox_modulo, kRow, {&FlowPanel_ModuloMin, &FlowPanel_ModuloMax});
  Vc2NewStackedCheckRow(this, GroupBox_modulo, kRow, CheckBox_enable_modulo, Panel_enable_modulo_on_off,
                        Panel_flg_enable_modulo);
  TPanel* noFlag = nullptr;
  // NewComboRow hands back a flag panel through its last argument; this page has no use for it, so
  // it is hidden.
  Panel_ModuloType = NewComboRow(GroupBox_modulo, 2, 440, kRow, 170, 1, ComboBox_ModuloType, noFlag);
  noFlag->Visible = false;
  // Top is set before Align, since top-aligned controls stack by their position: 24 + 3 * 34 = 126
  // puts the combo row below the two limit rows and the check row.
  Panel_ModuloType->SetTop(24 + 3 * kRow);
  Panel_ModuloType->Align = alTop;
}

void TVC2Frame_CanDS402_modulo::CreateEditors() {
  AddEditor<int32_t>(FlowPanel_ModuloMin, kModuloMin, 120);
  AddEditor<int32_t>(FlowPanel_ModuloMax, kModuloMax, 120);
  EnableModulo =
      AddControl(std::make_unique<PageBitCheck>(this, CheckBox_enable_modulo, kPositionFlag2.offset, kModuloBit,
                                                Panel_flg_enable_modulo, nullptr, Panel_enable_modulo_on_off));
  // No value map is given, so the item index is the bit value itself and the four items must stay
  // in the order 0 to 3.
  ModuloType = AddControl(std::make_unique<PageBitsCombo>(
      this, ComboBox_ModuloType, kPositioningOptionCode.offset, kDirectionBits,
      PageComboItems{&kModuloTypes[0], &kModuloTypes[1], &kModuloTypes[2], &kModuloTypes[3]}, nullptr, nullptr,
      Panel_ModuloType));
}

void TVC2Frame_CanDS402_modulo::TextsPage() {
  GroupBox_modulo->Caption = Tx(kTxtTitle);
  ShowParamCaption(Field<uint16_t>(kPositionFlag2), CheckBox_enable_modulo, Tx(kTxtEnable), nullptr, ViewIndex);
  ShowParamCaption(Field<uint16_t>(kPositioningOptionCode), Panel_ModuloType, Tx(kTxtOption), nullptr, ViewIndex);
}

PAGE_UNIT_CALLBACKS(Vc2frm_CanDS402_modulo, g_unit)
