// The caption walk's rule: every editor, read-out and combo a page shows
// is named by its own text: the caption of the row panel that holds it
// (or of the check box or button that leads its row), the label that ends
// where it starts on its line, the label right above it or above the
// column of like values it heads (nothing else between), or, laid over a
// grid's cell, its column's title. An address alone ("[0120h] ", "----"),
// a group box's title over several controls, a label further along the
// line or what a field holds names none of them.
#pragma once
#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

#include "platform/sys/Files.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/Vcl.h"

namespace walk {

struct Unnamed {
  std::wstring where;
  std::wstring kind;
};

// A text that names something: a letter once the bracketed address and
// the type text are taken away.
inline bool NamesSomething(const std::wstring& text) {
  int depth = 0;
  for (wchar_t c : text) {
    if (c == L'[' || c == L'(') ++depth;
    else if ((c == L']' || c == L')') && depth > 0) --depth;
    else if (depth == 0 && (std::iswalpha(c) || c > 0x2E80)) return true;
  }
  return false;
}

// What a read-out shows: a value, hyphens, a hex word.
inline bool IsShownValue(const std::wstring& t) {
  if (t.empty()) return true;
  for (wchar_t c : t)
    if (!(std::iswdigit(c) || std::wstring(L"+-.,: %hABCDEF").find(c) != std::wstring::npos)) return false;
  return true;
}

inline TRect ScreenRect(TControl* c) {
  const TPoint o = c->Parent() ? c->Parent()->ClientToScreen(TPoint(c->Left(), c->Top())) : TPoint(c->Left(), c->Top());
  return TRect(o.x, o.y, o.x + c->Width(), o.y + c->Height());
}

struct Placed {
  TControl* c;
  TRect r;
  bool value;  // an editor, read-out or combo
  bool text;   // a control whose caption names something
};

inline bool HasUpDown(TWinControl* w) {
  for (int i = 0; i < w->ControlCount(); ++i)
    if (dynamic_cast<TUpDown*>(w->GetControls(i))) return true;
  return false;
}

inline bool IsEditor(TControl* c) {
  return (dynamic_cast<TMemo*>(c) || dynamic_cast<TEdit*>(c)) && c->Parent() && HasUpDown(c->Parent());
}

inline bool IsReadOut(TControl* c) {
  auto* p = dynamic_cast<TPanel*>(c);
  if (!p || p->ControlCount() > 0 || p->BevelOuter() != bvLowered) return false;
  return IsShownValue(std::wstring(p->Caption().c_str()));
}

inline void Place(TControl* c, std::vector<Placed>& out) {
  if (!c->Visible()) return;
  const bool value = IsEditor(c) || IsReadOut(c) || dynamic_cast<TComboBox*>(c);
  // What a user types or chooses in a field is no label.
  const bool field = dynamic_cast<TCustomEdit*>(c) || dynamic_cast<TComboBox*>(c);
  const bool text = !value && !field && !dynamic_cast<TGroupBox*>(c) && !dynamic_cast<TTabSheet*>(c) &&
                    NamesSomething(std::wstring(c->Caption().c_str()));
  out.push_back({c, ScreenRect(c), value, text});
  if (auto* w = dynamic_cast<TWinControl*>(c))
    for (int i = 0; i < w->ControlCount(); ++i) Place(w->GetControls(i), out);
}

inline std::wstring PathOf(TControl* c, TControl* root) {
  std::wstring p;
  for (TControl* x = c; x && x != root; x = x->Parent()) p = L"/" + std::wstring(x->Name().c_str()) + p;
  return p;
}

// The gap between a value and its own label: the label ends where the
// value starts, give or take the few pixels of a row's spacing.
constexpr int kLabelGap = 16;

// The title drawn in the fixed row of `grid` over the column that holds
// the in-cell control `v` (empty when none is drawn there).
inline std::wstring ColumnTitle(TStringGrid* grid, const TRect& v) {
  const TPoint o = grid->ClientToScreen(TPoint(0, 0));
  const int midX = (v.Left + v.Right) / 2 - o.x;
  UiTest::DrawnTextRecorder drawn;
  UiTest::GrabToPng(grid, GetAppHomeFolder() + L"/caption-walk-grid.png");
  for (int c = 0; c < grid->ColCount(); ++c) {
    const TRect cell = grid->CellRect(c, 0);
    if (midX < cell.Left || midX >= cell.Right) continue;
    std::wstring title;
    for (const UiTest::DrawnText& t : drawn.Texts)
      if (t.Canvas == grid->Canvas && t.Y >= cell.Top && t.Y < cell.Bottom && t.X + t.Width / 2 >= cell.Left &&
          t.X + t.Width / 2 < cell.Right)
        title += std::wstring(t.Text.c_str());
    return title;
  }
  return {};
}

inline bool Named(const Placed& v, const std::vector<Placed>& all) {
  // A row panel (not a group) around it that names it.
  for (TControl* p = v.c->Parent(); p; p = p->Parent()) {
    if (dynamic_cast<TGroupBox*>(p) || dynamic_cast<TTabSheet*>(p) || dynamic_cast<TScrollBox*>(p) ||
        dynamic_cast<TFrame*>(p))
      break;
    // An editor laid over a grid's cell is named by its column's title.
    if (auto* g = dynamic_cast<TStringGrid*>(p)) return NamesSomething(ColumnTitle(g, v.r));
    if (NamesSomething(std::wstring(p->Caption().c_str()))) return true;
  }
  // A row of its own led by a check box or a button: its values are what
  // the box sets or the button acts on.
  if (auto* row = v.c->Parent(); row && !dynamic_cast<TGroupBox*>(row) && !dynamic_cast<TTabSheet*>(row))
    for (int i = 0; i < row->ControlCount(); ++i) {
      TControl* lead = row->GetControls(i);
      if ((dynamic_cast<TCheckBox*>(lead) || dynamic_cast<TBitBtn*>(lead) || dynamic_cast<TButton*>(lead)) &&
          lead->Visible() && lead->Left() < v.c->Left() && NamesSomething(std::wstring(lead->Caption().c_str())))
        return true;
    }
  const int midY = (v.r.Top + v.r.Bottom) / 2;
  // Its own label at its left: the nearest thing on its line is a text
  // that ends where it starts (a label further left names what lies
  // between).
  const Placed* nearest = nullptr;
  for (const Placed& o : all) {
    if (o.c == v.c || !(o.value || o.text) || o.r.Top > midY || o.r.Bottom < midY) continue;
    if (o.r.Left >= v.r.Left || o.r.Right > v.r.Left + 2) continue;
    // A control holding the value (its row) is not beside it.
    bool holds = false;
    for (TControl* p = v.c->Parent(); p && !holds; p = p->Parent()) holds = p == o.c;
    if (holds) continue;
    if (!nearest || o.r.Right > nearest->r.Right) nearest = &o;
  }
  if (nearest && nearest->text && v.r.Left - nearest->r.Right <= kLabelGap) return true;
  // Right above it: the nearest thing over it is a text close above, or
  // the head of its column (values of its size and place between).
  const Placed* below = &v;
  for (;;) {
    const Placed* over = nullptr;
    for (const Placed& o : all) {
      if (o.c == below->c || !(o.value || o.text) || o.r.Bottom > below->r.Top) continue;
      if (o.r.Left >= below->r.Right || o.r.Right <= below->r.Left) continue;
      if (!over || o.r.Bottom > over->r.Bottom) over = &o;
    }
    if (!over || below->r.Top - over->r.Bottom > 24) return false;
    if (over->text) return true;
    if (over->r.Left != v.r.Left || over->r.Right != v.r.Right) return false;
    below = over;
  }
}

// The editors, read-outs and combos of `root` no text names.
inline void CheckNamed(TWinControl* root, const std::wstring& where, std::vector<Unnamed>& out) {
  std::vector<Placed> all;
  for (int i = 0; i < root->ControlCount(); ++i) Place(root->GetControls(i), all);
  for (const Placed& v : all) {
    if (!v.value || v.r.Width() <= 0) continue;
    if (!Named(v, all))
      out.push_back({where + PathOf(v.c, root) + L" host=\"" + std::wstring(v.c->Parent()->Caption().c_str()) + L"\" @" +
                         std::to_wstring(v.r.Left) + L"," + std::to_wstring(v.r.Top),
                     IsEditor(v.c) ? L"editor" : dynamic_cast<TComboBox*>(v.c) ? L"combo" : L"read-out"});
  }
}

inline std::string Describe(const std::vector<Unnamed>& v) {
  std::wstring out;
  for (const Unnamed& u : v) out += u.where + L" (" + u.kind + L")\n";
  return std::string(WideToUtf8(out));
}

}  // namespace walk
