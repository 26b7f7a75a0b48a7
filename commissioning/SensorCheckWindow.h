// The check dialog in front of every phasing run: shows the motor data the
// phasing rests on (poles, rated current, the sensor's resolution or bits),
// lets the user correct them (every accepted edit is written to the drive
// at once, through the line's send), says that the rotor must be free to
// turn, and lets the phasing go on (modal result OK) only after the
// current was confirmed. It starts no procedure.
//
// The single-turn and multi-turn bits of an SSI encoder may add up to 31
// at most: a larger sum is refused, the field keeps its value and the
// message box comes 50 ms later (from Timer_chk, outside the editor's own
// handling). The pole combo shows pole pairs x 2 and writes nothing while
// the dialog is being filled.
//
// Each line opens it on its own image, link and wording (SensorCheckLine)
// through a thin subclass that keeps its instance.
//
// User-interface thread; one instance at a time.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>

#include "commissioning/CalibParts.h"
#include "core/forms/MemoUpDwx.h"
#include "platform/ui/Vcl.h"

struct LangText4;

// Which sensor data a feedback type shows.
enum class SensorSheet : uint8_t { Nothing, HallsOnly, Incremental, Serial, BiSS, NoSensor };

// The line's own wording (the poles, the free-rotor line, Close and
// Continue are the calibration windows' texts); the pairs are rotary, then
// linear (motor type 1).
struct SensorCheckTexts {
  const LangText4& Caption;
  const LangText4& Settings;
  const LangText4& ConfirmPoles;
  const LangText4& Confirm;
  const LangText4& Free2;
  const LangText4& Rated;
  CalibTurnText Pulses;
  CalibTurnText Resolution;
  CalibTurnText Single;
  CalibTurnText Multi;
};

// The line the dialog works on: its live image and lock, the fields'
// offsets, the ranges that differ, the send of an accepted edit, the
// motor page to refresh, the alarm word and the layout by feedback type.
struct SensorCheckLine {
  const wchar_t* Name;
  uint8_t* (*Image0)();
  std::mutex& (*Lock)();
  uint32_t Pulses, SingleTurn, MultiTurn, PolePairs, MotorType, RatedCurrent, FeedbackType;
  int PoleItems;
  double PulsesMinimum;
  double SingleTurnMaximum;
  void (*Send)(const void* field);
  void (*MotorPageRefresh)();
  uint32_t (*AlarmWord)();
  SensorSheet (*SheetOf)(uint16_t feedbackType);
  const SensorCheckTexts& Texts;
};
class TSensorCheckForm : public TForm {
 public:
  TSensorCheckForm(TComponent* AOwner, const SensorCheckLine& line);
  const SensorCheckLine& Line;
  ~TSensorCheckForm() override;

  TGroupBox* GroupBox_impostazioni;
  TPanel* Panel_poli_motore;
  TComboBox* ComboBox_poli_motore_rotativo;
  TFlowPanel* FlowPanel_corr_nom;
  TPageControl* PageControl_feedback_type;
  TTabSheet* TabSheet_mot_feedback_encoder_increment;
  TFlowPanel* FlowPanel_encoder_imp;
  TPanel* Panel_encoder_risoluzione_giro_increment;
  TPanel* Panel_encoder_risoluzione_giro_dat_increment;
  TTabSheet* TabSheet_mot_feedback_encoder_serial_ssi;
  TFlowPanel* FlowPanel_encoder_bit_single_turn;
  TFlowPanel* FlowPanel_encoder_bit_multi_turn;
  TTabSheet* TabSheet_mot_feedback_encoder_serial_biss;
  TPanel* Panel_encoder_biss_bit_single_turn_str;
  TPanel* Panel_encoder_biss_bit_single_turn;
  TPanel* Panel_encoder_biss_bit_multi_turn_str;
  TPanel* Panel_encoder_biss_bit_multi_turn;
  TBitBtn* BitBtn_conferma_corrente;
  TGroupBox* GroupBox_attenzione;
  TRichEdit* RichEdit_dialog;
  TPanel* Panel_button2;
  TBitBtn* BitBtn_close;
  TBitBtn* BitBtn_continua;
  TTimer* Timer_monitor_seriale;
  TTimer* Timer_chk;

  std::unique_ptr<MemoUpDwx<uint16_t>> CurrentEditor;
  std::unique_ptr<MemoUpDwx<uint32_t>> PulsesEditor;
  std::unique_ptr<MemoUpDwx<uint16_t>> SingleTurnEditor;
  std::unique_ptr<MemoUpDwx<uint16_t>> MultiTurnEditor;

  bool Shown = false;  // the pole combo writes only once the dialog is shown
  uint16_t LastCurrent = 0;
  uint32_t LastPulses = 0;

  void FormCreate(TObject* Sender);
  // Hides the sensor sheets (Halls only, no sensor) and closes the gap.
  void DropSensorSheets();
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void BitBtn_conferma_correnteClick(TObject* Sender);
  void BitBtn_closeClick(TObject* Sender);
  void ComboBox_poli_motore_rotativoChange(TObject* Sender);
  void Timer_monitor_serialeTimer(TObject* Sender);
  void Timer_chkTimer(TObject* Sender);
  void SetLanguageTexts();

  // The sensor captions in their rotary or linear wording (motor type 1).
  UnicodeString SingleTurnCaption() const;
  UnicodeString MultiTurnCaption() const;
};

// Single-turn + multi-turn bits accepted by the dialog.
constexpr unsigned kMaxSerialBits = 31;

// Runs the dialog (of `line`, named by `instance`) modally; true when it
// ended with OK and the line's drive reports no alarm.
template <class F>
bool SensorCheckPassed(F*& instance) {
  instance = new F(Application);
  const int result = instance->ShowModal();
  const bool alarm = instance->Line.AlarmWord() != 0;
  delete instance;
  instance = nullptr;
  return result == mrOk && !alarm;
}
