/*
 * Finds the function of a digital input from the drive's control selectors, and derives the input
 * page's layout from the same selectors. Vc1InputFunctionOfInput reads the selectors from a drive
 * image and passes them to Vc1InputFunctionOf, which picks a row of a constant table. The rows
 * hold pointers to shared records, so callers get references and never own anything.
 */
#include "vc1/main/logic/Vc1InputRules.h"

#include <cstring>
#include <mutex>

#include "core/Globvar.h"
#include "dict/Vc1Fields.h"

namespace {

// The CiA 402 page names I.0 "Nullo/Off" in English too.
const Vc1InputFunctionRecord kNullOffCanOpenPositioner = {
    {{L"Nullo/Off", L"Nullo/Off", L"Nul/Off", L"无/关"}}, false, 0x808080, 0x808080};

Vc1InputFunctionRow RowOf(Vc1InputSet set) {
  Vc1InputFunctionRow row{};
  for (unsigned i = 0; i < kVc1InputCount; ++i) row.Input[i] = Vc1InputFunction(set, i);
  return row;
}

// Same as the CANopen row except for I.0, whose pointer is replaced by the local record.
Vc1InputFunctionRow CanOpenPositionerRow() {
  Vc1InputFunctionRow row = RowOf(Vc1InputSet::CanOpen);
  row.Input[0] = &kNullOffCanOpenPositioner;
  return row;
}

// "Non Usato", inactive.
const Vc1InputFunctionRecord& NotUsed() { return *Vc1InputFunction(Vc1InputSet::IoMode1, 2); }

// Copies the bytes because a field's offset in the image need not be aligned for a 16-bit read.
uint16_t U16(const uint8_t* image, const Vc1ImageField& f) {
  uint16_t v;
  std::memcpy(&v, image + f.offset, sizeof v);
  return v;
}

}  // namespace

// Rows in the order of Vc1InputRow; the Modbus speed and electric-axis rows
// name the same functions.
const Vc1InputFunctionRow Vc1InputFunctionTable[kVc1InputRowCount] = {
    RowOf(Vc1InputSet::IoMode0),   RowOf(Vc1InputSet::IoMode1),  RowOf(Vc1InputSet::IoMode2),
    RowOf(Vc1InputSet::Modbus02),  RowOf(Vc1InputSet::Modbus1),  RowOf(Vc1InputSet::Modbus02),
    RowOf(Vc1InputSet::Modbus3),   RowOf(Vc1InputSet::Other),    CanOpenPositionerRow(),
};

const Vc1InputFunctionRecord& Vc1InputFunctionOf(uint16_t busType, uint16_t ioType, uint16_t modbusType,
                                                 unsigned input) {
  if (input >= kVc1InputCount) return NotUsed();
  unsigned row;
  if (busType == kBusIo) {
    if (ioType > 2) return NotUsed();
    // Relies on the order of Vc1InputRow: I/O type 2 gives row 2, and Modbus type 3 below gives 3
    // + 3 = row 6. The range checks keep a larger type from sliding into the next group.
    row = kVc1InputsIoSpeed + ioType;
  } else if (busType == kBusModbus) {
    if (modbusType > 3) return NotUsed();
    row = kVc1InputsModbusSpeed + modbusType;
  } else {
    row = kVc1InputsCanOpen;
  }
  return *Vc1InputFunctionTable[row].Input[input];
}

const Vc1InputFunctionRecord& Vc1InputFunctionOfInput(uint8_t view, unsigned input) {
  if (view > 1) return NotUsed();
  uint16_t bus, io, mdb;
  {
    // One lock covers all three reads, so the selectors belong to the same state of the image. The
    // lookup needs only the copies and runs unlocked.
    std::lock_guard<std::mutex> g(_VC1.ImageLock);
    const uint8_t* image = _VC1.DriveImage[view];
    bus = U16(image, Vc1Fields::kControlType);
    io = U16(image, Vc1Fields::kIoControlMode);
    mdb = U16(image, Vc1Fields::kModbusControlMode);
  }
  return Vc1InputFunctionOf(bus, io, mdb, input);
}

Vc1MdbInputLayoutState Vc1MdbInputLayoutOf(uint16_t busType, uint16_t ioType, uint16_t modbusType) {
  Vc1MdbInputLayoutState s;
  if (busType == kBusIo) {
    // Type 0 frees the limits and the reversal, type 2 the limits alone; any other type leaves
    // only the power mode.
    s.limitsSettable = ioType == 0 || ioType == 2;
    s.reverse = ioType == 0;
    s.input4 = s.reverse ? Vc1Input4Text::Empty : Vc1Input4Text::Function;
    s.powerMode = true;
    return s;
  }
  s.measureSettable = true;
  s.measureData = true;
  // Type 1 stops here: the measurement parts are on, while I.2 to I.4 keep their fixed functions.
  if (modbusType == 1) return s;
  s.limitsSettable = true;
  s.limitsFlagPanels = true;
  if (modbusType == 3) {
    s.homeContact = true;
    s.input4 = Vc1Input4Text::Captioned;
  }
  return s;
}
