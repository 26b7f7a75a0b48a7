// What the AFE input pages share: the terminal input set-up page
// (Afefrm_inout_input), the Modbus inputs page (Afefrm_mdb_input) and the
// inputs-over-bus page (Afefrm_bus_input). Each gives its inputs (eleven,
// I.0..I.10; eight on the bus page) a function of its own table and an
// active level, chooses the analog or digital use of An1..An3 ("Flags QRV"
// bits 1..3; not on the bus page) and shows the converters and the digital
// input word. A function
// choice first clears the functions it conflicts with from the other
// inputs (AfeInputConflictCodes), each of those written once, then writes
// the chosen input. The pages differ in their table, their image fields,
// their naming of a function, the flags word panels and the refresh from
// the drive of the Modbus and bus pages (TAfeDriveInputPageFrame).
// User-interface thread only.
#pragma once
#include <cstdint>
#include <cwchar>

#include "afe/model/AfeInputFunctions.h"
#include "afe/pages/AfePagePattern.h"

constexpr unsigned kAfeInputCount = 11;

// What an input page is made of.
struct AfeInputPageKind {
  const StateIndicatorRecord* table;
  uint16_t offered;         // items of the function combos
  uint32_t codeBase;        // u16 function code of input n at codeBase + 2n
  uint32_t polarity;        // u16 active levels, bit n for input n
  AfeInputSet set;          // conflict order of the choices
  bool rowFlagTest;         // items drawn grey whose row flag bit 0 is clear
  bool flagPanels;          // the "Flags QRV" word beside each analog-use row
  bool modbusHints;         // Modbus address hints on the host panels
  // The name and colour of input n's function in an image.
  wchar_t* (*name)(const uint8_t* image, unsigned input, uint32_t& colour, wchar_t* buffer, uint32_t size);
  unsigned inputs = kAfeInputCount;  // rows I.0 .. I.(inputs - 1)
  bool analogRows = true;            // the An1..An3 use rows
  bool conflicts = true;             // a choice clears the functions it conflicts with
};

class TAfeInputPageFrame : public TAfePageFrame {
 public:
  TAfeInputPageFrame(TComponent* owner, uint8_t view, const AfeInputPageKind& kind, int width, int height);
  const AfeInputPageKind& Kind;

  TGroupBox* GroupBox_input;
  TPanel* Panel_set_input_anx;
  TPanel* Panel_set_input_an[3];
  TComboBox* ComboBox_set_input_an[3];
  TPanel* Panel_flgx_set_input_an[3] = {};  // null where the page shows no word
  TGroupBox* GroupBox_input_digitali;
  TPanel* Panel_In[kAfeInputCount] = {};
  TPanel* Panel_input_set[kAfeInputCount] = {};
  TComboBox* FunctionCombos[kAfeInputCount] = {};  // ComboBox_input0..10
  TPanel* Panel_input_polarity[kAfeInputCount] = {};
  TComboBox* ComboBox_input_polarity[kAfeInputCount] = {};
  TPanel* Panel_input[kAfeInputCount] = {};  // name of the input's function
  TPanel* Panel_adcx;
  TPanel* Panel_adc_str[3];
  TPanel* Panel_adc_dat[3];
  TPanel* Panel_digital_inputs_str;
  TPanel* Panel_digital_inputs_dat;

  // Handlers of input n.
  void ComboBox_inputChange(unsigned n);
  void ComboBox_input_polarityChange(unsigned n);
  void ComboBox_inputDrawItem(unsigned n, int index, const TRect& rect, TOwnerDrawState state);
  void ComboBox_set_input_anChange(unsigned k);  // k 0..2: An1..An3

  // The colour of a not-selected item of a function combo.
  TColor FunctionItemColour(const TComboBox* combo, int code) const;
  // Every name panel from the view's image.
  void ShowInputFunctionNames();
  // Clears code c from every input but n, in input order: the image, the
  // combo (no change handler runs) and, in view 0, the write. Inputs in
  // `written` are skipped and those cleared are added: one choice never
  // writes an input twice.
  void AfeClearInputFunction(unsigned n, uint16_t c, uint16_t& written);
  uint32_t CodeOffset(unsigned n) const { return Kind.codeBase + 2 * n; }

  void TextsPage() override;
  void LoadPage() override;
  void StatePage(uint16_t rights) override;
  // The monitor of view 0 while the link is in normal communication: each
  // value from the page's read where the bus in force gives it a key the
  // drive knows, else from the drive's status record (input word and the
  // three converters), so that the monitor stays live under every source.
  // A panel is drawn only when its value changed.
  void SyncInputMonitor(const PageRefreshGate& gate);

 protected:
  // The name panels from the image while the function combos may be
  // edited with the link up; greyed (texts kept) otherwise. After the
  // rights of a page that follows the drive.
  void ShowNamesByRights();
  // The codes and levels read back from the drive taken into the image and
  // the combos (a code outside the list selects nothing); true when a code
  // changed (a level alone asks for no redraw).
  bool FollowDriveCodes();
  // The page's height ends 15 pixels below the monitor.
  void FitToMonitor();
  int MonitorHeight() const;
  // The converters' cells side by side, or one under another where a
  // caption would run under its value.
  void LayConverters();
  void ShowAnalogUseWord();
  void LoadCombos();
  void MarkIoImages() const;

 private:
  void ShowMonitor(unsigned j, int32_t value);
  bool monitorShown_[4] = {};
  int32_t monitor_[4] = {};
};

// An input page that follows the drive (the Modbus and the bus inputs
// pages): fitted to its monitor on load, its names greyed by the rights,
// and on each refresh that may take parameters the codes and levels read
// back, plus what the page alone follows (FollowOwnWords), redraw the names
// and the I/O images when any of them changed.
class TAfeDriveInputPageFrame : public TAfeInputPageFrame {
 public:
  using TAfeInputPageFrame::TAfeInputPageFrame;
  void LoadPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;

 protected:
  // The page's own words taken from the drive before the codes; true when
  // one changed.
  virtual bool FollowOwnWords() { return false; }
};
