/*
 * Shows and edits the motor data of one view: view 0 is the connected drive, another view an
 * offline copy. The stored motor type, passed through ShownMotorType, decides which main sheet is
 * up and which watch list is polled. A user's change goes into the view's image first, then the
 * dependent controls are refreshed, then the field is sent; PageRefresh works the other way and
 * copies fresh read-back values of the polled list into the image. The V/Hz grid has one floating
 * editor that is laid over the selected cell while that cell is drawn. The curve and the nameplate
 * estimate are kept up to date by comparing their inputs on a 10 ms tick.
 */
#include "vc2/pages/motor/Vc2frm_motore.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "core/DevCaption.h"
#include "core/DevDict.h"
#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "core/forms/Utxgraph.h"
#include "core/forms/WindowParts.h"
#include "links/msg/LinkMessage.h"
#include "pages/MotorTypeNames.h"
#include "pages/PageBlocks.h"
#include "platform/ui/TimerWait.h"
#include "vc2/main/Vc2Commissioning.h"
#include "vc2/main/Vc2PageFrame.h"
#include "vc2/main/logic/Vc2Logic.h"

#include "core/texts/DriveControlTexts.h"
#include "core/texts/ToolWindowTexts.h"
#include "pages/TreeCaptionTexts.h"

namespace {

using F = TVC2Frame_motore;
namespace Fld = Vc2Fields;

// The constructor places its controls by fixed coordinates made for this size: PageControl_mot
// gets 860 - 26 = 834 by 600 - 76 = 524 pixels. Several groups inside have their positions and
// heights written as plain numbers, so a change here or in the row heights means checking those
// too.
constexpr int kFrameWidth = 860;
constexpr int kFrameHeight = 600;
constexpr int kRowHeight = 26;
// Check-box rows use this height as well as combo rows, so they are two pixels taller than field
// rows. The running `top` in the constructor has to advance by the height of the row just placed.
constexpr int kComboRowHeight = 28;
constexpr int kFlagWidth = 52;
constexpr int kGridColWidth = 100;
constexpr int kGridRowHeight = 24;
// A colour of the selected column's heading (the system's inactive-caption
// gradient on the drive tool's machines).
constexpr TColor kSelectedHeading = RGB(215, 228, 242);

const LangText4 kGrpMotorData = treetext::kMotorData;
const LangText4 kGrpJumps = {{L"Salti frequenza", L"Frequency jumps", L"Sauts de fréquence", L"跳频"}};
const LangText4 kGrpVoltFreq = {{L"Tensione/Frequenza", L"Voltage/Frequency", L"Tension/Fréquence", L"电压/频率"}};
const LangText4 kGrpNameplate = {
    {L"Parametri di targa", L"Nameplate parameters", L"Paramètres de plaque signalétique", L"铭牌参数"}};
const LangText4 kGrpMotorPar = {{L"Parametri motore", L"Motor parameters", L"Paramètres moteur", L"电机参数"}};
const LangText4 kGrpSettings = treetext::kSetting;

// The index is the value of the kBitParamSource bit. Entry 1 also serves as the heading of the
// tuning column, set in TextsPage.
const LangText4 kParSource[2] = {
    {{L"Impostazione da targa", L"Plate setting", L"Réglage depuis la plaque", L"铭牌设置"}},
    {{L"Dati auto-tuning", L"Auto tuning data", L"Données d'auto-réglage", L"自整定数据"}},
};
// The index is the two-bit value stored at kShiftFluxObserver, so the order is fixed by the stored
// data. The field can also hold 3, which has no entry; the combo then shows no selection.
const LangText4 kFluxObserver[3] = {
    {{L"0 Tensione/Corrente", L"0 Voltage/current", L"0 Tension/courant", L"0 电压/电流"}},
    {{L"1 Luenberger", L"1 Luenberger", L"1 Luenberger", L"1 Luenberger"}},
    {{L"2 Indiretto", L"2 Indirect", L"2 Indirect", L"2 间接"}},
};
// The index is the two-bit value at kShiftSensorless and also the position in the `sheets` arrays
// further down, so the texts and those arrays must keep the same order. The order is not that of
// kFluxObserver: 0 is Luenberger here and voltage/current there.
const LangText4 kSensorless[3] = {
    {{L"0 - Luenberger", L"0 - Luenberger", L"0 - Luenberger", L"0 - Luenberger"}},
    {{L"1 - Kalman", L"1 - Kalman", L"1 - Kalman", L"1 - Kalman"}},
    {{L"2 - Tensione/Corrente", L"2 - Voltage/current", L"2 - Tension/courant", L"2 - 电压/电流"}},
};
const LangText4 kBrushless[2] = {
    {{L"Brushless SPM", L"Brushless SPM", L"Brushless SPM", L"Brushless SPM"}},
    {{L"Brushless IPM", L"Brushless IPM", L"Brushless IPM", L"Brushless IPM"}},
};
const LangText4 kCapParSource = {
    {L"Gestione parametri motore", L"Motor parameter management", L"Gestion des paramètres moteur", L"电机参数管理"}};
const LangText4 kCapObserver = {{L"Tipo observer", L"Observer type", L"Type d'observateur", L"观测器类型"}};
const LangText4 kCapBrushless = {
    {L"Tipo motore brushless", L"Brushless motor type", L"Type de moteur brushless", L"无刷电机类型"}};
const LangText4 kTuning = {{L"Taratura", L"Tuning", L"Étalonnage", L"整定"}};
const LangText4 kTuningHint = {{L"Auto tuning", L"Auto tuning", L"Auto-réglage", L"自整定"}};
const LangText4 kLmCurve = {{L"Abilita curva Lm", L"Enable Lm curve", L"Activer la courbe Lm", L"启用 Lm 曲线"}};
const LangText4 kSlipComp = {
    {L"Compensazione slip", L"Slip compensation", L"Compensation du glissement", L"滑差补偿"}};
const LangText4 kMotorPoles = tooltext::kMotorPoles;
const LangText4 kAlign = {{L"Allinea", L"Align", L"Aligner", L"对齐"}};
const LangText4 kFreqHead = {{L"Freq.", L"Freq.", L"Fréq.", L"频率"}};
const LangText4 kAddress = drivetext::kAddress;
const LangText4 kAttention = tooltext::kAttention;
const LangText4 kAskPlateData = {
    {L"Prima di eseguire l'auto tuning, i dati di targa deveno essere impostari correttamente!",
     L"Before performing auto tuning, the plate data must be set correctly!",
     L"Avant d'effectuer l'auto-réglage, les données de la plaque signalétique doivent être réglées correctement !",
     L"执行自整定之前，必须正确设置铭牌数据！"}};
const LangText4 kAskCurrentPoles = {
    {L"Impostare correttamente la corrente nominale e il numero di coppie polari",
     L"Correctly set the rated current and the number of pole pairs",
     L"Régler correctement le courant nominal et le nombre de paires de pôles", L"正确设置额定电流和极对数"}};
const LangText4 kAskFreeRotation = {{L"Il motore deve essere libero di ruotare!", L"The motor must be free to rotate!",
                                     L"Le moteur doit pouvoir tourner librement !", L"电机必须能够自由旋转！"}};
// Feedback-type names for the settings group's caption.
const LangText4 kFbNames[14] = {
    {{L"Encoder Incr. senza Halls", L"Incr. Encoder without Halls", L"Codeur incr. sans Halls", L"增量编码器（无霍尔）"}},
    {{L"Encoder Incr. con Halls", L"Incr. Encoder with Halls", L"Codeur incr. avec Halls", L"增量编码器（带霍尔）"}},
    {{L"Solo sonde Halls", L"Halls only", L"Halls seuls", L"仅霍尔传感器"}},
    {{L"Encoder SSI", L"Encoder SSI", L"Codeur SSI", L"SSI 编码器"}},
    {{L"Sensorless", L"Sensorless", L"Sensorless", L"无传感器"}},
    {{L"Resolver", L"Resolver", L"Résolveur", L"旋转变压器"}},
    {{L"Encoder Biss", L"Encoder Biss", L"Codeur Biss", L"Biss 编码器"}},
    {{L"Encoder Endat", L"Encoder Endat", L"Codeur Endat", L"Endat 编码器"}},
    {{L"Encoder Biss Sin/Cos", L"Encoder Biss Sin/Cos", L"Codeur Biss Sin/Cos", L"Biss 正余弦编码器"}},
    {{L"Encoder Endat Sin/Cos", L"Encoder Endat Sin/Cos", L"Codeur Endat Sin/Cos", L"Endat 正余弦编码器"}},
    {{L"Incr. Encoder Sin/Cos", L"Incr. Encoder Sin/Cos", L"Codeur incr. Sin/Cos", L"增量正余弦编码器"}},
    {{L"Encoder SSI Sin/Cos", L"Encoder SSI Sin/Cos", L"Codeur SSI Sin/Cos", L"SSI 正余弦编码器"}},
    {{L"Enc. Biss variante", L"Enc. Biss variant", L"Cod. Biss variante", L"Biss 变体编码器"}},
    {{L"Encoder Hiperface", L"Encoder Hiperface", L"Codeur Hiperface", L"Hiperface 编码器"}},
};
const LangText4 kFbReserved = drivetext::kReserved;

// The positions in this list matter: ShowLiveValues and LoadPage ask for entry 18
// (kMaxDefluxingSpeed) and entry 19 (kFilteredMotorVoltage) by number, counted from 0. A field
// inserted before them, or a change of order, needs those numbers changed as well.
Vc2WatchList g_sync{PageImg(Fld::kMotorFlag1),        PageImg(Fld::kTypeMotor),
                    PageImg(Fld::kNominalSpeed),      PageImg(Fld::kNominalCurrent),
                    PageImg(Fld::kPeakCurrent),       PageImg(Fld::kStallCurrent),
                    PageImg(Fld::kNominalVoltage),    PageImg(Fld::kMotorPoles),
                    PageImg(Fld::kPhaseResistor_230), PageImg(Fld::kSynchronyInductance),
                    PageImg(Fld::kMagnetFlow_244),    PageImg(Fld::kI2tTime),
                    PageImg(Fld::kPolePitch),         PageImg(Fld::kPhaseResistor_804),
                    PageImg(Fld::kInductanceLd),      PageImg(Fld::kInductanceLq),
                    PageImg(Fld::kMagnetFlow_816),    PageImg(Fld::kConstantTorqueKt),
                    PageLive(Fld::kMaxDefluxingSpeed), PageLive(Fld::kFilteredMotorVoltage)};
// Every one of the three lists carries kTypeMotor, so a motor type changed on the drive is noticed
// whichever sheet is up. The ten curve points are here because PageRefresh ignores read-back
// values of fields outside the polled list.
Vc2WatchList g_vhz{PageImg(Fld::kMotorFlag1),     PageImg(Fld::kTypeMotor),      PageImg(Fld::kNominalSpeed),
                   PageImg(Fld::kNominalCurrent), PageImg(Fld::kNominalVoltage), PageImg(Fld::kMotorPoles),
                   PageImg(Fld::kI2tTime),        PageImg(Fld::kFreq1_554),      PageImg(Fld::kFreq2_556),
                   PageImg(Fld::kFreq3_558),      PageImg(Fld::kFreq4_560),      PageImg(Fld::kDFreq1),
                   PageImg(Fld::kDFreq2),         PageImg(Fld::kDFreq3),         PageImg(Fld::kDFreq4),
                   PageImg(Fld::kFreq1_570),      PageImg(Fld::kFreq2_572),      PageImg(Fld::kFreq3_574),
                   PageImg(Fld::kFreq4_576),      PageImg(Fld::kFreq5),          PageImg(Fld::kVolt1),
                   PageImg(Fld::kVolt2),          PageImg(Fld::kVolt3),          PageImg(Fld::kVolt4),
                   PageImg(Fld::kVolt5),          PageImg(Fld::kCurLimitKp),     PageImg(Fld::kCurLimitKi)};
// This list carries kMotorFlag2, which is what lets PageRefresh take the observer, parameter
// source and other flag bits from the drive while the FOC sheet is polled.
Vc2WatchList g_foc{PageImg(Fld::kMotorFlag1),          PageImg(Fld::kMotorFlag2),
                   PageImg(Fld::kTypeMotor),           PageImg(Fld::kNominalSpeed),
                   PageImg(Fld::kNominalCurrent),      PageImg(Fld::kNominalVoltage),
                   PageImg(Fld::kMotorPoles),          PageImg(Fld::kI2tTime),
                   PageImg(Fld::kNominalFrequency),    PageImg(Fld::kNominalPowerFactor),
                   PageImg(Fld::kPhaseResistor_652),   PageImg(Fld::kLeakageInductance),
                   PageImg(Fld::kMagnetizingInductance), PageImg(Fld::kRotorTimeConstant),
                   PageImg(Fld::kMagnetizingCurrent),  PageImg(Fld::kGMix_598),
                   PageImg(Fld::kGMix_604),            PageImg(Fld::kSpeedKp_600),
                   PageImg(Fld::kSpeedKi_602),         PageImg(Fld::kCurrentCovariance_644),
                   PageImg(Fld::kFluxCovariance),      PageImg(Fld::kSpeedCovariance_648),
                   PageImg(Fld::kCurrentNoise_650)};

PageUnit g_unit{"Vc2frm_motore", MakePageFrame<TVC2Frame_motore>, {&g_sync, &g_vhz, &g_foc}, {true}};

// The offsets of the V/Hz points: F1..F5 then V1..V5.
uint32_t VhzOffset(int i) {
  // Index 0 to 4 gives F1 to F5 and 5 to 9 gives V1 to V5. Index 7 is kVolt1.offset + 2 * (7 - 5),
  // four bytes past V1, which is V3. This needs the five frequencies, and likewise the five
  // voltages, to lie next to each other in the image as 16-bit values.
  return i < kVc2VhzPoints ? Fld::kFreq1_570.offset + 2u * i : Fld::kVolt1.offset + 2u * (i - kVc2VhzPoints);
}

// The models on which motor types 3 (V/Hz) and 4 (FOC) can be chosen. ShownMotorType and the type
// combo's item count both depend on it, so the sheet and the combo agree.
bool ModelKnowsInduction(unsigned model) { return model == 1 || model == 2; }

void HookPageLoad(uint8_t view) { g_unit.PageLoad(view); }
// Does nothing when the view has no page instance, so it may be called through g_Vc2PageRefresh
// while the page is closed.
void HookIdentEditors(uint8_t view) {
  if (auto* f = PageInstance<TVC2Frame_motore>(g_unit, view)) f->RefreshIdentEditors();
}

TPanel* NewMotorPanel(TComponent* owner, TWinControl* parent, int left, int top, int width, int height,
                      TAlignment align = taLeftJustify) {
  // The font style and colour are set after creation, so a caller that wants bold or another
  // colour has to change them on the returned panel, as boxRow and captionRow do.
  TPanel* p = NewCentredPanel(owner, parent, left, top, width, height);
  p->Alignment = align;
  p->Font->Style = TFontStyles();
  p->Font->Color = clBlack;
  return p;
}

// Shows the controls listed in `shown` from `top` down, each right under the
// one before, and hides the others of `all`; returns the bottom.
int Stack(const std::vector<TControl*>& all, const std::vector<TControl*>& shown, int top) {
  // `all` has to name each row that may have been shown before. A row left out of it would keep
  // its old visibility and place, and could lie over the new rows.
  for (TControl* c : all) c->Visible = std::find(shown.begin(), shown.end(), c) != shown.end();
  // The order of `shown` is the order on screen. Three rows of 26 pixels from top 0 land at 0, 26
  // and 52 and return 78. The heights are read here, so a block whose height depends on its own
  // rows must be sized before it is stacked.
  for (TControl* c : shown) {
    c->Top = top;
    top += c->GetHeight();
  }
  return top;
}

UnicodeString Fmt(const wchar_t* format, double v) { return memo::FormatFloat(format, v, memo::DecimalSeparator()); }

}  // namespace

// ---- feedback names -------------------------------------------------------------------

UnicodeString Vc2MotoreFeedbackName(unsigned model, uint16_t type) {
  // Type 13 has a name only from model 2 on. The bound check also protects the kFbNames lookup
  // below: with 14 names the highest index let through is 13, and a larger type gives the no-value
  // text.
  const unsigned count = model >= 2 ? 14 : 13;
  if (type >= count) return kPageNoValue;
  bool reserved = false;
  const wchar_t* connector = nullptr;
  const bool sinCosPort = type == 5 || (type >= 8 && type <= 11) || type == 13;
  // Each model has its own reserved types and connector. Type 8 on model 1 is reserved and gives
  // "8 - " plus the reserved text; on model 2 the same type uses the sin/cos port and ends in " -
  // J6", while type 3 there ends in " - J5".
  if (model == 0) {
    reserved = type == 5 || (type >= 8 && type <= 11);
    connector = L"J4";
  } else if (model == 1) {
    reserved = type >= 8 && type <= 11;
    connector = L"J5";
  } else {
    connector = sinCosPort ? L"J6" : L"J5";
  }
  UnicodeString s = std::to_wstring(type) + L" - ";
  if (reserved) return s + Tx(kFbReserved);
  s += Tx(kFbNames[type]);
  // Type 4 is sensorless and has no plug, so it is shown without a connector: "4 - Sensorless".
  if (type != 4) s += UnicodeString(L" - ") + connector;
  return s;
}

// ---- the frame -------------------------------------------------------------------------

TVC2Frame_motore::TVC2Frame_motore(TComponent* owner, uint8_t view)
    : TPageFrame(owner, view, kFrameWidth, kFrameHeight, kVc2PageLine) {
  GroupBox_dati_motore = NewTitleGroup(Panel_frm, 16);
  Panel_motor_type = NewMotorPanel(this, GroupBox_dati_motore, 10, 24, 560, 30);
  ComboBox_motor_type = new TComboBox(this);
  ComboBox_motor_type->Parent = Panel_motor_type;
  ComboBox_motor_type->Style = csDropDownList;
  ComboBox_motor_type->SetBounds(320, 4, 236, 22);
  ComboBox_motor_type->Font->Height = -12;

  // Which sheet is up is decided by code alone through ActivePage: ShowMotorType picks it from the
  // motor type.
  PageControl_mot = new TPageControl(this);
  PageControl_mot->Parent = GroupBox_dati_motore;
  PageControl_mot->SetBounds(6, 58, kFrameWidth - 26, kFrameHeight - 76);
  TabSheet_MotSincrono = NewSheet(this, PageControl_mot, false);
  TabSheet_MotAsincVF = NewSheet(this, PageControl_mot, false);
  TabSheet_MotAsincFoc = NewSheet(this, PageControl_mot, false);

  auto field = [this](TWinControl* parent, int left, int top, int width) {
    return NewFieldPanelAt(*this, parent, left, top, width, kRowHeight);
  };
  // The row helper takes no top, so the position is set afterwards. `combo` and `flag` are
  // references to members: the call fills them, and the handlers attached at the end of the
  // constructor need them set.
  auto comboRow = [this](TWinControl* parent, int left, int top, int width, int comboWidth, TComboBox*& combo,
                         TPanel*& flag) {
    TPanel* row = NewComboRow(parent, left, width, kComboRowHeight, comboWidth, kFlagWidth, combo, flag);
    row->Top = top;
    return row;
  };
  // The three parts share the row from the right edge inwards. For a width of 466 the box covers 4
  // to 358, the on/off text 364 to 404 and the flag word 412 to 464. A narrower row shortens only
  // the box.
  auto boxRow = [this](TWinControl* parent, int left, int top, int width, TCheckBox*& box, TPanel*& onOff,
                       TPanel*& flag) {
    TPanel* row = NewMotorPanel(this, parent, left, top, width, kComboRowHeight);
    box = new TCheckBox(this);
    box->Parent = row;
    box->SetBounds(4, 5, width - kFlagWidth - 60, 18);
    box->Font->Name = L"Arial";
    box->Font->Height = -13;
    onOff = NewMotorPanel(this, row, width - kFlagWidth - 50, 4, 40, 20);
    onOff->Font->Style = TFontStyles() << fsBold;
    flag = NewFlagPanel(row, kFlagWidth);
    flag->SetBounds(width - kFlagWidth - 2, 4, kFlagWidth, 20);
    return row;
  };
  // The value panel gets its own white background, which needs ParentColor off. These rows are
  // read-only: they show live values of the drive and have no editor.
  auto captionRow = [this](TWinControl* parent, int left, int top, int width, TPanel*& value) {
    TPanel* row = NewMotorPanel(this, parent, left, top, width, kRowHeight);
    value = NewMotorPanel(this, row, width - 104, 2, 100, 22, taRightJustify);
    value->BevelOuter = bvLowered;
    value->Color = clWhite;
    value->ParentColor = false;
    value->Font->Color = clNavy;
    return row;
  };
  auto titleGroup = [this](TWinControl* parent, int left, int top, int width, int height) {
    TGroupBox* g = NewTitleGroup(parent, 14, alNone);
    g->SetBounds(left, top, width, height);
    return g;
  };

  // ---- PM / DC tab: rows stacked by ShowMotorType
  constexpr int kSyncLeft = 8, kSyncWidth = 460;
  TWinControl* s = TabSheet_MotSincrono;
  // Rows of this sheet are created at top 0 and get their real place from LayoutSyncTab, which
  // depends on the motor type and on the IPM bit. The selector and its tuning button share one
  // panel so that they are shown, hidden and moved together.
  Panel_MotBruslessType_Tar = NewMotorPanel(this, s, kSyncLeft, 0, kSyncWidth + 90, 32);
  Panel_MotBruslessType = comboRow(Panel_MotBruslessType_Tar, 0, 2, kSyncWidth, 150, ComboBox_MotBruslessType,
                                   Panel_flgMotBruslessType);
  BitBtn_mot_brushless_tar = new TBitBtn(this);
  BitBtn_mot_brushless_tar->Name = L"BitBtn_mot_brushless_tar";
  BitBtn_mot_brushless_tar->Parent = Panel_MotBruslessType_Tar;
  BitBtn_mot_brushless_tar->SetBounds(kSyncWidth + 6, 3, 80, 26);

  // The height is only a starting value. LayoutSyncTab sets it to the rows shown, because the pole
  // row is dropped for type 2.
  Panel_mot_brushless_comuni = NewMotorPanel(this, s, kSyncLeft, 0, kSyncWidth, 6 * kRowHeight);
  FlowPanel_vel_nom_mot_sincr = field(Panel_mot_brushless_comuni, 0, 0, kSyncWidth);
  FlowPanel_corr_nom_mot_sincr = field(Panel_mot_brushless_comuni, 0, 0, kSyncWidth);
  FlowPanel_corr_picco_mot_sincr = field(Panel_mot_brushless_comuni, 0, 0, kSyncWidth);
  FlowPanel_corr_stallo = field(Panel_mot_brushless_comuni, 0, 0, kSyncWidth);
  FlowPanel_volt_nom_mot_sincr = field(Panel_mot_brushless_comuni, 0, 0, kSyncWidth);
  Panel_poli_motore_mot_sincr = NewMotorPanel(this, Panel_mot_brushless_comuni, 0, 0, kSyncWidth, kRowHeight);
  ComboBox_poli_motore_rotativo = new TComboBox(this);
  ComboBox_poli_motore_rotativo->Parent = Panel_poli_motore_mot_sincr;
  ComboBox_poli_motore_rotativo->Style = csDropDownList;
  ComboBox_poli_motore_rotativo->SetBounds(kSyncWidth - 74, 2, 70, 22);
  // The fixed text lies at the same place as the pole combo. LayoutSyncTab shows the combo for
  // type 0 and this panel for type 1, never both.
  Panel_poli_motore_linear =
      NewMotorPanel(this, Panel_poli_motore_mot_sincr, kSyncWidth - 74, 2, 70, 22, taRightJustify);
  Panel_poli_motore_linear->Caption = L"2 ";

  Panel_mot_br_spm_rs_lx_flx = NewMotorPanel(this, s, kSyncLeft, 0, kSyncWidth, 3 * kRowHeight);
  FlowPanel_resist_fase_mot_sincr = field(Panel_mot_br_spm_rs_lx_flx, 0, 0, kSyncWidth);
  FlowPanel_indutt_sincrona = field(Panel_mot_br_spm_rs_lx_flx, 0, 0, kSyncWidth);
  FlowPanel_flux_magnete = field(Panel_mot_br_spm_rs_lx_flx, 0, 0, kSyncWidth);
  // The IPM block always shows its four rows, so they are placed here once and are not stacked
  // again, unlike those of the SPM block beside it.
  Panel_mot_br_ipm_rs_lx_flx = NewMotorPanel(this, s, kSyncLeft, 0, kSyncWidth, 4 * kRowHeight);
  FlowPanel_BrRs = field(Panel_mot_br_ipm_rs_lx_flx, 0, 0, kSyncWidth);
  FlowPanel_BrLd = field(Panel_mot_br_ipm_rs_lx_flx, 0, kRowHeight, kSyncWidth);
  FlowPanel_BrLq = field(Panel_mot_br_ipm_rs_lx_flx, 0, 2 * kRowHeight, kSyncWidth);
  FlowPanel_BrFluxM = field(Panel_mot_br_ipm_rs_lx_flx, 0, 3 * kRowHeight, kSyncWidth);
  Panel_VelMaxdeflux_str = captionRow(s, kSyncLeft, 0, kSyncWidth, Panel_VelMaxdeflux_dat);
  FlowPanel_Kt_sincr = field(s, kSyncLeft, 0, kSyncWidth);
  FlowPanel_I2t_time_mot_sincr = field(s, kSyncLeft, 0, kSyncWidth);
  FlowPanel_passo_polare = field(s, kSyncLeft, 0, kSyncWidth);
  Panel_MotDcVoltflt_str = captionRow(s, kSyncLeft, 0, kSyncWidth, Panel_MotDcVoltflt_dat);

  // ---- V/Hz tab
  TWinControl* v = TabSheet_MotAsincVF;
  // The group holds eight field rows from 20 to 228 and the check-box row down to 256, within its
  // height of 9 * 26 + 30 = 264. The jump group's top, 9 * 26 + 40 = 274, leaves six pixels below
  // it.
  GroupBox_targa_VF = titleGroup(v, 4, 4, 440, 9 * kRowHeight + 30);
  int top = 20;
  // The fields are made in the order of this list, which is their order on screen. Going through
  // pointers to the members keeps the member and its row together.
  for (TFlowPanel** p : {&FlowPanel_vel_nom_mot_asincr_VF, &FlowPanel_corr_nom_mot_asincr_VF,
                         &FlowPanel_volt_nom_mot_asincr_VF, &FlowPanel_fnom_mot_asincr_VF, &FlowPanel_pf_nom_VF,
                         &FlowPanel_I2t_time_mot_asincr_VF, &FlowPanel_vhz_cor_limit_kp, &FlowPanel_vhz_cor_limit_ki}) {
    *p = field(GroupBox_targa_VF, 6, top, 426);
    top += kRowHeight;
  }
  Panel_SlipCompVH = boxRow(GroupBox_targa_VF, 6, top, 426, CheckBox_SlipCompVH, Panel_SlipCompVH_on_off,
                            Panel_flgSlipCompVH);
  GroupBox_salti_frequenza = titleGroup(v, 4, 9 * kRowHeight + 40, 440, 4 * kRowHeight + 30);
  // Each line pairs a jump frequency with its band: both start at the same top, the band 216
  // pixels further right. CreateEditors binds them with the same index.
  for (int i = 0; i < 4; ++i) {
    FlowPanel_f_jump[i] = field(GroupBox_salti_frequenza, 6, 20 + i * kRowHeight, 212);
    FlowPanel_df_jump[i] = field(GroupBox_salti_frequenza, 222, 20 + i * kRowHeight, 212);
  }
  GroupBox_voltage_freq = titleGroup(v, 452, 4, 372, 440);
  Panel_graph = NewMotorPanel(this, GroupBox_voltage_freq, 8, 20, 356, 230);
  Panel_graph->BevelOuter = bvLowered;
  StringGrid_VHz_dati = new TStringGrid(this);
  StringGrid_VHz_dati->Parent = GroupBox_voltage_freq;
  StringGrid_VHz_dati->ColCount = 3;
  StringGrid_VHz_dati->RowCount = 6;
  StringGrid_VHz_dati->FixedCols = 1;
  StringGrid_VHz_dati->FixedRows = 1;
  StringGrid_VHz_dati->DefaultColWidth = kGridColWidth;
  StringGrid_VHz_dati->DefaultRowHeight = kGridRowHeight;
  StringGrid_VHz_dati->ScrollBars = ssNone;
  StringGrid_VHz_dati->Options = TGridOptions() << goFixedVertLine << goFixedHorzLine << goVertLine << goHorzLine;
  // With the scroll bars off the grid has to fit whole: three columns of 101 pixels plus 4 make
  // 307, six rows of 25 plus 4 make 154. The extra pixel per cell is the grid line.
  StringGrid_VHz_dati->SetBounds(30, 262, 3 * (kGridColWidth + 1) + 4, 6 * (kGridRowHeight + 1) + 4);
  // One editor serves the ten value cells. It is a sibling of the grid, not its child, which is
  // why PlaceVhzEditor adds the grid's own position to that of the cell. It stays hidden until a
  // selected cell is drawn.
  FlowPanel_dat_grid_u16 = new TFlowPanel(this);
  FlowPanel_dat_grid_u16->Parent = GroupBox_voltage_freq;
  FlowPanel_dat_grid_u16->FlowStyle = fsRightLeftTopBottom;
  FlowPanel_dat_grid_u16->AutoWrap = false;
  FlowPanel_dat_grid_u16->BevelOuter = bvNone;
  FlowPanel_dat_grid_u16->Caption = L"";
  FlowPanel_dat_grid_u16->Font->Name = L"Arial";
  FlowPanel_dat_grid_u16->Font->Height = -13;
  FlowPanel_dat_grid_u16->Font->Style = TFontStyles();
  FlowPanel_dat_grid_u16->SetBounds(0, 0, kGridColWidth, kGridRowHeight);
  FlowPanel_dat_grid_u16->Visible = false;
  // The menu hangs on the panel here and on the memo in CreateEditors, since a right click on the
  // selected cell lands on the editor that covers it.
  PopupMenuVHz = new TPopupMenu(this);
  Popup_Allinea_VHz = new TMenuItem(this);
  PopupMenuVHz->Items->Add(Popup_Allinea_VHz);
  FlowPanel_dat_grid_u16->PopupMenu = PopupMenuVHz;

  // ---- FOC tab
  TWinControl* fo = TabSheet_MotAsincFoc;
  GroupBox_nameplate_par = titleGroup(fo, 4, 4, 336, 6 * kRowHeight + 30);
  top = 20;
  for (TFlowPanel** p : {&FlowPanel_vel_nom_mot_asincr_foc, &FlowPanel_corr_nom_mot_asincr_foc,
                         &FlowPanel_volt_nom_mot_asincr_foc, &FlowPanel_resist_fase_mot_asincr_foc,
                         &FlowPanel_fnom_mot_asincr_foc, &FlowPanel_pf_nom}) {
    *p = field(GroupBox_nameplate_par, 6, top, 322);
    top += kRowHeight;
  }
  GroupBox_motor_par = titleGroup(fo, 346, 4, 478, 300);
  Panel_ImMotSetParStima =
      comboRow(GroupBox_motor_par, 6, 20, 466, 160, ComboBox_ImMotSetParStima, Panel_flg_ImMotSetParStima);
  Panel_plate_str = NewMotorPanel(this, GroupBox_motor_par, 6, 52, 110, 22, taCenter);
  Panel_plate_str->Caption = L"Targa";
  Panel_plate_str->ParentColor = false;
  Panel_man_tar_srt = NewMotorPanel(this, GroupBox_motor_par, 120, 52, 266, 22, taCenter);
  Panel_man_tar_srt->ParentColor = false;
  BitBtn_mot_im_tar = new TBitBtn(this);
  BitBtn_mot_im_tar->Name = L"BitBtn_mot_im_tar";
  BitBtn_mot_im_tar->Parent = GroupBox_motor_par;
  BitBtn_mot_im_tar->SetBounds(390, 50, 80, 26);
  // The three arrays run in parallel: estimate from the nameplate, unit, and editable drive value
  // of the same quantity stand in one line. The units must match what ShowNameplateEstimate
  // prints, which is in thousandths for the last two (mH and ms).
  TPanel** estimate[5] = {&Panel_ImRs, &Panel_CorLm_dat, &Panel_ImLm_dat, &Panel_ImLlt_dat, &Panel_TauR_dat};
  TFlowPanel** ident[5] = {&FlowPanel_ImRs, &FlowPanel_CorLm, &FlowPanel_Lm, &FlowPanel_Llt, &FlowPanel_TauR};
  const wchar_t* units[5] = {L"Ohm", L"A", L"H", L"mH", L"ms"};
  top = 78;
  for (int i = 0; i < 5; ++i) {
    *estimate[i] = NewMotorPanel(this, GroupBox_motor_par, 6, top + 2, 72, 22, taRightJustify);
    (*estimate[i])->Font->Color = clNavy;
    NewMotorPanel(this, GroupBox_motor_par, 80, top + 2, 36, 22)->Caption = units[i];
    *ident[i] = field(GroupBox_motor_par, 118, top, 354);
    top += kRowHeight;
  }
  // The pole count has an estimate but no editor on this sheet, so its line ends in a caption.
  // `top` is 78 + 5 * 26 = 208 here.
  Panel_poli_mot_dat = NewMotorPanel(this, GroupBox_motor_par, 6, top + 2, 72, 22, taRightJustify);
  Panel_poli_mot_dat->Font->Color = clNavy;
  Panel_poli_mot_str = NewMotorPanel(this, GroupBox_motor_par, 124, top + 2, 200, 22);
  top += kRowHeight;
  Panel_ImMotEnableCurvaLm = boxRow(GroupBox_motor_par, 6, top, 466, CheckBox_ImMotEnableCurvaLm,
                                    Panel_ImMotEnableCurvaLm_on_off, Panel_flg_ImMotEnableCurvaLm);
  top += kComboRowHeight;
  FlowPanel_I2t_time_mot_asincr_foc = field(GroupBox_motor_par, 6, top, 466);

  GroupBox_impostazioni = titleGroup(fo, 4, 310, 820, 196);
  // Two levels of sheets: the outer one follows the feedback type (with sensor or sensorless), the
  // inner one the sensorless observer. ShowObserverTab sets both.
  PageControl_IM_Observer = new TPageControl(this);
  PageControl_IM_Observer->Parent = GroupBox_impostazioni;
  PageControl_IM_Observer->SetBounds(6, 20, 808, 170);
  PageControl_IM_ObserverWithSensor = NewSheet(this, PageControl_IM_Observer, false);
  PageControl_IM_ObserverSensorless = NewSheet(this, PageControl_IM_Observer, false);
  Panel_ImMotSetFluxStima = comboRow(PageControl_IM_ObserverWithSensor, 4, 4, 460, 160, ComboBox_ImMotSetFluxStima,
                                     Panel_flg_ImMotSetFluxStima);
  FlowPanel_g_mix = field(PageControl_IM_ObserverWithSensor, 4, 36, 460);
  Panel_ImMotSensorlessType = comboRow(PageControl_IM_ObserverSensorless, 4, 4, 460, 160,
                                       ComboBox_ImMotSensorlessType, Panel_flgImMotSensorlessType);
  PageControl_Sensorless_IM = new TPageControl(this);
  PageControl_Sensorless_IM->Parent = PageControl_IM_ObserverSensorless;
  PageControl_Sensorless_IM->SetBounds(4, 34, 792, 100);
  TabSheet_IM_Luenberger = NewSheet(this, PageControl_Sensorless_IM, false);
  TabSheet_IM_Kalman = NewSheet(this, PageControl_Sensorless_IM, false);
  TabSheet_IM_MixVoltCor = NewSheet(this, PageControl_Sensorless_IM, false);
  FlowPanel_kp_vel_lbr = field(TabSheet_IM_Luenberger, 4, 4, 360);
  FlowPanel_ki_vel_lbr = field(TabSheet_IM_Luenberger, 4, 4 + kRowHeight, 360);
  FlowPanel_IM_cov_cor = field(TabSheet_IM_Kalman, 4, 4, 360);
  FlowPanel_IM_cov_flux = field(TabSheet_IM_Kalman, 4, 4 + kRowHeight, 360);
  FlowPanel_IM_cov_vel = field(TabSheet_IM_Kalman, 400, 4, 360);
  FlowPanel_IM_noise = field(TabSheet_IM_Kalman, 400, 4 + kRowHeight, 360);
  FlowPanel_g_mix_sless = field(TabSheet_IM_MixVoltCor, 4, 4, 360);

  // Both timers start switched off. LoadPage starts them for the offline view only; in view 0
  // TimerPage does the same work.
  Timer_chk = new TTimer(this, 10, false, Bind(this, &F::Timer_chkTimer));
  Timer_chk_dat = new TTimer(this, 10, false, Bind(this, &F::Timer_chk_datTimer));

  ComboBox_motor_type->OnChange = Bind(this, &F::ComboBox_motor_typeChange);
  ComboBox_poli_motore_rotativo->OnChange = Bind(this, &F::ComboBox_poli_motore_rotativoChange);
  ComboBox_ImMotSetParStima->OnChange = Bind(this, &F::ComboBox_ImMotSetParStimaChange);
  ComboBox_ImMotSetFluxStima->OnChange = Bind(this, &F::ComboBox_ImMotSetFluxStimaChange);
  ComboBox_ImMotSensorlessType->OnChange = Bind(this, &F::ComboBox_ImMotSensorlessTypeChange);
  ComboBox_MotBruslessType->OnChange = Bind(this, &F::ComboBox_MotBruslessTypeChange);
  CheckBox_ImMotEnableCurvaLm->OnClick = Bind(this, &F::CheckBox_ImMotEnableCurvaLmClick);
  CheckBox_SlipCompVH->OnClick = Bind(this, &F::CheckBox_SlipCompVHClick);
  BitBtn_mot_im_tar->OnClick = Bind(this, &F::BitBtn_mot_im_tarClick);
  BitBtn_mot_brushless_tar->OnClick = Bind(this, &F::BitBtn_mot_brushless_tarClick);
  StringGrid_VHz_dati->OnDrawCell = Bind(this, &F::StringGrid_VHz_datiDrawCell);
  StringGrid_VHz_dati->OnSelectCell = Bind(this, &F::StringGrid_VHz_datiSelectCell);
  Popup_Allinea_VHz->OnClick = Bind(this, &F::Popup_Allinea_VHzClick);
  // A sheet rereads its editors when it appears, because the image may have changed while another
  // sheet was up.
  TabSheet_MotSincrono->OnShow = [this](TObject*) { RefreshMotorEditors(); };
  TabSheet_MotAsincVF->OnShow = [this](TObject*) { RefreshVhzEditors(); };
  TabSheet_MotAsincFoc->OnShow = [this](TObject*) { RefreshSensorEditors(); };
  TabSheet_IM_Luenberger->OnShow = [this](TObject*) { RefreshLuenbergerEditors(); };
  TabSheet_IM_Kalman->OnShow = [this](TObject*) { RefreshKalmanEditors(); };
  TabSheet_IM_MixVoltCor->OnShow = [this](TObject*) { RefreshMixVoltEditors(); };
}

// Timers off and GridReady cleared come first, so that no tick and no cell drawing reaches the
// editor or the chart once they are released below.
TVC2Frame_motore::~TVC2Frame_motore() {
  Timer_chk->Enabled = false;
  Timer_chk_dat->Enabled = false;
  GridReady = false;
  if (ViewIndex == 0) {
    // A hook is cleared only while it still points to this file's function, so an entry set by
    // someone else in the meantime stays in place.
    if (g_Vc2PageRefresh.MotorePageLoad == &HookPageLoad) g_Vc2PageRefresh.MotorePageLoad = nullptr;
    if (g_Vc2PageRefresh.MotorIdentEditors == &HookIdentEditors) g_Vc2PageRefresh.MotorIdentEditors = nullptr;
  }
  // The grid editor's controls and the chart's image go before the frame's.
  GridEditor.reset();
  Chart.reset();
}

// Binds each field panel to its place in the image. The type given must match the field's width,
// since it fixes how many bytes are shown and copied. Some fields are bound several times:
// kNominalSpeed has an editor on each of the three main sheets, and PageRefresh has to update them
// together.
void TVC2Frame_motore::CreateEditors() {
  // PM / DC
  AddEditor<uint16_t>(FlowPanel_vel_nom_mot_sincr, Fld::kNominalSpeed, 70);
  AddEditor<uint16_t>(FlowPanel_corr_nom_mot_sincr, Fld::kNominalCurrent, 70);
  AddEditor<uint16_t>(FlowPanel_corr_picco_mot_sincr, Fld::kPeakCurrent, 70);
  AddEditor<uint16_t>(FlowPanel_corr_stallo, Fld::kStallCurrent, 70);
  AddEditor<uint16_t>(FlowPanel_volt_nom_mot_sincr, Fld::kNominalVoltage, 70);
  AddEditor<uint16_t>(FlowPanel_resist_fase_mot_sincr, Fld::kPhaseResistor_230, 70);
  AddEditor<uint16_t>(FlowPanel_indutt_sincrona, Fld::kSynchronyInductance, 70);
  AddEditor<uint16_t>(FlowPanel_flux_magnete, Fld::kMagnetFlow_244, 70);
  AddEditor<uint16_t>(FlowPanel_Kt_sincr, Fld::kConstantTorqueKt, 70);
  AddEditor<uint16_t>(FlowPanel_I2t_time_mot_sincr, Fld::kI2tTime, 70);
  AddEditor<uint32_t>(FlowPanel_passo_polare, Fld::kPolePitch, 90);
  AddEditor<uint32_t>(FlowPanel_BrRs, Fld::kPhaseResistor_804, 100);
  AddEditor<uint32_t>(FlowPanel_BrLd, Fld::kInductanceLd, 100);
  AddEditor<uint32_t>(FlowPanel_BrLq, Fld::kInductanceLq, 100);
  AddEditor<uint32_t>(FlowPanel_BrFluxM, Fld::kMagnetFlow_816, 100);
  // V/Hz
  AddEditor<uint16_t>(FlowPanel_vel_nom_mot_asincr_VF, Fld::kNominalSpeed, 70);
  AddEditor<uint16_t>(FlowPanel_corr_nom_mot_asincr_VF, Fld::kNominalCurrent, 70);
  AddEditor<uint16_t>(FlowPanel_volt_nom_mot_asincr_VF, Fld::kNominalVoltage, 70);
  AddEditor<uint16_t>(FlowPanel_fnom_mot_asincr_VF, Fld::kNominalFrequency, 70);
  AddEditor<uint16_t>(FlowPanel_pf_nom_VF, Fld::kNominalPowerFactor, 70);
  AddEditor<uint16_t>(FlowPanel_I2t_time_mot_asincr_VF, Fld::kI2tTime, 70);
  const DictImageField jumps[4] = {Fld::kFreq1_554, Fld::kFreq2_556, Fld::kFreq3_558, Fld::kFreq4_560};
  const DictImageField bands[4] = {Fld::kDFreq1, Fld::kDFreq2, Fld::kDFreq3, Fld::kDFreq4};
  for (int i = 0; i < 4; ++i) {
    AddEditor<uint16_t>(FlowPanel_f_jump[i], jumps[i], 60);
    AddEditor<uint16_t>(FlowPanel_df_jump[i], bands[i], 60);
  }
  AddEditor<uint16_t>(FlowPanel_vhz_cor_limit_kp, Fld::kCurLimitKp, 70);
  AddEditor<uint16_t>(FlowPanel_vhz_cor_limit_ki, Fld::kCurLimitKi, 70);
  // FOC
  AddEditor<uint16_t>(FlowPanel_vel_nom_mot_asincr_foc, Fld::kNominalSpeed, 70);
  AddEditor<uint16_t>(FlowPanel_corr_nom_mot_asincr_foc, Fld::kNominalCurrent, 70);
  AddEditor<uint16_t>(FlowPanel_volt_nom_mot_asincr_foc, Fld::kNominalVoltage, 70);
  AddEditor<uint16_t>(FlowPanel_resist_fase_mot_asincr_foc, Fld::kPhaseResistor_230, 70);
  AddEditor<uint16_t>(FlowPanel_fnom_mot_asincr_foc, Fld::kNominalFrequency, 70);
  AddEditor<uint16_t>(FlowPanel_pf_nom, Fld::kNominalPowerFactor, 70);
  AddEditor<uint16_t>(FlowPanel_I2t_time_mot_asincr_foc, Fld::kI2tTime, 70);
  AddEditor<uint32_t>(FlowPanel_ImRs, Fld::kPhaseResistor_652, 100);
  AddEditor<uint32_t>(FlowPanel_CorLm, Fld::kMagnetizingCurrent, 100);
  AddEditor<uint32_t>(FlowPanel_Lm, Fld::kMagnetizingInductance, 100);
  AddEditor<uint32_t>(FlowPanel_Llt, Fld::kLeakageInductance, 100);
  AddEditor<uint32_t>(FlowPanel_TauR, Fld::kRotorTimeConstant, 100);
  AddEditor<uint16_t>(FlowPanel_g_mix, Fld::kGMix_598, 70);
  AddEditor<uint16_t>(FlowPanel_kp_vel_lbr, Fld::kSpeedKp_600, 70);
  AddEditor<uint16_t>(FlowPanel_ki_vel_lbr, Fld::kSpeedKi_602, 70);
  AddEditor<uint16_t>(FlowPanel_g_mix_sless, Fld::kGMix_604, 70);
  AddEditor<uint16_t>(FlowPanel_IM_cov_cor, Fld::kCurrentCovariance_644, 70);
  AddEditor<uint16_t>(FlowPanel_IM_cov_flux, Fld::kFluxCovariance, 70);
  AddEditor<uint16_t>(FlowPanel_IM_cov_vel, Fld::kSpeedCovariance_648, 70);
  AddEditor<uint16_t>(FlowPanel_IM_noise, Fld::kCurrentNoise_650, 70);

  // The V/Hz chart and the grid editor, bound first to F1.
  Vc2CurveChartSettings cs;
  cs.title = L"V/Hz";
  Chart = NewVc2LightCurveChart(Panel_graph, cs);
  uint16_t* f1 = Field<uint16_t>(Fld::kFreq1_570);
  // F1 must stay below F2, so its maximum is one raw step less: with F2 at 200 (20.0 %) F1 goes up
  // to 199. The calculation is signed, so F2 = 0 gives -1 and not a large number. PlaceVhzEditor
  // sets new limits for the cell it moves to.
  const int f2max = static_cast<int>(ImageU16(Fld::kFreq2_572.offset)) - 1;
  GridEditor = std::make_unique<MemoUpDwx<uint16_t>>(FlowPanel_dat_grid_u16, f1, ViewIndex, f2max, 0, 1, 0,
                                                     kGridRowHeight - 3, &Vc2SendField);
  GridEditor->SetGrid(StringGrid_VHz_dati);
  GridEditor->Memo->PopupMenu = PopupMenuVHz;
  // Set last: until then the grid's drawing handler returns at once, so it cannot place an editor
  // that does not exist yet.
  GridReady = true;

  if (ViewIndex == 0) {
    g_Vc2PageRefresh.MotorePageLoad = &HookPageLoad;
    g_Vc2PageRefresh.MotorIdentEditors = &HookIdentEditors;
  }
}

// ---- small helpers ---------------------------------------------------------------------

MemoUpDwx<uint16_t>* TVC2Frame_motore::E16(TFlowPanel* host) const {
  // Finds the editor by the panel that hosts it. The cast also checks the width, so a panel with a
  // 32-bit editor gives null here, as a panel without an editor does; the caller has to test the
  // result.
  for (const auto& e : Editors())
    if (e->Host() == host)
      if (auto* t = dynamic_cast<PageEditorT<uint16_t>*>(e.get())) return t->Memo();
  return nullptr;
}

MemoUpDwx<uint32_t>* TVC2Frame_motore::E32(TFlowPanel* host) const {
  for (const auto& e : Editors())
    if (e->Host() == host)
      if (auto* t = dynamic_cast<PageEditorT<uint32_t>*>(e.get())) return t->Memo();
  return nullptr;
}

void TVC2Frame_motore::ShowEditors(std::initializer_list<TFlowPanel*> hosts) const {
  // Rewrites the editors from their fields and changes no data. A panel without an editor is
  // passed over. Where a field has several editors, only those on the named panels are redrawn.
  for (TFlowPanel* h : hosts)
    for (const auto& e : Editors())
      if (e->Host() == h) e->ShowValue();
}

uint16_t TVC2Frame_motore::MotorFlag2() const { return ImageU16(Fld::kMotorFlag2.offset); }

// The type used for display and polling, which can differ from the stored one. A stored 4 on model
// 0 gives 0, on model 1 it gives 4. A number above 4 comes back unchanged, and the callers treat
// it as unknown.
uint16_t TVC2Frame_motore::ShownMotorType() const {
  const uint16_t t = ImageU16(Fld::kTypeMotor.offset);
  return (t == 3 || t == 4) && !ModelKnowsInduction(Vc2DriveModel()) ? 0 : t;
}

void TVC2Frame_motore::ReadVhzPoints(uint16_t points[10]) const {
  // Looked at every tick by the curve's check: the view's image is found
  // once for the ten points (they lie well inside it).
  const uint8_t* img = Image();
  // Each point is zeroed first, so a view without an image yields ten zeros and not leftovers from
  // the stack. The order is F1 to F5, then V1 to V5, as in VhzOffset.
  for (int i = 0; i < 10; ++i) {
    points[i] = 0;
    if (img) std::memcpy(&points[i], img + VhzOffset(i), 2);
  }
}

bool TVC2Frame_motore::LiveLinkAnswers() const { return LinkFlagTest(0, LF0_LINK_UP); }

// Replaces one group of bits in the image's flag word and leaves the others. With shift 4, width 2
// and value 2 the mask is 0x30 and a word of 0x00FF becomes 0x00EF. The value is masked too, so
// one that is too large cannot spill into neighbouring bits. Nothing is sent: the caller does that
// after updating the display.
void TVC2Frame_motore::StoreFlagBits(unsigned shift, unsigned width, unsigned value) {
  const uint16_t mask = static_cast<uint16_t>(((1u << width) - 1u) << shift);
  const uint16_t w = static_cast<uint16_t>((MotorFlag2() & ~mask) | ((value << shift) & mask));
  SetImageU16(Fld::kMotorFlag2.offset, w);
}

// ---- show ----------------------------------------------------------------------------------

void TVC2Frame_motore::ShowMotorType() {
  // Types 0 to 2 share a sheet and differ only in the rows LayoutSyncTab shows, so the layout has
  // to be redone even when the sheet stays the same.
  switch (ShownMotorType()) {
    case 0:
    case 1:
    case 2:
      PageControl_mot->ActivePage = TabSheet_MotSincrono;
      LayoutSyncTab();
      break;
    case 3:
      PageControl_mot->ActivePage = TabSheet_MotAsincVF;
      // The points drawn are remembered before drawing; otherwise the next LookAtCurve would see a
      // difference and draw the same curve a second time.
      ReadVhzPoints(CurvePoints);
      DrawVhzCurve();
      break;
    case 4:
      PageControl_mot->ActivePage = TabSheet_MotAsincFoc;
      break;
    default:
      break;  // unknown types leave the tab as it is
  }
}

void TVC2Frame_motore::LayoutSyncTab() {
  // Works from the inside out: first the rows within the two blocks and the blocks' heights, then
  // the blocks themselves, because the outer stacking reads those heights.
  const uint16_t type = ShownMotorType();
  // Rows inside the blocks.
  std::vector<TControl*> common = {FlowPanel_vel_nom_mot_sincr, FlowPanel_corr_nom_mot_sincr,
                                   FlowPanel_corr_picco_mot_sincr, FlowPanel_corr_stallo,
                                   FlowPanel_volt_nom_mot_sincr};
  if (type != 2) common.push_back(Panel_poli_motore_mot_sincr);
  // Type 2 shows five rows of 26 pixels, so the block is 5 * 26 + 2 = 132 high; types 0 and 1 add
  // the pole row and get 158.
  Panel_mot_brushless_comuni->Height =
      Stack({FlowPanel_vel_nom_mot_sincr, FlowPanel_corr_nom_mot_sincr, FlowPanel_corr_picco_mot_sincr,
             FlowPanel_corr_stallo, FlowPanel_volt_nom_mot_sincr, Panel_poli_motore_mot_sincr},
            common, 0) +
      2;
  ComboBox_poli_motore_rotativo->Visible = type == 0;
  Panel_poli_motore_linear->Visible = type == 1;
  std::vector<TControl*> spm = {FlowPanel_resist_fase_mot_sincr, FlowPanel_indutt_sincrona};
  // Type 2 has no magnet flux row, which makes the block 2 * 26 + 2 = 54 high in place of 80.
  if (type != 2) spm.push_back(FlowPanel_flux_magnete);
  Panel_mot_br_spm_rs_lx_flx->Height =
      Stack({FlowPanel_resist_fase_mot_sincr, FlowPanel_indutt_sincrona, FlowPanel_flux_magnete}, spm, 0) + 2;

  // The IPM bit counts for type 0 only. It may still be set in the flag word of another type, and
  // must not bring up the IPM rows there.
  const bool ipm = type == 0 && PageBit(MotorFlag2(), kBitIpm);
  std::vector<TControl*> rows;
  // The selector, the IPM block and the maximum defluxing speed belong to type 0, the pole pitch
  // to type 1 and the filtered motor voltage to type 2. The branches also fix the order of the
  // rows.
  if (type == 0) {
    rows = {Panel_MotBruslessType_Tar, Panel_mot_brushless_comuni,
            ipm ? Panel_mot_br_ipm_rs_lx_flx : Panel_mot_br_spm_rs_lx_flx, Panel_VelMaxdeflux_str,
            FlowPanel_Kt_sincr, FlowPanel_I2t_time_mot_sincr};
  } else if (type == 1) {
    rows = {Panel_mot_brushless_comuni, Panel_mot_br_spm_rs_lx_flx, FlowPanel_Kt_sincr, FlowPanel_I2t_time_mot_sincr,
            FlowPanel_passo_polare};
  } else {
    rows = {Panel_mot_brushless_comuni, Panel_mot_br_spm_rs_lx_flx, FlowPanel_Kt_sincr, FlowPanel_I2t_time_mot_sincr,
            Panel_MotDcVoltflt_str};
  }
  // The first list names all rows of the sheet so that those of the type shown before are hidden.
  // A new row has to be added to it and to the branches above.
  Stack({Panel_MotBruslessType_Tar, Panel_mot_brushless_comuni, Panel_mot_br_spm_rs_lx_flx, Panel_mot_br_ipm_rs_lx_flx,
         Panel_VelMaxdeflux_str, FlowPanel_Kt_sincr, FlowPanel_I2t_time_mot_sincr, FlowPanel_passo_polare,
         Panel_MotDcVoltflt_str},
        rows, 6);
}

void TVC2Frame_motore::ShowGMixRow() {
  // The mixing gain belongs to flux observer 0, voltage/current; with 1, 2 or the unnamed value 3
  // the row is hidden.
  FlowPanel_g_mix->Visible = ((MotorFlag2() >> kShiftFluxObserver) & 3u) == 0;
}

void TVC2Frame_motore::ShowObserverTab() {
  // Feedback type 4 is sensorless. With a sensor the flux observer's settings apply and the
  // sensorless sheets need no update, hence the early return.
  if (ImageU16(Fld::kFeedbackType.offset) != 4) {
    PageControl_IM_Observer->ActivePage = PageControl_IM_ObserverWithSensor;
    ShowGMixRow();
    ShowEditors({FlowPanel_g_mix});
    return;
  }
  PageControl_IM_Observer->ActivePage = PageControl_IM_ObserverSensorless;
  const unsigned kind = (MotorFlag2() >> kShiftSensorless) & 3u;
  ComboBox_ImMotSensorlessType->ItemIndex = kind < 3 ? static_cast<int>(kind) : -1;
  TTabSheet* sheets[3] = {TabSheet_IM_Luenberger, TabSheet_IM_Kalman, TabSheet_IM_MixVoltCor};
  // Value 3 names no observer: no sub-tab is shown.
  PageControl_Sensorless_IM->Visible = kind < 3;
  if (kind < 3) PageControl_Sensorless_IM->ActivePage = sheets[kind];
  if (kind == 0) RefreshLuenbergerEditors();
  if (kind == 1) RefreshKalmanEditors();
  if (kind == 2) RefreshMixVoltEditors();
}

void TVC2Frame_motore::ShowParameterSource() {
  // The set bit means the auto-tuning data are in use. The heading of the column in use is
  // coloured and the other greyed; the values in both columns stay as they are.
  const bool tuning = PageBit(MotorFlag2(), kBitParamSource);
  TPanel* used = tuning ? Panel_man_tar_srt : Panel_plate_str;
  TPanel* other = tuning ? Panel_plate_str : Panel_man_tar_srt;
  used->Font->Color = clBlue;
  used->Color = kSelectedHeading;
  other->Font->Color = clGray;
  other->Color = clBtnFace;
}

void TVC2Frame_motore::ShowMotorFlagWord() {
  // These settings are all bits of one word, so the six flag panels show the same hex value and
  // have to change together, whichever control was used.
  const UnicodeString hex = PageHexWord(MotorFlag2());
  for (TPanel* p : {Panel_flg_ImMotSetParStima, Panel_flg_ImMotSetFluxStima, Panel_flg_ImMotEnableCurvaLm,
                    Panel_flgImMotSensorlessType, Panel_flgMotBruslessType, Panel_flgSlipCompVH})
    p->Caption = hex;
}

void TVC2Frame_motore::ShowFlagControls() {
  // Sets the selectors from the flag word; the two check boxes are set separately through
  // ShowOnOffState. A two-bit field holding 3 gives item -1 and hides the observer sheets, since
  // no text or sheet stands for it.
  const uint16_t w = MotorFlag2();
  ComboBox_ImMotSetParStima->ItemIndex = PageBit(w, kBitParamSource) ? 1 : 0;
  const unsigned flux = (w >> kShiftFluxObserver) & 3u;
  ComboBox_ImMotSetFluxStima->ItemIndex = flux < 3 ? static_cast<int>(flux) : -1;
  const unsigned sless = (w >> kShiftSensorless) & 3u;
  ComboBox_ImMotSensorlessType->ItemIndex = sless < 3 ? static_cast<int>(sless) : -1;
  ComboBox_MotBruslessType->ItemIndex = PageBit(w, kBitIpm) ? 1 : 0;
  TTabSheet* sheets[3] = {TabSheet_IM_Luenberger, TabSheet_IM_Kalman, TabSheet_IM_MixVoltCor};
  PageControl_Sensorless_IM->Visible = sless < 3;
  if (sless < 3) PageControl_Sensorless_IM->ActivePage = sheets[sless];
}

void TVC2Frame_motore::ShowNameplateEstimate(bool force) {
  // Gathers the six nameplate values from the image and derives the left column of the motor
  // parameters from them. The result is for display: neither the image nor the drive's own
  // parameters are touched.
  Vc2MotorNameplate plate;
  plate.speed = ImageU16(Fld::kNominalSpeed.offset);
  plate.current = ImageU16(Fld::kNominalCurrent.offset);
  plate.voltage = ImageU16(Fld::kNominalVoltage.offset);
  plate.resistance = ImageU16(Fld::kPhaseResistor_230.offset);
  plate.frequency = ImageU16(Fld::kNominalFrequency.offset);
  plate.powerFactor = ImageU16(Fld::kNominalPowerFactor.offset);
  // Runs every 10 ms from LookAtEstimateAndGrid, so unchanged inputs end it here. LoadPage forces
  // a pass, because the inputs of a newly loaded page may equal the remembered ones.
  if (!force && plate == EstimateInputs) return;
  EstimateInputs = plate;
  // The raw inputs give Estimate and PolePairs, which stay in the frame; the next step turns them
  // into the units of the column. The captions show those display values, not the raw ones.
  Vc2EstimateInductionMotor(plate, Estimate, PolePairs);
  const Vc2EstimateColumn c = Vc2EstimateColumnOf(plate, Estimate, PolePairs);
  Panel_ImRs->Caption = Fmt(L"0.00", c.resistance);
  Panel_CorLm_dat->Caption = Fmt(L"0.00", c.magnetizingCurrent);
  Panel_ImLm_dat->Caption = Fmt(L"0.0000", c.lm);
  Panel_ImLlt_dat->Caption = Fmt(L"0.000", c.lsigMilli);
  Panel_TauR_dat->Caption = Fmt(L"0.00", c.trMilli);
  // A nominal speed of 0 gives no pole count.
  Panel_poli_mot_dat->Caption = c.poles ? UnicodeString(std::to_wstring(c.poles)) : UnicodeString(kPageNoValue);
}

void TVC2Frame_motore::DrawVhzCurve() {
  // Reads the points afresh and does not touch CurvePoints, so the caller has to store what was
  // drawn there.
  uint16_t p[10];
  ReadVhzPoints(p);
  double samples[kVc2VhzCurveSamples];
  Vc2VhzCurve(p, p + kVc2VhzPoints, samples);
  // The samples are kept even when there is no chart yet, so CurveSamples holds the last
  // calculated curve in either case.
  CurveSamples.assign(samples, samples + kVc2VhzCurveSamples);
  if (!Chart) return;
  Chart->Start(kVc2VhzCurveSpacing);
  for (double s : samples) Chart->Add(s);
  Chart->Redraw();
}

void TVC2Frame_motore::PlaceVhzEditor(int col, int row) {
  // Cells outside the 2 by 5 value area are refused, which also keeps the offset calculation below
  // inside the ten points.
  if (!GridEditor || col < 1 || col > 2 || row < 1 || row > kVc2VhzPoints) return;
  TStringGrid* g = StringGrid_VHz_dati;
  const TRect cell = g->CellRect(col, row);
  const int top = g->GetTop() + cell.Top + 2;
  const int left = g->GetLeft() + cell.Left + 2;
  // The old position is compared before SetBounds overwrites it. A panel that was hidden counts as
  // moved even at the same place, so that its editor is bound and shown afresh.
  const bool moved = !FlowPanel_dat_grid_u16->GetVisible() || top != FlowPanel_dat_grid_u16->GetTop() ||
                     left != FlowPanel_dat_grid_u16->GetLeft();
  const int h = g->RowHeights[row];
  FlowPanel_dat_grid_u16->SetBounds(left, top, cell.Width(), h);
  GridEditor->Memo->Height = h - 3;
  // The memo takes what the up/down button leaves of the cell, but at least 10 pixels, so that a
  // narrow column cannot give it a zero or negative width.
  GridEditor->Memo->Width = std::max(10, cell.Width() - GridEditor->UpDown->GetWidth() - 6);
  GridEditor->UpDown->Height = h - 3;
  FlowPanel_dat_grid_u16->Visible = true;

  uint16_t f[kVc2VhzPoints];
  for (int i = 0; i < kVc2VhzPoints; ++i) f[i] = ImageU16(VhzOffset(i));
  // The limits come from the five frequencies as they are now. An edit of a neighbouring point can
  // therefore change the range of the selected cell although the selection stays.
  const Vc2VhzLimits l = Vc2VhzCellLimits(f, col, row);
  // Column 1 holds the frequencies, column 2 the voltages. Column 2, row 3 gives index 5 + 3 - 1 =
  // 7, which is V3.
  const uint32_t off = VhzOffset((col == 1 ? 0 : kVc2VhzPoints) + row - 1);
  uint16_t* field = Field<uint16_t>(off);
  // This runs at each drawing of the selected cell, so the editor is bound only when the field, a
  // limit or the place has changed. A plain repaint leaves the editor's text alone.
  const bool rebind = GridEditor->Field != field || GridEditor->Minimum != l.minimum || GridEditor->Maximum != l.maximum;
  if (rebind || moved) {
    // Binding sets the range hint afresh, so the address is added once.
    GridEditor->Bind(field, 1, l.maximum, l.minimum);
    GridEditor->ShowValue();
    if (DevBusTypeOfSlot(ViewIndex) == kBusModbus) {
      const std::wstring addr = DevGetKnownBusAddressShortText(field, ViewIndex);
      if (!addr.empty()) GridEditor->Memo->Hint = GridEditor->Memo->Hint() + L"\n" + Tx(kAddress) + L": " + addr;
    }
  }
  // The editor takes the focus from the grid when the user picked a cell;
  // a repaint never pulls it away from another control.
  if (moved && StringGrid_VHz_dati->Focused() && GridEditor->Memo->CanFocus()) GridEditor->Memo->SetFocus();
}

// ---- entry points ------------------------------------------------------------------------

void TVC2Frame_motore::RefreshMotorEditors() {
  ShowEditors({FlowPanel_vel_nom_mot_sincr, FlowPanel_corr_nom_mot_sincr, FlowPanel_corr_picco_mot_sincr,
               FlowPanel_corr_stallo, FlowPanel_volt_nom_mot_sincr, FlowPanel_resist_fase_mot_sincr,
               FlowPanel_indutt_sincrona, FlowPanel_flux_magnete, FlowPanel_Kt_sincr, FlowPanel_I2t_time_mot_sincr,
               FlowPanel_passo_polare, FlowPanel_BrRs, FlowPanel_BrLd, FlowPanel_BrLq, FlowPanel_BrFluxM});
}

void TVC2Frame_motore::RefreshIdentEditors() {
  ShowEditors({FlowPanel_ImRs, FlowPanel_CorLm, FlowPanel_Lm, FlowPanel_Llt, FlowPanel_TauR});
}

// Covers the nameplate, the identified parameters and the observer part, so the FOC sheet needs
// only this one call when it appears.
void TVC2Frame_motore::RefreshSensorEditors() {
  ShowEditors({FlowPanel_vel_nom_mot_asincr_foc, FlowPanel_corr_nom_mot_asincr_foc, FlowPanel_volt_nom_mot_asincr_foc,
               FlowPanel_resist_fase_mot_asincr_foc, FlowPanel_I2t_time_mot_asincr_foc, FlowPanel_fnom_mot_asincr_foc,
               FlowPanel_pf_nom});
  RefreshIdentEditors();
  ShowObserverTab();
}

void TVC2Frame_motore::RefreshVhzEditors() {
  ShowEditors({FlowPanel_vel_nom_mot_asincr_VF, FlowPanel_corr_nom_mot_asincr_VF, FlowPanel_volt_nom_mot_asincr_VF,
               FlowPanel_fnom_mot_asincr_VF, FlowPanel_pf_nom_VF, FlowPanel_I2t_time_mot_asincr_VF,
               FlowPanel_f_jump[0], FlowPanel_f_jump[1], FlowPanel_f_jump[2], FlowPanel_f_jump[3],
               FlowPanel_df_jump[0], FlowPanel_df_jump[1], FlowPanel_df_jump[2], FlowPanel_df_jump[3],
               FlowPanel_vhz_cor_limit_kp, FlowPanel_vhz_cor_limit_ki});
  // The ten curve points are not among the editors listed above; they are drawn as grid cells, so
  // the grid has to be repainted to show new values.
  StringGrid_VHz_dati->Invalidate();
}

void TVC2Frame_motore::RefreshLuenbergerEditors() { ShowEditors({FlowPanel_kp_vel_lbr, FlowPanel_ki_vel_lbr}); }
void TVC2Frame_motore::RefreshKalmanEditors() {
  ShowEditors({FlowPanel_IM_cov_cor, FlowPanel_IM_cov_flux, FlowPanel_IM_cov_vel, FlowPanel_IM_noise});
}
void TVC2Frame_motore::RefreshMixVoltEditors() { ShowEditors({FlowPanel_g_mix_sless}); }

// ---- page pattern ---------------------------------------------------------------------------

void TVC2Frame_motore::LoadPage() {
  // The timers stop first, so that no look at the curve or the estimate runs on a page that is
  // half filled. They are started again, where needed, at the end.
  Timer_chk->Enabled = false;
  Timer_chk_dat->Enabled = false;
  // A stored induction type on a model that knows none shows as type 0; the
  // image keeps it until the user chooses, so loading writes nothing.
  const uint16_t shown = ShownMotorType();
  // The combo has 3 or 5 items depending on the model. A type without an item, such as 7, shows no
  // selection.
  ComboBox_motor_type->ItemIndex = shown < ComboBox_motor_type->Items->Count ? static_cast<int>(shown) : -1;
  PageControl_IM_Observer->ActivePage = ImageU16(Fld::kFeedbackType.offset) == 4 ? PageControl_IM_ObserverSensorless
                                                                                   : PageControl_IM_ObserverWithSensor;
  ShowFlagControls();
  ShowParameterSource();
  ShowMotorType();
  const uint16_t pairs = ImageU16(Fld::kMotorPoles.offset);
  // The field stores pole pairs while the combo lists poles: 4 pairs select item 3, which reads
  // "8". Values outside 1 to 40 have no item and show none.
  ComboBox_poli_motore_rotativo->ItemIndex = pairs >= 1 && pairs <= 40 ? pairs - 1 : -1;
  RefreshMotorEditors();
  RefreshSensorEditors();
  RefreshVhzEditors();
  if (GridEditor) GridEditor->ShowValue();
  ShowMotorFlagWord();
  ShowNameplateEstimate(true);
  ShowOnOffState(CheckBox_ImMotEnableCurvaLm, Panel_ImMotEnableCurvaLm_on_off, PageBit(MotorFlag2(), kBitLmCurve));
  ShowOnOffState(CheckBox_SlipCompVH, Panel_SlipCompVH_on_off, PageBit(MotorFlag2(), kBitSlipComp));
  // The offline copy has no live values, so both panels show the no-value text, and the brushless
  // tuning button is hidden.
  if (ViewIndex != 0) {
    Panel_VelMaxdeflux_dat->Caption = kPageNoValue;
    Panel_MotDcVoltflt_dat->Caption = kPageNoValue;
    BitBtn_mot_brushless_tar->Visible = false;
  } else {
    // Resolved under the bus in force before the values are drawn: the
    // lists may still hold the resolution of the bus the page last showed.
    ResolveLists();
    // A live field keeps its shown value in the first two bytes and its read-back value in the
    // next two, which is why the copies below go from `speed` to `speed + 2`.
    uint8_t* speed = _VC2.Live.Bytes + Fld::kMaxDefluxingSpeed.offset;
    uint8_t* volt = _VC2.Live.Bytes + Fld::kFilteredMotorVoltage.offset;
    uint16_t s;
    int16_t u;
    {
      // The read-back slots follow the shown values, so that only a later
      // reply counts as a change.
      std::lock_guard<std::mutex> lk(_VC2.ImageLock);
      std::memcpy(&s, speed, 2);
      std::memcpy(&u, volt, 2);
      std::memcpy(speed + 2, speed, 2);
      std::memcpy(volt + 2, volt, 2);
    }
    // 18 and 19 are the places of these two fields in g_sync. A field left out of the polling is
    // shown as such and not with the value in memory.
    PageShowValueOrNoKey(Panel_VelMaxdeflux_dat, g_sync.LeftOut(18), std::to_wstring(s));
    PageShowValueOrNoKey(Panel_MotDcVoltflt_dat, g_sync.LeftOut(19), Fmt(L"0.0", u / 10.0));
    BitBtn_mot_brushless_tar->Visible = true;
  }
  // View 0's looks ride on the page's own tick (TimerPage); the offline
  // copy's page has no tick of its own.
  Timer_chk->Enabled = ViewIndex != 0;
  Timer_chk_dat->Enabled = ViewIndex != 0;
}

void TVC2Frame_motore::TextsPage() {
  const uint8_t view = ViewIndex;
  ShowParamLabel(Field<uint16_t>(Fld::kTypeMotor), Panel_motor_type, view);
  GroupBox_dati_motore->Caption = Tx(kGrpMotorData);
  GroupBox_salti_frequenza->Caption = Tx(kGrpJumps);
  GroupBox_voltage_freq->Caption = Tx(kGrpVoltFreq);
  GroupBox_nameplate_par->Caption = Tx(kGrpNameplate);
  GroupBox_motor_par->Caption = Tx(kGrpMotorPar);
  GroupBox_targa_VF->Caption = Tx(kGrpNameplate);
  // The feedback type in the brackets is read when the texts are built, so this caption changes
  // only when TextsPage runs again.
  GroupBox_impostazioni->Caption = UnicodeString(Tx(kGrpSettings)) + L" [" +
                                   Vc2MotoreFeedbackName(Vc2DriveModel(), ImageU16(Fld::kFeedbackType.offset)) + L"]";

  // The items are the pole numbers 2 to 80, the index being the pairs less one. Clearing the list
  // drops the selection, so it is set again from the image; the same is done for the motor type
  // below.
  ComboBox_poli_motore_rotativo->Items->Clear();
  for (int i = 1; i <= 40; ++i) ComboBox_poli_motore_rotativo->Items->Add(std::to_wstring(2 * i));
  const uint16_t pairs = ImageU16(Fld::kMotorPoles.offset);
  ComboBox_poli_motore_rotativo->ItemIndex = pairs >= 1 && pairs <= 40 ? pairs - 1 : -1;

  ComboBox_motor_type->Items->Clear();
  // Models without induction motors get only the first three types, so a user there cannot store 3
  // or 4.
  const int types = ModelKnowsInduction(Vc2DriveModel()) ? 5 : 3;
  for (int i = 0; i < types; ++i) ComboBox_motor_type->Items->Add(Tx(kMotorTypeNames[i]));
  const uint16_t shown = ShownMotorType();
  ComboBox_motor_type->ItemIndex = shown < types ? static_cast<int>(shown) : -1;

  ShowParamLabel(_VC2.Live.Bytes + Fld::kMaxDefluxingSpeed.offset, Panel_VelMaxdeflux_str, view);
  ShowParamLabel(_VC2.Live.Bytes + Fld::kFilteredMotorVoltage.offset, Panel_MotDcVoltflt_str, view);
  ShowParamLabel(Field<uint16_t>(Fld::kMotorPoles), Panel_poli_motore_mot_sincr, view);
  Popup_Allinea_VHz->Caption = Tx(kAlign);

  auto fill = [](TComboBox* c, const LangText4* items, int n) {
    c->Items->Clear();
    for (int i = 0; i < n; ++i) c->Items->Add(Tx(items[i]));
  };
  fill(ComboBox_ImMotSetParStima, kParSource, 2);
  fill(ComboBox_ImMotSetFluxStima, kFluxObserver, 3);
  fill(ComboBox_ImMotSensorlessType, kSensorless, 3);
  fill(ComboBox_MotBruslessType, kBrushless, 2);
  // The four lists were just cleared and refilled, so their selections have to be taken from the
  // flag word again.
  ShowFlagControls();
  const void* flag2 = Field<uint16_t>(Fld::kMotorFlag2);
  ShowParamCaption(flag2, Panel_ImMotSetParStima, Tx(kCapParSource), nullptr, view);
  ShowParamCaption(flag2, Panel_ImMotSetFluxStima, Tx(kCapObserver), nullptr, view);
  ShowParamCaption(flag2, Panel_ImMotSensorlessType, Tx(kCapObserver), nullptr, view);
  ShowParamCaption(flag2, Panel_MotBruslessType, Tx(kCapBrushless), nullptr, view);

  Panel_man_tar_srt->Caption = Tx(kParSource[1]);
  for (TBitBtn* b : {BitBtn_mot_im_tar, BitBtn_mot_brushless_tar}) {
    b->Caption = Tx(kTuning);
    b->Hint = Tx(kTuningHint);
    b->ShowHint = true;
  }
  ShowParamCaption(flag2, CheckBox_ImMotEnableCurvaLm, Tx(kLmCurve), nullptr, view);
  ShowParamCaption(flag2, CheckBox_SlipCompVH, Tx(kSlipComp), nullptr, view);
  Panel_poli_mot_str->Caption = Tx(kMotorPoles);
  StringGrid_VHz_dati->Invalidate();
}

void TVC2Frame_motore::StatePage(uint16_t rights) {
  ApplyEditRightsPair(Field<uint16_t>(Fld::kTypeMotor), ComboBox_motor_type, Panel_motor_type, rights);
  ApplyEditRightsPair(Field<uint16_t>(Fld::kMotorPoles), ComboBox_poli_motore_rotativo, Panel_poli_motore_mot_sincr,
                      rights);
  // The controls bound to the flag word are given the same field address, so they follow the edit
  // rights of one parameter.
  const void* flag2 = Field<uint16_t>(Fld::kMotorFlag2);
  ApplyEditRightsPair(flag2, ComboBox_ImMotSetParStima, Panel_ImMotSetParStima, rights);
  ApplyEditRightsPair(flag2, ComboBox_ImMotSetFluxStima, Panel_ImMotSetFluxStima, rights);
  ApplyEditRightsPair(flag2, ComboBox_ImMotSensorlessType, Panel_ImMotSensorlessType, rights);
  ApplyEditRightsPair(flag2, ComboBox_MotBruslessType, Panel_MotBruslessType, rights);
  if (GridEditor) GridEditor->ApplyEditRights(rights);
  StringGrid_VHz_dati->Invalidate();
  ApplyEditRightsEdit(flag2, CheckBox_ImMotEnableCurvaLm, rights);
  ApplyEditRightsEdit(flag2, CheckBox_SlipCompVH, rights);
  ApplyEditRightsEdit(flag2, BitBtn_mot_brushless_tar, rights);
}

PageWatchList* TVC2Frame_motore::PolledList() {
  // Goes by the shown type, not the stored one, so a model that falls back to type 0 polls the
  // list of the sheet it really shows. An unknown type polls nothing.
  const uint16_t t = ShownMotorType();
  if (t <= 2) return &g_sync;
  if (t == 3) return &g_vhz;
  if (t == 4) return &g_foc;
  return nullptr;
}

void TVC2Frame_motore::ResolveLists() {
  g_sync.Resolve();
  g_foc.Resolve();
  g_vhz.Resolve();
}

void TVC2Frame_motore::PageRefresh(const PageRefreshGate& gate) {
  if (gate.params) {
    // Only the polled list brings fresh values: a field outside it keeps
    // what the page or the user put there.
    // The list's places looked up once a tick: each editor and field below
    // asks whether it is among them.
    PageWatchList* list = PolledList();
    // The buffer is a member that is cleared and refilled, so it keeps its memory from tick to
    // tick. Without a list it stays empty and nothing below is taken from the drive.
    polledPlaces_.clear();
    if (list)
      for (uint16_t i = 0; i < list->ResolvedCount(); ++i) polledPlaces_.push_back({list->Shown(i), list->LeftOut(i)});
    // Fields are recognised by address. One that is in the list but left out of the polling counts
    // as not polled, so its old read-back value cannot overwrite the image.
    auto polled = [this](const void* field) {
      for (const PolledPlace& p : polledPlaces_)
        if (p.shown == field) return !p.leftOut;
      return false;
    };
    // Gives a value only when the field is polled and a read-back value exists. On false `v` must
    // not be used, hence the order of the tests below.
    auto fresh16 = [&](uint32_t off, uint16_t& v) { return polled(Image() + off) && ReadBackU16(off, v); };

    uint16_t v;
    if (fresh16(Fld::kMotorFlag2.offset, v)) {
      struct Part {
        unsigned shift, width;
      };
      // The word is taken over part by part. Bits that belong to none of these parts keep the
      // image's value, and only the parts that really changed rearrange the page.
      for (const Part& p : {Part{kBitIpm, 1}, Part{kBitParamSource, 1}, Part{kBitLmCurve, 1},
                            Part{kShiftFluxObserver, 2}, Part{kBitSlipComp, 1}, Part{kShiftSensorless, 2}}) {
        const unsigned mask = ((1u << p.width) - 1u) << p.shift;
        if ((MotorFlag2() & mask) == (v & mask)) continue;
        StoreFlagBits(p.shift, p.width, (v & mask) >> p.shift);
        ShowFlagControls();
        ShowMotorFlagWord();
        // The IPM bit changes which rows are shown, so the whole sheet is laid out again; the
        // other bits need only their own control updated.
        if (p.shift == kBitIpm) ShowMotorType();
        if (p.shift == kBitParamSource) ShowParameterSource();
        if (p.shift == kBitLmCurve)
          ShowOnOffState(CheckBox_ImMotEnableCurvaLm, Panel_ImMotEnableCurvaLm_on_off, PageBit(v, kBitLmCurve));
        if (p.shift == kBitSlipComp)
          ShowOnOffState(CheckBox_SlipCompVH, Panel_SlipCompVH_on_off, PageBit(v, kBitSlipComp));
        if (p.shift == kShiftFluxObserver) ShowGMixRow();
      }
    }
    if (fresh16(Fld::kTypeMotor.offset, v) && v != ImageU16(Fld::kTypeMotor.offset)) {
      // The raw type is stored, even one this model does not offer; the mapping is applied for the
      // display alone. `list` was chosen for the old type, so the new sheet's fields are polled
      // from a later tick on.
      SetImageU16(Fld::kTypeMotor.offset, v);
      const uint16_t shown = ShownMotorType();
      ComboBox_motor_type->ItemIndex = shown < ComboBox_motor_type->Items->Count ? static_cast<int>(shown) : -1;
      ShowMotorType();
    }
    if (fresh16(Fld::kMotorPoles.offset, v) && v != ImageU16(Fld::kMotorPoles.offset)) {
      SetImageU16(Fld::kMotorPoles.offset, v);
      ComboBox_poli_motore_rotativo->ItemIndex = v >= 1 && v <= 40 ? v - 1 : -1;
    }
    // Numeric editors: a field with several editors is copied once and shown
    // by all of them.
    std::vector<const void*> changed;
    // Copying and showing are separate passes. Once the first editor of a shared field has copied
    // the value, the next one finds no difference, so without `changed` it would go on showing the
    // old number.
    for (const auto& e : Editors()) {
      const void* field = e->FieldAddress();
      const void* rb = ReadBack(field);
      if (!rb || !polled(field)) continue;
      if (std::memcmp(field, rb, e->FieldSize()) != 0) {
        std::memcpy(const_cast<void*>(field), rb, e->FieldSize());
        changed.push_back(field);
      }
    }
    for (const auto& e : Editors())
      if (std::find(changed.begin(), changed.end(), e->FieldAddress()) != changed.end()) e->ShowValue();
    // The ten V/Hz points move together.
    bool points = false;
    // The first pass only looks for a difference, the second stores the points. That way the grid
    // and its editor are redrawn once even when several points change. The curve follows at the
    // next look, which compares the points with CurvePoints.
    for (int i = 0; i < 10; ++i)
      points = (fresh16(VhzOffset(i), v) && v != ImageU16(VhzOffset(i))) || points;
    if (points) {
      for (int i = 0; i < 10; ++i)
        if (fresh16(VhzOffset(i), v)) SetImageU16(VhzOffset(i), v);
      StringGrid_VHz_dati->Invalidate();
      if (GridEditor) GridEditor->ShowValue();
    }
  }
  ShowLiveValues(gate);
}

void TVC2Frame_motore::ShowLiveValues(const PageRefreshGate& gate) {
  if (!gate.linkNormal) {
    // The caption is compared first, so it is not set again at each tick while the link is down.
    if (Panel_VelMaxdeflux_dat->Caption() != kPageNoValue) Panel_VelMaxdeflux_dat->Caption = kPageNoValue;
    return;
  }
  uint8_t* speed = _VC2.Live.Bytes + Fld::kMaxDefluxingSpeed.offset;
  if (g_sync.LeftOut(18)) {
    // A value the drive is not asked for has nothing to show.
    if (!PageShowsNoKey(Panel_VelMaxdeflux_dat)) PageShowNoKey(Panel_VelMaxdeflux_dat);
  } else if (const void* rb = ReadBack(speed)) {
    // When the link returns, the speed may equal the last one. The caption still holds the
    // no-value text then, so that is tested as well and the number comes back.
    if (std::memcmp(speed, rb, 2) != 0 || Panel_VelMaxdeflux_dat->Caption() == kPageNoValue) {
      std::memcpy(speed, rb, 2);
      uint16_t s;
      std::memcpy(&s, speed, 2);
      PageShowValueOrNoKey(Panel_VelMaxdeflux_dat, false, std::to_wstring(s));
    }
  }
  uint8_t* volt = _VC2.Live.Bytes + Fld::kFilteredMotorVoltage.offset;
  if (g_sync.LeftOut(19)) {
    if (!PageShowsNoKey(Panel_MotDcVoltflt_dat)) PageShowNoKey(Panel_MotDcVoltflt_dat);
  } else if (const void* rb = ReadBack(volt)) {
    if (std::memcmp(volt, rb, 2) != 0) {
      std::memcpy(volt, rb, 2);
      // The voltage is signed and in tenths: a raw -125 is shown as -12.5.
      int16_t u;
      std::memcpy(&u, volt, 2);
      PageShowValueOrNoKey(Panel_MotDcVoltflt_dat, false, Fmt(L"0.0", u / 10.0));
    }
  }
}

// ---- handlers ----------------------------------------------------------------------------

void TVC2Frame_motore::ComboBox_motor_typeChange(TObject*) {
  // The guard at the head of each change handler keeps the page from writing or sending values
  // while it is not ready for user input.
  if (!Ready()) return;
  const int index = ComboBox_motor_type->ItemIndex;
  if (index < 0) return;
  // The image is written first: ShowMotorType reads the type from it, and SendIfLive gets only the
  // offset, not the value.
  SetImageU16(Fld::kTypeMotor.offset, static_cast<uint16_t>(index));
  ShowMotorType();
  vc2frame::MonitorUnitsChanged();
  if (ViewIndex == 0) {
    vc2frame::DataButtonsFollowRights();
    SendIfLive(Fld::kTypeMotor.offset);
  }
}

void TVC2Frame_motore::ComboBox_poli_motore_rotativoChange(TObject*) {
  if (!Ready()) return;
  const int index = ComboBox_poli_motore_rotativo->ItemIndex;
  if (index < 0) return;
  // Item 3, which reads "8", stores 4: the field holds pole pairs.
  SetImageU16(Fld::kMotorPoles.offset, static_cast<uint16_t>(index + 1));
  SendIfLive(Fld::kMotorPoles.offset);
}

void TVC2Frame_motore::ComboBox_ImMotSetParStimaChange(TObject*) {
  if (!Ready() || ComboBox_ImMotSetParStima->ItemIndex < 0) return;
  StoreFlagBits(kBitParamSource, 1, static_cast<unsigned>(ComboBox_ImMotSetParStima->ItemIndex));
  ShowMotorFlagWord();
  // The order is the same in the flag handlers: store the bits, refresh the hex words, refresh
  // what depends on this setting, then send the whole flag word.
  ShowParameterSource();
  SendIfLive(Fld::kMotorFlag2.offset);
}

void TVC2Frame_motore::ComboBox_ImMotSetFluxStimaChange(TObject*) {
  if (!Ready() || ComboBox_ImMotSetFluxStima->ItemIndex < 0) return;
  StoreFlagBits(kShiftFluxObserver, 2, static_cast<unsigned>(ComboBox_ImMotSetFluxStima->ItemIndex));
  ShowMotorFlagWord();
  ShowGMixRow();
  SendIfLive(Fld::kMotorFlag2.offset);
}

void TVC2Frame_motore::ComboBox_ImMotSensorlessTypeChange(TObject*) {
  if (!Ready()) return;
  const int index = ComboBox_ImMotSensorlessType->ItemIndex;
  if (index < 0 || index > 2) return;
  StoreFlagBits(kShiftSensorless, 2, static_cast<unsigned>(index));
  TTabSheet* sheets[3] = {TabSheet_IM_Luenberger, TabSheet_IM_Kalman, TabSheet_IM_MixVoltCor};
  // The sheets may have been hidden because the field held 3. A valid choice brings them back.
  PageControl_Sensorless_IM->Visible = true;
  PageControl_Sensorless_IM->ActivePage = sheets[index];
  ShowMotorFlagWord();
  SendIfLive(Fld::kMotorFlag2.offset);
}

void TVC2Frame_motore::ComboBox_MotBruslessTypeChange(TObject*) {
  if (!Ready() || ComboBox_MotBruslessType->ItemIndex < 0) return;
  StoreFlagBits(kBitIpm, 1, static_cast<unsigned>(ComboBox_MotBruslessType->ItemIndex));
  ShowMotorFlagWord();
  // Switches between the SPM and IPM rows, which LayoutSyncTab chooses from the bit just stored.
  ShowMotorType();
  SendIfLive(Fld::kMotorFlag2.offset);
}

void TVC2Frame_motore::CheckBox_ImMotEnableCurvaLmClick(TObject*) {
  // A box the user may not edit is ignored, so that a click arriving for it cannot change the flag
  // word.
  if (!Ready() || !CheckBox_ImMotEnableCurvaLm->GetEnabled()) return;
  StoreFlagBits(kBitLmCurve, 1, ReadOnOffState(CheckBox_ImMotEnableCurvaLm, Panel_ImMotEnableCurvaLm_on_off) ? 1 : 0);
  ShowMotorFlagWord();
  SendIfLive(Fld::kMotorFlag2.offset);
}

void TVC2Frame_motore::CheckBox_SlipCompVHClick(TObject*) {
  if (!Ready() || !CheckBox_SlipCompVH->GetEnabled()) return;
  StoreFlagBits(kBitSlipComp, 1, ReadOnOffState(CheckBox_SlipCompVH, Panel_SlipCompVH_on_off) ? 1 : 0);
  ShowMotorFlagWord();
  SendIfLive(Fld::kMotorFlag2.offset);
}

void TVC2Frame_motore::AskAndOpenIdentification(bool induction) {
  UnicodeString text;
  if (induction) {
    text = Tx(kAskPlateData);
  } else {
    text = UnicodeString(L" - ") + Tx(kAskCurrentPoles) + L"!\n - " + Tx(kAskFreeRotation);
  }
  // The offline view opens the window directly: there it shows the values
  // stored in the file and runs nothing, so it asks nothing and needs no link.
  if (ViewIndex == 0) {
    // The answer comes first and the link is tested after it, so a link lost while the question
    // was open still stops the window from opening.
    if (Application->MessageBox(text, Tx(kAttention), MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK) return;
    if (!LiveLinkAnswers()) return;
  }
  Vc2OpenCommissioning(induction ? g_Vc2Commissioning.InductionMotorIdent : g_Vc2Commissioning.IpmMotorIdent,
                       ViewIndex);
}

void TVC2Frame_motore::BitBtn_mot_im_tarClick(TObject*) { AskAndOpenIdentification(true); }
void TVC2Frame_motore::BitBtn_mot_brushless_tarClick(TObject*) { AskAndOpenIdentification(false); }

void TVC2Frame_motore::StringGrid_VHz_datiDrawCell(TObject*, int col, int row, const TRect& rect, TGridDrawState) {
  if (!GridReady) return;
  TStringGrid* g = StringGrid_VHz_dati;
  TCanvas* c = g->Canvas;
  // View 1 can be edited without a drive. Elsewhere a missing link greys the numbers and hides the
  // editor, so nothing can be typed into the grid.
  const bool usable = ViewIndex == 1 || LiveLinkAnswers();
  // The editor is placed while its cell is drawn, so it follows a changed selection, column width
  // or limit without a separate call.
  if (col == g->Col && row == g->Row) {
    if (usable)
      PlaceVhzEditor(col, row);
    else
      FlowPanel_dat_grid_u16->Visible = false;
  }
  // The number is painted even under the editor, so it is there as soon as the editor moves away.
  // Raw values are tenths of a percent: 505 reads 50.5.
  if (row >= 1 && col >= 1 && row <= kVc2VhzPoints && col <= 2) {
    c->Brush->Color = clWindow;
    c->Brush->Style = bsSolid;
    c->FillRect(rect);
    const uint16_t raw = ImageU16(VhzOffset((col == 1 ? 0 : kVc2VhzPoints) + row - 1));
    c->Font->Name = L"Arial";
    c->Font->Size = 10;
    c->Font->Style = TFontStyles();
    c->Font->Color = usable ? clBlack : clGray;
    DrawTextInRect(c, TRect(rect.Left, rect.Top, rect.Right - 4, rect.Bottom), TEXT_ALIGN_RIGHT,
                   Fmt(L"0.0", raw / 10.0));
  } else if (row == 0) {
    c->Font->Name = L"Arial";
    c->Font->Size = 10;
    c->Font->Style = TFontStyles() << fsBold;
    c->Font->Color = clBlue;
    UnicodeString head = L"N°";
    if (col == 1) head = UnicodeString(Tx(kFreqHead)) + L"[%]";
    if (col == 2) head = L"Volt.[%]";
    DrawTextInRect(c, rect, TEXT_ALIGN_CENTER, head);
  } else if (col == 0 && row <= kVc2VhzPoints) {
    // Draws the row number in a circle as high as the row less 3 pixels. In a cell of 100 by 24
    // the diameter is 21 and the circle starts (100 - 21) / 2 = 39 pixels from the left.
    const int d = rect.Height() - 3;
    const int left = rect.Left + (rect.Width() - d) / 2;
    c->Pen->Color = clBlack;
    c->Pen->Width = 1;
    c->Pen->Style = psSolid;
    c->Brush->Style = bsClear;
    c->Ellipse(left, rect.Top + 1, left + d, rect.Bottom - 2);
    c->Font->Name = L"Arial";
    c->Font->Size = 10;
    c->Font->Style = TFontStyles() << fsBold;
    c->Font->Color = clNavy;
    DrawTextInRect(c, TRect(left, rect.Top + 1, left + d, rect.Bottom - 2), TEXT_ALIGN_CENTER,
                   std::to_wstring(row));
    // The canvas is shared by all cells, so the clear brush is put back to solid here and the font
    // colour to black below.
    c->Brush->Style = bsSolid;
  }
  c->Font->Color = clBlack;
}

void TVC2Frame_motore::StringGrid_VHz_datiSelectCell(TObject*, int, int, bool&) {
  // The editor moves with the cell: the grid under its old place is redrawn
  // at the look's own pace (the page's tick in view 0).
  TimerMayWait(ViewIndex == 0 ? Timer_com : Timer_chk_dat, false);
  // At this moment the editor is still bound to the cell being left, so this shows that field's
  // stored value again. It is bound to the new cell when that one is drawn.
  if (GridReady && GridEditor && FlowPanel_dat_grid_u16->GetVisible()) GridEditor->ShowValue();
}

void TVC2Frame_motore::Popup_Allinea_VHzClick(TObject*) {
  // The menu acts on the grid's selected row, 1 to 5, which is the point the editor lies over.
  const int r = StringGrid_VHz_dati->Row;
  uint16_t p[10];
  ReadVhzPoints(p);
  Vc2VhzAlign(p, p + kVc2VhzPoints, r);
  // Only the voltages are written back; the frequencies were given to the calculation as input.
  // All five are stored before the first is sent, so the grid and the editor are redrawn from the
  // complete new curve.
  for (int i = 0; i < kVc2VhzPoints; ++i) SetImageU16(VhzOffset(kVc2VhzPoints + i), p[kVc2VhzPoints + i]);
  if (GridEditor) GridEditor->ShowValue();
  StringGrid_VHz_dati->Invalidate();
  for (int i = 0; i < kVc2VhzPoints; ++i) SendIfLive(VhzOffset(kVc2VhzPoints + i));
}

void TVC2Frame_motore::LookAtCurve() {
  // Not switched off meanwhile: drawing opens no window, and a running
  // handler's timer does not fire again anyway.
  uint16_t p[10];
  ReadVhzPoints(p);
  // Compares the image with the points last drawn, so it does not matter whether a change came
  // from the drive, the editor or the align command.
  if (std::memcmp(p, CurvePoints, sizeof p) != 0) {
    std::memcpy(CurvePoints, p, sizeof p);
    DrawVhzCurve();
  }
}

void TVC2Frame_motore::LookAtEstimateAndGrid() {
  ShowNameplateEstimate(false);
  const int top = FlowPanel_dat_grid_u16->GetTop();
  const int left = FlowPanel_dat_grid_u16->GetLeft();
  // The panel's last place is remembered so that a move is noticed once. The repaint then restores
  // the cell it covered before.
  if (top != GridPanelTop || left != GridPanelLeft) {
    GridPanelTop = top;
    GridPanelLeft = left;
    StringGrid_VHz_dati->Invalidate();
  }
}

// Does for view 0 what the two timers do for the offline view. LoadPage switches those timers off
// for view 0, so the work is not done twice.
void TVC2Frame_motore::TimerPage() {
  // The connected drive's page ticks anyway: the looks ride on its tick
  // (the same 10 ms, waiting as it waits) instead of two timers of their own.
  LookAtCurve();
  LookAtEstimateAndGrid();
}

void TVC2Frame_motore::Timer_chkTimer(TObject*) {
  LookAtCurve();
  // The points change in other ticks' reads and in the user's edits: the
  // next look may wait for the thread's next wake-up (one interval at most).
  TimerMayWait(Timer_chk, true);
}

void TVC2Frame_motore::Timer_chk_datTimer(TObject*) {
  LookAtEstimateAndGrid();
  // As the curve's look: its inputs move in other ticks and the user's hand.
  TimerMayWait(Timer_chk_dat, true);
}

namespace Vc2frm_motore {
// These give code outside access to the lists themselves, not copies, so resolving or changing a
// list through them affects this page.
PageWatchList& ListSync() { return g_sync; }
PageWatchList& ListVhz() { return g_vhz; }
PageWatchList& ListFoc() { return g_foc; }
}  // namespace Vc2frm_motore

PAGE_UNIT_CALLBACKS(Vc2frm_motore, g_unit)
