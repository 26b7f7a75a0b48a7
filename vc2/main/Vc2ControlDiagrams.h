// The control block diagrams of the nine control types as the block
// diagram engine (vc2/main/Vc2Diagram.h) draws them: the descriptor table
// indexed by control type with its layout functions, the start-up binding
// of the block records (pictures, variables, value callbacks), the redraw
// entry for pages that change a value the diagrams show, and the position
// feedback diagram of the position-loop page. The blocks and their
// placement are in vc2/main/logic/ControlDiagrams.h.
//
// The pages hosting a control diagram register their image and scroll box
// by bus kind (0 I/O terminals: the control type page; 1 Modbus: the
// Modbus control page) and view, so that RedrawControlBlockDiagram finds
// them. User-interface thread only.
#pragma once
#include <cstdint>

#include "vc2/main/Vc2Diagram.h"
#include "vc2/main/logic/ControlDiagrams.h"

class TImage;
class TScrollBox;

// Indexed by control type 0..8.
extern BlockDiagramDesc BlockDiagramTable[kControlTypeCount];
// The descriptor of a control type; null outside 0..8.
BlockDiagramDesc* ControlDiagramDesc(uint16_t controlType);

// Binds pictures, variables and value callbacks of the block records and
// the capacities of the descriptors. Runs with the static initialisers;
// calling it again does nothing.
void InitBlockDiagramTables();

// Carries out the drawing steps of a plan at the origin.
void RunDiagramOps(TCanvas* canvas, const std::vector<DiagramOp>& ops, uint8_t view, uint16_t originX,
                   uint16_t originY);

// ---- Hosts ---------------------------------------------------------------------------

// Bus kinds of the hosts: the control type is read at image offset 140
// (I/O terminals) or 6404 (Modbus).
enum : uint16_t { kControlHostIo = 0, kControlHostModbus = 1 };
// A hosting page registers, once, how to find the image and scroll box of
// its instance of a view (false when the view has no instance); asking
// each time keeps a page whose host went away from being drawn.
using ControlDiagramHostFn = bool (*)(uint8_t view, TImage** image, TScrollBox** box);
void SetControlDiagramHost(uint16_t busKind, ControlDiagramHostFn host);
// The image offset of the control type a host kind shows (0 for none).
uint32_t ControlTypeOffset(uint16_t busKind);
// Draws the diagram of the view's control type in a registered host; false
// when the view has no host of that kind. A control type outside 0..8
// leaves the image white.
bool DrawControlDiagramOfHost(uint16_t busKind, uint8_t view);
// Redraws the diagram of CurrentViewIndex's view on the page that shows it
// (by the bus kind of the view's control source).
void RedrawControlBlockDiagram();

// ---- Position feedback diagram -------------------------------------------------------

extern DiagramBlock* PositionFeedbackList[kPositionFeedbackCapacity];
void LayoutPositionFeedbackDiagram(TCanvas* canvas, DiagramBlock** list, uint16_t capacity, uint16_t originX,
                                   uint16_t originY, uint8_t view, bool draw, bool externalFeedback,
                                   const wchar_t* externalText, uint8_t modeKind, bool secondRatio);
// Centres the diagram in the image (which keeps its size) and draws it.
void DrawPositionFeedbackDiagram(TImage* image, uint8_t view, bool externalFeedback, const wchar_t* externalText,
                                 uint8_t modeKind, bool secondRatio);
