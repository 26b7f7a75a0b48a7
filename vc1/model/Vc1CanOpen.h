// The CiA 301 (image 1536..1979) and CiA 402 (image 2000..2329) sections of
// the VC1 image: defaults, byte-order conversion, the drive objects kept in
// _VC1.Bus (Vc1BusObjects), the emergency-code table, the CiA 402 power
// sequencer and state decoder and the mode-of-operation mappings.
//
// The section routines take a pointer to the section's first byte (image
// offset 1536 or 2000) and touch only the listed fields; the two swaps are
// their own inverse. The defaults also write _VC1.Bus. Everything runs on
// the thread that calls it; _VC1.Bus belongs to the user-interface thread.
#pragma once
#include <cstddef>
#include <cstdint>

#include "vc1/model/Vc1Image.h"

// Image offsets of the CiA 301 fields that other units name; a field with a
// dictionary row takes its offset from the row (dict/Vc1Fields.h).
namespace vc1can {
constexpr uint16_t ErrorRegister = Vc1Fields::kErrorRegister.offset;       // 1001h
constexpr uint16_t ErrorField = 1540;          // 1003h.1..8, u32 each
constexpr uint16_t ErrorCount = Vc1Fields::kErrorCount.offset;          // 1003h.0
constexpr uint16_t GuardTime = Vc1Fields::kGuardTime.offset;           // 100Ch
constexpr uint16_t LifeTimeFactor = Vc1Fields::kLifeTimeFactor.offset;      // 100Dh
constexpr uint16_t CobIdEmergency = Vc1Fields::kCobIdEmergency.offset;      // 1014h
constexpr uint16_t SdoClientToServer = Vc1Fields::kSdoClientToServer.offset;   // 1200h.1
constexpr uint16_t SdoServerToClient = Vc1Fields::kSdoServerToClient.offset;   // 1200h.2
constexpr uint16_t SdoEntries = Vc1Fields::kSdoEntries.offset;          // 1200h.0
constexpr uint16_t RpdoComm = 1596;            // + 8k: COB-ID, +4 type, +5 entries
constexpr uint16_t RpdoMapping = 1628;         // + 36k: 8 u32, +32 count
constexpr uint16_t TpdoComm = 1772;  // + 16k: COB-ID, +4 type, +6 inhibit, +8 reserved, +10 timer, +12 entries
constexpr uint16_t TpdoMapping = 1836;  // + 36k: 8 u32, +32 count
constexpr uint16_t SectionEnd = 1979;
constexpr uint16_t ModesOfOperation = Vc1Fields::kModesOfOperation.offset;  // 6060h, s8
constexpr uint16_t Cia402PositionFlags = Vc1Fields::kCia402PositionFlags.offset;  // 201Ah, byte
constexpr uint16_t Cia402End = 2329;
}  // namespace vc1can

// The vendor id written as 1018h.1.
extern const uint32_t kVc1CanVendorId;

void Vc1CanOpenDefaults(uint8_t* section, uint8_t nodeId);
void Vc1CanOpenIdentityDefaults(uint8_t* section);
void Vc1Cia402Defaults(uint8_t* section);
void SwapCanOpenSection(uint8_t* section);
void SwapCia402Section(uint8_t* section);

// One field of the CiA 402 table: image offset, width in bytes, default,
// whether the defaults write it and the conversion (0, 16 or 32 bits).
struct Vc1Cia402Field {
  uint16_t Offset;
  uint8_t Width;
  int64_t Default;
  bool Written;
  uint8_t Conv;
};
extern const Vc1Cia402Field kVc1Cia402Fields[];
extern const std::size_t kVc1Cia402FieldCount;

// Emergency codes of VC1 alarms: entry i (1..26) is the code of alarm i-1,
// 0 where the alarm has none; entry 0 is not used.
constexpr std::size_t kVc1EmcyCodeCount = 27;
extern const uint16_t Vc1EmcyCodeTable[kVc1EmcyCodeCount];
// The alarm number whose code equals code, else -1.
int16_t Vc1EmcyCodeIndex(uint32_t code);

// CiA 402 state 0..8 of a statusword.
int16_t Vc1Cia402DecodeState(uint16_t statusword);
int16_t Vc1OpModeToIndex(int16_t mode);
int16_t Vc1IndexToOpMode(int16_t index);

// One power-sequencer step on explicit values (at most one write).
Vc1ControlStep Vc1Cia402Step(uint16_t statusword, uint16_t controlWord, uint8_t remoteFlags);
// The same on the line's records: status word of _VC1.Status, the CANopen
// controlword of _VC1.Bus and _VC1.Vc1RemoteFlags; writes through
// Vc1WriteControlWord.
void Vc1Cia402PowerStep();
