// The fields the fieldbus, machine-function and drive-control pages name,
// checked against the VC2 tables: each must have a row at its place, of its
// size where the pages state one, and with its CANopen object where they
// name one. A field without a row is reported by its name, so that a page
// never binds to a place the dictionary cannot describe (no caption, no
// key, no limits). A field that is known to lack its row goes into
// kNoRowYet with the reason; the test fails when it gains one, so that the
// list only shrinks.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/DevDict.h"

namespace {

constexpr uint32_t kAnySize = 0;
constexpr uint32_t kNoObject = 0;
constexpr uint32_t kLive = 0xFFFFFFFFu;  // a value of the live block: found by its object only

struct NamedField {
  const char* name;
  uint32_t offset;  // image offset, or kLive
  uint32_t size;    // bytes, or kAnySize
  uint32_t object;  // CANopen index, or kNoObject
  uint8_t sub;
};

// Named by the pages (control types and flag words) and by the CANopen
// sections of the image (object, sub-index and place as the pages give them).
const NamedField kFields[] = {
    {"ControlSource", 90, 2, kNoObject, 0},
    {"IoControlType", 140, 2, kNoObject, 0},
    {"SpeedFlags", 1590, kAnySize, kNoObject, 0},
    {"SpeedReferenceType", 1592, kAnySize, kNoObject, 0},
    {"PositionTable", 1800, kAnySize, kNoObject, 0},
    {"PressFlags", 5384, kAnySize, kNoObject, 0},
    {"PressMode", 5450, kAnySize, kNoObject, 0},
    {"CylinderFlags", 5728, kAnySize, kNoObject, 0},
    {"PnTelegramMap", 5880, kAnySize, kNoObject, 0},
    {"EipAssemblyMap", 5880, kAnySize, kNoObject, 0},
    {"PnAddTelegramMap", 5976, kAnySize, kNoObject, 0},
    {"CustomControlType", 5980, kAnySize, kNoObject, 0},
    {"MdbControlType", 6404, 2, kNoObject, 0},
    {"DriveControlType", 6404, 2, kNoObject, 0},
    {"MdbCtrlOptions", 6430, kAnySize, kNoObject, 0},
    {"PrfOperatingMode", 7328, kAnySize, kNoObject, 0},
    {"SetPoint", 7772, kAnySize, kNoObject, 0},
    {"SetPointCount", 7868, kAnySize, kNoObject, 0},
    {"Error register", 6472, 1, 0x1001, 0},
    {"Error history count", 6508, 1, 0x1003, 0},
    {"Error history 1", 6476, 4, 0x1003, 1},
    {"Error history 8", 6504, 4, 0x1003, 8},
    {"Guard time", 6512, 2, 0x100C, 0},
    {"Life time factor", 6514, 1, 0x100D, 0},
    {"Emergency COB-ID", 6516, kAnySize, 0x1014, 0},
    {"SDO server COB-ID client to server", 6520, kAnySize, 0x1200, 1},
    {"SDO server COB-ID server to client", 6524, kAnySize, 0x1200, 2},
    {"Quick stop mode", 1466, 2, 0x207C, 0},
    {"Jerk", 1604, 4, 0x20D6, 0},
    {"Abort connection option code", 7084, kAnySize, 0x6007, 0},
    {"Error code", 7086, 2, 0x603F, 0},
    {"Max. slippage monitoring", 7116, kAnySize, 0x6050, 0},
    {"Max. slippage time out", 7120, kAnySize, 0x6051, 0},
    {"Quick stop option code", 7124, kAnySize, 0x605A, 0},
    {"Disable operation option code", 7210, kAnySize, 0x605C, 0},
    {"Halt option code", 7126, kAnySize, 0x605D, 0},
    {"Fault reaction option code", 7188, kAnySize, 0x605E, 0},
    {"Modes of operation", 7128, 1, 0x6060, 0},
    {"Velocity threshold", 7134, kAnySize, 0x606F, 0},
    {"Velocity threshold time", 7136, kAnySize, 0x6070, 0},
    {"Velocity reference", 7180, kAnySize, 0x604E, 0},
    {"CANopen setting bits", 7185, 1, 0x201A, 0},
    {"Fault torque limit", 7190, kAnySize, 0x201D, 0},
    {"Modes of operation display", kLive, kAnySize, 0x6061, 0},
    {"DC bus voltage", kLive, kAnySize, 0x6079, 0},
};

// Fields known to have no row yet, with the reason (none at present).
const std::set<std::string> kNoRowYet = {};

// The row of the main or extra table that holds the field, or null.
const VarDescriptor* RowOf(const NamedField& f) {
  for (const VariableTable* t : {&Vc2VariableTable, &Vc2ExtraTable}) {
    for (uint32_t r = 0; r < t->count; ++r) {
      const VarDescriptor& d = t->rows[r];
      const bool placeMatches = f.offset == kLive ? PlaceIsLive(d.var) : d.var == f.offset;
      if (!placeMatches) continue;
      if (f.size != kAnySize && VarSize(d.attr) != f.size) continue;
      if (f.object != kNoObject && (d.key[kColCanOpen] != f.object || d.sub[kColCanOpen] != f.sub)) continue;
      return &d;
    }
  }
  return nullptr;
}

TEST(FieldbusFields, EveryFieldThePagesNameHasItsRow) {
  std::vector<std::string> missing;
  for (const NamedField& f : kFields)
    if (!RowOf(f)) missing.push_back(f.name);
  std::ostringstream report;
  for (const std::string& n : missing) report << "\n  " << n;
  // Listed by name in the test's output, whatever the outcome.
  std::printf("fields without a dictionary row: %zu%s\n", missing.size(), report.str().c_str());
  for (const std::string& n : missing) EXPECT_TRUE(kNoRowYet.count(n)) << n << " has no row in the VC2 tables";
  for (const std::string& n : kNoRowYet)
    EXPECT_TRUE(std::find(missing.begin(), missing.end(), n) != missing.end())
        << n << " has a row now: take it off the list of fields without one";
}

}  // namespace
