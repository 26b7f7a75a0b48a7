// Digital-input functions of the VC2 drives: the function tables of the
// digital inputs and of the Modbus bus inputs, the input layout of each
// drive model, where every input's fields lie in the DriveImage, the
// operating class that decides which functions are valid, the texts shown
// for an input, the duplicate rule of the bus input settings, the coupling
// of the FieldBus/IO selection function between a digital input and the bus
// mappings, and the level bits of every bus.
//
// Every operation works on the DriveImage of a view (0 live drive, 1
// offline copy). Only for view 0 is a changed field also written to the
// drive, one variable at a time; view 1 changes the offline image only.
// No window code: combo boxes are reached through a callback.
#pragma once
#include <cstdint>
#include <functional>

#include "core/Messaggi.h"
#include "core/LampColours.h"
#include "platform/sys/Str.h"

// ---- Function codes and tables ----------------------------------------------------

enum : uint16_t {
  FUNC_NULL_OFF = 0,
  FUNC_POWER_ON = 1,
  FUNC_POWER_ON_RESET = 2,
  FUNC_RESET_ALARM = 4,
  FUNC_SELECT_START = 14,
  FUNC_CAM_SELECT = 17,
  FUNC_FIELDBUS_IO_SELECT = 25,
};
// Bus forms of the FieldBus/IO selection: Modbus bus-input code and the
// byte code of the CANopen-profile and Profinet input settings.
constexpr uint16_t BUS_FUNC_SELECT_START = 32;
constexpr uint16_t BUS_FUNC_FIELDBUS_IO_SELECT = 34;
constexpr uint8_t BUS_SETTING_FIELDBUS_IO_SELECT = 6;

constexpr uint32_t kInputFunctionRows = 40;      // room in the table
constexpr uint32_t kBusInputFunctionRows = 53;
extern const StateIndicatorRecord InputFunctionTable[kInputFunctionRows];
extern const uint32_t InputFunctionCount;        // rows in use: 33
extern const StateIndicatorRecord BusInputFunctionTable[kBusInputFunctionRows];
extern const uint32_t BusInputFunctionCount;     // rows in use: 43

// Glyph of a table row: width, height and bits per pixel of its BMP.
struct InputGlyphInfo {
  char Letter;
  uint16_t Width;
  uint16_t Height;
  uint16_t Bpp;
};
// The glyph letter (A..O) and BMP format of each row in use.
InputGlyphInfo InputFunctionGlyph(uint32_t code);
InputGlyphInfo BusInputFunctionGlyph(uint32_t code);

// Colours (TColor values).
constexpr uint32_t kInputColourBlack = 0x000000;
constexpr uint32_t kInputColourGrey = 0x808080;
constexpr uint32_t kInputColourYellow = 0x00FFFF;
constexpr uint32_t kInputColourGreen = 0x00FF00;

// Code c of a table is valid in a class when 0 < c < rows in use and bit
// `cls` of the row's mask is set.
bool Vc2InputFunctionValid(uint32_t code, unsigned cls);
bool Vc2BusInputFunctionValid(uint32_t code, unsigned cls);

// ---- Layout and fields -----------------------------------------------------------

constexpr unsigned kVc2MaxInputs = 11;            // I0 .. I10
constexpr uint8_t kNoInput = 0xFF;

struct InputLayout {
  uint8_t DigitalOnly;   // inputs below this are always digital
  uint8_t Total;
  uint8_t Shared[3];     // x1, x2, x3: terminals of analog inputs 1..3, or kNoInput
};
// Layout of a drive model 0..3 (a larger value is taken as 3).
const InputLayout& Vc2InputLayout(unsigned model);

// Offsets of input n's fields (0 for "no mapping on that bus").
struct InputFieldMap {
  uint16_t Digital;      // u16 digital-input function
  uint16_t Modbus;       // u16 Modbus bus-input function
  uint16_t CanOpen;      // byte, CANopen-profile input setting
  uint16_t Profinet;     // byte, Profinet input setting
};
extern const InputFieldMap Vc2InputFields[kVc2MaxInputs];

enum : uint32_t {
  kVc2OffInputLevelMask = 158,        // bit n: digital input n active high
  kVc2OffModbusInputLevelMask = 6430, // bit n: Modbus bus input n active high
  kVc2OffDriveFlag1 = 1360,           // bits 2, 3, 11: x1, x2, x3 used as digital inputs
  kVc2OffSettingFlags2 = 1466,        // bit 6: model 1 terminal of I7 is output 2
  kVc2OffCanLevelA = 7202,
  kVc2OffCanLevelB = 7186,
  kVc2OffPnLevelA = 7378,
  kVc2OffPnLevelB = 7380,
  kVc2OffSpeedRefType = 1592,
  kVc2OffPosManagement = 1788,
  kVc2OffPressManagement = 5450,
  kVc2OffCylinderManagement = 5732,
  kVc2OffSelectionIndex = 7330,       // bit 15
};

// ---- Operating class -------------------------------------------------------------

// Class 0..16 of a view's image (image 0 of the VC2 line is the live view).
// Takes _VC2.ImageLock; callers that hold it call the UnderLock form.
unsigned Vc2OperatingClass(const uint8_t* image);
unsigned Vc2OperatingClassUnderLock(const uint8_t* image);

// ---- Texts ---------------------------------------------------------------------------

// Text and colour of input n in a view: " " + the function's long name in
// black when valid in the view's class, " -----" in grey otherwise; the
// name of the analog input for a shared terminal not used as digital
// input; "" for an input the model does not have. The buffer's size is in
// bytes; the text is cut to size / sizeof(wchar_t) - 1 characters and
// always ends with a zero. Returns the buffer.
wchar_t* Vc2FormatInputFunctionName(const uint8_t* image, int view, unsigned n, uint32_t& colour, wchar_t* buf,
                                    uint32_t sizeBytes);
// The same for Modbus bus input n.
wchar_t* Vc2FormatBusInputFunctionName(const uint8_t* image, int view, unsigned n, uint32_t& colour, wchar_t* buf,
                                       uint32_t sizeBytes);
// Whole-text forms.
UnicodeString Vc2InputFunctionText(const uint8_t* image, int view, unsigned n, uint32_t& colour);
UnicodeString Vc2BusInputFunctionText(const uint8_t* image, int view, unsigned n, uint32_t& colour);

// ---- Bus input settings ------------------------------------------------------------

// The CANopen-profile and Profinet input pages keep the setting bytes of
// inputs 0, 1, 5, 6, 7 (in that order) and a combo box per entry. After
// `changed` took a new code, the same code is cleared on the other entries
// (codes 3, 4 and 9 may repeat on the protected entries); clearCombo(e) is
// called for each entry e cleared, to set its combo box to item 0.
void Vc2RemoveDuplicateInputFunctions(uint8_t* const fields[5], const uint8_t* changed,
                                      const std::function<void(int)>& clearCombo, int view);

// ---- FieldBus/IO selection -------------------------------------------------------------

// Live drive only: some digital input has code 25 and the fitted bus maps
// that input to FieldBus/IO too.
bool Vc2HasFieldbusIoSelectInput();
void Vc2ClearFieldbusIoSelectInputs(int view);
void Vc2AssignFieldbusIoSelectInput(int view, unsigned n, bool level);
void Vc2SetFieldbusIoSelectLevel(int view, unsigned n, bool level);
void Vc2SetModbusFieldbusIoSelect(int view, unsigned n, bool level);
void Vc2SetCanOpenFieldbusIoSelect(int view, unsigned n, bool level, uint16_t selector);
void Vc2SetProfinetFieldbusIoSelect(int view, unsigned n, bool level);

// ---- Level bits -------------------------------------------------------------------------

void Vc2SetModbusInputLevel(int view, unsigned n, bool level);
// Inputs 0, 1, 5, 6, 7 only; other inputs change nothing.
void Vc2SetCanOpenInputLevel(int view, unsigned n, bool level, uint16_t selector);
void Vc2SetProfinetInputLevel(int view, unsigned n, bool level);
// Level flag of inputs 0..7 (0 for n > 7).
uint8_t Vc2GetCanOpenInputLevel(int view, unsigned n);
uint8_t Vc2GetProfinetInputLevel(int view, unsigned n);
// Level of input n on the mappings of a bus type (1, 2 Modbus and CANopen;
// 3 EtherCAT; 4 Profinet; others nothing).
void Vc2SetBusInputLevel(int view, unsigned n, bool level, uint16_t busType);

// ---- Writes ------------------------------------------------------------------------------

// How a changed field of the live image reaches the drive: the message
// layer's DrvSendVar / DrvSendVarSel unless replaced (tests record them).
struct Vc2InputWriteHooks {
  void (*sendVar)(const void* field);
  void (*sendVarSel)(const void* field, uint16_t selector);
};
Vc2InputWriteHooks& Vc2InputWriter();
void Vc2InputWriterReset();
