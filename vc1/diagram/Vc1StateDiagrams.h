// The two VC1 state diagrams: the CiA 402 state machine (nine boxes) of the
// CANopen folder and the Modbus control state machine (eight boxes), with
// their texts, positions, transitions and the colouring by the current
// state. Drawn centred on the page's image, over the previous drawing.
// User-interface thread only (the state pages' timers).
#pragma once
#include <cstdint>
#include <memory>

#include "vc1/diagram/Vc1DiagramDraw.h"

class TImage;

constexpr uint16_t kVc1Cia402BoxCount = 9;
constexpr uint16_t kVc1MdbBoxCount = 8;
// The boxes in table order (C0..C8; M0, M1, M2, MS, M3, MH, M6, M7).
extern Vc1StateBox* const Vc1Cia402Boxes[kVc1Cia402BoxCount];
extern Vc1StateBox* const Vc1MdbBoxes[kVc1MdbBoxCount];

// Colours every box for the state and draws the diagram centred in the
// image (active 0: the link is lost, all grey).
void Vc1DrawCia402StateDiagram(TImage* image, uint32_t state, bool active);
void Vc1DrawMdbStateDiagram(TImage* image, uint32_t state, bool active);
// The same, keeping in `keep` (null at first: made here) each box's
// pixels in the looks it has shown: while the image keeps its size, the
// language and the link's state, a new state copies back the boxes whose
// look changed (the one it leaves and the one it enters) from a look kept
// before, and shows only their rectangles; the diagram is drawn whole only
// for a look not kept yet. What the picture shows is what drawing it whole
// shows: a box's rectangle holds that box and the parts of the arrows over
// it, whose colour follows the link's state alone. The image is drawn by
// these calls alone while the keep lives.
void Vc1DrawCia402StateDiagram(TImage* image, uint32_t state, bool active, std::shared_ptr<void>& keep);
void Vc1DrawMdbStateDiagram(TImage* image, uint32_t state, bool active, std::shared_ptr<void>& keep);
// Whole drawings of the kept calls above (tests).
uint32_t Vc1StateDiagramWholeDraws(const std::shared_ptr<void>& keep);
// The same on a canvas of the given size.
void Vc1DrawCia402StateDiagramOn(TCanvas* canvas, int width, int height, uint32_t state, bool active);
void Vc1DrawMdbStateDiagramOn(TCanvas* canvas, int width, int height, uint32_t state, bool active);

void Vc1LayoutCia402StateDiagram(TCanvas* c, Vc1StateBox* const* boxes, uint16_t count, int x0, int y0, bool draw,
                                 bool active);
void Vc1LayoutMdbStateDiagram(TCanvas* c, Vc1StateBox* const* boxes, uint16_t count, int x0, int y0, bool draw,
                              bool active);
