/*
 * Edits the jog speed, acceleration and deceleration of the Modbus positioner. Each of the three
 * field panels gets one editor in CreateEditors, and the watch list polls the same three
 * registers, so a new row needs an entry in both.
 */
#include "vc1/fieldbus/modbus/VC1Frm_mdb_pos_jog.h"

namespace {

using namespace Vc1Fields;

const LangText4 kTitle = {{L"Posizione Jog", L"Position Jog", L"Position Jog", L"Jog位置"}};

Vc1WatchList g_watch{Vc1Img(kVelocity_664), Vc1Img(kAccel_652), Vc1Img(kDecel_656)};
Vc1PageUnit g_unit{"VC1Frm_mdb_pos_jog", MakePageFrame<TVC1Frame_mdb_pos_jog>, {&g_watch}, {/*textsBeforeLoad=*/true}};

}  // namespace

TVC1Frame_mdb_pos_jog::TVC1Frame_mdb_pos_jog(TComponent* owner, uint8_t view) : TVC1PageFrame(owner, view, 395, 160) {
  GroupBox_pos_jog = NewTitleGroup(Panel_frm, 16);
  FlowPanel_pos_jog_rif = NewFieldPanel(GroupBox_pos_jog, 34, 15);
  FlowPanel_pos_jog_acc = NewFieldPanel(GroupBox_pos_jog, 34, 15);
  FlowPanel_pos_jog_dec = NewFieldPanel(GroupBox_pos_jog, 34, 15);
}

void TVC1Frame_mdb_pos_jog::CreateEditors() {
  // The speed is a signed register, but the range starts at 1, so this editor takes positive
  // speeds only.
  AddEditor<int32_t>(FlowPanel_pos_jog_rif, kVelocity_664, 0, 1, 2147483647.0, 0);
  AddEditor<uint32_t>(FlowPanel_pos_jog_acc, kAccel_652, 0, 1, 2147483647.0, 0);
  AddEditor<uint32_t>(FlowPanel_pos_jog_dec, kDecel_656, 0, 1, 2147483647.0, 0);
}

void TVC1Frame_mdb_pos_jog::TextsPage() { GroupBox_pos_jog->Caption = Tx(kTitle); }

namespace VC1Frm_mdb_pos_jog {
PageWatchList& List() { return g_watch; }
}  // namespace VC1Frm_mdb_pos_jog

VC1_PAGE_CALLBACKS(VC1Frm_mdb_pos_jog, g_unit)
