/*
 * Edits the alarm mode word, in which four combos and a check box each stand for one bit, and the
 * I2t alarm time, which has its own editor. The controls keep no state of their own: each change
 * by the user is merged into the word in the image, shown in hex beside every control and handed
 * to SendIfLive. PageRefresh merges the drive's word bit by bit in the other direction. Both
 * directions leave the bits that this page does not show as they are in the image.
 */
#include "vc1/pages/VC1Frm_modo_allarmi.h"

#include "core/forms/ParamDisplay.h"
#include "pages/AlarmModeTexts.h"
#include "pages/FlagBit.h"
#include "pages/PageBlocks.h"
#include "vc1/pages/Vc1PageParts.h"

#include "pages/AlarmTexts.h"
#include "pages/TreeCaptionTexts.h"

namespace {

using namespace Vc1Fields;

const LangText4 kTitle = treetext::kAlarmMode;
const LangText4 kVoltage = alarmtext::kVoltageAlarm;
const LangText4 kSecure = alarmtext::kSecureDisableAlarm;
const LangText4 kOver = alarmtext::kOverVoltage;
const LangText4 kUnder = alarmtext::kUndervoltage;
const LangText4 kI2tDrive = {{L"I2t Drive", L"I2t Drive", L"I2t Variateur", L"I2t 驱动"}};
const LangText4 kEnableI2t = alarmtext::kEnableAlarmI2t;
const LangText4 kSecureDisable = {{L"Secure Disable", L"Secure Disable", L"Secure Disable", L"安全禁用"}};
// The number in brackets is the value of the bit and also the item's index, so the two texts must
// stay in this order.
const LangText4 kStored = {{L"[0] memorizzato", L"[0] stored", L"[0] mémorisé", L"[0] 已存储"}};
const LangText4 kAutoReset = {{L"[1] auto reset", L"[1] auto reset", L"[1] auto reset", L"[1] 自动复位"}};

// Bit 4 is left out on purpose of this list: it is the alarm storing switch of the alarm memory
// page, kept in the same word. Code here must therefore change single bits and never write the
// word as a whole from its own controls.
constexpr unsigned kOverBit = 0, kUnderBit = 1, kI2tDriveBit = 2, kSecureBit = 3, kI2tEnableBit = 5;
const uint32_t kFlags = kAlarmModeFlags.offset;

Vc1WatchList g_watch{Vc1Img(kAlarmModeFlags), Vc1Img(kI2tAlarmTime)};
Vc1PageUnit g_unit{"VC1Frm_modo_allarmi", MakePageFrame<TVC1Frame_modo_allarmi>, {&g_watch}};

// Left edge and width are fixed, so only top and height vary. The group belongs to the owner,
// which frees it; the parent only decides where it appears.
TGroupBox* SubGroup(TComponent* owner, TWinControl* parent, int top, int height) {
  auto* g = new TGroupBox(owner);
  g->Parent = parent;
  g->SetBounds(8, top, 400, height);
  g->Font->Name = L"Arial";
  g->Font->Height = -13;
  g->Font->Style = TFontStyles() << fsBold;
  g->Font->Color = clNavy;
  return g;
}

}  // namespace

TVC1Frame_modo_allarmi::TVC1Frame_modo_allarmi(TComponent* owner, uint8_t view) : TVC1PageFrame(owner, view, 430, 330) {
  GroupBox_modo_alarm = NewTitleGroup(Panel_frm, 16);
  // The three groups are placed by hand with a gap of 4: 22 + 84 = 106, so the next starts at 110,
  // and 110 + 120 = 230, so the last starts at 234. A taller group means moving those below it.
  GroupBox_alarm_tensioni = SubGroup(this, GroupBox_modo_alarm, 22, 84);
  Panel_modo_al_overvolt = NewComboRow(GroupBox_alarm_tensioni, 6, 388, 28, 150, 60, ComboBox_modo_al_overvolt,
                                       Panel_par_cm_var_alflg_modo_al_overvolt);
  // Rows are 28 high and placed after creation: one at 20 ends at 48, just above the next at 50.
  Panel_modo_al_overvolt->Top = 20;
  Panel_modo_al_undervolt = NewComboRow(GroupBox_alarm_tensioni, 6, 388, 28, 150, 60, ComboBox_modo_al_undervolt,
                                        Panel_par_cm_var_alflg_modo_al_undervolt);
  Panel_modo_al_undervolt->Top = 50;

  GroupBox_alarm_I2t = SubGroup(this, GroupBox_modo_alarm, 110, 120);
  Panel_modo_al_i2t_drive = NewComboRow(GroupBox_alarm_I2t, 6, 388, 28, 170, 60, ComboBox_modo_al_i2t_drive,
                                        Panel_par_cm_var_alflg_modo_al_i2t_drive);
  Panel_modo_al_i2t_drive->Top = 20;
  Panel_enable_alarm_i2t = NewPlainPanel(this, GroupBox_alarm_I2t, 6, 50, 388, 26);
  CheckBox_enable_alarm_i2t = new TCheckBox(this);
  CheckBox_enable_alarm_i2t->Parent = Panel_enable_alarm_i2t;
  CheckBox_enable_alarm_i2t->SetBounds(2, 4, 250, 18);
  CheckBox_enable_alarm_i2t->Font->Name = L"Arial";
  CheckBox_enable_alarm_i2t->Font->Height = -13;
  Panel_enable_alarm_i2t_on_off = NewPlainPanel(this, Panel_enable_alarm_i2t, 260, 3, 40, 20);
  Panel_enable_alarm_i2t_on_off->Font->Style = TFontStyles() << fsBold;
  Panel_par_cm_var_alflg_enable_alarm_i2t = NewFlagPanel(Panel_enable_alarm_i2t, 60);
  Panel_par_cm_var_alflg_enable_alarm_i2t->SetBounds(326, 3, 60, 20);
  FlowPanel_time_al_i2t = NewFieldPanel(GroupBox_alarm_I2t, 30);
  FlowPanel_time_al_i2t->Align = alNone;  // below the placed rows, not docked over the first
  FlowPanel_time_al_i2t->SetBounds(6, 82, 388, 30);

  GroupBox_alarm_secure_disable = SubGroup(this, GroupBox_modo_alarm, 234, 56);
  Panel_modo_al_secure_disable =
      NewComboRow(GroupBox_alarm_secure_disable, 6, 388, 28, 150, 60, ComboBox_modo_al_secure_disable,
                  Panel_par_cm_var_alflg_modo_al_secure_disable);
  Panel_modo_al_secure_disable->Top = 20;

  ComboBox_modo_al_overvolt->OnChange = Bind(this, &TVC1Frame_modo_allarmi::ComboBox_modo_al_overvoltChange);
  ComboBox_modo_al_undervolt->OnChange = Bind(this, &TVC1Frame_modo_allarmi::ComboBox_modo_al_undervoltChange);
  ComboBox_modo_al_i2t_drive->OnChange = Bind(this, &TVC1Frame_modo_allarmi::ComboBox_modo_al_i2t_driveChange);
  ComboBox_modo_al_secure_disable->OnChange =
      Bind(this, &TVC1Frame_modo_allarmi::ComboBox_modo_al_secure_disableChange);
  CheckBox_enable_alarm_i2t->OnClick = Bind(this, &TVC1Frame_modo_allarmi::CheckBox_enable_alarm_i2tClick);
}

void TVC1Frame_modo_allarmi::CreateEditors() {
  MemoI2tTime = AddEditor<uint16_t>(FlowPanel_time_al_i2t, kI2tAlarmTime, 2, 0, 60000, 70);
}

// All five panels show the same text because their controls are bits of one word. It reads the
// image, so it has to be called after the image is changed.
void TVC1Frame_modo_allarmi::ShowFlags() {
  const UnicodeString w = PageHexWord(ImageU16(kFlags));
  for (TPanel* p : {Panel_par_cm_var_alflg_modo_al_overvolt, Panel_par_cm_var_alflg_modo_al_undervolt,
                    Panel_par_cm_var_alflg_modo_al_i2t_drive, Panel_par_cm_var_alflg_modo_al_secure_disable,
                    Panel_par_cm_var_alflg_enable_alarm_i2t})
    p->Caption = w;
}

void TVC1Frame_modo_allarmi::LoadPage() {
  // With no model bits set the group is hidden, but its combo is still filled below and its bit
  // stays in the word.
  GroupBox_alarm_secure_disable->Visible = Vc1PageModelBits() != 0;
  const uint16_t flags = ImageU16(kFlags);
  // The bit is used directly as the item index: clear selects item 0, set selects item 1.
  ComboBox_modo_al_overvolt->ItemIndex = PageBit(flags, kOverBit);
  ComboBox_modo_al_undervolt->ItemIndex = PageBit(flags, kUnderBit);
  ComboBox_modo_al_i2t_drive->ItemIndex = PageBit(flags, kI2tDriveBit);
  ComboBox_modo_al_secure_disable->ItemIndex = PageBit(flags, kSecureBit);
  ShowOnOffState(CheckBox_enable_alarm_i2t, Panel_enable_alarm_i2t_on_off, PageBit(flags, kI2tEnableBit));
  ShowFlags();
}

void TVC1Frame_modo_allarmi::TextsPage() {
  GroupBox_modo_alarm->Caption = Tx(kTitle);
  GroupBox_alarm_tensioni->Caption = Tx(kVoltage);
  GroupBox_alarm_I2t->Caption = Tx(kAlarmModeI2tGroup);
  GroupBox_alarm_secure_disable->Caption = Tx(kSecure);
  // The five controls belong to one parameter, so each passes the same field and differs only in
  // its text.
  const void* flags = Field<uint16_t>(kFlags);
  ShowParamCaption(flags, Panel_modo_al_overvolt, Tx(kOver), nullptr, ViewIndex);
  ShowParamCaption(flags, Panel_modo_al_undervolt, Tx(kUnder), nullptr, ViewIndex);
  ShowParamCaption(flags, Panel_modo_al_i2t_drive, Tx(kI2tDrive), nullptr, ViewIndex);
  ShowParamCaption(flags, CheckBox_enable_alarm_i2t, Tx(kEnableI2t), nullptr, ViewIndex);
  ShowParamCaption(flags, Panel_modo_al_secure_disable, Tx(kSecureDisable), nullptr, ViewIndex);
  const uint16_t w = ImageU16(kFlags);
  // The lists are filled again in the current language, and the bit is passed along so that the
  // selection after the refill matches the image.
  FillCombo2(ComboBox_modo_al_overvolt, kStored, kAutoReset, PageBit(w, kOverBit));
  FillCombo2(ComboBox_modo_al_undervolt, kStored, kAutoReset, PageBit(w, kUnderBit));
  FillCombo2(ComboBox_modo_al_secure_disable, kStored, kAutoReset, PageBit(w, kSecureBit));
  // This bit chooses between two I2t modes and not between stored and auto reset, hence its own
  // pair of texts.
  FillCombo2(ComboBox_modo_al_i2t_drive, kAlarmModeI2tLimit, kAlarmModeI2tCyclic, PageBit(w, kI2tDriveBit));
}

// All five controls pass the same field, so they are judged by the same parameter and the same
// rights. A combo goes with its row panel, the check box alone.
void TVC1Frame_modo_allarmi::StatePage(uint16_t rights) {
  const void* flags = Field<uint16_t>(kFlags);
  ApplyEditRightsPair(flags, ComboBox_modo_al_overvolt, Panel_modo_al_overvolt, rights);
  ApplyEditRightsPair(flags, ComboBox_modo_al_undervolt, Panel_modo_al_undervolt, rights);
  ApplyEditRightsPair(flags, ComboBox_modo_al_i2t_drive, Panel_modo_al_i2t_drive, rights);
  ApplyEditRightsPair(flags, ComboBox_modo_al_secure_disable, Panel_modo_al_secure_disable, rights);
  ApplyEditRightsEdit(flags, CheckBox_enable_alarm_i2t, rights);
}

// Common to the four combos; the bit says which one. It starts from the word in the image: with
// 0x0010 there, item 1 for the undervoltage bit gives 0x0012 and bit 4 survives. Only item 1 sets
// the bit, so item 0 and an empty selection both clear it.
void TVC1Frame_modo_allarmi::ComboChanged(TComboBox* combo, unsigned bit) {
  if (!Ready()) return;
  SetImageU16(kFlags, PageWithBit(ImageU16(kFlags), bit, combo->ItemIndex == 1));
  ShowFlags();
  // Only the offset is passed, so the image must already hold the new word.
  SendIfLive(kFlags);
}

void TVC1Frame_modo_allarmi::ComboBox_modo_al_overvoltChange(TObject*) {
  ComboChanged(ComboBox_modo_al_overvolt, kOverBit);
}
void TVC1Frame_modo_allarmi::ComboBox_modo_al_undervoltChange(TObject*) {
  ComboChanged(ComboBox_modo_al_undervolt, kUnderBit);
}
void TVC1Frame_modo_allarmi::ComboBox_modo_al_i2t_driveChange(TObject*) {
  ComboChanged(ComboBox_modo_al_i2t_drive, kI2tDriveBit);
}
void TVC1Frame_modo_allarmi::ComboBox_modo_al_secure_disableChange(TObject*) {
  ComboChanged(ComboBox_modo_al_secure_disable, kSecureBit);
}

// The shared click handler knows nothing of the hex panels; the callback lets it refresh them as
// well.
void TVC1Frame_modo_allarmi::CheckBox_enable_alarm_i2tClick(TObject*) {
  FlagCheckClicked(*this, kFlags, CheckBox_enable_alarm_i2t, Panel_enable_alarm_i2t_on_off, kI2tEnableBit,
                   [this] { ShowFlags(); });
}

void TVC1Frame_modo_allarmi::PageRefresh(const PageRefreshGate& gate) {
  TPageFrame::PageRefresh(gate);
  // Only view 0 follows the drive, and only when the gate lets parameters through.
  if (ViewIndex != 0 || !gate.params) return;
  uint16_t fresh;
  if (!ReadBackU16(kFlags, fresh)) return;
  // The comparison uses this copy taken before the loop, while each change is built on the current
  // image. Changes thus add up: with 0x0001 here and 0x0022 read back, the image goes to 0x0000,
  // 0x0002 and then 0x0022. Building on the copy would keep only the last change.
  const uint16_t mine = ImageU16(kFlags);
  bool changed = false;
  // A bit missing from this list is not taken over: if the drive's word differs in bit 4 alone,
  // nothing happens here. A new control needs its bit here and, if it is a combo, a case below.
  for (unsigned bit : {kOverBit, kUnderBit, kI2tDriveBit, kI2tEnableBit, kSecureBit}) {
    const bool on = PageBit(fresh, bit);
    if (on == PageBit(mine, bit)) continue;
    SetImageU16(kFlags, PageWithBit(ImageU16(kFlags), bit, on));
    changed = true;
    // Only the control whose bit differs is touched; the others keep what they show.
    switch (bit) {
      case kOverBit: ComboBox_modo_al_overvolt->ItemIndex = on; break;
      case kUnderBit: ComboBox_modo_al_undervolt->ItemIndex = on; break;
      case kI2tDriveBit: ComboBox_modo_al_i2t_drive->ItemIndex = on; break;
      case kSecureBit: ComboBox_modo_al_secure_disable->ItemIndex = on; break;
      // Reached by the I2t enable bit alone, the one bit of the loop without a case, because it
      // has a check box instead of a combo.
      default: ShowOnOffState(CheckBox_enable_alarm_i2t, Panel_enable_alarm_i2t_on_off, on); break;
    }
  }
  // The hex panels are written once, after the last bit, so they never show a half-merged word.
  if (changed) ShowFlags();
}

VC1_PAGE_CALLBACKS(VC1Frm_modo_allarmi, g_unit)
