// The language walk's rule: a text of the Italian table (an Italian slot
// whose English differs) shown on a screen of another language is a text
// left untranslated. The Italian table is the numbered table's Italian
// slots plus every text a control shows in Italian and not in English
// (numbers apart: a value shown may change between the two walks).
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/Messaggi.h"
#include "tests/vc2/firstuse/ScreenWalk.h"

namespace walk {

// The texts of one screen by where they were found (several windows and
// pages give one screen per language).
using Screenful = std::vector<ShownText>;

// A number (digits, sign, point, separators): a value the drive or the
// page shows, which may differ between two walks but is no language's text.
// So is a register shown in hexadecimal ("00h", "1A2Bh"), and "-----", a
// value not received yet: a walk may find it before the drive's first reply
// and the next walk after it.
inline bool IsValueText(const std::wstring& text) {
  if (text.empty()) return false;
  bool number = true;
  for (wchar_t c : text)
    if (!(c >= L'0' && c <= L'9') && std::wstring(L"+-.,: %").find(c) == std::wstring::npos) number = false;
  if (number) return true;
  if (text.size() < 2 || (text.back() != L'h' && text.back() != L'H')) return false;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    const wchar_t c = text[i];
    if (!((c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'F') || (c >= L'a' && c <= L'f'))) return false;
  }
  return true;
}

// The text with every digit as '#': two screens that show one live value
// (a counter, a reading) at different moments differ only in digits.
inline std::wstring DigitsMasked(std::wstring text) {
  for (wchar_t& c : text)
    if (c >= L'0' && c <= L'9') c = L'#';
  return text;
}

inline std::set<std::wstring> ItalianTable(const Screenful& italian, const Screenful& english) {
  std::set<std::wstring> t;
  for (unsigned base = 0; base + 1 < kLangTextCount; base += 4) {
    const wchar_t* it = LangTextTable[base];
    const wchar_t* en = LangTextTable[base + 1];
    if (it && en && *it && std::wstring(it) != en) t.insert(it);
  }
  std::map<std::wstring, std::wstring> en;
  for (const ShownText& s : english) en[s.where] = s.text;
  for (const ShownText& s : italian) {
    auto e = en.find(s.where);
    if (e != en.end() && e->second != s.text && !IsValueText(s.text) && !IsValueText(e->second) &&
        DigitsMasked(e->second) != DigitsMasked(s.text))
      t.insert(s.text);
  }
  return t;
}

// Texts of `screen` that belong to the Italian table and are not among the
// names every language keeps.
inline std::vector<ShownText> ItalianLeaks(const Screenful& screen, const std::set<std::wstring>& italianTable,
                                           const std::set<std::wstring>& kept) {
  std::vector<ShownText> leaks;
  for (const ShownText& s : screen)
    if (italianTable.count(s.text) && !kept.count(s.text)) leaks.push_back(s);
  return leaks;
}

inline std::string Describe(const std::vector<ShownText>& v) {
  std::wstring out;
  for (const ShownText& s : v) out += s.where + L" = \"" + s.text + L"\"\n";
  return std::string(WideToUtf8(out));
}

}  // namespace walk
