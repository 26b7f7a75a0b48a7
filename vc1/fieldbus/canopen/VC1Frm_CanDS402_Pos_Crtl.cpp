/*
 * Builds the position settings page from three kinds of control that all work on the drive image.
 * Two rows show measured values, five numeric editors change whole fields, and two check boxes
 * each change one bit of a shared flag byte. The constructor makes only the panels; CreateEditors
 * fills them later, so each panel must exist before its editor is added. Load, texts and refresh
 * then handle the value rows here and leave the editors to the base class.
 */
#include "vc1/fieldbus/canopen/VC1Frm_CanDS402_Pos_Crtl.h"

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "pages/PageBlocks.h"

namespace {

using namespace Vc1Fields;

const LangText4 kTitle = {{L"Pos. Impostazioni", L"Position Setting", L"Réglage position", L"位置设定"}};
const LangText4 kEnableLimits = {
    {L"Abilita limiti posizione", L"Enable position limits", L"Activer limites position", L"启用位置限值"}};
const LangText4 kEnableTorque = {
    {L"Abilita Pos-limite coppia", L"Enable Pos-Torque limit", L"Activer Pos-limite couple", L"启用位置-转矩限值"}};

// Holds both the edited fields and the two measured ones; the flag byte appears once although two
// check boxes use it.
Vc1WatchList g_watch{Vc1Img(kFollowingErrorWindow),    Vc1Img(kFollowingErrorTimeOut), Vc1Img(kSoftwarePositionLimitMax),
                     Vc1Img(kSoftwarePositionLimitMin), Vc1Img(kHomeOffset_2180),      Vc1Img(kCia402PositionFlags),
                     Vc1Img(kPositionActualValue),      Vc1Img(kFollowingErrorActualValue)};
Vc1PageUnit g_unit{"VC1Frm_CanDS402_Pos_Crtl", MakePageFrame<TVC1Frame_CanDS402_Pos_Crtl>, {&g_watch},
                   {/*textsBeforeLoad=*/false, /*firstReadAfterInterval=*/true}};

void* Live(const Vc1ImageField& f) { return _VC1.DriveImage[0] + f.offset; }

}  // namespace

TVC1Frame_CanDS402_Pos_Crtl::TVC1Frame_CanDS402_Pos_Crtl(TComponent* owner, uint8_t view)
    : TVC1PageFrame(owner, view, 430, 330) {
  GroupBox_DS402_Pos_crtl = NewTitleGroup(Panel_frm, 16);
  auto* top = new TPanel(this);
  top->Parent = GroupBox_DS402_Pos_crtl;
  top->BevelOuter = bvNone;
  top->SetBounds(6, 22, 414, 56);
  values_.Add(this, top, Live(kPositionActualValue), 4, Panel_pos_mis_str, Panel_pos_mis_dat);
  values_.Add(this, top, Live(kFollowingErrorActualValue), 4, Panel_pos_error_str, Panel_pos_error_dat);
  // Rows are 30 high and start 32 apart, from 82 to 210, so the last one ends at 240 and leaves
  // room for the first check box at 246.
  auto field = [this](int at) { return NewFieldPanelAt(*this, GroupBox_DS402_Pos_crtl, 6, at, 414, 30); };
  FlowPanel_pos_error_win = field(82);
  FlowPanel_pos_error_time_out = field(114);
  FlowPanel_pos_LimitPosMax = field(146);
  FlowPanel_pos_LimitPosMin = field(178);
  FlowPanel_pos_home_offset = field(210);
}

void TVC1Frame_CanDS402_Pos_Crtl::CreateEditors() {
  // The bounds are floating-point constants; a double holds every 32-bit integer exactly, so the
  // full ranges are not rounded.
  AddEditor<uint32_t>(FlowPanel_pos_error_win, kFollowingErrorWindow, 0, 0, 4294967295.0, 0);
  // The lower bound of 1 keeps a time-out of zero from being entered, while the window above
  // accepts zero.
  AddEditor<uint16_t>(FlowPanel_pos_error_time_out, kFollowingErrorTimeOut, 0, 1, 10000, 0);
  AddEditor<int32_t>(FlowPanel_pos_LimitPosMax, kSoftwarePositionLimitMax, 0, -2147483648.0, 2147483647.0, 0);
  AddEditor<int32_t>(FlowPanel_pos_LimitPosMin, kSoftwarePositionLimitMin, 0, -2147483648.0, 2147483647.0, 0);
  AddEditor<int32_t>(FlowPanel_pos_home_offset, kHomeOffset_2180, 0, -2147483648.0, 2147483647.0, 0);
  // Both check boxes work on the same byte, and the positioner page uses its bit 2. With both
  // enabled and that bit clear, the low three bits read 3.
  PosLimit = Vc1AddFlagCheck(this, GroupBox_DS402_Pos_crtl, 246, Vc1PositionFlag::Cia402Limits,
                             Panel_pos_motion_profile_type, CheckBox_enable_pos_limit, Panel_enable_pos_limit,
                             Panel_posflg_lim_pos);
  TorqueLimit = Vc1AddFlagCheck(this, GroupBox_DS402_Pos_crtl, 276, Vc1PositionFlag::Cia402PositionTorqueLimit,
                                Panel1, CheckBox_pos_torque_limit, Panel_pos_torque_limit, Panel_posflg_torque_lim);
}

void TVC1Frame_CanDS402_Pos_Crtl::LoadPage() { values_.Show(); }

void TVC1Frame_CanDS402_Pos_Crtl::TextsPage() {
  GroupBox_DS402_Pos_crtl->Caption = Tx(kTitle);
  // The two captions name the same parameter because it is the byte, not the bit, that has an
  // address.
  ShowParamCaption(Field<uint8_t>(kCia402PositionFlags), CheckBox_enable_pos_limit, Tx(kEnableLimits), nullptr,
                   ViewIndex);
  ShowParamCaption(Field<uint8_t>(kCia402PositionFlags), CheckBox_pos_torque_limit, Tx(kEnableTorque), nullptr,
                   ViewIndex);
  values_.Texts(ViewIndex);
}

void TVC1Frame_CanDS402_Pos_Crtl::PageRefresh(const PageRefreshGate& gate) {
  TPageFrame::PageRefresh(gate);
  // Only view 0 follows the drive, and the rows are synced after the base class has done its own
  // refresh.
  if (ViewIndex == 0) values_.Sync(*this);
}

namespace VC1Frm_CanDS402_Pos_Crtl {
PageWatchList& List() { return g_watch; }
}  // namespace VC1Frm_CanDS402_Pos_Crtl

VC1_PAGE_CALLBACKS(VC1Frm_CanDS402_Pos_Crtl, g_unit)
