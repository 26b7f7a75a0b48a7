// The named fields the generator writes for a line: which rows get a
// constant, how names follow from the English name, what a clash and an
// id= do, and the ids it refuses (the build stops with "file:line: error").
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

using FieldsRun = dictgenrun::GenRun;

class DictFieldsGen : public ::testing::Test {
 protected:
  fs::path root;
  void SetUp() override {
    root = dictgenrun::FreshRoot("dictgen_fields");
    fs::create_directories(root / "m");
    fs::create_directories(root / "x");
  }
  void Write(const std::string& name, const std::string& text) { std::ofstream(root / name) << text; }
  FieldsRun Gen() {
    const fs::path out = root / "Fields.h";
    return dictgenrun::Run(
        root, "--fields \"" + out.string() + "\" TestFields \"" + root.string() + "\" m Vc2Main x Vc2Extra", out);
  }
};

std::string Row(const std::string& at, const std::string& en, const std::string& more = "") {
  return "at=" + at + "\tsize=2\ttype=UI16\tmin=0\tmax=9\tmb=0x10" + more + "\tit=I\ten=" + en + "\tfr=F\tzh=Z\n";
}
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(DictFieldsGen, NamesComeFromTheEnglishNameAndCarryPlaceSizeTypeAndTable) {
  Write("m/a.dict",
        Row("1374", "Speed limit") + Row("live+752", "Alarms-[Bits]") +
            "at=const\tsize=1\ttype=UI8\tmin=2\tmax=2\tkind=array\tco=0x2000:0\tit=I\ten=Count\tfr=F\tzh=Z\n" +
            "at=206\tsize=2\ttype=UI16\tmin=0\tmax=9\tspan=1\tmb=0x15B\tit=I\ten=Upper half\tfr=F\tzh=Z\n");
  Write("x/b.dict", Row("50", "temperature enables fan (\u00B0C)"));
  const FieldsRun r = Gen();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Has(r.out, "namespace TestFields {"));
  EXPECT_TRUE(Has(r.out, "DictImageField kSpeedLimit{{DictTableId::Vc2Main, 1374u, 2, 6}};"));
  EXPECT_TRUE(Has(r.out, "DictLiveField kAlarmsBits{{DictTableId::Vc2Main, 752u, 2, 6}};"));
  // Lower-case words start upper case; other characters only separate.
  EXPECT_TRUE(Has(r.out, "DictImageField kTemperatureEnablesFanC{{DictTableId::Vc2Extra, 50u, 2, 6}};"));
  // A number-of-entries row and the Modbus-only half of a 32-bit value are
  // not fields of their own.
  EXPECT_FALSE(Has(r.out, "kCount"));
  EXPECT_FALSE(Has(r.out, "kUpperHalf"));
}

TEST_F(DictFieldsGen, AClashNamesEveryRowByItsPlaceUnlessAnIdNamesIt) {
  Write("m/a.dict", Row("1376", "Current limit") + Row("7890", "Current limit") + Row("live+24", "Current limit"));
  FieldsRun r = Gen();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(Has(r.out, " kCurrentLimit{"));
  EXPECT_TRUE(Has(r.out, " kCurrentLimit_1376{"));
  EXPECT_TRUE(Has(r.out, " kCurrentLimit_7890{"));
  EXPECT_TRUE(Has(r.out, " kCurrentLimit_Live24{"));

  // An id takes the name; the others stay named by their place, so adding
  // the id renames no other field.
  Write("m/a.dict", Row("1376", "Current limit", "\tid=CurrentLimit") + Row("7890", "Current limit") +
                        Row("live+24", "Current limit", "\tid=LiveLimit"));
  r = Gen();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Has(r.out, "DictImageField kCurrentLimit{{DictTableId::Vc2Main, 1376u"));
  EXPECT_TRUE(Has(r.out, " kCurrentLimit_7890{"));
  EXPECT_TRUE(Has(r.out, "DictLiveField kLiveLimit{"));

  // An id equal to a name another row derives also moves that row to its
  // place name: the two tables of a line share one namespace.
  Write("m/a.dict", Row("1362", "Allarms mode", "\tid=SpeedLimit"));
  Write("x/b.dict", Row("60", "Speed limit"));
  r = Gen();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Has(r.out, "DictImageField kSpeedLimit{{DictTableId::Vc2Main, 1362u"));
  EXPECT_TRUE(Has(r.out, "DictImageField kSpeedLimit_60{{DictTableId::Vc2Extra, 60u"));
  EXPECT_FALSE(Has(r.out, "kAllarmsMode"));
}

TEST_F(DictFieldsGen, RefusesBadIds) {
  struct Case {
    std::string main, extra, message;
  };
  const Case cases[] = {
      {Row("100", "A", "\tid=lowerCase"), "", "a.dict:1: error: field 'id' must be an upper-case letter"},
      {Row("100", "A", "\tid=Speed_limit"), "", "a.dict:1: error: field 'id' must be an upper-case letter"},
      {Row("100", "A", "\tid=Same"), Row("60", "B", "\tid=Same"), "error: id 'Same' is also given at m/a.dict:1"},
      {"at=const\tsize=1\ttype=UI8\tmin=2\tmax=2\tkind=array\tco=0x2000:0\tid=Count\tit=I\ten=C\tfr=F\tzh=Z\n", "",
       "a.dict:1: error: a number-of-entries or span=1 row names no field"},
  };
  for (const Case& c : cases) {
    Write("m/a.dict", c.main);
    Write("x/b.dict", c.extra);
    const FieldsRun r = Gen();
    EXPECT_EQ(r.status, 1) << c.message;
    EXPECT_TRUE(Has(r.err, c.message)) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
}

}  // namespace
