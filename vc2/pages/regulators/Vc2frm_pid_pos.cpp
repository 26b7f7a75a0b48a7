/*
 * Shows and edits a VC2 drive's position loop: gain, external sensor, reduction ratios,
 * application offset and live positions. The sensor code in the view's image steers the page:
 * FeedbackLayout picks sheet and rows from it and works out the permission that DrawDiagram uses.
 * Handlers write the image first, then update the display and send. PageRefresh works the other
 * way, from read-back values into image 0 and the controls, while Timer_chkTimer redraws the
 * diagram when one of its inputs has changed. PolledList chooses among five watch lists, so a
 * value is refreshed only while a list holding it is polled.
 */
#include "vc2/pages/regulators/Vc2frm_pid_pos.h"

#include <cstdio>
#include <cstring>

#include "commissioning/DriveProcedure.h"
#include "core/DevWatch.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/forms/ParamDisplay.h"
#include "core/forms/WindowParts.h"
#include "links/Debugx.h"
#include "links/msg/MessageRequests.h"
#include "pages/InputPageParts.h"
#include "pages/PageBlocks.h"
#include "vc2/main/Vc2Commissioning.h"
#include "vc2/main/Vc2ControlDiagrams.h"
#include "vc2/main/Vc2PageFrame.h"
#include "vc2/main/logic/Vc2Logic.h"
#include "vc2/main/logic/Vc2MotFeedbackRules.h"

#include "core/texts/ToolWindowTexts.h"
#include "pages/Cia402Texts.h"
#include "pages/MotFeedbackTexts.h"
#include "pages/ParameterTexts.h"

namespace F_ = Vc2Fields;

namespace {

// ---- texts ----------------------------------------------------------------------------

const LangText4 kTitle = paramtext::kPositionRegulator;
const LangText4 kFeedbackLoop = {{L"Retroazione anello posizione", L"Feedback position loop",
                                  L"Retour boucle de position", L"位置环反馈"}};
const LangText4 kSetting = {{L"Impostazioni", L"Setting", L"Réglage", L"设置"}};
const LangText4 kRatio = {{L"Rapporto riduzione", L"Reduction ratio", L"Rapport de réduction", L"减速比"}};
const LangText4 kRatio1 = {{L"Rapporto riduzione 1", L"Reduction ratio 1", L"Rapport de réduction 1", L"减速比 1"}};
const LangText4 kRatio2 = {{L"Rapporto riduzione 2", L"Reduction ratio 2", L"Rapport de réduction 2", L"减速比 2"}};
const LangText4 kAppOffset = {{L"Offset applicazione", L"Application Offset", L"Offset d'application", L"应用偏移"}};
const LangText4 kAlignText = {{L"Allinea", L"Align", L"Aligner", L"对齐"}};
const LangText4 kBissProtocol = {{L"Protocollo BiSS", L"BiSS protocol", L"Protocole BiSS", L"BiSS 协议"}};
const LangText4 kData = cia402text::kData;
const LangText4 kResetResolver = {{L"Reset resolver", L"Reset resolver", L"Reset résolveur", L"复位旋变"}};
const LangText4 kResolverSettings = {{L"Impostazioni resolver", L"Resolver settings", L"Réglages résolveur",
                                      L"旋变设置"}};
const LangText4 kLinearCalibration = {{L"Taratura sensore esterno lineare", L"Linear external sensor calibration",
                                       L"Étalonnage capteur externe linéaire", L"外部直线传感器校准"}};
const LangText4 kResolution = kMotFbResolutionRev;
const LangText4 kPosFeedback = {{L"Retroazione posizione", L"Position feedback", L"Retour de position", L"位置反馈"}};
const LangText4 kModeEnd = {{L"Modo fine quota", L"Mode end position", L"Mode fin de course", L"终点模式"}};
const LangText4 kFreqMode = paramtext::kFreqMode;
const LangText4 kEncInput = tooltext::kEncoderInput;
const LangText4 kResPoles = {{L"Poli resolver", L"Resolver poles", L"Pôles résolveur", L"旋变极数"}};
const LangText4 kResPrecision = {{L"Risoluzione resolver", L"Resolver precision", L"Précision résolveur",
                                  L"旋变精度"}};
const LangText4 kAnalogInput = {{L"Ingresso analogico", L"Analog input", L"Entrée analogique", L"模拟输入"}};
const LangText4 kSerialFreq = {{L"Frequenza seriale encoder", L"Serial frequency encoder",
                                L"Fréquence série codeur", L"编码器串行频率"}};
const LangText4 kReverse = {{L"Inverti encoder", L"Reverse encoder", L"Inverser codeur", L"编码器反向"}};
const LangText4 kResolutionBit = {{L"Bit risoluzione sensore", L"Sensor resolution bit",
                                   L"Bits de résolution capteur", L"传感器分辨率位"}};
const LangText4 kNotPermitted = {{L"Impostazione non consentita!", L"Setting not permitted!",
                                  L"Réglage non autorisé !", L"设置不被允许！"}};
const LangText4 kAlarmSystem = kMotFbAlarmSystem;
const LangText4 kAttention = tooltext::kAttention;
const LangText4 kFault = {{L"Fault", L"Fault", L"Défaut", L"故障"}};
const LangText4 kAlarmShort = {{L"Allarm.", L"Alarm", L"Alarme", L"报警"}};
const LangText4 kError = tooltext::kError;

// The index is the value of bits 0 and 1 of SettingFlags2, so the order is fixed. Value 3 has no
// text and leaves the combo without a selection.
const LangText4 kFreqItems[3] = {paramtext::kChannelAB,
                                 {{L"Frequenza direz.", L"Freq. direction", L"Fréq. direction", L"频率方向"}},
                                 paramtext::kImpulsesCWCCW};
// Entry 0 belongs to bit 2 of SettingFlags2 clear, entry 1 to the bit set.
const LangText4 kEndItems[2] = {{{L"Controllo Posizione", L"Position Control", L"Contrôle de position", L"位置控制"}},
                                {{L"Controllo Velocità 0", L"Speed Control 0", L"Contrôle de vitesse 0",
                                  L"速度控制 0"}}};
// The index is bit 3 of MotorFlag1.
const LangText4 kEncInputItems[2] = {
    {{L"0 - Line driver/TTL", L"0 - Line driver/TTL", L"0 - Line driver/TTL", L"0 - 线驱动/TTL"}},
    {{L"1 - Open collector/Push Pull", L"1 - Open collector/Push Pull", L"1 - Collecteur ouvert/Push Pull",
      L"1 - 集电极开路/推挽"}}};
// The index is bit 11 of SettingFlags2. Automatic locks the editors of the sensor data and manual
// opens them, see FeedbackLayout.
const LangText4 kAutManItems[2] = {{{L"Automatico", L"Automatic", L"Automatique", L"自动"}}, tooltext::kManual};
// The index is bit 13 of SettingFlags2, which FeedbackLayout reads as bit 5 of ModeByte.
const LangText4 kRotLinItems[2] = {{{L"Rotativo", L"Rotary", L"Rotatif", L"旋转"}},
                                   {{L"Lineare", L"Linear", L"Linéaire", L"直线"}}};
// The index is the value of bits 6 and 7 of PositionFlag2; value 3 has no entry.
const LangText4 kAnalogItems[3] = {
    {{L"In. Analogico 1", L"Analog Input 1", L"Entrée analogique 1", L"模拟输入 1"}},
    {{L"In. Analogico 2", L"Analog Input 2", L"Entrée analogique 2", L"模拟输入 2"}},
    {{L"In. Analogico 3", L"Analog Input 3", L"Entrée analogique 3", L"模拟输入 3"}}};

// Sensor list: items 0..3 per model family, 4..16 only on models 2 and 3.
const LangText4 kSensor0 = {{L"0 - Retroazione motore", L"0 - Motor feedback", L"0 - Retour moteur", L"0 - 电机反馈"}};
// Rows are the model families 0, 1 and 2 or more, columns the items 1, 2 and 3 of the sensor list.
// Family 1 with item 2 gives J5.
const wchar_t* const kConnectors[3][3] = {{L"J3", L"J4", L"J3"}, {L"J4", L"J5", L"J4"}, {L"J7", L"J5", L"J9"}};
// Element 0 is item 4, so the number in each text is its index plus 4. That number is also the
// sensor code stored in the image and tested throughout this page, so entries cannot change
// places.
const wchar_t* const kSensorHigh[13] = {
    L"4 - Encoder SSI - J5",          L"5 - Encoder Biss - J5",          L"6 - Encoder Endat - J5",
    L"7 - Enc. Biss variant - J5",    L"8 - Encoder SSI - J6",           L"9 - Encoder Biss - J6",
    L"10 - Encoder Endat - J6",       L"11 - Enc. Biss variant - J6",    L"12 - Encoder Biss Sin/Cos - J6",
    L"13 - Encoder Endat Sin/Cos - J6", L"14 - Encoder SSI Sin/Cos - J6", L"15 - Encoder Hiperface - J6",
    L"16 - Incr. Encoder Sin/Cos - J6"};

// TColor keeps red in the lowest byte, so 0x0000FF is red and 0x008000 a dark green.
constexpr uint32_t kRed = 0x0000FF, kGreen = 0x008000, kBlack = 0;

// Sensor codes that use the BiSS texts for status and maker: 5 and 9 are the plain encoders, 7 and
// 11 the variants, 12 the one with sin/cos signals.
bool BissFamily(uint16_t t) { return t == 5 || t == 7 || t == 9 || t == 11 || t == 12; }
// Endat codes: 6 on J5, 10 on J6 and 13 with sin/cos signals.
bool EndatFamily(uint16_t t) { return t == 6 || t == 10 || t == 13; }

// ---- lists -----------------------------------------------------------------------------

PageWatchField Offset(const DictImageField& f) { return PageImg(f); }

// Polled on the settings tab for motor feedback, the reference and feedback encoders and any code
// above 16. FeedbackType has no control on the page; it is here because the rule for permitted
// sensors reads it.
Vc2WatchList g_listA{PageImg(F_::kPositionKp),          PageImg(F_::kMotorFlag1),
                     PageImg(F_::kFeedbackType),        PageImg(F_::kSettingFlags2),
                     PageImg(F_::kMotorFlag2),          PageImg(F_::kExternalPosSensor),
                     PageImg(F_::kPulsesRevolution_1512), PageImg(F_::kGearRatioNum1),
                     PageImg(F_::kGearRatioDen1),       PageImg(F_::kGearRatioNum2),
                     PageImg(F_::kGearRatioDen2),       PageLive(F_::kPosMeasuredMotor),
                     PageLive(F_::kPosMeasuredExternal), Offset(F_::kApplicationOffset_852),
                     Offset(F_::kApplicationOffset_848), PageLive(F_::kSensorPosition_Live2316),
                     PageLive(F_::kSensorPosition_Live2308)};
// Polled for sensor code 3, hence the range with its initial and final value, and PositionFlag2,
// whose bits 6 and 7 name the analog input.
Vc2WatchList g_listB{PageImg(F_::kPositionKp),          PageImg(F_::kPositionFlag2),
                     PageImg(F_::kMotorFlag1),          PageImg(F_::kFeedbackType),
                     PageImg(F_::kSettingFlags2),       PageImg(F_::kExternalPosSensor),
                     PageImg(F_::kPulsesRevolution_1512), PageImg(F_::kGearRatioNum1),
                     PageImg(F_::kGearRatioDen1),       PageImg(F_::kGearRatioNum2),
                     PageImg(F_::kGearRatioDen2),       PageImg(F_::kInitialExternalSensorValue),
                     PageImg(F_::kFinalExternalSensorValue), PageImg(F_::kRange),
                     PageLive(F_::kPosMeasuredMotor),   PageLive(F_::kPosMeasuredExternal),
                     Offset(F_::kApplicationOffset_852), Offset(F_::kApplicationOffset_848),
                     PageLive(F_::kSensorPosition_Live2316), PageLive(F_::kSensorPosition_Live2308)};
// Polled for codes 4 to 16. It carries what the serial and sin/cos sheet shows, from the bit
// counts to the alarm bits and the BiSS maker. The second gear ratio is not in it; that pair is
// refreshed when the ratio tab is opened and list D takes over.
Vc2WatchList g_listC{PageImg(F_::kPositionKp),          PageImg(F_::kMotorFlag1),
                     PageImg(F_::kFeedbackType),        PageImg(F_::kSettingFlags2),
                     PageImg(F_::kExternalPosSensor),   PageImg(F_::kPulsesRevolution_1512),
                     PageImg(F_::kGearRatioNum1),       PageImg(F_::kGearRatioDen1),
                     PageImg(F_::kEncoderImpulsesSinCos_3100), PageImg(F_::kBitSingleTurn_3096),
                     PageImg(F_::kBitMultiTurn_3098),   PageLive(F_::kSerialFrequencyEncoder),
                     PageLive(F_::kExternalSensorStatus), PageLive(F_::kHiperfaceAlarmsBits),
                     PageLive(F_::kPosMeasuredMotor),   PageLive(F_::kPosMeasuredExternal),
                     Offset(F_::kApplicationOffset_852), Offset(F_::kApplicationOffset_848),
                     PageLive(F_::kSensorPosition_Live2316), PageLive(F_::kSensorPosition_Live2308),
                     PageImg(F_::kIncrementLength),     PageImg(F_::kAlign_1608),
                     PageLive(F_::kConstructorEncoderBissEstern)};
// Polled while the ratio tab is open. Application offset and sensor position are left out, as they
// are shown on the settings tab.
Vc2WatchList g_listD{PageImg(F_::kPositionKp),          PageImg(F_::kMotorFlag1),
                     PageImg(F_::kFeedbackType),        PageImg(F_::kSettingFlags2),
                     PageImg(F_::kExternalPosSensor),   PageImg(F_::kPulsesRevolution_1512),
                     PageImg(F_::kGearRatioNum1),       PageImg(F_::kGearRatioDen1),
                     PageImg(F_::kGearRatioNum2),       PageImg(F_::kGearRatioDen2),
                     PageLive(F_::kPosMeasuredMotor),   PageLive(F_::kPosMeasuredExternal)};
// A list of its own, because it takes turns with the page's other list and is polled only under
// Profinet.
Vc2WatchList g_listE{PageImg(F_::kActiveTelegramNum)};

PageUnit g_unit{"Vc2frm_pid_pos", MakePageFrame<TVC2Frame_pid_pos>,
                   {&g_listA, &g_listB, &g_listC, &g_listD, &g_listE}};

constexpr uint16_t kProfinet = 4;

uint8_t* LiveAt(const DictLiveField& f) { return _VC2.Live.Bytes + f.offset; }
// Copied with memcpy, so the offset of a live value need not be aligned for a 32-bit read.
uint32_t LiveU32(const DictLiveField& f) {
  uint32_t v;
  std::memcpy(&v, LiveAt(f), 4);
  return v;
}
uint16_t LiveU16(const DictLiveField& f) {
  uint16_t v;
  std::memcpy(&v, LiveAt(f), 2);
  return v;
}
// The received copy of a live value (right behind it).
uint8_t* Received(const DictLiveField& f) { return LiveAt(f) + f.size; }

// Makes the main frame recompute its turns and offset display at its next
// refresh: its remembered copy of the position status word becomes the
// complement of the drive's.
void RedrawPositionMonitor() {
  vc2frame::Redraw(Vc2FrameRedraw::PositionMonitor);
}

// The buffer is large enough for any value: the longest, the most negative one, takes 20
// characters and the terminator.
std::wstring Decimal64(int64_t v) {
  wchar_t buf[32];
  std::swprintf(buf, 32, L"%lld", static_cast<long long>(v));
  return buf;
}

// ---- building blocks --------------------------------------------------------------------

// The shared plain panel in the page's smaller type, without hints.
TPanel* Plain(TComponent* owner, TWinControl* parent, int left, int top, int width, int height) {
  auto* p = NewPlainPanel(owner, parent, left, top, width, height);
  p->Font->Height = -12;
  p->ShowHint = false;
  return p;
}
TPanel* Value(TComponent* owner, TWinControl* parent, int left, int top, int width) {
  auto* p = Plain(owner, parent, left, top, width, 20);
  p->BevelOuter = bvLowered;
  p->Color = clWhite;
  p->Alignment = taRightJustify;
  p->Font->Style = TFontStyles() << fsBold;
  return p;
}
TBitBtn* Button(TComponent* owner, const wchar_t* name, TWinControl* parent, int left, int top, int width) {
  auto* b = new TBitBtn(owner);
  b->Name = name;
  b->Parent = parent;
  b->SetBounds(left, top, width, 24);
  b->ShowHint = true;
  // Comes after the name, because the VCL copies a new Name into a caption that has not been set
  // otherwise.
  b->Caption = L"";
  return b;
}
// The index of an item becomes the stored code, so the texts must be passed in the order of the
// codes. n must not exceed the length of the array.
void Fill(TComboBox* c, const LangText4* items, int n, int index) {
  c->Items->Clear();
  for (int i = 0; i < n; ++i) c->Items->Add(Tx(items[i]));
  // Set last, because clearing the list has dropped the selection and an index needs its item to
  // exist.
  c->ItemIndex = index;
}
int Bottom(TControl* c) { return c->GetTop() + c->GetHeight(); }
// Places the controls one under the other below the first. A hidden one gets a top but takes no
// room: with the upper control ending at 60 and a visible row of 30, a hidden row and a third
// behind it, the tops are 60, 90 and 90. Visibility must therefore be settled before the call.
void StackBelow(TControl* above, std::initializer_list<TControl*> list) {
  int top = Bottom(above);
  for (TControl* c : list) {
    c->SetTop(top);
    if (c->Visible) top += c->GetHeight();
  }
}

}  // namespace

// ---- pure texts ----------------------------------------------------------------------------

unsigned Vc2PidPosSensorItemCount(unsigned model) { return model >= 2 ? 17 : 4; }

// Item 0 is the same for the models, items from 4 on come whole from kSensorHigh, and 1 to 3 join
// a translated head with the connector of the model family. Model 3, index 3, language 1 uses
// family 2 and column 2 and gives "3 - Analog Input - J9". An index past the model's count gives
// an empty text, a language above 3 the English one.
std::wstring Vc2PidPosSensorItem(unsigned model, unsigned index, unsigned lang) {
  const unsigned l = lang < 4 ? lang : 1;
  const unsigned fam = model >= 2 ? 2 : model;
  if (index == 0) return kSensor0.Text[l];
  if (index >= Vc2PidPosSensorItemCount(model)) return L"";
  if (index >= 4) return kSensorHigh[index - 4];
  static const LangText4 kEncRef = {{L"1 - Encoder riferimento - ", L"1 - Encoder reference - ",
                                     L"1 - Codeur de référence - ", L"1 - 参考编码器 - "}};
  static const LangText4 kEncFb = {{L"2 - Encoder retroazione - ", L"2 - Encoder feedback - ",
                                    L"2 - Codeur de retour - ", L"2 - 反馈编码器 - "}};
  static const LangText4 kAn2 = {{L"3 - Ingresso Analogico 2 - ", L"3 - Analog Input 2 - ",
                                  L"3 - Entrée analogique 2 - ", L"3 - 模拟输入 2 - "}};
  static const LangText4 kAn = {{L"3 - Ingresso Analogico - ", L"3 - Analog Input - ", L"3 - Entrée analogique - ",
                                 L"3 - 模拟输入 - "}};
  const unsigned col = index == 1 ? 0 : index == 2 ? 1 : 2;
  // Family 2 names no input number, because there bits 6 and 7 of PositionFlag2 choose the input;
  // the other families name input 2 in the text.
  const wchar_t* head = index == 1 ? kEncRef.Text[l] : index == 2 ? kEncFb.Text[l] : fam == 2 ? kAn.Text[l] : kAn2.Text[l];
  return std::wstring(head) + kConnectors[fam][col];
}

std::wstring Vc2PidPosBissMakerText(uint32_t index) { return Vc2MotFbBissMakerText(index); }

// Turns the status and alarm words into three cells with colours. The order of the tests matters:
// offline blanks all cells, then bit 2 reports a checksum error and blanks the other two, and only
// after that do the remaining bits count. Code 5 with status 1 gives Ok, the red over-temperature
// warning and Ok.
Vc2PidPosStatusTexts Vc2PidPosSensorStatus(bool offline, uint16_t status, uint32_t alarms, uint16_t t,
                                           unsigned lang) {
  const unsigned l = lang < 4 ? lang : 1;
  Vc2PidPosStatusTexts r;
  const Vc2PidPosStatusCell none{L"---", kBlack};
  const Vc2PidPosStatusCell ok{L"Ok", kGreen};
  if (offline) {
    r.Checksum = r.B0 = r.B1 = none;
    return r;
  }
  if (status & 4) {
    r.Checksum = {kError.Text[l], kRed};
    r.B0 = r.B1 = none;
    return r;
  }
  r.Checksum = ok;
  // For Hiperface a zero status shows dashes, and any other lists the two lowest alarm bits that
  // are set. Alarms 0x12 has bits 1 and 4 set, so the first cell shows bit 1 and the second bit 4;
  // further bits are not shown.
  if (t == 15) {
    if (status == 0) {
      r.B0 = r.B1 = none;
      return r;
    }
    int shown = 0;
    for (unsigned b = 0; b < 32 && shown < 2; ++b) {
      if (!((alarms >> b) & 1u)) continue;
      std::wstring cell = Vc2HiperfaceAlarmCodeText(b);
      const wchar_t* name = Vc2HiperfaceAlarmName(b);
      cell += name ? name : (l == 0 ? L"---------------" : L"-----");
      Vc2PidPosStatusCell& target = shown == 0 ? r.B0 : r.B1;
      target.Text = cell;
      target.Colour = kRed;
      ++shown;
    }
    // The status is not zero but no alarm bit is set: ShowSensorStatus then returns and the panels
    // keep their texts.
    if (shown == 0) r.Changed = false;
    if (shown == 1) r.B1 = none;
    return r;
  }
  static const LangText4 kOverTemp = {{L"Warning: over temperature", L"Warning: over temperature",
                                       L"Avertissement: surchauffe", L"警告：过温"}};
  static const LangText4 kThreshold = {{L"Error: factory threshold exceeded", L"Error: factory threshold exceeded",
                                        L"Erreur : seuil d'usine dépassé", L"错误：超出出厂阈值"}};
  // Bits 0 and 1 are judged apart from each other. The wording depends on the sensor family, and
  // where a family has no text for a bit the cell shows red dashes.
  if (status & 1)
    r.B0 = {BissFamily(t) ? kOverTemp.Text[l] : EndatFamily(t) ? kError.Text[l] : L"-----", kRed};
  else
    r.B0 = ok;
  if (status & 2)
    r.B1 = {BissFamily(t) ? kThreshold.Text[l] : EndatFamily(t) ? L"----" : L"-----", kRed};
  else
    r.B1 = ok;
  return r;
}

// ---- the frame ------------------------------------------------------------------------------

namespace {
// A plain function, so that g_Vc2PageRefresh can ask for a reload of the page without holding a
// pointer to the frame.
void HookPageLoad(uint8_t view) { g_unit.PageLoad(view); }
}  // namespace

// Timer_chkTimer compares all inputs of the diagram with those last drawn. An input missing from
// this test would leave an old picture standing when it alone changes.
bool TVC2Frame_pid_pos::DiagramKey::operator==(const DiagramKey& o) const {
  return allowed == o.allowed && kp == o.kp && sensorLow == o.sensorLow && item == o.item && modeKind == o.modeKind &&
         std::memcmp(ratios, o.ratios, sizeof ratios) == 0 && telegram == o.telegram;
}

// Creates the controls once, with provisional positions; FeedbackLayout later moves, hides and
// resizes them for the chosen sensor. The field panels stay without editors until CreateEditors
// runs.
TVC2Frame_pid_pos::TVC2Frame_pid_pos(TComponent* owner, uint8_t view) : TPageFrame(owner, view, 560, 760, kVc2PageLine) {
  const int W = 540;
  GroupBox_PID_position = NewTitleGroup(Panel_frm, 16, alNone);
  GroupBox_PID_position->SetBounds(6, 4, W, 60);
  FlowPanel_PID_kp_pos = NewFieldPanel(GroupBox_PID_position, 30);

  GroupBox_feedback_position_loop = NewTitleGroup(Panel_frm, 16, alNone);
  GroupBox_feedback_position_loop->SetBounds(6, 68, W, 600);
  TGroupBox* fb = GroupBox_feedback_position_loop;
  // Takes the flag panel of the two combo rows that show no hex word. Each panel is hidden before
  // the pointer is used again for the other row.
  TPanel* noFlag = nullptr;
  Panel_type_feedback_pos = NewComboRow(fb, 6, W - 12, 30, 260, 1, ComboBox_type_feedback_pos, noFlag);
  noFlag->Visible = false;
  Panel_type_feedback_pos->SetTop(22);
  Panel_type_feedback_pos->Caption = L"Selezione sensore";
  Panel_Image_block_control = Plain(this, fb, 6, 54, W - 12, 130);
  Image_block_control = new TImage(this);
  Image_block_control->Parent = Panel_Image_block_control;
  Image_block_control->Align = alClient;

  PageControl_sensor_estern = new TPageControl(this);
  PageControl_sensor_estern->Parent = fb;
  PageControl_sensor_estern->SetBounds(6, 186, W - 12, 400);
  TabSheet_Impostazioni = NewSheet(this, PageControl_sensor_estern, true);
  TabSheet_Rapporto_riduz = NewSheet(this, PageControl_sensor_estern, true);
  // The inner control has one sheet per kind of sensor, switched by FeedbackLayout. The outer one
  // separates settings and ratios, and its open tab also decides which list is polled.
  PageControl_pos_ext_sensor = new TPageControl(this);
  PageControl_pos_ext_sensor->Parent = TabSheet_Impostazioni;
  PageControl_pos_ext_sensor->Align = alClient;
  TabSheet_pos_ext_encoder = NewSheet(this, PageControl_pos_ext_sensor, false);
  TabSheet_pos_ext_analog_input = NewSheet(this, PageControl_pos_ext_sensor, false);
  TabSheet_pos_ext_encod_ser_sin_cos = NewSheet(this, PageControl_pos_ext_sensor, false);
  TabSheet_pos_ext_resolv = NewSheet(this, PageControl_pos_ext_sensor, false);
  const int SW = W - 30;

  // Reduction ratios and the end-position mode.
  GroupBox_rapporto_riduzione1 = NewTitleGroup(TabSheet_Rapporto_riduz, 13, alNone);
  GroupBox_rapporto_riduzione1->SetBounds(4, 4, SW, 90);
  FlowPanel_pos_factor_ext_num1 = NewFieldPanel(GroupBox_rapporto_riduzione1, 30);
  FlowPanel_pos_factor_ext_den1 = NewFieldPanel(GroupBox_rapporto_riduzione1, 30);
  GroupBox_rapporto_riduzione2 = NewTitleGroup(TabSheet_Rapporto_riduz, 13, alNone);
  GroupBox_rapporto_riduzione2->SetBounds(4, 98, SW, 90);
  FlowPanel_pos_factor_ext_num2 = NewFieldPanel(GroupBox_rapporto_riduzione2, 30);
  FlowPanel_pos_factor_ext_den2 = NewFieldPanel(GroupBox_rapporto_riduzione2, 30);
  Panel_mode_end_quota = NewComboRow(TabSheet_Rapporto_riduz, 4, SW, 30, 180, 48, ComboBox_mode_end_quota,
                                     Panel_flgx_mode_end_quota);
  Panel_mode_end_quota->SetTop(194);

  // Encoder sheet.
  TTabSheet* s = TabSheet_pos_ext_encoder;
  Panel_enc_rif_freq_mode = NewComboRow(s, 4, SW, 30, 180, 48, ComboBox_encder_freq_mode,
                                        Panel_par_cm_vel_flg_dat_freq_modo);
  FlowPanel_encoder_imp_extern = NewFieldPanel(s, 30);
  // Alignment is turned off first, as an aligned panel would not keep the bounds given next.
  FlowPanel_encoder_imp_extern->Align = alNone;
  FlowPanel_encoder_imp_extern->SetBounds(4, 32, SW, 30);
  Panel_encoder_risoluzione_giro_dat = Value(this, FlowPanel_encoder_imp_extern, 0, 4, 80);
  Panel_encoder_risoluzione_giro_dat->ShowHint = true;
  Panel_enc_type_input = NewComboRow(s, 4, SW, 30, 220, 48, ComboBox_enc_type_input, Panel_par_mot_flg_enc_type_input);
  Panel_enc_type_input->SetTop(64);
  Panel_EncEsterReverse = Plain(this, s, 4, 96, SW, 30);
  CheckBox_EncEsterReverse = new TCheckBox(this);
  CheckBox_EncEsterReverse->Parent = Panel_EncEsterReverse;
  CheckBox_EncEsterReverse->SetBounds(4, 6, SW - 120, 18);
  CheckBox_EncEsterReverse->Caption = L"Inverti feeback";
  Panel_EncEsterReverse_on_off = Plain(this, Panel_EncEsterReverse, SW - 100, 5, 40, 20);
  Panel_EncEsterReverse_on_off->Font->Style = TFontStyles() << fsBold;
  Panel_par_mot_flg_dat_EncEsterReverse = NewFlagPanel(Panel_EncEsterReverse, 48);
  Panel_par_mot_flg_dat_EncEsterReverse->SetBounds(SW - 52, 5, 48, 20);

  // Analog sheet.
  s = TabSheet_pos_ext_analog_input;
  FlowPanel_pos_estern_analog_escursione = NewFieldPanel(s, 30);
  FlowPanel_pos_estern_analog_finale = NewFieldPanel(s, 30);
  FlowPanel_pos_estern_analog_iniziale = NewFieldPanel(s, 30);
  // This group exists twice, here and on the serial sheet. Both show the same 64-bit offset and
  // sensor position, so the Show methods write the two together.
  GroupBox_offset_app_analog = NewTitleGroup(s, 13, alNone);
  GroupBox_offset_app_analog->SetBounds(4, 96, SW, 110);
  Panel_SensorMtx64Ester_Analog_str = Plain(this, GroupBox_offset_app_analog, 6, 20, 200, 22);
  Panel_SensorMtx64Ester_Analog_dat = Value(this, GroupBox_offset_app_analog, 210, 20, 160);
  Panel_OffsetMtx64Ester_Analog_str = Plain(this, GroupBox_offset_app_analog, 6, 46, 200, 22);
  Panel_OffsetMtx64Ester_Analog_dat = Value(this, GroupBox_offset_app_analog, 210, 46, 160);
  BitBtn_offset_home = Button(this, L"BitBtn_offset_home", GroupBox_offset_app_analog, 6, 76, 70);
  BitBtn_reset_offset = Button(this, L"BitBtn_reset_offset", GroupBox_offset_app_analog, 80, 76, 70);
  BitBtn_tar_pos_est_analog = Button(this, L"BitBtn_tar_pos_est_analog", GroupBox_offset_app_analog, 154, 76, 36);
  Panel_PosExternAnalogType = NewComboRow(s, 4, SW, 30, 160, 48, ComboBox_PosExternAnalogType,
                                          Panel_flg_PosExternAnalogType);
  Panel_PosExternAnalogType->SetTop(210);

  // Serial and sin/cos sheet.
  s = TabSheet_pos_ext_encod_ser_sin_cos;
  Panel_enc_Ser = Plain(this, s, 4, 0, SW, 130);
  FlowPanel_enc_imp_sin_cos_est = NewFieldPanel(Panel_enc_Ser, 30);
  FlowPanel_enc_imp_sin_cos_est->Align = alNone;
  FlowPanel_enc_imp_sin_cos_est->SetBounds(0, 0, SW, 30);
  Panel_encoder_bitx = Plain(this, Panel_enc_Ser, 0, 30, SW, 30);
  FlowPanel_encoder_bit_single_turn = NewFieldPanel(Panel_encoder_bitx, 30);
  FlowPanel_encoder_bit_single_turn->Align = alNone;
  FlowPanel_encoder_bit_single_turn->SetBounds(0, 0, SW / 2, 30);
  FlowPanel_encoder_bit_multi_turn = NewFieldPanel(Panel_encoder_bitx, 30);
  FlowPanel_encoder_bit_multi_turn->Align = alNone;
  FlowPanel_encoder_bit_multi_turn->SetBounds(SW / 2, 0, SW / 2, 30);
  // Several rows of Panel_enc_Ser start at the same top: this one and the sin/cos pulses at 0, the
  // protocol and the sensor name at 60. FeedbackLayout moves the first two apart and shows at most
  // one of the other two.
  Panel_BissAutMan = Plain(this, Panel_enc_Ser, 0, 0, SW, 30);
  Panel_SensorChkAutMan = Plain(this, Panel_BissAutMan, 0, 0, SW, 30);
  ComboBox_SensorChkAutMan = InputCombo(this, Panel_SensorChkAutMan, SW - 170, 4, 160);
  Panel_BissProtoLinRot = Plain(this, Panel_enc_Ser, 0, 60, SW, 30);
  Panel_SensorBissType = Plain(this, Panel_BissProtoLinRot, 0, 0, SW, 30);
  ComboBox_SensorBissType = InputCombo(this, Panel_SensorBissType, SW - 170, 4, 160);
  Panel_BissSensorName = Plain(this, Panel_enc_Ser, 0, 60, SW, 30);
  Panel_BissSensorName_str = Value(this, Panel_BissSensorName, SW - 250, 5, 240);
  Panel_LinearIncremetLen_RotLin = Plain(this, s, 4, 130, SW, 30);
  FlowPanel_LinearIncremetLen = NewFieldPanel(Panel_LinearIncremetLen_RotLin, 30);
  FlowPanel_LinearIncremetLen->Align = alNone;
  FlowPanel_LinearIncremetLen->SetBounds(0, 0, SW - 130, 30);
  Panel_SensorRotLin = Plain(this, Panel_LinearIncremetLen_RotLin, SW - 126, 0, 126, 30);
  ComboBox_SensorRotLin = InputCombo(this, Panel_SensorRotLin, 2, 4, 120);
  Panel_encod_serial_freq_RotLin = Plain(this, s, 4, 160, SW, 30);
  Panel_ssi_encod_serial_freq_str = Plain(this, Panel_encod_serial_freq_RotLin, 0, 0, 280, 30);
  Panel_ssi_encod_serial_freq_dat = Value(this, Panel_encod_serial_freq_RotLin, 200, 5, 120);
  FlowPanel_BissAlign = NewFieldPanel(Panel_encod_serial_freq_RotLin, 30);
  FlowPanel_BissAlign->Align = alNone;
  FlowPanel_BissAlign->SetBounds(330, 0, SW - 330, 30);
  GroupBox_offset_app_enc_ser = NewTitleGroup(s, 13, alNone);
  GroupBox_offset_app_enc_ser->SetBounds(4, 190, SW, 110);
  Panel_SensorMtx64Ester_Ser_str = Plain(this, GroupBox_offset_app_enc_ser, 6, 20, 200, 22);
  Panel_SensorMtx64Ester_Ser_dat = Value(this, GroupBox_offset_app_enc_ser, 210, 20, 160);
  Panel_OffsetMtx64Ester_str = Plain(this, GroupBox_offset_app_enc_ser, 6, 46, 200, 22);
  Panel_OffsetMtx64Ester_dat = Value(this, GroupBox_offset_app_enc_ser, 210, 46, 160);
  BitBtn_pos_home_set = Button(this, L"BitBtn_pos_home_set", GroupBox_offset_app_enc_ser, 6, 76, 70);
  BitBtn_pos_home_reset = Button(this, L"BitBtn_pos_home_reset", GroupBox_offset_app_enc_ser, 80, 76, 70);
  BitBtn_tar_pos_est_linear = Button(this, L"BitBtn_tar_pos_est_linear", GroupBox_offset_app_enc_ser, 154, 76, 36);
  Panel_stato_sensor = Plain(this, s, 4, 300, SW, 72);
  Panel_stato_crc_str = Plain(this, Panel_stato_sensor, 0, 0, 100, 22);
  Panel_stato_crc_dat = Value(this, Panel_stato_sensor, 104, 0, SW - 110);
  Panel_stato_faultB0_str = Plain(this, Panel_stato_sensor, 0, 24, 100, 22);
  Panel_stato_faultB0_dat = Value(this, Panel_stato_sensor, 104, 24, SW - 110);
  Panel_stato_faultB1_str = Plain(this, Panel_stato_sensor, 0, 48, 100, 22);
  Panel_stato_faultB1_dat = Value(this, Panel_stato_sensor, 104, 48, SW - 110);
  // Value aligns to the right for numbers; these three panels hold sentences.
  for (TPanel* p : {Panel_stato_crc_dat, Panel_stato_faultB0_dat, Panel_stato_faultB1_dat})
    p->Alignment = taLeftJustify;

  // Resolver sheet.
  s = TabSheet_pos_ext_resolv;
  Panel_resolver_cp = NewComboRow(s, 4, SW, 30, 80, 1, ComboBox_resolver_cp, noFlag);
  noFlag->Visible = false;
  Panel_resolv_pos_resolution = NewComboRow(s, 4, SW, 30, 100, 48, ComboBox_resolv_pos_resolution,
                                            Panel_par_mot_flg_resolv_pos_resolution);
  Panel_resolv_pos_resolution->SetTop(32);
  BitBtn_resolver_setting = Button(this, L"BitBtn_resolver_setting", s, 4, 68, 36);
  BitBtn_reset_resolver = Button(this, L"BitBtn_reset_resolver", s, 44, 68, 120);
  Panel_resolv_stato_str = Plain(this, s, 170, 68, 200, 24);
  Panel_resolv_stato_dat = Value(this, s, 374, 70, 80);
  Panel_resolv_stato_dat->Alignment = taCenter;

  // Live positions below the groups.
  Panel_pos_mis_ext_str = Plain(this, Panel_frm, 6, 676, 300, 24);
  Panel_pos_mis_ext_dat = Value(this, Panel_frm, 310, 678, 140);
  Panel_pos_mis_mot_str = Plain(this, Panel_frm, 6, 702, 300, 24);
  Panel_pos_mis_mot_dat = Value(this, Panel_frm, 310, 704, 140);

  // Does not run yet; LoadPage enables it once the remembered values that a tick compares have
  // been set.
  Timer_chk = new TTimer(this, 100, false, Bind(this, &TVC2Frame_pid_pos::Timer_chkTimer));

  ComboBox_type_feedback_pos->OnChange = Bind(this, &TVC2Frame_pid_pos::ComboBox_type_feedback_posChange);
  // Drawn by the page so that sensors the mode does not permit appear grey. They can still be
  // picked, and the change handler then refuses them.
  ComboBox_type_feedback_pos->Style = csOwnerDrawFixed;
  ComboBox_type_feedback_pos->OnDrawItem = [this](TWinControl*, int index, const TRect& rect, TOwnerDrawState st) {
    TCanvas* cv = ComboBox_type_feedback_pos->GetCanvas();
    // Windows may ask for item -1 when nothing is selected, and the canvas may be missing; neither
    // leaves anything to draw.
    if (!cv || index < 0 || index >= ComboBox_type_feedback_pos->Items->Count) return;
    const bool selected = st.Contains(odSelected);
    cv->Brush->Color = selected ? clHighlight : clWindow;
    cv->FillRect(rect);
    cv->Font->Color = SensorItemColour(index, selected);
    cv->TextOut(rect.Left + 2, rect.Top + 1, ComboBox_type_feedback_pos->Items->Strings[index]);
  };
  ComboBox_encder_freq_mode->OnChange = Bind(this, &TVC2Frame_pid_pos::ComboBox_enc_retroaz_freq_modeChange);
  ComboBox_mode_end_quota->OnChange = Bind(this, &TVC2Frame_pid_pos::ComboBox_mode_end_quotaChange);
  ComboBox_enc_type_input->OnChange = Bind(this, &TVC2Frame_pid_pos::ComboBox_enc_type_inputChange);
  ComboBox_resolver_cp->OnChange = Bind(this, &TVC2Frame_pid_pos::ComboBox_resolver_cpChange);
  ComboBox_resolv_pos_resolution->OnChange = Bind(this, &TVC2Frame_pid_pos::ComboBox_resolv_pos_resolutionChange);
  CheckBox_EncEsterReverse->OnClick = Bind(this, &TVC2Frame_pid_pos::CheckBox_EncEsterReverseClick);
  ComboBox_SensorBissType->OnChange = Bind(this, &TVC2Frame_pid_pos::ComboBox_SensorBissTypeChange);
  ComboBox_SensorRotLin->OnChange = Bind(this, &TVC2Frame_pid_pos::ComboBox_SensorRotLinChange);
  ComboBox_SensorChkAutMan->OnChange = Bind(this, &TVC2Frame_pid_pos::ComboBox_SensorChkAutManChange);
  ComboBox_PosExternAnalogType->OnChange = Bind(this, &TVC2Frame_pid_pos::ComboBox_PosExternAnalogTypeChange);
  // The analog and the serial sheet each have their own button, but both act on the one
  // application offset, so they share a handler.
  for (TBitBtn* b : {BitBtn_offset_home, BitBtn_pos_home_set})
    b->OnClick = Bind(this, &TVC2Frame_pid_pos::BitBtn_offset_homeClick);
  for (TBitBtn* b : {BitBtn_reset_offset, BitBtn_pos_home_reset})
    b->OnClick = Bind(this, &TVC2Frame_pid_pos::BitBtn_reset_offsetClick);
  for (TBitBtn* b : {BitBtn_tar_pos_est_analog, BitBtn_tar_pos_est_linear})
    b->OnClick = Bind(this, &TVC2Frame_pid_pos::BitBtn_tar_pos_est_analogClick);
  BitBtn_resolver_setting->OnClick = Bind(this, &TVC2Frame_pid_pos::BitBtn_resolver_settingClick);
  BitBtn_reset_resolver->OnClick = Bind(this, &TVC2Frame_pid_pos::BitBtn_reset_resolverClick);
  // A sheet that becomes visible shows its editors afresh.
  TabSheet_pos_ext_encoder->OnShow = [this](TObject*) { ShowEditor(kPulses); };
  TabSheet_pos_ext_analog_input->OnShow = [this](TObject*) {
    for (Ed e : {kInit, kFinal, kRange}) ShowEditor(e);
  };
  TabSheet_pos_ext_encod_ser_sin_cos->OnShow = [this](TObject*) {
    for (Ed e : {kSinCos, kSingle, kMulti, kIncr, kAlign}) ShowEditor(e);
  };
  TabSheet_Impostazioni->OnShow = [this](TObject*) {
    for (Ed e : {kNum1, kDen1}) ShowEditor(e);
  };
  TabSheet_Rapporto_riduz->OnShow = [this](TObject*) {
    for (Ed e : {kNum1, kDen1, kNum2, kDen2}) ShowEditor(e);
  };

  // Only the page of view 0, which belongs to the connected drive, offers itself to the main
  // refresh. Pages of other views must leave these entries alone.
  if (view == 0) {
    g_Vc2PageRefresh.PidPosPageLoad = &HookPageLoad;
    g_Vc2PageRefresh.PidPosSensorValue = &TVC2Frame_pid_pos::SensorPosition;
  }
}

// The entries are withdrawn only while they still point to this page's function, so a registration
// made by other code in the meantime is kept.
TVC2Frame_pid_pos::~TVC2Frame_pid_pos() {
  if (ViewIndex == 0 && g_Vc2PageRefresh.PidPosPageLoad == &HookPageLoad) {
    g_Vc2PageRefresh.PidPosPageLoad = nullptr;
    g_Vc2PageRefresh.PidPosSensorValue = nullptr;
  }
}

// The order of these calls must be that of the Ed values: ShowEditor and SyncEditor find an editor
// by its place in Editors(), Memo by its place in editors_. A call moved or inserted without its
// Ed value would make them address different fields.
void TVC2Frame_pid_pos::CreateEditors() {
  editors_[kKp] = AddEditor<uint16_t>(FlowPanel_PID_kp_pos, F_::kPositionKp, 70);
  editors_[kPulses] = AddEditor<uint32_t>(FlowPanel_encoder_imp_extern, F_::kPulsesRevolution_1512, 90);
  editors_[kSinCos] = AddEditor<uint16_t>(FlowPanel_enc_imp_sin_cos_est, F_::kEncoderImpulsesSinCos_3100, 70);
  editors_[kSingle] = AddEditor<uint16_t>(FlowPanel_encoder_bit_single_turn, F_::kBitSingleTurn_3096, 40);
  editors_[kMulti] = AddEditor<uint16_t>(FlowPanel_encoder_bit_multi_turn, F_::kBitMultiTurn_3098, 40);
  editors_[kNum1] = AddEditor<uint32_t>(FlowPanel_pos_factor_ext_num1, F_::kGearRatioNum1, 120);
  editors_[kDen1] = AddEditor<uint32_t>(FlowPanel_pos_factor_ext_den1, F_::kGearRatioDen1, 120);
  editors_[kNum2] = AddEditor<uint32_t>(FlowPanel_pos_factor_ext_num2, F_::kGearRatioNum2, 120);
  editors_[kDen2] = AddEditor<uint32_t>(FlowPanel_pos_factor_ext_den2, F_::kGearRatioDen2, 120);
  editors_[kInit] = AddEditor<int16_t>(FlowPanel_pos_estern_analog_iniziale, F_::kInitialExternalSensorValue, 70);
  editors_[kFinal] = AddEditor<int16_t>(FlowPanel_pos_estern_analog_finale, F_::kFinalExternalSensorValue, 70);
  editors_[kRange] = AddEditor<int32_t>(FlowPanel_pos_estern_analog_escursione, F_::kRange, 120);
  editors_[kIncr] = AddEditor<uint32_t>(FlowPanel_LinearIncremetLen, F_::kIncrementLength, 120);
  editors_[kAlign] = AddEditor<uint16_t>(FlowPanel_BissAlign, F_::kAlign_1608, 40);
}

// The cast is unchecked. T has to be the type given to AddEditor for the same editor, for example
// uint16_t for kSinCos.
template <class T>
MemoUpDwx<T>* TVC2Frame_pid_pos::Memo(Ed e) const {
  return static_cast<MemoUpDwx<T>*>(editors_[e]);
}

// The editors by their table index in Editors() (creation order).
void TVC2Frame_pid_pos::ShowEditor(Ed e) {
  // The size test covers a sheet that is shown before the editors exist.
  if (static_cast<size_t>(e) < Editors().size()) Editors()[e]->ShowValue();
}

// Gives the editor the drive's value from the read-back copy. With no copy for the field, the
// editor keeps what it has.
void TVC2Frame_pid_pos::SyncEditor(Ed e) {
  if (static_cast<size_t>(e) >= Editors().size()) return;
  PageEditor& ed = *Editors()[e];
  if (const void* rb = ReadBack(ed.FieldAddress())) ed.SyncValue(rb);
}

// Only these four editors can be locked here, and all four hold uint16_t, which is why one cast
// serves them. A call for another editor does nothing.
void TVC2Frame_pid_pos::LockEditor(Ed e, bool lock) {
  switch (e) {
    case kSinCos:
    case kSingle:
    case kMulti:
    case kAlign:
      if (lock)
        Memo<uint16_t>(e)->Lock();
      else
        Memo<uint16_t>(e)->Unlock();
      break;
    default:
      break;
  }
}

uint16_t TVC2Frame_pid_pos::SensorType() const { return ImageU16(F_::kExternalPosSensor.offset); }
// The high byte of SettingFlags2, stored low byte first, so bit n here is bit n + 8 of the word:
// bit 3 is the manual setting in bit 11, bit 5 the linear sensor in bit 13.
uint8_t TVC2Frame_pid_pos::ModeByte() const { return Image()[F_::kSettingFlags2.offset + 1]; }

// Modes other than 2, 3, 4 and 6 are treated as 3, so the items can be coloured and checked in any
// mode. FeedbackLayout, in contrast, receives the mode as it is.
uint8_t TVC2Frame_pid_pos::ItemKind() const {
  const uint8_t k = Vc2ActiveModeKind(ViewIndex);
  return (k == 2 || k == 3 || k == 4 || k == 6) ? k : 3;
}

// Motor feedback is permitted in every mode. For the other items the rule looks at mode, item and
// the motor's feedback type together.
bool TVC2Frame_pid_pos::IndexAllowed(int index) const {
  if (index == 0) return true;
  return Vc2PosFeedbackChoiceAllowed(ItemKind(), static_cast<uint16_t>(index), ImageU16(F_::kFeedbackType.offset));
}

// The order decides: a disabled combo is grey throughout, and the selected line is white even for
// a forbidden item, since it stands on the highlight colour.
TColor TVC2Frame_pid_pos::SensorItemColour(int index, bool selected) const {
  if (!ComboBox_type_feedback_pos->Enabled) return clGray;
  if (selected) return clWhite;
  return IndexAllowed(index) ? clBlack : clGray;
}

// Empty when nothing is selected, as happens for a sensor code that the model's list does not
// contain.
std::wstring TVC2Frame_pid_pos::SelectedItemText() const {
  const int i = ComboBox_type_feedback_pos->ItemIndex;
  if (i < 0 || i >= ComboBox_type_feedback_pos->Items->Count) return L"";
  return ComboBox_type_feedback_pos->Items->Strings[i];
}

// Several rows edit bits of the same word, so a change made in one row must show in the hex panels
// of the others. Call it after the image has been written.
void TVC2Frame_pid_pos::ShowFlags() {
  const UnicodeString f1466 = PageHexWord(ImageU16(F_::kSettingFlags2.offset));
  Panel_flgx_mode_end_quota->Caption = f1466;
  Panel_par_cm_vel_flg_dat_freq_modo->Caption = f1466;
  Panel_par_mot_flg_enc_type_input->Caption = PageHexWord(ImageU16(F_::kMotorFlag1.offset));
  Panel_par_mot_flg_resolv_pos_resolution->Caption = PageHexWord(ImageU16(F_::kMotorFlag1.offset));
  Panel_par_mot_flg_dat_EncEsterReverse->Caption = PageHexWord(ImageU16(F_::kMotorFlag2.offset));
  Panel_flg_PosExternAnalogType->Caption = PageHexWord(ImageU16(F_::kPositionFlag2.offset));
}

// Joins the halves as unsigned values and makes the result signed at the end, so the low half is
// not sign-extended into the high one. A high half of 0xFFFFFFFF and a low half of 0xFFFFFFFE give
// -2.
int64_t TVC2Frame_pid_pos::ApplicationOffset() const {
  uint32_t lo, hi;
  std::memcpy(&lo, Image() + F_::kApplicationOffset_848.offset, 4);
  std::memcpy(&hi, Image() + F_::kApplicationOffset_852.offset, 4);
  return static_cast<int64_t>((static_cast<uint64_t>(hi) << 32) | lo);
}

// The inverse of ApplicationOffset. It changes only the image; ShowOffset and SendOffset have to
// follow for the display and the drive.
void TVC2Frame_pid_pos::SetOffset(int64_t value) {
  const uint64_t v = static_cast<uint64_t>(value);
  const uint32_t lo = static_cast<uint32_t>(v), hi = static_cast<uint32_t>(v >> 32);
  std::memcpy(Image() + F_::kApplicationOffset_848.offset, &lo, 4);
  std::memcpy(Image() + F_::kApplicationOffset_852.offset, &hi, 4);
}

void TVC2Frame_pid_pos::SendOffset() {
  // Two 32-bit writes: the low half, then the high half.
  SendIfLive(F_::kApplicationOffset_848.offset);
  SendIfLive(F_::kApplicationOffset_852.offset);
}

// The value comes in two live records, the low half at 2308 and the high half at 2316. Only the
// shared live area is read, so a call through g_Vc2PageRefresh needs nothing from the page.
int64_t TVC2Frame_pid_pos::SensorPosition() {
  const uint64_t lo = LiveU32(F_::kSensorPosition_Live2308), hi = LiveU32(F_::kSensorPosition_Live2316);
  return static_cast<int64_t>((hi << 32) | lo);
}

void TVC2Frame_pid_pos::ShowOffset() {
  const UnicodeString t = Decimal64(ApplicationOffset());
  Panel_OffsetMtx64Ester_Analog_dat->Caption = t;
  Panel_OffsetMtx64Ester_dat->Caption = t;
}

void TVC2Frame_pid_pos::ShowSensorPosition() {
  const UnicodeString t = Decimal64(SensorPosition());
  Panel_SensorMtx64Ester_Analog_dat->Caption = t;
  Panel_SensorMtx64Ester_Ser_dat->Caption = t;
}

// Remembers the mode and the pulses it used, because Timer_chkTimer compares them with the image
// to know when to call this again.
void TVC2Frame_pid_pos::ShowResolution() {
  const uint16_t mode = ImageU16(F_::kSettingFlags2.offset) & 3u;
  uint32_t pulses;
  std::memcpy(&pulses, Image() + F_::kPulsesRevolution_1512.offset, 4);
  lastFreqMode_ = mode;
  lastPulses_ = pulses;
  // Channels A and B count every edge: four counts per pulse.
  const uint64_t counts = mode == 0 ? static_cast<uint64_t>(pulses) * 4u : pulses;
  Panel_encoder_risoluzione_giro_dat->Caption = Decimal64(static_cast<int64_t>(counts));
}

void TVC2Frame_pid_pos::ShowSerialFrequency() {
  Panel_ssi_encod_serial_freq_dat->Caption =
      Vc2MotFbSerialFrequencyText(LiveU32(F_::kSerialFrequencyEncoder), memo::DecimalSeparator());
}

// Views other than 0 count as offline, because the live words belong to the connected drive and
// not to the image on show.
void TVC2Frame_pid_pos::ShowSensorStatus() {
  const Vc2PidPosStatusTexts r =
      Vc2PidPosSensorStatus(ViewIndex != 0, LiveU16(F_::kExternalSensorStatus), LiveU32(F_::kHiperfaceAlarmsBits),
                            SensorType(), UiLang());
  if (!r.Changed) return;
  auto set = [](TPanel* p, const Vc2PidPosStatusCell& c) {
    p->Caption = c.Text.c_str();
    p->Font->Color = static_cast<TColor>(c.Colour);
  };
  set(Panel_stato_crc_dat, r.Checksum);
  set(Panel_stato_faultB0_dat, r.B0);
  set(Panel_stato_faultB1_dat, r.B1);
}

// The BiSS name depends on bissMaker_, which LoadPage clears and PageRefresh fills from the drive.
// Endat and Hiperface sensors show just the name of their family, other codes dashes.
void TVC2Frame_pid_pos::ShowSensorName() {
  if (ViewIndex != 0) {
    Panel_BissSensorName_str->Caption = kPageNoValue;
    return;
  }
  const uint16_t t = SensorType();
  const unsigned l = UiLang();
  std::wstring name = L"-----";
  if (BissFamily(t))
    name = Vc2PidPosBissMakerText(bissMaker_);
  else if (EndatFamily(t))
    name = l == 2 ? L"Codeur Endat" : L"Encoder Endat";
  else if (t == 15)
    name = l == 2 ? L"Codeur Hiperface" : L"Encoder Hiperface";
  Panel_BissSensorName_str->Caption = name.c_str();
}

// Arranges the page for the sensor code and mode byte in the image and returns whether the mode
// permits that sensor. In the serial branches the rows inside Panel_enc_Ser come first and the
// rows below it afterwards, as these start at its lower edge. The result is kept in allowed_,
// which DrawDiagram uses, so after a change this has to run before the drawing.
bool TVC2Frame_pid_pos::FeedbackLayout(uint8_t modeKind) {
  const uint16_t t = SensorType();
  const uint8_t m = ModeByte();
  const bool linear = PageBit(m, 5);
  bool allowed = false;
  TGroupBox* fb = GroupBox_feedback_position_loop;
  // Motor feedback has no sensor settings, so the group ends below the diagram. allowed stays
  // false here because no external sensor is checked.
  if (t == 0) {
    PageControl_sensor_estern->Visible = false;
    fb->SetHeight(Bottom(Panel_Image_block_control) + 6);
  } else {
    PageControl_sensor_estern->Visible = true;
    // Codes 1 and 2 share the encoder sheet, but the input type can be set only for the feedback
    // encoder, code 2.
    Panel_enc_type_input->Visible = t == 2;
    ComboBox_SensorRotLin->ItemIndex = linear ? 1 : 0;
    // The common end of most serial layouts. The caller must have placed Panel_encoder_bitx
    // already, because its lower edge sets the height of Panel_enc_Ser. The status block is shown
    // or hidden before the stacking, which gives hidden rows no room.
    auto serialCommon = [this](bool statusShown) {
      Panel_enc_Ser->SetHeight(Bottom(Panel_encoder_bitx));
      Panel_stato_sensor->Visible = statusShown;
      GroupBox_offset_app_enc_ser->Visible = true;
      StackBelow(Panel_enc_Ser, {Panel_LinearIncremetLen_RotLin, Panel_encod_serial_freq_RotLin,
                                 GroupBox_offset_app_enc_ser, Panel_stato_sensor});
      PageControl_pos_ext_sensor->ActivePage = TabSheet_pos_ext_encod_ser_sin_cos;
    };
    // The same three lines serve two meanings: checksum and alarms 1 and 2 for Hiperface, CRC and
    // fault bits B0 and B1 for the others. The captions must match the cells that
    // Vc2PidPosSensorStatus fills.
    auto statusCaptions = [this](bool hiperface) {
      const unsigned l = UiLang();
      if (hiperface) {
        Panel_stato_crc_str->Caption = L"Checks.";
        Panel_stato_faultB0_str->Caption = UnicodeString(kAlarmShort.Text[l]) + L"1";
        Panel_stato_faultB1_str->Caption = UnicodeString(kAlarmShort.Text[l]) + L"2";
      } else {
        Panel_stato_crc_str->Caption = L"Crc";
        Panel_stato_faultB0_str->Caption = UnicodeString(kFault.Text[l]) + L"B0";
        Panel_stato_faultB1_str->Caption = UnicodeString(kFault.Text[l]) + L"B1";
      }
    };
    // Of the layouts below, those for the BiSS codes 5, 9 and 12 depend on this bit.
    const bool manual = PageBit(m, 3);
    if (t == 1 || t == 2) {
      PageControl_pos_ext_sensor->ActivePage = TabSheet_pos_ext_encoder;
    } else if (t == 3) {
      PageControl_pos_ext_sensor->ActivePage = TabSheet_pos_ext_analog_input;
      ComboBox_PosExternAnalogType->ItemIndex = (ImageU16(F_::kPositionFlag2.offset) >> 6) & 3;
    } else if (t == 4 || t == 7 || t == 8 || t == 11) {
      // For SSI and the BiSS variants the user enters the bit counts, so both editors are opened;
      // they may still be locked from a sensor chosen before. Of these codes only 7 and 11 show
      // the status block.
      statusCaptions(false);
      Panel_BissAutMan->Visible = false;
      FlowPanel_BissAlign->Visible = false;
      LockEditor(kSingle, false);
      LockEditor(kMulti, false);
      FlowPanel_enc_imp_sin_cos_est->Visible = false;
      Panel_encoder_bitx->SetTop(0);
      Panel_BissProtoLinRot->Visible = false;
      Panel_BissSensorName->Visible = false;
      serialCommon(t == 7 || t == 11);
    } else if (t == 5 || t == 6 || t == 9 || t == 10) {
      statusCaptions(false);
      FlowPanel_enc_imp_sin_cos_est->Visible = false;
      if (t == 5 || t == 9) {
        // The automatic/manual row goes on top and pushes the bit counts down by its height. In
        // automatic mode the editors are locked and the sensor's name is shown; in manual mode
        // they are open and the protocol can be chosen instead.
        Panel_BissAutMan->Visible = true;
        Panel_BissAutMan->SetTop(0);
        Panel_encoder_bitx->SetTop(Bottom(Panel_BissAutMan));
        FlowPanel_BissAlign->Visible = true;
        for (Ed e : {kSingle, kMulti, kAlign}) LockEditor(e, !manual);
        Panel_BissProtoLinRot->Visible = manual;
        Panel_BissSensorName->Visible = !manual;
        Panel_BissProtoLinRot->SetTop(Bottom(Panel_encoder_bitx));
        Panel_BissSensorName->SetTop(Bottom(Panel_encoder_bitx));
      } else {
        // Endat has no manual mode on this page: the row is gone, the bit counts move to the top
        // and stay locked whatever the manual bit says.
        Panel_BissAutMan->Visible = false;
        Panel_encoder_bitx->SetTop(0);
        FlowPanel_BissAlign->Visible = false;
        LockEditor(kSingle, true);
        LockEditor(kMulti, true);
        Panel_BissProtoLinRot->Visible = false;
        Panel_BissSensorName->Visible = true;
        Panel_BissSensorName->SetTop(Bottom(Panel_encoder_bitx));
      }
      serialCommon(true);
    } else if (t == 12 || t == 13 || t == 15) {
      statusCaptions(t == 15);
      FlowPanel_enc_imp_sin_cos_est->Visible = true;
      if (t == 12) {
        // As for codes 5 and 9, with the sin/cos pulses as an extra row between the mode and the
        // bit counts. That editor follows the same lock.
        Panel_BissAutMan->Visible = true;
        Panel_BissAutMan->SetTop(0);
        FlowPanel_enc_imp_sin_cos_est->SetTop(Bottom(Panel_BissAutMan));
        FlowPanel_BissAlign->Visible = true;
        for (Ed e : {kSinCos, kSingle, kMulti, kAlign}) LockEditor(e, !manual);
        Panel_BissProtoLinRot->Visible = manual;
        Panel_BissSensorName->Visible = !manual;
      } else {
        // Codes 13 and 15 ignore the manual bit and keep all four editors locked.
        Panel_BissAutMan->Visible = false;
        FlowPanel_enc_imp_sin_cos_est->SetTop(0);
        FlowPanel_BissAlign->Visible = false;
        for (Ed e : {kSinCos, kSingle, kMulti, kAlign}) LockEditor(e, true);
        Panel_BissProtoLinRot->Visible = false;
        Panel_BissSensorName->Visible = true;
      }
      // Placed after the two branches, because it hangs under the pulse row whose top they have
      // just set; the rows that follow hang under it in turn.
      Panel_encoder_bitx->SetTop(Bottom(FlowPanel_enc_imp_sin_cos_est));
      Panel_BissProtoLinRot->SetTop(Bottom(Panel_encoder_bitx));
      Panel_BissSensorName->SetTop(Bottom(Panel_encoder_bitx));
      serialCommon(true);
    } else if (t == 14 || t == 16) {
      // Codes 14 and 16 have no automatic mode, so pulses and bit counts are opened for the user
      // and the status block is hidden. Only code 14 has the application offset.
      Panel_BissAutMan->Visible = false;
      Panel_BissProtoLinRot->Visible = false;
      Panel_BissSensorName->Visible = false;
      ComboBox_SensorRotLin->Enabled = true;
      for (Ed e : {kSinCos, kSingle, kMulti}) LockEditor(e, false);
      FlowPanel_enc_imp_sin_cos_est->Visible = true;
      FlowPanel_enc_imp_sin_cos_est->SetTop(0);
      Panel_encoder_bitx->SetTop(Bottom(FlowPanel_enc_imp_sin_cos_est));
      Panel_stato_sensor->Visible = false;
      if (t == 14) {
        FlowPanel_BissAlign->Visible = true;
        GroupBox_offset_app_enc_ser->Visible = true;
        Panel_enc_Ser->SetHeight(Bottom(Panel_encoder_bitx));
        StackBelow(Panel_enc_Ser, {Panel_LinearIncremetLen_RotLin, Panel_encod_serial_freq_RotLin,
                                   GroupBox_offset_app_enc_ser});
      } else {
        GroupBox_offset_app_enc_ser->Visible = false;
        Panel_enc_Ser->SetHeight(2 * Panel_encoder_bitx->GetHeight());
        Panel_encod_serial_freq_RotLin->SetTop(Bottom(Panel_enc_Ser));
      }
      PageControl_pos_ext_sensor->ActivePage = TabSheet_pos_ext_encod_ser_sin_cos;
    } else if (t == 17) {
      // The sensor list ends at item 16, so code 17 cannot be chosen on this page; it can only be
      // found in the image.
      PageControl_pos_ext_sensor->ActivePage = TabSheet_pos_ext_resolv;
    }
    // The increment length applies to linear sensors. Its editor is shown afresh because the value
    // may have changed while the row was hidden.
    FlowPanel_LinearIncremetLen->Visible = linear;
    if (linear) ShowEditor(kIncr);
    // Modes 2, 4 and 6 hide the end-position choice and mode 3 shows it. In any other mode the row
    // stays as the last layout left it.
    if (modeKind == 2 || modeKind == 4 || modeKind == 6) Panel_mode_end_quota->Visible = false;
    if (modeKind == 3) Panel_mode_end_quota->Visible = true;
    fb->SetHeight(Bottom(PageControl_sensor_estern) + 6);
    allowed = Vc2PosFeedbackChoiceAllowed(modeKind, t, ImageU16(F_::kFeedbackType.offset));
  }
  // The multi-turn bits give way for a linear sensor. The calibration button needs such a sensor
  // and, as it works on the drive, view 0.
  FlowPanel_encoder_bit_multi_turn->Visible = !linear;
  BitBtn_tar_pos_est_linear->Visible = linear && ViewIndex == 0;
  ShowSingleTurnCaption();
  // The live positions hang under the group, and the heights of panel and frame follow from them.
  // These lines must therefore come after the last change to the height of fb.
  Panel_pos_mis_ext_str->SetTop(Bottom(fb) + 6);
  Panel_pos_mis_ext_dat->SetTop(Panel_pos_mis_ext_str->GetTop() + 2);
  Panel_pos_mis_mot_str->SetTop(Bottom(Panel_pos_mis_ext_str) + 2);
  Panel_pos_mis_mot_dat->SetTop(Panel_pos_mis_mot_str->GetTop() + 2);
  Panel_frm->SetHeight(Bottom(Panel_pos_mis_ext_str) + 10 + Panel_pos_mis_mot_str->GetHeight());
  SetHeight(Bottom(Panel_frm) + 1);
  allowed_ = allowed;
  return allowed;
}

// For a rotary sensor the editor's own caption is put back. Without the editor there is no caption
// to restore, and the call does nothing.
void TVC2Frame_pid_pos::ShowSingleTurnCaption() {
  // A linear sensor has no turns: the single-turn bits are its resolution.
  if (PageBit(ModeByte(), 5))
    ShowParamCaption(Field<uint16_t>(F_::kBitSingleTurn_3096), FlowPanel_encoder_bit_single_turn,
                     Tx(kResolutionBit), nullptr, ViewIndex);
  else if (static_cast<size_t>(kSingle) < Editors().size())
    Editors()[kSingle]->ShowCaption(ViewIndex);
}

// Sets two captions that TextsPage has set as well. Both stand on editor panels, and the repeat
// makes sure the page's wording is the last one written.
void TVC2Frame_pid_pos::AfterTexts() {
  FlowPanel_BissAlign->Caption = Tx(kAlignText);
  ShowSingleTurnCaption();
}

// Uses allowed_ and modeKind_ as FeedbackLayout left them, and the text of the selected item, so
// the combo must be filled and the layout done before.
void TVC2Frame_pid_pos::DrawDiagram() {
  const std::wstring item = SelectedItemText();
  DrawPositionFeedbackDiagram(Image_block_control, ViewIndex, allowed_, item.c_str(), modeKind_, false);
}

// Builds the lists for the drive model and the page language. The index of an item is its stored
// code, or for the resolver poles the code minus one.
void TVC2Frame_pid_pos::FillCombos() {
  const unsigned model = Vc2DriveModel();
  ComboBox_type_feedback_pos->Items->Clear();
  for (unsigned i = 0; i < Vc2PidPosSensorItemCount(model); ++i)
    ComboBox_type_feedback_pos->Items->Add(Vc2PidPosSensorItem(model, i, UiLang()).c_str());
  Fill(ComboBox_mode_end_quota, kEndItems, 2, 0);
  Fill(ComboBox_encder_freq_mode, kFreqItems, 3, 0);
  Fill(ComboBox_enc_type_input, kEncInputItems, 2, 0);
  ComboBox_resolver_cp->Items->Clear();
  // Poles are listed as 2, 4 and so on up to 16, eight items for the stored values 1 to 8.
  for (int p = 2; p <= 16; p += 2) ComboBox_resolver_cp->Items->Add(Decimal64(p).c_str());
  ComboBox_resolv_pos_resolution->Items->Clear();
  for (const wchar_t* r : {L"10 Bit", L"12 Bit", L"14 Bit", L"16 Bit"}) ComboBox_resolv_pos_resolution->Items->Add(r);
  Fill(ComboBox_SensorChkAutMan, kAutManItems, 2, 0);
  ComboBox_SensorBissType->Items->Clear();
  ComboBox_SensorBissType->Items->Add(L"BiSS-C");
  ComboBox_SensorBissType->Items->Add(L"BiSS-B");
  Fill(ComboBox_SensorRotLin, kRotLinItems, 2, 0);
  Fill(ComboBox_PosExternAnalogType, kAnalogItems, 3, 0);
  // From model 2 on the analog input can be chosen; for the smaller models the sensor text already
  // names input 2.
  Panel_PosExternAnalogType->Visible = model >= 2;
  // Filling has put the combos on item 0 or on none, so the selections are taken from the image
  // again.
  SetComboIndexes();
}

// A value without an item selects nothing rather than a wrong entry: frequency mode 3, a pole
// value of 0 or 9, or a sensor code past the end of the model's list all give -1.
void TVC2Frame_pid_pos::SetComboIndexes() {
  const uint16_t t = SensorType();
  ComboBox_type_feedback_pos->ItemIndex = t < ComboBox_type_feedback_pos->Items->Count ? t : -1;
  const uint16_t f1466 = ImageU16(F_::kSettingFlags2.offset);
  const uint16_t f216 = ImageU16(F_::kMotorFlag1.offset);
  const int freq = f1466 & 3;
  ComboBox_encder_freq_mode->ItemIndex = freq < 3 ? freq : -1;
  ComboBox_mode_end_quota->ItemIndex = PageBit(f1466, 2);
  const uint16_t poles = ImageU16(F_::kResolverPoles.offset);
  ComboBox_resolver_cp->ItemIndex = poles >= 1 && poles <= 8 ? poles - 1 : -1;
  ComboBox_resolv_pos_resolution->ItemIndex = (f216 >> 6) & 3;
  ComboBox_enc_type_input->ItemIndex = PageBit(f216, 3);
  ComboBox_SensorChkAutMan->ItemIndex = PageBit(f1466, 11);
  ComboBox_SensorBissType->ItemIndex = PageBit(f1466, 12);
  ComboBox_SensorRotLin->ItemIndex = PageBit(f1466, 13);
  const int analog = (ImageU16(F_::kPositionFlag2.offset) >> 6) & 3;
  ComboBox_PosExternAnalogType->ItemIndex = analog < 3 ? analog : -1;
}

void TVC2Frame_pid_pos::TextsPage() {
  GroupBox_PID_position->Caption = Tx(kTitle);
  GroupBox_feedback_position_loop->Caption = Tx(kFeedbackLoop);
  TabSheet_Impostazioni->Caption = Tx(kSetting);
  TabSheet_Rapporto_riduz->Caption = Tx(kRatio);
  GroupBox_rapporto_riduzione1->Caption = Tx(kRatio1);
  GroupBox_rapporto_riduzione2->Caption = Tx(kRatio2);
  GroupBox_offset_app_analog->Caption = Tx(kAppOffset);
  GroupBox_offset_app_enc_ser->Caption = Tx(kAppOffset);
  for (TBitBtn* b : {BitBtn_offset_home, BitBtn_pos_home_set}) b->Caption = L"Home";
  for (TBitBtn* b : {BitBtn_reset_offset, BitBtn_pos_home_reset}) b->Caption = L"Reset";
  FlowPanel_BissAlign->Caption = Tx(kAlignText);
  Panel_SensorChkAutMan->Caption = Tx(kSetting);
  Panel_SensorBissType->Caption = Tx(kBissProtocol);
  Panel_BissSensorName->Caption = Tx(kData);
  BitBtn_reset_resolver->Caption = Tx(kResetResolver);
  BitBtn_reset_resolver->Hint = Tx(kResetResolver);
  BitBtn_resolver_setting->Hint = Tx(kResolverSettings);
  BitBtn_tar_pos_est_analog->Hint = Tx(kLinearCalibration);
  BitBtn_tar_pos_est_linear->Hint = Tx(kLinearCalibration);
  Panel_encoder_risoluzione_giro_dat->Hint = Tx(kResolution);
  const uint8_t v = ViewIndex;
  // The label is that of the record with the low half, which stands for the whole 64-bit value.
  // The sensor position below is handled alike.
  ShowParamLabel(Field<uint32_t>(F_::kApplicationOffset_848), Panel_OffsetMtx64Ester_Analog_str, v);
  ShowParamLabel(Field<uint32_t>(F_::kApplicationOffset_848), Panel_OffsetMtx64Ester_str, v);
  ShowParamLabel(LiveAt(F_::kSensorPosition_Live2308), Panel_SensorMtx64Ester_Analog_str, v);
  ShowParamLabel(LiveAt(F_::kSensorPosition_Live2308), Panel_SensorMtx64Ester_Ser_str, v);
  ShowParamLabel(LiveAt(F_::kPosMeasuredMotor), Panel_pos_mis_mot_str, v);
  ShowParamLabel(LiveAt(F_::kPosMeasuredExternal), Panel_pos_mis_ext_str, v);
  ShowParamLabel(LiveAt(F_::kExternalSensorStatus), Panel_resolv_stato_str, v);
  // Must come before the layout and the drawing, because the diagram is given the text of the
  // selected item in the new language.
  FillCombos();
  ShowParamCaption(Field<uint16_t>(F_::kExternalPosSensor), Panel_type_feedback_pos, Tx(kPosFeedback), nullptr, v);
  ShowParamCaption(Field<uint16_t>(F_::kSettingFlags2), Panel_mode_end_quota, Tx(kModeEnd), nullptr, v);
  ShowParamCaption(Field<uint16_t>(F_::kSettingFlags2), Panel_enc_rif_freq_mode, Tx(kFreqMode), nullptr, v);
  ShowParamCaption(Field<uint16_t>(F_::kMotorFlag1), Panel_enc_type_input, Tx(kEncInput), nullptr, v);
  ShowParamCaption(Field<uint16_t>(F_::kResolverPoles), Panel_resolver_cp, Tx(kResPoles), nullptr, v);
  ShowParamCaption(Field<uint16_t>(F_::kMotorFlag1), Panel_resolv_pos_resolution, Tx(kResPrecision), nullptr, v);
  ShowParamCaption(Field<uint16_t>(F_::kPositionFlag2), Panel_PosExternAnalogType, Tx(kAnalogInput), nullptr, v);
  ShowParamCaption(LiveAt(F_::kSerialFrequencyEncoder), Panel_ssi_encod_serial_freq_str, Tx(kSerialFreq), nullptr,
                   v);
  ShowParamCaption(Field<uint16_t>(F_::kMotorFlag2), CheckBox_EncEsterReverse, Tx(kReverse), nullptr, v);
  modeKind_ = Vc2ActiveModeKind(ViewIndex);
  // Needed after a change of language too, since the captions of the status lines are written in
  // there.
  FeedbackLayout(modeKind_);
  DrawDiagram();
}

// Fills the page from the view's image. For view 0 it also makes the remembered and received
// values equal to the present ones, so that PageRefresh and the timer react to later changes only.
void TVC2Frame_pid_pos::LoadPage() {
  ShowOnOffState(CheckBox_EncEsterReverse, Panel_EncEsterReverse_on_off,
                 PageBit(ImageU16(F_::kMotorFlag2.offset), 12));
  // Only for a page whose texts have not been set yet; TextsPage fills the lists itself.
  if (ComboBox_type_feedback_pos->Items->Count == 0) FillCombos();
  SetComboIndexes();
  ShowFlags();
  ShowResolution();
  modeKind_ = Vc2ActiveModeKind(ViewIndex);
  // Before the drawing, because it sets the permission that the diagram shows.
  FeedbackLayout(modeKind_);
  DrawDiagram();
  ShowOffset();
  ShowSensorStatus();
  // An image other than 0 has no live values, so their panels show the placeholder, and the
  // calibration buttons, which work on the drive, are hidden.
  if (ViewIndex != 0) {
    BitBtn_tar_pos_est_analog->Visible = false;
    BitBtn_tar_pos_est_linear->Visible = false;
    for (TPanel* p : {Panel_pos_mis_mot_dat, Panel_pos_mis_ext_dat, Panel_SensorMtx64Ester_Analog_dat,
                      Panel_SensorMtx64Ester_Ser_dat, Panel_resolv_stato_dat, Panel_ssi_encod_serial_freq_dat,
                      Panel_BissSensorName_str})
      p->Caption = kPageNoValue;
    Panel_resolv_stato_dat->Font->Color = clBlack;
  } else {
    {
      // Held while the received copies are made equal to the live values. takeLive in PageRefresh
      // then finds a difference only when a new reply has come in.
      std::lock_guard<std::mutex> lk(_VC2.ImageLock);
      for (const DictLiveField* f : {&F_::kPosMeasuredMotor, &F_::kPosMeasuredExternal, &F_::kSerialFrequencyEncoder,
                                     &F_::kExternalSensorStatus})
        CopyToReadBack(Received(*f), LiveAt(*f), f->size);
      // The read-back copy starts from what image 0 holds: only a later
      // reply counts as a change.
      for (const DictImageField* f : {&F_::kBitSingleTurn_3096, &F_::kBitMultiTurn_3098,
                                      &F_::kEncoderImpulsesSinCos_3100})
        CopyToReadBack(_VC2.DriveImage[4] + f->offset, _VC2.DriveImage[0] + f->offset, 2);
    }
    int32_t v;
    std::memcpy(&v, LiveAt(F_::kPosMeasuredMotor), 4);
    Panel_pos_mis_mot_dat->Caption = Decimal64(v);
    std::memcpy(&v, LiveAt(F_::kPosMeasuredExternal), 4);
    Panel_pos_mis_ext_dat->Caption = Decimal64(v);
    // The complement differs from the status whatever its value, so the first tick is sure to
    // write the state panel, even when the status is 0.
    lastStatus_ = static_cast<uint16_t>(~LiveU16(F_::kExternalSensorStatus));
    ShowSensorPosition();
    ShowSerialFrequency();
    // The starting point for takeWatched, which compares each later read-back with these three and
    // not with the image.
    rbSingle_ = ImageU16(F_::kBitSingleTurn_3096.offset);
    rbMulti_ = ImageU16(F_::kBitMultiTurn_3098.offset);
    rbSinCos_ = ImageU16(F_::kEncoderImpulsesSinCos_3100.offset);
    // Forgets the maker of a sensor seen earlier; PageRefresh sets it when the drive reports a
    // changed code.
    bissMaker_ = 0;
    ShowSensorName();
    drawnValid_ = false;  // the next check tick draws the diagram afresh
    BitBtn_tar_pos_est_analog->Visible = true;
    BitBtn_tar_pos_est_linear->Visible = PageBit(ModeByte(), 5);
  }
  // Runs in every view, because resolution and diagram follow the image. The tick returns before
  // its live part when the view is not 0.
  Timer_chk->Enabled = true;
}

// List E is resolved under the same condition under which PolledList returns it, so a list that is
// not resolved is not handed out while the control source stays the same.
void TVC2Frame_pid_pos::ResolveLists() {
  for (PageWatchList* l : {&g_listA, &g_listB, &g_listC, &g_listD}) l->Resolve();
  if (ViewControlSource() == kProfinet) g_listE.Resolve();
}

// Chooses what the next poll asks for. Under Profinet the telegram number takes turns with the
// page's list; otherwise the open tab decides first and the sensor code second. Code 5 gives list
// C on the settings tab and list D on the ratio tab.
PageWatchList* TVC2Frame_pid_pos::PolledList() {
  if (ViewControlSource() == kProfinet && pollTelegram_) {
    // Every second poll under Profinet; a refused one is not retried.
    pollTelegram_ = false;
    return &g_listE;
  }
  pollTelegram_ = true;
  if (PageControl_sensor_estern->ActivePageIndex == 1) return &g_listD;
  // Taken from image 0 in any view, since the poll concerns the connected drive. The two bytes are
  // joined low byte first.
  const uint16_t t = _VC2.DriveImage[0][F_::kExternalPosSensor.offset] |
                     static_cast<uint16_t>(_VC2.DriveImage[0][F_::kExternalPosSensor.offset + 1] << 8);
  if (t == 3) return &g_listB;
  if (t >= 4 && t <= 16) return &g_listC;
  return &g_listA;
}

void TVC2Frame_pid_pos::StatePage(uint16_t rights) {
  // The rights are taken from the shared word, so the argument has no influence on this page.
  const uint16_t r = _VxCm.EditRightsWord;
  (void)rights;
  ApplyEditRightsPair(Field<uint16_t>(F_::kExternalPosSensor), ComboBox_type_feedback_pos, Panel_type_feedback_pos, r);
  // These five rows edit bits of one word, so they share the address under which the rights are
  // looked up.
  for (auto [combo, panel] : {std::pair<TComboBox*, TControl*>{ComboBox_mode_end_quota, Panel_mode_end_quota},
                              {ComboBox_encder_freq_mode, Panel_enc_rif_freq_mode},
                              {ComboBox_SensorChkAutMan, Panel_SensorChkAutMan},
                              {ComboBox_SensorBissType, Panel_SensorBissType},
                              {ComboBox_SensorRotLin, Panel_SensorRotLin}})
    ApplyEditRightsPair(Field<uint16_t>(F_::kSettingFlags2), combo, panel, r);
  ApplyEditRightsPair(Field<uint16_t>(F_::kMotorFlag1), ComboBox_enc_type_input, Panel_enc_type_input, r);
  ApplyEditRightsPair(Field<uint16_t>(F_::kMotorFlag1), ComboBox_resolv_pos_resolution, Panel_resolv_pos_resolution,
                      r);
  ApplyEditRightsPair(Field<uint16_t>(F_::kResolverPoles), ComboBox_resolver_cp, Panel_resolver_cp, r);
  ApplyEditRightsPair(Field<uint16_t>(F_::kPositionFlag2), ComboBox_PosExternAnalogType, Panel_PosExternAnalogType, r);
  ApplyEditRightsEdit(Field<uint16_t>(F_::kMotorFlag2), CheckBox_EncEsterReverse, r);
  // The buttons are given the rights with bit 3 set in addition, the combos and the check box the
  // word as it is.
  const uint16_t r8 = static_cast<uint16_t>(r | 8);
  for (TBitBtn* b : {BitBtn_tar_pos_est_analog, BitBtn_tar_pos_est_linear})
    ApplyEditRightsEdit(Field<uint16_t>(F_::kInitialExternalSensorValue), b, r8);
  // Both tabs' Home and Reset buttons follow the rights alike.
  for (TBitBtn* b : {BitBtn_offset_home, BitBtn_reset_offset, BitBtn_pos_home_set, BitBtn_pos_home_reset})
    ApplyEditRightsEdit(Field<uint32_t>(F_::kApplicationOffset_196), b, r8);
}

// ---- handlers --------------------------------------------------------------------------------

void TVC2Frame_pid_pos::ComboBox_type_feedback_posChange(TObject*) {
  if (!Ready()) return;
  const int index = ComboBox_type_feedback_pos->ItemIndex;
  if (index < 0) return;
  // A forbidden item is refused before anything is written: the message appears and the combo
  // returns to the code still in the image, or to no selection if the list lacks that code.
  if (!IndexAllowed(index)) {
    Application->MessageBox(Tx(kNotPermitted), Tx(kAttention), MB_OK | MB_ICONWARNING);
    const uint16_t t = SensorType();
    ComboBox_type_feedback_pos->ItemIndex = t < ComboBox_type_feedback_pos->Items->Count ? t : -1;
    return;
  }
  // The image is written first, because FeedbackLayout reads the sensor code from it. The diagram
  // is not drawn here; the next tick finds that its inputs differ and draws it.
  SetImageU16(F_::kExternalPosSensor.offset, static_cast<uint16_t>(index));
  modeKind_ = Vc2ActiveModeKind(ViewIndex);
  FeedbackLayout(modeKind_);
  if (ViewIndex == 0) {
    vc2frame::MonitorUnitsChanged();
    SendIfLive(F_::kExternalPosSensor.offset);
  }
}

namespace {
// Writes `bits` of the word at `offset` of the frame's image.
void SetBits(TPageFrame* f, uint32_t offset, uint16_t mask, uint16_t value) {
  // Value bits outside the mask are dropped and the other bits of the word stay. Word 0x0805 with
  // mask 0x0003 and value 2 gives 0x0804 | 2 = 0x0806.
  f->SetImageU16(offset, static_cast<uint16_t>((f->ImageU16(offset) & ~mask) | (value & mask)));
}
}  // namespace

// The mode decides how many counts a pulse makes, so the main frame has to recompute its position
// display. The resolution panel is left to Timer_chkTimer, which notices that the mode is no
// longer lastFreqMode_.
void TVC2Frame_pid_pos::ComboBox_enc_retroaz_freq_modeChange(TObject*) {
  if (!Ready()) return;
  SetBits(this, F_::kSettingFlags2.offset, 0x0003, static_cast<uint16_t>(ComboBox_encder_freq_mode->ItemIndex));
  ShowFlags();
  RedrawPositionMonitor();
  SendIfLive(F_::kSettingFlags2.offset);
}

void TVC2Frame_pid_pos::ComboBox_mode_end_quotaChange(TObject*) {
  if (!Ready()) return;
  SetBits(this, F_::kSettingFlags2.offset, 0x0004, static_cast<uint16_t>((ComboBox_mode_end_quota->ItemIndex & 1) << 2));
  ShowFlags();
  SendIfLive(F_::kSettingFlags2.offset);
}

void TVC2Frame_pid_pos::ComboBox_enc_type_inputChange(TObject*) {
  if (!Ready()) return;
  SetBits(this, F_::kMotorFlag1.offset, 0x0008, static_cast<uint16_t>((ComboBox_enc_type_input->ItemIndex & 1) << 3));
  ShowFlags();
  SendIfLive(F_::kMotorFlag1.offset);
}

// Item 2, 14 Bit, becomes 2 << 6 = 0x0080 within the mask 0x00C0. The encoder input type in bit 3
// of the same word is not touched.
void TVC2Frame_pid_pos::ComboBox_resolv_pos_resolutionChange(TObject*) {
  if (!Ready()) return;
  SetBits(this, F_::kMotorFlag1.offset, 0x00C0,
          static_cast<uint16_t>((ComboBox_resolv_pos_resolution->ItemIndex & 3) << 6));
  ShowFlags();
  SendIfLive(F_::kMotorFlag1.offset);
}

void TVC2Frame_pid_pos::ComboBox_resolver_cpChange(TObject*) {
  if (!Ready() || ComboBox_resolver_cp->ItemIndex < 0) return;
  // The list shows poles and the image holds half that number: "8" is item 3 and is stored as 4.
  SetImageU16(F_::kResolverPoles.offset, static_cast<uint16_t>(ComboBox_resolver_cp->ItemIndex + 1));
  SendIfLive(F_::kResolverPoles.offset);
}

void TVC2Frame_pid_pos::CheckBox_EncEsterReverseClick(TObject*) {
  if (!Ready()) return;
  const bool on = ReadOnOffState(CheckBox_EncEsterReverse, Panel_EncEsterReverse_on_off);
  // Only bit 12 is replaced, because the flux page keeps its mode and enable in bits 0 and 9 of
  // the same word.
  SetImageU16(F_::kMotorFlag2.offset, PageWithBit(ImageU16(F_::kMotorFlag2.offset), 12, on));
  ShowFlags();
  SendIfLive(F_::kMotorFlag2.offset);
}

void TVC2Frame_pid_pos::ComboBox_SensorBissTypeChange(TObject*) {
  if (!Ready()) return;
  SetBits(this, F_::kSettingFlags2.offset, 0x1000,
          static_cast<uint16_t>((ComboBox_SensorBissType->ItemIndex & 1) << 12));
  SendIfLive(F_::kSettingFlags2.offset);
}

// Switching between rotary and linear changes the rows on show, the caption of the single-turn
// bits and the units of the main frame's monitor. The bit has to be in the image before the layout
// is made.
void TVC2Frame_pid_pos::ComboBox_SensorRotLinChange(TObject*) {
  if (!Ready()) return;
  SetBits(this, F_::kSettingFlags2.offset, 0x2000, static_cast<uint16_t>((ComboBox_SensorRotLin->ItemIndex & 1) << 13));
  modeKind_ = Vc2ActiveModeKind(ViewIndex);
  FeedbackLayout(modeKind_);
  if (ViewIndex == 0) {
    vc2frame::MonitorUnitsChanged();
    SendIfLive(F_::kSettingFlags2.offset);
  }
}

// The new mode locks or opens the sensor editors through FeedbackLayout, which reads the bit from
// the image; hence the write comes first.
void TVC2Frame_pid_pos::ComboBox_SensorChkAutManChange(TObject*) {
  if (!Ready()) return;
  SetBits(this, F_::kSettingFlags2.offset, 0x0800,
          static_cast<uint16_t>((ComboBox_SensorChkAutMan->ItemIndex & 1) << 11));
  modeKind_ = Vc2ActiveModeKind(ViewIndex);
  FeedbackLayout(modeKind_);
  SendIfLive(F_::kSettingFlags2.offset);
}

// Item 1, the second input, becomes 1 << 6 = 0x0040 in PositionFlag2.
void TVC2Frame_pid_pos::ComboBox_PosExternAnalogTypeChange(TObject*) {
  if (!Ready()) return;
  SetBits(this, F_::kPositionFlag2.offset, 0x00C0,
          static_cast<uint16_t>((ComboBox_PosExternAnalogType->ItemIndex & 3) << 6));
  ShowFlags();
  SendIfLive(F_::kPositionFlag2.offset);
}

// Makes the sensor's present position the application offset. A live position exists only for view
// 0, so a click in another view does nothing.
void TVC2Frame_pid_pos::BitBtn_offset_homeClick(TObject*) {
  if (ViewIndex != 0) return;
  SetOffset(SensorPosition());
  ShowOffset();
  SendOffset();
}

// The same path as Home with the value 0. Both halves are sent, since either may have been
// different from zero.
void TVC2Frame_pid_pos::BitBtn_reset_offsetClick(TObject*) {
  if (ViewIndex != 0) return;
  SetOffset(0);
  ShowOffset();
  SendOffset();
}

// Serves the calibration buttons of both sheets. Without the compatible-firmware flag of the link
// the click has no effect, and while the drive reports an alarm a warning appears in place of the
// calibration.
void TVC2Frame_pid_pos::BitBtn_tar_pos_est_analogClick(TObject*) {
  if (!LinkFlagTest(0, LF0_FW_COMPATIBLE)) return;
  if (DevAlarmWord() != 0) {
    const UnicodeString text = UnicodeString(Tx(kAlarmSystem)) + L"  !";
    Application->MessageBox(text, Tx(kAttention), MB_OK | MB_ICONWARNING);
    return;
  }
  Vc2OpenCommissioning(g_Vc2Commissioning.LinearEstimator);
}

void TVC2Frame_pid_pos::BitBtn_resolver_settingClick(TObject*) {
  Vc2OpenCommissioning(g_Vc2Commissioning.ResolverSettings, ViewIndex);
}

// Only starts the procedure in the drive and waits for no result. The panel beside the button
// follows the live status word through Timer_chkTimer.
void TVC2Frame_pid_pos::BitBtn_reset_resolverClick(TObject*) { DrvSetProc(PROC_RESOLVER_EXT_RESET, 1); }

// ---- timers -----------------------------------------------------------------------------------

void TVC2Frame_pid_pos::Timer_chkTimer(TObject*) {
  // Read again at each tick, because the page is not told when the mode of operation changes
  // elsewhere.
  modeKind_ = Vc2ActiveModeKind(ViewIndex);
  uint32_t pulses;
  std::memcpy(&pulses, Image() + F_::kPulsesRevolution_1512.offset, 4);
  // Catches pulses changed through the editor or taken over by PageRefresh, neither of which calls
  // ShowResolution.
  if (pulses != lastPulses_ || (ImageU16(F_::kSettingFlags2.offset) & 3u) != lastFreqMode_) ShowResolution();
  DiagramKey k;
  k.allowed = allowed_;
  k.kp = ImageU16(F_::kPositionKp.offset);
  // One byte is enough, as the sensor codes handled by this page go up to 17.
  k.sensorLow = static_cast<uint8_t>(SensorType());
  k.item = SelectedItemText();
  k.modeKind = modeKind_;
  const DictImageField* ratios[4] = {&F_::kGearRatioNum1, &F_::kGearRatioDen1, &F_::kGearRatioNum2,
                                     &F_::kGearRatioDen2};
  for (int i = 0; i < 4; ++i) std::memcpy(&k.ratios[i], Image() + ratios[i]->offset, 4);
  // The telegram number is that of the connected drive, so it is read from image 0 in any view.
  std::memcpy(&k.telegram, _VC2.DriveImage[0] + F_::kActiveTelegramNum.offset, 2);
  if (!drawnValid_ || !(k == drawn_)) {
    FeedbackLayout(modeKind_);
    // The layout may just have changed allowed_. With the earlier value in the stored key, the
    // next tick would find a difference again and repeat the drawing.
    k.allowed = allowed_;
    drawn_ = k;
    drawnValid_ = true;
    DrawDiagram();
  }
  // What follows concerns the connected drive and the main frame's monitor, so other views end
  // here.
  if (ViewIndex != 0) return;
  const uint16_t status = LiveU16(F_::kExternalSensorStatus);
  if (status != lastStatus_) {
    lastStatus_ = status;
    Panel_resolv_stato_dat->Caption = status ? L"Error" : L"Ok";
    Panel_resolv_stato_dat->Font->Color = static_cast<TColor>(status ? kRed : kGreen);
  }
  uint32_t incr;
  std::memcpy(&incr, Image() + F_::kIncrementLength.offset, 4);
  // The editor writes the increment length without calling this page, so the change is found by
  // comparison and passed on to the main frame's monitor.
  if (incr != lastIncrement_) {
    lastIncrement_ = incr;
    RedrawPositionMonitor();
  }
}

// Takes values from the read-back copy into image 0 and the controls, and sends nothing. There are
// three steps: parameters if gate.params permits, sensor settings also in automatic mode, and live
// values whenever the link is normal. The base method is not called, because the editors here do
// not all follow the same condition.
void TVC2Frame_pid_pos::PageRefresh(const PageRefreshGate& gate) {
  if (!gate.linkNormal) return;
  const uint32_t o1466 = F_::kSettingFlags2.offset, o216 = F_::kMotorFlag1.offset, o620 = F_::kMotorFlag2.offset;
  uint16_t fresh;
  // Takes the read-back bits `mask` of a word into image 0; true on a change.
  auto takeBits = [this](uint32_t off, uint16_t mask, uint16_t& rb) {
    // Without a read-back copy nothing changes. Callers may use the word in rb only after a true
    // result.
    if (!ReadBackU16(off, rb)) return false;
    const uint16_t cur = ImageU16(off);
    if ((cur & mask) == (rb & mask)) return false;
    // Other bits of the word stay for their own calls. Image 0x0803, drive 0x0001 and mask 0x0003
    // give 0x0801, with bit 11 still as it was.
    SetImageU16(off, static_cast<uint16_t>((cur & ~mask) | (rb & mask)));
    return true;
  };
  // Collects the need for a new layout, so that several changes in one refresh are arranged once,
  // after the image has all the new bits.
  bool layout = false;
  if (gate.params) {
    // The increment length, the sin/cos pulses and the bit counts are missing here because the
    // next block handles them under its wider condition.
    for (Ed e : {kKp, kPulses, kRange, kNum1, kDen1, kNum2, kDen2, kInit, kFinal}) SyncEditor(e);
    if (takeBits(F_::kExternalPosSensor.offset, 0xFFFF, fresh)) {
      ComboBox_type_feedback_pos->ItemIndex = fresh < ComboBox_type_feedback_pos->Items->Count ? fresh : -1;
      layout = true;
    }
    if (takeBits(o1466, 0x0003, fresh)) {
      ComboBox_encder_freq_mode->ItemIndex = (fresh & 3) < 3 ? (fresh & 3) : -1;
      ShowFlags();
      RedrawPositionMonitor();
    }
    if (takeBits(o1466, 0x0004, fresh)) {
      ComboBox_mode_end_quota->ItemIndex = PageBit(fresh, 2);
      ShowFlags();
      RedrawPositionMonitor();
    }
    if (takeBits(o1466, 0x0800, fresh)) {
      ComboBox_SensorChkAutMan->ItemIndex = PageBit(fresh, 11);
      layout = true;
    }
    if (takeBits(o1466, 0x1000, fresh)) ComboBox_SensorBissType->ItemIndex = PageBit(fresh, 12);
    if (takeBits(F_::kResolverPoles.offset, 0xFFFF, fresh))
      ComboBox_resolver_cp->ItemIndex = fresh >= 1 && fresh <= 8 ? fresh - 1 : -1;
    if (takeBits(o216, 0x0008, fresh)) {
      ComboBox_enc_type_input->ItemIndex = PageBit(fresh, 3);
      ShowFlags();
    }
    if (takeBits(o216, 0x00C0, fresh)) {
      ComboBox_resolv_pos_resolution->ItemIndex = (fresh >> 6) & 3;
      ShowFlags();
    }
    if (takeBits(o620, 0x1000, fresh)) {
      ShowOnOffState(CheckBox_EncEsterReverse, Panel_EncEsterReverse_on_off, PageBit(fresh, 12));
      ShowFlags();
    }
    // No control shows this value. It is kept current because IndexAllowed and FeedbackLayout pass
    // it to the rule for permitted sensors.
    takeBits(F_::kFeedbackType.offset, 0xFFFF, fresh);
  }
  // BiSS settings left to the sensor (automatic): its values are shown
  // whoever controls the drive.
  if (gate.params || !PageBit(ModeByte(), 3)) {
    for (Ed e : {kIncr, kSinCos, kSingle, kMulti}) SyncEditor(e);
    if (takeBits(o1466, 0x2000, fresh)) {
      ComboBox_SensorRotLin->ItemIndex = PageBit(fresh, 13);
      ShowFlags();
      layout = true;
      vc2frame::MonitorUnitsChanged();
    }
    if (takeBits(F_::kPositionFlag2.offset, 0x00C0, fresh)) {
      const int a = (fresh >> 6) & 3;
      ComboBox_PosExternAnalogType->ItemIndex = a < 3 ? a : -1;
      ShowFlags();
    }
    // After the parameter block this finds nothing new. It counts when that block was skipped and
    // the sensor is in automatic mode.
    if (takeBits(o1466, 0x1000, fresh)) ComboBox_SensorBissType->ItemIndex = PageBit(fresh, 12);
  }
  if (layout) {
    modeKind_ = Vc2ActiveModeKind(0);
    FeedbackLayout(modeKind_);
  }

  // Live values.
  {
    // Both halves must be present and are copied together even if only one differs, so the image
    // matches the read-back copy in the whole 64-bit value.
    const void* lo = ReadBack(Image() + F_::kApplicationOffset_848.offset);
    const void* hi = ReadBack(Image() + F_::kApplicationOffset_852.offset);
    // Not while our own Home or Reset waits to be read back.
    if (lo && hi && !(Unit() && Unit()->RefreshHeld()) &&
        (std::memcmp(lo, Image() + F_::kApplicationOffset_848.offset, 4) != 0 ||
         std::memcmp(hi, Image() + F_::kApplicationOffset_852.offset, 4) != 0)) {
      std::memcpy(Image() + F_::kApplicationOffset_848.offset, lo, 4);
      std::memcpy(Image() + F_::kApplicationOffset_852.offset, hi, 4);
      ShowOffset();
    }
  }
  // Compares the live value in use with its received copy and takes the copy over if they differ.
  // The result tells the caller whether the display has to be written again.
  auto takeLive = [this](const DictLiveField& f) {
    const void* rb = ReadBack(LiveAt(f));
    if (!rb || std::memcmp(rb, LiveAt(f), f.size) == 0) return false;
    std::memcpy(LiveAt(f), rb, f.size);
    return true;
  };
  // Both calls are made before the test. Joined directly with ||, a changed low half would keep
  // the high half from being taken over.
  const bool lo = takeLive(F_::kSensorPosition_Live2308);
  const bool hi = takeLive(F_::kSensorPosition_Live2316);
  if (lo || hi) ShowSensorPosition();
  if (takeLive(F_::kPosMeasuredMotor)) {
    int32_t v;
    std::memcpy(&v, LiveAt(F_::kPosMeasuredMotor), 4);
    Panel_pos_mis_mot_dat->Caption = Decimal64(v);
  }
  if (takeLive(F_::kPosMeasuredExternal)) {
    int32_t v;
    std::memcpy(&v, LiveAt(F_::kPosMeasuredExternal), 4);
    Panel_pos_mis_ext_dat->Caption = Decimal64(v);
  }
  if (takeLive(F_::kSerialFrequencyEncoder)) ShowSerialFrequency();
  // Kept in variables for the same reason as the position halves: each word must be taken over
  // even if the other has changed.
  const bool st = takeLive(F_::kExternalSensorStatus);
  const bool al = takeLive(F_::kHiperfaceAlarmsBits);
  if (st || al) ShowSensorStatus();
  // Compares with the last value read back, not with the image, so an entry by the user stays
  // until the drive reports something new. With 13 remembered and 13 read back, an image holding
  // 17 is left alone by this step.
  auto takeWatched = [this](const DictImageField& f, uint16_t& remembered, bool redraw) {
    uint16_t rb;
    if (!ReadBackU16(f.offset, rb) || rb == remembered) return;
    remembered = rb;
    SetImageU16(f.offset, rb);
    if (redraw) RedrawPositionMonitor();
  };
  // A changed bit count asks the main frame to recompute its position display; a changed sin/cos
  // pulse number does not.
  takeWatched(F_::kBitSingleTurn_3096, rbSingle_, true);
  takeWatched(F_::kBitMultiTurn_3098, rbMulti_, true);
  takeWatched(F_::kEncoderImpulsesSinCos_3100, rbSinCos_, false);
  if (takeLive(F_::kConstructorEncoderBissEstern)) {
    bissMaker_ = LiveU16(F_::kConstructorEncoderBissEstern);
    ShowSensorName();
  }
  // Nothing on the page shows this number. Timer_chkTimer compares it with the one last drawn and
  // has the diagram drawn again when it differs.
  if (ViewControlSource() == kProfinet) {
    uint16_t tg;
    if (ReadBackU16(F_::kActiveTelegramNum.offset, tg)) SetImageU16(F_::kActiveTelegramNum.offset, tg);
  }
}

namespace Vc2frm_pid_pos {
// Any letter other than A to D gives list E, so the caller gets a valid list in each case.
PageWatchList& List(char name) {
  switch (name) {
    case 'A': return g_listA;
    case 'B': return g_listB;
    case 'C': return g_listC;
    case 'D': return g_listD;
    default: return g_listE;
  }
}
}  // namespace Vc2frm_pid_pos

PAGE_UNIT_CALLBACKS(Vc2frm_pid_pos, g_unit)
