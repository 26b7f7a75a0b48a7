/*
 * Runs the torque reference page: a source combo, an analog and an internal tab, and three
 * editors. The constructor builds the combo and tabs, CreateEditors adds the editors in the order
 * ShowTab counts on, and a pick by the user or a page load brings the source's tab forward. One
 * watch list serves both tabs, and it is resolved and requested only when the bus is not CANopen.
 */
#include "vc1/fieldbus/modbus/VC1Frm_mdb_torque.h"

#include "core/LinkRecords.h"
#include "core/forms/ParamDisplay.h"
#include "pages/FieldBusParts.h"
#include "pages/FieldBusTexts.h"
#include "pages/PageBlocks.h"
#include "pages/ParameterTexts.h"

namespace {

using namespace Vc1Fields;

const LangText4 kTabs[2] = {paramtext::kAnalog, paramtext::kInside};

Vc1WatchList g_list{Vc1Img(kField_792), Vc1Img(kMaximumTorqueValue), Vc1Img(kTorqueOffset), Vc1Img(kInsideTorque)};
Vc1PageUnit g_unit{"VC1Frm_mdb_torque", MakePageFrame<TVC1Frame_mdb_torque>, {&g_list}};

// The Modbus registers are read only under I/O or Modbus control.
bool ModbusFamily() { return kVc1PageLine.bus() != kBusCanOpen; }

}  // namespace

TVC1Frame_mdb_torque::TVC1Frame_mdb_torque(TComponent* owner, uint8_t view) : TVC1PageFrame(owner, view, 395, 321) {
  GroupBox_rif_torque = NewTitleGroup(Panel_frm, 16);
  Panel_tipo_coppia = NewStackedComboRow(this, GroupBox_rif_torque, 160, 56, ComboBox_rif_coppia,
                                         &Panel_par_cm_trq_flg_dat_rif_torque);
  // The helper creates the tab sheets through the TorqueSourceTabs base, so it must run before the
  // OnShow handlers are bound.
  NewTorqueSourceTabs(*this, NewRowPanel(GroupBox_rif_torque, 130), 32, *this);
  TabSheet_Analog->OnShow = Bind(this, &TVC1Frame_mdb_torque::TabSheet_AnalogShow);
  TabSheet_Interna->OnShow = Bind(this, &TVC1Frame_mdb_torque::TabSheet_InternaShow);
  // Bit 0 of the option word only; the whole word goes to the drive.
  const std::vector<const LangText4*> sources{&fieldbustext::kTorqueSources[0], &fieldbustext::kTorqueSources[1]};
  Source = AddControl(std::make_unique<Vc1FieldCombo>(this, ComboBox_rif_coppia, kField_792, 0x0001, sources,
                                                      Panel_tipo_coppia, Panel_par_cm_trq_flg_dat_rif_torque));
  Source->OnUserChange = [this] {
    // The mask leaves Bits() at 0 or 1, which is a valid tab index without a range check. An
    // option word of 0x0005 gives tab 1.
    PageControl_rif_coppia->ActivePageIndex = Source->Bits();
    ShowTab(Source->Bits());
  };
}

void TVC1Frame_mdb_torque::CreateEditors() {
  // Limits are in stored units with one decimal: 2500 reads 250.0. The full scale cannot go below
  // zero, the offset and the internal torque can.
  MemoFullScale = AddEditor<uint16_t>(FlowPanel_coppia_analog_FS, kMaximumTorqueValue, 1, 0, 2500, 60);
  AddEditor<int16_t>(FlowPanel_coppia_analog_Offset, kTorqueOffset, 1, -1000, 1000, 60);
  AddEditor<int16_t>(FlowPanel_coppia_interna, kInsideTorque, 1, -2500, 2500, 60);
}

// Editors 0 and 1 belong to the analog tab, 2 to the internal one. The size checks let an OnShow
// that comes before CreateEditors pass without showing anything.
void TVC1Frame_mdb_torque::ShowTab(int tab) {
  const auto& ed = Editors();
  if (tab == 0) {
    for (std::size_t i : {0u, 1u})
      if (i < ed.size()) ed[i]->ShowValue();
  } else if (ed.size() > 2) {
    ed[2]->ShowValue();
  }
}

void TVC1Frame_mdb_torque::TabSheet_AnalogShow(TObject*) { ShowTab(0); }
void TVC1Frame_mdb_torque::TabSheet_InternaShow(TObject*) { ShowTab(1); }

void TVC1Frame_mdb_torque::LoadPage() { PageControl_rif_coppia->ActivePageIndex = Source->Bits(); }

void TVC1Frame_mdb_torque::TextsPage() {
  GroupBox_rif_torque->Caption = Tx(fieldbustext::kTorqueReference);
  TabSheet_Analog->Caption = Tx(kTabs[0]);
  TabSheet_Interna->Caption = Tx(kTabs[1]);
  ShowParamCaption(Field<uint16_t>(kField_792), Panel_tipo_coppia, Tx(kFbTxtType), nullptr, ViewIndex);
}

// ResolveLists and BuildCycle share one condition, so a list is not requested without having been
// resolved under the same bus setting.
void TVC1Frame_mdb_torque::ResolveLists() {
  if (ModbusFamily()) g_list.Resolve();
}

void TVC1Frame_mdb_torque::BuildCycle(PageRequestCycle& cycle) {
  if (ModbusFamily()) cycle.List(g_list);
}

VC1_PAGE_CALLBACKS(VC1Frm_mdb_torque, g_unit)
