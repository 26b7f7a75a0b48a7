// Text types and conversions shared by every layer.
// UI texts are wide strings (L"..."); records that are stored in files or
// sent to a drive keep UTF-16 code units (char16_t) so their sizes match.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using UnicodeString = std::wstring;

std::string WideToUtf8(std::wstring_view s);
std::wstring Utf8ToWide(std::string_view s);
std::u16string WideToUtf16(std::wstring_view s);
std::wstring Utf16ToWide(std::u16string_view s);

// Copies s into a fixed UTF-16 field of n code units, zero-padded; the text
// is cut so that at least one terminating zero remains.
void WideToUtf16Field(std::wstring_view s, char16_t* dst, std::size_t n);
// Reads a zero-terminated UTF-16 field of at most n code units.
std::wstring Utf16FieldToWide(const char16_t* src, std::size_t n);

// A whole number in decimals, as std::to_wstring writes it, without the
// wide formatted print that costs values shown each tick a few hundred
// instructions each.
std::wstring WholeToWide(long long v);
