/*
 * Paints a status bar onto a bitmap shown by an image inside the owner's panel. Layout writes each
 * cell's place into the owner's table, and frames, painters and filler then read it from there, so
 * layout must come before drawing. The bar can be redrawn whole, one cell at a time, or only where
 * a width change touched it. A panel resize calls back into the bar, and layout may itself resize
 * the panel when a filling cell needs a second row. Tables shared by the bars hold the live bars,
 * their row heights and the filling cells' needs.
 */
#include "core/forms/Stbar.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "core/forms/StbarRows.h"
#include "core/forms/Utxgraph.h"
#include "platform/ui/Vcl.h"

namespace {

constexpr TColor kGrey = 0x808080;

// The order matters: Destroying is a member call, so it is made only once the pointer is known to
// be non-null and the component still alive.
bool Alive(const TComponent* c) { return c && TComponent::IsAlive(c) && !c->Destroying(); }

// The live bars (user-interface thread only).
std::vector<Stbarx*>& LiveBars() {
  static std::vector<Stbarx*> bars;
  return bars;
}

// The height of one row of each live bar, as its owner made the panel.
std::map<const Stbarx*, int>& RowHeights() {
  // Kept apart from the panel's current height, which doubles when a cell wraps. Laying out from
  // that height would take a 20-pixel row for 40 after the first wrap.
  static std::map<const Stbarx*, int> heights;
  return heights;
}

// The needs of the filling cells that may take a row of their own
// (StbarRows.h); the cells are the owners' static tables.
std::map<const StbarCell*, int (*)(TCanvas*)>& FillNeeds() {
  // Keyed by cell and not by bar, so an entry stays in force when a bar is freed and another is
  // made on the same table.
  static std::map<const StbarCell*, int (*)(TCanvas*)> needs;
  return needs;
}

}  // namespace

Stbarx::Stbarx(TPanel* p, StbarCell** c, bool grip)
    : panel(p), image(nullptr), canvas(nullptr), cells(c), lastWidth(0), cellCount(0), sizeGrip(grip),
      errorBits(0) {
  // Registered before anything is drawn, because painters run from Redraw below and may look the
  // bar up through OnPanel.
  LiveBars().push_back(this);
  if (!panel) {
    // Nothing to draw on: report once here; later calls report again.
    Check();
    return;
  }
  panel->FullRepaint = false;
  panel->BorderStyle = bsNone;

  // The image belongs to the panel's owner as a component, so it can be destroyed before the bar;
  // later uses therefore test that it is alive.
  image = new TImage(panel->GetOwner());
  image->Parent = panel;
  image->Align = alNone;
  image->AutoSize = true;
  image->SetBounds(0, 0, std::max(1, panel->GetWidth()), std::max(1, panel->GetHeight()));
  // Asking an empty TImage for its canvas creates a bitmap of the control's size, which is why the
  // bounds are set first and are at least 1 by 1.
  canvas = image->GetCanvas();

  // The handler holds this bar's address, so the destructor must detach it before a later resize
  // can call into a freed bar.
  panel->OnResize = [this](TObject* Sender) { PanelResize(Sender); };

  Check();

  if (HaveBitmap()) {
    TBitmap* bmp = image->Picture->GetBitmap();
    // Made wider than the screen at the start, 1930 pixels on a 1920 screen, so widening the
    // window seldom has to enlarge the bitmap.
    bmp->SetWidth(Screen->GetWidth() + 10);
    SizeBitmapToPanel();
  }

  lastWidth = PanelWidth();
  // LayoutCells reads this height, so it is stored before the first layout.
  RowHeights()[this] = Alive(panel) ? panel->GetHeight() : 0;
  if (canvas) {
    canvas->Font->PixelsPerInch = 96;
    canvas->Font->Name = L"Arial";
    canvas->Font->Size = 10;
  }
  LayoutCells();
  Redraw();
}

Stbarx::~Stbarx() {
  auto& bars = LiveBars();
  bars.erase(std::remove(bars.begin(), bars.end(), this), bars.end());
  RowHeights().erase(this);
  // The window may already have destroyed its panel and image, so each is touched only while
  // alive.
  if (Alive(panel)) panel->OnResize = nullptr;
  if (Alive(image)) delete image;
}

void DeleteStbarx(Stbarx*& bar) {
  if (!bar) return;
  delete bar;
  bar = nullptr;
}

void TwoCellStatusBar::MakeStatusBar(TPanel* panel, StbarPainter first, StbarPainter second, bool sizeGrip) {
  // The old bar goes first because both bars use the same cell table. The painters are set before
  // the new bar is made, since its constructor draws at once.
  DeleteStbarx(Stbar);
  cell0_.draw = first;
  cell1_.draw = second;
  Stbar = new Stbarx(panel, cells_, sizeGrip);
}

Stbarx* Stbarx::OnPanel(const TPanel* p) {
  // Check sets a dead panel to null, so a null argument must not be compared with the bars: it
  // would match such a bar.
  if (!p) return nullptr;
  for (Stbarx* bar : LiveBars())
    if (bar->panel == p) return bar;
  return nullptr;
}

int Stbarx::PanelWidth() const { return Alive(panel) ? panel->GetWidth() : 0; }

// The drawing methods test this first, so a bar without a panel or with a destroyed image does
// nothing there.
bool Stbarx::HaveBitmap() const {
  return Alive(image) && canvas && image->Picture->GetBitmap() && image->Picture->GetBitmap()->GetWidth() > 0;
}

int Stbarx::ImageHeight() const { return HaveBitmap() ? image->Picture->GetBitmap()->GetHeight() : 0; }

// Widens the bitmap to the panel when narrower and gives it the panel's
// height; the image follows the bitmap's size.
void Stbarx::SizeBitmapToPanel() {
  TBitmap* bmp = image->Picture->GetBitmap();
  const int pw = PanelWidth();
  const int ph = Alive(panel) ? panel->GetHeight() : 0;
  if (bmp->GetWidth() != pw || bmp->GetHeight() != ph) {
    // The width only grows: a 1930-pixel bitmap stays that wide on an 800-pixel panel, and the
    // panel clips the rest. The caller must have checked HaveBitmap.
    if (bmp->GetWidth() < pw) bmp->SetWidth(pw);
    if (ph > 0 && bmp->GetHeight() != ph) bmp->SetHeight(ph);
  }
  image->SetBounds(0, 0, bmp->GetWidth(), bmp->GetHeight());
}

void Stbarx::Shown() {
  if (Alive(image)) image->Invalidate();
}

// Bits are added and not cleared, so the code shown also includes earlier failures. A bar made
// without a panel has no image either and reports 1 + 2, shown as 00000003. The canvas is dropped
// together with a dead image because it belongs to it.
void Stbarx::Check() {
  bool failed = false;
  if (!Alive(panel)) {
    panel = nullptr;
    errorBits |= 1;
    failed = true;
  }
  if (!Alive(image)) {
    image = nullptr;
    canvas = nullptr;
    errorBits |= 2;
    failed = true;
  } else if (!image->Picture) {
    errorBits |= 4;
    failed = true;
  } else if (!image->Picture->GetBitmap()) {
    errorBits |= 8;
    failed = true;
  }
  if (!failed) return;
  char hex[9];
  std::snprintf(hex, sizeof(hex), "%08X", static_cast<unsigned>(errorBits));
  Application->MessageBox(L"Code Error: " + Utf8ToWide(hex), L"Class Stbarx Error", MB_OK | MB_ICONERROR);
}

// Cells follow each other with a gap of 2 pixels: widths 170 and 210 start at 0 and 172, and a
// third cell starts at 384.
void Stbarx::LayoutCells() {
  int x = 0;
  const auto row = RowHeights().find(this);
  const int rowHeight = row != RowHeights().end() ? row->second : 0;
  const int h = rowHeight > 0 ? rowHeight : ImageHeight();
  int rows = 1;
  cellCount = 0;
  if (!cells) return;
  for (StbarCell** c = cells; *c; ++c) {
    (*c)->x = static_cast<uint16_t>(x);
    (*c)->y = 1;
    (*c)->height = static_cast<uint16_t>(h);
    // Up to the size grip's corner, which it leaves free.
    if ((*c)->fill) {
      // With a panel of 600, a size grip and x = 384, the room is 200. The lower limit of 0
      // matters because a negative value would wrap to a huge width in the 16-bit field.
      const int room = std::max(0, PanelWidth() - x - (sizeGrip ? 16 : 2));
      const auto want = FillNeeds().find(*c);
      const int need = want != FillNeeds().end() && canvas ? want->second(canvas) : 0;
      // A need of 250 against a room of 200 moves the cell to the second row, at y = 21 for rows
      // of 20 and 584 wide. A first cell stays where it is, and a cell without a registered need
      // counts as 0 and does not wrap.
      if (need > room && x > 0) {
        // A row of its own below the others, across the bar.
        rows = 2;
        (*c)->x = 0;
        (*c)->y = static_cast<uint16_t>(h + 1);
        (*c)->width = static_cast<uint16_t>(std::max(0, PanelWidth() - (sizeGrip ? 16 : 2)));
      } else {
        (*c)->width = static_cast<uint16_t>(room);
      }
    }
    x += (*c)->width + 2;
    ++cellCount;
  }
  // The panel follows the rows (its resize lays the cells out again).
  if (rowHeight > 0 && Alive(panel) && panel->GetHeight() != rows * rowHeight) panel->Height = rows * rowHeight;
}

// A null need removes the entry. Nothing is redrawn here; the change shows at the bar's next
// layout.
void StbarSetFillNeed(StbarCell* cell, int (*need)(TCanvas* canvas)) {
  if (need)
    FillNeeds()[cell] = need;
  else
    FillNeeds().erase(cell);
}

bool StbarWrapped(const Stbarx* bar) {
  return bar && bar->cellCount > 0 && bar->cells[bar->cellCount - 1]->y > 1;
}

void Stbarx::DrawCellFrame(const StbarCell& c) {
  // A second-row cell at y = 21 with height 20 ends at 40, the bitmap's bottom. First-row cells
  // must stop at 20 while the bar is wrapped, or their frames would run into the row below.
  const int bottom = c.y > 1 ? c.y + c.height - 1 : (StbarWrapped(this) ? c.height : ImageHeight());
  DrawButtonFace(canvas, TRect(c.x, c.y, c.x + c.width, bottom), clBtnFace, 1, false, false, TEXT_ALIGN_LEFT, L"");
}

void Stbarx::DrawFiller(int width) {
  int start = 0;
  // After the last cell of the first row.
  for (uint16_t i = 0; i < cellCount; ++i)
    if (cells[i]->y <= 1) start = cells[i]->x + cells[i]->width + 2;
  const int bottom = StbarWrapped(this) ? cells[cellCount - 1]->height : ImageHeight();
  // A filling cell at 384 in a 600-pixel bar with a grip ends at 584, so the filler covers 586 to
  // 600. Without a grip it ends at 598 and start equals width, so no filler is drawn.
  if (start < width)
    DrawButtonFace(canvas, TRect(start, 1, width, bottom), clBtnFace, 1, false, false, TEXT_ALIGN_LEFT, L"");
}

void Stbarx::Redraw() {
  Check();
  // A filling cell whose content changed may take or leave its own row.
  if (cellCount > 0 && FillNeeds().count(cells[cellCount - 1])) LayoutCells();
  if (HaveBitmap()) {
    TBitmap* bmp = image->Picture->GetBitmap();
    if (bmp->GetWidth() < PanelWidth()) {
      bmp->SetWidth(PanelWidth());
      image->SetBounds(0, 0, bmp->GetWidth(), bmp->GetHeight());
    }
    canvas->Brush->Color = clBtnFace;
    canvas->Pen->Color = clBtnFace;
    // The whole bitmap is cleared because a cell may have moved between rows. Each frame then
    // comes before its painter, and the grip goes last, over the filler.
    canvas->FillRect(TRect(0, 0, bmp->GetWidth(), bmp->GetHeight()));
    for (uint16_t i = 0; i < cellCount; ++i) {
      DrawCellFrame(*cells[i]);
      if (cells[i]->draw) cells[i]->draw(image, cells, i);
    }
    DrawFiller(PanelWidth());
  }
  DrawSizeGrip();
  Shown();
}

void Stbarx::RedrawCell(uint16_t index) {
  // A painter needs the picture; without it there is nothing to draw on.
  if (!HaveBitmap()) return;
  if (index < cellCount && cells[index]->draw) cells[index]->draw(image, cells, index);
  // The grip reaches 15 pixels in from the right edge, so a painter working that far may have
  // covered it.
  if (index < cellCount && cells[index]->x + cells[index]->width >= PanelWidth() - 15) DrawSizeGrip();
  Shown();
}

void Stbarx::DrawSizeGrip() {
  Check();
  if (!sizeGrip || !HaveBitmap()) return;
  const int R = PanelWidth() - 1;
  const int B = ImageHeight() - 1;
  // Draws a diagonal band from the bottom edge to the right edge, k to k + t pixels away from the
  // corner.
  auto stroke = [&](int k, int t, TColor colour) {
    canvas->Pen->Color = colour;
    canvas->Brush->Color = clBtnFace;
    canvas->Polygon({TPoint(R - k, B), TPoint(R, B - k), TPoint(R, B - k - t), TPoint(R - k - t, B)});
  };
  // Three ridges 5 pixels apart: face colour at 0 and 1, grey at 2 and 3, white at 4. The last
  // white line lies 14 pixels from the corner.
  for (int k0 = 0; k0 <= 10; k0 += 5) {
    stroke(k0, 1, clBtnFace);
    stroke(k0 + 2, 1, kGrey);
    stroke(k0 + 4, 0, clWhite);
  }
  Shown();
}

// Layout may set the panel's height and so enter here again; the nested layout then finds the
// height already right, which ends the recursion.
void Stbarx::PanelResize(TObject*) {
  Check();
  if (!HaveBitmap()) return;
  TBitmap* bmp = image->Picture->GetBitmap();
  const bool filling = cellCount > 0 && cells[cellCount - 1]->fill;
  if (bmp->GetWidth() == PanelWidth() && bmp->GetHeight() == panel->GetHeight() && !filling) return;
  SizeBitmapToPanel();
  if (filling) {
    // The filling cell follows the bar's width: laid out and drawn again.
    LayoutCells();
    Redraw();
    lastWidth = PanelWidth();
    return;
  }
  RedrawResized();
}

void Stbarx::RedrawResized() {
  Check();
  if (HaveBitmap()) {
    const int oldW = lastWidth;
    const int newW = PanelWidth();
    const int h = ImageHeight();
    for (uint16_t i = 0; i < cellCount; ++i) {
      StbarCell& c = *cells[i];
      const int L = c.x;
      const int R = c.x + c.width;
      bool mark;
      if (oldW < newW) {
        // When the bar widens, a cell is redrawn if it spans or lies between the old and new right
        // edges, or the grip areas 18 pixels before them. From 400 to 600, a cell from 384 to 500
        // is marked and one from 172 to 382 is not.
        mark = (L < oldW - 18 && oldW - 18 < R) || (L < newW - 18 && newW - 18 < R) ||
               (oldW - 18 < L && R < newW) || (L < oldW && oldW < R) || (L < newW && newW < R) ||
               (oldW < L && R < newW);
      } else {
        // When the bar narrows, the panel cuts off the rest, so only a cell reaching across the
        // start of the new grip area needs drawing.
        mark = L < newW - 18 && newW - 18 < R;
      }
      if (!mark) continue;
      canvas->Pen->Color = clBtnFace;
      canvas->Brush->Color = clBtnFace;
      // Clears the 2-pixel gaps beside the cell, where parts of the old filler or grip may remain.
      canvas->Rectangle(L - 2, 1, L, h);
      canvas->Rectangle(R, 1, R + 2, h);
      DrawCellFrame(c);
      if (c.draw) c.draw(image, cells, i);
    }
    DrawFiller(newW);
    lastWidth = newW;
  }
  DrawSizeGrip();
  Shown();
}
