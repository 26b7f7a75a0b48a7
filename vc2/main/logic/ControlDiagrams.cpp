// Block records, texts, samples and placement plans of the control block
// diagrams and of the position feedback diagram.
#include "vc2/main/logic/ControlDiagrams.h"

#include <cmath>
#include <cstring>

#include "core/ByteOrder.h"

#include "core/texts/ControlDiagramTexts.h"
#include "core/texts/DriveControlTexts.h"
#include "pages/TreeCaptionTexts.h"

namespace {

// ---- Texts ---------------------------------------------------------------------

using T4 = const wchar_t* const[4];

// Entries run Italian, English, French, Chinese. The references bind to the shared text tables
// instead of repeating them, so a change there shows here too. The block records keep the address
// of such an array, so it has to have static storage.
T4& kAuxSpeed = treetext::kAuxSpeed.Text;
T4 kMainSpeed = {L"Velocità Princ.", L"Main Speed", L"Vitesse Princ.", L"主要速度"};
T4& kRamps = treetext::kRamps.Text;
T4& kLimit = diagramtext::kLimit.Text;
T4& kVelocity = drivetext::kVelocity.Text;
T4& kCurrent = drivetext::kCurrent.Text;
T4& kRegulator = diagramtext::kRegulator.Text;
T4& kFilter = diagramtext::kFilter.Text;
T4& kNotch = diagramtext::kNotch.Text;
T4& kIqFilter = treetext::kIqFilter.Text;
T4 kPower = {L"Potenza", L"Power", L"Puissance", L"电源"};
T4 kMotor = {L"Motore", L"Motor", L"Moteur", L"马达"};
T4& kPositioner = treetext::kPosition.Text;
T4& kControl = treetext::kControl.Text;
T4& kPosition = drivetext::kPosition.Text;
T4& kGearbox = treetext::kGearBoxMode.Text;
T4 kCam = {L"Camma Elettronica", L"Eletronic Cam", L"Eletronic Cam", L"电子凸轮"};
T4& kTorque = treetext::kTorque.Text;
T4 kServoPress = {L"ServoPressa", L"ServoPress", L"ServoPress", L"压力"};
T4 kServoCylinder = {L"ServoCilindro", L"ServoCylinder", L"ServoCylinder", L"液压缸"};
T4 kPressure = {L"Pressione", L"Pressure", L"Pression", L"压力"};
T4 kWinder = {L"Avv/Svol/Guida", L"Wind/Unw/W.guide", L"Rem/Déroul/Guide-fil", L"绕线机/开卷机7导丝器"};
T4 kWindUnwind = {L"Avv./Svolg.", L"Wind./Unwind", L"Remon./Déroul", L"绕线机/开卷机"};
T4 kYarn = {L"Zettatura", L"Yarn winding", L"Vent de fil", L"绕纱"};
T4 kPlus = {L"+", L"+", L"+", L"+"};
// These two have one entry and no language slots. Junction takes them as its lower right sign
// through a plain pointer, so the size is lost and only index 0 may be read. The upper signs use
// kPlus, which has all four slots.
const wchar_t* const kMinus[1] = {L"-"};
const wchar_t* const kPlusSign[1] = {L"+"};
// Position feedback diagram.
T4 kVelocityRef = {L"Velocità*", L"Velocity*", L"Vitesse*", L"速度"};
T4 kPositionRef = {L"Posizione*", L"Position*", L"Position*", L"位置*"};
T4 kPosReg = {L"Reg. pos.", L"Pos. reg", L"Rég. pos.", L"位置环调节器"};
T4 kExternalSensor = {L"Sensore esterno", L"External sensor", L"Externe capteur", L"外部传感器"};
T4 kGearRatio1 = {L"Rapp. riduz. 1", L"Gear ratio 1", L"Rapp. réduc. 1", L"传动比 1"};
T4 kGearRatio2 = {L"Rapp. riduz. 2", L"Gear ratio 2", L"Rapp. réduc. 2", L"传动比 2"};

// ---- Record builders -------------------------------------------------------------

constexpr DiagramBlock Base(uint16_t kind, uint16_t number, int16_t w, int16_t h, int32_t font, bool click) {
  // The braces clear every field first, so a position, text, sample pointer or page that a builder
  // does not set is zero or null. Value is the exception and starts at -1. The builders are
  // constexpr because the records below are constinit and must be complete before any run-time
  // initialization.
  DiagramBlock b{};
  b.Kind = kind;
  b.Number = number;
  b.Width = w;
  b.Height = h;
  b.FontSize = font;
  b.Clickable = click ? 1 : 0;
  b.Value = -1;
  return b;
}

constexpr DiagramBlock Picture(uint16_t number, int16_t w, int16_t h, int32_t font, bool click, DiagramText t1,
                               DiagramText t2 = nullptr) {
  DiagramBlock b = Base(BlockPicture, number, w, h, font, click);
  b.Text1 = t1;
  b.Text2 = t2;
  b.Color1 = kCdAmber;
  b.Color2 = kCdPaleGreen;
  return b;
}

constexpr DiagramBlock Chart(uint16_t number, int16_t w, int16_t h, DiagramText t1, DiagramText t2,
                             const SampleSet& s) {
  DiagramBlock b = Base(BlockChart, number, w, h, 10, true);
  b.Text1 = t1;
  b.Text2 = t2;
  // The three arrays of a set belong together by index and must each hold kSampleCount entries,
  // since one ValueCount covers them all.
  b.Data1 = s.X;
  b.Data2 = s.Response;
  b.Data3 = s.Reference;
  b.ValueCount = kSampleCount;
  return b;
}

constexpr DiagramBlock Junction(uint16_t number, DiagramText upperLeft, DiagramText upperRight,
                                const wchar_t* const* lowerRight) {
  // The size is even, so half of it is exactly 9 and connectors on the axis meet the centre. A
  // null text leaves that corner without a sign.
  DiagramBlock b = Base(BlockJunction, number, 18, 18, 14, false);
  b.Text1 = upperLeft;
  b.Text2 = upperRight;
  b.Text3 = lowerRight;
  b.Color1 = kCdBlack;
  b.Color2 = kCdWhite;
  b.Color3 = kCdBlack;
  return b;
}

constexpr DiagramBlock Choice(uint16_t number, int16_t w, int16_t h, DiagramText title, const wchar_t* choices,
                              uint16_t stride, uint16_t count) {
  DiagramBlock b = Base(BlockChoice, number, w, h, 8, true);
  b.Text1 = title;
  // The choices are passed as a pointer to the first character of a [language][choice][stride]
  // table. Entry c of language l therefore starts at (l * count + c) * stride characters: choice 2
  // in English of a three-entry table is at 5 * stride. The count must equal the table's middle
  // dimension, or every language after the first would start at the wrong text.
  b.Choices = choices;
  b.ChoiceStride = stride;
  b.ChoiceCount = count;
  b.ValueCount = count;
  b.ValueType = 2;
  return b;
}

constexpr DiagramBlock Label(uint16_t kind, int16_t w, int16_t h, int32_t font, DiagramText t1, DiagramText t2,
                             TColor c1, TColor c2, TColor c3) {
  DiagramBlock b = Base(kind, 0, w, h, font, false);
  b.Text1 = t1;
  b.Text2 = t2;
  b.Color1 = c1;
  b.Color2 = c2;
  b.Color3 = c3;
  return b;
}

// A junction without signs, used as a plain connection point in the position feedback diagram.
constexpr DiagramBlock Node() { return Junction(0, nullptr, nullptr, nullptr); }

}  // namespace

// ---- Choices and samples ----------------------------------------------------------

const wchar_t kAuxSpeedChoices[4][3][kAuxSpeedStride] = {
    {L"Analogica", L"Interna", L"Limite Coppia"},
    {L"Analog", L"Inside", L"Torque Limit"},
    {L"Analogique", L"Intérieure", L"Limite Couple"},
    {L"模拟量", L"内部", L"扭矩限制"},
};
// Rows follow the language order of the texts above. The five entries per language are also
// written as the count in MainSpeedSelector and in ResetAnalogRefBlock, so a new entry means
// changing all three.
const wchar_t kMainSpeedChoices[4][5][kMainSpeedStride] = {
    {L"Analogica", L"Interna", L"Frequenza", L"Tab-Vel", L"Controllo tiro"},
    {L"Analog", L"Inside", L"Frequency", L"Tab-Speed", L"Traction control"},
    {L"Analogique", L"Intérieure", L"Fréquence", L"Tab-Vitesse", L"Contrôle de traction"},
    {L"模拟量", L"内部", L"频率", L"表盘转速", L"牵引力控制"},
};
const wchar_t kTorqueChoices[4][2][kTorqueStride] = {
    {L"Analogica", L"Interna"}, {L"Analog", L"Inside"}, {L"Analogique", L"Intérieure"}, {L"模拟量", L"内部"}};

// X holds the value 2 twice, while the reference goes from 0 to 100 between those two points. That
// makes the step a vertical edge instead of a slope. The response overshoots to 125 at x = 7 and
// settles at 100.
const SampleSet kSpeedSamples = {
    {0, 1, 2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 21, 22, 23},
    {0, 0, 0, 0, 30, 60, 90, 120, 125, 120, 100, 95, 85, 95, 103, 108, 103, 96, 98, 103, 101, 100, 100, 100},
    {0, 0, 0, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100},
};
// The doubled X value 3 makes the rising edge vertical. The reference drops again between x = 11
// and x = 12, where X is not doubled, so that edge is a slope.
const SampleSet kCurrentSamples = {
    {0, 1, 2, 3, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 21, 22, 23},
    {0, -2, 4, -3, -3, 40, 90, 110, 95, 105, 94, 106, 95, 80, 40, -10, 5, -6, 8, -3, 4, -3, 7, 0},
    {0, 0, 0, 0, 100, 100, 100, 100, 100, 100, 100, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};
// The reference is a trapezoid: up by 10 per point to 90, level for five points, then down by 10
// per point to 0. The two pressure regulator charts use this set as well.
const SampleSet kPositionSamples = {
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 21, 22, 23, 24},
    {0, 0, 15, 24, 35, 43, 55, 65, 72, 85, 96, 88, 92, 90, 87, 77, 66, 56, 45, 34, 26, 15, 5, 0},
    {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 90, 90, 90, 90, 80, 70, 60, 50, 40, 30, 20, 10, 0, 0},
};

// The largest number of blocks each plan can show, indexed by control type. For type 0: six up to
// the speed junction (both selectors, the reference junction, ramps, limit, junction), two for the
// speed regulator and current limit, and seven in CurrentLoopTail with both filters, which makes
// 15. An optional block added to a plan must be counted here too, as Planner leaves blocks beyond
// the capacity out of the list.
const uint16_t kControlDiagramCapacity[kControlTypeCount] = {15, 6, 13, 13, 13, 14, 17, 12, 11};

// ---- Blocks ----------------------------------------------------------------------

namespace cdblocks {

// Each record exists once and is written at run time: the plans set X and Y,
// BindControlDiagramPages sets Page. Diagrams share the records, so a new plan moves the blocks of
// the one before it, and a plan's steps have to be used before the next plan is made.
constinit DiagramBlock AuxSpeedSelector =
    Choice(1, 110, 90, kAuxSpeed, &kAuxSpeedChoices[0][0][0], kAuxSpeedStride, 3);
constinit DiagramBlock MainSpeedSelector =
    Choice(0, 110, 125, kMainSpeed, &kMainSpeedChoices[0][0][0], kMainSpeedStride, 5);
constinit DiagramBlock RampsBlock = Picture(9, 75, 75, 9, true, kRamps);
constinit DiagramBlock RefJunction = Junction(6, nullptr, kPlus, kPlusSign);
constinit DiagramBlock SpeedJunction = Junction(7, kPlus, nullptr, kMinus);
constinit DiagramBlock SpeedLimitBlock = Picture(9, 75, 75, 9, true, kLimit, kVelocity);
constinit DiagramBlock SpeedRegBlock = Chart(2, 90, 70, kRegulator, kVelocity, kSpeedSamples);
constinit DiagramBlock CurrentLimitBlock = Picture(9, 75, 75, 9, true, kLimit, kCurrent);
// Looks the same as CurrentLimitBlock but is a record of its own, because it opens another page:
// the PID limits instead of the general limits. The doubled positioner and pressure regulator
// records exist for the same reason.
constinit DiagramBlock PidCurrentLimitBlock = Picture(9, 75, 75, 9, true, kLimit, kCurrent);
constinit DiagramBlock NotchBlock = Picture(9, 75, 75, 9, true, kFilter, kNotch);
constinit DiagramBlock IqFilterBlock = Picture(9, 75, 75, 9, true, kIqFilter);
constinit DiagramBlock CurrentJunction = Junction(8, kPlus, nullptr, kMinus);
constinit DiagramBlock CurrentRegBlock = Chart(3, 90, 70, kRegulator, kCurrent, kCurrentSamples);
constinit DiagramBlock PowerBlock = Picture(4, 90, 90, 9, true, kPower);
constinit DiagramBlock MotorBlock = Picture(5, 90, 90, 9, true, kMotor);
constinit DiagramBlock SpeedCalcBlock = Picture(13, 70, 55, 9, false, nullptr);
constinit DiagramBlock PositionerBlock = Picture(10, 125, 110, 9, true, kPositioner);
constinit DiagramBlock MachinePositionerBlock = Picture(10, 125, 110, 9, true, kPositioner);
constinit DiagramBlock PositionJunction = Junction(11, kPlus, nullptr, kMinus);
constinit DiagramBlock PositionRegBlock = Chart(12, 90, 70, kControl, kPosition, kPositionSamples);
constinit DiagramBlock GearboxBlock = Picture(14, 125, 110, 9, true, kGearbox);
constinit DiagramBlock CamBlock = Picture(16, 130, 130, 9, true, kCam);
constinit DiagramBlock TorqueSelector = Choice(15, 100, 70, kTorque, &kTorqueChoices[0][0][0], kTorqueStride, 2);
constinit DiagramBlock ServoPressBlock = Picture(17, 120, 120, 8, true, kServoPress);
constinit DiagramBlock ServoCylinderBlock = Picture(17, 120, 120, 8, true, kServoCylinder);
constinit DiagramBlock PressureRegBlock = Chart(21, 90, 70, kRegulator, kPressure, kPositionSamples);
constinit DiagramBlock PidPressureRegBlock = Chart(21, 90, 70, kRegulator, kPressure, kPositionSamples);
constinit DiagramBlock PressureJunction = Junction(18, kPlus, nullptr, kMinus);
// The lambda runs at compile time. It starts from the common picture record and changes only the
// kind.
constinit DiagramBlock PressureSensorBlock = [] {
  DiagramBlock b = Picture(19, 40, 40, 9, false, nullptr);
  b.Kind = BlockBarePicture;
  return b;
}();
constinit DiagramBlock MachineRampsBlock = Picture(20, 75, 75, 9, true, kRamps);
constinit DiagramBlock MachineLimitBlock = Picture(9, 75, 75, 9, true, kLimit);
constinit DiagramBlock WinderBlock = Picture(22, 120, 135, 8, true, kWinder);
constinit DiagramBlock WinderRegBlock = Chart(23, 110, 70, kRegulator, kWindUnwind, kSpeedSamples);
constinit DiagramBlock YarnBlock = Picture(22, 120, 135, 8, true, kYarn);

constinit DiagramBlock VelocityRefLabel =
    Label(BlockLabel, 70, 30, 9, kVelocityRef, nullptr, kCdAmber, kCdWhite, kCdBlue);
constinit DiagramBlock PositionRefLabel =
    Label(BlockLabel, 70, 30, 9, kPositionRef, nullptr, kCdAmber, kCdWhite, kCdBlue);
// A speed chart turned into a gain chart: one caption, a smaller font and no click, with the
// samples and their count kept from Chart.
constinit DiagramBlock PosGainBlock = [] {
  DiagramBlock b = Chart(0, 80, 70, kPosReg, nullptr, kSpeedSamples);
  b.Kind = BlockGainChart;
  b.FontSize = 8;
  b.Clickable = 0;
  return b;
}();
constinit DiagramBlock FeedForwardJunction = Junction(0, kPlus, nullptr, nullptr);
constinit DiagramBlock DirectPathNode = Node();
constinit DiagramBlock RatioPathNode = Node();
constinit DiagramBlock GearRatioBlock = [] {
  DiagramBlock b = Base(BlockGearRatio, 0, 100, 58, 8, false);
  b.Text1 = kGearRatio1;
  b.Value = 0;
  return b;
}();
constinit DiagramBlock SpeedRefNode = Node();
constinit DiagramBlock SpeedControlLabel =
    Label(BlockRoundLabel, 75, 50, 9, kControl, kVelocity, kCdAmber, kCdWhite, kCdBlack);
constinit DiagramBlock FeedbackNode = Node();
constinit DiagramBlock MotorFeedbackNode = Node();
constinit DiagramBlock EncoderFeedbackNode = Node();
// The text is null until PlanPositionFeedbackDiagram points it at the sensor description; the same
// goes for the external label below. For the external label the plan also sets the colours.
constinit DiagramBlock MotorFeedbackLabel =
    Label(BlockLabel, 200, 30, 8, nullptr, nullptr, kCdAmber, kCdWhite, kCdBlue);
constinit DiagramBlock EncoderFeedbackLabel =
    Label(BlockLabel, 200, 30, 8, nullptr, nullptr, kCdAmber, kCdWhite, kCdBlue);
constinit DiagramBlock MotorLabel = Label(BlockRoundLabel, 120, 30, 9, kMotor, nullptr, kCdAmber, kCdWhite, kCdBlue);
constinit DiagramBlock ExternalSensorLabel =
    Label(BlockRoundLabel, 120, 30, 9, kExternalSensor, nullptr, kCdAmber, kCdWhite, kCdBlue);

}  // namespace cdblocks

using namespace cdblocks;

// Covers the records of both diagrams. The list is kept by hand, so a record added above has to be
// added here as well.
std::vector<DiagramBlock*> AllControlDiagramBlocks() {
  return {&AuxSpeedSelector, &MainSpeedSelector, &RampsBlock, &RefJunction, &SpeedJunction, &SpeedLimitBlock,
          &SpeedRegBlock, &CurrentLimitBlock, &PidCurrentLimitBlock, &NotchBlock, &IqFilterBlock, &CurrentJunction,
          &CurrentRegBlock, &PowerBlock, &MotorBlock, &SpeedCalcBlock, &PositionerBlock, &MachinePositionerBlock,
          &PositionJunction, &PositionRegBlock, &GearboxBlock, &CamBlock, &TorqueSelector, &ServoPressBlock,
          &ServoCylinderBlock, &PressureRegBlock, &PidPressureRegBlock, &PressureJunction, &PressureSensorBlock,
          &MachineRampsBlock, &MachineLimitBlock, &WinderBlock, &WinderRegBlock, &YarnBlock, &VelocityRefLabel,
          &PositionRefLabel, &PosGainBlock, &FeedForwardJunction, &DirectPathNode, &RatioPathNode, &GearRatioBlock,
          &SpeedRefNode, &SpeedControlLabel, &FeedbackNode, &MotorFeedbackNode, &EncoderFeedbackNode,
          &MotorFeedbackLabel, &EncoderFeedbackLabel, &MotorLabel, &ExternalSensorLabel};
}

// Some pages serve two blocks: the speed and current limits open the same one, and so do the PID
// current limit and the PID pressure regulator. Records not named here keep the Page they have.
void BindControlDiagramPages(const ControlDiagramPages& p) {
  AuxSpeedSelector.Page = p.AuxSpeed;
  MainSpeedSelector.Page = p.MainSpeed;
  RampsBlock.Page = p.Ramps;
  SpeedLimitBlock.Page = p.Limit;
  CurrentLimitBlock.Page = p.Limit;
  SpeedRegBlock.Page = p.SpeedRegulator;
  CurrentRegBlock.Page = p.CurrentRegulator;
  PidCurrentLimitBlock.Page = p.PidLimits;
  NotchBlock.Page = p.Notch;
  IqFilterBlock.Page = p.IqFilter;
  MotorBlock.Page = p.MotorData;
  PositionerBlock.Page = p.Positioner;
  MachinePositionerBlock.Page = p.MachinePositioner;
  PositionRegBlock.Page = p.PositionLoop;
  GearboxBlock.Page = p.Gearbox;
  CamBlock.Page = p.Cam;
  TorqueSelector.Page = p.Torque;
  ServoPressBlock.Page = p.ServoPress;
  ServoCylinderBlock.Page = p.ServoCylinder;
  PressureRegBlock.Page = p.PressureRegulator;
  PidPressureRegBlock.Page = p.PidLimits;
  MachineRampsBlock.Page = p.MachineRamps;
  MachineLimitBlock.Page = p.MachineLimit;
  WinderBlock.Page = p.Winder;
  WinderRegBlock.Page = p.WinderPid;
  YarnBlock.Page = p.Yarn;
}

// Puts back the choice list, counts and size from the selector's initializer; position, page and
// value stay. PlanSpeed calls it before placing anything, because the width of 110 decides where
// the next block starts.
void ResetAnalogRefBlock() {
  MainSpeedSelector.Choices = &kMainSpeedChoices[0][0][0];
  MainSpeedSelector.ChoiceStride = kMainSpeedStride;
  MainSpeedSelector.ChoiceCount = 5;
  MainSpeedSelector.ValueCount = 5;
  MainSpeedSelector.Width = 110;
  MainSpeedSelector.Height = 125;
}

// ---- Plans ---------------------------------------------------------------------------

namespace {

// With a null image every field reads as 0, so a plan can still be made: all optional blocks are
// left out and the type fields take their zero case. The offset is not checked against the image
// size, which is up to the caller.
uint16_t Field(const uint8_t* image, uint32_t off) { return image ? byteorder::Le16(image + off) : 0; }

int16_t S16(int v) { return static_cast<int16_t>(v); }
// The row of a block's centre, rounded up the screen for odd heights: a block 75 high at Y = 0 has
// its axis at 37. It is only meaningful once the block has been placed.
int Axis(const DiagramBlock& b) { return b.Y + (b.Height >> 1); }

// Collects the shown blocks and the drawing steps of one plan.
class Planner {
 public:
  // The list and the steps belong to the caller. With a null ops only the positions and the list
  // are produced. Steps are appended and the vector is not cleared first.
  Planner(DiagramBlock** list, uint16_t capacity, std::vector<DiagramOp>* ops)
      : list_(list), capacity_(capacity), ops_(ops) {}
  // Fills the unused rest of the list with null. This happens when the planner goes out of scope,
  // so the list is complete only after the plan function has returned.
  ~Planner() {
    for (uint16_t i = count_; i < capacity_; ++i) list_[i] = nullptr;
  }

  // A block beyond the capacity is missing from the list but still gets its position and its
  // drawing step. The order of Show calls is the order of the list and, mixed with the connectors,
  // the order of the steps.
  void Show(DiagramBlock& b) {
    if (count_ < capacity_) list_[count_++] = &b;
    Op(DiagramOp::Block, &b, nullptr, 0, 0, 0, 0);
  }
  void At(DiagramBlock& b, int x, int y) {
    b.X = S16(x);
    b.Y = S16(y);
    Show(b);
  }
  void First(DiagramBlock& b) { At(b, 0, 0); }
  // Places b to the right of a and centres it on the given axis, so a must have its position
  // already. With a at X = 126 and 75 wide, a gap of 25 puts b at 226; with axis 130 and a height
  // of 75, b.Y becomes 93.
  void RightOf(DiagramBlock& b, const DiagramBlock& a, int gap, int axis) {
    At(b, a.X + a.Width + gap, axis - (b.Height >> 1));
  }
  void Below(DiagramBlock& b, const DiagramBlock& a, int gap) { At(b, a.X, a.Y + a.Height + gap); }

  void Op(DiagramOp::Kind k, DiagramBlock* from, DiagramBlock* to, int side, int position, uint16_t width,
          TColor fill, bool dotted = false) {
    // A step holds pointers to the blocks, not their coordinates. A connector may therefore be
    // recorded before its blocks are placed, but the steps must be drawn while the positions of
    // this plan still stand.
    if (ops_) ops_->push_back({k, from, to, side, position, width, fill, dotted});
  }
  // Connectors of the control diagrams: width 10, solid unless told.
  void Arrow(DiagramBlock& a, DiagramBlock& b, int side, int pos, TColor fill, bool dotted = false) {
    Op(DiagramOp::Arrow, &a, &b, side, pos, 10, fill, dotted);
  }
  void Bar(DiagramBlock& a, DiagramBlock& b, int side, int pos, TColor fill) {
    Op(DiagramOp::Bar, &a, &b, side, pos, 10, fill);
  }
  void Elbow(DiagramBlock& a, DiagramBlock& b, int side, int pos, TColor fill, bool dotted = false,
             uint16_t width = 10) {
    Op(DiagramOp::ElbowArrow, &a, &b, side, pos, width, fill, dotted);
  }

 private:
  DiagramBlock** list_;
  uint16_t capacity_;
  std::vector<DiagramOp>* ops_;
  uint16_t count_ = 0;
};

// The first set says where along a side a connector attaches, the second which side of the source
// block it leaves from.
enum { kThird = 0, kMiddle = 1, kTwoThirds = 2 };
enum { kLeft = 0, kRight = 1, kTop = 2, kBottom = 3 };
// Green marks the path from the set values towards the motor, orange the measured values that
// return to the junctions.
constexpr TColor G = kCdForwardGreen;
constexpr TColor O = kCdFeedbackOrange;

// Blocks in a row on the main axis, each joined to the one before.
void RightArrow(Planner& p, DiagramBlock& b, DiagramBlock& a, int gap, int axis) {
  p.RightOf(b, a, gap, axis);
  p.Arrow(a, b, kRight, kMiddle, G);
}
// As in RightArrow, the new block comes first and its already placed neighbour second, while the
// connector runs the other way, from the neighbour to the new block. The plans use the arrow form
// into a junction and the bar form into other blocks.
void RightBar(Planner& p, DiagramBlock& b, DiagramBlock& a, int gap, int axis) {
  p.RightOf(b, a, gap, axis);
  p.Bar(a, b, kRight, kMiddle, G);
}

// Also decides who draws the speed feedback. For BesideMotor, CurrentLoopTail adds the connectors
// itself; for UnderSpeedJunction it only places the block, and the caller adds them through
// PositionTap or, for the servo press, directly.
enum class SpeedCalcPlace { UnderSpeedJunction, BesideMotor };

// From block `from` on: the filters, the current loop, power stage, motor
// and speed calculation.
void CurrentLoopTail(Planner& p, const uint8_t* image, DiagramBlock& from, int axis, bool notchAllowed, int gap,
                     SpeedCalcPlace place) {
  // Bit 0 shows the notch filter, if the plan allows it, and bit 1 the Iq filter. `last` follows
  // the end of the row, so whichever filters are present, the current junction joins the right
  // one. Both `from` and SpeedJunction must be placed before the call.
  const uint16_t flag1 = Field(image, kCdOffDriveFlag1);
  DiagramBlock* last = &from;
  if ((flag1 & 1) && notchAllowed) {
    RightBar(p, NotchBlock, *last, 25, axis);
    last = &NotchBlock;
  }
  if (flag1 & 2) {
    RightBar(p, IqFilterBlock, *last, 25, axis);
    last = &IqFilterBlock;
  }
  RightArrow(p, CurrentJunction, *last, 25, axis);
  RightBar(p, CurrentRegBlock, CurrentJunction, 25, axis);
  p.Below(PowerBlock, CurrentRegBlock, gap);
  p.Arrow(CurrentRegBlock, PowerBlock, kBottom, kMiddle, G);
  p.Elbow(PowerBlock, CurrentJunction, kLeft, kThird, O);
  // Shares out the free width between the speed junction and the power stage, less the motor and
  // the speed calculation. In the yarn plan without filters this is (446 - 145 - 90 - 70) / 3 =
  // 47, so the motor lands at 446 - 90 - 47 - 10 = 299. The difference must not be negative,
  // because the cast would turn it into a large number; the blocks between the two keep it at 141
  // or more.
  const uint16_t k =
      static_cast<uint16_t>(PowerBlock.X - SpeedJunction.X - MotorBlock.Width - SpeedCalcBlock.Width) / 3;
  p.At(MotorBlock, PowerBlock.X - MotorBlock.Width - k - 10, Axis(PowerBlock) - (MotorBlock.Height >> 1));
  p.Arrow(PowerBlock, MotorBlock, kLeft, kTwoThirds, G);
  // Centred under the junction, with its top edge halfway between the junction's bottom and the
  // motor's top. In the gearbox plan that is (64 + 155) >> 1 = 109. This is why those plans pass
  // the larger gap of 65.
  if (place == SpeedCalcPlace::UnderSpeedJunction) {
    p.At(SpeedCalcBlock, SpeedJunction.X + (SpeedJunction.Width >> 1) - (SpeedCalcBlock.Width >> 1),
         (SpeedJunction.Y + SpeedJunction.Height + MotorBlock.Y) >> 1);
  } else {
    p.At(SpeedCalcBlock, MotorBlock.X - SpeedCalcBlock.Width - k, Axis(PowerBlock) - (SpeedCalcBlock.Height >> 1));
    p.Bar(MotorBlock, SpeedCalcBlock, kLeft, kMiddle, O);
    p.Elbow(SpeedCalcBlock, SpeedJunction, kLeft, kMiddle, O);
  }
}

// From the speed junction on: the speed regulator, the current limit
// `limit`, then the current loop.
void SpeedLoopTail(Planner& p, const uint8_t* image, DiagramBlock& limit, int axis, bool notchAllowed, int gap,
                   SpeedCalcPlace place) {
  // SpeedJunction must already be on the axis. The limit block is a parameter because the servo
  // press shows its machine limit here instead of the current limit.
  RightBar(p, SpeedRegBlock, SpeedJunction, 25, axis);
  RightBar(p, limit, SpeedRegBlock, 25, axis);
  CurrentLoopTail(p, image, limit, axis, notchAllowed, gap, place);
}

// Takes both feedbacks from the motor: the position directly to PositionJunction, the speed
// through SpeedCalcBlock up to SpeedJunction. It fits only plans that placed the calculation under
// the speed junction and have a position junction.
void PositionTap(Planner& p) {
  p.Elbow(MotorBlock, PositionJunction, kLeft, kMiddle, O);
  p.Elbow(MotorBlock, SpeedCalcBlock, kLeft, kMiddle, O);
  p.Arrow(SpeedCalcBlock, SpeedJunction, kTop, kMiddle, O);
  p.Op(DiagramOp::PositionTap, &MotorBlock, &SpeedCalcBlock, 0, 0, 0, O);
}

void PlanSpeed(Planner& p, const uint8_t* image) {
  ResetAnalogRefBlock();
  // Bit 3 of this field shows the ramps; bit 2, read further down, tells whether the aux reference
  // is in use. Aux type 2 is the "Torque Limit" choice, where the aux value goes to the current
  // limit and is not added to the main reference.
  const uint16_t flag3 = Field(image, kCdOffDriveFlag3);
  const bool auxOnLimit = Field(image, kCdOffAuxSpeedType) == 2;
  const bool ramps = (flag3 & 8) != 0;
  p.First(AuxSpeedSelector);
  // The axis runs through the gap between the two selectors. The aux selector ends at 90 and the
  // main one starts at 170, so the axis at 130 is midway and the reference junction sits between
  // them.
  const int axis = AuxSpeedSelector.Y + AuxSpeedSelector.Height + 40;
  if (!auxOnLimit)
    p.At(RefJunction, AuxSpeedSelector.X + (AuxSpeedSelector.Width >> 1) - (RefJunction.Width >> 1),
         axis - (RefJunction.Height >> 1));
  p.At(MainSpeedSelector, 0, AuxSpeedSelector.Y + AuxSpeedSelector.Height + 80);
  DiagramBlock* last = &MainSpeedSelector;
  if (ramps) {
    p.At(RampsBlock, MainSpeedSelector.X + MainSpeedSelector.Width + 16, axis - (RampsBlock.Height >> 1));
    last = &RampsBlock;
  }
  // Starts at 226 behind the ramps or at 135 directly behind the selector. Without ramps nothing
  // is joined here, because the references further down lead straight into this block.
  p.RightOf(SpeedLimitBlock, *last, 25, axis);
  if (ramps) p.Bar(RampsBlock, SpeedLimitBlock, kRight, kMiddle, G);
  RightArrow(p, SpeedJunction, SpeedLimitBlock, 25, axis);
  SpeedLoopTail(p, image, CurrentLimitBlock, axis, true, 35, SpeedCalcPlace::BesideMotor);
  // The references, drawn last: the aux reference is shown white with a
  // dotted outline while it is not in use.
  const bool auxActive = (flag3 & 4) != 0;
  const TColor auxFill = auxActive ? G : kCdWhite;
  // The first block of the row takes the reference: the ramps if shown, otherwise the speed limit.
  // With the aux value on the torque limit there is no reference junction, so the main selector
  // leads here by an elbow.
  DiagramBlock& into = ramps ? RampsBlock : SpeedLimitBlock;
  if (auxOnLimit) {
    p.Elbow(AuxSpeedSelector, CurrentLimitBlock, kRight, kMiddle, auxFill, !auxActive);
    p.Elbow(MainSpeedSelector, into, kTop, kMiddle, G);
  } else {
    p.Arrow(AuxSpeedSelector, RefJunction, kBottom, kMiddle, auxFill, !auxActive);
    p.Arrow(MainSpeedSelector, RefJunction, kTop, kMiddle, G);
    p.Arrow(RefJunction, into, kRight, kMiddle, G);
  }
}

void PlanTorque(Planner& p, const uint8_t* image) {
  p.First(TorqueSelector);
  const int axis = Axis(TorqueSelector);
  DiagramBlock* last = &TorqueSelector;
  // Only the Iq filter bit counts here; the notch bit has no effect in torque control.
  if (Field(image, kCdOffDriveFlag1) & 2) {
    RightBar(p, IqFilterBlock, TorqueSelector, 25, axis);
    last = &IqFilterBlock;
  }
  RightArrow(p, CurrentJunction, *last, 25, axis);
  RightBar(p, CurrentRegBlock, CurrentJunction, 25, axis);
  p.Below(PowerBlock, CurrentRegBlock, 65);
  p.Arrow(CurrentRegBlock, PowerBlock, kBottom, kMiddle, G);
  p.Elbow(PowerBlock, CurrentJunction, kLeft, kThird, O);
  // This plan has no speed junction, and CurrentLoopTail would read the position another plan left
  // in it. The loop is therefore laid out here, with the motor a fixed 25 left of the current
  // junction. Without the filter the junction is at 125 and the motor at 10.
  p.At(MotorBlock, CurrentJunction.X - MotorBlock.Width - 25, Axis(PowerBlock) - (MotorBlock.Height >> 1));
  p.Arrow(PowerBlock, MotorBlock, kLeft, kTwoThirds, G);
}

// Shared by gearbox, positioner and cam, which differ only in the head block. Its height sets the
// axis for the whole row: 55 for the gearbox, 65 for the cam.
void PlanPositionLoop(Planner& p, const uint8_t* image, DiagramBlock& head) {
  p.First(head);
  const int axis = Axis(head);
  RightArrow(p, PositionJunction, head, 25, axis);
  RightBar(p, PositionRegBlock, PositionJunction, 25, axis);
  RightArrow(p, SpeedJunction, PositionRegBlock, 25, axis);
  SpeedLoopTail(p, image, CurrentLimitBlock, axis, true, 65, SpeedCalcPlace::UnderSpeedJunction);
  PositionTap(p);
}

void PressureSensorUnder(Planner& p) {
  // The sensor is wider than the junction, so the offset is negative: (18 - 40) >> 1 = -11 centres
  // it. PressureJunction must be placed first.
  p.At(PressureSensorBlock, PressureJunction.X + ((PressureJunction.Width - PressureSensorBlock.Width) >> 1),
       PressureJunction.Y + PressureJunction.Height + 35);
  p.Arrow(PressureSensorBlock, PressureJunction, kTop, kMiddle, O);
}

void PlanServoPress(Planner& p, const uint8_t* image) {
  p.First(ServoPressBlock);
  const int axis = Axis(ServoPressBlock);
  DiagramBlock* last = &ServoPressBlock;
  // Either of the two lowest bits is enough to show the ramps.
  if (Field(image, kCdOffPressureFlags) & 3) {
    RightBar(p, MachineRampsBlock, ServoPressBlock, 25, axis);
    last = &MachineRampsBlock;
  }
  RightArrow(p, PressureJunction, *last, 25, axis);
  PressureSensorUnder(p);
  RightBar(p, PressureRegBlock, PressureJunction, 25, axis);
  RightArrow(p, SpeedJunction, PressureRegBlock, 35, axis);
  SpeedLoopTail(p, image, MachineLimitBlock, axis, false, 65, SpeedCalcPlace::UnderSpeedJunction);
  // There is no position junction in this plan, so PositionTap does not fit and only the speed
  // feedback is drawn.
  p.Elbow(MotorBlock, SpeedCalcBlock, kLeft, kMiddle, O);
  p.Arrow(SpeedCalcBlock, SpeedJunction, kTop, kMiddle, O);
}

void PlanServoCylinder(Planner& p, const uint8_t* image) {
  p.First(ServoCylinderBlock);
  const int upper = Axis(ServoCylinderBlock);
  RightArrow(p, PressureJunction, ServoCylinderBlock, 25, upper);
  PressureSensorUnder(p);
  RightBar(p, PidPressureRegBlock, PressureJunction, 25, upper);
  p.At(MachinePositionerBlock, 0,
       static_cast<int>(std::trunc(ServoCylinderBlock.Y + ServoCylinderBlock.Height * 4.0 / 3.0)));
  const int axis = Axis(MachinePositionerBlock);
  RightArrow(p, PositionJunction, MachinePositionerBlock, 25, axis);
  RightBar(p, PositionRegBlock, PositionJunction, 25, axis);
  RightArrow(p, SpeedJunction, PositionRegBlock, 25, axis);
  RightBar(p, SpeedRegBlock, SpeedJunction, 25, axis);
  RightBar(p, PidCurrentLimitBlock, SpeedRegBlock, 25, axis);
  // The pressure row ends here: its output enters the current limit from above, where it meets the
  // position and speed loops. Both blocks are placed by now.
  p.Elbow(PidPressureRegBlock, PidCurrentLimitBlock, kRight, kMiddle, G);
  CurrentLoopTail(p, image, PidCurrentLimitBlock, axis, true, 65, SpeedCalcPlace::UnderSpeedJunction);
  PositionTap(p);
}

void PlanWinder(Planner& p, const uint8_t* image) {
  p.First(WinderBlock);
  // The axis is at two thirds of the block's height, 90 of 135, to line up with the bar that
  // leaves at kTwoThirds. The thinner elbow leaves at one third and passes over the regulator
  // straight to the speed junction.
  const int axis = WinderBlock.Y + WinderBlock.Height * 2 / 3;
  p.RightOf(WinderRegBlock, WinderBlock, 25, axis);
  p.Bar(WinderBlock, WinderRegBlock, kRight, kTwoThirds, G);
  RightArrow(p, SpeedJunction, WinderRegBlock, 25, axis);
  p.Elbow(WinderBlock, SpeedJunction, kRight, kThird, G, false, 8);
  SpeedLoopTail(p, image, CurrentLimitBlock, axis, true, 35, SpeedCalcPlace::BesideMotor);
}

void PlanYarn(Planner& p, const uint8_t* image) {
  p.First(YarnBlock);
  const int axis = Axis(YarnBlock);
  RightArrow(p, SpeedJunction, YarnBlock, 25, axis);
  SpeedLoopTail(p, image, CurrentLimitBlock, axis, true, 35, SpeedCalcPlace::BesideMotor);
}

}  // namespace

// The case numbers are the indexes of kControlDiagramCapacity, and `list` must have room for
// `capacity` entries. An unknown type records no steps and leaves the list all null. The image may
// be null.
void PlanControlDiagram(uint16_t controlType, const uint8_t* image, DiagramBlock** list, uint16_t capacity,
                        std::vector<DiagramOp>* ops) {
  Planner p(list, capacity, ops);
  switch (controlType) {
    case 0: PlanSpeed(p, image); break;
    case 1: PlanTorque(p, image); break;
    case 2: PlanPositionLoop(p, image, GearboxBlock); break;
    case 3: PlanPositionLoop(p, image, PositionerBlock); break;
    case 4: PlanPositionLoop(p, image, CamBlock); break;
    case 5: PlanServoPress(p, image); break;
    case 6: PlanServoCylinder(p, image); break;
    case 7: PlanWinder(p, image); break;
    case 8: PlanYarn(p, image); break;
    default: break;
  }
}

// ---- Position feedback diagram ------------------------------------------------------

namespace {

// The label texts live while the diagram is drawn; one text serves every
// language slot.
wchar_t g_motorSensorText[100];
wchar_t g_externalText[100];
// The labels expect one pointer per language, but the text is already in the requested one, so all
// slots lead to the same buffer. Making a new plan changes the text under labels that are already
// shown.
const wchar_t* const g_motorSensorSlots[4] = {g_motorSensorText, g_motorSensorText, g_motorSensorText,
                                              g_motorSensorText};
const wchar_t* const g_externalSlots[4] = {g_externalText, g_externalText, g_externalText, g_externalText};

void CopyText(wchar_t (&to)[100], const std::wstring& from) {
  // Taking the array by reference makes sizeof cover the whole buffer, where a pointer would give
  // only its own size. At most 99 characters are copied, so the cleared last one always ends the
  // text, and a shorter text leaves nothing of the previous one.
  std::memset(to, 0, sizeof(to));
  const size_t n = from.size() < 99 ? from.size() : 99;
  std::wmemcpy(to, from.data(), n);
}

// The same numbers as the control types whose plans contain the position regulator: gearbox,
// positioner, cam and servo cylinder.
bool PositionModeActive(uint8_t kind) { return kind == 2 || kind == 3 || kind == 4 || kind == 6; }

}  // namespace

void PlanPositionFeedbackDiagram(const uint8_t* image, const PositionFeedbackInput& in, DiagramBlock** list,
                                 uint16_t capacity, std::vector<DiagramOp>* ops) {
  const bool active = PositionModeActive(in.modeKind);
  // Outside the position modes the forward path turns grey and its last arrow, into the speed
  // control, is left out. The feedback path stays orange, since the sensors are shown in either
  // case.
  const TColor f = active ? G : kCdGrey;
  const bool sensorConfigured = Field(image, kCdOffExternalPosSensor) != 0;
  CopyText(g_motorSensorText, MotorSensorDescription(Field(image, kCdOffFeedbackType), in.language));
  CopyText(g_externalText, sensorConfigured && in.externalText ? std::wstring(in.externalText)
                                                               : std::wstring(L"----------"));
  MotorFeedbackLabel.Text1 = g_motorSensorSlots;
  EncoderFeedbackLabel.Text1 = g_externalSlots;
  // The external label turns red in one case: a sensor is configured but feedback does not come
  // from it. With no sensor configured the label shows dashes in the normal colours.
  const bool plain = in.externalFeedback || !sensorConfigured;
  EncoderFeedbackLabel.Color1 = plain ? kCdAmber : kCdRed;
  EncoderFeedbackLabel.Color3 = plain ? kCdBlue : kCdRed;
  GearRatioBlock.Text1 = in.secondRatio ? kGearRatio2 : kGearRatio1;
  GearRatioBlock.Value = in.secondRatio ? 1 : 0;

  Planner p(list, capacity, ops);
  // These go straight to Op because this diagram uses connectors of width 8, while Planner's own
  // helpers default to 10.
  auto arrow = [&](DiagramBlock& a, DiagramBlock& b, int side, TColor c) {
    p.Op(DiagramOp::Arrow, &a, &b, side, kMiddle, 8, c);
  };
  auto bar = [&](DiagramBlock& a, DiagramBlock& b, TColor c) { p.Op(DiagramOp::Bar, &a, &b, kRight, kMiddle, 8, c); };
  auto elbowArrow = [&](DiagramBlock& a, DiagramBlock& b, int side, TColor c) {
    p.Op(DiagramOp::ElbowArrow, &a, &b, side, kMiddle, 8, c);
  };
  auto elbowBar = [&](DiagramBlock& a, DiagramBlock& b, TColor c) {
    p.Op(DiagramOp::ElbowBar, &a, &b, kRight, kMiddle, 8, c);
  };

  // The switch arrows go under everything; they join blocks whose places
  // do not depend on them.
  p.Op(DiagramOp::ClearCanvas, nullptr, nullptr, 0, 0, 0, kCdWhite);
  // The selected path is shown by which node the arrow points at: the gear ratio branch for
  // external feedback, the direct one otherwise. The arrow on the feedback side follows the same
  // flag. Neither has coordinates yet, so the steps can be drawn only after the whole plan is
  // done.
  p.Op(DiagramOp::RotatedArrow, &FeedForwardJunction, in.externalFeedback ? &RatioPathNode : &DirectPathNode, 0, 0,
       8, f);
  p.Op(DiagramOp::RotatedArrow, in.externalFeedback ? &EncoderFeedbackNode : &MotorFeedbackNode, &FeedbackNode, 0, 0,
       8, O);

  p.First(VelocityRefLabel);
  p.Below(PositionRefLabel, VelocityRefLabel, 20);
  const int y = Axis(PositionRefLabel);
  p.RightOf(PositionJunction, PositionRefLabel, 20, y);
  arrow(PositionRefLabel, PositionJunction, kRight, f);
  p.RightOf(PosGainBlock, PositionJunction, 20, y);
  bar(PositionJunction, PosGainBlock, f);
  p.RightOf(FeedForwardJunction, PosGainBlock, 20, y);
  arrow(PosGainBlock, FeedForwardJunction, kRight, f);
  elbowArrow(VelocityRefLabel, FeedForwardJunction, kRight, f);
  const int nodeX = FeedForwardJunction.X + FeedForwardJunction.Width + 25;
  // The two branches lie 25 above and below the main row. With y = 65 their centres are at 40 and
  // 90, both at x = 271, and they meet again at SpeedRefNode on the row itself.
  p.At(DirectPathNode, nodeX, y - (DirectPathNode.Height >> 1) - 25);
  p.At(RatioPathNode, nodeX, y + 25 - (RatioPathNode.Height >> 1));
  p.RightOf(GearRatioBlock, RatioPathNode, 10, y + 25);
  bar(RatioPathNode, GearRatioBlock, f);
  p.RightOf(SpeedRefNode, GearRatioBlock, 10, y);
  elbowBar(DirectPathNode, SpeedRefNode, f);
  elbowBar(GearRatioBlock, SpeedRefNode, f);
  p.RightOf(SpeedControlLabel, SpeedRefNode, 20, y);
  if (active) arrow(SpeedRefNode, SpeedControlLabel, kRight, f);

  // The feedback half repeats the pattern 110 lower: the motor sensor 25 above its centre line,
  // the external sensor 25 below. Arrows leave the left sides here because the signal runs back
  // towards the position junction.
  const int yf = y + 110;
  p.At(FeedbackNode, PositionJunction.X + 30, yf - (FeedbackNode.Height >> 1));
  elbowArrow(FeedbackNode, PositionJunction, kLeft, O);
  p.At(MotorFeedbackNode, FeedbackNode.X + FeedbackNode.Width + 25, yf - 25 - (MotorFeedbackNode.Height >> 1));
  p.RightOf(MotorFeedbackLabel, MotorFeedbackNode, 10, yf - 25);
  bar(MotorFeedbackNode, MotorFeedbackLabel, O);
  p.RightOf(MotorLabel, MotorFeedbackLabel, 20, yf - 25);
  arrow(MotorLabel, MotorFeedbackLabel, kLeft, O);
  // Takes its X from the motor node so the two switch contacts stay in one column.
  p.At(EncoderFeedbackNode, MotorFeedbackNode.X, yf + 25 - (EncoderFeedbackNode.Height >> 1));
  p.RightOf(EncoderFeedbackLabel, EncoderFeedbackNode, 10, yf + 25);
  bar(EncoderFeedbackNode, EncoderFeedbackLabel, O);
  p.RightOf(ExternalSensorLabel, EncoderFeedbackLabel, 20, yf + 25);
  arrow(ExternalSensorLabel, EncoderFeedbackLabel, kLeft, O);
}

// ---- Motor feedback sensors -----------------------------------------------------------

const wchar_t MotorSensorNames[kMotorSensorCount][4][kMotorSensorWidth] = {
    {L"0 - Encoder Incr. senza Halls - J5", L"0 - Incr. Encoder without Halls - J5",
     L"0 - Codeur Incr. sans Halls - J5", L"0 - 错误 编码器不带霍尔传感器 - J6"},
    {L"1 - Encoder Incr. con Halls - J5", L"1 - Incr. Encoder with Halls - J5", L"1 - Codeur Incr. avec Halls - J5",
     L"1 - 错误 编码器带霍尔传感器 - J6"},
    {L"2 - Solo sonde Halls - J5", L"2 - Halls only - J5", L"2 - Halls seules - J5", L"2 - 只有霍尔传感器 - J6"},
    {L"3 - Encoder SSI - J5", L"3 - Encoder SSI - J5", L"3 - Codeur SSI - J5", L"3 - 编码器 SSI - J6"},
    {L"4 - Sensorless", L"4 - Sensorless", L"4 - Sensorless", L"4 - 无传感器"},
    {L"5 - Resolver - J6", L"5 - Resolver - J6", L"5 - Resolver - J6", L"5 - 分解器 - J6"},
    {L"6 - Encoder Biss - J5", L"6 - Encoder Biss - J5", L"6 - Encoder Biss - J5", L"6 - 编码器Biss - J6"},
    {L"7 - Encoder Endat - J5", L"7 - Encoder Endat - J5", L"7 - Codeur Endat - J5", L"7 - 编码器Endat - J5"},
    {L"8 - Encoder Biss Sin/Cos - J6", L"8 - Encoder Biss Sin/Cos - J6", L"8 - Codeur Biss Sin/Cos - J6",
     L"8 - 编码器Biss Sin/Cos - J6"},
    {L"9 - Encoder Endat Sin/Cos - J6", L"9 - Encoder Endat Sin/Cos - J6", L"9 - Codeur Endat Sin/Cos - J6",
     L"9 - 编码器Endat Sin/Cos - J6"},
    {L"10 - Incr. Encoder Sin/Cos - J6", L"10 - Incr. Encoder Sin/Cos - J6", L"10 - Codeur Incr. Sin/Cos - J6",
     L"10 - 增量编码器Sin/Cos - J6"},
    {L"11 - Encoder SSI Sin/Cos - J6", L"11 - Encoder SSI Sin/Cos - J6", L"11 - Codeur SSI Sin/Cos - J6",
     L"11 - 编码器SSI Sin/Cos - J6"},
    // A second Biss variant; named by its protocol only.
    {L"12 - Enc.Biss variante - J5", L"12 - Enc. Biss variant - J5", L"12 - Codeur Biss variante - J5",
     L"12 - 编码器 Biss 变体 - J5"},
    {L"13 - Encoder Hiperface - J6", L"13 - Encoder Hiperface - J6", L"13 - Codeur Hiperface - J6",
     L"12 - 编码器Hiperface - J6"},
};

std::wstring MotorSensorDescription(uint16_t feedbackType, unsigned language) {
  // Checked before the table is read; an unknown type gives dashes.
  if (feedbackType >= kMotorSensorCount) return L"-----";
  // The mask keeps the index within the four languages, so 5 reads the same column as 1.
  const wchar_t* s = MotorSensorNames[feedbackType][language & 3];
  // The count stops at the terminator or at the row's width, so a name that fills its row
  // completely does not run into the next one.
  size_t n = 0;
  while (n < kMotorSensorWidth && s[n]) ++n;
  return n > 3 ? std::wstring(s + 3, n - 3) : std::wstring();
}
