#include "vc1/pages/VC1Frm_pid_cor.h"

namespace {

const LangText4 kTitle = {{L"Regolatore Corrente", L"Current Regulator", L"Régulateur de courant", L"电流调节器"}};

Vc1WatchList g_watch{Vc1Img(Vc1Fields::kCurrentKp), Vc1Img(Vc1Fields::kCurrentKi), Vc1Img(Vc1Fields::kCurrentKd)};
Vc1PageUnit g_unit{"VC1Frm_pid_cor", MakePageFrame<TVC1Frame_pid_cor>, {&g_watch}};

}  // namespace

TVC1Frame_pid_cor::TVC1Frame_pid_cor(TComponent* owner, uint8_t view) : TVC1PageFrame(owner, view, 380, 200) {
  GroupBox_BR_PID_corrente = NewTitleGroup(Panel_frm, 16);
  // Top-aligned in creation order.
  FlowPanel_PID_corr_kp = NewFieldPanel(GroupBox_BR_PID_corrente, 34, 15);
  FlowPanel_PID_corr_ki = NewFieldPanel(GroupBox_BR_PID_corrente, 34, 15);
  FlowPanel_PID_corr_kd = NewFieldPanel(GroupBox_BR_PID_corrente, 34, 15);
}

void TVC1Frame_pid_cor::CreateEditors() {
  MemoKp = AddEditor<uint16_t>(FlowPanel_PID_corr_kp, Vc1Fields::kCurrentKp, 0, 1, 2000, 0);
  MemoKi = AddEditor<uint16_t>(FlowPanel_PID_corr_ki, Vc1Fields::kCurrentKi, 0, 0, 2000, 0);
  MemoKd = AddEditor<uint16_t>(FlowPanel_PID_corr_kd, Vc1Fields::kCurrentKd, 0, 0, 1000, 0);
}

void TVC1Frame_pid_cor::TextsPage() { GroupBox_BR_PID_corrente->Caption = Tx(kTitle); }

VC1_PAGE_CALLBACKS(VC1Frm_pid_cor, g_unit)
