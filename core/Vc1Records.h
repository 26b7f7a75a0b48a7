// Records of the VC1 line that live in _VC1 beside the image views: the
// drive-size table in force and the drive objects that are not part of the
// 2412-byte variable block (Vc1BusObjects). The tables and the routines
// that fill these records are in vc1/model; the records sit here because
// _VC1 holds them.
//
// Threads: the user-interface thread owns both records; a reply handler
// that fills a read-back field does so under _VC1.ImageLock, and readers of
// a read-back field take the same lock.
#pragma once
#include <cstddef>
#include <cstdint>

namespace vc1 {

#pragma pack(push, 1)
// One constant row of a VC1 drive-size table: currents in hundredths of an
// ampere, temperatures in tenths of a degree.
struct DriveSizeRow {
  uint16_t SensorCurrent;      // the sort key
  uint16_t NominalCurrent;
  uint16_t PeakCurrent;
  uint16_t Further[5];         // not read by this program
  uint16_t MaxTemperature[2];  // voltage class 0, class 1
  char Name[12];               // 8-bit text, zero-padded
};
static_assert(sizeof(DriveSizeRow) == 32);

// A row of the sorted copy: the row and its number in the constant table
// (the size code).
struct SortedDriveSizeRow {
  DriveSizeRow Row;
  uint8_t Code;
};
static_assert(sizeof(SortedDriveSizeRow) == 33);
#pragma pack(pop)

// Which size table is in force: constant rows, their sorted copy, rows in
// use. All zero until a table is put in force.
struct DriveSizeTable {
  const DriveSizeRow* Rows;
  const SortedDriveSizeRow* Sorted;
  uint16_t Count;
};

}  // namespace vc1

// The cogging table in a VC1 drive image: 256 signed 8-bit entries from
// this offset, filled by the result-block handler while the drive measures.
constexpr uint16_t kVc1CoggingTableOffset = 876;
constexpr uint16_t kVc1CoggingEntries = 256;

// A store-parameters record of object 1010h: the command ("save" as four
// ASCII bytes, 65766173h) and the drive's progress (done of total).
struct Vc1StoreRecord {
  uint32_t Command;
  uint16_t Done;
  uint16_t Total;
};
static_assert(sizeof(Vc1StoreRecord) == 8);

// The identity objects of a VC1 drive (1000h, 1005h, 1018h, 1008h, 100Ah).
struct Vc1IdentityObjects {
  uint32_t DeviceType;         // 1000h
  uint32_t CobIdSync;          // 1005h
  uint8_t IdentityCount;       // 1018h.0
  uint32_t VendorId;           // 1018h.1
  uint32_t ProductCode;        // 1018h.2
  uint32_t RevisionNumber;     // 1018h.3
  uint32_t SerialNumber;       // 1018h.4
  char DeviceName[32];         // 1008h, zero-terminated
  char SoftwareVersion[32];    // 100Ah, zero-terminated
};

// Drive objects and live variables of the VC1 line outside the variable
// block. Every field is a dictionary variable addressed like an image
// field, so fields keep their natural alignment. A polled live variable is
// followed by its read-back cell, which the read-list replies fill.
struct Vc1BusObjects {
  Vc1StoreRecord Store[3];             // 1010h.1..3
  uint8_t StoreCount;                  // 1010h.0
  Vc1StoreRecord StoreReadBack[3];     // reply to block request 6
  uint8_t StoreReadBackCount;
  int32_t Object220E;
  int32_t Object2052;
  int32_t Object2053;
  int32_t Object2054;
  uint16_t Vc1CanControlWord;          // 6040h, as last written by the tool
  uint16_t CanStatusWord;              // 6041h, as last shown
  int8_t ModesOfOperationDisplay;      // 6061h
  Vc1IdentityObjects Identity;
  Vc1IdentityObjects IdentityReadBack; // as last received from the drive
  uint16_t Vc1ModbusControlWord;       // register 0300h
  uint16_t ModbusStatusWord;           // 0301h
  uint16_t ModbusAuxStatusWord;        // 0302h
  // Live variables.
  int32_t MasterEncoderPosition;       // 0716h, 0717h
  int32_t MasterEncoderPositionReadBack;
  int32_t MeasuredPosition;            // 0305h, 0306h
  int32_t MeasuredPositionReadBack;
  int32_t MeasuredSpeed;               // 0307h, 0308h
  int32_t MeasuredSpeedReadBack;
  uint16_t LiveControlWord;            // 0300h
  uint16_t LiveStatusWord;             // 0301h
  uint16_t LiveAuxStatusWord;          // 0302h
  int32_t LatchedPosition[3];          // 041Dh/041Eh, 041Fh/0420h, 0421h/0422h
  int32_t LatchedPositionReadBack[3];
  uint16_t EncoderAutoPhasing;         // 0160h, 203Fh
  uint16_t ElectricalAngle;            // 0312h, 204Bh; 65536 = one electrical turn
  uint16_t ElectricalAngleReadBack;
  int32_t EncoderPosition;             // 030Ch/030Dh, 2045h
  int32_t EncoderPositionReadBack;
};
