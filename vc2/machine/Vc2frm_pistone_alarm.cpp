/*
 * Implements two alarm pages with one frame class; the derived classes only hand it a different
 * Vc2PressureAlarmMember. Every access to the enables and to the precision goes through Member,
 * while the four threshold and time fields are fixed and common to both pages. LoadPage shows the
 * image, a click goes through Clicked into the flag word, and PageRefresh brings the drive's
 * values back. The precision bit sits in the same word as the enables, so that word has to be
 * brought up to date before the pressure is formatted.
 */
#include "vc2/machine/Vc2frm_pistone_alarm.h"

#include <cstring>
#include <mutex>

#include "core/forms/ParamDisplay.h"
#include "pages/FlagBit.h"
#include "pages/PageWidgets.h"
#include "vc2/pages/Vc2PagePattern.h"

#include "pages/TreeCaptionTexts.h"

namespace {

using namespace Vc2Fields;

using namespace vc2cyl;

const LangText4 kAlarmMode = treetext::kAlarmMode2;
const LangText4 kOverAlarm = {
    {L"Allarme sovrapressione", L"Overpressure alarm", L"Alarme de surpression", L"超压报警"}};
const LangText4 kUnderAlarm = {
    {L"Allarme sottopressione", L"Underpressure alarm", L"Alarme de sous-pression", L"欠压报警"}};
const LangText4 kEnableOver = {{L"Abilita alarme sovrapressione", L"Enable overpressure alarm",
                                L"Activer l'alarme de surpression", L"启用超压报警"}};
const LangText4 kEnableUnder = {{L"Abilita alarme sottopressione", L"Enable underpressure alarm",
                                 L"Activer l'alarme de sous-pression", L"启用欠压报警"}};

// The two lists differ only in their first entry, the flag word. It has to be the same word as in
// the matching Vc2PressureAlarmMember below, otherwise the page would show enables that its own
// list does not read.
Vc2WatchList g_cylWatch{PageImg(kServoCylinderFlags), PageImg(kMaximumPressure_5406), PageImg(kTimePressureMax),
                        PageImg(kMinimumPressure),    PageImg(kTimePressureMin),      Vc2MeasuredPressureWatch()};
Vc2WatchList g_pressWatch{PageImg(kPressureFlags),   PageImg(kMaximumPressure_5406), PageImg(kTimePressureMax),
                          PageImg(kMinimumPressure), PageImg(kTimePressureMin),      Vc2MeasuredPressureWatch()};
PageUnit g_cylUnit{"Vc2frm_pistone_alarm", MakePageFrame<TVC2Frame_pistone_alarm>, {&g_cylWatch}};
PageUnit g_pressUnit{"Vc2frm_press_alarm", MakePageFrame<TVC2Frame_press_alarm>, {&g_pressWatch}};

}  // namespace

// The frames keep a reference to these objects, not a copy, so they need static lifetime. The
// extern declarations in the header give them external linkage, which a const at namespace scope
// would not have by itself.
const Vc2PressureAlarmMember kCylinderAlarmMember{kServoCylinderFlags.offset, kCylOverPressureBit, kCylUnderPressureBit,
                                                  kCylPrecisionBit};
const Vc2PressureAlarmMember kPressAlarmMember{kPressureFlags.offset, kPressOverPressureBit, kPressUnderPressureBit,
                                               kPressPrecisionBit};

// Member is bound before the body runs. The blocks are stacked at a pitch of 118: the
// over-pressure group starts at 24, the under-pressure group at 142 and the measured pressure at
// 260, ending at 288 within the 300 given to the base.
TVC2Frame_pressure_alarm::TVC2Frame_pressure_alarm(TComponent* owner, uint8_t view,
                                                   const Vc2PressureAlarmMember& member)
    : TVC2MachinePageFrame(owner, view, kFrameWidth, 300), Member(member) {
  GroupBox_alarm_mode = NewTitleGroup(Panel_frm, 16);
  GroupBox_press_aver_al = Vc2CylinderCheckGroup(*this, GroupBox_alarm_mode, 24, Panel_over,
                                                 CheckBox_alarm_enable_over_press, Panel_alarm_enable_over_press_on_off,
                                                 Panel_flg_enable_al_over_press, FlowPanel_press_high_al,
                                                 FlowPanel_press_high_al_time);
  GroupBox_press_under_al = Vc2CylinderCheckGroup(
      *this, GroupBox_alarm_mode, 24 + 118, Panel_under, CheckBox_alarm_enable_under_press,
      Panel_alarm_enable_under_press_on_off, Panel_flg_enable_al_under_press, FlowPanel_press_low_al,
      FlowPanel_press_low_al_time);
  Panel_press_mis_str = NewRowPanel(GroupBox_alarm_mode, 28);
  Panel_press_mis_str->Align = alNone;
  Panel_press_mis_str->SetBounds(kGroupLeft + 8, 24 + 2 * 118, kInnerWidth, 28);
  Panel_press_mis_dat = NewValuePanel(this, Panel_press_mis_str, 90);

  // Both check boxes were created by the group helper above, so their handlers can be bound only
  // from here on.
  CheckBox_alarm_enable_over_press->OnClick =
      Bind(this, &TVC2Frame_pressure_alarm::CheckBox_alarm_enable_over_pressClick);
  CheckBox_alarm_enable_under_press->OnClick =
      Bind(this, &TVC2Frame_pressure_alarm::CheckBox_alarm_enable_under_pressClick);
}

TVC2Frame_pistone_alarm::TVC2Frame_pistone_alarm(TComponent* owner, uint8_t view)
    : TVC2Frame_pressure_alarm(owner, view, kCylinderAlarmMember) {}
TVC2Frame_press_alarm::TVC2Frame_press_alarm(TComponent* owner, uint8_t view)
    : TVC2Frame_pressure_alarm(owner, view, kPressAlarmMember) {}

// The editor pointers are not kept: the base class's PageRefresh looks after these editors, and
// nothing else here needs them.
void TVC2Frame_pressure_alarm::CreateEditors() {
  AddEditor<uint16_t>(FlowPanel_press_high_al, kMaximumPressure_5406, 70);
  AddEditor<uint16_t>(FlowPanel_press_high_al_time, kTimePressureMax, 70);
  AddEditor<uint16_t>(FlowPanel_press_low_al, kMinimumPressure, 70);
  AddEditor<uint16_t>(FlowPanel_press_low_al_time, kTimePressureMin, 70);
}

// Both panels show the whole word and not their own bit, so a change of either enable has to
// update both.
void TVC2Frame_pressure_alarm::ShowFlags() {
  const UnicodeString hex = PageHexWord(Flags());
  Panel_flg_enable_al_over_press->Caption = hex;
  Panel_flg_enable_al_under_press->Caption = hex;
}

void TVC2Frame_pressure_alarm::ShowChecks() {
  ShowOnOffState(CheckBox_alarm_enable_over_press, Panel_alarm_enable_over_press_on_off,
                 PageBit(Flags(), Member.overBit));
  ShowOnOffState(CheckBox_alarm_enable_under_press, Panel_alarm_enable_under_press_on_off,
                 PageBit(Flags(), Member.underBit));
  ShowFlags();
}

// The precision bit is read at each call, so the same raw pressure is formatted anew once the bit
// has changed.
void TVC2Frame_pressure_alarm::ShowPressure() {
  Panel_press_mis_dat->Caption = Vc2LivePressureText(*this, kMeasuredPressure, PageBit(Flags(), Member.precisionBit));
}

// The live value is seeded before ShowPressure, which formats what is then held for this view.
void TVC2Frame_pressure_alarm::LoadPage() {
  ShowChecks();
  Vc2SeedLivePressure(*this, kMeasuredPressure);
  ShowPressure();
}

void TVC2Frame_pressure_alarm::TextsPage() {
  GroupBox_alarm_mode->Caption = Tx(kAlarmMode);
  GroupBox_press_aver_al->Caption = Tx(kOverAlarm);
  GroupBox_press_under_al->Caption = Tx(kUnderAlarm);
  // Both check boxes stand for bits of one word, so they share one field pointer; the two captions
  // differ only in the text passed in.
  const void* field = Field<uint16_t>(Member.flags);
  ShowParamCaption(field, CheckBox_alarm_enable_over_press, Tx(kEnableOver), nullptr, ViewIndex);
  ShowParamCaption(field, CheckBox_alarm_enable_under_press, Tx(kEnableUnder), nullptr, ViewIndex);
  ShowParamLabel(Vc2MeasuredPressureShown(), Panel_press_mis_str, ViewIndex);
}

// Edit rights belong to the word and not to a bit, so both boxes get the same rights.
void TVC2Frame_pressure_alarm::StatePage(uint16_t rights) {
  const void* field = Field<uint16_t>(Member.flags);
  ApplyEditRightsEdit(field, CheckBox_alarm_enable_over_press, rights);
  ApplyEditRightsEdit(field, CheckBox_alarm_enable_under_press, rights);
}

// Common path of both clicks. The callback is ShowFlags because the other alarm's panel shows the
// same word and would otherwise keep the old hex value.
void TVC2Frame_pressure_alarm::Clicked(TCheckBox* box, TPanel* onOff, unsigned bit) {
  FlagCheckClicked(*this, Member.flags, box, onOff, bit, [this] { ShowFlags(); });
}

void TVC2Frame_pressure_alarm::CheckBox_alarm_enable_over_pressClick(TObject*) {
  Clicked(CheckBox_alarm_enable_over_press, Panel_alarm_enable_over_press_on_off, Member.overBit);
}

void TVC2Frame_pressure_alarm::CheckBox_alarm_enable_under_pressClick(TObject*) {
  Clicked(CheckBox_alarm_enable_under_press, Panel_alarm_enable_under_press_on_off, Member.underBit);
}

// The offline view has no drive to follow, and without a normal link nothing is touched.
// Parameters need gate.params as well, whereas the live pressure is followed without it.
void TVC2Frame_pressure_alarm::PageRefresh(const PageRefreshGate& gate) {
  if (ViewIndex != 0 || !gate.linkNormal) return;
  TPageFrame::PageRefresh(gate);  // the thresholds, under the follow rule
  if (gate.params && Vc2TakeFreshWord(*this, Member.flags)) ShowChecks();
  // Comes after the flag word has been taken, so a precision change that arrives in this pass
  // already counts for the pressure shown.
  Vc2SyncMeasuredPressure(*this, Panel_press_mis_dat, PageBit(Flags(), Member.precisionBit));
}

PAGE_UNIT_CALLBACKS(Vc2frm_pistone_alarm, g_cylUnit)
PAGE_UNIT_CALLBACKS(Vc2frm_press_alarm, g_pressUnit)
