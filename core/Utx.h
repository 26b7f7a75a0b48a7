// Small shared helpers: byte order of VC1 drive data, key filters of edit
// fields, fixed-width ASCII texts (time stamps, dates, IP and MAC
// addresses, bit strings), combo code maps of the CiA 402 and speed pages,
// model names from device codes, path shortening, the drive terminal text
// ring, the drive debug text file and the CAN trace conversion.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

#include "core/Globvar.h"
#include "platform/sys/Str.h"

// Formats into buffer (size bytes, always terminated when size > 0);
// returns the number of characters written.
int FormatText(char* buffer, std::size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Key filters: keep the accepted characters, backspace (8) and carriage
// return (13); any other character becomes 0 (the key is dropped). Whole
// characters are compared, so nothing above 127 passes.
void FilterDigitKey(wchar_t& key);
void FilterHexKey(wchar_t& key);
void FilterLetterKey(wchar_t& key);

uint16_t ByteSwap16(uint16_t v);
int32_t ByteSwap32(int32_t v);
uint32_t ByteSwap32U(uint32_t v);
uint16_t SwapInPlace16(void* p);
uint32_t SwapInPlace32(void* p);
uint32_t SwapCopy32(void* dst, const void* src);
void SwapBytes64(void* dst, const void* src);
// 1 when any of the first n bytes differ, else 0.
int BytesDiffer(const void* a, const void* b, std::size_t n);
// Zero-fills dst, copies min(count, dstSize - 1) bytes; returns dst.
void* CopyBytesZ(const void* src, std::size_t count, void* dst, std::size_t dstSize);

// Broken-down date and time of a TDateTime.
struct DateTimeParts {
  int Year, Month, Day, Hour, Minute, Second, Millisecond;
};
DateTimeParts DecodeDateTime(TDateTime t);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int ms = 0);
TDateTime NowDateTime();

// "dd-mm-yyyy" (year as a plain number).
UnicodeString FormatDateDmy(TDateTime t);
// " h:mm:ss [dd-mm-yyyy]"; false and nothing written below 26 bytes.
bool FormatTimestampAscii(TDateTime t, char* buffer, std::size_t size);
// The low bitCount bits as '1'/'0', most significant first, a blank before
// every group of four after the first; returns the number of bits written.
int FormatBits(uint32_t value, int bitCount, char* buffer, std::size_t size);
// Two upper-case hexadecimal digits, no terminator.
void ByteToHexChars(uint8_t b, char out[2]);
// A code or flag word as the pages and windows show it: upper-case
// hexadecimal with at least minDigits digits (leading zeros, 1 to 8), then
// "h": "00h", "1A40h", "0000FFFFh". A wider value keeps all its digits.
UnicodeString HexCaption(uint32_t value, int minDigits);
// "AA:BB:CC:DD:EE:FF" (or another separator: "AA.BB.CC.DD.EE.FF"); an
// empty string below 18 bytes.
void FormatMacAddress(const uint8_t mac[6], char* buffer, std::size_t size, char separator = ':');
// Four numbers (mod 1000) right-aligned in three places, "." between;
// nothing below 16 bytes.
void FormatIpMaskText(uint16_t a, uint16_t b, uint16_t c, uint16_t d, char* buffer, std::size_t size);
// Bytes of value in memory order, each right-aligned in three places.
bool FormatIpAddressPadded(uint32_t value, char* buffer, std::size_t size);
// Bytes of value in memory order as plain numbers (10.0.0.1).
bool FormatIpAddress(uint32_t value, char* buffer, std::size_t size);

// Combo index maps of the CiA 402 and speed pages.
int ProfileTypeToIndex(int profileType);
int IndexToProfileType(int index);
int OptionCodeToIndex2(int code);
int QuickStopCodeToIndex(int code);
int IndexToQuickStopCode(int index);
int SizeCode(int bytes);

// Model name of a drive's device code; "-----" for an unknown code.
const wchar_t* DeviceCodeToModelName(uint32_t deviceCode);
// First and second winder mode of a bus type (0..6) and mode of operation.
bool IsWinderMode(int busType, int mode);
bool IsWinderModeAlt(int busType, int mode);

// Removes leading folders of a '/' path ("/.../c/file.txt") until its width
// is at most maxWidth or no folder is left; textWidth measures a text.
void EllipsizePath(UnicodeString& path, const std::function<int(const UnicodeString&)>& textWidth, int maxWidth);

// Takes the next text of the drive terminal ring (at most 490 bytes),
// advances its read position and returns it as 8-bit text (zero bytes are
// left out, the text after them kept). The terminal windows append it to
// their text control.
UnicodeString TakeDriveText(TerminalTextRing& ring);

// Closes the drive debug text file when it is open.
void CloseDriveTextFile();

// Writes path with "_conv" before its extension, a table row per trace
// line, the output in pieces however many rows it holds. NoInput: the input
// cannot be opened (nothing is written); TooLarge: the input holds more than
// any trace (kCanTraceMaxBytes), refused unread and nothing written;
// NotWritten: the output could not be written whole (a full disk, a
// read-only folder), and an older output stays as it was.
enum class CanTraceResult { Converted, NoInput, TooLarge, NotWritten };
CanTraceResult ConvertCanTraceFile(const UnicodeString& path);
// The largest trace converted: a header line and 65535 frames, a line each,
// every line at most the 800 characters the conversion keeps and its line
// end (carriage return and line feed).
constexpr std::size_t kCanTraceMaxLines = 65536;
constexpr std::size_t kCanTraceMaxBytes = kCanTraceMaxLines * (800 + 2);
