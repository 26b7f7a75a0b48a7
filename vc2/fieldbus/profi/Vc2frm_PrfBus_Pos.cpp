/*
 * Builds the positioner page: a profile type, the motion values, a rounding group and two live
 * rows. The constructor creates the panels from top to bottom, CreateEditors then binds them to
 * image fields, and TextsPage fills in titles and labels. The rounding selector is the link
 * between the last two steps: it is created with the editors, and its state decides which item is
 * selected when the texts are filled in.
 */
#include "vc2/fieldbus/profi/Vc2frm_PrfBus_Pos.h"

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "pages/PageBlocks.h"
#include "pages/PageWidgets.h"
#include "vc2/pages/Vc2PagePattern.h"

#include "core/texts/DriveControlTexts.h"
#include "pages/Cia402Texts.h"
#include "pages/TreeCaptionTexts.h"

namespace {

using namespace Vc2Fields;

const LangText4 kTitle = treetext::kPosition2;
const LangText4 kRounding = {{L"Arrotondamento", L"Rounding", L"Arrondi", L"圆滑"}};
const LangText4 kRoundingMode = {{L"Modo arrotondamento", L"Mode rounding", L"Mode arrondi", L"圆滑模式"}};
const LangText4 kJerk = cia402text::kJerk;
const LangText4 kTime = drivetext::kTime;
// Code 2 reads "[2]" in every language.
const LangText4 kProfiles[3] = {
    {{L"[0] Profilo Trap.(Continuo)", L"[0] Profile Trap.(Continue)", L"[0] Profil trap.(Continu)",
      L"[0] 梯形曲线(连续)"}},
    {{L"[1] Profilo \"S\"", L"[1] Profile \"S\"", L"[1] Profil \"S\"", L"[1] S 型曲线"}},
    {{L"[2] Profilo Trap.", L"[2] Profile Trap.", L"[2] Profil trap.", L"[2] 梯形曲线"}}};

constexpr int kRow = 30;
// A bit number, not a mask: bit 2 is 0x04 in the flags field.
constexpr unsigned kRoundingBit = 2;

// Holds the fields of the editors, the flags field with the rounding bit, and the two live values;
// a new control on this page needs its field here too.
Vc2WatchList g_watch{PageImg(kTargetPosition),     PageImg(kVelocity_1732),    PageImg(kAcceleration_1736),
                     PageImg(kDeceleration_1740),  PageImg(kJerk_1744),        PageImg(kRoundingTime_1786),
                     PageImg(kProfileType_7888),   PageImg(kPositioningFlags), PageLive(kPrfMeasuredPosition),
                     PageLive(kPositionError)};
PageUnit g_unit{"Vc2frm_PrfBus_Pos",
                   MakePageFrame<TVC2Frame_PrfBus_Pos>,
                   {&g_watch},
                   {/*textsBeforeLoad=*/false, /*firstReadAfterInterval=*/false, /*sizeMode=*/3}};

uint8_t* LiveBytes(const DictLiveField& f) { return _VC2.Live.Bytes + f.offset; }

// Returns the row that carries the label and hands back the value panel through the reference. The
// value panel is a child of the row, so it moves with it.
TPanel* LiveRow(TPageFrame* owner, TWinControl* parent, int top, TPanel*& value) {
  TPanel* row = owner->NewRowPanel(parent, kRow);
  // Has to precede SetBounds, because a row that is still aligned would be placed by its parent
  // instead.
  row->Align = alNone;
  row->SetBounds(4, top, 440, kRow);
  value = NewValuePanel(owner, row, 120);
  return row;
}

}  // namespace

TVC2Frame_PrfBus_Pos::TVC2Frame_PrfBus_Pos(TComponent* owner, uint8_t view) : TPageFrame(owner, view, 456, 420, kVc2PageLine) {
  GroupBox_posizionatore = NewTitleGroup(Panel_frm, 16);
  // Gives the shared layout helpers this page's left edge and row height; the narrower width of
  // 432 is passed for rows inside the rounding group.
  auto field = [this](TWinControl* parent, int top, int width = 440) {
    return NewFieldPanelAt(*this, parent, 4, top, width, kRow);
  };
  TPanel* unused = nullptr;
  Panel_pos_profile_type =
      NewComboRow(GroupBox_posizionatore, 4, 440, kRow, 210, 1, ComboBox_pos_type_profilo, unused);
  // The combo helper's extra panel has no use on this page.
  unused->Visible = false;
  Panel_pos_profile_type->Top = 22;
  // Starts at 52, right under the profile type. Five rows of 30 from 22 end at 172, and the
  // rounding group is placed at 24 + 5 * 30 = 174.
  NewPositionProfileRows(*this, GroupBox_posizionatore, 22 + kRow, kRow, field);
  // The rows inside the rounding group's frame.
  NewPositionRounding(*this, GroupBox_posizionatore,
                      {.left = 4, .top = 24 + 5 * kRow, .width = 440, .height = 3 * kRow + 24,
                       .titleHeight = 3 * kRow + 24, .modeWidth = 430, .rowHeight = kRow, .flagWidth = 50,
                       .modeTop = 18, .jerkTop = 18 + kRow, .smoothTop = 18 + 2 * kRow},
                      [&](TWinControl* group, int top) { return field(group, top, 432); });
  // Taken from the group's real bounds, so the live rows follow if its size changes. With the
  // figures above it is 174 + 114 + 4 = 292, and the error row comes at 322.
  const int below = GroupBox_rounding->Top() + GroupBox_rounding->Height() + 4;
  Panel_pos_mis_str = LiveRow(this, GroupBox_posizionatore, below, Panel_pos_mis_dat);
  Panel_pos_error_str = LiveRow(this, GroupBox_posizionatore, below + kRow, Panel_pos_error_dat);
  AddLiveDisplay(Panel_pos_mis_dat, PageLive(kPrfMeasuredPosition), PageShow::Signed, 1, 0, true);
  AddLiveDisplay(Panel_pos_error_dat, PageLive(kPositionError), PageShow::Signed, 1, 0, true);
}

void TVC2Frame_PrfBus_Pos::CreateEditors() {
  // Signed, since a target may lie on the negative side; the speed and the ramps below are
  // unsigned.
  AddEditor<int32_t>(FlowPanel_pos_rif, kTargetPosition, 120);
  // The whole 32-bit speed with its row's limits: an editor of its low 16
  // bits would leave stale upper bits in the field and send them.
  AddEditor<uint32_t>(FlowPanel_pos_speed, kVelocity_1732, 120);
  AddEditor<uint32_t>(FlowPanel_pos_accel, kAcceleration_1736, 120);
  AddEditor<uint32_t>(FlowPanel_pos_decel, kDeceleration_1740, 120);
  AddEditor<uint32_t>(FlowPanel_pos_jerk, kJerk_1744, 120);
  // This field is 16 bits wide, unlike the 32-bit values above; the template type sets the width
  // that is edited.
  AddEditor<uint16_t>(FlowPanel_pos_time_smooth, kRoundingTime_1786, 70);
  // The three items stand for codes 0, 1 and 2 in that order, matching the numbers in their texts.
  AddControl(std::make_unique<PageBitsCombo>(this, ComboBox_pos_type_profilo, kProfileType_7888.offset, 0xFFFF,
                                             PageComboItems{&kProfiles[0], &kProfiles[1], &kProfiles[2]}, nullptr,
                                             nullptr, Panel_pos_profile_type));
  PageFlagBit::Config rounding = PageFlagBit::BitOf(kPositioningFlags, kRoundingBit, 2);
  // Limits what the control follows to its own bit, since the other bits of the field are set on
  // another page.
  rounding.follow = PageFlagBit::Follow::OwnBit;
  RoundingMode = AddControl(std::make_unique<PageFlagBit>(this, rounding, ComboBox_pos_jerk_time, nullptr, nullptr,
                                                         Panel_flgx_pos_jerk_time, Panel_rounding_mode));
}

void TVC2Frame_PrfBus_Pos::TextsPage() {
  GroupBox_posizionatore->Caption = Tx(kTitle);
  GroupBox_rounding->Caption = Tx(kRounding);
  ShowParamLabel(Image() + kProfileType_7888.offset, Panel_pos_profile_type, ViewIndex);
  // Filling the combo also sets its selection, so the current state is passed in: bit clear
  // selects jerk, bit set selects time. The null test covers a call before CreateEditors has made
  // the control, when jerk is selected.
  FillCombo2(ComboBox_pos_jerk_time, kJerk, kTime, RoundingMode && RoundingMode->On() ? 1 : 0);
  // The flags field holds several settings, so the row gets its own caption text in place of the
  // field's name.
  ShowParamCaption(Image() + kPositioningFlags.offset, Panel_rounding_mode, Tx(kRoundingMode), nullptr, ViewIndex);
  ShowParamLabel(LiveBytes(kPrfMeasuredPosition), Panel_pos_mis_str, ViewIndex);
  ShowParamLabel(LiveBytes(kPositionError), Panel_pos_error_str, ViewIndex);
}

PAGE_UNIT_CALLBACKS(Vc2frm_PrfBus_Pos, g_unit)
