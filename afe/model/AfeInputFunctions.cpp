// The AFE input-function tables. Long names: Italian, English, French,
// Chinese; then the short names.
#include "afe/model/AfeInputFunctions.h"

namespace {

#define ROW(flags, it, en, fr, zh, sit, sen, sfr, szh, width, colour) \
  StateIndicatorRecord { flags, {it, en, fr, zh}, {sit, sen, sfr, szh}, width, colour, kAfeInputColourGrey, nullptr, 0 }
// The code 0 row: no function.
#define NULL_ROW(flags, width)                                                                          \
  ROW(flags, u"Null-Off", u"Null-Off", u"Null-Off", u"Null-Off", u"---", u"---", u"---", u"---", width, \
      kAfeInputColourGrey)
// A row kept free behind the offered ones.
#define SPARE_ROW                                                                                                    \
  ROW(0, u"Null-Off", u"Null-Off", u"Null-Off", u"Null-Off", u"Null-Off", u"Null-Off", u"Null-Off", u"Null-Off", 60, \
      kAfeInputColourGrey)

constexpr uint32_t kOrange = kAfeInputColourOrange;
constexpr uint32_t kLime = kAfeInputColourLime;

}  // namespace

const StateIndicatorRecord AfeIoInputFunctions[kAfeIoInputFunctionsRows] = {
    NULL_ROW(1, 60),
    ROW(1, u"Power on", u"Power on", u"Mise sous tension", u"上电", u"Power", u"Power", u"Puissance", u"上电", 90,
        kOrange),
    ROW(1, u"Power on / Reset", u"Power on / Reset", u"Mise s. tension / Reset", u"上电 / 复位", u"Power/Res",
        u"Power/Res", u"Puiss/Res", u"上电/复位", 115, kOrange),
    ROW(1, u"Reset Allarmi", u"Reset Alarm", u"Reset Alarmes", u"报警复位", u"Reset", u"Reset", u"Reset", u"复位", 80,
        kLime),
    SPARE_ROW,
    SPARE_ROW,
    SPARE_ROW,
    SPARE_ROW,
    SPARE_ROW,
    SPARE_ROW,
    SPARE_ROW,
};

const StateIndicatorRecord AfeModbusInputFunctions[kAfeModbusInputFunctionsRows] = {
    NULL_ROW(0, 65),
    ROW(0, u"Potenza On/Off", u"Power On", u"Mise sous tension", u"上电", u"Power", u"Power On", u"Puissance", u"上电",
        100, kOrange),
    ROW(0, u"Fault reset", u"Fault reset", u"Reset défaut", u"故障复位", u"Reset", u"Reset", u"Reset", u"复位", 80,
        kLime),
    ROW(0, u"Power/Reset", u"Power/Reset", u"Puiss./Reset", u"上电/复位", u"Pw/Res", u"Pw/Res", u"Pu/Res", u"上电/复位",
        115, kOrange),
    SPARE_ROW,
    SPARE_ROW,
};

const StateIndicatorRecord AfeFieldbusInputFunctions[kAfeFieldbusInputFunctionsRows] = {
    NULL_ROW(0, 65),
    SPARE_ROW,
    SPARE_ROW,
};
