/*
 * Paints the pictures of the flash windows: the firmware file line, the map of occupied flash, the
 * progress bar and the time cells. Whole-image painters fit the bitmap to the control, clear it,
 * draw, and end with a solid brush and a repaint request. For the map, record addresses are merged
 * into runs, and pure geometry functions turn each run into rectangles or polygons that the canvas
 * then fills. Those functions touch no canvas, so positions can be worked out without a window.
 */
#include "flash/forms/DevFlashDraw.h"

#include <algorithm>
#include <cstdio>

#include "core/Utx.h"
#include "core/forms/Graph_draw.h"
#include "core/forms/Utxgraph.h"
#include "flash/DevFlashFile.h"
#include "core/forms/WindowParts.h"
#include "flash/DevFlashState.h"

namespace {

// The canvas of an image whose bitmap has the control's size.
TCanvas* SizedCanvas(TImage* image, int& w, int& h) {
  w = image->Width();
  h = image->Height();
  TBitmap* b = image->Picture->Bitmap;
  // The bitmap is resized only when the control's size has changed, so an ordinary redraw keeps
  // it.
  if (b->Width() != w || b->Height() != h) b->SetSize(w, h);
  return image->Canvas();
}

UnicodeString Hex8(uint32_t v) {
  // The text needs 12 characters and a terminating zero, so 16 is enough for any value.
  wchar_t buf[16];
  std::swprintf(buf, 16, L"[0x%08X]", v);
  return buf;
}

}  // namespace

TColor FlashFileStateColour(uint8_t state) {
  switch (state) {
    case 1: return clRed;
    case 2: return clYellow;
    case 3: return clLime;
    default: return clGray;
  }
}

void DrawFirmwareFileLine(TImage* image, const FlashFileLine& line) {
  if (!image) return;
  int w = 0, h = 0;
  TCanvas* c = SizedCanvas(image, w, h);
  c->Brush->Color = clBtnFace;
  c->FillRect(TRect(0, 0, w, h));
  // The state lamp is a circle with a 2-pixel margin: an image of 300 by 20 gives a diameter of 16
  // and a left edge at 282.
  const int d = std::max(h - 4, 2);
  const int cx = w - d - 2;
  c->Pen->Color = clBlack;
  c->Brush->Color = FlashFileStateColour(line.State);
  c->Ellipse(cx, 2, cx + d, 2 + d);
  // With a clear brush the text is drawn without a filled box behind it. The solid style is put
  // back at the end because the canvas keeps its settings between calls.
  c->Brush->Style = bsClear;
  c->Font->Name = L"Arial";
  c->Font->Style = TFontStyles();
  const UnicodeString dashes = L" - - - - - - - - - - ";
  // Leaves 4 pixels before the text and 4 between the text and the lamp.
  const int room = cx - 8;
  const int ty = std::max(0, (h - c->TextHeight(L"Ag")) / 2);
  int x = 4;
  if (line.State == 0) {
    c->Font->Color = clGray;
    c->TextOut(x, ty, dashes);
  } else if (line.State == 1) {
    c->Font->Color = clRed;
    c->TextOut(x, ty, line.Path);
    x += c->TextWidth(line.Path);
    c->TextOut(x, ty, dashes);
  } else {
    char date[32] = {};
    FormatTimestampAscii(line.Date, date, sizeof date);
    wchar_t size[48] = L"";
    if (line.ShowSize) std::swprintf(size, 48, L" [%.2f Kb]", line.SizeBytes / 1024.0);
    UnicodeString tail = L"  ";
    for (const char* p = date; *p; ++p) tail.push_back(static_cast<wchar_t>(*p));
    tail += size;
    UnicodeString path = line.Path;
    // Date and size are measured first and the path gets what is left, so a long path is shortened
    // before it can push them into the lamp.
    const int pathRoom = room - c->TextWidth(tail);
    EllipsizePath(
        path, [c](const UnicodeString& t) { return c->TextWidth(t); }, pathRoom);
    c->Font->Color = line.State == 2 ? clBlack : clNavy;
    c->TextOut(x, ty, path);
    x += c->TextWidth(path);
    c->Font->Color = clBlack;
    c->TextOut(x, ty, tail);
  }
  c->Brush->Style = bsSolid;
  image->Invalidate();
}

void DevDrawFirmwareFileState(TImage* image) {
  const _UsbFlshDat& f = DevFlashImage();
  FlashFileLine line;
  line.State = f.FirmwareFileState;
  line.Path = DevFirmwarePath();
  line.Date = f.FileDateNow;
  line.SizeBytes = f.ImageSize;
  DrawFirmwareFileLine(image, line);
  // Records which state is on screen, so that a later change can be noticed.
  DevFlashImage().FileStateDrawn = f.FirmwareFileState;
}

// The zone is filled like lines of text, each 2 pixels high, from left to right and top to bottom.
// Both ends of a run are inclusive, and a run outside base..top, or an empty zone, gives no
// rectangles.
std::vector<TRect> FlashRunRects(const TRect& zone, uint32_t base, uint32_t top, uint32_t first, uint32_t last) {
  std::vector<TRect> out;
  const int64_t width = zone.Right - zone.Left;
  const int64_t lines = (zone.Bottom - zone.Top) / 2;
  if (width <= 0 || lines <= 0 || top <= base || last < first || last < base || first > top) return out;
  const uint64_t span = uint64_t{top} - base;
  const uint64_t pixels = static_cast<uint64_t>(width * lines);
  auto pixel = [&](uint32_t a) {
    const uint64_t off = uint64_t{std::clamp(a, base, top)} - base;
    return std::min<uint64_t>(off * pixels / span, pixels - 1);
  };
  const uint64_t p0 = pixel(first);
  const uint64_t p1 = pixel(last);
  const int64_t l0 = static_cast<int64_t>(p0) / width, x0 = static_cast<int64_t>(p0) % width;
  const int64_t l1 = static_cast<int64_t>(p1) / width, x1 = static_cast<int64_t>(p1) % width;
  auto row = [&](int64_t line, int64_t from, int64_t to) {
    const int y = zone.Top + static_cast<int>(2 * line);
    out.push_back(TRect(zone.Left + static_cast<int>(from), y, zone.Left + static_cast<int>(to), y + 2));
  };
  if (l0 == l1) {
    // The right edge of a rectangle is exclusive, so the added 1 keeps even a single address one
    // pixel wide.
    row(l0, x0, x1 + 1);
    return out;
  }
  row(l0, x0, width);
  if (l1 > l0 + 1) {
    const int y0 = zone.Top + static_cast<int>(2 * (l0 + 1));
    const int y1 = zone.Top + static_cast<int>(2 * l1);
    out.push_back(TRect(zone.Left, y0, zone.Right, y1));
  }
  row(l1, 0, x1 + 1);
  return out;
}

void DevDrawFlashRun(TCanvas* canvas, const TRect& zone, uint32_t base, uint32_t top, uint32_t first, uint32_t last) {
  if (!canvas) return;
  canvas->Brush->Color = kFlashRunColour;
  canvas->Brush->Style = bsSolid;
  for (const TRect& r : FlashRunRects(zone, base, top, first, last)) canvas->FillRect(r);
}

std::vector<FlashRun> FlashRecordRuns(const uint32_t* addresses, uint32_t count, uint32_t step) {
  std::vector<FlashRun> runs;
  for (uint32_t i = 0; i < count; ++i) {
    // Last is the start address of the newest record in the run, not its final byte. With step 256
    // the addresses 0x000, 0x100 and 0x300 give the runs 0x000..0x100 and 0x300..0x300. The sum is
    // 64 bits wide, so a record at the top of the address space never joins one at 0; a repeated
    // or descending address starts a new run.
    if (!runs.empty() && uint64_t{runs.back().Last} + step == addresses[i])
      runs.back().Last = addresses[i];
    else
      runs.push_back({addresses[i], addresses[i]});
  }
  return runs;
}

TRect FlashZoneRect(int width, int height) {
  TRect r(16, 38, width - 12, height - 22);
  // The map draws lines of 2 pixels, so an odd height would leave half a line: for height 201 the
  // bottom moves from 179 to 178.
  if ((r.Bottom - r.Top) % 2) --r.Bottom;
  return r;
}

std::vector<std::vector<TPoint>> FlashZoneRunPolygons(const TRect& inner, uint32_t base, uint32_t top, uint32_t first,
                                                      uint32_t last) {
  std::vector<std::vector<TPoint>> out;
  const int left = inner.Left, right = inner.Right, up = inner.Top, bottom = inner.Bottom;
  const int width = right - left;
  if (width <= 0 || bottom - up < 2 || top <= base || last < first || first >= top) return out;
  // Pixel positions per address: the width times the number of 2-pixel lines, divided by the
  // address span.
  const double m = double(width) * (bottom - up) / (2.0 * (double(top) - base));
  auto cell = [&](uint32_t a, int& x, int& row) {
    // An address below base is drawn as if it were base, so a run that begins early is cut at the
    // zone's corner.
    const double o = (double(std::max(a, base)) - base) * m;
    row = static_cast<int>(o / width);
    x = std::min(left + static_cast<int>(o - double(row) * width), right - 1);
  };
  int xs, rs, xe, re;
  cell(first, xs, rs);
  const int ys = up + 2 * rs;
  int ye;
  // A run that reaches top is drawn to the last corner directly, since computing a cell for top
  // would give a row below the zone.
  if (last < top) {
    cell(last, xe, re);
    ye = std::min(up + 2 * (re + 1), bottom);
  } else {
    xe = right - 1;
    ye = bottom;
  }
  // True when the run covers less than one full line. Only then can its two pieces on neighbouring
  // lines lie apart, the first at the right edge and the second at the left, which a single
  // outline cannot enclose.
  const bool shortRun = (double(last) - first) * m < width;
  auto rect = [](int l, int t, int r, int b) {
    return std::vector<TPoint>{TPoint(l, t), TPoint(r, t), TPoint(r, b), TPoint(l, b)};
  };
  if (shortRun && ye == ys + 2) {
    out.push_back(rect(xs, ys, xe, ye));
  } else if (shortRun && ye == ys + 4) {
    out.push_back(rect(xs, ys, right, ys + 2));
    out.push_back(rect(left, ys + 2, xe, ye));
  } else {
    // One stepped outline of eight points: the first line is cut away left of xs, the last line
    // right of xe, and everything between spans the full width.
    out.push_back({TPoint(left, ys + 2), TPoint(xs, ys + 2), TPoint(xs, ys), TPoint(right - 1, ys),
                   TPoint(right - 1, ye - 2), TPoint(xe, ye - 2), TPoint(xe, ye), TPoint(left, ye)});
  }
  return out;
}

void DrawFlashZoneMap(TImage* image, uint32_t base, uint32_t top, const std::vector<FlashRun>& runs, bool loaded,
                      bool polygons) {
  if (!image) return;
  int w = 0, h = 0;
  TCanvas* c = SizedCanvas(image, w, h);
  c->Brush->Style = bsSolid;
  c->Brush->Color = kFlashZoneBackground;
  c->FillRect(TRect(0, 0, w, h));
  // The zone keeps 38 pixels free above and 22 below. At a height of 71 only 10 pixels remain for
  // it, so smaller images get just the background.
  if (h > 70) {
    c->Brush->Style = bsClear;
    c->Font->Name = L"Arial";
    c->Font->Height = -20;
    c->Font->Color = clNavy;
    c->Font->Style = {fsBold};
    const UnicodeString title = L"FLASH - ZONE";
    c->TextOut(std::max(0, (w - c->TextWidth(title)) / 2), 4, title);
    const TRect zone = FlashZoneRect(w, h);
    c->Pen->Color = clBlack;
    // The frame lies one pixel outside the zone, so the runs never paint over it.
    c->FrameRect(TRect(zone.Left - 1, zone.Top - 1, zone.Right + 1, zone.Bottom + 1));
    c->Font->Name = L"Courier New";
    c->Font->Height = -14;
    c->Font->Style = TFontStyles();
    c->Font->Color = clBlack;
    // Without runs the frame and title still appear, with dashes in place of the two addresses.
    const bool any = loaded && !runs.empty();
    const UnicodeString low = any ? Hex8(base) : UnicodeString(L"[----------]");
    const UnicodeString high = any ? Hex8(top) : UnicodeString(L"[----------]");
    c->TextOut(zone.Left, zone.Top - 1 - c->TextHeight(low), low);
    c->TextOut(std::max(0, zone.Right - c->TextWidth(high)), zone.Bottom + 2, high);
    if (any && polygons) {
      c->FrameRect(TRect(zone.Left + 1, zone.Top + 1, zone.Right - 1, zone.Bottom - 1));
      // Two pixels are taken from each side, so the runs stay clear of the second frame and the
      // height remains even.
      const TRect inner(zone.Left + 2, zone.Top + 2, zone.Right - 2, zone.Bottom - 2);
      c->Brush->Style = bsSolid;
      c->Brush->Color = kFlashRunColour;
      // Polygon draws its border with the pen, so the pen takes the fill colour to avoid dark
      // edges between neighbouring runs.
      c->Pen->Color = kFlashRunColour;
      for (const FlashRun& r : runs)
        for (const auto& poly : FlashZoneRunPolygons(inner, base, top, r.First, r.Last)) c->Polygon(poly);
    } else if (any) {
      for (const FlashRun& r : runs) DevDrawFlashRun(c, zone, base, top, r.First, r.Last);
    }
  }
  c->Brush->Style = bsSolid;
  image->Invalidate();
}

void DevDrawFlashZoneMap(TImage* image, const _UsbFlshDat& f) {
  std::vector<FlashRun> runs;
  // The atomic count is read once and capped at the array size, so the copy and the run search
  // below work on the same number of records.
  const uint32_t n = std::min<uint32_t>(f.RecordCount.load(), _UsbFlshDat::kRecords);
  const bool loaded = f.ImageLoaded && n > 0 && f.ImageStart < f.ImageEnd;
  if (loaded) {
    std::vector<uint32_t> a(n);
    for (uint32_t i = 0; i < n; ++i) a[i] = f.Records[i].Address;
    // 256 is the distance between neighbouring records that still counts as gapless here; the VC1
    // images use 128-byte records instead.
    runs = FlashRecordRuns(a.data(), n, 256);
  }
  DrawFlashZoneMap(image, f.ZoneBase, f.ZoneTop, runs, loaded);
}

void DrawFlashProgressImage(TImage* image, uint32_t total, uint32_t position, TColor colour) {
  if (!image) return;
  int w = 0, h = 0;
  TCanvas* c = SizedCanvas(image, w, h);
  c->Brush->Style = bsSolid;
  c->Brush->Color = clBtnFace;
  c->FillRect(TRect(0, 0, w, h));
  // Before anything is loaded both values are 0; a total of 100 then gives an empty bar instead of
  // a range of zero.
  if (total == 0 && position == 0) total = 100;
  DrawProgressBar(c, TRect(2, 2, w - 2, h - 1), colour, total, position, 12);
  image->Invalidate();
}

TPanel* FlashValuePanel(TWinControl* parent, TComponent* owner, const wchar_t* name, int l, int t, int w) {
  return NewPanel(owner, parent, name, l, t, w, 21, L"-----", bvLowered);
}

UnicodeString FlashHexAddress(uint32_t v) {
  wchar_t b[16];
  std::swprintf(b, 16, L"0x%08X", v);
  return b;
}

UnicodeString FlashFileName(const UnicodeString& path) {
  // Either kind of slash ends the folder part, whichever comes last. A path without one is
  // returned whole, and one that ends in a slash gives an empty name.
  const std::size_t slash = path.find_last_of(L"/\\");
  return slash == UnicodeString::npos ? path : path.substr(slash + 1);
}

TRect FlashCellInner(StbarCell** cells, uint16_t index) {
  const StbarCell& c = *cells[index];
  // Leaves the cell's border standing: one pixel at the left, top and right, two at the bottom. A
  // cell at y 0 with height 20 gives 1 to 18. The cell pointer must not be null, which
  // ClearFlashCell checks first.
  return TRect(c.x + 1, c.y + 1, c.x + c.width - 1, c.y + c.height - 2);
}

TCanvas* ClearFlashCell(TImage* image, StbarCell** cells, uint16_t index, TRect& inner) {
  // On null the rectangle is left unset, so callers have to test the returned canvas before using
  // it.
  if (!image || !cells || !cells[index]) return nullptr;
  TCanvas* c = image->Canvas();
  inner = FlashCellInner(cells, index);
  c->Brush->Style = bsSolid;
  c->Brush->Color = clBtnFace;
  c->FillRect(inner);
  return c;
}

void DrawFlashTimeCell(TImage* image, StbarCell** cells, uint16_t index, const UnicodeString& label, uint32_t seconds,
                       TColor secondsColour) {
  TRect r;
  TCanvas* c = ClearFlashCell(image, cells, index, r);
  if (!c) return;
  c->Brush->Style = bsClear;
  c->Font->Style = TFontStyles();
  c->Font->Color = clBlack;
  DrawTextInRect(c, TRect(r.Left + 4, r.Top, r.Right, r.Bottom), TEXT_ALIGN_LEFT, label);
  // Measured while the font is still regular, because the unit is drawn that way and the number in
  // bold. If "s" is 6 pixels wide, sW is 10 and the number ends 13 pixels before the right edge,
  // so the unit stays in place however many digits there are.
  const int sW = c->TextWidth(L"s") + 4;
  DrawTextInRect(c, TRect(r.Left, r.Top, r.Right - 3, r.Bottom), TEXT_ALIGN_RIGHT, L"s");
  c->Font->Style = {fsBold};
  c->Font->Color = secondsColour;
  DrawTextInRect(c, TRect(r.Left, r.Top, r.Right - 3 - sW, r.Bottom), TEXT_ALIGN_RIGHT, std::to_wstring(seconds));
  c->Brush->Style = bsSolid;
  image->Invalidate();
}
