// The generator on the VC1 row form: table order and refusals
// (dictgen --vc1), and the named fields with their check against the image
// layout's named offsets (dictgen --vc1-fields).
#include <gtest/gtest.h>

#include "tests/core/dict/DictGenRun.h"
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Appended to a row's fields, so it starts with a tab. It fills all four languages, because a row
// with only some of them is refused. A row without an id takes its field name from the English
// text: "Speed limit" becomes kSpeedLimit.
const std::string kNames = "\tit=a\ten=Speed limit\tfr=c\tzh=d";

using GenResult = dictgenrun::GenRun;

class Vc1DictGen : public ::testing::Test {
 protected:
  fs::path root;
  // All three folders exist before each test because Fields passes g, m and c on every run. The
  // starting layout names a constant that no row describes, so nothing in it can clash.
  void SetUp() override {
    root = dictgenrun::FreshRoot("dictgen_vc1");
    for (const char* d : {"g", "m", "c"}) fs::create_directories(root / d);
    Layout("namespace vc1off {\nconstexpr uint16_t Check = 0;\n}\n");
  }
  // Each call replaces the folder's one dictionary, so a second Write to a folder drops the
  // earlier rows. The temporary stream closes at the end of the statement, which puts the text on
  // disk before the generator reads it.
  void Write(const std::string& folder, const std::string& text) { std::ofstream(root / folder / "x.dict") << text; }
  void Layout(const std::string& text) { std::ofstream(root / "layout.h") << text; }
  GenResult Exec(const std::string& args, const fs::path& out) { return dictgenrun::Run(root, args, out); }
  GenResult Table(const char* folder = "m", int maxRows = 10) {
    const fs::path out = root / "out.cpp";
    return Exec(
        "--vc1 \"" + out.string() + "\" T 1 " + std::to_string(maxRows) + " \"" + root.string() + "\" " + folder, out);
  }
  GenResult Fields() {
    const fs::path out = root / "Vc1Fields.h";
    return Exec("--vc1-fields \"" + out.string() + "\" Vc1Fields \"" + root.string() + "\" \"" +
                    (root / "layout.h").string() + "\" g m c",
                out);
  }
};

TEST_F(Vc1DictGen, RowsAscendByPlaceImageBeforeDriveObjects) {
  Write("m", "at=bus+4\tsize=2\ttype=UI16\tmin=0\tmax=9\tidx=0x0300\tsrc=given" + kNames +
                 "\nat=200\tsize=2\ttype=UI16\tmin=0\tmax=9\tidx=0x0207" + kNames +
                 "\nat=134\tsize=2\ttype=UI16\tmin=0\tmax=9\tclass=2\tidx=0x0152\tsrc=given" + kNames + "\n");
  const GenResult r = Table();
  ASSERT_EQ(r.status, 0) << r.err;
  const size_t a = r.out.find("x.dict:3"), b = r.out.find("x.dict:2"), c = r.out.find("x.dict:1");
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
  // index, sub, source, place, max, min, length, type byte, flags byte
  EXPECT_NE(r.out.find("{0x152u, 0, 1, 0x86u, 0x9u, 0x0u, 0, 0x46u, 0x8u,"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("{0x207u, 0, 3, 0xC8u,"), std::string::npos) << r.out;  // no source: ours
  // bus+4 is written as 0x10000 + 4 = 0x10004. That lies above any 16-bit image place, so plain
  // ascending order puts the drive objects last.
  EXPECT_NE(r.out.find("{0x300u, 0, 1, 0x10004u,"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("const Vc1DictTable T = {kRows, 3u, 1,"), std::string::npos);
}

TEST_F(Vc1DictGen, RefusesMalformedRowsWithFileAndLine) {
  // A 2-byte value at 2411 takes bytes 2411 and 2412; a text at 2400 counts its len of 16, not its
  // size of 1, so it reaches 2415. The two duplicate cases repeat only the place or only the
  // index, so that each is refused on its own.
  struct Case {
    const char* rows;
    const char* message;
  } cases[] = {
      {"at=10\tsize=2\ttype=UI16\tmin=0\tmax=9", "missing field 'idx'"},
      {"at=2411\tsize=2\ttype=UI16\tmin=0\tmax=9\tidx=1", "ends beyond the VC1 image"},
      {"at=2400\tsize=1\ttype=VSTR\tlen=16\tmin=0\tmax=9\tidx=1", "ends beyond the VC1 image"},
      {"at=10\tsize=4\ttype=I32\tmin=0\tmax=9\tidx=1\tpair=1", "a register-pair row holds one register"},
      {"at=10\tsize=2\ttype=N2\tmin=0\tmax=9\tidx=1", "has no VC1 kind code"},
      {"at=10\tsize=2\ttype=UI16\tmin=0\tmax=9\tidx=1\tclass=4", "field 'class' must be 0..3"},
      {"at=10\tsize=2\ttype=UI16\tmin=0\tmax=9\tidx=1\tmb=1", "unknown field 'mb'"},
      {"at=10\tsize=2\ttype=UI16\tmin=0\tmax=9\tidx=1\tmember=X", "'member' names a field of the drive objects"},
      {"at=10\tsize=2\ttype=UI16\tmin=0\tmax=9\tidx=1\nat=10\tsize=2\ttype=UI16\tmin=0\tmax=9\tidx=2",
       "place 10 is also described at"},
      {"at=10\tsize=2\ttype=UI16\tmin=0\tmax=9\tidx=0x1018:2\nat=12\tsize=2\ttype=UI16\tmin=0\tmax=9\tidx=0x1018:2",
       "index 1018h,2 is also given at"},
      {"at=10\tsize=2\ttype=UI16\tmin=0\tmax=9\tidx=1\tit=a", "all four languages"},
  };
  for (const Case& c : cases) {
    Write("m", std::string(c.rows) + "\n");
    const GenResult r = Table();
    EXPECT_EQ(r.status, 1) << c.rows;
    EXPECT_NE(r.err.find("x.dict:"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.rows << " -> " << r.err;
  }
  // A row without names is allowed (a text, a pair's second register).
  Write("m", "at=4\tsize=1\ttype=VSTR\tlen=16\tmin=0\tmax=255\tidx=0x0004\n");
  EXPECT_EQ(Table().status, 0);
  // Place and index differ between the two rows, so the limit of 1 is the one rule they break.
  Write("m", "at=4\tsize=2\ttype=UI16\tmin=0\tmax=9\tidx=1\nat=6\tsize=2\ttype=UI16\tmin=0\tmax=9\tidx=2\n");
  EXPECT_NE(Table("m", 1).err.find("has 2 rows, more than 1"), std::string::npos);
}

TEST_F(Vc1DictGen, OneFieldPerPlaceAndNoLayoutNumberForANamedField) {
  Write("g", "at=110\tsize=2\ttype=UI16\tmin=0\tmax=2\tidx=0x48\tid=ControlType" + kNames + "\n");
  // Place 194 recurs under folder c with another index, which is allowed across dictionaries
  // though refused within one. The registers at bus+8 and bus+10 hold two bytes each and together
  // form one value of four bytes at 8.
  Write("m", "at=194\tsize=2\ttype=UI16\tmin=0\tmax=9\tidx=0x0206" + kNames +
                 "\nat=bus+8\tsize=2\ttype=I32\tmin=0\tmax=9\tpair=1\tidx=0x0305\tit=p\ten=Position\tfr=p\tzh=p" +
                 "\nat=bus+10\tsize=2\ttype=I32\tmin=0\tmax=9\tpair=2\tidx=0x0306\n");
  Write("c", "at=194\tsize=2\ttype=UI16\tmin=0\tmax=9\tidx=0x2010" + kNames + "\n");
  GenResult r = Fields();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("inline constexpr Vc1ImageField kControlType{{110u, 2, 6, 0}};"), std::string::npos) << r.out;
  // 194 is in two dictionaries: one field, its name its own.
  EXPECT_NE(r.out.find("inline constexpr Vc1ImageField kSpeedLimit{{194u, 2, 6, 0}};"), std::string::npos) << r.out;
  // The pair is one 4-byte field; its second register none.
  EXPECT_NE(r.out.find("inline constexpr Vc1BusField kPosition{{8u, 4, 4, 0}};"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("{{10u,"), std::string::npos);
  // The layout may name the field only through the header.
  Layout("namespace vc1off {\nconstexpr uint16_t ControlType = Vc1Fields::kControlType.offset;\n}\n");
  EXPECT_EQ(Fields().status, 0);
  // The number is the right one, 110, and is still refused: a bare copy would not follow the row
  // when its place changes.
  Layout("namespace vc1off {\nconstexpr uint16_t ControlType = 110;  // Vc1ControlType\n}\n");
  r = Fields();
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("vc1off::ControlType = 110"), std::string::npos) << r.err;
  // Two ids for one place are refused.
  Layout("namespace vc1off {\n}\n");
  // Both rows describe place 194 with the same size and type, so the differing ids are the only
  // conflict.
  Write("c", "at=194\tsize=2\ttype=UI16\tmin=0\tmax=9\tidx=0x2010\tid=Other" + kNames + "\n");
  Write("m", "at=194\tsize=2\ttype=UI16\tmin=0\tmax=9\tidx=0x0206\tid=SpeedLimit" + kNames + "\n");
  EXPECT_NE(Fields().err.find("differs from"), std::string::npos);
}

}  // namespace
