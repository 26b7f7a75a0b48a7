/*
 * Shows two editable torque settings and, below them, the measured torque as a live value. The
 * constructor creates the rows, CreateEditors binds the upper two to image fields, and TextsPage
 * sets the title and the live row's label.
 */
#include "vc2/fieldbus/profi/Vc2frm_PrfBus_Torque.h"

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "pages/FieldPanelRows.h"

namespace {

using namespace Vc2Fields;

const LangText4 kTxtTitle = {{L"Riferimento Coppia", L"Torque Reference", L"Référence de couple", L"转矩参考"}};

Vc2WatchList g_watch{PageImg(kDigitalTorque), PageImg(kMaxAnalogTorqueValue), PageLive(kMeasuredTorque)};
PageUnit g_unit{"Vc2frm_PrfBus_Torque", MakePageFrame<TVC2Frame_PrfBus_Torque>, {&g_watch}};

constexpr int kRow = 30;

}  // namespace

TVC2Frame_PrfBus_Torque::TVC2Frame_PrfBus_Torque(TComponent* owner, uint8_t view)
    : TPageFrame(owner, view, 460, 180, kVc2PageLine) {
  GroupBox_rif_torque = NewTitleGroup(Panel_frm, 16);
  NewFieldPanels(*this, GroupBox_rif_torque, kRow, {&FlowPanel_torque_rif, &FlowPanel_FS_torque_an});
  Panel_iq_mis_pc_str = NewRowPanel(GroupBox_rif_torque, kRow);
  // The value panel is a child of the label row, so the row must exist first.
  Panel_iq_mis_pc_dat = NewValuePanel(this, Panel_iq_mis_pc_str, 80);
  AddLiveDisplay(Panel_iq_mis_pc_dat, PageLive(kMeasuredTorque), PageShow::Signed);
}

void TVC2Frame_PrfBus_Torque::CreateEditors() {
  // Signed, so that a reference of -50 is not taken as 65486.
  AddEditor<int16_t>(FlowPanel_torque_rif, kDigitalTorque, 70);
  // The dictionary's row is signed, 0..250: the page takes its type.
  AddEditor<int16_t>(FlowPanel_FS_torque_an, kMaxAnalogTorqueValue, 70);
}

void TVC2Frame_PrfBus_Torque::TextsPage() {
  GroupBox_rif_torque->Caption = Tx(kTxtTitle);
  ShowParamLabel(_VC2.Live.Bytes + kMeasuredTorque.offset, Panel_iq_mis_pc_str, ViewIndex);
}

PAGE_UNIT_CALLBACKS(Vc2frm_PrfBus_Torque, g_unit)
