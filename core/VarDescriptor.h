// One row of a parameter dictionary and the attribute-word helpers.
// The rows are generated at build time from the text sources under
// data/dict/ (see data/dict/README.md); this header has no dependencies so
// that the generated tables and the global records can include it.
#pragma once
#include <cstdint>

// Bus columns of the five bus keys.
enum : int {
  kColModbus = 0,    // I/O and Modbus: register number
  kColCanOpen = 1,   // CANopen and EtherCAT: object index, sub-index
  kColProfinet = 2,  // PNU, element from 0
  kColProfibus = 3,  // PNU, element from 0
  kColEip = 4,       // class << 8 | attribute, element from 0
  kBusColumns = 5,
};

// Where a variable lives. The original tables held a pointer into image 0;
// here `var` holds a place:
//   0 .. 8183                  offset in the line's image (image 0 when read)
//   kPlaceLive + n             byte n of the line's block of live values
//   kPlaceConst + i            a constant (number-of-entries rows); the value
//                              is the row's min (= max)
constexpr uint32_t kDictImageSize = 8184;
constexpr uint32_t kPlaceLive = 0x10000;
constexpr uint32_t kPlaceConst = 0x20000;
constexpr uint32_t kPlaceNone = 0xFFFFFFFFu;

inline bool PlaceIsImage(uint32_t p) { return p < kPlaceLive; }
inline bool PlaceIsLive(uint32_t p) { return p >= kPlaceLive && p < kPlaceConst; }
inline bool PlaceIsConst(uint32_t p) { return p >= kPlaceConst && p != kPlaceNone; }

struct VarDescriptor {
  uint32_t key[kBusColumns];  // 0: no address on that bus
  uint8_t sub[kBusColumns];
  uint32_t var;               // place, see above
  uint32_t max;               // raw 32 bits; signed when VarSigned(attr)
  uint32_t min;
  uint32_t attr;
  const wchar_t* const* names;  // Italian, English, French, Chinese; or null
  const wchar_t* unit;          // or null
  const wchar_t* unit2;         // linear-motor unit, or null
  uint8_t elements;
  uint8_t eipArray;
  uint8_t type;
  // Where each column's key comes from (KeySource below); host-side only,
  // never part of the attribute word or of a message.
  uint8_t src[kBusColumns];
};

// Key sources (the same numbers as dictrow::KeySource of the row parser).
enum : uint8_t { kKeyNone = 0, kKeyGiven = 1, kKeyInferred = 2, kKeyOurs = 3, kKeyUser = 4 };
// Only a key the drive knows goes on the wire: one its documentation names
// or one from the user's own tables. Inferred and own-numbered keys stay on
// the host (captions, print lists), the variable goes by image offset.
inline bool VarKeyOnWire(const VarDescriptor& d, int column) {
  return column >= 0 && column < kBusColumns && d.key[column] != 0 &&
         (d.src[column] == kKeyGiven || d.src[column] == kKeyUser);
}
// A key of our own numbering names nothing on a real drive: it is never shown
// or taken as the drive's address (captions, print lists, the dictionary
// window, .cdi files show "----" or refuse it). Given, inferred and user keys
// are addresses; a hand-built row without sources shows its keys.
inline bool VarKeyIsBusAddress(const VarDescriptor& d, int column) {
  return column >= 0 && column < kBusColumns && d.key[column] != 0 && d.src[column] != kKeyOurs;
}
// What every place that shows a bus address shows for one that is not.
constexpr const wchar_t* kNoBusAddressText = L"----";

// A whole table: the rows and where each came from (for checks and
// diagnostics; "file:line" of the data source).
struct VariableTable {
  const VarDescriptor* rows;
  uint32_t count;
  bool extra;                  // an extra table: keys in column 0 only
  const char* const* sources;  // one per row, or null
  const char* name;
};

// Attribute word.
namespace attr {
constexpr uint32_t kKindMask = 0x3;        // 0 variable, 1 array element, 2 record element
constexpr uint32_t kWritable = 1u << 2;
constexpr uint32_t kPdoShift = 3;          // 2 bits
constexpr uint32_t kPnMapShift = 5;        // 2 bits
constexpr uint32_t kEipMapShift = 7;       // 2 bits
constexpr uint32_t kSizeShift = 9;         // 3 bits
constexpr uint32_t kSpanShift = 12;        // 2 bits
constexpr uint32_t kLevelShift = 14;       // 2 bits
constexpr uint32_t kSigned = 1u << 16;
constexpr uint32_t kDecShift = 17;         // 3 bits
constexpr uint32_t kBusEditable = 1u << 20;
constexpr uint32_t kUsedMask = 0x001FFFFFu;
}  // namespace attr

inline uint32_t VarKind(uint32_t a) { return a & attr::kKindMask; }
inline bool VarWritable(uint32_t a) { return (a & attr::kWritable) != 0; }
inline uint32_t VarPdo(uint32_t a) { return (a >> attr::kPdoShift) & 3; }
inline uint32_t VarPnMap(uint32_t a) { return (a >> attr::kPnMapShift) & 3; }
inline uint32_t VarEipMap(uint32_t a) { return (a >> attr::kEipMapShift) & 3; }
inline uint32_t VarSize(uint32_t a) { return (a >> attr::kSizeShift) & 7; }
inline uint32_t VarSpan(uint32_t a) { return (a >> attr::kSpanShift) & 3; }
inline uint32_t VarLevel(uint32_t a) { return (a >> attr::kLevelShift) & 3; }
inline bool VarSigned(uint32_t a) { return (a & attr::kSigned) != 0; }
inline uint32_t VarDecimals(uint32_t a) { return (a >> attr::kDecShift) & 7; }
inline bool VarBusEditable(uint32_t a) { return (a & attr::kBusEditable) != 0; }

// Limits with their sign applied.
inline int64_t VarMaxValue(const VarDescriptor& d) {
  return VarSigned(d.attr) ? static_cast<int64_t>(static_cast<int32_t>(d.max)) : static_cast<int64_t>(d.max);
}
inline int64_t VarMinValue(const VarDescriptor& d) {
  return VarSigned(d.attr) ? static_cast<int64_t>(static_cast<int32_t>(d.min)) : static_cast<int64_t>(d.min);
}

// Data type codes (CANopen numbers; PROFIdrive numbers for N2/N4).
enum : uint8_t {
  kTypeI8 = 2, kTypeI16 = 3, kTypeI32 = 4, kTypeUI8 = 5, kTypeUI16 = 6, kTypeUI32 = 7,
  kTypeF32 = 8, kTypeVisString = 9, kTypeOctString = 10, kTypeN2 = 113, kTypeN4 = 114,
};
