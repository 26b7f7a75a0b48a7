/*
 * Runs the positioner page, with editable profile data on one tab and demand values on the other.
 * The constructor builds the tabs and the rows, CreateEditors adds the numeric editors and the
 * rounding flag, and TextsPage refills the combos in the current language. The motion profile
 * combo is handled by hand: ShowProfile carries the image value to the combo, the change handler
 * carries the choice back and sends it, and PageRefresh takes over what the drive reports.
 * PolledList picks the watch list from the active tab, so tab order and list order must agree.
 */
#include "vc1/fieldbus/canopen/VC1Frm_CanDS402_Position.h"

#include <cstring>

#include "core/Globvar.h"
#include "core/Utx.h"
#include "core/forms/ParamDisplay.h"
#include "pages/FieldBusTexts.h"
#include "pages/PageBlocks.h"
#include "vc1/pages/Vc1PositionFlags.h"

namespace {

using namespace Vc1Fields;

Vc1WatchList g_position{Vc1Img(kMotionProfileType), Vc1Img(kTargetPosition),     Vc1Img(kProfileVelocity),
                        Vc1Img(kProfileAcceleration), Vc1Img(kProfileDeceleration), Vc1Img(kCia402PositionFlags),
                        Vc1Img(kJerk_2256),         Vc1Img(kTime),               Vc1Img(kPositionActualValue),
                        Vc1Img(kFollowingErrorActualValue)};
// The measured position and following error are in both lists, because only one list is polled at
// a time and their rows lie below the tabs.
Vc1WatchList g_data{Vc1Img(kPositionDemandValue), Vc1Img(kPositionDemandValueInternal),
                    Vc1Img(kPositionActualValueInternal), Vc1Img(kPositionActualValue),
                    Vc1Img(kFollowingErrorActualValue)};
Vc1PageUnit g_unit{"VC1Frm_CanDS402_Position", MakePageFrame<TVC1Frame_CanDS402_Position>, {&g_position, &g_data},
                   {/*textsBeforeLoad=*/false, /*firstReadAfterInterval=*/true}};

void* Live(const Vc1ImageField& f) { return _VC1.DriveImage[0] + f.offset; }

}  // namespace

TVC1Frame_CanDS402_Position::TVC1Frame_CanDS402_Position(TComponent* owner, uint8_t view)
    : TVC1PageFrame(owner, view, 430, 470) {
  GroupBox_DS402_Position = NewTitleGroup(Panel_frm, 16);
  PageControl_pos_control = new TPageControl(this);
  PageControl_pos_control->Parent = GroupBox_DS402_Position;
  PageControl_pos_control->SetBounds(6, 22, 414, 370);
  TabSheet_pos_dat = NewTabSheet(PageControl_pos_control);
  TabSheet_pos_view = NewTabSheet(PageControl_pos_control);
  TabSheet_pos_dat->OnShow = Bind(this, &TVC1Frame_CanDS402_Position::TabSheet_pos_datShow);

  TPanel* unusedFlag = nullptr;
  Panel_pos_motion_profile_type =
      NewComboRow(TabSheet_pos_dat, 2, 404, 28, 200, 1, ComboBox_pos_type_profilo, unusedFlag);
  // The row builder also makes a flag panel. The profile type is a whole value and not a flag bit,
  // so the panel is hidden and no member keeps it.
  unusedFlag->Visible = false;
  Panel_pos_motion_profile_type->Top = 2;
  // Gives the combo its items before any texts are set; TextsPage replaces them. Their order has
  // to match ProfileTypeToIndex and IndexToProfileType, which translate between item and drive
  // value.
  for (const LangText4& t : fieldbustext::kMotionProfiles) ComboBox_pos_type_profilo->Items->Add(t.Text[0]);
  ComboBox_pos_type_profilo->OnChange = Bind(this, &TVC1Frame_CanDS402_Position::ComboBox_pos_type_profiloChange);
  auto field = [this](TWinControl* parent, int top) { return NewFieldPanelAt(*this, parent, 2, top, 400, 30); };
  NewPositionProfileRows(*this, TabSheet_pos_dat, 34, 32, field);
  NewPositionRounding(*this, TabSheet_pos_dat,
                      {.left = 2, .top = 166, .width = 404, .height = 130, .modeWidth = 394, .rowHeight = 28,
                       .flagWidth = 50, .modeTop = 20, .jerkTop = 52, .smoothTop = 86},
                      field);
  Vc1FillRoundingCombo(ComboBox_pos_jerk_time);

  values_.Add(this, TabSheet_pos_view, Live(kPositionDemandValue), 4, Panel_pos_deman_value_str,
              Panel_pos_deman_value_dat);
  values_.Add(this, TabSheet_pos_view, Live(kPositionDemandValueInternal), 4, Panel_pos_deman_value_inc_str,
              Panel_pos_deman_value_inc_dat);
  values_.Add(this, TabSheet_pos_view, Live(kPositionActualValueInternal), 4, Panel_pos_mis_inc_str,
              Panel_pos_mis_inc_dat);
  // Below the tabs, on both of them.
  auto* below = new TPanel(this);
  below->Parent = GroupBox_DS402_Position;
  below->BevelOuter = bvNone;
  below->SetBounds(6, 396, 414, 60);
  values_.Add(this, below, Live(kPositionActualValue), 4, Panel_pos_mis_str, Panel_pos_mis_dat);
  values_.Add(this, below, Live(kFollowingErrorActualValue), 4, Panel_pos_error_str, Panel_pos_error_dat);
  PageControl_pos_control->ActivePageIndex = 0;
}

void TVC1Frame_CanDS402_Position::CreateEditors() {
  // The range is symmetric about zero, so -2147483648 cannot be entered, although int32_t could
  // hold it.
  AddEditor<int32_t>(FlowPanel_pos_rif, kTargetPosition, 0, -2147483647.0, 2147483647.0, 0);
  // Speed, acceleration and deceleration start at 1, which keeps zero out of the profile.
  AddEditor<uint32_t>(FlowPanel_pos_speed, kProfileVelocity, 0, 1, 4294967295.0, 0);
  AddEditor<uint32_t>(FlowPanel_pos_accel, kProfileAcceleration, 0, 1, 4294967295.0, 0);
  AddEditor<uint32_t>(FlowPanel_pos_decel, kProfileDeceleration, 0, 1, 4294967295.0, 0);
  // The field is unsigned, but the upper bound is the largest signed 32-bit value, so the upper
  // half of its range cannot be entered.
  AddEditor<uint32_t>(FlowPanel_pos_jerk, kJerk_2256, 0, 1, 2147483647.0, 0);
  AddEditor<uint16_t>(FlowPanel_pos_time_smooth, kTime, 0, 1, 65535, 0);
  // Its own bit of the shared byte; the refresh takes the whole byte.
  Rounding = AddControl(std::make_unique<PageFlagBit>(this, Vc1PositionFlagConfig(Vc1PositionFlag::Cia402Rounding),
                                                     ComboBox_pos_jerk_time, nullptr, nullptr,
                                                     Panel_flgx_pos_jerk_time, Panel_rounding_mode));
}

// Shared by load, text change and refresh, so the drive value is turned into an item in one place
// only.
void TVC1Frame_CanDS402_Position::ShowProfile() {
  ComboBox_pos_type_profilo->ItemIndex = ProfileTypeToIndex(*Field<int16_t>(kMotionProfileType));
}

void TVC1Frame_CanDS402_Position::LoadPage() {
  ShowProfile();
  values_.Show();
}

void TVC1Frame_CanDS402_Position::TextsPage() {
  GroupBox_DS402_Position->Caption = Tx(fieldbustext::kPositioner);
  TabSheet_pos_dat->Caption = Tx(fieldbustext::kTabPosition);
  TabSheet_pos_view->Caption = Tx(fieldbustext::kTabData);
  // Clearing the items also drops the selection, so ShowProfile has to run after the refill to
  // select the current type again.
  ComboBox_pos_type_profilo->Items->Clear();
  for (const LangText4& t : fieldbustext::kMotionProfiles) ComboBox_pos_type_profilo->Items->Add(Tx(t));
  ShowProfile();
  ShowParamLabel(Field<int16_t>(kMotionProfileType), Panel_pos_motion_profile_type, ViewIndex);
  GroupBox_rounding->Caption = Tx(kVc1RoundingTitle);
  Vc1FillRoundingCombo(ComboBox_pos_jerk_time);
  // The refilled rounding combo needs its choice set again from the flag byte. Rounding is null
  // until CreateEditors has run, hence the test.
  if (Rounding) Rounding->Load();
  ShowParamCaption(Field<uint8_t>(kCia402PositionFlags), Panel_rounding_mode, Tx(kVc1RoundingMode), nullptr, ViewIndex);
  values_.Texts(ViewIndex);
}

// The profile combo was not made through AddEditor, so its edit rights, and those of its label,
// are applied here.
void TVC1Frame_CanDS402_Position::StatePage(uint16_t rights) {
  ApplyEditRightsPair(Field<int16_t>(kMotionProfileType), ComboBox_pos_type_profilo, Panel_pos_motion_profile_type,
                      rights);
}

void TVC1Frame_CanDS402_Position::ComboBox_pos_type_profiloChange(TObject*) {
  if (!Ready()) return;
  const int item = ComboBox_pos_type_profilo->ItemIndex;
  // An index of -1 means that no item is selected; there is then nothing to translate or send.
  if (item < 0) return;
  *Field<int16_t>(kMotionProfileType) = static_cast<int16_t>(IndexToProfileType(item));
  // The call gets only the offset, so the new value has to be in the image before it.
  SendIfLive(kMotionProfileType.offset);
}

// Repaints all editors when the tab comes up. PageReady is held at 0 meanwhile and then put back
// to the value it had, not simply set to 1, so a page that was not ready does not become so here.
// Without a unit there is no flag to hold, and the editors are just shown.
void TVC1Frame_CanDS402_Position::TabSheet_pos_datShow(TObject*) {
  if (!Ready()) return;
  PageUnit* unit = Unit();
  const uint8_t ready = unit ? unit->PageReady : 1;
  if (unit) unit->PageReady = 0;
  for (const auto& e : Editors()) e->ShowValue();
  if (unit) unit->PageReady = ready;
}

void TVC1Frame_CanDS402_Position::PageRefresh(const PageRefreshGate& gate) {
  // Takes over the profile type from the drive, for view 0 and only when the gate lets parameters
  // through. A null read-back leaves everything as it is. The combo is touched only on a
  // difference: with 0 in the image and 2 read back, the image becomes 2 and the combo follows;
  // with 0 read back, the selection is left alone.
  if (ViewIndex == 0 && gate.params) {
    if (const void* rb = ReadBack(Field<int16_t>(kMotionProfileType))) {
      int16_t fresh;
      // Copies the two bytes out, so the read-back address need not be aligned for int16_t.
      std::memcpy(&fresh, rb, 2);
      if (fresh != *Field<int16_t>(kMotionProfileType)) {
        *Field<int16_t>(kMotionProfileType) = fresh;
        ShowProfile();
      }
    }
  }
  TPageFrame::PageRefresh(gate);
  if (ViewIndex == 0) values_.Sync(*this);
}

// Resolves both lists, not just the shown tab's, so that either is ready when the user changes
// tabs.
void TVC1Frame_CanDS402_Position::ResolveLists() {
  g_position.Resolve();
  g_data.Resolve();
}

PageWatchList* TVC1Frame_CanDS402_Position::PolledList() {
  // Follows the order in which the constructor made the tabs. With no valid tab there is no list
  // to poll.
  switch (PageControl_pos_control->GetTabIndex()) {
    case 0: return &g_position;
    case 1: return &g_data;
    default: return nullptr;
  }
}

namespace VC1Frm_CanDS402_Position {
// A number other than 1 gives the position list, so there is no failing case.
PageWatchList& List(unsigned tab) { return tab == 1 ? g_data : g_position; }
}  // namespace VC1Frm_CanDS402_Position

VC1_PAGE_CALLBACKS(VC1Frm_CanDS402_Position, g_unit)
