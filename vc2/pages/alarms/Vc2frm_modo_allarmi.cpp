/*
 * Shows and edits the alarm mode word with one row of controls per bit, built and captioned from
 * the kRows table. An edit runs through ComboChanged or BoxClicked to StoreBit, which changes one
 * bit in the image, redraws the hexadecimal panels and sends the word if the page is live. Values
 * from the drive come in through PageRefresh, which merges them into the same image bit by bit.
 * LayoutAlarmGroups sets which groups and rows are visible and stacks what remains, so it has to
 * run again when one of them appears or disappears. The I2t time has an editor of its own.
 */
#include "vc2/pages/alarms/Vc2frm_modo_allarmi.h"

#include "core/forms/ParamDisplay.h"
#include "core/texts/WordBitTexts.h"
#include "pages/AlarmModeTexts.h"
#include "pages/GroupRowsLayout.h"
#include "pages/PageBlocks.h"
#include "vc2/main/logic/Vc2Logic.h"

#include "pages/AlarmTexts.h"

namespace {

using namespace GroupRowsLayout;

constexpr int kFrameWidth = 470;
constexpr int kGroupWidth = GroupWidth(kFrameWidth);
constexpr int kRowWidth = RowWidth(kFrameWidth);
constexpr int kComboWidth = 175;

// Combo items: index = bit value.
const LangText4 kStored = {{L"[0] memorizzato", L"[0] stored", L"[0] stockée", L"[0] 保持"}};
const LangText4 kWarningSpeed = alarmtext::kWarning;
const LangText4 kAlarm = {{L"Allarme", L"Alarm", L"Alarme", L"报警"}};
const LangText4 kWarningSecure = wordbittext::kWarning;

// Captions.
const LangText4 kCapOvervolt = alarmtext::kOverVoltage;
const LangText4 kCapUndervolt = alarmtext::kUndervoltage;
const LangText4 kCapI2tDrive = {{L"I2t Drive", L"I2t Drive", L"I2t Variateur", L"I2t 驱动器"}};
const LangText4 kCapSecureMode = {
    {L"Modo secure disable", L"Secure disable mode", L"Mode secure disable", L"安全禁用模式"}};
const LangText4 kCapEnableI2t = alarmtext::kEnableAlarmI2t;
const LangText4 kCapSpeedMode = {
    {L"Modo limite velocità", L"Speed limit mode", L"Mode limite de vitesse", L"速度限制模式"}};
const LangText4 kCapSpeedType = {
    {L"Tipo limite velocità", L"Speed limit type", L"Type limite de vitesse", L"速度限制类型"}};
const LangText4 kCapSecureType = {
    {L"Tipo secure disable", L"Secure disable type", L"Type secure disable", L"安全禁用类型"}};

// Groups.
const LangText4 kGrpVoltage = alarmtext::kVoltageAlarm;
const LangText4 kGrpSecure = alarmtext::kSecureDisableAlarm;
const LangText4 kGrpSpeed = {
    {L"Allarme limite velocità", L"Speed limit alarm", L"Alarme limite de vitesse", L"速度限制报警"}};
const LangText4 kGrp24V = {{L"Allarme 24 Volt", L"Alarm 24 Volt", L"Alarme 24 Volt", L"24 伏报警"}};

// The fields the page watches; PageRefresh takes both of them from the read-back.
Vc2WatchList g_watch{PageImg(Vc2Fields::kAlarmModeWord), PageImg(Vc2Fields::kTimeAlarmI2t)};

PageUnit g_unit{"Vc2frm_modo_allarmi", MakePageFrame<TVC2Frame_modo_allarmi>, {&g_watch}};

// The refresh looks at the shown bits in this order.
constexpr unsigned kRefreshOrder[] = {0, 1, 2, 5, 3, 12, 6, 7, 9, 8, 10, 11};

using A = TVC2Frame_modo_allarmi;

// The page's rows, group by group, top to bottom: the bit of the alarm mode
// word each edits with a combo (its items: the bit 0 and 1) or a check box
// with its on/off panel, and the flag panel showing the word.
struct RowSpec {
  unsigned bit;
  // The controls are given as pointers to members, so one constant table serves any instance of
  // the frame, which applies them with this->*.
  TGroupBox* A::*group;
  TPanel* A::*row;
  // A row has either a combo or a box. The constructor and TextsPage decide by combo alone, so a
  // row with a null combo must give both box and onOff.
  TComboBox* A::*combo;
  TCheckBox* A::*box;
  TPanel* A::*onOff;
  TPanel* A::*flag;
  const LangText4* caption;
  // Used for combo rows only; TextsPage dereferences both entries there, so neither may be null
  // when combo is set.
  const LangText4* items[2];
};
// The item order carries the meaning of the bit and is not the same in each row: bit 11 lists
// warning then alarm, bit 12 alarm then warning. A word of 0x1800 has both set and so shows an
// alarm for the speed limit and a warning for secure disable.
const RowSpec kRows[] = {
    {0, &A::GroupBox_alarm_tensioni, &A::Panel_modo_al_overvolt, &A::ComboBox_modo_al_overvolt, nullptr, nullptr,
     &A::Panel_par_cm_var_alflg_modo_al_overvolt, &kCapOvervolt, {&kStored, &kAlarmModeAutoReset}},
    {1, &A::GroupBox_alarm_tensioni, &A::Panel_modo_al_undervolt, &A::ComboBox_modo_al_undervolt, nullptr, nullptr,
     &A::Panel_par_cm_var_alflg_modo_al_undervolt, &kCapUndervolt, {&kStored, &kAlarmModeAutoReset}},
    {7, &A::GroupBox_mancanza_tens_fase_fault, &A::Panel_modo_mancanza_tensione, &A::ComboBox_modo_al_mancanza_tensione,
     nullptr, nullptr, &A::Panel_par_cm_var_alflg_modo_mancanza_tensione, &kAlarmModeFaultMode,
     {&kStored, &kAlarmModeAutoReset}},
    {9, &A::GroupBox_mancanza_tens_fase_fault, &A::Panel_row_enable_mancanza_tensione, nullptr,
     &A::CheckBox_enable_al_mancanza_tensione, &A::Panel_enable_al_mancanza_tensione_on_off,
     &A::Panel_par_cm_var_alflg_enable_mancanza_tensione, &kAlarmModeVoltageFault, {}},
    {8, &A::GroupBox_mancanza_tens_fase_fault, &A::Panel_row_enable_mancanza_fase, nullptr,
     &A::CheckBox_enable_al_mancanza_fase, &A::Panel_enable_al_mancanza_fase_on_off,
     &A::Panel_par_cm_var_alflg_enable_mancanza_fase, &kAlarmModePhaseFault, {}},
    {2, &A::GroupBox_alarm_I2t, &A::Panel_modo_al_i2t_drive, &A::ComboBox_modo_al_i2t_drive, nullptr, nullptr,
     &A::Panel_par_cm_var_alflg_modo_al_i2t_drive, &kCapI2tDrive, {&kAlarmModeI2tLimit, &kAlarmModeI2tCyclic}},
    {5, &A::GroupBox_alarm_I2t, &A::Panel_row_enable_alarm_i2t, nullptr, &A::CheckBox_enable_alarm_i2t,
     &A::Panel_enable_alarm_i2t_on_off, &A::Panel_par_cm_var_alflg_enable_alarm_i2t, &kCapEnableI2t, {}},
    {12, &A::GroupBox_alarm_secure_disable, &A::Panel_type_al_secure_disable, &A::ComboBox_type_al_secure_disable,
     nullptr, nullptr, &A::Panel_par_cm_var_alflg_type_al_secure_disable, &kCapSecureType, {&kAlarm, &kWarningSecure}},
    {3, &A::GroupBox_alarm_secure_disable, &A::Panel_modo_al_secure_disable, &A::ComboBox_modo_al_secure_disable,
     nullptr, nullptr, &A::Panel_par_cm_var_alflg_modo_al_secure_disable, &kCapSecureMode,
     {&kStored, &kAlarmModeAutoReset}},
    {10, &A::GroupBox_alarm_limite_vel, &A::Panel_modo_al_limit_vel, &A::ComboBox_modo_al_limit_vel, nullptr, nullptr,
     &A::Panel_alfg_modo_al_limit_vel, &kCapSpeedMode, {&kStored, &kAlarmModeAutoReset}},
    {11, &A::GroupBox_alarm_limite_vel, &A::Panel_type_al_limit_vel, &A::ComboBox_type_al_limit_vel, nullptr, nullptr,
     &A::Panel_alfg_type_al_limit_vel, &kCapSpeedType, {&kWarningSpeed, &kAlarm}},
    {6, &A::GroupBox_allarme_24V, &A::Panel_modo_al_mancanza_24V, nullptr, &A::CheckBox_enable_al_mancanza_24V,
     &A::Panel_enable_al_mancanza_24V_on_off, &A::Panel_par_cm_var_alflg_enable_al_mancanza_24, &kAlarmModeEnable24V,
     {}},
};

// The top of 0 and the height of 60 are only starting values: LayoutAlarmGroups sets the top and
// StackRows the height.
TGroupBox* SubGroup(TPageFrame* f, TWinControl* parent) {
  TGroupBox* g = f->NewTitleGroup(parent, 13, alNone);
  g->SetBounds(kGroupLeft, 0, kGroupWidth, 60);
  return g;
}

// Stacks the visible rows of a group from the top; the group's height
// follows the last one.
int StackRows(TGroupBox* group, std::initializer_list<TControl*> rows) {
  int top = kFirstRowTop;
  for (TControl* r : rows) {
    // A hidden row takes no space, so the rows below it move up. Visibility must therefore be
    // settled before the call.
    if (!r->GetVisible()) continue;
    r->Top = top;
    top += r->GetHeight();
  }
  // Six pixels stay free under the last visible row. With no visible row the group shrinks to
  // kFirstRowTop + 6.
  group->Height = top + 6;
  return group->GetHeight();
}

}  // namespace

TVC2Frame_modo_allarmi::TVC2Frame_modo_allarmi(TComponent* owner, uint8_t view)
    : TPageFrame(owner, view, kFrameWidth, 600, kVc2PageLine) {
  GroupBox_modo_alarm = NewTitleGroup(Panel_frm, 16);

  // The groups are created before the rows, because each row below takes its group as parent.
  for (TGroupBox* A::*g : {&A::GroupBox_alarm_tensioni, &A::GroupBox_mancanza_tens_fase_fault, &A::GroupBox_alarm_I2t,
                           &A::GroupBox_alarm_secure_disable, &A::GroupBox_alarm_limite_vel, &A::GroupBox_allarme_24V})
    this->*g = SubGroup(this, GroupBox_modo_alarm);
  for (const RowSpec& r : kRows) {
    TGroupBox* g = this->*r.group;
    // Starts with the bit alone; the branch taken fills in the pointers of its kind, and those
    // left null tell ShowBit and StatePage which kind of row it is.
    BitControl c{r.bit, nullptr, nullptr, nullptr, nullptr, nullptr};
    if (r.combo) {
      // The helper returns the row panel and sets the combo and flag members through its
      // arguments, so these are read only after the call.
      this->*r.row = NewComboRow(g, kRowLeft, kRowWidth, kRowHeight, kComboWidth, kFlagWidth, this->*r.combo,
                                 this->*r.flag);
      c.combo = this->*r.combo;
      c.host = this->*r.row;
      // The handler keeps the bit number, not the address of c, which is a local that gets copied
      // into bits_. Control finds the stored entry again when the handler runs.
      c.combo->OnChange = [this, bit = r.bit](TObject*) { ComboChanged(bit); };
    } else {
      this->*r.row = NewCheckRow(g, kRowLeft, kRowWidth, kRowHeight, kFlagWidth, this->*r.box, this->*r.onOff,
                                 this->*r.flag);
      c.box = this->*r.box;
      c.onOff = this->*r.onOff;
      c.box->OnClick = [this, bit = r.bit](TObject*) { BoxClicked(bit); };
    }
    c.flag = this->*r.flag;
    bits_.push_back(c);
  }
  // Drives without the voltage-fault alarm show "Disabled" in place of its mode.
  Panel_modo_mancanza_tensione_disable =
      NewPlainPanel(this, GroupBox_mancanza_tens_fase_fault, kRowLeft, 0, kRowWidth, kRowHeight);
  Panel_modo_mancanza_tensione_disable->Font->Color = clGray;
  FlowPanel_time_al_i2t = NewFieldPanel(GroupBox_alarm_I2t, 30);
  // Alignment is switched off so that StackRows can place this panel like the other rows of the
  // group.
  FlowPanel_time_al_i2t->Align = alNone;
  FlowPanel_time_al_i2t->SetBounds(kRowLeft, 0, kRowWidth - 2, 30);
}

void TVC2Frame_modo_allarmi::CreateEditors() {
  MemoI2tTime = AddEditor<uint16_t>(FlowPanel_time_al_i2t, Vc2Fields::kTimeAlarmI2t, 70);
}

// The pointer leads into bits_, which grows only in the constructor, so it stays valid afterwards.
// A bit without a row gives null, and callers test for that.
const TVC2Frame_modo_allarmi::BitControl* TVC2Frame_modo_allarmi::Control(unsigned bit) const {
  for (const BitControl& c : bits_)
    if (c.bit == bit) return &c;
  return nullptr;
}

void TVC2Frame_modo_allarmi::ShowBit(const BitControl& c, uint16_t word) {
  // The bit value is the item index: with the word 0x1000, the combo of bit 12 goes to item 1 and
  // that of bit 0 to item 0.
  const bool on = PageBit(word, c.bit);
  if (c.combo) c.combo->ItemIndex = on ? 1 : 0;
  if (c.box) ShowOnOffState(c.box, c.onOff, on);
}

// Reads the word from the image, so the image must be updated first. Besides the panels it keeps
// the secure disable mode row in step with bit 12.
void TVC2Frame_modo_allarmi::ShowAlarmModeFlags() {
  const UnicodeString hex = PageHexWord(AlarmModeWord());
  for (const BitControl& c : bits_) c.flag->Caption = hex;
  // A secure-disable event reported as a warning has no stored/reset mode.
  const bool wasShown = Panel_modo_al_secure_disable->GetVisible();
  const bool show = !PageBit(AlarmModeWord(), 12);
  // The whole page is laid out again only when the row really changes visibility, since this
  // method runs on each stored or refreshed bit.
  if (wasShown != show) {
    Panel_modo_al_secure_disable->Visible = show;
    LayoutAlarmGroups();
  }
}

// Works in three passes: visibility first, then the rows inside each group, then the groups down
// the page. The order matters because each pass skips what is hidden and uses the heights left by
// the one before.
void TVC2Frame_modo_allarmi::LayoutAlarmGroups() {
  const unsigned model = Vc2DriveModel();
  // Models 2 and 3 get the voltage and phase fault group and the 24 V row; model 0 alone loses the
  // secure disable group.
  const bool large = model == 2 || model == 3;
  GroupBox_mancanza_tens_fase_fault->Visible = large;
  GroupBox_alarm_secure_disable->Visible = model != 0;
  Panel_modo_al_mancanza_24V->Visible = large;
  // Drives without the voltage-fault alarm show "Disabled" for its mode.
  const bool faultAlarm = PageBit(ImageU16(Vc2Fields::kSizeOptions.offset), 0);
  // The mode row and its replacement panel are shown in turn, never together, so they take the
  // same place in the stack.
  Panel_modo_mancanza_tensione->Visible = faultAlarm;
  Panel_modo_mancanza_tensione_disable->Visible = !faultAlarm;
  Panel_modo_al_secure_disable->Visible = !PageBit(AlarmModeWord(), 12);

  StackRows(GroupBox_alarm_tensioni, {Panel_modo_al_overvolt, Panel_modo_al_undervolt});
  StackRows(GroupBox_mancanza_tens_fase_fault, {Panel_modo_mancanza_tensione, Panel_modo_mancanza_tensione_disable,
                                                Panel_row_enable_mancanza_tensione, Panel_row_enable_mancanza_fase});
  StackRows(GroupBox_alarm_I2t, {Panel_modo_al_i2t_drive, Panel_row_enable_alarm_i2t, FlowPanel_time_al_i2t});
  StackRows(GroupBox_alarm_secure_disable, {Panel_type_al_secure_disable, Panel_modo_al_secure_disable});
  StackRows(GroupBox_alarm_limite_vel, {Panel_modo_al_limit_vel, Panel_type_al_limit_vel});
  StackRows(GroupBox_allarme_24V, {Panel_modo_al_mancanza_24V});
  if (!Panel_modo_al_mancanza_24V->GetVisible()) GroupBox_allarme_24V->Height = kFirstRowTop + 6;

  int top = 24;
  for (TGroupBox* g : {GroupBox_alarm_tensioni, GroupBox_mancanza_tens_fase_fault, GroupBox_alarm_I2t,
                       GroupBox_alarm_secure_disable, GroupBox_alarm_limite_vel, GroupBox_allarme_24V}) {
    if (!g->GetVisible()) continue;
    g->Top = top;
    // Groups are set two pixels apart. Two visible groups of heights 80 and 60 get tops 24 and 106
    // and leave top at 168, which makes the frame 182 high.
    top += g->GetHeight() + 2;
  }
  const int height = top + 14;
  // The inner panel and the frame get the same height, so both follow the groups that are visible.
  Panel_frm->Height = height;
  Height = height;
}

void TVC2Frame_modo_allarmi::LoadPage() {
  // Layout comes first and sets the secure disable mode row from the current word, so
  // ShowAlarmModeFlags below finds it right and need not lay out again.
  LayoutAlarmGroups();
  const uint16_t w = AlarmModeWord();
  for (const BitControl& c : bits_) ShowBit(c, w);
  ShowAlarmModeFlags();
}

void TVC2Frame_modo_allarmi::TextsPage() {
  GroupBox_modo_alarm->Caption = Tx(kAlarmModeTitle);
  GroupBox_alarm_tensioni->Caption = Tx(kGrpVoltage);
  GroupBox_alarm_I2t->Caption = Tx(kAlarmModeI2tGroup);
  GroupBox_alarm_secure_disable->Caption = Tx(kGrpSecure);
  GroupBox_alarm_limite_vel->Caption = Tx(kGrpSpeed);
  GroupBox_mancanza_tens_fase_fault->Caption = Tx(kAlarmModeFaultGroup);
  GroupBox_allarme_24V->Caption = Tx(kGrp24V);

  const uint16_t w = AlarmModeWord();
  const void* field = Field<uint16_t>(Vc2Fields::kAlarmModeWord);
  for (const RowSpec& r : kRows) {
    // Filling the combo replaces its items, so the selection is passed again from the image and
    // survives a change of language.
    if (r.combo) FillCombo2(this->*r.combo, *r.items[0], *r.items[1], PageBit(w, r.bit) ? 1 : 0);
    // A combo row carries its caption on the row panel, a check box row on the check box itself.
    TControl* captioned = r.combo ? static_cast<TControl*>(this->*r.row) : this->*r.box;
    ShowParamCaption(field, captioned, Tx(*r.caption), nullptr, ViewIndex);
  }
  Panel_modo_mancanza_tensione_disable->Caption = Tx(kAlarmModeDisabled);
}

// The rows edit bits of one field, so the rights of the alarm mode word decide for all of them
// together.
void TVC2Frame_modo_allarmi::StatePage(uint16_t rights) {
  const void* field = Field<uint16_t>(Vc2Fields::kAlarmModeWord);
  for (const BitControl& c : bits_) {
    if (c.combo) ApplyEditRightsPair(field, c.combo, c.host, rights);
    if (c.box) ApplyEditRightsEdit(field, c.box, rights);
  }
}

void TVC2Frame_modo_allarmi::StoreBit(unsigned bit, bool on) {
  // Only the given bit changes: 0x0003 with bit 5 switched on becomes 0x0023. Bits without a row
  // here, such as bit 4 for alarm storing, keep their value in the word sent. The image is written
  // first because the flag panels read from it.
  SetImageU16(Vc2Fields::kAlarmModeWord.offset, PageWithBit(AlarmModeWord(), bit, on));
  ShowAlarmModeFlags();
  // The word goes to the drive whole.
  SendIfLive(Vc2Fields::kAlarmModeWord.offset);
}

void TVC2Frame_modo_allarmi::ComboChanged(unsigned bit) {
  // Changes that arrive while the page is not ready are dropped, so they are not written back as
  // edits.
  if (!Ready()) return;
  const BitControl* c = Control(bit);
  // An index below 0 means nothing is selected; without this test it would be stored as a cleared
  // bit.
  if (!c || !c->combo || c->combo->ItemIndex < 0) return;
  StoreBit(bit, c->combo->ItemIndex == 1);
}

void TVC2Frame_modo_allarmi::BoxClicked(unsigned bit) {
  if (!Ready()) return;
  const BitControl* c = Control(bit);
  // A click on a disabled box stores nothing.
  if (!c || !c->box || !c->box->GetEnabled()) return;
  StoreBit(bit, ReadOnOffState(c->box, c->onOff));
}

void TVC2Frame_modo_allarmi::PageRefresh(const PageRefreshGate& gate) {
  // Without the params gate neither the mode word nor the I2t time is taken over.
  if (!gate.params) return;
  uint16_t fresh;
  // When no read-back is available, fresh is not used and the bits stay as they are.
  if (ReadBackU16(Vc2Fields::kAlarmModeWord.offset, fresh)) {
    // Only the bits this page shows are taken; the others change in image 0
    // when the whole image is read.
    for (unsigned bit : kRefreshOrder) {
      // The word is read again for each bit because the previous pass may have changed it. From
      // 0x0001 to a fresh 0x1020 it goes through 0x0000 and 0x0020 to 0x1020.
      const uint16_t w = AlarmModeWord();
      if (PageBit(w, bit) == PageBit(fresh, bit)) continue;
      SetImageU16(Vc2Fields::kAlarmModeWord.offset, PageWithBit(w, bit, PageBit(fresh, bit)));
      // Only controls whose bit differs are touched, so the other rows are not redrawn by the
      // refresh.
      if (const BitControl* c = Control(bit)) ShowBit(*c, AlarmModeWord());
      ShowAlarmModeFlags();
    }
  }
  // The time is two bytes wide and goes through its editor, which is given both the field and the
  // fresh value.
  if (const void* rb = ReadBack(Field<uint16_t>(Vc2Fields::kTimeAlarmI2t)))
    MemoI2tTime->SyncValue(MemoI2tTime->Field, rb, 2);
}

PAGE_UNIT_CALLBACKS(Vc2frm_modo_allarmi, g_unit)
