// What the bit tables of a control-word page show (the VC2 and AFE pages
// share them): the English name of `bit` of `word` ("" where the word shows
// no names), and whether the bit is defined.
#pragma once
#include <cstddef>
#include <string>

#include "pages/CtrlWordTables.h"
#include "platform/sys/Str.h"

namespace pagetest {

inline std::wstring Bit(const PageWordTables& w, std::size_t word, unsigned bit) {
  const BitNameRecord* n = w.NamesShown(word);
  return n ? Utf16FieldToWide(n[bit].Name[1], 40) : L"";
}
inline bool Defined(const PageWordTables& w, std::size_t word, unsigned bit) {
  const BitNameRecord* n = w.NamesShown(word);
  return n && n[bit].Defined;
}

}  // namespace pagetest
