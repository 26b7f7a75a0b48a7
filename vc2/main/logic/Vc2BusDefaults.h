// Default values of the fieldbus sections of a VC2 drive image: the Modbus
// control options (6384..6437), the CANopen communication objects
// (6472..6983) with the CiA 301 identity objects kept in the block of live
// values, the CiA 402 record (7084..7251), the Profinet section
// (7328..7907, with the default custom telegram) and the EtherNet/IP
// assembly map (5864..5981). The default drive data build a new image with
// them; the fieldbus pages may reset a section with them.
//
// Every builder takes the start of a whole 8184-byte image and writes only
// the bytes of its section (plus, for the CANopen objects, the identity
// objects outside the image); a byte its table does not name keeps what
// the caller left there. User-interface thread only (the identity objects
// are shown slots of _VC2.Live, which the link thread never writes).
//
// Vc2FieldDefault and Vc2ApplyDefaults are the one way default tables are
// written (the shared writers of core/ImageDefaults.h, which the AFE line
// uses too): each entry names a dictionary field (offset and width from its
// row) or, for bytes without a row, a raw place; writes never leave the
// image.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/DictFields.h"
#include "core/ImageDefaults.h"

// ---- default tables ---------------------------------------------------------------

using Vc2FieldDefault = FieldDefault;
// An entry for a dictionary field: its offset and width come from the row.
constexpr Vc2FieldDefault Vc2Default(const DictImageField& f, int64_t value) { return DefaultOf(f, value); }

// Writes value with the given width at offset; nothing when it would end
// past the image.
inline void Vc2PutImageValue(uint8_t* image, uint32_t offset, uint8_t width, int64_t value) {
  PutImageValue(image, offset, width, value);
}
inline void Vc2PutImageFloat(uint8_t* image, uint32_t offset, float value) { PutImageFloat(image, offset, value); }
inline void Vc2ApplyDefaults(uint8_t* image, std::span<const Vc2FieldDefault> table) { ApplyDefaults(image, table); }

// ---- the section builders -----------------------------------------------------------

// Modbus-profile control options (MdbCtrlOptions, image 6384).
void SetDefaultMdbCtrlOptions(uint8_t* image);

// The CiA 301 identity objects outside the image (live block): device type
// 0x00020192, COB-ID SYNC 0x80, the maker's vendor id of the bus the image
// of CurrentViewIndex is set to (CANopen: the CANopen id, any other: the
// EtherCAT id), product code, revision and serial number 0.
void SetDefaultCiA301Identity();
constexpr uint32_t kCanOpenDeviceType = 0x00020192u;
uint32_t Vc2CanOpenVendorIdFor(uint16_t controlSource);

// CANopen communication objects (CanOpenSection, image 6472..6983) for a
// node id (the low byte of image word 100): error history cleared, COB-IDs
// from the node, the default PDO maps, the sync-manager parameters; also
// clears the store-parameters record and sets the identity objects.
void SetDefaultCanOpenImage(uint8_t* image, uint8_t node);
// A CiA 301 PDO mapping entry: index, sub-index, length in bits.
constexpr uint32_t Vc2PdoMapEntry(uint16_t index, uint8_t sub, uint8_t bits) { return PdoMapEntry(index, sub, bits); }

// CiA 402 record (Cia402Section, image 7084); the modes-of-operation
// display of the live block becomes 2 as well.
void SetDefaultCiA402Image(uint8_t* image);

// Profinet section (image 7328..7907): settings, the station name by drive
// model, the default custom telegram (PnTelegramMap at 7772).
void PrfNetSectionDefaults(uint8_t* image);
// The default custom telegram lists (PNUs) and the station name by model.
extern const uint16_t PnSetPointDefault[9];
extern const uint16_t PnActualDefault[7];
const char* PrfNetDefaultStationName(unsigned driveModel);

// PROFIdrive sensor format (parameter 979, image 7908..7991) from the
// image's own motor and feedback settings: header 0x5112 (structure 1.2,
// one sensor, five indices), sensor 1 rotary or linear by the motor type
// and valid, resolutions 65536, sensor 1 shift factors 0, and its
// determinable revolutions 2^(multi-turn bits) for a multi-turn absolute
// feedback (type 3), else 0. Sensor 2's type, shift factors and revolutions
// and the reserved elements stay as they are.
void SetDefaultPrfDrvSensorFormat(uint8_t* image);

// EtherNet/IP assembly map (image 5864..5981): input settings, the default
// output (13 ids) and input (9 ids) lists with their counts, custom control
// type 3.
void Vc2SetDefaultEipMap(uint8_t* image);
// The default lists: EtherNet/IP ids (class << 8 | attribute) of the
// dictionary's variables, in assembly order.
extern const uint16_t EipDefaultOutputMap[13];
extern const uint16_t EipDefaultInputMap[9];
