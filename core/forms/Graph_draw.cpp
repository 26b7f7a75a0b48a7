#include "core/forms/Graph_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/Utx.h"
#include "core/forms/Utxgraph.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ImageDrawn.h"
#include "platform/ui/ImageRects.h"

void DrawProgressBar(TCanvas* canvas, const TRect& r, TColor colour, uint32_t maximum, uint32_t value, int fontSize) {
  if (!canvas) return;
  if (value > maximum) value = maximum;
  if (maximum == 0 || r.Right <= r.Left || r.Bottom <= r.Top) return;
  const int w = r.Right - r.Left, h = r.Bottom - r.Top;
  canvas->Pen->Color = clWhite;
  canvas->Brush->Color = clWhite;
  canvas->Rectangle(r);
  // 64-bit products: large maxima (byte counts of a transfer) must not wrap.
  const int bar = static_cast<int>(static_cast<uint64_t>(w) * value / maximum);
  if (bar > 0) {
    canvas->Pen->Color = colour;
    canvas->Brush->Color = colour;
    canvas->Rectangle(r.Left, r.Top, r.Left + bar, r.Bottom);
  }
  // The percentage on black, combined by exclusive or: inverted over the
  // bar and over the white part alike.
  TBitmap bmp;
  bmp.SetSize(w, h);
  TCanvas* bc = bmp.Canvas();
  bc->Brush->Color = clBlack;
  bc->FillRect(TRect(0, 0, w, h));
  bc->Font->PixelsPerInch = canvas->Font->PixelsPerInch;
  bc->Font->Name = L"MS Sans Serif";
  bc->Font->Style = TFontStyles{fsBold};
  bc->Font->Size = fontSize;
  bc->Font->Color = clWhite;
  const uint32_t pct = static_cast<uint32_t>(static_cast<uint64_t>(value) * 100 / maximum);
  const UnicodeString text = std::to_wstring(pct) + L"%";
  const int tw = bc->TextWidth(text), th = bc->TextHeight(text);
  bc->TextOut(static_cast<int>(std::floor((w - tw) / 2.0)), static_cast<int>(std::floor((h - th) / 2.0)), text);
  const TCopyMode saved = canvas->CopyMode;
  canvas->CopyMode = cmSrcInvert;
  canvas->CopyRect(r, bc, TRect(0, 0, w, h));
  canvas->CopyMode = saved;
}

void DrawGaugeCanvas(TCanvas* canvas, int width, int height, TColor colour, uint32_t maximum, uint32_t value,
                     uint16_t fontSize) {
  if (!canvas) return;
  if (maximum == 0 && value == 0) maximum = 100;
  canvas->Brush->Color = clBtnFace;
  canvas->FillRect(TRect(0, 0, width, height));
  DrawProgressBar(canvas, TRect(0, 0, width, height), colour, maximum, value, fontSize);
}

void DrawGaugeImage(const GaugeRecord& g) {
  if (!g.Image) return;
  TCanvas* c = g.Image->Canvas();
  if (!c) return;
  DrawGaugeCanvas(c, g.Image->Width(), g.Image->Height(), g.Colour, g.Maximum, g.Value, g.FontSize);
  g.Image->Invalidate();
}

UnicodeString FormatFixedPattern(double value, const UnicodeString& format) {
  int decimals = 0;
  const auto dot = format.find(L'.');
  if (dot != UnicodeString::npos) decimals = static_cast<int>(format.size() - dot - 1);
  if (decimals > 9) decimals = 9;
  if (!std::isfinite(value)) return L"0";
  const double scale = std::pow(10.0, decimals);
  const double rounded = std::round(value * scale) / scale;  // half away from zero
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, rounded == 0.0 ? 0.0 : rounded);
  UnicodeString out;
  for (const char* p = buf; *p; ++p) out.push_back(static_cast<wchar_t>(*p));
  return out;
}

void DrawValueBar(TCanvas* canvas, const TRect& r, double v, double m, double k1, double k2,
                  const UnicodeString& format, const UnicodeString& unit) {
  if (!canvas) return;
  const int L = r.Left, T = r.Top, R = r.Right, B = r.Bottom;
  // Header.
  const int hh = canvas->TextHeight(L"0") + 8;
  canvas->Brush->Color = clBtnFace;
  DrawBevelRect(canvas, L, T, R, T + hh, 0, clWhite, clWhite, clGray, clGray);
  DrawButtonFace(canvas, TRect(L + 2, T + 2, R - 2, T + hh - 2), clWhite, 1, false, false, 1,
                 FormatFixedPattern(v, format) + L" " + unit);
  // Body.
  const int bt = T + hh;
  DrawBevelRect(canvas, L, bt, R, B, 1, clWhite, clWhite, clGray, clGray);
  canvas->Brush->Color = clBlack;
  canvas->FrameRect(TRect(L, bt, R, B));
  // Column and levels.
  const int cl = L + 7, ct = bt + 7, cr = R - 7, cb = B - 7;
  const double f = k1 * m;
  v = std::fabs(v);
  if (v > f) v = f;
  const double H = cb - ct;
  // A zero or negative full scale gives empty levels instead of a division
  // by zero.
  const bool scale = f > 0 && std::isfinite(f);
  const double pm = scale ? H * m / f : 0.0;
  double pw = k2 * pm;
  if (pm - 7 > 0 && pm - 7 < pw) pw = pm - 7;
  const double pv = scale ? H * v / f : 0.0;
  // Segments from the bottom upwards.
  const int sl = cl + 2, sr = cr - 2;
  int bottom = cb - 2;
  while (sr > sl && bottom > ct + 3) {
    int top = bottom - 6;
    bool last = false;
    if (top <= ct + 3) {
      top = ct + 3;
      last = true;
    }
    const double s = cb - top;
    DrawBevelRect(canvas, sl, top, sr, bottom, 0, clWhite, clWhite, clGray, clGray);
    TColor c;
    if (pw <= pv && pv <= pm)
      c = s < pw ? clGreen : (s < pv ? clYellow : clSilver);
    else
      c = s < pv ? clGreen : clSilver;
    canvas->Brush->Color = c;
    if (c == clSilver)
      canvas->FillRect(TRect(sl, top, sr, bottom));
    else
      canvas->FillRect(TRect(sl + 1, top + 1, sr - 1, bottom - 1));
    if (last) break;
    bottom = top - 1;
  }
  DrawBevelRect(canvas, cl, ct, cr, cb, 0, clGray, clGray, clWhite, clWhite);
}

void DrawScaledValueBar(TCanvas* canvas, int width, int height, int32_t value, int32_t maximum, int divisor,
                        const UnicodeString& unit) {
  if (!canvas) return;
  canvas->Brush->Color = clBtnFace;
  canvas->FillRect(TRect(0, 0, width, height));
  const wchar_t* format;
  switch (divisor) {
    case 1: format = L"0"; break;
    case 10: format = L"0.0"; break;
    case 100: format = L"0.00"; break;
    case 1000: format = L"0.000"; break;
    case 10000: format = L"0.0000"; break;
    default: return;
  }
  canvas->Font->Name = L"Arial";
  canvas->Font->Size = 8;
  DrawValueBar(canvas, TRect(0, 0, width, height), static_cast<double>(value) / divisor,
               static_cast<double>(maximum) / divisor, 1.4, 0.9, format, unit);
}

namespace {

// Where the parts of a bit table lie on a canvas of the table's font.
struct BitTableGeometry {
  int hh;  // header height
  int rh;  // row height
  int c1;  // bit number column width
  int c2;  // bit value column width
  TRect Header(int width) const { return TRect(0, 0, width, hh); }
  TRect Row(int i, int width) const { return TRect(0, hh + 1 + i * rh, width, hh + 1 + (i + 1) * rh); }
};

BitTableGeometry BitTableLayout(TCanvas* c, int rowExtra, int col1Extra, int col2Extra) {
  c->Font->Style = TFontStyles{};
  const int th = c->TextHeight(L"0");
  return {th + 4, th + rowExtra, c->TextWidth(L"00") + col1Extra, c->TextWidth(L"00") + col2Extra};
}

void DrawBitTableHeader(TCanvas* c, const BitTableGeometry& g, int width, uint16_t value) {
  char bits[24];
  FormatBits(value, 16, bits, sizeof bits);
  UnicodeString header;
  for (const char* p = bits; *p; ++p) header.push_back(static_cast<wchar_t>(*p));
  c->Font->Style = TFontStyles{};
  c->Font->Color = clBlack;
  DrawButtonFace(c, g.Header(width), 0xE3FDF9, 2, true, true, TEXT_ALIGN_CENTER, header);
}

// How one row looks: everything its drawing depends on.
struct BitRowLook {
  bool set, bold;
  TColor text, fill;
  char16_t name[40];
  bool operator==(const BitRowLook& o) const {
    return set == o.set && bold == o.bold && text == o.text && fill == o.fill &&
           std::memcmp(name, o.name, sizeof name) == 0;
  }
};

BitRowLook RowLook(int i, uint16_t value, const BitNameRecord* names, bool enabled, bool namesEnabled, unsigned lang) {
  BitRowLook r{};
  r.set = (value >> i) & 1;
  r.text = clBlack;
  r.fill = clWhite;
  if (!enabled) {
    r.text = clGray;
  } else if (r.set) {
    r.bold = true;
    r.text = clBlue;
    r.fill = 0xFBFAEA;
  }
  if (!names || !names[i].Defined || !namesEnabled) r.text = clGray;
  if (names) std::memcpy(r.name, names[i].Name[lang < 4 ? lang : 1], sizeof r.name);
  return r;
}

void DrawBitRow(TCanvas* c, const BitTableGeometry& g, int width, int i, const BitRowLook& r) {
  const TRect row = g.Row(i, width);
  c->Font->Style = TFontStyles{fsBold};
  c->Font->Color = clBlack;
  DrawButtonFace(c, TRect(0, row.Top, g.c1, row.Bottom), clBtnFace, 1, true, false, TEXT_ALIGN_CENTER,
                 std::to_wstring(i));
  c->Font->Style = r.bold ? TFontStyles{fsBold} : TFontStyles{};
  c->Font->Color = r.text;
  DrawButtonFace(c, TRect(g.c1, row.Top, g.c1 + g.c2, row.Bottom), r.fill, 1, false, false, TEXT_ALIGN_CENTER,
                 r.set ? L"1" : L"0");
  c->Font->Style = TFontStyles{};
  DrawButtonFace(c, TRect(g.c1 + g.c2, row.Top, width, row.Bottom), clBtnFace, 1, true, false, TEXT_ALIGN_LEFT,
                 Utf16FieldToWide(r.name, 40));
}

}  // namespace

void DrawBitTableWith(TCanvas* c, int width, int height, uint16_t value, const BitNameRecord* names, bool enabled,
                      bool namesEnabled, int rowExtra, int col1Extra, int col2Extra) {
  if (!c) return;
  c->Brush->Color = clBtnFace;
  c->FillRect(TRect(0, 0, width, height));
  const BitTableGeometry g = BitTableLayout(c, rowExtra, col1Extra, col2Extra);
  DrawBitTableHeader(c, g, width, value);
  const unsigned lang = UiLang();
  for (int i = 0; i < 16; ++i) DrawBitRow(c, g, width, i, RowLook(i, value, names, enabled, namesEnabled, lang));
}

void DrawBitTable(TCanvas* canvas, int width, int height, uint16_t value, const BitNameRecord* names, bool enabled,
                  bool namesEnabled) {
  DrawBitTableWith(canvas, width, height, value, names, enabled, namesEnabled, 2, 6, 4);
}

void DrawBitTableLarge(TCanvas* canvas, int width, int height, uint16_t value, const BitNameRecord* names,
                       bool enabled) {
  const bool linkUp = _VxCm._DrvAfeCm._Comx.LinkFlags[0].load() & 0x01;  // link up
  DrawBitTableWith(canvas, width, height, value, names, enabled, linkUp, 5, 8, 6);
}

void DrawScaledValueBar(TImage* image, int32_t value, int32_t maximum, int divisor, const UnicodeString& unit) {
  if (!image) return;
  DrawScaledValueBar(image->Canvas(), image->Width(), image->Height(), value, maximum, divisor, unit);
  image->Invalidate();
}

void DrawBitTable(TImage* image, uint16_t value, const BitNameRecord* names, bool enabled, bool namesEnabled) {
  if (!image) return;
  DrawBitTable(image->Canvas(), image->Width(), image->Height(), value, names, enabled, namesEnabled);
  image->Invalidate();
}

struct BitTableImage::Rows {
  BitRowLook row[16];
  // Each row's pixels as they were before it last changed, one slot with
  // its bit clear and one with it set: the bits of a moving word go back
  // and forth, and a row taking a look it had is copied back from here
  // rather than drawn again (three cells and their texts).
  BitRowLook kept[16][2];
  bool keptValid[16][2] = {};
  // Where a row's two kept looks differ (its bit's cell and its name's
  // letters; not its number, nor its cells' edges), from the row's top left:
  // a row going from one to the other copies that part alone. Worked out
  // once both slots hold their looks, again when either is kept anew.
  TRect differ[16];
  bool differKnown[16] = {};
  std::unique_ptr<TBitmap> pixels;  // the slots, row by row: 32 rows of one row's height
  // The header shows the word as text, in four groups of four digits:
  // drawing it again at each change (a bevelled face and nineteen
  // characters shaped anew) cost more than all the changed rows together.
  // It is drawn once for each of the sixteen nibbles in every group (0x0000,
  // 0x1111, ... 0xFFFF); a changed group copies its columns from the
  // header of its new nibble.
  std::unique_ptr<TBitmap> headers;  // the sixteen headers, one below the other
  int groupLeft[4] = {}, groupRight[4] = {};  // by nibble, lowest first: the group's columns, right one past
  int digitTop = 0, digitBottom = 0;  // the header's lines where any two headers differ (from its top; bottom one past)
  int groups = 0;  // 0: not measured yet; 4: each group's columns known; -1: drawn whole
  // What the rows' looks were last worked out from besides the word: while
  // these stay, only the rows of the bits that changed look different.
  const BitNameRecord* names = nullptr;
  bool enabled = false, namesEnabled = false;
  unsigned lang = 0;
  BitTableGeometry geometry{};  // as last measured (hh 0: not yet)
};

namespace {

// Measures the header's groups on `c` (the table's own canvas, so that the
// kept pixels are its font's) and leaves the header showing `value`. The
// columns where any of the sixteen headers differs from the first are the
// digits; the three widest gaps between them are the spaces, and each
// group reaches to the middle of the spaces beside it. Sixteen mixed words
// drawn whole must read as their groups put together (digits whose width
// or kerning moves with the value would not), or the header keeps being
// drawn whole (4 or -1).
int MeasureHeaderGroups(std::unique_ptr<TBitmap>& headers, int (&groupLeft)[4], int (&groupRight)[4], int& digitTop,
                        int& digitBottom, TCanvas* c, const BitTableGeometry& g, int width, uint16_t value) {
  const TRect h = g.Header(width);
  const int hh = h.Bottom - h.Top;
  headers = std::make_unique<TBitmap>();
  headers->SetSize(width, 16 * hh);
  TCanvas* k = headers->Canvas();
  for (int n = 0; n < 16; ++n) {
    DrawBitTableHeader(c, g, width, static_cast<uint16_t>(n * 0x1111));
    k->CopyRect(TRect(0, n * hh, width, (n + 1) * hh), c, h);
  }
  // The lines the digits take: the face's edges above and below stay.
  TRect lines;
  for (int n = 1; n < 16; ++n) {
    const TRect d = DifferingImageColours(k, TRect(0, 0, width, hh), k, 0, n * hh);
    if (d.Right <= d.Left) continue;
    lines = lines.Right > lines.Left ? TRect(std::min(lines.Left, d.Left), std::min(lines.Top, d.Top),
                                             std::max(lines.Right, d.Right), std::max(lines.Bottom, d.Bottom))
                                     : d;
  }
  digitTop = lines.Bottom > lines.Top ? lines.Top : 0;
  digitBottom = lines.Bottom > lines.Top ? lines.Bottom : hh;
  std::vector<bool> digit(static_cast<std::size_t>(width), false);
  for (int x = 0; x < width; ++x)
    for (int n = 1; n < 16 && !digit[x]; ++n) digit[x] = !SameImageColours(k, TRect(x, 0, x + 1, hh), k, x, n * hh);
  // The runs of digit columns and the gaps between them.
  std::vector<std::pair<int, int>> runs;
  for (int x = 0; x < width;) {
    if (!digit[x]) {
      ++x;
      continue;
    }
    const int left = x;
    while (x < width && digit[x]) ++x;
    runs.emplace_back(left, x);
  }
  bool same = runs.size() >= 4;
  if (same) {
    std::vector<std::size_t> gaps;  // gap i lies after run i
    for (std::size_t i = 0; i + 1 < runs.size(); ++i) gaps.push_back(i);
    std::stable_sort(gaps.begin(), gaps.end(), [&](std::size_t a, std::size_t b) {
      return runs[a + 1].first - runs[a].second > runs[b + 1].first - runs[b].second;
    });
    gaps.resize(3);
    std::sort(gaps.begin(), gaps.end());
    // Groups left to right are nibbles 3 to 0.
    int left = h.Left;
    for (int j = 0; j < 4; ++j) {
      const int right = j < 3 ? (runs[gaps[j]].second + runs[gaps[j] + 1].first) / 2 : h.Right;
      groupLeft[3 - j] = left;
      groupRight[3 - j] = right;
      left = right;
    }
  }
  // Each nibble in each group once, beside changing neighbours.
  for (unsigned i = 0; i < 16 && same; ++i) {
    const uint16_t mixed =
        static_cast<uint16_t>(((i + 15) % 16) << 12 | ((i + 10) % 16) << 8 | ((i + 5) % 16) << 4 | i);
    DrawBitTableHeader(c, g, width, mixed);
    for (int nibble = 0; nibble < 4 && same; ++nibble)
      same = SameImageColours(c, TRect(groupLeft[nibble], h.Top, groupRight[nibble], h.Bottom), k, groupLeft[nibble],
                              ((mixed >> (4 * nibble)) & 0xF) * hh);
  }
  DrawBitTableHeader(c, g, width, value);
  return same ? 4 : -1;
}

}  // namespace

// The table fills its whole image, so what lies beneath is not drawn
// again with each changed row (the page, its group boxes and sheets).
BitTableImage::BitTableImage(TImage* image) : image_(image) {
  if (image_) image_->Opaque = true;
}
BitTableImage::~BitTableImage() = default;
BitTableImage::BitTableImage(BitTableImage&&) noexcept = default;
BitTableImage& BitTableImage::operator=(BitTableImage&&) noexcept = default;

void BitTableImage::Forget() { shown_.reset(); }

TRect BitTableImage::RowRect(int bit) const {
  const int h = row0_.Bottom - row0_.Top;
  return TRect(row0_.Left, row0_.Top + bit * h, row0_.Right, row0_.Bottom + bit * h);
}

void BitTableImage::Draw(uint16_t value, const BitNameRecord* names, bool enabled, bool namesEnabled) {
  if (!image_) return;
  ++Draws;
  const int width = image_->Width(), height = image_->Height();
  const unsigned lang = UiLang();
  if (!shown_ || width != width_ || height != height_) {
    TCanvas* c = image_->Canvas();
    DrawBitTable(c, width, height, value, names, enabled, namesEnabled);
    const BitTableGeometry g = BitTableLayout(c, 2, 6, 4);
    header_ = g.Header(width);
    row0_ = g.Row(0, width);
    ImageShowDrawn(image_);
    shown_ = std::make_unique<Rows>();
    for (int i = 0; i < 16; ++i) shown_->row[i] = RowLook(i, value, names, enabled, namesEnabled, lang);
    shown_->names = names;
    shown_->enabled = enabled;
    shown_->namesEnabled = namesEnabled;
    shown_->lang = lang;
    width_ = width;
    height_ = height;
    value_ = value;
    ++WholeDraws;
    RowsDrawn += 16;
    return;
  }
  // Only what looks different now; the canvas is not touched when nothing does.
  Rows& s = *shown_;
  // The rows that may look different: those of the changed bits, or all
  // when the names, their state or the language changed.
  const bool same = names == s.names && enabled == s.enabled && namesEnabled == s.namesEnabled && lang == s.lang;
  // Where the parts lie, measured on the table's font again with the rows'
  // names and language.
  TCanvas* c = nullptr;
  BitTableGeometry& g = s.geometry;
  auto canvas = [&] {
    if (!c) {
      c = image_->Canvas();
      if (!same || g.hh == 0) g = BitTableLayout(c, 2, 6, 4);
    }
  };
  const uint16_t changed = same ? static_cast<uint16_t>(value ^ value_) : uint16_t{0xFFFF};
  s.names = names;
  s.enabled = enabled;
  s.namesEnabled = namesEnabled;
  s.lang = lang;
  if (value != value_) {
    canvas();
    if (s.groups == 0) {
      s.groups =
          MeasureHeaderGroups(s.headers, s.groupLeft, s.groupRight, s.digitTop, s.digitBottom, c, g, width, value);
      ImageShowRect(image_, g.Header(width));
      ++HeadersDrawn;
    } else if (s.groups == 4) {
      const TRect h = g.Header(width);
      const int hh = h.Bottom - h.Top;
      int left = width, right = 0;
      for (int nibble = 0; nibble < 4; ++nibble) {
        if (!(((value ^ value_) >> (4 * nibble)) & 0xF)) continue;
        const int y = ((value >> (4 * nibble)) & 0xF) * hh;
        c->CopyRect(TRect(s.groupLeft[nibble], h.Top + s.digitTop, s.groupRight[nibble], h.Top + s.digitBottom),
                    s.headers->Canvas(),
                    TRect(s.groupLeft[nibble], y + s.digitTop, s.groupRight[nibble], y + s.digitBottom));
        left = std::min(left, s.groupLeft[nibble]);
        right = std::max(right, s.groupRight[nibble]);
        ++HeaderGroupsCopied;
      }
      ImageShowRect(image_, TRect(left, h.Top + s.digitTop, right, h.Top + s.digitBottom));
    } else {
      DrawBitTableHeader(c, g, width, value);
      ImageShowRect(image_, g.Header(width));
      ++HeadersDrawn;
    }
    value_ = value;
  }
  // Neighbouring rows drawn in one pass are shown as one rectangle.
  TRect run{};
  int runRow = -2;  // the last row in it
  for (int i = 0; i < 16; ++i) {
    if (!((changed >> i) & 1u)) continue;
    const BitRowLook look = RowLook(i, value, names, enabled, namesEnabled, lang);
    if (look == s.row[i]) continue;
    canvas();
    const TRect row = g.Row(i, width);
    const int h = row.Bottom - row.Top;
    if (!s.pixels) {
      s.pixels = std::make_unique<TBitmap>();
      s.pixels->SetSize(width, 32 * h);
    }
    auto slot = [&](bool set) {
      const int y = ((set ? 16 : 0) + i) * h;
      return TRect(0, y, width, y + h);
    };
    // What the row shows now is kept for when it comes back, unless its
    // slot holds that look already.
    const bool was = s.row[i].set;
    if (!s.keptValid[i][was] || !(s.kept[i][was] == s.row[i])) {
      s.pixels->Canvas()->CopyRect(slot(was), c, row);
      s.kept[i][was] = s.row[i];
      s.keptValid[i][was] = true;
      s.differKnown[i] = false;
    }
    TRect shown = row;
    if (s.keptValid[i][look.set] && s.kept[i][look.set] == look) {
      // The row shows its other slot's look: only where the two differ.
      TRect part(0, 0, width, h);
      if (look.set != was) {
        if (!s.differKnown[i]) {
          const TRect d = DifferingImageColours(s.pixels->Canvas(), slot(false), s.pixels->Canvas(), 0, slot(true).Top);
          s.differ[i] = d.Right > d.Left ? TRect(d.Left, d.Top - slot(false).Top, d.Right, d.Bottom - slot(false).Top)
                                         : TRect();
          s.differKnown[i] = true;
        }
        part = s.differ[i];
      }
      const TRect from = slot(look.set);
      shown = TRect(part.Left, row.Top + part.Top, part.Right, row.Top + part.Bottom);
      if (part.Right > part.Left)
        c->CopyRect(shown, s.pixels->Canvas(),
                    TRect(part.Left, from.Top + part.Top, part.Right, from.Top + part.Bottom));
      ++RowsCopied;
    } else {
      DrawBitRow(c, g, width, i, look);
    }
    // Neighbouring rows are shown as one rectangle, holding both.
    if (shown.Right > shown.Left) {
      if (run.Right > run.Left && runRow == i - 1) {
        run = TRect(std::min(run.Left, shown.Left), run.Top, std::max(run.Right, shown.Right), shown.Bottom);
      } else {
        ImageShowRect(image_, run);
        run = shown;
      }
      runRow = i;
    }
    s.row[i] = look;
    ++RowsDrawn;
  }
  ImageShowRect(image_, run);
}

void DrawBitTableLarge(TImage* image, uint16_t value, const BitNameRecord* names, bool enabled) {
  if (!image) return;
  DrawBitTableLarge(image->Canvas(), image->Width(), image->Height(), value, names, enabled);
  image->Invalidate();
}
