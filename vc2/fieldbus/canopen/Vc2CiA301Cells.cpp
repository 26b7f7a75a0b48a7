/*
 * Supplies what the VC2 line adds to the shared CiA 301 cells: the alarm name for an emergency
 * code, passed on through kVc2CiA301Line, and one alignment of the store grid.
 */
#include "vc2/fieldbus/canopen/Vc2CiA301Cells.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/ByteOrder.h"
#include "core/DevDict.h"
#include "core/forms/Graph_draw.h"
#include "vc2/main/Vc2stbarcmx.h"
#include "vc2/main/logic/Vc2BusModes.h"
#include "vc2/pages/Vc2PagePattern.h"

namespace {

UnicodeString Vc2AlarmOfCode(uint32_t code) {
  const int alarm = EmcyCodeToAlarmIndex(code);
  // Index 0 is a valid alarm, so just a negative index gives the empty text.
  return alarm >= 0 ? DriveAlarmName(static_cast<unsigned>(alarm)) : UnicodeString();
}

}  // namespace

// ---- grid cells -------------------------------------------------------------------

// A code that names no alarm shows the neutral text of a missing value.
constinit const CiA301Line kVc2CiA301Line{&Vc2AlarmOfCode, L"-----", &CiA301PdoEntryName};

Vc2CiA301Cell Vc2StoreCell(int col, int row, const Vc2StoreRecord& r, bool live, bool running) {
  Vc2CiA301Cell c = CiA301StoreCell(col, row, r, Tx(kCiA301SaveAll), live, running);
  // The heading in row 0 keeps the alignment the shared routine chose.
  if (row != 0 && col == 2) c.Align = taLeftJustify;
  return c;
}
