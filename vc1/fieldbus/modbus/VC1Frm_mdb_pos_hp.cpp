#include "vc1/fieldbus/modbus/VC1Frm_mdb_pos_hp.h"

#include <cstring>

#include "core/forms/ParamDisplay.h"
#include "pages/PageBlocks.h"
#include "vc1/model/Vc1Homing.h"
#include "vc1/pages/Vc1PositionParts.h"

namespace {

using namespace Vc1Fields;

const LangText4 kTitle = {{L"Ricerca Origine", L"Home Position", L"Position Initiale", L"原点位置"}};

Vc1WatchList g_watch{Vc1Img(kHomingMethod_712), Vc1Img(kSearchSpeedS), Vc1Img(kExitSpeedS),
                     Vc1Img(kAccelDecel_708)};
Vc1PageUnit g_unit{"VC1Frm_mdb_pos_hp", MakePageFrame<TVC1Frame_mdb_pos_hp>, {&g_watch}, {/*textsBeforeLoad=*/true}};

}  // namespace

TVC1Frame_mdb_pos_hp::TVC1Frame_mdb_pos_hp(TComponent* owner, uint8_t view) : TVC1PageFrame(owner, view, 430, 200) {
  GroupBox_pos_hp = NewTitleGroup(Panel_frm, 16);
  TPanel* unusedFlag = nullptr;
  // Wide enough for the French caption beside the method's combo.
  Panel_hp_modo = NewComboRow(GroupBox_pos_hp, 6, 414, 28, 200, 1, ComboBox_hp_modo, unusedFlag);
  unusedFlag->Visible = false;
  Panel_hp_modo->Top = 22;
  ComboBox_hp_modo->OnChange = Bind(this, &TVC1Frame_mdb_pos_hp::ComboBox_hp_modoChange);
  auto field = [this](int top) { return NewFieldPanelAt(*this, GroupBox_pos_hp, 6, top, 414, 30); };
  FlowPanel_pos_hp_vel_search = field(56);
  FlowPanel_pos_hp_vel_sensor = field(90);
  FlowPanel_pos_hp_accel_decel = field(124);
}

void TVC1Frame_mdb_pos_hp::CreateEditors() {
  AddEditor<uint32_t>(FlowPanel_pos_hp_vel_search, kSearchSpeedS, 0, 1, 2147483647.0, 0);
  AddEditor<uint32_t>(FlowPanel_pos_hp_vel_sensor, kExitSpeedS, 0, 1, 2147483647.0, 0);
  AddEditor<uint32_t>(FlowPanel_pos_hp_accel_decel, kAccelDecel_708, 0, 1, 2147483647.0, 0);
}

void TVC1Frame_mdb_pos_hp::LoadPage() { Vc1SelectHomingItem(ComboBox_hp_modo, *Field<int16_t>(kHomingMethod_712)); }

void TVC1Frame_mdb_pos_hp::TextsPage() {
  GroupBox_pos_hp->Caption = Tx(kTitle);
  ShowParamLabel(Field<int16_t>(kHomingMethod_712), Panel_hp_modo, ViewIndex);
  Vc1FillHomingCombo(ComboBox_hp_modo, *Field<int16_t>(kHomingMethod_712));
}

void TVC1Frame_mdb_pos_hp::StatePage(uint16_t rights) {
  ApplyEditRightsPair(Field<int16_t>(kHomingMethod_712), ComboBox_hp_modo, Panel_hp_modo, rights);
}

void TVC1Frame_mdb_pos_hp::ComboBox_hp_modoChange(TObject*) {
  if (!Ready()) return;
  const int item = ComboBox_hp_modo->ItemIndex;
  if (item < 0) return;
  *Field<int16_t>(kHomingMethod_712) = HomingIndexToMethod(static_cast<int16_t>(item));
  SendIfLive(kHomingMethod_712.offset);
}

void TVC1Frame_mdb_pos_hp::PageRefresh(const PageRefreshGate& gate) {
  if (ViewIndex == 0 && gate.params) {
    int16_t* method = Field<int16_t>(kHomingMethod_712);
    if (const void* rb = ReadBack(method)) {
      int16_t fresh;
      std::memcpy(&fresh, rb, 2);
      if (fresh != *method) {
        *method = fresh;
        Vc1SelectHomingItem(ComboBox_hp_modo, fresh);
      }
    }
  }
  TPageFrame::PageRefresh(gate);
}

namespace VC1Frm_mdb_pos_hp {
PageWatchList& List() { return g_watch; }
}  // namespace VC1Frm_mdb_pos_hp

VC1_PAGE_CALLBACKS(VC1Frm_mdb_pos_hp, g_unit)
