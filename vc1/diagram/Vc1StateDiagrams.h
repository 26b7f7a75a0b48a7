// The two VC1 state diagrams: the CiA 402 state machine (nine boxes) of the
// CANopen folder and the Modbus control state machine (eight boxes), with
// their texts, positions, transitions and the colouring by the current
// state. Drawn centred on the page's image, over the previous drawing.
// User-interface thread only (the state pages' timers).
#pragma once
#include <cstdint>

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
// The same on a canvas of the given size.
void Vc1DrawCia402StateDiagramOn(TCanvas* canvas, int width, int height, uint32_t state, bool active);
void Vc1DrawMdbStateDiagramOn(TCanvas* canvas, int width, int height, uint32_t state, bool active);

void Vc1LayoutCia402StateDiagram(TCanvas* c, Vc1StateBox* const* boxes, uint16_t count, int x0, int y0, bool draw,
                                 bool active);
void Vc1LayoutMdbStateDiagram(TCanvas* c, Vc1StateBox* const* boxes, uint16_t count, int x0, int y0, bool draw,
                              bool active);
