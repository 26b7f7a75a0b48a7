// Functions of the six digital inputs I.0 to I.5 of a VC1 drive, fixed by
// the way the drive is commanded, as the digital input pages show them, and
// the layout of the Modbus-family input page: which rows are set on the
// page and which only name their fixed function.
//
// The names are the ones of the main frame's input image
// (Vc1RemoteRules.h); a row's Used flag says whether the function is active
// (black) or not (grey). No window code. User-interface thread.
#pragma once
#include <cstdint>

#include "vc1/main/logic/Vc1RemoteRules.h"

// One input's function in one mode: its name in the four languages and
// whether it is active.
using Vc1InputFunctionRecord = Vc1IoFunction;

constexpr unsigned kVc1InputCount = 6;  // I.0 .. I.5
enum Vc1InputRow : uint8_t {
  kVc1InputsIoSpeed,            // bus control type 0, I/O control type 0
  kVc1InputsIoTorque,           // 1
  kVc1InputsIoAxis,             // 2
  kVc1InputsModbusSpeed,        // bus control type 1, Modbus control type 0
  kVc1InputsModbusTorque,       // 1
  kVc1InputsModbusAxis,         // 2
  kVc1InputsModbusPositioner,   // 3
  kVc1InputsCanOpen,            // CANopen, as the Modbus-family page shows it
  kVc1InputsCanOpenPositioner,  // CANopen, as the CiA 402 page shows it
  kVc1InputRowCount
};
struct Vc1InputFunctionRow {
  const Vc1InputFunctionRecord* Input[kVc1InputCount];
};
extern const Vc1InputFunctionRow Vc1InputFunctionTable[kVc1InputRowCount];

// Text colours (TColor values): an active function black, another grey.
constexpr uint32_t kVc1InputActiveColour = 0x000000;
constexpr uint32_t kVc1InputInactiveColour = 0x808080;
inline uint32_t Vc1InputColour(const Vc1InputFunctionRecord& r) {
  return r.Used ? kVc1InputActiveColour : kVc1InputInactiveColour;
}

// The record of input `input` under the control selectors of an image: bus
// control type 0 the I/O row of its I/O control type, 1 the Modbus row of
// its Modbus control type, any other the CANopen row. A control type beyond
// its table (I/O above 2, Modbus above 3) or an input above 5 gives the
// inactive "Non Usato", never a row outside the table.
const Vc1InputFunctionRecord& Vc1InputFunctionOf(uint16_t busType, uint16_t ioType, uint16_t modbusType,
                                                 unsigned input);
// The same for the DriveImage of a view (0 live, 1 offline; others: the
// inactive "Non Usato"), read under _VC1.ImageLock.
const Vc1InputFunctionRecord& Vc1InputFunctionOfInput(uint8_t view, unsigned input);

// What the I.4 row of the Modbus-family page shows in its function panel.
enum class Vc1Input4Text : uint8_t {
  Empty,     // the row is set on the page (reference reversal)
  Function,  // the input's fixed function
  Captioned  // the settings word's address before the function (home contact set on the page)
};
// The layout of the Modbus-family input page. A settable row shows its check
// box, on/off panel and contact combo and an empty function panel; a fixed
// row hides them and names its function.
struct Vc1MdbInputLayoutState {
  bool limitsSettable = false;     // rows I.2 and I.3
  bool limitsFlagPanels = false;   // their hexadecimal panels
  bool powerMode = false;          // the power-input combo of I.0
  bool reverse = false;            // the reference-reversal check box of I.4
  bool homeContact = false;        // the home-contact combo of I.4 and its hexadecimal panel
  Vc1Input4Text input4 = Vc1Input4Text::Function;
  bool measureSettable = false;    // row I.5 (else it names its function)
  bool measureData = false;        // the latched-position group and the measurement-mode row
};
Vc1MdbInputLayoutState Vc1MdbInputLayoutOf(uint16_t busType, uint16_t ioType, uint16_t modbusType);
