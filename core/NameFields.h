// The fixed UTF-16 name fields of the drive-function records
// (StateIndicatorRecord, the bit-name rows) filled from four-language
// constants, so that a table row can name a text the lines share instead of
// spelling it again. Constant-expression helpers only; any thread.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/Messaggi.h"

// A text into a name field, cut to fit and zero-filled (the texts hold no
// character beyond 16 bits).
template <std::size_t N>
constexpr void CopyName16(char16_t (&out)[N], const wchar_t* text) {
  std::size_t c = 0;
  for (; text && c + 1 < N && text[c]; ++c) out[c] = static_cast<char16_t>(text[c]);
  for (; c < N; ++c) out[c] = 0;
}

// A drive-function record whose long and short names are shared texts.
constexpr StateIndicatorRecord MakeIndicator(uint32_t mask, const LangText4& longName, const LangText4& shortName,
                                             uint32_t width, uint32_t active, uint32_t inactive,
                                             const uint8_t* glyph = nullptr, uint32_t glyphSize = 0) {
  StateIndicatorRecord r{mask, {}, {}, width, active, inactive, glyph, glyphSize};
  for (int l = 0; l < 4; ++l) {
    CopyName16(r.LongName[l], longName.Text[l]);
    CopyName16(r.ShortName[l], shortName.Text[l]);
  }
  return r;
}
