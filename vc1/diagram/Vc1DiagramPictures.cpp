// The pictures of the VC1 control diagrams, drawn once in code on white
// (the lower-left pixel, white, is the transparent colour where they are
// shown) and kept as 24-bit BMP files.
#include <array>

#include "core/PixelPicture.h"
#include "vc1/diagram/Vc1ControlDiagrams.h"

namespace {

using pixelpicture::Pixels;

// Builds small pictures pixel by pixel and hands them out as BMP byte vectors. The first request
// runs Draw for each picture number and keeps the results in a static array; later requests only
// index it. Curve pictures start from a shared pair of axes, while the others are composed of
// boxes, discs and lines, where later shapes cover earlier ones. Coordinates are pixels with y
// growing downwards, and colours are written as 0xRRGGBB.
constexpr uint32_t kBlack = 0x000000, kBlue = 0x0000FF, kRed = 0xFF0000, kGrey = 0x808080, kDark = 0x404040,
                   kSteel = 0xA0A0B0, kNavy = 0x000080, kGreen = 0x008000, kLight = 0xD0D0D0, kCopper = 0xC07030;

// For 50 x 30 the axes cross at (4, 26), four rows above the bottom edge. Both stay clear of the
// lower-left pixel (0, 29), which has to remain white.
void Axes(Pixels& p, int w, int h) {
  p.Line(2, h - 4, w - 3, h - 4, kBlack);
  p.Line(4, 1, 4, h - 3, kBlack);
}

// A saturation curve: rises, then flat at the limit (dashed).
void LimitCurve(Pixels& p, int w, int h) {
  Axes(p, w, h);
  // Two-pixel dashes every four pixels, at x = 6, 10 up to 42 for a width of 50. They sit on row
  // 6, one above the flat part of the curve on row 7.
  for (int x = 6; x < w - 4; x += 4) p.Line(x, 6, x + 1, 6, kRed);
  p.Thick(5, h - 5, w / 2 - 4, 7, kBlue);
  p.Thick(w / 2 - 4, 7, w - 6, 7, kBlue);
}

// Each case paints its own canvas, so sizes differ from picture to picture. Count, or a number
// without a case, gives an empty vector.
std::vector<uint8_t> Draw(Vc1Picture id) {
  switch (id) {
    case Vc1Picture::Ramps: {  // trapezoid speed profile
      Pixels p(50, 30);
      Axes(p, 50, 30);
      p.Thick(5, 25, 16, 6, kBlue);
      p.Line(16, 6, 32, 6, kBlue);
      p.Line(16, 7, 32, 7, kBlue);
      p.Thick(32, 6, 44, 25, kBlue);
      return p.Bmp();
    }
    case Vc1Picture::Limit: {
      Pixels p(50, 30);
      LimitCurve(p, 50, 30);
      return p.Bmp();
    }
    case Vc1Picture::Notch: {  // gain with a narrow dip
      Pixels p(50, 30);
      Axes(p, 50, 30);
      p.Thick(5, 8, 20, 8, kBlue);
      p.Thick(20, 8, 25, 24, kBlue);
      p.Thick(25, 24, 30, 8, kBlue);
      p.Thick(30, 8, 46, 8, kBlue);
      return p.Bmp();
    }
    case Vc1Picture::IqFilter: {  // low pass: flat, then falling
      Pixels p(50, 30);
      Axes(p, 50, 30);
      p.Thick(5, 8, 24, 8, kBlue);
      p.Thick(24, 8, 44, 24, kBlue);
      for (int y = 6; y < 26; y += 3) p.Set(24, y, kRed);
      return p.Bmp();
    }
    case Vc1Picture::Power: {  // bridge of six switches between two rails
      Pixels p(70, 50);
      p.Line(4, 4, 65, 4, kRed);
      p.Line(4, 45, 65, 45, kBlue);
      for (int leg = 0; leg < 3; ++leg) {
        // Legs at x = 14, 35 and 56. The two switches leave rows 19 to 30 free for the green
        // midpoint at row 25.
        const int x = 14 + leg * 21;
        p.Line(x, 4, x, 45, kBlack);
        p.FramedBox(x - 4, 10, x + 4, 18, kLight, kDark);
        p.FramedBox(x - 4, 31, x + 4, 39, kLight, kDark);
        p.Disc(x, 25, 2, kGreen);
      }
      return p.Bmp();
    }
    case Vc1Picture::Motor: {  // motor body with shaft and feet
      Pixels p(70, 50);
      p.FramedBox(10, 10, 50, 38, kSteel, kDark);
      for (int x = 14; x < 50; x += 5) p.Line(x, 11, x, 37, kGrey);
      p.FramedBox(50, 20, 64, 27, kLight, kDark);
      p.FramedBox(6, 14, 10, 34, kGrey, kDark);
      p.FramedBox(14, 38, 22, 44, kDark, kBlack);
      p.FramedBox(38, 38, 46, 44, kDark, kBlack);
      return p.Bmp();
    }
    case Vc1Picture::Sensor: {  // encoder disc with its slots
      Pixels p(47, 25);
      p.Disc(23, 12, 10, kLight);
      p.Circle(23, 12, 10, kDark);
      for (int a = 0; a < 8; ++a) {
        // Offsets by index, clockwise from the top in steps of 45 degrees; 6 and 6 is the
        // whole-pixel diagonal for a radius of about 8. Both arrays must keep the same order.
        static constexpr std::array<int, 8> dx{0, 6, 8, 6, 0, -6, -8, -6}, dy{-8, -6, 0, 6, 8, 6, 0, -6};
        p.Disc(23 + dx[a], 12 + dy[a], 1, kNavy);
      }
      p.Disc(23, 12, 2, kDark);
      p.Line(33, 12, 44, 12, kCopper);
      return p.Bmp();
    }
    case Vc1Picture::Positioner: {  // a carriage on a screw between two stops
      Pixels p(100, 64);
      p.FramedBox(4, 40, 95, 46, kLight, kDark);
      // The last thread line starts at x = 94 and ends at 96, past the screw's edge at 95. The
      // right stop covers it, so the stops have to be drawn after this loop.
      for (int x = 6; x < 95; x += 4) p.Line(x, 41, x + 2, 45, kGrey);
      p.FramedBox(36, 22, 62, 39, kSteel, kDark);
      p.FramedBox(2, 30, 6, 54, kRed, kBlack);
      p.FramedBox(93, 30, 97, 54, kRed, kBlack);
      p.Thick(20, 12, 78, 12, kBlue);
      p.Thick(72, 8, 78, 12, kBlue);
      p.Thick(72, 16, 78, 12, kBlue);
      return p.Bmp();
    }
    case Vc1Picture::Gearbox: {  // two meshing wheels
      Pixels p(100, 64);
      p.Disc(34, 32, 20, kSteel);
      p.Circle(34, 32, 20, kDark);
      p.Disc(34, 32, 4, kDark);
      p.Disc(70, 32, 13, kLight);
      p.Circle(70, 32, 13, kDark);
      p.Disc(70, 32, 3, kDark);
      for (int a = 0; a < 12; ++a) {
        static constexpr std::array<int, 12> dx{0, 11, 19, 22, 19, 11, 0, -11, -19, -22, -19, -11},
            dy{-22, -19, -11, 0, 11, 19, 22, 19, 11, 0, -11, -19};
        // Teeth reach 24 pixels from the centre at x = 34, so the one at index 3 ends at 58 and
        // overlaps the small wheel, whose edge is at 57. That makes the wheels look meshed.
        p.Disc(34 + dx[a], 32 + dy[a], 2, kDark);
      }
      return p.Bmp();
    }
    case Vc1Picture::Count: break;
  }
  return {};
}

}  // namespace

// The returned reference stays valid until the program's statics are destroyed, so callers may
// hold pointers to the bytes. A value from Count upwards gets the shared empty vector.
const std::vector<uint8_t>& Vc1DiagramPicture(Vc1Picture p) {
  static const std::array<std::vector<uint8_t>, static_cast<size_t>(Vc1Picture::Count)> pictures = [] {
    std::array<std::vector<uint8_t>, static_cast<size_t>(Vc1Picture::Count)> a;
    // Relies on the picture numbers running from 0 without gaps, with Count last.
    for (size_t i = 0; i < a.size(); ++i) a[i] = Draw(static_cast<Vc1Picture>(i));
    return a;
  }();
  static const std::vector<uint8_t> none;
  const auto i = static_cast<size_t>(p);
  return i < pictures.size() ? pictures[i] : none;
}
