/*
 * Converts between wide strings, UTF-8 and UTF-16, taking each wchar_t as a whole code point. The
 * UTF-8 side puts U+FFFD where a value or byte sequence does not fit, while the UTF-16 side passes
 * unpaired surrogates through unchanged. The fixed-field functions build on the UTF-16 pair and
 * behave alike.
 */
#include "platform/sys/Str.h"

namespace {
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // U+00E9 becomes C3 A9: its top bits, 3, go into the lead byte and its low six, 0x29, into the
    // next.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}
constexpr char32_t kReplacement = 0xFFFD;
}  // namespace

std::string WideToUtf8(std::wstring_view s) {
  std::string out;
  out.reserve(s.size());
  for (wchar_t w : s) {
    char32_t c = static_cast<char32_t>(w);
    // Surrogates and values above 0x10FFFF have no valid UTF-8 form.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    AppendUtf8(out, c);
  }
  return out;
}

std::wstring Utf8ToWide(std::string_view s) {
  std::wstring out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    char32_t c;
    int extra;
    if (b < 0x80) { c = b; extra = 0; }
    else if ((b & 0xE0) == 0xC0) { c = b & 0x1F; extra = 1; }
    else if ((b & 0xF0) == 0xE0) { c = b & 0x0F; extra = 2; }
    else if ((b & 0xF8) == 0xF0) { c = b & 0x07; extra = 3; }
    else { out += static_cast<wchar_t>(kReplacement); ++i; continue; }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= s.size()) { ok = false; break; }
      unsigned char t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) { ok = false; break; }
      c = (c << 6) | (t & 0x3F);
    }
    // Only the lead byte is skipped, so what follows is decoded afresh: C3 41 gives U+FFFD and
    // then "A".
    if (!ok) { out += static_cast<wchar_t>(kReplacement); ++i; continue; }
    out += static_cast<wchar_t>(c);
    i += extra + 1;
  }
  return out;
}

std::u16string WideToUtf16(std::wstring_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (wchar_t w : s) {
    char32_t c = static_cast<char32_t>(w);
    if (c >= 0x10000 && c <= 0x10FFFF) {
      // U+1F600 leaves 0xF600: the upper ten bits, 0x3D, give D83D and the lower ten, 0x200, give
      // DE00.
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else if (c > 0x10FFFF) {
      out += static_cast<char16_t>(kReplacement);
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

std::wstring Utf16ToWide(std::u16string_view s) {
  std::wstring out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    // The bound is tested before the next unit is looked at, so a high surrogate at the end is
    // kept alone.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    }
    out += static_cast<wchar_t>(c);
  }
  return out;
}

void WideToUtf16Field(std::wstring_view s, char16_t* dst, std::size_t n) {
  // Without this, n - 1 below would wrap round to a huge length.
  if (n == 0) return;
  std::u16string u = WideToUtf16(s);
  std::size_t len = u.size() < n - 1 ? u.size() : n - 1;
  for (std::size_t i = 0; i < n; ++i) dst[i] = i < len ? u[i] : u'\0';
}

std::wstring Utf16FieldToWide(const char16_t* src, std::size_t n) {
  // Stops at n as well, so a completely filled field needs no terminator.
  std::size_t len = 0;
  while (len < n && src[len] != 0) ++len;
  return Utf16ToWide(std::u16string_view(src, len));
}

std::wstring WholeToWide(long long v) {
  // The longest 64-bit value takes 19 digits and a sign, so 24 is enough. Digits are written from
  // the end backwards, lowest first.
  wchar_t digits[24];
  wchar_t* end = digits + 24;
  wchar_t* p = end;
  // Through the unsigned magnitude: the lowest value has no positive twin.
  unsigned long long m = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  // Runs at least once, so that 0 gives "0" and not an empty string.
  do {
    *--p = static_cast<wchar_t>(L'0' + m % 10);
    m /= 10;
  } while (m != 0);
  if (v < 0) *--p = L'-';
  return std::wstring(p, end);
}
