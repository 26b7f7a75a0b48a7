#include "vc1/pages/VC1Frm_pid_vel.h"

namespace {

const LangText4 kTitle = {{L"Regolatore Velocità", L"Speed Regulator", L"Régulateur de vitesse", L"速度调节器"}};

Vc1WatchList g_watch{Vc1Img(Vc1Fields::kSpeedKp), Vc1Img(Vc1Fields::kSpeedKi), Vc1Img(Vc1Fields::kSpeedKd)};
Vc1PageUnit g_unit{"VC1Frm_pid_vel", MakePageFrame<TVC1Frame_pid_vel>, {&g_watch}};

}  // namespace

TVC1Frame_pid_vel::TVC1Frame_pid_vel(TComponent* owner, uint8_t view) : TVC1PageFrame(owner, view, 380, 200) {
  GroupBox_PID_vel = NewTitleGroup(Panel_frm, 16);
  // Top-aligned in creation order.
  FlowPanel_PID_speed_kp = NewFieldPanel(GroupBox_PID_vel, 34, 15);
  FlowPanel_PID_speed_ki = NewFieldPanel(GroupBox_PID_vel, 34, 15);
  FlowPanel_PID_speed_kd = NewFieldPanel(GroupBox_PID_vel, 34, 15);
}

void TVC1Frame_pid_vel::CreateEditors() {
  MemoKp = AddEditor<uint16_t>(FlowPanel_PID_speed_kp, Vc1Fields::kSpeedKp, 0, 1, 3000, 0);
  MemoKi = AddEditor<uint16_t>(FlowPanel_PID_speed_ki, Vc1Fields::kSpeedKi, 0, 0, 3000, 0);
  MemoKd = AddEditor<uint16_t>(FlowPanel_PID_speed_kd, Vc1Fields::kSpeedKd, 0, 0, 1000, 0);
}

void TVC1Frame_pid_vel::TextsPage() { GroupBox_PID_vel->Caption = Tx(kTitle); }

VC1_PAGE_CALLBACKS(VC1Frm_pid_vel, g_unit)
