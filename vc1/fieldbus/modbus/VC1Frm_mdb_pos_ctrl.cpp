/*
 * Edits the largest position error allowed and the time it may last. The constructor makes two
 * empty field panels, CreateEditors binds each to its register, and the base page does the rest
 * from the watch list.
 */
#include "vc1/fieldbus/modbus/VC1Frm_mdb_pos_ctrl.h"

namespace {

using namespace Vc1Fields;

const LangText4 kTitle = {{L"Pos. Impostazioni", L"Position Setting", L"Réglage position", L"位置设定"}};

Vc1WatchList g_watch{Vc1Img(kMaxPosError), Vc1Img(kTimeError)};
Vc1PageUnit g_unit{"VC1Frm_mdb_pos_ctrl", MakePageFrame<TVC1Frame_mdb_pos_ctrl>, {&g_watch}, {/*textsBeforeLoad=*/true}};

}  // namespace

TVC1Frame_mdb_pos_ctrl::TVC1Frame_mdb_pos_ctrl(TComponent* owner, uint8_t view) : TVC1PageFrame(owner, view, 392, 120) {
  GroupBox_pos_set = NewTitleGroup(Panel_frm, 16);
  FlowPanel_error_max = NewFieldPanel(GroupBox_pos_set, 34, 15);
  FlowPanel_error_time = NewFieldPanel(GroupBox_pos_set, 34, 15);
}

void TVC1Frame_mdb_pos_ctrl::CreateEditors() {
  // The error is a 32-bit value from 1 up; the time below is a single register limited to 10 to
  // 10000.
  AddEditor<uint32_t>(FlowPanel_error_max, kMaxPosError, 0, 1, 2147483647.0, 120);
  AddEditor<uint16_t>(FlowPanel_error_time, kTimeError, 0, 10, 10000, 0);
}

void TVC1Frame_mdb_pos_ctrl::TextsPage() { GroupBox_pos_set->Caption = Tx(kTitle); }

namespace VC1Frm_mdb_pos_ctrl {
PageWatchList& List() { return g_watch; }
}  // namespace VC1Frm_mdb_pos_ctrl

VC1_PAGE_CALLBACKS(VC1Frm_mdb_pos_ctrl, g_unit)
