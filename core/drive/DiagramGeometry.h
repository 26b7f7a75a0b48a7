// Geometry of the diagram engine, without a canvas: the outlines of the
// thick block arrows and bands that join diagram blocks and state boxes,
// the side offsets of connectors, the integer rotation of the slanted
// arrow, the rectangles, bounds and hit test of block diagrams, the
// mapping of a mouse row onto the choices of a selector block and the
// placement of a diagram in its scroll box. Everything is a function of
// its arguments; core/forms/DiagramArrows.h and the lines' diagram units
// turn the shapes into canvas primitives. User-interface thread only.
//
// Coordinates are pixels, y downwards. Paths are arrays of x and y values
// whose consecutive points share their x or their y. A path's width w gives
// the shaft's half width h = w >> 1 and the head's half width and length
// H = w with its lowest bit cleared.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/ui/Graphics.h"

// ---- Arrows and bands --------------------------------------------------------

// Straight arrow from point 0 to point 1, head at point 1: 7 points.
std::vector<TPoint> StraightArrowPolygon(uint16_t width, const int16_t x[2], const int16_t y[2]);
// Arrow with two bends along four points, head at point 3: 11 points.
std::vector<TPoint> DoubleBendArrowPolygon(uint16_t width, const int16_t x[4], const int16_t y[4]);

// The one-bend arrow is drawn as two lines and filled from Seed.
struct ElbowArrowShape {
  std::vector<TPoint> First;   // tail centre, one side, through its corner, head, tip
  std::vector<TPoint> Second;  // across the tail, other side, head, on one pixel past the tip
  TPoint Seed;                 // one pixel from the tail's centre along the first segment
};
// Moves the end one pixel back toward the bend and, when the first segment
// is horizontal, the start one pixel forward; writes the moved points back
// into x and y (callers that reuse the arrays see them).
ElbowArrowShape ElbowArrowOutline(uint16_t width, int16_t x[3], int16_t y[3]);
// Band with one bend, square ends and no head: 6 points. Moves the far end
// one pixel back toward the bend and the start one pixel forward when the
// first segment is horizontal, or runs downward and then turns right;
// writes the moved points back.
std::vector<TPoint> ElbowBandPolygon(uint16_t width, int16_t x[3], int16_t y[3]);

// ---- Small helpers -----------------------------------------------------------

// Where a connector leaves a side of the given length: code 0 a third,
// 1 the middle, 2 two thirds (integer division), any other code 0.
int SideOffset(uint16_t length, int code);
// Rotation by angle (radians) with screen orientation: x' = cos·x + sin·y,
// y' = −sin·x + cos·y, each truncated toward zero.
void RotatePointInt(int x, int y, double angle, int& xr, int& yr);
// position + length × k/n as the state diagrams compute their point
// arrows: the fraction rounded to a double, the rest in extended precision,
// truncated toward zero.
int FractionPoint(int position, int length, int k, int n);

// ---- Block diagrams ----------------------------------------------------------

struct PageNode;

// How a block is drawn; only selectors take part in hover and click.
enum DiagramBlockKind : uint16_t {
  BlockChart = 0,
  BlockChoice = 1,
  BlockPicture = 2,
  BlockBarePicture = 3,
  BlockJunction = 4,
  BlockLabel = 5,
  BlockRoundLabel = 6,
  BlockGainChart = 7,
  BlockGearRatio = 8,
};

// A four-language text: Italian, English, French, Chinese.
using DiagramText = const wchar_t* const*;

struct DiagramBlock;
using BlockGetFn = int (*)(DiagramBlock* b, uint8_t view);
using BlockSetFn = void (*)(DiagramBlock* b, uint8_t view);

// One block of a control block diagram. The records are static and shared
// by several diagrams; each layout writes x and y before it uses a block.
struct DiagramBlock {
  uint16_t Kind;
  uint16_t Number;            // 1: a click changes the diagram's shape, redraw it whole
  DiagramText Text1;          // title line 1; junction: upper-left sign
  DiagramText Text2;          // title line 2; junction: upper-right sign
  const wchar_t* const* Text3;  // junction: lower-right sign
  const wchar_t* const* Text4;  // junction: lower-left sign
  const wchar_t* Choices;     // [language][choice][stride], zero padded
  uint16_t ChoiceStride;
  uint16_t ChoiceCount;
  const void* Data1;          // chart x values (double) or picture bytes
  const double* Data2;        // response curve
  const double* Data3;        // reference curve
  uint32_t PictureSize;
  uint16_t ValueCount;        // selector: bands of the mouse; charts: samples per curve
  int16_t Value;              // selector: hovered choice or -1; gear ratio: ratio set
  TColor Color1, Color2, Color3;
  int32_t FontSize;           // points
  const PageNode* Page;       // opened by a double click
  void* Variable[2];          // the field in DriveImage 0 and 1
  uint8_t ValueType;          // 0 u8, 1 i8, 2 u16, 3 i16, 4 and 5 32-bit
  uint8_t Clickable;
  BlockGetFn GetValue;
  BlockSetFn SetValue;
  BlockSetFn Action;          // run by a double click when Page is null
  int16_t X, Y;               // relative to the diagram's first block
  int16_t Width, Height;
};

// Layout function of a diagram: writes x and y of the blocks it shows,
// lists them from entry 0 on and nulls the rest up to the capacity; with
// draw set it also draws them at the origin and draws the connectors.
class TCanvas;
using BlockLayoutFn = void (*)(TCanvas* canvas, DiagramBlock** list, uint16_t capacity, uint8_t* image,
                               uint8_t view, uint16_t originX, uint16_t originY, bool draw);
struct BlockDiagramDesc {
  DiagramBlock** List;
  BlockLayoutFn Layout;
  uint16_t Capacity;
};

// (origin + x, origin + y, origin + x + width, origin + y + height).
TRect BlockRect(const DiagramBlock& b, uint16_t originX, uint16_t originY);
// Union of the listed blocks' rectangles at origin 0,0, starting from the
// empty rectangle at 0,0; the scan ends at the first null entry.
TRect DiagramBounds(DiagramBlock* const* list, uint16_t capacity);
// First listed block whose rectangle strictly contains (x, y), relative to
// the origin; null when either coordinate is <= 0 or nothing is hit.
DiagramBlock* HitTestBlock(DiagramBlock* const* list, uint16_t capacity, int x, int y);
// The choice of a selector block under row y (relative to the origin): the
// list runs from block y + 21 to block y + height − 5 (both excluded) in
// valueCount equal bands; −1 outside it or without values.
int ChoiceIndexAt(const DiagramBlock& b, int y);

// Where a diagram of the needed size (bounds plus a 10-pixel margin each
// side) goes in a scroll box of the available size.
struct DiagramPlacement {
  bool FitsClient;     // true: the image fills the client area, diagram centred
  int OriginX, OriginY;
  int ImageLeft, ImageTop, ImageWidth, ImageHeight;  // bounds of the image control
  int PictureWidth, PictureHeight;
};
DiagramPlacement PlaceDiagram(uint16_t availableWidth, uint16_t availableHeight, const TRect& bounds, int scrollX,
                              int scrollY);
