// The dictionary generator: what it makes of good rows and how it refuses
// bad ones (the build stops with "file:line: error: ...").
#include <gtest/gtest.h>

#include "tests/core/dict/DictGenRun.h"

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

using dictgenrun::GenRun;

// Feeds small .dict files to the real generator and judges it by its exit status, its error text
// and the C++ it writes. Each test puts its rows into folder t with Write, then Gen runs the
// program once over that folder and returns all three results. The generated source is searched as
// text and not compiled here, so the expected strings depend on its exact number format and field
// order.
class DictGen : public ::testing::Test {
 protected:
  fs::path root;
  void SetUp() override {
    // FreshRoot only deletes the old folder; create_directories then makes both root and t.
    // Without it Write would have nowhere to put its files, since an ofstream creates no folders.
    root = dictgenrun::FreshRoot("dictgen");
    fs::create_directories(root / "t");
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before Gen
  // starts. Writing the same name again replaces the file.
  void Write(const std::string& name, const std::string& text) { std::ofstream(root / "t" / name) << text; }
  // The folder goes in as root plus the relative name t, which is why sources read "t/b.dict:3".
  // Run deletes out.cpp first, so text in GenRun::out comes from this run.
  GenRun Gen(const char* kind = "main", int maxRows = 10) {
    const fs::path out = root / "out.cpp";
    return dictgenrun::Run(root,
                           "\"" + out.string() + "\" TestTable " + kind + " " + std::to_string(maxRows) + " \"" +
                               root.string() + "\" t",
                           out);
  }
};

// Starts with a tab and has no newline, so it can be appended to any row. The zh bytes E4 B8 80
// are U+4E00.
const std::string kNames = "\tit=Uno\ten=One\tfr=Un\tzh=\xE4\xB8\x80";

TEST_F(DictGen, MergesFilesAndSortsRowsByPlace) {
  Write("b.dict", "# comment\n\nat=300\tsize=2\ttype=UI16\tmin=0\tmax=9\tmb=0x10\tnote=second file" + kNames + "\n");
  // The const row stands first in its file but must come last in the table. The attr field is a
  // cross-check on the other fields: a word that disagrees with them is refused, as the attr=0x4
  // case below shows.
  Write("a.dict", "at=const\tsize=1\ttype=UI8\tmin=2\tmax=2\tkind=array\tco=0x2000:0" + kNames +
                      "\nat=100\tsize=4\ttype=I32\tmin=-5\tmax=5\trw=1\tlevel=1\tdec=2\tco=0x2001:0\tunit=\xC2\xB0\tattr=0x00054804" +
                      kNames + "\n");
  Write("ignored.txt", "not a row\n");
  const GenRun r = Gen();
  ASSERT_EQ(r.status, 0) << r.err;
  // Each row begins with place, max, min and attribute word: 0x64 is at=100, 0x5 the max, and
  // 0xFFFFFFFB is -5 as 32-bit two's complement.
  const size_t p100 = r.out.find("0x64u, 0x5u, 0xFFFFFFFBu, 0x54804u");
  const size_t p300 = r.out.find("0x12Cu, 0x9u, 0x0u, 0x400u");
  const size_t pConst = r.out.find("0x20000u, 0x2u, 0x2u, 0x201u");
  // These must stop the test: npos is the largest size_t, so a missing const row would still pass
  // the order check below.
  ASSERT_NE(p100, std::string::npos) << r.out;
  ASSERT_NE(p300, std::string::npos) << r.out;
  ASSERT_NE(pConst, std::string::npos) << r.out;
  EXPECT_LT(p100, p300);
  EXPECT_LT(p300, pConst);
  EXPECT_NE(r.out.find("L\"\\u00B0\""), std::string::npos);  // the unit
  EXPECT_NE(r.out.find("L\"\\u4E00\""), std::string::npos);  // the Chinese name
  EXPECT_NE(r.out.find("\"t/b.dict:3\""), std::string::npos);  // source of each row
  EXPECT_EQ(r.out.find("second file"), std::string::npos);     // notes are not code
  // Three rows also shows that ignored.txt was not read.
  EXPECT_NE(r.out.find("const VariableTable TestTable = {kRows, 3u, false"), std::string::npos);
}

// The source of each key goes into the table beside the row, outside the
// attribute word; a key without a stated source counts as our own.
TEST_F(DictGen, KeepsTheSourceOfEachKeyOutsideTheAttributeWord) {
  // A bare source is the default for the row's keys and mb:ours overrides it for one column.
  Write("a.dict", "at=10\tsize=2\ttype=UI16\tmin=0\tmax=9\tmb=0x4010\tco=0x2000:1\teip=0x6401\tsrc=given,mb:ours" +
                      kNames + "\nat=12\tsize=2\ttype=UI16\tmin=0\tmax=9\tmb=0x20\tpn=5:0\tsrc=pn:inferred" + kNames +
                      "\nat=14\tsize=2\ttype=UI16\tmin=0\tmax=9\tco=0x2001:0" + kNames + "\n");
  const GenRun r = Gen();
  ASSERT_EQ(r.status, 0) << r.err;
  // The braces hold one source per column in the order mb, co, pn, pb, eip, with 0 for no key, 1
  // given, 2 inferred and 3 ours. Here mb is ours while co and eip take the default, giving {3, 1,
  // 0, 0, 1}.
  EXPECT_NE(r.out.find("nullptr, 0, 0, 6, {3, 1, 0, 0, 1}}"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("nullptr, 0, 0, 6, {3, 0, 2, 0, 0}}"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("nullptr, 0, 0, 6, {0, 3, 0, 0, 0}}"), std::string::npos) << r.out;
}

// No rows is not an error. The table then has a null row pointer, so its count must be checked
// before rows is used.
TEST_F(DictGen, EmptyFolderGivesAnEmptyTable) {
  const GenRun r = Gen("extra");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("const VariableTable TestTable = {nullptr, 0u, true"), std::string::npos);
}

struct BadCase {
  // Holds neither names nor newline; the loop adds both.
  const char* row;
  const char* kind;
  const char* message;
};

TEST_F(DictGen, RefusesMalformedRowsWithFileAndLine) {
  const std::string base = "size=2\ttype=UI16\tmin=0\tmax=9\tmb=1";
  // Neighbouring cases separate similar limits: at=8183 is a valid offset, but two bytes from
  // there end at 8185, past the 8184-byte image, while at=8184 already fails the offset range.
  const BadCase cases[] = {
      {"at=10\tsize=2\ttype=UI16\tmax=9\tmb=1", "main", "missing field 'min'"},
      {"at=10\tsize=3\ttype=UI16\tmin=0\tmax=9\tmb=1", "main", "size must be 1, 2 or 4"},
      {"at=8183\tsize=2\ttype=UI16\tmin=0\tmax=9", "main", "ends beyond the image"},
      {"at=10\tsize=2\ttype=UI16\tmin=0\tmax=9\tmb=1\tsrc=mine", "main", "key source must be given, inferred or ours"},
      {"at=10\tsize=2\ttype=UI16\tmin=0\tmax=9\tmb=1\tsrc=co:given", "main", "names column 'co', which has no key"},
      {"at=10\tsize=2\ttype=UI16\tmin=0\tmax=9\tmb=1\tsrc=mb:ours,mb:given", "main", "names column 'mb' twice"},
      {"at=10\tsize=2\ttype=UI16\tmin=0\tmax=9\tmb=1\tline=vc2", "main", "unknown field 'line'"},
      {"at=10\tsize=2\ttype=U16\tmin=0\tmax=9\tmb=1", "main", "unknown type 'U16'"},
      {"at=10\tfoo=1\tsize=2\ttype=UI16\tmin=0\tmax=9", "main", "unknown field 'foo'"},
      {"at=10\tat=12\tsize=2\ttype=UI16\tmin=0\tmax=9", "main", "field 'at' given twice"},
      {"at=8184\tsize=2\ttype=UI16\tmin=0\tmax=9", "main", "field 'at' must be 0..8183"},
      {"at=10\tsize=2\ttype=UI16\tmin=-1\tmax=9", "main", "negative on an unsigned row"},
      {"at=10\tsize=4\ttype=I32\tmin=-2147483649\tmax=9", "main", "out of the signed 32-bit range"},
      {"at=10\tsize=2\ttype=UI16\tmin=0\tmax=9\tlevel=3", "main", "field 'level' must be 0..2"},
      {"at=10\tsize=2\ttype=UI16\tmin=0\tmax=9\tco=0x2000:256", "main", "sub-index' must be 0..255"},
      {"at=10\tsize=2\ttype=UI16\tmin=0\tmax=9\tmb=0", "main", "field 'mb' must be 1..65535"},
      {"at=10\tsize=2\ttype=UI16\tmin=0\tmax=9\tmb=1\tattr=0x4", "main", "does not match the fields"},
      {"at=const\tsize=1\ttype=UI8\tmin=1\tmax=2\tkind=array\tco=0x2000:0", "main", "number-of-entries row"},
      {"at=10\tsize=2\ttype=UI16\tmin=0\tmax=9\tmb=1\tco=0x2000:0", "extra", "key in column 0 (mb) only"},
      {"at=10\tsize=2\ttype=UI16\tmin=0\tmax=9", "extra", "needs a Modbus key"},
      {"at=10 size=2\ttype=UI16\tmin=0\tmax=9", "main", "separated by tabs, not spaces"},
  };
  for (const BadCase& c : cases) {
    Write("x.dict", "# header\n" + std::string(c.row) + kNames + "\n");
    const GenRun r = Gen(c.kind);
    EXPECT_EQ(r.status, 1) << c.row;
    EXPECT_NE(r.err.find("x.dict:2: error: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.row << " -> " << r.err;
    EXPECT_TRUE(r.out.empty());
  }
  // Names in four languages, valid UTF-8 without control characters.
  Write("x.dict", "at=10\t" + base + "\tit=a\ten=b\tfr=c\n");
  EXPECT_NE(Gen().err.find("all four languages"), std::string::npos);
  // E4 B8 are the first two bytes of a three-byte character.
  Write("x.dict", "at=10\t" + base + "\tit=a\ten=b\tfr=c\tzh=\xE4\xB8\n");
  EXPECT_NE(Gen().err.find("x.dict:1: error: truncated UTF-8"), std::string::npos);
  Write("x.dict", "at=10\t" + base + "\tit=a\ten=b\tfr=\x01\tzh=d\n");
  EXPECT_NE(Gen().err.find("control character"), std::string::npos);
}

TEST_F(DictGen, RefusesMoreRowsThanTheTableHolds) {
  std::string rows;
  // Places 10, 12, 14 and registers 1, 2, 3 neither overlap nor repeat, so only the row count can
  // be refused.
  for (int i = 0; i < 3; ++i) rows += "at=" + std::to_string(10 + 2 * i) + "\tsize=2\ttype=UI16\tmin=0\tmax=9\tmb=" +
                                      std::to_string(1 + i) + kNames + "\n";
  Write("x.dict", rows);
  const GenRun r = Gen("main", 2);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("has 3 rows, more than 2"), std::string::npos) << r.err;
}

}  // namespace
