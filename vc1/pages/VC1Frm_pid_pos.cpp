#include "vc1/pages/VC1Frm_pid_pos.h"

namespace {

const LangText4 kTitle = {{L"Regolatore Posizione", L"Position Regulator", L"Régulateur de position", L"位置调节器"}};

Vc1WatchList g_watch{Vc1Img(Vc1Fields::kPositionKp)};
Vc1PageUnit g_unit{"VC1Frm_pid_pos", MakePageFrame<TVC1Frame_pid_pos>, {&g_watch}};

}  // namespace

TVC1Frame_pid_pos::TVC1Frame_pid_pos(TComponent* owner, uint8_t view) : TVC1PageFrame(owner, view, 380, 120) {
  GroupBox_PID_position = NewTitleGroup(Panel_frm, 16);
  // Top-aligned in creation order.
  FlowPanel_PID_kp_pos = NewFieldPanel(GroupBox_PID_position, 34, 15);
}

void TVC1Frame_pid_pos::CreateEditors() {
  MemoKp = AddEditor<uint16_t>(FlowPanel_PID_kp_pos, Vc1Fields::kPositionKp, 0, 0, 4000, 0);
}

void TVC1Frame_pid_pos::TextsPage() { GroupBox_PID_position->Caption = Tx(kTitle); }

VC1_PAGE_CALLBACKS(VC1Frm_pid_pos, g_unit)
