// Counts, while it lives, what the window system does on the user-interface
// thread: paint events (a widget drawn again) and layout requests, in all
// and for one control with the controls inside it, and the controls'
// captions laid out anew by their paints. Each is the window system's own
// event or the paint's own work, nothing the program sets: tests and
// benchmarks see with it whether an idle window draws again. No Qt headers.
#pragma once
#include <string>
#include <vector>

#include "platform/sys/NonCopyable.h"
#include "platform/ui/Graphics.h"

class TControl;

namespace UiTest {

class PaintCounter : NonCopyable {
 public:
  PaintCounter();
  ~PaintCounter();
  int Paints() const;
  int Layouts() const;
  // Calls posted to the loop (each writes to its wake-up once more).
  int PostedCalls() const;
  // Texts of controls' captions laid out (shaped) anew: a caption painted
  // again unchanged, in the same font and size, lays out none.
  int TextLayouts() const;
  // Captions of plain characters whose glyphs the toolkit blended one by
  // one, and those put together from their glyphs' kept pixels instead.
  int GlyphsBlended() const;
  int TextsFromGlyphPixels() const;
  // Paints of c's window and of every window inside it.
  int PaintsOf(const TControl* c) const;
  // Paintings of c's window that drew c or a control inside it: each
  // update of the window counts once, however many of its controls it drew
  // (each painting is one copy of the window's changed part to the screen).
  int PaintingsOf(const TControl* c) const;
  // The part of c's own window its paints drew (the bounding rectangle of
  // their areas, in its coordinates); empty when it drew none.
  TRect PaintedAreaOf(const TControl* c) const;
  // What was painted of c's own window (not of the windows inside it), as
  // rectangles in c's coordinates: the union of its paint events' regions.
  std::vector<TRect> PaintedRectsOf(const TControl* c) const;
  // The windows painted, one line each (class, place in the top window,
  // size, paints, what of it was painted): for a test's failure message.
  std::string Describe() const;
  void Clear();

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace UiTest
