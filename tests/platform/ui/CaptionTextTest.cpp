// Captions laid out once: a control keeps its caption's layout and draws
// it at each paint with the toolkit's own pixels, laying it out anew only
// when the caption, its font or the control's size changed.
#include <QFont>
#include <QImage>
#include <QPainter>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/PaintCounter.h"
#include "platform/ui/qt/CanvasQt.h"
#include "platform/ui/qt/KeptText.h"
#include "tests/support/NewChild.h"

namespace {

using Captions = UiFixture;

// The picture of a control as the screen shows it.
QImage Picture(TControl* c) {
  const std::wstring path = Utf8ToWide(testing::TempDir()) + L"caption-probe.png";
  EXPECT_TRUE(UiTest::GrabToPng(c, path));
  QImage img(QString::fromStdWString(path));
  return img.convertToFormat(QImage::Format_RGB32);
}

// Where two pictures of one size differ: the bounding rectangle of the
// differing pixels, for a failure's message.
std::string Differences(const QImage& a, const QImage& b) {
  QRect r;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) r |= QRect(x, y, 1, 1);
  if (r.isNull()) return "none";
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

// The fonts the program draws its captions in, as it makes them.
QFont ProgramFont(const wchar_t* name, int height, bool bold) {
  TFont f;
  f.Name = name;
  f.Height = height;
  if (bold) f.Style = TFontStyles() << fsBold;
  return ToQFont(f);
}

struct NamedFont {
  std::string name;
  QFont font;
};

// The toolkit's fonts as a test makes them (kerning, hinted as the
// platform likes) and the program's own.
std::vector<NamedFont> Fonts() {
  std::vector<NamedFont> out;
  for (const auto& [family, pixels, bold] :
       {std::tuple{"Arial", 11, false}, std::tuple{"Arial", 13, true}, std::tuple{"Sans Serif", 16, false}}) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setKerning(true);  // not left to the application's font, which kerns nothing
    out.push_back({std::string(family) + " " + std::to_string(pixels) + (bold ? " bold" : ""), font});
  }
  for (const auto& [name, height, bold] : {std::tuple{L"Arial", -11, false}, std::tuple{L"Arial", -13, false},
                                           std::tuple{L"Arial", -13, true}, std::tuple{L"Tahoma", -12, false},
                                           std::tuple{L"Courier New", -13, false}, std::tuple{L"MS Serif", -16, true}})
    out.push_back({"program's " + WideToUtf8(name) + " " + std::to_string(height) + (bold ? " bold" : ""),
                   ProgramFont(name, height, bold)});
  return out;
}

// A kept layout draws what drawText draws, pixel for pixel, the first time
// and from the kept layout after (at another place, same size), for each
// alignment, a text wider than its rectangle (clipped), wrapped and broken
// lines, trailing blanks and texts in other scripts; and so does a text
// drawn from kept glyphs: words of plain characters, with pairs that kern
// in a font kerning them ("AV", "To", "Wa", "y."), in the toolkit's fonts
// and the program's, also on a painter moved by a fraction of a pixel.
TEST(KeptText, DrawsWhatDrawTextDraws) {
  UiTest::EnsureApplication();
  const wchar_t* texts[] = {L"0200h",
                            L"Status word[Hex]",
                            L"状态字[十六进制]",
                            L"Mot d'état ",
                            L"a longer caption than its rectangle holds",
                            L"two\nlines",
                            L"tab\there",
                            L"  leading",
                            L"AVATAR To Wa y. 7F3Bh",
                            L"Fault 17: V>max (ffi, fl)",
                            L"1",
                            L"trailing "};
  const int aligns[] = {Qt::AlignLeft | Qt::AlignTop,     Qt::AlignHCenter | Qt::AlignVCenter,
                        Qt::AlignRight | Qt::AlignBottom, Qt::AlignLeft | Qt::AlignVCenter,
                        Qt::AlignRight | Qt::AlignVCenter, Qt::AlignHCenter | Qt::AlignTop};
  const int modes[] = {Qt::TextSingleLine, 0, Qt::TextWordWrap};
  const QSize sizes[] = {QSize(120, 24), QSize(37, 13), QSize(90, 61)};
  int cases = 0, fromGlyphs = 0;
  for (const NamedFont& f : Fonts())
    for (const wchar_t* t : texts)
      for (int align : aligns)
        for (int mode : modes)
          for (const QSize& size : sizes) {
            const QString text = QString::fromWCharArray(t);
            const int flags = align | mode;
            KeptText kept;
            // The last on a painter moved by a fraction of a pixel, the
            // rectangle left of its origin.
            const std::pair<QPoint, QPointF> places[] = {
                {QPoint(3, 4), QPointF()}, {QPoint(17, 9), QPointF()}, {QPoint(-2, 5), QPointF(6.5, 1.25)}};
            for (const auto& [at, moved] : places) {
              SCOPED_TRACE(testing::Message() << f.name << " \"" << text.toStdString() << "\" flags " << flags
                                              << " in " << size.width() << "x" << size.height() << " at " << at.x()
                                              << " moved " << moved.x());
              QImage want(160, 90, QImage::Format_RGB32), got(160, 90, QImage::Format_RGB32);
              want.fill(Qt::white);
              got.fill(Qt::white);
              const QRect r(at, size);
              {
                QPainter p(&want);
                p.translate(moved);
                p.setFont(f.font);
                p.setPen(Qt::black);
                p.drawText(r, flags, text);
              }
              {
                QPainter p(&got);
                p.translate(moved);
                p.setFont(f.font);
                p.setPen(Qt::black);
                const int layouts = KeptText::LayoutsMade();
                kept.Draw(p, r, flags, text);
                fromGlyphs += at.x() == 3 && KeptText::LayoutsMade() == layouts;
              }
              ++cases;
              ASSERT_TRUE(got == want) << "differ at " << Differences(got, want);
            }
          }
  EXPECT_GT(cases, 1000);
  EXPECT_GT(fromGlyphs, 1000) << "texts drawn from kept glyphs";
}

// Onto a rectangle filled with one colour, a text of plain characters is
// put together from its glyphs' kept pixels, and shows what drawText draws
// there: in the toolkit's fonts and the program's, pens and backgrounds of
// several colours, on both 32-bit image formats, at places within a pixel
// that differ (centred texts of odd and even widths) and on a painter
// moved by whole pixels; a painter moved by a fraction of a pixel, glyphs
// reaching beyond the rectangle and pairs that touch one pixel are drawn
// by the toolkit, with the same pixels.
TEST(KeptText, DrawsOnItsBackgroundWhatDrawTextDraws) {
  UiTest::EnsureApplication();
  const wchar_t* texts[] = {L"0200h", L"7F3Bh", L"Status word[Hex]", L"AVATAR To Wa y.", L"----", L"1",
                            L"ffi fl (jy) W/V", L"a longer caption than its rectangle holds"};
  const int aligns[] = {Qt::AlignHCenter | Qt::AlignVCenter, Qt::AlignLeft | Qt::AlignTop,
                        Qt::AlignRight | Qt::AlignBottom};
  const QSize sizes[] = {QSize(97, 22), QSize(100, 21), QSize(30, 11)};
  struct Colours {
    QRgb pen, background;
  };
  const Colours colours[] = {{qRgb(0, 0, 0), qRgb(240, 240, 240)},
                             {qRgb(0, 0, 255), qRgb(255, 255, 255)},
                             {qRgb(255, 255, 0), qRgb(128, 0, 0)}};
  const QImage::Format formats[] = {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied};
  const QPointF moves[] = {QPointF(), QPointF(7, 3), QPointF(0.5, 0.25)};
  int cases = 0, fromPixels = 0;
  for (const NamedFont& f : Fonts())
    for (const wchar_t* t : texts)
      for (int align : aligns)
        for (const QSize& size : sizes)
          for (const Colours& c : colours)
            for (QImage::Format format : formats)
              for (const QPointF& moved : moves) {
                const QString text = QString::fromWCharArray(t);
                const int flags = align | Qt::TextSingleLine;
                SCOPED_TRACE(testing::Message() << f.name << " \"" << text.toStdString() << "\" flags " << flags
                                                << " in " << size.width() << "x" << size.height() << " format "
                                                << format << " moved " << moved.x() << "," << moved.y());
                const QRect r(QPoint(5, 4), size);
                QImage want(150, 40, format), got(150, 40, format);
                want.fill(Qt::gray);
                got.fill(Qt::gray);
                KeptText kept;
                {
                  QPainter p(&want);
                  p.translate(moved);
                  p.fillRect(r, QColor::fromRgb(c.background));
                  p.setFont(f.font);
                  p.setPen(QColor::fromRgb(c.pen));
                  p.drawText(r, flags, text);
                }
                {
                  QPainter p(&got);
                  p.translate(moved);
                  p.fillRect(r, QColor::fromRgb(c.background));
                  p.setFont(f.font);
                  p.setPen(QColor::fromRgb(c.pen));
                  const int before = KeptText::TextsFromGlyphPixels();
                  kept.Draw(p, r, flags, text, c.background);
                  fromPixels += KeptText::TextsFromGlyphPixels() - before;
                }
                ++cases;
                ASSERT_TRUE(got == want) << "differ at " << Differences(got, want);
              }
  EXPECT_GT(cases, 1000);
  EXPECT_GT(fromPixels, 1000) << "texts put together from kept glyph pixels";
}

// A new text of one line of plain characters is drawn from its font's
// kept glyphs, laying out no text, once its font was measured; a text in
// another script, of several lines, with a mnemonic, wrapped in a
// rectangle too narrow, ending in a blank or with a pair the font kerns is
// laid out.
TEST(KeptText, ANewPlainWordLaysOutNoText) {
  UiTest::EnsureApplication();
  const QFont program = ProgramFont(L"Arial", -13, false);
  QFont kerning("Arial");
  kerning.setPixelSize(13);
  kerning.setKerning(true);
  struct Case {
    const char* what;
    const QFont* font;
    const wchar_t* text;
    int flags;
    int width;
    int layouts;
  };
  const Case cases[] = {
      {"a hex word", &program, L"0237h", Qt::AlignCenter, 120, 0},
      {"a hex word, wrapped where it fits", &program, L"0A3Fh", Qt::AlignCenter | Qt::TextWordWrap, 120, 0},
      {"words of letters and marks", &program, L"AVATAR To Wa y. [Hex]", Qt::AlignLeft | Qt::AlignVCenter, 160, 0},
      {"pairs not kerned in a font kerning them", &kerning, L"0237h", Qt::AlignRight, 120, 0},
      {"a pair kerned", &kerning, L"AVATAR", Qt::AlignLeft, 120, 1},
      {"another script", &program, L"状态字", Qt::AlignLeft, 120, 1},
      {"two lines", &program, L"0237h\n0238h", Qt::AlignLeft, 120, 1},
      {"a tab", &program, L"02\t37h", Qt::AlignLeft, 120, 1},
      {"wrapped in too narrow a rectangle", &program, L"Status word", Qt::AlignLeft | Qt::TextWordWrap, 20, 1},
      {"a trailing blank", &program, L"0237h ", Qt::AlignLeft, 120, 1},
      {"a letter outside the plain ones", &program, L"état", Qt::AlignLeft, 120, 1},
  };
  QImage img(200, 40, QImage::Format_RGB32);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KeptText kept;
    QPainter p(&img);
    p.setFont(*c.font);
    // The font measured, and the rectangle's size kept, with another text.
    kept.Draw(p, QRect(0, 0, c.width, 30), c.flags, QStringLiteral("0"));
    const int before = KeptText::LayoutsMade(), measured = KeptText::FontsMeasured();
    kept.Draw(p, QRect(0, 0, c.width, 30), c.flags, QString::fromWCharArray(c.text));
    EXPECT_EQ(KeptText::LayoutsMade() - before, c.layouts);
    EXPECT_EQ(KeptText::FontsMeasured(), measured) << "a font is measured once";
  }
}

// A control painted again with its caption, font and size unchanged lays
// out no text; a new caption is laid out once, however often it is painted,
// and captions taking turns once each (captions the kept glyphs do not
// draw: in another script).
TEST_F(Captions, APaintWithAnUnchangedCaptionLaysOutNoText) {
  struct Kind {
    const char* name;
    TControl* (*make)(TWinControl* parent);
  };
  const Kind kinds[] = {
      {"panel", [](TWinControl* p) -> TControl* { return NewChild<TPanel>(p); }},
      {"label", [](TWinControl* p) -> TControl* { return NewChild<TLabel>(p); }},
      {"static text", [](TWinControl* p) -> TControl* { return NewChild<TStaticText>(p); }},
      {"group box", [](TWinControl* p) -> TControl* { return NewChild<TGroupBox>(p); }},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    TControl* c = k.make(form_);
    c->SetBounds(10, 10, 150, 40);
    c->Caption = L"0200h";
    form_->Show();
    UiTest::ProcessMessagesFor(100);
    {
      UiTest::PaintCounter paints;
      for (int i = 0; i < 3; ++i) {
        c->Invalidate();
        UiTest::ProcessMessagesFor(30);
      }
      ASSERT_GE(paints.PaintsOf(c), 3) << paints.Describe();
      EXPECT_EQ(paints.TextLayouts(), 0);
    }
    {
      UiTest::PaintCounter paints;
      c->Caption = L"字 0201h";
      UiTest::ProcessMessagesFor(30);
      c->Invalidate();
      UiTest::ProcessMessagesFor(30);
      ASSERT_GE(paints.PaintsOf(c), 2) << paints.Describe();
      EXPECT_EQ(paints.TextLayouts(), 1);
    }
    {
      // A word taking turns between two values: each laid out once.
      UiTest::PaintCounter paints;
      for (int i = 0; i < 6; ++i) {
        c->Caption = i % 2 ? L"字 0237h" : L"字 0637h";
        UiTest::ProcessMessagesFor(30);
      }
      ASSERT_GE(paints.PaintsOf(c), 6) << paints.Describe();
      EXPECT_EQ(paints.TextLayouts(), 2);
    }
    delete c;
  }
}

// What a kept layout could leave stale: a control whose caption, font or
// size changed after it was drawn shows what one made with them from the
// start shows.
TEST_F(Captions, AChangedCaptionFontOrSizeShowsAsIfMadeSo) {
  struct Change {
    const char* name;
    void (*apply)(TControl* c);
  };
  const Change changes[] = {
      {"caption", [](TControl* c) { c->Caption = L"Mot de commande[Hex]"; }},
      {"caption in another script", [](TControl* c) { c->Caption = L"控制字[十六进制]"; }},
      {"font size", [](TControl* c) { c->Font->Height = -15; }},
      {"font style", [](TControl* c) { c->Font->Style = TFontStyles() << fsBold; }},
      {"size", [](TControl* c) { c->SetBounds(10, 10, 60, 30); }},
  };
  struct Kind {
    const char* name;
    TControl* (*make)(TWinControl* parent);
  };
  const Kind kinds[] = {
      {"panel", [](TWinControl* p) -> TControl* { return NewChild<TPanel>(p); }},
      {"label", [](TWinControl* p) -> TControl* {
         auto* l = NewChild<TLabel>(p);
         l->AutoSize = false;
         return l;
       }},
      {"static text", [](TWinControl* p) -> TControl* {
         auto* s = NewChild<TStaticText>(p);
         s->AutoSize = false;
         return s;
       }},
      {"group box", [](TWinControl* p) -> TControl* { return NewChild<TGroupBox>(p); }},
  };
  auto made = [&](const Kind& k, const Change* change) {
    TControl* c = k.make(form_);
    c->SetBounds(10, 10, 150, 40);
    c->Font->Name = L"Arial";
    c->Font->Height = -11;
    c->Caption = L"Control word[Hex]";
    if (change) change->apply(c);
    return c;
  };
  form_->Show();
  for (const Kind& k : kinds)
    for (const Change& ch : changes) {
      SCOPED_TRACE(testing::Message() << k.name << ", " << ch.name);
      TControl* changed = made(k, nullptr);
      UiTest::ProcessMessagesFor(50);
      // The form holds the control alone: its picture is the control's
      // with what shows through it (a label draws on its parent).
      const QImage before = Picture(form_);  // drawn once, with the first caption
      ch.apply(changed);
      UiTest::ProcessMessagesFor(50);
      const QImage after = Picture(form_);
      EXPECT_FALSE(after == before) << "the change shows";
      delete changed;
      TControl* fresh = made(k, &ch);
      UiTest::ProcessMessagesFor(50);
      const QImage want = Picture(form_);
      delete fresh;
      ASSERT_FALSE(want.isNull());
      EXPECT_TRUE(after == want);
    }
}

}  // namespace
