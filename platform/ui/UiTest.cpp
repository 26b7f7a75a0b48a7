/*
 * Drives controls as a user would and reads back what was shown, drawn or printed. Input to a
 * control generally checks that it can be reached, focuses it, checks that the handlers have not
 * destroyed it, then calls it or VclBridge inside Safe. The Native functions send plain Qt events
 * to widgets instead. Recorders replace a global hook or pointer while they live and then put the
 * previous one back, so nested ones must end in reverse order. The PDF functions index a file's
 * objects, read the fonts' maps and turn the glyph codes of each page back into text.
 */
#include "platform/ui/UiTest.h"

#include <QApplication>
#include <QBackingStore>
#include <QByteArray>
#include <QComboBox>
#include <QEventLoop>
#include <QFile>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <map>
#include <sstream>
#include <string>

#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ShownPixels.h"
#include "platform/ui/UiTestTreePaint.h"
#include "platform/ui/qt/VclQt.h"

namespace UiTest {

// The default-button bits give an index into the buttons in the order listed below: MB_YESNOCANCEL
// with MB_DEFBUTTON2 gives index 1, hence IDNO.
int DefaultAnswer(int flags) {
  int def = (flags & MB_DEFBUTTON3) ? 2 : (flags & MB_DEFBUTTON2) ? 1 : 0;
  auto pick = [def](std::initializer_list<int> ids) {
    int i = 0;
    for (int id : ids)
      if (i++ == def) return id;
    // An index past the last button, such as MB_DEFBUTTON3 with MB_YESNO, falls back to the first
    // one.
    return *ids.begin();
  };
  // The low four bits hold the button set; the icon and default-button bits lie above them. A set
  // without a case of its own, MB_OK among them, answers IDOK.
  switch (flags & 0xF) {
    case MB_OKCANCEL: return pick({IDOK, IDCANCEL});
    case MB_ABORTRETRYIGNORE: return pick({IDABORT, IDRETRY, IDIGNORE});
    case MB_YESNOCANCEL: return pick({IDYES, IDNO, IDCANCEL});
    case MB_YESNO: return pick({IDYES, IDNO});
    case MB_RETRYCANCEL: return pick({IDRETRY, IDCANCEL});
    default: return IDOK;
  }
}

// The hook captures this, so the recorder must stay at its address while installed. It replaces
// the previous hook and does not pass calls on to it.
MessageBoxRecorder::MessageBoxRecorder() {
  previous_ = SetMessageBoxHook([this](const MessageBoxCall& c) {
    Calls.push_back(c);
    // Scripted answers are used up in order, one per box. With Answers holding just IDNO, the
    // first box gets IDNO and the second its default button.
    if (!Answers.empty()) {
      int a = Answers.front();
      Answers.pop_front();
      return a;
    }
    return DefaultAnswer(c.Flags);
  });
}

MessageBoxRecorder::~MessageBoxRecorder() { SetMessageBoxHook(std::move(previous_)); }

// Before the first box this is a shared empty record, so its fields can be read without a check.
// Otherwise it refers into Calls: copy it before that list changes.
const MessageBoxCall& MessageBoxRecorder::Last() const {
  static const MessageBoxCall none;
  return Calls.empty() ? none : Calls.back();
}

std::vector<UnicodeString> MessageBoxRecorder::Texts() const {
  std::vector<UnicodeString> r;
  for (auto& c : Calls) r.push_back(c.Text);
  return r;
}

// The count and the caption are taken before the caller's hook runs, as that hook may change or
// close the form. With an empty hook the form is only recorded.
ModalAnswerer::ModalAnswerer(ModalHook hook) {
  previous_ = SetModalHook([this, hook = std::move(hook)](TForm& f) {
    ++Calls;
    Captions.push_back(f.GetCaption());
    if (hook) hook(f);
  });
}

ModalAnswerer::~ModalAnswerer() { SetModalHook(std::move(previous_)); }

// Notes each target and answers true without looking at it, so a target that could not be opened
// gets the same answer.
ShellOpenRecorder::ShellOpenRecorder() {
  previous_ = SetShellOpenHook([this](const UnicodeString& s) {
    Opened.push_back(s);
    return true;
  });
}

ShellOpenRecorder::~ShellOpenRecorder() { SetShellOpenHook(std::move(previous_)); }

// Runs a real event loop, so timers that fall due in the meantime fire too. A negative time counts
// as 0.
void ProcessMessagesFor(int ms) {
  EnsureApplication();
  QEventLoop loop;
  QTimer::singleShot(std::max(0, ms), &loop, &QEventLoop::quit);
  loop.exec();
  // The loop may quit with events still queued; this pass handles those that are ready, without
  // waiting for more.
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void ProcessMessages() {
  EnsureApplication();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Climbs while a control takes the setting from its parent, and answers with the first one that
// has its own or that has no parent. Null gives false.
bool HintShown(const TControl* c) {
  while (c) {
    if (!c->ParentShowHint() || !c->GetParent()) return c->ShowHint();
    c = c->GetParent();
  }
  return false;
}

// Sends a tooltip event to the middle of the control and reads the text Qt then shows; empty when
// the event was not accepted. The tip is hidden again so that it cannot be mistaken for the answer
// to a later query.
UnicodeString HoverHint(TControl* c) {
  if (!c || !c->Widget()) return UnicodeString();
  QWidget* w = c->Widget();
  // A user scrolls to a control before resting the pointer on it.
  for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(p)) area->ensureWidgetVisible(w, 0, 0);
  QWidget* top = w->window();
  const QPoint at = w->mapTo(top, w->rect().center());
  // What lies under the pointer there gets the event, as for a real hover;
  // a widget without a tip passes it on to its parent.
  QWidget* target = top->childAt(at);
  // childAt finds nothing where the point lies on the window's own surface.
  if (!target) target = top;
  QHelpEvent e(QEvent::ToolTip, target->mapFrom(top, at), top->mapToGlobal(at));
  const bool shown = QApplication::sendEvent(target, &e) && e.isAccepted();
  const UnicodeString text = shown ? QToolTip::text().toStdWString() : UnicodeString();
  QToolTip::hideText();
  return text;
}

// Qt's width and height leave out the window's frame, so the form's frame sizes are added. Without
// a widget the size is 0 by 0.
TPoint ShownWindowSize(TForm* f) {
  if (!f || !f->Widget()) return TPoint(0, 0);
  QWidget* w = f->Widget()->window();
  return TPoint(w->width() + f->FrameWidth(), w->height() + f->FrameHeight());
}

// Scrolls first and measures afterwards: true only if neither a parent nor the window cuts
// anything off the control. One that is hidden within its window gives false before anything
// scrolls.
bool ScrollToShow(TControl* c) {
  if (!c || !c->Widget()) return false;
  QWidget* target = c->Widget();
  QWidget* window = target->window();
  if (!target->isVisibleTo(window)) return false;
  // Innermost scroll area first: each brings what it holds of c into its
  // view, then the one around it.
  // (The whole control, not an edit's cursor as ensureWidgetVisible
  // would.)
  for (QWidget* p = target->parentWidget(); p; p = p->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(p)) {
      if (!area->widget()) continue;
      const QRect r(target->mapTo(area->widget(), QPoint(0, 0)), target->size());
      const QSize view = area->viewport()->size();
      // Moves the bar just far enough to show [from, to). With value 0 and room 100, a control
      // from 120 to 150 gives 50. One from 120 to 300 gives 200 and then 120: when it is larger
      // than the view, its start wins.
      auto bring = [](QScrollBar* bar, int from, int to, int room) {
        int v = bar->value();
        if (to > v + room) v = to - room;
        if (from < v) v = from;
        bar->setValue(v);
      };
      // QRect::right() and bottom() name the last pixel inside, so 1 is added to get the exclusive
      // end.
      bring(area->horizontalScrollBar(), r.left(), r.right() + 1, view.width());
      bring(area->verticalScrollBar(), r.top(), r.bottom() + 1, view.height());
      // Lets the scrolled contents settle before the next area outwards measures the control's
      // position.
      ProcessMessages();
    }
  // What of c its parents let show, in the window's coordinates.
  QRect r = target->rect();
  // Each step moves the rectangle into the parent's coordinates and cuts it there. A control 100
  // wide at x 50 in a parent 120 wide keeps 70, so the sizes differ and the answer is false.
  for (QWidget* w = target; w != window; w = w->parentWidget()) {
    r.translate(w->pos());
    r &= w->parentWidget()->rect();
  }
  return r.size() == target->size();
}

// Judges by pixels, not by the selection alone: a selected row counts when more than half of its
// visible pixels differ from the tree's base colour. Null, or a tree whose widget is no
// QTreeWidget, gives an empty list.
std::vector<TTreeNode*> TreeHighlighted(TTreeView* t) {
  std::vector<TTreeNode*> nodes;
  auto* w = t ? qobject_cast<QTreeWidget*>(t->Widget()) : nullptr;
  if (!w) return nodes;
  w->ensurePolished();
  // The palette's present group follows the window's activity.
  const QRgb base = w->palette().color(QPalette::Base).rgb();
  for (QTreeWidgetItemIterator it(w, QTreeWidgetItemIterator::Selected); *it; ++it) {
    QTreeWidgetItem* item = *it;
    bool open = !item->isHidden();
    // Scrolling to a row in a closed folder would open it.
    for (QTreeWidgetItem* p = item->parent(); p && open; p = p->parent()) open = p->isExpanded() && !p->isHidden();
    if (!open) continue;
    w->scrollToItem(item);
    // A row is measured by the part inside the viewport only; what is still outside after
    // scrolling has no say.
    const QRect r = w->visualItemRect(item).intersected(w->viewport()->rect());
    if (r.isEmpty()) continue;
    const QImage img = w->viewport()->grab(r).toImage().convertToFormat(QImage::Format_RGB32);
    qint64 other = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if ((img.pixel(x, y) & 0xFFFFFFu) != (base & 0xFFFFFFu)) ++other;
    // Exactly half is not enough: of a row of 100 by 20 pixels, 1001 must differ.
    if (other * 2 > qint64(img.width()) * img.height())
      nodes.push_back(reinterpret_cast<TTreeNode*>(item->data(0, Qt::UserRole).value<quintptr>()));
  }
  return nodes;
}

// grab renders the widget afresh, so it need not be on the screen. False without a widget or when
// the file cannot be written.
bool GrabToPng(TControl* c, const UnicodeString& path) {
  if (!c || !c->Widget()) return false;
  QWidget* w = c->Widget();
  w->ensurePolished();
  QPixmap pm = w->grab();
  return pm.save(QStr(path), "PNG");
}

// Compares what the window's backing store holds with a fresh painting of the control, which finds
// areas left stale after a change. On failure `where` gets the reason or the first differing
// pixel, on success the number of pixels compared.
bool ShownAsPaintedAnew(TControl* c, std::string* where) {
  auto fail = [&](const std::string& why) {
    if (where) *where = why;
    return false;
  };
  QWidget* w = c ? c->Widget() : nullptr;
  if (!w || !w->isVisible()) return fail("not shown");
  // Pending repaints must reach the backing store first, or they would be reported as differences.
  ProcessMessages();
  QWidget* top = w->window();
  QBackingStore* store = top->backingStore();
  QPaintDevice* device = store ? store->paintDevice() : nullptr;
  // The static_cast below relies on this test: only a raster store keeps its pixels in a QImage.
  if (!device || device->devType() != QInternal::Image) return fail("no backing image");
  const QImage& shown = *static_cast<const QImage*>(device);
  // The lookups below use widget coordinates as image coordinates, which holds only at a ratio of
  // 1.
  if (shown.devicePixelRatio() != 1.0) return fail("scaled backing image");
  const QImage fresh = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QPoint at = w->mapTo(top, QPoint(0, 0));
  // The part of c its parents leave in view (a page larger than the
  // window's room for it shows in part).
  QRect inView(at, w->size());
  for (QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
    inView &= QRect(p->mapTo(top, QPoint(0, 0)), p->size());
  inView &= top->rect();
  std::size_t compared = 0;
  // Back in the control's own coordinates: if it lies at (30, 40) and its visible part begins at
  // (30, 60), the comparison starts at its row 20.
  for (const QRect& r : {inView.translated(-at)}) {
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) {
        const QPoint s = QPoint(x, y) + at;
        // A pixel missing from either image is skipped without being counted, which is why the
        // count is checked at the end.
        if (!shown.rect().contains(s) || !fresh.rect().contains(x, y)) continue;
        ++compared;
        // The mask leaves out the top byte, so only red, green and blue have to agree.
        if ((shown.pixel(s) & 0xFFFFFFu) == (fresh.pixel(x, y) & 0xFFFFFFu)) continue;
        std::ostringstream text;
        text << "pixel " << x << "," << y << " shows " << std::hex << (shown.pixel(s) & 0xFFFFFFu) << ", anew "
             << (fresh.pixel(x, y) & 0xFFFFFFu);
        return fail(text.str());
      }
  }
  // Without this a control scrolled wholly out of view would pass with nothing compared.
  if (compared == 0) {
    std::ostringstream t;
    t << "nothing of it shown: backing " << shown.width() << "x" << shown.height() << " at " << at.x() << "," << at.y();
    return fail(t.str());
  }
  if (where) *where = std::to_string(compared) + " pixels alike";
  return true;
}

namespace {

// ---- reading back the PDF target's files: only what Qt's writer produces
// (objects "N 0 obj", flate streams, Type0 fonts with 16-bit codes).
struct PdfFile {
  // The file's bytes. The entries of objects are offsets into them, so this is filled before Index
  // runs and must not change afterwards.
  std::string data;
  std::map<int, std::pair<std::size_t, std::size_t>> objects;  // number -> body [begin, end)

  // Finds the objects by scanning for their headers, without the file's cross-reference table. A
  // number that occurs again replaces its earlier entry.
  void Index() {
    const std::string head = " 0 obj";
    for (std::size_t at = data.find(head); at != std::string::npos; at = data.find(head, at + 1)) {
      // Walks back over the digits of the number: for "12 0 obj" it stops on the 1. Without
      // digits, or when they do not start a line, the match is a chance one inside other data.
      std::size_t b = at;
      while (b > 0 && std::isdigit(static_cast<unsigned char>(data[b - 1]))) --b;
      if (b == at || (b > 0 && data[b - 1] != '\n')) continue;
      const int n = std::atoi(data.c_str() + b);
      const std::size_t begin = at + head.size();
      std::size_t end = data.find("endobj", begin);
      // Compressed data may hold the bytes "endobj" by chance, so for an object with a stream the
      // search for its end starts again behind "endstream".
      const std::size_t stream = data.find("stream", begin);
      if (stream != std::string::npos && stream < end) {
        const std::size_t streamEnd = data.find("endstream", stream + 6);
        if (streamEnd != std::string::npos) end = data.find("endobj", streamEnd);
      }
      if (end == std::string::npos) break;
      objects[n] = {begin, end};
      // Going on from the end keeps the object's contents from being searched for headers.
      at = end;
    }
  }
  // An unknown number, also the -1 of Ref, gives an empty string, so following a missing reference
  // finds nothing instead of failing.
  std::string Body(int n) const {
    auto it = objects.find(n);
    return it == objects.end() ? std::string() : data.substr(it->second.first, it->second.second - it->second.first);
  }
  // The dictionary part of an object (before its stream).
  std::string Dict(int n) const {
    const std::string b = Body(n);
    return b.substr(0, b.find("stream"));
  }
  // The object number after key ("/Contents 9 0 R" -> 9), or -1.
  static int Ref(const std::string& dict, const std::string& key) {
    // The space keeps longer keys from matching: looking for "/Font" passes over "/FontDescriptor
    // 7 0 R".
    const std::size_t at = dict.find(key + " ");
    return at == std::string::npos ? -1 : std::atoi(dict.c_str() + at + key.size() + 1);
  }
  // Gives the decoded data of the object's stream, or an empty string when it has none or cannot
  // be inflated. Data without /FlateDecode comes back as it stands.
  std::string Stream(int n) const {
    const std::string b = Body(n);
    std::size_t s = b.find("stream");
    const std::size_t e = b.rfind("endstream");
    if (s == std::string::npos || e == std::string::npos) return {};
    // Steps over the six letters of the keyword and the line end, CR LF or LF, that parts it from
    // the data.
    s += 6;
    if (b[s] == '\r') ++s;
    if (b[s] == '\n') ++s;
    // One end-of-line marker precedes "endstream"; the data itself may end
    // in a CR or LF byte, so a deflated stream is tried with one marker cut
    // (CR LF, LF or CR), then whole.
    std::size_t end = e;
    if (end >= s + 2 && b[end - 2] == '\r' && b[end - 1] == '\n') {
      end -= 2;
    } else if (end > s && (b[end - 1] == '\n' || b[end - 1] == '\r')) {
      --end;
    }
    // Only a filter named in front of the data counts. When there is none, find gives npos, which
    // is also greater than s.
    if (b.find("/FlateDecode") > s) return b.substr(s, end - s);
    for (std::size_t stop : {end, e}) {
      const std::string raw = b.substr(s, stop - s);
      // qUncompress wants the expected size in front; it grows its buffer.
      QByteArray z(4, '\0');
      // Written below as four bytes, highest first, as qUncompress reads them: 100 raw bytes give
      // 1824, stored as 00 00 07 20.
      const uint32_t guess = static_cast<uint32_t>(raw.size() * 8 + 1024);
      for (int i = 0; i < 4; ++i) z[i] = static_cast<char>(guess >> (24 - 8 * i));
      z.append(raw.data(), static_cast<qsizetype>(raw.size()));
      const QByteArray u = qUncompress(z);
      // An empty result counts as a failed attempt, and the next possible end is tried.
      if (!u.isEmpty()) return std::string(u.constData(), static_cast<std::size_t>(u.size()));
    }
    return {};
  }
};

uint32_t HexValue(const std::string& s) { return static_cast<uint32_t>(std::strtoul(s.c_str(), nullptr, 16)); }

// Four hex digits make one UTF-16 unit; an incomplete group at the end is ignored.
void AppendUtf16(std::wstring& out, const std::string& hex) {
  std::vector<uint16_t> units;
  for (std::size_t i = 0; i + 4 <= hex.size(); i += 4)
    units.push_back(static_cast<uint16_t>(HexValue(hex.substr(i, 4))));
  for (std::size_t i = 0; i < units.size(); ++i) {
    // A surrogate pair becomes one character, which takes a wchar_t of more than 16 bits: D83D
    // DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra ++i skips the second half.
    if (units[i] >= 0xD800 && units[i] < 0xDC00 && i + 1 < units.size())
      out += static_cast<wchar_t>(0x10000 + ((units[i] - 0xD800) << 10) + (units[i + 1] - 0xDC00)), ++i;
    else
      out += static_cast<wchar_t>(units[i]);
  }
}

// A ToUnicode map: bfchar pairs and bfrange lines (both forms).
std::map<uint32_t, std::wstring> ReadCMap(const std::string& cmap) {
  std::map<uint32_t, std::wstring> m;
  std::vector<std::string> tokens;  // hex strings and brackets
  // Collects the tokens of each block between begin and end, then uses them up in pairs (bfchar)
  // or groups (bfrange). Leftover tokens that make no whole group are dropped.
  auto section = [&](const char* begin, const char* end, bool range) {
    for (std::size_t at = cmap.find(begin); at != std::string::npos; at = cmap.find(begin, at + 1)) {
      const std::size_t stop = cmap.find(end, at);
      tokens.clear();
      for (std::size_t i = at + std::strlen(begin); i < stop; ++i) {
        if (cmap[i] == '<') {
          const std::size_t close = cmap.find('>', i);
          tokens.push_back(cmap.substr(i + 1, close - i - 1));
          i = close;
        } else if (cmap[i] == '[' || cmap[i] == ']') {
          tokens.push_back(std::string(1, cmap[i]));
        }
      }
      for (std::size_t t = 0; t < tokens.size();) {
        if (!range && t + 1 < tokens.size()) {
          // The target may be several characters: <0041> <00660069> maps code 0x41 to "fi".
          AppendUtf16(m[HexValue(tokens[t])], tokens[t + 1]);
          t += 2;
        } else if (range && t + 2 < tokens.size()) {
          const uint32_t lo = HexValue(tokens[t]), hi = HexValue(tokens[t + 1]);
          // The bracket form lists one string per code: <0003> <0005> [<0041> <0042> <0043>] maps
          // 3, 4 and 5 to A, B and C. Entries beyond the range are skipped up to the bracket.
          if (tokens[t + 2] == "[") {
            std::size_t k = t + 3;
            for (uint32_t c = lo; c <= hi && k < tokens.size() && tokens[k] != "]"; ++c, ++k)
              AppendUtf16(m[c], tokens[k]);
            while (k < tokens.size() && tokens[k] != "]") ++k;
            t = k + 1;
          } else {
            // The plain form counts on from the first character: <0010> <0012> <0061> maps 0x10,
            // 0x11 and 0x12 to a, b and c.
            const uint32_t first = HexValue(tokens[t + 2]);
            for (uint32_t c = lo; c <= hi; ++c) m[c] = std::wstring(1, static_cast<wchar_t>(first + (c - lo)));
            t += 3;
          }
        } else {
          break;
        }
      }
    }
  };
  section("beginbfchar", "endbfchar", false);
  section("beginbfrange", "endbfrange", true);
  return m;
}

// One string per BT .. ET of a content stream, through the fonts' maps.
std::vector<UnicodeString> ContentTexts(const std::string& c,
                                        const std::map<std::string, std::map<uint32_t, std::wstring>>& fonts) {
  std::vector<UnicodeString> out;
  std::wstring text;
  bool inText = false;
  // Operands come before their operator in PDF: in "/F1 12 Tf" the name is kept here until Tf
  // selects the font.
  std::string lastName;
  // Points into fonts. While it is null, because no known font has been selected, glyph codes are
  // read but add no text.
  const std::map<uint32_t, std::wstring>* font = nullptr;
  for (std::size_t i = 0; i < c.size();) {
    const char ch = c[i];
    if (std::isspace(static_cast<unsigned char>(ch))) {
      ++i;
    } else if (ch == '<' && inText) {
      const std::size_t close = c.find('>', i);
      if (close == std::string::npos) break;
      const std::string hex = c.substr(i + 1, close - i - 1);
      // Each code takes four digits, so <00010002> holds the codes 1 and 2. A code that the font's
      // map lacks adds nothing.
      for (std::size_t k = 0; k + 4 <= hex.size(); k += 4) {
        const uint32_t code = HexValue(hex.substr(k, 4));
        if (!font) continue;
        auto g = font->find(code);
        // The writer maps the space glyph back to a tab (both share it).
        if (g != font->end()) text += g->second == L"\t" ? std::wstring(L" ") : g->second;
      }
      i = close + 1;
    } else if (ch == '(') {  // literal strings: skipped (Qt writes glyph codes)
      // Parentheses nest and a backslash takes the next character with it, so the string ends
      // where the depth returns to 0. Its contents must not be read as operators.
      int depth = 0;
      for (; i < c.size(); ++i) {
        if (c[i] == '\\')
          ++i;
        else if (c[i] == '(')
          ++depth;
        else if (c[i] == ')' && --depth == 0)
          break;
      }
      ++i;
    } else {
      // The first character is taken whatever it is, so the loop moves on even at a bracket, and a
      // name keeps its slash. The run then ends before white space or a delimiter.
      std::size_t e = i + 1;
      while (e < c.size() && !std::isspace(static_cast<unsigned char>(c[e])) && c[e] != '<' && c[e] != '/' &&
             c[e] != '[' && c[e] != ']' && c[e] != '(')
        ++e;
      const std::string token = c.substr(i, e - i);
      i = e;
      // BT clears the text but not the font, because a font selected earlier stays in force across
      // text objects.
      if (token == "BT") {
        inText = true;
        text.clear();
      } else if (token == "ET") {
        inText = false;
        out.push_back(text);
      } else if (token[0] == '/') {
        lastName = token.substr(1);
      } else if (token == "Tf") {
        auto f = fonts.find(lastName);
        font = f == fonts.end() ? nullptr : &f->second;
      }
    }
  }
  return out;
}

}  // namespace

// Follows the references from the page tree to each page, its resources, their fonts and the
// ToUnicode maps, then decodes the page's contents with those maps. Gives one list per page in the
// order of /Kids. A file that cannot be opened gives no pages, a page without contents an empty
// list.
std::vector<std::vector<UnicodeString>> PdfPageTexts(const UnicodeString& path) {
  std::vector<std::vector<UnicodeString>> pages;
  QFile file(QStr(path));
  if (!file.open(QIODevice::ReadOnly)) return pages;
  PdfFile pdf;
  const QByteArray all = file.readAll();
  pdf.data.assign(all.constData(), static_cast<std::size_t>(all.size()));
  pdf.Index();
  // The page tree: "/Type /Pages" with its "/Kids [a 0 R b 0 R]".
  std::vector<int> kids;
  // The node with the lowest object number is used and its kids are taken for pages, so this
  // expects a flat page tree.
  for (const auto& [n, range] : pdf.objects) {
    const std::string d = pdf.Dict(n);
    if (d.find("/Type /Pages") == std::string::npos) continue;
    const std::size_t open = d.find('[', d.find("/Kids"));
    const std::size_t close = d.find(']', open);
    // A reference reads as number, generation and the letter R: "4 0 R 9 0 R" gives the objects 4
    // and 9.
    std::istringstream list(d.substr(open + 1, close - open - 1));
    int num, gen;
    std::string r;
    while (list >> num >> gen >> r) kids.push_back(num);
    break;
  }
  for (int page : kids) {
    const std::string d = pdf.Dict(page);
    const int resources = PdfFile::Ref(d, "/Resources");
    // The resources may be an object of their own or stand in the page's dictionary itself.
    std::string res = resources >= 0 ? pdf.Dict(resources) : d;
    std::map<std::string, std::map<uint32_t, std::wstring>> fonts;
    const std::size_t f = res.find("/Font");
    if (f != std::string::npos) {
      const std::size_t open = res.find("<<", f), close = res.find(">>", open);
      std::istringstream list(res.substr(open + 2, close - open - 2));
      std::string name, r;
      int num, gen;
      // For an entry such as "/F7 7 0 R" the slash is cut off, so that the key equals the name
      // ContentTexts looks up. A font without a ToUnicode map is left out, and text set in it is
      // dropped.
      while (list >> name >> num >> gen >> r) {
        const int cmap = PdfFile::Ref(pdf.Dict(num), "/ToUnicode");
        if (cmap >= 0) fonts[name.substr(1)] = ReadCMap(pdf.Stream(cmap));
      }
    }
    const int contents = PdfFile::Ref(d, "/Contents");
    pages.push_back(contents >= 0 ? ContentTexts(pdf.Stream(contents), fonts) : std::vector<UnicodeString>{});
  }
  return pages;
}

// Joins the texts of all pages in page order; where one page ends is no longer visible in the
// result.
std::vector<UnicodeString> PdfText(const UnicodeString& path) {
  std::vector<UnicodeString> all;
  for (auto& page : PdfPageTexts(path))
    for (auto& t : page) all.push_back(std::move(t));
  return all;
}

namespace {
// A user can reach the control: it and its parents are enabled and
// visible (the form itself may be hidden: tests need not show it).
bool Usable(TControl* c) {
  // Being hidden counts only for something that has a parent, which exempts the form. A disabled
  // form still makes its controls unreachable.
  for (TControl* p = c; p; p = p->GetParent()) {
    if (!p->GetEnabled()) return false;
    if (!p->GetVisible() && p->GetParent()) return false;
  }
  return true;
}

// The control after (or before) c in tab order within its form.
TWinControl* NextInTabOrder(TWinControl* c, bool forward) {
  TWinControl* root = VclBridge::RootOf(c);
  if (!root) return nullptr;
  std::vector<TWinControl*> order;
  // Goes depth first: what a container holds comes right after it, before its next sibling. It is
  // a std::function because it calls itself.
  std::function<void(TWinControl*)> walk = [&](TWinControl* w) {
    std::vector<TWinControl*> kids;
    for (int i = 0; i < w->GetControlCount(); ++i)
      if (auto* k = dynamic_cast<TWinControl*>(w->GetControls(i))) kids.push_back(k);
    // Stable, so that controls with equal tab order keep the order in which their parent lists
    // them.
    std::stable_sort(kids.begin(), kids.end(),
                     [](TWinControl* a, TWinControl* b) { return a->GetTabOrder() < b->GetTabOrder(); });
    for (TWinControl* k : kids) {
      // A hidden or disabled container takes everything inside it out of the order, while one that
      // is merely no tab stop is still searched.
      if (!k->GetVisible() || !k->GetEnabled()) continue;
      if (k->GetTabStop()) order.push_back(k);
      walk(k);
    }
  };
  walk(root);
  if (order.empty()) return nullptr;
  auto it = std::find(order.begin(), order.end(), c);
  // When c is no tab stop itself, the first one is taken in either direction.
  if (it == order.end()) return order.front();
  long i = it - order.begin();
  long n = static_cast<long>(order.size());
  // Wraps around at both ends. Going back from index 0 of 5, -1 % 5 is -1 in C++; adding 5 gives
  // 4, the last one.
  return order[static_cast<size_t>(((i + (forward ? 1 : -1)) % n + n) % n)];
}

// Gives the character a key types, or 0 for a key that has none here. Letters follow Shift alone:
// 'A' is 65, and 65 + 32 is 'a'. A digit with Shift gives 0, as its symbol differs between
// keyboard layouts.
wchar_t CharOf(WORD vk, TShiftState shift) {
  if (vk >= 'A' && vk <= 'Z') return shift.Contains(ssShift) ? vk : static_cast<wchar_t>(vk + 32);
  if (vk >= '0' && vk <= '9' && !shift.Contains(ssShift)) return vk;
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<wchar_t>(L'0' + (vk - VK_NUMPAD0));
  switch (vk) {
    case VK_RETURN: return L'\r';
    case VK_BACK: return L'\b';
    case VK_ESCAPE: return 27;
    case VK_SPACE: return L' ';
    case VK_TAB: return L'\t';
    case VK_OEM_PERIOD:
    case VK_DECIMAL: return L'.';
    case VK_OEM_COMMA: return L',';
    case VK_OEM_MINUS:
    case VK_SUBTRACT: return L'-';
    case VK_OEM_PLUS: return shift.Contains(ssShift) ? L'+' : L'=';
    case VK_ADD: return L'+';
    default: return 0;
  }
}

// Ignores Shift: 'a' and 'A' both give the key 'A', and '+' shares its key with '='. A character
// not listed gives 0; Key then still delivers it as text.
WORD VkOf(wchar_t ch) {
  if (ch >= L'a' && ch <= L'z') return static_cast<WORD>(ch - 32);
  if (ch >= L'A' && ch <= L'Z') return static_cast<WORD>(ch);
  if (ch >= L'0' && ch <= L'9') return static_cast<WORD>(ch);
  switch (ch) {
    case L'\r': return VK_RETURN;
    case L'\b': return VK_BACK;
    case 27: return VK_ESCAPE;
    case L' ': return VK_SPACE;
    case L'\t': return VK_TAB;
    case L'.': return VK_OEM_PERIOD;
    case L',': return VK_OEM_COMMA;
    case L'-': return VK_OEM_MINUS;
    case L'+':
    case L'=': return VK_OEM_PLUS;
    default: return 0;
  }
}

// Letters and digits have the same values in both codings. The function keys run in sequence in
// both, so VK_F5 gives Key_F1 + 4, which is Key_F5. Keypad keys become their counterparts on the
// main keyboard.
int QtKeyOfVk(WORD vk) {
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return vk;
  if (vk >= VK_F1 && vk <= VK_F12) return Qt::Key_F1 + (vk - VK_F1);
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return Qt::Key_0 + (vk - VK_NUMPAD0);
  switch (vk) {
    case VK_RETURN: return Qt::Key_Return;
    case VK_BACK: return Qt::Key_Backspace;
    case VK_ESCAPE: return Qt::Key_Escape;
    case VK_SPACE: return Qt::Key_Space;
    case VK_TAB: return Qt::Key_Tab;
    case VK_DELETE: return Qt::Key_Delete;
    case VK_INSERT: return Qt::Key_Insert;
    case VK_HOME: return Qt::Key_Home;
    case VK_END: return Qt::Key_End;
    case VK_PRIOR: return Qt::Key_PageUp;
    case VK_NEXT: return Qt::Key_PageDown;
    case VK_LEFT: return Qt::Key_Left;
    case VK_RIGHT: return Qt::Key_Right;
    case VK_UP: return Qt::Key_Up;
    case VK_DOWN: return Qt::Key_Down;
    case VK_OEM_PERIOD:
    case VK_DECIMAL: return Qt::Key_Period;
    case VK_OEM_COMMA: return Qt::Key_Comma;
    case VK_OEM_MINUS:
    case VK_SUBTRACT: return Qt::Key_Minus;
    case VK_OEM_PLUS:
    case VK_ADD: return Qt::Key_Plus;
    default: return Qt::Key_unknown;
  }
}

// Only these three have a Qt modifier; mouse buttons held in the shift state are left out.
Qt::KeyboardModifiers ModsOf(TShiftState s) {
  Qt::KeyboardModifiers m;
  if (s.Contains(ssShift)) m |= Qt::ShiftModifier;
  if (s.Contains(ssCtrl)) m |= Qt::ControlModifier;
  if (s.Contains(ssAlt)) m |= Qt::AltModifier;
  return m;
}

// The widget that takes the keys of c (its focus widget when it has one).
QWidget* KeyTarget(TWinControl* c) {
  QWidget* w = c->Widget();
  // While a grid cell is being edited, the keys belong to its in-place editor, not to the grid.
  if (auto* g = dynamic_cast<TDrawGrid*>(c); g && g->InplaceEditor()) return g->InplaceEditor();
  // The focus may sit in a widget inside c that ControlOf counts as part of it; keys sent to the
  // outer widget would miss it.
  if (QWidget* fw = QApplication::focusWidget(); fw && ControlOf(fw) == c) return fw;
  return w;
}

// One whole key stroke: focus, Tab navigation, VclBridge::KeyPress, the Qt event, then the
// release. Handlers run by the focus change or the press may destroy c, so after each of these
// steps it is checked again.
void Key(TWinControl* c, WORD vk, TShiftState shift, wchar_t ch) {
  if (!c || !Usable(c)) return;
  Focus(c);
  if (!TComponent::IsAlive(c)) return;
  // Tab is used up by moving the focus, back with Shift, and sends no key event unless the control
  // wants it.
  if (vk == VK_TAB && !VclBridge::WantsTab(c)) {
    if (TWinControl* n = NextInTabOrder(c, !shift.Contains(ssShift))) Focus(n);
    return;
  }
  bool hasChar = ch != 0 && !shift.Contains(ssCtrl) && !shift.Contains(ssAlt);
  // Ctrl with a letter types a control character: for Ctrl+C, 'C' - 'A' + 1 gives 3. This sets
  // hasChar again, which Ctrl had just ruled out.
  if (shift.Contains(ssCtrl) && vk >= 'A' && vk <= 'Z') {
    ch = static_cast<wchar_t>(vk - 'A' + 1);
    hasChar = true;
  }
  // KeyPress may replace the character. The Qt key is then derived from the new one, since the key
  // of vk would no longer match the text.
  const wchar_t orig = ch;
  bool swallow = false;
  Safe([&] { swallow = VclBridge::KeyPress(c, vk, shift, ch, hasChar); });
  if (!TComponent::IsAlive(c)) return;
  // A swallowed key sends no Qt event, but its release below still takes place.
  if (!swallow) {
    QWidget* target = KeyTarget(c);
    int qk = QtKeyOfVk(vk);
    QString text = hasChar ? QString(QChar(static_cast<char16_t>(ch))) : QString();
    if (hasChar && ch != orig) qk = VclBridge::QtKeyForChar(ch);
    QKeyEvent press(QEvent::KeyPress, qk, ModsOf(shift), text);
    // The flag marks a press that comes from here; NativeKey and NativeChar send theirs without
    // it.
    g_rawKeyDelivery = true;
    Safe([&] { QApplication::sendEvent(target, &press); });
    g_rawKeyDelivery = false;
  }
  if (!TComponent::IsAlive(c)) return;
  Safe([&] { VclBridge::KeyRelease(c, vk, shift); });
}
}  // namespace

// Moves the focus in Qt first and then in VclBridge. An invisible widget skips the Qt part, so the
// controls of a form that is not shown still go through VclBridge.
void Focus(TWinControl* c) {
  if (!c || !TComponent::IsAlive(c)) return;
  QWidget* w = c->Widget();
  if (w && w->isVisible()) {
    QWidget* top = w->window();
    if (top && !top->isActiveWindow()) top->activateWindow();
    // Focus already inside the control (an in-cell editor) stays there.
    QWidget* fw = top ? top->focusWidget() : nullptr;
    if (!fw || ControlOf(fw) != c) w->setFocus(Qt::OtherFocusReason);
  }
  Safe([&] { VclBridge::FocusTo(c); });
}

// Ends the focus in both layers. VclBridge comes first and may run handlers that destroy c, so
// Qt's part is done only if c still lives and its widget still has the focus.
void Leave(TWinControl* c) {
  if (!c) return;
  TWinControl* root = VclBridge::RootOf(c);
  if (!root) return;
  Safe([&] { VclBridge::LeaveFocus(root); });
  if (TComponent::IsAlive(c) && c->Widget() && c->Widget()->hasFocus()) c->Widget()->clearFocus();
}

// Kinds of control with a reaction of their own get that instead of the plain Click: a check box
// toggles, while a radio button is set and stays set when clicked again. Only a tab stop takes the
// focus first.
void Click(TControl* c) {
  if (!c || !Usable(c)) return;
  auto* wc = dynamic_cast<TWinControl*>(c);
  if (wc && wc->GetTabStop()) Focus(wc);
  if (!TComponent::IsAlive(c)) return;
  Safe([&] {
    if (auto* cb = dynamic_cast<TCheckBox*>(c))
      cb->Toggle();
    else if (auto* rb = dynamic_cast<TRadioButton*>(c))
      rb->SetChecked(true);
    else if (auto* sb = dynamic_cast<TSpeedButton*>(c))
      sb->UserClick();
    else if (auto* tb = dynamic_cast<TToolButton*>(c))
      tb->UserClick();
    else
      c->Click();
  });
}

// Stands alone: no single click comes before it, and the focus is not moved.
void DblClick(TControl* c) {
  if (!c || !Usable(c)) return;
  Safe([&] { c->DblClick(); });
}

// Puts together what the title bar shows. With the display name "Tool", the caption "Options"
// becomes both joined by a dash, an empty caption becomes "Tool", and one that already ends in
// "Tool" stays as it is.
UnicodeString ShownWindowTitle(TForm* form) {
  if (!form) return UnicodeString();
  QString title = QStr(form->Caption());
  const QString name = QGuiApplication::applicationDisplayName();
  // The display name differs from the application's name only when set.
  if (name != QCoreApplication::applicationName() && !title.endsWith(name)) {
    if (!title.isEmpty()) title += QStringLiteral(" \u2014 ");
    title += name;
  } else if (title.isEmpty()) {
    // A window without a title of its own is shown with the program's file
    // name.
    title = QCoreApplication::applicationName();
  }
  return WStr(title);
}

UnicodeString ProgramFileName() { return WStr(QCoreApplication::applicationName()); }

UnicodeString MenuShownText(TMenuItem* item) {
  return item && item->Action() ? item->Action()->text().toStdWString() : UnicodeString();
}

// Compares the size the tab bar asks for with the size it has: a bar that needs 420 pixels and has
// 300 gives false.
bool TabsShownWhole(TPageControl* p) {
  if (!p || !p->Widget()) return false;
  QTabBar* bar = p->Widget()->findChild<QTabBar*>();
  if (!bar) return false;
  const QSize need = bar->sizeHint(), has = bar->size();
  // Tabs at the left or right side run downwards, so there the height decides.
  const bool vertical = bar->shape() == QTabBar::RoundedWest || bar->shape() == QTabBar::RoundedEast;
  return vertical ? need.height() <= has.height() : need.width() <= has.width();
}

// A hidden bar gives an empty list even when there are pages. Visibility is asked relative to the
// page control, so the form itself need not be shown.
std::vector<UnicodeString> ShownTabs(TPageControl* p) {
  std::vector<UnicodeString> shown;
  if (!p || !p->Widget()) return shown;
  QTabBar* bar = p->Widget()->findChild<QTabBar*>();
  if (!bar || !bar->isVisibleTo(p->Widget())) return shown;
  for (int i = 0; i < bar->count(); ++i)
    if (bar->isTabVisible(i)) shown.push_back(bar->tabText(i).toStdWString());
  return shown;
}

// Opens the menu for a moment, because an action has a place to hover over only once its menu is
// laid out, and hides it again before returning.
UnicodeString MenuHoverHint(TMenuItem* item) {
  if (!item || !item->Action() || !item->GetParent()) return UnicodeString();
  QAction* a = item->Action();
  QMenu* menu = nullptr;
  // An action may belong to several widgets; only menus count, and the last one found is used.
  for (QObject* o : a->associatedObjects())
    if (auto* m = qobject_cast<QMenu*>(o)) menu = m;
  if (!menu) return UnicodeString();
  menu->popup(QPoint(0, 0));
  ProcessMessages();
  const QRect r = menu->actionGeometry(a);
  UnicodeString text;
  if (r.isValid()) {
    QHelpEvent e(QEvent::ToolTip, r.center(), menu->mapToGlobal(r.center()));
    const bool shown = QApplication::sendEvent(menu, &e) && e.isAccepted();
    text = shown ? QToolTip::text().toStdWString() : UnicodeString();
    QToolTip::hideText();
  }
  menu->hide();
  return text;
}

bool MenuShownAsSeparator(TMenuItem* item) { return item && item->Action() && item->Action()->isSeparator(); }

// Does nothing when the item or a menu above it is disabled or hidden. The root, which has no
// parent, is exempt from that test.
void ClickMenu(TMenuItem* item) {
  if (!item) return;
  for (TMenuItem* p = item; p; p = p->GetParent())
    if (p->GetParent() && (!p->GetEnabled() || !p->GetVisible())) return;
  // Opening the parent menus clicks them first, as the mouse does.
  std::vector<TMenuItem*> chain;
  // Collected from the inside out and clicked in reverse: for an item under File and Recent, File
  // comes first, then Recent, then the item.
  for (TMenuItem* p = item->GetParent(); p && p->GetParent(); p = p->GetParent()) chain.push_back(p);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) Safe([&] { (*it)->Click(); });
  // A parent's handler may rebuild its submenu, so the item is clicked only if it still exists.
  if (TComponent::IsAlive(item)) Safe([&] { item->Click(); });
}

// Each character goes through Key as a stroke of its own. A line feed is skipped while a carriage
// return is typed as Enter, so CR LF gives one Enter. Empty text types nothing and leaves the old
// contents in place, selected.
void TypeText(TWinControl* c, const UnicodeString& text, bool leave) {
  if (!c || !Usable(c)) return;
  Focus(c);
  if (!TComponent::IsAlive(c)) return;
  // Typing replaces what is there: select everything first.
  if (auto* e = dynamic_cast<TCustomEdit*>(c))
    e->SelectAll();
  else if (auto* cb = dynamic_cast<TComboBox*>(c))
    cb->SelectAll();
  for (wchar_t ch : text) {
    if (!TComponent::IsAlive(c)) return;
    if (ch == L'\n') continue;
    WORD vk = VkOf(ch);
    TShiftState s;
    // Only capital letters carry Shift; other characters are sent with an empty shift state,
    // whatever key they need.
    if (ch >= L'A' && ch <= L'Z') s << ssShift;
    Key(c, vk, s, ch);
  }
  if (leave && TComponent::IsAlive(c)) Leave(c);
}

void PressKey(TWinControl* c, WORD vk, TShiftState shift) { Key(c, vk, shift, CharOf(vk, shift)); }

// Starts from the character and derives key and Shift, where PressKey starts from the key and
// derives the character.
void PressChar(TWinControl* c, wchar_t ch) {
  TShiftState s;
  if (ch >= L'A' && ch <= L'Z') s << ssShift;
  Key(c, VkOf(ch), s, ch);
}

// Focusing c can run handlers of the control that loses the focus, and these may destroy c, so it
// is checked again before the selection. The list, radio group and tree functions below keep the
// same order.
void SelectComboItem(TComboBox* c, int index) {
  if (!c || !Usable(c)) return;
  Focus(c);
  if (TComponent::IsAlive(c)) Safe([&] { c->UserSelect(index); });
}

void SelectListItem(TListBox* c, int index) {
  if (!c || !Usable(c)) return;
  Focus(c);
  if (TComponent::IsAlive(c)) Safe([&] { c->UserSelect(index); });
}

void SelectRadioItem(TRadioGroup* c, int index) {
  if (!c || !Usable(c)) return;
  Focus(c);
  if (TComponent::IsAlive(c)) Safe([&] { c->SetItemIndex(index); });
}

void SelectTreeNode(TTreeView* t, TTreeNode* node) {
  if (!t || !Usable(t)) return;
  Focus(t);
  if (TComponent::IsAlive(t)) Safe([&] { t->SetSelected(node); });
}

// Does not call Focus first, unlike the selecting functions above, so no focus change comes ahead
// of the page change.
void SelectTab(TPageControl* p, int index) {
  if (!p || !Usable(p)) return;
  Safe([&] { p->UserSelect(index); });
}

void ClickCell(TStringGrid* g, int col, int row) {
  if (!g || !Usable(g)) return;
  Focus(g);
  if (TComponent::IsAlive(g)) Safe([&] { g->UserClickCell(col, row); });
}

// One jump straight to the position, reported as scPosition; no steps in between as in a drag.
void Scroll(TScrollBar* s, int position) {
  if (!s || !Usable(s)) return;
  Safe([&] { s->UserScroll(scPosition, position); });
}

void Scroll(TTrackBar* s, int position) {
  if (!s || !Usable(s)) return;
  Safe([&] { s->SetPosition(position); });
}

void ClickUpDown(TUpDown* u, bool up) {
  if (!u || !Usable(u)) return;
  Safe([&] { u->Step(up); });
}

// The button that goes down is added to the shift state here, so callers pass only the keys and
// other buttons held. MouseUp adds nothing, as its button is no longer held.
void MouseDown(TControl* c, TMouseButton b, int x, int y, TShiftState shift) {
  if (!c || !Usable(c)) return;
  if (auto* wc = dynamic_cast<TWinControl*>(c); wc && wc->GetTabStop()) Focus(wc);
  shift << (b == mbLeft ? ssLeft : b == mbRight ? ssRight : ssMiddle);
  Safe([&] { VclBridge::MouseDown(c, b, shift, x, y); });
}

void MouseMove(TControl* c, int x, int y, TShiftState shift) {
  if (!c || !Usable(c)) return;
  Safe([&] { VclBridge::MouseMove(c, shift, x, y); });
}

void MouseUp(TControl* c, TMouseButton b, int x, int y, TShiftState shift) {
  if (!c || !Usable(c)) return;
  Safe([&] { VclBridge::MouseUp(c, b, shift, x, y); });
}

// Only null is turned away here; whether a disabled or hidden target takes the files is left to
// VclBridge.
void DropFiles(TControl* target, const std::vector<UnicodeString>& files) {
  if (!target) return;
  Safe([&] { VclBridge::DropFiles(target, files); });
}

void CloseFromFrame(TForm* f) {
  if (!f) return;
  Safe([&] { f->Close(); });
}

// Handles the pending events before returning, so that layout work queued by the new size has been
// done.
void ResizeFromFrame(TForm* f, int w, int h) {
  if (!f || !f->Widget()) return;
  f->Widget()->resize(w, h);
  ProcessMessages();
}

// Sends real mouse events to the widget, so event filters and the toolkit's own handling take
// part, which Click bypasses. When the control has a client widget, x and y count from that one's
// corner.
void NativeClick(TControl* c, int x, int y) {
  if (!c || !c->Widget()) return;
  QWidget* w = c->Widget();
  if (auto* wc = dynamic_cast<TWinControl*>(c); wc && wc->ClientWidget()) w = wc->ClientWidget();
  // The child widget under the point gets the events, as on screen.
  QPoint pos(x, y);
  QWidget* target = w->childAt(pos);
  if (!target) target = w;
  QPoint local = target->mapFrom(w, pos);
  QPoint global = w->mapToGlobal(pos);
  // The press may delete the target, for example by closing its window. The guard is then null and
  // no release is sent.
  QPointer<QWidget> guard(target);
  // A click focuses the first widget up the chain that takes click focus.
  for (QWidget* f = target; f; f = f->isWindow() ? nullptr : f->parentWidget())
    if (f->isEnabled() && (f->focusPolicy() & Qt::ClickFocus)) {
      // The nearest widget that qualifies gets it; disabled ones are passed over, and the search
      // ends at the window.
      f->setFocus(Qt::MouseFocusReason);
      break;
    }
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  if (!guard) return;
  // The button set is empty here because a release reports the buttons still held, while the press
  // above includes its own.
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(target, &release);
}

// Goes to whatever has Qt's focus, not to a named control, and leaves out the reachability test
// and the Tab handling of Key. Without a focus widget the active window gets it; without either,
// nothing is sent.
void NativeKey(WORD vk, TShiftState shift) {
  QWidget* target = QApplication::focusWidget();
  if (!target) target = QApplication::activeWindow();
  if (!target) return;
  QPointer<QWidget> guard(target);
  wchar_t ch = CharOf(vk, shift);
  QString text = ch ? QString(QChar(static_cast<char16_t>(ch))) : QString();
  QKeyEvent press(QEvent::KeyPress, QtKeyOfVk(vk), ModsOf(shift), text);
  QApplication::sendEvent(target, &press);
  if (!guard) return;
  QKeyEvent release(QEvent::KeyRelease, QtKeyOfVk(vk), ModsOf(shift), text);
  QApplication::sendEvent(target, &release);
}

// Like NativeKey, but the Qt key is derived from the character itself, so characters that VkOf
// does not list can be sent too.
void NativeChar(wchar_t ch) {
  TShiftState s;
  if (ch >= L'A' && ch <= L'Z') s << ssShift;
  QWidget* target = QApplication::focusWidget();
  if (!target) target = QApplication::activeWindow();
  if (!target) return;
  QPointer<QWidget> guard(target);
  QString text(QChar(static_cast<char16_t>(ch)));
  int qk = VclBridge::QtKeyForChar(ch);
  QKeyEvent press(QEvent::KeyPress, qk, ModsOf(s), text);
  QApplication::sendEvent(target, &press);
  if (!guard) return;
  QKeyEvent release(QEvent::KeyRelease, qk, ModsOf(s), text);
  QApplication::sendEvent(target, &release);
}

namespace {
// The innermost live recorder, or null while nothing is recorded. It owns nothing.
DrawnTextRecorder* g_drawnTexts = nullptr;
}

// Recorders nest like a stack: while an inner one lives, the outer one receives nothing. Ending
// them out of order would leave the pointer on a dead recorder.
DrawnTextRecorder::DrawnTextRecorder() : previous_(g_drawnTexts) { g_drawnTexts = this; }
DrawnTextRecorder::~DrawnTextRecorder() { g_drawnTexts = previous_; }
// Whole strings are compared: a drawn "Total: 5" does not count as "Total".
bool DrawnTextRecorder::Contains(const UnicodeString& text) const {
  for (const DrawnText& t : Texts)
    if (t.Text == text) return true;
  return false;
}

// The font is copied, because the canvas may change its own before the entry is read. Of the
// canvas only the address is kept, so an entry does not keep it alive.
void NoteDrawnText(const TCanvas& canvas, int x, int y, int width, const UnicodeString& text, TColor colour) {
  if (!g_drawnTexts) return;
  auto font = std::make_shared<TFont>();
  font->Assign(*canvas.Font);
  g_drawnTexts->Texts.push_back({text, colour, &canvas, x, y, width, std::move(font)});
}

// Draws the text alone on a plain background and counts the pixels in its box that differ from the
// picture. 0 means it stands there exactly as drawn; a text painted over or cut off gives more.
int PixelsOffDrawnText(const DrawnText& drawn, TCanvas& picture, TColor back) {
  // The probe's own drawing is not the screen's: kept off the recorder,
  // whose list may hold `drawn` and would move it when it grows.
  const DrawnText text = drawn;
  DrawnTextRecorder* const recording = g_drawnTexts;
  g_drawnTexts = nullptr;
  // Puts the recorder back on every way out, also when drawing throws.
  struct Resume {
    DrawnTextRecorder* r;
    ~Resume() { g_drawnTexts = r; }
  } resume{recording};
  TFont font;
  if (text.Font) font.Assign(*text.Font);
  font.Color = text.Colour;
  const int w = std::max(text.Width, 1);
  int h = 1;
  {
    // Measuring needs a canvas with the font, and the real bitmap's size is not known before that,
    // so a bitmap of one pixel serves for it.
    TBitmap probe;
    probe.SetSize(1, 1);
    probe.Canvas()->Font->Assign(font);
    h = std::max(probe.Canvas()->TextHeight(text.Text), 1);
  }
  TBitmap alone;
  alone.SetSize(w, h);
  TCanvas* c = alone.Canvas();
  c->Font->Assign(font);
  c->Brush->Style = bsSolid;
  c->Brush->Color = back;
  c->FillRect(TRect(0, 0, w, h));
  // Keeps TextOut from filling a box of its own behind the letters.
  c->Brush->Style = bsClear;
  c->TextOut(0, 0, text.Text);
  int off = 0;
  // The probe starts at (0, 0), the picture's text at its own place: for a text at (10, 20), probe
  // pixel (3, 2) is compared with picture pixel (13, 22).
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (picture.GetPixel(text.X + x, text.Y + y) != c->GetPixel(x, y)) ++off;
  return off;
}

}  // namespace UiTest
