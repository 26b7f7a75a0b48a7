/*
 * Builds the CiA 402 positioner page, with profile parameters on one tab, demand and measured
 * values on the other, and three live rows below both. The constructor creates all rows and live
 * displays, and CreateEditors attaches the editors and bit controls. The profile type combo is
 * handled by the page itself: it is loaded, redrawn, refreshed and sent by the methods here, all
 * through the same image word. Polling follows the open tab by choosing between two watch lists.
 */
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_Position.h"

#include <cstring>

#include "core/Utx.h"
#include "core/forms/ParamDisplay.h"
#include "pages/FieldBusTexts.h"
#include "pages/PageBlocks.h"
#include "pages/PageWidgets.h"
#include "vc2/fieldbus/canopen/Vc2CanFlags2.h"
#include "vc2/pages/Vc2PagePattern.h"

#include "core/texts/DriveControlTexts.h"
#include "pages/Cia402Texts.h"

namespace {

using namespace Vc2Fields;

const LangText4 kRounding = cia402text::kRounding;
const LangText4 kRelative[2] = {
    {{L"0-Relativo allo start", L"0-Related to start", L"0-Relatif au départ", L"0-相对起点"}},
    {{L"1-Relativo a pos. mis.", L"1-Relative to measured pos.", L"1-Relatif à la pos. mes.", L"1-相对测量位置"}}};
const LangText4 kRelativeCaption = {
    {L"Opzioni pos. relativa", L"Relative pos. options", L"Options pos. relative", L"相对位置选项"}};
const LangText4 kRoundModes[2] = {cia402text::kJerk, drivetext::kTime};
const LangText4 kRoundCaption = cia402text::kModeRounding;

constexpr int kRow = 32;
// Bit 2 of the flag byte whose bits 0 and 1 are edited on the position settings page.
constexpr unsigned kRoundingBit = 2;
const uint32_t kProfile = kProfileType_7138.offset;

// Tab "Position": the parameters and the three values below the tabs.
Vc2WatchList g_position{PageImg(kProfileType_7138),      PageImg(kTargetPosition),    PageImg(kVelocity_1732),
                        PageImg(kAcceleration_1736),     PageImg(kDeceleration_1740), PageImg(kCanOpenSettingFlags2),
                        PageImg(kJerk_1744),             PageImg(kRoundingTime_1786), PageImg(kPositioningOptionCode),
                        PageLive(kMeasPosition),         PageLive(kPositionError),    PageLive(kVelocityOffset)};
// Tab "Data": the six live values only.
Vc2WatchList g_data{PageLive(kPosDemandValue_Live1096), PageLive(kPosDemandValue_Live1104),
                    PageLive(kPosDemandValue_Live1112), PageLive(kMeasPosition),
                    PageLive(kPositionError),           PageLive(kVelocityOffset)};
PageUnit g_unit{"Vc2frm_CanDS402_Position",
                   MakePageFrame<TVC2Frame_CanDS402_Position>,
                   {&g_position, &g_data},
                   {/*textsBeforeLoad=*/false, /*firstReadAfterInterval=*/true, /*sizeMode=*/3}};

uint8_t* LiveBytes(const DictLiveField& f) { return _VC2.Live.Bytes + f.offset; }

// Returns the row panel, which later takes the label, and hands the value panel inside it back
// through the reference.
TPanel* LiveRow(TComponent* owner, TWinControl* parent, int top, TPanel*& value) {
  TPanel* row = NewPlainPanel(owner, parent, 4, top, 440, kRow - 4);
  row->Alignment = taLeftJustify;
  value = NewValuePanel(owner, row, 120);
  return row;
}

}  // namespace

TVC2Frame_CanDS402_Position::TVC2Frame_CanDS402_Position(TComponent* owner, uint8_t view)
    : TPageFrame(owner, view, 480, 560, kVc2PageLine) {
  GroupBox_DS402_Position = NewTitleGroup(Panel_frm, 16);
  PageControl_pos_control = new TPageControl(this);
  PageControl_pos_control->Parent = GroupBox_DS402_Position;
  // Room below the tabs for the rows and the rounding group in every language.
  PageControl_pos_control->SetBounds(4, 22, 460, 9 * kRow + 70);
  TabSheet_pos_dat = NewTabSheet(PageControl_pos_control);
  TabSheet_pos_view = NewTabSheet(PageControl_pos_control);
  // NewComboRow also creates a flag panel, which these two rows do not show. The variable is
  // reused, so each panel has to be hidden before the next call overwrites the pointer.
  TPanel* unused = nullptr;
  Panel_pos_motion_profile_type =
      NewComboRow(TabSheet_pos_dat, 2, 440, kRow, 210, 1, ComboBox_pos_type_profilo, unused);
  unused->Visible = false;
  Panel_pos_motion_profile_type->Top = 2;
  ComboBox_pos_type_profilo->OnChange = Bind(this, &TVC2Frame_CanDS402_Position::ComboBox_pos_type_profiloChange);
  Panel_RelativeOption = NewComboRow(TabSheet_pos_dat, 2, 440, kRow, 210, 1, ComboBox_RelativeOption, unused);
  unused->Visible = false;
  Panel_RelativeOption->Top = 2 + kRow;
  // Wraps the panel factory so that the shared row builders can place field panels with this
  // page's left edge and row height. The rounding group passes 434 as the width to fit inside its
  // frame.
  auto field = [this](TWinControl* parent, int top, int width = 440) {
    return NewFieldPanelAt(*this, parent, 2, top, width, kRow);
  };
  // The profile rows start at 2 + 2 * 32 = 66, below the two combo rows. The rounding group starts
  // at 4 + 6 * 32 = 196, which leaves room for four rows of 32 between them.
  NewPositionProfileRows(*this, TabSheet_pos_dat, 2 + 2 * kRow, kRow, field);
  // The rows inside the rounding group's frame.
  NewPositionRounding(*this, TabSheet_pos_dat,
                      {.left = 2, .top = 4 + 6 * kRow, .width = 440, .height = 3 * kRow + 24,
                       .titleHeight = 3 * kRow + 24, .modeWidth = 430, .rowHeight = kRow, .flagWidth = 50,
                       .modeTop = 18, .jerkTop = 18 + kRow, .smoothTop = 18 + 2 * kRow},
                      [&](TWinControl* group, int top) { return field(group, top, 434); });
  TabSheet_pos_dat->OnShow = Bind(this, &TVC2Frame_CanDS402_Position::TabSheet_pos_datShow);

  Panel_pos_deman_value_str = LiveRow(this, TabSheet_pos_view, 4, Panel_pos_deman_value_dat);
  Panel_pos_deman_value_inc_str = LiveRow(this, TabSheet_pos_view, 4 + kRow, Panel_pos_deman_value_inc_dat);
  Panel_pos_mis_inc_str = LiveRow(this, TabSheet_pos_view, 4 + 2 * kRow, Panel_pos_mis_inc_dat);
  // With the tabs at 22 and 9 * 32 + 70 = 358 high, the first row below them is at 384 and the
  // next two are at 416 and 448. Changing the tab height moves all three along.
  const int below = PageControl_pos_control->Top() + PageControl_pos_control->Height() + 4;
  Panel_velocity_offset_str = LiveRow(this, GroupBox_DS402_Position, below, Panel_velocity_offset_dat);
  Panel_pos_mis_str = LiveRow(this, GroupBox_DS402_Position, below + kRow, Panel_pos_mis_dat);
  Panel_pos_error_str = LiveRow(this, GroupBox_DS402_Position, below + 2 * kRow, Panel_pos_error_dat);

  AddLiveDisplay(Panel_pos_deman_value_dat, PageLive(kPosDemandValue_Live1096), PageShow::Signed, 1, 0, true);
  AddLiveDisplay(Panel_pos_deman_value_inc_dat, PageLive(kPosDemandValue_Live1104), PageShow::Signed, 1, 0, true);
  AddLiveDisplay(Panel_pos_mis_inc_dat, PageLive(kPosDemandValue_Live1112), PageShow::Signed, 1, 0, true);
  AddLiveDisplay(Panel_velocity_offset_dat, PageLive(kVelocityOffset), PageShow::Signed, 1, 0, true);
  AddLiveDisplay(Panel_pos_mis_dat, PageLive(kMeasPosition), PageShow::Signed, 1, 0, true);
  AddLiveDisplay(Panel_pos_error_dat, PageLive(kPositionError), PageShow::Signed, 1, 0, true);
}

void TVC2Frame_CanDS402_Position::CreateEditors() {
  AddEditor<int32_t>(FlowPanel_pos_rif, kTargetPosition, 110);
  AddEditor<uint32_t>(FlowPanel_pos_speed, kVelocity_1732, 0);
  AddEditor<uint32_t>(FlowPanel_pos_accel, kAcceleration_1736, 0);
  AddEditor<uint32_t>(FlowPanel_pos_decel, kDeceleration_1740, 0);
  AddEditor<uint32_t>(FlowPanel_pos_jerk, kJerk_1744, 0);
  AddEditor<uint16_t>(FlowPanel_pos_time_smooth, kRoundingTime_1786, 0);
  // Mask 0x0003 limits this combo to the two low bits of the option code, and the list offers the
  // values 0 and 1.
  RelativeOption = AddControl(std::make_unique<PageBitsCombo>(
      this, ComboBox_RelativeOption, kPositioningOptionCode.offset, 0x0003,
      PageComboItems{&kRelative[0], &kRelative[1]}, nullptr, nullptr, Panel_RelativeOption));
  RoundingMode = AddControl(std::make_unique<Vc2CanFlags2Bit>(this, kRoundingBit, ComboBox_pos_jerk_time, nullptr,
                                                              nullptr, Panel_flgx_pos_jerk_time, 2,
                                                              Panel_rounding_mode));
}

// The image word is read as signed, so a stored FFFFh becomes -1 before it is mapped to a list
// index.
int16_t TVC2Frame_CanDS402_Position::ProfileType() const { return static_cast<int16_t>(ImageU16(kProfile)); }

// List positions differ from profile codes, so the code is mapped here, and the change handler
// maps it back with IndexToProfileType.
void TVC2Frame_CanDS402_Position::ShowProfileType() {
  ComboBox_pos_type_profilo->ItemIndex = ProfileTypeToIndex(ProfileType());
}

void TVC2Frame_CanDS402_Position::LoadPage() { ShowProfileType(); }

void TVC2Frame_CanDS402_Position::TextsPage() {
  GroupBox_DS402_Position->Caption = Tx(fieldbustext::kPositioner);
  TabSheet_pos_dat->Caption = Tx(fieldbustext::kTabPosition);
  TabSheet_pos_view->Caption = Tx(fieldbustext::kTabData);
  GroupBox_rounding->Caption = Tx(kRounding);
  // Clearing the list drops the selection, so the profile type is selected again once the texts of
  // the current language are in.
  ComboBox_pos_type_profilo->Items->Clear();
  for (const LangText4& t : fieldbustext::kMotionProfiles) ComboBox_pos_type_profilo->Items->Add(Tx(t));
  ShowProfileType();
  ShowParamLabel(Image() + kProfile, Panel_pos_motion_profile_type, ViewIndex);
  ShowParamCaption(Image() + kPositioningOptionCode.offset, Panel_RelativeOption, Tx(kRelativeCaption), nullptr,
                   ViewIndex);
  // RoundingMode is null until CreateEditors has run, and the first entry is selected in that
  // case.
  FillCombo2(ComboBox_pos_jerk_time, kRoundModes[0], kRoundModes[1], RoundingMode && RoundingMode->On() ? 1 : 0);
  ShowParamCaption(Image() + kCanOpenSettingFlags2.offset, Panel_rounding_mode, Tx(kRoundCaption), nullptr,
                   ViewIndex);
  ShowParamLabel(LiveBytes(kPosDemandValue_Live1096), Panel_pos_deman_value_str, ViewIndex);
  ShowParamLabel(LiveBytes(kPosDemandValue_Live1104), Panel_pos_deman_value_inc_str, ViewIndex);
  ShowParamLabel(LiveBytes(kPosDemandValue_Live1112), Panel_pos_mis_inc_str, ViewIndex);
  ShowParamLabel(LiveBytes(kVelocityOffset), Panel_velocity_offset_str, ViewIndex);
  ShowParamLabel(LiveBytes(kMeasPosition), Panel_pos_mis_str, ViewIndex);
  ShowParamLabel(LiveBytes(kPositionError), Panel_pos_error_str, ViewIndex);
}

// The profile combo is not registered through AddControl, so its edit rights are applied here by
// hand.
void TVC2Frame_CanDS402_Position::StatePage(uint16_t rights) {
  ApplyEditRightsPair(Image() + kProfile, ComboBox_pos_type_profilo, Panel_pos_motion_profile_type, rights);
}

void TVC2Frame_CanDS402_Position::ComboBox_pos_type_profiloChange(TObject*) {
  // Ignores changes while the page is not ready and the state without a selection, where ItemIndex
  // is -1 and has no profile code.
  if (!Ready() || ComboBox_pos_type_profilo->ItemIndex < 0) return;
  // The image has to be written before the send, because SendIfLive gets only the offset and not
  // the new value.
  SetImageU16(kProfile, static_cast<uint16_t>(IndexToProfileType(ComboBox_pos_type_profilo->ItemIndex)));
  SendIfLive(kProfile);
}

// Redraws the editors from their values each time the parameter tab comes to the front.
void TVC2Frame_CanDS402_Position::TabSheet_pos_datShow(TObject*) {
  for (const auto& e : Editors()) e->ShowValue();
}

// Refreshes the registered controls through the base class first, then the profile combo, which
// the base class does not know.
void TVC2Frame_CanDS402_Position::PageRefresh(const PageRefreshGate& gate) {
  TPageFrame::PageRefresh(gate);
  if (!gate.params) return;
  uint16_t fresh;
  // A failed read-back leaves the combo alone, and so does an unchanged value, so the selection is
  // not set again on each refresh. A new drive value goes into the image without being sent back.
  if (ReadBackU16(kProfile, fresh) && fresh != ImageU16(kProfile)) {
    SetImageU16(kProfile, fresh);
    ShowProfileType();
  }
}

// Index 1 is the data tab, as the constructor creates it second; with any other index the
// parameter list is polled. The three values shown below the tabs are in both lists, so they stay
// current whichever tab is open.
PageWatchList* TVC2Frame_CanDS402_Position::PolledList() {
  return PageControl_pos_control->ActivePageIndex() == 1 ? &g_data : &g_position;
}

// Both lists are resolved together, since a change of tab can make either of them the polled one.
void TVC2Frame_CanDS402_Position::ResolveLists() {
  g_position.Resolve();
  g_data.Resolve();
}

PAGE_UNIT_CALLBACKS(Vc2frm_CanDS402_Position, g_unit)
