/*
 * Linear search in which the first of several equal codes wins.
 */
#include "afe/model/AfeEmcyCodes.h"

#include "core/DriveAlarmNames.h"

int16_t AfeEmcyCodeIndex(uint32_t code) {
  for (unsigned i = 0; i < kDriveEmcyCodeCount; ++i)
    if (kDriveEmcyCodes[i] == code) return static_cast<int16_t>(i);
  return -1;
}
