// The functions an AFE digital input can have, one table per input set-up:
// the terminal inputs, the Modbus inputs and the fieldbus inputs. The row
// index is the function code the image stores; the first `Offered` rows are
// what the function combo boxes offer. Flag word (ValidityMask) bit 0: the
// function is available. The long names serve the input pages, the short
// names, width and colours the main frame's I/O images (no glyphs yet).
#pragma once
#include <cstdint>

#include "core/LampColours.h"
#include "core/Messaggi.h"

// Colours (TColor values: blue, green, red from the high byte down).
constexpr uint32_t kAfeInputColourBlack = 0x000000;
constexpr uint32_t kAfeInputColourGrey = 0x808080;
constexpr uint32_t kAfeInputColourLime = 0x00FF00;

constexpr uint16_t kAfeIoInputFunctionsOffered = 4;
constexpr uint16_t kAfeIoInputFunctionsRows = 11;
extern const StateIndicatorRecord AfeIoInputFunctions[kAfeIoInputFunctionsRows];

constexpr uint16_t kAfeModbusInputFunctionsOffered = 4;
constexpr uint16_t kAfeModbusInputFunctionsRows = 6;
extern const StateIndicatorRecord AfeModbusInputFunctions[kAfeModbusInputFunctionsRows];

constexpr uint16_t kAfeFieldbusInputFunctionsOffered = 1;
constexpr uint16_t kAfeFieldbusInputFunctionsRows = 3;
extern const StateIndicatorRecord AfeFieldbusInputFunctions[kAfeFieldbusInputFunctionsRows];

// The input sets whose function choices clear conflicting functions.
enum class AfeInputSet : uint8_t { Io, Modbus };
// The codes a choice of `code` for one input clears from the other inputs,
// in the order they are cleared: a code conflicts with itself and with the
// function that combines it (power + reset); 0 clears only 0. Returns how
// many codes went into out (1..3).
unsigned AfeInputConflictCodes(AfeInputSet set, uint16_t code, uint16_t out[3]);

// Text and colour of the function of digital input 0..10 of an image, from
// the terminal set-up (AfeIoInputFunctionName) or the Modbus input set-up
// (AfeInputFunctionName): " " + the long name in UiLanguage in black for a
// code 1 .. offered - 1, " -----" in grey otherwise; the name of the analog
// input in black for input 8..10 not switched to digital use (bits 1..3 of
// "Flags QRV"); "" in black for input 11 and above. The buffer is cleared
// (size bytes) and takes at most size / sizeof(wchar_t) - 1 characters and
// a closing zero. The caller holds the lock of the image. Returns buffer.
wchar_t* AfeIoInputFunctionName(const uint8_t* image, unsigned input, uint32_t& colour, wchar_t* buffer, uint32_t size);
wchar_t* AfeInputFunctionName(const uint8_t* image, unsigned input, uint32_t& colour, wchar_t* buffer, uint32_t size);
// The same for fieldbus input 0..7 (code at 316 + 2n): the one function
// offered is "Null-Off", so every input shows " -----" in grey; "" in
// black from input 8 on.
wchar_t* AfeFieldbusInputFunctionName(const uint8_t* image, unsigned input, uint32_t& colour, wchar_t* buffer,
                                      uint32_t size);
