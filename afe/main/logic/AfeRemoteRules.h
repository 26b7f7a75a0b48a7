// Rules of the AFE main frame's remote control, input forcing and input and
// output pictures, free of window code: which function each forcing button
// shows and its texts, which inputs carry the power and reset functions
// under Modbus, which forced inputs a fault releases, the Modbus power
// buttons, and what each row of the two pictures shows. The VC2 twins are
// Vc2RemoteRules.h and Vc2IoImage.h; the pictures share IoRowView
// (core/drive/IoImageRows.h) with them, the take-over pace
// core/drive/RemoteTakeover.h.
//
// Everything is a function of the copy of AFE image 0 and of the status
// record the caller passes. User-interface thread only (AfePowerInputs and
// the reset fields of _AFE._AfeApp are the frame's).
#pragma once
#include <cstdint>
#include <string>

#include "core/Messaggi.h"
#include "core/drive/IoImageRows.h"
#include "core/drive/RemoteTakeover.h"

// The pace of the AFE frame's take-over request: no limit on the tries.
constexpr RemoteTakeoverLine kAfeRemoteTakeover{0, 500};

// Image fields.
constexpr uint32_t kAfeImgHardwareFlags = 224;  // bits 1..3: inputs 8..10 fitted as digital inputs
constexpr uint32_t kAfeImgBusOutputs = 228;     // bit n: output n driven by the fieldbus
constexpr uint32_t kAfeImgIoInputMap = 162;     // u16 per input: function under I/O control
constexpr uint32_t kAfeImgOutputMap = 274;      // u16 per output
constexpr uint32_t kAfeImgModbusInputMap = 2154;
// Status record fields.
constexpr uint32_t kAfeStFlags = 0;       // bit 2: fixed input assignment shown
constexpr uint32_t kAfeStOutputs = 2;
constexpr uint32_t kAfeStStateByte = 3;
constexpr uint32_t kAfeStAlarms = 4;
constexpr uint32_t kAfeStStateWord = 8;   // bit 9: the drive is not under the program's control
constexpr uint32_t kAfeStInputs = 28;
constexpr uint32_t kAfeStForced = 30;
constexpr uint32_t kAfeStAnalog = 32;     // three s16

constexpr unsigned kAfeInputs = 11;
constexpr unsigned kAfeOutputs = 7;
constexpr uint8_t kAfeNoInput = 15;
// The faults that withdraw the power command: every fault but the grid
// voltage, grid phase and under-voltage ones (bits 4, 5 and 11).
constexpr uint32_t kAfePowerFaultMask = 0x2737CF;

// Whether input n (0..10) is a digital input: 0..7 always, 8..10 when fitted
// as one (image u16 at 224, bit n - 7).
bool AfeInputIsDigital(const uint8_t* image, unsigned n);
// The function code of input n in a map (kAfeImgIoInputMap or
// kAfeImgModbusInputMap).
uint16_t AfeInputFunction(const uint8_t* image, uint32_t map, unsigned n);
// The first input 0..10 whose entry in map holds code (digitalOnly: inputs
// 8..10 only where fitted as digital inputs); kAfeNoInput when none.
uint8_t AfeFindInputOfFunction(const uint8_t* image, uint32_t map, uint16_t code, bool digitalOnly);

// ---- Modbus power and reset inputs -----------------------------------------------

struct AfePowerInputsRecord {
  uint8_t PowerMode = 0;            // 2 "Pw/Res" input, 1 "Power" input, 0 none
  uint8_t PowerInput = kAfeNoInput;
  uint8_t ResetMode = 0;            // 1 a "Reset" input exists
  uint8_t ResetInput = kAfeNoInput;
};
AfePowerInputsRecord AfeChooseModbusPowerInputs(const uint8_t* image);
// The frame's record, read by the power command; FindModbusPowerInputs
// fills it and hands the reset mode and input to the alarm-reset pulse
// (_AFE._AfeApp.AlarmResetMode / AlarmResetBit).
extern AfePowerInputsRecord AfePowerInputs;
void AfeFindModbusPowerInputs(const uint8_t* image);

// ---- Faults -------------------------------------------------------------------------

// The forcing bits a fault releases under I/O control: of the first digital
// input with I/O function 1 ("Power") and of the first with function 2
// ("Power/Res"), those that are forced. Inputs in the order released.
struct AfeFaultRelease {
  uint8_t Count = 0;
  uint8_t Input[2] = {kAfeNoInput, kAfeNoInput};
};
AfeFaultRelease AfeFaultReleasedInputs(const uint8_t* image, uint16_t forced);
// Whether a fault withdraws the power button on a fieldbus source: always,
// except under Modbus with a "Pw/Res" power input (power mode 2).
bool AfeFaultDropsPower(uint16_t controlSource, uint8_t powerMode);

// ---- Buttons ------------------------------------------------------------------------

struct AfeButtonTexts {
  std::u16string Caption;
  std::u16string Hint;
};
// "[I.n] " + short name and "[I.n] " + long name; without a prefix (n < 0)
// the plain names.
AfeButtonTexts AfeFunctionTexts(const StateIndicatorRecord& row, unsigned lang, int n);

// The I/O function forcing button n shows (0..3): the input's I/O function,
// 0 for an input 8..10 not fitted as a digital input or a code from the
// table's valid count (4) on; while the drive shows its fixed input
// assignment, input 0 shows 1, inputs 1..4 show 0 and input 5 shows 3.
uint16_t AfeForcingButtonCode(const uint8_t* image, unsigned n, bool fixedAssignment);

// The power and reset buttons under Modbus control.
struct AfeModbusPowerButtons {
  uint16_t PowerCode = 1;
  uint8_t PowerInput = kAfeNoInput;  // kAfeNoInput: the plain names
  bool ResetVisible = true;
  uint16_t ResetCode = 2;
  uint8_t ResetInput = kAfeNoInput;
};
AfeModbusPowerButtons AfeChooseModbusPowerButtons(const uint8_t* image, bool fixedAssignment);
// Width of a button that shows a Modbus function: the record's width (+ 8
// for input 10) with an input prefix, the record's width - 15 without.
int AfeModbusButtonWidth(const StateIndicatorRecord& row, uint8_t input);

// ---- Pictures -----------------------------------------------------------------------

// What a picture row reads: a copy of image 0, of the status record, the
// ControlSource, the language, and whether the drive's data are there.
struct AfeIoSnapshot {
  const uint8_t* Image = nullptr;
  const uint8_t* Status = nullptr;  // 44 bytes
  uint16_t ControlSource = 0;
  unsigned Lang = 0;
  bool Data = true;
};
IoRowView AfeInputRowView(const AfeIoSnapshot& s, unsigned n);
IoRowView AfeOutputRowView(const AfeIoSnapshot& s, unsigned n);
// The name of output function `code` in a language (the print list's
// output rows); null for a code beyond the table.
const wchar_t* AfeOutputFunctionName(unsigned code, unsigned lang);
// Whether analog input k (0..2, input 8 + k) is shown as a value: under I/O
// and Modbus when the input is not fitted as a digital input, under the
// other sources always. Only those count for a redraw.
bool AfeAnalogValueShown(const uint8_t* image, uint16_t controlSource, unsigned k);
// Width of the value box of an analog row: 45, under a fieldbus source
// (2..6) 0 (the painter's "-00000" + 10).
int AfeAnalogBoxWidth(uint16_t controlSource);
