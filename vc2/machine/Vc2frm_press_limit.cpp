/*
 * Two servo-press pages built on the same frame base: one edits a current limit and a minimum
 * speed, the other the pressure and speed ramps with their two enable boxes. The constructors
 * build groups and rows, CreateEditors puts a bound editor in each row, and the load and refresh
 * methods redraw from the parameter image. The limit page has no fixed field for its current
 * limit: Binding works it out again at each call, and BindCurrentLimit needs the editor
 * CreateEditors made. The two enable boxes of the ramps page are bits of one shared word, so a
 * change to either alters the flag text beside both.
 */
#include "vc2/machine/Vc2frm_press_limit.h"

#include "core/forms/ParamDisplay.h"
#include "pages/FlagBit.h"
#include "pages/PageWidgets.h"
#include "vc2/pages/Vc2PagePattern.h"

namespace {

using namespace Vc2Fields;

constexpr int kFrameWidth = 460;
// 460 - 30 = 430, the width of each group on both pages.
constexpr int kGroupWidth = kFrameWidth - 30;

const LangText4 kLimits = {{L"Limiti", L"Limit", L"Limites", L"限制"}};
const LangText4 kPressRamps = {{L"Rampe Pressione", L"Pressure Ramps", L"Rampes de pression", L"压力斜坡"}};
const LangText4 kSpeedRamps = {{L"Rampe velocità", L"Speed ramps", L"Rampes de vitesse", L"速度斜坡"}};
const LangText4 kPressMode = {{L"Modo ServoPressa", L"ServoPress Mode", L"Mode servo-presse", L"伺服压机模式"}};
const LangText4 kSpeedMode = {{L"Modo Velocità", L"Velocity Mode", L"Mode vitesse", L"速度模式"}};
const LangText4 kEnablePress = {
    {L"Abilita rampe pressione", L"Enables pressure ramp", L"Activer les rampes de pression", L"启用压力斜坡"}};
const LangText4 kEnableSpeed = {
    {L"Abilita rampe velocità", L"Enables speed ramp", L"Activer les rampes de vitesse", L"启用速度斜坡"}};
const LangText4 kAccel = {{L"Accelerazione", L"Acceleration", L"Accélération", L"加速度"}};
const LangText4 kDecel = {{L"Decelerazione", L"Deceleration", L"Décélération", L"减速度"}};

// Bits of kPressureFlags the ramps page edits.
constexpr unsigned kSpeedRampsBit = 0;
// Mask 0x0002, next to 0x0001 for the speed ramps: a flag word of 0x0003 shows both boxes checked.
constexpr unsigned kPressRampsBit = 1;

// "Setting flags 2" is polled under every source: the binding and the
// precision it holds may change from elsewhere whatever the bus.
Vc2WatchList g_prf{PageImg(kSettingFlags2), PageImg(kPrfCurrentLimit), PageImg(kMinimumSpeed_5432)};
// Watches both kCurrentLimit and kMaxCurrent, while the list above has kPrfCurrentLimit in their
// place. The minimum speed is in all three lists because its editor keeps one field under every
// source.
Vc2WatchList g_can{PageImg(kSettingFlags2), PageImg(kMinimumSpeed_5432), PageImg(kCurrentLimit), PageImg(kMaxCurrent)};
Vc2WatchList g_std{PageImg(kSettingFlags2), PageImg(kCurrentLimit), PageImg(kMinimumSpeed_5432)};
// Holds each list PolledList can return; a list added there belongs here too.
PageUnit g_limitUnit{"Vc2frm_press_limit", MakePageFrame<TVC2Frame_press_limit>, {&g_std, &g_can, &g_prf}};

// The flag word and the seven fields CreateEditors binds. A new ramp editor needs its field here
// as well, or the poll does not ask for it.
Vc2WatchList g_ramp{PageImg(kPressureFlags),     PageImg(kAcceleration_5442), PageImg(kDeceleration_5444),
                    PageImg(kAcceleration_5414), PageImg(kDeceleration_5416), PageImg(kAccelCW),
                    PageImg(kDecelCW),           PageImg(kRoundingTime_5430)};
PageUnit g_rampUnit{"Vc2frm_press_ramp", MakePageFrame<TVC2Frame_press_ramp>, {&g_ramp}};

// A check row (check box, on/off text, flag word) at the top of a group,
// its editor rows moved below it.
void CheckRow(TPageFrame* f, TGroupBox* group, const std::vector<TFlowPanel*>& rows, TCheckBox*& box, TPanel*& onOff,
              TPanel*& flag) {
  // The check row is not in rows, so the loop below moves the editor rows alone. Rows and group
  // height grow by the same 24, which keeps the last row inside the group. Call this before
  // placing the next group, whose top is worked out from this height.
  Vc2FlagCheckRow(*f, group, group->GetWidth() - 16, 240, box, onOff, flag);
  for (TFlowPanel* r : rows) r->Top = r->GetTop() + 24;
  group->Height = group->GetHeight() + 24;
}

}  // namespace

// ---- limits ---------------------------------------------------------------------------------

TVC2Frame_press_limit::TVC2Frame_press_limit(TComponent* owner, uint8_t view)
    : TPageFrame(owner, view, kFrameWidth, 120, kVc2PageLine) {
  std::vector<TFlowPanel*> rows;
  GroupBox_Limiti = Vc2FieldGroup(*this, Panel_frm, 8, 8, kGroupWidth, 2, rows);
  FlowPanel_limite_corrente = rows[0];
  FlowPanel_limit_speed_neg = rows[1];
  Vc2FitFrame(this, GroupBox_Limiti);
}

// Nothing is cached: the field, its maximum and its decimals come from the current control source
// and flag word, so a change of either takes effect at the next call.
CurrentLimitField TVC2Frame_press_limit::Binding() const {
  return CurrentLimitBinding(ViewControlSource(), ImageU16(kSettingFlags2.offset));
}

// The order counts: PageRefresh takes the second editor by its index as the minimum speed.
void TVC2Frame_press_limit::CreateEditors() {
  const CurrentLimitField b = Binding();
  MemoCurrentLimit =
      AddEditor<uint16_t>(FlowPanel_limite_corrente, Field<uint16_t>(b.offset), b.maximum, 0, b.decimals, 70);
  AddEditor<int16_t>(FlowPanel_limit_speed_neg, kMinimumSpeed_5432, 70);
}

// Moves the existing editor to the field that applies now. Caption and value are shown after Bind
// because both belong to the new field. Mind the arguments: Bind takes decimals, maximum, minimum,
// while AddEditor takes maximum, minimum, decimals.
void TVC2Frame_press_limit::BindCurrentLimit() {
  const CurrentLimitField b = Binding();
  MemoCurrentLimit->Bind(Field<uint16_t>(b.offset), b.decimals, b.maximum, 0);
  MemoCurrentLimit->ShowCaption(ViewIndex);
  MemoCurrentLimit->ShowValue();
}

// The source or the flag word may have changed since CreateEditors chose the field, so loading
// binds again.
void TVC2Frame_press_limit::LoadPage() { BindCurrentLimit(); }

void TVC2Frame_press_limit::TextsPage() { GroupBox_Limiti->Caption = Tx(kLimits); }

// Sources 5, 2 and 3 have their own lists; any other value, such as 0, 1 or 4, falls to g_std.
PageWatchList* TVC2Frame_press_limit::PolledList() {
  const uint16_t cs = PageControlSource(0);
  if (cs == 5) return &g_prf;
  if (cs == 2 || cs == 3) return &g_can;
  return &g_std;
}

// Handles its two editors itself and does not call the base refresh. Only view 0 follows the
// drive, and only when the gate lets parameters through.
void TVC2Frame_press_limit::PageRefresh(const PageRefreshGate& gate) {
  if (ViewIndex != 0 || !gate.params) return;
  // The callback binds the editor again when the limit has to move to another field.
  Vc2FollowCurrentLimit(*this, MemoCurrentLimit, [this] { BindCurrentLimit(); });
  // Index 1 is the second AddEditor call in CreateEditors. A null read-back leaves the editor as
  // it is.
  const auto& speed = Editors()[1];
  if (const void* rb = ReadBack(speed->FieldAddress())) speed->SyncValue(rb);
}

// ---- ramps ------------------------------------------------------------------------------------

TVC2Frame_press_ramp::TVC2Frame_press_ramp(TComponent* owner, uint8_t view)
    : TPageFrame(owner, view, kFrameWidth, 400, kVc2PageLine) {
  // One vector serves all three groups, and each Vc2FieldGroup call refills it. The row pointers
  // must be stored, and CheckRow run, before the next call.
  std::vector<TFlowPanel*> rows;
  GroupBox_rampe_press = Vc2FieldGroup(*this, Panel_frm, 8, 8, kGroupWidth, 3, rows);
  FlowPanel_press_accel = rows[0];
  FlowPanel_press_decel = rows[1];
  FlowPanel_press_time_jerk = rows[2];
  CheckRow(this, GroupBox_rampe_press, rows, CheckBox_enable_rampe_press, Panel_enable_rampe_press_on_off,
           Panel_flg_enable_rampe_press);
  // Uses the height CheckRow has just enlarged. A first group of height 100 at top 8 becomes 124
  // high, so this one starts at 8 + 124 + 4 = 136.
  GroupBox_rampe_speed_mp =
      Vc2FieldGroup(*this, Panel_frm, 8, GroupBox_rampe_press->GetTop() + GroupBox_rampe_press->GetHeight() + 4,
                    kGroupWidth, 2, rows);
  FlowPanel_speed_accel_mp = rows[0];
  FlowPanel_speed_decel_mp = rows[1];
  CheckRow(this, GroupBox_rampe_speed_mp, rows, CheckBox_enable_rampe_speed, Panel_enable_rampe_speed_on_off,
           Panel_flg_enable_rampe_speed);
  // No check row here: the enable bits cover the pressure ramps and the speed ramps of the group
  // above. As the lowest group, this one sets the frame's size.
  GroupBox_rampe_speed_mv =
      Vc2FieldGroup(*this, Panel_frm, 8, GroupBox_rampe_speed_mp->GetTop() + GroupBox_rampe_speed_mp->GetHeight() + 4,
                    kGroupWidth, 2, rows);
  FlowPanel_speed_accel_mv = rows[0];
  FlowPanel_speed_decel_mv = rows[1];
  Vc2FitFrame(this, GroupBox_rampe_speed_mv);

  // The boxes exist only once CheckRow has run, so the handlers are attached last.
  CheckBox_enable_rampe_press->OnClick = Bind(this, &TVC2Frame_press_ramp::CheckBox_enable_rampe_pressClick);
  CheckBox_enable_rampe_speed->OnClick = Bind(this, &TVC2Frame_press_ramp::CheckBox_enable_rampe_speedClick);
}

// Two accelerations differ only in their suffix: 5414 goes to the pressure group and 5442 to the
// speed group. The last two fields are 32 bits wide and get wider editors.
void TVC2Frame_press_ramp::CreateEditors() {
  AddEditor<uint16_t>(FlowPanel_press_accel, kAcceleration_5414, 70);
  AddEditor<uint16_t>(FlowPanel_press_decel, kDeceleration_5416, 70);
  AddEditor<uint16_t>(FlowPanel_press_time_jerk, kRoundingTime_5430, 70);
  AddEditor<uint16_t>(FlowPanel_speed_accel_mp, kAcceleration_5442, 70);
  AddEditor<uint16_t>(FlowPanel_speed_decel_mp, kDeceleration_5444, 70);
  AddEditor<uint32_t>(FlowPanel_speed_accel_mv, kAccelCW, 100);
  AddEditor<uint32_t>(FlowPanel_speed_decel_mv, kDecelCW, 100);
}

// Both panels show the whole word, not their own bit, so they are always written together.
void TVC2Frame_press_ramp::ShowFlags() {
  const UnicodeString hex = PageHexWord(Flags());
  Panel_flg_enable_rampe_press->Caption = hex;
  Panel_flg_enable_rampe_speed->Caption = hex;
}

// Redraws boxes and hex texts from the image, for loading and for a word freshly read from the
// drive.
void TVC2Frame_press_ramp::ShowChecks() {
  ShowOnOffState(CheckBox_enable_rampe_press, Panel_enable_rampe_press_on_off, PageBit(Flags(), kPressRampsBit));
  ShowOnOffState(CheckBox_enable_rampe_speed, Panel_enable_rampe_speed_on_off, PageBit(Flags(), kSpeedRampsBit));
  ShowFlags();
}

void TVC2Frame_press_ramp::LoadPage() { ShowChecks(); }

void TVC2Frame_press_ramp::TextsPage() {
  GroupBox_rampe_press->Caption = Tx(kPressRamps);
  // The mode in brackets tells the two speed groups apart: "Speed ramps (ServoPress Mode)" and
  // "Speed ramps (Velocity Mode)" in English.
  GroupBox_rampe_speed_mp->Caption = UnicodeString(Tx(kSpeedRamps)) + L" (" + Tx(kPressMode) + L")";
  GroupBox_rampe_speed_mv->Caption = UnicodeString(Tx(kSpeedRamps)) + L" (" + Tx(kSpeedMode) + L")";
  // Both boxes pass the same field address, so the text argument is what tells their captions
  // apart.
  const void* flags = Field<uint16_t>(kPressureFlags);
  ShowParamCaption(flags, CheckBox_enable_rampe_press, Tx(kEnablePress), nullptr, ViewIndex);
  ShowParamCaption(flags, CheckBox_enable_rampe_speed, Tx(kEnableSpeed), nullptr, ViewIndex);
}

void TVC2Frame_press_ramp::AfterTexts() {
  // The speed-mode ramps are the drive's CW ramps, named here by what they do.
  ShowParamCaption(Field<uint32_t>(kAccelCW), FlowPanel_speed_accel_mv, Tx(kAccel), L"rpm/s", ViewIndex);
  ShowParamCaption(Field<uint32_t>(kDecelCW), FlowPanel_speed_decel_mv, Tx(kDecel), L"rpm/s", ViewIndex);
}

// Rights are looked up by field, and both boxes share one field, so they are enabled or locked
// alike.
void TVC2Frame_press_ramp::StatePage(uint16_t rights) {
  const void* flags = Field<uint16_t>(kPressureFlags);
  ApplyEditRightsEdit(flags, CheckBox_enable_rampe_press, rights);
  ApplyEditRightsEdit(flags, CheckBox_enable_rampe_speed, rights);
}

// Common path of both click handlers; only the bit differs. The callback rewrites both hex texts,
// since one click changes the word shown in both.
void TVC2Frame_press_ramp::Clicked(TCheckBox* box, TPanel* onOff, unsigned bit) {
  FlagCheckClicked(*this, kPressureFlags.offset, box, onOff, bit, [this] { ShowFlags(); });
}

void TVC2Frame_press_ramp::CheckBox_enable_rampe_pressClick(TObject*) {
  Clicked(CheckBox_enable_rampe_press, Panel_enable_rampe_press_on_off, kPressRampsBit);
}

void TVC2Frame_press_ramp::CheckBox_enable_rampe_speedClick(TObject*) {
  Clicked(CheckBox_enable_rampe_speed, Panel_enable_rampe_speed_on_off, kSpeedRampsBit);
}

uint8_t TVC2Frame_press_ramp::PollMode(PageWatchList& list) {
  // Under I/O and Modbus the list goes with the Modbus column; under every
  // fieldbus, EtherNet/IP included (the page is in its tree and shows these
  // fields), with the column its fields were found in.
  return PageControlSource(0) <= 1 ? 1 : PageFirstItemBusKind(list);
}

// The base refresh brings the editors up to date; the check boxes are not editors and are redrawn
// here, only when a fresh flag word has arrived.
void TVC2Frame_press_ramp::PageRefresh(const PageRefreshGate& gate) {
  if (ViewIndex != 0 || !gate.params) return;
  TPageFrame::PageRefresh(gate);
  if (Vc2TakeFreshWord(*this, kPressureFlags.offset)) ShowChecks();
}

// The unit names must match those given to PAGE_UNIT_ACCESS in the header.
PAGE_UNIT_CALLBACKS(Vc2frm_press_limit, g_limitUnit)
PAGE_UNIT_CALLBACKS(Vc2frm_press_ramp, g_rampUnit)
