// The drive-size tables of the VC1 and VC2 lines through the one sort and
// look-up they share: a size code's place in the list the size pages show
// (sorted by current, ties in table order) and its row, at the ends of each
// table and past them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/DriveSizeTable.h"
#include "vc1/model/Vc1DriveSize.h"
#include "vc2/main/logic/Vc2Logic.h"

namespace {

struct SizeCase {
  const char* table;
  uint16_t (*position)(uint16_t code);
  const char* (*name)(uint16_t code);  // null past the rows
  uint16_t code;
  uint16_t expectedPosition;
  const char* expectedName;
};

template <unsigned kModel>
uint16_t Vc2Position(uint16_t code) {
  return Vc2FindDriveSizeRow(Vc2DriveSizeTableOfModel(kModel), code);
}
template <unsigned kModel>
const char* Vc2Name(uint16_t code) {
  const DriveSizeRow* r = DriveSizeRowOf(Vc2DriveSizeTableOfModel(kModel), code);
  return r ? r->Name : nullptr;
}
template <const vc1::DriveSizeTable& kTable>
uint16_t Vc1Position(uint16_t code) {
  return Vc1FindDriveSizeRow(kTable, code);
}
template <const vc1::DriveSizeTable& kTable>
const char* Vc1Name(uint16_t code) {
  const vc1::DriveSizeRow* r = Vc1DriveSizeRowOf(kTable, code);
  return r ? r->Name : nullptr;
}

TEST(DriveSizeLinesTest, ASizeCodeFindsItsPlaceAndRowOnBothLines) {
  Vc1BuildDriveSizeTables();
  const SizeCase cases[] = {
      {"vc2 model 0, first", &Vc2Position<0>, &Vc2Name<0>, 0, 0, "2,5-5,0A"},
      {"vc2 model 0, past the end", &Vc2Position<0>, &Vc2Name<0>, 6, 0xFFFF, nullptr},
      {"vc2 model 1, last (tie kept in order)", &Vc2Position<1>, &Vc2Name<1>, 5, 5, "6,0-18,0A"},
      {"vc2 model 2, a later row sorted in", &Vc2Position<2>, &Vc2Name<2>, 13, 5, nullptr},
      {"vc2 model 2, moved behind it", &Vc2Position<2>, &Vc2Name<2>, 9, 10, "100-250A"},
      {"vc2 model 2, past the end", &Vc2Position<2>, &Vc2Name<2>, 14, 0xFFFF, nullptr},
      {"vc1 first, last used", &Vc1Position<Vc1DriveSizeTableFirst>, &Vc1Name<Vc1DriveSizeTableFirst>, 5, 5,
       "20,0-40,0"},
      {"vc1 first, unused row", &Vc1Position<Vc1DriveSizeTableFirst>, &Vc1Name<Vc1DriveSizeTableFirst>, 6, 0xFFFF,
       nullptr},
      {"vc1 second, first", &Vc1Position<Vc1DriveSizeTableSecond>, &Vc1Name<Vc1DriveSizeTableSecond>, 0, 0,
       "1,5-3,0"},
      {"vc1 second, unused row", &Vc1Position<Vc1DriveSizeTableSecond>, &Vc1Name<Vc1DriveSizeTableSecond>, 5,
       0xFFFF, nullptr},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.table);
    EXPECT_EQ(c.position(c.code), c.expectedPosition);
    const char* name = c.name(c.code);
    EXPECT_EQ(name == nullptr, c.expectedPosition == 0xFFFF);
    if (name && c.expectedName) {
      EXPECT_EQ(std::string(name), c.expectedName);
    }
  }
}

}  // namespace
