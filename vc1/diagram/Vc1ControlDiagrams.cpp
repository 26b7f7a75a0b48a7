// Blocks and layouts of the VC1 control block diagrams.
#include "vc1/diagram/Vc1ControlDiagrams.h"

#include <cstring>

#include "core/Globvar.h"

#include "core/texts/ControlDiagramTexts.h"
#include "core/texts/DriveControlTexts.h"
#include "pages/TreeCaptionTexts.h"

namespace {

// ---- Texts ---------------------------------------------------------------------------
const LangText4 kAuxTitle = treetext::kAuxSpeed;
const LangText4 kMainTitle = {{L"Velocità Princ.", L"Main Speed", L"Vitesse Princ.", L"主速度"}};
const LangText4 kTorqueTitle = treetext::kTorque2;
const LangText4 kRampsTitle = treetext::kRamps2;
const LangText4 kLimit = diagramtext::kLimit;
const LangText4 kVelocity = drivetext::kVelocity;
const LangText4 kCurrent = drivetext::kCurrent;
const LangText4 kFilter = diagramtext::kFilter;
const LangText4 kNotch = diagramtext::kNotch;
const LangText4 kIqFilter = treetext::kIqFilter;
const LangText4 kPower = {{L"Potenza", L"Power", L"Puissance", L"功率"}};
const LangText4 kMotor = diagramtext::kMotor;
const LangText4 kPositioner = treetext::kPosition2;
const LangText4 kGearbox = diagramtext::kGearBoxMode;
const LangText4 kRegulator = diagramtext::kRegulator;
const LangText4 kPosition = drivetext::kPosition;
const LangText4 kPlus = {{L"+", L"+", L"+", L"+"}};
const LangText4 kMinus = {{L"-", L"-", L"-", L"-"}};

// Characters per caption cell, terminator included, so a caption may have at most 14. The selector
// drawing finds a cell by arithmetic: language 2, row 1 of a three-row table starts at (2 * 3 + 1)
// * 15 = 105.
constexpr uint16_t kStride = 15;
// The row order is part of the meaning: the row whose index equals the selector's value is drawn
// as selected, and the speed layout tests this selector for 2, the torque limit row. Reordering
// the captions would mislabel the drive's setting.
const wchar_t kAuxRows[4][3][kStride] = {
    {L"Analogica", L"Interna", L"Limite Coppia"},
    {L"Analog", L"Inside", L"Torque Limit"},
    {L"Analogique", L"Interne", L"Limite Couple"},
    {L"模拟", L"内部", L"转矩限制"},
};
const wchar_t kMainRows[4][3][kStride] = {
    {L"Analogica", L"Interna", L"Frequenza"},
    {L"Analog", L"Inside", L"Frequency"},
    {L"Analogique", L"Interne", L"Fréquence"},
    {L"模拟", L"内部", L"频率"},
};
// Two rows, because the torque selector works on a single bit.
const wchar_t kTorqueRows[4][2][kStride] = {
    {L"Analogica", L"Interna"},
    {L"Analog", L"Inside"},
    {L"Analogique", L"Interne"},
    {L"模拟", L"内部"},
};

// ---- Curve data ------------------------------------------------------------------------
const double kRegVX[24] = {0, 1, 2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 21, 22, 23};
const double kRegVResponse[24] = {0,  0,  0,   0,   30,  60, 90, 120, 125, 120, 100, 95,
                                  85, 95, 103, 108, 103, 96, 98, 103, 101, 100, 100, 100};
// The third and fourth points share x = 2, so the step from 0 to 100 is drawn as a vertical line.
const double kRegVReference[24] = {0,   0,   0,   100, 100, 100, 100, 100, 100, 100, 100, 100,
                                   100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100};
const double kRegCX[24] = {0, 1, 2, 3, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 21, 22, 23};
const double kRegCResponse[24] = {0,  -2, 4,  -3,  -3, 40, 90, 110, 95, 105, 94, 106,
                                  95, 80, 40, -10, 5,  -6, 8,  -3,  4,  -3,  7,  0};
// The rise at the doubled x = 3 is vertical, while the fall runs from x = 11 to x = 12 and so
// appears slightly slanted.
const double kRegCReference[24] = {0,   0, 0, 0, 100, 100, 100, 100, 100, 100, 100, 100,
                                   100, 0, 0, 0, 0,   0,   0,   0,   0,   0,   0,   0};
const double kRegPX[24] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 21, 22, 23, 24};
const double kRegPResponse[24] = {0,  0,  15, 24, 35, 43, 55, 65, 72, 85, 96, 88,
                                  92, 90, 87, 77, 66, 56, 45, 34, 26, 15, 5,  0};
const double kRegPReference[24] = {0,  10, 20, 30, 40, 50, 60, 70, 80, 90, 90, 90,
                                   90, 90, 80, 70, 60, 50, 40, 30, 20, 10, 0,  0};

// The row count goes into both CaptionRows and Points. The record is not usable on its own:
// Variable stays null until Vc1DiagramTablesInit binds it to the two drive images.
constexpr Vc1DiagramBlock Selector(const LangText4* title, const wchar_t* rows, uint16_t count, uint16_t redraw,
                                   uint8_t type, Vc1BlockGetFn get, Vc1BlockSetFn set, int16_t w, int16_t h) {
  return Vc1DiagramBlock{.Kind = Vc1BlockSelector,
                         .Redraw = redraw,
                         .Text1 = title,
                         .Captions = rows,
                         .CaptionStride = kStride,
                         .CaptionRows = count,
                         .Points = count,
                         .HoverRow = 0,
                         .ValueType = type,
                         .Clickable = 1,
                         .GetValue = get,
                         .SetValue = set,
                         .Width = w,
                         .Height = h};
}

// Signs are given for the upper left, upper right and lower right; the lower left text stays null
// and is not drawn.
constexpr Vc1DiagramBlock Junction(const LangText4* ul, const LangText4* ur, const LangText4* lr) {
  return Vc1DiagramBlock{.Kind = Vc1BlockJunction, .Text1 = ul, .Text2 = ur, .Text3 = lr, .Width = 18, .Height = 18};
}

constexpr Vc1DiagramBlock Picture(const LangText4* t1, const LangText4* t2, uint8_t clickable, int16_t w, int16_t h) {
  return Vc1DiagramBlock{.Kind = Vc1BlockPicture,
                         .Text1 = t1,
                         .Text2 = t2,
                         .FrameColour = kVc1Amber,
                         .InnerColour = kVc1PaleGreen,
                         .Clickable = clickable,
                         .Width = w,
                         .Height = h};
}

// Points is fixed at 24, so each of the three arrays passed in must hold at least 24 values.
constexpr Vc1DiagramBlock Curve(const LangText4* t2, const double* x, const double* response, const double* reference) {
  return Vc1DiagramBlock{.Kind = Vc1BlockCurve,
                         .Text1 = &kRegulator,
                         .Text2 = t2,
                         .SeriesX = x,
                         .Series1 = response,
                         .Series2 = reference,
                         .Points = 24,
                         .Clickable = 1,
                         .Width = 90,
                         .Height = 70};
}

}  // namespace

namespace vc1diag {
// The one selector with Redraw set; its value also decides which blocks and connectors the speed
// layout shows.
Vc1DiagramBlock Aux = Selector(&kAuxTitle, &kAuxRows[0][0][0], 3, 1, 2, &Vc1BlockGetValue, &Vc1BlockSetValue, 110, 90);
Vc1DiagramBlock Main =
    Selector(&kMainTitle, &kMainRows[0][0][0], 3, 0, 2, &Vc1BlockGetValue, &Vc1BlockSetValue, 110, 100);
// Uses the bit 0 accessors, as its setting is one bit of a word and not the whole word like the
// two speed selectors.
Vc1DiagramBlock Torque =
    Selector(&kTorqueTitle, &kTorqueRows[0][0][0], 2, 0, 2, &Vc1BlockGetBit0, &Vc1BlockSetBit0, 100, 70);
// Two plus signs, beside the points where the auxiliary reference enters from above and the main
// one from below.
Vc1DiagramBlock JSum = Junction(nullptr, &kPlus, &kPlus);
// The minus at the lower right stands next to the feedback, which enters these three junctions
// from below at the middle.
Vc1DiagramBlock JPos = Junction(&kPlus, nullptr, &kMinus);
Vc1DiagramBlock JVel = Junction(&kPlus, nullptr, &kMinus);
Vc1DiagramBlock JCur = Junction(&kPlus, nullptr, &kMinus);
Vc1DiagramBlock Ramps = Picture(&kRampsTitle, nullptr, 1, 75, 75);
Vc1DiagramBlock LimV = Picture(&kLimit, &kVelocity, 1, 75, 75);
Vc1DiagramBlock LimC = Picture(&kLimit, &kCurrent, 1, 75, 75);
Vc1DiagramBlock Notch = Picture(&kFilter, &kNotch, 1, 75, 75);
Vc1DiagramBlock IqFilter = Picture(&kIqFilter, nullptr, 1, 75, 75);
Vc1DiagramBlock Power = Picture(&kPower, nullptr, 1, 90, 90);
Vc1DiagramBlock Motor = Picture(&kMotor, nullptr, 1, 90, 90);
// No title and not clickable, unlike the other picture blocks.
Vc1DiagramBlock Sensor = Picture(nullptr, nullptr, 0, 70, 55);
Vc1DiagramBlock Pos = Picture(&kPositioner, nullptr, 1, 125, 110);
Vc1DiagramBlock Gear = Picture(&kGearbox, nullptr, 1, 125, 110);
Vc1DiagramBlock RegV = Curve(&kVelocity, kRegVX, kRegVResponse, kRegVReference);
Vc1DiagramBlock RegC = Curve(&kCurrent, kRegCX, kRegCResponse, kRegCReference);
Vc1DiagramBlock RegP = Curve(&kPosition, kRegPX, kRegPResponse, kRegPReference);
}  // namespace vc1diag

using namespace vc1diag;

namespace {

// Each list has room for the fullest form of its diagram. For speed that is 15: two selectors, the
// summing junction, ramps, two limits, two further junctions, two regulators, two filters, power,
// motor and sensor. A new block needs a larger array and the same capacity in the descriptor.
Vc1DiagramBlock* g_speedList[15];
Vc1DiagramBlock* g_torqueList[6];
Vc1DiagramBlock* g_axisList[13];
Vc1DiagramBlock* g_posList[13];

// A list of its own, so that laying out the grey diagram does not overwrite the list of the normal
// speed diagram.
Vc1DiagramBlock* g_greyList[15];

// Copies the bytes, so the offset needs no alignment. A null image reads as 0, which the layouts
// take as the optional blocks being off.
uint16_t U16(const uint8_t* image, uint32_t off) {
  uint16_t v = 0;
  if (image) std::memcpy(&v, image + off, 2);
  return v;
}

// One pass of a layout: lists the blocks placed, draws them and the
// connectors when drawing.
struct Pass {
  TCanvas* C;
  Vc1DiagramBlock** List;
  uint16_t Capacity;
  uint8_t View;
  int X0, Y0;
  bool Draw;
  uint16_t N = 0;

  // Stores the position without the origin and adds X0 and Y0 just for drawing, so the two passes
  // give the same positions. A block beyond the capacity is still placed and drawn but is missing
  // from the list. Later blocks read the position written here, so the order of the calls matters.
  void Place(Vc1DiagramBlock& b, int x, int y) {
    b.X = static_cast<int16_t>(x);
    b.Y = static_cast<int16_t>(y);
    if (N < Capacity) List[N++] = &b;
    if (Draw) Vc1DrawBlock(C, &b, View, Vc1BlockRect(b, X0, Y0));
  }
  // B after P on line m.
  void After(Vc1DiagramBlock& b, const Vc1DiagramBlock& p, int m) { Place(b, p.X + p.Width + 25, m - b.Height / 2); }
  // Connectors do nothing in a measuring pass, which is why that pass can run without a canvas.
  // Both blocks must already have been placed in this pass, or the line would use positions left
  // by another diagram.
  void Arrow(const Vc1DiagramBlock& s, const Vc1DiagramBlock& d, int side, int f, TColor fill = kVc1Forward,
             TPenStyle style = psSolid) {
    if (Draw) Vc1ConnectArrow(C, &s, &d, side, f, 10, fill, style, X0, Y0);
  }
  void Bar(const Vc1DiagramBlock& s, const Vc1DiagramBlock& d, int side, int f, TColor fill = kVc1Forward) {
    if (Draw) Vc1ConnectBar(C, &s, &d, side, f, 10, fill, psSolid, X0, Y0);
  }
  void Elbow(const Vc1DiagramBlock& s, const Vc1DiagramBlock& d, int side, int f, TColor fill = kVc1Forward,
             TPenStyle style = psSolid) {
    if (Draw) Vc1ConnectElbow(C, &s, &d, side, f, 10, fill, style, X0, Y0);
  }
  // Clears the unused tail, since the number of blocks shown may have shrunk since the last pass
  // and walks over the list stop at the first null.
  void Finish() {
    for (uint16_t i = N; i < Capacity; ++i) List[i] = nullptr;
  }
};

// Notch, Iq filter, current junction and current regulator after LIMC on
// line m (speed step 7, shared by the axis and positioner diagrams).
void CurrentChain(Pass& p, const uint8_t* image, int m) {
  const uint16_t filters = U16(image, kVc1OffFilterFlags);
  // Tracks the block the next one attaches to, so a filter that is off leaves no hole. With flags
  // = 2 the Iq filter follows LimC directly; each filter that is on moves the rest right by 75 +
  // 25 = 100.
  Vc1DiagramBlock* last = &LimC;
  if (filters & 1) {
    p.After(Notch, *last, m);
    p.Bar(*last, Notch, 1, 1);
    last = &Notch;
  }
  if (filters & 2) {
    p.After(IqFilter, *last, m);
    p.Bar(*last, IqFilter, 1, 1);
    last = &IqFilter;
  }
  p.After(JCur, *last, m);
  // Runs into a junction end in an arrow head, runs into the following block are plain bars.
  p.Arrow(*last, JCur, 1, 1);
  p.After(RegC, JCur, m);
  p.Bar(JCur, RegC, 1, 1);
}

// The speed loop after `from` on line m: speed junction, speed regulator,
// current limit, then the current chain (the speed and positioner
// diagrams alike).
void SpeedLoop(Pass& p, Vc1DiagramBlock& from, const uint8_t* image, int m) {
  p.After(JVel, from, m);
  p.Arrow(from, JVel, 1, 1);
  p.After(RegV, JVel, m);
  p.Bar(JVel, RegV, 1, 1);
  p.After(LimC, RegV, m);
  p.Bar(RegV, LimC, 1, 1);
  CurrentChain(p, image, m);
}

// Power stage under the current regulator, then the motor left of it at
// the distance k of the speed formula.
void PowerAndMotor(Pass& p, int gap) {
  // Places the power stage and its two connectors; the motor follows separately because its
  // distance differs between diagrams. RegC and Power share their X and their width of 90, so the
  // arrow down meets the middle of both.
  p.Place(Power, RegC.X, RegC.Y + RegC.Height + gap);
  p.Arrow(RegC, Power, 3, 1);
  // The feedback leaves Power at a third of its height and the motor arrow at two thirds, 30 and
  // 60 of 90, which keeps the two apart.
  p.Elbow(Power, JCur, 0, 0, kVc1Feedback);
}

// Divides the free width between JVel and Power into three gaps once motor and sensor are taken
// out. In the speed diagram without ramps and filters JVel.X is 235 and Power.X is 536, giving
// (536 - 235 - 90 - 70) / 3 = 47. JVel and Power must be placed first.
int16_t SensorGap() { return static_cast<int16_t>((Power.X - JVel.X - Motor.Width - Sensor.Width) / 3); }

void PlaceMotor(Pass& p, int k) {
  p.Place(Motor, Power.X - Motor.Width - k - 10, Power.Y + Power.Height / 2 - Motor.Height / 2);
  p.Arrow(Power, Motor, 0, 2);
}

// Common body of the electric axis and positioner diagrams, which differ just in their first
// block. A position loop is put in front of the speed loop, and the motor feeds both the position
// junction and, through the sensor, the speed junction.
void AxisLayout(Vc1DiagramBlock& first, TCanvas* c, Vc1DiagramBlock** list, uint16_t capacity, uint8_t* image,
                uint8_t view, int x0, int y0, bool draw) {
  Pass p{c, list, capacity, view, x0, y0, draw};
  p.Place(first, 0, 0);
  const int m = first.Y + first.Height / 2;
  p.After(JPos, first, m);
  p.Arrow(first, JPos, 1, 1);
  p.After(RegP, JPos, m);
  p.Bar(JPos, RegP, 1, 1);
  SpeedLoop(p, RegP, image, m);
  PowerAndMotor(p, 65);
  PlaceMotor(p, SensorGap());
  // Centred under JVel so that the arrow up from it is straight, and set between the junction's
  // lower edge and the motor's top: with these sizes (64 + 155) / 2 = 109.
  p.Place(Sensor, JVel.X + JVel.Width / 2 - Sensor.Width / 2, (JVel.Y + JVel.Height + Motor.Y) / 2);
  p.Elbow(Motor, JPos, 0, 1, kVc1Feedback);
  p.Elbow(Motor, Sensor, 0, 1, kVc1Feedback);
  p.Arrow(Sensor, JVel, 2, 1, kVc1Feedback);
  if (draw && c) {
    // The two feedback elbows share their run: merge the branch.
    const TRect s = Vc1BlockRect(Sensor, x0, y0), mr = Vc1BlockRect(Motor, x0, y0);
    const int cx = (s.Left + s.Right) / 2, mid = (mr.Top + mr.Bottom) / 2;
    c->Brush->Color = Vc1DiagramInk::Of(kVc1Feedback);
    // Wipes the black outlines where the upward branch crosses the horizontal run. The strip is 9
    // pixels wide, cx - 4 to cx + 4, and so leaves the branch's own edges at cx - 5 and cx + 5
    // standing.
    c->FillRect(TRect(cx - 4, s.Bottom + 20, cx + 5, mid + 4));
    c->FillRect(TRect(cx - 15, mid - 4, cx, mid + 5));
    // Refills the run left of the branch up to its black outline, covering what is left of the
    // bend. It needs the brush colour set above and must come after both elbows are drawn.
    c->FloodFill(cx - 17, mid - 2, clBlack, fsBorder);
  }
  p.Finish();
}

}  // namespace

// The reference side comes first (selectors, junction, optional ramps, speed limit), then the
// shared speed loop to the right, then power, motor and sensor leftwards in a row below. Each step
// relies on positions from the ones before it.
void Vc1LayoutSpeedDiagram(TCanvas* c, Vc1DiagramBlock** list, uint16_t capacity, uint8_t* image, uint8_t view, int x0,
                           int y0, bool draw) {
  Pass p{c, list, capacity, view, x0, y0, draw};
  const uint16_t aux = U16(image, kVc1OffAuxSpeedRef), flags = U16(image, kVc1OffSpeedFlags);
  const bool ramps = (flags & 0x08) != 0, auxOn = (flags & 0x04) != 0;
  p.Place(Aux, 0, 0);
  // The line lies halfway in the gap of 80 between the two selectors: Aux ends at 90, the line is
  // at 130 and Main starts at 170.
  const int m = Aux.Y + Aux.Height + 40;
  // With the value 2 the auxiliary reference acts as the torque limit, so there is nothing to add
  // to the main speed and no junction.
  if (aux != 2) p.Place(JSum, Aux.X + Aux.Width / 2 - JSum.Width / 2, m - JSum.Height / 2);
  p.Place(Main, 0, Aux.Y + Aux.Height + 80);
  Vc1DiagramBlock* prev = &Main;
  if (ramps) {
    p.Place(Ramps, Main.X + Main.Width + 16, m - Ramps.Height / 2);
    prev = &Ramps;
  }
  p.After(LimV, *prev, m);
  // Without ramps nothing is drawn into LimV here; its input is the reference connector added at
  // the end.
  if (ramps) p.Bar(Ramps, LimV, 1, 1);
  SpeedLoop(p, LimV, image, m);
  PowerAndMotor(p, 35);
  // Computed once and used on both sides of the motor, so that motor and sensor are spaced evenly.
  const int k = SensorGap();
  PlaceMotor(p, k);
  p.Place(Sensor, Motor.X - Sensor.Width - k, Power.Y + Power.Height / 2 - Sensor.Height / 2);
  p.Bar(Motor, Sensor, 0, 1, kVc1Feedback);
  p.Elbow(Sensor, JVel, 0, 1, kVc1Feedback);
  // Reference connectors last: the auxiliary one shows whether the
  // auxiliary speed is on.
  const TColor auxFill = auxOn ? kVc1Forward : kVc1White;
  const TPenStyle auxStyle = auxOn ? psSolid : psDot;
  const Vc1DiagramBlock& target = ramps ? Ramps : LimV;
  if (aux == 2) {
    // Leaves Aux to the right at y = 45, above the speed loop, and drops onto the top of the
    // current limit.
    p.Elbow(Aux, LimC, 1, 1, auxFill, auxStyle);
    // Goes up from Main and turns right into the target at the height of its centre, the path the
    // junction would otherwise occupy.
    p.Elbow(Main, target, 2, 1);
  } else {
    p.Arrow(Aux, JSum, 3, 1, auxFill, auxStyle);
    p.Arrow(Main, JSum, 2, 1);
    p.Arrow(JSum, target, 1, 1);
  }
  p.Finish();
}

void Vc1LayoutTorqueDiagram(TCanvas* c, Vc1DiagramBlock** list, uint16_t capacity, uint8_t* image, uint8_t view, int x0,
                            int y0, bool draw) {
  Pass p{c, list, capacity, view, x0, y0, draw};
  p.Place(Torque, 0, 0);
  const int m = Torque.Y + Torque.Height / 2;
  Vc1DiagramBlock* last = &Torque;
  // Of the filter flags just the Iq filter bit counts here; the notch bit has no effect on this
  // diagram.
  if (U16(image, kVc1OffFilterFlags) & 2) {
    p.After(IqFilter, Torque, m);
    p.Bar(Torque, IqFilter, 1, 1);
    last = &IqFilter;
  }
  p.After(JCur, *last, m);
  p.Arrow(*last, JCur, 1, 1);
  p.After(RegC, JCur, m);
  p.Bar(JCur, RegC, 1, 1);
  PowerAndMotor(p, 65);
  // Placed from JCur instead of by SensorGap, as there is no JVel or sensor. Without the filter
  // JCur.X is 125, so the motor ends at 100 and stays left of the current feedback rising at 134.
  p.Place(Motor, JCur.X - Motor.Width - 25, Power.Y + Power.Height / 2 - Motor.Height / 2);
  p.Arrow(Power, Motor, 0, 2);
  p.Finish();
}

void Vc1LayoutElectricAxisDiagram(TCanvas* c, Vc1DiagramBlock** list, uint16_t capacity, uint8_t* image, uint8_t view,
                                  int x0, int y0, bool draw) {
  AxisLayout(Gear, c, list, capacity, image, view, x0, y0, draw);
}

void Vc1LayoutPositionerDiagram(TCanvas* c, Vc1DiagramBlock** list, uint16_t capacity, uint8_t* image, uint8_t view,
                                int x0, int y0, bool draw) {
  AxisLayout(Pos, c, list, capacity, image, view, x0, y0, draw);
}

// Indexed by the control mode, so the order is fixed. Each capacity must equal the length of its
// list, since Finish writes up to it.
Vc1BlockDiagramDesc Vc1ControlDiagrams[4] = {
    {g_speedList, &Vc1LayoutSpeedDiagram, 15, false},
    {g_torqueList, &Vc1LayoutTorqueDiagram, 6, false},
    {g_axisList, &Vc1LayoutElectricAxisDiagram, 13, false},
    {g_posList, &Vc1LayoutPositionerDiagram, 13, false},
};

namespace {
Vc1BlockDiagramDesc g_greyed{g_greyList, &Vc1LayoutSpeedDiagram, 15, true};
}  // namespace

// Mode 3 gives the positioner, mode 4 and above the grey speed diagram; the result is never null.
Vc1BlockDiagramDesc* Vc1ControlDiagramFor(uint16_t mode) { return mode < 4 ? &Vc1ControlDiagrams[mode] : &g_greyed; }

void Vc1DiagramTablesInit() {
  static bool done = false;
  if (done) return;
  done = true;
  auto bind = [](Vc1DiagramBlock& b, uint32_t off) {
    // The address is computed once, so both drive images must exist before the first call and must
    // not move afterwards.
    b.Variable[0] = _VC1.DriveImage[0] + off;
    b.Variable[1] = _VC1.DriveImage[1] + off;
  };
  bind(Aux, kVc1OffAuxSpeedRef);
  bind(Main, kVc1OffMainSpeedRef);
  bind(Torque, kVc1OffTorqueRef);
  auto picture = [](Vc1DiagramBlock& b, Vc1Picture p) {
    const std::vector<uint8_t>& bmp = Vc1DiagramPicture(p);
    // For a picture block SeriesX holds BMP bytes, not curve values. Just the pointer is kept, so
    // the vector must outlive the block and stay unchanged.
    b.SeriesX = bmp.data();
    b.PictureLength = static_cast<uint32_t>(bmp.size());
  };
  picture(Ramps, Vc1Picture::Ramps);
  picture(LimV, Vc1Picture::Limit);
  picture(LimC, Vc1Picture::Limit);
  picture(Notch, Vc1Picture::Notch);
  picture(IqFilter, Vc1Picture::IqFilter);
  picture(Power, Vc1Picture::Power);
  picture(Motor, Vc1Picture::Motor);
  picture(Sensor, Vc1Picture::Sensor);
  picture(Pos, Vc1Picture::Positioner);
  picture(Gear, Vc1Picture::Gearbox);
}
