/*
 * Builds the CiA 402 position settings page, where limits, windows and times are edited beside
 * live position values. The constructor creates the rows and binds the live panels, then
 * CreateEditors attaches editors to the field panels and two bit controls to the check rows. Both
 * bit controls work on the same flag byte in the image. TextsPage fills in the captions, and the
 * reset button passes its click on to a shared helper.
 */
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_Pos_Crtl.h"

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "pages/FieldBusParts.h"
#include "pages/FieldBusTexts.h"
#include "pages/FieldPanelRows.h"
#include "pages/PageBlocks.h"
#include "vc2/fieldbus/canopen/Vc2CanFlags2.h"
#include "vc2/pages/position/Vc2PosSettingsPage.h"

namespace {

using namespace Vc2Fields;

constexpr int kRow = 30;

// kCanOpenSettingFlags2 is listed once although two check boxes depend on it, because both are
// bits of that one byte.
Vc2WatchList g_watch{PageImg(kPosErrorWin),
                     PageImg(kTimeoutError),
                     PageImg(kMaxLimitPos),
                     PageImg(kMinLimitPos),
                     PageImg(kHomeOffset),
                     PageImg(kCanOpenSettingFlags2),
                     PageImg(kMovingAverageReferencePos),
                     PageImg(kThresholdPositionReached),
                     PageImg(kTimeTargetReached),
                     PageLive(kMeasPosition),
                     PageLive(kPositionError),
                     PageLive(kEncoder2)};
PageUnit g_unit{"Vc2frm_CanDS402_Pos_Crtl",
                   MakePageFrame<TVC2Frame_CanDS402_Pos_Crtl>,
                   {&g_watch},
                   {/*textsBeforeLoad=*/false, /*firstReadAfterInterval=*/true, /*sizeMode=*/3}};

// Gives the address of a live value, not the value itself, since the label function finds the
// parameter by address.
uint8_t* LiveBytes(const DictLiveField& f) { return _VC2.Live.Bytes + f.offset; }

}  // namespace

TVC2Frame_CanDS402_Pos_Crtl::TVC2Frame_CanDS402_Pos_Crtl(TComponent* owner, uint8_t view)
    : TPageFrame(owner, view, 470, 560, kVc2PageLine) {
  GroupBox_DS402_Pos_crtl = NewTitleGroup(Panel_frm, 16);
  // The order of this list is the order of the rows, and the last one, the upper limit, is the
  // reference for placing the check row below.
  NewFieldPanels(*this, GroupBox_DS402_Pos_crtl, kRow,
                 {&FlowPanel_pos_error_time_out, &FlowPanel_pos_error_win, &FlowPanel_pos_LimitPosMin,
                  &FlowPanel_pos_LimitPosMax});
  Panel_enable_pos_limit_row = NewCheckRow(GroupBox_DS402_Pos_crtl, 2, 450, kRow, 50, CheckBox_enable_pos_limit,
                                           Panel_enable_pos_limit, Panel_posflg_lim_pos);
  // Top is set before Align because controls aligned to the top stack by their Top value. One row
  // height (30) below the upper limit puts this row after it, and the torque row is placed after
  // this one in the same way.
  Panel_enable_pos_limit_row->Top = FlowPanel_pos_LimitPosMax->Top() + kRow;
  Panel_enable_pos_limit_row->Align = alTop;
  Panel_pos_torque_limit_row = NewCheckRow(GroupBox_DS402_Pos_crtl, 2, 450, kRow, 50, CheckBox_pos_torque_limit,
                                           Panel_pos_torque_limit, Panel_posflg_torque_lim);
  Panel_pos_torque_limit_row->Top = Panel_enable_pos_limit_row->Top() + kRow;
  Panel_pos_torque_limit_row->Align = alTop;
  NewFieldPanels(*this, GroupBox_DS402_Pos_crtl, kRow, {&FlowPanel_pos_home_offset, &FlowPanel_pos_num_move_average});
  // The height is 2 * 30 + 24 = 84, which leaves 24 for the title and margins around the two rows.
  GroupBox_target_reached = NewTitleGroup(GroupBox_DS402_Pos_crtl, 13, alTop, 2 * kRow + 24);
  NewFieldPanels(*this, GroupBox_target_reached, kRow, {&FlowPanel_delta_pos_reached, &FlowPanel_time_pos_reached});
  Panel_pos_mis_str = FieldbusValueRow(*this, GroupBox_DS402_Pos_crtl, kRow, Panel_pos_mis_dat, 110);
  Panel_pos_error_str = FieldbusValueRow(*this, GroupBox_DS402_Pos_crtl, kRow, Panel_pos_error_dat, 110);
  Panel_Encoder2_str = Vc2NewEncoder2Row(this, GroupBox_DS402_Pos_crtl, kRow, Panel_Encoder2_dat, BitBtn_reset_encoder2,
                                         Bind(this, &TVC2Frame_CanDS402_Pos_Crtl::BitBtn_reset_encoder2Click));
  AddLiveDisplay(Panel_pos_mis_dat, PageLive(kMeasPosition), PageShow::Signed, 1, 0, true);
  AddLiveDisplay(Panel_pos_error_dat, PageLive(kPositionError), PageShow::Signed, 1, 0, true);
}

// The type given to each editor has to match its field. The position limits and the home offset
// are signed, so they can lie below zero, while the windows, times and the averaging count are
// unsigned.
void TVC2Frame_CanDS402_Pos_Crtl::CreateEditors() {
  AddEditor<uint16_t>(FlowPanel_pos_error_time_out, kTimeoutError, 0);
  AddEditor<uint32_t>(FlowPanel_pos_error_win, kPosErrorWin, 0);
  AddEditor<int32_t>(FlowPanel_pos_LimitPosMin, kMinLimitPos, 0);
  AddEditor<int32_t>(FlowPanel_pos_LimitPosMax, kMaxLimitPos, 0);
  AddEditor<int32_t>(FlowPanel_pos_home_offset, kHomeOffset, 0);
  AddEditor<uint16_t>(FlowPanel_pos_num_move_average, kMovingAverageReferencePos, 50);
  AddEditor<uint32_t>(FlowPanel_delta_pos_reached, kThresholdPositionReached, 120);
  AddEditor<uint16_t>(FlowPanel_time_pos_reached, kTimeTargetReached, 70);
  // Bits 0 and 1 of the shared flag byte. The null argument is the place of a combo box, which
  // these check rows do not have.
  PosLimit = AddControl(std::make_unique<Vc2CanFlags2Bit>(this, 0, nullptr, CheckBox_enable_pos_limit,
                                                          Panel_enable_pos_limit, Panel_posflg_lim_pos, 2));
  TorqueLimit = AddControl(std::make_unique<Vc2CanFlags2Bit>(this, 1, nullptr, CheckBox_pos_torque_limit,
                                                             Panel_pos_torque_limit, Panel_posflg_torque_lim, 2));
}

void TVC2Frame_CanDS402_Pos_Crtl::TextsPage() {
  GroupBox_DS402_Pos_crtl->Caption = Tx(fieldbustext::kPosSetting);
  GroupBox_target_reached->Caption = Tx(fieldbustext::kTargetReached);
  // Both check boxes pass the same address, so their captions have to come from separate texts
  // rather than from the parameter.
  const uint8_t* flags = Image() + kCanOpenSettingFlags2.offset;
  ShowParamCaption(flags, CheckBox_enable_pos_limit, Tx(fieldbustext::kEnablePosLimits), nullptr, ViewIndex);
  ShowParamCaption(flags, CheckBox_pos_torque_limit, Tx(fieldbustext::kEnablePosTorqueLimit), nullptr, ViewIndex);
  ShowParamLabel(LiveBytes(kMeasPosition), Panel_pos_mis_str, ViewIndex);
  ShowParamLabel(LiveBytes(kPositionError), Panel_pos_error_str, ViewIndex);
  ShowParamLabel(LiveBytes(kEncoder2), Panel_Encoder2_str, ViewIndex);
  BitBtn_reset_encoder2->Caption = Tx(fieldbustext::kResetEncoder2);
}

// The value panel goes along with the request, so the helper can work on the shown count too.
void TVC2Frame_CanDS402_Pos_Crtl::BitBtn_reset_encoder2Click(TObject*) {
  Vc2ResetEncoder2(this, Panel_Encoder2_dat);
}

PAGE_UNIT_CALLBACKS(Vc2frm_CanDS402_Pos_Crtl, g_unit)
