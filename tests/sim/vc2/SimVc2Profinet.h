// The identity block the Profinet interface of the simulated VC2 drive
// reports (128 bytes at byte 240 of its live values: IP address with byte 3
// the first group, mask, gateway, vendor and device id, station name of 32
// bytes, device type, serial number, order id, MAC addresses), answered to
// CMD_READ_OBJECT of the key the drive knows it by. The tables give the
// block no key a drive knows; a test names one as a drive maker's table
// would (SimKnowProfinetIdentityKey, column kind 0 of the extra table).
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "tests/sim/vc2/SimVc2Drive.h"

constexpr uint32_t kSimPnIdentityOffset = 240;
constexpr uint32_t kSimPnIdentityBytes = 128;

// ip in dotted order ({192, 168, 0, 10}); the name is cut at 32 bytes.
void SimSetProfinetIdentity(TSimVc2Drive& sim, const std::array<uint8_t, 4>& ip, const std::string& stationName);
void SimKnowProfinetIdentityKey(TSimVc2Drive& sim, uint16_t key);
// The row a drive maker's table (dict/*.dict, the format of data/dict)
// gives the block's first variable so that the tool reads it by `key`.
std::string SimPnIdentityMakersRow(uint16_t key);
