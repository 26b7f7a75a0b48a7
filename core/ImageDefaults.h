// Default-data writers that the VC2 and AFE lines share: default tables of
// (field, value) entries written into an 8184-byte drive image, and the
// CANopen communication section (error history, COB-IDs from the node id,
// PDO parameters and maps, the EtherCAT sync-manager records) whose layout
// is the same on both lines, 512 bytes from the error register, only at
// another image offset. The CiA 301 identity objects are written into the
// line's block of live values by each line, through PutCiA301Identity.
//
// Every write is bounded by the image (or the block passed); a byte that no
// table names keeps what the caller left there. No state of its own: the
// caller's thread rules apply (the user-interface thread for the images).
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/DictFields.h"

// ---- default tables ---------------------------------------------------------------

struct FieldDefault {
  uint32_t Offset;
  uint8_t Width;  // 1, 2 or 4 bytes, little-endian
  int64_t Value;  // raw stored value (two's complement for signed fields)
};
// An entry for a dictionary field: its offset and width come from the row.
constexpr FieldDefault DefaultOf(const DictImageField& f, int64_t value) { return {f.offset, f.size, value}; }

// Writes value with the given width at offset; nothing when it would end
// past the image.
void PutImageValue(uint8_t* image, uint32_t offset, uint8_t width, int64_t value);
void PutImageFloat(uint8_t* image, uint32_t offset, float value);
void ApplyDefaults(uint8_t* image, std::span<const FieldDefault> table);
// Zeroes length bytes from offset; nothing when they do not lie in the image.
void ClearImageBytes(uint8_t* image, uint32_t offset, uint32_t length);

// ---- CANopen communication section --------------------------------------------------

// A CiA 301 PDO mapping entry: index, sub-index, length in bits.
constexpr uint32_t PdoMapEntry(uint16_t index, uint8_t sub, uint8_t bits) {
  return (static_cast<uint32_t>(index) << 16) | (static_cast<uint32_t>(sub) << 8) | bits;
}

// The default map of one PDO: its first entries (the other five of the
// eight are zero) and the count of mapped entries.
struct PdoMapDefault {
  uint32_t Entries[3];
  uint8_t Count;
};

// What differs between the lines: where the section starts, the line's
// fixed values (error register, guard time, life time factor, sync-manager
// types, assignments and the 1C32h record, by the line's named fields) and
// the four receive and four transmit PDO maps.
struct CanOpenSectionDefaults {
  uint32_t Base;  // image offset of the error register (1001h)
  std::span<const FieldDefault> Fixed;
  const PdoMapDefault* Rpdo;  // 4 maps
  const PdoMapDefault* Tpdo;  // 4 maps
};

// Section layout, relative to Base.
constexpr uint32_t kCanErrorHistoryAt = 4, kCanErrorHistoryBytes = 36;  // 8 entries and their count
constexpr uint32_t kCanCobIdEmergencyAt = 44, kCanCobIdSdoClientAt = 48, kCanCobIdSdoServerAt = 52;
constexpr uint32_t kCanRpdoCommAt = 56, kCanRpdoCommStep = 8;
constexpr uint32_t kCanRpdoMapAt = 88, kCanTpdoMapAt = 280, kCanMapStep = 36, kCanMapCountAt = 32;
constexpr uint32_t kCanTpdoCommAt = 232, kCanTpdoCommStep = 12;
constexpr uint32_t kCanSync2At = 448, kCanSync3At = 480, kCanSyncBytes = 32;
constexpr uint32_t kCanSectionBytes = 512;

// Error history and its count cleared, the fixed values, COB-IDs from the
// node id (EMCY 80h, SDO 600h/580h, receive PDOs 200h..500h, transmit PDOs
// 180h..480h, each + node) with transmission type, inhibit time and event
// timer 0, the eight default maps (count of every map written), and the
// sync manager 3 record as a copy of sync manager 2's.
void SetDefaultCanOpenSection(uint8_t* image, const CanOpenSectionDefaults& line, uint8_t node);

// ---- CiA 301 identity objects (block of live values) ---------------------------------

struct CiA301Identity {
  uint32_t DeviceType;    // 1000h
  uint32_t CobIdSync;     // 1005h
  uint32_t VendorId;      // 1018h sub-indices 1..4
  uint32_t ProductCode;
  uint32_t Revision;
  uint32_t SerialNumber;
};
// Offsets of the same six 32-bit values in a line's block of live values.
struct CiA301IdentityPlaces {
  uint32_t DeviceType, CobIdSync, VendorId, ProductCode, Revision, SerialNumber;
};
// Writes the six values little-endian; a place that would end past the
// block is skipped.
void PutCiA301Identity(uint8_t* live, std::size_t liveSize, const CiA301IdentityPlaces& at, const CiA301Identity& v);
