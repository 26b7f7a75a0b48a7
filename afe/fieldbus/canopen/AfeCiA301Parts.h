// What the AFE CiA 301 pages (identity, communication data, emergency
// store, PDO maps) share: the AFE line of the shared CiA 301 cells
// (pages/CiA301Cells.h: an emergency entry named through AfeEmcyCodeIndex
// and the drive alarm-name table, a mapped object named by the AFE
// dictionary), the control sources whose objects have bus addresses, and
// the places of AfeCiA301Objects in the AFE block of live values.
// User-interface thread.
#pragma once
#include <cstdint>

#include "afe/pages/AfePagePattern.h"
#include "core/AfeLiveValues.h"
#include "core/LinkRecords.h"
#include "pages/CiA301Cells.h"

extern const CiA301Line kAfeCiA301Line;

// The alarm name of an AFE emergency entry in the UI language; empty when
// the entry names no alarm (and for 0, which callers do not ask about).
UnicodeString AfeEmcyAlarmName(uint32_t code);

// CANopen (2) and EtherCAT (3): the objects have an address on no other bus.
inline bool AfeCiA301Bus(uint16_t controlSource) {
  return controlSource == kBusCanOpen || controlSource == kBusEtherCat;
}

// AfeCiA301Objects: each received value lies this far behind its shown one.
constexpr uint32_t kAfeCiA301Received = kAfeLiveCiA301DeviceTypeReceived - kAfeLiveCiA301DeviceType;
// A value of AfeCiA301Objects with its received copy.
inline PageWatchField AfeCiA301Field(const DictLiveField& f) {
  return PageLive(f.offset, f.size, f.offset + kAfeCiA301Received);
}
// The AFE block of live values at `offset`.
uint8_t* AfeLiveAt(uint32_t offset);
