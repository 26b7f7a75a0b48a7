// The VC1 drive-size tables and the size-code lookup.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/Globvar.h"
#include "vc1/model/Vc1DriveSize.h"

namespace {

class Vc1DriveSizeTest : public ::testing::Test {
 protected:
  // The Sorted copies that the lookups below rely on exist only once the tables are built, so this
  // comes before every test.
  void SetUp() override {
    GlobvarInit();
    Vc1BuildDriveSizeTables();
  }
  void TearDown() override { GlobvarDone(); }
};

// Checks the first and last rows of both tables against their numbers, which catches a row shifted
// by a field as well as a missing row at the end.
TEST_F(Vc1DriveSizeTest, RowsHoldTheirNamesCurrentsAndTemperatures) {
  struct Case {
    const vc1::DriveSizeTable* Table;
    uint16_t Code;
    const char* Name;
    uint16_t Sensor, Nominal, Peak, T0, T1, Further0;
  };
  for (const Case& c : {Case{&Vc1DriveSizeTableFirst, 0, "2,5-5,0", 1007, 352, 705, 650, 700, 1000},
                        Case{&Vc1DriveSizeTableFirst, 5, "20,0-40,0", 5900, 2828, 5650, 650, 650, 1000},
                        Case{&Vc1DriveSizeTableSecond, 0, "1,5-3,0", 459, 212, 424, 700, 700, 200},
                        Case{&Vc1DriveSizeTableSecond, 4, "6,0-12,0", 1838, 846, 1692, 850, 850, 200}}) {
    const vc1::DriveSizeRow* r = Vc1DriveSizeRowOf(*c.Table, c.Code);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(std::string(r->Name), c.Name);
    EXPECT_EQ(r->SensorCurrent, c.Sensor);
    EXPECT_EQ(r->NominalCurrent, c.Nominal);
    EXPECT_EQ(r->PeakCurrent, c.Peak);
    EXPECT_EQ(r->MaxTemperature[0], c.T0);
    EXPECT_EQ(r->MaxTemperature[1], c.T1);
    EXPECT_EQ(r->Further[0], c.Further0);
    // The last byte of the name field must be zero, so reading the name as a string ends within
    // the field.
    EXPECT_EQ(r->Name[sizeof r->Name - 1], 0);
  }
  EXPECT_EQ(Vc1DriveSizeTableFirst.Count, 6);
  EXPECT_EQ(Vc1DriveSizeTableSecond.Count, 5);
  EXPECT_EQ(&Vc1DriveSizeTableOfModel(0), &Vc1DriveSizeTableFirst);
  EXPECT_EQ(&Vc1DriveSizeTableOfModel(8), &Vc1DriveSizeTableSecond);
}

TEST_F(Vc1DriveSizeTest, LookupGivesThePositionOrNothing) {
  // In the first table each code from 0 to 5 is also the position of its row.
  for (uint16_t code = 0; code < 6; ++code) EXPECT_EQ(Vc1FindDriveSizeRow(Vc1DriveSizeTableFirst, code), code);
  EXPECT_EQ(std::string(Vc1DriveSizeTableFirst.Sorted[5].Row.Name), "20,0-40,0");
  // The second table has five rows: code 5 is out of range.
  EXPECT_EQ(Vc1FindDriveSizeRow(Vc1DriveSizeTableSecond, 5), 0xFFFF);
  EXPECT_EQ(Vc1DriveSizeRowOf(Vc1DriveSizeTableSecond, 5), nullptr);
  // 0xFFFF is the answer for "not found" and is itself no valid code, so the two cannot be
  // confused.
  EXPECT_EQ(Vc1FindDriveSizeRow(Vc1DriveSizeTableFirst, 0xFFFF), 0xFFFF);
  // A table without rows must answer "not found" even for code 0.
  EXPECT_EQ(Vc1FindDriveSizeRow(vc1::DriveSizeTable{}, 0), 0xFFFF);
}

TEST_F(Vc1DriveSizeTest, RebuildingGivesTheSameSortedCopies) {
  // Keeps the bytes of all six sorted rows, because the rebuild writes over the same storage.
  std::vector<uint8_t> first(reinterpret_cast<const uint8_t*>(Vc1DriveSizeTableFirst.Sorted),
                             reinterpret_cast<const uint8_t*>(Vc1DriveSizeTableFirst.Sorted + 6));
  Vc1BuildDriveSizeTables();
  EXPECT_EQ(0, std::memcmp(first.data(), Vc1DriveSizeTableFirst.Sorted, first.size()));
  // The rows are packed: their fields are compared by value, never bound
  // by reference.
  for (uint16_t p = 1; p < 5; ++p) {
    // Sorted ascends by sensor current; four strict comparisons cover the five rows of the second
    // table.
    const uint16_t before = Vc1DriveSizeTableSecond.Sorted[p - 1].Row.SensorCurrent;
    const uint16_t after = Vc1DriveSizeTableSecond.Sorted[p].Row.SensorCurrent;
    EXPECT_LT(before, after);
  }
}

TEST_F(Vc1DriveSizeTest, PuttingATableInForceCopiesItIntoTheLineRecord) {
  Vc1PutDriveSizeTableInForce(Vc1DriveSizeTableSecond);
  EXPECT_EQ(_VC1.SizeTable.Rows, Vc1DriveSizeTableSecond.Rows);
  // Five is the count of the second table; the first has six, so the count alone tells which one
  // is in force.
  EXPECT_EQ(_VC1.SizeTable.Count, 5);
}

}  // namespace
