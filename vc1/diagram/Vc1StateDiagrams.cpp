// Boxes, layouts and colouring of the VC1 state diagrams.
#include "vc1/diagram/Vc1StateDiagrams.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/Messaggi.h"
#include "platform/ui/ImageDrawn.h"
#include "platform/ui/Vcl.h"

#include "core/texts/DriveControlTexts.h"

namespace {

// Draws two state diagrams from static box records and lights the box of the current state. Colour
// first sets the colours, then DrawCentred runs the layout twice: once without a canvas to place
// the boxes, once to paint them centred. Callers that pass a keep go through DrawKept, which saves
// the pixels of each box lit and unlit and later copies back only the boxes that change. Positions
// and colours live in the shared records, so they describe whichever drawing ran last.
const LangText4 kStart = {{L"Start", L"Start", L"Start", L"启动"}};
const LangText4 kNotReadyTo = {{L"Not Ready to", L"Not Ready to", L"Not Ready to", L"未准备好"}};
const LangText4 kSwitchOnLine2 = {{L"Switch On", L"Switch On", L"Switch On", L"接通"}};
const LangText4 kSwitchOnLine1 = {{L"Switch On", L"Switch On", L"Switch On", L"接通"}};
const LangText4 kDisabled = {{L"Disabled", L"Disabled", L"Disabled", L"禁止"}};
const LangText4 kReadyTo = {{L"Ready to", L"Ready to", L"Ready to", L"准备"}};
const LangText4 kSwitchingOn = {{L"Switching On", L"Switching On", L"Switching On", L"接通"}};
const LangText4 kSwitchedOn = {{L"Switch On", L"Switch On", L"Switch On", L"已接通"}};
const LangText4 kOperation = {{L"Operation", L"Operation", L"Operation", L"运行"}};
const LangText4 kEnabled = {{L"Enabled", L"Enabled", L"Enabled", L"已使能"}};
const LangText4 kQuickStop = {{L"Quick Stop", L"Quick Stop", L"Quick Stop", L"快速停止"}};
const LangText4 kActive = {{L"Active", L"Active", L"Active", L"激活"}};
const LangText4 kFault = {{L"Fault", L"Fault", L"Fault", L"故障"}};
const LangText4 kReactionActive = {{L"Reaction Active", L"Reaction Active", L"Reaction Active", L"反应激活"}};
const LangText4 kRamp = {{L"Rampa", L"Ramp", L"Rampe", L"斜坡"}};
const LangText4 kStop = {{L"Stop", L"Stop", L"Stop", L"停止"}};
const LangText4 kHalt = drivetext::kHalt;
const LangText4 kFaultReaction = {{L"Fault reaction", L"Fault reaction", L"Réaction défaut", L"故障反应"}};

// Starts a box grey, at (0, 0) and 40 pixels high. The layout overwrites the position and Colour
// the three visible colours; the lit inner colour stays as given here.
constexpr Vc1StateBox Box(uint16_t shape, const LangText4* l1, const LangText4* l2, uint32_t state, TColor lit,
                          int16_t w) {
  return Vc1StateBox{shape, l1, l2, state, kVc1Grey, kVc1White, lit, kVc1Grey, 0, 0, w, 40};
}

Vc1StateBox C0 = Box(Vc1StateRounded, &kStart, nullptr, 0, clInfoBk, 90);
Vc1StateBox C1 = Box(Vc1StateBevelled, &kNotReadyTo, &kSwitchOnLine2, 1, clInfoBk, 90);
Vc1StateBox C2 = Box(Vc1StateBevelled, &kSwitchOnLine1, &kDisabled, 2, clInfoBk, 90);
Vc1StateBox C3 = Box(Vc1StateBevelled, &kReadyTo, &kSwitchingOn, 3, clInfoBk, 90);
Vc1StateBox C4 = Box(Vc1StateBevelled, &kSwitchedOn, nullptr, 4, kVc1LitYellow, 90);
Vc1StateBox C5 = Box(Vc1StateBevelled, &kOperation, &kEnabled, 5, kVc1LitYellow, 90);
Vc1StateBox C6 = Box(Vc1StateRounded, &kQuickStop, &kActive, 6, kVc1LitYellow, 90);
Vc1StateBox C7 = Box(Vc1StateRounded, &kFault, &kReactionActive, 7, kVc1LitYellow, 100);
Vc1StateBox C8 = Box(Vc1StateBevelled, &kFault, nullptr, 8, kVc1LitYellow, 60);

// The fourth number is the state that Colour compares, not the box's place in Vc1MdbBoxes: MS has
// state 4 but stands at index 3, and M3 has state 3 but stands at index 4.
Vc1StateBox M0 = Box(Vc1StateRounded, &kStart, nullptr, 0, clInfoBk, 90);
Vc1StateBox M1 = Box(Vc1StateBevelled, &kSwitchOnLine1, &kDisabled, 1, clInfoBk, 90);
Vc1StateBox M2 = Box(Vc1StateBevelled, &kSwitchedOn, nullptr, 2, kVc1LitYellow, 90);
Vc1StateBox M3 = Box(Vc1StateBevelled, &kOperation, &kEnabled, 3, kVc1LitYellow, 90);
Vc1StateBox MS = Box(Vc1StateRounded, &kRamp, &kStop, 4, kVc1LitYellow, 50);
Vc1StateBox MH = Box(Vc1StateRounded, &kRamp, &kHalt, 5, kVc1LitYellow, 50);
Vc1StateBox M6 = Box(Vc1StateRounded, &kFaultReaction, nullptr, 6, kVc1LitYellow, 100);
Vc1StateBox M7 = Box(Vc1StateBevelled, &kFault, nullptr, 7, kVc1LitYellow, 60);

// Inactive greys every box whatever the state. A state that no box carries lights nothing. With
// state 7 and faults 7 and 8, C7 gets a red frame, its lit inner colour and red text, while C8
// stays amber with navy text.
void Colour(Vc1StateBox* const* boxes, uint16_t count, uint32_t state, bool active, uint32_t fault1, uint32_t fault2) {
  for (uint16_t i = 0; i < count; ++i) {
    Vc1StateBox& b = *boxes[i];
    if (!active) {
      b.FillColour = kVc1Grey;
      b.InnerColour = kVc1White;
      b.TextColour = kVc1Grey;
    } else if (b.State == state) {
      b.FillColour = kVc1Red;
      b.InnerColour = b.ActiveInnerColour;
      b.TextColour = b.State == fault1 || b.State == fault2 ? kVc1Red : kVc1Blue;
    } else {
      b.FillColour = kVc1Amber;
      b.InnerColour = kVc1White;
      b.TextColour = b.Shape == Vc1StateBevelled ? kVc1Navy : kVc1Black;
    }
  }
}

// One run over a layout. Box positions are stored relative to the diagram, and X0 and Y0 are added
// only when something is drawn. With Draw false the canvas may be null, because only Place has an
// effect.
struct StatePass {
  TCanvas* C;
  int X0, Y0;
  bool Draw;
  TColor Fill;

  // Stores the position even when nothing is drawn; the measuring run depends on this.
  void Place(Vc1StateBox& b, int x, int y) {
    b.X = static_cast<int16_t>(x);
    b.Y = static_cast<int16_t>(y);
    if (Draw) Vc1DrawStateBox(C, &b, Vc1StateBoxRect(b, X0, Y0));
  }
  void Below(Vc1StateBox& b, const Vc1StateBox& above, int gap) { Place(b, 0, above.Y + above.Height + gap); }
  void Arrow(const Vc1StateBox& s, const Vc1StateBox& d, int side, int f) {
    if (Draw) Vc1ConnectStatesArrow(C, &s, &d, side, f, 5, Fill, psSolid, X0, Y0);
  }
  void Elbow(const Vc1StateBox& s, const Vc1StateBox& d, int side, int f, int f2) {
    if (Draw) Vc1ConnectStatesElbow(C, &s, &d, side, f, f2, 5, Fill, psSolid, X0, Y0);
  }
  void U(const Vc1StateBox& s, const Vc1StateBox& d, int side, int f, int f2, int distance) {
    if (Draw) Vc1ConnectStatesU(C, &s, &d, side, f, f2, distance, 5, Fill, psSolid, X0, Y0);
  }
};

template <class Layout>
void DrawCentred(TCanvas* c, int width, int height, Vc1StateBox* const* boxes, uint16_t count, bool active,
                 Layout layout) {
  // Besides giving the bounds their input, this run lets the drawing run use a box before placing
  // it again: the arrow from C7 to C8 is drawn ahead of the Place of C8.
  layout(nullptr, boxes, count, 0, 0, false, active);
  // The CiA 402 boxes span 220 x 315, so a 400 x 355 image gives x0 = 90 and y0 = 20. Connectors
  // are not counted.
  const TRect b = Vc1StateBoxBounds(boxes, count);
  // A page smaller than the diagram shows it from its upper-left corner.
  const int x0 = std::max(0, (width - (b.Right - b.Left)) / 2);
  const int y0 = std::max(0, (height - (b.Bottom - b.Top)) / 2);
  layout(c, boxes, count, x0, y0, true, active);
}

}  // namespace

// The order here numbers the rows of kept pixels as well. The address of the table tells DrawKept
// which diagram a keep belongs to.
Vc1StateBox* const Vc1Cia402Boxes[kVc1Cia402BoxCount] = {&C0, &C1, &C2, &C3, &C4, &C5, &C6, &C7, &C8};
Vc1StateBox* const Vc1MdbBoxes[kVc1MdbBoxCount] = {&M0, &M1, &M2, &MS, &M3, &MH, &M6, &M7};

// Works on C0 to C8 directly and ignores the list it is given, so a new box has to be added both
// here and in the table.
void Vc1LayoutCia402StateDiagram(TCanvas* c, Vc1StateBox* const*, uint16_t, int x0, int y0, bool draw, bool active) {
  StatePass p{c, x0, y0, draw && c, active ? kVc1Forward : kVc1ArrowOff};
  p.Place(C0, 0, 0);
  p.Below(C1, C0, 15);
  p.Arrow(C0, C1, 3, 1);
  p.Below(C2, C1, 15);
  p.Arrow(C1, C2, 3, 1);
  p.Below(C3, C2, 15);
  // Opposite arrows between two boxes use the one-third and two-thirds points, x = 30 down and x =
  // 60 up on a 90-pixel box, so that they run side by side.
  p.Arrow(C2, C3, 3, 0);
  p.Arrow(C3, C2, 2, 2);
  p.Below(C4, C3, 15);
  p.Arrow(C3, C4, 3, 0);
  p.Arrow(C4, C3, 2, 2);
  p.U(C4, C2, 1, 1, 2, 35);
  p.Below(C5, C4, 15);
  p.Arrow(C4, C5, 3, 0);
  p.Arrow(C5, C4, 2, 2);
  // The longer connector leaves C5 lower down and swings out 35 pixels, the shorter one 20, so the
  // two do not cross on the left.
  p.U(C5, C2, 0, 2, 1, 35);
  p.U(C5, C3, 0, 0, 1, 20);
  p.Place(C6, C5.X + C5.Width + 30, C5.Y);
  p.Arrow(C5, C6, 1, 0);
  p.Arrow(C6, C5, 0, 2);
  p.Elbow(C6, C2, 2, 1, 1);
  p.Place(C7, C0.X + C0.Width + 30, C0.Y);
  p.Arrow(C7, C8, 3, 1);
  p.Place(C8, C7.X + (C7.Width - C8.Width) / 2, C7.Y + C7.Height + 15);
  p.Elbow(C8, C2, 3, 1, 0);
}

void Vc1LayoutMdbStateDiagram(TCanvas* c, Vc1StateBox* const*, uint16_t, int x0, int y0, bool draw, bool active) {
  StatePass p{c, x0, y0, draw && c, active ? kVc1Forward : kVc1ArrowOff};
  p.Place(M0, 0, 0);
  p.Below(M1, M0, 35);
  p.Arrow(M0, M1, 3, 1);
  p.Below(M2, M1, 35);
  p.Arrow(M1, M2, 3, 0);
  p.Arrow(M2, M1, 2, 2);
  // Centres MS at x = 60, the two-thirds point of M2 and M3, so the upward arrows through it line
  // up. Its left edge is at 35, just clear of the downward arrow at x = 30, whose head reaches 34.
  p.Place(MS, 2 * M2.Width / 3 - MS.Width / 2, M2.Y + M2.Height + 15);
  p.Arrow(MS, M2, 2, 1);
  p.Place(M3, 0, MS.Y + MS.Height + 15);
  p.Arrow(M2, M3, 3, 0);
  p.Arrow(M3, MS, 2, 2);
  p.U(M3, M1, 0, 1, 1, 30);
  p.Place(MH, M3.X + M3.Width + 35, M2.Y);
  p.Elbow(M3, MH, 1, 2, 2);
  p.Elbow(MH, M3, 3, 0, 0);
  p.Elbow(MH, M1, 2, 1, 2);
  p.Place(M6, M0.X + M0.Width + 60, M0.Y);
  // Puts M7 at y = 65, so the arrow from the middle of its left side runs at y = 85, within M1's
  // height of 75 to 115.
  p.Place(M7, M6.X + (M6.Width - M7.Width) / 2, M1.Y - M1.Height / 4);
  p.Arrow(M6, M7, 3, 1);
  p.Arrow(M7, M1, 0, 1);
}

// Colour has to come first, since the layout paints with the colours it finds in the boxes. 7 and
// 8 are the states of the two fault boxes.
void Vc1DrawCia402StateDiagramOn(TCanvas* canvas, int width, int height, uint32_t state, bool active) {
  Colour(Vc1Cia402Boxes, kVc1Cia402BoxCount, state, active, 7, 8);
  DrawCentred(canvas, width, height, Vc1Cia402Boxes, kVc1Cia402BoxCount, active, &Vc1LayoutCia402StateDiagram);
}

void Vc1DrawMdbStateDiagramOn(TCanvas* canvas, int width, int height, uint32_t state, bool active) {
  Colour(Vc1MdbBoxes, kVc1MdbBoxCount, state, active, 6, 7);
  DrawCentred(canvas, width, height, Vc1MdbBoxes, kVc1MdbBoxCount, active, &Vc1LayoutMdbStateDiagram);
}

void Vc1DrawCia402StateDiagram(TImage* image, uint32_t state, bool active) {
  if (image) Vc1DrawCia402StateDiagramOn(image->Canvas, image->Width, image->Height, state, active);
}

void Vc1DrawMdbStateDiagram(TImage* image, uint32_t state, bool active) {
  if (image) Vc1DrawMdbStateDiagramOn(image->Canvas, image->Width, image->Height, state, active);
}

namespace {

// What a page keeps of its diagram (Vc1Draw...StateDiagram with a keep).
struct KeptDiagram {
  Vc1StateBox* const* boxes = nullptr;  // the diagram it was drawn for
  int width = 0, height = 0;
  unsigned lang = 0;
  bool active = false;
  uint32_t state = 0;
  uint32_t wholeDraws = 0;
  // Each box's rectangle in the image and its pixels with it lit (the
  // state's box) and unlit, side by side: box i's looks at row i.
  std::vector<TRect> at;
  // Second index 0 is unlit, 1 is lit. False means the slot's pixels must not be used.
  std::vector<std::array<bool, 2>> kept;
  TBitmap pixels;
  int slotWidth = 0, slotHeight = 0;
  // Slots are spaced by the largest box but cut to the box's own size. With 100 x 40 slots, MS at
  // index 3 and lit is (100, 120, 150, 160).
  TRect Slot(uint16_t i, bool lit) const {
    const int x = lit ? slotWidth : 0, y = i * slotHeight;
    return TRect(x, y, x + at[i].Width(), y + at[i].Height());
  }
};

// Takes the cheapest of three ways: nothing to paint, changed boxes copied back, or the whole
// diagram drawn and its looks saved. From state 2 to 3 for the first time, M2 unlit is not kept,
// so all is drawn; going back to 2, both looks are kept and two copies suffice.
void DrawKept(TImage* image, uint32_t state, bool active, std::shared_ptr<void>& keep, Vc1StateBox* const* boxes,
              uint16_t count, void (*whole)(TCanvas*, int, int, uint32_t, bool), uint32_t fault1, uint32_t fault2) {
  if (!image) return;
  const int width = image->Width, height = image->Height;
  const unsigned lang = UiLang();
  // The cast is unchecked, so keep must be empty or hold what an earlier call stored in it.
  auto* k = static_cast<KeptDiagram*>(keep.get());
  // An inactive diagram never counts as the same, so it is drawn whole at each call.
  const bool same = k && k->boxes == boxes && k->width == width && k->height == height && k->lang == lang &&
                    k->active == active && active;
  if (same && k->state == state) {
    // No pixel changes, but the box records are shared and another drawing may have recoloured
    // them.
    Colour(boxes, count, state, active, fault1, fault2);
    return;
  }
  if (same) {
    // The boxes whose look changes: kept looks copied back, or the
    // diagram drawn whole when one is not kept yet.
    bool allKept = true;
    for (uint16_t i = 0; i < count; ++i) {
      const bool was = boxes[i]->State == k->state, now = boxes[i]->State == state;
      // Indexed by the look the box is about to take; boxes whose look stays as it is do not
      // matter.
      if (was != now && !k->kept[i][now]) allKept = false;
    }
    if (allKept) {
      Colour(boxes, count, state, active, fault1, fault2);
      TCanvas* c = image->Canvas;
      for (uint16_t i = 0; i < count; ++i) {
        const bool was = boxes[i]->State == k->state, now = boxes[i]->State == state;
        if (was == now) continue;
        c->CopyRect(k->at[i], k->pixels.Canvas(), k->Slot(i, now));
        ImageShowRect(image, k->at[i]);
      }
      k->state = state;
      return;
    }
  }
  // Must run before the rectangles are taken below, because it places the boxes.
  whole(image->Canvas, width, height, state, active);
  // Said to be new whole: the image shows it without comparing it with the
  // picture shown, and the boxes copied back later are shown by their
  // rectangles alone, with no compare of the whole picture at each state.
  ImageShowDrawn(image);
  // A keep made for the other diagram is replaced, which also restarts its count of whole
  // drawings. The pointer is fetched again because the old object may be gone.
  if (!k || k->boxes != boxes) {
    keep = std::make_shared<KeptDiagram>();
    k = static_cast<KeptDiagram*>(keep.get());
    k->boxes = boxes;
  }
  if (!same) {
    // Another size, language or link state: no look kept holds.
    k->width = width;
    k->height = height;
    k->lang = lang;
    k->active = active;
    // Emptied first, so that entry i belongs to box i again after the push_back loop.
    k->at.clear();
    k->kept.assign(count, {false, false});
    // Where the drawing just placed the boxes, centred as DrawCentred
    // centres them; the slots as large as the largest box.
    const TRect all = Vc1StateBoxBounds(boxes, count);
    // Must stay the same formula as in DrawCentred; otherwise pixels would be saved from, and
    // copied to, the wrong place.
    const int x0 = std::max(0, (width - (all.Right - all.Left)) / 2);
    const int y0 = std::max(0, (height - (all.Bottom - all.Top)) / 2);
    int w = 0, h = 0;
    for (uint16_t i = 0; i < count; ++i) {
      k->at.push_back(Vc1StateBoxRect(*boxes[i], x0, y0));
      w = std::max(w, k->at.back().Width());
      h = std::max(h, k->at.back().Height());
    }
    k->slotWidth = w;
    k->slotHeight = h;
    // Two columns, unlit and lit, with one row for each box.
    k->pixels.SetSize(2 * w, count * h);
  }
  k->state = state;
  ++k->wholeDraws;
  if (!active) return;
  // The looks this drawing shows, kept (a box not wholly in the image is not).
  TCanvas* c = image->Canvas;
  for (uint16_t i = 0; i < count; ++i) {
    const TRect& r = k->at[i];
    // A box cut off by the image edge is never marked as kept, so a state change that touches it
    // draws the whole diagram each time.
    if (r.Left < 0 || r.Top < 0 || r.Right > width || r.Bottom > height) continue;
    const bool lit = boxes[i]->State == state;
    k->pixels.Canvas()->CopyRect(k->Slot(i, lit), c, r);
    // One drawing yields one look per box; the other is added when a later whole drawing shows it.
    k->kept[i][lit] = true;
  }
}

void MdbWhole(TCanvas* c, int w, int h, uint32_t state, bool active) { Vc1DrawMdbStateDiagramOn(c, w, h, state, active); }
void Cia402Whole(TCanvas* c, int w, int h, uint32_t state, bool active) {
  Vc1DrawCia402StateDiagramOn(c, w, h, state, active);
}

}  // namespace

// The keep stands for what this image shows now. Use one per image and empty it if anything else
// paints there, since neither is checked and an unchanged state paints nothing.
void Vc1DrawCia402StateDiagram(TImage* image, uint32_t state, bool active, std::shared_ptr<void>& keep) {
  DrawKept(image, state, active, keep, Vc1Cia402Boxes, kVc1Cia402BoxCount, &Cia402Whole, 7, 8);
}

void Vc1DrawMdbStateDiagram(TImage* image, uint32_t state, bool active, std::shared_ptr<void>& keep) {
  DrawKept(image, state, active, keep, Vc1MdbBoxes, kVc1MdbBoxCount, &MdbWhole, 6, 7);
}

// An empty keep counts as 0. Copied-back boxes and calls with an unchanged state do not raise the
// number.
uint32_t Vc1StateDiagramWholeDraws(const std::shared_ptr<void>& keep) {
  return keep ? static_cast<const KeptDiagram*>(keep.get())->wholeDraws : 0;
}
