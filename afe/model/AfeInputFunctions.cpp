// The AFE input-function tables. Long names: Italian, English, French,
// Chinese; then the short names.
#include "afe/model/AfeInputFunctions.h"

#include <cstring>
#include <cwchar>

#include "core/ByteOrder.h"
#include "core/Settings.h"
#include "dict/AfeFields.h"

#include "core/NameFields.h"
#include "core/texts/DriveControlTexts.h"
#include "core/texts/IoFunctionTexts.h"

namespace {

#define ROW(flags, it, en, fr, zh, sit, sen, sfr, szh, width, colour) \
  StateIndicatorRecord { flags, {it, en, fr, zh}, {sit, sen, sfr, szh}, width, colour, kAfeInputColourGrey, nullptr, 0 }
// A row whose long and short names are shared texts.
#define TEXT_ROW(flags, longName, shortName, width, colour) \
  MakeIndicator(flags, longName, shortName, width, colour, kAfeInputColourGrey)
// The code 0 row: no function.
#define NULL_ROW(flags, width) TEXT_ROW(flags, iotext::kNullOff, iotext::kNullOffShort, width, kAfeInputColourGrey)
// A row kept free behind the offered ones.
#define SPARE_ROW TEXT_ROW(0, iotext::kNullOff, iotext::kNullOff, 60, kAfeInputColourGrey)

constexpr uint32_t kOrange = kLampOrange;
constexpr uint32_t kLime = kAfeInputColourLime;

}  // namespace

// A row's position is the code stored in the image, so inserting or moving a row would give stored
// settings another meaning. Flag 1 marks the four offered rows as available.
const StateIndicatorRecord AfeIoInputFunctions[kAfeIoInputFunctionsRows] = {
    NULL_ROW(1, 60),
    TEXT_ROW(1, iotext::kPowerOn, iotext::kPower, 90, kOrange),
    TEXT_ROW(1, iotext::kPowerOnReset, iotext::kPowerRes, 115, kOrange),
    TEXT_ROW(1, iotext::kResetAlarm, iotext::kReset, 80, kLime),
    SPARE_ROW,
    SPARE_ROW,
    SPARE_ROW,
    SPARE_ROW,
    SPARE_ROW,
    SPARE_ROW,
    SPARE_ROW,
};

// Codes 2 and 3 stand the other way round than in the terminal table (here 2 is reset, 3 is power
// with reset), so a code cannot be carried from one set to the other. The flags are 0, so a reader
// that tests bit 0 would find no function available.
const StateIndicatorRecord AfeModbusInputFunctions[kAfeModbusInputFunctionsRows] = {
    NULL_ROW(0, 65),
    ROW(0, u"Potenza On/Off", u"Power On", u"Mise sous tension", u"上电", u"Power", u"Power On", u"Puissance", u"上电",
        100, kOrange),
    TEXT_ROW(0, iotext::kFaultReset, iotext::kReset, 80, kLime),
    ROW(0, u"Power/Reset", u"Power/Reset", u"Puiss./Reset", u"上电/复位", u"Pw/Res", u"Pw/Res", u"Pu/Res", u"上电/复位",
        115, kOrange),
    SPARE_ROW,
    SPARE_ROW,
};

// Only row 0 is offered, so InputFunctionText takes the no-function path for each code: 0 is
// caught by the zero test, 1 and above by the range test.
const StateIndicatorRecord AfeFieldbusInputFunctions[kAfeFieldbusInputFunctionsRows] = {
    NULL_ROW(0, 65),
    SPARE_ROW,
    SPARE_ROW,
};

// Copies a fixed list per chosen code. Terminal code 2 gives 2, 1, 3 and returns 3; code 1 gives
// 1, 2 and returns 2. Entries of out past the returned count stay unwritten, so the caller must
// stop at the count.
unsigned AfeInputConflictCodes(AfeInputSet set, uint16_t code, uint16_t out[3]) {
  struct Order {
    uint16_t codes[3];
    unsigned count;
  };
  // I/O: 1 power, 2 power + reset, 3 reset. Modbus: 1 power, 2 reset,
  // 3 power + reset.
  static const Order kIo[4] = {{{0}, 1}, {{1, 2}, 2}, {{2, 1, 3}, 3}, {{3, 2}, 2}};
  static const Order kModbus[4] = {{{0}, 1}, {{1, 3}, 2}, {{2, 3}, 2}, {{3, 1, 2}, 3}};
  // The lists have four rows, so a higher code must leave here before it serves as an index; it
  // conflicts only with itself.
  if (code >= 4) {
    out[0] = code;
    return 1;
  }
  const Order& o = set == AfeInputSet::Io ? kIo[code] : kModbus[code];
  for (unsigned i = 0; i < o.count; ++i) out[i] = o.codes[i];
  return o.count;
}


// ---------------------------------------------------------------- input function names

namespace {

constexpr unsigned kAfeInputs = 11;  // I.0 .. I.10; I.8..I.10 share the analog terminals
constexpr const wchar_t* kNoFunction = L" -----";
const LangText4 kAnalogInputNames[3] = {
    drivetext::kAnalogInput1,
    drivetext::kAnalogInput2,
    drivetext::kAnalogInput3,
};

UnicodeString InputFunctionText(const uint8_t* image, unsigned n, uint32_t& colour, uint32_t setupAt,
                                const StateIndicatorRecord* table, uint16_t offered) {
  colour = kAfeInputColourBlack;
  if (!image || n >= kAfeInputs) return UnicodeString();
  const uint8_t useFlags = image[AfeFields::kFlagsQRV.offset];  // low byte of the little-endian word
  // Inputs 8, 9 and 10 test bits 1, 2 and 3. The n < 8 test comes first because n - 7 is unsigned
  // and would wrap for n below 7.
  const bool digital = n < 8 || ((useFlags >> (n - 7)) & 1u);
  if (!digital) return kAnalogInputNames[n - 8].Text[UiLang()];
  // Each input has a two-byte word, so input 3 is read 6 bytes behind the first; only the low byte
  // is used as the code.
  const uint8_t code = byteorder::Le16(image + setupAt + 2 * n) & 0xFF;
  if (code == 0 || code >= offered) {
    colour = kAfeInputColourGrey;
    return kNoFunction;
  }
  return L" " + IndicatorLongName(table[code]);
}

// size counts bytes: with two-byte characters, 200 bytes give cap 100 and at most 99 characters of
// text. Zeroing first supplies the closing zero, which the copy never overwrites.
wchar_t* CopyOut(const UnicodeString& text, wchar_t* buffer, uint32_t size) {
  if (!buffer) return buffer;
  const uint32_t cap = size / sizeof(wchar_t);
  std::memset(buffer, 0, cap * sizeof(wchar_t));
  if (cap == 0) return buffer;
  const std::size_t n = text.size() < cap - 1 ? text.size() : cap - 1;
  std::wmemcpy(buffer, text.data(), n);
  return buffer;
}

}  // namespace

wchar_t* AfeIoInputFunctionName(const uint8_t* image, unsigned input, uint32_t& colour, wchar_t* buffer,
                                uint32_t size) {
  return CopyOut(InputFunctionText(image, input, colour, AfeFields::kInputIN0.offset, AfeIoInputFunctions,
                                   kAfeIoInputFunctionsOffered),
                 buffer, size);
}

wchar_t* AfeInputFunctionName(const uint8_t* image, unsigned input, uint32_t& colour, wchar_t* buffer, uint32_t size) {
  return CopyOut(InputFunctionText(image, input, colour, AfeFields::kModbusInputIN0.offset, AfeModbusInputFunctions,
                                   kAfeModbusInputFunctionsOffered),
                 buffer, size);
}

wchar_t* AfeFieldbusInputFunctionName(const uint8_t* image, unsigned input, uint32_t& colour, wchar_t* buffer,
                                      uint32_t size) {
  // Eight fieldbus inputs, all digital: no analog name for 8..10.
  if (input >= 8) {
    // InputFunctionText is not called on this path, so the colour has to be set here.
    colour = kAfeInputColourBlack;
    return CopyOut(UnicodeString(), buffer, size);
  }
  return CopyOut(InputFunctionText(image, input, colour, AfeFields::kFieldbusInputIN0Function.offset,
                                   AfeFieldbusInputFunctions, kAfeFieldbusInputFunctionsOffered),
                 buffer, size);
}
