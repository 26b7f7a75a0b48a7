/*
 * Converts drive bytes, dates, codes and paths into the forms the program shows, and CAN traces
 * into table rows. Functions given a buffer size test it first, so too small a buffer yields cut,
 * empty or untouched text depending on the function. Date texts pass through DecodeDateTime, which
 * works in whole milliseconds and leaves the calendar to CivilFromDays. The trace conversion
 * collects characters into one zeroed line buffer, turns each line into a row and appends the rows
 * to the output in pieces.
 */
#include "core/Utx.h"

#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/Brand.h"
#include "platform/sys/FileRead.h"
#include "platform/sys/Files.h"
#include "platform/sys/WholeFile.h"

int FormatText(char* buffer, std::size_t size, const char* format, ...) {
  if (!buffer || size == 0) return 0;
  va_list ap;
  va_start(ap, format);
  const int n = std::vsnprintf(buffer, size, format, ap);
  va_end(ap);
  if (n < 0) {
    buffer[0] = 0;
    return 0;
  }
  // vsnprintf reports the length the whole text would need, so a cut text is reported by what
  // fits: 12 characters into 8 bytes give 7.
  return static_cast<std::size_t>(n) < size ? n : static_cast<int>(size - 1);
}

namespace {
bool PassAlways(wchar_t k) { return k == 8 || k == 13; }
bool IsDigit(wchar_t k) { return k >= L'0' && k <= L'9'; }
bool IsLetter(wchar_t k) { return (k >= L'a' && k <= L'z') || (k >= L'A' && k <= L'Z'); }
bool IsHexLetter(wchar_t k) { return (k >= L'a' && k <= L'f') || (k >= L'A' && k <= L'F'); }
}  // namespace

void FilterDigitKey(wchar_t& key) {
  if (!IsDigit(key) && !PassAlways(key)) key = 0;
}

void FilterHexKey(wchar_t& key) {
  if (!IsDigit(key) && !IsHexLetter(key) && !PassAlways(key)) key = 0;
}

void FilterLetterKey(wchar_t& key) {
  if (!IsLetter(key) && !PassAlways(key)) key = 0;
}

uint16_t ByteSwap16(uint16_t v) { return static_cast<uint16_t>((v >> 8) | (v << 8)); }

uint32_t ByteSwap32U(uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0x0000FF00u) | ((v << 8) & 0x00FF0000u) | (v << 24);
}

int32_t ByteSwap32(int32_t v) { return static_cast<int32_t>(ByteSwap32U(static_cast<uint32_t>(v))); }

uint16_t SwapInPlace16(void* p) {
  auto* b = static_cast<uint8_t*>(p);
  std::swap(b[0], b[1]);
  uint16_t v;
  std::memcpy(&v, b, 2);
  return v;
}

uint32_t SwapInPlace32(void* p) {
  auto* b = static_cast<uint8_t*>(p);
  std::swap(b[0], b[3]);
  std::swap(b[1], b[2]);
  uint32_t v;
  std::memcpy(&v, b, 4);
  return v;
}

uint32_t SwapCopy32(void* dst, const void* src) {
  const auto* s = static_cast<const uint8_t*>(src);
  // The reversed bytes are gathered here before dst is written, so dst may equal src.
  const uint8_t t[4] = {s[3], s[2], s[1], s[0]};
  std::memcpy(dst, t, 4);
  uint32_t v;
  std::memcpy(&v, t, 4);
  return v;
}

void SwapBytes64(void* dst, const void* src) {
  const auto* s = static_cast<const uint8_t*>(src);
  uint8_t t[8];
  for (int i = 0; i < 8; ++i) t[i] = s[7 - i];
  std::memcpy(dst, t, 8);
}

int BytesDiffer(const void* a, const void* b, std::size_t n) {
  return n != 0 && std::memcmp(a, b, n) != 0 ? 1 : 0;
}

void* CopyBytesZ(const void* src, std::size_t count, void* dst, std::size_t dstSize) {
  if (!dst || dstSize == 0) return dst;
  // The fill runs before the copy, so src must not overlap dst. It also supplies the closing zero:
  // with count 10 and dstSize 8, seven bytes are copied.
  std::memset(dst, 0, dstSize);
  const std::size_t n = count < dstSize - 1 ? count : dstSize - 1;
  if (n && src) std::memcpy(dst, src, n);
  return dst;
}

// ------------------------------------------------------------ date and time
namespace {
constexpr int64_t kUnixEpochDays = 25569;  // 1970-01-01 after 1899-12-30

// Days since 1970-01-01 <-> civil date (proleptic Gregorian).
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  // Counts from 1 March of year 0, so a leap day falls at the end of a counted year. For z = 0
  // this gives era 4, yoe 369, doy 306 and mp 10, which is 1970-01-01.
  z += 719468;
  // Division truncates toward zero, so a negative z is lowered first to get the floor; doe then
  // stays within 0 to 146096.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

// Inverse of CivilFromDays with the same March-based year. The month must be 1 to 12; the day is
// simply added, so day 0 is the last day of the month before.
int64_t DaysFromCivil(int y, int m, int d) {
  y -= m <= 2 ? 1 : 0;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}
}  // namespace

DateTimeParts DecodeDateTime(TDateTime t) {
  DateTimeParts p{};
  if (!std::isfinite(t)) t = 0;
  // Rounding to whole milliseconds before splitting lets a carry run through all fields, so the
  // seconds never come out as 60.
  int64_t totalMs = static_cast<int64_t>(std::llround(t * 86400000.0));
  // Rounds down for negative times too, so msOfDay is never negative: t = -0.25 is -21600000 ms,
  // giving day -1 and 18:00 on 1899-12-29.
  int64_t days = totalMs >= 0 ? totalMs / 86400000 : -((-totalMs + 86399999) / 86400000);
  int64_t msOfDay = totalMs - days * 86400000;
  CivilFromDays(days - kUnixEpochDays, p.Year, p.Month, p.Day);
  p.Hour = static_cast<int>(msOfDay / 3600000);
  p.Minute = static_cast<int>(msOfDay / 60000 % 60);
  p.Second = static_cast<int>(msOfDay / 1000 % 60);
  p.Millisecond = static_cast<int>(msOfDay % 1000);
  return p;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int ms) {
  const double days = static_cast<double>(DaysFromCivil(year, month, day) + kUnixEpochDays);
  // The time is added even to a negative day number, which matches the rounding down in
  // DecodeDateTime. Fields are not range-checked: hour 24 gives midnight of the next day.
  return days + (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + ms) / 86400000.0;
}

TDateTime NowDateTime() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const time_t tt = system_clock::to_time_t(now);
  std::tm lt{};
  localtime_r(&tt, &lt);
  const int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  return EncodeDateTime(lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min, lt.tm_sec, ms);
}

UnicodeString FormatDateDmy(TDateTime t) {
  const DateTimeParts p = DecodeDateTime(t);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%d", p.Day, p.Month, p.Year);
  return Utf8ToWide(buf);
}

bool FormatTimestampAscii(TDateTime t, char* buffer, std::size_t size) {
  if (!buffer || size < 26) return false;
  const DateTimeParts p = DecodeDateTime(t);
  const int year = p.Year < 0 ? 0 : p.Year % 10000;
  std::snprintf(buffer, size, " %d:%02d:%02d [%02d-%02d-%04d]", p.Hour, p.Minute, p.Second, p.Day, p.Month, year);
  return true;
}

int FormatBits(uint32_t value, int bitCount, char* buffer, std::size_t size) {
  if (!buffer || size == 0) return 0;
  std::memset(buffer, 0, size);
  if (bitCount > 32) bitCount = 32;
  std::size_t pos = 0;
  int i = 0;
  for (; i < bitCount && pos + 1 < size; ++i) {
    // Blanks use buffer room but are not counted in the result: 0xA5 with 8 bits gives "1010 0101"
    // and returns 8, while a buffer of 6 ends after the blank and returns 4.
    if (i > 0 && i % 4 == 0) {
      buffer[pos++] = ' ';
      if (pos + 1 >= size) break;
    }
    buffer[pos++] = (value >> (bitCount - 1 - i)) & 1u ? '1' : '0';
  }
  return i;
}

void ByteToHexChars(uint8_t b, char out[2]) {
  static const char kHex[] = "0123456789ABCDEF";
  out[0] = kHex[b >> 4];
  out[1] = kHex[b & 0x0F];
}

UnicodeString HexCaption(uint32_t value, int minDigits) {
  static const wchar_t kHex[] = L"0123456789ABCDEF";
  const int least = minDigits < 1 ? 1 : (minDigits > 8 ? 8 : minDigits);
  wchar_t digits[8];
  int n = 0;
  // Collects digits from the lowest up until the value is used up and the minimum is reached, so
  // they are appended in reverse below. With minDigits 2, 0x1A40 gives four digits and 0 gives
  // two.
  for (; n < 8 && (n < least || value != 0); ++n, value >>= 4) digits[n] = kHex[value & 0x0F];
  std::wstring text;
  while (n > 0) text += digits[--n];
  return text + L'h';
}

void FormatMacAddress(const uint8_t mac[6], char* buffer, std::size_t size, char separator) {
  if (!buffer || size == 0) return;
  if (size < 18) {
    buffer[0] = 0;
    return;
  }
  char* p = buffer;
  for (int i = 0; i < 6; ++i) {
    if (i) *p++ = separator;
    ByteToHexChars(mac[i], p);
    p += 2;
  }
  *p = 0;
}

namespace {
// Right-aligns v (0..999) in three places: hundreds or blank, tens or blank
// while the hundreds are blank, units.
char* Put3(char* p, unsigned v) {
  const unsigned h = v / 100, t = v / 10 % 10, u = v % 10;
  *p++ = h ? static_cast<char>('0' + h) : ' ';
  *p++ = (h || t) ? static_cast<char>('0' + t) : ' ';
  *p++ = static_cast<char>('0' + u);
  return p;
}
}  // namespace

void FormatIpMaskText(uint16_t a, uint16_t b, uint16_t c, uint16_t d, char* buffer, std::size_t size) {
  if (!buffer || size < 16) return;
  // Put3 and the dots fill 15 bytes and write no terminator, so this clearing provides it.
  std::memset(buffer, 0, size);
  const uint16_t v[4] = {a, b, c, d};
  char* p = buffer;
  for (int i = 0; i < 4; ++i) {
    p = Put3(p, v[i] % 1000);
    if (i < 3) *p++ = '.';
  }
}

bool FormatIpAddressPadded(uint32_t value, char* buffer, std::size_t size) {
  if (!buffer || size < 19) return false;
  uint8_t bytes[4];
  // Copying the bytes keeps their memory order, so an address held in network order reads from
  // left to right on any host.
  std::memcpy(bytes, &value, 4);
  char* p = buffer;
  for (int i = 0; i < 4; ++i) {
    p = Put3(p, bytes[i]);
    if (i < 3) *p++ = '.';
  }
  *p = 0;
  return true;
}

bool FormatIpAddress(uint32_t value, char* buffer, std::size_t size) {
  if (!buffer || size < 19) return false;
  uint8_t b[4];
  std::memcpy(b, &value, 4);
  std::snprintf(buffer, size, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
  return true;
}

// ------------------------------------------------------------ code maps
int ProfileTypeToIndex(int t) { return t == -1 ? 0 : t == 0 ? 1 : t == 3 ? 2 : 0; }
int IndexToProfileType(int i) { return i == 0 ? -1 : i == 1 ? 0 : i == 2 ? 3 : 0; }
int OptionCodeToIndex2(int c) { return c == -1 ? 0 : c == 0 ? 1 : 0; }

// Codes 3 and 4 have no entry and fall to index 0 like other unknown codes, so a round trip
// through IndexToQuickStopCode turns them into 0.
int QuickStopCodeToIndex(int c) {
  switch (c) {
    case 1: return 1;
    case 2: return 2;
    case 5: return 3;
    case 6: return 4;
    default: return 0;
  }
}

int IndexToQuickStopCode(int i) {
  switch (i) {
    case 1: return 1;
    case 2: return 2;
    case 3: return 5;
    case 4: return 6;
    default: return 0;
  }
}

int SizeCode(int bytes) { return bytes == 1 ? 1 : bytes == 2 ? 2 : bytes == 4 ? 3 : 0; }

const wchar_t* DeviceCodeToModelName(uint32_t code) {
  switch (code) {
    // Names are addressed by offset from BRAND_MODEL_NAME_0, so the five brand texts must stay
    // consecutive and in this order.
    case 787556: return BrandText(BRAND_MODEL_NAME_0 + 0);
    case 787587: return BrandText(BRAND_MODEL_NAME_0 + 1);
    case 787600: return BrandText(BRAND_MODEL_NAME_0 + 2);
    case 787603: return BrandText(BRAND_MODEL_NAME_0 + 3);
    case 0xAFEC0490u: return BrandText(BRAND_MODEL_NAME_0 + 4);
    default: return L"-----";
  }
}

namespace {
// Mode of operation of the first winder function per bus type; the second
// one follows it (away from zero).
bool WinderModes(int busType, int& first, int& second) {
  switch (busType) {
    case 0: case 1: case 6: first = 7; second = 8; return true;
    case 2: case 3: first = -4; second = -5; return true;
    case 4: case 5: first = -7; second = -8; return true;
    // Both outputs stay unset here, so callers must test the result before reading them.
    default: return false;
  }
}
}  // namespace

bool IsWinderMode(int busType, int mode) {
  int a, b;
  return WinderModes(busType, a, b) && mode == a;
}

bool IsWinderModeAlt(int busType, int mode) {
  int a, b;
  return WinderModes(busType, a, b) && mode == b;
}

// ------------------------------------------------------------ paths
namespace {
// First '/' at or after `from` that is followed by a character other than
// '.' (so neither the last character nor the start of "...").
std::size_t FindFolderSep(const UnicodeString& s, std::size_t from) {
  for (std::size_t i = from; i + 1 < s.size(); ++i)
    if (s[i] == L'/' && s[i + 1] != L'.') return i;
  return UnicodeString::npos;
}
}  // namespace

// Each pass cuts the first folder lying between two separators; the first pass also inserts the
// ellipsis, which FindFolderSep then skips because of its dot. /home/user/docs/file.txt becomes
// /.../user/docs/file.txt, then /.../docs/file.txt, then /.../file.txt. There no second separator
// is found, and the loop ends even if the text is still too wide.
void EllipsizePath(UnicodeString& path, const std::function<int(const UnicodeString&)>& textWidth, int maxWidth) {
  bool inserted = false;
  while (textWidth(path) > maxWidth) {
    const std::size_t a = FindFolderSep(path, 0);
    if (a == UnicodeString::npos) break;
    const std::size_t b = FindFolderSep(path, a + 1);
    if (b == UnicodeString::npos) break;
    path.erase(a, b - a);
    if (!inserted) {
      const std::size_t s = path.find(L'/');
      path.insert(s + 1, L".../");
      inserted = true;
    }
  }
}

// ------------------------------------------------------------ terminal text
UnicodeString TakeDriveText(TerminalTextRing& ring) {
  constexpr unsigned kSize = TerminalTextRing::kSize;
  // Must stay below the size of buf. A longer backlog is taken in turns: of 600 waiting bytes,
  // this call takes 490 and the next one 110.
  constexpr unsigned kLimit = 490;
  const unsigned r = ring.ReadPos.load() % kSize;
  const unsigned w = ring.WritePos.load() % kSize;  // read once: later text comes next call
  if (r == w) return UnicodeString();
  unsigned end;
  if (r < w) {
    end = w - r > kLimit ? r + kLimit : w;
  } else {
    const unsigned avail = kSize - r + w;
    end = avail > kLimit ? (r + kLimit) % kSize : w;
  }
  char buf[500] = {};
  unsigned n = 0;
  for (unsigned i = r; i != end; i = (i + 1) % kSize) buf[n++] = static_cast<char>(ring.Data[i]);
  // Moved on only after the bytes are copied out, so their space is not released while still being
  // read.
  ring.ReadPos.store(static_cast<uint16_t>(end));
  // A zero byte inside a chunk is dropped: the text after it is the
  // drive's too and would otherwise be lost with the read position past it.
  UnicodeString text;
  // Going through uint8_t keeps bytes from 80h up as characters 80h to FFh; a signed char would be
  // sign-extended.
  for (unsigned i = 0; i < n; ++i)
    if (buf[i] != 0) text.push_back(static_cast<wchar_t>(static_cast<uint8_t>(buf[i])));
  return text;
}

void CloseDriveTextFile() {
  DebVxRecord& d = _VxCm._DebVx;
  if (d.DebugTextFile) {
    std::fclose(d.DebugTextFile);
    d.DebugTextFile = nullptr;
  }
}

// ------------------------------------------------------------ CAN trace
namespace {
constexpr std::size_t kLineSize = 800;
static_assert(kCanTraceMaxBytes == kCanTraceMaxLines * (kLineSize + 2), "the bound follows the line buffer");
constexpr std::size_t kRowsFlushAt = 64 * 1024;

char Col(const char* line, std::size_t i) {
  const char c = i < kLineSize ? line[i] : 0;
  return c == 0 ? '0' : c;
}

// Builds a C initializer row from fixed columns: identifier at 62 to 64, length at 68, data from
// 72 in steps of three, so byte 2 sits at 78 and 79. Identifier 181 with length 2 and bytes 0A FF
// starts {0x181,2,{0x0A,0xFF, and six 0x00 follow.
void WriteTraceRow(std::string& out, const char* line) {
  auto idChar = [&](std::size_t i) {
    const char c = Col(line, i);
    return c == ' ' ? '0' : c;
  };
  out += "{0x";
  out += idChar(62);
  out += idChar(63);
  out += Col(line, 64);
  out += ',';
  const char lenChar = Col(line, 68);
  out += lenChar;
  out += ",{";
  // A length that is not a digit counts as no data bytes, and 9 is held to 8.
  int n = lenChar >= '0' && lenChar <= '9' ? lenChar - '0' : 0;
  if (n > 8) n = 8;
  for (int k = 0; k < n; ++k) {
    out += "0x";
    out += Col(line, 72 + 3 * k);
    out += Col(line, 73 + 3 * k);
    out += ',';
  }
  for (int k = n; k < 8; ++k) out += "0x00,";
  out += "}},\r\n";
}
}  // namespace

CanTraceResult ConvertCanTraceFile(const UnicodeString& path) {
  // The size first: a file larger than any trace is not read at all.
  std::vector<uint8_t> trace;
  switch (ReadFileUpTo(path, kCanTraceMaxBytes, trace)) {
    case FileRead::Done: break;
    case FileRead::TooLarge: return CanTraceResult::TooLarge;
    case FileRead::Failed: return CanTraceResult::NoInput;
  }
  const UnicodeString ext = ExtractFileExt(path);
  const UnicodeString outPath = path.substr(0, path.size() - ext.size()) + L"_conv" + ext;
  // Rows go out in pieces: the table, some fifty bytes a row however short
  // its lines, is never whole in memory.
  StreamedFile file(outPath);
  std::string out;
  bool writing = true;  // false once a piece failed (a full disk): the rest is not read
  // After a failure no further piece is appended, yet out is still emptied so that it cannot grow.
  auto flush = [&] {
    writing = writing && file.Append(out.data(), out.size());
    out.clear();
  };
  char line[kLineSize];
  std::size_t len = 0;
  bool firstLine = true;
  auto endLine = [&]() {
    if (len == 0) return;  // line ends before a line are skipped
    // len also counts dropped characters and may lie beyond the buffer, so the terminator is held
    // to the last byte.
    line[len < kLineSize ? len : kLineSize - 1] = 0;
    if (!firstLine) WriteTraceRow(out, line);
    if (out.size() >= kRowsFlushAt) flush();
    firstLine = false;
    // Clears the whole buffer, because Col would otherwise read columns of this line when the next
    // one is shorter.
    std::memset(line, 0, sizeof line);
    len = 0;
  };
  std::memset(line, 0, sizeof line);
  for (std::size_t i = 0; writing && i < trace.size(); ++i) {
    const char c = static_cast<char>(trace[i]);
    if (c == '\r' || c == '\n') {
      endLine();
    } else {
      // An over-long line is cut to the buffer; the rest of it is dropped
      // up to its line end.
      if (len < kLineSize - 1) line[len] = c;
      ++len;
    }
  }
  // Handles a last line without a line end; after a trailing line end len is 0 and nothing
  // happens.
  endLine();
  flush();
  // Commit is reached only when every piece was appended, so a partial table is not committed.
  return writing && file.Commit() ? CanTraceResult::Converted : CanTraceResult::NotWritten;
}
