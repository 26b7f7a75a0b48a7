// A drive maker's table giving the remote unwinder's and wire guide's alarm
// words (live+2476 and live+2484, register pairs) keys its drive knows, as
// a user's dict/*.dict gives them: with it the remote-alarm grids follow
// the drive. The winder page tests and frame tests apply it;
// DevResetUserTables() undoes it. A second table does the same for the
// winder's live values (radii, speeds, dancer voltage, the wire guide's
// position and current), which the drive's documentation gives no
// address either.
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

inline bool ApplyWinderMonitorMakerTable(std::string& error) {
  uint32_t rows = 0;
  const std::string names = "\trw=0\tit=x\ten=x\tfr=x\tzh=x\n";
  return DevApplyUserTables(
      {{"dict/winder_monitor.dict",
        "at=live+2432\tsize=2\ttype=I16\tmin=-32768\tmax=32767\tmb=0x6980" + names +
            "at=live+2436\tsize=2\ttype=I16\tmin=-32768\tmax=32767\tdec=3\tmb=0x6984" + names +
            "at=live+2440\tsize=2\ttype=UI16\tmin=0\tmax=65535\tdec=1\tmb=0x6988" + names +
            "at=live+2444\tsize=2\ttype=UI16\tmin=0\tmax=65535\tdec=1\tmb=0x698C" + names +
            "at=live+2448\tsize=2\ttype=I16\tmin=-32768\tmax=32767\tdec=2\tmb=0x6990" + names +
            "at=live+2456\tsize=4\ttype=I32\tmin=-2147483648\tmax=2147483647\tspan=2\tmb=0x6999" + names +
            "at=live+2464\tsize=2\ttype=I16\tmin=-32768\tmax=32767\tdec=2\tmb=0x69A0" + names +
            "at=live+2468\tsize=2\ttype=I16\tmin=-32768\tmax=32767\tmb=0x69A4" + names +
            "at=live+2472\tsize=2\ttype=I16\tmin=-32768\tmax=32767\tmb=0x69A8" + names}},
      error, rows);
}
