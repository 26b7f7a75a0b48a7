// One row of a VC1 parameter dictionary and its tables. The rows are
// generated at build time from data/dict/vc1_generic, vc1_modbus and
// vc1_canopen (format in data/dict/README.md, "VC1 rows"); the lookups,
// write descriptors and captions that use them are in vc1/model/Vc1Dict.h.
// No dependencies, so that the generated tables can include it.
#pragma once
#include <cstdint>

// Where a VC1 variable lives: an offset of the 2412-byte image (view 0 when
// read; an address of view 1 finds the same row), or a byte of the line's
// block of drive objects (Vc1BusObjects in _VC1.Bus). The region is part of
// the key, so no address of one region can stand for a field of the other.
constexpr uint32_t kVc1PlaceBus = 0x10000;
constexpr uint32_t kVc1PlaceNone = 0xFFFFFFFFu;
inline bool Vc1PlaceIsImage(uint32_t p) { return p < kVc1PlaceBus; }
inline bool Vc1PlaceIsBus(uint32_t p) { return p >= kVc1PlaceBus && p != kVc1PlaceNone; }

// Flags byte of a row.
namespace vc1flag {
constexpr uint8_t kPairMask = 0x03;    // 1 first register of a 32-bit pair, 2 its second
constexpr uint8_t kClassShift = 2;     // access class 0..3 (Vc1EditStyle)
constexpr uint8_t kSigned = 0x10;
}  // namespace vc1flag

struct Vc1VarDescriptor {
  uint16_t index;  // Modbus register, CANopen object, generic index
  uint8_t sub;     // CANopen sub-index; 0 in the other dictionaries
  uint8_t src;     // where the index comes from (kKeyGiven ... in core/VarDescriptor.h)
  uint32_t place;  // see above
  uint32_t max;    // raw 32 bits; two's complement on a signed row
  uint32_t min;
  uint16_t length;  // bytes of a text or array variable (16, 32), else 0
  uint8_t type;     // bits 5..7 size of one value (1, 2, 4); bits 0..4 data kind code
  uint8_t flags;    // vc1flag
  const wchar_t* const* names;  // Italian, English, French, Chinese; or null
  const wchar_t* unit;          // or null
  const wchar_t* unit2;         // unit of a linear motor, or null

  uint8_t Size() const { return static_cast<uint8_t>(type >> 5); }
  uint8_t PairRole() const { return flags & vc1flag::kPairMask; }
  uint8_t AccessClass() const { return static_cast<uint8_t>((flags >> vc1flag::kClassShift) & 3); }
  bool Signed() const { return (flags & vc1flag::kSigned) != 0; }
  // The row's type-and-flags word: type in the low byte.
  uint16_t TypeFlags() const { return static_cast<uint16_t>(type | flags << 8); }
};

// One dictionary: 0 generic, 1 Modbus (I/O and Modbus control), 2 CANopen.
// Rows ascend by place.
struct Vc1DictTable {
  const Vc1VarDescriptor* rows;
  uint32_t count;
  uint8_t number;
  const char* const* sources;  // "folder/file:line" per row, or null
  const char* name;
};

// Generated from data/dict/ at build time.
extern const Vc1DictTable Vc1GenericDictionary;
extern const Vc1DictTable Vc1ModbusDictionary;
extern const Vc1DictTable Vc1CanOpenDictionary;

// The image ranges [start, end) the generic dictionary serves whatever the
// control type (vc1/model/Vc1Dict.h fills its range table from these).
struct Vc1OffsetRange {
  uint16_t start;
  uint16_t end;
};
constexpr Vc1OffsetRange kVc1GenericRanges[3] = {{0, 28}, {28, 54}, {64, 120}};
constexpr bool Vc1InGenericRange(uint32_t place) {
  for (const Vc1OffsetRange& r : kVc1GenericRanges)
    if (r.start <= place && place < r.end) return true;
  return false;
}

// Largest row counts of the three dictionaries.
constexpr uint32_t kVc1GenericRowsMax = 30;
constexpr uint32_t kVc1ModbusRowsMax = 286;
constexpr uint32_t kVc1CanOpenRowsMax = 326;

// Named fields of the VC1 line, one per place that a dictionary row
// describes (header dict/Vc1Fields.h, generated; rule in data/dict/README.md,
// "Named fields"). Pages, print lists and the image layout (vc1off in
// vc1/model/Vc1Image.h) take offsets from these instead of restating them.
struct Vc1Field {
  uint32_t offset;  // image offset, or byte of Vc1BusObjects
  uint8_t size;     // of one value (a register pair: 4)
  uint8_t type;     // data type code (kTypeUI16 ...)
  uint16_t length;  // bytes of a text or array, else 0
};
struct Vc1ImageField : Vc1Field {};
struct Vc1BusField : Vc1Field {};
constexpr uint32_t Vc1PlaceOf(const Vc1ImageField& f) { return f.offset; }
constexpr uint32_t Vc1PlaceOf(const Vc1BusField& f) { return kVc1PlaceBus + f.offset; }
