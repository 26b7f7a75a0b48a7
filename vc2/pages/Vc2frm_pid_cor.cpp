/*
 * Shows the three current loop gains, one editor each, in a single titled group. The constructor
 * makes the host panels, CreateEditors fills them, and the page unit ties the frame to the watch
 * list of the same three fields.
 */
#include "vc2/pages/Vc2frm_pid_cor.h"

namespace {

const LangText4 kTitle = {{L"Regolatore Corrente", L"Current Regulator", L"Régulateur de courant", L"电流调节器"}};

Vc2WatchList g_watch{PageImg(Vc2Fields::kCurrentKp), PageImg(Vc2Fields::kCurrentKi), PageImg(Vc2Fields::kCurrentKd)};
PageUnit g_unit{"Vc2frm_pid_cor", MakePageFrame<TVC2Frame_pid_cor>, {&g_watch}};

}  // namespace

TVC2Frame_pid_cor::TVC2Frame_pid_cor(TComponent* owner, uint8_t view) : TPageFrame(owner, view, 380, 321, kVc2PageLine) {
  GroupBox_BR_PID_corrente = NewTitleGroup(Panel_frm, 16);
  FlowPanel_PID_corr_kp = NewFieldPanel(GroupBox_BR_PID_corrente, 34);
  FlowPanel_PID_corr_ki = NewFieldPanel(GroupBox_BR_PID_corrente, 34);
  FlowPanel_PID_corr_kd = NewFieldPanel(GroupBox_BR_PID_corrente, 34);
}

void TVC2Frame_pid_cor::CreateEditors() {
  // A gain added here also needs an entry in g_watch to be polled.
  AddEditor<uint16_t>(FlowPanel_PID_corr_kp, Vc2Fields::kCurrentKp, 0);
  AddEditor<uint16_t>(FlowPanel_PID_corr_ki, Vc2Fields::kCurrentKi, 0);
  AddEditor<uint16_t>(FlowPanel_PID_corr_kd, Vc2Fields::kCurrentKd, 0);
}

void TVC2Frame_pid_cor::TextsPage() { GroupBox_BR_PID_corrente->Caption = Tx(kTitle); }

PAGE_UNIT_CALLBACKS(Vc2frm_pid_cor, g_unit)
