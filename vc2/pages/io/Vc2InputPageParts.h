// What the VC2 inputs pages share: the I/O input page, the Modbus, Profibus
// and Profinet inputs pages. On the rows every line's inputs pages share
// (pages/InputPageParts.h): the control type and mode texts of the header,
// the ADC row split by drive model and the texts the pages repeat (the
// output-2 option, position measurement, limit switches). User-interface
// thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "core/Messaggi.h"
#include "pages/InputPageParts.h"
#include "vc2/pages/Vc2PagePattern.h"

extern const LangText4 kVc2TxtOut2Option;      // "Imposta Out2/(Analog2-In. Digit7)"
extern const wchar_t* const kVc2Out2Items[2];  // "Analog2-In. Digit7", "Output2" in every language
extern const LangText4 kVc2TxtMeasuring;       // "Misura posizione"
extern const LangText4 kVc2TxtMeasuringMode;   // "Modo misura posizione"
extern const LangText4 kVc2TxtContinuous;      // "Continuo"
extern const LangText4 kVc2TxtOneShot;         // "Singolo"
extern const LangText4 kVc2TxtLimitCW;         // "Fine Corsa CW"
extern const LangText4 kVc2TxtLimitCCW;        // "Fine Corsa CCW"
extern const LangText4 kVc2TxtPolarity;        // "Polarità"
extern const LangText4 kVc2TxtAddress;         // "Indirizzo"

// The name of control type 0..8 ("[0]Speed" ...), "" beyond.
UnicodeString Vc2ControlTypeName(uint16_t type);
// The mode text of a control type in an image: the positioning management
// for type 3, "Tab-Speed" for type 0 with speed-reference type 3, else
// "-----" (also for a management the table does not name).
UnicodeString Vc2ControlModeText(const uint8_t* image, uint16_t type);

// The ADC row: three equal columns when the model has ADC3, else ADC1 the
// left half and ADC2 the rest (ADC3 hidden).
void Vc2LayoutAdcRow(TPanel* const adc[3], bool withAdc3, int width, int height);

// Stacks controls from `top`, each 2 pixels below the one before; returns
// the top after the last (its bottom plus 2).
int Vc2StackRows(std::initializer_list<TControl*> rows, int top);

// The live values every inputs page shows: the three measured positions
// and the converters (signed) and the measured input speed ("0.00").
void Vc2AddInputLiveDisplays(TPageFrame& frame, TPanel* initial, TPanel* final, TPanel* delta,
                             TPanel* const adc[3], TPanel* speed);

// The option row's two items and its item from bit 6 of the setting flags.
void Vc2FillOut2Combo(TComboBox* combo, uint16_t settingFlags2);

// Bits of the words the inputs pages share: the output-2 option of the
// setting flags (1466) and the enable and mode of the position measurement.
constexpr unsigned kVc2Out2Bit = 6;
constexpr unsigned kVc2MeasureEnableBit = 7;
constexpr unsigned kVc2MeasureModeBit = 9;
// The output-2 option row of drive model 1 (bit 6 of the setting flags).
struct Vc2Out2Row {
  TPanel* Panel_set_bsk_out2_analog2 = nullptr;
  TComboBox* ComboBox_set_bsk_out2_analog2 = nullptr;
  TPanel* Panel_var_flg_set_bsk_out2_analog2 = nullptr;

  // The row `width` wide at (8, top) of `parent`, its combo at comboLeft.
  void MakeOut2Row(TPageFrame& frame, TWinControl* parent, int top, int width, int comboLeft, int comboWidth);
  // The user's choice: the bit into the image and the flag panel, then
  // `shown` (what the page redraws), then in view 0 the write and the
  // remote toolbars.
  void Out2Chosen(TPageFrame& frame, const std::function<void()>& shown = {});
  // A read-back that differs in the option bit: that bit alone (the other
  // bits belong to other pages) into the image, the combo and the flag
  // panel. True when it did.
  bool ReadBackOut2(TPageFrame& frame);
};

// The ADC row of an inputs page: three caption panels with their values.
struct Vc2AdcRow {
  TPanel* Panel_adcx = nullptr;
  TPanel* Panel_adc_str[3] = {};
  TPanel* Panel_adc_dat[3] = {};
  // The row `width` wide at (8, 0) of `parent`; the page places it.
  void MakeAdcRow(TComponent* owner, TWinControl* parent, int width);
};

// The live rows at the foot of an inputs page: the converters, the
// measured input speed and the input word, in that order.
struct Vc2InputLiveRows : Vc2AdcRow {
  TPanel* Panel_input_vel_mis_rpm_str = nullptr;
  TPanel* Panel_input_vel_mis_rpm_dat = nullptr;
  TPanel* Panel_digital_inputs_str = nullptr;
  TPanel* Panel_digital_inputs_dat = nullptr;
  void MakeLiveRows(TComponent* owner, TWinControl* parent, int width);
};

// The position measurement group of the bus inputs pages: the enable
// check box (with its on/off panel when asked) and the mode combo on the
// measuring word, then the measured positions.
struct Vc2MeasureRows {
  TGroupBox* GroupBox_dati_misura_pos = nullptr;
  TPanel* Panel_inx_pos_mis_enable_row = nullptr;
  TCheckBox* CheckBox_inx_pos_mis_enable = nullptr;
  TPanel* Panel_inx_pos_mis_enable_on_off = nullptr;  // null where not asked
  TPanel* Panel_inx_pos_mis_enable = nullptr;
  TPanel* Panel_inx_pos_mis_mode = nullptr;
  TComboBox* ComboBox_inx_pos_mis_mode = nullptr;
  TPanel* Panel_inx_pos_mis_mode_dat = nullptr;
  TPanel* Panel_pos_cmp_mis1_str = nullptr;
  TPanel* Panel_pos_cmp_mis1_dat = nullptr;
  TPanel* Panel_pos_cmp_mis2_str = nullptr;
  TPanel* Panel_pos_cmp_mis2_dat = nullptr;
  TPanel* Panel_pos_delta_mis_str = nullptr;
  TPanel* Panel_pos_delta_mis_dat = nullptr;
  void MakeMeasureRows(TPageFrame& frame, TWinControl* parent, int width, int checkWidth, bool onOff);
};

// The rows of the fixed-role inputs: the clockwise and counter-clockwise
// limit switches (enable and level) and the home switch level.
struct Vc2LimitSwitchRows {
  TCheckBox* CheckBox_fine_corsa_CW_enable = nullptr;
  TPanel* Panel_fine_corsa_CW_enable_on_off = nullptr;
  TPanel* Panel_fine_corsa_CW_volt = nullptr;
  TComboBox* ComboBox_fine_corsa_CW_volt = nullptr;
  TPanel* Panel_par_inset_fine_corsa_CW = nullptr;
  TCheckBox* CheckBox_fine_corsa_CCW_enable = nullptr;
  TPanel* Panel_fine_corsa_CCW_enable_on_off = nullptr;
  TPanel* Panel_fine_corsa_CCW_volt = nullptr;
  TComboBox* ComboBox_fine_corsa_CCW_volt = nullptr;
  TPanel* Panel_par_inset_fine_corsa_CCW = nullptr;
  TPanel* Panel_fine_corsa_home_volt = nullptr;
  TComboBox* ComboBox_fine_corsa_home_volt = nullptr;
  TPanel* Panel_par_inset_fine_corsa_home = nullptr;
  // In the input rows `rows`: the limit switches on inputs cw and ccw (the
  // check box `checkWidth` wide at 40, its on/off panel after it), the home
  // level on input home; each level combo in a panel at levelLeft,
  // levelWidth wide, and a flag panel at the row's end.
  void MakeLimitRows(TPageFrame& frame, TPanel* const* rows, unsigned cw, unsigned ccw, unsigned home,
                     int checkWidth, int levelLeft, int levelWidth);
};

// The hint of a level combo: "Polarità I.1", with " - Indirizzo: ..."
// where the view's bus gives the word an address.
std::wstring Vc2LevelHint(const uint8_t* field, const wchar_t* input, uint8_t view);

// The level word of the bus inputs (6430) read back: the image and each
// level combo follow it.
void Vc2ReadBackBusLevels(TPageFrame& frame, TComboBox* const* levelCombos, unsigned count);

// The drive's digital input word as its last poll reply reports it (status
// record bytes 26..27, the word the main frame's input image shows), taken
// under the image lock.
uint16_t Vc2StatusInputWord();

// The input word panel of an inputs page ("00A5h"). Where the bus in force
// gives the input word no key the drive knows, the page's list leaves it
// out; the panel then follows the word of the drive's status record
// instead of showing "-----", so that the input states stay live under
// every source. "-----" in view 1 and while the link is not in normal
// communication.
class Vc2InputWordPanel {
 public:
  explicit Vc2InputWordPanel(TPanel* panel = nullptr) : Panel(panel) {}
  TPanel* Panel;  // set once, when the frame made it
  // PageLoad: view 1 hyphens, view 0 the word now.
  void Load(const TPageFrame& frame, bool readByList);
  // Each tick of view 0; readByList: the polled list reads the live word.
  void Refresh(const TPageFrame& frame, const PageRefreshGate& gate, bool readByList);

 private:
  void Show(uint16_t word);
  bool shown_ = false;
  uint16_t word_ = 0;
};
