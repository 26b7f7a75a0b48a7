// The control block diagrams of the nine control types and the position
// feedback diagram, without a canvas: the static block records with their
// titles, choice texts, sample sets and pictures, and the placement of each
// diagram as a plan: the blocks it shows in placement order, their
// positions, and the drawing steps (blocks and connectors) in the order the
// drawing unit (vc2/main/Vc2ControlDiagrams.h) carries them out. Also the
// table of motor feedback sensor names.
//
// Block records are shared by several diagrams; each plan rewrites the
// positions of the blocks it uses. Their value callbacks, variables and
// linked pages are bound at run time (the drawing unit and the page tree
// do it), so the records themselves are constants of the program image.
// User-interface thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/drive/DiagramGeometry.h"

// ---- Colours -------------------------------------------------------------------

constexpr TColor kCdForwardGreen = RGB(181, 240, 182);
constexpr TColor kCdFeedbackOrange = RGB(247, 177, 49);
constexpr TColor kCdAmber = RGB(240, 192, 2);
constexpr TColor kCdPaleGreen = RGB(239, 254, 226);
constexpr TColor kCdGrey = RGB(128, 128, 128);
constexpr TColor kCdWhite = RGB(255, 255, 255);
constexpr TColor kCdBlack = RGB(0, 0, 0);
constexpr TColor kCdBlue = RGB(0, 0, 255);
constexpr TColor kCdRed = RGB(255, 0, 0);

// ---- Image fields the diagrams read ----------------------------------------------

enum : uint32_t {
  kCdOffIoControlType = 140,
  kCdOffFeedbackType = 242,
  kCdOffDriveFlag1 = 1360,       // bit 0 notch filter, bit 1 Iq filter
  kCdOffDriveFlag3 = 1590,       // bit 2 aux reference active, bit 3 ramps
  kCdOffMainSpeedType = 1592,
  kCdOffAuxSpeedType = 1594,
  kCdOffExternalPosSensor = 1510,
  kCdOffTorqueRefFlags = 5364,   // bit 0 torque reference source
  kCdOffPressureFlags = 5384,    // bit 0 or 1: press ramps
  kCdOffModbusControlType = 6404,
};

constexpr unsigned kControlTypeCount = 9;

// ---- Blocks ----------------------------------------------------------------------

namespace cdblocks {
extern DiagramBlock AuxSpeedSelector, MainSpeedSelector, RampsBlock, RefJunction, SpeedJunction, SpeedLimitBlock,
    SpeedRegBlock, CurrentLimitBlock, PidCurrentLimitBlock, NotchBlock, IqFilterBlock, CurrentJunction,
    CurrentRegBlock, PowerBlock, MotorBlock, SpeedCalcBlock, PositionerBlock, MachinePositionerBlock,
    PositionJunction, PositionRegBlock, GearboxBlock, CamBlock, TorqueSelector, ServoPressBlock, ServoCylinderBlock,
    PressureRegBlock, PidPressureRegBlock, PressureJunction, PressureSensorBlock, MachineRampsBlock,
    MachineLimitBlock, WinderBlock, WinderRegBlock, YarnBlock;
// Position feedback diagram.
extern DiagramBlock VelocityRefLabel, PositionRefLabel, PosGainBlock, FeedForwardJunction, DirectPathNode,
    RatioPathNode, GearRatioBlock, SpeedRefNode, SpeedControlLabel, FeedbackNode, MotorFeedbackNode,
    EncoderFeedbackNode, MotorFeedbackLabel, EncoderFeedbackLabel, MotorLabel, ExternalSensorLabel;
}  // namespace cdblocks

// Every block of the control diagrams and of the position feedback diagram.
std::vector<DiagramBlock*> AllControlDiagramBlocks();

// Largest number of blocks each control type's diagram shows.
extern const uint16_t kControlDiagramCapacity[kControlTypeCount];
constexpr uint16_t kPositionFeedbackCapacity = 20;

// Choice texts [language][choice][stride].
constexpr uint16_t kAuxSpeedStride = 15, kMainSpeedStride = 25, kTorqueStride = 15;
extern const wchar_t kAuxSpeedChoices[4][3][kAuxSpeedStride];
extern const wchar_t kMainSpeedChoices[4][5][kMainSpeedStride];
extern const wchar_t kTorqueChoices[4][2][kTorqueStride];

// Mini-chart samples, 24 points each.
constexpr unsigned kSampleCount = 24;
struct SampleSet {
  double X[kSampleCount], Response[kSampleCount], Reference[kSampleCount];
};
extern const SampleSet kSpeedSamples, kCurrentSamples, kPositionSamples;

// The picture of a picture block: a complete BMP file (built once, on the
// first call; white, the lower-left pixel, is transparent).
enum class CdPicture : uint8_t {
  Ramps, Limiter, Notch, FirstOrder, Power, Motor, SpeedCalc, Positioner, Gearbox, Cam, ServoPress, ServoCylinder,
  PressureGauge, Winder, Yarn, Count
};
const std::vector<uint8_t>& ControlDiagramPicture(CdPicture p);

// The pages the blocks open with a double click (null: the block opens
// nothing). The page tree binds them when it is installed.
struct ControlDiagramPages {
  const PageNode *AuxSpeed, *MainSpeed, *Ramps, *Limit, *SpeedRegulator, *CurrentRegulator, *Notch, *IqFilter,
      *MotorData, *Positioner, *MachinePositioner, *PositionLoop, *Gearbox, *Cam, *Torque, *ServoPress,
      *ServoCylinder, *PressureRegulator, *PidLimits, *MachineRamps, *MachineLimit, *Winder, *WinderPid, *Yarn;
};
void BindControlDiagramPages(const ControlDiagramPages& pages);

// Sets MainSpeedSelector to its five-choice list (stride 25, 5 choices and
// values, 110 x 125).
void ResetAnalogRefBlock();

// ---- Plans -----------------------------------------------------------------------

// One drawing step of a diagram.
struct DiagramOp {
  enum Kind : uint8_t {
    Block,         // draw `from`
    Arrow,         // ConnectArrow from -> to
    Bar,           // ConnectBar
    ElbowArrow,    // ConnectElbowArrow
    ElbowBar,      // ConnectElbowBar
    RotatedArrow,  // ConnectRotatedArrow
    PositionTap,   // joins the two feedback arrows leaving the motor (from = motor, to = speed calculation)
    ClearCanvas,   // the whole canvas white
  };
  Kind kind;
  DiagramBlock* from;
  DiagramBlock* to;
  int side;      // 0 left, 1 right, 2 top, 3 bottom
  int position;  // SideOffset code
  uint16_t width;
  TColor fill;
  bool dotted;
};

// Places the blocks of a control type (0..8) for the given image (null:
// every switch off), lists them from entry 0 on (the rest null up to the
// capacity) and, when ops is given, appends the drawing steps. A type
// outside 0..8 lists nothing.
void PlanControlDiagram(uint16_t controlType, const uint8_t* image, DiagramBlock** list, uint16_t capacity,
                        std::vector<DiagramOp>* ops);

// What the position feedback diagram shows besides the image fields.
struct PositionFeedbackInput {
  bool externalFeedback = false;         // the loop is closed on the external sensor
  const wchar_t* externalText = nullptr;  // the page's current external-feedback choice
  uint8_t modeKind = 255;                 // 2, 3, 4 or 6: a position-capable mode is active
  bool secondRatio = false;               // gear ratio set 2 in use
  unsigned language = 1;
};
void PlanPositionFeedbackDiagram(const uint8_t* image, const PositionFeedbackInput& in, DiagramBlock** list,
                                 uint16_t capacity, std::vector<DiagramOp>* ops);

// ---- Motor feedback sensors --------------------------------------------------------

constexpr unsigned kMotorSensorCount = 14;
constexpr unsigned kMotorSensorWidth = 40;
// [feedback type][language], zero padded.
extern const wchar_t MotorSensorNames[kMotorSensorCount][4][kMotorSensorWidth];
// The description the diagram shows: the name without its first three
// characters; "-----" for a type outside the table.
std::wstring MotorSensorDescription(uint16_t feedbackType, unsigned language);
