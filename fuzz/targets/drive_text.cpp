// The drive text formatters (VC2/AFE printf-style messages, VC1 messages
// with big-endian arguments). Input byte 0 picks the mode:
//   0  the rest is a VC2 message for DecodeDrivePrintf;
//   1  the rest is a VC1 message for Vc1FormatDriveText;
//   2  the rest describes well-formed conversions: the message is built
//      from it and the output must equal the C library's for the same
//      format and values;
//   3  the same as a VC1 message for Vc1FormatDriveText.
// Byte 1 is the output size (1..256, or 300 as the terminal uses).
// Every mode checks: the count is below the size, the text ends there,
// holds no zero byte before it, and nothing past the size was written.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/support/FuzzSupport.h"
#include "links/msg/DrivePrintf.h"
#include "links/serial/Vc1strdec.h"

namespace {

constexpr std::size_t kGuard = 16;
constexpr uint8_t kGuardByte = 0xA5;

std::string CFormat(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string CFormat(const char* fmt, ...) {
  char buf[1024];
  va_list ap;
  va_start(ap, fmt);
  const int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  FUZZ_CHECK(n >= 0 && static_cast<std::size_t>(n) < sizeof buf);
  return std::string(buf, static_cast<std::size_t>(n));
}

// VC2 messages carry their arguments least significant byte first, VC1
// messages most significant byte first.
bool g_bigEndian = false;

void PutLe(std::vector<uint8_t>& a, uint64_t v, int n) {
  for (int i = 0; i < n; ++i) a.push_back(static_cast<uint8_t>(v >> (8 * (g_bigEndian ? n - 1 - i : i))));
}

uint64_t Raw(FuzzInput& in, int n) {
  uint64_t v = 0;
  for (int i = 0; i < n; ++i) v |= static_cast<uint64_t>(in.Byte()) << (8 * i);
  return v;
}

// A directive's width or precision: written digits from `digitsFrom` on,
// or a '*' whose value (from `starFrom` on) goes to the arguments.
struct NumberField {
  const char* lead;
  unsigned digits;
  int digitsFrom;
  unsigned stars;
  int starFrom;
};
// The width stays within the formatter's cap of 256.
constexpr NumberField kWidth{"", 256, 1, 513, -256};
constexpr NumberField kPrecision{".", 257, 0, 263, -6};

// Adds the field as `choice` says: 1 digits, 2 a '*' (none in a VC1
// message, which has no '*' arguments), anything else none. Gives the
// '*' value when it added one.
std::optional<int> AddNumberField(FuzzInput& in, const NumberField& f, unsigned choice, bool vc1,
                                  std::string& directive, std::vector<uint8_t>& args) {
  if (choice == 1) {
    directive += f.lead + std::to_string(static_cast<int>(in.Byte() % f.digits) + f.digitsFrom);
    return std::nullopt;
  }
  if (choice != 2 || vc1) return std::nullopt;
  const int v = static_cast<int>(in.Le16() % f.stars) + f.starFrom;
  PutLe(args, static_cast<uint32_t>(v), 4);
  directive += f.lead;
  directive += '*';
  return v;
}

// Builds a message of well-formed conversions from the input and the text
// the C library makes of the same format and values. A VC1 message has no
// '*' arguments, 4-byte integers whatever the length modifier and 8-byte
// doubles for every float conversion.
void BuildWellFormed(FuzzInput& in, std::vector<uint8_t>& message, std::string& expected, bool vc1) {
  g_bigEndian = vc1;
  std::string fmt;
  std::vector<uint8_t> args;
  while (in.Left() && fmt.size() < 2000) {
    const uint8_t op = in.Byte();
    if (op < 0x40) {
      for (int k = 0; k <= (op & 15); ++k) {
        char c = static_cast<char>(0x20 + in.Byte() % 95);
        if (c == '%') c = '_';
        fmt += c;
        expected += c;
      }
      continue;
    }
    static const char kConv[] = "cdiouxXeEfgGs%";
    const char conv = kConv[in.Byte() % 14];
    if (conv == '%') {
      fmt += "%%";
      expected += '%';
      continue;
    }
    const bool isInt = std::strchr("diouxX", conv) != nullptr;
    const bool isFloat = std::strchr("eEfgG", conv) != nullptr;
    const uint8_t flags = in.Byte();
    std::string directive = "%";
    if (flags & 1) directive += '-';
    if ((flags & 2) && (isInt || isFloat)) directive += '+';
    if ((flags & 4) && (isInt || isFloat)) directive += ' ';
    if ((flags & 8) && (isFloat || conv == 'o' || conv == 'x' || conv == 'X')) directive += '#';
    if ((flags & 16) && (isInt || isFloat)) directive += '0';
    const std::optional<int> starWidth = AddNumberField(in, kWidth, (flags >> 5) & 3, vc1, directive, args);
    const uint8_t more = in.Byte();
    std::optional<int> starPrecision;
    if (conv != 'c') starPrecision = AddNumberField(in, kPrecision, more & 3, vc1, directive, args);
    // Length modifier: none, h or l for integers; none, l or L for floats.
    const int mod = (isInt || isFloat) ? (more >> 2) % 3 : 0;
    std::string cspec = directive;  // the same for the C library, with its own lengths
    std::string piece;
    auto fmt1 = [&](auto v) {
      if (starWidth && starPrecision) return CFormat(cspec.c_str(), *starWidth, *starPrecision, v);
      if (starWidth) return CFormat(cspec.c_str(), *starWidth, v);
      if (starPrecision) return CFormat(cspec.c_str(), *starPrecision, v);
      return CFormat(cspec.c_str(), v);
    };
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
    if (conv == 'c') {
      uint32_t v = static_cast<uint32_t>(Raw(in, 4));
      if ((v & 0xFF) == 0) v |= 'A';  // the formatter leaves a zero character out
      PutLe(args, v, 4);
      directive += 'c';
      cspec += 'c';
      piece = fmt1(static_cast<int>(static_cast<unsigned char>(v & 0xFF)));
    } else if (conv == 's') {
      std::string s;
      const int len = in.Byte() % 40;
      for (int k = 0; k < len; ++k) s += static_cast<char>(1 + in.Byte() % 255);
      args.insert(args.end(), s.begin(), s.end());
      args.push_back(0);
      directive += 's';
      cspec += 's';
      piece = fmt1(s.c_str());
    } else if (isInt) {
      const bool isSigned = conv == 'd' || conv == 'i';
      if (mod == 0 || (vc1 && mod == 2)) {
        const uint32_t v = static_cast<uint32_t>(Raw(in, 4));
        PutLe(args, v, 4);
        if (mod == 2) directive += 'l';
        directive += conv;
        cspec += conv;
        piece = isSigned ? fmt1(static_cast<int>(static_cast<int32_t>(v))) : fmt1(static_cast<unsigned>(v));
      } else if (mod == 1) {
        const uint64_t v = Raw(in, vc1 ? 4 : 8);
        PutLe(args, v, vc1 ? 4 : 8);
        directive += std::string("h") + conv;
        cspec += std::string("h") + conv;
        piece = isSigned ? fmt1(static_cast<int>(static_cast<int16_t>(v)))
                         : fmt1(static_cast<unsigned>(static_cast<uint16_t>(v)));
      } else {
        const uint64_t v = Raw(in, 8);
        PutLe(args, v, 8);
        directive += std::string("l") + conv;
        cspec += std::string("ll") + conv;
        piece = isSigned ? fmt1(static_cast<long long>(v)) : fmt1(static_cast<unsigned long long>(v));
      }
    } else {
      double d;
      if (mod == 0 && !vc1) {
        const uint32_t raw = static_cast<uint32_t>(Raw(in, 4));
        PutLe(args, raw, 4);
        float f;
        std::memcpy(&f, &raw, 4);
        d = f;
      } else {
        const uint64_t raw = Raw(in, 8);
        PutLe(args, raw, 8);
        std::memcpy(&d, &raw, 8);
      }
      directive += (mod == 0 ? "" : (mod == 1 ? "l" : "L"));
      directive += conv;
      if (mod == 2 && !vc1) {
        cspec += std::string("L") + conv;
        piece = fmt1(static_cast<long double>(d));
      } else {
        cspec += conv;
        piece = fmt1(d);
      }
    }
#pragma GCC diagnostic pop
    fmt += directive;
    expected += piece;
  }
  message.assign(fmt.begin(), fmt.end());
  message.push_back(0);
  message.insert(message.end(), args.begin(), args.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint8_t mode = data[0] % 4;
  const std::size_t outSize = data[1] == 0 ? 300 : data[1];
  std::vector<uint8_t> out(outSize + kGuard, kGuardByte);
  std::size_t n = 0;
  std::string expected;
  bool compare = false;
  if (mode == 0) {
    // An exact copy so that a read past the end is seen.
    std::vector<uint8_t> msg(data + 2, data + size);
    n = DecodeDrivePrintf(reinterpret_cast<char*>(out.data()), outSize, msg.data(), msg.size());
  } else if (mode == 1) {
    std::vector<uint8_t> msg(data + 2, data + size);
    n = Vc1FormatDriveText(reinterpret_cast<char*>(out.data()), outSize, msg.data(), msg.size());
  } else {
    FuzzInput in(data + 2, size - 2);
    std::vector<uint8_t> msg;
    const bool vc1 = mode == 3;
    BuildWellFormed(in, msg, expected, vc1);
    n = vc1 ? Vc1FormatDriveText(reinterpret_cast<char*>(out.data()), outSize, msg.data(), msg.size())
            : DecodeDrivePrintf(reinterpret_cast<char*>(out.data()), outSize, msg.data(), msg.size());
    compare = true;
  }
  FUZZ_CHECK(n < outSize);
  FUZZ_CHECK(out[n] == 0);
  FUZZ_CHECK(std::memchr(out.data(), 0, n) == nullptr);
  for (std::size_t i = outSize; i < out.size(); ++i) FUZZ_CHECK(out[i] == kGuardByte);
  if (compare) {
    const std::string want = expected.substr(0, outSize - 1);
    const std::string got(reinterpret_cast<const char*>(out.data()), n);
    if (got != want) {
      std::fprintf(stderr, "formatter: got  \"%s\"\n           want \"%s\"\n", got.c_str(), want.c_str());
      FUZZ_CHECK(got == want);
    }
  }
  return 0;
}
