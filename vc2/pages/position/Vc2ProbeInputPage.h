// The inputs page of the trees whose inputs may act as touch probes: the
// CiA 402 tree ("CanOpen CiA402 > Ingressi", fields 7186, 7202, 7204..7208)
// and the Profinet PROFIdrive tree ("Profidrive > Ingressi", fields 7378,
// 7380, 7381..7383, 7878, 7879). One frame, told by a Vc2ProbeInputConfig
// where its fields lie and which codes it lists: the function byte of each
// configurable input I.0, I.1, I.5, I.6, I.7 (drive models 0 and 1 have only
// the first three), their levels, the limit switches on I.2 and I.3, the
// home switch level on I.4 and the position measurement on I.5 (a settings
// byte: enable, level, continuous or single), the output-2 option of drive
// model 1, on the CiA 402 page the source of the CANopen inputs, and, live,
// the measurement results, the input word, the converters and the measured
// input speed. A function chosen on one input is removed from the others
// (the reserved and probe codes on the protected inputs excepted) and code
// 6 couples the input to the FieldBus/IO selection, by the rules of
// vc2/main/logic/Vc2InputRules.h.
#pragma once
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/io/Vc2InputPageParts.h"

// Whether input I.k (k = 0, 1, 5, 6, 7) of a drive model offers the probe
// list: I.6 and I.7 of the large models, I.1 and I.5 of the small ones.
bool Vc2ProbeListInput(unsigned model, unsigned k);

// The item text of an input function code 0..9 in the UI language, from
// the reserved list ("3)Riservato1") or the probe list ("3)Touch probe 1",
// "9)Input zero mark"); null for a code past 9.
const wchar_t* Vc2ProbeInputFunctionText(unsigned code, bool probeList);

struct Vc2ProbeInputConfig {
  DictImageField functions[5];  // bytes of I.0, I.1, I.5, I.6, I.7
  DictImageField levels;        // u16: bits 0..3 the levels of I.0, I.1, I.6, I.7
  DictImageField settings;      // byte: limit switches, home level, measurement
  unsigned codes;               // items of a function combo: the first of the ten
  // The level the page gives input n (the FieldBus/IO selection takes it).
  uint8_t (*level)(int view, unsigned n);
  // Bit 4 of the levels word chooses the source of the CANopen inputs.
  bool sourceRow;
  // The input word is the 32-bit 60FDh (eight digits) rather than the
  // status record's word.
  bool wideInputWord;
  PageWatchList* shortList;  // drive models 0 and 1
  PageWatchList* longList;   // drive models 2 and 3
};

// The list a probe inputs page polls: the input word, the output-2 flags,
// the settings byte, the levels, the function bytes of I.0, I.1, I.5 (and
// I.6, I.7 on the large models), the measured positions, the converters
// the model has and the measured input speed. The input word stays first.
Vc2WatchList Vc2ProbeInputList(const DictLiveField& word, const DictImageField (&functions)[5],
                               const DictImageField& levels, const DictImageField& settings, bool largeModel);

// Where a probe inputs page's fields lie and what its page offers (the
// items of Vc2ProbeInputConfig but its lists).
struct Vc2ProbeInputFields {
  const DictLiveField* word;
  DictImageField functions[5];
  DictImageField levels;
  DictImageField settings;
  unsigned codes;
  uint8_t (*level)(int view, unsigned n);
  bool sourceRow;
  bool wideInputWord;
};
// A page's two lists (drive models 0 and 1, models 2 and 3) and the
// configuration that names them, built from its fields.
class Vc2ProbeInputLists {
 public:
  explicit Vc2ProbeInputLists(const Vc2ProbeInputFields& f);
  Vc2ProbeInputLists(const Vc2ProbeInputLists&) = delete;
  Vc2ProbeInputLists& operator=(const Vc2ProbeInputLists&) = delete;
  Vc2WatchList shortList;
  Vc2WatchList longList;
  const Vc2ProbeInputConfig config;
};

class TVC2ProbeInputFrame : public TPageFrame,
                            public Vc2LimitSwitchRows,
                            public Vc2Out2Row,
                            public Vc2InputLiveRows {
 public:
  TVC2ProbeInputFrame(TComponent* owner, uint8_t view, const Vc2ProbeInputConfig& config);
  static constexpr unsigned kEntries = 5;
  static constexpr unsigned kInputOf[kEntries] = {0, 1, 5, 6, 7};
  const Vc2ProbeInputConfig& Config;

  TGroupBox* GroupBox_input_digitali;
  // The CANopen input source (CiA 402 page only; hidden otherwise).
  TPanel* Panel_mode_input_can;
  TComboBox* ComboBox_mode_input_can;
  TPanel* Panel_flg_mode_input_can;
  TPanel* Panel_Inx;
  TPanel* Panel_In[8];
  // Entries in the order I.0, I.1, I.5, I.6, I.7.
  TPanel* Panel_input_set[kEntries];
  TComboBox* InputSetCombos[kEntries];
  uint8_t* InputFieldPtrs[kEntries];
  // Levels of I.0, I.1, I.6, I.7 (entries 0, 1, 3, 4; entry 2 is I.5's).
  TPanel* Panel_input_polarity_str[kEntries];
  TComboBox* ComboBox_input_polarity[kEntries];
  TPanel* Panel_input_polarity_dat[kEntries];
  TPanel* Panel_input_4;
  TComboBox* ComboBox_in5_pos_mis_volt;  // in Panel_input_polarity_str[2]
  TPanel* Panel_in5_pos_mis_enable;      // flag panel of I.5's row
  TGroupBox* GroupBox_settings_misura_pos;
  TPanel* Panel_in5_pos_mis_enable_row;
  TCheckBox* CheckBox_in5_pos_mis_enable;
  TPanel* Panel_in5_pos_mis_enable_on_off;
  TPanel* Panel_inx_pos_mis_mode;
  TComboBox* ComboBox_in5_pos_mis_mode;
  TPanel* Panel_inx_pos_mis_mode_dat;
  TGroupBox* GroupBox_dati_misura_pos;
  TPanel* Panel_pos_cmp_mis1_str;
  TPanel* Panel_pos_cmp_mis1_dat;
  TPanel* Panel_pos_cmp_mis2_str;
  TPanel* Panel_pos_cmp_mis2_dat;
  TPanel* Panel_pos_delta_mis_str;
  TPanel* Panel_pos_delta_mis_dat;
  // The input word from the list, or from the status record where the
  // list leaves it out (the bus gives it no key the drive knows).
  Vc2InputWordPanel InputWord;

  // Handlers (entry e = 0..4 for I.0, I.1, I.5, I.6, I.7).
  void ComboBox_mode_input_canChange(TObject* sender);
  void ComboBox_input_setChange(unsigned e);
  void ComboBox_input_polarityChange(unsigned e);
  void CheckBox_fine_corsa_CW_enableClick(TObject* sender);
  void CheckBox_fine_corsa_CCW_enableClick(TObject* sender);
  void ComboBox_fine_corsa_CW_voltChange(TObject* sender);
  void ComboBox_fine_corsa_CCW_voltChange(TObject* sender);
  void ComboBox_fine_corsa_home_voltChange(TObject* sender);
  void ComboBox_in5_pos_mis_voltChange(TObject* sender);
  void ComboBox_in5_pos_mis_modeChange(TObject* sender);
  void CheckBox_in5_pos_mis_enableClick(TObject* sender);
  void ComboBox_set_bsk_out2_analog2Change(TObject* sender);

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
  void ResolveLists() override;
  PageWatchList* PolledList() override;

 private:
  uint32_t Levels() const { return Config.levels.offset; }
  uint32_t Settings() const { return Config.settings.offset; }
  bool InputWordByList();
  void Layout();
  void LoadSettings();
  void ShowLevelFlags();
  void ShowInputFlags();
  void SetSettingBit(unsigned bit, bool on);
  void LevelChanged(unsigned e, TComboBox* combo);
  void EnableClicked(unsigned bit, TCheckBox* box, TControl* onOff);
};
