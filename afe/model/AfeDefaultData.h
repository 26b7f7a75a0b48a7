// Default data of the AFE line: a complete 8184-byte AFE image for a size
// code and voltage class (factory settings, and the images the AFE frame
// starts with), its CANopen and EtherCAT section for a node id, and the
// CiA 301 identity objects of the AFE block of live values.
//
// Every field is written through its dictionary row (AfeFields); the few
// places without a row are named below. A size code outside AfeSizeTable
// reads no row: the over-temperature alarm, PWM frequency and I2t time then
// keep their class defaults. The voltage class counts modulo 4 (bits 1..2
// of image word 56); any class but 0 is the 460 V class.
//
// User-interface thread only: the identity objects are shown slots of
// _AFE.Live, which the link thread never writes.
#pragma once
#include <cstdint>

// Places of the image without a dictionary row that the defaults set.
constexpr uint32_t kAfeIpAddressAt = 120;   // u32, most significant octet in the highest byte
constexpr uint32_t kAfeSubnetMaskAt = 124;  // u32
constexpr uint32_t kAfeGatewayAt = 128;     // u32
constexpr uint32_t kAfeSm2SyncWordsAt = 2688;  // u32 and u16 behind the 1C32h record's delay time
constexpr uint32_t kAfeProfinetWord3424 = 3424;  // u16, 5 in a default image

// Class defaults that a size row replaces for a known size code.
constexpr uint16_t kAfeDefaultPwm = 100;          // 0.1 kHz
constexpr uint16_t kAfeDefaultI2tTime = 10;       // 0.1 s
uint16_t AfeDefaultOverTemperature(uint8_t voltageClass);  // 0.1 degree

// The maker's CANopen product code of the AFE.
constexpr uint32_t kAfeCanOpenProductCode = 0xAFEC0490u;

// Fills the whole image (8184 bytes) with the defaults.
void AfeSetDefaultDriveData(uint8_t* image, uint8_t sizeCode, uint8_t voltageClass);
// The CANopen and EtherCAT section (image 2216..2727) of a whole image for
// a node id: error history cleared, COB-IDs from the node, the default PDO
// maps, the sync-manager parameters; sets the identity objects too.
void AfeSetDefaultCanOpenImage(uint8_t* image, uint8_t nodeId);
// The CiA 301 identity objects of _AFE.Live: device type 0, COB-ID SYNC
// 80h, the maker's CANopen vendor id, product code 0xAFEC0490, revision and
// serial number 0.
void AfeSetDefaultCiA301Identity();
