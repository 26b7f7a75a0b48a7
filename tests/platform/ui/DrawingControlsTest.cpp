// Controls that draw: images, image lists, shapes, owner-drawn lists,
// rich edit colours, label sizing and font/colour inheritance.
#include <fstream>
#include <iterator>

#include "UiFixture.h"
#include "platform/ui/ImageDrawn.h"
#include "platform/ui/PaintCounter.h"
#include "platform/ui/ScreenText.h"
#include "tests/support/WaitUntil.h"
#include "tests/support/NewChild.h"

namespace {

using Drawing = UiFixture;

std::wstring Tmp(const wchar_t* name) { return Utf8ToWide(testing::TempDir()) + name; }

// An image on `parent` at the given bounds, opaque or not, its whole
// picture filled with `fill`.
TImage* FilledImage(TComponent* owner, TWinControl* parent, int left, int top, int width, int height, bool opaque,
                    TColor fill) {
  auto* img = new TImage(owner);
  img->Parent = parent;
  img->SetBounds(left, top, width, height);
  img->Opaque = opaque;
  img->Canvas->Brush->Color = fill;
  img->Canvas->FillRect(TRect(0, 0, width, height));
  return img;
}

TColor PixelOf(TControl* c, int x, int y) {
  std::wstring path = Tmp(L"pixel-probe.png");
  UiTest::GrabToPng(c, path);
  TBitmap b;
  b.LoadFromFile(path);
  return b.Canvas()->Pixels[x][y];
}

TEST_F(Drawing, ImageKeepsWhatIsDrawnAndStretches) {
  auto* img = NewChild<TImage>(form_);
  img->SetBounds(0, 0, 40, 20);
  TCanvas* c = img->Canvas;  // makes a bitmap the control's size
  EXPECT_EQ(img->Picture->Width, 40);
  c->Brush->Color = clBlue;
  c->FillRect(TRect(0, 0, 20, 20));
  EXPECT_EQ(PixelOf(img, 5, 5), clBlue);
  EXPECT_EQ(PixelOf(img, 30, 5), clWhite);
  img->SetBounds(0, 0, 80, 40);
  img->Stretch = true;  // twice the size
  EXPECT_EQ(PixelOf(img, 35, 30), clBlue);
  EXPECT_EQ(PixelOf(img, 45, 30), clWhite);
  img->Picture->Bitmap->Canvas()->Pixels[39][0] = clRed;  // straight on the bitmap
  EXPECT_EQ(PixelOf(img, 79, 0), clRed);
  // A picture loaded from PNG bytes.
  TBitmap src;
  src.SetSize(7, 3);
  ASSERT_TRUE(src.SaveToPngFile(Tmp(L"img-src.png")));
  std::ifstream f(WideToUtf8(Tmp(L"img-src.png")), std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  auto* other = NewChild<TImage>(form_);
  other->AutoSize = true;
  ASSERT_TRUE(other->Picture->LoadFromBytes(bytes.data(), bytes.size()));
  EXPECT_EQ(other->Width, 7);
  EXPECT_EQ(other->Height, 3);
  EXPECT_FALSE(other->Picture->LoadFromBytes(bytes.data(), 5));
}

TEST_F(Drawing, ImageListCutsDrawsAndKeepsTransparency) {
  auto* il = new TImageList(form_);
  TBitmap strip;
  strip.SetSize(32, 16);
  strip.Canvas()->Brush->Color = clFuchsia;
  strip.Canvas()->FillRect(TRect(0, 0, 32, 16));
  strip.Canvas()->Brush->Color = clGreen;
  strip.Canvas()->FillRect(TRect(4, 4, 12, 12));
  EXPECT_EQ(il->AddMasked(&strip, clFuchsia), 0);
  EXPECT_EQ(il->Count, 2);
  auto* pb = NewChild<TPaintBox>(form_);
  pb->SetBounds(0, 0, 40, 20);
  pb->OnPaint = [&](TObject*) {
    pb->Canvas->Brush->Color = clYellow;
    pb->Canvas->FillRect(TRect(0, 0, 40, 20));
    il->Draw(pb->Canvas, 2, 2, 0);
  };
  EXPECT_EQ(PixelOf(pb, 2 + 6, 2 + 6), clGreen);
  EXPECT_EQ(PixelOf(pb, 2 + 1, 2 + 1), clYellow);  // the mask colour lets it through
  TBitmap out;
  EXPECT_TRUE(il->GetBitmap(1, &out));
  EXPECT_EQ(out.Width, 16);
  EXPECT_FALSE(il->GetBitmap(2, &out));
}

TEST_F(Drawing, OwnerDrawnComboAndListDrawThroughOnDrawItem) {
  auto* cb = NewChild<TComboBox>(form_);
  cb->Style = csOwnerDrawFixed;
  cb->Items->Add(L"VC1");
  cb->Items->Add(L"VC2");
  cb->ItemIndex = 1;
  std::vector<int> drawn;
  bool editPart = false;
  cb->OnDrawItem = [&](TWinControl* c, int i, const TRect& r, TOwnerDrawState st) {
    drawn.push_back(i);
    if (st.Contains(odComboBoxEdit)) editPart = true;
    TCanvas* cv = static_cast<TComboBox*>(c)->Canvas;
    cv->Brush->Color = clAqua;
    cv->FillRect(r);
  };
  UiTest::GrabToPng(cb, Tmp(L"combo.png"));
  EXPECT_EQ(drawn, std::vector<int>{1});
  EXPECT_TRUE(editPart);
  auto* lb = NewChild<TListBox>(form_);
  lb->SetBounds(0, 30, 100, 100);
  lb->Style = lbOwnerDrawFixed;
  lb->ItemHeight = 20;
  lb->Items->Text = L"a\r\nb\r\nc";
  std::vector<int> rows;
  lb->OnDrawItem = [&](TWinControl*, int i, const TRect& r, TOwnerDrawState) {
    rows.push_back(i);
    EXPECT_EQ(r.Height(), 20);
    lb->Canvas->Brush->Color = clAqua;
    lb->Canvas->FillRect(r);
  };
  EXPECT_EQ(PixelOf(lb, 50, 10), clAqua);
  EXPECT_EQ(rows, (std::vector<int>{0, 1, 2}));
}

// An image marked opaque is shown by a copy of its pixels: what shows is
// what the plain (blended) display shows, stretched or not, also after an
// XOR pen went over it.
TEST_F(Drawing, OpaqueImageShowsTheSamePixels) {
  TImage* shown[2];
  for (int k = 0; k < 2; ++k) {
    auto* img = FilledImage(form_, form_, 0, 50 * k, 40, 20, k == 1, clYellow);
    TCanvas* c = img->Canvas;
    c->Pen->Color = clNavy;
    c->MoveTo(0, 0);
    c->LineTo(39, 19);
    c->Pen->Mode = pmXor;
    c->Pen->Color = clWhite;
    c->MoveTo(20, 0);
    c->LineTo(20, 20);
    c->Pen->Mode = pmCopy;
    shown[k] = img;
  }
  const struct {
    int x, y;
  } probes[] = {{1, 1}, {5, 10}, {20, 5}, {30, 15}, {39, 19}};
  for (const auto& p : probes) EXPECT_EQ(PixelOf(shown[1], p.x, p.y), PixelOf(shown[0], p.x, p.y)) << p.x << "," << p.y;
  for (TImage* img : shown) {
    img->SetBounds(img->Left, img->Top, 80, 40);
    img->Stretch = true;
  }
  for (const auto& p : probes)
    EXPECT_EQ(PixelOf(shown[1], 2 * p.x, 2 * p.y), PixelOf(shown[0], 2 * p.x, 2 * p.y)) << p.x << "," << p.y;
}

// A new picture in an opaque image that covers its control is drawn by
// the image alone: the panel under it is not drawn again (a running chart
// shows some fifty pictures a second). A plain image lets it show through,
// so the panel is drawn with it.
TEST_F(Drawing, OpaqueImageNewPictureDrawsNothingBeneathIt) {
  for (bool opaque : {false, true}) {
    SCOPED_TRACE(opaque ? "opaque" : "plain");
    auto* panel = NewChild<TPanel>(form_);
    panel->SetBounds(0, 0, 60, 40);
    auto* img = FilledImage(form_, panel, 0, 0, 60, 40, opaque, clYellow);
    form_->Show();
    UiTest::ProcessMessagesFor(100);
    for (TColor colour : {clBlue, clRed}) {
      UiTest::PaintCounter paints;
      img->Canvas->Brush->Color = colour;
      img->Canvas->FillRect(TRect(0, 0, 60, 40));
      UiTest::ProcessMessagesFor(50);
      EXPECT_GE(paints.PaintsOf(img), 1);
      if (opaque)
        EXPECT_EQ(paints.PaintsOf(panel), paints.PaintsOf(img));
      else
        EXPECT_GT(paints.PaintsOf(panel), paints.PaintsOf(img));
      EXPECT_EQ(PixelOf(img, 30, 20), colour);
    }
    delete img;
    delete panel;
  }
}

// A panel fills its whole rectangle in its colour: a new caption (a value
// a timer shows at every tick) draws that panel alone, not the panels it
// stands on. A panel of no colour, its own or taken from its parent, lets
// what lies beneath show through, so that is drawn with it.
TEST_F(Drawing, APanelsNewCaptionDrawsNothingBeneathItUnlessItHasNoColour) {
  struct Case {
    const char* name;
    TColor outer, inner;  // the panel beneath, the panel on it
    bool innerParentColor;
    bool beneathDrawn;
  };
  const Case cases[] = {{"coloured", clBtnFace, clWindow, false, false},
                        {"its parent's colour", clYellow, clWindow, true, false},
                        {"no colour", clBtnFace, clNone, false, true},
                        {"its parent's colour, none", clNone, clWindow, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* outer = NewChild<TPanel>(form_);
    outer->SetBounds(0, 0, 200, 80);
    outer->Color = c.outer;
    auto* inner = NewChild<TPanel>(outer);
    inner->SetBounds(20, 20, 100, 20);
    inner->Color = c.inner;
    if (c.innerParentColor) inner->ParentColor = true;
    inner->Caption = L"0200h";
    form_->Show();
    UiTest::ProcessMessagesFor(100);
    for (const wchar_t* caption : {L"0201h", L"1A02h"}) {
      UiTest::PaintCounter paints;
      inner->Caption = caption;
      UiTest::ProcessMessagesFor(50);
      EXPECT_GE(paints.PaintsOf(inner), 1);
      // The form's count holds every window in it, the panels too.
      if (c.beneathDrawn)
        EXPECT_GT(paints.PaintsOf(form_), paints.PaintsOf(inner)) << paints.Describe();
      else
        EXPECT_EQ(paints.PaintsOf(form_), paints.PaintsOf(inner)) << paints.Describe();
    }
    delete inner;
    delete outer;
  }
}

// A value panel's new text is drawn by the panel alone: a panel, a group
// box and a frame fill all of their rectangle, so neither the group box
// the panel lies in nor the frame and panel beneath are drawn again (a
// moving drive changes some values every poll). A panel whose colour turns
// transparent lets what lies beneath be drawn with it from then on.
TEST_F(Drawing, APanelsNewTextDrawsNothingBeneathIt) {
  auto* frame = NewChild<TFrame>(form_);
  frame->SetBounds(0, 0, 300, 200);
  auto* row = NewChild<TPanel>(frame);
  row->SetBounds(0, 0, 300, 200);
  auto* group = NewChild<TGroupBox>(row);
  group->SetBounds(10, 10, 250, 150);
  group->Caption = L"Status word";
  auto* value = NewChild<TPanel>(group);
  value->SetBounds(20, 40, 100, 24);
  value->Caption = L"0200h";
  form_->Show();
  UiTest::ProcessMessagesFor(100);
  for (const wchar_t* text : {L"0201h", L"0202h"}) {
    UiTest::PaintCounter paints;
    value->Caption = text;
    UiTest::ProcessMessagesFor(50);
    ASSERT_GE(paints.PaintsOf(value), 1);
    // The group box's count holds the panels inside it: equal, it drew none of its own.
    EXPECT_EQ(paints.PaintsOf(group), paints.PaintsOf(value)) << paints.Describe();
    EXPECT_EQ(paints.PaintsOf(frame), paints.PaintsOf(value)) << paints.Describe();
  }
  value->Color = clNone;
  UiTest::ProcessMessagesFor(50);
  UiTest::PaintCounter paints;
  value->Caption = L"0203h";
  UiTest::ProcessMessagesFor(50);
  ASSERT_GE(paints.PaintsOf(value), 1);
  EXPECT_GT(paints.PaintsOf(group), paints.PaintsOf(value)) << paints.Describe();
}

// A panel's bevels are drawn as VCL's Frame3D draws them, one ring a
// pixel of the bevel's width: the left and top lines in the first colour,
// the right and bottom ones (with the top-right and bottom-left corners)
// in the second; raised lights the top left, lowered the bottom right.
TEST_F(Drawing, PanelBevelsLightTheirTopLeftOrBottomRightSides) {
  const TColor hi = ColorToRGB(clBtnHighlight), sh = ColorToRGB(clBtnShadow), face = ColorToRGB(clBtnFace);
  ASSERT_NE(hi, sh);
  auto* panel = NewChild<TPanel>(form_);
  panel->SetBounds(0, 0, 60, 30);
  panel->Caption = L"";
  panel->BevelOuter = bvRaised;
  panel->BevelInner = bvLowered;
  panel->BevelWidth = 2;
  form_->Show();
  UiTest::ProcessMessagesFor(50);
  struct Ring {
    int at;  // inset of the ring
    TColor topLeft, bottomRight;
  };
  // Outer bevel: rings 0 and 1 raised; inner bevel: rings 2 and 3 lowered.
  for (const Ring& g : {Ring{0, hi, sh}, Ring{1, hi, sh}, Ring{2, sh, hi}, Ring{3, sh, hi}}) {
    SCOPED_TRACE(g.at);
    const int l = g.at, t = g.at, r = 59 - g.at, b = 29 - g.at;
    EXPECT_EQ(PixelOf(panel, l, t), g.topLeft);
    EXPECT_EQ(PixelOf(panel, 30, t), g.topLeft);
    EXPECT_EQ(PixelOf(panel, l, 15), g.topLeft);
    EXPECT_EQ(PixelOf(panel, r, t), g.bottomRight);
    EXPECT_EQ(PixelOf(panel, l, b), g.bottomRight);
    EXPECT_EQ(PixelOf(panel, r, b), g.bottomRight);
    EXPECT_EQ(PixelOf(panel, 30, b), g.bottomRight);
    EXPECT_EQ(PixelOf(panel, r, 15), g.bottomRight);
  }
  EXPECT_EQ(PixelOf(panel, 30, 15), face);
}

// A combo starts with an edit part, which a drop-down list gives up; the
// window system deletes that part only when the loop next comes round to
// it, which for a window built and drawn by single passes of the loop is
// the next change anywhere. Its going draws nothing (nor takes the focus
// from the list, which would draw it again): an idle window draws only
// what changed, here the panel whose caption changed.
TEST_F(Drawing, ADropDownListDrawsNothingWhenItsGivenUpEditPartGoes) {
  auto* combo = NewChild<TComboBox>(form_);
  combo->Style = csDropDownList;
  combo->SetBounds(10, 10, 190, 22);
  combo->Items->Add(L"[ 1]Velocit\u00E0 digitale");
  combo->ItemIndex = 0;
  auto* panel = NewChild<TPanel>(form_);
  panel->SetBounds(10, 50, 90, 20);
  panel->Caption = L"0200h";
  form_->Show();
  combo->SetFocus();
  {
    // Drawn, and drawn once: further passes draw nothing.
    UiTest::PaintCounter first;
    for (int pass = 0; pass < 20; ++pass) UiTest::ProcessMessages();
    ASSERT_GE(first.PaintsOf(combo), 1);
    UiTest::PaintCounter settled;
    for (int pass = 0; pass < 20; ++pass) UiTest::ProcessMessages();
    ASSERT_EQ(settled.Paints(), 0) << settled.Describe();
  }
  ASSERT_TRUE(combo->Focused());
  UiTest::PaintCounter counter;
  panel->Caption = L"1200h";
  UiTest::ProcessMessagesFor(100);
  EXPECT_GE(counter.PaintsOf(panel), 1);
  EXPECT_EQ(counter.PaintsOf(combo), 0) << counter.Describe();
  // The form draws nothing of its own, or at most the panel's part.
  const TRect area = counter.PaintedAreaOf(form_);
  const bool none = area.Right <= area.Left || area.Bottom <= area.Top;
  EXPECT_TRUE(none || (area.Left >= 10 && area.Top >= 50 && area.Right <= 100 && area.Bottom <= 70))
      << counter.Describe();
  EXPECT_EQ(combo->Text(), L"[ 1]Velocit\u00E0 digitale");
}

// A chart and its indicator drawn by a timer's tick are shown from the
// timer's own pass: each picture is shown, in the wake-up that drew it,
// without a call posted to the loop for it (a running oscilloscope draws
// fifty frames a second), and the pictures of one tick in one painting of
// their window, an opaque one as well as one drawn over what lies beneath.
// A picture drawn outside a tick is shown too.
TEST_F(Drawing, PicturesDrawnInATimersTickAreShownWithoutAPostedCall) {
  TImage* images[2];
  for (int k = 0; k < 2; ++k) {
    images[k] = FilledImage(form_, form_, 0, 30 * k, 40, 20, k == 0, clWhite);
  }
  form_->Show();
  UiTest::ProcessMessagesFor(100);
  int ticks = 0;
  TColor drawn = clWhite;
  auto* tick = new TTimer(form_, 20, true, [&](TObject*) {
    ++ticks;
    drawn = ticks % 2 ? clRed : clBlue;
    for (TImage* img : images) {
      img->Canvas->Brush->Color = drawn;
      img->Canvas->FillRect(TRect(0, 0, 40, 20));
    }
  });
  UiTest::PaintCounter counter;
  UiTest::ProcessMessagesFor(200);
  tick->Enabled = false;
  const int ticked = ticks;
  UiTest::ProcessMessagesFor(50);
  ASSERT_GE(ticked, 3);
  EXPECT_EQ(counter.PostedCalls(), 0);
  EXPECT_LE(counter.PaintingsOf(form_), ticked) << counter.Describe();
  for (TImage* img : images) {
    EXPECT_GE(counter.PaintsOf(img), 2);
    EXPECT_EQ(PixelOf(img, 20, 10), drawn);
  }
  // Outside a tick the picture is shown as well.
  counter.Clear();
  images[0]->Canvas->Brush->Color = clGreen;
  images[0]->Canvas->FillRect(TRect(0, 0, 40, 20));
  UiTest::ProcessMessagesFor(50);
  EXPECT_GE(counter.PaintsOf(images[0]), 1);
  EXPECT_EQ(PixelOf(images[0], 20, 10), clGreen);
  delete tick;
}

// A picture drawn in a timer's tick is painted once a tick, only where it
// changed, and only on a control that is on screen: an image hidden, or on
// a window not shown yet, paints nothing until shown, and one resized
// between ticks is painted whole once, not once for the tick and once for
// the resize.
TEST_F(Drawing, PicturesDrawnInATickPaintOnceWhereTheyChangedAndOnlyWhenShown) {
  enum Case { kShown, kHidden, kWindowNotShown, kResized };
  for (Case c : {kShown, kHidden, kWindowNotShown, kResized}) {
    SCOPED_TRACE(c);
    auto* img = FilledImage(form_, form_, 10, 10, 40, 20, true, clWhite);
    if (c == kHidden) img->Visible = false;
    if (c != kWindowNotShown) form_->Show();
    UiTest::ProcessMessagesFor(100);
    constexpr int kTicks = 4;
    int ticks = 0;
    TColor drawn = clWhite;
    TTimer* tick = nullptr;
    tick = new TTimer(form_, 20, true, [&](TObject*) {
      if (++ticks == kTicks) tick->Enabled = false;
      if (c == kResized && ticks == 2) img->SetBounds(10, 10, 60, 30);
      drawn = ticks % 2 ? clRed : clBlue;
      img->Canvas->Brush->Color = drawn;
      img->Canvas->FillRect(TRect(5, 5, 15, 10));
      ImageShowDrawn(img, TRect(5, 5, 15, 10));
    });
    UiTest::PaintCounter counter;
    ASSERT_TRUE(WaitUntil([&] { return ticks == kTicks; }, 10000, [] { UiTest::ProcessMessagesFor(5); }));
    UiTest::ProcessMessagesFor(50);
    switch (c) {
      case kShown: {
        EXPECT_EQ(counter.PaintsOf(img), kTicks);
        const std::vector<TRect> painted = counter.PaintedRectsOf(img);
        ASSERT_EQ(painted.size(), 1u);
        EXPECT_EQ(painted[0], TRect(5, 5, 15, 10));
        break;
      }
      case kHidden:
      case kWindowNotShown:
        EXPECT_EQ(counter.PaintsOf(img), 0);
        break;
      case kResized:
        EXPECT_LE(counter.PaintsOf(img), kTicks);
        EXPECT_EQ(counter.PaintedAreaOf(img), TRect(0, 0, 60, 30));
        break;
    }
    // Shown at last: the last picture appears.
    counter.Clear();
    img->Visible = true;
    form_->Show();
    UiTest::ProcessMessagesFor(100);
    if (c == kHidden || c == kWindowNotShown) {
      EXPECT_GE(counter.PaintsOf(img), 1);
    }
    EXPECT_EQ(PixelOf(img, 10, 7), drawn);
    delete tick;
    delete img;
    form_->Hide();
    UiTest::ProcessMessages();
  }
}

TEST_F(Drawing, ShapesDrawWithPenAndBrush) {
  auto* s = NewChild<TShape>(form_);
  s->SetBounds(0, 0, 40, 30);
  s->Shape = stCircle;
  s->Brush->Color = clRed;
  s->Pen->Color = clBlack;
  EXPECT_EQ(PixelOf(s, 20, 15), clRed);
  s->Shape = stRectangle;
  EXPECT_EQ(PixelOf(s, 0, 0), clBlack);
}

TEST_F(Drawing, RichEditLinesTakeTheSelectionColour) {
  auto* re = NewChild<TRichEdit>(form_);
  re->Lines->Add(L"plain");
  re->SelStart = re->GetTextLen();
  re->SelAttributes->Color = clRed;
  re->Lines->Add(L"alarm");
  EXPECT_EQ(re->Lines->Count, 2);
  re->SelStart = 7;  // inside "alarm" (CR LF counts two)
  re->SelLength = 3;
  EXPECT_EQ(re->SelText(), L"ala");
  EXPECT_EQ(re->SelAttributes->Color, clRed);
  re->SelStart = 1;
  re->SelLength = 2;
  EXPECT_NE(re->SelAttributes->Color, clRed);
}

TEST_F(Drawing, AutoSizedLabelsFollowTheirCaption) {
  auto* l = NewChild<TLabel>(form_);
  l->Left = 100;
  l->Caption = L"A";
  int narrow = l->Width;
  l->Caption = L"A much longer caption";
  EXPECT_GT(l->Width, narrow * 5);
  EXPECT_GT(l->Height, 8);
  auto* r = NewChild<TLabel>(form_);
  r->Alignment = taRightJustify;
  r->SetBounds(50, 0, 100, 13);  // right edge at 150
  r->Caption = L"Right";
  EXPECT_EQ(r->Left + r->Width, 150);
  r->AutoSize = false;
  r->Width = 200;
  EXPECT_EQ(r->Width, 200);
}

TEST_F(Drawing, FontsAndColoursComeFromTheParentUntilSet) {
  auto* p = NewChild<TPanel>(form_);
  auto* l = new TLabel(form_);
  l->Parent = p;
  auto* e = new TEdit(form_);
  e->Parent = p;
  EXPECT_EQ(l->Font->Name(), L"Tahoma");
  EXPECT_EQ(l->Font->Size(), 8);
  form_->Font->Size = 10;
  EXPECT_EQ(p->Font->Size(), 10);
  EXPECT_EQ(l->Font->Size(), 10);
  l->Font->Style = TFontStyles{fsBold};  // its own font from now on
  EXPECT_FALSE(l->ParentFont);
  form_->Font->Size = 12;
  EXPECT_EQ(l->Font->Size(), 10);
  EXPECT_EQ(e->Font->Size(), 12);
  p->Color = clNavy;
  EXPECT_EQ(PixelOf(p, 150, 30), clNavy);
  auto* inner = new TPanel(form_);
  inner->Parent = p;
  inner->BevelOuter = bvNone;
  inner->ParentColor = true;
  inner->SetBounds(130, 0, 40, 30);
  EXPECT_EQ(PixelOf(inner, 5, 5), clNavy);
}

}  // namespace

// The probe that reads whether a drawn text still shows whole draws a copy
// of it: that copy is not the screen's, so the recorder's list stays as the
// screen left it (a list growing under the probe moved the very record it
// was reading, and the reading came out wrong now and then).
TEST_F(Drawing, ReadingADrawnTextBackLeavesTheRecordedTextsAsTheyWere) {
  TBitmap picture;
  picture.SetSize(200, 40);
  picture.Canvas()->Brush->Color = clWhite;
  picture.Canvas()->FillRect(TRect(0, 0, 200, 40));
  UiTest::DrawnTextRecorder drawn;
  picture.Canvas()->TextOut(10, 5, L"CH1 Speed ref. [rpm]");
  ASSERT_EQ(drawn.Texts.size(), 1u);
  drawn.Texts.shrink_to_fit();  // the next record would move the list
  const UiTest::DrawnText& text = drawn.Texts.front();
  EXPECT_EQ(UiTest::PixelsOffDrawnText(text, *picture.Canvas(), clWhite), 0);
  EXPECT_EQ(drawn.Texts.size(), 1u);
  picture.Canvas()->Brush->Color = clBlack;
  picture.Canvas()->FillRect(TRect(10, 5, 14, 9));
  EXPECT_GT(UiTest::PixelsOffDrawnText(drawn.Texts.front(), *picture.Canvas(), clWhite), 0);
}
