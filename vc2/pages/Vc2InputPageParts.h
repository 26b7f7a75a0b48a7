// What the inputs pages share: the I/O input page, the Modbus, Profibus and
// Profinet inputs pages. Their row panels and drop-down combos, the owner
// drawing of a function item ("[07] - Limit Switch CW"), the control type
// and mode texts of the header, the ADC row split by drive model and the
// texts the pages repeat (levels, the output-2 option, position
// measurement, limit switches). User-interface thread only.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "core/Messaggi.h"
#include "vc2/pages/Vc2PagePattern.h"

extern const LangText4 kVc2TxtInputs;          // "Ingressi"
extern const LangText4 kVc2TxtDigitalInputs;   // "Ingressi Digitali"
extern const LangText4 kVc2TxtActiveLow;       // "Attivo basso"
extern const LangText4 kVc2TxtActiveHigh;      // "Attivo alto"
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
extern const wchar_t* const kVc2AdcNames[3];   // "ADC1", "ADC2", "ADC3"

// The name of control type 0..8 ("[0]Speed" ...), "" beyond.
UnicodeString Vc2ControlTypeName(uint16_t type);
// The mode text of a control type in an image: the positioning management
// for type 3, "Tab-Speed" for type 0 with speed-reference type 3, else
// "-----" (also for a management the table does not name).
UnicodeString Vc2ControlModeText(const uint8_t* image, uint16_t type);

// A borderless left-aligned Arial panel (a row or a caption) showing its hint.
TPanel* Vc2InputRowPanel(TComponent* owner, TWinControl* parent, int left, int top, int width, int height);
// A drop-down list combo at (left, 2) of its row.
TComboBox* Vc2InputCombo(TComponent* owner, TWinControl* parent, int left, int width);

// The code column of a function item: "[00]".."[09]", then "[10]"...
UnicodeString Vc2BusInputCodeText(int code);
// Draws one item of an owner-drawn function combo: the code column centred
// in the width of "[00] " ("[000] " above 99), "-", then the name up to the
// right edge, in `colour` (white when selected and enabled).
void Vc2DrawInputFunctionItem(TComboBox* combo, int code, const TRect& rect, TOwnerDrawState state, TColor colour,
                              const wchar_t* name);

// The ADC row: three equal columns when the model has ADC3, else ADC1 the
// left half and ADC2 the rest (ADC3 hidden).
void Vc2LayoutAdcRow(TPanel* const adc[3], bool withAdc3, int width, int height);

// Stacks controls from `top`, each 2 pixels below the one before; returns
// the top after the last (its bottom plus 2).
int Vc2StackRows(std::initializer_list<TControl*> rows, int top);

// The live values every inputs page shows: the three measured positions
// and the converters (signed) and the measured input speed ("0.00").
void Vc2AddInputLiveDisplays(TVC2PageFrame& frame, TPanel* initial, TPanel* final, TPanel* delta,
                             TPanel* const adc[3], TPanel* speed);

// A level combo's two items and its item from a bit.
void Vc2FillLevelCombo(TComboBox* combo, bool high);
// The option row's two items and its item from bit 6 of the setting flags.
void Vc2FillOut2Combo(TComboBox* combo, uint16_t settingFlags2);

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
  void Load(const TVC2PageFrame& frame, bool readByList);
  // Each tick of view 0; readByList: the polled list reads the live word.
  void Refresh(const TVC2PageFrame& frame, const Vc2RefreshGate& gate, bool readByList);

 private:
  void Show(uint16_t word);
  bool shown_ = false;
  uint16_t word_ = 0;
};
