// .cdi files: line syntax, the block-wise reader, the dictionary check with
// its flags, the state texts and which entries go out.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/DevDict.h"
#include "core/Settings.h"
#include "platform/sys/Files.h"
#include "platform/sys/Str.h"
#include "tests/vc2/files/CdiRows.h"
#include "vc2/files/cdi/Vc2CdiFile.h"

namespace {

using cdi_test::Attr;

// In the order of Settings.UiLanguage: 0 Italian, 1 English, 2 French, 3 Chinese.
const wchar_t* const kNames[4] = {L"Velocita", L"Speed", L"Vitesse", L"速度"};

VarDescriptor Row(uint32_t key, uint32_t place, uint32_t a, int64_t min, int64_t max) {
  return cdi_test::Row(key, place, a, min, max, kNames);
}

// Works on a copy and marks its Modbus number as one of our own, which the check must not accept
// as a register of the drive.
VarDescriptor Ours(VarDescriptor d) {
  d.src[kColModbus] = kKeyOurs;
  return d;
}

// A small dictionary with the register kinds and write conditions the
// check and the send tell apart.
struct CdiFixture : ::testing::Test {
  // Attr takes the size in bytes, signedness, the pair role (1 high word, 2 the 32-bit row) and
  // the write condition (0 at any time, 1 Switch On, 2 Power Off, 3 none). A high word is stored 2
  // bytes after its 32-bit row, as 106 after 104. Tests address rows by position, such as
  // rows[12], so new rows belong at the end.
  std::vector<VarDescriptor> rows = {
      Row(0x2000, 100, Attr(2, false), 0, 1000),                                 // plain unsigned
      Row(0x2001, 102, Attr(2, true), 0, 1000),                                  // plain signed
      Row(0x2002, 106, Attr(2, false, 1, 2), 0, 100000),                         // high word, Power Off
      Row(0x2003, 104, Attr(4, false, 2), 0, 100000),                            // the pair's 32-bit row
      Row(0x2004, 110, Attr(2, true, 1), -100000, 100000),                       // signed high word
      Row(0x2005, 108, Attr(4, true, 2), -100000, 100000),
      Row(0x2010, 120, Attr(2, false, 0, 3), 0, 10),                             // write condition none
      Row(0x2011, 122, Attr(2, false, 0, 1), 0, 10),                             // Switch On
      Row(0x2012, kPlaceConst + 1, Attr(2, false), 0, 10),                       // no storage
      Row(0x2013, 124, Attr(4, false), 0, 0xFFFFFFFFu),                          // plain 32-bit unsigned
      Ours(Row(0x40EC, 126, Attr(2, false), 0, 1000)),                           // a register of ours
      Ours(Row(0x2020, 128, Attr(2, false), 0, 1000)),                           // ours, and ...
      Row(0x2020, 130, Attr(2, false), 0, 1000),                                 // ... the drive's at another place
  };
  VariableTable table{};
  VarTableIndex index;
  void SetUp() override {
    // The table keeps a pointer into rows, so rows must not grow after this, and the index has to
    // be built once pointer and count are set.
    table.rows = rows.data();
    table.count = static_cast<uint32_t>(rows.size());
    table.name = "cdi fixture";
    DevBuildVariableIndexLists(table, index);
    Settings.UiLanguage = 1;
  }
  // Runs the text through the reader and then the dictionary check, as a file would be. The
  // entries point at elements of rows, which is why tests can compare var with &rows[n].
  std::vector<CdiEntry> Check(const std::string& text) {
    auto lines = CdiReadText(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    return CdiCheckLines(lines, &table, index.keys[kColModbus]);
  }
};

CdiLine Parse(const std::string& s) { return CdiParseLine(s.data(), s.size()); }

}  // namespace

TEST(CdiParse, LineCases) {
  // The index ends at a comma or blank: a semicolon spoils it, and a line that ends straight after
  // the digits has no index. Text between that blank and the comma is skipped. The value needs a
  // comma before it. A line starting with a comma reads index 0 without an error. Large numbers
  // keep their low 32 bits: 123456789 hex gives 0x23456789, and 4294967301 = 2^32 + 5 gives 5.
  struct Case {
    const char* text;
    uint32_t index;
    int32_t value;
    uint8_t errors;
  } cases[] = {
      {"2000,1500", 0x2000, 1500, 0},
      {"2000, -15 ,x", 0x2000, -15, 0},
      {"2000,+7", 0x2000, 7, 0},
      {"   2000\t,  ,, 5", 0x2000, 5, 0},
      {"2000;1500,7", 0, 7, kCdiIndexSyntax},
      {"2000 1500", 0x2000, 0, kCdiValueSyntax},
      {"2000", 0, 0, kCdiIndexSyntax | kCdiValueSyntax},
      {",1500", 0, 1500, 0},
      {"1A2B xyz,100", 0x1A2B, 100, 0},
      {"1a2b,100 comment", 0x1A2B, 100, 0},
      {"123456789,1", 0x23456789, 1, 0},
      {"2000,15x", 0x2000, 0, kCdiValueSyntax},
      {"2000,-", 0x2000, 0, kCdiValueSyntax},
      {"2000,", 0x2000, 0, kCdiValueSyntax},
      {"2000,4294967301", 0x2000, 5, 0},
      {"x2000,5", 0, 5, kCdiIndexSyntax},
      {"     ", 0, 0, kCdiIndexSyntax | kCdiValueSyntax},
      {"#2000,5", 0, 5, kCdiIndexSyntax},
  };
  for (const Case& c : cases) {
    const CdiLine l = Parse(c.text);
    EXPECT_EQ(l.index, c.index) << c.text;
    EXPECT_EQ(l.value, c.value) << c.text;
    EXPECT_EQ(l.errors, c.errors) << c.text;
    // The source text is kept even for a faulty line, because the state text quotes it.
    EXPECT_EQ(l.text, c.text);
  }
}

TEST(CdiParse, FieldReadersReportWhereTheyStop) {
  std::size_t end = 99;
  uint32_t h = 0;
  EXPECT_TRUE(CdiParseHex("ff,1", 4, end, h));
  // The end position is that of the separator itself, not the character after it.
  EXPECT_EQ(end, 2u);
  EXPECT_EQ(h, 0xFFu);
  EXPECT_FALSE(CdiParseHex("ff", 2, end, h));  // the line end is no separator
  int32_t v = 0;
  // Unlike the hex reader, the decimal reader accepts the end of the line as the end of its
  // number, so a value may come last.
  EXPECT_TRUE(CdiParseDecimal("-2147483648", 11, end, v));
  EXPECT_EQ(v, INT32_MIN);
  EXPECT_TRUE(CdiParseDecimal("12\t", 3, end, v));
  EXPECT_EQ(end, 2u);
  // A sign without digits is not a number, and neither is an empty field.
  EXPECT_FALSE(CdiParseDecimal("+", 1, end, v));
  EXPECT_FALSE(CdiParseDecimal("", 0, end, v));
}

TEST(CdiReadLineTest, StopsAtLineEndOrBufferSize) {
  char buf[8];
  std::size_t n = 0;
  // The line stops at the CR, and neither CR nor LF counts in n.
  EXPECT_TRUE(CdiReadLine("ab\r\ncd", 6, buf, sizeof buf, n));
  EXPECT_EQ(n, 2u);
  EXPECT_STREQ(buf, "ab");
  EXPECT_FALSE(CdiReadLine("abcdefghij\n", 11, buf, sizeof buf, n));
  // An 8-byte buffer gives 7 characters, leaving one byte for the terminator.
  EXPECT_EQ(n, 7u);
  EXPECT_FALSE(CdiReadLine("abc", 3, buf, sizeof buf, n));  // no line end yet
}

TEST(CdiReader, LineEndsAndLongLines) {
  // 6 + 793 = 799 characters, the longest line that is still read whole.
  const std::string l799 = std::string("2000,1") + std::string(793, ' ');
  ASSERT_EQ(l799.size(), 799u);
  // Without a line end in 800 characters, those 800 are dropped and reading goes on behind them.
  // After 800 letters, "2000,5" with 194 blanks is therefore read as a line of its own, and 1600
  // letters are dropped in two steps and leave nothing.
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"2000,1\r\n2001,2\r\n", {"2000,1", "2001,2"}},
      {"2000,1\n2001,2\n", {"2000,1", "2001,2"}},
      {"2000,1\r\r\n\n\r2001,2\r", {"2000,1", "2001,2"}},
      // A last line without a line end is read, not lost.
      {"2000,1\r\n2001,2", {"2000,1", "2001,2"}},
      {"", {}},
      {"\r\n\r\n", {}},
      {l799 + "\r\n", {l799}},
      {std::string(800, 'a') + "\r\n2001,2\r\n", {"2001,2"}},
      {std::string(800, 'a') + "2000,5" + std::string(194, ' ') + "\n", {"2000,5" + std::string(194, ' ')}},
      {std::string(1600, 'a') + "\n", {}},
  };
  for (const Case& c : cases) {
    auto lines = CdiReadText(reinterpret_cast<const uint8_t*>(c.text.data()), c.text.size());
    ASSERT_EQ(lines.size(), c.lines.size()) << c.text.substr(0, 40);
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].text, c.lines[i]);
  }
}

TEST(CdiReader, LinesKnowTheirLineNumberInTheFile) {
  // CR, LF and CR LF each end one line; empty lines count.
  const std::string text = "2000,1\r\n\r\n2001,2\n\n\n2002,3\r2003,4\r\n" + std::string(1965, ' ') + "\r\n2004,5\n";
  // The last CR LF straddles the first block's end (byte 2000).
  ASSERT_EQ(text.find("\r\n2004"), 1999u);
  auto lines = CdiReadText(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  std::vector<uint32_t> numbers;
  for (const CdiLine& l : lines) numbers.push_back(l.line);
  EXPECT_EQ(numbers, (std::vector<uint32_t>{1, 3, 6, 7, 8, 9}));
}

TEST(CdiReader, LineAcrossBlockBoundaryIsReadWholeFromFile) {
  // Lines of 10 characters with CR LF: the 167th line straddles byte 2000.
  std::string text;
  // A line takes 12 bytes, so 166 of them end at byte 1992 and the 167th covers bytes 1992 to
  // 2003. Index and value both follow from i, so a lost, doubled or torn line shows at once.
  for (int i = 0; i < 400; ++i) {
    char line[16];
    std::snprintf(line, sizeof line, "%04X,%05d\r\n", 0x2000 + i, i);
    text += line;
  }
  ForceDirectories(GetAppHomeFolder());
  const std::string path = WideToUtf8(GetAppHomeFolder()) + "/straddle.cdi";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  std::vector<CdiLine> lines;
  ASSERT_EQ(CdiReadFile(Utf8ToWide(path), lines), CdiRead::Lines);
  ASSERT_EQ(lines.size(), 400u);
  for (int i = 0; i < 400; ++i) {
    EXPECT_EQ(lines[i].index, 0x2000u + i);
    EXPECT_EQ(lines[i].value, i);
    EXPECT_EQ(lines[i].errors, 0);
  }
  // The vector still holds 400 lines from the good read, so this also checks that a failed read
  // empties it.
  EXPECT_EQ(CdiReadFile(Utf8ToWide(path + ".missing"), lines), CdiRead::Unreadable);
  EXPECT_TRUE(lines.empty());
}

// A file is a parameter list only when one of its lines reads an index and
// a value, it holds no NUL and it is within the size one line per register
// takes; anything else gives no lines, a file beyond that size unread.
TEST(CdiReader, AFileWithoutParametersIsNoParameterList) {
  // The most lines a list may have.
  std::string most;
  // Four bytes per line, the shortest form with an index and a value, so the line limit is reached
  // far more cheaply than with full-length lines.
  for (std::size_t i = 0; i < kCdiMaxLines; ++i) most += "1,1\n";
  // One good line is enough to make a list: the row with bad lines still returns all three, so
  // their errors can be shown. The NUL row needs its length of 11 given, since the string would
  // otherwise end at the NUL.
  struct Case {
    const char* what;
    std::string bytes;
    CdiRead want;
    std::size_t lines;
  } cases[] = {
      {"empty", "", CdiRead::NoParameters, 0},
      {"line ends only", "\r\n\n\r", CdiRead::NoParameters, 0},
      {"NULs only", std::string(3000, '\0'), CdiRead::NoParameters, 0},
      {"one line of text", "Parametri del drive\r\n", CdiRead::NoParameters, 0},
      {"blanks only", "    \r\n", CdiRead::NoParameters, 0},
      {"a NUL among parameters", std::string("2000,1\r\n\0\r\n", 11), CdiRead::NoParameters, 0},
      {"one parameter without its line end", "2000,1500", CdiRead::Lines, 1},
      {"a parameter among bad lines", "x\r\n2000 1\r\n2001,7\r\n", CdiRead::Lines, 3},
      {"the most lines", most, CdiRead::Lines, kCdiMaxLines},
  };
  ForceDirectories(GetAppHomeFolder());
  const std::string path = WideToUtf8(GetAppHomeFolder()) + "/table.cdi";
  // ASSERT_NE returns from the enclosing function, here the lambda, which must therefore return
  // void.
  auto write = [&](const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  };
  std::vector<CdiLine> lines;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write(c.bytes);
    // Two leftover lines go in, so a reader that appends, or leaves the vector alone on refusal,
    // gives a wrong count.
    lines.assign(2, CdiLine{});
    EXPECT_EQ(CdiReadFile(Utf8ToWide(path), lines), c.want);
    EXPECT_EQ(lines.size(), c.lines);
  }
  // One line more.
  write(most + "1,1\n");
  EXPECT_EQ(CdiReadFile(Utf8ToWide(path), lines), CdiRead::NoParameters);
  EXPECT_TRUE(lines.empty());
  // One byte beyond the largest list: refused unread.
  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(kCdiMaxFileSize) + 1), 0);
  // truncate lengthened the file here, which gives a size one byte over the limit without writing
  // that much data.
  EXPECT_EQ(CdiReadFile(Utf8ToWide(path), lines), CdiRead::NoParameters);
  std::remove(path.c_str());
}

TEST_F(CdiFixture, DictionaryCheckFlags) {
  // The row's sign decides how a value is compared: -5 against an unsigned row is 4294967291 and
  // too large, against a signed row it is too small. A high word is checked against the high words
  // of the pair's limits: 100000 is 0x186A0, which gives 1, and -100000 is 0xFFFE7960, which gives
  // -2, so 2004 accepts -2 to 1. ",1500" has no syntax error, but index 0 is in no row.
  struct Case {
    const char* line;
    uint8_t flags;
  } cases[] = {
      {"2000,1500", kCdiValueAboveMax},
      {"2000,1000", 0},
      {"2000,-5", kCdiValueAboveMax},  // 4294967291 unsigned
      {"2001,-5", kCdiValueBelowMin},
      {"2001,1001", kCdiValueAboveMax},
      {",1500", kCdiIndexUnknown},
      {"2000;1500,7", kCdiIndexSyntax | kCdiIndexUnknown},
      {"2000 1500", kCdiValueSyntax},  // reads 0, which is in range
      {"2002,1", 0},                   // high word of max 100000 is 1
      {"2002,2", kCdiValueAboveMax},
      {"2003,100000", 0},
      {"2003,100001", kCdiValueAboveMax},
      {"2004,1", 0},
      {"2004,-2", 0},  // high word of -100000 is 0xFFFE
      {"2004,-3", kCdiValueBelowMin},
      {"2004,2", kCdiValueAboveMax},
      {"2005,-100000", 0},
      {"2005,-100001", kCdiValueBelowMin},
      {"2013,-1", 0},
      {"9999,1", kCdiIndexUnknown},
  };
  for (const Case& c : cases) {
    auto e = Check(std::string(c.line) + "\r\n");
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].flags, c.flags) << c.line;
  }
  auto e = Check("2000,-5\n");
  // The value is stored signed; cast to unsigned, the same bits give the number that was compared
  // with the maximum.
  EXPECT_EQ(static_cast<uint32_t>(e[0].value), 4294967291u);
  EXPECT_EQ(e[0].var, &rows[0]);
}

// A register of our own numbering is no register of the drive: its line
// reads as an unknown index (no dictionary data, never sent), and the load
// counts it with the other registers the tables do not give.
TEST_F(CdiFixture, RegistersOfOurNumberingAreUnknownAndCounted) {
  // The five lines in turn: a drive register, one of our own, a number used by both, a number in
  // no row, and a syntax error.
  auto e = Check("2000,5\r\n40EC,500\r\n2020,7\r\n9999,1\r\n2000;1\r\n");
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[0].flags, 0);
  EXPECT_EQ(e[1].flags, kCdiIndexUnknown);
  EXPECT_EQ(e[1].var, nullptr);
  EXPECT_EQ(CdiName(e[1].var), L"-----");
  // The same number given elsewhere is the drive's register.
  EXPECT_EQ(e[2].flags, 0);
  // Rows 11 and 12 share the number 2020. The match must be row 12, the drive's, although ours
  // comes first.
  EXPECT_EQ(e[2].var, &rows[12]);
  EXPECT_EQ(CdiSendQueue(e).size(), 2u);
  // The syntax error names no register and is not counted.
  const CdiUnknownSummary s = CdiUnknownRegisters(e);
  EXPECT_EQ(s.count, 2u);
  EXPECT_EQ(s.firstLine, 2u);
  EXPECT_EQ(CdiUnknownRegisters(Check("2000,5\n")).count, 0u);

  struct Lang {
    uint8_t lang;
    const wchar_t* text;
  } langs[] = {
      {0,
       L"Righe con registri che le tabelle di questo drive non prevedono: 2 (prima: riga 2). Queste righe non "
       L"vengono inviate."},
      {1,
       L"Lines naming registers that this drive's tables do not give: 2 (first: line 2). These lines are not "
       L"sent."},
      {2,
       L"Lignes désignant des registres que les tables de ce variateur ne donnent pas : 2 (première : ligne 2). "
       L"Ces lignes ne sont pas envoyées."},
      {3, L"指定了本驱动器参数表中没有的寄存器的行：2（第一行：第 2 行）。这些行不会发送。"},
  };
  for (const Lang& l : langs) {
    Settings.UiLanguage = l.lang;
    EXPECT_EQ(CdiUnknownReportText(s), l.text);
  }
  // Settings is global, so the language goes back to the one SetUp chose.
  Settings.UiLanguage = 1;
}

TEST_F(CdiFixture, StateTextsListEveryFlagInOrder) {
  // The first line sets two flags, and their texts follow the quoted source line, index syntax
  // before unknown index.
  auto e = Check("2000;1500,7\r\n2000,12\r\n");
  CdiStateText s = CdiLineState(e[0]);
  EXPECT_TRUE(s.error);
  ASSERT_EQ(s.lines.size(), 3u);
  EXPECT_EQ(s.lines[0], L"Error: 2000;1500,7");
  EXPECT_EQ(s.lines[1], L" - Index bus string error");
  EXPECT_EQ(s.lines[2], L" - Wrong bus index error");
  s = CdiLineState(e[1]);
  EXPECT_FALSE(s.error);
  ASSERT_EQ(s.lines.size(), 2u);
  EXPECT_EQ(s.lines[0], L"Correct data!");
  EXPECT_EQ(s.lines[1], L"2000,12");
  Settings.UiLanguage = 0;
  // The byte E8 is not valid UTF-8 here. The text shown must still have the letter with that code,
  // so the file's bytes are taken one per character.
  e = Check("2000,-5 \xe8\n");
  s = CdiLineState(e[0]);
  EXPECT_EQ(s.lines[0], L"Errore: 2000,-5 \u00e8");
  EXPECT_EQ(s.lines[1], L" - Errore max valore numerico");
  Settings.UiLanguage = 1;
}

// Of the eight lines, those left out are above the maximum, have no write condition, have no
// storage, are unknown, or have a bad value. A condition of Switch On or Power Off does not keep a
// line out. The queue holds pointers into e in file order, so e must outlive it.
TEST_F(CdiFixture, SendQueueHoldsValidWritableStoredEntriesOnly) {
  auto e = Check("2000,5\n2000,5000\n2010,1\n2012,1\n9999,1\n2002,1\n2000,x\n2011,1\n");
  auto q = CdiSendQueue(e);
  ASSERT_EQ(q.size(), 3u);
  EXPECT_EQ(q[0], &e[0]);
  EXPECT_EQ(q[1], &e[5]);
  EXPECT_EQ(q[2], &e[7]);
}

TEST_F(CdiFixture, PowerOnBlockNamesSwitchOnAndPowerOffEvenOnInvalidLines) {
  // Write condition "none" and an unknown register do not call for a disabled drive.
  EXPECT_FALSE(CdiNeedsDriveDisabled(Check("2000,5\n2010,1\n9999,1\n")));
  // 77 is above the high word's maximum of 1 and will not be sent, yet the row's Power Off
  // condition still counts.
  EXPECT_TRUE(CdiNeedsDriveDisabled(Check("2000,5\n2002,77\n")));  // out of range, Power Off
  EXPECT_TRUE(CdiNeedsDriveDisabled(Check("2011,1\n")));
}

TEST(CdiTexts, ElementNumbersPairLettersUnitsWriteConditions) {
  // Within a block the element is the distance from its start: 0x0220 - 0x021B = 5, and 0x1507 -
  // 0x1108 = 1023. From 0x3000 on, ten addresses share an element: 0x3009 is still 0, 0x300A is 1,
  // and 0x327F gives 639 / 10 = 63. Addresses just outside a block give -1.
  struct Case {
    uint32_t address;
    int element;
  } cases[] = {{0x021A, -1}, {0x021B, 0}, {0x0220, 5}, {0x0221, -1}, {0x042B, 0}, {0x0432, 7},
               {0x0434, 0},  {0x0443, 15}, {0x044B, 8}, {0x044D, 10}, {0x0456, 0}, {0x045C, 6},
               {0x1023, 0},  {0x102A, 7},  {0x102B, 0}, {0x102E, 0},  {0x102F, 1}, {0x104A, 7},
               {0x1100, 0},  {0x1107, 7},  {0x1108, 0}, {0x1110, 8},  {0x1507, 1023},
               {0x1508, -1}, {0x3000, 0},  {0x3009, 0}, {0x300A, 1},  {0x327F, 63}, {0x3280, -1}};
  for (const Case& c : cases) EXPECT_EQ(CdiElementNumber(c.address), c.element) << std::hex << c.address;
  EXPECT_STREQ(CdiPairLetter(0), L"");
  EXPECT_STREQ(CdiPairLetter(1), L"H");
  EXPECT_STREQ(CdiPairLetter(2), L"L");
  // Roles 2 and 3 both show as the low part.
  EXPECT_STREQ(CdiPairLetter(3), L"L");
  EXPECT_EQ(CdiUnitText(L"A", 0), L"A");
  EXPECT_EQ(CdiUnitText(L"A", 1), L"A/10");
  EXPECT_EQ(CdiUnitText(L"A", 2), L"A/100");
  // Three decimals change the form to 1e3 where 1000 might be expected.
  EXPECT_EQ(CdiUnitText(L"A", 3), L"A/1e3");
  // Without a unit, the number of decimals is ignored.
  EXPECT_EQ(CdiUnitText(nullptr, 2), L"---");
  Settings.UiLanguage = 0;
  EXPECT_STREQ(CdiWriteText(0), L"Sempre");
  Settings.UiLanguage = 1;
  EXPECT_STREQ(CdiWriteText(0), L"Always");
  EXPECT_STREQ(CdiWriteText(1), L"Switch On");
  EXPECT_STREQ(CdiWriteText(2), L"Power Off");
  EXPECT_STREQ(CdiWriteText(3), L"---");
  // Read as 0x00BBGGRR, these are green for a free write, dark red for Switch On, bright red for
  // Power Off and black for none.
  EXPECT_EQ(CdiWriteColour(0), 0x8000u);
  EXPECT_EQ(CdiWriteColour(1), 128u);
  EXPECT_EQ(CdiWriteColour(2), 255u);
  EXPECT_EQ(CdiWriteColour(3), 0u);
}
