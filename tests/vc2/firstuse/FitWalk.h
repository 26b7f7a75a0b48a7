// The fit walk's rule: every caption, label and the shown item of a combo
// fits its control at the control's size, measured with the screen's font
// metrics. A text may be cut only where the control's hint shows it whole.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/Vcl.h"
#include "tests/vc2/firstuse/ScreenWalk.h"

namespace walk {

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
  if (dynamic_cast<TButton*>(c) || dynamic_cast<TSpeedButton*>(c)) return 8;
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

inline void CheckFit(TControl* c, const std::wstring& where, std::vector<Clipped>& out) {
  if (!c || !c->Visible()) return;
  if (Measured(c) && c->Width() > 0) {
    UnicodeString text = c->Caption();
    if (auto* cb = dynamic_cast<TComboBox*>(c))
      text = cb->ItemIndex() >= 0 && cb->ItemIndex() < cb->Items->Count() ? cb->Items->Get(cb->ItemIndex())
                                                                          : UnicodeString();
    // Several lines are measured line by line.
    std::wstring whole = text.c_str();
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
    needed += TextMargin(c);
    const bool hintShowsIt = c->Hint() == text && !text.empty();
    if (!whole.empty() && needed > c->Width() && !hintShowsIt) out.push_back({where, whole, needed, c->Width()});
  }
  if (auto* w = dynamic_cast<TWinControl*>(c))
    for (int i = 0; i < w->ControlCount(); ++i) {
      TControl* child = w->GetControls(i);
      CheckFit(child, where + L"/" + ControlKey(child, i), out);
    }
}

inline std::string Describe(const std::vector<Clipped>& v) {
  std::wstring out;
  for (const Clipped& c : v)
    out += c.where + L" = \"" + c.text + L"\" needs " + std::to_wstring(c.needed) + L" of " + std::to_wstring(c.width) +
           L"\n";
  return std::string(WideToUtf8(out));
}

}  // namespace walk
