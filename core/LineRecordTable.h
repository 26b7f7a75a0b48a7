// The records a shared room takes from the product lines, one per device
// type. Each line's start-up unit defines its record in its own folder and
// installs it for the device types it serves; the room reads the record of
// the device type in use (InUse) and never asks which line that is, so a
// new line's differences go into its record, not into branches of the room.
// A device type no line installed gives nullptr: the room then does what it
// does without a line. User-interface thread; installed once at start-up.
#pragma once
#include <cstdint>

#include "core/Settings.h"

constexpr uint8_t kDeviceTypeCount = kDeviceAfe + 1;

template <class Record>
class LineRecordTable {
 public:
  void Install(uint8_t deviceType, const Record& record) {
    if (deviceType < kDeviceTypeCount) records_[deviceType] = &record;
  }
  const Record* Of(uint8_t deviceType) const { return deviceType < kDeviceTypeCount ? records_[deviceType] : nullptr; }
  // The record of the settings' device type: the line the user chose.
  const Record* InUse() const { return Of(Settings.DeviceType); }

 private:
  const Record* records_[kDeviceTypeCount] = {};
};
