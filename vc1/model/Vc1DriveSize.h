// The two constant drive-size tables of the VC1 line and their sorted
// copies; the sort and the look-ups are the lines' shared ones
// (core/DriveSizeTable.h). The table in force is _VC1.SizeTable (a
// copy of one of the two descriptors); the main frame and the identity
// reply choose it.
//
// Threads: the sorted copies are built on the user-interface thread
// (Vc1BuildDriveSizeTables, repeatable with the same result) and only read
// afterwards.
#pragma once
#include <cstdint>

#include "core/Vc1Records.h"

// Constant rows: 11 and 10, of which 6 and 5 are used; the others repeat
// the last used size.
constexpr uint16_t kVc1DriveSizeRowsFirst = 11;
constexpr uint16_t kVc1DriveSizeRowsSecond = 10;
extern const vc1::DriveSizeRow kVc1DriveSizeFirst[kVc1DriveSizeRowsFirst];
extern const vc1::DriveSizeRow kVc1DriveSizeSecond[kVc1DriveSizeRowsSecond];

// The two descriptors: the first (six rows) serves DriveModelBits 0 and the
// drive of product code 787544, the second (five rows) every other model.
extern const vc1::DriveSizeTable Vc1DriveSizeTableFirst;
extern const vc1::DriveSizeTable Vc1DriveSizeTableSecond;

// Builds the sorted copies of both tables (stable by sensor current).
void Vc1BuildDriveSizeTables();
// The descriptor for DriveModelBits (0 the first table, else the second).
const vc1::DriveSizeTable& Vc1DriveSizeTableOfModel(uint8_t driveModelBits);
// Puts a table in force (_VC1.SizeTable).
void Vc1PutDriveSizeTableInForce(const vc1::DriveSizeTable& table);
// Position in the sorted copy of the row whose number is code; 0xFFFF when
// no used row has it.
uint16_t Vc1FindDriveSizeRow(const vc1::DriveSizeTable& table, uint16_t code);
// The used constant row of a size code, or null past the used rows.
const vc1::DriveSizeRow* Vc1DriveSizeRowOf(const vc1::DriveSizeTable& table, uint16_t code);
