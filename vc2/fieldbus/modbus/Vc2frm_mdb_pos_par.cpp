/*
 * Builds a two-tab positioning page, binds its rows to drive parameters and keeps the two rounding
 * editors mutually exclusive. The constructor lays out the panels, CreateEditors puts editors,
 * lists and flag controls on them, and the text, load and state calls then set captions, geometry
 * and rights. The parameter image is the shared state: ApplyRounding reads the rounding bit from
 * it after a user change, a drive change, a load or a state call. The order in which editors are
 * added matters, because the tab handlers find them by index.
 */
#include "vc2/fieldbus/modbus/Vc2frm_mdb_pos_par.h"

#include "core/DevDict.h"
#include "core/forms/ParamDisplay.h"
#include "pages/BusOptionTexts.h"
#include "pages/FieldBusTexts.h"
#include "pages/PageBlocks.h"
#include "pages/PageWidgets.h"
#include "vc2/pages/Vc2PagePattern.h"

#include "core/texts/DriveControlTexts.h"
#include "core/texts/ToolWindowTexts.h"
#include "pages/AlarmTexts.h"
#include "pages/Cia402Texts.h"
#include "pages/ParameterTexts.h"

namespace {

using namespace Vc2Fields;

const LangText4 kTitle = paramtext::kPositionParameters;
const LangText4 kTabPos = {{L"Par. Posizione", L"Position Par.", L"Par. position", L"位置参数"}};
const LangText4 kTabQuote = {{L"Par. Quote", L"Positions Set.", L"Régl. positions", L"位置设置"}};
const LangText4 kLimits = {{L"Limiti posizione", L"Position limits", L"Limites position", L"位置限制"}};
const LangText4 kRounding = {{L"Arrotondamento", L"Rounding", L"Arrondi", L"圆滑"}};
const LangText4 kRoundingMode = {{L"Modo arrotondamento", L"Mode rounding", L"Mode arrondi", L"圆滑模式"}};
const LangText4 kEnableTorque = {
    {L"Abilita Pos-limite coppia", L"Enable Pos-Torque limit", L"Activer limite Pos-Couple", L"启用位置-转矩限制"}};
const LangText4 kJerk = cia402text::kJerk;
const LangText4 kTime = drivetext::kTime;
const LangText4 kProfiles[2] = {{{L"[0] Profilo \"S\"", L"[0] Profile \"S\"", L"[0] Profil \"S\"", L"[0] S 型曲线"}},
                                tooltext::k1ProfileTrap};
const LangText4 kRestart[5] = {
    alarmtext::kNoAction,
    {{L"Aspetta Ricerca Origine", L"Wait Home Position", L"Attendre prise d'origine", L"等待回原点"}},
    {{L"Quota Corrente", L"Current Position", L"Position courante", L"当前位置"}},
    {{L"Quota Sucessiva", L"Next Position", L"Position suivante", L"下一位置"}},
    {{L"Azzera Origine", L"Reset Home Position", L"RAZ origine", L"复位原点"}}};
const LangText4 kEnd[4] = {{{L"Stop immediato", L"Stop immediately", L"Arrêt immédiat", L"立即停止"}},
                           {{L"Decelerazione quota", L"Position deceleration", L"Décélération position", L"位置减速"}},
                           {{L"Termina quota", L"Ending position", L"Terminer position", L"结束位置"}},
                           {{L"Termina ciclo", L"Ending cycle", L"Terminer cycle", L"结束循环"}}};
// The group's design caption, the same in every language.
const wchar_t* const kQuoteSetting = L"Impostazione Quote";

constexpr int kRow = 30;
// These are bit numbers, not masks: bit 3 is 0x0008 in the flag word.
constexpr unsigned kLimitBit = 1;
constexpr unsigned kTorqueBit = 2;
constexpr unsigned kRoundingBit = 3;

// The three flag controls of this page share one word and differ only in the bit, so a change to
// one must leave the other bits as they are.
PageFlagBit::Config Flag1(unsigned bit, int digits) { return PageFlagBit::BitOf(kPositionFlag1, bit, digits); }

Vc2WatchList g_watch{PageImg(kProfileType_1784),  PageImg(kPositionFlag1),   PageImg(kPositionFlag2),
                     PageImg(kJerk_1744),         PageImg(kRoundingTime_1786), PageImg(kHomeOffset),
                     PageImg(kMaxLimitPos),       PageImg(kMinLimitPos),     PageImg(kRecoveryPosit),
                     PageImg(kModeEndPosition),   PageImg(kThresholdPositionReached),
                     PageImg(kTimeTargetReached)};
PageUnit g_unit{"Vc2frm_mdb_pos_par",
                   MakePageFrame<TVC2Frame_mdb_pos_par>,
                   {&g_watch},
                   {/*textsBeforeLoad=*/true, /*firstReadAfterInterval=*/false, /*sizeMode=*/3}};


}  // namespace

TVC2Frame_mdb_pos_par::TVC2Frame_mdb_pos_par(TComponent* owner, uint8_t view) : TPageFrame(owner, view, 501, 437, kVc2PageLine) {
  GroupBox_pos_par = NewTitleGroup(Panel_frm, 16);
  PageControl_modo_position = new TPageControl(this);
  PageControl_modo_position->Parent = GroupBox_pos_par;
  PageControl_modo_position->SetBounds(4, 22, 485, 12 * kRow + 20);
  TabSheet_par_pos = NewTabSheet(PageControl_modo_position);
  TabSheet_par_quote = NewTabSheet(PageControl_modo_position);
  // Editor rows have one shape, 460 x 30 at left 2, so a caller gives only the parent and the top,
  // counted inside that parent.
  auto field = [this](TWinControl* parent, int top) { return NewFieldPanelAt(*this, parent, 2, top, 460, kRow); };
  // NewComboRow hands back a flag panel through its last argument. This page does not show it for
  // the combo rows, so it has to be hidden after each call, before the next call overwrites the
  // pointer.
  TPanel* unused = nullptr;
  Panel_pos_profile_type = NewComboRow(TabSheet_par_pos, 2, 460, kRow, 180, 1, ComboBox_pos_profile_type, unused);
  unused->Visible = false;
  Panel_pos_profile_type->Top = 2;
  // Creates the rounding group and the jerk, time and mode panels inherited from
  // PositionRoundingControls. It must run before belowRounding is computed and before
  // CreateEditors, which both use these widgets.
  NewPositionRounding(*this, TabSheet_par_pos,
                      {.left = 2, .top = 4 + kRow, .width = 466, .height = 3 * kRow + 24,
                       .titleHeight = 3 * kRow + 24, .modeWidth = 456, .rowHeight = kRow, .flagWidth = 56,
                       .modeTop = 18, .jerkTop = 18 + kRow, .smoothTop = 18 + 2 * kRow},
                      field);
  // The rows below hang on the rounding group's real position. With top 34 and height 114 this
  // gives 150, so the home offset sits at 150 and the limits group runs from 182 to 326, inside
  // the 380 px page control.
  const int belowRounding = GroupBox_rounding->Top() + GroupBox_rounding->Height() + 2;
  FlowPanel_pos_home_offset = field(TabSheet_par_pos, belowRounding);
  GroupBox_limiti_pos = NewTitleGroup(TabSheet_par_pos, 13, alNone, 4 * kRow + 24);
  GroupBox_limiti_pos->SetBounds(2, belowRounding + kRow + 2, 466, 4 * kRow + 24);
  FlowPanel_pos_limit_max = field(GroupBox_limiti_pos, 18);
  FlowPanel_pos_limit_min = field(GroupBox_limiti_pos, 18 + kRow);
  // The check rows follow the two limit editors at 78 and 108, so the last one ends at 138 in a
  // group 144 px high. A further row needs a taller group.
  TPanel* row = NewCheckRow(GroupBox_limiti_pos, 4, 456, kRow, 56, CheckBox_limit_pos, Panel_enable_limit_pos_on_off,
                            Panel_par_pos_flg_dat_enable_limit_pos);
  row->Top = 18 + 2 * kRow;
  row = NewCheckRow(GroupBox_limiti_pos, 4, 456, kRow, 56, CheckBox_pos_torque_limit, Panel_pos_torque_limit,
                    Panel_par_pos_flg_dat_enable_torque_limit);
  row->Top = 18 + 3 * kRow;

  GroupBox_quote_setting = NewTitleGroup(TabSheet_par_quote, 13, alNone, 2 * kRow + 24);
  GroupBox_quote_setting->SetBounds(2, 2, 466, 2 * kRow + 24);
  Panel_mode_restart_quota = NewComboRow(GroupBox_quote_setting, 4, 456, kRow, 200, 1, ComboBox_mode_restart_quota,
                                         unused);
  unused->Visible = false;
  Panel_mode_restart_quota->Top = 18;
  Panel_mode_end_quota = NewComboRow(GroupBox_quote_setting, 4, 456, kRow, 200, 1, ComboBox_mode_end_quota, unused);
  unused->Visible = false;
  Panel_mode_end_quota->Top = 18 + kRow;
  GroupBox_target_reached = NewTitleGroup(TabSheet_par_quote, 13, alNone, 2 * kRow + 24);
  GroupBox_target_reached->SetBounds(2, 4 * kRow, 466, 2 * kRow + 24);
  FlowPanel_delta_pos_reached = field(GroupBox_target_reached, 18);
  FlowPanel_time_pos_reached = field(GroupBox_target_reached, 18 + kRow);
  // The split at 5 mirrors the order of the AddEditor calls: 0 to 4 are jerk, rounding time, home
  // offset and the two limits, 5 and 6 the target window and its time. An editor inserted among
  // the first five shifts the rest, and both handlers must then change. The size test covers a tab
  // shown before the editors exist.
  TabSheet_par_pos->OnShow = [this](TObject*) {
    for (std::size_t i = 0; i < 5 && i < Editors().size(); ++i) Editors()[i]->ShowValue();
  };
  TabSheet_par_quote->OnShow = [this](TObject*) {
    for (std::size_t i = 5; i < Editors().size(); ++i) Editors()[i]->ShowValue();
  };
}

void TVC2Frame_mdb_pos_par::CreateEditors() {
  // The first five on the first tab, the last two on the second.
  Jerk = AddEditor<uint32_t>(FlowPanel_pos_jerk, kJerk_1744, 110);
  RoundingTime = AddEditor<uint16_t>(FlowPanel_pos_time_smooth, kRoundingTime_1786, 0);
  AddEditor<int32_t>(FlowPanel_pos_home_offset, kHomeOffset, 0);
  AddEditor<int32_t>(FlowPanel_pos_limit_max, kMaxLimitPos, 0);
  AddEditor<int32_t>(FlowPanel_pos_limit_min, kMinLimitPos, 0);
  AddEditor<uint32_t>(FlowPanel_delta_pos_reached, kThresholdPositionReached, 120);
  AddEditor<uint16_t>(FlowPanel_time_pos_reached, kTimeTargetReached, 70);
  // The mask 0xFFFF gives the list the whole 16-bit parameter, unlike the flag controls below,
  // which own one bit each. The same holds for the restart and end-mode lists.
  AddControl(std::make_unique<PageBitsCombo>(this, ComboBox_pos_profile_type, kProfileType_1784.offset, 0xFFFF,
                                             PageComboItems{&kProfiles[0], &kProfiles[1]}, nullptr, nullptr,
                                             Panel_pos_profile_type));
  RoundingMode = AddControl(std::make_unique<PageFlagBit>(this, Flag1(kRoundingBit, 4), ComboBox_pos_jerk_time,
                                                         nullptr, nullptr, Panel_flgx_pos_jerk_time,
                                                         Panel_rounding_mode));
  // A choice by the user and a value from the drive take the same path. The callbacks pass no
  // value, so ApplyRounding depends on the new bit already being in the image when they run.
  RoundingMode->OnUserChange = [this] { ApplyRounding(); };
  RoundingMode->OnDriveChange = [this] { ApplyRounding(); };
  PosLimit = AddControl(std::make_unique<PageFlagBit>(this, Flag1(kLimitBit, 4), nullptr, CheckBox_limit_pos,
                                                     Panel_enable_limit_pos_on_off,
                                                     Panel_par_pos_flg_dat_enable_limit_pos));
  TorqueLimit = AddControl(std::make_unique<PageFlagBit>(this, Flag1(kTorqueBit, 4), nullptr, CheckBox_pos_torque_limit,
                                                        Panel_pos_torque_limit,
                                                        Panel_par_pos_flg_dat_enable_torque_limit));
  AddControl(std::make_unique<PageBitsCombo>(
      this, ComboBox_mode_restart_quota, kRecoveryPosit.offset, 0xFFFF,
      PageComboItems{&kRestart[0], &kRestart[1], &kRestart[2], &kRestart[3], &kRestart[4]}, nullptr, nullptr,
      Panel_mode_restart_quota));
  AddControl(std::make_unique<PageBitsCombo>(this, ComboBox_mode_end_quota, kModeEndPosition.offset, 0xFFFF,
                                             PageComboItems{&kEnd[0], &kEnd[1], &kEnd[2], &kEnd[3]}, nullptr, nullptr,
                                             Panel_mode_end_quota));
}

// Opens one rounding editor and closes the other according to the image. With the flag word at
// 0x0008 bit 3 is set, so jerk is disabled and the rounding time enabled; at 0x0000 it is the
// reverse. Calling it repeatedly does no harm, as it sets both editors each time.
void TVC2Frame_mdb_pos_par::ApplyRounding() {
  // Load and state calls share this method with the flag callbacks, so it returns quietly while
  // either editor has not been created.
  if (!Jerk || !RoundingTime) return;
  const bool time = PageBit(ImageU16(kPositionFlag1.offset), kRoundingBit);
  const uint16_t rights = OwnLine().rights();
  // Only view 0 is subject to the edit rights of its line; in the other views the chosen editor is
  // simply enabled. The parameter is generic because the two editors are different template
  // instances, 32-bit and 16-bit.
  auto enable = [this, rights](auto* m) {
    if (ViewIndex == 0)
      m->ApplyEditRights(rights);
    else
      m->Enable();
  };
  if (time) {
    Jerk->Disable();
    enable(RoundingTime);
  } else {
    enable(Jerk);
    RoundingTime->Disable();
  }
}

// Places the end-mode row below the restart row, or in its place when that row is hidden. With
// rows of 30 px starting at 18, the end row is at 48 and the group 82 px high; on EtherNet/IP they
// become 18 and 52.
void TVC2Frame_mdb_pos_par::ApplyLayout() {
  const bool eip = DevBusTypeOfSlot(ViewIndex) == kBusEtherNetIp;
  Panel_mode_restart_quota->Visible = !eip;
  // A hidden row keeps its bounds, so its top and height still serve as the reference in both
  // cases.
  if (!eip) Panel_mode_end_quota->Top = Panel_mode_restart_quota->Top() + Panel_mode_restart_quota->Height();
  else Panel_mode_end_quota->Top = Panel_mode_restart_quota->Top();
  GroupBox_quote_setting->Height = Panel_mode_end_quota->Top() + Panel_mode_end_quota->Height() + 4;
}

// Bus type and flag word can differ from one load to the next, so both the geometry and the editor
// choice are worked out again here.
void TVC2Frame_mdb_pos_par::LoadPage() {
  ApplyLayout();
  ApplyRounding();
}

// The argument is left unused because ApplyRounding takes the rights from the page's own line.
// Running it here keeps the closed rounding editor closed when the rights change.
void TVC2Frame_mdb_pos_par::StatePage(uint16_t) { ApplyRounding(); }

void TVC2Frame_mdb_pos_par::TextsPage() {
  // Each run of the texts, a language change included, brings the page back to the first tab.
  PageControl_modo_position->ActivePageIndex = 0;
  GroupBox_pos_par->Caption = Tx(kTitle);
  TabSheet_par_pos->Caption = Tx(kTabPos);
  TabSheet_par_quote->Caption = Tx(kTabQuote);
  GroupBox_limiti_pos->Caption = Tx(kLimits);
  GroupBox_target_reached->Caption = Tx(fieldbustext::kTargetReached);
  GroupBox_rounding->Caption = Tx(kRounding);
  GroupBox_quote_setting->Caption = kQuoteSetting;
  // Refilling replaces the items, so the selection is passed along: 0 for jerk, 1 for time, the
  // same as the bit's value. Without a flag control yet, it falls back to 0.
  FillCombo2(ComboBox_pos_jerk_time, kJerk, kTime, RoundingMode && RoundingMode->On() ? 1 : 0);
  const uint8_t* flags = Image() + kPositionFlag1.offset;
  // The three flag rows share one parameter address, so each passes its own wording. The rows
  // further down have a parameter to themselves and pass no text.
  ShowParamCaption(flags, Panel_rounding_mode, Tx(kRoundingMode), nullptr, ViewIndex);
  ShowParamCaption(flags, CheckBox_limit_pos, Tx(busoption::kTxtEnableLimitsPos), nullptr, ViewIndex);
  ShowParamCaption(flags, CheckBox_pos_torque_limit, Tx(kEnableTorque), nullptr, ViewIndex);
  ShowParamLabel(Image() + kProfileType_1784.offset, Panel_pos_profile_type, ViewIndex);
  ShowParamLabel(Image() + kRecoveryPosit.offset, Panel_mode_restart_quota, ViewIndex);
  ShowParamLabel(Image() + kModeEndPosition.offset, Panel_mode_end_quota, ViewIndex);
}

PAGE_UNIT_CALLBACKS(Vc2frm_mdb_pos_par, g_unit)
