// Reading a screen as a user sees it: every caption, hint, combo and list
// item, tree node, status panel and menu item of a window and its children,
// with a path that names where it was found. Typed values (edits, memos)
// are not texts of the program and are left out.
#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/forms/Stbar.h"
#include "platform/sys/Files.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/Vcl.h"

namespace walk {

struct ShownText {
  std::wstring where;  // control path, "/"-separated
  std::wstring text;
  TControl* control = nullptr;  // null for items of lists and menus
  bool hint = false;
};

// The control's class (demangled).
inline std::wstring ClassOf(TControl* c) {
  if (!c) return L"";
  int status = 0;
  char* n = abi::__cxa_demangle(typeid(*c).name(), nullptr, nullptr, &status);
  std::wstring out = Utf8ToWide(n && status == 0 ? n : typeid(*c).name());
  std::free(n);
  return out;
}

inline std::wstring ControlKey(TControl* c, int index) {
  std::wstring name = c->Name().c_str();
  if (name.empty()) name = L"#" + std::to_wstring(index);
  return name;
}

inline bool IsValueEditor(TControl* c) { return dynamic_cast<TCustomEdit*>(c) != nullptr; }

inline void Add(std::vector<ShownText>& out, const std::wstring& where, const UnicodeString& text, TControl* c,
                bool hint = false) {
  if (text.empty()) return;
  out.push_back({where, std::wstring(text.c_str()), c, hint});
}

inline void CollectMenu(TMenuItem* m, const std::wstring& where, std::vector<ShownText>& out) {
  if (!m) return;
  if (m->Visible()) {
    UnicodeString caption = m->Caption();
    // The "&" marks the access key, not a shown character.
    std::wstring shown;
    for (wchar_t ch : std::wstring(caption.c_str()))
      if (ch != L'&') shown.push_back(ch);
    if (shown != L"-") Add(out, where, shown, nullptr);
    Add(out, where + L"#hint", m->Hint(), nullptr, true);
  }
  for (int i = 0; i < m->Count(); ++i) CollectMenu(m->Items[i], where + L"/" + std::to_wstring(i), out);
}

// The texts a grid or the program's status bar draws, recorded while it
// paints again; each keyed by its cell and its order in the cell, so that a
// text centred at another x in another language keeps its place.
inline void CollectDrawn(TControl* c, const std::wstring& where, std::vector<ShownText>& out) {
  auto* grid = dynamic_cast<TDrawGrid*>(c);
  auto* panel = dynamic_cast<TPanel*>(c);
  Stbarx* bar = panel ? Stbarx::OnPanel(panel) : nullptr;
  if (!grid && !bar) return;
  UiTest::DrawnTextRecorder drawn;
  if (grid)
    UiTest::GrabToPng(grid, GetAppHomeFolder() + L"/screen-walk-grid.png");
  else
    bar->Redraw();
  const TCanvas* canvas = grid ? grid->Canvas : bar->canvas;
  std::map<std::wstring, int> order;
  for (const UiTest::DrawnText& t : drawn.Texts) {
    if (t.Canvas != canvas) continue;
    std::wstring cell;
    if (grid) {
      int col = -1, row = -1;
      grid->MouseToCell(t.X, t.Y, col, row);
      cell = std::to_wstring(col) + L"," + std::to_wstring(row);
    } else {
      int i = 0;
      while (i < bar->cellCount && t.X >= bar->cells[i]->x + bar->cells[i]->width) ++i;
      cell = std::to_wstring(i);
    }
    const std::wstring key = where + L"(" + cell + L")";
    Add(out, key + L"#" + std::to_wstring(order[key]++), t.Text, c);
  }
}

// Every text of `c` and of its visible children.
inline void Collect(TControl* c, const std::wstring& where, std::vector<ShownText>& out) {
  if (!c || !c->Visible()) return;
  if (!IsValueEditor(c)) Add(out, where, c->Caption(), c);
  if (UiTest::HintShown(c)) Add(out, where + L"#hint", c->Hint(), c, true);
  CollectDrawn(c, where, out);
  auto items = [&](TStrings* s) {
    if (!s) return;
    for (int i = 0; i < s->Count(); ++i) Add(out, where + L"[" + std::to_wstring(i) + L"]", s->Get(i), c);
  };
  if (auto* cb = dynamic_cast<TComboBox*>(c)) items(cb->Items);
  if (auto* lb = dynamic_cast<TListBox*>(c)) items(lb->Items);
  if (auto* rg = dynamic_cast<TRadioGroup*>(c)) items(rg->Items);
  if (auto* tv = dynamic_cast<TTreeView*>(c)) {
    int i = 0;
    for (TTreeNode* n = tv->Items->GetFirstNode(); n; n = n->GetNext())
      Add(out, where + L"{" + std::to_wstring(i++) + L"}", n->Text(), c);
  }
  if (auto* sb = dynamic_cast<TStatusBar*>(c)) {
    Add(out, where + L"$", sb->SimpleText(), c);
    for (int i = 0; i < sb->Panels->Count(); ++i)
      Add(out, where + L"$" + std::to_wstring(i), sb->Panels->Items[i]->Text(), c);
  }
  if (auto* w = dynamic_cast<TWinControl*>(c))
    for (int i = 0; i < w->ControlCount(); ++i) {
      TControl* child = w->GetControls(i);
      Collect(child, where + L"/" + ControlKey(child, i), out);
    }
}

// `where` names the window (windows without a name would share paths).
inline std::vector<ShownText> Screen(TForm* form, const std::wstring& where) {
  std::vector<ShownText> out;
  const std::wstring root = where + L":" + ControlKey(form, 0);
  Collect(form, root, out);
  if (form->Menu())
    for (int i = 0; i < form->Menu()->Items->Count(); ++i)
      CollectMenu(form->Menu()->Items->Items[i], root + L"/menu" + std::to_wstring(i), out);
  return out;
}

// A control of a rule's test form: made on `form`, placed in `parent`
// under `name` at the bounds given.
template <class Control>
Control* Place(TForm& form, TWinControl* parent, const wchar_t* name, int left, int top, int width, int height) {
  auto* c = new Control(&form);
  c->Parent = parent;
  c->Name = name;
  c->SetBounds(left, top, width, height);
  return c;
}

}  // namespace walk
