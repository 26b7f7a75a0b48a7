// The picture of the three phasing windows (encoder and Hall, absolute
// encoder, resolver): a dial with the offset between the electrical angle
// and the sensor zero as a yellow sector, a blue reference line with the
// offset in degrees beside it, a ring of six 60-degree sectors turned by
// the offset (labelled with the Hall codes in the encoder variant, the
// active Hall sector red), a two-coloured rotor with a pointer at the
// electrical angle, and a hub. Redrawn from scratch on every call.
//
// Geometry: angles grow clockwise from 12 o'clock; an angle in counts is
// c x 2 pi / 65536. Points are kept relative to the centre (x right, y up)
// and placed at (trunc(cx + x), trunc(cy - y)). The flood fills are bounded
// by pen colours, so every line is drawn with a solid pen (the canvas
// draws without antialiasing).
//
// Also the Hall tables and the value texts the windows show beside the
// picture. No state; user-interface thread.
#pragma once
#include <cstdint>

#include "platform/sys/Str.h"
#include "platform/ui/Graphics.h"

class TImage;

// Hall sector of a Hall code 0..7 (bit 0 input A, bit 1 B, bit 2 C);
// 255: codes 0 and 7 belong to no sector.
extern const uint8_t HallSectorOfCode[8];
// Hall code printed on sector 0..5 (the inverse of HallSectorOfCode).
extern const uint8_t HallCodeOfSector[6];
constexpr uint8_t kNoHallSector = 255;
// HallSectorOfCode for any value: 255 for a code outside the table.
uint8_t HallSectorOf(unsigned hallCode);
// ((s + 1) x 10923) mod 65536: the sector's angle in counts (43776 for 255).
uint16_t HallSectorCounts(uint8_t sector);
// That angle rounded to a multiple of 60 degrees: 60, 120, 180, 240, 300,
// 0 for sectors 0..5, 240 for 255.
int HallSectorAngle(uint8_t sector);

// Offset counts in degrees, less 360 above half a turn (32768 reads 180,
// 32769 -179.99...).
double PhasingSignedDegrees(uint16_t counts);
// "#0.00" followed by "°" (decimal point).
UnicodeString PhasingDegreesText(double degrees);

enum class PhaseWheelKind : uint8_t { Encoder, Absolute, Resolver };

struct PhaseWheelInput {
  PhaseWheelKind Kind = PhaseWheelKind::Encoder;
  uint8_t HallCode = 0;       // encoder variant
  uint8_t State = 0;          // absolute and resolver variants: the state byte
  uint16_t Angle = 0;         // electrical angle, counts
  uint16_t Offset = 0;        // sensor offset, counts
  uint16_t FeedbackType = 1;  // encoder variant: 1 encoder mode, others Hall mode, 2 Halls only
  bool Highlight = true;
  // Absolute variant: the font size the label's box and the reference
  // line's length are measured in (the VC1 line's dial: 8).
  uint8_t LabelMeasureSize = 10;
};

// The completion thresholds of the absolute and resolver pictures: below
// them the picture is "early" (hatched red ring, grey label, no sector).
constexpr uint8_t kAbsWheelDoneState = 2;
constexpr uint8_t kResolverWheelDoneState = 3;

// The variants on the image rectangle r with wheel radius R.
void DrawEncoderPhaseWheel(TCanvas* canvas, const TRect& r, int R, uint8_t hallCode, uint16_t angle, uint16_t offset,
                           uint16_t feedbackType, bool highlight);
void DrawAbsPhaseWheel(TCanvas* canvas, const TRect& r, int R, uint8_t state, uint16_t angle, uint16_t offset,
                       bool highlight, int labelMeasureSize = 10);
void DrawResolverPhaseWheel(TCanvas* canvas, const TRect& r, int R, uint8_t state, uint16_t angle, uint16_t offset,
                            bool highlight);

// min(width, height) / 2 - 2.
int PhaseWheelRadius(int width, int height);
// Fills the canvas with the background, Arial 8, and draws the variant of
// `in` over a width x height picture.
void PaintPhaseWheel(TCanvas* canvas, int width, int height, const PhaseWheelInput& in);
void PaintPhaseWheelImage(TImage* image, const PhaseWheelInput& in);

// One cell of the windows' two-row Hall grid: row 0 the heads "C", "B",
// "A" (Arial 9 bold blue, transparent), row 1 white with bit 2, 1 or 0 of
// the Hall code in black; centred. The font colour returns to black.
void DrawHallGridCell(TCanvas* canvas, const TRect& rect, int col, int row, uint8_t hallCode);

constexpr TColor kPhaseWheelBackground = 0xE2FEF9;
