/*
 * Serves the program's texts in the UI language, from a numbered table built at compile time and
 * from separate four-language constants. Each entry's base fixes its four slots, which BuildTable
 * fills once the static_assert has checked the entries. LangText then adds the UI language to a
 * base to pick the slot, so 788 in English gives slot 789, "Attention". The indicator functions
 * read fixed-size fields of a caller's record instead.
 */
#include "core/Messaggi.h"

#include <array>
#include <cstring>

#include "core/CountsUnit.h"
#include "core/UiHooks.h"

namespace {

struct LangEntry {
  unsigned Base;
  const wchar_t* It;
  const wchar_t* En;
  const wchar_t* Fr;
  const wchar_t* Zh;
};

// The numbered texts. Add new ones here, in base order; bases are
// multiples of 4 and unique (checked when compiling).
constexpr LangEntry kLangEntries[] = {
    {TXT_WARNING, L"Warning", L"Warning", L"Warning", L"警告"},
    {TXT_ANALYZER, L"Analyzer", L"Analyzer", L"Analyseur", L"分析儀"},
    {TXT_ATTENZIONE, L"Attenzione", L"Attention", L"Attention", L"注意"},
    {TXT_DATI_CORROTTI, L"Dati Corrotti oppure File non valido !", L"Corrupted Data or Invalid File !",
     L"Données corrompues ou fichier non valide !", L"数据损坏或文件无效 !"},
};

constexpr bool EntriesValid() {
  unsigned last = 0;
  bool first = true;
  for (const auto& e : kLangEntries) {
    // With 4096 slots the last base that fits is 4092, whose texts take slots 4092 to 4095.
    if (e.Base % 4 != 0 || e.Base + 3 >= kLangTextCount) return false;
    // The first flag lets base 0 through, which would otherwise fail against the starting value of
    // last.
    if (!first && e.Base <= last) return false;
    if (!e.It || !e.En || !e.Fr || !e.Zh) return false;
    last = e.Base;
    first = false;
  }
  return true;
}
static_assert(EntriesValid(), "text bases must be multiples of 4, ascending and inside the table");

constexpr std::array<const wchar_t*, kLangTextCount> BuildTable() {
  std::array<const wchar_t*, kLangTextCount> t{};
  // Slots that no entry fills would otherwise stay null and break readers that expect a string.
  for (auto& s : t) s = L"";
  for (const auto& e : kLangEntries) {
    t[e.Base] = e.It;
    t[e.Base + 1] = e.En;
    t[e.Base + 2] = e.Fr;
    t[e.Base + 3] = e.Zh;
  }
  return t;
}

constexpr auto kLangTable = BuildTable();

UnicodeString PickName(const char16_t (*names)[30], unsigned lang) { return Utf16FieldToWide(names[lang], 30); }

}  // namespace

const wchar_t* const* const LangTextTable = kLangTable.data();

const LangText4 kTxtFileWriteFailed = {{L"Impossibile scrivere il file!", L"The file could not be written!",
                                        L"Impossible d'écrire le fichier !", L"无法写入文件！"}};

const LangText4 kTxtCountsUnit = {{L"Counts", L"Counts", L"Points", L"计数"}};

UnicodeString IndicatorLongName(const StateIndicatorRecord& r) { return PickName(r.LongName, UiLang()); }

UnicodeString IndicatorShortName(const StateIndicatorRecord& r) { return Utf16FieldToWide(r.ShortName[UiLang()], 20); }

bool IndicatorGlyphValid(const StateIndicatorRecord& r) {
  // Six bytes cover the BM mark and the four-byte size, so the reads below stay inside GlyphSize.
  if (!r.Glyph || r.GlyphSize < 6) return false;
  if (r.Glyph[0] != 'B' || r.Glyph[1] != 'M') return false;
  uint32_t declared = 0;
  std::memcpy(&declared, r.Glyph + 2, 4);  // BMP file size, little-endian
  return declared == r.GlyphSize;
}

void ShowFunctionNotAvailable() {
  static const LangText4 kText = {{L"Funzione non ancora disponibile", L"Function not available yet",
                                   L"Fonction pas encore disponible", L"功能尚不可用"}};
  CoreMessageBox(Tx(kText), LangText(TXT_ATTENZIONE), kMbOk | kMbIconInformation);
}
