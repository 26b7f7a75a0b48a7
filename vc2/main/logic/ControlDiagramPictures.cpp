// The pictures of the control block diagrams, drawn once with a few
// primitives on white and kept as 24-bit BMP files.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "core/PixelPicture.h"
#include "vc2/main/logic/ControlDiagrams.h"

namespace {

// Colours are 0xRRGGBB, so kRed has its value in the highest of the three bytes and kBlue in the
// lowest. kYarnRed is 192 red with 48 each of green and blue.
constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000, kBlue = 0x0000FF, kRed = 0xFF0000, kGrey = 0x808080,
                   kDark = 0x404040, kSteel = 0xA0A0B0, kNavy = 0x000080, kGreen = 0x008000, kYarnRed = 0xC03030,
                   kWood = 0xC08040, kLight = 0xD0D0D0;

using Pixels = pixelpicture::Pixels;

// The two axes cross at column 3, row h - 3. Rows count downwards, so on a 28-row picture the
// baseline is row 25 and a higher value has a smaller y. Curves start at column 4 to leave the
// vertical axis visible.
void Axes(Pixels& p, int w, int h) {
  p.Line(2, h - 3, w - 3, h - 3, kBlack);
  p.Line(3, 1, 3, h - 2, kBlack);
}

// Each case paints on its own canvas and returns the finished file bytes. The order of calls
// within a case matters, because later shapes cover earlier ones. An id without a case gives an
// empty vector, which ControlDiagramPicture passes on.
std::vector<uint8_t> Draw(CdPicture id) {
  switch (id) {
    case CdPicture::Ramps: {  // trapezoid speed profile: set value blue, actual red
      Pixels p(52, 28);
      Axes(p, 52, 28);
      p.Thick(4, 24, 16, 5, kBlue);
      p.Line(16, 5, 34, 5, kBlue);
      p.Thick(34, 5, 46, 24, kBlue);
      // The red trace is the blue one moved two columns right, with its plateau on row 7 instead
      // of 5. Without that shift the two lines would lie on top of each other.
      p.Line(6, 24, 18, 7, kRed);
      p.Line(18, 7, 36, 7, kRed);
      p.Line(36, 7, 48, 24, kRed);
      return p.Bmp();
    }
    case CdPicture::Limiter: {  // band between the + and - limits
      Pixels p(52, 28);
      p.Line(2, 14, 49, 14, kGrey);
      p.Line(26, 1, 26, 26, kGrey);
      p.Thick(6, 24, 16, 24, kNavy);
      p.Thick(16, 24, 36, 4, kNavy);
      p.Thick(36, 4, 46, 4, kNavy);
      p.Line(40, 1, 40, 2, kRed);  // +
      p.Line(39, 1, 41, 1, kRed);
      p.Line(9, 26, 12, 26, kRed);  // -
      return p.Bmp();
    }
    case CdPicture::Notch: {  // magnitude with a dip
      Pixels p(52, 28);
      Axes(p, 52, 28);
      for (int x = 4; x < 49; ++x) {
        // The dip is centred on column 26 and d counts in steps of three columns. At x = 26 the
        // curve is at 5 + 18 = 23, at x = 29 it is back to 5 + 9 = 14, and at x = 4 it is on row
        // 5. The second pixel reaches row 24 at most, one above the baseline.
        const double d = (x - 26) / 3.0;
        const int y = 5 + static_cast<int>(18.0 / (1.0 + d * d));
        p.Set(x, y, kBlue);
        p.Set(x, y + 1, kBlue);
      }
      return p.Bmp();
    }
    case CdPicture::FirstOrder: {  // step response of a first-order lag
      Pixels p(52, 36);
      Axes(p, 52, 36);
      p.Line(4, 6, 48, 6, kBlue);
      for (int x = 4; x < 49; ++x) {
        // The time constant is 8 columns. At x = 4 the curve starts on row 32, at x = 12 it has
        // covered 63 % of 26 rows and is on row 16, and at x = 48 it is on row 7, just below the
        // blue target line on row 6.
        const int y = 32 - static_cast<int>(26.0 * (1.0 - std::exp(-(x - 4) / 8.0)));
        p.Set(x, y, kRed);
        p.Set(x, y + 1, kRed);
      }
      return p.Bmp();
    }
    case CdPicture::Power: {  // IGBT with terminals C, G, E
      Pixels p(60, 46);
      p.Thick(24, 8, 24, 38, kBlack);        // gate plate
      p.Thick(20, 14, 20, 32, kBlack);       // gate
      p.Line(6, 23, 20, 23, kBlack);         // gate lead
      p.Line(26, 16, 40, 6, kBlack);         // collector
      p.Line(26, 30, 40, 40, kBlack);        // emitter
      p.Line(40, 6, 40, 1, kBlack);
      p.Line(40, 40, 40, 45, kBlack);
      p.Line(36, 38, 40, 40, kBlack);        // arrow on the emitter
      p.Line(37, 35, 40, 40, kBlack);
      const char* c[7] = {".###", "#...", "#...", "#...", "#...", "#...", ".###"};
      const char* g[7] = {".###", "#...", "#...", "#.##", "#..#", "#..#", ".###"};
      const char* e[7] = {"####", "#...", "#...", "###.", "#...", "#...", "####"};
      p.Glyph(44, 2, c, kNavy);
      p.Glyph(2, 12, g, kNavy);
      p.Glyph(44, 36, e, kNavy);
      return p.Bmp();
    }
    case CdPicture::Motor: {  // side view: housing, fins, shaft, feet
      Pixels p(64, 44);
      p.FramedBox(10, 8, 48, 34, kSteel);
      for (int x = 14; x < 46; x += 4) p.Line(x, 9, x, 33, kDark);
      p.FramedBox(48, 12, 53, 30, kLight);
      p.FramedBox(53, 19, 62, 23, kGrey);
      p.FramedBox(4, 12, 10, 30, kLight);
      p.Box(12, 35, 20, 38, kDark);
      p.Box(38, 35, 46, 38, kDark);
      p.FramedBox(22, 2, 34, 8, kLight);
      return p.Bmp();
    }
    case CdPicture::SpeedCalc: {  // the formula ω = dθ/dt
      Pixels p(46, 14);
      const char* omega[7] = {".....", ".....", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#."};
      const char* eq[7] = {".....", ".....", "#####", ".....", "#####", ".....", "....."};
      const char* d[7] = {"....#", "....#", ".####", "#...#", "#...#", "#...#", ".####"};
      const char* theta[7] = {".###.", "#...#", "#...#", "#####", "#...#", "#...#", ".###."};
      const char* slash[7] = {"....#", "...#.", "...#.", "..#..", ".#...", ".#...", "#...."};
      const char* t[7] = {"..#..", "..#..", "#####", "..#..", "..#..", "..#.#", "...#."};
      int x = 1;
      // Seven glyphs, with d used twice, advance 6 pixels each: five columns and one blank. They
      // start at x = 1 and the last one at 37, so the formula ends on column 41 of 46.
      for (const char** g : {omega, eq, d, theta, slash, d, t}) {
        p.Glyph(x, 3, g, kNavy);
        x += 6;
      }
      return p.Bmp();
    }
    case CdPicture::Positioner: {  // operator panel: display and push buttons
      Pixels p(90, 60);
      p.FramedBox(4, 2, 85, 57, kLight);
      p.FramedBox(10, 7, 79, 22, kGreen);
      const char* eight[7] = {"####", "#..#", "#..#", "####", "#..#", "#..#", "####"};
      // Digits start at columns 20, 29 and so on up to 65, and with four columns each they end on
      // 68, inside the display that spans 10 to 79.
      for (int i = 0; i < 6; ++i) p.Glyph(20 + 9 * i, 11, eight, 0xC0FFC0);
      for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) p.FramedBox(12 + 17 * c, 28 + 14 * r, 24 + 17 * c, 37 + 14 * r, kSteel);
      return p.Bmp();
    }
    case CdPicture::Gearbox: {  // coupling on a shaft
      Pixels p(90, 56);
      p.FramedBox(2, 24, 87, 31, kGrey);
      p.FramedBox(28, 10, 42, 45, kSteel);
      p.FramedBox(46, 10, 60, 45, kSteel);
      for (int y = 14; y < 44; y += 6) p.Line(42, y, 46, y, kBlack);
      return p.Bmp();
    }
    case CdPicture::Cam: {  // cam on a shaft with its follower
      Pixels p(90, 70);
      for (int a = 0; a < 360; ++a) {
        const double t = a * 3.14159265358979 / 180.0;
        // Angle 0 points up. The lobe adds up to 10 to the base radius of 16, so the tip is at row
        // 44 - 26 = 18, where the follower's roller meets it. The cosine is clamped at 0 before
        // squaring; without the clamp the lower half would get a second lobe. One-degree steps are
        // under a pixel at this radius, so the outline has no gaps.
        const double r = 16 + 10 * std::pow(std::max(0.0, std::cos(t)), 2.0);
        p.Set(45 + static_cast<int>(r * std::sin(t)), 44 - static_cast<int>(r * std::cos(t)), kNavy);
      }
      p.Disc(45, 44, 4, kGrey);
      p.FramedBox(41, 2, 49, 14, kSteel);
      p.Circle(45, 16, 3, kBlack);
      return p.Bmp();
    }
    case CdPicture::ServoPress: {  // screw press: frame, spindle, ram and table
      Pixels p(90, 72);
      p.FramedBox(8, 2, 82, 10, kSteel);
      p.FramedBox(8, 10, 16, 68, kSteel);
      p.FramedBox(74, 10, 82, 68, kSteel);
      p.FramedBox(16, 60, 74, 68, kDark);
      // The slanted thread lines run down to row 34. The ram is painted afterwards and covers that
      // end, so it must stay after this loop.
      for (int y = 11; y < 34; y += 3) p.Line(41, y, 49, y + 2, kBlack);
      p.Line(41, 10, 41, 34, kBlack);
      p.Line(49, 10, 49, 34, kBlack);
      p.FramedBox(30, 34, 60, 42, kLight);
      p.FramedBox(36, 50, 54, 59, kWood);
      return p.Bmp();
    }
    case CdPicture::ServoCylinder: {  // hydraulic jack: barrel, piston, rod
      Pixels p(90, 70);
      p.FramedBox(6, 22, 58, 48, kSteel);
      p.FramedBox(40, 24, 46, 46, kDark);
      p.FramedBox(46, 32, 86, 38, kLight);
      p.FramedBox(14, 48, 20, 58, kGrey);
      p.FramedBox(44, 48, 50, 58, kGrey);
      return p.Bmp();
    }
    case CdPicture::PressureGauge: {  // dial with a needle
      Pixels p(30, 30);
      p.Circle(15, 15, 12, kBlack);
      p.Circle(15, 15, 11, kBlack);
      // Seven ticks, from -120 to 120 degrees with 0 at the top, leave the lower third of the dial
      // open. The hub is painted after the needle to cover its foot.
      for (int a = -120; a <= 120; a += 40) {
        const double t = a * 3.14159265358979 / 180.0;
        p.Set(15 + static_cast<int>(9 * std::sin(t)), 15 - static_cast<int>(9 * std::cos(t)), kNavy);
      }
      p.Thick(15, 15, 22, 9, kRed);
      p.Disc(15, 15, 2, kBlack);
      return p.Bmp();
    }
    case CdPicture::Winder: {  // two reels with a dancer between them
      Pixels p(90, 80);
      p.Circle(18, 56, 14, kBlack);
      p.Disc(18, 56, 9, kWood);
      p.Circle(72, 56, 14, kBlack);
      // The yarn disc comes before the core; the other way round the core would vanish under it.
      // The yarn lines leave both reels at row 42, the top of the circles (56 - 14).
      p.Disc(72, 56, 12, kYarnRed);
      p.Disc(72, 56, 4, kWood);
      p.Circle(45, 18, 6, kBlack);
      p.Line(45, 24, 45, 40, kDark);
      p.Line(18, 42, 41, 20, kYarnRed);
      p.Line(49, 20, 72, 42, kYarnRed);
      p.Line(40, 40, 50, 40, kDark);
      return p.Bmp();
    }
    case CdPicture::Yarn: {  // bobbin with yarn and its guide
      Pixels p(90, 80);
      p.FramedBox(20, 30, 26, 72, kWood);
      p.FramedBox(64, 30, 70, 72, kWood);
      p.FramedBox(26, 36, 64, 66, kYarnRed);
      for (int x = 28; x < 64; x += 4) p.Line(x, 37, x + 2, 65, 0xE06060);
      p.Line(26, 51, 64, 51, kGrey);
      p.FramedBox(40, 6, 50, 12, kSteel);
      p.Line(45, 12, 45, 36, kYarnRed);
      p.Line(4, 9, 86, 9, kDark);
      return p.Bmp();
    }
    default: return {};
  }
}

}  // namespace

// A picture is drawn on its first request and then kept, so the returned reference stays valid and
// unchanged for later callers. Ids from Count upwards share one empty vector. An id that Draw has
// no picture for also yields an empty vector, and is tried again at each call. Filling a slot
// takes no lock.
const std::vector<uint8_t>& ControlDiagramPicture(CdPicture id) {
  static std::array<std::vector<uint8_t>, static_cast<size_t>(CdPicture::Count)> cache;
  const size_t i = static_cast<size_t>(id);
  static const std::vector<uint8_t> none;
  if (i >= cache.size()) return none;
  if (cache[i].empty()) cache[i] = Draw(id);
  return cache[i];
}
