/*
 * Builds the Modbus position parameter page and ties its controls to the drive image. The
 * constructor lays out three empty field panels; CreateEditors puts the number editors in them and
 * has Vc1AddFlagCheck set up the two check boxes, so it must run before TextsPage, which captions
 * those boxes. The watch list names the fields behind these controls, and g_unit joins list and
 * frame for the page callbacks.
 */
#include "vc1/fieldbus/modbus/VC1Frm_mdb_pos_par.h"

#include "core/forms/ParamDisplay.h"
#include "pages/PageBlocks.h"

#include "pages/ParameterTexts.h"

namespace {

using namespace Vc1Fields;

const LangText4 kTitle = paramtext::kPositionParameters;
const LangText4 kEnableLimits = {
    {L"Abilita limiti pos.", L"Enable limits pos.", L"Activer limites pos.", L"启用位置限值"}};
const LangText4 kEnableTorque = {
    {L"Abilita Pos-limite coppia", L"Enable Pos-Torque limit", L"Activer Pos-limite couple", L"启用位置-转矩限值"}};

// Four fields serve five controls: both check boxes are bits of the one flag word, so it is listed
// once.
Vc1WatchList g_watch{Vc1Img(kHomeOffset_640), Vc1Img(kMaxLimitPos), Vc1Img(kMinLimitPos),
                     Vc1Img(kMdbPositionFlags)};
Vc1PageUnit g_unit{"VC1Frm_mdb_pos_par", MakePageFrame<TVC1Frame_mdb_pos_par>, {&g_watch}, {/*textsBeforeLoad=*/true}};

}  // namespace

TVC1Frame_mdb_pos_par::TVC1Frame_mdb_pos_par(TComponent* owner, uint8_t view) : TVC1PageFrame(owner, view, 430, 200) {
  GroupBox_pos_par = NewTitleGroup(Panel_frm, 16);
  auto field = [this](int at) { return NewFieldPanelAt(*this, GroupBox_pos_par, 6, at, 414, 30); };
  FlowPanel_pos_home_offset = field(22);
  FlowPanel_pos_limit_max = field(54);
  FlowPanel_pos_limit_min = field(86);
}

void TVC1Frame_mdb_pos_par::CreateEditors() {
  // After the field come decimals, minimum and maximum. Zero decimals and the full int32_t range
  // let negative positions through as whole numbers.
  AddEditor<int32_t>(FlowPanel_pos_home_offset, kHomeOffset_640, 0, -2147483648.0, 2147483647.0, 0);
  AddEditor<int32_t>(FlowPanel_pos_limit_max, kMaxLimitPos, 0, -2147483648.0, 2147483647.0, 0);
  AddEditor<int32_t>(FlowPanel_pos_limit_min, kMinLimitPos, 0, -2147483648.0, 2147483647.0, 0);
  PosLimit = Vc1AddFlagCheck(this, GroupBox_pos_par, 122, Vc1PositionFlag::MdbLimits, Panelx_reverse_speed,
                             CheckBox_limit_pos, Panel_enable_limit_pos_on_off, Panel_par_pos_flg_dat_enable_limit_pos);
  TorqueLimit = Vc1AddFlagCheck(this, GroupBox_pos_par, 152, Vc1PositionFlag::MdbPositionTorqueLimit, Panel2,
                                CheckBox_pos_torque_limit, Panel_pos_torque_limit,
                                Panel_par_pos_flg_dat_enable_torque_limit);
}

void TVC1Frame_mdb_pos_par::TextsPage() {
  GroupBox_pos_par->Caption = Tx(kTitle);
  // Both captions refer to the same flag word; the check box passed in tells the two enables
  // apart.
  ShowParamCaption(Field<uint16_t>(kMdbPositionFlags), CheckBox_limit_pos, Tx(kEnableLimits), nullptr, ViewIndex);
  ShowParamCaption(Field<uint16_t>(kMdbPositionFlags), CheckBox_pos_torque_limit, Tx(kEnableTorque), nullptr,
                   ViewIndex);
}

namespace VC1Frm_mdb_pos_par {
PageWatchList& List() { return g_watch; }
}  // namespace VC1Frm_mdb_pos_par

VC1_PAGE_CALLBACKS(VC1Frm_mdb_pos_par, g_unit)
