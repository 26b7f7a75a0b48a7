/*
 * Creates the controls of chart windows, lays out their frame and paints the tool-button pictures.
 * Visual controls are placed by the shared window helpers and then given what their kind needs; a
 * menu item has no bounds and is added to its parent item instead.
 */
#include "core/forms/ChartWindowParts.h"

#include "core/forms/WindowParts.h"

namespace chartwindow {

TBitBtn* NewButton(TComponent* o, TWinControl* parent, int l, int w, const UnicodeString& caption) {
  TBitBtn* b = PlacedControl<TBitBtn>(o, parent, l, 2, w, 26);
  b->Caption = caption;
  b->ShowHint = true;
  return b;
}
TComboBox* NewCombo(TComponent* o, TWinControl* parent, int l, int t, int w) { return NewListCombo(o, parent, l, t, w); }
TCheckBox* NewCheck(TComponent* o, TWinControl* parent, int l, int t, int w) {
  return PlacedControl<TCheckBox>(o, parent, l, t, w, 18);
}
TShape* NewShape(TComponent* o, TWinControl* parent, int l, int t, int w, int h) {
  return PlacedControl<TShape>(o, parent, l, t, w, h);
}
TMenuItem* NewItem(TComponent* o, TMenuItem* parent, TNotifyEvent click) {
  TMenuItem* m = new TMenuItem(o);
  parent->Add(m);
  if (click) m->OnClick = click;
  return m;
}
TImage* NewImage(TComponent* o, TWinControl* parent, int l, int t, int w, int h) {
  TImage* i = PlacedControl<TImage>(o, parent, l, t, w, h);
  // The bitmap takes the control's size, so the canvas has an area to draw on and one bitmap pixel
  // matches one control pixel.
  i->Picture->Bitmap->SetSize(w, h);
  return i;
}
// The parent is also the owner here, unlike in the other factories, so the button lives as long as
// that parent.
TSpeedButton* NewToggle(TWinControl* parent, int l, int w, const UnicodeString& caption, int group) {
  TSpeedButton* b = PlacedControl<TSpeedButton>(parent, parent, l, 2, w, 24);
  b->Caption = caption;
  // In a nonzero group, AllowAllUp lets a click release the button that is down.
  b->AllowAllUp = true;
  b->GroupIndex = group;
  b->ShowHint = true;
  return b;
}

// Bounds come from the client size at the time of the call, so the form must be sized first. For
// an 800 x 600 client with statusHeight 20 and rightWidth 200, the status bar starts at y 580, the
// column at x 600 with height 580, and the control bar is 600 wide.
WindowFrame BuildWindowFrame(TForm* f, int statusHeight, int rightWidth, int barHeight, TNotifyEvent onBarResize) {
  const int w = f->ClientWidth(), h = f->ClientHeight();
  WindowFrame r;
  r.statusBar = NewPanel(f, f, 0, h - statusHeight, w, statusHeight);
  r.statusBar->Align = alBottom;
  r.statusBar->BevelOuter = bvNone;
  r.right = NewPanel(f, f, w - rightWidth, 0, rightWidth, h - statusHeight);
  r.right->Align = alRight;
  r.right->BevelOuter = bvNone;
  r.controlBar = PlacedControl<TControlBar>(f, f, 0, 0, w - rightWidth, barHeight);
  r.controlBar->Align = alTop;
  r.controlBar->OnResize = std::move(onBarResize);
  return r;
}

void DrawToolGlyph(TBitmap* bmp, ToolGlyph glyph) {
  if (!bmp) return;
  bmp->SetSize(16, 16);
  TCanvas* cv = bmp->Canvas();
  cv->Brush->Style = bsSolid;
  // Fuchsia fills the background, and no glyph paints the lower-left pixel, which therefore keeps
  // the transparent colour.
  cv->Brush->Color = clFuchsia;
  cv->FillRect(TRect(0, 0, 16, 16));
  cv->Pen->Style = psSolid;
  cv->Pen->Width = 1;
  // Rectangle leaves out its right and bottom edges: box(1, 4, 14, 14) covers pixels 1 to 13
  // across and 4 to 13 down.
  auto box = [cv](int l, int t, int r, int b, TColor fill, TColor line) {
    cv->Pen->Color = line;
    cv->Brush->Color = fill;
    cv->Rectangle(l, t, r, b);
  };
  // The pen width goes back to 1 after the stroke, so that a later box outline stays thin.
  auto line = [cv](int x1, int y1, int x2, int y2, TColor c, int w) {
    cv->Pen->Color = c;
    cv->Pen->Width = w;
    cv->MoveTo(x1, y1);
    cv->LineTo(x2, y2);
    cv->Pen->Width = 1;
  };
  // TColor holds blue in the high byte and red in the low one: 0x800000 is dark blue, 0x40C0F0 a
  // yellowish orange.
  constexpr TColor kDark = 0x404040, kFolder = 0x40C0F0, kNavyBlue = 0x800000, kGreen = 0x00A000;
  switch (glyph) {
    case ToolGlyph::Open:
      box(1, 4, 14, 14, kFolder, kDark);
      box(1, 2, 7, 5, kFolder, kDark);
      break;
    case ToolGlyph::Save:
      box(1, 1, 15, 15, kNavyBlue, clBlack);
      box(4, 2, 12, 7, clWhite, clBlack);
      box(5, 10, 11, 15, 0xC0C0C0, clBlack);
      break;
    case ToolGlyph::Print:
      box(4, 1, 12, 6, clWhite, kDark);
      box(1, 6, 15, 12, 0x909090, kDark);
      box(4, 10, 12, 15, clWhite, kDark);
      break;
    case ToolGlyph::Preview:
      box(2, 1, 12, 15, clWhite, 0x909090);
      cv->Pen->Color = kNavyBlue;
      cv->Brush->Color = 0xFFF0D0;
      cv->Ellipse(5, 5, 12, 12);
      line(11, 11, 15, 15, kNavyBlue, 2);
      break;
    case ToolGlyph::Reload:
      box(3, 1, 13, 15, clWhite, kDark);
      line(5, 11, 11, 5, kGreen, 2);
      line(11, 5, 11, 9, kGreen, 1);
      line(11, 5, 7, 5, kGreen, 1);
      break;
    case ToolGlyph::Send:
      box(9, 2, 15, 14, 0x909090, kDark);
      line(1, 8, 8, 8, kNavyBlue, 2);
      line(8, 8, 5, 5, kNavyBlue, 1);
      line(8, 8, 5, 11, kNavyBlue, 1);
      break;
    case ToolGlyph::Unzoom:
      box(1, 1, 15, 15, clWhite, kDark);
      line(3, 12, 7, 6, kGreen, 1);
      line(7, 6, 10, 9, kGreen, 1);
      line(10, 9, 13, 3, kGreen, 1);
      break;
  }
}

}  // namespace chartwindow
