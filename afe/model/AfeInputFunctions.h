// The functions an AFE digital input can have, one table per input set-up:
// the terminal inputs, the Modbus inputs and the fieldbus inputs. The row
// index is the function code the image stores; the first `Offered` rows are
// what the function combo boxes offer. Flag word (ValidityMask) bit 0: the
// function is available. The long names serve the input pages, the short
// names, width and colours the main frame's I/O images (no glyphs yet).
#pragma once
#include <cstdint>

#include "core/Messaggi.h"

// Colours (TColor values: blue, green, red from the high byte down).
constexpr uint32_t kAfeInputColourBlack = 0x000000;
constexpr uint32_t kAfeInputColourGrey = 0x808080;
constexpr uint32_t kAfeInputColourLime = 0x00FF00;
constexpr uint32_t kAfeInputColourOrange = 0x4080FF;  // red 255, green 128, blue 64

constexpr uint16_t kAfeIoInputFunctionsOffered = 4;
constexpr uint16_t kAfeIoInputFunctionsRows = 11;
extern const StateIndicatorRecord AfeIoInputFunctions[kAfeIoInputFunctionsRows];

constexpr uint16_t kAfeModbusInputFunctionsOffered = 4;
constexpr uint16_t kAfeModbusInputFunctionsRows = 6;
extern const StateIndicatorRecord AfeModbusInputFunctions[kAfeModbusInputFunctionsRows];

constexpr uint16_t kAfeFieldbusInputFunctionsOffered = 1;
constexpr uint16_t kAfeFieldbusInputFunctionsRows = 3;
extern const StateIndicatorRecord AfeFieldbusInputFunctions[kAfeFieldbusInputFunctionsRows];
