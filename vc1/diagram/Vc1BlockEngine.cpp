// Measuring, centring, mouse handling and value accessors of the VC1
// control block diagrams.
#include "vc1/diagram/Vc1BlockEngine.h"

#include <cstring>

#include "core/Globvar.h"
#include "core/Messaggi.h"
#include "core/drive/DiagramGeometry.h"
#include "links/serial/sercom.h"
#include "platform/ui/Vcl.h"
#include "vc1/diagram/Vc1ControlDiagrams.h"

// Drawing stores each view's origin here, and the mouse handlers subtract it to get from image to
// diagram coordinates. Highlighted carries the block from a mouse move to the later click or
// refresh.
Vc1DiagramEngineState Vc1DiagramState;
void (*g_Vc1DiagramShowBlockDialog)(const PageNode* page, uint8_t view) = nullptr;
// Set by a click just before the dialog hook runs, and put back to null when no hook is installed.
const PageNode* Vc1BlockPage = nullptr;

namespace {

// Every index other than 1 counts as view 0, so the result can index the two-element arrays
// without a further check.
uint8_t View() { return _VxCm.CurrentViewIndex == 1 ? 1 : 0; }

void SetCursor(TCursor c) {
  if (Screen) Screen->Cursor = c;
}

struct ControlPage {
  TImage* Image;
  TScrollBox* Box;
};
// Indexed by view, then by control type. Pairs not yet registered hold null pointers, which the
// redraw checks for.
ControlPage g_controlPages[2][2];

void DrawSelector(TCanvas* c, Vc1DiagramBlock* b, uint8_t v, bool highlighted) {
  if (c)
    Vc1DrawSelectorBlock(c, b, v, Vc1BlockRect(*b, Vc1DiagramState.OriginX[v], Vc1DiagramState.OriginY[v]),
                         highlighted);
}

// The view's highlighted block goes back to its normal frame.
void Unhighlight(TCanvas* c, uint8_t v) {
  Vc1DiagramBlock* h = Vc1DiagramState.Highlighted[v];
  if (!h) return;
  Vc1UnhighlightBlock(c, h, Vc1DiagramState.OriginX[v], Vc1DiagramState.OriginY[v]);
  if (h->Kind == Vc1BlockSelector) {
    // The hover row is reset first, so the redraw already finds HoverRow at -1.
    Vc1SelectorClearHover(h);
    DrawSelector(c, h, v, false);
  }
  Vc1DiagramState.Highlighted[v] = nullptr;
}

}  // namespace

// Runs the layout twice: once without a canvas to measure, then, after the placement is worked out
// from the measured bounds and the scroll positions, once more to paint at the final origin.
void Vc1DrawBlockDiagram(TImage* image, TScrollBox* box, Vc1BlockDiagramDesc* desc, uint8_t view) {
  if (!image || !box || !desc || !desc->Layout || view > 1) return;
  Vc1DiagramTablesInit();
  // Mouse input stays off until the new origins are stored; otherwise a move could be matched
  // against the old ones.
  image->Enabled = false;
  uint8_t* img = _VC1.DriveImage[view];
  // The blocks must be laid out at origin 0,0 before their bounds are read below, since
  // PlaceDiagram adds the offset itself.
  desc->Layout(nullptr, desc->List, desc->Capacity, img, view, 0, 0, false);
  const DiagramPlacement p = PlaceDiagram(static_cast<uint16_t>(box->Width), static_cast<uint16_t>(box->Height),
                                          Vc1BlockListBounds(desc->List, desc->Capacity), box->HorzScrollBar->Position,
                                          box->VertScrollBar->Position);
  image->Align = p.FitsClient ? alClient : alNone;
  image->SetBounds(p.ImageLeft, p.ImageTop, p.ImageWidth, p.ImageHeight);
  image->Picture->Bitmap->SetSize(p.PictureWidth, p.PictureHeight);
  TCanvas* canvas = image->Canvas;
  canvas->Brush->Color = clWhite;
  canvas->FillRect(TRect(0, 0, p.PictureWidth, p.PictureHeight));
  // The flag is shared by all diagrams, so it is set for the painting pass alone and cleared right
  // after it.
  Vc1DiagramInk::Greyed = desc->Greyed;
  desc->Layout(canvas, desc->List, desc->Capacity, img, view, p.OriginX, p.OriginY, true);
  Vc1DiagramInk::Greyed = false;
  Vc1DiagramState.OriginX[view] = p.OriginX;
  Vc1DiagramState.OriginY[view] = p.OriginY;
  image->Enabled = true;
}

// Takes diagram coordinates, with the origin already subtracted. The list ends at Capacity or at
// its first null entry, and the first match wins. Edges do not count: a block from 10 to 50 is hit
// from 11 to 49.
Vc1DiagramBlock* Vc1BlockHitTest(const Vc1BlockDiagramDesc* desc, int x, int y) {
  if (!desc || x <= 0 || y <= 0) return nullptr;
  for (uint16_t i = 0; i < desc->Capacity && desc->List[i]; ++i) {
    const TRect r = Vc1BlockRect(*desc->List[i], 0, 0);
    if (r.Left < x && x < r.Right && r.Top < y && y < r.Bottom) return desc->List[i];
  }
  return nullptr;
}

// Returns true only when the mouse has entered another row, which tells the caller to redraw. Here
// y is relative to the diagram origin, and the zero test on Points also protects the division
// below.
bool Vc1SelectorHover(Vc1DiagramBlock* b, int y) {
  if (!b || !Vc1SelectorEditable(b, View()) || y <= 0 || b->Points == 0) {
    SetCursor(crDefault);
    return false;
  }
  const int16_t top = static_cast<int16_t>(b->Y + 21), bottom = static_cast<int16_t>(b->Y + b->Height - 5);
  if (!(top < y && y < bottom)) {
    SetCursor(crDefault);
    return false;
  }
  // The rows share the height between top and bottom equally. With Y 100, Height 86 and 3 points,
  // top is 121, bottom 181 and a row 20 high, so y 145 gives 24 / 20 = 1.2, row 1.
  const int row = static_cast<int>((y - top) / (static_cast<double>(bottom - top) / b->Points));
  if (row == b->HoverRow) return false;
  b->HoverRow = static_cast<int16_t>(row);
  SetCursor(crHandPoint);
  return true;
}

void Vc1SelectorClearHover(Vc1DiagramBlock* b) {
  if (b) b->HoverRow = -1;
  SetCursor(crDefault);
}

// Moves the highlight to the clickable block under the mouse, or removes it when there is none.
// The block left in Highlighted is what a click or refresh later acts on.
void Vc1BlockDiagramMouseMove(TCanvas* canvas, Vc1BlockDiagramDesc* desc, int x, int y) {
  const uint8_t v = View();
  // Only view 0 keeps its mouse position, because Vc1BlockDiagramRedrawActive works on that view
  // alone.
  if (v == 0) {
    Vc1DiagramState.MouseX = x;
    Vc1DiagramState.MouseY = y;
  }
  const int ox = Vc1DiagramState.OriginX[v], oy = Vc1DiagramState.OriginY[v];
  Vc1DiagramBlock* hit = Vc1BlockHitTest(desc, x - ox, y - oy);
  if (hit && hit->Clickable) {
    if (Vc1DiagramState.Highlighted[v] != hit) {
      if (Vc1DiagramState.Highlighted[v]) Vc1UnhighlightBlock(canvas, Vc1DiagramState.Highlighted[v], ox, oy);
      Vc1DiagramState.Highlighted[v] = hit;
      Vc1HighlightBlock(canvas, hit, ox, oy);
    }
    // The hover test comes second in the condition because it changes HoverRow and the cursor,
    // which only selectors may do.
    if (hit->Kind == Vc1BlockSelector && Vc1SelectorHover(hit, y - oy)) DrawSelector(canvas, hit, v, true);
    return;
  }
  Unhighlight(canvas, v);
}

// Commits the hovered row of the highlighted selector through its SetValue. The view comes from
// View(), not from the last parameter.
void Vc1BlockDiagramRefresh(TImage* image, TScrollBox* box, Vc1BlockDiagramDesc* desc, uint8_t) {
  const uint8_t v = View();
  Vc1DiagramBlock* b = Vc1DiagramState.Highlighted[v];
  if (!b || !Vc1SelectorEditable(b, v)) return;
  if (b->Kind != Vc1BlockSelector || !b->SetValue) return;
  // The commit takes the row last under the mouse; with none (the mouse
  // left the rows) there is nothing to write.
  if (b->HoverRow < 0 || b->HoverRow >= b->CaptionRows) return;
  b->SetValue(b, v);
  // A full draw starts by filling the picture white, so the highlighted selector has to be drawn
  // after it.
  if (b->Redraw == 1) Vc1DrawBlockDiagram(image, box, desc, v);
  if (image) DrawSelector(image->Canvas, b, v, true);
}

// A block with a page opens that page and its Action is not run; Action serves only blocks without
// one.
void Vc1BlockDiagramClick(TCanvas* canvas) {
  const uint8_t v = View();
  Vc1DiagramBlock* b = Vc1DiagramState.Highlighted[v];
  if (!b || !b->Clickable) return;
  if (b->Page) {
    const PageNode* page = b->Page;
    Vc1BlockPage = page;
    // The highlight is dropped before the hook runs, so later moves start from a clean state; the
    // page is already held in a local.
    Unhighlight(canvas, v);
    if (g_Vc1DiagramShowBlockDialog) {
      g_Vc1DiagramShowBlockDialog(page, v);
    } else {
      Vc1BlockPage = nullptr;
      ShowFunctionNotAvailable();
    }
    return;
  }
  if (b->Action) {
    Unhighlight(canvas, v);
    b->Action(b, v);
  }
}

// Works out the hover row again from the last stored mouse position, for use when no mouse event
// has occurred. The selector is redrawn even if its row stayed the same.
void Vc1BlockDiagramRedrawActive(TCanvas* canvas, bool editable) {
  Vc1DiagramBlock* b = Vc1DiagramState.Highlighted[0];
  if (!b || b->Kind != Vc1BlockSelector) return;
  if (editable)
    Vc1SelectorHover(b, Vc1DiagramState.MouseY - Vc1DiagramState.OriginY[0]);
  else
    Vc1SelectorClearHover(b);
  DrawSelector(canvas, b, 0, true);
}

// ---- Value accessors ------------------------------------------------------------------

int Vc1BlockGetValue(Vc1DiagramBlock* b, uint8_t view) {
  if (!b || view > 1 || !b->Variable[view]) return 0;
  const void* p = b->Variable[view];
  // The type gives width and sign: a byte 0xFF reads as 255 under type 0 and as -1 under type 1.
  // The 16-bit cases copy with memcpy, so the variable need not be aligned.
  switch (b->ValueType) {
    case 0: return *static_cast<const uint8_t*>(p);
    case 1: return *static_cast<const int8_t*>(p);
    case 2: {
      uint16_t v;
      std::memcpy(&v, p, 2);
      return v;
    }
    case 3: {
      int16_t v;
      std::memcpy(&v, p, 2);
      return v;
    }
    default: return 0;
  }
}

// Stores HoverRow itself as the new value, at the width given by ValueType. The row must be
// checked beforehand, as Vc1BlockDiagramRefresh does, because -1 would be written as 0xFF into a
// byte.
void Vc1BlockSetValue(Vc1DiagramBlock* b, uint8_t view) {
  if (!b || view > 1 || !b->Variable[view]) return;
  void* p = b->Variable[view];
  switch (b->ValueType) {
    case 0:
    case 1: *static_cast<uint8_t*>(p) = static_cast<uint8_t>(b->HoverRow); break;
    case 2:
    case 3: {
      const int16_t v = b->HoverRow;
      std::memcpy(p, &v, 2);
      break;
    }
    case 4:
    case 5: {
      const int32_t v = b->HoverRow;
      std::memcpy(p, &v, 4);
      break;
    }
    // Returning here also skips the send, as nothing was written.
    default: return;
  }
  // Only view 0 passes its change on to the drive link; view 1 changes just the variable in
  // memory.
  if (view == 0) Vc1SendVar(b->Variable[0]);
}

int Vc1BlockGetBit0(Vc1DiagramBlock* b, uint8_t view) {
  if (!b || view > 1 || !b->Variable[view]) return 0;
  uint16_t v;
  std::memcpy(&v, b->Variable[view], 2);
  return v & 1;
}

// Replaces bit 0 with the lowest bit of the hovered row and keeps the other fifteen: 0x0006 with
// row 1 becomes 0x0007.
void Vc1BlockSetBit0(Vc1DiagramBlock* b, uint8_t view) {
  if (!b || view > 1 || !b->Variable[view]) return;
  uint16_t v;
  std::memcpy(&v, b->Variable[view], 2);
  v = static_cast<uint16_t>((v & ~1u) | (static_cast<uint16_t>(b->HoverRow) & 1u));
  std::memcpy(b->Variable[view], &v, 2);
  if (view == 0) Vc1SendVar(b->Variable[0]);
}

// ---- Control pages ----------------------------------------------------------------------

void Vc1SetControlDiagramPage(uint8_t view, unsigned controlType, TImage* image, TScrollBox* box) {
  if (view > 1 || controlType > 1) return;
  g_controlPages[view][controlType] = ControlPage{image, box};
}

// Reads the control type and its mode from the current view's drive image, then draws the matching
// diagram on the page registered for that pair.
void Vc1RedrawControlPageDiagram() {
  const uint8_t v = View();
  const uint8_t* img = _VC1.DriveImage[v];
  uint16_t type;
  std::memcpy(&type, img + kVc1OffControlType, 2);
  // The type indexes g_controlPages next, so values above 1 must stop here.
  if (type > 1) return;
  const ControlPage& page = g_controlPages[v][type];
  if (!page.Image || !page.Box) return;
  uint16_t mode;
  // Each control type keeps its mode at its own offset, so the type has to be known first.
  std::memcpy(&mode, img + (type == 0 ? kVc1OffIoControlMode : kVc1OffMdbControlMode), 2);
  Vc1DrawBlockDiagram(page.Image, page.Box, Vc1ControlDiagramFor(mode), v);
}
