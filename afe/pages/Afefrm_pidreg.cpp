/*
 * Builds a page of four 16-bit regulator gains in two groups, one for the DC bus and one for the
 * current, and registers it with a watch list of the same four image fields. The constructor lays
 * out empty field panels, CreateEditors then puts one editor in each, and TextsPage sets only the
 * three group titles.
 */
#include "afe/pages/Afefrm_pidreg.h"

namespace {

const LangText4 kTitle = {{L"Regolatori PID", L"PID Regulators", L"Régulateurs PID", L"PID调节器"}};
const LangText4 kDcBus = {{L"PID DC-BUS", L"DC-BUS PID", L"PID bus CC", L"直流母线PID"}};
const LangText4 kCurrent = {{L"PID Corrente", L"Current PID", L"PID de courant", L"电流PID"}};

// These are the same four fields that CreateEditors gives editors to. The two lists must be
// changed together: a gain added only there would get an editor but no place in this page's watch
// list.
AfeWatchList g_watch{AfeImg(AfeFields::kDCBusKp), AfeImg(AfeFields::kDCBusKi), AfeImg(AfeFields::kCurrentKp),
                     AfeImg(AfeFields::kCurrentKi)};
AfePageUnit g_unit{"Afefrm_pidreg", MakePageFrame<TAfeFrame_pid_reg>, {&g_watch}};

}  // namespace

TAfeFrame_pid_reg::TAfeFrame_pid_reg(TComponent* owner, uint8_t view) : TAfePageFrame(owner, view, 428, 395) {
  GroupBox_PidReg = NewTitleGroup(Panel_frm, 16);
  Panel_reg_flux = new TPanel(this);
  Panel_reg_flux->Parent = GroupBox_PidReg;
  Panel_reg_flux->Align = alClient;
  Panel_reg_flux->BevelOuter = bvNone;
  Panel_reg_flux->Caption = L"";
  GroupBox_pid_DcBus = NewTitleGroup(Panel_reg_flux, 14, alTop, 110);
  FlowPanel_Kp_dcbus = NewFieldPanel(GroupBox_pid_DcBus, 36, 15);
  FlowPanel_Ki_dcbus = NewFieldPanel(GroupBox_pid_DcBus, 36, 15);
  GroupBox_pid_corr = NewTitleGroup(Panel_reg_flux, 14, alTop, 110);
  FlowPanel_Kp_corr = NewFieldPanel(GroupBox_pid_corr, 36, 15);
  FlowPanel_Ki_corr = NewFieldPanel(GroupBox_pid_corr, 36, 15);
}

void TAfeFrame_pid_reg::CreateEditors() {
  AddEditor<uint16_t>(FlowPanel_Kp_dcbus, AfeFields::kDCBusKp, 70);
  AddEditor<uint16_t>(FlowPanel_Ki_dcbus, AfeFields::kDCBusKi, 70);
  AddEditor<uint16_t>(FlowPanel_Kp_corr, AfeFields::kCurrentKp, 70);
  AddEditor<uint16_t>(FlowPanel_Ki_corr, AfeFields::kCurrentKi, 70);
}

void TAfeFrame_pid_reg::TextsPage() {
  GroupBox_PidReg->Caption = Tx(kTitle);
  GroupBox_pid_DcBus->Caption = Tx(kDcBus);
  GroupBox_pid_corr->Caption = Tx(kCurrent);
}

AFE_PAGE_CALLBACKS(Afefrm_pidreg, g_unit)
