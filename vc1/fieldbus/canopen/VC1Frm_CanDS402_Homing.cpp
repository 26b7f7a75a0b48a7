#include "vc1/fieldbus/canopen/VC1Frm_CanDS402_Homing.h"

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "pages/PageBlocks.h"
#include "vc1/model/Vc1Homing.h"

namespace {

using namespace Vc1Fields;

const LangText4 kTitle = {{L"Ricerca Origine", L"Home Position", L"Position Initiale", L"原点位置"}};

Vc1WatchList g_watch{Vc1Img(kHomingMethod_2184), Vc1Img(kSpeedDuringSearchForSwitch),
                     Vc1Img(kSpeedDuringSearchForZero), Vc1Img(kHomingAcceleration), Vc1Img(kPositionActualValue)};
Vc1PageUnit g_unit{"VC1Frm_CanDS402_Homing", MakePageFrame<TVC1Frame_CanDS402_Homing>, {&g_watch}};

}  // namespace

TVC1Frame_CanDS402_Homing::TVC1Frame_CanDS402_Homing(TComponent* owner, uint8_t view)
    : TVC1PageFrame(owner, view, 395, 321) {
  GroupBox_DS402_Homing = NewTitleGroup(Panel_frm, 16);
  TPanel* unusedFlag = nullptr;
  // The method's label on a line of its own above the combo: beside it the
  // longest (French) label and the widest method would not both show whole.
  constexpr int kLabelLine = 24;
  Panel_hp_homing_method = NewComboRow(GroupBox_DS402_Homing, 6, 380, 28 + kLabelLine, 200, 1,
                                       ComboBox_hp_homing_method, unusedFlag);
  unusedFlag->Visible = false;
  Panel_hp_homing_method->Top = 22;
  Panel_hp_homing_method->VerticalAlignment = taAlignTop;
  ComboBox_hp_homing_method->Top = kLabelLine + 3;
  ComboBox_hp_homing_method->OnChange = Bind(this, &TVC1Frame_CanDS402_Homing::ComboBox_hp_homing_methodChange);
  auto field = [this](int top) { return NewFieldPanelAt(*this, GroupBox_DS402_Homing, 6, top, 380, 30); };
  FlowPanel_hp_speed_switch_search = field(56 + kLabelLine);
  FlowPanel_hp_speed_zero_search = field(90 + kLabelLine);
  FlowPanel_hp_accel = field(124 + kLabelLine);
  auto* below = new TPanel(this);
  below->Parent = GroupBox_DS402_Homing;
  below->BevelOuter = bvNone;
  below->SetBounds(6, 162 + kLabelLine, 380, 30);
  values_.Add(this, below, _VC1.DriveImage[0] + kPositionActualValue.offset, 4, Panel_pos_mis_str,
              Panel_pos_mis_dat);
}

void TVC1Frame_CanDS402_Homing::CreateEditors() {
  AddEditor<uint32_t>(FlowPanel_hp_speed_switch_search, kSpeedDuringSearchForSwitch, 0, 1, 4294967295.0, 100);
  AddEditor<uint32_t>(FlowPanel_hp_speed_zero_search, kSpeedDuringSearchForZero, 0, 1, 4294967295.0, 100);
  AddEditor<uint32_t>(FlowPanel_hp_accel, kHomingAcceleration, 0, 1, 4294967295.0, 0);
}

void TVC1Frame_CanDS402_Homing::LoadPage() {
  Vc1SelectHomingItem(ComboBox_hp_homing_method, *Field<int8_t>(kHomingMethod_2184));
  values_.Show();
}

void TVC1Frame_CanDS402_Homing::TextsPage() {
  GroupBox_DS402_Homing->Caption = Tx(kTitle);
  Vc1FillHomingCombo(ComboBox_hp_homing_method, *Field<int8_t>(kHomingMethod_2184));
  ShowParamLabel(Field<int8_t>(kHomingMethod_2184), Panel_hp_homing_method, ViewIndex);
  values_.Texts(ViewIndex);
}

void TVC1Frame_CanDS402_Homing::StatePage(uint16_t rights) {
  ApplyEditRightsPair(Field<int8_t>(kHomingMethod_2184), ComboBox_hp_homing_method, Panel_hp_homing_method, rights);
}

void TVC1Frame_CanDS402_Homing::ComboBox_hp_homing_methodChange(TObject*) {
  if (!Ready()) return;
  const int item = ComboBox_hp_homing_method->ItemIndex;
  if (item < 0) return;
  *Field<int8_t>(kHomingMethod_2184) = static_cast<int8_t>(HomingIndexToMethod(static_cast<int16_t>(item)));
  SendIfLive(kHomingMethod_2184.offset);
}

void TVC1Frame_CanDS402_Homing::PageRefresh(const PageRefreshGate& gate) {
  if (ViewIndex == 0 && gate.params) {
    int8_t* method = Field<int8_t>(kHomingMethod_2184);
    if (const void* rb = ReadBack(method); rb && *static_cast<const int8_t*>(rb) != *method) {
      *method = *static_cast<const int8_t*>(rb);
      Vc1SelectHomingItem(ComboBox_hp_homing_method, *method);
    }
  }
  TPageFrame::PageRefresh(gate);
  if (ViewIndex == 0) values_.Sync(*this);
}

namespace VC1Frm_CanDS402_Homing {
PageWatchList& List() { return g_watch; }
}  // namespace VC1Frm_CanDS402_Homing

VC1_PAGE_CALLBACKS(VC1Frm_CanDS402_Homing, g_unit)
