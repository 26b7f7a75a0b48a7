/*
 * One page for the winder, unwinder and wire-guide roles, with a sheet for each. The role, the
 * application type and three flag bits decide what is shown; WinderLayout applies them all and
 * records them in laidOut_, and PageRefresh lays out again when the drive's values differ from
 * that record. User changes in the five combos reach the same WinderLayout. Polling alternates
 * between the list of the current role and the list of the current limit, whose field depends on
 * the control source. Editors must exist before any layout, since layout rescales and moves some
 * of them.
 */
#include "vc2/machine/Vc2frm_winder.h"

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "core/forms/WindowParts.h"
#include "vc2/machine/Vc2PressureParts.h"
#include "vc2/machine/Vc2WinderParts.h"

#include "core/texts/DriveControlTexts.h"
#include "pages/ParameterTexts.h"

namespace {

using namespace Vc2Fields;

constexpr int kFrameWidth = 520;
// 520 - 30 = 490, which makes kInner below 490 - 56 = 434.
constexpr int kGroupWidth = kFrameWidth - 30;
// Room inside a sheet of the role page control (its frame and margins).
constexpr int kInner = kGroupWidth - 56;
constexpr int kRow = 30;
constexpr int kComboRow = 28;
constexpr int kComboWidth = 200;
constexpr int kFlagWidth = 56;

const LangText4 kTitle = {
    {L"Avvolgitore/Svolgitore/Guidafilo", L"Winder/Unwinder/Wire-guide", L"Enrouleur/Dérouleur/Guide-fil",
     L"收卷/放卷/导丝"}};
const LangText4 kReferences = {{L"Riferimenti", L"References", L"Consignes", L"参考"}};
const LangText4 kTxtPhaseShift = {{L"Sfasamento", L"Phase Shift", L"Déphasage", L"相移"}};
const LangText4 kAxesRatio = {{L"Rapporto assi", L"Axes ratio", L"Rapport des axes", L"轴比"}};
const LangText4 kJogWireGuide = {{L"Guidafilo jog", L"Jog wire-guide", L"Jog guide-fil", L"导丝点动"}};
const LangText4 kInside = paramtext::kInside;
const LangText4 kAnalog = paramtext::kAnalog;
// These two are references into the shared table, not copies, and so is the order: index 0 is
// continuous, index 1 is step, as the bit of the combo counts them.
const LangText4& kContinuous = kWinderWireGuideModes[0];
const LangText4& kStepMode = kWinderWireGuideModes[1];
const LangText4 kVelocity = drivetext::kVelocity;
const LangText4 kPosition = drivetext::kPosition;
const LangText4 kAppWU = {{L"Avvolg./Svolg.", L"Winder/Unwinder", L"Enr./Dér.", L"收卷/放卷"}};
const LangText4 kAppWG = {{L"Avvolg./Guidaf.", L"Winder/Wire-guide", L"Enr./Guide-fil", L"收卷/导丝"}};
const LangText4 kAppWUG = {
    {L"Avvolg./Svolg./Guidaf.", L"Winder/Unwinder/Wire-guide", L"Enr./Dér./Guide-fil", L"收卷/放卷/导丝"}};
const LangText4 kCapMode = drivetext::kMode;
const LangText4 kCapTypeApp = {{L"Tipo applicazione", L"Application type", L"Type d'application", L"应用类型"}};
const LangText4 kCapRefType = {{L"Tipo riferimento", L"Reference type", L"Type de consigne", L"参考类型"}};
const LangText4 kCapSpeedRefType = {
    {L"Tipo riferimento velocità", L"Speed reference type", L"Type de consigne de vitesse", L"速度参考类型"}};
const LangText4 kCapWireGuideType = {{L"Tipo guidafilo", L"Wire-guide type", L"Type de guide-fil", L"导丝类型"}};
const LangText4 kSpeedRef = {{L"Riferimento Velocità", L"Speed Reference", L"Consigne de vitesse", L"速度参考"}};
const LangText4 kTxtMaxSpeed = {{L"Fondo Scala Vel.", L"Maximum Speed", L"Vitesse maximale", L"最大速度"}};
const LangText4 kSpeedOffset = {{L"Offset Velocità", L"Speed Offset", L"Décalage de vitesse", L"速度偏移"}};
const LangText4 kAccel = {{L"Accel.", L"Accel.", L"Accél.", L"加速"}};
const LangText4 kDecel = {{L"Decel.", L"Decel.", L"Décél.", L"减速"}};

// The three flag combos all edit this one word, each through its own bit.
const uint32_t kFlagsAt = kWinderFlags.offset;
// Bits of the flags that change the layout.
constexpr uint16_t kLayoutBits =
    (1u << kWinderAnalogRefBit) | (1u << kWinderStepModeBit) | (1u << kWinderPositionRefBit);

// The flags, the mode and the application type are in all three role lists. Without them in a
// list, a change made at the drive would go unseen while that role is shown.
Vc2WatchList g_winder{PageImg(kWinderFlags),          PageImg(kMode),
                      PageImg(kApplicationType),      PageImg(kMaximumSpeed_5776),
                      PageImg(kSpeedOffset_5778),     PageImg(kVelocity_5780),
                      PageImg(kAcceleration_5782),    PageImg(kDeceleration_5784),
                      PageImg(kRoundingTime_5430),    PageImg(kCurrentLimit),
                      PageImg(kPosition_5832),        PageImg(kCurrentLimitRef0),
                      PageLive(kWinderRadius),        PageLive(kUnwinderRadius),
                      PageLive(kWinderMotorVelocity), PageLive(kWinderLineSpeed)};
// The dancer voltage is polled here only, as its display sits on the unwinder sheet.
Vc2WatchList g_unwinder{PageImg(kWinderFlags),         PageImg(kMode),
                        PageImg(kApplicationType),     PageImg(kReferenceDancer),
                        PageImg(kNumeratorRatio_5794), PageImg(kDenominatorRatio_5796),
                        PageLive(kWinderRadius),       PageLive(kUnwinderRadius),
                        PageLive(kWinderMotorVelocity), PageLive(kWinderLineSpeed),
                        PageLive(kVoltDancer)};
Vc2WatchList g_wireGuide{PageImg(kWinderFlags),       PageImg(kMode),
                         PageImg(kApplicationType),   PageImg(kWinderPosVariation_5800),
                         PageImg(kMaxPosition_5804),  PageImg(kMinPosition_5848),
                         PageImg(kPositionVariation_5808), PageImg(kVelocity_1732),
                         PageImg(kAcceleration_1736), PageImg(kDeceleration_1740),
                         PageImg(kJerk_1744),         PageImg(kSpeedReference_5852),
                         PageImg(kRamp_5846)};
// Holds both kCurrentLimit and kMaxCurrent, plus the flag word that takes part in choosing the
// bound field.
Vc2WatchList g_limitCan{PageImg(kSettingFlags2), PageImg(kCurrentLimit), PageImg(kMaxCurrent)};
Vc2WatchList g_limitPrf{PageImg(kSettingFlags2), PageImg(kPrfCurrentLimit)};
Vc2WatchList g_limitStd{PageImg(kCurrentLimit)};
// The step of a role the page does not know: nothing goes out, and the
// step counts as a read so that the current-limit list keeps its turn.
Vc2WatchList g_none{};

// Registers each list that RoleList and CurrentLimitList can return, the empty one included.
PageUnit g_unit{"Vc2frm_Winder",
                   MakePageFrame<TVC2Frame_Winder>,
                   {&g_winder, &g_unwinder, &g_wireGuide, &g_limitStd, &g_limitCan, &g_limitPrf, &g_none},
                   {/*textsBeforeLoad=*/true, /*firstReadAfterInterval=*/false, /*sizeMode=*/3}};

// Compares addresses, not contents. g_none is not counted as a role list, so PollMode leaves it to
// the base class.
bool IsRoleList(const PageWatchList& l) { return &l == &g_winder || &l == &g_unwinder || &l == &g_wireGuide; }

// Align is cleared before SetBounds because an aligned control takes its position from its parent
// and would not keep these bounds.
TFlowPanel* FieldRow(TPageFrame* f, TWinControl* parent, int left, int top, int width) {
  TFlowPanel* p = f->NewFieldPanel(parent, kRow);
  p->Align = alNone;
  p->SetBounds(left, top, width, kRow);
  return p;
}

// A row on a sheet nested in a role sheet is narrower, like the field rows there.
TPanel* Combo(TPageFrame* f, TWinControl* parent, int top, TComboBox*& combo, TPanel*& flag, int width = kInner,
              int comboWidth = kComboWidth) {
  // The row is created 4 from the left and only its top is set here. The combo and flag panels
  // come back through the reference arguments.
  TPanel* row = f->NewComboRow(parent, 4, width, kComboRow, comboWidth, kFlagWidth, combo, flag);
  row->Top = top;
  return row;
}

TPageControl* Pages(TComponent* owner, TWinControl* parent, int left, int top, int width, int height) {
  // The owner frees the control; Parent only decides where it is drawn.
  auto* p = new TPageControl(owner);
  p->Parent = parent;
  p->SetBounds(left, top, width, height);
  return p;
}

}  // namespace

// Types 0 and 2 share the default scale and are merely marked as known. Any other value than 0, 1
// or 2 returns known as false, and the caller then leaves the page as it is.
WinderSpeedScale WinderSpeedScaleOf(uint16_t applicationType) {
  WinderSpeedScale s;
  if (applicationType == 0 || applicationType == 2) {
    s.known = true;
  } else if (applicationType == 1) {
    s.known = true;
    // Type 1 shows speeds as whole numbers but the offset with one decimal: a raw 125 reads 125 as
    // a speed and 12.5 as an offset.
    s.speedDecimals = 0;
    s.offsetDecimals = 1;
    s.units = false;
    s.radiusPanel = false;
  }
  return s;
}

TVC2Frame_Winder::TVC2Frame_Winder(TComponent* owner, uint8_t view) : TPageFrame(owner, view, kFrameWidth, 640, kVc2PageLine) {
  // Receives the flag panels of the mode and application-type combos, which edit whole words. Each
  // is hidden right after its combo is made, because the next call overwrites the pointer.
  TPanel* unusedFlag = nullptr;
  GroupBox_avvolgitore_svolgitore = NewTitleGroup(Panel_frm, 16, alNone);
  GroupBox_avvolgitore_svolgitore->SetBounds(8, 8, kGroupWidth, 620);
  Panel_Winder_Mode =
      NewComboRow(GroupBox_avvolgitore_svolgitore, 10, kGroupWidth - 20, kComboRow, kComboWidth, kFlagWidth,
                  ComboBox_Winder_Mode, unusedFlag);
  Panel_Winder_Mode->Top = 24;
  unusedFlag->Visible = false;
  PageControl_winder = Pages(this, GroupBox_avvolgitore_svolgitore, 8, 58, kGroupWidth - 16, 550);
  // Creation order gives the sheet index, which WinderLayout sets from WinderSheetOf: 0 winder, 1
  // unwinder, 2 wire guide. The role names in TextsPage follow the same order.
  TabSheet_Avvolgitore = NewSheet(this, PageControl_winder, false);
  TabSheet_Svolgitore = NewSheet(this, PageControl_winder, false);
  TabSheet_Guidafilo = NewSheet(this, PageControl_winder, false);

  // ---- winder
  TTabSheet* w = TabSheet_Avvolgitore;
  Panel_Winder_TypeApp = Combo(this, w, 4, ComboBox_Winder_TypeApp, unusedFlag);
  unusedFlag->Visible = false;
  Panel_AvvRifVelPos = Combo(this, w, 34, ComboBox_AvvRifVelPos, Panel_flag_AvvRifVelPos);
  // Sheet 0 is the speed reference and sheet 1 the position reference, matching the value of the
  // position bit.
  PageControl_AvvRifVelPos = Pages(this, w, 4, 66, kInner, 140);
  TabSheet_AvvRifVel = NewSheet(this, PageControl_AvvRifVelPos, false);
  TabSheet_AvvRifPos = NewSheet(this, PageControl_AvvRifVelPos, false);
  // A narrower combo (two short items) leaves its caption room in every language.
  Panel_Winder_VelRiType =
      Combo(this, TabSheet_AvvRifVel, 2, ComboBox_Winder_VelRiType, Panel_flag_VelRiType, kInner - 52, 126);
  // The row was laid out for 434 - 52 = 382 and is now widened to 406, the width of the page
  // control below it.
  Panel_Winder_VelRiType->Width = kInner - 28;
  PageControl_Winder_VelRiType = Pages(this, TabSheet_AvvRifVel, 0, 34, kInner - 28, 96);
  // Internal first, analog second: the analog bit is used directly as the sheet index.
  TabSheet_VelRiType_Interna = NewSheet(this, PageControl_Winder_VelRiType, true);
  TabSheet_VelRiType_Analog = NewSheet(this, PageControl_Winder_VelRiType, true);
  // This row does not stay here: WinderPlaceSpeedReference moves it to the position sheet and
  // back, and its place here is repeated there as Top 2.
  FlowPanel_VelRifInterna = FieldRow(this, TabSheet_VelRiType_Interna, 4, 2, kInner - 52);
  FlowPanel_VelRifAnFs = FieldRow(this, TabSheet_VelRiType_Analog, 4, 2, kInner - 52);
  FlowPanel_VelRifAnOffset = FieldRow(this, TabSheet_VelRiType_Analog, 4, 2 + kRow, kInner - 52);
  FlowPanel_AvvolPos = FieldRow(this, TabSheet_AvvRifPos, 4, 4, kInner - 52);

  std::vector<TFlowPanel*> refs;
  // The five rows come back in display order, and the assignments below depend on it:
  // acceleration, deceleration, rounding, current limit, limit reference.
  GroupBox_Avvolg_rif = Vc2FieldGroup(*this, w, 4, 210, kInner, 5, refs);
  FlowPanel_speed_accel = refs[0];
  FlowPanel_speed_decel = refs[1];
  FlowPanel_speed_time_jerk = refs[2];
  FlowPanel_limite_corrente = refs[3];
  FlowPanel_LimCorRif0 = refs[4];

  // The gap of 6 under the group is the same as in WinderLayout, which puts the panel back here
  // after the unwinder has used it.
  AddWinderRadiusRows(*this, w, 4, GroupBox_Avvolg_rif->GetTop() + GroupBox_Avvolg_rif->GetHeight() + 6, kInner);
  // Makes a caption row with a value panel inside it. It starts at the left edge, so the caller
  // shifts the row to 4 to line it up.
  auto monitor = [this](TWinControl* parent, int top, TPanel*& str, TPanel*& dat) {
    str = NewRowPanel(parent, kComboRow);
    str->Align = alNone;
    str->SetBounds(0, top, kInner, kComboRow);
    dat = NewValuePanel(this, str, 90);
  };

  // ---- unwinder
  TTabSheet* u = TabSheet_Svolgitore;
  FlowPanel_BallRif = FieldRow(this, u, 4, 4, kInner);
  std::vector<TFlowPanel*> ratio;
  GroupBox_axes_ratio = Vc2FieldGroup(*this, u, 4, 38, kInner, 2, ratio);
  FlowPanel_RatioNum = ratio[0];
  FlowPanel_RatioDen = ratio[1];
  monitor(u, GroupBox_axes_ratio->GetTop() + GroupBox_axes_ratio->GetHeight() + 4, Panel_DancerVoltMis_str,
          Panel_DancerVoltMis_dat);
  Panel_DancerVoltMis_str->Left = 4;

  // ---- wire guide
  TTabSheet* g = TabSheet_Guidafilo;
  FlowPanel_PosDeltaAvvolgitore = FieldRow(this, g, 4, 4, kInner);
  FlowPanel_GuidafiloQuotaMax = FieldRow(this, g, 4, 4 + kRow, kInner);
  FlowPanel_GuidafiloQuotaMin = FieldRow(this, g, 4, 4 + 2 * kRow, kInner);
  // Three rows from top 4 end at 94, so the combo sits at 8 + 90 = 98.
  Panel_ModoGuidafilo = Combo(this, g, 8 + 3 * kRow, ComboBox_ModoGuidafilo, Panel_flag_ModoGuidafilo);
  // Starts at 40 + 90 = 130 and is 5 * 30 + 34 = 184 high, sized for the five rows of the step
  // sheet, the taller of the two.
  PageControl_ModoGuidafilo = Pages(this, g, 4, 40 + 3 * kRow, kInner, 5 * kRow + 34);
  TabSheet_Guidafilo_Modo_Continuo = NewSheet(this, PageControl_ModoGuidafilo, true);
  TabSheet_Guidafilo_Modo_Step = NewSheet(this, PageControl_ModoGuidafilo, true);
  FlowPanel_GdfRound = FieldRow(this, TabSheet_Guidafilo_Modo_Continuo, 4, 2, kInner - 28);
  // Pointers to the members, so that the loop can fill them. The rows land at 2, 32, 62, 92 and
  // 122.
  TFlowPanel** step[] = {&FlowPanel_PosStep, &FlowPanel_pos_speed, &FlowPanel_pos_accel, &FlowPanel_pos_decel,
                         &FlowPanel_pos_jerk};
  for (int i = 0; i < 5; ++i) *step[i] = FieldRow(this, TabSheet_Guidafilo_Modo_Step, 4, 2 + i * kRow, kInner - 28);
  // 130 + 184 + 4 = 318 with the sizes above; the phase-shift and jog groups are stacked from
  // here, each placed by the height of the one before.
  const int shiftTop = PageControl_ModoGuidafilo->GetTop() + PageControl_ModoGuidafilo->GetHeight() + 4;
  std::vector<TFlowPanel*> shift;
  GroupBox_Sfasamento = Vc2FieldGroup(*this, g, 4, shiftTop, kInner, 2, shift);
  FlowPanel_SfasaVel = shift[0];
  FlowPanel_SfasaRamp = shift[1];
  std::vector<TFlowPanel*> jog;
  GroupBox_Jog_guidafilo =
      Vc2FieldGroup(*this, g, 4, GroupBox_Sfasamento->GetTop() + GroupBox_Sfasamento->GetHeight() + 4, kInner, 2, jog);
  FlowPanel_GuidaFiloJogVel = jog[0];
  FlowPanel_GuidaFiloJogRamp = jog[1];

  // Runs after everything is placed, since it sizes the frame from the outer group.
  Vc2FitFrame(this, GroupBox_avvolgitore_svolgitore);

  // The dancer's value: "-----" offline and where the bus has no key for it.
  AddLiveDisplay(Panel_DancerVoltMis_dat, PageLive(kVoltDancer), PageShow::Scaled, 100, 2, true);
}

// Evaluated at each call, so it tells the field for the current source and flag word, not the one
// the editor is bound to at the moment.
CurrentLimitField TVC2Frame_Winder::Binding() const {
  return CurrentLimitBinding(ViewControlSource(), ImageU16(kSettingFlags2.offset));
}

// Editors kept in a member are those changed later: five get new decimals with the application
// type, and the current limit gets a new field. The others keep the binding given here.
void TVC2Frame_Winder::CreateEditors() {
  MemoVelInterna = AddEditor<int16_t>(FlowPanel_VelRifInterna, kVelocity_5780, 70);
  MemoVelFs = AddEditor<uint16_t>(FlowPanel_VelRifAnFs, kMaximumSpeed_5776, 70);
  MemoVelOffset = AddEditor<int16_t>(FlowPanel_VelRifAnOffset, kSpeedOffset_5778, 70);
  // The winder's position is an unsigned 32-bit field, while the wire guide's two position limits
  // below are signed and can be negative.
  AddEditor<uint32_t>(FlowPanel_AvvolPos, kPosition_5832, 120);
  MemoAccel = AddEditor<uint16_t>(FlowPanel_speed_accel, kAcceleration_5782, 70);
  MemoDecel = AddEditor<uint16_t>(FlowPanel_speed_decel, kDeceleration_5784, 70);
  AddEditor<uint16_t>(FlowPanel_speed_time_jerk, kRoundingTime_5430, 70);
  const CurrentLimitField b = Binding();
  MemoCurrentLimit =
      AddEditor<uint16_t>(FlowPanel_limite_corrente, Field<uint16_t>(b.offset), b.maximum, 0, b.decimals, 70);
  AddEditor<uint16_t>(FlowPanel_LimCorRif0, kCurrentLimitRef0, 70);
  AddEditor<int16_t>(FlowPanel_BallRif, kReferenceDancer, 70);
  AddEditor<uint16_t>(FlowPanel_RatioNum, kNumeratorRatio_5794, 70);
  AddEditor<uint16_t>(FlowPanel_RatioDen, kDenominatorRatio_5796, 70);
  AddEditor<uint32_t>(FlowPanel_PosDeltaAvvolgitore, kWinderPosVariation_5800, 120);
  AddEditor<int32_t>(FlowPanel_GuidafiloQuotaMax, kMaxPosition_5804, 120);
  AddEditor<int32_t>(FlowPanel_GuidafiloQuotaMin, kMinPosition_5848, 120);
  AddEditor<uint16_t>(FlowPanel_GdfRound, kRounding_5812, 70);
  AddEditor<uint32_t>(FlowPanel_PosStep, kPositionVariation_5808, 120);
  AddEditor<uint32_t>(FlowPanel_pos_speed, kVelocity_1732, 110);
  AddEditor<uint32_t>(FlowPanel_pos_accel, kAcceleration_1736, 110);
  AddEditor<uint32_t>(FlowPanel_pos_decel, kDeceleration_1740, 110);
  AddEditor<uint32_t>(FlowPanel_pos_jerk, kJerk_1744, 110);
  AddEditor<int16_t>(FlowPanel_SfasaVel, kVelocity_5816, 70);
  AddEditor<uint16_t>(FlowPanel_SfasaRamp, kRamp_5818, 70);
  AddEditor<int16_t>(FlowPanel_GuidaFiloJogVel, kSpeedReference_5852, 70);
  AddEditor<uint16_t>(FlowPanel_GuidaFiloJogRamp, kRamp_5846, 70);

  // Shared by all five combos, so each user change lays the whole page out and no combo needs its
  // own rules.
  auto layout = [this] { WinderLayout(); };
  AddControl(
      std::make_unique<PageBitsCombo>(this, ComboBox_Winder_Mode, kMode.offset, 0xFFFF,
                                      PageComboItems{&kWinderRoleNames[0], &kWinderRoleNames[1], &kWinderRoleNames[2]},
                                      nullptr, nullptr, Panel_Winder_Mode))
      ->OnUserChange = layout;
  // A mask of 0xFFFF makes the item index the value of the whole word: the third item stores 2.
  AddControl(std::make_unique<PageBitsCombo>(this, ComboBox_Winder_TypeApp, kApplicationType.offset, 0xFFFF,
                                             PageComboItems{&kAppWU, &kAppWG, &kAppWUG}, nullptr, nullptr,
                                             Panel_Winder_TypeApp))
      ->OnUserChange = layout;
  // Only this bit of the flag word belongs to the combo; the two combos below use other bits of
  // the same word.
  AddControl(std::make_unique<PageBitsCombo>(this, ComboBox_AvvRifVelPos, kFlagsAt, 1u << kWinderPositionRefBit,
                                             PageComboItems{&kVelocity, &kPosition}, nullptr, Panel_flag_AvvRifVelPos,
                                             Panel_AvvRifVelPos))
      ->OnUserChange = layout;
  AddControl(std::make_unique<PageBitsCombo>(this, ComboBox_Winder_VelRiType, kFlagsAt, 1u << kWinderAnalogRefBit,
                                             PageComboItems{&kInside, &kAnalog}, nullptr, Panel_flag_VelRiType,
                                             Panel_Winder_VelRiType))
      ->OnUserChange = layout;
  AddControl(std::make_unique<PageBitsCombo>(this, ComboBox_ModoGuidafilo, kFlagsAt, 1u << kWinderStepModeBit,
                                             PageComboItems{&kContinuous, &kStepMode}, nullptr,
                                             Panel_flag_ModoGuidafilo, Panel_ModoGuidafilo))
      ->OnUserChange = layout;
}

// Needs the editor from CreateEditors. The field is changed first, then caption and value are
// drawn from it.
void TVC2Frame_Winder::WinderBindCurrentLimit() {
  const CurrentLimitField b = Binding();
  MemoCurrentLimit->Bind(Field<uint16_t>(b.offset), b.decimals, b.maximum, 0);
  MemoCurrentLimit->ShowCaption(ViewIndex);
  MemoCurrentLimit->ShowValue();
}

// Sets decimals, then captions, then values. The values come last so that they are drawn with the
// new decimals. Type 1 uses the page's own captions without units; types 0 and 2 use the editors'
// captions.
void TVC2Frame_Winder::WinderApplyApplicationType() {
  const WinderSpeedScale s = WinderSpeedScaleOf(ApplicationType());
  // With an unknown type, the decimals, captions and radius panel stay as the last known type left
  // them.
  if (!s.known) return;
  // Only the scaling of the shown values changes: the raw limits and the
  // stored values stay.
  for (MemoUpDwx<uint16_t>* m : {MemoVelFs, MemoAccel, MemoDecel}) m->SetDecimals(s.speedDecimals);
  MemoVelInterna->SetDecimals(s.speedDecimals);
  MemoVelOffset->SetDecimals(s.offsetDecimals);
  if (s.units) {
    MemoVelInterna->ShowCaption(ViewIndex);
    MemoVelFs->ShowCaption(ViewIndex);
    MemoVelOffset->ShowCaption(ViewIndex);
  } else {
    // The null argument leaves out the unit, which would not fit the plain numbers of type 1.
    ShowParamCaption(MemoVelInterna->Field, FlowPanel_VelRifInterna, Tx(kSpeedRef), nullptr, ViewIndex);
    ShowParamCaption(MemoVelFs->Field, FlowPanel_VelRifAnFs, Tx(kTxtMaxSpeed), nullptr, ViewIndex);
    ShowParamCaption(MemoVelOffset->Field, FlowPanel_VelRifAnOffset, Tx(kSpeedOffset), nullptr, ViewIndex);
  }
  // The two ramp captions always come from this page; only their unit depends on the type.
  const wchar_t* unit = s.units ? L"m/s²" : nullptr;
  ShowParamCaption(MemoAccel->Field, FlowPanel_speed_accel, Tx(kAccel), unit, ViewIndex);
  ShowParamCaption(MemoDecel->Field, FlowPanel_speed_decel, Tx(kDecel), unit, ViewIndex);
  for (MemoUpDwx<uint16_t>* m : {MemoVelFs, MemoAccel, MemoDecel}) m->ShowValue();
  MemoVelInterna->ShowValue();
  MemoVelOffset->ShowValue();
  // Sheet 1 is left out because WinderLayout always shows the panel on the unwinder sheet, and
  // type 1 would otherwise hide it there.
  if (WinderSheetOf(Role()) != 1) Panel_avvol_svolg_dat->Visible = s.radiusPanel;
}

// There is one editor for the internal speed, so its row is moved between two sheets instead of
// being doubled. The drive field stays the same on both.
void TVC2Frame_Winder::WinderPlaceSpeedReference() {
  if (PageBit(Flags(), kWinderPositionRefBit)) {
    // Position and speed reference are edited together.
    FlowPanel_VelRifInterna->Parent = TabSheet_AvvRifPos;
    // Directly below the position row, whatever that row's height.
    FlowPanel_VelRifInterna->Top = FlowPanel_AvvolPos->GetTop() + FlowPanel_AvvolPos->GetHeight();
  } else {
    FlowPanel_VelRifInterna->Parent = TabSheet_VelRiType_Interna;
    // The position the constructor gave it.
    FlowPanel_VelRifInterna->Top = 2;
  }
  MemoVelInterna->ShowValue();
}

// The single place that turns role, type and flags into what is shown. It can be repeated freely,
// since each step sets an absolute state and not a change from the last one.
void TVC2Frame_Winder::WinderLayout() {
  const uint16_t flags = Flags();
  // The role goes through WinderSheetOf and is not used as an index itself, so the sheet depends
  // on that mapping and the polled list on the raw mode.
  const int sheet = WinderSheetOf(Role());
  PageControl_winder->ActivePageIndex = sheet;
  PageControl_Winder_VelRiType->ActivePageIndex = PageBit(flags, kWinderAnalogRefBit) ? 1 : 0;
  PageControl_ModoGuidafilo->ActivePageIndex = PageBit(flags, kWinderStepModeBit) ? 1 : 0;
  PageControl_AvvRifVelPos->ActivePageIndex = PageBit(flags, kWinderPositionRefBit) ? 1 : 0;
  // The radius panel is shared by two sheets and is moved to the one in use. With the wire guide
  // selected it waits on the winder sheet.
  if (sheet == 1) {
    Panel_avvol_svolg_dat->Parent = TabSheet_Svolgitore;
    Panel_avvol_svolg_dat->Top = Panel_DancerVoltMis_str->GetTop() + Panel_DancerVoltMis_str->GetHeight() + 4;
    Panel_avvol_svolg_dat->Visible = true;
  } else {
    Panel_avvol_svolg_dat->Parent = TabSheet_Avvolgitore;
    Panel_avvol_svolg_dat->Top = GroupBox_Avvolg_rif->GetTop() + GroupBox_Avvolg_rif->GetHeight() + 6;
  }
  // Runs after the panel has its parent, and decides its visibility for the sheets other than the
  // unwinder.
  WinderApplyApplicationType();
  WinderPlaceSpeedReference();
  // Recorded last, as the state PageRefresh compares with. Flags outside kLayoutBits are masked
  // out, so a change in them causes no new layout.
  laidOut_ = {Role(), ApplicationType(), static_cast<uint16_t>(flags & kLayoutBits)};
}

// Both steps read the image, so the page matches the values held at the time of loading.
void TVC2Frame_Winder::LoadPage() {
  WinderLayout();
  WinderBindCurrentLimit();
}

void TVC2Frame_Winder::TextsPage() {
  GroupBox_avvolgitore_svolgitore->Caption = Tx(kTitle);
  GroupBox_Avvolg_rif->Caption = Tx(kReferences);
  GroupBox_Sfasamento->Caption = Tx(kTxtPhaseShift);
  GroupBox_axes_ratio->Caption = Tx(kAxesRatio);
  GroupBox_Jog_guidafilo->Caption = Tx(kJogWireGuide);
  TabSheet_Avvolgitore->Caption = Tx(kWinderRoleNames[0]);
  TabSheet_Svolgitore->Caption = Tx(kWinderRoleNames[1]);
  TabSheet_Guidafilo->Caption = Tx(kWinderRoleNames[2]);
  TabSheet_VelRiType_Interna->Caption = Tx(kInside);
  TabSheet_VelRiType_Analog->Caption = Tx(kAnalog);
  TabSheet_Guidafilo_Modo_Continuo->Caption = Tx(kContinuous);
  TabSheet_Guidafilo_Modo_Step->Caption = Tx(kStepMode);
  ShowWinderRadiusLabels(ViewIndex);
  // The label is found by the address of the value in the live image, not in the parameter image
  // the other captions use.
  ShowParamLabel(_VC2.Live.Bytes + kVoltDancer.offset, Panel_DancerVoltMis_str, ViewIndex);
}

// Gives the combo rows the page's own captions. The three flag rows share one field address, so
// their text is all that sets them apart.
void TVC2Frame_Winder::AfterTexts() {
  const void* flags = Field<uint16_t>(kFlagsAt);
  ShowParamCaption(Field<uint16_t>(kMode), Panel_Winder_Mode, Tx(kCapMode), nullptr, ViewIndex);
  ShowParamCaption(Field<uint16_t>(kApplicationType), Panel_Winder_TypeApp, Tx(kCapTypeApp), nullptr, ViewIndex);
  ShowParamCaption(flags, Panel_AvvRifVelPos, Tx(kCapRefType), nullptr, ViewIndex);
  ShowParamCaption(flags, Panel_Winder_VelRiType, Tx(kCapSpeedRefType), nullptr, ViewIndex);
  ShowParamCaption(flags, Panel_ModoGuidafilo, Tx(kCapWireGuideType), nullptr, ViewIndex);
  // Repeated here because these captions depend on the language as well as on the type.
  WinderApplyApplicationType();
  PageControl_AvvRifVelPos->ActivePageIndex = PageBit(Flags(), kWinderPositionRefBit) ? 1 : 0;
}

// Unlike the current limit below, the layout check does not wait for gate.params: it runs at each
// refresh of view 0 while the link is normal.
void TVC2Frame_Winder::PageRefresh(const PageRefreshGate& gate) {
  if (ViewIndex != 0 || !gate.linkNormal) return;
  // Role, application type and the flag bits follow the drive under the
  // follow rule (bound controls), with the editors.
  TPageFrame::PageRefresh(gate);
  if (gate.params) Vc2FollowCurrentLimit(*this, MemoCurrentLimit, [this] { WinderBindCurrentLimit(); });
  // A change from the drive lays the page out as the user's change does,
  // bit 8 included (the speed reference moves with it).
  const Laid now{Role(), ApplicationType(), static_cast<uint16_t>(Flags() & kLayoutBits)};
  // Compared after the base refresh, which may just have brought in a new role, type or bit. An
  // unchanged state skips the layout, so rows are not moved at each refresh.
  if (now.role != laidOut_.role || now.type != laidOut_.type || now.bits != laidOut_.bits) WinderLayout();
}

// All three role lists are resolved, not just the current one, so a change of role finds its list
// ready. Of the current-limit lists, only the one for the present source is resolved.
void TVC2Frame_Winder::ResolveLists() {
  for (PageWatchList* l : {&g_winder, &g_unwinder, &g_wireGuide}) l->Resolve();
  Vc2frm_Winder::CurrentLimitList(PageControlSource(0)).Resolve();
}

// Two steps: the role's list, then the current limit's. The role is read from the image when the
// cycle is built, so a new role is polled from the next build on.
void TVC2Frame_Winder::BuildCycle(PageRequestCycle& cycle) {
  cycle.List(Vc2frm_Winder::RoleList(ImageU16(kMode.offset)));
  cycle.List(Vc2frm_Winder::CurrentLimitList(PageControlSource(0)));
}

uint8_t TVC2Frame_Winder::PollMode(PageWatchList& list) {
  // The role lists go with the bus their fields were found under, the
  // current-limit list with the control source's.
  return IsRoleList(list) ? PageFirstItemBusKind(list) : TPageFrame::PollMode(list);
}

namespace Vc2frm_Winder {
// An unknown role returns the empty list and not a null, so BuildCycle always has two lists to
// add.
PageWatchList& RoleList(uint16_t role) {
  switch (role) {
    case 0: return g_winder;
    case 1: return g_unwinder;
    case 2: return g_wireGuide;
    default: return g_none;
  }
}
// CANopen and EtherCAT share one list, Profibus has its own, and the remaining sources use
// g_limitStd.
PageWatchList& CurrentLimitList(uint16_t controlSource) {
  if (controlSource == kBusProfibus) return g_limitPrf;
  if (controlSource == kBusCanOpen || controlSource == kBusEtherCat) return g_limitCan;
  return g_limitStd;
}
}  // namespace Vc2frm_Winder

// The name ties this unit to the namespace above, whose two functions the page calls when it
// builds its cycle.
PAGE_UNIT_CALLBACKS(Vc2frm_Winder, g_unit)
