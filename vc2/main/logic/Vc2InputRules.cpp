/*
 * Works out what each drive input does from a settings image, produces its display text, and
 * changes input functions and active levels. A setter edits the image first and then hands the
 * address of the changed field to one shared write step, which forwards it through replaceable
 * hooks for view 0 and leaves other views as image edits. For the texts, the drive model selects
 * the terminal layout, the operating class selects a bit in the function's validity mask, and the
 * function table supplies the name. The FieldBus/IO selection lives in the digital function and,
 * depending on the control source, in a bus setting as well, so assigning it first clears the
 * earlier holders and then writes both places.
 */
#include "vc2/main/logic/Vc2InputRules.h"

#include <cstring>
#include <mutex>

#include "core/DevCaption.h"
#include "core/Globvar.h"
#include "core/LinkRecords.h"
#include "core/Settings.h"
#include "links/msg/MessageRequests.h"
#include "vc2/main/logic/Vc2Logic.h"

#include "core/texts/DriveControlTexts.h"

// ---- Writes ------------------------------------------------------------------------------

Vc2InputWriteHooks& Vc2InputWriter() {
  // Built on the first call and returned by reference, so an assignment through it redirects the
  // later writes of this module until Vc2InputWriterReset puts the two default senders back.
  static Vc2InputWriteHooks hooks{&DrvSendVar, &DrvSendVarSel};
  return hooks;
}

void Vc2InputWriterReset() { Vc2InputWriter() = Vc2InputWriteHooks{&DrvSendVar, &DrvSendVarSel}; }

namespace {

// Selector "default": the bus selector of the live view.
constexpr int kDefaultSelector = -1;

// The caller must have changed the image already: this passes on only the field's address. A view
// other than 0 sends nothing, and an empty hook is skipped.
void Write(int view, const void* field, int selector) {
  if (view != 0) return;
  const Vc2InputWriteHooks& w = Vc2InputWriter();
  if (selector == kDefaultSelector) {
    if (w.sendVar) w.sendVar(field);
  } else if (w.sendVarSel) {
    w.sendVarSel(field, static_cast<uint16_t>(selector));
  }
}

// Reads, changes and stores the whole word so that the other 15 bits survive: setting bit 3 in
// 0x0001 gives 0x0009.
void SetBit16(uint8_t* img, uint32_t off, unsigned bit, bool on) {
  uint16_t v = ImgU16(img, off);
  v = on ? static_cast<uint16_t>(v | (1u << bit)) : static_cast<uint16_t>(v & ~(1u << bit));
  ImgPutU16(img, off, v);
}

}  // namespace

// ---- Tables ---------------------------------------------------------------------------

bool Vc2InputFunctionValid(uint32_t code, unsigned cls) {
  // Code 0 means no function and is never valid. The class is a bit position in the mask, hence
  // the limit of 32: class 9 tests bit 9. The code is checked against the table size before the
  // row is read.
  return code > 0 && code < InputFunctionCount && cls < 32 && (InputFunctionTable[code].ValidityMask >> cls) & 1u;
}

bool Vc2BusInputFunctionValid(uint32_t code, unsigned cls) {
  return code > 0 && code < BusInputFunctionCount && cls < 32 &&
         (BusInputFunctionTable[code].ValidityMask >> cls) & 1u;
}

// ---- Layout and fields -----------------------------------------------------------

namespace {

// Each row gives the number of inputs that are always digital, the total, and the inputs whose
// terminal is shared with an analog input. Models 0 and 1 have inputs 0 to 5 digital and 6 and 7
// shared; models 2 and 3 have 0 to 7 digital and 8 to 10 shared.
constexpr InputLayout kLayouts[4] = {
    {6, 8, {6, 7, kNoInput}},
    {6, 8, {6, 7, kNoInput}},
    {8, 11, {8, 9, 10}},
    {8, 11, {8, 9, 10}},
};

// Bits of "Drive flag1" that make x1, x2, x3 digital inputs.
constexpr unsigned kSharedFlagBit[3] = {2, 3, 11};

}  // namespace

// A model number above 3 gets the layout of model 3, so the reference returned is valid for any
// number.
const InputLayout& Vc2InputLayout(unsigned model) { return kLayouts[model < 4 ? model : 3]; }

// Image offsets per input, in the order digital, Modbus, CANopen, Profinet. The first two fields
// are 16-bit words, the last two single bytes. An offset of 0 means the input has no such setting,
// and users must test for it, or they would touch byte 0 of the image.
const InputFieldMap Vc2InputFields[kVc2MaxInputs] = {
    {142, 6414, 7204, 7381}, {144, 6416, 7205, 7382}, {146, 6418, 0, 0},       {148, 6420, 0, 0},
    {150, 6422, 0, 0},       {152, 6424, 7206, 7383}, {154, 6426, 7207, 7878}, {156, 6428, 7208, 7879},
    {172, 6432, 0, 0},       {174, 6434, 0, 0},       {176, 6436, 0, 0},
};

// ---- Operating class -------------------------------------------------------------

unsigned Vc2OperatingClassUnderLock(const uint8_t* img) {
  // The caller holds _VC2.ImageLock, since the live branch reads the status record. Without an
  // image the class is 0.
  if (!img) return 0;
  // The live image is recognised by its address, so a copy of it is judged by its stored settings
  // and not by the drive's status.
  const bool live = img == _VC2.DriveImage[0];
  const uint16_t source = ImgU16(img, kVc2OffControlSource);
  int t;
  if (live && (_VxCm._DrvAfeCm._Comx.LinkFlags[0].load() & LF0_FW_COMPATIBLE)) {
    // The signed cast keeps a negative mode negative: 0xFF becomes -1, reaches the default case
    // and gives class 0.
    t = static_cast<int8_t>(_VC2.Status.Byte3);
  } else if (source == kBusModbus || source == kBusEtherNetIp) {
    t = ImgU16(img, kVc2OffModbusControlType);
  } else {
    t = ImgU16(img, kVc2OffIoControlType);
  }
  const bool selBit = (ImgU16(img, kVc2OffSelectionIndex) & 0x8000) != 0;
  switch (t) {
    case 0: return ImgU16(img, kVc2OffSpeedRefType) == 3 ? 9 : 0;
    case 1: return 1;
    case 2: return 2;
    case 3: {
      // This source is the one recorded for the view and can differ from the one stored in the
      // image, so it is tested first: with EtherNet/IP there the class is 3, whatever the
      // selection bit says.
      const uint16_t viewSource = _VxCm._DrvAfeCm.ControlSource[live ? 0 : 1];
      if (viewSource == kBusEtherNetIp) return 3;
      if (source == kBusEtherNetIp) return selBit ? 3 : 5;
      const uint16_t m = ImgU16(img, kVc2OffPosManagement);
      // Management 2 gives class 5; a value above 4 has no class of its own and gives 0.
      return m <= 4 ? 3 + m : 0;
    }
    case 4: return 8;
    case 5: {
      const uint16_t m = ImgU16(img, kVc2OffPressManagement);
      return m == 0 ? 10 : (m == 1 || m == 2) ? 11 : 0;
    }
    case 6: {
      if (source == kBusEtherNetIp) return selBit ? 13 : 12;
      const uint16_t m = ImgU16(img, kVc2OffCylinderManagement);
      // Management 1 gives class 13, the same class that EtherNet/IP reaches through the selection
      // bit.
      return m <= 2 ? 12 + m : 0;
    }
    case 7: return 15;
    case 8: return 16;
    default: return 0;
  }
}

// Must not be called with ImageLock already held, because std::mutex cannot be locked twice by one
// thread; such code calls Vc2OperatingClassUnderLock.
unsigned Vc2OperatingClass(const uint8_t* img) {
  // The live image's class takes the drive's status, the link thread's.
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  return Vc2OperatingClassUnderLock(img);
}

// ---- Texts ---------------------------------------------------------------------------

namespace {

using Text4 = LangText4;
constexpr Text4 kAnalogInputNames[3] = {
    drivetext::kAnalogInput1,
    drivetext::kAnalogInput2,
    drivetext::kAnalogInput3,
};
constexpr const wchar_t* kUnavailable = L" -----";

// Which shared terminal (0..2) input n is, or -1.
int SharedIndex(const InputLayout& lay, unsigned n) {
  // The position found also indexes kSharedFlagBit and kAnalogInputNames, so the three lists must
  // keep the same order. Unused places are skipped so that they match no input.
  for (int i = 0; i < 3; ++i)
    if (lay.Shared[i] != kNoInput && lay.Shared[i] == n) return i;
  return -1;
}

enum class FnTable { Digital, Modbus };

// Common to the digital and the Modbus texts; only the field read and the function table differ.
// It locks the image through Vc2OperatingClass, so the caller must not hold ImageLock. The colour
// is set on every path, also when the text is empty.
UnicodeString InputText(const uint8_t* img, unsigned n, uint32_t& colour, FnTable which) {
  colour = kInputColourBlack;
  if (!img || n >= kVc2MaxInputs) return UnicodeString();
  const unsigned model = Vc2DriveModel();
  const InputLayout& lay = Vc2InputLayout(model);
  // On model 1 the terminal of I7 can work as output 2.
  const bool unavailable = model == 1 && n == 7 && (ImgU16(img, kVc2OffSettingFlags2) & 0x40);
  const int shared = SharedIndex(lay, n);
  // A shared terminal counts as digital only when its flag bit is set: input 6 on model 0 is
  // shared terminal 0 and depends on bit 2 of the drive flags.
  const bool digital =
      n < lay.DigitalOnly || (shared >= 0 && (ImgU16(img, kVc2OffDriveFlag1) >> kSharedFlagBit[shared]) & 1u);
  if (unavailable) {
    colour = kInputColourGrey;
    return kUnavailable;
  }
  // A shared terminal left analog shows its analog name. An input that this model does not have,
  // such as 8 on model 0, gives an empty text.
  if (!digital) {
    return shared >= 0 ? UnicodeString(kAnalogInputNames[shared].Text[UiLang()]) : UnicodeString();
  }
  auto codeOf = [img, which](unsigned i) {
    return ImgU16(img, which == FnTable::Digital ? Vc2InputFields[i].Digital : Vc2InputFields[i].Modbus);
  };
  const uint16_t c = codeOf(n);
  const unsigned cls = Vc2OperatingClass(img);
  // This check also guards the table access below: a code read from the image may lie beyond the
  // table, and only a valid one is used as an index.
  const bool valid = which == FnTable::Digital ? Vc2InputFunctionValid(c, cls) : Vc2BusInputFunctionValid(c, cls);
  if (!valid) {
    colour = kInputColourGrey;
    return kUnavailable;
  }
  const StateIndicatorRecord& row = which == FnTable::Digital ? InputFunctionTable[c] : BusInputFunctionTable[c];
  UnicodeString text = L" " + IndicatorLongName(row);
  // Inputs that select by bits are numbered among the inputs holding the
  // same function.
  const bool bitsAndInputs = which == FnTable::Digital ? c == FUNC_SELECT_START : c == BUS_FUNC_SELECT_START;
  const bool bitsOnly = which == FnTable::Digital && c == FUNC_CAM_SELECT;
  if (bitsAndInputs || bitsOnly) {
    // Counts the lower inputs with the same code. If inputs 0, 3 and 5 hold it, input 5 gets k = 2
    // and the ending ": Bit2/In2", or ": Bit2" for the cam selection.
    unsigned k = 0;
    for (unsigned i = 0; i < n; ++i)
      if (codeOf(i) == c) ++k;
    const UnicodeString ks = std::to_wstring(k);
    text += L": Bit" + ks;
    if (bitsAndInputs) text += L"/In" + ks;
  }
  return text;
}

// The size is in bytes and includes the terminator: 20 bytes with a 2-byte wchar_t leave room for
// 9 characters, and longer text is cut. A buffer too small for one character is left untouched,
// which also keeps cap - 1 from wrapping.
wchar_t* CopyOut(const UnicodeString& text, wchar_t* buf, uint32_t sizeBytes) {
  if (!buf) return buf;
  const uint32_t cap = sizeBytes / sizeof(wchar_t);
  if (cap == 0) return buf;
  const std::size_t n = text.size() < cap - 1 ? text.size() : cap - 1;
  std::wmemcpy(buf, text.data(), n);
  buf[n] = L'\0';
  return buf;
}

}  // namespace

UnicodeString Vc2InputFunctionText(const uint8_t* image, int view, unsigned n, uint32_t& colour) {
  (void)view;
  return InputText(image, n, colour, FnTable::Digital);
}

UnicodeString Vc2BusInputFunctionText(const uint8_t* image, int view, unsigned n, uint32_t& colour) {
  (void)view;
  return InputText(image, n, colour, FnTable::Modbus);
}

wchar_t* Vc2FormatInputFunctionName(const uint8_t* image, int view, unsigned n, uint32_t& colour, wchar_t* buf,
                                    uint32_t sizeBytes) {
  return CopyOut(Vc2InputFunctionText(image, view, n, colour), buf, sizeBytes);
}

wchar_t* Vc2FormatBusInputFunctionName(const uint8_t* image, int view, unsigned n, uint32_t& colour, wchar_t* buf,
                                       uint32_t sizeBytes) {
  return CopyOut(Vc2BusInputFunctionText(image, view, n, colour), buf, sizeBytes);
}

// ---- Bus input settings ------------------------------------------------------------

void Vc2RemoveDuplicateInputFunctions(uint8_t* const fields[5], const uint8_t* changed,
                                      const std::function<void(int)>& clearCombo, int view) {
  if (!fields || !changed) return;
  const bool large = Vc2DriveModel() >= 2;
  // Models 0 and 1 use the first three of the five fields, of which the first is protected; larger
  // models use all five with the first three protected. Protected fields may share a repeatable
  // code.
  const int examined = large ? 5 : 3;
  const int protectedCount = large ? 3 : 1;
  auto repeatable = [](uint8_t code) { return code == 3 || code == 4 || code == 9; };
  // The changed entry is found by address, not by value, so the pointer must be one of the five
  // fields; otherwise it stays -1 and no field is exempt as the changed one.
  int changedEntry = -1;
  for (int e = 0; e < 5; ++e)
    if (fields[e] == changed) changedEntry = e;
  const uint8_t code = *changed;
  // Zero is the cleared state, which several fields may hold at once.
  if (code == 0) return;
  // A repeatable code set in a protected field removes nothing, not even the same code in an
  // unprotected field.
  if (changedEntry >= 0 && changedEntry < protectedCount && repeatable(code)) return;
  for (int e = 0; e < examined; ++e) {
    if (e == changedEntry || !fields[e] || *fields[e] != code) continue;
    // On a large model, code 3 set in entry 4 leaves a 3 in entry 1 alone but clears a 3 in entry
    // 3.
    if (e < protectedCount && repeatable(code)) continue;
    *fields[e] = 0;
    // The field is already 0 when the callback runs, and the write follows it.
    if (clearCombo) clearCombo(e);
    Write(view, fields[e], kDefaultSelector);
  }
}

// ---- Level bits -------------------------------------------------------------------------

namespace {

struct LevelBit {
  uint32_t offset;
  uint8_t bit;
};

// Level flags of the CANopen-profile (A 7202, B 7186) and Profinet (A 7378,
// B 7380) settings for inputs 0..7. The writable ones are inputs 0, 1, 5,
// 6, 7; the bits of 2, 3 and 4 are only read.
LevelBit LevelOf(unsigned n, uint32_t offA, uint32_t offB) {
  // The default names byte 0, bit 0, which is not a level flag, so callers must check the input
  // number before using the result.
  switch (n) {
    case 0: return {offA, 0};
    case 1: return {offA, 1};
    case 2: return {offB, 1};
    case 3: return {offB, 3};
    case 4: return {offB, 4};
    case 5: return {offB, 6};
    case 6: return {offA, 2};
    case 7: return {offA, 3};
    default: return {0, 0};
  }
}

bool LevelWritable(unsigned n) { return n == 0 || n == 1 || n == 5 || n == 6 || n == 7; }

void SetLevelByte(int view, unsigned n, bool level, uint32_t offA, uint32_t offB, int selector) {
  uint8_t* img = Vc2ViewImage(view);
  // Inputs 2, 3 and 4 are ignored without notice, so a caller gets no sign that their level was
  // not changed.
  if (!img || !LevelWritable(n)) return;
  const LevelBit lb = LevelOf(n, offA, offB);
  uint8_t& b = img[lb.offset];
  b = level ? static_cast<uint8_t>(b | (1u << lb.bit)) : static_cast<uint8_t>(b & ~(1u << lb.bit));
  Write(view, &b, selector);
}

uint8_t GetLevelByte(int view, unsigned n, uint32_t offA, uint32_t offB) {
  const uint8_t* img = Vc2ViewImage(view);
  if (!img || n > 7) return 0;
  const LevelBit lb = LevelOf(n, offA, offB);
  return (img[lb.offset] >> lb.bit) & 1u;
}

}  // namespace

void Vc2SetModbusInputLevel(int view, unsigned n, bool level) {
  uint8_t* img = Vc2ViewImage(view);
  // The level mask is a 16-bit word with one bit per input.
  if (!img || n >= 16) return;
  SetBit16(img, kVc2OffModbusInputLevelMask, n, level);
  Write(view, img + kVc2OffModbusInputLevelMask, 1);
}

void Vc2SetCanOpenInputLevel(int view, unsigned n, bool level, uint16_t selector) {
  SetLevelByte(view, n, level, kVc2OffCanLevelA, kVc2OffCanLevelB, selector);
}

void Vc2SetProfinetInputLevel(int view, unsigned n, bool level) {
  SetLevelByte(view, n, level, kVc2OffPnLevelA, kVc2OffPnLevelB, 4);
}

uint8_t Vc2GetCanOpenInputLevel(int view, unsigned n) {
  return GetLevelByte(view, n, kVc2OffCanLevelA, kVc2OffCanLevelB);
}

uint8_t Vc2GetProfinetInputLevel(int view, unsigned n) {
  return GetLevelByte(view, n, kVc2OffPnLevelA, kVc2OffPnLevelB);
}

// Types 1 and 2 store the level in both the Modbus mask and the CANopen-profile flags, so the two
// agree for the writable inputs. Type 3 touches the same CANopen flags but writes them with
// selector 3.
void Vc2SetBusInputLevel(int view, unsigned n, bool level, uint16_t busType) {
  switch (busType) {
    case 1:
    case 2:
      Vc2SetModbusInputLevel(view, n, level);
      Vc2SetCanOpenInputLevel(view, n, level, 2);
      break;
    case 3: Vc2SetCanOpenInputLevel(view, n, level, 3); break;
    case 4: Vc2SetProfinetInputLevel(view, n, level); break;
    default: break;
  }
}

// ---- FieldBus/IO selection -------------------------------------------------------------

bool Vc2HasFieldbusIoSelectInput() {
  const uint8_t* img = Vc2ViewImage(0);
  const uint16_t b = DevBusTypeOfBoard();
  if (b < 1 || b > 4) return false;
  const InputLayout& lay = Vc2InputLayout(Vc2DriveModel());
  for (unsigned i = 0; i < lay.Total && i < kVc2MaxInputs; ++i) {
    const InputFieldMap& f = Vc2InputFields[i];
    // The digital function alone is not enough: the setting of the board's own bus must hold the
    // selection on the same input too, otherwise the search goes on.
    if (ImgU16(img, f.Digital) != FUNC_FIELDBUS_IO_SELECT) continue;
    switch (b) {
      case 1:
        if (ImgU16(img, f.Modbus) == BUS_FUNC_FIELDBUS_IO_SELECT) return true;
        break;
      case 2:
      case 3:
        if (f.CanOpen && img[f.CanOpen] == BUS_SETTING_FIELDBUS_IO_SELECT) return true;
        break;
      case 4:
        if (f.Profinet && img[f.Profinet] == BUS_SETTING_FIELDBUS_IO_SELECT) return true;
        break;
    }
  }
  return false;
}

void Vc2ClearFieldbusIoSelectInputs(int view) {
  uint8_t* img = Vc2ViewImage(view);
  if (!img) return;
  const InputLayout& lay = Vc2InputLayout(Vc2DriveModel());
  for (unsigned i = 0; i < lay.Total && i < kVc2MaxInputs; ++i) {
    // The pointer already includes the field's offset, which is why the reads and writes below use
    // offset 0.
    uint8_t* f = img + Vc2InputFields[i].Digital;
    if (ImgU16(f, 0) != FUNC_FIELDBUS_IO_SELECT) continue;
    ImgPutU16(f, 0, 0);
    Write(view, f, 0);
  }
  // Source 1 pairs with the CANopen-profile settings and source 2 with the
  // Modbus bus inputs (the assignment and the level below pair the same
  // way). It looks swapped against the source numbers, but the Modbus
  // inputs page relies on exactly this reach (it leaves a second Modbus
  // input with FieldBus/IO to this routine) and nothing on the drive's side
  // says otherwise, so it stays. Under the Profinet source only the
  // digital inputs are cleared: the Profinet bytes are the Profinet page's.
  const uint16_t source = ImgU16(img, kVc2OffControlSource);
  if (source == kBusModbus) {
    // Only the purely digital inputs are visited here, while the loop above covers the shared ones
    // as well.
    for (unsigned i = 0; i < lay.DigitalOnly; ++i) {
      const uint16_t off = Vc2InputFields[i].CanOpen;
      if (!off || img[off] != BUS_SETTING_FIELDBUS_IO_SELECT) continue;
      img[off] = 0;
      Write(view, img + off, 2);
    }
  } else if (source == kBusCanOpen) {
    for (unsigned i = 0; i < lay.DigitalOnly; ++i) {
      uint8_t* f = img + Vc2InputFields[i].Modbus;
      if (ImgU16(f, 0) != BUS_FUNC_FIELDBUS_IO_SELECT) continue;
      ImgPutU16(f, 0, 0);
      Write(view, f, 1);
    }
  }
}

void Vc2AssignFieldbusIoSelectInput(int view, unsigned n, bool level) {
  uint8_t* img = Vc2ViewImage(view);
  if (!img || n >= kVc2MaxInputs) return;
  // Clearing must come first: done later, it would wipe the new assignment. It also removes the
  // function from a digital input that held it before.
  Vc2ClearFieldbusIoSelectInputs(view);
  ImgPutU16(img, Vc2InputFields[n].Digital, FUNC_FIELDBUS_IO_SELECT);
  Write(view, img + Vc2InputFields[n].Digital, kDefaultSelector);
  SetBit16(img, kVc2OffInputLevelMask, n, level);
  Write(view, img + kVc2OffInputLevelMask, kDefaultSelector);
  const uint16_t source = ImgU16(img, kVc2OffControlSource);
  if (source == kBusModbus) {
    // With the Modbus source and input 5, the digital word at 152 and level bit 5 are written,
    // then bit 6 of the CANopen level byte B and the function byte at 7206. Input 2 has no CANopen
    // setting, so nothing is mirrored for it.
    Vc2SetCanOpenFieldbusIoSelect(view, n, level, 2);
  } else if (source == kBusCanOpen) {
    Vc2SetModbusFieldbusIoSelect(view, n, level);
  }
}

// Changes the polarity only. The function assignment is neither checked nor moved, so the caller
// must pass the input that holds the selection.
void Vc2SetFieldbusIoSelectLevel(int view, unsigned n, bool level) {
  uint8_t* img = Vc2ViewImage(view);
  if (!img || n >= kVc2MaxInputs) return;
  SetBit16(img, kVc2OffInputLevelMask, n, level);
  Write(view, img + kVc2OffInputLevelMask, kDefaultSelector);
  const uint16_t source = ImgU16(img, kVc2OffControlSource);
  if (source == kBusModbus) {
    Vc2SetCanOpenInputLevel(view, n, level, 2);
  } else if (source == kBusCanOpen) {
    Vc2SetModbusInputLevel(view, n, level);
  }
}

// The level is written before the function here, the reverse of the digital pair in
// Vc2AssignFieldbusIoSelectInput. Other inputs that hold the function are left as they are.
void Vc2SetModbusFieldbusIoSelect(int view, unsigned n, bool level) {
  uint8_t* img = Vc2ViewImage(view);
  if (!img || n >= kVc2MaxInputs) return;
  Vc2SetModbusInputLevel(view, n, level);
  uint8_t* f = img + Vc2InputFields[n].Modbus;
  ImgPutU16(f, 0, BUS_FUNC_FIELDBUS_IO_SELECT);
  Write(view, f, 1);
}

void Vc2SetCanOpenFieldbusIoSelect(int view, unsigned n, bool level, uint16_t selector) {
  uint8_t* img = Vc2ViewImage(view);
  if (!img || n >= kVc2MaxInputs) return;
  Vc2SetCanOpenInputLevel(view, n, level, selector);
  const uint16_t off = Vc2InputFields[n].CanOpen;
  // Without this test an input that has no CANopen setting would overwrite byte 0 of the image.
  if (!off) return;
  img[off] = BUS_SETTING_FIELDBUS_IO_SELECT;
  Write(view, img + off, selector);
}

// Works like the CANopen variant on the Profinet bytes, with selector 4 fixed.
// Vc2AssignFieldbusIoSelectInput does not call it, so under the Profinet source this setting has
// to be made separately.
void Vc2SetProfinetFieldbusIoSelect(int view, unsigned n, bool level) {
  uint8_t* img = Vc2ViewImage(view);
  if (!img || n >= kVc2MaxInputs) return;
  Vc2SetProfinetInputLevel(view, n, level);
  const uint16_t off = Vc2InputFields[n].Profinet;
  if (!off) return;
  img[off] = BUS_SETTING_FIELDBUS_IO_SELECT;
  Write(view, img + off, 4);
}
