/*
 * Checks the general helpers: key filters, byte swaps, bounded copies and text formatting, code
 * maps, path shortening, the ring of drive text and the conversion of CAN traces into table rows.
 * Most tests run a table of inputs and expected results, with sizes chosen just at and just below
 * what a function needs. The UtxFiles tests use the global ring or files in the fixture's home
 * folder; there ConvertCanTraceFile reads a trace and writes its rows to a second file whose name
 * ends in _conv.txt.
 */
#include <cstring>
#include <string>

#include "CoreFixture.h"
#include "core/Utx.h"
#include "platform/sys/WholeFile.h"
#include "tests/support/HexText.h"
#include "tests/support/HugeFile.h"
#include "tests/support/NamedPipe.h"

namespace {

TEST(Utx, KeyFiltersKeepOnlyTheirCharacters) {
  struct Case {
    wchar_t key;
    bool digit, hex, letter;
  } cases[] = {
      {L'7', true, true, false},  {L'a', false, true, true},   {L'F', false, true, true},
      {L'g', false, false, true}, {L'Q', false, false, true},  {L'5', true, true, false},
      {8, true, true, true},      {13, true, true, true},      {L' ', false, false, false},
      {L'à', false, false, false}, {0x0130, false, false, false}, {L'0' + 0x100, false, false, false},
      {L'-', false, false, false},
  };
  for (const auto& c : cases) {
    // A filter changes the key in place and turns a refused one into 0, so each filter gets a new
    // copy. Backspace (8) and Enter (13) pass all three. 0x0130 has the low byte of the digit 0
    // and would slip through a filter that looked at that byte alone.
    wchar_t k = c.key;
    FilterDigitKey(k);
    EXPECT_EQ(k, c.digit ? c.key : 0) << int(c.key);
    k = c.key;
    FilterHexKey(k);
    EXPECT_EQ(k, c.hex ? c.key : 0) << int(c.key);
    k = c.key;
    FilterLetterKey(k);
    EXPECT_EQ(k, c.letter ? c.key : 0) << int(c.key);
  }
}

TEST(Utx, ByteSwaps) {
  EXPECT_EQ(ByteSwap16(0x1234), 0x3412);
  EXPECT_EQ(ByteSwap32U(0x11223344u), 0x44332211u);
  // The sign bit ends up in the lowest byte: 80 00 00 01 becomes 01 00 00 80, a positive number.
  EXPECT_EQ(ByteSwap32(static_cast<int32_t>(0x80000001u)), 0x01000080);
  uint8_t b2[2] = {0x12, 0x34};
  EXPECT_EQ(SwapInPlace16(b2), 0x1234);  // bytes now 34 12
  EXPECT_EQ(b2[0], 0x34);
  uint8_t b4[4] = {1, 2, 3, 4};
  // The bytes become 4, 3, 2, 1, and the result is that new content read low byte first, which
  // equals the old bytes read high byte first.
  EXPECT_EQ(SwapInPlace32(b4), 0x01020304u);
  uint8_t dst[4];
  const uint8_t src[4] = {0xAA, 0xBB, 0xCC, 0xDD};
  EXPECT_EQ(SwapCopy32(dst, src), 0xAABBCCDDu);
  EXPECT_EQ(dst[0], 0xDD);
  const uint8_t s8[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  uint8_t d8[8];
  SwapBytes64(d8, s8);
  EXPECT_EQ(d8[0], 8);
  EXPECT_EQ(d8[7], 1);
  double v = 1.5, w = 0;
  uint8_t tmp[8];
  // The reversed number is held as plain bytes, not as a double, and the second swap restores it
  // exactly.
  SwapBytes64(tmp, &v);
  SwapBytes64(&w, tmp);
  EXPECT_EQ(w, 1.5);
}

TEST(Utx, BytesDifferAndCopyBytesZ) {
  const uint8_t a[4] = {1, 2, 3, 4}, b[4] = {1, 2, 3, 5};
  EXPECT_EQ(BytesDiffer(a, b, 3), 0);
  // The arrays differ in their fourth byte only, so three bytes compare equal and four do not. A
  // length of 0 compares nothing and counts as equal.
  EXPECT_EQ(BytesDiffer(a, b, 4), 1);
  EXPECT_EQ(BytesDiffer(a, b, 0), 0);

  uint8_t src[200];
  for (int i = 0; i < 200; ++i) src[i] = static_cast<uint8_t>(i + 1);
  uint8_t dst[150];
  std::memset(dst, 0xEE, sizeof dst);
  // The rest of the destination is cleared, not just the byte after the copy: 32 bytes copied, 118
  // zeros behind them.
  CopyBytesZ(src, 32, dst, sizeof dst);
  EXPECT_EQ(dst[31], 32);
  EXPECT_EQ(dst[32], 0);
  EXPECT_EQ(dst[149], 0);
  // The count equals the buffer size, yet the last byte is kept for the zero, so 149 bytes are
  // copied.
  CopyBytesZ(src, 150, dst, sizeof dst);
  EXPECT_EQ(dst[148], 149);
  EXPECT_EQ(dst[149], 0);
  EXPECT_EQ(CopyBytesZ(src, 5, dst, 0), dst);  // no room: nothing written
}

TEST(Utx, TimeAndDateTexts) {
  char buf[32];
  std::memset(buf, 'x', sizeof buf);
  // The hour is padded with a space, not a zero. The text takes 21 characters and its terminator,
  // but the function asks for 26 bytes and refuses 25 without touching the buffer.
  ASSERT_TRUE(FormatTimestampAscii(EncodeDateTime(2024, 2, 3, 9, 5, 7), buf, 26));
  EXPECT_STREQ(buf, " 9:05:07 [03-02-2024]");
  EXPECT_EQ(std::strlen(buf), 21u);
  EXPECT_EQ(buf[22], 'x');  // the rest of the buffer is not filled
  ASSERT_TRUE(FormatTimestampAscii(EncodeDateTime(1999, 12, 31, 12, 0, 0), buf, 26));
  EXPECT_EQ(std::string(buf, 4), " 12:");
  std::memset(buf, 'x', sizeof buf);
  EXPECT_FALSE(FormatTimestampAscii(EncodeDateTime(2024, 2, 3, 9, 5, 7), buf, 25));
  EXPECT_EQ(buf[0], 'x');

  // The last second of a day must not round up to the next date.
  EXPECT_EQ(FormatDateDmy(EncodeDateTime(2024, 2, 3, 23, 59, 59)), L"03-02-2024");
  // Day zero of this date type is 30 December 1899.
  EXPECT_EQ(FormatDateDmy(0.0), L"30-12-1899");
  // A leap day in a century year, one millisecond before midnight: the fraction of the day has to
  // come back without rounding over into 1 March.
  const DateTimeParts p = DecodeDateTime(EncodeDateTime(2000, 2, 29, 23, 59, 59, 999));
  EXPECT_EQ(p.Year, 2000);
  EXPECT_EQ(p.Month, 2);
  EXPECT_EQ(p.Day, 29);
  EXPECT_EQ(p.Second, 59);
  EXPECT_EQ(p.Millisecond, 999);
}

TEST(Utx, BitStrings) {
  char buf[64];
  // The result counts bits, not characters: 16 here, although the spaces between the groups of
  // four make the text 19 long.
  EXPECT_EQ(FormatBits(0x00A5, 16, buf, sizeof buf), 16);
  EXPECT_STREQ(buf, "0000 0000 1010 0101");
  EXPECT_EQ(FormatBits(0x5, 3, buf, sizeof buf), 3);
  EXPECT_STREQ(buf, "101");
  // A small buffer stops in time, terminated.
  std::memset(buf, 'x', sizeof buf);
  // Seven bytes hold six characters and the terminator: four bits, a space and one more bit, so 5
  // is returned. Byte 7 lies past the given size and keeps its mark.
  const int n = FormatBits(0xFFFF, 16, buf, 7);
  EXPECT_STREQ(buf, "1111 1");
  EXPECT_EQ(n, 5);
  EXPECT_EQ(buf[7], 'x');
}

TEST(Utx, MacAndIpTexts) {
  char buf[32];
  const uint8_t mac[6] = {0x00, 0x1A, 0x2b, 0xC3, 0xFF, 0x09};
  // Six pairs and five separators make 17 characters, so 18 bytes are the least that will do. With
  // 17 the text is left empty rather than cut.
  FormatMacAddress(mac, buf, 18);
  EXPECT_STREQ(buf, "00:1A:2B:C3:FF:09");
  std::memset(buf, 'x', sizeof buf);
  FormatMacAddress(mac, buf, 17);
  EXPECT_STREQ(buf, "");
  FormatMacAddress(mac, buf, 18, '.');
  EXPECT_STREQ(buf, "00.1A.2B.C3.FF.09");

  // Octets are padded to three places with spaces, so the text has a fixed length of 15.
  FormatIpMaskText(192, 168, 1, 10, buf, 16);
  EXPECT_STREQ(buf, "192.168.  1. 10");
  EXPECT_EQ(std::strlen(buf), 15u);
  // A number too long for its three places keeps its last three decimal digits: 1234 shows as 234.
  FormatIpMaskText(5, 50, 105, 1234, buf, sizeof buf);
  EXPECT_STREQ(buf, "  5. 50.105.234");
  std::memset(buf, 'x', sizeof buf);
  // Without room for the terminator nothing is written at all, unlike the MAC text, which is
  // emptied.
  FormatIpMaskText(1, 2, 3, 4, buf, 15);
  EXPECT_EQ(buf[0], 'x');

  const uint8_t addr[4] = {10, 0, 0, 1};
  uint32_t v;
  // The value holds the octets in memory order, the first one at the lowest address, which is what
  // FormatIpAddress expects.
  std::memcpy(&v, addr, 4);
  ASSERT_TRUE(FormatIpAddress(v, buf, 19));
  EXPECT_STREQ(buf, "10.0.0.1");
  ASSERT_TRUE(FormatIpAddressPadded(v, buf, 19));
  EXPECT_STREQ(buf, " 10.  0.  0.  1");
  // 19 bytes are demanded whatever the address, even though this one would fit in far fewer.
  EXPECT_FALSE(FormatIpAddress(v, buf, 18));
  EXPECT_FALSE(FormatIpAddressPadded(v, buf, 18));
  // An address held first octet high is swapped first.
  ASSERT_TRUE(FormatIpAddress(ByteSwap32U(0xC0A8010Au), buf, 19));
  EXPECT_STREQ(buf, "192.168.1.10");
  char hex[2];
  // Two characters are written without a terminator, so an array of two is enough.
  ByteToHexChars(0x3C, hex);
  EXPECT_EQ(hex[0], '3');
  EXPECT_EQ(hex[1], 'C');
}

TEST(Utx, BytesToHexWritesTwoUpperCaseDigitsPerByteInOrder) {
  const uint8_t bytes[] = {0x00, 0x3C, 0xFF, 0xA5, 0x09};
  EXPECT_EQ(BytesToHex(bytes, sizeof bytes), "003CFFA509");
  EXPECT_EQ(BytesToHex(bytes, 0), "");
}

// The caption every page and window shows a code or flag word with.
TEST(Utx, HexCaptionPadsToItsDigitsAndEndsInH) {
  const struct {
    uint32_t value;
    int digits;
    const wchar_t* shown;
  } kCases[] = {
      {0x0000u, 4, L"0000h"},         {0x1A40u, 4, L"1A40h"},        {0xFFFFu, 4, L"FFFFh"},
      {0x00u, 2, L"00h"},             {0x0Fu, 2, L"0Fh"},            {0xFFu, 2, L"FFh"},
      {0x1A40u, 2, L"1A40h"},         {0x12345u, 4, L"12345h"},      {0u, 8, L"00000000h"},
      {0xFFFFFFFFu, 8, L"FFFFFFFFh"}, {0xFFFFFFFFu, 2, L"FFFFFFFFh"}, {0xABu, 0, L"ABh"},
      {0u, 0, L"0h"},                 {0x5u, 12, L"00000005h"},
  };
  // The digit count is a minimum, not a limit: 0x1A40 with 2 digits still shows all four. More
  // than eight are treated as eight, and zero with no digits asked for still shows one.
  for (const auto& c : kCases) EXPECT_EQ(HexCaption(c.value, c.digits), c.shown) << c.value << " " << c.digits;
}

TEST(Utx, FormatTextIsBounded) {
  char buf[8];
  EXPECT_EQ(FormatText(buf, sizeof buf, "%d-%s", 42, "abc"), 6);
  EXPECT_STREQ(buf, "42-abc");
  // The return value is the number of characters kept, 7 in a buffer of 8, not the 10 that the
  // full text would have needed.
  EXPECT_EQ(FormatText(buf, sizeof buf, "%s", "0123456789"), 7);
  EXPECT_STREQ(buf, "0123456");
}

TEST(Utx, CodeMaps) {
  struct Map {
    int (*fn)(int);
    std::vector<std::pair<int, int>> pairs;
  } maps[] = {
      {ProfileTypeToIndex, {{-1, 0}, {0, 1}, {3, 2}, {1, 0}, {99, 0}}},
      {IndexToProfileType, {{0, -1}, {1, 0}, {2, 3}, {3, 0}, {-1, 0}}},
      {OptionCodeToIndex2, {{-1, 0}, {0, 1}, {1, 0}}},
      {QuickStopCodeToIndex, {{1, 1}, {2, 2}, {5, 3}, {6, 4}, {0, 0}, {3, 0}, {7, 0}}},
      {IndexToQuickStopCode, {{1, 1}, {2, 2}, {3, 5}, {4, 6}, {0, 0}, {5, 0}}},
      {SizeCode, {{1, 1}, {2, 2}, {4, 3}, {3, 0}, {8, 0}, {0, 0}}},
  };
  // Inputs without an entry of their own give 0. For ProfileTypeToIndex that is also the index of
  // -1, so 1 and 99 land there too, and turning index 0 back gives -1. The quick stop codes 1, 2,
  // 5 and 6 match the indexes 1 to 4 in both directions.
  for (const auto& m : maps)
    for (const auto& [in, out] : m.pairs) EXPECT_EQ(m.fn(in), out) << in;
}

TEST(Utx, ModelNamesAndWinderModes) {
  EXPECT_STREQ(DeviceCodeToModelName(787556), L"TOR060");
  EXPECT_STREQ(DeviceCodeToModelName(787587), L"TOR");
  EXPECT_STREQ(DeviceCodeToModelName(787600), L"GAV");
  EXPECT_STREQ(DeviceCodeToModelName(787603), L"YOL");
  EXPECT_STREQ(DeviceCodeToModelName(0xAFEC0490u), L"QRV");
  EXPECT_STREQ(DeviceCodeToModelName(1), L"-----");

  struct Case {
    int bus, mode;
    bool first, second;
  } cases[] = {{2, -4, true, false}, {3, -5, false, true}, {0, -4, false, false}, {0, 7, true, false},
               {6, 8, false, true},  {4, -7, true, false}, {5, -8, false, true},  {7, 7, false, false},
               {-1, 7, false, false}};
  // The mode alone does not decide: -4 counts with bus 2 but not with bus 0, and 7 counts with bus
  // 0 but not with bus 7 or -1. No pair here satisfies both functions.
  for (const auto& c : cases) {
    EXPECT_EQ(IsWinderMode(c.bus, c.mode), c.first) << c.bus << "," << c.mode;
    EXPECT_EQ(IsWinderModeAlt(c.bus, c.mode), c.second) << c.bus << "," << c.mode;
  }
}

TEST(Utx, EllipsizePathRemovesLeadingFolders) {
  // One unit per character.
  auto width = [](const UnicodeString& s) { return static_cast<int>(s.size()); };
  struct Case {
    const wchar_t* path;
    int limit;
    const wchar_t* expected;
  } cases[] = {
      {L"/Alpha/B/C/file.txt", 100, L"/Alpha/B/C/file.txt"},
      {L"/Alpha/B/C/file.txt", 19, L"/Alpha/B/C/file.txt"},
      {L"/Alpha/B/C/file.txt", 17, L"/.../B/C/file.txt"},
      {L"/Alpha/B/C/file.txt", 15, L"/.../C/file.txt"},
      {L"/Alpha/B/C/file.txt", 0, L"/.../file.txt"},  // the file name is never removed
      {L"file.txt", 0, L"file.txt"},                  // no folder at all
      {L"/home/user/data/Inverter/drive.ivt", 24, L"/.../Inverter/drive.ivt"},
      {L"rel/dir/x.ivt", 0, L"rel/.../x.ivt"},
      {L"/a/./b/x", 0, L"/.../x"},
  };
  // Folders go from the left until the text fits. The first path is 19 units wide and fits a limit
  // of 19; without Alpha it is 17, and without B 15. A relative path keeps its first folder, as
  // rel/.../x.ivt shows. When nothing more can go, the result may stay wider than the limit.
  for (const auto& c : cases) {
    UnicodeString p = c.path;
    EllipsizePath(p, width, c.limit);
    EXPECT_EQ(p, c.expected) << c.path << " " << c.limit;
  }
}

class UtxFiles : public CoreTest {};

TEST_F(UtxFiles, DriveTextIsTakenInPiecesOfAtMost490Bytes) {
  TerminalTextRing& ring = _VxCm._DrvAfeCm._Comx.TerminalRing;
  // The letter at a position follows from that position, so the text taken shows where in the ring
  // it was read.
  for (unsigned i = 0; i < TerminalTextRing::kSize; ++i) ring.Data[i] = static_cast<uint8_t>('a' + i % 26);

  ring.ReadPos = 2000;
  ring.WritePos = 100;
  // The ring has 2048 places, so 48 bytes come from its end and 100 from its start, which puts
  // position 0 at index 48.
  UnicodeString t = TakeDriveText(ring);
  EXPECT_EQ(t.size(), 148u);
  EXPECT_EQ(t[0], static_cast<wchar_t>('a' + 2000 % 26));
  EXPECT_EQ(t[48], L'a');  // wrapped to position 0
  EXPECT_EQ(ring.ReadPos.load(), 100);
  EXPECT_TRUE(TakeDriveText(ring).empty());

  ring.ReadPos = 1800;
  ring.WritePos = 400;
  // 2048 - 1800 + 400 = 648 bytes wait. The first call takes 490 and leaves the read position at
  // 2290 - 2048 = 242; the second takes the other 158.
  t = TakeDriveText(ring);
  EXPECT_EQ(t.size(), 490u);
  EXPECT_EQ(ring.ReadPos.load(), 242);
  EXPECT_EQ(TakeDriveText(ring).size(), 158u);

  ring.ReadPos = 0;
  ring.WritePos = 1000;
  EXPECT_EQ(TakeDriveText(ring).size(), 490u);
  EXPECT_EQ(ring.ReadPos.load(), 490);

  // A zero byte is left out; the text after it is kept.
  ring.ReadPos = 10;
  ring.WritePos = 20;
  ring.Data[15] = 0;
  t = TakeDriveText(ring);
  // Ten bytes are consumed but nine characters returned, so the read position moves on past the
  // zero byte as well.
  EXPECT_EQ(t.size(), 9u);
  EXPECT_EQ(t[5], static_cast<wchar_t>('a' + 16 % 26));
  EXPECT_EQ(ring.ReadPos.load(), 20);
  // Positions out of range are taken modulo the ring.
  ring.ReadPos = 2048 + 5;
  ring.WritePos = 7;
  // 2053 modulo 2048 is 5, which leaves positions 5 and 6 to read.
  EXPECT_EQ(TakeDriveText(ring).size(), 2u);
}

TEST_F(UtxFiles, CloseDriveTextFileClosesOnce) {
  const std::string p = WideToUtf8(home_ + L"/datdbx.txt");
  _VxCm._DebVx.DebugTextFile = std::fopen(p.c_str(), "wb");
  ASSERT_NE(_VxCm._DebVx.DebugTextFile, nullptr);
  CloseDriveTextFile();
  EXPECT_EQ(_VxCm._DebVx.DebugTextFile, nullptr);
  // The pointer was set to null by the first call, and the second finds no file to close.
  CloseDriveTextFile();
}

TEST_F(UtxFiles, CanTraceLinesBecomeTableRows) {
  // Builds a trace line with its fields in fixed columns: the identifier at 62, the data length at
  // 68 and the data bytes from 72 on, three columns apart.
  auto traceLine = [](const std::string& id, char len, const std::vector<std::string>& bytes) {
    std::string l(100, ' ');
    l.replace(0, 5, "  1)  ");
    l.replace(62, 3, id);
    l[68] = len;
    for (std::size_t k = 0; k < bytes.size(); ++k) l.replace(72 + 3 * k, 2, bytes[k]);
    return l;
  };
  const std::string text = "header line\r\n" + traceLine("  1", '2', {"11", "22"}) + "\r\n\r\n" +
                           traceLine("7FF", '8', {"01", "02", "03", "04", "05", "06", "07", "08"}) + "\n" +
                           std::string(2000, 'z');  // over-long last line without an end
  const UnicodeString in = home_ + L"/trace.txt";
  WriteFile(in, std::vector<uint8_t>(text.begin(), text.end()));
  ASSERT_EQ(ConvertCanTraceFile(in), CanTraceResult::Converted);
  const auto out = ReadFile(home_ + L"/trace_conv.txt");
  const std::string s(out.begin(), out.end());
  // The identifier's leading spaces become zeros, and data bytes missing from the trace are filled
  // up to eight with 0x00.
  const std::string expected =
      "{0x001,2,{0x11,0x22,0x00,0x00,0x00,0x00,0x00,0x00,}},\r\n"
      "{0x7FF,8,{0x01,0x02,0x03,0x04,0x05,0x06,0x07,0x08,}},\r\n";
  EXPECT_EQ(s.substr(0, expected.size()), expected);
  // The header and the blank line give no row, so the count is two frames and the long line.
  EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), 3);  // the long line gives one row too
  EXPECT_EQ(ConvertCanTraceFile(home_ + L"/missing.txt"), CanTraceResult::NoInput);
  // A trace path that is a named pipe is refused without waiting in it.
  NamedPipe pipe(WideToUtf8(home_ + L"/pipe.txt"));
  // Opening a named pipe for reading normally waits until a writer comes, so a converter that
  // simply opened the path would hang here.
  ASSERT_TRUE(pipe.Made());
  EXPECT_EQ(ConvertCanTraceFile(home_ + L"/pipe.txt"), CanTraceResult::NoInput);
  EXPECT_FALSE(pipe.ReaderWasStuck());
}

// A file larger than any trace (sparse, taking no disk) is refused unread,
// nothing written; one of the largest size a trace may have is converted.
TEST_F(UtxFiles, AFileLargerThanAnyTraceIsRefusedUnread) {
  const UnicodeString in = home_ + L"/big.txt";
  // One size is far beyond the limit, the other a single byte over it, which pins the exact
  // boundary.
  for (int64_t size : {hugefile::k40GiB, static_cast<int64_t>(kCanTraceMaxBytes) + 1}) {
    SCOPED_TRACE(size);
    ASSERT_TRUE(hugefile::MakeSparse(WideToUtf8(in), size));
    EXPECT_EQ(ConvertCanTraceFile(in), CanTraceResult::TooLarge);
    EXPECT_FALSE(FileExists(home_ + L"/big_conv.txt"));
  }
  ASSERT_TRUE(hugefile::MakeSparse(WideToUtf8(in), static_cast<int64_t>(kCanTraceMaxBytes)));
  EXPECT_EQ(ConvertCanTraceFile(in), CanTraceResult::Converted);
  DeleteFileW(in);
  DeleteFileW(home_ + L"/big_conv.txt");
}

// A trace of a few megabytes of short lines makes an output of well over a
// hundred: it goes out in pieces, never whole in memory.
TEST_F(UtxFiles, ALongTraceConvertsInBoundedMemory) {
  constexpr std::size_t kLines = 2'500'000;  // each row 55 bytes: 137.5 MB out
  std::string text = "header\n";
  for (std::size_t i = 0; i < kLines; ++i) text += "x\n";
  const UnicodeString in = home_ + L"/long.txt";
  WriteFile(in, std::vector<uint8_t>(text.begin(), text.end()));
  // Assigning a new string gives up the buffer of about 5 MB, which clear() would keep, so the
  // test's own input stays out of the measurement.
  text = std::string();
  // The peak is reset after the input was built, so that it belongs to the conversion.
  hugefile::ResetPeakResident();
  const int64_t before = hugefile::ResidentBytes();
  ASSERT_EQ(ConvertCanTraceFile(in), CanTraceResult::Converted);
  const int64_t peak = hugefile::PeakResidentBytes();
  // A peak of zero would mean that no measurement was made, and the bound below would then hold
  // without proving anything.
  ASSERT_GT(peak, 0);
  EXPECT_LT(peak - before, hugefile::kMemorySlack);
  EXPECT_EQ(FileSize(home_ + L"/long_conv.txt"), static_cast<int64_t>(kLines * 55));
  DeleteFileW(home_ + L"/long_conv.txt");
}

// On a full disk the conversion says so, and an older output stays whole.
TEST_F(UtxFiles, AConversionOntoAFullDiskIsReportedAndKeepsTheOlderOutput) {
  std::string text = "header\n";
  for (int i = 0; i < 5000; ++i) text += "x\n";
  const UnicodeString in = home_ + L"/full.txt";
  WriteFile(in, std::vector<uint8_t>(text.begin(), text.end()));
  const std::vector<uint8_t> older = {'o', 'l', 'd'};
  WriteFile(home_ + L"/full_conv.txt", older);
  // The full output would be 5000 * 55 = 275000 bytes, so each limit is too small: one stops the
  // first byte, the others let part of the output through before the write fails.
  for (int64_t room : {int64_t{0}, int64_t{1000}, int64_t{200'000}}) {
    SetFileWriteLimitForTests(room);
    EXPECT_EQ(ConvertCanTraceFile(in), CanTraceResult::NotWritten) << room;
    // The limit is lifted before the next round and before later tests write files of their own.
    SetFileWriteLimitForTests(-1);
    // The three old bytes must survive even when much of the new output was already written, so
    // the old file may be replaced only once the new one is complete.
    EXPECT_EQ(ReadFile(home_ + L"/full_conv.txt"), older) << room;
  }
}

}  // namespace
