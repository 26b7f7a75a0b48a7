// The drive's printf-style text messages.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "links/msg/DrivePrintf.h"

namespace {

// A message: the format with its zero byte, then packed arguments.
struct Msg {
  std::vector<uint8_t> b;
  explicit Msg(const std::string& fmt) { b.insert(b.end(), fmt.begin(), fmt.end()), b.push_back(0); }
  Msg& I32(int32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    return *this;
  }
  Msg& I64(int64_t v) {
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
    return *this;
  }
  Msg& F32(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return I32(static_cast<int32_t>(u));
  }
  Msg& F64(double d) {
    int64_t u;
    std::memcpy(&u, &d, 8);
    return I64(u);
  }
  Msg& Str(const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    b.push_back(0);
    return *this;
  }
};

std::string Decode(const Msg& m, std::size_t outSize = 300) {
  std::vector<char> out(outSize + 8, '#');
  const std::size_t n = DecodeDrivePrintf(out.data(), outSize, m.b.data(), m.b.size());
  EXPECT_EQ(out[n], 0);
  EXPECT_EQ(std::strlen(out.data()), n);
  return std::string(out.data(), n);
}

TEST(DecodeDrivePrintf, Conversions) {
  struct Case {
    Msg msg;
    const char* want;
  };
  const Case cases[] = {
      {Msg("T=%d V=%f").I32(5).F32(1.5f), "T=5 V=1.500000"},
      {Msg("%s/%s").Str("ab").Str("abcdef"), "ab/abcdef"},
      {Msg("100%%"), "100%"},
      {Msg("%ld %d").I64(-7000000000LL).I32(12), "-7000000000 12"},
      {Msg("[%s]").Str(""), "[]"},
      {Msg("plain text, no conversions"), "plain text, no conversions"},
      {Msg("%5d|%-5d|%05d").I32(42).I32(42).I32(42), "   42|42   |00042"},
      {Msg("%x %X %o %u").I32(255).I32(255).I32(8).I32(-1), "ff FF 10 4294967295"},
      {Msg("%#x %+d % d").I32(255).I32(3).I32(3), "0xff +3  3"},
      {Msg("%c%c%c").I32('a').I32('b').I32('c'), "abc"},
      {Msg("%.2f %e %g").F32(3.14159f).F32(1000.0f).F32(0.5f), "3.14 1.000000e+03 0.5"},
      {Msg("%lf").F64(2.25), "2.250000"},
      {Msg("%hd %hu").I64(0x1FFFF).I64(0x1FFFF), "-1 65535"},
      {Msg("%8s|%-4s|%.2s").Str("abc").Str("ab").Str("xyz"), "     abc|ab  |xy"},
      {Msg("%p").I32(0x12FF7C), "0012FF7C"},
      {Msg("%*d").I32(6).I32(7), "     7"},
      {Msg("%.*f").I32(1).F32(2.25f), "2.2"},
      {Msg("a%nb").I32(99), "ab"},       // %n writes nothing and takes nothing
      {Msg("%yd").I32(4), "4"},          // unknown characters are passed over
      {Msg("end%"), "end"},              // a conversion cut by the end of the format
  };
  for (const auto& c : cases) EXPECT_EQ(Decode(c.msg), c.want) << c.want;
}

TEST(DecodeDrivePrintf, MissingArgumentsAreZeroOrEmpty) {
  EXPECT_EQ(Decode(Msg("%d,%s,%f")), "0,,0.000000");
  // Half an integer: the bytes present only.
  Msg m("%d");
  m.b.push_back(7);
  EXPECT_EQ(Decode(m), "7");
  // An inline string without its zero byte ends at the message end.
  Msg s("%s");
  s.b.push_back('h');
  s.b.push_back('i');
  EXPECT_EQ(Decode(s), "hi");
  // A format without its zero byte is all format, with no arguments.
  std::vector<uint8_t> raw = {'a', 'b', '%', 'd'};
  char out[16];
  EXPECT_EQ(DecodeDrivePrintf(out, sizeof out, raw.data(), raw.size()), 3u);
  EXPECT_STREQ(out, "ab0");
  EXPECT_EQ(DecodeDrivePrintf(out, sizeof out, nullptr, 10), 0u);
  EXPECT_STREQ(out, "");
}

TEST(DecodeDrivePrintf, OutputIsCappedAtTheBuffer) {
  EXPECT_EQ(Decode(Msg("%s%s%s").Str(std::string(200, 'a')).Str(std::string(200, 'b')).Str("c")).size(), 299u);
  EXPECT_EQ(Decode(Msg("%0300d").I32(1)), std::string(256 - 1, '0') + "1")  // width capped at 256
      << "widths are capped";
  EXPECT_EQ(Decode(Msg("%.300f").F64(1e300), 50).size(), 49u);
  EXPECT_EQ(Decode(Msg("abc"), 1), "");
  // Long strings and more than ten of them are fine.
  Msg many("%s%s%s%s%s%s%s%s%s%s%s%s");
  for (int i = 0; i < 12; ++i) many.Str(std::string(60, static_cast<char>('a' + i)));
  EXPECT_EQ(Decode(many, 1000).size(), 720u);
  char none[1] = {'x'};
  EXPECT_EQ(DecodeDrivePrintf(none, 0, reinterpret_cast<const uint8_t*>("x"), 2), 0u);
  EXPECT_EQ(none[0], 'x');
}

}  // namespace
