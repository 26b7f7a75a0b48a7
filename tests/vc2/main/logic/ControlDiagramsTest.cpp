// The control block diagrams without a canvas: which blocks each control
// type shows for its switch bits and in which order, where they go, the
// reference connectors of the speed diagram, the position feedback
// diagram's items, texts and colours, and the sensor names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "vc2/main/logic/ControlDiagrams.h"

using namespace cdblocks;

namespace {

// Stands in for the drive image the planner reads, with every word zero until Set writes it.
// Offsets count bytes, and Set needs room for two of them, so 8190 is the last usable offset.
struct Image {
  uint8_t bytes[8192] = {};
  void Set(uint32_t off, uint16_t v) { std::memcpy(bytes + off, &v, 2); }
};

// Stops at the first null or at the capacity, whichever comes first. A full list has no null at
// its end: the torque diagram with its Iq filter fills all 6 of its entries.
std::vector<DiagramBlock*> Listed(DiagramBlock** list, uint16_t capacity) {
  std::vector<DiagramBlock*> out;
  for (uint16_t i = 0; i < capacity && list[i]; ++i) out.push_back(list[i]);
  return out;
}

// Plans one diagram and returns its blocks in list order. The blocks are shared global objects
// whose position and contents planning rewrites, so a test must read them before it plans another
// diagram. Pass ops to receive the drawing steps as well.
std::vector<DiagramBlock*> Plan(uint16_t type, const Image& img, std::vector<DiagramOp>* ops = nullptr) {
  DiagramBlock* list[20];
  // Address 1 is only a marker and is never dereferenced. Being non-null, it tells an entry the
  // planner left alone from one it cleared.
  for (auto*& p : list) p = reinterpret_cast<DiagramBlock*>(1);  // stale entries must be cleared
  // A type outside the table has no capacity to look up, so the whole array of 20 is offered; the
  // lookup must not be made with such a type.
  const uint16_t cap = type < kControlTypeCount ? kControlDiagramCapacity[type] : 20;
  PlanControlDiagram(type, img.bytes, list, cap, ops);
  // Every entry up to the capacity must be either a block or null. The failure is not fatal, so
  // one run reports all the stale entries.
  for (uint16_t i = 0; i < cap; ++i)
    if (list[i] == reinterpret_cast<DiagramBlock*>(1)) ADD_FAILURE() << "entry " << i << " left stale";
  return Listed(list, cap);
}

// One row gives the four switch words and the list they must produce. In flag1, bit 0 shows the
// notch and bit 1 the Iq filter, where the type has them; in flag3, 0x8 shows the ramps of the
// speed diagram. For the servo press, either of the two low pressure bits shows the machine ramps.
struct ListCase {
  const char* name;
  uint16_t type;
  uint16_t flag1, flag3, auxType, pressureFlags;
  std::vector<DiagramBlock*> expected;
};

}  // namespace

TEST(ControlDiagramLists, EachControlTypeListsItsBlocksInPlacementOrder) {
  const std::vector<ListCase> cases = {
      {"speed, everything on", 0, 0x3, 0x8, 0, 0,
       {&AuxSpeedSelector, &RefJunction, &MainSpeedSelector, &RampsBlock, &SpeedLimitBlock, &SpeedJunction,
        &SpeedRegBlock, &CurrentLimitBlock, &NotchBlock, &IqFilterBlock, &CurrentJunction, &CurrentRegBlock,
        &PowerBlock, &MotorBlock, &SpeedCalcBlock}},
      {"speed, aux on the current limit, nothing switched", 0, 0, 0, 2, 0,
       {&AuxSpeedSelector, &MainSpeedSelector, &SpeedLimitBlock, &SpeedJunction, &SpeedRegBlock, &CurrentLimitBlock,
        &CurrentJunction, &CurrentRegBlock, &PowerBlock, &MotorBlock, &SpeedCalcBlock}},
      {"torque with the Iq filter (the notch never shows)", 1, 0x3, 0, 0, 0,
       {&TorqueSelector, &IqFilterBlock, &CurrentJunction, &CurrentRegBlock, &PowerBlock, &MotorBlock}},
      {"torque plain", 1, 0, 0, 0, 0, {&TorqueSelector, &CurrentJunction, &CurrentRegBlock, &PowerBlock, &MotorBlock}},
      {"electric axis, both filters", 2, 0x3, 0, 0, 0,
       {&GearboxBlock, &PositionJunction, &PositionRegBlock, &SpeedJunction, &SpeedRegBlock, &CurrentLimitBlock,
        &NotchBlock, &IqFilterBlock, &CurrentJunction, &CurrentRegBlock, &PowerBlock, &MotorBlock, &SpeedCalcBlock}},
      {"positioner, notch only", 3, 0x1, 0, 0, 0,
       {&PositionerBlock, &PositionJunction, &PositionRegBlock, &SpeedJunction, &SpeedRegBlock, &CurrentLimitBlock,
        &NotchBlock, &CurrentJunction, &CurrentRegBlock, &PowerBlock, &MotorBlock, &SpeedCalcBlock}},
      {"cam", 4, 0, 0, 0, 0,
       {&CamBlock, &PositionJunction, &PositionRegBlock, &SpeedJunction, &SpeedRegBlock, &CurrentLimitBlock,
        &CurrentJunction, &CurrentRegBlock, &PowerBlock, &MotorBlock, &SpeedCalcBlock}},
      {"servo press with a ramp bit and both filter bits", 5, 0x3, 0, 0, 0x2,
       {&ServoPressBlock, &MachineRampsBlock, &PressureJunction, &PressureSensorBlock, &PressureRegBlock,
        &SpeedJunction, &SpeedRegBlock, &MachineLimitBlock, &IqFilterBlock, &CurrentJunction, &CurrentRegBlock,
        &PowerBlock, &MotorBlock, &SpeedCalcBlock}},
      {"servo press, ramp bit 0, no filters", 5, 0, 0, 0, 0x1,
       {&ServoPressBlock, &MachineRampsBlock, &PressureJunction, &PressureSensorBlock, &PressureRegBlock,
        &SpeedJunction, &SpeedRegBlock, &MachineLimitBlock, &CurrentJunction, &CurrentRegBlock, &PowerBlock,
        &MotorBlock, &SpeedCalcBlock}},
      {"servo cylinder, both filters", 6, 0x3, 0, 0, 0,
       {&ServoCylinderBlock, &PressureJunction, &PressureSensorBlock, &PidPressureRegBlock, &MachinePositionerBlock,
        &PositionJunction, &PositionRegBlock, &SpeedJunction, &SpeedRegBlock, &PidCurrentLimitBlock, &NotchBlock,
        &IqFilterBlock, &CurrentJunction, &CurrentRegBlock, &PowerBlock, &MotorBlock, &SpeedCalcBlock}},
      {"winder, both filters", 7, 0x3, 0, 0, 0,
       {&WinderBlock, &WinderRegBlock, &SpeedJunction, &SpeedRegBlock, &CurrentLimitBlock, &NotchBlock,
        &IqFilterBlock, &CurrentJunction, &CurrentRegBlock, &PowerBlock, &MotorBlock, &SpeedCalcBlock}},
      {"yarn, both filters", 8, 0x3, 0, 0, 0,
       {&YarnBlock, &SpeedJunction, &SpeedRegBlock, &CurrentLimitBlock, &NotchBlock, &IqFilterBlock,
        &CurrentJunction, &CurrentRegBlock, &PowerBlock, &MotorBlock, &SpeedCalcBlock}},
      {"a type outside the table", 9, 0x3, 0x8, 0, 0x3, {}},
  };
  // Each case gets a fresh zeroed image, so no switch carries over from the row before. The last
  // row asks for type 9 with switches set and expects an empty list, which also proves that all 20
  // entries were cleared.
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    Image img;
    img.Set(kCdOffDriveFlag1, c.flag1);
    img.Set(kCdOffDriveFlag3, c.flag3);
    img.Set(kCdOffAuxSpeedType, c.auxType);
    img.Set(kCdOffPressureFlags, c.pressureFlags);
    EXPECT_EQ(Plan(c.type, img), c.expected);
  }
}

TEST(ControlDiagramLists, TheWidestCaseOfEveryTypeFillsItsCapacityExactly) {
  // The auxiliary type stays 0 here because 2 would remove the reference junction and leave the
  // speed list one short of its widest.
  Image img;
  img.Set(kCdOffDriveFlag1, 0x3);
  img.Set(kCdOffDriveFlag3, 0x8);
  img.Set(kCdOffPressureFlags, 0x3);
  // For speed, the 11 blocks shown with nothing switched and the auxiliary reference on the
  // current limit are joined by the reference junction, the ramps, the notch and the Iq filter,
  // which makes 15. Adding an optional block to a type means raising its capacity and its number
  // here together.
  const size_t widest[kControlTypeCount] = {15, 6, 13, 13, 13, 14, 17, 12, 11};
  for (uint16_t t = 0; t < kControlTypeCount; ++t) {
    EXPECT_EQ(kControlDiagramCapacity[t], widest[t]) << t;
    EXPECT_EQ(Plan(t, img).size(), widest[t]) << t;
  }
}

TEST(ControlDiagramPlacement, SpeedDiagramWithoutSwitchesSitsOnTheMainAxis) {
  Image img;
  // The returned list is not needed: planning leaves the coordinates in the global blocks, and the
  // table below reads them there.
  Plan(0, img);
  struct {
    DiagramBlock* b;
    int x, y;
  } expected[] = {
      {&AuxSpeedSelector, 0, 0},   {&RefJunction, 46, 121},     {&MainSpeedSelector, 0, 170},
      {&SpeedLimitBlock, 135, 93}, {&SpeedJunction, 235, 121},  {&SpeedRegBlock, 278, 95},
      {&CurrentLimitBlock, 393, 93}, {&CurrentJunction, 493, 121}, {&CurrentRegBlock, 536, 95},
      {&PowerBlock, 536, 200},     {&MotorBlock, 389, 200},     {&SpeedCalcBlock, 272, 218},
  };
  // Blocks carry no name to print, so the message gives width and height to identify the one that
  // failed. The junctions are 18 pixels high, so their Y of 121 puts their centres on the axis at
  // 130.
  for (const auto& e : expected) {
    EXPECT_EQ(e.b->X, e.x) << e.b->Width << "x" << e.b->Height;
    EXPECT_EQ(e.b->Y, e.y) << e.b->Width << "x" << e.b->Height;
  }
}

TEST(ControlDiagramPlacement, TorqueMotorSitsItsWidthPlus25LeftOfTheCurrentJunction) {
  // Runs without and with the Iq filter. The motor is measured from the current junction, so the
  // rule must hold wherever the filter leaves that junction.
  for (uint16_t flag1 : {0, 2}) {
    Image img;
    img.Set(kCdOffDriveFlag1, flag1);
    std::vector<DiagramOp> ops;
    Plan(1, img, &ops);
    EXPECT_EQ(MotorBlock.X, CurrentJunction.X - MotorBlock.Width - 25);
    EXPECT_EQ(PowerBlock.Y, CurrentRegBlock.Y + CurrentRegBlock.Height + 65);
    // Compares the middles and not the tops, because the two blocks may differ in height and still
    // have to share one horizontal line.
    EXPECT_EQ(MotorBlock.Y + MotorBlock.Height / 2, PowerBlock.Y + PowerBlock.Height / 2);
    // No speed feedback: nothing orange besides the power stage's return.
    int orange = 0;
    // Block steps are left out of the count because only the colour of connectors tells feedback
    // from forward paths.
    for (const DiagramOp& op : ops)
      if (op.kind != DiagramOp::Block && op.fill == kCdFeedbackOrange) ++orange;
    EXPECT_EQ(orange, 1);
  }
}

TEST(ControlDiagramPlacement, ServoCylinderPutsThePositionerFourThirdsOfTheCylinderBelow) {
  Image img;
  Plan(6, img);
  EXPECT_EQ(MachinePositionerBlock.X, 0);
  EXPECT_EQ(MachinePositionerBlock.Y, 160);
  EXPECT_EQ(PressureSensorBlock.X, PressureJunction.X - 11);
  EXPECT_EQ(PressureSensorBlock.Y, PressureJunction.Y + 18 + 35);
  // Speed calculation centred under the speed junction, halfway to the motor.
  EXPECT_EQ(SpeedCalcBlock.X, SpeedJunction.X + 9 - 35);
  // The average of the junction's lower edge, 18 below its top, and the motor's top gives the
  // upper edge of the speed calculation block, not its middle.
  EXPECT_EQ(SpeedCalcBlock.Y, (SpeedJunction.Y + 18 + MotorBlock.Y) / 2);
}

TEST(ControlDiagramPlan, EveryListedBlockIsDrawnOnceInListOrder) {
  Image img;
  img.Set(kCdOffDriveFlag1, 0x3);
  img.Set(kCdOffDriveFlag3, 0x8);
  img.Set(kCdOffPressureFlags, 0x1);
  for (uint16_t t = 0; t < kControlTypeCount; ++t) {
    std::vector<DiagramOp> ops;
    const std::vector<DiagramBlock*> listed = Plan(t, img, &ops);
    std::vector<DiagramBlock*> drawn;
    // A Block step names its block in from alone, while any other step of these diagrams needs
    // both ends. Comparing the drawn blocks with the list catches one that is missing, repeated or
    // out of order.
    for (const DiagramOp& op : ops) {
      if (op.kind == DiagramOp::Block) drawn.push_back(op.from);
      else EXPECT_TRUE(op.from && op.to) << t;
    }
    EXPECT_EQ(drawn, listed) << t;
  }
}

namespace {

// Returns the last n steps, which works for the reference and feedback connectors because the
// planner emits them at the end. n must not exceed the number of steps; the cast keeps the
// subtraction signed.
std::vector<DiagramOp> TailConnectors(const std::vector<DiagramOp>& ops, size_t n) {
  return std::vector<DiagramOp>(ops.end() - static_cast<long>(n), ops.end());
}

}  // namespace

TEST(ControlDiagramPlan, AuxReferenceOnTheCurrentLimitTurnsBothReferenceConnectors) {
  Image img;
  // With type 2 the auxiliary reference goes to the current limit, so no reference junction is
  // listed. The main reference then runs straight to the speed limit, as the ramps are off too.
  img.Set(kCdOffAuxSpeedType, 2);
  img.Set(kCdOffDriveFlag3, 0x0);  // aux not in use: white, dotted
  std::vector<DiagramOp> ops;
  Plan(0, img, &ops);
  const auto last = TailConnectors(ops, 2);
  EXPECT_EQ(last[0].kind, DiagramOp::ElbowArrow);
  EXPECT_EQ(last[0].from, &AuxSpeedSelector);
  EXPECT_EQ(last[0].to, &CurrentLimitBlock);
  EXPECT_EQ(last[0].side, 1);
  EXPECT_EQ(last[0].fill, kCdWhite);
  EXPECT_TRUE(last[0].dotted);
  EXPECT_EQ(last[1].kind, DiagramOp::ElbowArrow);
  EXPECT_EQ(last[1].from, &MainSpeedSelector);
  EXPECT_EQ(last[1].to, &SpeedLimitBlock);
  EXPECT_EQ(last[1].side, 2);
  EXPECT_EQ(last[1].fill, kCdForwardGreen);
  EXPECT_FALSE(last[1].dotted);
}

TEST(ControlDiagramPlan, AuxReferenceInUseJoinsTheMainReferenceAtTheJunction) {
  Image img;
  // 0xC is 0x4, the auxiliary reference in use, plus 0x8, the ramps. The first makes its connector
  // green and solid; the second makes the junction lead to the ramps block. The auxiliary type
  // stays 0, so the junction is present.
  img.Set(kCdOffDriveFlag3, 0xC);  // aux in use, ramps shown
  std::vector<DiagramOp> ops;
  Plan(0, img, &ops);
  const auto last = TailConnectors(ops, 3);
  EXPECT_EQ(last[0].from, &AuxSpeedSelector);
  EXPECT_EQ(last[0].to, &RefJunction);
  EXPECT_EQ(last[0].side, 3);
  EXPECT_EQ(last[0].fill, kCdForwardGreen);
  EXPECT_FALSE(last[0].dotted);
  EXPECT_EQ(last[1].from, &MainSpeedSelector);
  EXPECT_EQ(last[1].to, &RefJunction);
  EXPECT_EQ(last[2].from, &RefJunction);
  EXPECT_EQ(last[2].to, &RampsBlock);
  for (const auto& op : last) EXPECT_EQ(op.kind, DiagramOp::Arrow);
}

TEST(ControlDiagramPlan, PositionLoopsJoinTheMotorFeedbackIntoOnePath) {
  Image img;
  std::vector<DiagramOp> ops;
  Plan(3, img, &ops);
  // The order matters: the branch to the position junction, the one to the speed calculation, the
  // speed calculation's output to the speed junction, and last the tap that joins the paths.
  const auto last = TailConnectors(ops, 4);
  EXPECT_EQ(last[0].to, &PositionJunction);
  EXPECT_EQ(last[1].to, &SpeedCalcBlock);
  EXPECT_EQ(last[2].from, &SpeedCalcBlock);
  EXPECT_EQ(last[2].to, &SpeedJunction);
  EXPECT_EQ(last[3].kind, DiagramOp::PositionTap);
  // The servo press has no position feedback.
  ops.clear();
  // The vector still held the positioner's steps, a PositionTap among them. Emptying it first
  // makes sure that the checks below see the servo press alone.
  Plan(5, img, &ops);
  for (const DiagramOp& op : ops) {
    EXPECT_NE(op.kind, DiagramOp::PositionTap);
    EXPECT_NE(op.to, &PositionJunction);
  }
}

TEST(ControlDiagramBlocks, SpeedLayoutRestoresTheFiveChoiceMainSelector) {
  // The selector is a shared object, so it can reach the planner in a different shape. Three
  // choices and a height of 90 are set on purpose, and planning the speed diagram must bring back
  // five choices and 125.
  MainSpeedSelector.ChoiceCount = 3;
  MainSpeedSelector.ValueCount = 3;
  MainSpeedSelector.Height = 90;
  Image img;
  Plan(0, img);
  EXPECT_EQ(MainSpeedSelector.ChoiceCount, 5);
  EXPECT_EQ(MainSpeedSelector.ValueCount, 5);
  EXPECT_EQ(MainSpeedSelector.ChoiceStride, kMainSpeedStride);
  EXPECT_EQ(MainSpeedSelector.Height, 125);
  // Choices is one flat table, language by language, with each text in a cell of kMainSpeedStride
  // characters. Language 1 and choice 4 give cell 1 * 5 + 4 = 9.
  EXPECT_EQ(std::wstring(MainSpeedSelector.Choices + (1 * 5 + 4) * kMainSpeedStride), L"Traction control");
}

TEST(ControlDiagramBlocks, SelectorsChartsAndPicturesCarryTheirData) {
  EXPECT_EQ(AuxSpeedSelector.Number, 1);
  EXPECT_EQ(AuxSpeedSelector.ValueCount, 3);
  // With three choices per language, language 3 and choice 2 give cell 3 * 3 + 2 = 11. The torque
  // selector below has two, so its cell 2 * 2 + 1 = 5 is the second French text.
  EXPECT_EQ(std::wstring(AuxSpeedSelector.Choices + (3 * 3 + 2) * kAuxSpeedStride), L"扭矩限制");
  EXPECT_EQ(TorqueSelector.ValueCount, 2);
  EXPECT_EQ(std::wstring(TorqueSelector.Choices + (2 * 2 + 1) * kTorqueStride), L"Intérieure");
  EXPECT_EQ(SpeedRegBlock.Data2, kSpeedSamples.Response);
  EXPECT_EQ(CurrentRegBlock.Data3, kCurrentSamples.Reference);
  EXPECT_EQ(PressureRegBlock.Data1, kPositionSamples.X);
  EXPECT_EQ(SpeedRegBlock.ValueCount, kSampleCount);
  // These pairs pin the edges of the sample curves: the speed reference steps up between samples 2
  // and 3, and the current reference drops between 12 and 13. The X values jump from 16 to 18, so
  // X cannot be replaced by the sample's index.
  EXPECT_EQ(kSpeedSamples.Reference[2], 0);
  EXPECT_EQ(kSpeedSamples.Reference[3], 100);
  EXPECT_EQ(kCurrentSamples.Reference[12], 100);
  EXPECT_EQ(kCurrentSamples.Reference[13], 0);
  EXPECT_EQ(kPositionSamples.X[16], 16);
  EXPECT_EQ(kPositionSamples.X[17], 18);
  for (uint8_t i = 0; i < static_cast<uint8_t>(CdPicture::Count); ++i) {
    const std::vector<uint8_t>& bmp = ControlDiagramPicture(static_cast<CdPicture>(i));
    // A bitmap's file header takes 14 bytes and the common info header 40, so more than 54 means
    // that pixel data follows. The four bytes at offset 2 hold the file size and must match the
    // buffer, which reveals a truncated picture.
    ASSERT_GT(bmp.size(), 54u) << int(i);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    uint32_t size;
    std::memcpy(&size, bmp.data() + 2, 4);
    EXPECT_EQ(size, bmp.size());
  }
}

// ---- Position feedback diagram ----------------------------------------------------------

namespace {

// Keeps one planned feedback diagram: the raw list, its blocks up to the first null, and the
// drawing steps. The raw list starts uninitialised, so its contents mean nothing until
// PlanFeedback has run.
struct FeedbackPlan {
  std::vector<DiagramBlock*> listed;
  std::vector<DiagramOp> ops;
  DiagramBlock* list[kPositionFeedbackCapacity];
};

// Offers the full capacity, so the planner has to write the nulls behind the last item itself;
// Listed relies on them to find the end.
void PlanFeedback(FeedbackPlan& f, const Image& img, const PositionFeedbackInput& in) {
  PlanPositionFeedbackDiagram(img.bytes, in, f.list, kPositionFeedbackCapacity, &f.ops);
  f.listed = Listed(f.list, kPositionFeedbackCapacity);
}

// Returns the caption of language 1, English. A block without a caption table gives an empty
// string instead of a null access.
std::wstring Text(const DiagramBlock& b) { return b.Text1 ? std::wstring(b.Text1[1]) : std::wstring(); }

}  // namespace

TEST(PositionFeedbackDiagram, ListsItsSeventeenItemsInOrderThenNulls) {
  Image img;
  FeedbackPlan f;
  PlanFeedback(f, img, {});
  const std::vector<DiagramBlock*> expected = {
      &VelocityRefLabel, &PositionRefLabel, &PositionJunction, &PosGainBlock, &FeedForwardJunction, &DirectPathNode,
      &RatioPathNode, &GearRatioBlock, &SpeedRefNode, &SpeedControlLabel, &FeedbackNode, &MotorFeedbackNode,
      &MotorFeedbackLabel, &MotorLabel, &EncoderFeedbackNode, &EncoderFeedbackLabel, &ExternalSensorLabel};
  EXPECT_EQ(f.listed, expected);
  // The items end at index 16, so index 17 is the first that must be null.
  for (uint16_t i = 17; i < kPositionFeedbackCapacity; ++i) EXPECT_EQ(f.list[i], nullptr);
  for (DiagramBlock* b : expected) EXPECT_EQ(b->Clickable, 0);
  // Placement on the main axis (65) and the feedback axis (175).
  EXPECT_EQ(PositionRefLabel.Y, 50);
  EXPECT_EQ(PositionJunction.X, 90);
  // The two paths run 25 above and 25 below the axis at 65. Their nodes are 18 high, so the tops
  // are 40 - 9 = 31 and 90 - 9 = 81. The gear ratio block is centred on the lower path, 29 above
  // its middle at 61.
  EXPECT_EQ(DirectPathNode.Y, 65 - 9 - 25);
  EXPECT_EQ(RatioPathNode.Y, 65 + 25 - 9);
  EXPECT_EQ(GearRatioBlock.Y, 90 - 29);
  EXPECT_EQ(FeedbackNode.X, PositionJunction.X + 30);
  EXPECT_EQ(FeedbackNode.Y, 175 - 9);
  // The labels follow the same pattern around the feedback axis at 175: their middles are at 150
  // and 200, so with a half height of 15 their tops are at 135 and 185.
  EXPECT_EQ(MotorFeedbackLabel.Y, 150 - 15);
  EXPECT_EQ(EncoderFeedbackLabel.Y, 200 - 15);
  EXPECT_EQ(EncoderFeedbackNode.X, MotorFeedbackNode.X);
}

TEST(PositionFeedbackDiagram, LabelColoursSwitchArrowsAndForwardColourFollowTheInputs) {
  // Each row pairs the inputs with the label colours and the branch both switches must take. Red
  // marks a sensor that is configured while the loop runs on the motor. The external flag moves
  // both switches together, to the ratio path and to the encoder node. Kind 255 means no position
  // mode.
  struct Case {
    const char* name;
    uint16_t sensor;
    bool external;
    uint8_t kind;
    std::wstring encoderText;
    TColor band, text;
    DiagramBlock *forwardTo, *feedbackFrom;
    TColor forward;
  } cases[] = {
      {"no external sensor", 0, false, 3, L"----------", kCdAmber, kCdBlue, &DirectPathNode, &MotorFeedbackNode,
       kCdForwardGreen},
      {"sensor configured, loop on the motor", 4, false, 3, L"Encoder X", kCdRed, kCdRed, &DirectPathNode,
       &MotorFeedbackNode, kCdForwardGreen},
      {"sensor configured, loop on it", 4, true, 6, L"Encoder X", kCdAmber, kCdBlue, &RatioPathNode,
       &EncoderFeedbackNode, kCdForwardGreen},
      {"no position mode", 0, false, 255, L"----------", kCdAmber, kCdBlue, &DirectPathNode, &MotorFeedbackNode,
       kCdGrey},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image img;
    img.Set(kCdOffExternalPosSensor, c.sensor);
    PositionFeedbackInput in;
    in.externalFeedback = c.external;
    in.externalText = L"Encoder X";
    in.modeKind = c.kind;
    FeedbackPlan f;
    PlanFeedback(f, img, in);
    EXPECT_EQ(Text(EncoderFeedbackLabel), c.encoderText);
    EXPECT_EQ(EncoderFeedbackLabel.Color1, c.band);
    EXPECT_EQ(EncoderFeedbackLabel.Color3, c.text);
    std::vector<DiagramOp> rotated;
    bool arrowIntoSpeedControl = false;
    for (const DiagramOp& op : f.ops) {
      if (op.kind == DiagramOp::RotatedArrow) rotated.push_back(op);
      if (op.kind == DiagramOp::Arrow && op.to == &SpeedControlLabel) arrowIntoSpeedControl = true;
      // Blocks and the canvas clearing are not connectors, so their fill is ignored. Every
      // connector that is not feedback orange must have the forward colour, which turns grey as a
      // whole without a position mode.
      if (op.kind != DiagramOp::Block && op.kind != DiagramOp::ClearCanvas && op.fill != kCdFeedbackOrange) {
        EXPECT_EQ(op.fill, c.forward);
      }
      // The rotated arrows are the two switches and are exempt from the common connector width of
      // 8.
      if (op.kind != DiagramOp::Block && op.kind != DiagramOp::ClearCanvas && op.kind != DiagramOp::RotatedArrow) {
        EXPECT_EQ(op.width, 8);
      }
    }
    ASSERT_EQ(rotated.size(), 2u);
    // The forward switch is emitted before the feedback one, and the indexes below depend on that
    // order. The first starts at a fixed junction and changes its target; the second changes its
    // source and ends at a fixed node.
    EXPECT_EQ(rotated[0].from, &FeedForwardJunction);
    EXPECT_EQ(rotated[0].to, c.forwardTo);
    EXPECT_EQ(rotated[1].from, c.feedbackFrom);
    EXPECT_EQ(rotated[1].to, &FeedbackNode);
    EXPECT_EQ(rotated[1].fill, kCdFeedbackOrange);
    // Without a position mode the arrow into the speed control is left out altogether, not just
    // drawn in grey.
    EXPECT_EQ(arrowIntoSpeedControl, c.kind != 255);
  }
}

TEST(PositionFeedbackDiagram, SecondRatioAndMotorSensorText) {
  Image img;
  img.Set(kCdOffFeedbackType, 10);
  PositionFeedbackInput in;
  in.secondRatio = true;
  FeedbackPlan f;
  PlanFeedback(f, img, in);
  EXPECT_EQ(Text(GearRatioBlock), L"Gear ratio 2");
  EXPECT_EQ(std::wstring(GearRatioBlock.Text1[0]), L"Rapp. riduz. 2");
  EXPECT_EQ(GearRatioBlock.Value, 1);
  EXPECT_EQ(Text(MotorFeedbackLabel), L"- Incr. Encoder Sin/Cos - J6");
  // The same plan object is used again to show that the shared labels are rewritten on each call:
  // the second ratio's caption and value must not survive. Type 99 has no entry in the sensor
  // table, so the label falls back to hyphens.
  in.secondRatio = false;
  img.Set(kCdOffFeedbackType, 99);
  PlanFeedback(f, img, in);
  EXPECT_EQ(Text(GearRatioBlock), L"Gear ratio 1");
  EXPECT_EQ(GearRatioBlock.Value, 0);
  EXPECT_EQ(Text(MotorFeedbackLabel), L"-----");
}

TEST(MotorSensorNames, ThreeCharactersAreDroppedWhateverTheNumbersWidth) {
  // Three characters are cut from the front whatever the number. "0 - " has four, so a space
  // remains; "10 - " has five, so a hyphen and a space remain. Callers that compare these texts
  // must expect both forms.
  EXPECT_EQ(MotorSensorDescription(0, 0), L" Encoder Incr. senza Halls - J5");
  EXPECT_EQ(MotorSensorDescription(10, 1), L"- Incr. Encoder Sin/Cos - J6");
  EXPECT_EQ(MotorSensorDescription(5, 2), L" Resolver - J6");
  // The table ends at type 13, so 14 is the first value to give hyphens; 0xFFFF checks the far end
  // of the 16-bit range.
  EXPECT_EQ(MotorSensorDescription(14, 1), L"-----");
  EXPECT_EQ(MotorSensorDescription(0xFFFF, 3), L"-----");
  for (unsigned t = 0; t < kMotorSensorCount; ++t)
    for (unsigned l = 0; l < 4; ++l) {
      const std::wstring s = MotorSensorNames[t][l];
      // Strictly less, because the fixed-width cell also has to hold the terminating null.
      EXPECT_LT(s.size(), kMotorSensorWidth);
      // Searching backwards from position 0 can match only at the very start, so this tests for a
      // prefix. The cut of three characters depends on each text beginning with its number and " -
      // ".
      EXPECT_EQ(s.rfind(std::to_wstring(t == 13 && l == 3 ? 12 : t) + L" - ", 0), 0u) << t << " " << l;
    }
}
