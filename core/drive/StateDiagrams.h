// The fieldbus state-machine diagrams without a canvas: the state boxes
// of the six diagrams (CiA 402, EtherCAT twice, Modbus, PROFIdrive sensor
// interface, Profinet, Profibus), their colouring for a state, their
// layout and the transition arrows between them, and the long names of
// the sensor-interface states. PlanStateDiagram turns one diagram, state
// and image size into the list of boxes and arrows to draw; the drawing
// unit (core/forms/StateDiagramDrawing.h) paints that list.
//
// The box records are shared, mutable data rewritten by every plan
// (colours, positions, the group frames' sizes): user-interface thread
// only, one plan at a time. The second EtherCAT diagram (EcatSecond) has
// records of its own, for a second page that shows one: the two pages
// never share colours or positions.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/ui/Graphics.h"

using StateText = const wchar_t* const*;  // Italian, English, French, Chinese

constexpr uint16_t kStateBoxPlain = 5;    // bevelled box
constexpr uint16_t kStateBoxRounded = 6;  // rounded box
constexpr uint32_t kStateGroupFrame = 1000;  // key of the sensor diagram's frames

struct DiagramStateBox {
  uint16_t Shape;       // kStateBoxPlain, kStateBoxRounded; others are not drawn
  StateText Text1;      // first line or null
  StateText Text2;      // second line or null
  uint32_t StateKey;    // the state for which this box is current
  TColor OuterColor;    // written on every plan
  TColor InnerColor;    // written on every plan
  TColor ActiveInnerColor;
  TColor TextColor;     // written on every plan
  int16_t X, Y;         // relative to the diagram origin
  int16_t Width, Height;
};

enum class StateDiagram : uint8_t { Cia402, Ecat, EcatSecond, Modbus, SensorInterface, Profinet, Profibus };

// Colours of the state diagrams.
constexpr TColor kStateAmber = RGB(240, 192, 2);
constexpr TColor kStateGrey = RGB(128, 128, 128);
constexpr TColor kStateLightGrey = RGB(218, 218, 218);
constexpr TColor kStatePaleYellow = RGB(255, 255, 138);
constexpr TColor kStateNavy = RGB(0, 0, 128);
constexpr TColor kStateArrowGreen = RGB(181, 240, 182);
constexpr TColor kStateArrowGrey = RGB(223, 223, 223);
constexpr uint16_t kStateArrowWidth = 5;

// One thing to draw, in drawing order: a box in its rectangle, or an
// arrow along 2 (straight), 3 (one bend) or 4 (two bends) points.
struct StateDiagramItem {
  enum Kind : uint8_t { Box, Straight, Elbow, DoubleBend } kind;
  DiagramStateBox* box;  // Box only
  TRect rect;            // Box only
  int16_t x[4], y[4];
};

struct StateDiagramPlan {
  std::vector<StateDiagramItem> items;
  TColor arrowFill;
  int offsetX, offsetY;
  TRect bounds;  // of the boxes at offset 0
};

// Colours, lays out and places the diagram centred in an image of the
// given size. status matters only for Profinet and Profibus, whose Fault
// box follows its bit 3.
StateDiagramPlan PlanStateDiagram(StateDiagram d, int imageWidth, int imageHeight, uint16_t state, uint16_t status,
                                  bool enabled);
// The diagram's box list (colouring and bounds), count in `count`.
DiagramStateBox* const* StateDiagramBoxes(StateDiagram d, unsigned& count);

// (X + ox, Y + oy, X + ox + Width, Y + oy + Height).
TRect StateBoxRect(const DiagramStateBox& b, int ox, int oy);
// Bounds of the listed boxes and the origin; stops at count or a null entry.
TRect StateDiagramBounds(DiagramStateBox* const* list, unsigned count);

// Arrows between two boxes' rectangles. side 0 left, 1 right, 2 top,
// 3 bottom; fractions are SideOffset codes (0 a third, 1 half, 2 two thirds).
void TransitionArrowPoints(const TRect& src, const TRect& tgt, int side, int fraction, int16_t x[2], int16_t y[2]);
void TransitionElbowPoints(const TRect& src, const TRect& tgt, int side, int srcFraction, int tgtFraction,
                           int16_t x[3], int16_t y[3]);
void TransitionLoopPoints(const TRect& src, const TRect& tgt, int side, int srcFraction, int tgtFraction,
                          int distance, int16_t x[4], int16_t y[4]);
// Arrows between points: kind 0 horizontal first, 1 vertical first; the
// detour runs vertical, horizontal, vertical at a height set by distance.
void PointElbowPoints(int kind, int x0, int y0, int x1, int y1, int16_t x[3], int16_t y[3]);
void PointDetourPoints(int x0, int y0, int x1, int y1, int distance, int16_t x[4], int16_t y[4]);

// Long name of a sensor-interface state in the UI language; "-----" for
// states without a name.
const wchar_t* SensorInterfaceStateName(uint16_t state);
