// A drive maker's table giving the traverse's measured distance (live+2412,
// a register pair) a key its drive knows, as a user's dict/*.dict gives it:
// with it the distance is polled, shown and reset. The traverse page tests
// and the traverse frame tests apply it; DevResetUserTables() undoes it.
#pragma once
#include <cstdint>
#include <string>

#include "core/DevUserDict.h"

constexpr uint16_t kTraverseMeasuredRegister = 0x696D;

inline bool ApplyTraverseMakerTable(std::string& error) {
  uint32_t rows = 0;
  return DevApplyUserTables({{"dict/traverse.dict",
                              "at=live+2412\tsize=4\ttype=UI32\tmin=0\tmax=4294967295\trw=1\tspan=2"
                              "\tmb=0x696D\tit=x\ten=x\tfr=x\tzh=x\n"}},
                            error, rows);
}
