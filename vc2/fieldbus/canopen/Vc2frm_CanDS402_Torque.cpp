#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_Torque.h"

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "pages/FieldPanelRows.h"

#include "pages/Cia402Texts.h"

namespace {

using namespace Vc2Fields;

const LangText4 kTxtTitle = {{L"Modo Coppia", L"Torque Mode", L"Mode couple", L"转矩模式"}};
const LangText4 kTxtTargetTorque = {{L"Coppia target", L"Target torque", L"Couple cible", L"目标转矩"}};
const LangText4 kProfileTypes[2] = {
    cia402text::k1Immediate,
    cia402text::k0LinearRamp,
};
// -1 is item 0, 0 item 1; any other value shows item 0.
const PageValueMap kProfileMap{{0xFFFF, 0x0000}, 0};

// The target torque in this page's bus: per mille, no decimals.
constexpr double kTorqueLimit = 2500;
constexpr uint8_t kCanOpenKind = 2;

Vc2WatchList g_watch{PageImg(kInsideTorque), PageLive(kTorqueActualValue), PageImg(kTorqueSlope),
                     PageImg(kTorqueProfileType)};
PageUnit g_unit{"Vc2frm_CanDS402_Torque", MakePageFrame<TVC2Frame_CanDS402_Torque>, {&g_watch}};

constexpr int kRow = 30;

}  // namespace

TVC2Frame_CanDS402_Torque::TVC2Frame_CanDS402_Torque(TComponent* owner, uint8_t view)
    : TPageFrame(owner, view, 460, 260, kVc2PageLine) {
  GroupBox_DS402_Torque = NewTitleGroup(Panel_frm, 16);
  TPanel* noFlag = nullptr;
  Panel_torque_profile_type =
      NewComboRow(GroupBox_DS402_Torque, 2, 440, kRow, 170, 1, ComboBox_torque_profile_type, noFlag);
  noFlag->Visible = false;
  Panel_torque_profile_type->SetTop(24);
  Panel_torque_profile_type->Align = alTop;
  NewFieldPanels(*this, GroupBox_DS402_Torque, kRow, {&FlowPanel_target_torque, &FlowPanel_torque_slope});
  Panel_torque_actual_value_str =
      Vc2NewValueRow(this, GroupBox_DS402_Torque, kRow, Panel_prf_torque_actual_value_dat, 80);
  AddLiveDisplay(Panel_prf_torque_actual_value_dat, PageLive(kTorqueActualValue), PageShow::Signed);
}

void TVC2Frame_CanDS402_Torque::CreateEditors() {
  ProfileType = AddControl(std::make_unique<PageBitsCombo>(
      this, ComboBox_torque_profile_type, kTorqueProfileType.offset, 0xFFFF,
      PageComboItems{&kProfileTypes[0], &kProfileTypes[1]}, &kProfileMap, nullptr, Panel_torque_profile_type));
  // The row shared with the Modbus pages gives one decimal; this bus's
  // target torque has none.
  MemoTargetTorque = AddEditor<int16_t>(FlowPanel_target_torque, Field<int16_t>(kInsideTorque), kTorqueLimit,
                                        -kTorqueLimit, 0, 80);
  // The slope is edited unsigned within the dictionary's 1..25000.
  AddEditor<uint32_t>(FlowPanel_torque_slope, kTorqueSlope, 80);
}

void TVC2Frame_CanDS402_Torque::TextsPage() {
  GroupBox_DS402_Torque->Caption = Tx(kTxtTitle);
  ShowParamLabel(Field<int16_t>(kTorqueProfileType), Panel_torque_profile_type, ViewIndex);
  ShowParamLabel(_VC2.Live.Bytes + kTorqueActualValue.offset, Panel_torque_actual_value_str, ViewIndex);
}

void TVC2Frame_CanDS402_Torque::AfterTexts() {
  ShowParamCaption(Field<int16_t>(kInsideTorque), FlowPanel_target_torque, Tx(kTxtTargetTorque), nullptr, ViewIndex);
}

uint8_t TVC2Frame_CanDS402_Torque::PollMode(PageWatchList& list) {
  // The CANopen kind under the sources that show the page; a list resolved
  // under another bus is read with the kind its keys were found in, so that
  // no key goes out in a column it does not belong to.
  if (list.ResolvedFor(2) || list.ResolvedFor(3)) return kCanOpenKind;
  return PageFirstItemBusKind(list);
}

PAGE_UNIT_CALLBACKS(Vc2frm_CanDS402_Torque, g_unit)
