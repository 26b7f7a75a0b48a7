// The four control diagrams: which blocks each lists under the drive
// settings, where it places them, and the connectors a drawing pass draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "platform/ui/UiTest.h"
#include "vc1/diagram/Vc1ControlDiagrams.h"
#include "vc1/model/Vc1Image.h"

using namespace vc1diag;

namespace {

struct Placed {
  const Vc1DiagramBlock* block;
  int x, y;
};

class Vc1ControlLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobvarInit();
    Settings.UiLanguage = 1;
    Vc1DiagramTablesInit();
  }
  void TearDown() override { GlobvarDone(); }

  static void Set(uint32_t off, uint16_t v) { Vc1PutImageU16(_VC1.DriveImage[0], off, v); }

  // Measuring pass of a mode's layout: the listed blocks, then the count.
  static std::vector<Vc1DiagramBlock*> Measure(uint16_t mode) {
    Vc1BlockDiagramDesc* d = Vc1ControlDiagramFor(mode);
    d->Layout(nullptr, d->List, d->Capacity, _VC1.DriveImage[0], 0, 0, 0, false);
    return std::vector<Vc1DiagramBlock*>(d->List, d->List + d->Capacity);
  }
};

std::vector<Vc1DiagramBlock*> Listed(std::initializer_list<Vc1DiagramBlock*> shown, size_t capacity) {
  std::vector<Vc1DiagramBlock*> v(shown);
  v.resize(capacity, nullptr);
  return v;
}

TEST_F(Vc1ControlLayout, PlainSpeedDiagramListsItsTwelveBlocksAtTheFormulaPositions) {
  // Ramps, notch and Iq filter off, auxiliary reference analog.
  Set(kVc1OffSpeedFlags, 0);
  Set(kVc1OffFilterFlags, 0);
  Set(kVc1OffAuxSpeedRef, 0);
  EXPECT_EQ(Measure(0),
            Listed({&Aux, &JSum, &Main, &LimV, &JVel, &RegV, &LimC, &JCur, &RegC, &Power, &Motor, &Sensor}, 15));
  // Main line 90 + 40 = 130; "B after P" is P.x + P.w + 25; on the line
  // means y = 130 - h / 2; k = (536 - 235 - 90 - 70) / 3 = 47.
  const Placed expected[] = {
      {&Aux, 0, 0},      {&JSum, 46, 121},   {&Main, 0, 170},    {&LimV, 135, 93},
      {&JVel, 235, 121}, {&RegV, 278, 95},   {&LimC, 393, 93},   {&JCur, 493, 121},
      {&RegC, 536, 95},  {&Power, 536, 200}, {&Motor, 389, 200}, {&Sensor, 272, 218},
  };
  for (const Placed& p : expected) {
    EXPECT_EQ(p.block->X, p.x) << (p.block->Text1 ? Tx(*p.block->Text1) : L"?");
    EXPECT_EQ(p.block->Y, p.y);
  }
}

TEST_F(Vc1ControlLayout, SpeedDiagramFollowsRampsFiltersAndTheAuxiliaryReference) {
  struct Case {
    const char* what;
    uint16_t speedFlags, filterFlags, auxRef;
    std::vector<Vc1DiagramBlock*> listed;
  } cases[] = {
      {"ramps on", 0x08, 0, 0,
       Listed({&Aux, &JSum, &Main, &Ramps, &LimV, &JVel, &RegV, &LimC, &JCur, &RegC, &Power, &Motor, &Sensor}, 15)},
      {"notch and Iq filter on", 0, 3, 1,
       Listed(
           {&Aux, &JSum, &Main, &LimV, &JVel, &RegV, &LimC, &Notch, &IqFilter, &JCur, &RegC, &Power, &Motor, &Sensor},
           15)},
      {"everything on, torque limit", 0x0C, 3, 2,
       Listed(
           {&Aux, &Main, &Ramps, &LimV, &JVel, &RegV, &LimC, &Notch, &IqFilter, &JCur, &RegC, &Power, &Motor, &Sensor},
           15)},
  };
  for (const Case& c : cases) {
    Set(kVc1OffSpeedFlags, c.speedFlags);
    Set(kVc1OffFilterFlags, c.filterFlags);
    Set(kVc1OffAuxSpeedRef, c.auxRef);
    EXPECT_EQ(Measure(0), c.listed) << c.what;
  }
  // Ramps sit 16 pixels after MAIN, the speed limit after the ramps.
  EXPECT_EQ(Ramps.X, 126);
  EXPECT_EQ(LimV.X, 126 + 75 + 25);
  EXPECT_EQ(Notch.X, LimC.X + 75 + 25);
  EXPECT_EQ(IqFilter.X, Notch.X + 75 + 25);
}

TEST_F(Vc1ControlLayout, TorqueDiagramPutsTheMotorLeftOfTheCurrentJunction) {
  Set(kVc1OffFilterFlags, 0);
  EXPECT_EQ(Measure(1), Listed({&Torque, &JCur, &RegC, &Power, &Motor}, 6));
  EXPECT_EQ(JCur.X, 125);
  EXPECT_EQ(Power.Y, RegC.Y + 70 + 65);
  EXPECT_EQ(Motor.X + Motor.Width, JCur.X - 25);
  EXPECT_EQ(Motor.Y + Motor.Height / 2, Power.Y + Power.Height / 2);
  Set(kVc1OffFilterFlags, 2);
  EXPECT_EQ(Measure(1), Listed({&Torque, &IqFilter, &JCur, &RegC, &Power, &Motor}, 6));
  EXPECT_EQ(JCur.X, IqFilter.X + 75 + 25);
}

TEST_F(Vc1ControlLayout, AxisDiagramsHangTheSensorUnderTheSpeedJunction) {
  Set(kVc1OffFilterFlags, 0);
  for (uint16_t mode : {2, 3}) {
    Vc1DiagramBlock* first = mode == 2 ? &Gear : &Pos;
    EXPECT_EQ(Measure(mode),
              Listed({first, &JPos, &RegP, &JVel, &RegV, &LimC, &JCur, &RegC, &Power, &Motor, &Sensor}, 13));
    // Main line 55: JP at 150, REGP 193, JV 308, REGV 351, LIMC 466, JC 566.
    EXPECT_EQ(JPos.X, 150);
    EXPECT_EQ(JPos.Y, 46);
    EXPECT_EQ(JVel.X, 308);
    EXPECT_EQ(JCur.X, 566);
    EXPECT_EQ(Sensor.X, JVel.X + 9 - 35);
    EXPECT_EQ(Sensor.Y, (JVel.Y + JVel.Height + Motor.Y) / 2);
  }
}

TEST_F(Vc1ControlLayout, AModeOutsideTheTableDrawsTheSpeedDiagramGrey) {
  Vc1BlockDiagramDesc* d = Vc1ControlDiagramFor(7);
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->Greyed);
  EXPECT_EQ(d->Layout, &Vc1LayoutSpeedDiagram);
  for (uint16_t mode = 0; mode < 4; ++mode) EXPECT_FALSE(Vc1ControlDiagramFor(mode)->Greyed);
  EXPECT_EQ(Vc1ControlDiagramFor(0xFFFF), d);
}

// ---- Drawing pass -------------------------------------------------------------------

std::vector<CanvasOp> Connectors(const TRecordingCanvas& c) {
  std::vector<CanvasOp> out;
  for (const CanvasOp& op : c.Ops)
    if (op.kind == CanvasOp::Polygon && op.points.size() >= 7) out.push_back(op);
  return out;
}

TEST_F(Vc1ControlLayout, TheAuxiliaryConnectorIsDottedWhiteWhileTheAuxiliarySpeedIsOff) {
  Set(kVc1OffFilterFlags, 0);
  Set(kVc1OffAuxSpeedRef, 0);
  for (uint16_t flags : {0x00, 0x04}) {
    Set(kVc1OffSpeedFlags, flags);
    Vc1BlockDiagramDesc* d = Vc1ControlDiagramFor(0);
    TRecordingCanvas c(1000, 700);
    d->Layout(&c, d->List, d->Capacity, _VC1.DriveImage[0], 0, 10, 10, true);
    const auto arrows = Connectors(c);
    // The three reference connectors come last: AUX -> JSUM, MAIN -> JSUM,
    // JSUM -> LIMV.
    ASSERT_GE(arrows.size(), 3u);
    const CanvasOp& aux = arrows[arrows.size() - 3];
    if (flags) {
      EXPECT_EQ(aux.penStyle, psSolid);
      EXPECT_EQ(aux.brushColor, kVc1Forward);
    } else {
      EXPECT_EQ(aux.penStyle, psDot);
      EXPECT_EQ(aux.brushColor, kVc1White);
    }
    for (size_t i = arrows.size() - 2; i < arrows.size(); ++i) {
      EXPECT_EQ(arrows[i].penStyle, psSolid);
      EXPECT_EQ(arrows[i].brushColor, kVc1Forward);
    }
    // AUX leaves from the middle of its bottom (x 10 + 55) downwards.
    EXPECT_EQ(aux.points[3], TPoint(65, 10 + 121 - 1));
  }
}

TEST_F(Vc1ControlLayout, FeedbackConnectorsAreOrangeAndTheForwardOnesGreen) {
  Set(kVc1OffFilterFlags, 0);
  Set(kVc1OffSpeedFlags, 0x04);
  Vc1BlockDiagramDesc* d = Vc1ControlDiagramFor(3);
  TRecordingCanvas c(1000, 700);
  d->Layout(&c, d->List, d->Capacity, _VC1.DriveImage[0], 0, 0, 0, true);
  int orange = 0, green = 0;
  for (const CanvasOp& op : c.Ops) {
    if (op.kind != CanvasOp::Polygon && !(op.kind == CanvasOp::Rectangle && op.penColor == kVc1Black)) continue;
    if (op.brushColor == kVc1Feedback) ++orange;
    if (op.brushColor == kVc1Forward) ++green;
  }
  // POWER -> JC, MOTOR -> JP, MOTOR -> SENSOR, SENSOR -> JV.
  EXPECT_EQ(orange, 4);
  // F -> JP, JP -> REGP, REGP -> JV, JV -> REGV, REGV -> LIMC, LIMC -> JC,
  // JC -> REGC, REGC -> POWER, POWER -> MOTOR.
  EXPECT_EQ(green, 9);
  // The merged branch is flood-filled orange.
  bool merged = false;
  for (const CanvasOp& op : c.Ops)
    if (op.kind == CanvasOp::FloodFill && op.brushColor == kVc1Feedback) merged = true;
  EXPECT_TRUE(merged);
}

}  // namespace
