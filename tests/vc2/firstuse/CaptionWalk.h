// The caption walk's rule: every editor, read-out and combo a page shows
// is named by a text a user reads beside it: the caption of the row panel
// that holds it, or a label at its left on the same line or right above
// it. An address alone ("[0120h] ", "----") or a group box's title over
// several controls names none of them.
#pragma once
#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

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
  const bool text = !value && !dynamic_cast<TGroupBox*>(c) && !dynamic_cast<TTabSheet*>(c) &&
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

inline bool Named(const Placed& v, const std::vector<Placed>& all) {
  // A row panel (not a group) around it that names it.
  for (TControl* p = v.c->Parent(); p; p = p->Parent()) {
    if (dynamic_cast<TGroupBox*>(p) || dynamic_cast<TTabSheet*>(p) || dynamic_cast<TScrollBox*>(p) ||
        dynamic_cast<TFrame*>(p))
      break;
    if (NamesSomething(std::wstring(p->Caption().c_str()))) return true;
  }
  const int midY = (v.r.Top + v.r.Bottom) / 2;
  for (const Placed& t : all) {
    if (!t.text || t.c == v.c) continue;
    // At its left on its line, nothing of value between.
    if (t.r.Top <= midY && t.r.Bottom >= midY && t.r.Left < v.r.Left) {
      bool between = false;
      for (const Placed& o : all)
        if (o.value && o.c != v.c && o.r.Left >= t.r.Left && o.r.Right <= v.r.Left && o.r.Top <= midY &&
            o.r.Bottom >= midY && !(o.r.Left >= t.r.Left && o.r.Right <= t.r.Right))
          between = true;
      if (!between) return true;
    }
    // Right above it.
    if (t.r.Bottom <= v.r.Top && v.r.Top - t.r.Bottom <= 24 && t.r.Left < v.r.Right && t.r.Right > v.r.Left)
      return true;
  }
  return false;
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
