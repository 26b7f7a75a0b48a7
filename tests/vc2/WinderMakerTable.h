// A drive maker's table giving the remote unwinder's and wire guide's alarm
// words (live+2476 and live+2484, register pairs) keys its drive knows, as
// a user's dict/*.dict gives them: with it the remote-alarm grids follow
// the drive. The winder page tests and frame tests apply it;
// DevResetUserTables() undoes it.
#pragma once
#include <cstdint>
#include <string>

#include "core/DevUserDict.h"

constexpr uint16_t kWinderUnwinderAlarmRegister = 0x69AD;
constexpr uint16_t kWinderWireGuideAlarmRegister = 0x69B5;

inline bool ApplyWinderMakerTable(std::string& error) {
  uint32_t rows = 0;
  return DevApplyUserTables({{"dict/winder.dict",
                              "at=live+2476\tsize=4\ttype=UI32\tmin=0\tmax=4294967295\trw=0\tspan=2"
                              "\tmb=0x69AD\tit=x\ten=x\tfr=x\tzh=x\n"
                              "at=live+2484\tsize=4\ttype=UI32\tmin=0\tmax=4294967295\trw=0\tspan=2"
                              "\tmb=0x69B5\tit=x\ten=x\tfr=x\tzh=x\n"}},
                            error, rows);
}
