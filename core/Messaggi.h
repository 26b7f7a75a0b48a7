// Four-language text tables. Every text occupies four consecutive slots:
// Italian, English, French, Chinese; a text is named by the index of its
// Italian slot (its base) and shown as slot base + UiLanguage. Every slot
// holds a string (never null).
//
// LangTextTable is the program-wide numbered table: other units refer to
// its entries by number (788 "Attenzione", 900 "Dati Corrotti ...").
// Windows may also keep their own texts as LangText4 values.
#pragma once
#include <cstdint>

#include "core/Settings.h"
#include "platform/sys/Str.h"

constexpr unsigned kLangTextCount = 4096;
extern const wchar_t* const* const LangTextTable;

// Numbered entries (bases) that several units use.
enum : unsigned {
  TXT_WARNING = 28,          // "Warning"
  TXT_ANALYZER = 268,        // default chart title
  TXT_ATTENZIONE = 788,      // "Attenzione" / "Attention": message box caption
  TXT_DATI_CORROTTI = 900,   // "Dati Corrotti oppure File non valido !"
};

// The entry base of the numbered table in the UI language; "" for a base
// outside the table.
inline const wchar_t* LangText(unsigned base) {
  const unsigned i = base + UiLang();
  return i < kLangTextCount ? LangTextTable[i] : L"";
}

// One text in the four languages.
struct LangText4 {
  const wchar_t* Text[4];
};
inline const wchar_t* Tx(const LangText4& t) { return t.Text[UiLang()]; }
// Slot base + UiLanguage of a window's own four-slot table of n entries.
inline const wchar_t* TxAt(const wchar_t* const* table, unsigned count, unsigned base) {
  const unsigned i = base + UiLang();
  return i < count ? table[i] : L"";
}

// Texts of the core units that are not numbered.
extern const LangText4 kTxtFileWriteFailed;   // a data file could not be written

// A drive function that an input, an output or a command bit can carry, or
// one button of the remote-control toolbars. Tables of these belong to the
// windows that draw them.
struct StateIndicatorRecord {
  uint32_t ValidityMask;       // bit n: exists for drive operating class n
  char16_t LongName[4][30];    // hint and long caption, four languages
  char16_t ShortName[4][20];
  uint32_t Width;              // caption width in pixels
  uint32_t ActiveColour;
  uint32_t InactiveColour;     // 0x808080 in every record
  const uint8_t* Glyph;        // bytes of a BMP file, or null
  uint32_t GlyphSize;
};

UnicodeString IndicatorLongName(const StateIndicatorRecord& r);
UnicodeString IndicatorShortName(const StateIndicatorRecord& r);
// True when the record has a glyph whose BMP header states GlyphSize bytes.
bool IndicatorGlyphValid(const StateIndicatorRecord& r);

// "Function not available yet" in the UI language, for a control whose
// window or procedure is not built yet: no control may do nothing at all.
void ShowFunctionNotAvailable();
