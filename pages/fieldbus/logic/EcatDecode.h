// Texts and decoders of the EtherCAT slave-controller registers the drive
// mirrors (AL state and status code, sync-manager control bits, watchdog
// times, system time difference) and of the synchronisation type. No window
// code: the EtherCAT pages of every line share them.
// Every value outside its table gives kEcatNoText.
#pragma once
#include <cstdint>
#include <string>

extern const wchar_t* const kEcatNoText;  // "-----"

// A 32-bit sign-magnitude value (bit 31 the sign, bits 30..0 the
// magnitude): 80000000h is 0.
int32_t SignMagnitudeToInt(uint32_t value);

// AL state bits to the index 0..3 of the state shown: the lowest set bit
// of bits 0..3; 1 when none is set.
uint8_t AlStateIndex(uint8_t bits);
// Name of the AL state of an AL Status register (lowest state bit, as
// AlStateIndex), language 0..3.
const wchar_t* EcatAlStateText(uint8_t alStatus, uint8_t language);
// Text of an AL status code: codes 0000h..0060h have one, English for
// languages 0..2 and Chinese for 3.
constexpr uint16_t kAlStatusCodeCount = 97;
const wchar_t* AlStatusCodeText(uint16_t code, uint8_t language);

// "[0] Free Run", "[1] SM2 event", "[2] DC Sync0".
constexpr uint16_t kEcatSyncTypeCount = 3;
const wchar_t* EcatSyncTypeText(uint16_t value, uint8_t language);

// Sync-manager control register: operation mode (bits 1:0) and direction
// (bits 3:2).
const wchar_t* SmOperationModeText(uint8_t control, uint8_t language);
const wchar_t* SmDirectionText(uint8_t control, uint8_t language);
// Fixed communication type of sync manager 0..3.
const wchar_t* SmCommTypeText(unsigned syncManager, uint8_t language);

// "0" or "1": bit `bit` of a register.
const wchar_t* EcatBitText(uint32_t value, unsigned bit);

// Watchdog time in whole milliseconds: a base of (divider + 2) x 40 ns
// times the time register. Divider 0 is a valid base (80 ns).
uint32_t EcatWatchdogMs(uint16_t divider, uint16_t time);
// The same followed by " ms".
std::wstring EcatWatchdogMsText(uint16_t divider, uint16_t time);
