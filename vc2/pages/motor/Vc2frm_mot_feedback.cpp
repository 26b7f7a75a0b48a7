/*
 * Runs the motor feedback page: common settings above a set of sheets, one of which fits the
 * chosen sensor. The constructor builds the sheets once; afterwards controls are shown, hidden,
 * moved or refilled. ShowFeedbackType picks and fills the sheet from the image and ends by fitting
 * the heights. An edit is stored in the image, redrawn and sent, while PageRefresh goes the other
 * way and takes read-back values that differ. Live values exist as a shown and a received copy,
 * and a display is redrawn when the two differ.
 */
#include "vc2/pages/motor/Vc2frm_mot_feedback.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <vector>

#include "core/DevCaption.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/forms/HallDial.h"
#include "core/forms/ParamDisplay.h"
#include "core/forms/Utxgraph.h"
#include "core/forms/WindowParts.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "pages/FieldPanelRows.h"
#include "pages/MotFeedbackTexts.h"
#include "pages/PageBlocks.h"
#include "platform/ui/TimerWait.h"
#include "vc2/main/Vc2Commissioning.h"
#include "vc2/main/logic/Vc2Logic.h"
#include "vc2/main/logic/Vc2MotFeedbackRules.h"

#include "core/texts/ToolWindowTexts.h"
#include "pages/Cia402Texts.h"
#include "pages/MotorTexts.h"

namespace F_ = Vc2Fields;

namespace {

using Frame = TVC2Frame_mot_feedback;

// ---- texts ---------------------------------------------------------------------------

const LangText4 kTitle = {{L"Feedback", L"Feedback", L"Feedback", L"反馈"}};
const LangText4 kSelection = {{L"Selezione feedback", L"Selection feedback", L"Sélection feedback", L"反馈选择"}};
const LangText4 kMotorPulses = {
    {L"Inpulsi feedback  motore", L"Motor feedback pulses", L"Impulsions retour moteur", L"电机反馈脉冲"}};
const LangText4 kPhaseSearch = {{L"Modo ricerca fase", L"Mode phase search", L"Mode recherche de phase", L"相位搜索模式"}};
const LangText4 kPhasingMode = {
    {L"Modo encoder fasatura", L"Mode encoder phasing", L"Mode phasage codeur", L"编码器定相模式"}};
const LangText4 kEndPhasing = {
    {L"Posizione fine fasatura", L"End phasing position", L"Position fin de phasage", L"定相结束位置"}};
const LangText4 kCheckAngle = {
    {L"Verifica angolo elettrico", L"Check electrical angle", L"Vérifier l'angle électrique", L"检查电角度"}};
const LangText4 kResetEncoder = {{L"Azzera encoder", L"Reset encoder", L"Remise à zéro codeur", L"编码器复位"}};
const LangText4 kCogAcq = {
    {L"Acquisizione cogging motore", L"Acquisition motor cogging", L"Acquisition du cogging moteur", L"电机齿槽采集"}};
const LangText4 kSinCosCal = {
    {L"Taratura Encoder Sin-Cos", L"Calibration Encoder Sin-Cos", L"Étalonnage codeur Sin-Cos", L"Sin-Cos 编码器校准"}};
const LangText4 kSinCosData = {{L"Dati compensazione canali Sin-Cos", L"Sin-Cos channel compensation data",
                                L"Données de compensation des canaux Sin-Cos", L"Sin-Cos 通道补偿数据"}};
const LangText4 kSinOff = {
    {L"Offset canale Sin (ADC)", L"Sin channel offset (ADC)", L"Offset canal Sin (ADC)", L"Sin 通道偏移 (ADC)"}};
const LangText4 kCosOff = {
    {L"Offset canale Cos (ADC)", L"Cos channel offset (ADC)", L"Offset canal Cos (ADC)", L"Cos 通道偏移 (ADC)"}};
const LangText4 kSinGain = {{L"Guadagno canale Sin", L"Sin channel gain", L"Gain canal Sin", L"Sin 通道增益"}};
const LangText4 kCosGain = {{L"Guadagno canale Cos", L"Cos channel gain", L"Gain canal Cos", L"Cos 通道增益"}};
const LangText4 kResetAutophasing = {{L"Reset encoder autofasatura", L"Reset encoder autophasing",
                                      L"Réinitialiser l'autophasage codeur", L"复位编码器自动定相"}};
// A linear motor's captions.
const MotFbPitchTexts kPitch = {
    {{L"Risoluzione/passo polare", L"Resolution/magnet pitch", L"Résolution/pas polaire", L"分辨率/磁极距"}},
    {{L"Impulsi/passo polare", L"Pulses/magnet pitch", L"Impulsions/pas polaire", L"脉冲/磁极距"}},
    {{L"Bit singolo passo polare", L"Bit single magnet pitch", L"Bits pas polaire simple", L"单磁极距位数"}},
    {{L"Bit multi passo polare", L"Bit multi magnet pitch", L"Bits multi pas polaire", L"多磁极距位数"}}};
const LangText4 kThermistor = {
    {L"Sonda termica motore", L"Thermistance moteur", L"Thermistance moteur", L"电机热敏电阻"}};
const LangText4 kAppOffset = {{L"Offset applicazione", L"Application Offset", L"Offset application", L"应用偏移量"}};
const LangText4 kResolverPoles = {{L"Poli resolver", L"Resolver poles", L"Pôles résolveur", L"旋变极数"}};
const LangText4 kResolverPrecision = {
    {L"Risoluzione resolver", L"Resolver precision", L"Précision résolveur", L"旋变精度"}};
const LangText4 kEncoderPrecision = {{L"Risoluzione encoder", L"Encoder precision", L"Précision codeur", L"编码器精度"}};
const LangText4 kTransformation = {
    {L"Rapporto trasformazione", L"Transformation ratio", L"Rapport de transformation", L"变比"}};
const LangText4 kResolverSettings = {
    {L"Impostazioni resolver", L"Resolver settings", L"Réglages résolveur", L"旋变设置"}};
const LangText4 kEncoderState = {{L"Stato encoder", L"Encoder state", L"État codeur", L"编码器状态"}};
const LangText4 kFixedOffset = {
    {L"Offset fisso sul multigiro", L"Fixed Offset on multiturn", L"Offset fixe sur le multitour", L"多圈固定偏移"}};
const LangText4 kSerialFreq = {
    {L"Frequenza seriale encoder", L"Serial frequency encoder", L"Fréquence série codeur", L"编码器串行频率"}};
const LangText4 kObserverType = {{L"Tipo observer", L"Observer type", L"Type d'observateur", L"观测器类型"}};
const LangText4 kVoltCur = {{L"Tensione/Corrente", L"Voltage/current", L"Tension/courant", L"电压/电流"}};
const LangText4 kIntFloat = {
    {L"Dato Intero/float", L"Integer/float -  data", L"Donnée entier/flottant", L"整数/浮点数据"}};
const LangText4 kBissProto = {{L"Protocollo BiSS", L"BiSS protocol", L"Protocole BiSS", L"BiSS 协议"}};
const LangText4 kData = cia402text::kData;
const LangText4 kAlign = {{L"Allinea", L"Align", L"Aligner", L"对齐"}};
const LangText4 kReset = {{L"Reset", L"Reset", L"Reset", L"Reset"}};
// Starts with a space because ApplyEditorCaptions appends it directly to the parameter's name.
const LangText4 kKHz = {{L" [KHz]", L" [KHz]", L" [KHz]", L" [KHz]"}};

// Combo items.
const LangText4 kEncInputItems[2] = {
    {{L"0 - Line driver/TTL", L"0 - Line driver/TTL", L"0 - Line driver/TTL", L"0 - 线驱动/TTL"}},
    {{L"1 - Open collector/Push Pull", L"1 - Open collector/Push Pull", L"1 - Collecteur ouvert/Push Pull",
      L"1 - 集电极开路/推挽"}}};
// An item's position is the value of bits 4 and 5 of Motor flag1, so the order is fixed. Those
// bits can also hold 3, which has no item; TextsPage turns that into 0.
const LangText4 kPhasingModeItems[3] = {
    motortext::kAtTheFirstStart,
    motortext::kAtEveryStart,
    {{L"Dopo ogni reset", L"After each reset", L"Après chaque reset", L"每次复位后"}}};
const LangText4 kPhaseSearchItems[2] = {
    {{L"0 - Asse in movimento", L"0 - Axis in motion", L"0 - Axe en mouvement", L"0 - 轴运动中"}},
    {{L"1 - Asse fermo", L"1 - Standstill axis", L"1 - Axe à l'arrêt", L"1 - 轴静止"}}};
const LangText4 kEndPhasingItems[2] = {
    {{L"0-Azzera posizione", L"0-Reset position", L"0-Remise à zéro position", L"0-复位位置"}},
    {{L"1-Mantieni posizione", L"1-Maintain position", L"1-Maintien de la position", L"1-保持位置"}}};
// The position is bit 13 of Motor flag1: 0 for the sensor on FB1, 1 for the one on FB2.
const LangText4 kThermItems[2] = {
    {{L"Termistore motore (FB1)", L"Motor thermistor (FB1)", L"Thermistance moteur (FB1)", L"电机热敏电阻 (FB1)"}},
    {{L"Termistore motore (FB2)", L"Motor thermistor (FB2)", L"Thermistance moteur (FB2)", L"电机热敏电阻 (FB2)"}}};
const LangText4 kSsiOffsetItems[2] = {
    {{L"0-meno metà multigiro", L"0-minus half multiturn", L"0-moins la moitié du multitour", L"0-减去多圈的一半"}},
    {{L"1-Offset zero", L"1-Zero offset", L"1-Offset nul", L"1-零偏移"}}};
// The position is the value of bits 6 and 7 of Motor flag2, and also the number of the matching
// sheet in PageControl_Sensorless_IM. The value 3 has neither item nor observer sheet.
const LangText4 kObserverItems[3] = {
    {{L"0 - Luenberger", L"0 - Luenberger", L"0 - Luenberger", L"0 - Luenberger"}},
    {{L"1 - Kalman", L"1 - Kalman", L"1 - Kalman", L"1 - Kalman"}},
    {{L"2 - Tensione/corrente", L"2 - Voltage/current", L"2 - Tension/courant", L"2 - 电压/电流"}}};
// Position 0 is Automatic and 1 is Manual, as in bit 10 of Motor flag2. ShowFeedbackType unlocks
// the count editors for Manual.
const LangText4 kAutManItems[2] = {{{L"Automatico", L"Automatic", L"Automatique", L"自动"}}, tooltext::kManual};
const LangText4 kZeroCrossItems[2] = {{{L"[0] Stop/Start", L"[0] Stop/Start", L"[0] Arrêt/Marche", L"[0] 停止/启动"}},
                                      motortext::k1Continuous};
// The position is bit 0 of the transformation ratio field: 0 selects 0.5 and 1 selects 0.3.
const LangText4 kRatioItems[2] = {{{L"Rapporto: 0.5", L"Ratio: 0.5", L"Rapport : 0.5", L"变比: 0.5"}},
                                  {{L"Rapporto: 0.3", L"Ratio: 0.3", L"Rapport : 0.3", L"变比: 0.3"}}};

// Messages.
const LangText4 kReservedSetting = {
    {L"Impostazione riservata", L"Reserved setting", L"Réglage réservé", L"保留设置"}};
const LangText4 kNoConverter = {
    {L"Sensore feedback: convertitore resolver assente.", L"Feedback sensor: resolver converter absent.",
     L"Capteur de retour : convertisseur de résolveur absent.", L"反馈传感器：无旋变转换器。"}};
const LangText4 kEndat = {{L"Encoder Endat", L"Encoder Endat", L"Codeur Endat", L"Endat 编码器"}};
const LangText4 kHiperface = {{L"Encoder Hiperface", L"Encoder Hiperface", L"Codeur Hiperface", L"Hiperface 编码器"}};

// The feature bit of the identity that says a resolver converter is fitted.
constexpr uint8_t kIdentityResolverConverter = 0x04;

// ---- watch lists ---------------------------------------------------------------------

// A sensor's list: the motor's kind and feedback fields, the sensor's own
// fields, then the measured position.
std::vector<PageWatchField> SensorWatch(std::initializer_list<PageWatchField> own) {
  // These four come first in the lists built here because sheet and layout depend on them,
  // whatever the sensor: a change of motor or feedback type must be noticed from every such list.
  std::vector<PageWatchField> f{PageImg(F_::kMotorFlag1), PageImg(F_::kMeasuredSpeedFilterTime), PageImg(F_::kTypeMotor),
                               PageImg(F_::kFeedbackType)};
  f.insert(f.end(), own);
  f.push_back(PageLive(F_::kPosMeasuredMotor));
  f.push_back(PageLive(F_::kPosMeasuredDecimalsMotor));
  return f;
}

Vc2WatchList g_incremental(SensorWatch({PageImg(F_::kEncoderImpulses_204)}));
Vc2WatchList g_encoderHalls(SensorWatch({PageImg(F_::kEncoderImpulses_204), PageImg(F_::kOffset_214),
                                          PageLive(F_::kElectricalAngle), PageLive(F_::kResolverState)}));
// No fields of its own: the Hall code arrives in the status record, not through a watch list.
Vc2WatchList g_hallsOnly(SensorWatch({}));
// Written out instead of built by SensorWatch because the measured position stands in the middle
// of the list here. One list serves the SSI, BiSS, EnDat and Hiperface sensors.
Vc2WatchList g_serial{PageImg(F_::kMotorFlag1),
                      PageImg(F_::kMeasuredSpeedFilterTime),
                      PageImg(F_::kTypeMotor),
                      PageImg(F_::kFeedbackType),
                      PageImg(F_::kOffset_214),
                      PageImg(F_::kEncoderImpulses_204),
                      PageImg(F_::kApplicationOffset_196),
                      PageImg(F_::kEncoderImpulsesSinCos_630),
                      PageImg(F_::kBitSingleTurn_208),
                      PageImg(F_::kBitMultiTurn_210),
                      PageLive(F_::kEncoderPosition),
                      PageLive(F_::kSerialFrequencyEncoder),
                      PageLive(F_::kResolverState),
                      PageLive(F_::kPosMeasuredMotor),
                      PageLive(F_::kPosMeasuredDecimalsMotor),
                      PageImg(F_::kApplicationOffset_844),
                      PageImg(F_::kApplicationOffset_840),
                      PageLive(F_::kSensorPosition_Live2316),
                      PageLive(F_::kSensorPosition_Live2308),
                      PageLive(F_::kHiperfaceAlarmsBits),
                      PageImg(F_::kAlign_856),
                      PageLive(F_::kConstructorEncoderBissMot)};
// Written out as well, since Motor flag2 with the observer type comes second. It holds the fields
// of both sensorless blocks, so it fits whichever block the motor type shows.
Vc2WatchList g_observer{PageImg(F_::kMotorFlag1),           PageImg(F_::kMotorFlag2),
                        PageImg(F_::kMeasuredSpeedFilterTime), PageImg(F_::kTypeMotor),
                        PageImg(F_::kFeedbackType),         PageImg(F_::kCurrentCovariance_520),
                        PageImg(F_::kSpeedCovariance_522),  PageImg(F_::kPhaseCovariance),
                        PageImg(F_::kCurrentNoise_526),     PageImg(F_::kSpeedKp_600),
                        PageImg(F_::kSpeedKi_602),          PageImg(F_::kGMix_604),
                        PageImg(F_::kCurrentCovariance_644), PageImg(F_::kFluxCovariance),
                        PageImg(F_::kSpeedCovariance_648),  PageImg(F_::kCurrentNoise_650),
                        PageLive(F_::kPosMeasuredMotor),    PageLive(F_::kPosMeasuredDecimalsMotor)};
Vc2WatchList g_start(SensorWatch({PageImg(F_::kStartingCurrent), PageImg(F_::kCurrentRamp), PageImg(F_::kInitialSpeedMax),
                                  PageImg(F_::kSpeedHysteresis), PageImg(F_::kSpeedRamp), PageImg(F_::kInitialDelay)}));
Vc2WatchList g_settings(
    SensorWatch({PageImg(F_::kZeroCrossing), PageImg(F_::kFaultMeasuredSpeed), PageImg(F_::kStationingCurrent)}));
Vc2WatchList g_resolver(SensorWatch({PageImg(F_::kOffset_214), PageImg(F_::kResolverPoles), PageLive(F_::kResolverPhase),
                                     PageLive(F_::kResolverState)}));

// In the order of Vc2MotFbList.
PageWatchList* const kLists[kMotFbListCount] = {&g_incremental, &g_encoderHalls, &g_hallsOnly, &g_serial,
                                               &g_observer,    &g_start,        &g_settings,  &g_resolver};

// The texts come before the load because LoadPage selects items in combo boxes, such as
// ComboBox_SensorChkAutMan, whose lists TextsPage fills.
PageUnit g_unit{"Vc2frm_mot_feedback",
                   MakePageFrame<TVC2Frame_mot_feedback>,
                   {&g_incremental, &g_encoderHalls, &g_hallsOnly, &g_serial, &g_observer, &g_start, &g_settings,
                    &g_resolver},
                   {/*textsBeforeLoad=*/true}};

// ---- unit-level state of the live displays ------------------------------------------

Vc2MotFbDebounce g_offsetDebounce;
// A Hall code has three bits and ends at 7, so 255 matches none of them and makes the next
// ShowHallState paint.
uint8_t g_hallCache = 255;
// The autophasing bit last shown. It comes with the status record and therefore has no shown and
// received copy to compare.
uint8_t g_autoPhaseCache = 0;
// The offset word the dial was last painted with. A change of the offset alone has to turn the
// dial even if the Hall code and the angle stay the same.
uint16_t g_offsetDrawn = 0;

// Address of the shown copy of a live value. The same address is the key under which ReadBack,
// Send and the label functions find the field.
uint8_t* Live(const DictLiveField& f) { return _VC2.Live.Bytes + f.offset; }
// The live block is an array of bytes, so the word is copied out; reading it through a cast
// pointer could be misaligned.
uint16_t LiveU16(const DictLiveField& f) {
  uint16_t v;
  std::memcpy(&v, Live(f), 2);
  return v;
}
uint32_t LiveU32(const DictLiveField& f) {
  uint32_t v;
  std::memcpy(&v, Live(f), 4);
  return v;
}
// The received copy of a single live value (right behind it).
const uint8_t* LiveReceived(const DictLiveField& f) { return Live(f) + f.size; }

// A live display is redrawn at the next refresh when its value differs
// from the received copy.
void ForceLive(const DictLiveField& f) {
  // The received copy is the link thread's to write.
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  // Setting each byte to the complement of its received twin makes a match impossible, whatever
  // the received value is: a received 0x12 gives 0xED.
  for (uint32_t i = 0; i < f.size; ++i) Live(f)[i] = static_cast<uint8_t>(~LiveReceived(f)[i]);
}
// The received copy := the value shown, so that only a later reply counts.
void SeedLive(const DictLiveField& f) {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  // Both copies are equal afterwards, so a comparison finds nothing to redraw until a reply brings
  // another value. This is the opposite of ForceLive.
  std::memcpy(Live(f) + f.size, Live(f), f.size);
}
// Both fields are forced together because they are the low and the high half of one 64-bit count.
void ForceSensorPosition() {
  ForceLive(F_::kSensorPosition_Live2308);
  ForceLive(F_::kSensorPosition_Live2316);
}

// The record is copied whole under the lock, so the members a caller reads from the copy belong to
// the same moment.
DriveStatusRecord StatusCopy() {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  return _VC2.Status;
}
// The code sits in bits 4 to 6: a byte of 0x50 gives 5. ShowHallState accepts 1 to 6 and treats 0
// and 7 as no valid position.
unsigned HallCode() { return (StatusCopy().Byte1 >> 4) & 7u; }

wchar_t Sep() { return memo::DecimalSeparator(); }

void Box(const LangText4& text, int icon) {
  Application->MessageBox(Tx(text), LangText(TXT_ATTENZIONE), MB_OK | icon);
}

// Installed as CheckFn of both pulse editors to show the resolution for the value handed in, four
// counts to a pulse: 1024 pulses give 4096. Both sheets get the text because both edit the same
// field. It returns 0 whether or not the view has a page.
uint8_t CheckPulses(void*, double value, uint16_t view, double, double) {
  if (Frame* f = VC2Frame_mot_feedback(static_cast<uint8_t>(view))) {
    const UnicodeString t = std::to_wstring(static_cast<uint64_t>(4.0 * value));
    f->Panel_encoder_risoluzione_giro_dat_increment_only->Caption = t;
    f->Panel_encoder_risoluzione_giro_dat_increment_and_halls->Caption = t;
  }
  return 0;
}

// These two are free functions because g_Vc2PageRefresh stores plain function pointers. The second
// one checks that the page exists before it calls into it.
void HookPageLoad(uint8_t view) { Vc2frm_mot_feedback::Unit().PageLoad(view); }
void HookPhasingEditor(uint8_t view) {
  if (Frame* f = VC2Frame_mot_feedback(view)) f->RefreshPhasingEditor();
}

// Holds the page's change handlers off while a handler fills controls.
struct Quiet {
  // The former value is put back instead of a fixed 1, so guards can be nested: when
  // ShowFeedbackType calls ShowSettingsTab, the inner guard ends and the handlers stay off until
  // the outer one ends too.
  uint8_t saved;
  Quiet() : saved(g_unit.PageReady) { g_unit.PageReady = 0; }
  ~Quiet() { g_unit.PageReady = saved; }
};

// ---- building blocks -----------------------------------------------------------------

// The fieldbus pages' value panel with even margins and a plain font.
TPanel* ValuePanel(TComponent* owner, TWinControl* parent, int width) {
  TPanel* p = NewValuePanel(owner, parent, width, -12);
  p->Margins->SetBounds(2, 2, 2, 2);
  p->Font->Style = TFontStyles();
  return p;
}

TBitBtn* Button(TComponent* owner, const wchar_t* name, TWinControl* bar, int width = 36) {
  auto* b = new TBitBtn(owner);
  b->Name = name;
  b->Parent = bar;
  b->SetBounds(0, 2, width, 26);
  b->ShowHint = true;
  // Cleared after the name is set, because in the VCL naming a control without a caption also
  // makes the name its caption. TextsPage supplies the short face later.
  b->Caption = L"";
  return b;
}

// The list of widths also gives the number of columns. The first row is a header; fixedCols is 0
// for the Hall grids and 1 for the state grids with their number column.
TStringGrid* Grid(TComponent* owner, TWinControl* parent, std::initializer_list<int> widths, int rows, int fixedCols,
                  int height) {
  auto* g = new TStringGrid(owner);
  g->Parent = parent;
  g->SetBounds(2, 100000, 10, height);  // below the rows made before it
  g->Align = alTop;
  g->ColCount = static_cast<int>(widths.size());
  g->RowCount = rows;
  g->FixedRows = 1;
  g->FixedCols = fixedCols;
  g->DefaultRowHeight = 17;
  int i = 0;
  for (int w : widths) g->ColWidths[i++] = w;
  // The grid stores no texts. The OnDrawCell handlers bound in the constructor paint the cells
  // from the current state, so a change is shown by invalidating the grid.
  g->DefaultDrawing = false;
  g->LeftCol = fixedCols;
  return g;
}

constexpr int kPageWidth = 580;
constexpr int kPageHeight = 651;
// The observer page controls of the sensorless sheet need this much to
// show their tallest page (start parameters) whole.
constexpr int kObserverHeight = 300;

// Top-docked children keep the position they had when last shown; placing
// them again in the order they were made keeps a row shown again in its
// place instead of wherever its stale position sorts it.
void Restack(TWinControl* w) {
  // Alignment is held while the tops change. Otherwise each move could start a docking pass that
  // sorts the rows by a mixture of old and new positions.
  w->DisableAlign();
  int y = 0;
  for (int i = 0; i < w->GetControlCount(); ++i) {
    TControl* c = w->GetControls(i);
    // Rows docked elsewhere, and controls filling the client area, are not sorted by their top and
    // keep it.
    if (c->GetAlign() != alTop) continue;
    c->SetTop(y);
    // A hidden row and one of height 0 still move the position on by at least 1 + 8 = 9, so no two
    // rows share a top and their order is settled. The exact distances do not matter, as docking
    // closes the gaps.
    y += std::max(1, c->GetHeight()) + 8;
  }
  w->EnableAlign();
  // The recursion covers the windowed children whatever their docking, so rows deep inside groups
  // and panels are put in order by one call on the frame.
  for (int i = 0; i < w->GetControlCount(); ++i)
    if (auto* child = dynamic_cast<TWinControl*>(w->GetControls(i))) Restack(child);
}

// The lowest bottom edge of the shown children (with their margins).
int ContentBottom(TWinControl* w) {
  int bottom = 0;
  for (int i = 0; i < w->GetControlCount(); ++i) {
    TControl* c = w->GetControls(i);
    if (!c->GetVisible()) continue;
    // A margin counts only if the control has margins switched on; the bottom one is what a
    // following row or the parent's edge must keep clear of.
    const int m = c->GetAlignWithMargins() ? c->GetMargins()->GetBottom() : 0;
    bottom = std::max(bottom, c->GetTop() + c->GetHeight() + m);
  }
  // Stays 0 when no child is visible, which FitHeight takes as a sign to leave the height alone.
  return bottom;
}

// Makes a stacked group or panel end `pad` pixels below its last shown row.
void FitHeight(TWinControl* w, int pad) {
  const int bottom = ContentBottom(w);
  // Without a visible row the old height is kept. Shrinking the group to the mere padding would
  // say nothing about its content.
  if (bottom > 0) w->SetHeight(bottom + pad);
}

// A grid as tall as its rows, so no row hides behind a scroll bar.
void FitGrid(TStringGrid* g) {
  const int rows = g->GetRowCount() * (g->GetDefaultRowHeight() + 1);
  // Height less client height is what the border and a scroll bar take; the rows are added to
  // that. Four rows of 17 need 4 * 18 = 72, so the client area becomes 73 high.
  g->SetHeight(g->GetHeight() - g->GetClientHeight() + rows + 1);
  // A scroll bar that went with the old height gives its room back.
  if (g->GetClientHeight() < rows) g->SetHeight(g->GetHeight() + rows - g->GetClientHeight());
}

}  // namespace

// ---- construction ------------------------------------------------------------------------

TVC2Frame_mot_feedback::TVC2Frame_mot_feedback(TComponent* owner, uint8_t view)
    : TPageFrame(owner, view, kPageWidth, kPageHeight, kVc2PageLine) {
  GroupBox_feedback = NewTitleGroup(Panel_frm, 16);
  GroupBox_feedback_selection = NewTitleGroup(GroupBox_feedback, 13, alTop, 150);

  // A flag word at a row's right end.
  auto rightFlag = [this](TPanel* row) {
    TPanel* flag = NewFlagPanel(row, 52);
    flag->Align = alRight;
    flag->AlignWithMargins = true;
    flag->Margins->SetBounds(2, 3, 2, 3);
    return flag;
  };
  // Makes a row with a caption, a combo box and, if flag is not null, a panel for the flag word.
  // Rows without such a panel pass noFlag.
  auto comboRow = [this, &rightFlag](TWinControl* parent, TComboBox*& combo, TPanel** flag, int comboWidth) {
    TPanel* row = NewRowPanel(parent, 26);
    if (flag) *flag = rightFlag(row);
    combo = new TComboBox(this);
    combo->Parent = row;
    combo->Style = csDropDownList;
    combo->Align = alRight;
    combo->AlignWithMargins = true;
    combo->Margins->SetBounds(2, 2, 2, 2);
    combo->Width = comboWidth;
    combo->Font->Name = L"Arial";
    combo->Font->Height = -12;
    // The flag word stays at the row's right end, after the combo.
    if (flag) (*flag)->Left = row->GetWidth() + 1000;
    return row;
  };
  TPanel** noFlag = nullptr;
  // The box is made last and fills what the flag word and the on/off panel leave. Its own caption
  // is the text of the row, so the row panel stays without one.
  auto checkRow = [this, &rightFlag](TWinControl* parent, TCheckBox*& box, TPanel*& onOff, TPanel*& flag) {
    TPanel* row = NewRowPanel(parent, 26);
    flag = rightFlag(row);
    onOff = ValuePanel(this, row, 36);
    box = new TCheckBox(this);
    box->Parent = row;
    box->Align = alClient;
    return row;
  };
  // Returns the row, whose caption serves as the label, and hands out the value panel. Callers
  // that drop the result get the row back later as the parent of the value panel.
  auto valueRow = [this](TWinControl* parent, TPanel*& value, int width) {
    TPanel* row = NewRowPanel(parent, 24);
    value = ValuePanel(this, row, width);
    return row;
  };
  auto bar = [this](TWinControl* parent) {
    TPanel* b = NewRowPanel(parent, 32);
    b->BevelOuter = bvRaised;
    return b;
  };
  // The check row lies on a plain undocked panel because LayoutBar positions this block with
  // SetBounds, which a docked row would not follow.
  auto cogPanel = [this, &checkRow](TPanel* barPanel, TCheckBox*& box, TPanel*& onOff, TPanel*& flag) {
    TPanel* p = new TPanel(this);
    p->Parent = barPanel;
    p->BevelOuter = bvNone;
    p->Caption = L"";
    p->SetBounds(0, 2, 200, 28);
    TPanel* row = checkRow(p, box, onOff, flag);
    row->Align = alClient;
    return p;
  };
  // so, co, sg and cg receive the label panels for the sine and cosine offsets and gains, and the
  // names ending in v the value panels on them. The offsets share the first row, the gains the
  // second.
  auto compensation = [this](TWinControl* parent, TGroupBox*& group, TPanel*& so, TPanel*& co, TPanel*& sg,
                             TPanel*& cg, TPanel*& sov, TPanel*& cov, TPanel*& sgv, TPanel*& cgv) {
    group = NewTitleGroup(parent, 12, alTop, 80);
    TPanel* r1 = NewRowPanel(group, 24);
    TPanel* r2 = NewRowPanel(group, 24);
    // Each half of a row holds its label and, at its right end, its value.
    auto half = [this](TPanel* row, TAlign align) {
      auto* p = new TPanel(this);
      p->Parent = row;
      p->Align = align;
      p->BevelOuter = bvNone;
      p->Alignment = taLeftJustify;
      // A starting width. ArrangeSheets later sets the first half to half of the row, and the
      // second half fills what remains.
      p->Width = 270;
      return p;
    };
    so = half(r1, alLeft);
    sov = ValuePanel(this, so, 60);
    co = half(r1, alClient);
    co->AlignWithMargins = true;
    co->Margins->SetBounds(12, 0, 0, 0);
    cov = ValuePanel(this, co, 60);
    sg = half(r2, alLeft);
    sgv = ValuePanel(this, sg, 60);
    cg = half(r2, alClient);
    cg->AlignWithMargins = true;
    cg->Margins->SetBounds(12, 0, 0, 0);
    cgv = ValuePanel(this, cg, 60);
  };
  auto image = [this](TWinControl* parent) {
    auto* im = new TImage(this);
    im->Parent = parent;
    im->SetBounds(2, 100000, 130, 130);  // below the rows made before it
    im->Align = alTop;
    return im;
  };

  auto pages = [this](TWinControl* parent) {
    auto* pc = new TPageControl(this);
    pc->Parent = parent;
    pc->Align = alClient;
    return pc;
  };
  auto tab = [this](TPageControl* pc) {
    return NewSheet(this, pc);
  };
  // Editor host rows, one under the other in the order given.
  // The single-turn and multi-turn bit counts of a serial sensor side by side.
  auto bitCounts = [this](TWinControl* row, TFlowPanel*& single, TFlowPanel*& multi) {
    single = NewFieldPanel(row, 28);
    single->Align = alLeft;
    single->Width = 250;
    multi = NewFieldPanel(row, 28);
    multi->Align = alClient;
    multi->AlignWithMargins = true;
    multi->Margins->SetBounds(12, 0, 0, 0);
  };
  // The "I/F" switch of a 64-bit offset (integer or floating display).
  auto intOrFloat = [this](TWinControl* parent, int group) {
    auto* b = new TSpeedButton(this);
    b->Parent = parent;
    // A group number of its own together with AllowAllUp makes the button latch: a click toggles
    // Down, which the click handler passes on as the new display mode. The two switches need
    // different numbers only if they ever share a parent.
    b->GroupIndex = group;
    b->AllowAllUp = true;
    b->Caption = L"I/F";
    b->ShowHint = true;
    return b;
  };

  // Common part.
  valueRow(GroupBox_feedback_selection, Panel_motor_type_dat, 260);
  Panel_motor_type = static_cast<TPanel*>(Panel_motor_type_dat->GetParent());
  Panel_feedback_type = comboRow(GroupBox_feedback_selection, ComboBox_feedback_type, noFlag, 300);
  FlowPanel_time_FPB_vel_mis = NewFieldPanel(GroupBox_feedback_selection, 28);
  Panel_feedback_reverse = checkRow(GroupBox_feedback_selection, CheckBox_feedback_reverse,
                                    Panel_feedback_reverse_on_off, Panel_par_mot_flg_dat_feedback_reverse);
  valueRow(GroupBox_feedback_selection, Panel_pos_mis_norm_dat, 120);
  Panel_pos_mis_norm_str = static_cast<TPanel*>(Panel_pos_mis_norm_dat->GetParent());

  // Holds a sheet for each family of sensors. ShowFeedbackType activates the one that belongs to
  // the feedback type.
  PageControl_feedback_type = pages(GroupBox_feedback);

  // Incremental encoder.
  TabSheet_mot_feedback_encoder_increment_only = NewSheet(this, PageControl_feedback_type, false);
  TTabSheet* s = TabSheet_mot_feedback_encoder_increment_only;
  ControlBar_encod_inc_only = bar(s);
  BitBtn_cmp_cog_encoder_only = Button(this, L"BitBtn_cmp_cog_encoder_only", ControlBar_encod_inc_only);
  BitBtn_cog_dat_encoder_only = Button(this, L"BitBtn_cog_dat_encoder_only", ControlBar_encod_inc_only);
  BitBtn_encoder_only_tar_sin_cos = Button(this, L"BitBtn_encoder_only_tar_sin_cos", ControlBar_encod_inc_only);
  Panel_encod_inc_only_cog =
      cogPanel(ControlBar_encod_inc_only, CheckBox_cogging_compensa_encoder_only,
               Panel_cogging_compensa_encoder_only_on_off, Panel_par_mot_flg_dat_cogging_compensa_encoder_only);
  FlowPanel_encoder_imp_increment_only = NewFieldPanel(s, 28);
  valueRow(s, Panel_encoder_risoluzione_giro_dat_increment_only, 100);
  Panel_encoder_risoluzione_giro_increment_only =
      static_cast<TPanel*>(Panel_encoder_risoluzione_giro_dat_increment_only->GetParent());
  Panel_modo_fase_search = comboRow(s, ComboBox_modo_fase_search, &Panel_par_mot_flg_modo_fase_search, 180);
  Panel_modo_fasa_mot_enc = comboRow(s, ComboBox_modo_fasa_mot_enc, &Panel_par_mot_flg_modo_fasa_mot_enc, 180);
  Panel_modo_end_phasing_pos =
      comboRow(s, ComboBox_modo_end_phasing_pos, &Panel_par_mot_flg_modo_end_phasing_pos, 180);
  Panel_encoder_autofasa = valueRow(s, Panel_encoder_autofasa_dat, 60);
  BitBtn_reset_encoder_autofasa = Button(this, L"BitBtn_reset_encoder_autofasa", Panel_encoder_autofasa, 24);
  BitBtn_reset_encoder_autofasa->Align = alRight;
  Panel_enc_type_input_no_hall =
      comboRow(s, ComboBox_enc_type_input_no_hall, &Panel_par_mot_flg_enc_type_input_no_hall, 220);
  compensation(s, GroupBox_enc_only_sin_cos_compensation_data, Panel_SinOffset_enc_only_str,
               Panel_CosOffset_enc_only_str, Panel_SinKgain_enc_only_str, Panel_CosKgain_enc_only_str,
               Panel_SinOffset_enc_only, Panel_CosOffset_enc_only, Panel_SinKgain_enc_only, Panel_CosKgain_enc_only);

  // Incremental encoder with Halls.
  TabSheet_mot_feedback_encoder_increment_and_halls = NewSheet(this, PageControl_feedback_type, false);
  s = TabSheet_mot_feedback_encoder_increment_and_halls;
  ControlBar_encod_inc_and_hall = bar(s);
  BitBtn_azzera_encoder_and_hall = Button(this, L"BitBtn_azzera_encoder_and_hall", ControlBar_encod_inc_and_hall);
  BitBtn_cmp_cog_encoder_and_hall = Button(this, L"BitBtn_cmp_cog_encoder_and_hall", ControlBar_encod_inc_and_hall);
  BitBtn_cog_dat_encoder_and_hall = Button(this, L"BitBtn_cog_dat_encoder_and_hall", ControlBar_encod_inc_and_hall);
  Panel_encod_inc_and_hall_cog = cogPanel(ControlBar_encod_inc_and_hall, CheckBox_cogging_compensa_encoder_and_hall,
                                          Panel_cogging_compensa_encoder_and_hall_on_off,
                                          Panel_par_mot_flg_dat_cogging_compensa_encoder_and_hall);
  FlowPanel_encoder_imp_increment_and_halls = NewFieldPanel(s, 28);
  valueRow(s, Panel_encoder_risoluzione_giro_dat_increment_and_halls, 100);
  Panel_encoder_risoluzione_giro_increment_and_halls =
      static_cast<TPanel*>(Panel_encoder_risoluzione_giro_dat_increment_and_halls->GetParent());
  FlowPanel_encoder_offset_increment_and_halls = NewFieldPanel(s, 28);
  Panel_enc_type_input_hall = comboRow(s, ComboBox_enc_type_input_hall, &Panel_par_mot_flg_enc_type_input_hall, 220);
  Panel_chk_enc_hall_theta = checkRow(s, CheckBox_chk_enc_hall_theta, Panel_chk_enc_hall_theta_on_off,
                                      Panel_par_mot_flg_chk_enc_hall_theta);
  Panel_encoder_and_hall_indice_hall = valueRow(s, Panel_encoder_and_hall_indice_hall_dat, 40);
  StringGrid_encoder_and_hall_indice_hall = Grid(this, s, {21, 22, 20}, 2, 0, 40);
  Panel_angolo_elettrico = valueRow(s, Panel_angolo_elettrico_dat, 90);
  Image_encoder_and_hall = image(s);
  GroupBox_encoder_stato = NewTitleGroup(s, 12, alTop, 80);
  StringGrid_enc_hall_stato = Grid(this, GroupBox_encoder_stato, {28, 261, 31}, 3, 1, 60);

  // Halls only.
  TabSheet_mot_feedback_halls_only = NewSheet(this, PageControl_feedback_type, false);
  s = TabSheet_mot_feedback_halls_only;
  ToolBar_azzera_only_hall = bar(s);
  BitBtn_azzera_encoder_only_hall = Button(this, L"BitBtn_azzera_encoder_only_hall", ToolBar_azzera_only_hall);
  FlowPanel_encoder_offset_only_halls = NewFieldPanel(s, 28);
  GroupBox_indice_hall = NewTitleGroup(s, 12, alTop, 90);
  valueRow(GroupBox_indice_hall, Panel_hall_only_dat, 40);
  StringGrid_encoder_hall_only = Grid(this, GroupBox_indice_hall, {32, 30, 30}, 2, 0, 40);
  Image_hall_only = image(s);

  // SSI.
  TabSheet_mot_feedback_encoder_serial_ssi = NewSheet(this, PageControl_feedback_type, false);
  s = TabSheet_mot_feedback_encoder_serial_ssi;
  ControlBar_encod_SSI = bar(s);
  BitBtn_azzera_encoder_SSI = Button(this, L"BitBtn_azzera_encoder_SSI", ControlBar_encod_SSI);
  BitBtn_cmp_cog_SSI = Button(this, L"BitBtn_cmp_cog_SSI", ControlBar_encod_SSI);
  BitBtn_cog_dat_SSI = Button(this, L"BitBtn_cog_dat_SSI", ControlBar_encod_SSI);
  BitBtn_encoder_ssi_tar_sin_cos = Button(this, L"BitBtn_encoder_ssi_tar_sin_cos", ControlBar_encod_SSI);
  Panel_encod_SSI_cog = cogPanel(ControlBar_encod_SSI, CheckBox_cogging_compensa_SSI,
                                 Panel_cogging_compensa_SSI_on_off, Panel_par_mot_flg_dat_cogging_compensa_SSI);
  FlowPanel_SSI_encoder_imp_sin_cos = NewFieldPanel(s, 28);
  // The heights given to blocks like this one are starting values. ArrangeSheets fits them to the
  // rows that are visible.
  Panel_set_enc_ssi_dat = NewRowPanel(s, 150);
  Panel_encoder_SSI_bitx = NewRowPanel(Panel_set_enc_ssi_dat, 28);
  bitCounts(Panel_encoder_SSI_bitx, FlowPanel_SSI_encoder_bit_single_turn, FlowPanel_SSI_encoder_bit_multi_turn);
  FlowPanel_encoder_offset_serial_ssi = NewFieldPanel(Panel_set_enc_ssi_dat, 28);
  Panel_ssi_encod_serial_freq_str = valueRow(Panel_set_enc_ssi_dat, Panel_ssi_encod_serial_freq_dat, 120);
  Panel_ssi_fixed_offset_multiturn = comboRow(Panel_set_enc_ssi_dat, ComboBox_ssi_fixed_offset_multiturn,
                                              &Panel_flg_ssi_fixed_offset_multiturn, 200);
  GroupBox_offset_applicazione_SSI = NewTitleGroup(s, 12, alTop, 110);
  FlowPanel_offset_multigiro32SSI = NewFieldPanel(GroupBox_offset_applicazione_SSI, 28);
  FlowPanel_offset_multigiro64SSI = NewFieldPanel(GroupBox_offset_applicazione_SSI, 28);
  Panel_OffsetMultiGiro64SSI_dat = ValuePanel(this, FlowPanel_offset_multigiro64SSI, 150);
  Panel_OffsetMultiGiro64SSI_dat->Height = 22;
  SpeedButton_OffsetIntOrFloat_SSI = intOrFloat(FlowPanel_offset_multigiro64SSI, 2);
  SpeedButton_OffsetIntOrFloat_SSI->SetBounds(0, 2, 28, 24);
  // This button and the reset button start on the 32-bit row. LayoutSsiOffset moves both to
  // whichever offset row is shown, so one pair serves both forms.
  BitBtn_offset_home_SSI_Renishaw =
      Button(this, L"BitBtn_offset_home_SSI_Renishaw", FlowPanel_offset_multigiro32SSI, 50);
  BitBtn_reset_offset_SSI_Renishaw =
      Button(this, L"BitBtn_reset_offset_SSI_Renishaw", FlowPanel_offset_multigiro32SSI, 50);
  Panel_pos_encoder_mis_SSI_str = valueRow(GroupBox_offset_applicazione_SSI, Panel_pos_encoder_mis_SSI_dat, 150);
  compensation(s, GroupBox_enc_ssi_sin_cos_compensation_data, Panel_SinOffset_enc_ssi_str,
               Panel_CosOffset_enc_ssi_str, Panel_SinKgain_enc_ssi_str, Panel_CosKgain_enc_ssi_str,
               Panel_SinOffset_enc_ssi, Panel_CosOffset_enc_ssi, Panel_SinKgain_enc_ssi, Panel_CosKgain_enc_ssi);

  // Sensorless.
  TabSheet_mot_feedback_sensorles = NewSheet(this, PageControl_feedback_type, false);
  s = TabSheet_mot_feedback_sensorles;
  Panel_sensorless_sonda_term_mot = comboRow(s, ComboBox_sensorless_sonda_term_mot,
                                             &Panel_flg_sensorless_sonda_term_mot, 200);
  // One of two alternative blocks: this one is for motor types 0 and 1, Panel_Sensorless_IM for
  // types 2 to 4. LayoutByMotorType shows one and hides the other.
  Panel_Sensorless_BR = NewRowPanel(s, 300);
  PageControl_Sensorless_BR = pages(Panel_Sensorless_BR);
  TabSheet_covar_noise = tab(PageControl_Sensorless_BR);
  NewFieldPanels(*this, TabSheet_covar_noise, 28,
                 {&FlowPanel_BR_cov_cor, &FlowPanel_BR_cov_vel, &FlowPanel_BR_cov_thx, &FlowPanel_BR_noise});
  // This sheet and TabSheet_impostazioni are made here once but shared by both blocks;
  // LayoutByMotorType moves them to the page control that is in use.
  TabSheet_parametri_start = tab(PageControl_Sensorless_BR);
  GroupBox_cor_start = NewTitleGroup(TabSheet_parametri_start, 12, alTop, 80);
  NewFieldPanels(*this, GroupBox_cor_start, 28, {&FlowPanel_cor_start, &FlowPanel_cor_ramp});
  GroupBox_vel_start = NewTitleGroup(TabSheet_parametri_start, 12, alTop, 140);
  NewFieldPanels(*this, GroupBox_vel_start, 28,
                 {&FlowPanel_w_start, &FlowPanel_w_ist, &FlowPanel_w_ramp, &FlowPanel_delay_start});
  TabSheet_impostazioni = tab(PageControl_Sensorless_BR);
  GroupBox_impostazioni = NewTitleGroup(TabSheet_impostazioni, 12, alTop, 110);
  Panel_zero_cross = comboRow(GroupBox_impostazioni, ComboBox_zero_cross, &Panel_par_cm_klm_zero_cross, 160);
  NewFieldPanels(*this, GroupBox_impostazioni, 28, {&FlowPanel_cor_stop, &FlowPanel_w_fault});
  // The row stays hidden, but its editor is still created and keeps slot 28, so the numbers after
  // it do not shift.
  FlowPanel_w_fault->Visible = false;
  Panel_Sensorless_IM = NewRowPanel(s, 300);
  Panel_ImMotSensorlessType = comboRow(Panel_Sensorless_IM, ComboBox_ImMotSensorlessType,
                                       &Panel_flgImMotSensorlessType, 180);
  PageControl_Sensorless_IM = pages(Panel_Sensorless_IM);
  TabSheet_IM_Luenberger = tab(PageControl_Sensorless_IM);
  NewFieldPanels(*this, TabSheet_IM_Luenberger, 28, {&FlowPanel_kp_vel_lbr, &FlowPanel_ki_vel_lbr});
  TabSheet_IM_Kalman = tab(PageControl_Sensorless_IM);
  NewFieldPanels(*this, TabSheet_IM_Kalman, 28,
                 {&FlowPanel_IM_cov_cor, &FlowPanel_IM_cov_flux, &FlowPanel_IM_cov_vel, &FlowPanel_IM_noise});
  TabSheet_IM_MixVoltCor = tab(PageControl_Sensorless_IM);
  NewFieldPanels(*this, TabSheet_IM_MixVoltCor, 28, {&FlowPanel_g_mix_sless});

  // Resolver.
  TabSheet_mot_feedback_resolver = NewSheet(this, PageControl_feedback_type, false);
  s = TabSheet_mot_feedback_resolver;
  ControlBar_resolv = bar(s);
  BitBtn_azzera_resolv = Button(this, L"BitBtn_azzera_resolv", ControlBar_resolv);
  // The cogging acquisition button of the resolver sheet. Its texts and its click are handled
  // together with the BitBtn_cmp_cog buttons of the other sheets.
  BitBtn10 = Button(this, L"BitBtn10", ControlBar_resolv);
  BitBtn_cog_dat_resolv = Button(this, L"BitBtn_cog_dat_resolv", ControlBar_resolv);
  Panel_resolv_cog = cogPanel(ControlBar_resolv, CheckBox_cogging_compensa_resolv,
                              Panel_cogging_compensa_resolv_on_off, Panel_par_mot_flg_dat_cogging_compensa_resolv);
  FlowPanel_resolver_offset = NewFieldPanel(s, 28);
  GroupBox_resolver_setup = NewTitleGroup(s, 12, alTop, 200);
  Panel_resolver_cp = comboRow(GroupBox_resolver_setup, ComboBox_resolver_cp, noFlag, 80);
  Panel_resolv_pos_resolution = comboRow(GroupBox_resolver_setup, ComboBox_resolv_pos_resolution,
                                         &Panel_par_mot_flg_resolv_pos_resolution, 100);
  Panel_resolv_enc_resolution = comboRow(GroupBox_resolver_setup, ComboBox_resolv_enc_resolution,
                                         &Panel_par_mot_flg_resolv_enc_resolution, 100);
  NewFieldPanels(*this, GroupBox_resolver_setup, 28,
                 {&FlowPanel_resolv_freq, &FlowPanel_resolv_amplitude, &FlowPanel_resolv_balancing});
  // Edits the same field as FlowPanel_resolv_amplitude, but as a choice between two ratios.
  // LayoutByDriveModel shows this list on model 1 and the number editor from model 2 on.
  Panel_resolv_amplitude = comboRow(GroupBox_resolver_setup, ComboBox_resolv_amplitude, noFlag, 140);
  Panel_res_posx_str = valueRow(s, Panel_res_posx_dat_deg, 80);
  Panel_res_posx_dat = ValuePanel(this, Panel_res_posx_str, 70);
  GroupBox_resolver_stato = NewTitleGroup(s, 12, alTop, 180);
  StringGrid_resolver_stato = Grid(this, GroupBox_resolver_stato, {28, 151, 31}, 9, 1, 160);

  // BiSS, EnDat, Hiperface.
  TabSheet_mot_feedback_biss = NewSheet(this, PageControl_feedback_type, false);
  s = TabSheet_mot_feedback_biss;
  ToolBar_mot_feedback_encoder_serial_biss = bar(s);
  BitBtn_azzera_encoder_biss = Button(this, L"BitBtn_azzera_encoder_biss", ToolBar_mot_feedback_encoder_serial_biss);
  BitBtn_cmp_cog_encoder_biss = Button(this, L"BitBtn_cmp_cog_encoder_biss", ToolBar_mot_feedback_encoder_serial_biss);
  BitBtn_cog_dat_encoder_biss = Button(this, L"BitBtn_cog_dat_encoder_biss", ToolBar_mot_feedback_encoder_serial_biss);
  BitBtn_encoder_biss_tar_sin_cos =
      Button(this, L"BitBtn_encoder_biss_tar_sin_cos", ToolBar_mot_feedback_encoder_serial_biss);
  Panel_encod_biss_cog = cogPanel(ToolBar_mot_feedback_encoder_serial_biss, CheckBox_cogging_compensa_biss,
                                  Panel_cogging_compensa_biss_on_off, Panel_par_mot_flg_dat_cogging_compensa_biss);
  Panel_set_enc_biss_dat = NewRowPanel(s, 200);
  Panel_SensorChkAutMan = NewRowPanel(Panel_set_enc_biss_dat, 56);
  Panel_BissAutMan = comboRow(Panel_SensorChkAutMan, ComboBox_SensorChkAutMan, noFlag, 120);
  Panel_BissAutMan->Caption = L"Modo";
  Panel_BissProtoLinRot = NewRowPanel(Panel_SensorChkAutMan, 26);
  Panel_SensorBissType = comboRow(Panel_BissProtoLinRot, ComboBox_SensorBissType, noFlag, 120);
  Panel_BissSensorName = NewRowPanel(Panel_SensorChkAutMan, 26);
  Panel_BissSensorName_str = ValuePanel(this, Panel_BissSensorName, 200);
  // The block's caption ("Setting") stays readable at its left.
  for (TPanel* row : {Panel_BissAutMan, Panel_BissProtoLinRot, Panel_BissSensorName}) {
    row->AlignWithMargins = true;
    row->Margins->SetBounds(110, 0, 0, 0);
  }
  FlowPanel_BissAlign = NewFieldPanel(Panel_set_enc_biss_dat, 28);
  FlowPanel_Biss_encoder_imp_sin_cos = NewFieldPanel(Panel_set_enc_biss_dat, 28);
  Panel_encoder_Biss_bitx = NewRowPanel(Panel_set_enc_biss_dat, 28);
  bitCounts(Panel_encoder_Biss_bitx, FlowPanel_Biss_encoder_bit_single_turn, FlowPanel_Biss_encoder_bit_multi_turn);
  Panel_encod_serial_freq = valueRow(Panel_set_enc_biss_dat, Panel_biss_encod_serial_freq_dat, 120);
  // A second name for the same panel: the row itself carries the label.
  Panel_biss_encod_serial_freq_str = Panel_encod_serial_freq;
  FlowPanel_encoder_offset_serial_biss = NewFieldPanel(Panel_set_enc_biss_dat, 28);
  GroupBox_offset_applicazione = NewTitleGroup(s, 12, alTop, 90);
  Panel_OffsetMultiGiro64_str = valueRow(GroupBox_offset_applicazione, Panel_OffsetMultiGiro64_dat, 150);
  SpeedButton_OffsetIntOrFloat = intOrFloat(Panel_OffsetMultiGiro64_str, 1);
  SpeedButton_OffsetIntOrFloat->Align = alRight;
  SpeedButton_OffsetIntOrFloat->Width = 28;
  BitBtn_offset_home = Button(this, L"BitBtn_offset_home", Panel_OffsetMultiGiro64_str, 50);
  BitBtn_offset_home->Align = alRight;
  BitBtn_reset_offset = Button(this, L"BitBtn_reset_offset", Panel_OffsetMultiGiro64_str, 50);
  BitBtn_reset_offset->Align = alRight;
  Panel_pos_encoder_mis_str = valueRow(GroupBox_offset_applicazione, Panel_pos_encoder_mis_dat, 150);
  // The state group has a panel of its own because ShowFeedbackType moves it to the SSI sheet for
  // type 12 and brings it back for the sensors of this sheet.
  Panel_biss_stato = NewRowPanel(s, 100);
  GroupBox_encoder_state = NewTitleGroup(Panel_biss_stato, 12, alClient);
  StringGrid_encoder_biss_stato = Grid(this, GroupBox_encoder_state, {28, 176, 31}, 4, 1, 80);
  compensation(s, GroupBox_enc_biss_sin_cos_compensation_data, Panel_SinOffset_enc_biss_str,
               Panel_CosOffset_enc_biss_str, Panel_SinKgain_enc_biss_str, Panel_CosKgain_enc_biss_str,
               Panel_SinOffset_enc_biss, Panel_CosOffset_enc_biss, Panel_SinKgain_enc_biss, Panel_CosKgain_enc_biss);

  // The grids select whole rows.
  for (TStringGrid* g : {StringGrid_resolver_stato, StringGrid_enc_hall_stato, StringGrid_encoder_biss_stato})
    g->Options = TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRowSelect};

  // Lets Timer_chkTimer compare the offset form on screen with the bit counts, so the page follows
  // an edit of the counts although no handler of those editors is bound here.
  Timer_chk = new TTimer(this, 50, true);

  // Handlers.
  ComboBox_feedback_type->OnChange = Bind(this, &Frame::ComboBox_feedback_typeChange);
  Timer_chk->OnTimer = Bind(this, &Frame::Timer_chkTimer);
  ComboBox_resolv_pos_resolution->OnChange = Bind(this, &Frame::ComboBox_resolv_pos_resolutionChange);
  ComboBox_resolv_enc_resolution->OnChange = Bind(this, &Frame::ComboBox_resolv_enc_resolutionChange);
  CheckBox_feedback_reverse->OnClick = Bind(this, &Frame::CheckBox_feedback_reverseClick);
  ComboBox_modo_fase_search->OnChange = Bind(this, &Frame::ComboBox_modo_fase_searchChange);
  ComboBox_modo_fasa_mot_enc->OnChange = Bind(this, &Frame::ComboBox_modo_fasa_mot_encChange);
  ComboBox_modo_end_phasing_pos->OnChange = Bind(this, &Frame::ComboBox_modo_end_phasing_posChange);
  CheckBox_chk_enc_hall_theta->OnClick = Bind(this, &Frame::CheckBox_chk_enc_hall_thetaClick);
  ComboBox_resolver_cp->OnChange = Bind(this, &Frame::ComboBox_resolver_cpChange);
  ComboBox_resolv_amplitude->OnChange = Bind(this, &Frame::ComboBox_resolv_amplitudeChange);
  BitBtn_reset_encoder_autofasa->OnClick = Bind(this, &Frame::BitBtn_reset_encoder_autofasaClick);
  BitBtn_offset_home_SSI_Renishaw->OnClick = Bind(this, &Frame::BitBtn_offset_home_SSI_RenishawClick);
  BitBtn_offset_home->OnClick = Bind(this, &Frame::BitBtn_offset_homeClick);
  BitBtn_reset_offset->OnClick = Bind(this, &Frame::BitBtn_reset_offsetClick);
  BitBtn_reset_offset_SSI_Renishaw->OnClick = Bind(this, &Frame::BitBtn_reset_offset_SSI_RenishawClick);
  // The five boxes stand for the same bit, one on each sheet that offers it. A common handler
  // finds the matching on/off panel by the sender.
  for (TCheckBox* c : {CheckBox_cogging_compensa_encoder_only, CheckBox_cogging_compensa_encoder_and_hall,
                       CheckBox_cogging_compensa_SSI, CheckBox_cogging_compensa_resolv, CheckBox_cogging_compensa_biss})
    c->OnClick = Bind(this, &Frame::CheckBox_cogging_compensaClick);
  ComboBox_enc_type_input_hall->OnChange = Bind(this, &Frame::ComboBox_enc_type_inputChange);
  ComboBox_enc_type_input_no_hall->OnChange = Bind(this, &Frame::ComboBox_enc_type_inputChange);
  ComboBox_sensorless_sonda_term_mot->OnChange = Bind(this, &Frame::ComboBox_sensorless_sonda_term_motChange);
  ComboBox_ssi_fixed_offset_multiturn->OnChange = Bind(this, &Frame::ComboBox_ssi_fixed_offset_multiturnChange);
  ComboBox_zero_cross->OnChange = Bind(this, &Frame::ComboBox_zero_crossChange);
  ComboBox_ImMotSensorlessType->OnChange = Bind(this, &Frame::ComboBox_ImMotSensorlessTypeChange);
  ComboBox_SensorChkAutMan->OnChange = Bind(this, &Frame::ComboBox_SensorChkAutManChange);
  ComboBox_SensorBissType->OnChange = Bind(this, &Frame::ComboBox_SensorBissTypeChange);
  SpeedButton_OffsetIntOrFloat->OnClick = Bind(this, &Frame::SpeedButton_OffsetIntOrFloatClick);
  SpeedButton_OffsetIntOrFloat_SSI->OnClick = Bind(this, &Frame::SpeedButton_OffsetIntOrFloat_SSIClick);
  // These buttons share one handler, which looks the sender up in its own lists. A button added
  // here also needs a place there, or its click opens nothing.
  for (TBitBtn* b : {BitBtn_azzera_encoder_and_hall, BitBtn_azzera_encoder_only_hall, BitBtn_azzera_resolv,
                     BitBtn_azzera_encoder_SSI, BitBtn_azzera_encoder_biss, BitBtn_cmp_cog_encoder_only,
                     BitBtn_cmp_cog_encoder_and_hall, BitBtn_cmp_cog_SSI, BitBtn_cmp_cog_encoder_biss, BitBtn10,
                     BitBtn_encoder_only_tar_sin_cos, BitBtn_encoder_ssi_tar_sin_cos, BitBtn_encoder_biss_tar_sin_cos})
    b->OnClick = Bind(this, &Frame::CommissioningClick);
  for (TBitBtn* b : {BitBtn_cog_dat_encoder_only, BitBtn_cog_dat_encoder_and_hall, BitBtn_cog_dat_SSI,
                     BitBtn_cog_dat_resolv, BitBtn_cog_dat_encoder_biss})
    b->OnClick = Bind(this, &Frame::CoggingDataClick);
  StringGrid_encoder_and_hall_indice_hall->OnDrawCell = Bind(this, &Frame::StringGrid_HallDrawCell);
  StringGrid_encoder_hall_only->OnDrawCell = Bind(this, &Frame::StringGrid_HallDrawCell);
  StringGrid_resolver_stato->OnDrawCell = Bind(this, &Frame::StringGrid_resolver_statoDrawCell);
  StringGrid_enc_hall_stato->OnDrawCell = Bind(this, &Frame::StringGrid_enc_hall_statoDrawCell);
  StringGrid_encoder_biss_stato->OnDrawCell = Bind(this, &Frame::StringGrid_encoder_biss_statoDrawCell);
  // A tab that comes to the front shows the values of the image again. ShowFeedbackType calls the
  // same methods directly, so the tab already in front is refreshed too.
  TabSheet_covar_noise->OnShow = [this](TObject*) { ShowCovarianceTab(); };
  TabSheet_parametri_start->OnShow = [this](TObject*) { ShowStartTab(); };
  TabSheet_impostazioni->OnShow = [this](TObject*) { ShowSettingsTab(); };
  TabSheet_IM_Luenberger->OnShow = [this](TObject*) { ShowLuenbergerTab(); };
  TabSheet_IM_Kalman->OnShow = [this](TObject*) { ShowKalmanTab(); };
  TabSheet_IM_MixVoltCor->OnShow = [this](TObject*) { ShowMixTab(); };

  // Only view 0 works on the connected drive, so it alone registers itself. The destructor clears
  // the same two pointers.
  if (view == 0) {
    // The commissioning windows reload this page after writing results.
    g_Vc2PageRefresh.MotFeedbackPageLoad = &HookPageLoad;
    g_Vc2PageRefresh.PhasingEditor = &HookPhasingEditor;
  }
}

TVC2Frame_mot_feedback::~TVC2Frame_mot_feedback() {
  // Takes back what the constructor registered, under the same condition, so closing another view
  // leaves the hooks of view 0 alone.
  if (ViewIndex == 0) {
    g_Vc2PageRefresh.MotFeedbackPageLoad = nullptr;
    g_Vc2PageRefresh.PhasingEditor = nullptr;
  }
}

// The numbers given to Slot, ShowSlot and SyncSlot count these calls from 0. A call inserted in
// the middle would shift the later ones, so a new editor goes at the end. Several slots share a
// field: 3, 4, 5, 6 and 14 edit kOffset_214, where one editor takes the drive's value and the
// others redraw.
void TVC2Frame_mot_feedback::CreateEditors() {
  // In slot order: the slot numbers are the editor table's indices.
  AddEditor<uint16_t>(FlowPanel_time_FPB_vel_mis, F_::kMeasuredSpeedFilterTime, 70);  // 0
  // Slots 1 and 2 edit one 32-bit field, each on its own incremental sheet, and both keep the
  // resolution texts up to date through CheckPulses.
  for (TFlowPanel* host : {FlowPanel_encoder_imp_increment_only, FlowPanel_encoder_imp_increment_and_halls}) {
    MemoUpDwx<uint32_t>* m =
        AddEditor<uint32_t>(host, Field<uint32_t>(F_::kEncoderImpulses_204), 16777216.0, 16.0, 0, 90);  // 1, 2
    m->CheckFn = &CheckPulses;
  }
  AddEditor<uint16_t>(FlowPanel_encoder_offset_increment_and_halls, F_::kOffset_214, 70);  // 3
  AddEditor<uint16_t>(FlowPanel_encoder_offset_only_halls, F_::kOffset_214, 70);           // 4
  AddEditor<uint16_t>(FlowPanel_encoder_offset_serial_ssi, F_::kOffset_214, 70);           // 5
  AddEditor<uint16_t>(FlowPanel_encoder_offset_serial_biss, F_::kOffset_214, 70);          // 6
  AddEditor<uint16_t>(FlowPanel_SSI_encoder_imp_sin_cos, F_::kEncoderImpulsesSinCos_630, 70);    // 7
  AddEditor<uint16_t>(FlowPanel_SSI_encoder_bit_single_turn, F_::kBitSingleTurn_208, 40);        // 8
  AddEditor<uint16_t>(FlowPanel_SSI_encoder_bit_multi_turn, F_::kBitMultiTurn_210, 40);          // 9
  AddEditor<uint16_t>(FlowPanel_Biss_encoder_imp_sin_cos, F_::kEncoderImpulsesSinCos_630, 70);   // 10
  AddEditor<uint16_t>(FlowPanel_Biss_encoder_bit_single_turn, F_::kBitSingleTurn_208, 40);       // 11
  AddEditor<uint16_t>(FlowPanel_Biss_encoder_bit_multi_turn, F_::kBitMultiTurn_210, 40);         // 12
  AddEditor<int32_t>(FlowPanel_offset_multigiro32SSI, F_::kApplicationOffset_196, 90);           // 13
  AddEditor<uint16_t>(FlowPanel_resolver_offset, F_::kOffset_214, 70);                           // 14
  AddEditor<uint16_t>(FlowPanel_resolv_amplitude, F_::kTransformationRatio, 55);                 // 15
  AddEditor<uint16_t>(FlowPanel_resolv_balancing, F_::kBalancingSinCos, 55);                     // 16
  AddEditor<uint16_t>(FlowPanel_resolv_freq, F_::kFrequencyResolver, 55);                        // 17
  AddEditor<uint16_t>(FlowPanel_BR_cov_cor, F_::kCurrentCovariance_520, 70);                     // 18
  AddEditor<uint16_t>(FlowPanel_BR_cov_vel, F_::kSpeedCovariance_522, 70);                       // 19
  AddEditor<uint16_t>(FlowPanel_BR_cov_thx, F_::kPhaseCovariance, 70);                           // 20
  AddEditor<uint16_t>(FlowPanel_BR_noise, F_::kCurrentNoise_526, 70);                            // 21
  AddEditor<uint16_t>(FlowPanel_cor_start, F_::kStartingCurrent, 70);                            // 22
  AddEditor<uint16_t>(FlowPanel_cor_ramp, F_::kCurrentRamp, 70);                                 // 23
  AddEditor<uint16_t>(FlowPanel_cor_stop, F_::kStationingCurrent, 70);                           // 24
  AddEditor<uint16_t>(FlowPanel_w_start, F_::kInitialSpeedMax, 70);                              // 25
  AddEditor<uint16_t>(FlowPanel_w_ist, F_::kSpeedHysteresis, 70);                                // 26
  AddEditor<uint16_t>(FlowPanel_w_ramp, F_::kSpeedRamp, 70);                                     // 27
  AddEditor<uint16_t>(FlowPanel_w_fault, F_::kFaultMeasuredSpeed, 70);                           // 28
  AddEditor<uint16_t>(FlowPanel_delay_start, F_::kInitialDelay, 70);                             // 29
  AddEditor<uint16_t>(FlowPanel_kp_vel_lbr, F_::kSpeedKp_600, 70);                               // 30
  AddEditor<uint16_t>(FlowPanel_ki_vel_lbr, F_::kSpeedKi_602, 70);                               // 31
  AddEditor<uint16_t>(FlowPanel_IM_cov_cor, F_::kCurrentCovariance_644, 70);                     // 32
  AddEditor<uint16_t>(FlowPanel_IM_cov_flux, F_::kFluxCovariance, 70);                           // 33
  AddEditor<uint16_t>(FlowPanel_IM_cov_vel, F_::kSpeedCovariance_648, 70);                       // 34
  AddEditor<uint16_t>(FlowPanel_IM_noise, F_::kCurrentNoise_650, 70);                            // 35
  AddEditor<uint16_t>(FlowPanel_g_mix_sless, F_::kGMix_604, 70);                                 // 36
  AddEditor<uint16_t>(FlowPanel_BissAlign, F_::kAlign_856, 40);                                  // 37
}

// Gives null for a number outside the table, so the methods built on it do nothing while the
// editors have not been created yet.
PageEditor* TVC2Frame_mot_feedback::Slot(int slot) const {
  return slot >= 0 && static_cast<size_t>(slot) < Editors().size() ? Editors()[slot].get() : nullptr;
}

void TVC2Frame_mot_feedback::ShowSlot(int slot) const {
  if (PageEditor* e = Slot(slot)) e->ShowValue();
}

// Gives null when the slot is empty as well as when its editor holds another value type, since
// dynamic_cast passes a null pointer through. The result of Slot can therefore go in unchecked,
// but the result of this function has to be tested.
template <class T>
static MemoUpDwx<T>* MemoOf(PageEditor* e) {
  auto* t = dynamic_cast<PageEditorT<T>*>(e);
  return t ? t->Memo() : nullptr;
}

// ---- texts ------------------------------------------------------------------------------

namespace {

void FillCombo(TComboBox* combo, const LangText4* items, int n, int index) {
  combo->Items->Clear();
  for (int i = 0; i < n; ++i) combo->Items->Add(Tx(items[i]));
  // An index past the list selects nothing: the observer value 3 with three items gives -1 instead
  // of a wrong entry.
  combo->ItemIndex = index < n ? index : -1;
}

// The same rule as FillCombo, for texts that are alike in the four languages.
void FillFixed(TComboBox* combo, std::initializer_list<const wchar_t*> items, int index) {
  combo->Items->Clear();
  for (const wchar_t* t : items) combo->Items->Add(t);
  combo->ItemIndex = index < static_cast<int>(items.size()) ? index : -1;
}

}  // namespace

// The item list depends on the drive model, so it is built anew and not just selected from. The
// number of an item is the feedback type that gets stored.
void TVC2Frame_mot_feedback::SetFeedbackCombo() {
  const unsigned model = Vc2DriveModel();
  const unsigned n = Vc2MotFbItemCount(model);
  ComboBox_feedback_type->Items->Clear();
  for (unsigned i = 0; i < n; ++i) ComboBox_feedback_type->Items->Add(Vc2MotFbItemText(model, i, UiLang()));
  // A type beyond the list leaves the combo without a selected item.
  ComboBox_feedback_type->ItemIndex = F() < n ? F() : -1;
  lastComboItem_ = ComboBox_feedback_type->ItemIndex;
}

// Captions of the editors that do not show their dictionary label; the
// pattern shows the labels first.
void TVC2Frame_mot_feedback::ApplyEditorCaptions() {
  const uint8_t v = ViewIndex;
  uint8_t* img = Image();
  // A linear motor has no turn, so its pulses, bits and resolution are worded per magnet pitch by
  // kPitch. SyncParameters therefore calls this method again when the motor type changes.
  const bool linear = T() == 1;
  const wchar_t* pulses = kPitch.Pulses(linear);
  ShowParamCaption(img + F_::kEncoderImpulses_204.offset, FlowPanel_encoder_imp_increment_only, pulses, nullptr, v);
  ShowParamCaption(img + F_::kEncoderImpulses_204.offset, FlowPanel_encoder_imp_increment_and_halls, pulses, nullptr,
                   v);
  const wchar_t* single = kPitch.SingleTurn(linear);
  const wchar_t* multi = kPitch.MultiTurn(linear);
  ShowParamCaption(img + F_::kBitSingleTurn_208.offset, FlowPanel_SSI_encoder_bit_single_turn, single, nullptr, v);
  ShowParamCaption(img + F_::kBitSingleTurn_208.offset, FlowPanel_Biss_encoder_bit_single_turn, single, nullptr, v);
  ShowParamCaption(img + F_::kBitMultiTurn_210.offset, FlowPanel_SSI_encoder_bit_multi_turn, multi, nullptr, v);
  ShowParamCaption(img + F_::kBitMultiTurn_210.offset, FlowPanel_Biss_encoder_bit_multi_turn, multi, nullptr, v);
  const wchar_t* res = kPitch.Resolution(linear);
  Panel_encoder_risoluzione_giro_increment_only->Caption = res;
  Panel_encoder_risoluzione_giro_increment_and_halls->Caption = res;
  FlowPanel_resolv_amplitude->Caption = DevGetParamName(img + F_::kTransformationRatio.offset, v);
  FlowPanel_resolv_balancing->Caption = DevGetParamName(img + F_::kBalancingSinCos.offset, v);
  FlowPanel_resolv_freq->Caption = DevGetParamName(img + F_::kFrequencyResolver.offset, v) + Tx(kKHz);
  FlowPanel_BissAlign->Caption = Tx(kAlign);
  ShowParamLabel(img + F_::kApplicationOffset_840.offset, FlowPanel_offset_multigiro64SSI, v);
}

void TVC2Frame_mot_feedback::TextsPage() {
  const uint8_t v = ViewIndex;
  uint8_t* img = Image();
  // Many captions below belong to single bits of this word. Passing its address with each of them
  // ties the captions to the same parameter.
  const void* w = img + F_::kMotorFlag1.offset;
  auto cap = [v](TControl* c, const LangText4& t, const void* field) { ShowParamCaption(field, c, Tx(t), nullptr, v); };
  GroupBox_feedback->Caption = Tx(kTitle);
  GroupBox_feedback_selection->Caption = Tx(kSelection);
  ShowParamLabel(img + F_::kTypeMotor.offset, Panel_motor_type, v);
  ShowParamLabel(img + F_::kFeedbackType.offset, Panel_feedback_type, v);
  Panel_motor_type_dat->Caption = Vc2MotFbMotorTypeText(T(), UiLang());
  Panel_pos_mis_norm_str->Caption = Tx(kMotorPulses);
  cap(Panel_enc_type_input_hall, kMotFbEncoderInput, w);
  cap(Panel_enc_type_input_no_hall, kMotFbEncoderInput, w);
  cap(Panel_modo_fase_search, kPhaseSearch, w);
  cap(Panel_modo_fasa_mot_enc, kPhasingMode, w);
  cap(Panel_modo_end_phasing_pos, kEndPhasing, w);
  cap(CheckBox_feedback_reverse, kMotFbReverse, w);
  cap(CheckBox_chk_enc_hall_theta, kCheckAngle, w);
  for (TCheckBox* c : {CheckBox_cogging_compensa_encoder_only, CheckBox_cogging_compensa_encoder_and_hall,
                       CheckBox_cogging_compensa_SSI, CheckBox_cogging_compensa_resolv, CheckBox_cogging_compensa_biss})
    cap(c, kMotFbCogging, w);
  // Short faces in place of the tool glyphs; the hints say what they do.
  auto tools = [](std::initializer_list<TBitBtn*> buttons, const LangText4& hint, const wchar_t* face) {
    for (TBitBtn* b : buttons) {
      b->Hint = Tx(hint);
      b->Caption = face;
    }
  };
  tools({BitBtn_azzera_encoder_and_hall, BitBtn_azzera_encoder_only_hall, BitBtn_azzera_encoder_SSI,
         BitBtn_azzera_encoder_biss, BitBtn_azzera_resolv},
        kResetEncoder, L"0°");
  tools({BitBtn_cmp_cog_encoder_and_hall, BitBtn_cmp_cog_encoder_only, BitBtn_cmp_cog_SSI, BitBtn_cmp_cog_encoder_biss,
         BitBtn10},
        kCogAcq, L"Cog");
  tools({BitBtn_cog_dat_encoder_and_hall, BitBtn_cog_dat_encoder_only, BitBtn_cog_dat_SSI, BitBtn_cog_dat_encoder_biss,
         BitBtn_cog_dat_resolv},
        kMotFbCoggingData, L"Dat");
  tools({BitBtn_encoder_only_tar_sin_cos, BitBtn_encoder_ssi_tar_sin_cos, BitBtn_encoder_biss_tar_sin_cos}, kSinCosCal,
        L"S/C");
  BitBtn_reset_encoder_autofasa->Caption = L"0";
  for (TGroupBox* g : {GroupBox_enc_only_sin_cos_compensation_data, GroupBox_enc_ssi_sin_cos_compensation_data,
                       GroupBox_enc_biss_sin_cos_compensation_data})
    g->Caption = Tx(kSinCosData);
  for (TPanel* p : {Panel_SinOffset_enc_only_str, Panel_SinOffset_enc_ssi_str, Panel_SinOffset_enc_biss_str})
    p->Caption = Tx(kSinOff);
  for (TPanel* p : {Panel_CosOffset_enc_only_str, Panel_CosOffset_enc_ssi_str, Panel_CosOffset_enc_biss_str})
    p->Caption = Tx(kCosOff);
  for (TPanel* p : {Panel_SinKgain_enc_only_str, Panel_SinKgain_enc_ssi_str, Panel_SinKgain_enc_biss_str})
    p->Caption = Tx(kSinGain);
  for (TPanel* p : {Panel_CosKgain_enc_only_str, Panel_CosKgain_enc_ssi_str, Panel_CosKgain_enc_biss_str})
    p->Caption = Tx(kCosGain);
  Panel_encoder_and_hall_indice_hall->Caption = Tx(kMotFbHallIndex);
  GroupBox_indice_hall->Caption = Tx(kMotFbHallIndex);
  ShowParamLabel(Live(F_::kElectricalAngle), Panel_angolo_elettrico, v);
  ShowParamLabel(Live(F_::kEncoderAutophasing), Panel_encoder_autofasa, v);
  BitBtn_reset_encoder_autofasa->Hint = Tx(kResetAutophasing);
  cap(Panel_sensorless_sonda_term_mot, kThermistor, w);
  TabSheet_parametri_start->Caption = Tx(kMotFbStartParameters);
  TabSheet_covar_noise->Caption = Tx(kMotFbCovarianceNoise);
  TabSheet_impostazioni->Caption = Tx(kMotFbSettings);
  GroupBox_impostazioni->Caption = Tx(kMotFbSettings);
  Panel_SensorChkAutMan->Caption = Tx(kMotFbSettings);
  GroupBox_cor_start->Caption = Tx(kMotFbCurrent);
  GroupBox_vel_start->Caption = Tx(kMotFbVelocity);
  cap(Panel_zero_cross, kMotFbZeroCrossing, img + F_::kZeroCrossing.offset);
  GroupBox_offset_applicazione_SSI->Caption = Tx(kAppOffset);
  GroupBox_offset_applicazione->Caption = Tx(kAppOffset);
  ShowParamLabel(img + F_::kApplicationOffset_840.offset, Panel_OffsetMultiGiro64_str, v);
  ShowParamLabel(Live(F_::kSensorPosition_Live2308), Panel_pos_encoder_mis_str, v);
  for (TBitBtn* b : {BitBtn_offset_home_SSI_Renishaw, BitBtn_offset_home}) b->Caption = Tx(kMotFbHome);
  for (TBitBtn* b : {BitBtn_reset_offset_SSI_Renishaw, BitBtn_reset_offset}) b->Caption = Tx(kReset);
  cap(Panel_resolver_cp, kResolverPoles, img + F_::kResolverPoles.offset);
  cap(Panel_resolv_pos_resolution, kResolverPrecision, w);
  cap(Panel_resolv_enc_resolution, kEncoderPrecision, w);
  Panel_resolv_amplitude->Caption = Tx(kTransformation);
  ShowParamLabel(Live(F_::kResolverPhase), Panel_res_posx_str, v);
  GroupBox_resolver_stato->Caption = DevBusAddressText(Live(F_::kResolverState), v);
  GroupBox_resolver_setup->Caption = Tx(kResolverSettings);
  GroupBox_encoder_stato->Caption = Tx(kEncoderState);
  GroupBox_encoder_state->Caption = Tx(kEncoderState);
  cap(Panel_ssi_fixed_offset_multiturn, kFixedOffset, w);
  cap(Panel_ssi_encod_serial_freq_str, kSerialFreq, Live(F_::kSerialFrequencyEncoder));
  cap(Panel_biss_encod_serial_freq_str, kSerialFreq, Live(F_::kSerialFrequencyEncoder));
  cap(Panel_ImMotSensorlessType, kObserverType, img + F_::kMotorFlag2.offset);
  TabSheet_IM_Luenberger->Caption = L"Luenberger";
  TabSheet_IM_Kalman->Caption = L"Kalman";
  TabSheet_IM_MixVoltCor->Caption = Tx(kVoltCur);
  SpeedButton_OffsetIntOrFloat->Hint = Tx(kIntFloat);
  SpeedButton_OffsetIntOrFloat_SSI->Hint = Tx(kIntFloat);
  Panel_SensorBissType->Caption = Tx(kBissProto);
  Panel_BissSensorName->Caption = Tx(kData);
  SsiPositionLabel();

  // Combo items and their selections from the image of the view.
  uint16_t wv = W();
  // Only the two mode bits are cleared: 0x4038 becomes 0x4008. Nothing is sent, so opening the
  // page does not change the drive.
  if (((wv >> 4) & 3u) == 3u) {
    // No such phasing mode: the first one, in the image only.
    wv = static_cast<uint16_t>(wv & ~0x0030u);
    SetW(wv);
  }
  const uint16_t bv = B();
  SetFeedbackCombo();
  // The indices from here on are cut straight out of the flag words, which works because the items
  // stand in the order of the bit values. For a flag word of 0x0180 the two resolver lists get (w
  // >> 6) & 3 = 2 and (w >> 8) & 3 = 1.
  FillCombo(ComboBox_enc_type_input_hall, kEncInputItems, 2, PageBit(wv, 3));
  FillCombo(ComboBox_enc_type_input_no_hall, kEncInputItems, 2, PageBit(wv, 3));
  FillCombo(ComboBox_modo_fasa_mot_enc, kPhasingModeItems, 3, (wv >> 4) & 3);
  FillFixed(ComboBox_resolv_pos_resolution, {L"10 Bit", L"12 Bit", L"14 Bit", L"16 Bit"}, (wv >> 6) & 3);
  FillFixed(ComboBox_resolv_enc_resolution, {L"256", L"1024", L"4096", L"16384"}, (wv >> 8) & 3);
  FillCombo(ComboBox_modo_fase_search, kPhaseSearchItems, 2, PageBit(wv, 12));
  FillCombo(ComboBox_sensorless_sonda_term_mot, kThermItems, 2, PageBit(wv, 13));
  FillCombo(ComboBox_modo_end_phasing_pos, kEndPhasingItems, 2, PageBit(wv, 14));
  FillCombo(ComboBox_ssi_fixed_offset_multiturn, kSsiOffsetItems, 2, PageBit(wv, 15));
  FillCombo(ComboBox_ImMotSensorlessType, kObserverItems, 3, (bv >> 6) & 3);
  FillCombo(ComboBox_SensorChkAutMan, kAutManItems, 2, PageBit(bv, 10));
  FillFixed(ComboBox_SensorBissType, {L"BiSS-C", L"BiSS-B"}, PageBit(bv, 11));
  FillCombo(ComboBox_zero_cross, kZeroCrossItems, 2, PageBit(ImageU16(F_::kZeroCrossing.offset), 0));
  // Only bit 0 is used as an index, because the number editor in slot 15 can leave larger values
  // in the same field.
  FillCombo(ComboBox_resolv_amplitude, kRatioItems, 2, ImageU16(F_::kTransformationRatio.offset) & 1);
  ComboBox_resolver_cp->Items->Clear();
  // The items name poles while the field holds pole pairs: 2 to 16 in steps of two stand for 1 to
  // 8. A field of 3 selects index 2, which reads 6.
  for (int i = 1; i <= 8; ++i) ComboBox_resolver_cp->Items->Add(std::to_wstring(2 * i));
  const uint16_t poles = ImageU16(F_::kResolverPoles.offset);
  ComboBox_resolver_cp->ItemIndex = poles >= 1 && poles <= 8 ? poles - 1 : -1;
  RepaintStateGrids();
}

// The label must name the field whose position is on show, so ssi32Shown_ has to be up to date
// before this is called; LayoutSsiOffset sets it first.
void TVC2Frame_mot_feedback::SsiPositionLabel() {
  const DictLiveField& f = ssi32Shown_ ? F_::kEncoderPosition : F_::kSensorPosition_Live2308;
  ShowParamLabel(Live(f), Panel_pos_encoder_mis_SSI_str, ViewIndex);
}

void TVC2Frame_mot_feedback::RepaintStateGrids() {
  // The Hiperface grid has a row per alarm: the sheet follows its height.
  if (StringGrid_encoder_biss_stato->RowCount != Vc2MotFbSerialRowCount(GridState())) ArrangeSheets();
  // This only requests a repaint. The cells are worked out from GridState when they are drawn, so
  // a caller must have stored the new live values beforehand.
  StringGrid_resolver_stato->Invalidate();
  StringGrid_enc_hall_stato->Invalidate();
  StringGrid_encoder_biss_stato->Invalidate();
}

// ---- load -------------------------------------------------------------------------------

void TVC2Frame_mot_feedback::LoadPage() {
  const uint8_t v = ViewIndex;
  // Model and motor type come first: they settle which rows and tabs exist before ShowFeedbackType
  // fills the sheet and measures it.
  LayoutByDriveModel();
  ShowSlot(0);
  LayoutByMotorType();
  Panel_motor_type_dat->Caption = Vc2MotFbMotorTypeText(T(), UiLang());
  SetFeedbackCombo();
  ShowOnOffState(CheckBox_feedback_reverse, Panel_feedback_reverse_on_off, PageBit(W(), 1));
  Panel_par_mot_flg_dat_feedback_reverse->Caption = PageHexWord(W());
  LayoutSsiOffset();
  ApplyEditorCaptions();
  // The factor 4ull makes the product 64 bits wide. In 32 bits a stored count above 1073741823
  // would wrap around.
  const UnicodeString resolution = std::to_wstring(4ull * *Field<uint32_t>(F_::kEncoderImpulses_204));
  Panel_encoder_risoluzione_giro_dat_increment_only->Caption = resolution;
  Panel_encoder_risoluzione_giro_dat_increment_and_halls->Caption = resolution;
  // PolledList takes the active tab into account, so a load starts from a known one.
  PageControl_Sensorless_BR->ActivePage = TabSheet_covar_noise;
  ComboBox_sensorless_sonda_term_mot->ItemIndex = PageBit(W(), 13);
  const int observer = (B() >> 6) & 3;
  // Values 0 to 2 select the item of that number and, below, the sheet of that number.
  ComboBox_ImMotSensorlessType->ItemIndex = observer < 3 ? observer : -1;
  if (observer < PageControl_Sensorless_IM->PageCount) PageControl_Sensorless_IM->ActivePageIndex = observer;
  ShowObserverTab();
  UpdateAutophasingReset();
  FormatCount64(Offset840(), Panel_OffsetMultiGiro64_dat);
  FormatCount64(Offset840(), Panel_OffsetMultiGiro64SSI_dat);
  ComboBox_SensorChkAutMan->ItemIndex = PageBit(B(), 10);
  ComboBox_SensorBissType->ItemIndex = PageBit(B(), 11);
  // Bit 0 of the service flags opens the three resolver settings in slots 15 to 17 and, in the
  // drive's own view, makes the reset buttons visible.
  const bool service = (_VxCm.ServiceModeFlags & 1) != 0;
  std::initializer_list<TControl*> offsetButtons = {BitBtn_offset_home_SSI_Renishaw, BitBtn_reset_offset_SSI_Renishaw,
                                                   BitBtn_offset_home, BitBtn_reset_offset};
  std::initializer_list<TControl*> resetButtons = {BitBtn_azzera_encoder_and_hall, BitBtn_azzera_encoder_SSI,
                                                  BitBtn_azzera_resolv, BitBtn_azzera_encoder_biss,
                                                  ToolBar_azzera_only_hall};
  std::initializer_list<TControl*> toolButtons = {BitBtn_cmp_cog_encoder_and_hall, BitBtn_cmp_cog_encoder_only,
                                                 BitBtn_cmp_cog_SSI, BitBtn_cmp_cog_encoder_biss,
                                                 BitBtn_encoder_only_tar_sin_cos, BitBtn_encoder_ssi_tar_sin_cos};
  // View 1 shows stored data. Its live panels get the no-value text, its dials are painted blank,
  // and the buttons that work on the drive are hidden or disabled.
  if (v == 1) {
    for (int slot : {15, 16, 17}) {
      if (auto* m = MemoOf<uint16_t>(Slot(slot))) service ? m->Enable() : m->Disable();
    }
    for (TControl* c : offsetButtons) c->Visible = false;
    PaintRotorImage(Image_encoder_and_hall, 0, 0, 0, 0, false);
    PaintRotorImage(Image_hall_only, 0, 0, 0, 0, false);
    for (TPanel* p : {Panel_encoder_and_hall_indice_hall_dat, Panel_hall_only_dat, Panel_encoder_autofasa_dat,
                      Panel_pos_encoder_mis_SSI_dat, Panel_angolo_elettrico_dat, Panel_res_posx_dat,
                      Panel_res_posx_dat_deg, Panel_ssi_encod_serial_freq_dat, Panel_biss_encod_serial_freq_dat,
                      Panel_BissSensorName_str, Panel_pos_mis_norm_dat, Panel_pos_encoder_mis_dat})
      p->Caption = kPageNoValue;
    Timer_com->Enabled = false;
    for (TControl* c : resetButtons) c->Visible = false;
    for (TControl* c : toolButtons) c->Enabled = false;
    ShowFeedbackType();
  } else {
    for (int slot : {15, 16, 17}) {
      if (auto* m = MemoOf<uint16_t>(Slot(slot))) service ? m->ApplyEditRights(_VxCm.EditRightsWord) : m->Disable();
    }
    for (TControl* c : offsetButtons) c->Visible = true;
    // The displays show "-----" for values the drive cannot be asked for.
    ResolveLists();
    // Must follow ResolveLists, because the displays ask LiveLeftOut, which answers from the
    // resolved lists.
    StartLiveDisplays();
    for (TControl* c : toolButtons) c->Enabled = true;
    for (TControl* c : resetButtons) c->Visible = service;
    ShowFeedbackType();
    // Serial frequency and motor position as the drive last gave them.
    SeedLive(F_::kSerialFrequencyEncoder);
    ShowSerialFrequency();
    ShowMotorPosition();
    SeedLive(F_::kPosMeasuredMotor);
    SeedLive(F_::kPosMeasuredDecimalsMotor);
  }
  StringGrid_encoder_and_hall_indice_hall->Invalidate();
  StringGrid_encoder_hall_only->Invalidate();
  RepaintStateGrids();
}

// Gives the live displays a defined start in two ways: seeding declares the shown value to be
// current, forcing makes the next refresh redraw. Forcing is used for the positions, whose panels
// depend on the sheet and the chosen format.
void TVC2Frame_mot_feedback::StartLiveDisplays() {
  // The maker code is cleared so that the name of a sensor read earlier does not stay. The first
  // reading other than 0 then differs and shows the name.
  std::memset(Live(F_::kConstructorEncoderBissMot), 0, 2);
  ShowSensorName();
  SeedLive(F_::kResolverPhase);
  ShowResolverPhase(true);
  SeedLive(F_::kResolverState);
  RepaintStateGrids();
  ShowHallState();
  // ShowHallState has just stored the code it painted. Putting 255 back makes the first refresh
  // paint once more.
  g_hallCache = 255;
  // Bit 7 of the status flags is what the autophasing panel shows, as 0 or 1. Text and cache are
  // set together so SyncLiveValues reacts to a later change.
  g_autoPhaseCache = (StatusCopy().Flags >> 7) & 1u;
  Panel_encoder_autofasa_dat->Caption = std::to_wstring(g_autoPhaseCache);
  ForceSensorPosition();
  ForceLive(F_::kEncoderPosition);
  ShowSsiPosition();
  // Forced a second time because ShowSsiPosition may have taken over the received value, and the
  // next refresh would then see no difference.
  ForceLive(F_::kEncoderPosition);
  uint32_t lo, hi;
  ReadBackLive(F_::kSensorPosition_Live2308, &lo);
  ReadBackLive(F_::kSensorPosition_Live2316, &hi);
  ShowCount64IfChanged(lo, hi, Panel_pos_encoder_mis_dat);
}

// ---- layout -------------------------------------------------------------------------------

int64_t TVC2Frame_mot_feedback::Offset840() const {
  // The 64-bit offset is stored as two 32-bit parameters that are not adjacent in name or in
  // sending, so the halves are read one by one.
  uint32_t lo = 0, hi = 0;
  std::memcpy(&lo, Image() + F_::kApplicationOffset_840.offset, 4);
  std::memcpy(&hi, Image() + F_::kApplicationOffset_844.offset, 4);
  // Joined as unsigned numbers, because shifting a negative half is not well defined in older C++.
  // Two halves of 0xFFFFFFFF give -1.
  return static_cast<int64_t>((static_cast<uint64_t>(hi) << 32) | lo);
}

// A setting of the program and not of the drive: one bit that both I/F switches and the 64-bit
// displays share.
bool TVC2Frame_mot_feedback::IntegerSetting() const { return (Settings.Vc1Options & 0x20) != 0; }

// Packs the visible buttons from x = 2 to the right and gives the remaining width, at least 40, to
// the cogging panel. With two buttons of 36 it starts at 2 + 36 + 36 = 74. The visibility of the
// buttons must be settled before the call, as hidden ones take no room.
void TVC2Frame_mot_feedback::LayoutBar(TPanel* bar, std::initializer_list<TControl*> buttons, TPanel* cog) {
  int x = 2;
  for (TControl* b : buttons) {
    if (!b->Visible) continue;
    b->SetBounds(x, 2, b->GetWidth(), b->GetHeight());
    x += b->GetWidth();
  }
  cog->SetBounds(x, 2, std::max(40, bar->GetClientWidth() - x - 20), 28);
}

// The offsets are signed 16-bit numbers and the gains 4-byte floats, shown with five decimals.
// They are display values here; no editor of this page writes them.
void TVC2Frame_mot_feedback::ShowCompensationData(TPanel* sinOff, TPanel* cosOff, TPanel* sinGain, TPanel* cosGain) {
  int16_t so = 0, co = 0;
  float sg = 0, cg = 0;
  std::memcpy(&so, Image() + F_::kSinChannelOffsetADC.offset, 2);
  std::memcpy(&co, Image() + F_::kCosChannelOffsetADC.offset, 2);
  std::memcpy(&sg, Image() + F_::kSinChannelGain.offset, 4);
  std::memcpy(&cg, Image() + F_::kCosChannelGain.offset, 4);
  sinOff->Caption = std::to_wstring(so);
  cosOff->Caption = std::to_wstring(co);
  sinGain->Caption = Vc2MotFbFixed(sg, 5, Sep());
  cosGain->Caption = Vc2MotFbFixed(cg, 5, Sep());
}

// Picks the sheet for the stored feedback type, fills it and decides which of its rows are shown.
// It works from the image, so a caller stores a new type or mode first. Sensors that share a sheet
// differ only in the rows that are visible.
void TVC2Frame_mot_feedback::ShowFeedbackType() {
  const uint16_t f = F();
  const unsigned model = Vc2DriveModel();
  const uint16_t w = W(), b = B();
  // Setting items, switches and pages below must not pass for edits by the user, which would be
  // stored and sent to the drive.
  Quiet quiet;
  switch (Vc2MotFbSheetFor(f, model)) {
    case Vc2MotFbSheet::Ssi: {
      PageControl_feedback_type->ActivePage = TabSheet_mot_feedback_encoder_serial_ssi;
      LayoutSsiOffset();
      // Slots 7 to 9 are the sine-cosine pulses and the two bit counts, slot 5 the offset on this
      // sheet.
      for (int slot : {7, 8, 9, 5}) ShowSlot(slot);
      ShowOnOffState(CheckBox_cogging_compensa_SSI, Panel_cogging_compensa_SSI_on_off, PageBit(w, 2));
      ComboBox_ssi_fixed_offset_multiturn->ItemIndex = PageBit(w, 15);
      ShowSlot(13);
      FormatCount64(Offset840(), Panel_OffsetMultiGiro64SSI_dat);
      SpeedButton_OffsetIntOrFloat_SSI->Down = IntegerSetting();
      const bool sinCos = Vc2MotFbSsiSinCos(f, model);
      BitBtn_encoder_ssi_tar_sin_cos->Visible = sinCos;
      FlowPanel_SSI_encoder_imp_sin_cos->Visible = sinCos;
      // The choice of a fixed multi-turn offset is offered for type 3 and not for the other
      // sensors of this sheet.
      Panel_ssi_fixed_offset_multiturn->Visible = f == 3;
      GroupBox_enc_ssi_sin_cos_compensation_data->Visible = sinCos;
      if (sinCos)
        ShowCompensationData(Panel_SinOffset_enc_ssi, Panel_CosOffset_enc_ssi, Panel_SinKgain_enc_ssi,
                             Panel_CosKgain_enc_ssi);
      LayoutBar(ControlBar_encod_SSI,
                {BitBtn_cmp_cog_SSI, BitBtn_cog_dat_SSI, BitBtn_azzera_encoder_SSI, BitBtn_encoder_ssi_tar_sin_cos},
                Panel_encod_SSI_cog);
      if (f == 12) {
        // The second BiSS variant reports its state in the BiSS grid.
        GroupBox_enc_biss_sin_cos_compensation_data->Visible = false;
        Panel_biss_stato->Parent = TabSheet_mot_feedback_encoder_serial_ssi;
        // Docked rows are sorted by their top, so the panel is placed at the lower edge of the
        // offset group to come out below it.
        Panel_biss_stato->Top = GroupBox_offset_applicazione_SSI->Top + GroupBox_offset_applicazione_SSI->Height;
      } else if (f == 3) {
        // Returns the state panel to its own sheet in case type 12 was shown before.
        Panel_biss_stato->Parent = TabSheet_mot_feedback_biss;
      }
      break;
    }
    case Vc2MotFbSheet::IncrementOnly: {
      PageControl_feedback_type->ActivePage = TabSheet_mot_feedback_encoder_increment_only;
      ShowSlot(1);
      ComboBox_enc_type_input_no_hall->ItemIndex = PageBit(w, 3);
      ShowOnOffState(CheckBox_cogging_compensa_encoder_only, Panel_cogging_compensa_encoder_only_on_off,
                     PageBit(w, 2));
      ComboBox_modo_fase_search->ItemIndex = PageBit(w, 12);
      // The two mode bits can hold 3, for which there is no item; nothing is selected then.
      ComboBox_modo_fasa_mot_enc->ItemIndex = ((w >> 4) & 3) < 3 ? (w >> 4) & 3 : -1;
      ComboBox_modo_end_phasing_pos->ItemIndex = PageBit(w, 14);
      // Of the sensors on this sheet, type 10 alone has sine and cosine channels to calibrate.
      const bool sinCos = f == 10;
      BitBtn_encoder_only_tar_sin_cos->Visible = sinCos;
      GroupBox_enc_only_sin_cos_compensation_data->Visible = sinCos;
      if (sinCos)
        ShowCompensationData(Panel_SinOffset_enc_only, Panel_CosOffset_enc_only, Panel_SinKgain_enc_only,
                             Panel_CosKgain_enc_only);
      LayoutBar(ControlBar_encod_inc_only,
                {BitBtn_cmp_cog_encoder_only, BitBtn_cog_dat_encoder_only, BitBtn_encoder_only_tar_sin_cos},
                Panel_encod_inc_only_cog);
      break;
    }
    case Vc2MotFbSheet::IncrementAndHalls:
      PageControl_feedback_type->ActivePage = TabSheet_mot_feedback_encoder_increment_and_halls;
      ShowSlot(2);
      ShowSlot(3);
      ComboBox_enc_type_input_hall->ItemIndex = PageBit(w, 3);
      ShowOnOffState(CheckBox_cogging_compensa_encoder_and_hall, Panel_cogging_compensa_encoder_and_hall_on_off,
                     PageBit(w, 2));
      ShowOnOffState(CheckBox_chk_enc_hall_theta, Panel_chk_enc_hall_theta_on_off, PageBit(w, 11));
      LayoutBar(ControlBar_encod_inc_and_hall,
                {BitBtn_azzera_encoder_and_hall, BitBtn_cmp_cog_encoder_and_hall, BitBtn_cog_dat_encoder_and_hall},
                Panel_encod_inc_and_hall_cog);
      break;
    case Vc2MotFbSheet::HallsOnly:
      PageControl_feedback_type->ActivePage = TabSheet_mot_feedback_halls_only;
      ShowSlot(4);
      break;
    case Vc2MotFbSheet::Sensorless: {
      PageControl_feedback_type->ActivePage = TabSheet_mot_feedback_sensorles;
      const uint16_t t = T();
      // Brushed DC and V/Hz motors have no observer settings.
      TabSheet_mot_feedback_sensorles->Visible = !(t == 2 || t == 3);
      // The same split as in LayoutByMotorType: type 4 uses the observer tabs, types 0 and 1 the
      // covariance, start and settings tabs. The tabs are filled together, so switching between
      // them shows current values.
      if (t == 4) {
        ShowLuenbergerTab();
        ShowKalmanTab();
        ShowMixTab();
      } else if (t == 0 || t == 1) {
        ShowCovarianceTab();
        ShowStartTab();
        ShowSettingsTab();
      }
      break;
    }
    case Vc2MotFbSheet::Resolver: {
      PageControl_feedback_type->ActivePage = TabSheet_mot_feedback_resolver;
      ShowSlot(14);
      const uint16_t poles = ImageU16(F_::kResolverPoles.offset);
      // The list starts at one pole pair, so the index is one less than the field. A field outside
      // 1 to 8 selects nothing.
      ComboBox_resolver_cp->ItemIndex = poles >= 1 && poles <= 8 ? poles - 1 : -1;
      ShowOnOffState(CheckBox_cogging_compensa_resolv, Panel_cogging_compensa_resolv_on_off, PageBit(w, 2));
      ComboBox_resolv_pos_resolution->ItemIndex = (w >> 6) & 3;
      ComboBox_resolv_enc_resolution->ItemIndex = (w >> 8) & 3;
      ComboBox_resolv_amplitude->ItemIndex = ImageU16(F_::kTransformationRatio.offset) & 1;
      for (int slot : {15, 16, 17}) ShowSlot(slot);
      LayoutBar(ControlBar_resolv, {BitBtn_azzera_resolv, BitBtn10, BitBtn_cog_dat_resolv}, Panel_resolv_cog);
      break;
    }
    case Vc2MotFbSheet::Biss: {
      SpeedButton_OffsetIntOrFloat->Down = IntegerSetting();
      PageControl_feedback_type->ActivePage = TabSheet_mot_feedback_biss;
      const bool biss = f == 6 || f == 8;
      Panel_SensorChkAutMan->Visible = biss;
      // Only a BiSS sensor can be in Manual. For the other sensors of this sheet manual is false
      // as well, so their count editors are locked.
      const bool manual = biss && PageBit(b, 10);
      for (int slot : {10, 11, 12, 37}) {
        auto* m = MemoOf<uint16_t>(Slot(slot));
        // The alignment editor belongs to BiSS; for other sensors its row is hidden below and its
        // lock is left as it is.
        if (!m || (!biss && slot == 37)) continue;
        manual ? m->Unlock() : m->Lock();
      }
      // Manual lets the user choose the protocol, Automatic shows the sensor's name; one of the
      // two rows is visible at a time.
      Panel_BissProtoLinRot->Visible = manual;
      Panel_BissSensorName->Visible = !manual;
      FlowPanel_BissAlign->Visible = biss;
      for (int slot : {10, 11, 12, 6}) ShowSlot(slot);
      ShowOnOffState(CheckBox_cogging_compensa_biss, Panel_cogging_compensa_biss_on_off, PageBit(w, 2));
      FormatCount64(Offset840(), Panel_OffsetMultiGiro64_dat);
      // Takes the state panel back from the SSI sheet, where type 12 puts it.
      Panel_biss_stato->Parent = TabSheet_mot_feedback_biss;
      const bool sinCos = Vc2MotFbSerialSinCos(f);
      BitBtn_encoder_biss_tar_sin_cos->Visible = sinCos;
      FlowPanel_Biss_encoder_imp_sin_cos->Visible = sinCos;
      GroupBox_enc_biss_sin_cos_compensation_data->Visible = sinCos;
      if (sinCos)
        ShowCompensationData(Panel_SinOffset_enc_biss, Panel_CosOffset_enc_biss, Panel_SinKgain_enc_biss,
                             Panel_CosKgain_enc_biss);
      LayoutBar(ToolBar_mot_feedback_encoder_serial_biss,
                {BitBtn_cmp_cog_encoder_biss, BitBtn_cog_dat_encoder_biss, BitBtn_azzera_encoder_biss,
                 BitBtn_encoder_biss_tar_sin_cos},
                Panel_encod_biss_cog);
      ShowSensorName();
      break;
    }
    case Vc2MotFbSheet::None:
      break;
  }
  // These steps follow for each kind of sheet. The fitting comes last because it measures the rows
  // whose visibility was decided above.
  ShowFlagWords();
  ShowZeroCrossFlags();
  ArrangeSheets();
}

// Motor types 0 and 1 have a phasing offset, a phase search and a starting current, so their rows
// and tool bars are shown; types 2 to 4 get the other sensorless block.
void TVC2Frame_mot_feedback::LayoutByMotorType() {
  const uint16_t t = T();
  const bool pm = t == 0 || t == 1;
  // A type the page does not know leaves the layout as it was.
  if (t >= 5) return;
  for (TControl* c : std::initializer_list<TControl*>{
           ControlBar_encod_inc_only, Panel_modo_fase_search, Panel_modo_fasa_mot_enc, Panel_modo_end_phasing_pos,
           Panel_encoder_autofasa, ControlBar_encod_inc_and_hall, FlowPanel_encoder_offset_increment_and_halls,
           ControlBar_encod_SSI, FlowPanel_encoder_offset_serial_ssi, FlowPanel_encoder_offset_serial_biss,
           GroupBox_cor_start, Panel_Sensorless_BR, FlowPanel_cor_stop, ControlBar_resolv, FlowPanel_resolver_offset})
    c->Visible = pm;
  Panel_Sensorless_IM->Visible = !pm;
  // For type 4 the block fills the sheet. The other types here have the sheet itself hidden, so
  // the docking has no visible effect for them.
  Panel_Sensorless_IM->Align = t == 4 ? alClient : alTop;
  if (pm) {
    Panel_Sensorless_BR->Align = alClient;
    // The parent page control is set before the index, which counts within it. Here the two shared
    // tabs follow the covariance tab as 1 and 2; in the other branch they follow the three
    // observer tabs as 3 and 4.
    TabSheet_parametri_start->PageControl = PageControl_Sensorless_BR;
    TabSheet_impostazioni->PageControl = PageControl_Sensorless_BR;
    TabSheet_parametri_start->PageIndex = 1;
    TabSheet_impostazioni->PageIndex = 2;
  } else {
    // Induction and DC motors: the start and settings pages follow the
    // observers' pages.
    TabSheet_parametri_start->PageControl = PageControl_Sensorless_IM;
    TabSheet_impostazioni->PageControl = PageControl_Sensorless_IM;
    TabSheet_parametri_start->PageIndex = 3;
    TabSheet_impostazioni->PageIndex = 4;
  }
  ArrangeSheets();
}

// Called before the sheet is shown and measured, both on load and after a new feedback type, since
// it changes which rows of the resolver group are visible.
void TVC2Frame_mot_feedback::LayoutByDriveModel() {
  const unsigned model = Vc2DriveModel();
  if (F() == 5) {
    // From model 2 on the ratio and the balancing are typed in as numbers; model 1 offers the list
    // of two ratios instead. Model 0 matches neither branch and leaves the rows as they are.
    if (model >= 2) {
      Panel_resolv_amplitude->Visible = false;
      FlowPanel_resolv_amplitude->Visible = true;
      FlowPanel_resolv_balancing->Visible = true;
    } else if (model == 1) {
      FlowPanel_resolv_amplitude->Visible = false;
      FlowPanel_resolv_balancing->Visible = false;
      Panel_resolv_amplitude->Visible = true;
    }
  }
  // The choice between the FB1 and FB2 thermistor has a meaning from model 2 on.
  Panel_sensorless_sonda_term_mot->Visible = model >= 2;
}

// Fits the heights in a fixed order: rows in place, then grids, then the groups holding them, and
// the page itself at the end. Each step relies on the heights the step before has left, so they
// cannot be swapped.
void TVC2Frame_mot_feedback::ArrangeSheets() {
  Restack(Panel_frm);
  TTabSheet* sheet = PageControl_feedback_type->GetActivePage();
  // Controls of the sheets not shown are measured when their sheet shows.
  auto shown = [this, sheet](TControl* c) {
    // Walks up the parents. The active sheet or the common block above the sheets means shown;
    // reaching the page control first means the control lies on a sheet that is not active.
    for (TControl* p = c; p; p = p->GetParent()) {
      if (p == sheet || p == GroupBox_feedback_selection) return true;
      if (p == PageControl_feedback_type) return false;
    }
    return false;
  };
  // Set before the grids are fitted, as the height of a grid follows from its number of rows.
  StringGrid_encoder_biss_stato->RowCount = Vc2MotFbSerialRowCount(GridState());
  for (TStringGrid* g : {StringGrid_encoder_and_hall_indice_hall, StringGrid_enc_hall_stato,
                         StringGrid_encoder_hall_only, StringGrid_resolver_stato, StringGrid_encoder_biss_stato})
    if (shown(g)) FitGrid(g);
  // The two halves of a compensation row share the group's width.
  for (TGroupBox* g : {GroupBox_enc_only_sin_cos_compensation_data, GroupBox_enc_ssi_sin_cos_compensation_data,
                       GroupBox_enc_biss_sin_cos_compensation_data}) {
    for (int i = 0; i < g->GetControlCount(); ++i) {
      auto* row = dynamic_cast<TWinControl*>(g->GetControls(i));
      // The first child is the left half, with its label and value. The right half fills the
      // client area, so setting one width divides the row.
      if (row && row->GetControlCount() > 0) row->GetControls(0)->SetWidth(row->GetClientWidth() / 2);
    }
  }
  // Innermost first: a group's height feeds the panel holding it.
  for (TWinControl* w : std::initializer_list<TWinControl*>{
           GroupBox_feedback_selection, GroupBox_encoder_stato, GroupBox_indice_hall, Panel_SensorChkAutMan,
           Panel_set_enc_ssi_dat, GroupBox_offset_applicazione_SSI, GroupBox_resolver_setup, GroupBox_resolver_stato,
           Panel_set_enc_biss_dat, GroupBox_offset_applicazione, GroupBox_enc_only_sin_cos_compensation_data,
           GroupBox_enc_ssi_sin_cos_compensation_data, GroupBox_enc_biss_sin_cos_compensation_data})
    if (shown(w)) FitHeight(w, dynamic_cast<TGroupBox*>(w) ? 4 : w == Panel_set_enc_biss_dat ? 0 : 2);
  // The BiSS state group fills its panel: the panel takes the group's need.
  if (shown(Panel_biss_stato))
    Panel_biss_stato->SetHeight(Panel_biss_stato->GetHeight() - GroupBox_encoder_state->GetHeight() +
                                ContentBottom(GroupBox_encoder_state) + 4);

  // The page grows by what the shown sheet lacks, and back.
  if (!sheet) return;
  int need = ContentBottom(sheet) + 2;
  for (int i = 0; i < sheet->GetControlCount(); ++i) {
    TControl* c = sheet->GetControls(i);
    // A control that fills the sheet has the height the sheet gives it, which says nothing about
    // its need. A fixed height below its top is taken instead: one starting at 40 asks for 40 +
    // 300 = 340.
    if (c->GetVisible() && c->GetAlign() == alClient) need = std::max(need, c->GetTop() + kObserverHeight);
  }
  // Frame height less the sheet's client height is what surrounds the sheet. With a frame of 651,
  // a client height of 400 and a need of 480 the page grows to 731; with a need of 300 the maximum
  // brings it to 651.
  const int height = std::max(kPageHeight, Panel_frm->GetHeight() + need - sheet->GetClientHeight());
  if (height != Panel_frm->GetHeight()) {
    Panel_frm->SetHeight(height);
    SetHeight(height);
  }
}

void TVC2Frame_mot_feedback::LayoutSsiOffset() {
  // Remembers which form is on screen, so Timer_chkTimer can tell when the bit counts ask for the
  // other one.
  ssi32Shown_ = Vc2MotFbSsi32(F(), S(), U());
  FlowPanel_offset_multigiro32SSI->Visible = ssi32Shown_;
  FlowPanel_offset_multigiro64SSI->Visible = !ssi32Shown_;
  SsiPositionLabel();
  // The position panel now shows a different field. Forcing it makes the next refresh fill the
  // panel even if the drive sends the same value as before.
  ForceLive(ssi32Shown_ ? F_::kEncoderPosition : F_::kSensorPosition_Live2308);
  if (!ssi32Shown_) ForceLive(F_::kSensorPosition_Live2316);
  TWinControl* panel = ssi32Shown_ ? static_cast<TWinControl*>(FlowPanel_offset_multigiro32SSI)
                                   : static_cast<TWinControl*>(FlowPanel_offset_multigiro64SSI);
  // The Home and Reset buttons move to the visible row; their handlers choose the field to write
  // by the same rule.
  BitBtn_offset_home_SSI_Renishaw->Parent = panel;
  BitBtn_reset_offset_SSI_Renishaw->Parent = panel;
  ArrangeSheets();
}

void TVC2Frame_mot_feedback::Timer_chkTimer(TObject*) {
  // The bit counts change in other ticks' reads and the user's edits: the
  // next look may wait for the thread's next wake-up (one interval at most).
  TimerMayWait(Timer_chk, true);
  // Type 3 is the one whose offset form is watched here while the page is open. A change of type
  // goes through ShowFeedbackType, which lays the row out itself.
  if (F() != 3) return;
  // The form follows an edit of the bit counts.
  if (Vc2MotFbSsi32(3, S(), U()) != ssi32Shown_) LayoutSsiOffset();
}

void TVC2Frame_mot_feedback::UpdateAutophasingReset() {
  // Resetting acts on the drive, so it needs view 0 and a running link, and a motor other than
  // type 2. The colour of the row follows so the text looks as inactive as its button.
  const bool on = ViewIndex == 0 && T() != 2 && LinkFlagTest(1, LF1_NORMAL_COM);
  BitBtn_reset_encoder_autofasa->Enabled = on;
  Panel_encoder_autofasa->Font->Color = on ? clWindowText : RGB(128, 128, 128);
}

// The same word stands next to each of the settings it contains, on several sheets. The panels are
// written together, hidden ones included, so a sheet shown later is already right.
void TVC2Frame_mot_feedback::ShowFlagWords() {
  const UnicodeString w = PageHexWord(W());
  for (TPanel* p : {Panel_par_mot_flg_dat_feedback_reverse, Panel_par_mot_flg_dat_cogging_compensa_encoder_only,
                    Panel_par_mot_flg_dat_cogging_compensa_encoder_and_hall, Panel_par_mot_flg_dat_cogging_compensa_SSI,
                    Panel_par_mot_flg_dat_cogging_compensa_resolv, Panel_par_mot_flg_dat_cogging_compensa_biss,
                    Panel_par_mot_flg_enc_type_input_hall, Panel_par_mot_flg_enc_type_input_no_hall,
                    Panel_par_mot_flg_modo_fase_search, Panel_par_mot_flg_modo_fasa_mot_enc,
                    Panel_par_mot_flg_modo_end_phasing_pos, Panel_par_mot_flg_resolv_pos_resolution,
                    Panel_par_mot_flg_resolv_enc_resolution, Panel_par_mot_flg_chk_enc_hall_theta,
                    Panel_flg_sensorless_sonda_term_mot, Panel_flg_ssi_fixed_offset_multiturn})
    p->Caption = w;
  Panel_flgImMotSensorlessType->Caption = PageHexWord(B());
}

void TVC2Frame_mot_feedback::ShowZeroCrossFlags() {
  Panel_par_cm_klm_zero_cross->Caption = PageHexWord(ImageU16(F_::kZeroCrossing.offset));
}

void TVC2Frame_mot_feedback::ShowObserverTab() {
  const unsigned kind = (B() >> 6) & 3u;
  // The value 3 stands for no observer, and the tabs stay as they were; hiding the three would
  // leave the block without a page of its own.
  if (kind == 3) return;
  TabSheet_IM_Luenberger->TabVisible = kind == 0;
  TabSheet_IM_Kalman->TabVisible = kind == 1;
  TabSheet_IM_MixVoltCor->TabVisible = kind == 2;
}

// The numbers in this method and the ones after it are the slots of CreateEditors.
void TVC2Frame_mot_feedback::ShowCovarianceTab() {
  for (int s : {18, 19, 20, 21}) ShowSlot(s);
}
void TVC2Frame_mot_feedback::ShowLuenbergerTab() {
  for (int s : {30, 31}) ShowSlot(s);
}
void TVC2Frame_mot_feedback::ShowKalmanTab() {
  for (int s : {32, 33, 34, 35}) ShowSlot(s);
}
void TVC2Frame_mot_feedback::ShowMixTab() { ShowSlot(36); }
void TVC2Frame_mot_feedback::ShowStartTab() {
  // Slots 24 and 28 are left out here because their rows lie on the settings tab.
  for (int s : {22, 23, 25, 26, 27, 29}) ShowSlot(s);
}
void TVC2Frame_mot_feedback::ShowSettingsTab() {
  // Without the guard, selecting the item could run the change handler and send the word that was
  // just read.
  Quiet quiet;
  ComboBox_zero_cross->ItemIndex = PageBit(ImageU16(F_::kZeroCrossing.offset), 0);
  ShowSlot(24);
  ShowSlot(28);
}

// Redraws the offset editor of the Halls sheet after a commissioning window has written a new
// offset to the image.
void TVC2Frame_mot_feedback::RefreshPhasingEditor() { ShowSlot(4); }

// ---- edit rights ----------------------------------------------------------------------------

void TVC2Frame_mot_feedback::StatePage(uint16_t rights) {
  uint8_t* img = Image();
  const void* w = img + F_::kMotorFlag1.offset;
  const void* b = img + F_::kMotorFlag2.offset;
  ApplyEditRightsPair(img + F_::kFeedbackType.offset, ComboBox_feedback_type, Panel_feedback_type, rights);
  // These settings are bits of one word, so each pair gets the rights of that word and not rights
  // of its own.
  for (auto [combo, panel] : std::initializer_list<std::pair<TControl*, TControl*>>{
           {ComboBox_enc_type_input_hall, Panel_enc_type_input_hall},
           {ComboBox_enc_type_input_no_hall, Panel_enc_type_input_no_hall},
           {ComboBox_modo_fase_search, Panel_modo_fase_search},
           {ComboBox_modo_fasa_mot_enc, Panel_modo_fasa_mot_enc},
           {ComboBox_ssi_fixed_offset_multiturn, Panel_ssi_fixed_offset_multiturn},
           {ComboBox_modo_end_phasing_pos, Panel_modo_end_phasing_pos},
           {ComboBox_sensorless_sonda_term_mot, Panel_sensorless_sonda_term_mot},
           {ComboBox_resolv_pos_resolution, Panel_resolv_pos_resolution},
           {ComboBox_resolv_enc_resolution, Panel_resolv_enc_resolution}})
    ApplyEditRightsPair(w, combo, panel, rights);
  for (TCheckBox* c : {CheckBox_feedback_reverse, CheckBox_cogging_compensa_encoder_only,
                       CheckBox_cogging_compensa_encoder_and_hall, CheckBox_cogging_compensa_SSI,
                       CheckBox_cogging_compensa_resolv, CheckBox_cogging_compensa_biss, CheckBox_chk_enc_hall_theta})
    ApplyEditRightsEdit(w, c, rights);
  ApplyEditRightsPair(b, ComboBox_SensorChkAutMan, Panel_SensorChkAutMan, rights);
  ApplyEditRightsPair(b, ComboBox_SensorBissType, Panel_SensorBissType, rights);
  ApplyEditRightsPair(b, ComboBox_ImMotSensorlessType, Panel_ImMotSensorlessType, rights);
  ApplyEditRightsPair(img + F_::kZeroCrossing.offset, ComboBox_zero_cross, Panel_zero_cross, rights);
  ApplyEditRightsPair(img + F_::kResolverPoles.offset, ComboBox_resolver_cp, Panel_resolver_cp, rights);
  ApplyEditRightsPair(img + F_::kTransformationRatio.offset, ComboBox_resolv_amplitude, Panel_resolv_amplitude,
                      rights);
  // Comes after the rights were applied to the ratio list, as service mode is a further condition:
  // without it the editors in slots 15 to 17 are disabled whatever the rights say.
  if ((_VxCm.ServiceModeFlags & 1) == 0) {
    for (int slot : {15, 16, 17})
      if (auto* m = MemoOf<uint16_t>(Slot(slot))) m->Disable();
  }
  // The BiSS alignment editor follows only the BiSS mode (locked in Automatic).
  if (auto* m = MemoOf<uint16_t>(Slot(37))) m->Enable();
  // The buttons below are judged with one bit more than the editors, and against the field named
  // in each call.
  const uint16_t commissioning = static_cast<uint16_t>(rights | 0x08);
  for (TBitBtn* btn : {BitBtn_offset_home_SSI_Renishaw, BitBtn_reset_offset_SSI_Renishaw, BitBtn_offset_home,
                       BitBtn_reset_offset})
    ApplyEditRightsEdit(img + F_::kApplicationOffset_196.offset, btn, commissioning);
  for (TBitBtn* btn : {BitBtn_azzera_encoder_and_hall, BitBtn_azzera_encoder_only_hall, BitBtn_azzera_encoder_SSI,
                       BitBtn_cmp_cog_encoder_only, BitBtn_cmp_cog_encoder_and_hall, BitBtn_cmp_cog_SSI,
                       BitBtn_cmp_cog_encoder_biss, BitBtn_encoder_only_tar_sin_cos, BitBtn_encoder_ssi_tar_sin_cos})
    ApplyEditRightsEdit(img + F_::kEncoderImpulses_204.offset, btn, commissioning);
  // The resolution texts take the colour of their pulse editor's host.
  Panel_encoder_risoluzione_giro_increment_only->Font->Color = FlowPanel_encoder_imp_increment_only->Font->Color;
  Panel_encoder_risoluzione_giro_dat_increment_only->Font->Color = FlowPanel_encoder_imp_increment_only->Font->Color;
  Panel_encoder_risoluzione_giro_increment_and_halls->Font->Color =
      FlowPanel_encoder_imp_increment_and_halls->Font->Color;
  Panel_encoder_risoluzione_giro_dat_increment_and_halls->Font->Color =
      FlowPanel_encoder_imp_increment_and_halls->Font->Color;
  // Done last because this button depends on the link and the motor type, not on the rights.
  UpdateAutophasingReset();
}

// ---- editing handlers -----------------------------------------------------------------------

void TVC2Frame_mot_feedback::WriteW(uint16_t v) {
  // SendIfLive is given an offset and no value, so the new word has to be in the image before it
  // is called. The panels are redrawn in between.
  SetW(v);
  ShowFlagWords();
  SendIfLive(F_::kMotorFlag1.offset);
}

void TVC2Frame_mot_feedback::WriteB(uint16_t v) {
  SetB(v);
  SendIfLive(F_::kMotorFlag2.offset);
}

void TVC2Frame_mot_feedback::ComboBox_feedback_typeChange(TObject*) {
  if (!Ready()) return;
  const uint16_t p = F();
  const unsigned model = Vc2DriveModel();
  const int n = ComboBox_feedback_type->ItemIndex;
  // Puts the combo box back to the stored type when a choice is refused. The guard keeps this from
  // counting as another choice.
  auto back = [this, p, model] {
    Quiet quiet;
    ComboBox_feedback_type->ItemIndex = p < Vc2MotFbItemCount(model) ? p : -1;
  };
  if (n < 0) return;
  if (Vc2MotFbReserved(model, static_cast<unsigned>(n))) {
    // Undone before the message opens: a message box runs its own message loop, and the page would
    // show the refused item meanwhile.
    back();
    Box(kReservedSetting, MB_ICONWARNING);
    return;
  }
  if (n == p) return;
  // Item 5 is the resolver. The identity is that of the connected drive, so the test is made in
  // view 0; in other views the type can be chosen without a converter.
  if (ViewIndex == 0 && n == 5 && (DrvLink().IdentityFlags.load() & kIdentityResolverConverter) == 0) {
    back();
    Box(kNoConverter, MB_ICONWARNING);
    return;
  }
  // A result of 0 means the sensor sets no limit. Otherwise a higher PWM frequency is lowered to
  // the limit and sent first, so the drive gets it before it gets the new type.
  const uint16_t cap = Vc2MotFbPwmCap(static_cast<uint16_t>(n));
  if (cap != 0 && ImageU16(F_::kFrequencyPWM.offset) > cap) {
    Application->MessageBox(Vc2MotFbPwmCapMessage(cap, UiLang(), Sep()), LangText(TXT_ATTENZIONE),
                            MB_OK | MB_ICONINFORMATION);
    SetImageU16(F_::kFrequencyPWM.offset, cap);
    SendIfLive(F_::kFrequencyPWM.offset);
  }
  // The layout methods that follow read the type from the image, so it is stored before they run.
  SetImageU16(F_::kFeedbackType.offset, static_cast<uint16_t>(n));
  lastComboItem_ = n;
  LayoutByDriveModel();
  ShowFeedbackType();
  // The Hall display moves to another sheet with the type; an impossible code makes the next
  // refresh paint it.
  g_hallCache = 255;
  if (ViewIndex == 0) {
    // Another sensor may show another position field or panel, so the positions are forced to be
    // drawn again even if the numbers stay the same.
    ForceSensorPosition();
    ForceLive(F_::kEncoderPosition);
    SendIfLive(F_::kFeedbackType.offset);
    RepaintStateGrids();
  }
}

void TVC2Frame_mot_feedback::ComboBox_resolv_pos_resolutionChange(TObject*) {
  if (!Ready()) return;
  const int i = ComboBox_resolv_pos_resolution->ItemIndex & 3;
  // Bits 6 and 7 are replaced and the rest is kept: item 2, 14 Bit, puts 0x0080 there.
  WriteW(static_cast<uint16_t>((W() & ~0x00C0u) | (i << 6)));
}

void TVC2Frame_mot_feedback::ComboBox_resolv_enc_resolutionChange(TObject*) {
  if (!Ready()) return;
  const int i = ComboBox_resolv_enc_resolution->ItemIndex & 3;
  // Works on bits 8 and 9 in the same manner: item 1, 1024, puts 0x0100 there.
  WriteW(static_cast<uint16_t>((W() & ~0x0300u) | (i << 8)));
}

void TVC2Frame_mot_feedback::CheckBox_feedback_reverseClick(TObject*) {
  // A box disabled by the rights writes nothing, even if its state is changed from code.
  if (!Ready() || !CheckBox_feedback_reverse->Enabled) return;
  WriteW(PageWithBit(W(), 1, ReadOnOffState(CheckBox_feedback_reverse, Panel_feedback_reverse_on_off)));
}

void TVC2Frame_mot_feedback::ComboBox_modo_fase_searchChange(TObject*) {
  if (!Ready()) return;
  WriteW(PageWithBit(W(), 12, (ComboBox_modo_fase_search->ItemIndex & 1) != 0));
}

void TVC2Frame_mot_feedback::ComboBox_modo_fasa_mot_encChange(TObject*) {
  if (!Ready()) return;
  const int i = ComboBox_modo_fasa_mot_enc->ItemIndex & 3;
  // The mode occupies bits 4 and 5: the third item, after each reset, puts 0x0020 there.
  WriteW(static_cast<uint16_t>((W() & ~0x0030u) | (i << 4)));
}

void TVC2Frame_mot_feedback::ComboBox_modo_end_phasing_posChange(TObject*) {
  if (!Ready()) return;
  WriteW(PageWithBit(W(), 14, (ComboBox_modo_end_phasing_pos->ItemIndex & 1) != 0));
}

void TVC2Frame_mot_feedback::CheckBox_chk_enc_hall_thetaClick(TObject*) {
  if (!Ready() || !CheckBox_chk_enc_hall_theta->Enabled) return;
  WriteW(PageWithBit(W(), 11, ReadOnOffState(CheckBox_chk_enc_hall_theta, Panel_chk_enc_hall_theta_on_off)));
  // The state grid gets its cells from the flag word, among other things, so it is painted again
  // with the new bit.
  if (ViewIndex == 0) StringGrid_enc_hall_stato->Invalidate();
}

void TVC2Frame_mot_feedback::ComboBox_resolver_cpChange(TObject*) {
  if (!Ready() || ComboBox_resolver_cp->ItemIndex < 0) return;
  // The first item reads 2 poles and stands for one pair, hence the 1 added to the index.
  SetImageU16(F_::kResolverPoles.offset, static_cast<uint16_t>(ComboBox_resolver_cp->ItemIndex + 1));
  SendIfLive(F_::kResolverPoles.offset);
}

void TVC2Frame_mot_feedback::ComboBox_resolv_amplitudeChange(TObject*) {
  if (!Ready() || ComboBox_resolv_amplitude->ItemIndex < 0) return;
  SetImageU16(F_::kTransformationRatio.offset, static_cast<uint16_t>(ComboBox_resolv_amplitude->ItemIndex & 1));
  SendIfLive(F_::kTransformationRatio.offset);
}

void TVC2Frame_mot_feedback::BitBtn_reset_encoder_autofasaClick(TObject*) {
  if (!Ready() || ViewIndex != 0) return;
  // A value the drive cannot be sent keeps the drive's.
  if (!Reaches(Live(F_::kEncoderAutophasing))) return;
  // The zero is written to the shown live copy, whose address is then passed to Send. The panel
  // itself follows the status bit and not this word.
  std::memset(Live(F_::kEncoderAutophasing), 0, 2);
  Send(Live(F_::kEncoderAutophasing));
}

void TVC2Frame_mot_feedback::SetOffset840(int64_t value) {
  // Splits the number as unsigned: 4294967297 gives a low half of 1 and a high half of 1. The
  // image alone is changed here; sending is left to SendOffset840.
  const uint64_t u = static_cast<uint64_t>(value);
  const uint32_t lo = static_cast<uint32_t>(u), hi = static_cast<uint32_t>(u >> 32);
  std::memcpy(Image() + F_::kApplicationOffset_840.offset, &lo, 4);
  std::memcpy(Image() + F_::kApplicationOffset_844.offset, &hi, 4);
}

int64_t TVC2Frame_mot_feedback::SensorPosition() const {
  // Joins the two halves of the shown copy, the same place ShowCount64IfChanged writes before it
  // formats the text.
  const uint64_t lo = LiveU32(F_::kSensorPosition_Live2308), hi = LiveU32(F_::kSensorPosition_Live2316);
  return static_cast<int64_t>((hi << 32) | lo);
}

void TVC2Frame_mot_feedback::SendOffset840() {
  // Low half first, then the high half.
  SendIfLive(F_::kApplicationOffset_840.offset);
  SendIfLive(F_::kApplicationOffset_844.offset);
}

void TVC2Frame_mot_feedback::BitBtn_offset_home_SSI_RenishawClick(TObject*) {
  if (ViewIndex != 0) return;
  // The form is worked out afresh instead of taken from ssi32Shown_, because the layout follows an
  // edit of the bit counts only at the next timer tick.
  if (Vc2MotFbSsi32(F(), S(), U())) {
    std::memcpy(Field<int32_t>(F_::kApplicationOffset_196), Live(F_::kEncoderPosition), 4);
    ShowSlot(13);
    SendIfLive(F_::kApplicationOffset_196.offset);
  } else {
    // Home makes the measured position the new offset. Both halves are stored before the first of
    // them is sent.
    SetOffset840(SensorPosition());
    FormatCount64(Offset840(), Panel_OffsetMultiGiro64SSI_dat);
    SendOffset840();
  }
}

void TVC2Frame_mot_feedback::BitBtn_offset_homeClick(TObject*) {
  if (ViewIndex != 0) return;
  SetOffset840(SensorPosition());
  // Formats from the image instead of the live value, so the panel shows what was stored.
  FormatCount64(Offset840(), Panel_OffsetMultiGiro64_dat);
  SendOffset840();
}

void TVC2Frame_mot_feedback::BitBtn_reset_offsetClick(TObject*) {
  if (ViewIndex != 0) return;
  SetOffset840(0);
  FormatCount64(0, Panel_OffsetMultiGiro64_dat);
  SendOffset840();
}

void TVC2Frame_mot_feedback::BitBtn_reset_offset_SSI_RenishawClick(TObject*) {
  if (ViewIndex != 0) return;
  // The same choice of form as for Home, so Reset clears the field that Home would set.
  if (Vc2MotFbSsi32(F(), S(), U())) {
    *Field<int32_t>(F_::kApplicationOffset_196) = 0;
    ShowSlot(13);
    SendIfLive(F_::kApplicationOffset_196.offset);
  } else {
    SetOffset840(0);
    FormatCount64(0, Panel_OffsetMultiGiro64SSI_dat);
    SendOffset840();
  }
}

void TVC2Frame_mot_feedback::CheckBox_cogging_compensaClick(TObject* sender) {
  auto* box = dynamic_cast<TCheckBox*>(sender);
  if (!Ready() || !box || !box->Enabled) return;
  // Remains null for a sender that is none of the five boxes, and the click is then ignored.
  TPanel* panel = nullptr;
  if (box == CheckBox_cogging_compensa_encoder_only) panel = Panel_cogging_compensa_encoder_only_on_off;
  if (box == CheckBox_cogging_compensa_encoder_and_hall) panel = Panel_cogging_compensa_encoder_and_hall_on_off;
  if (box == CheckBox_cogging_compensa_SSI) panel = Panel_cogging_compensa_SSI_on_off;
  if (box == CheckBox_cogging_compensa_resolv) panel = Panel_cogging_compensa_resolv_on_off;
  if (box == CheckBox_cogging_compensa_biss) panel = Panel_cogging_compensa_biss_on_off;
  if (!panel) return;
  WriteW(PageWithBit(W(), 2, ReadOnOffState(box, panel)));
}

void TVC2Frame_mot_feedback::ComboBox_enc_type_inputChange(TObject* sender) {
  auto* combo = dynamic_cast<TComboBox*>(sender);
  if (!Ready() || !combo || combo->ItemIndex < 0) return;
  // Both input combo boxes end here and write bit 3. They stand on different sheets, and each is
  // set from that bit again when its sheet is shown.
  WriteW(PageWithBit(W(), 3, (combo->ItemIndex & 1) != 0));
}

void TVC2Frame_mot_feedback::ComboBox_sensorless_sonda_term_motChange(TObject*) {
  if (!Ready() || ComboBox_sensorless_sonda_term_mot->ItemIndex < 0) return;
  WriteW(PageWithBit(W(), 13, (ComboBox_sensorless_sonda_term_mot->ItemIndex & 1) != 0));
}

void TVC2Frame_mot_feedback::ComboBox_ssi_fixed_offset_multiturnChange(TObject*) {
  if (!Ready() || ComboBox_ssi_fixed_offset_multiturn->ItemIndex < 0) return;
  WriteW(PageWithBit(W(), 15, ComboBox_ssi_fixed_offset_multiturn->ItemIndex != 0));
}

void TVC2Frame_mot_feedback::ComboBox_zero_crossChange(TObject*) {
  if (!Ready() || ComboBox_zero_cross->ItemIndex < 0) return;
  // Bit 0 is replaced and the rest of the word stays, since the page shows the word whole but has
  // a control for this bit alone.
  SetImageU16(F_::kZeroCrossing.offset, PageWithBit(ImageU16(F_::kZeroCrossing.offset), 0,
                                                   (ComboBox_zero_cross->ItemIndex & 1) != 0));
  ShowZeroCrossFlags();
  SendIfLive(F_::kZeroCrossing.offset);
}

void TVC2Frame_mot_feedback::ComboBox_ImMotSensorlessTypeChange(TObject*) {
  if (!Ready() || ComboBox_ImMotSensorlessType->ItemIndex < 0) return;
  const int i = ComboBox_ImMotSensorlessType->ItemIndex & 3;
  // Bits 6 and 7 hold the observer: item 1, Kalman, puts 0x0040 there. The word is sent at the
  // end, after tabs and panels have followed.
  SetB(static_cast<uint16_t>((B() & ~0x00C0u) | (i << 6)));
  {
    Quiet quiet;
    // The number of an observer is also the number of its sheet. The other observers' tabs are
    // hidden right after, so the chosen sheet is in front before that.
    if (i < PageControl_Sensorless_IM->PageCount) PageControl_Sensorless_IM->ActivePageIndex = i;
    ShowObserverTab();
  }
  ShowFlagWords();
  SendIfLive(F_::kMotorFlag2.offset);
}

void TVC2Frame_mot_feedback::ComboBox_SensorChkAutManChange(TObject*) {
  if (!Ready() || ComboBox_SensorChkAutMan->ItemIndex < 0) return;
  SetB(PageWithBit(B(), 10, (ComboBox_SensorChkAutMan->ItemIndex & 1) != 0));
  // The mode decides which editors are locked and whether the protocol or the sensor's name is
  // shown, so the sheet is filled again before the word goes out.
  ShowFeedbackType();
  SendIfLive(F_::kMotorFlag2.offset);
}

void TVC2Frame_mot_feedback::ComboBox_SensorBissTypeChange(TObject*) {
  if (!Ready() || ComboBox_SensorBissType->ItemIndex < 0) return;
  WriteB(PageWithBit(B(), 11, (ComboBox_SensorBissType->ItemIndex & 1) != 0));
}

void TVC2Frame_mot_feedback::SetIntegerSetting(bool integer, TPanel* control) {
  // Only the display changes. The offset text is made again here, and the forced position follows
  // at the next refresh; nothing is sent to the drive.
  Settings.Vc1Options = static_cast<uint8_t>(integer ? (Settings.Vc1Options | 0x20) : (Settings.Vc1Options & ~0x20));
  FormatCount64(Offset840(), control);
  ForceSensorPosition();
}

void TVC2Frame_mot_feedback::SpeedButton_OffsetIntOrFloatClick(TObject*) {
  SetIntegerSetting(SpeedButton_OffsetIntOrFloat->Down, Panel_OffsetMultiGiro64_dat);
}

void TVC2Frame_mot_feedback::SpeedButton_OffsetIntOrFloat_SSIClick(TObject*) {
  SetIntegerSetting(SpeedButton_OffsetIntOrFloat_SSI->Down, Panel_OffsetMultiGiro64SSI_dat);
}

// ---- commissioning buttons -------------------------------------------------------------------

void TVC2Frame_mot_feedback::CommissioningClick(TObject* sender) {
  // The procedures need a drive whose firmware matches the program.
  if (!LinkFlagTest(0, LF0_FW_COMPATIBLE)) return;
  // A drive with an alarm pending gets a message and no window, whichever button was pressed.
  if (StatusCopy().AlarmWord != 0) {
    Application->MessageBox(UnicodeString(Tx(kMotFbAlarmSystem)) + L"  !", LangText(TXT_ATTENZIONE),
                            MB_OK | MB_ICONWARNING);
    return;
  }
  // The opener and the flag are separate because a known button may have no opener registered.
  // Vc2OpenCommissioning is then still called, with a null pointer; for an unknown sender it is
  // not called.
  void (*opener)() = nullptr;
  bool known = false;
  auto is = [sender](std::initializer_list<TObject*> set) {
    return std::find(set.begin(), set.end(), sender) != set.end();
  };
  if (is({BitBtn_azzera_encoder_and_hall, BitBtn_azzera_encoder_only_hall})) {
    opener = g_Vc2Commissioning.EncoderHallPhasing;
    known = true;
  } else if (is({BitBtn_azzera_resolv})) {
    opener = g_Vc2Commissioning.ResolverPhasing;
    known = true;
  } else if (is({BitBtn_azzera_encoder_SSI, BitBtn_azzera_encoder_biss})) {
    opener = g_Vc2Commissioning.AbsEncoderPhasing;
    known = true;
  } else if (is({BitBtn_cmp_cog_encoder_only, BitBtn_cmp_cog_encoder_and_hall, BitBtn_cmp_cog_SSI,
                 BitBtn_cmp_cog_encoder_biss, BitBtn10})) {
    opener = g_Vc2Commissioning.CoggingCalibration;
    known = true;
  } else if (is({BitBtn_encoder_only_tar_sin_cos, BitBtn_encoder_ssi_tar_sin_cos, BitBtn_encoder_biss_tar_sin_cos})) {
    opener = g_Vc2Commissioning.SinCosCalibration;
    known = true;
  }
  if (known) Vc2OpenCommissioning(opener);
}

void TVC2Frame_mot_feedback::CoggingDataClick(TObject*) {
  // The table can be opened for either view, so the conditions for the procedures do not apply and
  // the view is passed along.
  Vc2OpenCommissioning(g_Vc2Commissioning.CoggingTable, ViewIndex);
}

// ---- polling --------------------------------------------------------------------------------

PageWatchList* TVC2Frame_mot_feedback::PolledList() {
  const uint16_t f = ImageU16(F_::kFeedbackType.offset);
  // The active tab counts for the sensorless sheet, where covariance, start and settings fields
  // lie on different lists.
  const int page = PageControl_Sensorless_BR->ActivePageIndex;
  const Vc2MotFbList l = Vc2MotFbPolledList(f, T(), page);
  // kLists stands in the order of Vc2MotFbList, so the result is used as its index. Null means
  // there is nothing to poll for this type.
  return l == kMotFbListNone ? nullptr : kLists[l];
}

uint32_t TVC2Frame_mot_feedback::ReadInterval() const { return Vc2MotFbPollInterval(F()); }

void TVC2Frame_mot_feedback::ResolveLists() {
  // The lists are resolved together and not just the polled one, because LiveLeftOut searches them
  // all.
  for (PageWatchList* l : kLists) l->Resolve();
}

// True if the drive cannot be asked for the field, in which case the displays show dashes. The
// first list that contains the field answers; a field on none of them counts as available.
bool TVC2Frame_mot_feedback::LiveLeftOut(const DictLiveField& f) const {
  for (PageWatchList* l : kLists) {
    for (uint16_t i = 0; i < l->Count(); ++i) {
      const PageWatchField& w = l->Field(i);
      // Image and live fields have separate offsets that may coincide, so the live flag is
      // compared as well.
      if (w.live && w.offset == f.offset) return l->LeftOut(i);
    }
  }
  return false;
}

bool TVC2Frame_mot_feedback::ReadBackLive(const DictLiveField& f, void* out) const {
  // Fills out on both paths and returns true on both. The refresh tick's snapshot is preferred;
  // the received slot is the fallback and needs the lock, as the link thread writes there.
  if (const void* rb = ReadBack(Live(f))) {
    std::memcpy(out, rb, f.size);
    return true;
  }
  // Not in this tick's snapshot (before the first tick): the received slot.
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  std::memcpy(out, LiveReceived(f), f.size);
  return true;
}

// Treats the fields as one value: if one of them differs, all are copied and the call reports a
// change. A number spread over two fields is thus taken over whole. On no change nothing is
// written and the caller need not redraw.
bool TVC2Frame_mot_feedback::TakeLive(std::initializer_list<DictLiveField> fields) {
  uint8_t fresh[4][4] = {};
  bool changed = false;
  int i = 0;
  for (const DictLiveField& f : fields) {
    // There is room for four fields of up to 4 bytes. A larger request is refused before anything
    // has been copied.
    if (i == 4 || f.size > 4) return false;
    ReadBackLive(f, fresh[i]);
    changed = changed || std::memcmp(fresh[i], Live(f), f.size) != 0;
    ++i;
  }
  if (!changed) return false;
  i = 0;
  for (const DictLiveField& f : fields) std::memcpy(Live(f), fresh[i++], f.size);
  return true;
}

// ---- refresh ------------------------------------------------------------------------------

void TVC2Frame_mot_feedback::PageRefresh(const PageRefreshGate& gate) {
  if (ViewIndex != 0) return;
  if (gate.linkNormal) {
    // The gate handed in can be closed for the page's own pending write, while this one tells
    // whether parameters may be taken in general. Comparing the two tells these cases apart.
    const PageRefreshGate now = Vc2CurrentRefreshGate();
    // While a write of the page waits to be read back, no parameter is
    // taken from the drive.
    const bool held = now.params && !gate.params;
    // With parameters closed in general, the 32-bit application offset is still followed, through
    // the debouncer.
    if (!now.params) {
      DebounceOffset();
    } else if (gate.params) {
      SyncParameters();
    }
    // Called with a closed gate too, since some sensors report their counts themselves; the method
    // decides by sensor. A pending write holds it back like the rest.
    if (!held) SyncSerialParameters(gate.params);
    SyncLiveValues();
  }
  // Lies outside the link test: the method compares for itself and returns at once when nothing
  // has changed.
  ShowHallState();
}

// Does nothing if the slot has no editor or the field is not among the values read back in this
// tick.
void TVC2Frame_mot_feedback::SyncSlot(int slot) {
  PageEditor* e = Slot(slot);
  if (!e) return;
  if (const void* rb = ReadBack(e->FieldAddress())) e->SyncValue(rb);
}

// Reports true for a real change only, so callers redo a layout when it is needed. Otherwise value
// is left untouched.
bool TVC2Frame_mot_feedback::TakeU16(uint32_t offset, uint16_t& value) {
  uint16_t rb;
  if (!ReadBackU16(offset, rb) || rb == ImageU16(offset)) return false;
  SetImageU16(offset, rb);
  value = rb;
  return true;
}

void TVC2Frame_mot_feedback::DebounceOffset() {
  const void* rb = ReadBack(Image() + F_::kApplicationOffset_196.offset);
  if (!rb) return;
  const bool differs = std::memcmp(rb, Image() + F_::kApplicationOffset_196.offset, 4) != 0;
  // The debouncer is told the outcome of each comparison, equal ones included, and decides when
  // the drive's value is taken. A tick without a reading is not counted.
  if (g_offsetDebounce.Step(differs)) SyncSlot(13);
}

void TVC2Frame_mot_feedback::SyncParameters() {
  uint16_t v = 0;
  SyncSlot(0);
  // The motor type is dealt with before the feedback type, whose sheet depends on it. The captions
  // are renewed because a linear motor words them differently.
  if (TakeU16(F_::kTypeMotor.offset, v)) {
    LayoutByMotorType();
    Panel_motor_type_dat->Caption = Vc2MotFbMotorTypeText(v, UiLang());
    ApplyEditorCaptions();
  }
  if (TakeU16(F_::kFeedbackType.offset, v)) {
    SetFeedbackCombo();
    ShowFeedbackType();
  }
  if (const void* rb = ReadBack(Image() + F_::kEncoderImpulses_204.offset)) {
    if (std::memcmp(rb, Image() + F_::kEncoderImpulses_204.offset, 4) != 0) {
      // Slot 1 takes the value into the shared field, and slot 2 has only to show it. The test
      // above is made on the field beforehand, as it would be equal afterwards.
      SyncSlot(1);
      ShowSlot(2);
      const UnicodeString t = std::to_wstring(4ull * *Field<uint32_t>(F_::kEncoderImpulses_204));
      Panel_encoder_risoluzione_giro_dat_increment_only->Caption = t;
      Panel_encoder_risoluzione_giro_dat_increment_and_halls->Caption = t;
    }
  }
  // Slot 3 takes the offset for the five editors of that field; the others redraw from it.
  SyncSlot(3);
  for (int s : {4, 5, 6, 14}) ShowSlot(s);
  if (TakeU16(F_::kResolverPoles.offset, v)) ComboBox_resolver_cp->ItemIndex = v >= 1 && v <= 8 ? v - 1 : -1;
  SyncSlot(13);
  SyncFlagWords();
  // These are the editors of the sensorless start, covariance and settings tabs; 30 to 36 further
  // down belong to the observers. Each has a field of its own, so they can be synced one by one.
  for (int s = 18; s <= 29; ++s) SyncSlot(s);
  uint16_t zc;
  if (ReadBackU16(F_::kZeroCrossing.offset, zc)) {
    const uint16_t cur = ImageU16(F_::kZeroCrossing.offset);
    // Only bit 0 is compared and taken over, as it is the one bit this page has a control for.
    if (((zc ^ cur) & 1u) != 0) {
      SetImageU16(F_::kZeroCrossing.offset, PageWithBit(cur, 0, (zc & 1u) != 0));
      ComboBox_zero_cross->ItemIndex = zc & 1;
      ShowZeroCrossFlags();
    }
  }
  for (int s = 30; s <= 36; ++s) SyncSlot(s);
}

// Goes through the word by groups of bits and touches a control only if its own bits have changed,
// so the rest of the page does not flicker or lose its state.
void TVC2Frame_mot_feedback::SyncFlagWords() {
  uint16_t rb;
  if (!ReadBackU16(F_::kMotorFlag1.offset, rb) || rb == W()) return;
  uint16_t w = W();
  // Copies the masked bits from the drive's word if they differ. With w at 0x0002, rb at 0x0806
  // and the mask 0x0004, w becomes 0x0006; bit 11 waits for its own call.
  auto take = [&](uint16_t mask) {
    if (((w ^ rb) & mask) == 0) return false;
    w = static_cast<uint16_t>((w & ~mask) | (rb & mask));
    return true;
  };
  if (take(1u << 1)) ShowOnOffState(CheckBox_feedback_reverse, Panel_feedback_reverse_on_off, PageBit(w, 1));
  if (take(1u << 2)) ShowCoggingBoxes(PageBit(w, 2));
  if (take(1u << 11)) ShowOnOffState(CheckBox_chk_enc_hall_theta, Panel_chk_enc_hall_theta_on_off, PageBit(w, 11));
  if (take(1u << 3)) {
    ComboBox_enc_type_input_hall->ItemIndex = PageBit(w, 3);
    ComboBox_enc_type_input_no_hall->ItemIndex = PageBit(w, 3);
  }
  if (take(1u << 12)) ComboBox_modo_fase_search->ItemIndex = PageBit(w, 12);
  if (take(3u << 4)) ComboBox_modo_fasa_mot_enc->ItemIndex = ((w >> 4) & 3) < 3 ? (w >> 4) & 3 : -1;
  if (take(1u << 14)) ComboBox_modo_end_phasing_pos->ItemIndex = PageBit(w, 14);
  if (take(3u << 6)) ComboBox_resolv_pos_resolution->ItemIndex = (w >> 6) & 3;
  uint16_t ratio;
  if (ReadBackU16(F_::kTransformationRatio.offset, ratio)) {
    const uint16_t cur = ImageU16(F_::kTransformationRatio.offset);
    if (((cur ^ ratio) & 1u) != 0) {
      SetImageU16(F_::kTransformationRatio.offset, PageWithBit(cur, 0, (ratio & 1u) != 0));
      ComboBox_resolv_amplitude->ItemIndex = ratio & 1;
    }
  }
  if (take(3u << 8)) ComboBox_resolv_enc_resolution->ItemIndex = (w >> 8) & 3;
  if (take(1u << 13)) ComboBox_sensorless_sonda_term_mot->ItemIndex = PageBit(w, 13);
  if (take(1u << 15)) ComboBox_ssi_fixed_offset_multiturn->ItemIndex = PageBit(w, 15);
  // Stored once, after the groups above have been taken. Bits without a call to take keep the
  // value they had in the image.
  SetW(w);
  uint16_t rbB;
  if (ReadBackU16(F_::kMotorFlag2.offset, rbB)) {
    uint16_t b = B();
    // Stores the word at each change, unlike take, because ShowFeedbackType is called in between
    // and reads the mode from the image.
    auto takeB = [&](uint16_t mask) {
      if (((b ^ rbB) & mask) == 0) return false;
      b = static_cast<uint16_t>((b & ~mask) | (rbB & mask));
      SetB(b);
      return true;
    };
    if (takeB(3u << 6)) {
      const int i = (b >> 6) & 3;
      ComboBox_ImMotSensorlessType->ItemIndex = i < 3 ? i : -1;
      if (i < PageControl_Sensorless_IM->PageCount) PageControl_Sensorless_IM->ActivePageIndex = i;
    }
    if (takeB(1u << 10)) {
      ComboBox_SensorChkAutMan->ItemIndex = PageBit(b, 10);
      ShowFeedbackType();
    }
    if (takeB(1u << 11)) ComboBox_SensorBissType->ItemIndex = PageBit(b, 11);
  }
  ShowFlagWords();
}

// One bit stands behind five boxes on five sheets. They are set together so that a sheet shown
// later agrees with the drive.
void TVC2Frame_mot_feedback::ShowCoggingBoxes(bool on) {
  ShowOnOffState(CheckBox_cogging_compensa_encoder_only, Panel_cogging_compensa_encoder_only_on_off, on);
  ShowOnOffState(CheckBox_cogging_compensa_encoder_and_hall, Panel_cogging_compensa_encoder_and_hall_on_off, on);
  ShowOnOffState(CheckBox_cogging_compensa_SSI, Panel_cogging_compensa_SSI_on_off, on);
  ShowOnOffState(CheckBox_cogging_compensa_resolv, Panel_cogging_compensa_resolv_on_off, on);
  ShowOnOffState(CheckBox_cogging_compensa_biss, Panel_cogging_compensa_biss_on_off, on);
}

void TVC2Frame_mot_feedback::SyncSerialParameters(bool params) {
  const uint16_t f = F();
  const bool bissAuto = (f == 6 || f == 8) && !PageBit(B(), 10);
  // With params true the counts are taken for any sensor. Otherwise they are taken only where the
  // user cannot edit them: BiSS in Automatic, and types 7, 9 and 13, which are EnDat and
  // Hiperface.
  if (!(params || bissAuto || f == 7 || f == 9 || f == 13)) return;
  // Each pair names the SSI and the BiSS slot of one field: sine-cosine pulses, single-turn bits
  // and multi-turn bits.
  const int pairs[3][2] = {{7, 10}, {8, 11}, {9, 12}};
  for (const auto& p : pairs) {
    PageEditor* ssi = Slot(p[0]);
    const void* rb = ssi ? ReadBack(ssi->FieldAddress()) : nullptr;
    // A missing editor leaves rb null too, so this one test covers both cases before ssi is used.
    if (!rb || std::memcmp(rb, ssi->FieldAddress(), 2) == 0) continue;
    ssi->SyncValue(rb);
    // The BiSS twin edits the same field: it shows the value too.
    if (PageEditor* twin = Slot(p[1])) twin->ShowValue();
  }
  uint16_t rbB;
  // Compares bit 11, the BiSS protocol, by exclusive or. The other bits of this word are left to
  // SyncFlagWords.
  if (ReadBackU16(F_::kMotorFlag2.offset, rbB) && ((rbB ^ B()) & (1u << 11)) != 0) {
    SetB(PageWithBit(B(), 11, PageBit(rbB, 11)));
    ComboBox_SensorBissType->ItemIndex = PageBit(rbB, 11);
  }
}

void TVC2Frame_mot_feedback::SyncLiveValues() {
  // Sensor state and Hiperface alarms.
  if (TakeLive({F_::kResolverState, F_::kHiperfaceAlarmsBits})) RepaintStateGrids();
  // Motor position.
  if (TakeLive({F_::kPosMeasuredMotor, F_::kPosMeasuredDecimalsMotor})) ShowMotorPosition();
  if (TakeLive({F_::kResolverPhase})) ShowResolverPhase(false);
  // This bit comes in the status record, so it is compared with its own cache instead of going
  // through TakeLive.
  const uint8_t auto_ = (StatusCopy().Flags >> 7) & 1u;
  if (auto_ != g_autoPhaseCache) {
    Panel_encoder_autofasa_dat->Caption = std::to_wstring(auto_);
    g_autoPhaseCache = auto_;
  }
  // The two sheets have separate position panels but share one shown copy. If both were updated in
  // a tick, the first would level the copies and the second would see no change, so only the panel
  // of the current sheet is served.
  if (Vc2MotFbSsiFamily(F())) {
    ShowSsiPosition();
  } else {
    uint32_t lo, hi;
    ReadBackLive(F_::kSensorPosition_Live2308, &lo);
    ReadBackLive(F_::kSensorPosition_Live2316, &hi);
    ShowCount64IfChanged(lo, hi, Panel_pos_encoder_mis_dat);
  }
  // The 64-bit application offset, from its own read-back place only.
  const void* rbLo = ReadBack(Image() + F_::kApplicationOffset_840.offset);
  const void* rbHi = ReadBack(Image() + F_::kApplicationOffset_844.offset);
  // Both halves must have been read, and both are copied when either differs; a new low half is
  // thus not joined to an old high half.
  if (rbLo && rbHi &&
      (std::memcmp(rbLo, Image() + F_::kApplicationOffset_840.offset, 4) != 0 ||
       std::memcmp(rbHi, Image() + F_::kApplicationOffset_844.offset, 4) != 0)) {
    std::memcpy(Image() + F_::kApplicationOffset_840.offset, rbLo, 4);
    std::memcpy(Image() + F_::kApplicationOffset_844.offset, rbHi, 4);
    FormatCount64(Offset840(), Panel_OffsetMultiGiro64_dat);
    FormatCount64(Offset840(), Panel_OffsetMultiGiro64SSI_dat);
  }
  if (TakeLive({F_::kSerialFrequencyEncoder})) ShowSerialFrequency();
  if (TakeLive({F_::kConstructorEncoderBissMot})) ShowSensorName();
}

// ---- live displays -------------------------------------------------------------------------

void TVC2Frame_mot_feedback::ShowSerialFrequency() {
  const bool noKey = LiveLeftOut(F_::kSerialFrequencyEncoder);
  // The SSI and the BiSS sheet each have a panel for this one value, so the text is made once and
  // written to both.
  const UnicodeString t =
      noKey ? UnicodeString() : UnicodeString(Vc2MotFbSerialFrequencyText(LiveU32(F_::kSerialFrequencyEncoder), Sep()));
  PageShowValueOrNoKey(Panel_ssi_encod_serial_freq_dat, noKey, t);
  PageShowValueOrNoKey(Panel_biss_encod_serial_freq_dat, noKey, t);
}

void TVC2Frame_mot_feedback::ShowMotorPosition() {
  const int32_t whole = static_cast<int32_t>(LiveU32(F_::kPosMeasuredMotor));
  const uint16_t dec = LiveU16(F_::kPosMeasuredDecimalsMotor);
  // Builds a fixed-point number: the whole part in the upper 32 bits, the 16-bit decimals at the
  // top of the lower 32. Whole 1 with decimals 0x8000 gives 0x0000000180000000. The casts to
  // unsigned keep the shift defined for negative positions.
  MotorPosition = static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(whole)) << 32) |
                                       (static_cast<uint64_t>(dec) << 16));
  const bool noKey = LiveLeftOut(F_::kPosMeasuredMotor);
  PageShowValueOrNoKey(Panel_pos_mis_norm_dat, noKey,
                      noKey ? UnicodeString() : UnicodeString(Vc2MotFbPositionText(whole, dec, Sep())));
}

// StartLiveDisplays asks for whole degrees, the refresh for the form with decimals. The raw count
// is shown next to it either way.
void TVC2Frame_mot_feedback::ShowResolverPhase(bool wholeDegrees) {
  if (LiveLeftOut(F_::kResolverPhase)) {
    PageShowNoKey(Panel_res_posx_dat);
    PageShowNoKey(Panel_res_posx_dat_deg);
    return;
  }
  const uint16_t phase = LiveU16(F_::kResolverPhase);
  PageShowValueOrNoKey(Panel_res_posx_dat, false, std::to_wstring(phase));
  PageShowValueOrNoKey(Panel_res_posx_dat_deg, false,
                      wholeDegrees ? Vc2MotFbDegreesWholeText(phase, L" °") : Vc2MotFbDegreesText(phase, Sep(), L"°"));
}

void TVC2Frame_mot_feedback::ShowSensorName() {
  const uint16_t f = F();
  UnicodeString t = kPageNoValue;
  // For BiSS the maker is looked up from the live code, if the drive can be asked for it; EnDat
  // and Hiperface have a fixed name here. Other types keep the no-value text.
  if (f == 6 || f == 8) {
    if (!LiveLeftOut(F_::kConstructorEncoderBissMot)) t = Vc2MotFbBissMakerText(LiveU16(F_::kConstructorEncoderBissMot));
  } else if (f == 7 || f == 9) {
    t = Tx(kEndat);
  } else if (f == 13) {
    t = Tx(kHiperface);
  }
  Panel_BissSensorName_str->Caption = t;
}

void TVC2Frame_mot_feedback::ShowSsiPosition() {
  if (!Vc2MotFbSsiFamily(F())) return;
  if (Vc2MotFbSsi32(F(), S(), U())) {
    int32_t rb;
    ReadBackLive(F_::kEncoderPosition, &rb);
    if (LiveLeftOut(F_::kEncoderPosition)) {
      // The shown copy is brought level even though dashes are displayed, so the two copies do not
      // go on differing.
      std::memcpy(Live(F_::kEncoderPosition), &rb, 4);
      PageShowNoKey(Panel_pos_encoder_mis_SSI_dat);
      return;
    }
    SyncShowSigned(Live(F_::kEncoderPosition), &rb, Panel_pos_encoder_mis_SSI_dat, 4);
  } else {
    uint32_t lo, hi;
    ReadBackLive(F_::kSensorPosition_Live2308, &lo);
    ReadBackLive(F_::kSensorPosition_Live2316, &hi);
    ShowCount64IfChanged(lo, hi, Panel_pos_encoder_mis_SSI_dat);
  }
}

void TVC2Frame_mot_feedback::FormatCount64(int64_t value, TPanel* control) {
  control->Caption = Vc2MotFbFormatCount64(value, IntegerSetting(), S(), Sep());
}

void TVC2Frame_mot_feedback::ShowCount64IfChanged(uint32_t low, uint32_t high, TPanel* control) {
  // The value of S() goes into the text made by FormatCount64, so a change of it redraws the panel
  // even while the position stands still.
  if (LiveU32(F_::kSensorPosition_Live2308) == low && LiveU32(F_::kSensorPosition_Live2316) == high &&
      S() == lastSingleTurn_)
    return;
  // Stored first, because SensorPosition below joins the halves from these two places.
  std::memcpy(Live(F_::kSensorPosition_Live2308), &low, 4);
  std::memcpy(Live(F_::kSensorPosition_Live2316), &high, 4);
  lastSingleTurn_ = S();
  if (LiveLeftOut(F_::kSensorPosition_Live2308)) {
    PageShowNoKey(control);
    return;
  }
  FormatCount64(SensorPosition(), control);
}

void TVC2Frame_mot_feedback::ShowHallState() {
  if (ViewIndex != 0) return;
  const unsigned h = HallCode();
  uint16_t angle;
  ReadBackLive(F_::kElectricalAngle, &angle);
  const uint16_t offset = ImageU16(F_::kOffset_214.offset);
  // The display depends on the Hall code, the electrical angle and the offset; with the three
  // unchanged nothing is painted. This keeps the call cheap enough for each refresh.
  if (h == g_hallCache && angle == LiveU16(F_::kElectricalAngle) && offset == g_offsetDrawn) return;
  std::memcpy(Live(F_::kElectricalAngle), &angle, 2);
  g_offsetDrawn = offset;
  // The two small grids depend on the Hall code alone, so a turning angle repaints the dials and
  // leaves the grids.
  const bool changed = h != g_hallCache;
  // Three Hall signals that work give 1 to 6; with 0 and 7 the dials go blank and the numbers give
  // way to the no-value text.
  if (h >= 1 && h <= 6) {
    if (changed) {
      StringGrid_encoder_and_hall_indice_hall->Invalidate();
      StringGrid_encoder_hall_only->Invalidate();
    }
    // The offset parameter is converted to the counts the dial is painted with, so it can be set
    // against the angle.
    const uint16_t wheelOffset = HallDialOffsetCounts(offset);
    PaintRotorImage(Image_encoder_and_hall, h, angle, wheelOffset, 1, true);
    // The Halls-only sheet has neither an angle nor an offset to show, so its dial gets zeros and
    // a mode of its own.
    PaintRotorImage(Image_hall_only, h, 0, 0, 2, true);
    Panel_encoder_and_hall_indice_hall_dat->Caption = std::to_wstring(h);
    Panel_hall_only_dat->Caption = std::to_wstring(h);
    const bool noKey = LiveLeftOut(F_::kElectricalAngle);
    PageShowValueOrNoKey(Panel_angolo_elettrico_dat, noKey,
                        noKey ? UnicodeString() : UnicodeString(Vc2MotFbDegreesText(angle, Sep(), L" °")));
  } else {
    PaintRotorImage(Image_encoder_and_hall, 0, 0, 0, 0, false);
    PaintRotorImage(Image_hall_only, 0, 0, 0, 0, false);
    Panel_encoder_and_hall_indice_hall_dat->Caption = kPageNoValue;
    Panel_hall_only_dat->Caption = kPageNoValue;
    Panel_angolo_elettrico_dat->Caption = kPageNoValue;
    if (changed) {
      StringGrid_encoder_and_hall_indice_hall->Invalidate();
      StringGrid_encoder_hall_only->Invalidate();
    }
  }
  // Recorded after the painting, together with the angle and the offset stored above; the next
  // call compares against the three.
  g_hallCache = static_cast<uint8_t>(h);
}

void TVC2Frame_mot_feedback::PaintRotorImage(TImage* image, unsigned hall, uint16_t angle, uint16_t offset, int mode,
                                             bool highlight) {
  PaintHallDialImage(image, hall, angle, offset, mode, highlight);
}

// ---- status grids -------------------------------------------------------------------------

namespace {

constexpr TColor kSelectionColour = RGB(250, 245, 228);

void HeaderFont(TCanvas* c) {
  c->Font->Name = L"Arial";
  c->Font->Size = 9;
  c->Font->Style = TFontStyles() << fsBold;
  c->Font->Color = clBlue;
}

}  // namespace

void TVC2Frame_mot_feedback::StringGrid_HallDrawCell(TObject* sender, int col, int row, const TRect& rect,
                                                     TGridDrawState) {
  auto* grid = dynamic_cast<TStringGrid*>(sender);
  if (!grid) return;
  // The Hall code is read while painting. A grid therefore shows a new code only after it has been
  // invalidated, which ShowHallState does.
  DrawHallGridCell(grid->Canvas, col, row, rect, HallCode(), ViewIndex == 0);
}

// Gathers what the three state grids depend on. Row count and cells are worked out from the same
// record, so they agree with each other.
Vc2MotFbGridState TVC2Frame_mot_feedback::GridState() const {
  Vc2MotFbGridState s;
  s.View = ViewIndex;
  s.FeedbackType = F();
  s.MotorFlags = W();
  s.SensorState = LiveU16(F_::kResolverState);
  s.HiperfaceAlarms = LiveU32(F_::kHiperfaceAlarmsBits);
  return s;
}

void TVC2Frame_mot_feedback::DrawStateCell(TStringGrid* grid, int col, int row, const TRect& rect,
                                           TGridDrawState state, const Vc2MotFbCell& cell) {
  Vc2DrawMotFbStateCell(grid, col, row, rect, state, cell);
}

void Vc2DrawMotFbStateCell(TStringGrid* grid, int col, int row, const TRect& rect, TGridDrawState state,
                           const Vc2MotFbCell& cell) {
  // Paints a cell from a finished description and knows nothing of the page. Row 0 is the header,
  // column 0 the number, columns 1 and 2 the content.
  TCanvas* c = grid->Canvas;
  if (row == 0) {
    HeaderFont(c);
    DrawTextInRect(c, rect, TEXT_ALIGN_CENTER, Vc2MotFbGridHeader(col, UiLang()));
    return;
  }
  if (col == 0) {
    c->Font->Name = L"Arial";
    c->Font->Size = 9;
    c->Font->Style = TFontStyles();
    c->Font->Color = clNavy;
    // The numbering starts at 0 in the first row below the header.
    DrawTextInRect(c, rect, TEXT_ALIGN_CENTER, std::to_wstring(row - 1));
    return;
  }
  if (col > 2) return;
  // The background is filled before the test for an empty cell, so a cell with nothing to draw
  // still wipes out its old text.
  c->Brush->Color = state.Contains(gdSelected) ? kSelectionColour : clWhite;
  c->FillRect(rect);
  c->Font->Name = L"Arial";
  c->Font->Size = 8;
  if (!cell.Draw) return;
  TRect r = rect;
  r.Right -= 4;
  // An optional code is written first in bold red. The text then starts behind it, at the width of
  // the code plus 2 pixels, measured while the bold font is still set.
  if (!cell.Code.empty()) {
    c->Font->Style = TFontStyles() << fsBold;
    c->Font->Color = clRed;
    DrawTextInRect(c, r, TEXT_ALIGN_LEFT, cell.Code);
    r.Left += c->TextWidth(cell.Code) + 2;
  }
  c->Font->Style = cell.Bold ? (TFontStyles() << fsBold) : TFontStyles();
  c->Font->Color = static_cast<TColor>(cell.Colour);
  DrawTextInRect(c, r, cell.Align == 2 ? TEXT_ALIGN_CENTER : TEXT_ALIGN_LEFT, cell.Text);
}

void TVC2Frame_mot_feedback::StringGrid_resolver_statoDrawCell(TObject*, int col, int row, const TRect& rect,
                                                               TGridDrawState state) {
  DrawStateCell(StringGrid_resolver_stato, col, row, rect, state,
                Vc2MotFbResolverCell(GridState(), col, row, UiLang()));
}

void TVC2Frame_mot_feedback::StringGrid_enc_hall_statoDrawCell(TObject*, int col, int row, const TRect& rect,
                                                               TGridDrawState state) {
  DrawStateCell(StringGrid_enc_hall_stato, col, row, rect, state,
                Vc2MotFbEncHallCell(GridState(), col, row, UiLang()));
}

void TVC2Frame_mot_feedback::StringGrid_encoder_biss_statoDrawCell(TObject*, int col, int row, const TRect& rect,
                                                                   TGridDrawState state) {
  const Vc2MotFbGridState s = GridState();
  const int rows = Vc2MotFbSerialRowCount(s);
  // Changed only on a difference, because setting the row count makes the grid paint again and
  // this handler runs during painting.
  if (StringGrid_encoder_biss_stato->RowCount != rows) StringGrid_encoder_biss_stato->RowCount = rows;
  DrawStateCell(StringGrid_encoder_biss_stato, col, row, rect, state, Vc2MotFbSerialCell(s, col, row, UiLang()));
}

// ---- callbacks -----------------------------------------------------------------------------

namespace Vc2frm_mot_feedback {
// The callbacks are written out here because PageTexts needs a step of its own after the unit's;
// the others pass straight through to the unit.
void PageCreate(uint8_t view, TWinControl* host) { g_unit.PageCreate(view, host); }
uint8_t PageDestroy(uint8_t view) { return g_unit.PageDestroy(view); }
void PageLoad(uint8_t view) { g_unit.PageLoad(view); }
void PageTexts(uint8_t view) {
  g_unit.PageTexts(view);
  // The pattern shows the dictionary labels of every editor; some editors
  // of this page carry their own captions.
  if (Frame* f = VC2Frame_mot_feedback(view)) f->ApplyEditorCaptions();
}
void PageState(uint16_t rights) { g_unit.PageState(rights); }
void PageSize(uint8_t view, PageSizeInfo* info) { g_unit.PageSize(view, info); }
// Gives HookPageLoad, and callers elsewhere, a way to reach the unit, which is local to this
// source.
PageUnit& Unit() { return g_unit; }
}  // namespace Vc2frm_mot_feedback
