// Captions laid out once: a control keeps its caption's layout and draws
// it at each paint with the toolkit's own pixels, laying it out anew only
// when the caption, its font or the control's size changed.
#include <QFont>
#include <QImage>
#include <QPainter>

#include "UiFixture.h"
#include "platform/ui/PaintCounter.h"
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

// A kept layout draws what drawText draws, pixel for pixel, the first time
// and from the kept layout after (at another place, same size), for each
// alignment, a text wider than its rectangle (clipped), wrapped and broken
// lines, trailing blanks and texts in other scripts.
TEST(KeptText, DrawsWhatDrawTextDraws) {
  UiTest::EnsureApplication();
  struct Font {
    const char* family;
    int pixels;
    bool bold;
  };
  const Font fonts[] = {{"Arial", 11, false}, {"Arial", 13, true}, {"Sans Serif", 16, false}};
  const wchar_t* texts[] = {L"0200h",        L"Status word[Hex]", L"状态字[十六进制]", L"Mot d'état ",
                            L"a longer caption than its rectangle holds", L"two\nlines",
                            L"tab\there",    L"  leading"};
  const int aligns[] = {Qt::AlignLeft | Qt::AlignTop,     Qt::AlignHCenter | Qt::AlignVCenter,
                        Qt::AlignRight | Qt::AlignBottom, Qt::AlignLeft | Qt::AlignVCenter,
                        Qt::AlignRight | Qt::AlignVCenter, Qt::AlignHCenter | Qt::AlignTop};
  const int modes[] = {Qt::TextSingleLine, 0, Qt::TextWordWrap};
  const QSize sizes[] = {QSize(120, 24), QSize(37, 13), QSize(90, 61)};
  int cases = 0;
  for (const Font& f : fonts)
    for (const wchar_t* t : texts)
      for (int align : aligns)
        for (int mode : modes)
          for (const QSize& size : sizes) {
            QFont font(f.family);
            font.setPixelSize(f.pixels);
            font.setBold(f.bold);
            const QString text = QString::fromWCharArray(t);
            const int flags = align | mode;
            KeptText kept;
            for (const QPoint at : {QPoint(3, 4), QPoint(17, 9)}) {
              SCOPED_TRACE(testing::Message() << f.family << " " << f.pixels << (f.bold ? " bold" : "") << " \""
                                              << text.toStdString() << "\" flags " << flags << " in "
                                              << size.width() << "x" << size.height() << " at " << at.x());
              QImage want(160, 90, QImage::Format_RGB32), got(160, 90, QImage::Format_RGB32);
              want.fill(Qt::white);
              got.fill(Qt::white);
              const QRect r(at, size);
              {
                QPainter p(&want);
                p.setFont(font);
                p.setPen(Qt::black);
                p.drawText(r, flags, text);
              }
              {
                QPainter p(&got);
                p.setFont(font);
                p.setPen(Qt::black);
                kept.Draw(p, r, flags, text);
              }
              ++cases;
              ASSERT_TRUE(got == want) << "differ at " << Differences(got, want);
            }
          }
  EXPECT_GT(cases, 1000);
}

// A control painted again with its caption, font and size unchanged lays
// out no text; a new caption is laid out once, however often it is painted,
// and captions taking turns once each.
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
      c->Caption = L"0201h";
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
        c->Caption = i % 2 ? L"0237h" : L"0637h";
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
