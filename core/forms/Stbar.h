// Stbarx: the program's own status bar, a row of fixed-width sunken cells
// drawn on a bitmap inside an ordinary panel at the bottom of a window.
//
// The owning window supplies a static, null-terminated table of cells,
// each with its width and a painter; the bar writes the cells' x, y and
// height. A painter draws with image->Canvas() inside (x, y) to
// (x + width, y + height) of its cell; the main frames' painters keep to
// the inner rectangle (x + 1, y + 1) to (x + width - 1, y + height - 2).
//
//   static StbarCell cell0{0, 0, 0, 170, &PaintLink}, cell1{0, 0, 0, 210, &PaintFile};
//   static StbarCell* cells[] = {&cell0, &cell1, nullptr};
//   _VC2.Stbar = new Stbarx(Panel_status, cells, true);
//   ...  _VC2.Stbar->RedrawCell(0);       // one cell changed (painter paints its background)
//   ...  _VC2.Stbar->Redraw();            // several cells changed
//   DeleteStbarx(_VC2.Stbar);             // when the window closes
#pragma once
#include <cstdint>

#include "platform/sys/NonCopyable.h"

class TPanel;
class TImage;
class TCanvas;
class TObject;

struct StbarCell;
// Draws cell `index` of the table on the image.
using StbarPainter = void (*)(TImage* image, StbarCell** cells, uint16_t index);

struct StbarCell {
  uint16_t x;          // left edge in the bitmap (layout)
  uint16_t y;          // top edge, 1 (layout)
  uint16_t height;     // the image's height (layout)
  uint16_t width;      // fixed by the owner; of a filling cell, set by the layout
  StbarPainter draw;   // null: frame only
  // The last cell takes what the bar has left (a file name, a notice):
  // it ends at the bar's right edge, never past it, at any window size.
  bool fill = false;
};

class Stbarx {
 public:
  // Sets the bar up on the panel (required) and draws it.
  Stbarx(TPanel* panel, StbarCell** cells, bool sizeGrip);
  // Detaches the resize handler and frees the image.
  ~Stbarx();
  Stbarx(const Stbarx&) = delete;
  Stbarx& operator=(const Stbarx&) = delete;

  // Every cell frame, every painter, the filler and the size grip.
  void Redraw();
  // The painter of one cell (not its frame); the size grip again when the
  // cell ends within 15 pixels of the right edge.
  void RedrawCell(uint16_t index);
  // Places the cells; a filling cell takes the rest of the bar.
  void LayoutCells();
  void DrawSizeGrip();
  void PanelResize(TObject* Sender);
  // Redraws the cells a width change touched.
  void RedrawResized();
  // Self-check; shows "Class Stbarx Error" when a check fails.
  void Check();
  // The bar drawn on `panel`, or null: what a window's panel shows is
  // found from the window (the fit check measures each cell's texts).
  static Stbarx* OnPanel(const TPanel* panel);

  TPanel* panel;        // host, not owned
  TImage* image;        // owned
  TCanvas* canvas;      // the image's bitmap canvas; all drawing goes here
  StbarCell** cells;    // owner's static table, not owned
  int32_t lastWidth;
  uint16_t cellCount;
  bool sizeGrip;
  uint32_t errorBits;   // 1 no panel, 2 no image, 4 no picture, 8 no bitmap

 private:
  int ImageHeight() const;
  int PanelWidth() const;
  bool HaveBitmap() const;
  void SizeBitmapToPanel();
  void DrawCellFrame(const StbarCell& c);
  void DrawFiller(int width);
  void Shown();
};

// Deletes the bar when there is one and sets the pointer to null.
void DeleteStbarx(Stbarx*& bar);

// The bar of a procedure, tool or send window: two cells 115 pixels wide
// (the link, then the alarm or the drive's state), on the window's bottom
// panel. The window derives from it; Stbar is null while the window has
// no bar.
struct TwoCellStatusBar : NonCopyable {
  Stbarx* Stbar = nullptr;
  // The bar on `panel` with the two painters (a bar made before is freed);
  // a sizeable window's bar has the size grip.
  void MakeStatusBar(TPanel* panel, StbarPainter first, StbarPainter second, bool sizeGrip = true);
  void FreeStatusBar() { DeleteStbarx(Stbar); }

 private:
  // The bar keeps a pointer to this table.
  StbarCell cell0_{0, 0, 0, 115, nullptr};
  StbarCell cell1_{0, 0, 0, 115, nullptr};
  StbarCell* cells_[3] = {&cell0_, &cell1_, nullptr};
};
