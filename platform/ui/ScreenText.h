// Texts as the screen shows them: the labels and title of a file dialog,
// and (for tests) a record of every text the canvases draw.
#pragma once
#include <memory>
#include <vector>

#include "platform/sys/NonCopyable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Graphics.h"

class TMenuItem;
class TPageControl;

// The labels a file dialog lists for a filter ("Text|*.txt|All|*.*" gives
// "Text (*.txt)", "All (*.*)"); a description that already shows its
// patterns, or none, is not followed by them a second time.
std::vector<UnicodeString> FileDialogFilterLabels(const UnicodeString& filter);
// The title a file dialog shows: its Title, or else the caption of the
// window that owns it (never the program's file name alone).
UnicodeString FileDialogTitle(const TOpenDialog& dialog);

namespace UiTest {

// Texts drawn on the screen's canvases (images, painted controls) while it
// lives, with their font colour, the canvas, where each starts, how wide
// the canvas's font makes it and that font: what owner-drawn status bars,
// grids and drawings show, and whether it fits the cell it was drawn in.
struct DrawnText {
  UnicodeString Text;
  TColor Colour;
  const TCanvas* Canvas = nullptr;
  int X = 0;
  int Y = 0;
  int Width = 0;
  std::shared_ptr<const TFont> Font;
};
class DrawnTextRecorder : NonCopyable {
 public:
  DrawnTextRecorder();
  ~DrawnTextRecorder();
  std::vector<DrawnText> Texts;
  bool Contains(const UnicodeString& text) const;

 private:
  DrawnTextRecorder* previous_;
};
// The tip the item's menu shows while the pointer rests on the item (the
// menu opened as a user opens it); empty when none shows.
UnicodeString MenuHoverHint(TMenuItem* item);
// Whether the tabs of p show their captions whole: the tab bar as laid out
// has the room its tabs ask for (none squeezed, cut or scrolled away).
bool TabsShownWhole(TPageControl* p);
// The captions of the tabs p's tab bar shows, left to right; none when the
// bar is not shown.
std::vector<UnicodeString> ShownTabs(TPageControl* p);

// The pixels of the text's cell (its width by its font's height) in
// `picture` that differ from the text drawn alone at its place, in its font
// and colour, over `back`: 0 when the picture still shows the text whole,
// neither clipped when drawn nor drawn over since.
int PixelsOffDrawnText(const DrawnText& text, TCanvas& picture, TColor back);

// Called by the canvases for every text they draw.
void NoteDrawnText(const TCanvas& canvas, int x, int y, int width, const UnicodeString& text, TColor colour);

}  // namespace UiTest
