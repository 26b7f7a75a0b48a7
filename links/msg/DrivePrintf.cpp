/*
 * Turns a drive's printf message into text. DecodeDrivePrintf splits the message at its first zero
 * byte, copies plain format characters to Out and gathers each % sequence into a Conversion.
 * Convert then takes the matching argument from ArgReader and writes the result to the same Out.
 * The packed arguments carry no type or size marks, so a conversion has to consume exactly its own
 * bytes, in format order, or the arguments after it are read from the wrong place.
 */
#include "links/msg/DrivePrintf.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kMaxField = 256;  // width and precision cap

// Arguments packed behind the format; reads never leave [pos, end).
struct ArgReader {
  const uint8_t* p;
  std::size_t pos;
  std::size_t end;

  // Builds the value little-endian whatever the host's byte order; n must be at most 8. When the
  // bytes run out, the missing high ones stay 0: 34 12 with n = 4 gives 0x1234.
  uint64_t Take(std::size_t n) {
    uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) {
      if (pos >= end) return v;
      v |= static_cast<uint64_t>(p[pos++]) << (8 * i);
    }
    return v;
  }

  // An inline string up to its zero byte (or the end of the message).
  std::string TakeString() {
    std::string s;
    while (pos < end && p[pos] != 0) s.push_back(static_cast<char>(p[pos++]));
    if (pos < end) ++pos;  // its zero byte
    return s;
  }
};

// Output capped at cap characters.
struct Out {
  char* buf;
  std::size_t cap;
  // Stays at or below cap, so the closing zero byte at buf[n] still fits.
  std::size_t n = 0;

  void Put(char c) {
    if (n < cap) buf[n++] = c;
  }
  void Put(const char* s, std::size_t len) {
    for (std::size_t i = 0; i < len && n < cap; ++i) buf[n++] = s[i];
  }
  void Pad(int count) {
    for (int i = 0; i < count && n < cap; ++i) buf[n++] = ' ';
  }
};

// The zero test is needed because strchr also finds the string's own terminator.
bool IsConversion(char c) { return c != 0 && std::strchr("cdieEfgGosuxXpn%", c) != nullptr; }

struct Conversion {
  bool minus = false, plus = false, space = false, hash = false, zero = false;
  // -1 means not given, which differs from 0: %.0f prints no decimals, %f prints six.
  int width = -1;
  int precision = -1;
  bool modifier = false;
  char mod = 0;  // h, l or L
};

// Applied after each digit, so %999d goes 9, 99, 256 and the next times-ten step cannot overflow.
int Clamp(long v) { return v < 0 ? 0 : (v > kMaxField ? kMaxField : static_cast<int>(v)); }

// A printf conversion built only from the parts checked above.
std::string BuildConversion(const Conversion& s, char conv, bool allowHash, bool allowZero, const char* length) {
  std::string f = "%";
  if (s.minus) f += '-';
  if (s.plus) f += '+';
  if (s.space) f += ' ';
  if (s.hash && allowHash) f += '#';
  if (s.zero && allowZero) f += '0';
  if (s.width >= 0) f += std::to_string(s.width);
  if (s.precision >= 0) {
    f += '.';  // not "." + ...: a false overlap warning of GCC 12 at -O3
    f += std::to_string(s.precision);
  }
  // Takes the place of the drive's own modifier, as Convert has already widened the value: %-8.3hd
  // becomes %-8.3lld.
  f += length;
  f += conv;
  return f;
}

void PutPadded(Out& out, const Conversion& s, const char* text, std::size_t len) {
  const int pad = s.width > static_cast<int>(len) ? s.width - static_cast<int>(len) : 0;
  if (!s.minus) out.Pad(pad);
  out.Put(text, len);
  if (s.minus) out.Pad(pad);
}

void Convert(Out& out, ArgReader& args, const Conversion& s, char conv) {
  // The longest result is %f of a huge double: sign, 309 digits, point and 256 decimals, 567
  // characters.
  char buf[640];
  // Even h means 8 bytes in the message; the value is narrowed to 16 bits only after the take.
  const std::size_t argSize = s.modifier ? 8 : 4;
  switch (conv) {
    case '%':
      out.Put('%');
      return;
    case 'n':
      return;  // writes nothing anywhere
    case 'c': {
      const char c = static_cast<char>(args.Take(argSize) & 0xFF);
      // A zero character counts as empty text, since it would end the output early; its padding is
      // still written.
      PutPadded(out, s, &c, c != 0 ? 1 : 0);
      return;
    }
    case 's': {
      std::string str = args.TakeString();
      // Cut only after TakeString has consumed the whole string, so a precision does not shift the
      // arguments behind it.
      if (s.precision >= 0 && str.size() > static_cast<std::size_t>(s.precision)) str.resize(s.precision);
      PutPadded(out, s, str.data(), str.size());
      return;
    }
    case 'p': {
      const uint64_t v = args.Take(argSize);
      const int n = s.modifier ? std::snprintf(buf, sizeof buf, "%016llX", static_cast<unsigned long long>(v))
                               : std::snprintf(buf, sizeof buf, "%08X", static_cast<unsigned>(v));
      PutPadded(out, s, buf, n > 0 ? static_cast<std::size_t>(n) : 0);
      return;
    }
    case 'd':
    case 'i': {
      const uint64_t raw = args.Take(argSize);
      long long v;
      if (!s.modifier) {
        // Sign-extends from 32 bits: FF FF FF FF prints as -1, not 4294967295.
        v = static_cast<int32_t>(static_cast<uint32_t>(raw));
      } else if (s.mod == 'h') {
        v = static_cast<int16_t>(static_cast<uint16_t>(raw));
      } else {
        v = static_cast<long long>(raw);
      }
      const std::string f = BuildConversion(s, conv, false, true, "ll");
      const int n = std::snprintf(buf, sizeof buf, f.c_str(), v);
      out.Put(buf, n > 0 ? std::min<std::size_t>(n, sizeof buf - 1) : 0);
      return;
    }
    case 'o':
    case 'u':
    case 'x':
    case 'X': {
      const uint64_t raw = args.Take(argSize);
      unsigned long long v;
      if (!s.modifier) {
        v = static_cast<uint32_t>(raw);
      } else if (s.mod == 'h') {
        v = static_cast<uint16_t>(raw);
      } else {
        v = raw;
      }
      const std::string f = BuildConversion(s, conv, conv != 'u', true, "ll");
      const int n = std::snprintf(buf, sizeof buf, f.c_str(), v);
      out.Put(buf, n > 0 ? std::min<std::size_t>(n, sizeof buf - 1) : 0);
      return;
    }
    default: {  // e E f g G
      double v;
      if (s.modifier) {
        const uint64_t raw = args.Take(8);
        std::memcpy(&v, &raw, 8);
      } else {
        const uint32_t raw = static_cast<uint32_t>(args.Take(4));
        float f;
        // The bits are copied, not converted: 00 00 C0 3F becomes 0x3FC00000, which is 1.5.
        std::memcpy(&f, &raw, 4);
        v = f;
      }
      const std::string f = BuildConversion(s, conv, true, true, "");
      const int n = std::snprintf(buf, sizeof buf, f.c_str(), v);
      out.Put(buf, n > 0 ? std::min<std::size_t>(n, sizeof buf - 1) : 0);
      return;
    }
  }
}

}  // namespace

std::size_t DecodeDrivePrintf(char* outBuf, std::size_t outSize, const uint8_t* message, std::size_t length) {
  if (!outBuf || outSize == 0) return 0;
  Out out{outBuf, outSize - 1};
  if (!message) length = 0;
  const void* z = length ? std::memchr(message, 0, length) : nullptr;
  const std::size_t fmtLen = z ? static_cast<std::size_t>(static_cast<const uint8_t*>(z) - message) : length;
  // For "%d", its zero byte and 4 argument bytes, fmtLen is 2 and the arguments start at 3.
  // Without a zero byte the reader starts at the end and yields only zeros.
  ArgReader args{message, fmtLen + 1 <= length ? fmtLen + 1 : length, length};
  const char* fmt = reinterpret_cast<const char*>(message);

  std::size_t i = 0;
  while (i < fmtLen) {
    const char c = fmt[i++];
    if (c != '%') {
      out.Put(c);
      continue;
    }
    Conversion s;
    bool inPrecision = false;
    bool digitsSeen = false;
    // If the format ends before a conversion letter, the unfinished sequence prints nothing:
    // "abc%5" gives "abc".
    while (i < fmtLen) {
      const char ch = fmt[i++];
      if (IsConversion(ch)) {
        Convert(out, args, s, ch);
        break;
      }
      if (ch == '.') {
        inPrecision = true;
        s.precision = 0;
      } else if (ch >= '0' && ch <= '9') {
        if (inPrecision) {
          s.precision = Clamp(s.precision * 10L + (ch - '0'));
        } else if (ch == '0' && !digitsSeen) {
          // Only a 0 ahead of the width digits is the flag: %08d is zero-padded to 8, %10d has
          // width 10.
          s.zero = true;
        } else {
          digitsSeen = true;
          s.width = Clamp((s.width < 0 ? 0 : s.width) * 10L + (ch - '0'));
        }
      } else if (ch == '*') {
        // Taken as soon as the star is met, because its integer is packed ahead of the value it
        // formats. A width of -6 means left-aligned in 6.
        const long v = static_cast<int32_t>(static_cast<uint32_t>(args.Take(4)));
        if (inPrecision) {
          s.precision = v < 0 ? -1 : Clamp(v);
        } else {
          if (v < 0) s.minus = true;
          s.width = Clamp(v < 0 ? -v : v);
          digitsSeen = true;
        }
      } else if (ch == 'h' || ch == 'l' || ch == 'L') {
        s.modifier = true;
        s.mod = ch;
      } else if (!digitsSeen && !inPrecision && ch == '-') {
        s.minus = true;
      } else if (!digitsSeen && !inPrecision && ch == '+') {
        s.plus = true;
      } else if (!digitsSeen && !inPrecision && ch == ' ') {
        s.space = true;
      } else if (!digitsSeen && !inPrecision && ch == '#') {
        s.hash = true;
      }
      // Anything else is passed over and the conversion goes on.
    }
  }
  outBuf[out.n] = 0;
  return out.n;
}
