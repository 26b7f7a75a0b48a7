// The limits page's image offsets as the drive's documentation gives them
// (the page takes its own from the dictionary, so a row that moves fails in
// the tests that use these).
#pragma once
#include <cstdint>

namespace pagetest {

enum : uint32_t {
  kOffDriveSize = 1,
  kOffMaxCurrentLimit = 58,
  kOffNominalCurrent = 222,
  kOffSpeedLimit = 1374,
  kOffCurrentLimit = 1376,
  kOffSettingFlags2 = 1466,
  kOffCiaMaxCurrent = 7212,
  kOffCiaMaxSpeed = 7248,
  kOffPrfCurrentLimit = 7890,
};

}  // namespace pagetest
