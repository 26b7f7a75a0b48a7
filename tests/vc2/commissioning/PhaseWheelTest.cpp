// The phase wheel of the phasing windows, checked by geometry on the
// recording canvas: labels, offset sector, ring fills, rotor, and the
// early and completed looks of the absolute and resolver variants.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/forms/PhaseWheel.h"
#include "platform/ui/Graphics.h"
#include "vc2/commissioning/Vc2formx_azzera_enc.h"

namespace {

constexpr int kSize = 300;
// The expected geometry is built on this radius: the rings tested below sit at this value minus a
// fixed number of pixels, so a different margin in the painter shows up as shifted fill points.
constexpr int R = kSize / 2 - 2;  // 148
constexpr int C = kSize / 2;      // centre

// One flood fill reduced to its seed point and brush. The tests index these by position, so the
// recorded paint order is part of what they check.
struct Fill {
  int x, y;
  TColor colour;
  TBrushStyle style;
};

std::vector<Fill> Fills(const TRecordingCanvas& c) {
  std::vector<Fill> out;
  for (const CanvasOp& op : c.OfKind(CanvasOp::FloodFill))
    out.push_back({op.args[0], op.args[1], op.brushColor, op.brushStyle});
  return out;
}

// The rotor's pointer: the sky-blue triangle.
std::vector<CanvasOp> Arrows(const TRecordingCanvas& c) {
  std::vector<CanvasOp> out;
  // The colour picks out the rotor's triangle, so a polygon painted in another colour doesn't
  // count as a pointer.
  for (const CanvasOp& op : c.OfKind(CanvasOp::Polygon))
    if (op.brushColor == clSkyBlue) out.push_back(op);
  return out;
}

// Texts that end in a degree sign: the offset label.
std::vector<CanvasOp> Labels(const TRecordingCanvas& c) {
  std::vector<CanvasOp> out;
  // The emptiness test has to come first, because back() on an empty string is undefined.
  for (const CanvasOp& op : c.OfKind(CanvasOp::TextRect))
    if (!op.text.empty() && op.text.back() == L'°') out.push_back(op);
  return out;
}

// Angles run clockwise from the top, hence sine for x and minus cosine for y: At(150, 150, 100,
// 90) is (250, 150). The cast drops the fraction, so most callers allow one pixel of difference.
TPoint At(int cx, int cy, double r, double degrees) {
  const double a = degrees * std::numbers::pi / 180.0;
  return TPoint(static_cast<int>(cx + r * std::sin(a)), static_cast<int>(cy - r * std::cos(a)));
}

// Angle and offset are in counts, 65536 to the turn, so 16384 is 90 degrees. The type picks the
// look: 0 is Hall mode with a turning ring, 1 adds the rotor, 2 keeps the ring still. State keeps
// its default here.
void Encoder(TRecordingCanvas& c, uint8_t hall, uint16_t angle, uint16_t offset, uint16_t type) {
  PhaseWheelInput in;
  in.Kind = PhaseWheelKind::Encoder;
  in.HallCode = hall;
  in.Angle = angle;
  in.Offset = offset;
  in.FeedbackType = type;
  PaintPhaseWheel(&c, kSize, kSize, in);
}

// HallCode and FeedbackType keep their defaults; the state, read together with the kind, selects
// the early or the completed look.
void Abs(TRecordingCanvas& c, PhaseWheelKind kind, uint8_t state, uint16_t angle, uint16_t offset) {
  PhaseWheelInput in;
  in.Kind = kind;
  in.State = state;
  in.Angle = angle;
  in.Offset = offset;
  PaintPhaseWheel(&c, kSize, kSize, in);
}

TEST(PhaseWheelTables, HallSectorsAnglesAndTexts) {
  // Sector s stands for (s + 1) * 60 degrees, wrapped at 360, so the last sector reads 0.
  const int angles[6] = {60, 120, 180, 240, 300, 0};
  for (uint8_t s = 0; s < 6; ++s) {
    EXPECT_EQ(HallSectorAngle(s), angles[s]) << int(s);
    EXPECT_EQ(HallSectorOf(HallCodeOfSector[s]), s) << "the tables are inverse";
  }
  EXPECT_EQ(HallSectorAngle(kNoHallSector), 240);
  // The count is a value of its own, not the exact conversion of 240 degrees: 43776 * 360 / 65536
  // is 240.47, while 240 degrees would be 43690.67 counts. Deriving one from the other would break
  // this line.
  EXPECT_EQ(HallSectorCounts(kNoHallSector), 43776);
  EXPECT_EQ(HallSectorOf(0), kNoHallSector);
  EXPECT_EQ(HallSectorOf(7), kNoHallSector);
  EXPECT_EQ(HallSectorOf(200), kNoHallSector) << "a code outside the table selects no sector";

  // The fold happens strictly above half a turn. 32768 stays at 180.00, while 32769 is 180.0055,
  // less 360 gives -179.9945 and prints as -179.99.
  const struct {
    uint16_t counts;
    const wchar_t* text;
  } offsets[] = {{0, L"0.00°"}, {16384, L"90.00°"}, {32768, L"180.00°"}, {32769, L"-179.99°"}, {65535, L"-0.01°"}};
  for (const auto& k : offsets) EXPECT_EQ(PhasingDegreesText(PhasingSignedDegrees(k.counts)), k.text) << k.counts;

  // Hall mode's offset cell: 0 and 7 read 240, or -120 with a drive offset above half a turn.
  EXPECT_EQ(HallModeOffsetText(0, 100), L"240.00°");
  EXPECT_EQ(HallModeOffsetText(7, 32768), L"240.00°");
  EXPECT_EQ(HallModeOffsetText(7, 32769), L"-120.00°");
  // Code 5 belongs to sector 1, so the text is that sector's 120 degrees and not the drive offset
  // of 0.
  EXPECT_EQ(HallModeOffsetText(5, 0), L"120.00°");
  // Code 8 lies outside the three-bit Hall range and gets dashes, unlike 0 and 7, which have no
  // sector either but still show an angle.
  EXPECT_EQ(HallModeOffsetText(8, 0), L"-----");
}

TEST(PhaseWheelEncoder, HallModeLabelsFollowTheSector) {
  // Half a turn reads -180 here, although an encoder offset of 32768 is labelled 180.00. The Hall
  // labels also carry no decimals.
  const wchar_t* expected[6] = {L"60°", L"120°", L"-180°", L"-120°", L"-60°", L"0°"};
  for (uint8_t s = 0; s < 6; ++s) {
    TRecordingCanvas c(kSize, kSize);
    Encoder(c, HallCodeOfSector[s], 0, 0, 2);
    const auto labels = Labels(c);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, expected[s]) << "sector " << int(s);
    // For a TextRect the first argument is the left edge of the text's rectangle.
    EXPECT_EQ(labels[0].args[0], 2) << "Hall mode puts the label at the left edge";
  }
  // Codes 0 and 7: o = 43776 labels -120 and no sector is red.
  for (uint8_t code : {0, 7}) {
    TRecordingCanvas c(kSize, kSize);
    Encoder(c, code, 0, 0, 0);
    ASSERT_EQ(Labels(c).size(), 1u);
    // 43776 counts are 240.47 degrees, which folds to -119.53 and rounds to -120 in the label.
    EXPECT_EQ(Labels(c)[0].text, L"-120°");
    for (const Fill& f : Fills(c)) EXPECT_NE(f.colour, clRed) << "code " << int(code);
  }
}

// The ring's fills are expected at the middle radius between 126 and 98, which is 112. Their order
// stays by sector even when the ring is turned, so index 2 is the active one in both passes.
TEST(PhaseWheelEncoder, TheActiveHallSectorIsRedAndTheRingTurnsExceptForHallsOnly) {
  // Code 1 is sector 2. With type 0 (Hall mode) the ring turns by the
  // sector's angle (180 degrees), with type 2 it stands still.
  const int Rm = ((R - 22) + (R - 50)) / 2;
  const int cx = C + 5;  // Hall mode moves the centre right
  for (uint16_t type : {0, 2}) {
    TRecordingCanvas c(kSize, kSize);
    Encoder(c, 1, 0, 0, type);
    const auto fills = Fills(c);
    const double turn = type == 2 ? 0 : 180;
    std::vector<Fill> ring;
    // Only the red and white fills belong to the ring in this mode; filtering by colour keeps
    // other fills out of the count of six.
    for (const Fill& f : fills)
      if (f.colour == clRed || f.colour == clWhite) ring.push_back(f);
    ASSERT_EQ(ring.size(), 6u) << "type " << type;
    for (int k = 0; k < 6; ++k) {
      // The red sector is seeded at 180 + 120 = 300 degrees for type 0 and at 120 degrees for type
      // 2.
      const TPoint p = At(cx, C, Rm, turn + 60 * k);
      EXPECT_NEAR(ring[k].x, p.x, 1) << "type " << type << " sector " << k;
      EXPECT_NEAR(ring[k].y, p.y, 1);
      EXPECT_EQ(ring[k].colour, k == 2 ? clRed : clWhite);
    }
    EXPECT_TRUE(Arrows(c).empty()) << "no rotor outside encoder mode";
  }
}

// The sector is a red arc at radius 141 plus a yellow fill. It spans from the electrical angle to
// the angle plus the offset, on whichever side is shorter, and a zero offset must leave out both
// arc and fill.
TEST(PhaseWheelEncoder, OffsetSectorTheShortWayAndNoneAtZero) {
  const int R7 = R - 7;
  {
    TRecordingCanvas c(kSize, kSize);
    Encoder(c, 3, 0, 0, 1);
    for (const Fill& f : Fills(c)) EXPECT_NE(f.colour, clYellow);
    for (const CanvasOp& a : c.OfKind(CanvasOp::Arc)) EXPECT_NE(a.penColor, clRed);
    // Ring (6) and the two rotor halves.
    EXPECT_EQ(Fills(c).size(), 8u);
    ASSERT_EQ(Labels(c).size(), 1u);
    EXPECT_EQ(Labels(c)[0].text, L"0.00°");
  }
  const struct {
    uint16_t offset;
    // Half a turn has no shorter side: the sector is painted on the left, with its middle at -90,
    // although the label says 180.00. An offset of 49152 is 270 degrees, so it becomes -90 with
    // its middle at -45.
    double middle;  // degrees where the yellow fill is seeded (angle 0)
    bool counterClockwiseFromEnd;  // arc runs from the sector's far end back to A
    const wchar_t* label;
  } cases[] = {
      {16384, 45, true, L"90.00°"},
      {32768, -90, false, L"180.00°"},
      {49152, -45, false, L"-90.00°"},
  };
  for (const auto& k : cases) {
    TRecordingCanvas c(kSize, kSize);
    Encoder(c, 3, 0, k.offset, 1);
    const auto fills = Fills(c);
    // The sector adds one fill to the eight of the zero case and is painted first, which moves the
    // ring and rotor fills up by one index.
    ASSERT_EQ(fills.size(), 9u) << k.offset;
    EXPECT_EQ(fills[0].colour, clYellow);
    // The seed lies five pixels inside the arc, at radius 136, halfway through the sector.
    const TPoint m = At(C, C, R7 - 5, k.middle);
    EXPECT_NEAR(fills[0].x, m.x, 1) << k.offset;
    EXPECT_NEAR(fills[0].y, m.y, 1) << k.offset;
    const auto arcs = c.OfKind(CanvasOp::Arc);
    ASSERT_FALSE(arcs.empty());
    EXPECT_EQ(arcs[0].penColor, clRed);
    const TPoint a = At(C, C, R7, 0), f = At(C, C, R7, k.offset * 360.0 / 65536);
    // Arguments 4 and 5 are the arc's start point. Arcs run counterclockwise from start to end, so
    // a clockwise sector must start at its far end; starting at the angle would draw the long way
    // round.
    const TPoint start(arcs[0].args[4], arcs[0].args[5]);
    // This comparison is exact, so At has to round the same way as the painter does.
    EXPECT_EQ(start, k.counterClockwiseFromEnd ? f : a) << k.offset;
    ASSERT_EQ(Labels(c).size(), 1u);
    EXPECT_EQ(Labels(c)[0].text, k.label);
  }
}

TEST(PhaseWheelEncoder, RotorHalvesFaceTheElectricalAngle) {
  TRecordingCanvas c(kSize, kSize);
  Encoder(c, 3, 16384, 0, 1);  // angle 90 degrees
  // With a zero offset there is no yellow fill, so indices 0 to 5 are the ring, 6 is the north
  // half and 7 the south half.
  const auto fills = Fills(c);
  ASSERT_EQ(fills.size(), 8u);
  // The halves are seeded between radii 93 and 86; integer division gives 89.
  const int mid = ((R - 55) + (R - 62)) / 2;
  const TPoint north = At(C, C, mid, 90), south = At(C, C, mid, 270);
  // TColor keeps red in its lowest byte, so 0x000080 is dark red.
  EXPECT_EQ(fills[6].colour, 0x000080u);
  EXPECT_NEAR(fills[6].x, north.x, 1);
  EXPECT_NEAR(fills[6].y, north.y, 1);
  EXPECT_EQ(fills[7].colour, 0x808080u);
  EXPECT_NEAR(fills[7].x, south.x, 1);
  const auto arrows = Arrows(c);
  ASSERT_EQ(arrows.size(), 1u);
  // The pointer's first vertex is its tip, at radius 84.
  const TPoint tip = At(C, C, R - 64, 90);
  EXPECT_NEAR(arrows[0].points[0].x, tip.x, 1);
  EXPECT_NEAR(arrows[0].points[0].y, tip.y, 1);
}

TEST(PhaseWheelAbsolute, EarlyAndCompletedLooks) {
  // The two kinds complete at different states: state 2 is already completed for the absolute
  // encoder but still early for the resolver, which needs 3.
  const struct {
    PhaseWheelKind kind;
    uint8_t state;
    bool early;
  } cases[] = {
      {PhaseWheelKind::Absolute, 1, true},  {PhaseWheelKind::Absolute, 2, false},
      {PhaseWheelKind::Resolver, 2, true},  {PhaseWheelKind::Resolver, 3, false},
      {PhaseWheelKind::Resolver, 4, false},
  };
  for (const auto& k : cases) {
    TRecordingCanvas c(kSize, kSize);
    Abs(c, k.kind, k.state, 0, 8192);  // offset 45 degrees
    const auto fills = Fills(c);
    // The yellow offset sector appears only in the completed look, and then as the first fill.
    const bool yellow = !fills.empty() && fills[0].colour == clYellow;
    EXPECT_EQ(yellow, !k.early) << "state " << int(k.state);
    std::vector<Fill> ring;
    // The ring is found by its hatched brush here, because its colour is one of the things that
    // change between the looks.
    for (const Fill& f : fills)
      if (f.style == bsDiagCross) ring.push_back(f);
    ASSERT_EQ(ring.size(), 6u);
    const int Rm = ((R - 41) + (R - 61)) / 2;
    for (int s = 0; s < 6; ++s) {
      EXPECT_EQ(ring[s].colour, k.early ? clRed : clBlue);
      // With the angle at 0 the ring is turned by the offset alone, so the seeds lie at 45, 105,
      // 165 degrees and so on, at radius 97.
      const TPoint p = At(C, C, Rm, 45 + 60 * s);
      EXPECT_NEAR(ring[s].x, p.x, 1);
      EXPECT_NEAR(ring[s].y, p.y, 1);
    }
    const auto labels = Labels(c);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, L"45.00°");
    // The early label already shows the offset's value; only its grey colour marks it as not
    // final.
    EXPECT_EQ(labels[0].fontColor, k.early ? 0x808080u : clBlack);
    // The centre disc: hatched while early.
    bool hatchedCentre = false;
    // The disc is recognised by its width, 2 * (148 - 66) = 164 pixels. If several ellipses have
    // that width, the last one painted decides, as it would on screen.
    for (const CanvasOp& e : c.OfKind(CanvasOp::Ellipse))
      if (e.args[2] - e.args[0] == 2 * (R - 66)) hatchedCentre = e.brushStyle == bsDiagCross;
    EXPECT_EQ(hatchedCentre, k.early);
  }
}

TEST(PhaseWheelAbsolute, ZeroOffsetDrawsNoSectorAndHalfATurnLabels180) {
  TRecordingCanvas c(kSize, kSize);
  Abs(c, PhaseWheelKind::Absolute, 5, 0, 0);
  for (const Fill& f : Fills(c)) EXPECT_NE(f.colour, clYellow);
  // Each painting gets its own canvas, because a recording canvas keeps the earlier operations and
  // the label count would include them.
  TRecordingCanvas h(kSize, kSize);
  Abs(h, PhaseWheelKind::Resolver, 5, 0, 32768);
  ASSERT_EQ(Labels(h).size(), 1u);
  EXPECT_EQ(Labels(h)[0].text, L"180.00°");
  TRecordingCanvas n(kSize, kSize);
  // One count past half a turn flips the sign, the same fold as in the encoder variant.
  Abs(n, PhaseWheelKind::Resolver, 5, 0, 32769);
  EXPECT_EQ(Labels(n)[0].text, L"-179.99°");
}

}  // namespace
