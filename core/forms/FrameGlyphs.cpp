/*
 * Paints 16 x 16 pictures with canvas calls, for tool buttons and for the page tree, and builds
 * the tool-bar controls that show or separate them. A picture starts in Prepare, which floods the
 * bitmap with the key colour, and is then put together from basic shapes and small motifs; later
 * shapes cover earlier ones, so the order of calls is part of the picture. The helpers share the
 * canvas state: they set their own colours but expect a pen of width 1 and a solid brush, so code
 * that changes either puts it back.
 */
#include "core/forms/FrameGlyphs.h"

#include <cmath>
#include <memory>

#include "platform/ui/Vcl.h"

namespace {

// Being a colour no motif needs, it leaves white free as an ordinary opaque fill. Used as a fill
// inside a shape, it cuts a transparent hole.
constexpr TColor kKey = clFuchsia;  // transparent
// TColor values are written blue, green, red from the high byte down: kBlue 0xC06000 is blue C0,
// green 60, red 00, and kRed 0x0000C0 has its C0 in the lowest byte.
constexpr TColor kGreen = 0x00A000;
constexpr TColor kDarkGreen = 0x006000;
constexpr TColor kRed = 0x0000C0;
constexpr TColor kBlue = 0xC06000;
constexpr TColor kNavy = 0x800000;
constexpr TColor kYellow = 0x00D0FF;
constexpr TColor kGrey = 0x909090;
constexpr TColor kDark = 0x404040;
constexpr TColor kOrange = 0x0080FF;
constexpr TColor kPurple = 0x800080;
constexpr TColor kTeal = 0x808000;

// Hands back the bitmap's own canvas in cv, so cv is valid only as long as bmp lives.
void Prepare(TBitmap* bmp, TCanvas*& cv) {
  bmp->SetSize(16, 16);
  cv = bmp->Canvas();
  cv->Brush->Style = bsSolid;
  cv->Brush->Color = kKey;
  // FillRect leaves out the right and bottom edge, so 16 here covers pixels 0 to 15.
  cv->FillRect(TRect(0, 0, 16, 16));
  cv->Pen->Width = 1;
  cv->Pen->Style = psSolid;
}

// Right and bottom are exclusive, as in Rectangle: l = 1, r = 11 paints columns 1 to 10. The
// outline takes whatever pen width is current.
void Box(TCanvas* cv, int l, int t, int r, int b, TColor fill, TColor line = clBlack) {
  cv->Pen->Color = line;
  cv->Brush->Color = fill;
  cv->Rectangle(l, t, r, b);
}

// The end point itself is not painted at width 1, so callers pass one pixel more: x from 3 to 9
// colours columns 3 to 8.
void Line(TCanvas* cv, int x1, int y1, int x2, int y2, TColor c, int w = 1) {
  cv->Pen->Color = c;
  cv->Pen->Width = w;
  cv->MoveTo(x1, y1);
  cv->LineTo(x2, y2);
  // The other shapes never set a width, so a thick pen left here would thicken every later
  // outline.
  cv->Pen->Width = 1;
}

void Disc(TCanvas* cv, int l, int t, int r, int b, TColor fill, TColor line = clBlack) {
  cv->Pen->Color = line;
  cv->Brush->Color = fill;
  cv->Ellipse(l, t, r, b);
}

// Unlike in Box, the corner points belong to the outline, so a point at x = 15 still lands in the
// last column. The figure closes itself; the first point is not repeated.
void Poly(TCanvas* cv, std::vector<TPoint> pts, TColor fill, TColor line = clBlack) {
  cv->Pen->Color = line;
  cv->Brush->Color = fill;
  cv->Polygon(pts);
}

// Needs the area from x to x + 8 and from y + 2 to y + 8, both ends painted: Folder(7, 6) fills
// columns 7 to 15 and rows 8 to 14.
void Folder(TCanvas* cv, int x, int y) {
  Poly(cv, {TPoint(x, y + 2), TPoint(x + 3, y + 2), TPoint(x + 4, y + 3), TPoint(x + 8, y + 3), TPoint(x + 8, y + 8),
            TPoint(x, y + 8)},
       kYellow, 0x006080);
}

void Disk(TCanvas* cv, int x, int y) {
  Box(cv, x, y, x + 8, y + 8, kBlue, kNavy);
  Box(cv, x + 2, y + 1, x + 6, y + 4, clWhite, clWhite);
  Box(cv, x + 2, y + 5, x + 6, y + 8, kNavy, kNavy);
}

// Spans 8 pixels each way from its origin, so (8, 8) is the furthest start that still fits the
// bitmap.
void Star(TCanvas* cv, int x, int y) {
  Poly(cv, {TPoint(x + 3, y), TPoint(x + 4, y + 2), TPoint(x + 7, y + 3), TPoint(x + 4, y + 4), TPoint(x + 3, y + 7),
            TPoint(x + 2, y + 4), TPoint(x, y + 3), TPoint(x + 2, y + 2)},
       kYellow, kOrange);
}

// Keeps to columns 1 to 10 and rows 1 to 13, which leaves room at the lower right for a folder,
// disk, star or arrow. Those overlap the box and must be drawn after it.
void DriveBox(TCanvas* cv) {
  Box(cv, 1, 1, 11, 14, 0xD0D0D0, kDark);
  Box(cv, 3, 3, 9, 6, kGreen, kDarkGreen);
  for (int y = 8; y < 13; y += 2) Line(cv, 3, y, 9, y, kGrey);
}

void Motor(TCanvas* cv) {
  Box(cv, 1, 3, 10, 13, kGrey, kDark);
  Box(cv, 10, 7, 14, 9, 0xC0C0C0, kDark);
  Line(cv, 3, 5, 3, 11, 0xD0D0D0);
  Line(cv, 6, 5, 6, 11, 0xD0D0D0);
}

// One full period between l and r, starting on the middle line. With l = 2, t = 4, r = 14, b = 12
// the middle is 8 and the amplitude 4; at x = 5 the phase is a quarter turn and y = 4, at x = 11
// three quarters and y = 12, so row b itself can be reached.
void Sine(TCanvas* cv, int l, int t, int r, int b, TColor c) {
  const int mid = (t + b) / 2, amp = (b - t) / 2;
  cv->Pen->Color = c;
  for (int x = l; x < r; ++x) {
    const double ph = (x - l) * 2.0 * 3.14159265 / (r - l);
    // Subtracted because canvas rows grow downwards; the positive half wave then shows above the
    // middle.
    const int y = mid - static_cast<int>(std::lround(std::sin(ph) * amp));
    if (x == l)
      cv->MoveTo(x, y);
    else
      cv->LineTo(x, y);
  }
}

// Eight teeth of 3 x 3 pixels stand 45 degrees apart on a circle of radius 6 around (8, 8). For k
// = 0 the centre is (14, 8), for k = 1 it is (12, 12), since 4.24 rounds to 4.
void Gear(TCanvas* cv, TColor fill) {
  for (int k = 0; k < 8; ++k) {
    const double a = k * 3.14159265 / 4;
    const int x = 8 + static_cast<int>(std::lround(std::cos(a) * 6));
    const int y = 8 + static_cast<int>(std::lround(std::sin(a) * 6));
    Box(cv, x - 1, y - 1, x + 2, y + 2, fill, fill);
  }
  // Drawn after the teeth so that the body hides their inner ends and only the tips stick out.
  Disc(cv, 3, 3, 14, 14, fill, kDark);
  Disc(cv, 6, 6, 11, 11, clWhite, kDark);
}

void Triangle(TCanvas* cv, TColor fill) {
  Poly(cv, {TPoint(8, 1), TPoint(15, 14), TPoint(1, 14)}, fill, kDark);
  Line(cv, 8, 5, 8, 10, clBlack, 2);
  Box(cv, 7, 11, 9, 13, clBlack, clBlack);
}

void Page(TCanvas* cv, TColor accent) {
  Poly(cv, {TPoint(2, 1), TPoint(10, 1), TPoint(13, 4), TPoint(13, 14), TPoint(2, 14)}, clWhite, kDark);
  for (int y = 5; y < 13; y += 2) Line(cv, 4, y, 11, y, accent);
}

// The left arrow is the right one mirrored by x -> 16 - x; a change to one outline needs the same
// change in the other.
void Arrow(TCanvas* cv, bool right, TColor c) {
  if (right)
    Poly(cv, {TPoint(2, 6), TPoint(8, 6), TPoint(8, 3), TPoint(14, 8), TPoint(8, 13), TPoint(8, 10), TPoint(2, 10)}, c,
         kDark);
  else
    Poly(cv, {TPoint(14, 6), TPoint(8, 6), TPoint(8, 3), TPoint(2, 8), TPoint(8, 13), TPoint(8, 10), TPoint(14, 10)},
         c, kDark);
}

void Target(TCanvas* cv, TColor c) {
  Disc(cv, 2, 2, 15, 15, clWhite, c);
  Disc(cv, 5, 5, 12, 12, clWhite, c);
  Line(cv, 8, 1, 8, 16, c);
  Line(cv, 1, 8, 16, 8, c);
}

// The text is centred on (8, 8) from its measured size, so the font has to be set before TextWidth
// and TextHeight are asked.
void Badge(TCanvas* cv, TColor fill, const wchar_t* text) {
  Box(cv, 1, 2, 15, 14, fill, kDark);
  cv->Font->Name = L"Arial";
  cv->Font->Size = 6;
  cv->Font->Style = TFontStyles() << fsBold;
  cv->Font->Color = clWhite;
  // With a clear brush only the letters are painted; a solid one would also fill the text's cell,
  // which may reach over the frame of the badge.
  cv->Brush->Style = bsClear;
  const int w = cv->TextWidth(text), h = cv->TextHeight(text);
  cv->TextOut(8 - w / 2, 8 - h / 2, text);
  cv->Brush->Style = bsSolid;
}

// The index is the picture's position in the image list. Indexes without a case, 0 and 54 to 63,
// get the plain grey page, so the list has no gap.
void DrawTree(TCanvas* cv, int index) {
  switch (index) {
    case 1: Motor(cv); break;
    case 2: Disc(cv, 2, 2, 15, 15, 0xE0E0E0, kDark); for (int k = 0; k < 4; ++k) Line(cv, 8, 8, 8 + (k % 2 ? 6 : -6) * (k < 2), 8 + (k % 2 ? 0 : 6) * (k >= 2), kDark); break;
    case 3: Box(cv, 1, 1, 15, 15, clWhite, kDark); Line(cv, 3, 12, 6, 12, kBlue); Line(cv, 6, 12, 6, 4, kBlue); Line(cv, 6, 4, 8, 6, kBlue); Line(cv, 8, 6, 13, 5, kBlue); break;
    case 4: Box(cv, 2, 2, 14, 14, clWhite, kDark); Box(cv, 4, 8, 12, 12, kGreen, kDarkGreen); Line(cv, 3, 5, 13, 5, kRed, 2); break;
    case 5: Box(cv, 1, 1, 15, 15, clWhite, kDark); Sine(cv, 2, 4, 14, 12, kPurple); break;
    case 6: Arrow(cv, true, kGreen); break;
    case 7: Gear(cv, kGrey); break;
    case 8: Page(cv, kBlue); break;
    // The ring is filled with the key to stay see-through, and the box is painted once more to
    // cover the ring's lower part.
    case 9: Box(cv, 3, 7, 13, 15, kYellow, kOrange); Disc(cv, 5, 1, 11, 10, kKey, kDark); Box(cv, 3, 7, 13, 15, kYellow, kOrange); break;
    case 10: Disc(cv, 1, 1, 15, 15, 0xF0F0F0, kDark); Poly(cv, {TPoint(8, 8), TPoint(5, 2), TPoint(10, 2)}, kBlue, kNavy); Poly(cv, {TPoint(8, 8), TPoint(14, 7), TPoint(13, 12)}, kBlue, kNavy); Poly(cv, {TPoint(8, 8), TPoint(3, 13), TPoint(2, 8)}, kBlue, kNavy); break;
    case 11: Poly(cv, {TPoint(9, 1), TPoint(3, 9), TPoint(7, 9), TPoint(5, 15), TPoint(13, 6), TPoint(9, 6)}, kYellow, kOrange); break;
    case 12: Box(cv, 6, 1, 10, 12, clWhite, kDark); Disc(cv, 4, 9, 12, 16, kRed, kDark); Box(cv, 7, 5, 9, 11, kRed, kRed); break;
    case 13: Triangle(cv, kYellow); break;
    case 14: Arrow(cv, false, kBlue); break;
    case 15: Box(cv, 1, 1, 15, 15, clWhite, kDark); Sine(cv, 2, 3, 14, 13, kGreen); break;
    case 16: Box(cv, 1, 6, 15, 10, 0xE0E0E0, kDark); for (int x = 3; x < 13; x += 3) Line(cv, x, 6, x + 1, 10, kRed); break;
    case 17: Box(cv, 6, 1, 11, 5, kBlue, kNavy); Box(cv, 1, 11, 6, 15, kBlue, kNavy); Box(cv, 10, 11, 15, 15, kBlue, kNavy); Line(cv, 8, 5, 8, 8, kDark); Line(cv, 3, 8, 13, 8, kDark); Line(cv, 3, 8, 3, 11, kDark); Line(cv, 12, 8, 12, 11, kDark); break;
    case 18: Box(cv, 2, 9, 14, 15, kGrey, kDark); Line(cv, 8, 9, 11, 3, kDark, 2); Disc(cv, 9, 1, 14, 6, kRed, kDark); break;
    case 19: Badge(cv, kTeal, L"x/y"); break;
    case 20: Target(cv, kRed); break;
    case 21: Disc(cv, 1, 3, 15, 17, clWhite, kDark); Line(cv, 8, 10, 12, 5, kRed, 2); break;
    // Arc is called directly rather than through Line, so the pen width is set and reset by hand.
    case 22: cv->Pen->Color = kOrange; cv->Pen->Width = 2; cv->Arc(2, 2, 14, 14, 14, 8, 8, 2); cv->Pen->Width = 1; Poly(cv, {TPoint(6, 0), TPoint(10, 2), TPoint(6, 5)}, kOrange, kOrange); break;
    case 23: Gear(cv, kOrange); break;
    case 24: Disc(cv, 1, 3, 15, 14, 0xE0E0E0, kDark); Disc(cv, 6, 7, 10, 11, kDark, kDark); break;
    case 25: Box(cv, 2, 1, 14, 4, kGrey, kDark); Box(cv, 7, 4, 9, 11, 0xC0C0C0, kDark); Box(cv, 4, 11, 12, 15, kBlue, kNavy); break;
    case 26: Box(cv, 1, 4, 10, 12, kBlue, kNavy); Box(cv, 10, 7, 15, 9, 0xC0C0C0, kDark); break;
    case 27: Disc(cv, 1, 1, 15, 15, kYellow, kOrange); Disc(cv, 5, 5, 11, 11, kKey, kOrange); break;
    case 28: for (int y = 3; y < 14; y += 3) Line(cv, 1, y, 15, y, kPurple); break;
    case 29: Badge(cv, kNavy, L"MB"); break;
    case 30: Badge(cv, kDarkGreen, L"I/O"); break;
    case 31: Box(cv, 1, 1, 15, 15, clWhite, kDark); Line(cv, 2, 13, 6, 13, kBlue); Line(cv, 6, 13, 11, 4, kBlue); Line(cv, 11, 4, 14, 4, kBlue); break;
    // The comma joins Box and Line into one loop body: each of the three boxes, at x = 3, 8 and
    // 13, gets its own stem down to the bar.
    case 32: Line(cv, 1, 8, 15, 8, kNavy, 2); for (int x = 3; x < 15; x += 5) Box(cv, x - 2, 2, x + 2, 6, kBlue, kNavy), Line(cv, x, 6, x, 8, kNavy); break;
    // The inner ellipse needs a clear brush, or its fill would wipe out the cross lines drawn
    // before it.
    case 33: Disc(cv, 1, 1, 15, 15, 0xF0D0A0, kBlue); Line(cv, 1, 8, 15, 8, kBlue); Line(cv, 8, 1, 8, 15, kBlue); cv->Brush->Style = bsClear; cv->Pen->Color = kBlue; cv->Ellipse(4, 1, 12, 15); cv->Brush->Style = bsSolid; break;
    case 34: Disc(cv, 2, 2, 14, 14, kYellow, kOrange); Line(cv, 8, 14, 8, 16, kDark); break;
    case 35: Box(cv, 1, 1, 15, 15, clWhite, kDark); for (int y = 4; y < 15; y += 3) Line(cv, 2, y, 14, y, kGrey); Line(cv, 6, 2, 6, 14, kGrey); break;
    case 36: Arrow(cv, false, kYellow); Line(cv, 14, 3, 14, 13, kDark); break;
    case 37: Box(cv, 1, 3, 15, 13, clWhite, kDark); Disc(cv, 3, 5, 7, 9, kBlue, kNavy); Line(cv, 9, 6, 13, 6, kDark); Line(cv, 9, 9, 13, 9, kDark); break;
    // Integer division makes the squares climb: x = 2, 5, 8, 11 give the tops 11, 9, 7, 5.
    case 38: Box(cv, 1, 1, 15, 15, clWhite, kDark); for (int x = 2; x < 14; x += 3) Box(cv, x, 12 - x * 2 / 3, x + 2, 14 - x * 2 / 3, kBlue, kBlue); break;
    case 39: Disc(cv, 2, 2, 14, 14, clWhite, kDark); Line(cv, 8, 8, 8, 2, kRed); Line(cv, 8, 8, 13, 10, kRed); break;
    case 40: Disc(cv, 1, 5, 9, 13, kGrey, kDark); Line(cv, 5, 5, 15, 2, kPurple, 2); break;
    case 41: Disc(cv, 1, 4, 15, 13, clWhite, kDark); Disc(cv, 5, 5, 11, 12, kBlue, kNavy); break;
    case 42: Badge(cv, kRed, L"I2t"); break;
    case 43: Badge(cv, 0x2040A0, L"PD"); break;
    case 44: Badge(cv, kTeal, L"PN"); break;
    case 45: Badge(cv, kPurple, L"PB"); break;
    case 46: Badge(cv, kOrange, L"EIP"); break;
    case 47: Page(cv, kRed); break;
    case 48: Badge(cv, 0x206020, L"301"); break;
    case 49: Badge(cv, 0x205020, L"402"); break;
    case 50: Poly(cv, {TPoint(8, 1), TPoint(15, 8), TPoint(13, 8), TPoint(13, 15), TPoint(3, 15), TPoint(3, 8), TPoint(1, 8)}, 0x80C0FF, kDark); Box(cv, 7, 10, 10, 15, kDark, kDark); break;
    case 51: Disc(cv, 1, 1, 15, 15, 0xE0E0E0, kDark); Box(cv, 6, 6, 10, 10, kGreen, kDarkGreen); break;
    // The remainder spreads the dots along the line: x = 3, 6, 9, 12 give the tops 10, 8, 6, 4.
    case 52: Box(cv, 1, 1, 15, 15, clWhite, kDark); Line(cv, 2, 10, 14, 6, kBlue); for (int x = 3; x < 14; x += 3) Box(cv, x, 4 + (x % 4) * 2, x + 2, 6 + (x % 4) * 2, kRed, kRed); break;
    case 53: Arrow(cv, true, kTeal); Box(cv, 1, 1, 4, 4, kRed, kRed); break;
    case 64: Badge(cv, 0x0030C0, L"ECT"); break;
    default: Page(cv, kGrey); break;
  }
}

}  // namespace

// Does nothing for a null bitmap. Whatever bmp held before is lost, as Prepare resizes and refills
// it; a value without a case leaves only the key background.
void DrawFrameGlyph(TBitmap* bmp, FrameGlyph glyph) {
  if (!bmp) return;
  TCanvas* cv;
  Prepare(bmp, cv);
  switch (glyph) {
    case FrameGlyph::Connect:
      Box(cv, 1, 5, 7, 11, kGreen, kDarkGreen);
      Box(cv, 9, 5, 15, 11, kGreen, kDarkGreen);
      Line(cv, 7, 8, 9, 8, kDarkGreen, 2);
      Line(cv, 0, 8, 1, 8, kDark);
      Line(cv, 15, 8, 16, 8, kDark);
      break;
    case FrameGlyph::Disconnect:
      Box(cv, 0, 5, 5, 11, kRed, 0x000080);
      Box(cv, 11, 5, 16, 11, kRed, 0x000080);
      Line(cv, 6, 4, 10, 12, kDark);
      Line(cv, 10, 4, 6, 12, kDark);
      break;
    case FrameGlyph::Preview:
      Page(cv, kGrey);
      Disc(cv, 5, 5, 12, 12, 0xFFF0D0, kNavy);
      Line(cv, 11, 11, 15, 15, kNavy, 2);
      break;
    case FrameGlyph::Print:
      Box(cv, 4, 1, 12, 6, clWhite, kDark);
      Box(cv, 1, 6, 15, 12, kGrey, kDark);
      Box(cv, 4, 10, 12, 15, clWhite, kDark);
      Box(cv, 12, 7, 14, 9, kGreen, kGreen);
      break;
    case FrameGlyph::DriveDefault: DriveBox(cv); Star(cv, 8, 8); break;
    case FrameGlyph::DriveLoad: DriveBox(cv); Folder(cv, 7, 6); break;
    case FrameGlyph::DriveSave: DriveBox(cv); Disk(cv, 7, 7); break;
    case FrameGlyph::MotorDefault: Motor(cv); Star(cv, 8, 8); break;
    case FrameGlyph::MotorLoad: Motor(cv); Folder(cv, 7, 6); break;
    case FrameGlyph::MotorSave: Motor(cv); Disk(cv, 7, 7); break;
    case FrameGlyph::State: Triangle(cv, kYellow); break;
    case FrameGlyph::Scope:
      Box(cv, 1, 2, 15, 14, 0x203020, kDark);
      Sine(cv, 2, 4, 14, 12, clLime);
      break;
    case FrameGlyph::ScopeOpen:
      Box(cv, 1, 1, 12, 10, 0x203020, kDark);
      Sine(cv, 2, 2, 11, 9, clLime);
      Folder(cv, 6, 7);
      break;
    case FrameGlyph::SendDefault:
      // Same arrow as for SendAll; only the colour tells the two apart, yellow here and green
      // there.
      DriveBox(cv);
      Poly(cv, {TPoint(10, 2), TPoint(14, 2), TPoint(14, 8), TPoint(15, 8), TPoint(12, 12), TPoint(9, 8), TPoint(10, 8)},
           kYellow, kOrange);
      break;
    case FrameGlyph::SendAll:
      DriveBox(cv);
      Poly(cv, {TPoint(10, 2), TPoint(14, 2), TPoint(14, 8), TPoint(15, 8), TPoint(12, 12), TPoint(9, 8), TPoint(10, 8)},
           kGreen, kDarkGreen);
      break;
    case FrameGlyph::SensorTuning: Target(cv, kBlue); break;
    case FrameGlyph::Remote:
      Box(cv, 2, 9, 14, 15, kGrey, kDark);
      Line(cv, 8, 9, 8, 3, kDark, 2);
      Disc(cv, 5, 0, 11, 6, kRed, kDark);
      break;
    case FrameGlyph::Generic: Page(cv, kGrey); break;
  }
  // Keep the transparent key in the lower-left pixel.
  cv->SetPixel(0, 15, kKey);
}

// Clearing first lets a repeated call replace the pictures instead of appending a second set. A
// null list is ignored.
void FillPageTreeImages(TImageList* list) {
  if (!list) return;
  list->Clear();
  list->Width = 16;
  list->Height = 16;
  // Pictures are appended, so their order fixes their index: all 65 must be added, one per pass,
  // for list index i to show picture i.
  for (int i = 0; i <= 64; ++i) {
    // A new bitmap per pass keeps font settings made by Badge from carrying over; it is freed at
    // the end of the pass, after the list has taken the picture.
    std::unique_ptr<TBitmap> bmp(new TBitmap);
    TCanvas* cv;
    Prepare(bmp.get(), cv);
    DrawTree(cv, i);
    list->AddMasked(bmp.get(), kKey);
  }
}

// The owner frees the button; the caller only borrows the pointer, to place it and set its hint
// and handler.
TBitBtn* NewGlyphButton(TComponent* owner, TWinControl* parent, FrameGlyph glyph, const wchar_t* name) {
  auto* b = new TBitBtn(owner);
  b->Name = name;
  b->Parent = parent;
  b->SetBounds(0, 0, 28, 26);
  // Must follow the Name assignment, because the VCL copies a new name into a caption that still
  // matches the old one.
  b->Caption = L"";
  b->ShowHint = true;
  DrawFrameGlyph(b->Glyph, glyph);
  return b;
}

// A null name leaves the separator unnamed, so several can share an owner without a name clash.
// Like the buttons, it belongs to its owner.
TToolButton* NewToolSeparator(TComponent* owner, TToolBar* bar, const wchar_t* name) {
  auto* s = new TToolButton(owner);
  if (name) s->Name = name;
  s->Style = tbsSeparator;
  s->Width = 8;
  // Set last, so that the bar receives the button already as a separator of its final width.
  s->Parent = bar;
  return s;
}
