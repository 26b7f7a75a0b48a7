// Window-free rules of the VC2 motor feedback page: the feedback-type items
// of each drive model and which of them are reserved, the sheet a feedback
// type shows, the SSI offset form, the PWM caps of the serial encoders, the
// polled list and its interval, the texts of 64-bit counts, serial clock
// frequencies and BiSS makers, the Hall sectors of the wheel, the rows of
// the sensor status grids and the debounce of the application offset.
//
// Pure functions of their arguments (texts in the language given, 0
// Italian .. 3 Chinese); no globals, no locks; any code or index out of its
// table gives a neutral text ("-----") or "none", never an out-of-range read.
#pragma once
#include <cstdint>
#include <string>

// F is the feedback type (image 242), T the motor type (218), M the drive
// model 0..3.

// ---- feedback-type items -----------------------------------------------------

// 13 items on drive models 0 and 1, 14 on models 2 and 3.
unsigned Vc2MotFbItemCount(unsigned model);
// "0 - Incr. Encoder without Halls - J4" ...; empty beyond the count.
std::wstring Vc2MotFbItemText(unsigned model, unsigned code, unsigned lang);
// Items that cannot be chosen on a model ("Reserved").
bool Vc2MotFbReserved(unsigned model, unsigned code);
// "0 - PM rotary motor" ...; "-----" for a code outside 0..4.
std::wstring Vc2MotFbMotorTypeText(uint16_t motorType, unsigned lang);

// ---- layout ----------------------------------------------------------------------

enum class Vc2MotFbSheet {
  None,  // no sheet of its own: the sheets stay as they are
  IncrementOnly,
  IncrementAndHalls,
  HallsOnly,
  Ssi,
  Sensorless,
  Resolver,
  Biss,  // BiSS, EnDat and Hiperface
};
// Type 11 (SSI sin/cos) takes the SSI sheet on models 2 and 3.
Vc2MotFbSheet Vc2MotFbSheetFor(uint16_t feedbackType, unsigned model);
// The SSI sheet in its sin/cos variant.
bool Vc2MotFbSsiSinCos(uint16_t feedbackType, unsigned model);
// BiSS, EnDat and Hiperface sin/cos variants (8, 9, 13).
bool Vc2MotFbSerialSinCos(uint16_t feedbackType);
// F = 3, 11 or 12: the position shown on the SSI sheet.
bool Vc2MotFbSsiFamily(uint16_t feedbackType);
// True when the SSI application offset uses the 32-bit form: type 3 with
// at most 32 single-turn plus multi-turn bits.
bool Vc2MotFbSsi32(uint16_t feedbackType, uint16_t singleTurnBits, uint16_t multiTurnBits);

// ---- PWM caps ----------------------------------------------------------------------

// The highest PWM frequency (0.1 kHz) a feedback type allows: 160 for SSI
// (3), 140 for BiSS (6), 130 for the second BiSS variant (12), 120 for EnDat (7); 0
// for the types without a cap.
uint16_t Vc2MotFbPwmCap(uint16_t feedbackType);
// "PWM frequency limitation to: 16.0kHz" with the separator given.
std::wstring Vc2MotFbPwmCapMessage(uint16_t cap, unsigned lang, wchar_t separator);

// ---- polling -------------------------------------------------------------------------

enum Vc2MotFbList : int {
  kMotFbListNone = -1,
  kMotFbListIncremental = 0,
  kMotFbListEncoderHalls,
  kMotFbListHallsOnly,
  kMotFbListSerial,
  kMotFbListObserver,
  kMotFbListStart,
  kMotFbListSettings,
  kMotFbListResolver,
  kMotFbListCount
};
// The list polled for F, T and the active page of the PM sensorless page
// control (0 covariance, 1 start parameters, 2 settings).
Vc2MotFbList Vc2MotFbPolledList(uint16_t feedbackType, uint16_t motorType, int sensorlessPage);
// 40 ms for the encoder with Halls, 100 ms otherwise.
uint32_t Vc2MotFbPollInterval(uint16_t feedbackType);

// ---- texts of values ---------------------------------------------------------------

// A value with `decimals` decimals, rounded half away from zero, the point
// replaced by `separator`; no sign on a value that rounds to zero.
std::wstring Vc2MotFbFixed(double value, unsigned decimals, wchar_t separator);
// A 64-bit count: in integer mode the value itself; otherwise on a scale of
// 65536 per turn for `singleTurnBits` bits per turn (see the page).
std::wstring Vc2MotFbFormatCount64(int64_t value, bool integer, uint16_t singleTurnBits, wchar_t separator);
// "0.999000 MHz" above 998999 Hz, "998.999 KHz" otherwise.
std::wstring Vc2MotFbSerialFrequencyText(uint32_t hz, wchar_t separator);
// "Maker A ,BiSS-B" ... for a maker index; "-----" from 7 on and for 0.
std::wstring Vc2MotFbBissMakerText(uint32_t index);
// The position of the motor: whole units plus a fraction in 1/65536.
std::wstring Vc2MotFbPositionText(int32_t whole, uint16_t fraction, wchar_t separator);
// An angle of 65536 units per turn in degrees: "12.34" + suffix.
std::wstring Vc2MotFbDegreesText(uint16_t angle, wchar_t separator, const wchar_t* suffix);
// The same rounded to a whole number of at least three digits ("090").
std::wstring Vc2MotFbDegreesWholeText(uint16_t angle, const wchar_t* suffix);

// ---- Hall sensors -----------------------------------------------------------------

// The wheel sector (0..5) of a Hall code 1..6; -1 for 0, 7 and above.
int Vc2MotFbHallSector(unsigned hallCode);
// The Hall code printed on sector 0..5 (4, 5, 1, 3, 2, 6).
unsigned Vc2MotFbSectorLabel(unsigned sector);

// ---- status grids -----------------------------------------------------------------

struct Vc2MotFbCell {
  std::wstring Code;  // Hiperface alarm code "[1F]" drawn bold red before Text
  std::wstring Text;
  bool Bold = false;
  uint32_t Colour = 0;  // 0x00BBGGRR
  int Align = 0;        // 0 left, 2 centred
  bool Draw = true;     // false: nothing drawn
};
constexpr uint32_t kMotFbRed = 0x0000FF;
constexpr uint32_t kMotFbGreen = 0x008000;
constexpr uint32_t kMotFbBlack = 0x000000;

// What the grids read besides the cell's place.
struct Vc2MotFbGridState {
  uint8_t View = 0;
  uint16_t FeedbackType = 0;
  uint16_t MotorFlags = 0;   // word 216
  uint16_t SensorState = 0;  // "Resolver state"
  uint32_t HiperfaceAlarms = 0;
};
// Data cells (row 1 and beyond, column 1 or 2) of the three state grids.
Vc2MotFbCell Vc2MotFbResolverCell(const Vc2MotFbGridState& s, int col, int row, unsigned lang);
Vc2MotFbCell Vc2MotFbEncHallCell(const Vc2MotFbGridState& s, int col, int row, unsigned lang);
Vc2MotFbCell Vc2MotFbSerialCell(const Vc2MotFbGridState& s, int col, int row, unsigned lang);
// The name of Hiperface alarm bit 0..31, worded alike in every language;
// nullptr for the bits without a name (27..31) and beyond. The motor
// feedback page's grid and the position regulator page show it.
const wchar_t* Vc2HiperfaceAlarmName(unsigned bit);
// The code the encoder gives the alarm of a bit, as drawn before its name:
// "[01]" for bit 0 .. "[12]" for bit 17, then "[1C]" for bit 18 on.
std::wstring Vc2HiperfaceAlarmCodeText(unsigned bit);
// Rows (header included) of the serial-encoder grid in that state.
int Vc2MotFbSerialRowCount(const Vc2MotFbGridState& s);
// Header texts "Bit", "Description", "State" of column 0..2.
std::wstring Vc2MotFbGridHeader(int col, unsigned lang);

// ---- application offset debounce ---------------------------------------------------

// A read-back of the 32-bit application offset that differs from the shown
// value is taken at once after the start and afterwards only once it has
// differed at 41 consecutive calls, so that a brief disagreement while a
// write travels does not undo an edit.
class Vc2MotFbDebounce {
 public:
  static constexpr uint32_t kReload = 40;
  // True when the read-back is to be taken now.
  bool Step(bool differs);
  uint32_t Counter() const { return counter_; }
  void Reset() { counter_ = 0; }

 private:
  uint32_t counter_ = 0;
};
