// The engine of the VC1 control block diagrams: the diagram descriptor,
// measuring, sizing and centring a diagram in its page's scroll box, hit
// testing, the hover highlight, the commit of a selector row, the double
// click that opens a block's page in the block window, the value accessors
// that bind a selector to a field of the VC1 drive image, and the redraw of
// the control page of the current view after a setting that changes the
// diagram's shape was edited elsewhere (the control pages register their
// image and scroll box for it).
//
// User-interface thread only. The engine's state (origin, highlighted
// block, last mouse position) is one set per view (0 live drive, 1 offline
// image); the mouse, click and double-click operations work on
// _VxCm.CurrentViewIndex.
#pragma once
#include <cstdint>

#include "vc1/diagram/Vc1DiagramDraw.h"

class TImage;
class TScrollBox;

// Layout of a diagram: with draw false it writes the positions of the
// blocks it shows and lists them in drawing order (the rest up to the
// capacity null); with draw true it also draws blocks and connectors
// offset by (x0, y0). The canvas may be null when draw is false.
using Vc1LayoutFn = void (*)(TCanvas* canvas, Vc1DiagramBlock** list, uint16_t capacity, uint8_t* image, uint8_t view,
                             int x0, int y0, bool draw);

struct Vc1BlockDiagramDesc {
  Vc1DiagramBlock** List;
  Vc1LayoutFn Layout;
  uint16_t Capacity;
  bool Greyed;  // drawn grey: a control mode the tables do not know
};

struct Vc1DiagramEngineState {
  int OriginX[2], OriginY[2];
  Vc1DiagramBlock* Highlighted[2];
  int MouseX, MouseY;  // view 0 only
};
extern Vc1DiagramEngineState Vc1DiagramState;

// The block window's entry: opens `page` for the view modally. The VC1
// main frame sets it to its ShowBlockDialog service while it exists; unset,
// a double click says the function is not available.
extern void (*g_Vc1DiagramShowBlockDialog)(const PageNode* page, uint8_t view);
// The page hosted by the block window while it is open.
extern const PageNode* Vc1BlockPage;

// Lays out, sizes, centres and draws the diagram for the view.
void Vc1DrawBlockDiagram(TImage* image, TScrollBox* box, Vc1BlockDiagramDesc* desc, uint8_t view);
// Hit test, x and y relative to the origin (both must be > 0).
Vc1DiagramBlock* Vc1BlockHitTest(const Vc1BlockDiagramDesc* desc, int x, int y);
// Hover row of a selector at y relative to the origin; true when it changed.
bool Vc1SelectorHover(Vc1DiagramBlock* b, int y);
void Vc1SelectorClearHover(Vc1DiagramBlock* b);
// Page handlers: mouse move (bitmap coordinates), click (commit), double
// click, and the redraw after the edit rights changed (view 0).
void Vc1BlockDiagramMouseMove(TCanvas* canvas, Vc1BlockDiagramDesc* desc, int x, int y);
void Vc1BlockDiagramRefresh(TImage* image, TScrollBox* box, Vc1BlockDiagramDesc* desc, uint8_t view);
void Vc1BlockDiagramClick(TCanvas* canvas);
void Vc1BlockDiagramRedrawActive(TCanvas* canvas, bool editable);

// Value accessors of selector blocks.
int Vc1BlockGetValue(Vc1DiagramBlock* b, uint8_t view);
void Vc1BlockSetValue(Vc1DiagramBlock* b, uint8_t view);
int Vc1BlockGetBit0(Vc1DiagramBlock* b, uint8_t view);
void Vc1BlockSetBit0(Vc1DiagramBlock* b, uint8_t view);

// Control pages: the I/O control page (control type 0) and the Modbus
// control page (control type 1) register their diagram's image and scroll
// box per view while they exist (null to unregister).
void Vc1SetControlDiagramPage(uint8_t view, unsigned controlType, TImage* image, TScrollBox* box);
// Redraws the control page of _VxCm.CurrentViewIndex by the view's control
// type (image offset 110) with the descriptor of its control mode (118 for
// the I/O page, 466 for the Modbus page); nothing without a registered page.
void Vc1RedrawControlPageDiagram();
