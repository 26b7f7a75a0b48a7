/*
 * Shows and edits the torque mode objects, and polls them only while the line runs on CANopen. The
 * constructor makes the panels and the profile type combo, CreateEditors adds the target and slope
 * editors, and the actual torque is a plain caption written by LoadPage and kept current by
 * PageRefresh. ResolveLists and BuildCycle both ask CanOpenControl, so on another bus the watch
 * list is neither resolved nor requested.
 */
#include "vc1/fieldbus/canopen/VC1Frm_CanDS402_Torque.h"

#include <memory>

#include "core/Utx.h"
#include "core/forms/ParamDisplay.h"
#include "pages/FieldPanelRows.h"
#include "pages/PageBlocks.h"
#include "vc1/pages/Vc1FieldCombo.h"

#include "pages/Cia402Texts.h"

namespace {

using namespace Vc1Fields;

const LangText4 kTitle = {{L"Modo Coppia", L"Torque Mode", L"Mode Couple", L"扭矩模式"}};
// The order is tied to the two converters given to the combo; swapping the items would make a
// choice store the other type.
const std::vector<LangText4> kProfileItems = {
    cia402text::k1Immediate,
    cia402text::k0LinearRamp};

Vc1WatchList g_list{Vc1Img(kTargetTorque), Vc1Img(kTorqueActualValue), Vc1Img(kTorqueSlope),
                    Vc1Img(kTorqueProfileType)};
Vc1PageUnit g_unit{"VC1Frm_CanDS402_Torque", MakePageFrame<TVC1Frame_CanDS402_Torque>, {&g_list}};

// Asked anew at each call, not stored, so the answer follows the bus the line has at that moment.
bool CanOpenControl() { return kVc1PageLine.bus() == kBusCanOpen; }

}  // namespace

TVC1Frame_CanDS402_Torque::TVC1Frame_CanDS402_Torque(TComponent* owner, uint8_t view)
    : TVC1PageFrame(owner, view, 395, 272) {
  GroupBox_DS402_Torque = NewTitleGroup(Panel_frm, 16);
  Panel_torque_profile_type = NewRowPanel(GroupBox_DS402_Torque, 34);
  NewFieldPanels(*this, GroupBox_DS402_Torque, 34, {&FlowPanel_target_torque, &FlowPanel_torque_slope});
  Panel_torque_actual_value_str =
      NewStackedValueRow(this, GroupBox_DS402_Torque, 100, Panel_prf_torque_actual_value_dat);
  // A type outside the two items shows the first and stays as it is until
  // the user picks one.
  ProfileType = AddControl(std::make_unique<Vc1OptionCombo>(this, Panel_torque_profile_type, kTorqueProfileType,
                                                            true, kProfileItems, &OptionCodeToIndex2,
                                                            &IndexToProfileType));
}

void TVC1Frame_CanDS402_Torque::CreateEditors() {
  // The target may be negative, and its bounds are symmetric about zero; the slope below has to be
  // at least 1.
  AddEditor<int16_t>(FlowPanel_target_torque, kTargetTorque, 0, -2500, 2500, 80);
  MemoSlope = AddEditor<uint32_t>(FlowPanel_torque_slope, kTorqueSlope, 0, 1, 25000, 80);
}

void TVC1Frame_CanDS402_Torque::LoadPage() {
  // Read as a signed 16-bit value, so 0xFFFF shows as -1 and not as 65535.
  const int16_t actual = *reinterpret_cast<const int16_t*>(kVc1PageLine.image(0) + kTorqueActualValue.offset);
  Panel_prf_torque_actual_value_dat->Caption = std::to_wstring(actual);
}

void TVC1Frame_CanDS402_Torque::TextsPage() {
  GroupBox_DS402_Torque->Caption = Tx(kTitle);
  ShowParamLabel(ProfileType->Field(), Panel_torque_profile_type, ViewIndex);
  ShowParamLabel(Field<int16_t>(kTorqueActualValue), Panel_torque_actual_value_str, ViewIndex);
}

void TVC1Frame_CanDS402_Torque::PageRefresh(const PageRefreshGate& gate) {
  TPageFrame::PageRefresh(gate);
  // Without a normal link the last shown torque is left standing.
  if (!gate.linkNormal) return;
  void* actual = kVc1PageLine.image(0) + kTorqueActualValue.offset;
  // A null read-back means there is nothing to show. The width of 2 matches the int16_t that
  // LoadPage reads from the same address.
  if (const void* rb = ReadBack(actual)) SyncShowSigned(actual, rb, Panel_prf_torque_actual_value_dat, 2);
}

void TVC1Frame_CanDS402_Torque::ResolveLists() {
  if (CanOpenControl()) g_list.Resolve();
}

// On another bus the cycle gets no list from this page.
void TVC1Frame_CanDS402_Torque::BuildCycle(PageRequestCycle& cycle) {
  if (CanOpenControl()) cycle.List(g_list);
}

VC1_PAGE_CALLBACKS(VC1Frm_CanDS402_Torque, g_unit)
