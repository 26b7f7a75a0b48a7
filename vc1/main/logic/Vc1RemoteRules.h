// Rules of the VC1 main frame's monitor panel, input and output images and
// remote-control toolbars, free of window code: the function tables of the
// six inputs and of the outputs by control type and mode, the control-type
// and mode texts, the monitor values as text, the motion toolbar a control
// type and monitored mode call for, the edit-state byte handed to the pages,
// the bit each toggle button sets in its word, and the request that takes
// or gives back PC control (asked once per wish, not on every tick).
//
// Pure functions and constant tables (the control-type text reads the UI
// language); the one piece of state, the PC control latch, is the
// caller's. User-interface thread.
#pragma once
#include <cstdint>
#include <string>

#include "core/Messaggi.h"

// ---- input and output images ---------------------------------------------------------

// One row of an I/O function table: its name, whether the row is in use
// (unused rows are written grey) and its lamp colours (0x00BBGGRR).
struct Vc1IoFunction {
  LangText4 Name;
  bool Used;
  uint32_t SetColour;
  uint32_t ClearColour;
};

// The input sets; None: no set applies (rows show " ----").
enum class Vc1InputSet : uint8_t { IoMode0, IoMode1, IoMode2, Modbus02, Modbus1, Modbus3, CanOpen, Other, None };
// The set of a control type and its control mode (I/O: image u16 118;
// Modbus: the Modbus control mode); other types take the fixed set.
Vc1InputSet Vc1InputSetOf(uint16_t controlType, uint16_t ioMode, uint16_t modbusMode);
// Row 0..5 of a set; null for Vc1InputSet::None or a row beyond 5.
const Vc1IoFunction* Vc1InputFunction(Vc1InputSet set, unsigned row);

// 2 outputs on model 0, 3 on model 1.
unsigned Vc1OutputCount(unsigned model);
// The function selector `selector` of output `output` (0..2) on a model;
// null beyond the table (shown " ----").
const Vc1IoFunction* Vc1OutputFunction(unsigned output, unsigned model, uint16_t selector);
// Shown in grey without lamp colour on O.2 while the image's output flags
// ask for the auxiliary analog input.
extern const LangText4 kVc1AnalogInputAux;

// ---- texts of the monitor panel ----------------------------------------------------------

// "Input/OutPut" (in the UI language), "MODBUS", "CanOpen"; empty for
// other types.
std::wstring Vc1BusTypeText(uint16_t controlType);
// The operating-mode text of a control type in a language ("[0]Velocità",
// "[3]Posizionatore", "[-1]GearBox" ...); empty outside the modes listed.
std::wstring Vc1ModeText(uint16_t controlType, int8_t mode, unsigned lang);
// "60 V" / "230 V" / "460 V" for a model and voltage class; empty when the
// class is beyond the model's.
std::wstring Vc1VoltageClassText(unsigned model, unsigned voltageClass);

// The monitor values as the panel shows them; sep is the decimal separator.
struct Vc1MonitorTexts {
  std::wstring Speed, Current, Turns, Offset, Position, Temperature;
};
Vc1MonitorTexts Vc1MonitorTextsOf(bool linear, int32_t speed, int16_t current, int16_t turns, uint16_t offset,
                                  int16_t temperature, wchar_t sep);
// value / 10^decimals with `decimals` digits ("0.0", "0.00").
std::wstring Vc1Fixed(int64_t value, unsigned decimals, wchar_t sep);

// ---- toolbars ----------------------------------------------------------------------

// The motion toolbars, in form order.
enum Vc1MotionBar : int8_t {
  kVc1BarNone = -1,
  kVc1BarCanPos = 0,
  kVc1BarCanVel,
  kVc1BarCanHp,
  kVc1BarCanGrbx,
  kVc1BarMdbPos,
  kVc1BarMdbGrbx,
  kVc1BarCount
};
// The motion toolbar of a control type and monitored mode (none for I/O,
// other types and modes without a toolbar).
Vc1MotionBar Vc1MotionBarOf(uint16_t controlType, int8_t mode);

// The word a toggle button changes and how.
enum class Vc1ToggleWord : uint8_t { RemoteFlags, IoInputs, Modbus, CanOpen };
struct Vc1Toggle {
  Vc1ToggleWord Word;
  uint8_t Bit;        // set when the button is down, cleared when up
  uint16_t AlsoClear; // cleared either way (the other jog direction)
};
// The word after a toggle.
uint16_t Vc1ToggledWord(uint16_t word, const Vc1Toggle& t, bool down);

// ---- edit rights and PC control --------------------------------------------------------

// Bit 0 compatible firmware, 1 power on (status flag 5), 2 in operation
// (status flag 6), 3 PC remote control (remote flag 3); 0 without a drive.
uint8_t Vc1EditStateByteOf(bool drive, bool compatible, uint16_t statusFlags, uint8_t remoteFlags);

// Faults among the alarm bits (the alarm word's fault mask).
bool Vc1AlarmWordHasFault(uint32_t alarmWord);

// What the remote button asks of the drive: take PC control (3, 0) while
// the drive still has it (status word bit 9 set), give it back (3, 1) while
// the PC has it and the button is up.
enum class Vc1PcRequest : uint8_t { None, Take, GiveBack };
// The request last sent, so that a wish is queued once and not again on
// each tick while the drive has not yet followed; Rearm after a click or a
// new connection.
struct Vc1PcLatch {
  Vc1PcRequest Sent = Vc1PcRequest::None;
  void Rearm() { Sent = Vc1PcRequest::None; }
};
// The request to queue now (None: nothing); updates the latch. Once the
// drive's status agrees with the wish the latch clears.
Vc1PcRequest Vc1PcControlStep(Vc1PcLatch& latch, bool wanted, uint16_t statusWord);

// ---- alarm names ---------------------------------------------------------------------

// Names of the alarm bits 0..27 in the four languages.
constexpr unsigned kVc1AlarmNameCount = 28;
// The name of alarm bit `bit` in a language; "-----" beyond the table.
std::wstring Vc1AlarmName(unsigned bit, unsigned lang);
