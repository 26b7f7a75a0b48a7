/*
 * Sets up the grid phase regulator, the reference phase with its inversion, and the compensation
 * of the control phase. Three controls share one flags word in the image, each with its own bits,
 * while the gains and the offset have editors and the measured values live cells. The lowest flag
 * bit also decides which compensation rows are visible. ApplyCompensationLayout does that from the
 * image on load, after a user's change and when PageRefresh finds a new mode, with layoutMode_
 * remembering the layout in place.
 */
#include "afe/pages/Afefrm_PidRegTheta.h"

#include "afe/pages/AfePageRefresh.h"
#include "core/forms/ParamDisplay.h"
#include "core/forms/WindowParts.h"
#include "pages/PageBlocks.h"

#include "core/texts/ControlDiagramTexts.h"
#include "core/texts/ToolWindowTexts.h"

namespace {

constexpr int kFrameWidth = 466;
constexpr int kFrameHeight = 491;
constexpr int kInner = kFrameWidth - 24;
constexpr int kRowLeft = 6;
constexpr int kRowWidth = kInner - 16;
constexpr int kRowHeight = 28;
constexpr int kValueWidth = 80;
constexpr int kFlagWidth = 52;
// Offset of the flags word in the image. The page uses bit 0 for the compensation mode, bits 4 and
// 5 for the grid phase and bit 6 for the inversion.
constexpr uint32_t kFlags = 224;  // "Flags QRV"

const LangText4 kTitle = {{L"Regolazione fase", L"Phase adjustment", L"Réglage de phase", L"相位调节"}};
const LangText4 kGridGroup = {
    {L"Regolazione fase rete", L"Grid phase adjustment", L"Réglage de phase réseau", L"电网相位调节"}};
const LangText4 kSetGroup = {
    {L"Impostazioni fase rete", L"Grid phase settings", L"Paramètres de phase réseau", L"电网相位设置"}};
const LangText4 kCompGroup = {{L"Compensazione fase controllo", L"Compensation control phase",
                               L"Compensation de phase de commande", L"控制相位补偿"}};
const LangText4 kCompMode = {
    {L"Modo compensa fase", L"Phase compensation mode", L"Mode de compensation de phase", L"相位补偿模式"}};
const LangText4 kPhase = {{L"Fase", L"Phase", L"Phase", L"相位"}};
const LangText4 kInversion = {{L"Inversione fase", L"Phase inversion", L"Inversion de phase", L"相位反转"}};
const LangText4 kManual = tooltext::kManual;
const LangText4 kRegulator = diagramtext::kRegulator;
const LangText4 k0 = {{L"0°", L"0°", L"0°", L"0°"}};
const LangText4 k120 = {{L"120°", L"120°", L"120°", L"120°"}};
const LangText4 k240 = {{L"240°", L"240°", L"240°", L"240°"}};

AfeWatchList g_watch{AfeImg(AfeFields::kFlagsQRV),
                     AfeImg(AfeFields::kKpGridPhase),
                     AfeImg(AfeFields::kKiGridPhase),
                     AfeImg(AfeFields::kControlPhaseOffset),
                     AfeImg(AfeFields::kKpControlPhase),
                     AfeImg(AfeFields::kKiControlPhase),
                     AfeLive(AfeFields::kVdGridVoltage),
                     AfeLive(AfeFields::kVqGridVoltage),
                     AfeLive(AfeFields::kVqControlVoltage),
                     AfeLive(AfeFields::kControlVoltageCompPhase),
                     AfeLive(AfeFields::kGridFrequency_Live568)};
AfePageUnit g_unit{"Afefrm_PidRegTheta", MakePageFrame<TAfeFrame_PidRegTheta>, {&g_watch}};

// g_AfePageRefresh keeps the address of a plain function, so this one forwards to g_unit. Having a
// fixed address also lets the destructor recognise its own hook.
void HookPageLoad(uint8_t view) { g_unit.PageLoad(view); }

// A borderless panel grouping rows that show and hide together.
TPanel* RowsPanel(TComponent* owner, TWinControl* parent, int left, int top, int width, int height) {
  return NewPanel(owner, parent, left, top, width, height, L"", bvNone);
}

}  // namespace

TAfeFrame_PidRegTheta::TAfeFrame_PidRegTheta(TComponent* owner, uint8_t view)
    : TAfePageFrame(owner, view, kFrameWidth, kFrameHeight) {
  GroupBox_PidRegTheta = NewTitleGroup(Panel_frm, 16);
  auto group = [&](int top, int height) {
    TGroupBox* g = NewTitleGroup(GroupBox_PidRegTheta, 13, alNone);
    g->SetBounds(8, top, kInner, height);
    return g;
  };
  auto field = [&](TWinControl* parent, int left, int top, int width) {
    return NewFieldPanelAt(*this, parent, left, top, width, kRowHeight);
  };
  auto valueRow = [&](TWinControl* parent, int left, int top, int width, TPanel*& caption, TPanel*& value) {
    // The caption ends 8 pixels before the cell: it runs from left + 4 to left + width - 88, and
    // the cell starts at left + width - 80.
    caption = NewTextPanel(this, parent, left + 4, top + 2, width - kValueWidth - 12, false);
    value = NewTextPanel(this, parent, left + width - kValueWidth, top + 2, kValueWidth, true);
  };

  // Grid phase regulator: its gains and Vd, then Vq and the frequency.
  int top = 24;
  // Title, five rows and margin come to 168 pixels. The group starts at 24, and with the gap of 2
  // the next one starts at 194.
  GroupBox_reg_fase_grid = group(top, 20 + 5 * kRowHeight + 8);
  Panel_pid_comp_grid = RowsPanel(this, GroupBox_reg_fase_grid, kRowLeft, 20, kRowWidth, 3 * kRowHeight);
  FlowPanel_Kp_theta_grid = field(Panel_pid_comp_grid, 0, 0, kRowWidth);
  FlowPanel_Ki_theta_grid = field(Panel_pid_comp_grid, 0, kRowHeight, kRowWidth);
  valueRow(Panel_pid_comp_grid, 0, 2 * kRowHeight, kRowWidth, Panel_VdGridFlt_str, Panel_VdGridFlt_dat);
  valueRow(GroupBox_reg_fase_grid, kRowLeft, 20 + 3 * kRowHeight, kRowWidth, Panel_VqGridFlt_str, Panel_VqGridFlt_dat);
  valueRow(GroupBox_reg_fase_grid, kRowLeft, 20 + 4 * kRowHeight, kRowWidth, Panel_FreqGridFlt_str,
           Panel_FreqGridFlt_dat);
  // Each following group is placed from the height of the one before, so a taller group pushes
  // down those below it.
  top += GroupBox_reg_fase_grid->GetHeight() + 2;

  // Grid phase settings: the reference phase and the inversion.
  GroupBox_grid_phase_set = group(top, 20 + 2 * kRowHeight + 8);
  Panel_GridPhase = NewComboRow(GroupBox_grid_phase_set, kRowLeft, kRowWidth, kRowHeight, 72, kFlagWidth,
                                ComboBox_GridPhase, Panel_flg_GridPhase);
  Panel_GridPhase->Top = 20;
  Panel_Filtro0 = NewCheckRow(GroupBox_grid_phase_set, kRowLeft, kRowWidth, kRowHeight, kFlagWidth,
                              CheckBox_PhaseReverse, Panel_PhaseReverse_on_off, Panel_flg_PhaseReverse);
  Panel_Filtro0->Top = 20 + kRowHeight;
  top += GroupBox_grid_phase_set->GetHeight() + 2;

  // Compensation of the control phase: Vq, the mode, then by mode either
  // the regulator's rows or the fixed offset.
  GroupBox_compensa_fase_ctrl = group(top, 20 + 5 * kRowHeight + 8);
  valueRow(GroupBox_compensa_fase_ctrl, kRowLeft, 20, kRowWidth, Panel_VqCtrlFlt_str, Panel_VqCtrlFlt_dat);
  Panel_ModoCompensaFaseCtrl = NewComboRow(GroupBox_compensa_fase_ctrl, kRowLeft, kRowWidth, kRowHeight, 144,
                                           kFlagWidth, ComboBox_ModoCompensaFaseCtrl, Panel_flg_ModoCompensaFaseCtrl);
  Panel_ModoCompensaFaseCtrl->Top = 20 + kRowHeight;
  // The mode's caption above its combo: with a bus address before it, the
  // longer captions would run under the combo.
  PutCaptionAbove(Panel_ModoCompensaFaseCtrl);
  // Read after PutCaptionAbove, so any change it makes to the row's height is counted. Taken
  // earlier, the rows below could overlap the combo.
  const int modeRowsTop = Panel_ModoCompensaFaseCtrl->Top() + Panel_ModoCompensaFaseCtrl->GetHeight();
  GroupBox_compensa_fase_ctrl->Height = GroupBox_compensa_fase_ctrl->GetHeight() + kCaptionLine;
  // This panel and the offset row further down start at the same top, as only one of them is shown
  // at a time. Until ApplyCompensationLayout has run they lie over each other.
  Panel_pid_comp_ctrl = RowsPanel(this, GroupBox_compensa_fase_ctrl, kRowLeft, modeRowsTop, kRowWidth, 3 * kRowHeight);
  FlowPanel_Kp_theta_ctrl = field(Panel_pid_comp_ctrl, 0, 0, kRowWidth);
  FlowPanel_Ki_theta_ctrl = field(Panel_pid_comp_ctrl, 0, kRowHeight, kRowWidth);
  valueRow(Panel_pid_comp_ctrl, 0, 2 * kRowHeight, kRowWidth, Panel_PhaseCtrlCompDeg_str, Panel_PhaseCtrlCompDeg_dat);
  FlowPanel_OffsetPhaseCtrl = field(GroupBox_compensa_fase_ctrl, kRowLeft, modeRowsTop, kRowWidth);

  // The items stand in the order of the bit's value: clear is manual, set is the regulator.
  // ApplyCompensationLayout reads the bit the same way, so the two must change together.
  auto* mode = AddControl(std::make_unique<PageBitsCombo>(this, ComboBox_ModoCompensaFaseCtrl, kFlags, 0x0001,
                                                          PageComboItems{&kManual, &kRegulator}, nullptr,
                                                          Panel_flg_ModoCompensaFaseCtrl, Panel_ModoCompensaFaseCtrl));
  // Lays the rows out at once after the user picks a mode, without waiting for PageRefresh to
  // notice the new bit.
  mode->OnUserChange = [this] { ApplyCompensationLayout(); };
  // The mask 0x0030 covers bits 4 and 5. Two bits can hold four values and the list has three
  // items, so one value has no item of its own.
  AddControl(std::make_unique<PageBitsCombo>(this, ComboBox_GridPhase, kFlags, 0x0030,
                                             PageComboItems{&k0, &k120, &k240}, nullptr, Panel_flg_GridPhase,
                                             Panel_GridPhase));
  // The 6 is a bit number and not a mask as in the combos above; its mask would be 0x0040, which
  // overlaps neither 0x0001 nor 0x0030.
  AddControl(std::make_unique<PageBitCheck>(this, CheckBox_PhaseReverse, kFlags, 6, Panel_flg_PhaseReverse, nullptr,
                                            Panel_PhaseReverse_on_off));

  AddLiveDisplay(Panel_VqCtrlFlt_dat, AfeLive(AfeFields::kVqControlVoltage), PageShow::Scaled, 10, 1, true);
  AddLiveDisplay(Panel_VdGridFlt_dat, AfeLive(AfeFields::kVdGridVoltage), PageShow::Scaled, 10, 1, true);
  AddLiveDisplay(Panel_VqGridFlt_dat, AfeLive(AfeFields::kVqGridVoltage), PageShow::Scaled, 10, 1, true);
  AddLiveDisplay(Panel_FreqGridFlt_dat, AfeLive(AfeFields::kGridFrequency_Live568), PageShow::Scaled, 10, 1, true);
  AddLiveDisplay(Panel_PhaseCtrlCompDeg_dat, AfeLive(AfeFields::kControlVoltageCompPhase), PageShow::Scaled, 100, 2,
                 true);

  // There is a single slot for the hook, and only the frame of view 0 takes it.
  if (view == 0) g_AfePageRefresh.GridPhasePageLoad = &HookPageLoad;
}

TAfeFrame_PidRegTheta::~TAfeFrame_PidRegTheta() {
  // Clears the slot only if it still holds this page's function, so a hook put there by other code
  // stays. Frames of other views never set it and leave it alone.
  if (ViewIndex == 0 && g_AfePageRefresh.GridPhasePageLoad == &HookPageLoad)
    g_AfePageRefresh.GridPhasePageLoad = nullptr;
}

// The gains and the offset of the control phase get their editors whatever the mode, so switching
// the mode only has to show or hide rows. The offset is signed; as uint16_t an offset of -90 would
// read 65446.
void TAfeFrame_PidRegTheta::CreateEditors() {
  AddEditor<uint16_t>(FlowPanel_Kp_theta_ctrl, AfeFields::kKpControlPhase, 70);
  AddEditor<uint16_t>(FlowPanel_Ki_theta_ctrl, AfeFields::kKiControlPhase, 70);
  AddEditor<int16_t>(FlowPanel_OffsetPhaseCtrl, AfeFields::kControlPhaseOffset, 70);
  AddEditor<uint16_t>(FlowPanel_Kp_theta_grid, AfeFields::kKpGridPhase, 70);
  AddEditor<uint16_t>(FlowPanel_Ki_theta_grid, AfeFields::kKiGridPhase, 70);
}

void TAfeFrame_PidRegTheta::ApplyCompensationLayout() {
  // The mode comes from the image and not from the combo, so the same code serves a load, a user's
  // change and a refresh.
  const bool regulator = (ImageU16(kFlags) & 0x0001) != 0;
  // Records the layout now in place as 0 or 1; PageRefresh compares it with the mode bit and skips
  // the work while they agree.
  layoutMode_ = regulator ? 1 : 0;
  const int below = Panel_ModoCompensaFaseCtrl->Top() + Panel_ModoCompensaFaseCtrl->GetHeight();
  // The one block that stays visible, and thus the one that sets the group's lower edge.
  TControl* last = regulator ? static_cast<TControl*>(Panel_pid_comp_ctrl) : FlowPanel_OffsetPhaseCtrl;
  Panel_pid_comp_ctrl->Visible = regulator;
  FlowPanel_OffsetPhaseCtrl->Visible = !regulator;
  // Placed from the combo row's present position, so the block follows if that row has moved or
  // grown since the constructor ran.
  last->Top = below;
  // The group is fitted to the visible block with 5 pixels below it. The regulator panel is made
  // for three rows and the offset for one, so manual mode leaves a shorter group.
  GroupBox_compensa_fase_ctrl->Height = last->Top() + last->GetHeight() + 5;
}

// The image may hold another mode than at the last load, so the layout is worked out afresh.
void TAfeFrame_PidRegTheta::LoadPage() { ApplyCompensationLayout(); }

void TAfeFrame_PidRegTheta::TextsPage() {
  GroupBox_PidRegTheta->Caption = Tx(kTitle);
  GroupBox_reg_fase_grid->Caption = Tx(kGridGroup);
  GroupBox_grid_phase_set->Caption = Tx(kSetGroup);
  GroupBox_compensa_fase_ctrl->Caption = Tx(kCompGroup);
  // The mode, the phase and the inversion have no fields of their own, so their captions are all
  // looked up with the address of the flags word.
  const void* flags = Field<uint16_t>(kFlags);
  ShowParamCaption(flags, Panel_ModoCompensaFaseCtrl, Tx(kCompMode), nullptr, ViewIndex);
  ShowParamCaption(flags, Panel_GridPhase, Tx(kPhase), nullptr, ViewIndex);
  ShowParamCaption(flags, CheckBox_PhaseReverse, Tx(kInversion), nullptr, ViewIndex);
}

void TAfeFrame_PidRegTheta::AfterTexts() {
  // Each label is found by its field's address in this line's live bytes, so every offset must
  // belong to the value cell of the same row.
  uint8_t* live = OwnLine().liveBytes();
  ShowParamLabel(live + AfeFields::kVqControlVoltage.offset, Panel_VqCtrlFlt_str, ViewIndex);
  ShowParamLabel(live + AfeFields::kVdGridVoltage.offset, Panel_VdGridFlt_str, ViewIndex);
  ShowParamLabel(live + AfeFields::kVqGridVoltage.offset, Panel_VqGridFlt_str, ViewIndex);
  ShowParamLabel(live + AfeFields::kGridFrequency_Live568.offset, Panel_FreqGridFlt_str, ViewIndex);
  ShowParamLabel(live + AfeFields::kControlVoltageCompPhase.offset, Panel_PhaseCtrlCompDeg_str, ViewIndex);
}

void TAfeFrame_PidRegTheta::PageRefresh(const PageRefreshGate& gate) {
  // Must come before the comparison: it brings the drive's values into the image, and a test made
  // first would still see the old mode bit and leave the wrong rows up until the next refresh.
  TAfePageFrame::PageRefresh(gate);
  // A mode bit the refresh took from the drive lays the rows out again.
  if (layoutMode_ != static_cast<int>(ImageU16(kFlags) & 0x0001)) ApplyCompensationLayout();
}

AFE_PAGE_CALLBACKS(Afefrm_PidRegTheta, g_unit)
