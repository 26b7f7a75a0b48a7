// The fit walk's rule: every caption, label and the shown item of a combo
// fits its control at the control's size, measured with the screen's font
// metrics. A text may be cut only where the control's hint shows it whole.
// Status-bar cells are drawn, not captions: each is painted while the
// canvases' texts are recorded, and every drawn text must lie inside the
// cell it was drawn in (with `placement`, every cell inside its bar and a
// grid's columns inside the grid).
//
// Placement (CheckPlacement, CheckFit with `placement` kPlacement): every
// control lies inside the client area of the window that holds it (a scroll
// box scrolls, so what it holds may be larger); group frames that share a
// parent do not overlap; and a caption's text does not run into a control
// beside it or placed inside it.
//
// The stricter rule (kStrict): the placement rules, and no control lies
// over another that is not its container: any two shown controls of one
// parent lie apart (decoration excepted, and a page control's sheets,
// which take turns); a one-line editor's value shows whole; and a grid
// shows every column after its fixed ones without scrolling sideways.
#pragma once
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/forms/Stbar.h"
#include "platform/sys/Files.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/Vcl.h"
#include "tests/vc2/firstuse/ScreenWalk.h"

namespace walk {

// Which rules CheckFit applies besides the text fit (a bool `placement`
// reads as kPlacement).
enum Rules : int { kFitOnly = 0, kPlacement = 1, kStrict = 2 };

struct Clipped {
  std::wstring where;
  std::wstring text;
  int needed = 0;
  int width = 0;
};

// Room the control's frame, box or arrow takes beside its text.
inline int TextMargin(TControl* c) {
  if (auto* b = dynamic_cast<TBitBtn*>(c)) {
    TBitmap* g = b->Glyph();
    return 8 + (g && g->Width() > 0 ? g->Width() / std::max(1, b->NumGlyphs()) + 4 : 0);
  }
  if (auto* b = dynamic_cast<TSpeedButton*>(c)) {
    TBitmap* g = b->Glyph();
    return 8 + (g && g->Width() > 0 ? g->Width() / std::max(1, b->NumGlyphs()) + 4 : 0);
  }
  if (dynamic_cast<TButton*>(c)) return 8;
  if (dynamic_cast<TCheckBox*>(c) || dynamic_cast<TRadioButton*>(c)) return 20;
  if (dynamic_cast<TGroupBox*>(c)) return 16;
  if (dynamic_cast<TComboBox*>(c)) return 24;
  if (dynamic_cast<TCustomPanel*>(c)) return 4;
  return 0;
}

inline bool Measured(TControl* c) {
  if (auto* l = dynamic_cast<TLabel*>(c)) return !l->AutoSize() && !l->WordWrap();
  return dynamic_cast<TButton*>(c) || dynamic_cast<TSpeedButton*>(c) || dynamic_cast<TCheckBox*>(c) ||
         dynamic_cast<TRadioButton*>(c) || dynamic_cast<TGroupBox*>(c) || dynamic_cast<TComboBox*>(c) ||
         dynamic_cast<TCustomPanel*>(c);
}

// A cell of a drawn bar: its left and right edge (inside its frame), and
// the rows it spans (a bar's cell may take a second row).
struct DrawnCell {
  int Left = 0;
  int Right = 0;
  int Top = -(1 << 30);
  int Bottom = 1 << 30;
};

// Each drawn text against the cell it starts in (or, for a centred text
// that starts left of every cell, the cell its middle lies in); a text the
// bar's hint shows whole may be cut.
inline void CheckDrawnTexts(const std::vector<UiTest::DrawnText>& texts, const TCanvas* canvas,
                            const std::vector<DrawnCell>& cells, const std::wstring& where, std::vector<Clipped>& out,
                            const std::wstring& hint = L"") {
  auto cellAt = [&](int x, int y) -> int {
    for (std::size_t i = 0; i < cells.size(); ++i)
      if (x >= cells[i].Left && x < cells[i].Right && y >= cells[i].Top && y < cells[i].Bottom)
        return static_cast<int>(i);
    return -1;
  };
  for (const UiTest::DrawnText& t : texts) {
    if (t.Canvas != canvas || t.Text.empty() || t.Width <= 0) continue;
    if (!hint.empty() && std::wstring(t.Text.c_str()) == hint) continue;
    int i = cellAt(t.X, t.Y);
    if (i < 0) i = cellAt(t.X + t.Width / 2, t.Y);
    if (i < 0) continue;
    const DrawnCell& cell = cells[static_cast<std::size_t>(i)];
    if (t.X < cell.Left || t.X + t.Width > cell.Right)
      out.push_back({where + L"$" + std::to_wstring(i), std::wstring(t.Text.c_str()), t.Width, cell.Right - cell.Left});
  }
}

// A cell that ends past the bar's shown width is cut by its edge.
inline void CheckCellsInside(const std::vector<DrawnCell>& cells, int width, const std::wstring& where,
                             std::vector<Clipped>& out) {
  for (std::size_t i = 0; i < cells.size(); ++i)
    if (cells[i].Right > width + 1)
      out.push_back({where + L"$" + std::to_wstring(i) + L"@edge", L"(cell)", cells[i].Right, width});
}

// The program's own bar: its cells painted again, their texts recorded.
inline void CheckStbarx(Stbarx* bar, const std::wstring& where, std::vector<Clipped>& out, bool placement = false) {
  std::vector<DrawnCell> cells;
  for (uint16_t i = 0; i < bar->cellCount; ++i)
    cells.push_back({bar->cells[i]->x + 1, bar->cells[i]->x + bar->cells[i]->width - 1, bar->cells[i]->y,
                     bar->cells[i]->y + bar->cells[i]->height});
  if (placement && bar->panel) CheckCellsInside(cells, bar->panel->ClientWidth(), where, out);
  UiTest::DrawnTextRecorder drawn;
  bar->Redraw();
  CheckDrawnTexts(drawn.Texts, bar->canvas, cells, where, out, bar->image ? bar->image->Hint().c_str() : L"");
}

// A status bar's panels: text panels measured, owner-drawn ones painted.
inline void CheckStatusBar(TStatusBar* sb, const std::wstring& where, std::vector<Clipped>& out, bool placement = false) {
  if (sb->SimplePanel()) return;
  std::vector<DrawnCell> cells;
  for (int i = 0; i < sb->Panels->Count(); ++i) {
    const TRect r = sb->PanelRect(i);
    cells.push_back({r.Left, r.Right});
    TStatusPanel* p = sb->Panels->Items[i];
    if (p->Style() != psText || p->Text().empty()) continue;
    const int needed = ScreenTextWidth(*sb->Font, p->Text()) + 4;
    if (needed > r.Width())
      out.push_back({where + L"$" + std::to_wstring(i), std::wstring(p->Text().c_str()), needed, r.Width()});
  }
  if (placement) CheckCellsInside(cells, sb->ClientWidth(), where, out);
  UiTest::DrawnTextRecorder drawn;
  UiTest::GrabToPng(sb, GetAppHomeFolder() + L"/fit-walk-status.png");
  CheckDrawnTexts(drawn.Texts, sb->Canvas, cells, where, out);
}

// A grid's cells: the grid painted again, each drawn text against the cell
// it is drawn in.
inline void CheckGrid(TDrawGrid* g, const std::wstring& where, std::vector<Clipped>& out, int placement = kFitOnly) {
  struct Cell {
    int Col, Row;
    TRect R;
  };
  std::vector<Cell> cells;
  for (int r = 0; r < g->RowCount(); ++r)
    for (int c = 0; c < g->ColCount(); ++c) {
      const TRect rect = g->CellRect(c, r);
      if (rect.Width() > 0 && rect.Height() > 0) cells.push_back({c, r, rect});
    }
  // A column that ends past the grid's shown width, in a grid that does
  // not scroll sideways, is cut.
  if (placement && (g->ScrollBars() == ssNone || g->ScrollBars() == ssVertical)) {
    int right = 0, col = -1;
    for (int c = 0; c < g->ColCount(); ++c) {
      const TRect rect = g->CellRect(c, 0);
      if (rect.Right > right) right = rect.Right, col = c;
    }
    if (right > g->ClientWidth() + 1)
      out.push_back({where + L"(" + std::to_wstring(col) + L",0)@edge", L"(column)", right, g->ClientWidth()});
  }
  // Under the stricter rule a grid that scrolls sideways hides a column it
  // could show: every column after the fixed ones shows at once.
  if (placement >= kStrict && g->VisibleColCount() < g->ColCount() - g->FixedCols())
    out.push_back({where + L"@sideways", L"(columns)", g->WidthForColumns(), g->Width()});
  UiTest::DrawnTextRecorder drawn;
  UiTest::GrabToPng(g, GetAppHomeFolder() + L"/fit-walk-grid.png");
  auto cellAt = [&](int x, int y) -> const Cell* {
    for (const Cell& c : cells)
      if (x >= c.R.Left && x < c.R.Right && y >= c.R.Top && y < c.R.Bottom) return &c;
    return nullptr;
  };
  std::set<std::wstring> seen;
  for (const UiTest::DrawnText& t : drawn.Texts) {
    if (t.Canvas != g->Canvas || t.Text.empty() || t.Width <= 0) continue;
    // A text crossing a cell's edge is cut either way; it is named by the
    // cell its middle lies in (a centred heading's own column).
    const Cell* c = cellAt(t.X + t.Width / 2, t.Y);
    if (!c) c = cellAt(t.X, t.Y);
    if (!c) continue;
    if (t.X >= c->R.Left && t.X + t.Width <= c->R.Right) continue;
    const std::wstring at = where + L"(" + std::to_wstring(c->Col) + L"," + std::to_wstring(c->Row) + L")";
    if (seen.insert(at).second) out.push_back({at, std::wstring(t.Text.c_str()), t.Width, c->R.Width()});
  }
}

// The shown text of a control: its caption, or a combo's chosen item.
inline std::wstring ShownText(TControl* c) {
  if (auto* cb = dynamic_cast<TComboBox*>(c))
    return cb->ItemIndex() >= 0 && cb->ItemIndex() < cb->Items->Count() ? cb->Items->Get(cb->ItemIndex()).c_str() : L"";
  if (dynamic_cast<TCustomEdit*>(c)) return L"";
  return c->Caption().c_str();
}

// The width the text needs with the control's frame, box or arrow (several
// lines measured line by line).
inline int NeededWidth(TControl* c, const std::wstring& whole) {
  int needed = 0;
  std::size_t start = 0;
  while (start <= whole.size()) {
    const std::size_t end = whole.find(L'\n', start);
    const std::wstring line = whole.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
    std::wstring shown;
    for (wchar_t ch : line)
      if (ch != L'&' && ch != L'\r') shown.push_back(ch);
    needed = std::max(needed, ScreenTextWidth(*c->Font, shown));
    if (end == std::wstring::npos) break;
    start = end + 1;
  }
  return needed + TextMargin(c);
}

constexpr int kNoEdge = 1 << 30;

// The control's class, name and caption, to tell which it is.
inline std::wstring Describe(TControl* c) {
  std::wstring text = ShownText(c);
  if (text.size() > 30) text = text.substr(0, 30);
  return ClassOf(c) + (c->Name().empty() ? L"" : L" " + std::wstring(c->Name().c_str())) +
         (text.empty() ? L"" : L" '" + text + L"'");
}

// Where the control's shown text lies, in its parent's coordinates (empty
// for a control that shows none or draws it itself).
inline TRect TextRect(TControl* c) {
  const std::wstring text = ShownText(c);
  if (text.empty() || dynamic_cast<TComboBox*>(c) || dynamic_cast<TButton*>(c) || dynamic_cast<TSpeedButton*>(c))
    return TRect();
  int width = 0;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = text.find(L'\n', start);
    std::wstring line;
    for (wchar_t ch : text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start))
      if (ch != L'&' && ch != L'\r') line.push_back(ch);
    width = std::max(width, ScreenTextWidth(*c->Font, line));
    if (end == std::wstring::npos) break;
    start = end + 1;
  }
  const int left = c->Left(), top = c->Top(), right = c->Left() + c->Width(), bottom = c->Top() + c->Height();
  auto aligned = [&](TAlignment a, int margin) {
    switch (a) {
      case taRightJustify: return TRect(right - margin - width, top, right - margin, bottom);
      case taCenter: return TRect((left + right - width) / 2, top, (left + right + width) / 2, bottom);
      default: return TRect(left + margin, top, left + margin + width, bottom);
    }
  };
  if (auto* l = dynamic_cast<TLabel*>(c)) return l->WordWrap() ? TRect() : aligned(l->Alignment(), 0);
  if (auto* p = dynamic_cast<TCustomPanel*>(c)) {
    if (!p->ShowCaption()) return TRect();
    // One line of text at the panel's top, middle or bottom.
    TRect r = aligned(p->Alignment(), 2);
    const int h = std::min(c->Height(), ScreenTextHeight(*c->Font, L"Ag"));
    switch (p->VerticalAlignment()) {
      case taAlignTop: r.Bottom = top + h + 2; break;
      case taAlignBottom: r.Top = bottom - h - 2; break;
      default: r.Top = (top + bottom - h) / 2, r.Bottom = r.Top + h; break;
    }
    return r;
  }
  if (dynamic_cast<TCheckBox*>(c) || dynamic_cast<TRadioButton*>(c))
    return TRect(left + 18, top, left + 18 + width, bottom);
  if (dynamic_cast<TGroupBox*>(c)) return TRect(left + 8, top, left + 8 + width, top + 12);
  return TRect();
}

inline bool Overlap(const TRect& a, const TRect& b, int margin = 1) {
  return std::min(a.Right, b.Right) - std::max(a.Left, b.Left) > margin &&
         std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top) > margin;
}

inline TRect BoundsOf(TControl* c) { return TRect(c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height()); }

// Controls drawn only as decoration: nothing of theirs is covered.
inline bool Decoration(TControl* c) { return dynamic_cast<TBevel*>(c) || dynamic_cast<TShape*>(c); }

// A group's client area, in the group's coordinates: what its frame
// encloses (the frame's two lines take the two outermost pixels at the
// sides and the bottom, and run at the middle of the caption's height at
// the top).
inline TRect GroupClientArea(TGroupBox* g) {
  const int topLine = ScreenTextHeight(*g->Font, L"Ag") / 2;
  return TRect(2, topLine + 2, g->Width() - 2, g->Height() - 2);
}

// A control that shows an edge of its own (a box, button, editor, grid,
// group): not a caption alone, nor a panel without bevel or border, which
// only places what it holds.
inline bool ShowsEdge(TControl* c) {
  if (dynamic_cast<TLabel*>(c) || dynamic_cast<TCheckBox*>(c) || dynamic_cast<TRadioButton*>(c)) return false;
  if (auto* p = dynamic_cast<TCustomPanel*>(c))
    return p->BevelOuter() != bvNone || p->BevelInner() != bvNone || p->BorderStyle() != bsNone;
  return true;
}

// A box a row places: a value panel, an editor, a combo, a button (not a
// region of the group's content: a nested group, a list, a grid, a
// picture, a page control).
inline bool PlacedBox(TControl* c) {
  return ShowsEdge(c) && (dynamic_cast<TCustomPanel*>(c) || dynamic_cast<TCustomEdit*>(c) ||
                          dynamic_cast<TComboBox*>(c) || dynamic_cast<TButton*>(c) ||
                          dynamic_cast<TSpeedButton*>(c) || dynamic_cast<TUpDown*>(c));
}

// What a group holds, directly or through panels that only place it, stays
// inside its client area; and a box placed against the frame (a value box
// at a row's end) keeps a pixel of the group's face from it, or its own
// edge and the frame's line run together and the box shows no border
// there. A box that fills the group across or from top to bottom has the
// frame for its border.
inline void CheckGroupClientArea(TGroupBox* g, const std::wstring& where, std::vector<Clipped>& out) {
  const TRect in = GroupClientArea(g);
  struct Held {
    TWinControl* parent;
    int dx, dy;
    std::wstring where;
  };
  std::vector<Held> todo{{g, 0, 0, where}};
  while (!todo.empty()) {
    const Held h = todo.back();
    todo.pop_back();
    for (int i = 0; i < h.parent->ControlCount(); ++i) {
      TControl* c = h.parent->GetControls(i);
      if (!c->Visible() || c->Width() <= 0 || c->Height() <= 0 || Decoration(c)) continue;
      const std::wstring at = h.where + L"/" + ControlKey(c, i);
      const TRect r(h.dx + c->Left(), h.dy + c->Top(), h.dx + c->Left() + c->Width(), h.dy + c->Top() + c->Height());
      const std::wstring what = Describe(c) + L" in " + Describe(g);
      const bool edge = ShowsEdge(c);
      // Past the frame: cut, whatever it is (a borderless panel's own
      // controls are measured in it).
      if (r.Left < in.Left) out.push_back({at + L"@frame", L"(left) " + what, r.Left, in.Left});
      if (r.Right > in.Right) out.push_back({at + L"@frame", L"(right) " + what, r.Right, in.Right});
      if (r.Top < in.Top) out.push_back({at + L"@frame", L"(top) " + what, r.Top, in.Top});
      if (r.Bottom > in.Bottom) out.push_back({at + L"@frame", L"(bottom) " + what, r.Bottom, in.Bottom});
      if (!edge) {
        if (auto* holder = dynamic_cast<TWinControl*>(c)) todo.push_back({holder, r.Left, r.Top, at});
        continue;
      }
      // A box docked across the group or from its top to its bottom fills
      // it: the frame is its border.
      const bool band = r.Left <= in.Left && r.Right >= in.Right;
      // (the group docks from below its caption's line)
      const bool column = r.Top <= ScreenTextHeight(*g->Font, L"Ag") + 2 && r.Bottom >= in.Bottom;
      if (!PlacedBox(c) || band || column) continue;
      if (r.Left == in.Left) out.push_back({at + L"@frame", L"(meets left) " + what, r.Left, in.Left + 1});
      if (r.Right == in.Right) out.push_back({at + L"@frame", L"(meets right) " + what, r.Right, in.Right - 1});
      if (r.Top == in.Top) out.push_back({at + L"@frame", L"(meets top) " + what, r.Top, in.Top + 1});
      if (r.Bottom == in.Bottom) out.push_back({at + L"@frame", L"(meets bottom) " + what, r.Bottom, in.Bottom - 1});
    }
  }
}

// The placement rules of one window's children (see the top).
inline void CheckPlacement(TWinControl* w, const std::wstring& where, std::vector<Clipped>& out,
                           int rules = kPlacement) {
  std::vector<TControl*> shown;
  for (int i = 0; i < w->ControlCount(); ++i)
    if (w->GetControls(i)->Visible() && w->GetControls(i)->Width() > 0 && w->GetControls(i)->Height() > 0)
      shown.push_back(w->GetControls(i));
  auto name = [&](TControl* c) {
    for (int i = 0; i < w->ControlCount(); ++i)
      if (w->GetControls(i) == c) return where + L"/" + ControlKey(c, i);
    return where;
  };
  // Inside the host (a scroll box scrolls; a tab sheet is the page
  // control's own; a drawn bar's picture is wider than its panel, its
  // cells are measured instead).
  const auto* panel = dynamic_cast<TPanel*>(w);
  if (!dynamic_cast<TScrollBox*>(w) && !dynamic_cast<TPageControl*>(w) && !(panel && Stbarx::OnPanel(panel))) {
    const int cw = w->ClientWidth(), ch = w->ClientHeight();
    for (TControl* c : shown) {
      const TRect r = BoundsOf(c);
      const std::wstring what = Describe(c) + L" in " + Describe(w);
      if (r.Right > cw + 1 || r.Left < -1)
        out.push_back({name(c) + L"@outside", L"(right) " + what, r.Left < -1 ? r.Left : r.Right, cw});
      if (r.Bottom > ch + 1 || r.Top < -1)
        out.push_back({name(c) + L"@outside", L"(bottom) " + what, r.Top < -1 ? r.Top : r.Bottom, ch});
    }
  }
  // What a group holds stays inside its client area.
  if (auto* g = dynamic_cast<TGroupBox*>(w)) CheckGroupClientArea(g, where, out);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    TControl* c = shown[i];
    // Group frames of one parent apart, under the stricter rule every
    // control (each pair named once, by the first).
    const bool strict = rules >= kStrict && !Decoration(c) && !dynamic_cast<TPageControl*>(w);
    if (strict || dynamic_cast<TGroupBox*>(c))
      for (std::size_t k = i + 1; k < shown.size(); ++k) {
        TControl* o = shown[k];
        const bool checked = strict ? !Decoration(o) : dynamic_cast<TGroupBox*>(o) != nullptr;
        if (checked && Overlap(BoundsOf(c), BoundsOf(o)))
          out.push_back({name(c) + L"@overlap", Describe(c) + L" / " + Describe(o), 0, 0});
      }
    // A caption's text clear of the controls beside it...
    const TRect text = TextRect(c);
    if (text.Right <= text.Left) continue;
    for (TControl* o : shown)
      if (o != c && !Decoration(o) && Overlap(text, BoundsOf(o), 2))
        out.push_back({name(c) + L"@into", Describe(c) + L" / " + Describe(o), text.Right, o->Left()});
    // ... and of the controls placed inside its own window.
    if (auto* own = dynamic_cast<TWinControl*>(c)) {
      const TRect inside(text.Left - c->Left(), text.Top - c->Top(), text.Right - c->Left(), text.Bottom - c->Top());
      for (int i = 0; i < own->ControlCount(); ++i) {
        TControl* o = own->GetControls(i);
        if (o->Visible() && o->Width() > 0 && !Decoration(o) && Overlap(inside, BoundsOf(o), 2))
          out.push_back({name(c) + L"@under", Describe(c) + L" / " + Describe(o), inside.Right, o->Left()});
      }
    }
  }
}

// `clip`: in the coordinates of c's parent, where the windows around c stop
// showing it (a scroll box scrolls, so it does not cut).
// With `placement`, also the placement rules (see the top) and the cells and
// columns inside their bars and grids.
inline void CheckFit(TControl* c, const std::wstring& where, std::vector<Clipped>& out, int clip = kNoEdge,
                     int placement = kFitOnly) {
  if (!c || !c->Visible()) return;
  if (auto* p = dynamic_cast<TPanel*>(c))
    if (Stbarx* bar = Stbarx::OnPanel(p)) CheckStbarx(bar, where, out, placement);
  if (auto* sb = dynamic_cast<TStatusBar*>(c)) CheckStatusBar(sb, where, out, placement);
  if (auto* g = dynamic_cast<TDrawGrid*>(c)) CheckGrid(g, where, out, placement);
  const std::wstring whole = ShownText(c);
  if (!whole.empty() && c->Width() > 0) {
    const int needed = NeededWidth(c, whole);
    const bool hintShowsIt = std::wstring(c->Hint().c_str()) == whole;
    if (Measured(c) && needed > c->Width() && !hintShowsIt) out.push_back({where, whole, needed, c->Width()});
    // The part that shows text (a label or panel may be wider than its
    // text; a button or combo shows whole or not at all).
    const bool partly = dynamic_cast<TLabel*>(c) || dynamic_cast<TCustomPanel*>(c) || dynamic_cast<TCheckBox*>(c) ||
                        dynamic_cast<TRadioButton*>(c) || dynamic_cast<TGroupBox*>(c);
    const int right = c->Left() + (partly ? std::min(c->Width(), needed) : c->Width());
    if (clip != kNoEdge && right > clip + 1) out.push_back({where + L"@edge", whole, right, clip});
  }
  // Under the stricter rule an editor's value is a text too: a one-line
  // editor shows it whole (its frame and margins beside it).
  if (placement >= kStrict)
    if (auto* e = dynamic_cast<TCustomEdit*>(c)) {
      const std::wstring value = e->Text().c_str();
      const bool oneLine = !dynamic_cast<TCustomMemo*>(c) || c->Height() < 2 * ScreenTextHeight(*c->Font, L"Ag");
      if (oneLine && !value.empty() && value.find(L'\n') == std::wstring::npos &&
          std::wstring(c->Hint().c_str()) != value) {
        const int needed = ScreenTextWidth(*c->Font, value) + 6;
        if (needed > c->Width()) out.push_back({where + L"@value", value, needed, c->Width()});
      }
    }
  if (auto* w = dynamic_cast<TWinControl*>(c)) {
    if (placement) CheckPlacement(w, where, out, placement);
    int inner = dynamic_cast<TScrollBox*>(w) ? kNoEdge : w->ClientWidth();
    if (clip != kNoEdge && inner != kNoEdge) inner = std::min(inner, clip - c->Left());
    for (int i = 0; i < w->ControlCount(); ++i) {
      TControl* child = w->GetControls(i);
      CheckFit(child, where + L"/" + ControlKey(child, i), out, inner, placement);
    }
  }
}

// A window's title is its own: one without a caption is titled by the
// window system with the program's file name.
inline void CheckTitle(TForm* form, const std::wstring& where, std::vector<Clipped>& out) {
  const std::wstring title = UiTest::ShownWindowTitle(form).c_str();
  if (title.find_first_not_of(L" ") == std::wstring::npos || title == UiTest::ProgramFileName().c_str())
    out.push_back({where + L"@title", L"(title) " + title, 0, 0});
}

// How many places were found in each window (the first part of a place's
// name, a page by its class), one line each: where the rule finds work.
inline std::string CountPerWindow(const std::vector<Clipped>& v) {
  std::map<std::wstring, std::set<std::wstring>> places;
  for (const Clipped& c : v) {
    std::wstring window = c.where.substr(0, c.where.find(L'/'));
    if (window.rfind(L"page", 0) == 0 && window.find(L':') != std::wstring::npos)
      window = window.substr(window.find(L':') + 1);
    places[window].insert(c.where);
  }
  std::wstring out;
  for (const auto& [window, where] : places) out += window + L": " + std::to_wstring(where.size()) + L"\n";
  return std::string(WideToUtf8(out));
}

inline std::string Describe(const std::vector<Clipped>& v) {
  std::wstring out;
  for (const Clipped& c : v)
    out += c.where + L" = \"" + c.text + L"\" needs " + std::to_wstring(c.needed) + L" of " + std::to_wstring(c.width) +
           L"\n";
  return std::string(WideToUtf8(out));
}

}  // namespace walk
