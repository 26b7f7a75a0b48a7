// The parts of the numeric editor that do not depend on the field's type:
// number formatting and parsing, texts, layout and small control actions.
#include "core/forms/MemoUpDwx.h"

#include <charconv>
#include <clocale>
#include <cstdio>
#include <string>

#include "core/Messaggi.h"
#include "core/forms/FormxMain.h"
#include "core/forms/Utxgraph.h"
#include "platform/sys/Tick.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"

namespace memo {

namespace {

// Zero means no override: DecimalSeparator then asks the C locale.
wchar_t g_separatorOverride = 0;
// Set from outside through SetNullPopupMenu and never freed here; g_sharedPopup is the fallback
// NullPopupMenu creates itself.
TPopupMenu* g_nullPopup = nullptr;
TPopupMenu* g_sharedPopup = nullptr;

const LangText4 kTxtRange = {{L"Range", L"Range", L"Range", L"范围"}};
const LangText4 kTxtExitHead = {{L"Il valore deve essere compreso tra : ", L"Value must be between : ",
                                 L"La valeur doit être comprise entre: ", L"值必须在之间：限定值"}};
const LangText4 kTxtEnterMiddle = {
    {L" deve essere tra : ", L" must be between : ", L" doit être compris entre : ", L"必须在之间："}};
const LangText4 kTxtAnd = {{L"  e  ", L"  and  ", L"  et  ", L"与"}};
const LangText4 kTxtZero = {{L"Zero escluso!", L"Zero excluded", L"Zéro exclus!", L"零 除外"}};

// In English, limits 0 and 100 give "[0  and  100] !".
UnicodeString Limits(const UnicodeString& minText, const UnicodeString& maxText) {
  return L"[" + minText + Tx(kTxtAnd) + maxText + L"]" + L" !";
}

}  // namespace

wchar_t DecimalSeparator() {
  if (g_separatorOverride) return g_separatorOverride;
  const std::lconv* lc = std::localeconv();
  if (lc && lc->decimal_point && lc->decimal_point[0]) return static_cast<wchar_t>(lc->decimal_point[0]);
  return L'.';
}

void SetDecimalSeparator(wchar_t separator) { g_separatorOverride = separator; }

// Three decimals give "0.000", from which FormatFloat reads only the number of places after the
// point. More than six give an empty format, which FormatFloat treats as no decimals.
UnicodeString FormatForDecimals(unsigned decimals) {
  if (decimals == 0) return L"0";
  if (decimals > 6) return UnicodeString();
  return L"0." + UnicodeString(decimals, L'0');
}

// Works on the decimal digits of the absolute value and adds the sign at the end, so -2.675 rounds
// to -2.68 just as 2.675 rounds to 2.68. The format always uses '.', whatever separator the result
// gets.
UnicodeString FormatFloat(const UnicodeString& format, double value, wchar_t separator) {
  std::size_t decimals = 0;
  const auto dot = format.find(L'.');
  if (dot != UnicodeString::npos) decimals = format.size() - dot - 1;
  if (std::isnan(value)) return L"NAN";
  if (std::isinf(value)) return value > 0 ? L"INF" : L"-INF";
  const bool negative = std::signbit(value);
  // Fifteen significant digits, the precision a double holds reliably, then
  // rounding half away from zero at the format's decimals: 2.675 shows as
  // 2.68 with two decimals, as typed.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
  std::string digits;
  const char* p = buf;
  // Only digits are kept, so the point snprintf writes, which depends on the locale, drops out.
  for (; *p && *p != 'e' && *p != 'E'; ++p)
    if (*p >= '0' && *p <= '9') digits.push_back(*p);
  int exponent = 0;
  if (*p) exponent = std::atoi(p + 1);
  // digits holds d.ddd... x 10^exponent: the point stands after
  // exponent + 1 digits.
  long point = exponent + 1;
  // Below 1, zeros go in front until one digit stands before the point: 0.05 has exponent -2 and
  // point -1, so two zeros are added and the digits read 0.05.
  if (point <= 0) {
    digits.insert(0, static_cast<std::size_t>(1 - point), '0');
    point = 1;
  }
  // Large values have more whole places than the fifteen digits: 1e20 needs 21, so six zeros
  // follow.
  if (static_cast<long>(digits.size()) < point) digits.append(static_cast<std::size_t>(point) - digits.size(), '0');
  const std::size_t keep = static_cast<std::size_t>(point) + decimals;
  if (digits.size() < keep) {
    digits.append(keep - digits.size(), '0');
  } else if (digits.size() > keep) {
    // The first dropped digit alone decides, and it must be read before resize removes it.
    const bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (up) {
      bool carry = true;
      for (std::size_t i = keep; carry && i-- > 0;) {
        if (digits[i] == '9') {
          digits[i] = '0';
        } else {
          ++digits[i];
          carry = false;
        }
      }
      // A carry out of the first digit adds a whole place: 999.996 with two decimals turns 99999
      // into 00000, then 100000, and point moves from 3 to 4 for 1000.00.
      if (carry) {
        digits.insert(digits.begin(), '1');
        ++point;
      }
    }
  }
  // Leading zeros are skipped, but the last digit before the point stays, so 0.5 keeps its zero.
  std::size_t lead = 0;
  while (lead + 1 < static_cast<std::size_t>(point) && digits[lead] == '0') ++lead;
  // Tested after rounding: -0.004 with two decimals shows 0.00, without a minus.
  const bool zero = digits.find_first_not_of('0') == std::string::npos;
  UnicodeString out;
  if (negative && !zero) out.push_back(L'-');
  for (std::size_t i = lead; i < static_cast<std::size_t>(point); ++i) out.push_back(static_cast<wchar_t>(digits[i]));
  if (decimals > 0) {
    out.push_back(separator);
    for (std::size_t i = static_cast<std::size_t>(point); i < digits.size(); ++i)
      out.push_back(static_cast<wchar_t>(digits[i]));
  }
  return out;
}

// Checks which characters occur and how often, not where they stand: an empty text and "1-2" pass
// here, and TextToNumber refuses them. Code 8 is the backspace, let through so that a typed key
// can be checked as well.
bool CheckChars(const UnicodeString& text, wchar_t separator, bool showsDecimals, bool minusAllowed) {
  int separators = 0, minus = 0;
  for (wchar_t c : text) {
    if (c == separator) {
      if (!showsDecimals || ++separators > 1) return false;
    } else if (c == L'-') {
      if (!minusAllowed || ++minus > 1) return false;
    } else if ((c >= L'0' && c <= L'9') || c == 8) {
      continue;
    } else {
      return false;
    }
  }
  return true;
}

// Accepts an optional leading minus, digits and at most one separator, and returns the number
// times 10^exponent10. One side of the separator may be empty: with a comma as separator ",5"
// reads as 0.5 and "5," as 5. Spaces, a plus sign or an exponent give nullopt.
std::optional<double> TextToNumber(const UnicodeString& text, wchar_t separator, int exponent10) {
  std::string whole, fraction;
  bool negative = false, seenSeparator = false;
  std::size_t i = 0;
  if (i < text.size() && text[i] == L'-') {
    negative = true;
    ++i;
  }
  for (; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c >= L'0' && c <= L'9')
      (seenSeparator ? fraction : whole).push_back(static_cast<char>(c));
    else if (c == separator && !seenSeparator)
      seenSeparator = true;
    else
      return std::nullopt;
  }
  // A lone minus or separator, or an empty text, has no digit and is no number.
  if (whole.empty() && fraction.empty()) return std::nullopt;
  // The scale goes into the exponent, so the result is the double nearest
  // to the exact decimal product: 2.55 with two decimals gives 255.
  std::string s;
  if (negative) s.push_back('-');
  s += whole.empty() ? std::string("0") : whole;
  // Appended piece by piece: "e" + std::to_string(...) trips a false
  // overlap warning of GCC 12 at -O3 in the benchmarks' Release build.
  if (!fraction.empty()) {
    s += '.';
    s += fraction;
  }
  s += 'e';
  s += std::to_string(exponent10);
  double v = 0.0;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole string must be consumed and the result be in range, so an overflowing entry gives
  // nullopt instead of infinity.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

UnicodeString RangeHint(const UnicodeString& minText, const UnicodeString& maxText) {
  return UnicodeString(Tx(kTxtRange)) + L": " + L"[" + minText + L" \u00F7 " + maxText + L"]";
}

UnicodeString ExitRangeMessage(const UnicodeString& minText, const UnicodeString& maxText) {
  return UnicodeString(Tx(kTxtExitHead)) + Limits(minText, maxText);
}

UnicodeString EnterRangeMessage(const UnicodeString& label, const UnicodeString& minText,
                                const UnicodeString& maxText) {
  return label + Tx(kTxtEnterMiddle) + Limits(minText, maxText);
}

UnicodeString ZeroRefusedMessage() { return Tx(kTxtZero); }

void ShowMessageBox(const UnicodeString& text) {
  Application->MessageBox(text, LangText(TXT_ATTENZIONE), MB_ICONEXCLAMATION | MB_OK);
}

// Tries the menu set by SetNullPopupMenu, then the main form's, then a shared one made on first
// need. Each pointer is tested with IsAlive before use, because the component may have been
// destroyed since it was stored.
TPopupMenu* NullPopupMenu() {
  if (g_nullPopup && TComponent::IsAlive(g_nullPopup)) return g_nullPopup;
  if (FormMain && TComponent::IsAlive(FormMain) && FormMain->PopupMenuNull &&
      TComponent::IsAlive(FormMain->PopupMenuNull))
    return FormMain->PopupMenuNull;
  // Lives for the whole run: the memos only point at it.
  if (!g_sharedPopup || !TComponent::IsAlive(g_sharedPopup)) g_sharedPopup = new TPopupMenu(nullptr);
  return g_sharedPopup;
}

void SetNullPopupMenu(TPopupMenu* menu) { g_nullPopup = menu; }

// Derives the editor's size and margins from the character size and the limits; a positive width
// or height replaces the computed one. With a 7-pixel character and limits 0 and 3000, w is 12 and
// d is 3, so the width is 48.
Layout ComputeLayout(int charWidth, int charHeight, double maximum, double minimum, int width, int height,
                     int panelHeight) {
  Layout l{};
  const int w = charWidth + 5;
  int h = charHeight + 6;
  // Gives the power of ten of the first digit, one less than the digit count: 3000 gives 3. Zero
  // and negative limits skip log10, which has no finite result for them.
  auto digitsOf = [](double limit) {
    if (!(limit > 0)) return 1;
    const double d = std::floor(std::log10(limit));
    // Limits below 1 would give no room at all.
    return d < 0 ? 0 : static_cast<int>(d);
  };
  const int d = std::max(digitsOf(maximum), digitsOf(minimum));
  l.width = (d + 1) * w;
  // The minus sign gets half a character cell.
  if (maximum < 0 || minimum < 0) l.width += w / 2;
  if (width > 0) l.width = width;
  if (height > 0) h = height;
  l.height = h;
  l.memoTop = 1, l.memoLeft = 2, l.memoRight = 0, l.memoBottom = 2;
  l.udTop = 1, l.udLeft = 0, l.udRight = 2, l.udBottom = 2;
  // Spare height is shared equally above and below: a height of 19 in a 30-pixel panel leaves 30 -
  // 22 = 8, so both margins become 4.
  if (h + l.memoTop + l.memoBottom < panelHeight) {
    const int m = (panelHeight - (h + l.memoTop + l.memoBottom)) / 2;
    l.memoTop = l.memoBottom = m;
    l.udTop = l.udBottom = m;
  } else if (panelHeight <= l.memoTop + l.memoBottom + d) {
    l.memoTop = l.memoBottom = l.memoLeft = 1;
    l.udTop = l.udBottom = l.udRight = 1;
  }
  return l;
}

void MeasureDigit(TMemo* memo, int& width, int& height) { MeasureText(UnicodeString(L"0"), *memo->Font, width, height); }

void ToggleSign(TMemo* memo) {
  // Read before the text is replaced, since that can move the caret; it is put back shifted by the
  // one character added or removed.
  int pos = memo->SelStart;
  UnicodeString t = memo->Text();
  if (t.find(L'-') != UnicodeString::npos) {
    t.erase(0, 1);
    if (pos > 0) --pos;
  } else {
    t.insert(0, 1, L'-');
    ++pos;
  }
  memo->Text = t;
  memo->SelStart = pos;
}

// Walks the editable cells in reading order and wraps at both ends, never stopping on a fixed row
// or column. With four columns, one of them fixed, a forward step from column 3 goes to column 1
// of the next row, and from the last row to the first editable one.
void GridMove(TStringGrid* grid, bool backwards) {
  if (!grid) return;
  const int col = grid->Col, row = grid->Row;
  if (backwards) {
    if (col - 1 >= grid->FixedCols) {
      grid->Col = col - 1;
    } else {
      grid->Col = grid->ColCount - 1;
      if (row - 1 >= grid->FixedRows)
        grid->Row = row - 1;
      else
        grid->Row = grid->RowCount - 1;
    }
  } else {
    if (col + 1 < grid->ColCount) {
      grid->Col = col + 1;
    } else {
      grid->Col = grid->FixedCols;
      if (row + 1 < grid->RowCount)
        grid->Row = row + 1;
      else
        grid->Row = grid->FixedRows;
    }
  }
}

void Flash(TMemo* memo, uint32_t ms) {
  const TColor kept = memo->Font->Color;
  memo->Font->Color = clRed;
  // Draws the red at once: Sleep blocks this thread, so an ordinary repaint request would wait
  // until the colour is already back.
  memo->Repaint();
  Sleep(ms);
  memo->Font->Color = kept;
}

}  // namespace memo
