// The block diagram engine on a canvas: the four arrow primitives, the
// drawers of the nine block kinds with their 3-pixel frames and mini
// charts, and the engine that measures, centres and draws a control block
// diagram in the image of a page's scroll box, follows the mouse over its
// selector blocks, writes a clicked choice and opens a block's page with a
// double click. The shapes come from core/drive/DiagramGeometry.h; the
// diagrams themselves (block records and layout functions) belong to the
// pages that show them, which only call the operations below from their
// image and scroll-box events.
//
// User-interface thread only. The engine's selection state is one set for
// the program, kept per view (0 live drive, 1 offline image).
#pragma once
#include <cstdint>

#include "platform/ui/Graphics.h"
#include "core/drive/DiagramGeometry.h"
#include "core/forms/DiagramArrows.h"

class TImage;
class TScrollBox;

// ---- Block drawing -------------------------------------------------------------

// Colours of the block diagrams.
constexpr TColor kDiagForwardGreen = RGB(181, 240, 182);
constexpr TColor kDiagFeedbackOrange = RGB(247, 177, 49);
constexpr TColor kDiagAmber = RGB(240, 192, 2);
constexpr TColor kDiagPaleGreen = RGB(239, 254, 226);
constexpr TColor kDiagSideGrey = RGB(230, 230, 230);
constexpr TColor kDiagLightGrey = RGB(218, 218, 218);
constexpr TColor kDiagStripOlive = RGB(221, 228, 177);
constexpr TColor kDiagCrossGrey = RGB(226, 226, 224);
constexpr TColor kDiagActiveYellow = RGB(252, 251, 220);
constexpr TColor kDiagNavy = RGB(0, 0, 128);
constexpr TColor kDiagDarkGreen = RGB(0, 128, 0);

// Draws a block by its kind, not highlighted; unknown kinds draw nothing.
void DrawDiagramBlock(TCanvas* canvas, DiagramBlock* b, uint8_t view, const TRect& r);
void DrawChoiceBlock(TCanvas* canvas, DiagramBlock* b, uint8_t view, const TRect& r, bool highlighted);
// Only the 3-pixel frame over the block's rectangle.
void HighlightBlock(TCanvas* canvas, const DiagramBlock* b, uint16_t originX, uint16_t originY);
void UnhighlightBlock(TCanvas* canvas, const DiagramBlock* b, uint16_t originX, uint16_t originY);
void DrawBlockFrameHighlighted(TCanvas* canvas, const TRect& r);
void DrawBlockFrameNormal(TCanvas* canvas, const TRect& r);
// Step response chart: x values, response (red) and reference (blue).
void DrawMiniChart(TCanvas* canvas, const TRect& r, const double* x, const double* response, const double* reference,
                   unsigned count);
// Maximum, minimum and their difference of count values.
void SampleRange(const double* v, unsigned count, double& max, double& min, double& range);

// ---- Engine --------------------------------------------------------------------

struct DiagramEngineState {
  int32_t OriginX[2], OriginY[2];
  DiagramBlock* Selected[2];
  int32_t MouseX, MouseY;  // last mouse position over the view-0 diagram
};
extern DiagramEngineState DiagramState;

// Measures, sizes, centres (10-pixel margin) or grows the image keeping the
// scroll position, and draws the diagram; stores the view's origin.
void DrawBlockDiagram(TImage* image, TScrollBox* box, BlockDiagramDesc* desc, uint16_t controlType, uint8_t view);
void DiagramMouseMove(TCanvas* canvas, BlockDiagramDesc* desc, int x, int y);
// A click: writes the hovered choice of the selected selector and redraws.
void RefreshSelectedBlock(TImage* image, TScrollBox* box, BlockDiagramDesc* desc, uint16_t controlType, uint8_t view);
void UpdateSelectedBlockState(TCanvas* canvas, bool editable);
// A double click: the selected block's page in the block window (through
// g_Vc2FrameServices.ShowBlockDialog), or its action.
void OpenBlockPage(TCanvas* canvas);
// Sets the hovered choice and the cursor; true when the choice changed.
bool HoverChoice(DiagramBlock* b, int y);
void ClearHover(DiagramBlock* b);

// Connectors between blocks. side: 0 left, 1 right, 2 top, 3 bottom;
// position: SideOffset code; style psSolid or psDot.
void ConnectArrow(TCanvas* canvas, const DiagramBlock* from, const DiagramBlock* to, int side, int position,
                  uint16_t width, TColor fill, TPenStyle style, uint16_t originX, uint16_t originY);
void ConnectBar(TCanvas* canvas, const DiagramBlock* from, const DiagramBlock* to, int side, int position,
                uint16_t width, TColor fill, TPenStyle style, uint16_t originX, uint16_t originY);
void ConnectElbowArrow(TCanvas* canvas, const DiagramBlock* from, const DiagramBlock* to, int side, int position,
                       uint16_t width, TColor fill, TPenStyle style, uint16_t originX, uint16_t originY);
void ConnectElbowBar(TCanvas* canvas, const DiagramBlock* from, const DiagramBlock* to, int side, int position,
                     uint16_t width, TColor fill, TPenStyle style, uint16_t originX, uint16_t originY);
void ConnectRotatedArrow(TCanvas* canvas, const DiagramBlock* from, const DiagramBlock* to, uint16_t width,
                         TColor fill, uint16_t originX, uint16_t originY);
void DrawStraightBar(TCanvas* canvas, uint16_t width, int x0, int y0, int x1, int y1, TColor fill, TPenStyle style);

// Value callbacks of the block records.
int BlockGetValue(DiagramBlock* b, uint8_t view);
void BlockSetValue(DiagramBlock* b, uint8_t view);
void BlockSetMainSpeedRef(DiagramBlock* b, uint8_t view);
int BlockGetBit0(DiagramBlock* b, uint8_t view);
void BlockSetBit0(DiagramBlock* b, uint8_t view);
