/*
 * Implements three pages: the winder's general settings, the line encoder, and the regulator gains
 * with the radius limits. Each constructor stacks its rows from the bottom of the previous one,
 * CreateEditors ties them to fields of the parameter image, and the text methods label them.
 * Measured values are registered as live displays or added through a shared helper. The regulator
 * page differs in that its two gain editors have no fixed field: the drive's role selects the
 * pair, and BindGains moves the editors over on each load. Its title and captions follow the pair
 * that is bound, not the image's mode.
 */
#include "vc2/machine/Vc2frm_winder_set.h"

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "vc2/machine/Vc2PressureParts.h"

#include "pages/ParameterTexts.h"

namespace {

using namespace Vc2Fields;

// The widths nest: 470 for the frame, 440 for a group inside the title group and 424 for a row
// inside that.
constexpr int kWidth = 470;
constexpr int kGroup = kWidth - 30;
constexpr int kInner = kGroup - 16;
constexpr int kRow = 30;
constexpr int kLine = 28;

const LangText4 kSetting = {{L"Impostazioni", L"Setting", L"Configurations", L"设置"}};
const LangText4 kAxesRatio = {{L"Rapporto assi", L"Axes ratio", L"Rapport des axes", L"轴比"}};
const LangText4 kSpeedReverse = {{L"Inversione velocità", L"Speed reversal", L"Inversion de vitesse", L"速度反转"}};
const LangText4 kJogWinder = {{L"Avvolgitore Jog", L"Jog winder", L"Jog enrouleur", L"收卷点动"}};
const LangText4 kAutoStopGroup = {
    {L"Avvolgitore stop automatico", L"Automatic stop winder", L"Arrêt automatique enrouleur", L"收卷自动停止"}};
const LangText4 kAutoStop = {{L"Stop automatico", L"Automatic stop", L"Arrêt automatique", L"自动停止"}};
const LangText4 kLineEncoder = {{L"Encoder linea", L"Line encoder", L"Codeur de ligne", L"线速度编码器"}};
const LangText4 kEncAB = paramtext::kChannelAB;
const LangText4 kEncFreq = {{L"Frequenza direz.", L"Freq. direction", L"Fréq. direction", L"频率方向"}};
const LangText4 kEncCw = paramtext::kImpulsesCWCCW;
const LangText4 kWinderRegulator = {
    {L"Regolatore avvolgitore", L"Winder regulator", L"Régulateur enrouleur", L"收卷调节器"}};
const LangText4 kUnwinderRegulator = {
    {L"Regolatore Svolgitore", L"Unwinding regulator", L"Régulateur dérouleur", L"放卷调节器"}};
const LangText4 kRadiusSettings = {
    {L"Impostazioni raggio", L"Radius settings", L"Réglages du rayon", L"半径设置"}};

// Both check boxes of the settings page are bits of this word.
const uint32_t kFlagsAt = kWinderFlags.offset;

// Covers the flags word and the eight edited fields. An editor added to the page needs its field
// here as well to be watched.
Vc2WatchList g_setWatch{PageImg(kWinderFlags),        PageImg(kNumeratorRatio_5794), PageImg(kDenominatorRatio_5796),
                        PageImg(kSpeedReference_5828), PageImg(kRamp_5830),           PageImg(kThresholdDancer),
                        PageImg(kDancerThresholdTime), PageImg(kStoppingDistance),    PageImg(kDeceleration_5842)};
PageUnit g_setUnit{"Vc2frm_Winder_AvvolgSet", MakePageFrame<TVC2Frame_Winder_AvvolgSet>, {&g_setWatch}};

// Mixes the three encoder parameters and the flags word, which are image fields, with the four
// live values the page displays.
Vc2WatchList g_encWatch{PageImg(kWinderFlags),          PageImg(kEncoderType),          PageImg(kLineEncoderRadius),
                        PageImg(kPulsesRevolution_1588), PageLive(kWinderRadius),        PageLive(kUnwinderRadius),
                        PageLive(kWinderMotorVelocity),  PageLive(kWinderLineSpeed)};
PageUnit g_encUnit{"Vc2frm_Winder_EncoderLinea", MakePageFrame<TVC2Frame_Winder_EncoderLinea>, {&g_encWatch}};

// Contains both pairs of gains, because the role decides only at binding time which pair the
// editors use.
Vc2WatchList g_pidWatch{PageImg(kPressKp),           PageImg(kPressKi),          PageImg(kGainKp),
                        PageImg(kGainKi),            PageImg(kRadiusEstimateFilter), PageImg(kMaximumRadius),
                        PageImg(kMinimumRadius),     PageLive(kWinderRadius),    PageLive(kUnwinderRadius),
                        PageLive(kWinderMotorVelocity), PageLive(kWinderLineSpeed)};
PageUnit g_pidUnit{"Vc2frm_Winder_PID", MakePageFrame<TVC2Frame_Winder_PID>, {&g_pidWatch}};

// A label/value line of a live value.
void Monitor(TPageFrame* f, TWinControl* parent, int left, int top, int width, TPanel*& str, TPanel*& dat) {
  str = f->NewRowPanel(parent, kLine);
  // An aligned control takes its bounds from its parent, so the alignment has to be cleared before
  // SetBounds can place the line.
  str->Align = alNone;
  str->SetBounds(left, top, width, kLine);
  dat = NewValuePanel(f, str, 90);
}

// Returns the row and hands the box, the on/off panel and the flag panel back through the
// references. NewCheckRow is given no vertical position, so the row is moved afterwards.
TPanel* Check(TPageFrame* f, TWinControl* parent, int top, TCheckBox*& box, TPanel*& onOff, TPanel*& flag) {
  TPanel* row = f->NewCheckRow(parent, 8, kInner, kLine, 56, box, onOff, flag);
  row->Top = top;
  return row;
}

// Lets a control be placed below another one without repeated heights. It gives a useful result
// only once the upper control has its final position and height.
int Bottom(TControl* c) { return c->GetTop() + c->GetHeight(); }

}  // namespace

// ---- winder settings --------------------------------------------------------------------

TVC2Frame_Winder_AvvolgSet::TVC2Frame_Winder_AvvolgSet(TComponent* owner, uint8_t view)
    : TVC2MachinePageFrame(owner, view, kWidth, 560) {
  GroupBox_setting = NewTitleGroup(Panel_frm, 16, alNone);
  // The height of 540 is provisional and is replaced when the content is complete.
  GroupBox_setting->SetBounds(8, 8, kWidth - 16, 540);
  std::vector<TFlowPanel*> ratio;
  // Vc2FieldGroup returns the group and fills the vector with its rows from top to bottom, so the
  // index fixes which parameter appears on which line.
  GroupBox_axes_ratio = Vc2FieldGroup(*this, GroupBox_setting, 8, 24, kGroup, 2, ratio);
  FlowPanel_RatioNum = ratio[0];
  FlowPanel_RatioDen = ratio[1];
  Panel_SpeedReverse = Check(this, GroupBox_setting, Bottom(GroupBox_axes_ratio) + 4, CheckBox_SpeedReverse,
                             Panel_SpeedReverse_on_off, Panel_flg_SpeedReverse);
  std::vector<TFlowPanel*> jog;
  GroupBox_Jog_Avvolgitore = Vc2FieldGroup(*this, GroupBox_setting, 8, Bottom(Panel_SpeedReverse) + 4, kGroup, 2, jog);
  FlowPanel_AvvolJogVel = jog[0];
  FlowPanel_AvvolJogRamp = jog[1];
  // The automatic-stop group: its check line first, then four editors.
  std::vector<TFlowPanel*> stop;
  GroupBox_avvolg_stop_auto =
      Vc2FieldGroup(*this, GroupBox_setting, 8, Bottom(GroupBox_Jog_Avvolgitore) + 4, kGroup, 5, stop);
  // The group is created with five rows so that its height includes the check line. The first row
  // only reserves the place: it is hidden, and the check line takes over its top. The editors
  // therefore start at index 1.
  stop[0]->Visible = false;
  Panel_AvvStopAuto = NewCheckRow(GroupBox_avvolg_stop_auto, 8, kInner, kLine, 56, CheckBox_AvvStopAuto,
                                  Panel_AvvStopAuto_on_off, Panel_flg_AvvStopAuto);
  Panel_AvvStopAuto->Top = stop[0]->GetTop();
  FlowPanel_BallStopSoglia = stop[1];
  FlowPanel_BallStopTime = stop[2];
  FlowPanel_PosStopQuota = stop[3];
  FlowPanel_PosStopDecel = stop[4];
  // The height is taken from the last group, and the frame is fitted after it. A group added below
  // must be placed before these two steps.
  GroupBox_setting->Height = Bottom(GroupBox_avvolg_stop_auto) + 8;
  Vc2FitFrame(this, GroupBox_setting);
}

void TVC2Frame_Winder_AvvolgSet::CreateEditors() {
  // The template type must fit the field's width and sign. Jog speed and dancer threshold are
  // signed and can be negative, while the other six are unsigned.
  AddEditor<uint16_t>(FlowPanel_RatioNum, kNumeratorRatio_5794, 70);
  AddEditor<uint16_t>(FlowPanel_RatioDen, kDenominatorRatio_5796, 70);
  AddEditor<int16_t>(FlowPanel_AvvolJogVel, kSpeedReference_5828, 70);
  AddEditor<uint16_t>(FlowPanel_AvvolJogRamp, kRamp_5830, 70);
  AddEditor<int16_t>(FlowPanel_BallStopSoglia, kThresholdDancer, 70);
  AddEditor<uint16_t>(FlowPanel_BallStopTime, kDancerThresholdTime, 70);
  AddEditor<uint16_t>(FlowPanel_PosStopQuota, kStoppingDistance, 70);
  AddEditor<uint16_t>(FlowPanel_PosStopDecel, kDeceleration_5842, 70);
  // Both boxes change their bit and send the whole word; the two flag
  // panels show the word.
  AddControl(std::make_unique<PageBitCheck>(this, CheckBox_SpeedReverse, kFlagsAt, kWinderSpeedReverseBit,
                                            Panel_flg_SpeedReverse, nullptr, Panel_SpeedReverse_on_off));
  // Works on the same word as the box above with a different bit, so changing one leaves the
  // other's setting in place.
  AddControl(std::make_unique<PageBitCheck>(this, CheckBox_AvvStopAuto, kFlagsAt, kWinderAutoStopBit,
                                            Panel_flg_AvvStopAuto, nullptr, Panel_AvvStopAuto_on_off));
}

void TVC2Frame_Winder_AvvolgSet::TextsPage() {
  GroupBox_setting->Caption = Tx(kSetting);
  GroupBox_axes_ratio->Caption = Tx(kAxesRatio);
  GroupBox_Jog_Avvolgitore->Caption = Tx(kJogWinder);
  GroupBox_avvolg_stop_auto->Caption = Tx(kAutoStopGroup);
}

void TVC2Frame_Winder_AvvolgSet::AfterTexts() {
  // One parameter address serves two captions, so each box is given its own text to tell the two
  // bits apart.
  const void* flags = Field<uint16_t>(kFlagsAt);
  ShowParamCaption(flags, CheckBox_SpeedReverse, Tx(kSpeedReverse), nullptr, ViewIndex);
  ShowParamCaption(flags, CheckBox_AvvStopAuto, Tx(kAutoStop), nullptr, ViewIndex);
}

// ---- line encoder -----------------------------------------------------------------------

TVC2Frame_Winder_EncoderLinea::TVC2Frame_Winder_EncoderLinea(TComponent* owner, uint8_t view)
    : TVC2MachinePageFrame(owner, view, kWidth, 320) {
  GroupBox_encoder_linea = NewTitleGroup(Panel_frm, 16, alNone);
  GroupBox_encoder_linea->SetBounds(8, 8, kWidth - 16, 300);
  TPanel* unusedFlag = nullptr;
  Panel_grbx_mode_enc = NewComboRow(GroupBox_encoder_linea, 8, kGroup, kLine, 170, 56, ComboBox_grbx_mode_enc,
                                    unusedFlag);
  Panel_grbx_mode_enc->Top = 24;
  // NewComboRow always delivers a flag panel; this page has no use for it and hides it.
  unusedFlag->Visible = false;
  FlowPanel_EncLineImpulsi = NewFieldPanel(GroupBox_encoder_linea, kRow);
  FlowPanel_EncLineImpulsi->Align = alNone;
  // Starts 2 pixels below the combo row, at 24 + 28 + 2 = 54. The radius row follows at 84 and
  // ends at 114, so the measured lines begin at 120.
  FlowPanel_EncLineImpulsi->SetBounds(8, 24 + kLine + 2, kGroup, kRow);
  FlowPanel_EncLineRaggio = NewFieldPanel(GroupBox_encoder_linea, kRow);
  FlowPanel_EncLineRaggio->Align = alNone;
  FlowPanel_EncLineRaggio->SetBounds(8, Bottom(FlowPanel_EncLineImpulsi), kGroup, kRow);
  int top = Bottom(FlowPanel_EncLineRaggio) + 6;
  Monitor(this, GroupBox_encoder_linea, 8, top, kGroup, Panel_AvvolgitoreRaggio_str, Panel_AvvolgitoreRaggio_dat);
  Monitor(this, GroupBox_encoder_linea, 8, top + kLine, kGroup, Panel_SvolgitoreRaggio_str, Panel_SvolgitoreRaggio_dat);
  Monitor(this, GroupBox_encoder_linea, 8, top + 2 * kLine, kGroup, Panel_vel_enc_linea_rpm_str,
          Panel_vel_enc_linea_rpm_dat);
  Monitor(this, GroupBox_encoder_linea, 8, top + 3 * kLine, kGroup, Panel_vel_enc_linea_mms_str,
          Panel_vel_enc_linea_mms_dat);
  // The last of the four lines starts at 120 + 3 * 28 = 204 and ends at 232, which makes the group
  // 240 high in place of the provisional 300.
  GroupBox_encoder_linea->Height = Bottom(Panel_vel_enc_linea_mms_str) + 8;
  Vc2FitFrame(this, GroupBox_encoder_linea);

  // Radii are unsigned tenths: a raw 1234 reads 123.4.
  AddLiveDisplay(Panel_AvvolgitoreRaggio_dat, PageLive(kWinderRadius), PageShow::ScaledUnsigned, 10, 1, true);
  AddLiveDisplay(Panel_SvolgitoreRaggio_dat, PageLive(kUnwinderRadius), PageShow::ScaledUnsigned, 10, 1, true);
  AddLiveDisplay(Panel_vel_enc_linea_rpm_dat, PageLive(kWinderMotorVelocity), PageShow::Signed, 1, 0, true);
  // The line speed is divided by 1000 and keeps three decimals, so a raw 1500 reads 1.500; the
  // motor velocity above is shown unscaled.
  AddLiveDisplay(Panel_vel_enc_linea_mms_dat, PageLive(kWinderLineSpeed), PageShow::Scaled, 1000, 3, true);
}

void TVC2Frame_Winder_EncoderLinea::CreateEditors() {
  AddEditor<uint16_t>(FlowPanel_EncLineImpulsi, kPulsesRevolution_1588, 70);
  AddEditor<uint16_t>(FlowPanel_EncLineRaggio, kLineEncoderRadius, 70);
  // The mask takes the whole 16-bit encoder type, whereas a control on the winder flags owns a
  // single bit of a shared word.
  AddControl(std::make_unique<PageBitsCombo>(this, ComboBox_grbx_mode_enc, kEncoderType.offset, 0xFFFF,
                                             PageComboItems{&kEncAB, &kEncFreq, &kEncCw}, nullptr, nullptr,
                                             Panel_grbx_mode_enc));
}

void TVC2Frame_Winder_EncoderLinea::TextsPage() {
  GroupBox_encoder_linea->Caption = Tx(kLineEncoder);
  // Labels are looked up by the parameter's address: the encoder type in the image, the four
  // measured values in the live area.
  ShowParamLabel(Field<uint16_t>(kEncoderType), Panel_grbx_mode_enc, ViewIndex);
  ShowParamLabel(_VC2.Live.Bytes + kWinderRadius.offset, Panel_AvvolgitoreRaggio_str, ViewIndex);
  ShowParamLabel(_VC2.Live.Bytes + kUnwinderRadius.offset, Panel_SvolgitoreRaggio_str, ViewIndex);
  ShowParamLabel(_VC2.Live.Bytes + kWinderMotorVelocity.offset, Panel_vel_enc_linea_rpm_str, ViewIndex);
  ShowParamLabel(_VC2.Live.Bytes + kWinderLineSpeed.offset, Panel_vel_enc_linea_mms_str, ViewIndex);
}

// ---- PID --------------------------------------------------------------------------------

WinderPidFields WinderPidFieldsOf(uint16_t role) {
  // The winder's gains take any value; the unwinder's Kp at least 1.
  if (role == 0) return {kPressKp.offset, kPressKi.offset, 0};
  // Applies to every role except 0, so a wire guide with role 2 gets the unwinder's pair too. The
  // last member is the lowest Kp the editor accepts.
  return {kGainKp.offset, kGainKi.offset, 1};
}

TVC2Frame_Winder_PID::TVC2Frame_Winder_PID(TComponent* owner, uint8_t view) : TVC2MachinePageFrame(owner, view, kWidth, 400) {
  std::vector<TFlowPanel*> gains;
  // Kp and Ki have one pair of rows for both regulators; only the fields behind them and the title
  // change with the role.
  GroupBox_reg_avvolgitore_svolgitore = Vc2FieldGroup(*this, Panel_frm, 8, 8, kWidth - 16, 2, gains);
  FlowPanel_kp = gains[0];
  FlowPanel_ki = gains[1];
  std::vector<TFlowPanel*> radius;
  GroupBox_impostazioni_raggio =
      Vc2FieldGroup(*this, Panel_frm, 8, Bottom(GroupBox_reg_avvolgitore_svolgitore) + 6, kWidth - 16, 3, radius);
  FlowPanel_RaggioMax = radius[0];
  FlowPanel_RaggioMin = radius[1];
  FlowPanel_FiltroStimaRaggio = radius[2];
  AddWinderRadiusRows(*this, Panel_frm, 8, Bottom(GroupBox_impostazioni_raggio) + 6, kWidth - 16);
  // The frame is fitted last, when the radius rows below the two groups are in place.
  Vc2FitFrame(this, Panel_avvol_svolg_dat);
}

void TVC2Frame_Winder_PID::CreateEditors() {
  // The role is remembered so that later texts describe the pair the editors are really bound to,
  // even if the mode in the image has changed since.
  BoundRole = ImageU16(kMode.offset);
  const WinderPidFields f = WinderPidFieldsOf(BoundRole);
  // The gain editors are created from an address with explicit limits, since the field depends on
  // the role. They are kept in members because BindGains has to reach them again; the radius
  // editors below never change field.
  MemoKp = AddEditor<uint16_t>(FlowPanel_kp, Field<uint16_t>(f.kp), 65535, f.kpMinimum, 0, 70);
  MemoKi = AddEditor<uint16_t>(FlowPanel_ki, Field<uint16_t>(f.ki), 65535, 0, 0, 70);
  AddEditor<uint16_t>(FlowPanel_RaggioMax, kMaximumRadius, 70);
  AddEditor<uint16_t>(FlowPanel_RaggioMin, kMinimumRadius, 70);
  AddEditor<uint16_t>(FlowPanel_FiltroStimaRaggio, kRadiusEstimateFilter, 70);
}

// Reads the role afresh and moves both editors to the matching pair. For role 0 Kp may be 0, for
// any other role it starts at 1; Ki starts at 0 in both cases.
void TVC2Frame_Winder_PID::BindGains() {
  BoundRole = ImageU16(kMode.offset);
  const WinderPidFields f = WinderPidFieldsOf(BoundRole);
  MemoKp->Bind(Field<uint16_t>(f.kp), 0, 65535, f.kpMinimum);
  MemoKi->Bind(Field<uint16_t>(f.ki), 0, 65535, 0);
  // Must come after Bind, so that the memos show the value of the new field and not that of the
  // pair they left.
  MemoKp->ShowValue();
  MemoKi->ShowValue();
  GroupBox_reg_avvolgitore_svolgitore->Caption = Tx(BoundRole == 0 ? kWinderRegulator : kUnwinderRegulator);
  // The caption is tied to the address of the bound field, so it has to be set again whenever the
  // binding moves.
  ShowParamCaption(MemoKp->Field, FlowPanel_kp, L"Kp", nullptr, ViewIndex);
  ShowParamCaption(MemoKi->Field, FlowPanel_ki, L"Ki", nullptr, ViewIndex);
}

// Binding on each load lets the page follow a role that changed after its editors were created.
void TVC2Frame_Winder_PID::LoadPage() { BindGains(); }

void TVC2Frame_Winder_PID::TextsPage() {
  // Chooses by BoundRole rather than by the image, the same way as BindGains, so a change of
  // language cannot put a title over the other regulator's gains.
  GroupBox_reg_avvolgitore_svolgitore->Caption = Tx(BoundRole == 0 ? kWinderRegulator : kUnwinderRegulator);
  GroupBox_impostazioni_raggio->Caption = Tx(kRadiusSettings);
  ShowWinderRadiusLabels(ViewIndex);
}

void TVC2Frame_Winder_PID::AfterTexts() {
  // Uses the fields the editors hold at this moment, so the captions stay right for either pair.
  ShowParamCaption(MemoKp->Field, FlowPanel_kp, L"Kp", nullptr, ViewIndex);
  ShowParamCaption(MemoKi->Field, FlowPanel_ki, L"Ki", nullptr, ViewIndex);
}

PAGE_UNIT_CALLBACKS(Vc2frm_Winder_AvvolgSet, g_setUnit)
PAGE_UNIT_CALLBACKS(Vc2frm_Winder_EncoderLinea, g_encUnit)
PAGE_UNIT_CALLBACKS(Vc2frm_Winder_PID, g_pidUnit)
