/*
 * Implements two speed pages with one frame class, whose Digital flag picks the title, the
 * reference field and the ramp fields. The constructor builds the same layout for both,
 * CreateEditors binds the panels to the chosen fields, and TextsPage writes the captions. The flag
 * is fixed at construction, and the watch list of each page has to name the fields that its
 * setting selects.
 */
#include "vc2/fieldbus/profi/Vc2frm_PrfBus_Vel.h"

#include "core/Globvar.h"
#include "pages/FieldBusParts.h"
#include "pages/FieldPanelRows.h"
#include "vc2/pages/control/Vc2CtrlWordPage.h"

namespace {

using namespace Vc2Fields;

const LangText4 kTxtAnalog = {{L"Velocità Analogica", L"Analog Speed", L"Vitesse analogique", L"模拟速度"}};
const LangText4 kTxtDigital = {{L"Velocità digitale", L"Digital speed", L"Vitesse numérique", L"数字速度"}};
const LangText4 kTxtReference = {{L"Riferimento Velocità", L"Speed Reference", L"Consigne de vitesse", L"速度参考"}};
const LangText4 kTxtTolerance = {{L"Impostazione tollenza riferimento velocità", L"Setting tolerance speed reference",
                                  L"Réglage tolérance consigne de vitesse", L"速度参考公差设置"}};
const LangText4 kTxtZeroSpeed = {
    {L"Impostazione velocità zero", L"Zero speed setting", L"Réglage vitesse nulle", L"零速设置"}};

// Differs from the digital list in the first three entries: the reference and the two ramps. The
// tolerance, zero-speed and measured-speed fields are common, so a change to one of them concerns
// both lists.
Vc2WatchList g_analog{PageImg(kMaximumAnalogSpeed_7368),
                      PageImg(kAccelCCW),
                      PageImg(kDecelCCW),
                      PageImg(kVelocityWindow_7884),
                      PageImg(kVelWindowTime_7886),
                      PageImg(kSpeedThreshold_7880),
                      PageImg(kTime_7882),
                      PageLive(kVelocityActualValue_Live182)};
Vc2WatchList g_digital{PageImg(kSpeedReference_7370),
                       PageImg(kAccelCW),
                       PageImg(kDecelCW),
                       PageImg(kVelocityWindow_7884),
                       PageImg(kVelWindowTime_7886),
                       PageImg(kSpeedThreshold_7880),
                       PageImg(kTime_7882),
                       PageLive(kVelocityActualValue_Live182)};

// Two units, each with its own list and frame class, let this one file serve two separate pages.
PageUnit g_analogUnit{"Vc2frm_PrfBus_Vel_Analog", MakePageFrame<TVC2Frame_PrfBus_Vel_Analog>, {&g_analog}};
PageUnit g_digitalUnit{"Vc2frm_PrfBus_Vel_Digit", MakePageFrame<TVC2Frame_PrfBus_Vel_Digit>, {&g_digital}};

}  // namespace

TVC2PrfBusVelFrame::TVC2PrfBusVelFrame(TComponent* owner, uint8_t view, bool digital)
    : TPageFrame(owner, view, 439, 375, kVc2PageLine), Digital(digital) {
  GroupBox_vel_digit = NewTitleGroup(Panel_frm, 16);
  // Three rows of 28 take 84 of the 104, which leaves 20 for the title and frame; the groups with
  // two rows use 56 of 78. A further row needs a larger height.
  GroupBox_rif = NewTitleGroup(GroupBox_vel_digit, 13, alTop, 104);
  NewFieldPanels(*this, GroupBox_rif, 28, {&FlowPanel_reference, &FlowPanel_prf_vel_accel, &FlowPanel_prf_vel_decel});
  GroupBox_set_tolerance_vel_rif = NewTitleGroup(GroupBox_vel_digit, 13, alTop, 78);
  NewFieldPanels(*this, GroupBox_set_tolerance_vel_rif, 28,
                 {&FlowPanel_prf_vel_velocity_window, &FlowPanel_prf_vel_velocity_window_time});
  GroupBox_set_zero_speed = NewTitleGroup(GroupBox_vel_digit, 13, alTop, 78);
  NewFieldPanels(*this, GroupBox_set_zero_speed, 28, {&FlowPanel_vel_zero_win, &FlowPanel_vel_zero_dt});
  // Returns the label row and sets Panel_speed_dat through the argument, so the live display can
  // be registered only after this call.
  Panel_speed_str = FieldbusValueRow(*this, GroupBox_vel_digit, 30, Panel_speed_dat, 90);
  AddLiveDisplay(Panel_speed_dat, PageLive(kVelocityActualValue_Live182), PageShow::Signed, 1, 0, true);
}

void TVC2PrfBusVelFrame::CreateEditors() {
  // Both pages use the same panel for different quantities: the digital reference is signed, so it
  // can ask for either direction, while the analog page edits the speed maximum, which is
  // unsigned.
  if (Digital) {
    AddEditor<int16_t>(FlowPanel_reference, kSpeedReference_7370, 70);
  } else {
    AddEditor<uint16_t>(FlowPanel_reference, kMaximumAnalogSpeed_7368, 70);
  }
  // The digital page edits the CW ramps and the analog page the CCW ones. This choice must agree
  // with the two watch lists, or the editor would work on a field that its page does not watch.
  MemoAccel = AddEditor<uint32_t>(FlowPanel_prf_vel_accel, Digital ? kAccelCW : kAccelCCW, 120);
  MemoDecel = AddEditor<uint32_t>(FlowPanel_prf_vel_decel, Digital ? kDecelCW : kDecelCCW, 120);
  // From here on both pages edit the same four parameters, so a value changed on one page is also
  // the value of the other.
  AddEditor<uint16_t>(FlowPanel_prf_vel_velocity_window, kVelocityWindow_7884, 70);
  AddEditor<uint16_t>(FlowPanel_prf_vel_velocity_window_time, kVelWindowTime_7886, 70);
  AddEditor<uint16_t>(FlowPanel_vel_zero_win, kSpeedThreshold_7880, 70);
  AddEditor<uint16_t>(FlowPanel_vel_zero_dt, kTime_7882, 70);
}

void TVC2PrfBusVelFrame::TextsPage() {
  GroupBox_vel_digit->Caption = Tx(Digital ? kTxtDigital : kTxtAnalog);
  GroupBox_rif->Caption = Tx(kTxtReference);
  GroupBox_set_tolerance_vel_rif->Caption = Tx(kTxtTolerance);
  GroupBox_set_zero_speed->Caption = Tx(kTxtZeroSpeed);
  // The label belongs to a live value, so its address is built from the live bytes and not from
  // the drive image.
  Vc2CtrlLabel(_VC2.Live.Bytes + kVelocityActualValue_Live182.offset, DictNames(kVelocityActualValue_Live182),
               Panel_speed_str, ViewIndex);
}

// The callbacks are made once per page unit, and the names must match those given to the two units
// above.
PAGE_UNIT_CALLBACKS(Vc2frm_PrfBus_Vel_Analog, g_analogUnit)
PAGE_UNIT_CALLBACKS(Vc2frm_PrfBus_Vel_Digit, g_digitalUnit)
