/*
 * Builds the position settings page from a per-bus configuration and holds the encoder count row
 * and its reset as free functions that take the frame they work on. The constructor creates the
 * panels of the chosen sections, CreateEditors binds editors and flag controls to them, and
 * TextsPage captions them. Panels of a section left out stay null, so each step must test the same
 * option before touching them. Editors work on the image, while the measured values and the
 * encoder count come from the global live bytes.
 */
#include "vc2/pages/position/Vc2PosSettingsPage.h"

#include <cstring>
#include <mutex>

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "pages/FieldBusParts.h"
#include "pages/FieldBusTexts.h"
#include "pages/PageBlocks.h"

namespace {

using namespace Vc2Fields;

const LangText4 kPosError = {{L"Errore Posizione", L"Position Error", L"Erreur de position", L"位置误差"}};

constexpr int kRow = 30;

// Address of a field's shown value in the live bytes, which the label and send calls take to
// identify the field.
uint8_t* LiveBytes(const DictLiveField& f) { return _VC2.Live.Bytes + f.offset; }


Vc2PosSettingsConfig Modbus() {
  Vc2PosSettingsConfig c;
  c.encoder2 = true;
  c.errorWinWidth = 120;
  return c;
}
Vc2PosSettingsConfig Profibus() {
  Vc2PosSettingsConfig c;
  c.limits = true;
  // The limit enable is bit 0 and the torque enable bit 1 of one byte, so both ticked give 0x03 in
  // the two bits.
  c.limitFlag = PageFlagBit::BitOf(kPositioningFlags, 0, 2);
  c.torqueBit = 1;
  c.positionLive = true;
  return c;
}
Vc2PosSettingsConfig Profinet() {
  Vc2PosSettingsConfig c;
  c.limits = true;
  // Here the same two enables are bits 1 and 2 of the flag word, masks 0x0002 and 0x0004, so bit 0
  // belongs to neither.
  c.limitFlag = PageFlagBit::BitOf(kPositionFlag1, 1, 4);
  c.torqueBit = 2;
  c.targetReached = true;
  c.encoder2 = true;
  c.positionLive = true;
  c.errorGroup = true;
  c.timeoutWidth = 70;
  return c;
}

}  // namespace

const Vc2PosSettingsConfig kVc2PosSettingsModbus = Modbus();
const Vc2PosSettingsConfig kVc2PosSettingsProfibus = Profibus();
const Vc2PosSettingsConfig kVc2PosSettingsProfinet = Profinet();

// The order matters: first the check that the count can be sent, then the zeroing under the lock,
// then the panel, then the write, which takes its value from the address just cleared.
void Vc2ResetEncoder2(TPageFrame* frame, TPanel* panel) {
  if (frame->ViewIndex != 0) return;
  // Under a bus without a key of the drive's for the count nothing is sent,
  // and the panel keeps the drive's value rather than a 0 never sent.
  if (!frame->Reaches(LiveBytes(kEncoder2))) return;
  {
    // Shown and received copies both 0: only a later reading redraws.
    std::lock_guard<std::mutex> lock(_VC2.ImageLock);
    // Twice the size, because the received copy lies directly behind the shown value. Clearing
    // just one would leave the two different, and the display would take that for a change.
    std::memset(LiveBytes(kEncoder2), 0, 2 * kEncoder2.size);
  }
  // Written directly, since two equal copies give the live display no reason to repaint. The lock
  // has been released by now, so neither this nor the sending runs while holding it.
  panel->Caption = L"0";
  frame->Send(LiveBytes(kEncoder2));
}

// The row, its value panel and the button come back through the return value and the two reference
// parameters. The label text and the button's caption are left to the caller, as TextsPage does
// here.
TPanel* Vc2NewEncoder2Row(TPageFrame* frame, TWinControl* parent, int height, TPanel*& value, TBitBtn*& reset,
                          TNotifyEvent onReset) {
  TPanel* row = FieldbusValueRow(*frame, parent, kRow, value, 110);
  // The row is made with this file's own row height and then given the one asked for, so other
  // pages can use it with theirs.
  row->Height = height;
  // The value stands at the right end of the row: its margin keeps it left
  // of the reset button (a right-aligned panel ignores its Left).
  value->Margins->SetBounds(2, 3, 90, 3);
  reset = new TBitBtn(frame);
  reset->Parent = row;
  // In a row 450 px wide the button runs from 366 to 446, and the value's right margin of 90 ends
  // the number at 360, leaving a gap of 6 px. Change the two together.
  reset->SetBounds(row->Width() - 84, 2, 80, height - 4);
  reset->Font->Name = L"Arial";
  reset->Font->Height = -13;
  reset->OnClick = std::move(onReset);
  frame->AddLiveDisplay(value, PageLive(kEncoder2), PageShow::Unsigned, 1, 0, true);
  return row;
}

// The page size follows the sections: 395 by 309 with neither limits nor target-reached, 477 by
// 420 with the limits, and 477 by 560 when both are there.
TVC2PosSettingsFrame::TVC2PosSettingsFrame(TComponent* owner, uint8_t view, const Vc2PosSettingsConfig& config)
    : TPageFrame(owner, view, config.limits ? 477 : 395, config.targetReached ? 560 : (config.limits ? 420 : 309), kVc2PageLine),
      Config(config) {
  GroupBox_Pos_Crtl = NewTitleGroup(Panel_frm, 16);
  // The two error rows go straight into the main group unless the configuration asks for a box of
  // their own; the code after this does not need to know which.
  TWinControl* errorParent = GroupBox_Pos_Crtl;
  if (config.errorGroup) {
    // Two rows of 30 px plus 24 px for the title and borders make 84 px.
    GroupBox_pos_error = NewTitleGroup(GroupBox_Pos_Crtl, 13, alTop, 2 * kRow + 24);
    errorParent = GroupBox_pos_error;
  }
  FlowPanel_pos_error_win = NewFieldPanel(errorParent, kRow);
  FlowPanel_pos_error_time_out = NewFieldPanel(errorParent, kRow);
  int top = (config.errorGroup ? GroupBox_pos_error->Top() + GroupBox_pos_error->Height()
                               : FlowPanel_pos_error_time_out->Top() + kRow);
  if (config.limits) {
    FlowPanel_pos_LimitPosMax = NewFieldPanel(GroupBox_Pos_Crtl, kRow);
    FlowPanel_pos_LimitPosMin = NewFieldPanel(GroupBox_Pos_Crtl, kRow);
    // The check rows start directly under the lower limit: if that row's Top is 100, they go to
    // 130 and 160.
    top = FlowPanel_pos_LimitPosMin->Top() + kRow;
    TPanel* row = NewCheckRow(GroupBox_Pos_Crtl, 2, 450, kRow, 50, CheckBox_enable_limit_pos, Panel_enable_limit_pos,
                              Panel_posflg_lim_pos);
    // Top is set before the alignment because controls aligned to the top are stacked in the order
    // of their Top; the torque row below relies on the same rule to come second.
    row->Top = top;
    row->Align = alTop;
    row = NewCheckRow(GroupBox_Pos_Crtl, 2, 450, kRow, 50, CheckBox_pos_torque_limit, Panel_pos_torque_limit,
                      Panel_posflg_torque_lim);
    row->Top = top + kRow;
    row->Align = alTop;
    FlowPanel_pos_home_offset = NewFieldPanel(GroupBox_Pos_Crtl, kRow);
  }
  if (config.targetReached) {
    GroupBox_target_reached = NewTitleGroup(GroupBox_Pos_Crtl, 13, alTop, 2 * kRow + 24);
    FlowPanel_delta_pos_reached = NewFieldPanel(GroupBox_target_reached, kRow);
    FlowPanel_time_pos_reached = NewFieldPanel(GroupBox_target_reached, kRow);
  }
  if (config.positionLive) {
    Panel_pos_mis_str = FieldbusValueRow(*this, GroupBox_Pos_Crtl, kRow, Panel_pos_mis_dat, 110);
    Panel_pos_error_str = FieldbusValueRow(*this, GroupBox_Pos_Crtl, kRow, Panel_pos_error_dat, 110);
    // These displays are signed, as a position or an error may be negative; the encoder count is
    // shown unsigned.
    AddLiveDisplay(Panel_pos_mis_dat, PageLive(kPrfMeasuredPosition), PageShow::Signed, 1, 0, true);
    AddLiveDisplay(Panel_pos_error_dat, PageLive(kPositionError), PageShow::Signed, 1, 0, true);
  }
  // Panel and button exist just with this option, and TextsPage labels them under the same test.
  if (config.encoder2)
    Panel_Encoder2_str = Vc2NewEncoder2Row(this, GroupBox_Pos_Crtl, kRow, Panel_Encoder2_dat, BitBtn_reset_encoder2,
                                           Bind(this, &TVC2PosSettingsFrame::BitBtn_reset_encoder2Click));
}

void TVC2PosSettingsFrame::CreateEditors() {
  // The Modbus page passes a fixed 120 here, while the other two leave the width at 0.
  AddEditor<uint32_t>(FlowPanel_pos_error_win, kPosErrorWin, Config.errorWinWidth);
  AddEditor<uint16_t>(FlowPanel_pos_error_time_out, kTimeoutError, Config.timeoutWidth);
  if (Config.limits) {
    AddEditor<int32_t>(FlowPanel_pos_LimitPosMax, kMaxLimitPos, 0);
    AddEditor<int32_t>(FlowPanel_pos_LimitPosMin, kMinLimitPos, 0);
    AddEditor<int32_t>(FlowPanel_pos_home_offset, kHomeOffset, 0);
    PosLimit = AddControl(std::make_unique<PageFlagBit>(this, Config.limitFlag, nullptr, CheckBox_enable_limit_pos,
                                                       Panel_enable_limit_pos, Panel_posflg_lim_pos));
    // The torque enable copies the whole flag description and changes the bit alone, so both check
    // boxes work on one field and moving limitFlag moves both.
    PageFlagBit::Config torque = Config.limitFlag;
    torque.bit = Config.torqueBit;
    TorqueLimit = AddControl(std::make_unique<PageFlagBit>(this, torque, nullptr, CheckBox_pos_torque_limit,
                                                          Panel_pos_torque_limit, Panel_posflg_torque_lim));
  }
  if (Config.targetReached) {
    AddEditor<uint32_t>(FlowPanel_delta_pos_reached, kThresholdPositionReached, 120);
    AddEditor<uint16_t>(FlowPanel_time_pos_reached, kTimeTargetReached, 70);
  }
}

// Groups are tested by their pointers and the other sections by their options; both amount to the
// same test, because the constructor creates them by those options.
void TVC2PosSettingsFrame::TextsPage() {
  GroupBox_Pos_Crtl->Caption = Tx(fieldbustext::kPosSetting);
  if (GroupBox_pos_error) GroupBox_pos_error->Caption = Tx(kPosError);
  if (GroupBox_target_reached) GroupBox_target_reached->Caption = Tx(fieldbustext::kTargetReached);
  if (Config.limits) {
    // Both check boxes get the same address, since their bits share one field.
    const uint8_t* flags = Image() + Config.limitFlag.offset;
    ShowParamCaption(flags, CheckBox_enable_limit_pos, Tx(fieldbustext::kEnablePosLimits), nullptr, ViewIndex);
    ShowParamCaption(flags, CheckBox_pos_torque_limit, Tx(fieldbustext::kEnablePosTorqueLimit), nullptr, ViewIndex);
  }
  if (Config.positionLive) {
    ShowParamLabel(LiveBytes(kPrfMeasuredPosition), Panel_pos_mis_str, ViewIndex);
    ShowParamLabel(LiveBytes(kPositionError), Panel_pos_error_str, ViewIndex);
  }
  if (Config.encoder2) {
    ShowParamLabel(LiveBytes(kEncoder2), Panel_Encoder2_str, ViewIndex);
    BitBtn_reset_encoder2->Caption = Tx(fieldbustext::kResetEncoder2);
  }
}

void TVC2PosSettingsFrame::BitBtn_reset_encoder2Click(TObject*) { Vc2ResetEncoder2(this, Panel_Encoder2_dat); }
