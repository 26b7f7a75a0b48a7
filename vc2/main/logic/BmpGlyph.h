// Small BMP files built at compile time: the glyphs of the input-function
// tables are drawn here with a few primitives on a white background (white
// is the transparent colour where they are shown) and stored as complete
// BMP files (4-bit with the 16-colour palette, or 24-bit).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/PixelPicture.h"

namespace bmpglyph {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kNavy = 0x000080;
constexpr uint32_t kMaroon = 0x800000;
constexpr uint32_t kGreen = 0x008000;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;
constexpr uint32_t kGrey = 0x808080;

constexpr int kMaxW = 48;
constexpr int kMaxH = 24;

// Pixels as 0xRRGGBB, row 0 at the top.
struct Canvas {
  int W = 0;
  int H = 0;
  uint32_t Px[kMaxW * kMaxH] = {};

  constexpr Canvas(int w, int h) : W(w), H(h) {
    for (auto& p : Px) p = kWhite;
  }
  constexpr void Set(int x, int y, uint32_t c) {
    if (x >= 0 && y >= 0 && x < W && y < H) Px[y * kMaxW + x] = c;
  }
  constexpr uint32_t Get(int x, int y) const { return Px[y * kMaxW + x]; }

  constexpr void Line(int x0, int y0, int x1, int y1, uint32_t c) {
    pixelpicture::TraceLine(x0, y0, x1, y1, [this, c](int x, int y) { Set(x, y, c); });
  }
  constexpr void Frame(int x0, int y0, int x1, int y1, uint32_t c) {
    Line(x0, y0, x1, y0, c);
    Line(x1, y0, x1, y1, c);
    Line(x1, y1, x0, y1, c);
    Line(x0, y1, x0, y0, c);
  }
  constexpr void Box(int x0, int y0, int x1, int y1, uint32_t c) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) Set(x, y, c);
  }
  // Circle outline; with gapTop, the topmost `gapTop` columns either side
  // of the centre are left open (the power symbol).
  constexpr void Circle(int cx, int cy, int r, uint32_t c, int gapTop = -1) {
    int x = r;
    int y = 0;
    int err = 1 - r;
    while (x >= y) {
      const int pts[8][2] = {{x, y}, {y, x}, {-y, x}, {-x, y}, {-x, -y}, {-y, -x}, {y, -x}, {x, -y}};
      for (const auto& p : pts) {
        const bool top = p[1] < 0 && (p[0] < 0 ? -p[0] : p[0]) <= gapTop;
        if (!top) Set(cx + p[0], cy + p[1], c);
      }
      ++y;
      if (err < 0) {
        err += 2 * y + 1;
      } else {
        --x;
        err += 2 * (y - x) + 1;
      }
    }
  }
  // Filled triangle pointing right (dir 1) or left (dir -1), tip at (tx, cy).
  constexpr void Arrow(int tx, int cy, int len, int dir, uint32_t c) {
    for (int i = 0; i < len; ++i) Line(tx - dir * i, cy - i, tx - dir * i, cy + i, c);
  }
};

// The standard 16-colour palette, as 0xRRGGBB.
constexpr uint32_t kPalette16[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

constexpr uint8_t NearestPaletteIndex(uint32_t c) {
  int best = 0;
  long bestD = -1;
  for (int i = 0; i < 16; ++i) {
    long d = 0;
    for (int s = 0; s < 24; s += 8) {
      const long a = static_cast<long>((c >> s) & 0xFF) - static_cast<long>((kPalette16[i] >> s) & 0xFF);
      d += a * a;
    }
    if (bestD < 0 || d < bestD) {
      bestD = d;
      best = i;
    }
  }
  return static_cast<uint8_t>(best);
}

constexpr std::size_t RowStride(int w, int bpp) { return ((static_cast<std::size_t>(w) * bpp + 31) / 32) * 4; }
constexpr std::size_t BmpSize(int w, int h, int bpp) {
  return 54 + (bpp == 4 ? 64 : 0) + RowStride(w, bpp) * static_cast<std::size_t>(h);
}

template <int W, int H, int Bpp, class Draw>
constexpr std::array<uint8_t, BmpSize(W, H, Bpp)> MakeBmp(Draw draw) {
  static_assert(W <= kMaxW && H <= kMaxH && (Bpp == 4 || Bpp == 24));
  Canvas cv(W, H);
  draw(cv);
  std::array<uint8_t, BmpSize(W, H, Bpp)> b{};
  auto put32 = [&b](std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  const std::size_t dataAt = 54 + (Bpp == 4 ? 64 : 0);
  b[0] = 'B';
  b[1] = 'M';
  put32(2, static_cast<uint32_t>(b.size()));
  put32(10, static_cast<uint32_t>(dataAt));
  put32(14, 40);
  put32(18, W);
  put32(22, H);
  b[26] = 1;
  b[28] = static_cast<uint8_t>(Bpp);
  put32(34, static_cast<uint32_t>(RowStride(W, Bpp) * H));
  put32(38, 2835);
  put32(42, 2835);
  if (Bpp == 4) {
    put32(46, 16);
    for (int i = 0; i < 16; ++i) {
      b[54 + 4 * i + 0] = static_cast<uint8_t>(kPalette16[i]);
      b[54 + 4 * i + 1] = static_cast<uint8_t>(kPalette16[i] >> 8);
      b[54 + 4 * i + 2] = static_cast<uint8_t>(kPalette16[i] >> 16);
    }
  }
  // Rows bottom-up.
  for (int y = 0; y < H; ++y) {
    const std::size_t row = dataAt + RowStride(W, Bpp) * static_cast<std::size_t>(H - 1 - y);
    for (int x = 0; x < W; ++x) {
      const uint32_t c = cv.Get(x, y);
      if (Bpp == 24) {
        b[row + 3 * x + 0] = static_cast<uint8_t>(c);
        b[row + 3 * x + 1] = static_cast<uint8_t>(c >> 8);
        b[row + 3 * x + 2] = static_cast<uint8_t>(c >> 16);
      } else {
        const uint8_t idx = NearestPaletteIndex(c);
        b[row + x / 2] |= static_cast<uint8_t>(x % 2 == 0 ? idx << 4 : idx);
      }
    }
  }
  return b;
}

}  // namespace bmpglyph
