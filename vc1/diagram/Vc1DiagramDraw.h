// The drawing kit of the VC1 control block diagrams and state diagrams: the
// block and state-box records, the four block renderers, the two state-box
// renderers, the bevelled frames that mark the block under the mouse, and
// the thick connectors (straight arrow, bar, L-shaped and U-shaped arrow)
// whose end points come from the sides of two boxes. Every routine draws on
// a platform canvas with its pen, brush and font; coordinates are integer
// pixels, rectangles (left, top, right, bottom), halvings integer.
//
// The connectors are closed outlines filled with their colour, so a fill
// never runs past its own outline whatever lies next to it.
//
// User-interface thread only. While Vc1DiagramInk::Greyed is set (a
// diagram drawn for a control mode the tables do not know) every colour is
// drawn as grey and pictures are left out.
#pragma once
#include <cstdint>

#include "core/Messaggi.h"
#include "core/PageNode.h"
#include "platform/ui/Graphics.h"

// ---- Colours ---------------------------------------------------------------------
constexpr TColor kVc1Forward = RGB(0xB5, 0xF0, 0xB6);
constexpr TColor kVc1Feedback = RGB(0xF7, 0xB1, 0x31);
constexpr TColor kVc1Amber = RGB(0xF0, 0xC0, 0x02);
constexpr TColor kVc1PaleGreen = RGB(0xEF, 0xFE, 0xE2);
constexpr TColor kVc1SideGrey = RGB(0xE6, 0xE6, 0xE6);
constexpr TColor kVc1LightGrey = RGB(0xDA, 0xDA, 0xDA);
constexpr TColor kVc1Olive = RGB(0xDD, 0xE4, 0xB1);
constexpr TColor kVc1CrossGrey = RGB(0xE2, 0xE2, 0xE0);
constexpr TColor kVc1RowYellow = RGB(0xFC, 0xFB, 0xDC);
constexpr TColor kVc1Navy = RGB(0x00, 0x00, 0x80);
constexpr TColor kVc1DarkGreen = RGB(0x00, 0x80, 0x00);
constexpr TColor kVc1Grey = RGB(0x80, 0x80, 0x80);
constexpr TColor kVc1Silver = RGB(0xC0, 0xC0, 0xC0);
constexpr TColor kVc1Red = RGB(0xFF, 0x00, 0x00);
constexpr TColor kVc1Blue = RGB(0x00, 0x00, 0xFF);
constexpr TColor kVc1Yellow = RGB(0xFF, 0xFF, 0x00);
constexpr TColor kVc1White = RGB(0xFF, 0xFF, 0xFF);
constexpr TColor kVc1Black = RGB(0x00, 0x00, 0x00);
constexpr TColor kVc1ArrowOff = RGB(0xDF, 0xDF, 0xDF);
constexpr TColor kVc1LitYellow = RGB(0xFF, 0xFF, 0x8A);

// Grey drawing of a diagram the tables do not know.
struct Vc1DiagramInk {
  static bool Greyed;
  // The colour as drawn now: itself, or grey (white stays white).
  static TColor Of(TColor c);
};

// ---- Records ---------------------------------------------------------------------

enum Vc1BlockKind : uint16_t { Vc1BlockCurve = 0, Vc1BlockSelector = 1, Vc1BlockPicture = 2, Vc1BlockJunction = 3 };

struct Vc1DiagramBlock;
using Vc1BlockGetFn = int (*)(Vc1DiagramBlock* b, uint8_t view);
using Vc1BlockSetFn = void (*)(Vc1DiagramBlock* b, uint8_t view);

// One block of a control diagram. The records are static and shared by
// several diagrams; each layout writes X and Y before it uses a block.
struct Vc1DiagramBlock {
  uint16_t Kind{};
  uint16_t Redraw{};                // selector: 1 = the diagram's shape follows it
  const LangText4* Text1{};         // title; junction: upper-left sign
  const LangText4* Text2{};         // second title line; junction: upper-right sign
  const LangText4* Text3{};         // junction: lower-right sign
  const LangText4* Text4{};         // junction: lower-left sign
  const wchar_t* Captions{};        // selector: [language][row][stride]
  uint16_t CaptionStride{};
  uint16_t CaptionRows{};
  const void* SeriesX{};            // curve: x values; picture: BMP bytes
  const double* Series1{};          // curve: response
  const double* Series2{};          // curve: reference
  uint32_t PictureLength{};
  uint16_t Points{};                // curve: points; selector: rows for hit testing
  int16_t HoverRow{};               // selector: row last under the mouse, -1 none
  TColor FrameColour{}, InnerColour{};  // picture block
  const PageNode* Page{};           // opened by a double click, or null
  void* Variable[2]{};              // bound field in image 0 and 1, or null
  uint8_t ValueType{};              // 0 u8, 1 i8, 2 u16, 3 i16, 4 and 5 32-bit
  uint8_t Clickable{};
  Vc1BlockGetFn GetValue{};
  Vc1BlockSetFn SetValue{};
  Vc1BlockSetFn Action{};           // double click without a page
  int16_t X{}, Y{};
  int16_t Width{}, Height{};
};

enum Vc1StateShape : uint16_t { Vc1StateBevelled = 4, Vc1StateRounded = 5 };

// One box of a state diagram.
struct Vc1StateBox {
  uint16_t Shape;
  const LangText4* Line1;
  const LangText4* Line2;
  uint32_t State;
  TColor FillColour, InnerColour, ActiveInnerColour, TextColour;
  int16_t X, Y;
  int16_t Width, Height;
};

// ---- Geometry --------------------------------------------------------------------

// (x + ox, y + oy, x + ox + width, y + oy + height), 16-bit like the records.
TRect Vc1BlockRect(const Vc1DiagramBlock& b, int ox, int oy);
TRect Vc1StateBoxRect(const Vc1StateBox& b, int ox, int oy);
// From (0, 0, 0, 0) widened by every entry up to the first null or count.
TRect Vc1BlockListBounds(Vc1DiagramBlock* const* list, uint16_t count);
TRect Vc1StateBoxBounds(Vc1StateBox* const* list, uint16_t count);
// Fraction code 0 L/3, 1 L/2, 2 2L/3 (integer), other codes 0.
int Vc1SideFraction(int length, int code);
void Vc1SeriesMinMax(const double* v, unsigned count, double& max, double& min, double& range);

// Outlines of the shapes, as closed polygons (h = w / 2, head half-width
// and length 2h). Points are axis-parallel runs.
std::vector<TPoint> Vc1StraightArrowOutline(int w, TPoint a, TPoint b);
std::vector<TPoint> Vc1ElbowArrowOutline(int w, TPoint a, TPoint c, TPoint b);
std::vector<TPoint> Vc1UArrowOutline(int w, TPoint a, TPoint c1, TPoint c2, TPoint b);

// ---- Shapes ----------------------------------------------------------------------
// Pen style psSolid or psDot; the outline pen is black, 1 pixel.
void Vc1DrawStraightArrow(TCanvas* c, int w, TPoint a, TPoint b, TColor fill, TPenStyle style);
void Vc1DrawBar(TCanvas* c, int w, TPoint a, TPoint b, TColor fill, TPenStyle style);
void Vc1DrawElbowArrow(TCanvas* c, int w, TPoint a, TPoint corner, TPoint b, TColor fill, TPenStyle style);
void Vc1DrawUArrow(TCanvas* c, int w, TPoint a, TPoint c1, TPoint c2, TPoint b, TColor fill, TPenStyle style);

// ---- Frames ----------------------------------------------------------------------
void Vc1DrawBevel(TCanvas* c, const TRect& r, int depth, TColor left, TColor top, TColor right, TColor bottom);
void Vc1DrawNormalFrame(TCanvas* c, const TRect& r);
void Vc1DrawHighlightFrame(TCanvas* c, const TRect& r);
void Vc1HighlightBlock(TCanvas* c, const Vc1DiagramBlock* b, int ox, int oy);
void Vc1UnhighlightBlock(TCanvas* c, const Vc1DiagramBlock* b, int ox, int oy);

// ---- Blocks and boxes ------------------------------------------------------------
void Vc1DrawBlock(TCanvas* c, Vc1DiagramBlock* b, uint8_t view, const TRect& r);
void Vc1DrawSelectorBlock(TCanvas* c, Vc1DiagramBlock* b, uint8_t view, const TRect& r, bool highlighted);
void Vc1DrawCurveBlock(TCanvas* c, Vc1DiagramBlock* b, uint8_t view, const TRect& r);
void Vc1DrawCurvePlot(TCanvas* c, const TRect& p, const double* x, const double* response, const double* reference,
                      unsigned n);
void Vc1DrawPictureBlock(TCanvas* c, Vc1DiagramBlock* b, uint8_t view, const TRect& r);
void Vc1DrawJunction(TCanvas* c, Vc1DiagramBlock* b, uint8_t view, const TRect& r);
void Vc1DrawStateBox(TCanvas* c, const Vc1StateBox* b, const TRect& r);

// True when a selector of the view may take a row now: view 1 always; view 0
// with a compatible drive linked and the edit rights for its view-0 field.
bool Vc1SelectorEditable(const Vc1DiagramBlock* b, uint8_t view);

// ---- Connectors ------------------------------------------------------------------
// side: 0 left, 1 right, 2 top, 3 bottom of the source; fraction code as
// Vc1SideFraction.
void Vc1ConnectArrow(TCanvas* c, const Vc1DiagramBlock* s, const Vc1DiagramBlock* d, int side, int fraction, int w,
                     TColor fill, TPenStyle style, int ox, int oy);
void Vc1ConnectBar(TCanvas* c, const Vc1DiagramBlock* s, const Vc1DiagramBlock* d, int side, int fraction, int w,
                   TColor fill, TPenStyle style, int ox, int oy);
void Vc1ConnectElbow(TCanvas* c, const Vc1DiagramBlock* s, const Vc1DiagramBlock* d, int side, int fraction, int w,
                     TColor fill, TPenStyle style, int ox, int oy);
void Vc1ConnectStatesArrow(TCanvas* c, const Vc1StateBox* s, const Vc1StateBox* d, int side, int fraction, int w,
                           TColor fill, TPenStyle style, int ox, int oy);
void Vc1ConnectStatesElbow(TCanvas* c, const Vc1StateBox* s, const Vc1StateBox* d, int side, int fraction,
                           int fraction2, int w, TColor fill, TPenStyle style, int ox, int oy);
void Vc1ConnectStatesU(TCanvas* c, const Vc1StateBox* s, const Vc1StateBox* d, int side, int fraction, int fraction2,
                       int distance, int w, TColor fill, TPenStyle style, int ox, int oy);
