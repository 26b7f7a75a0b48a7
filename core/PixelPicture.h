// Small pictures drawn in code: a pixel grid (0xRRGGBB, row 0 at the top,
// white at the start) with a few primitives, kept as a 24-bit Windows BMP
// file. The diagram pictures of every line are drawn with it. No window
// code; any thread (each picture is its own object).
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/sys/LineSteps.h"

namespace pixelpicture {

// The pixels of a straight line from (x0,y0) to (x1,y1), both ends
// included, handed to `set(x, y)` one by one (Bresenham). Also usable at
// compile time (the glyph tables build their pictures with it).
template <class SetPixel>
constexpr void TraceLine(int x0, int y0, int x1, int y1, SetPixel set) {
  LineSteps line(x0, y0, x1, y1);
  const int n = line.Count();
  for (int i = 0;; ++i) {
    set(line.X(), line.Y());
    if (i == n) break;
    line.Next();
  }
}

// Pixels as 0xRRGGBB, row 0 at the top.
class Pixels {
 public:
  Pixels(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h, 0xFFFFFFu) {}

  void Set(int x, int y, uint32_t c) {
    if (x >= 0 && y >= 0 && x < w_ && y < h_) px_[static_cast<size_t>(y) * w_ + x] = c;
  }
  void Line(int x0, int y0, int x1, int y1, uint32_t c) {
    TraceLine(x0, y0, x1, y1, [&](int x, int y) { Set(x, y, c); });
  }
  void Thick(int x0, int y0, int x1, int y1, uint32_t c) {
    Line(x0, y0, x1, y1, c);
    Line(x0 + 1, y0, x1 + 1, y1, c);
    Line(x0, y0 + 1, x1, y1 + 1, c);
  }
  void Frame(int x0, int y0, int x1, int y1, uint32_t c) {
    Line(x0, y0, x1, y0, c);
    Line(x1, y0, x1, y1, c);
    Line(x1, y1, x0, y1, c);
    Line(x0, y1, x0, y0, c);
  }
  void Box(int x0, int y0, int x1, int y1, uint32_t c) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) Set(x, y, c);
  }
  void FramedBox(int x0, int y0, int x1, int y1, uint32_t fill, uint32_t edge = 0x000000u) {
    Box(x0, y0, x1, y1, fill);
    Frame(x0, y0, x1, y1, edge);
  }
  void Circle(int cx, int cy, int r, uint32_t c) {
    for (int a = 0; a < 360; a += 2) {
      const double t = a * 3.14159265358979 / 180.0;
      Set(cx + static_cast<int>(std::lround(r * std::cos(t))), cy + static_cast<int>(std::lround(r * std::sin(t))), c);
    }
  }
  void Disc(int cx, int cy, int r, uint32_t c) {
    for (int y = -r; y <= r; ++y)
      for (int x = -r; x <= r; ++x)
        if (x * x + y * y <= r * r) Set(cx + x, cy + y, c);
  }
  // Small 5 x 7 glyphs for the formula.
  void Glyph(int x, int y, const char* rows[7], uint32_t c) {
    for (int r = 0; r < 7; ++r)
      for (int i = 0; rows[r][i]; ++i)
        if (rows[r][i] == '#') Set(x + i, y + r, c);
  }

  std::vector<uint8_t> Bmp() const {
    const size_t stride = ((static_cast<size_t>(w_) * 3 + 3) / 4) * 4;
    std::vector<uint8_t> b(54 + stride * h_, 0);
    auto put32 = [&b](size_t at, uint32_t v) {
      for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, static_cast<uint32_t>(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w_));
    put32(22, static_cast<uint32_t>(h_));
    b[26] = 1;
    b[28] = 24;
    put32(34, static_cast<uint32_t>(stride * h_));
    put32(38, 2835);
    put32(42, 2835);
    for (int y = 0; y < h_; ++y) {
      const size_t row = 54 + stride * static_cast<size_t>(h_ - 1 - y);
      for (int x = 0; x < w_; ++x) {
        const uint32_t c = px_[static_cast<size_t>(y) * w_ + x];
        b[row + 3 * x + 0] = static_cast<uint8_t>(c);
        b[row + 3 * x + 1] = static_cast<uint8_t>(c >> 8);
        b[row + 3 * x + 2] = static_cast<uint8_t>(c >> 16);
      }
    }
    return b;
  }

 private:
  int w_, h_;
  std::vector<uint32_t> px_;
};

}  // namespace pixelpicture
