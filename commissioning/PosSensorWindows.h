// The controls both lines' position-sensor calibration windows build alike:
// the settings dialog's body (mode, rated current, the sensor sheets, the
// current confirmation, the warning and the two buttons, the two timers)
// and the calibration window's body (dial, position, pole count and offset
// panels). Each line's form inherits them beside TForm, binds its own
// handlers and reads its own image; the class names stay each line's own.
//
// User-interface thread only.
#pragma once
#include <cstdint>
#include <memory>

#include "commissioning/CalibParts.h"
#include "core/forms/MemoUpDwx.h"
#include "platform/ui/Vcl.h"

struct LangText4;

// Texts both lines' position-sensor windows show alike.
extern const LangText4 kPosSensorTxtMode;  // "Modo"
extern const LangText4 kPosSensorTxtModePolesOffset;  // "Poli Motore + Offset"
extern const LangText4 kPosSensorTxtModePoles;  // "Poli Motore"
extern const LangText4 kPosSensorTxtCurrentWarn1;  // "L'errata impostazione della corrente"
extern const LangText4 kPosSensorTxtCurrentWarn2;  // " può danneggiare il motore!"
extern const LangText4 kPosSensorTxtSumOf;  // "La somma di "
extern const LangText4 kPosSensorTxtAnd;  // "  e  "
extern const LangText4 kPosSensorTxtNotAbove31;  // "\n non deve superare il valore 31!"
extern const LangText4 kPosSensorTxtRestart;  // "Riavviare la Taratura per completarla!"

// "Poli Motore" or "Poli Motore + Offset".
UnicodeString PosSensorModeText(bool polesOnly);
// The message line of a run: "Taratura", a blank, the mode and `tail`
// ("...." while it runs, " Ok!" at its end).
UnicodeString PosSensorRunText(bool polesOnly, const wchar_t* tail);
// The warning of the current confirmation (OK only).
void PosSensorCurrentWarning();
// The warning of a refused bit count, naming the two editors.
void PosSensorBitSumWarning(const UnicodeString& singleTurn, const UnicodeString& multiTurn);

// A line's own wording of the settings dialog; the sensor captions hold the
// rotary wording, then the linear one (per magnet pitch).
struct PosSensorCkTexts {
  const LangText4* Caption;
  const LangText4* Group;
  const LangText4* ConfirmCurrent;
  const LangText4* BeforeTuning;
  const LangText4* RatedCurrent;
  CalibTurnText Pulses;
  CalibTurnText Resolution;
  CalibTurnText SingleTurn;
  CalibTurnText MultiTurn;
};

struct PosSensorCkControls {
  TGroupBox* GroupBox_impostazioni = nullptr;
  TPanel* Panel_modo = nullptr;
  TComboBox* ComboBox_modo_tar = nullptr;
  TFlowPanel* FlowPanel_corr_nom = nullptr;
  TPageControl* PageControl_feedback_type = nullptr;
  TTabSheet* TabSheet_mot_feedback_encoder_increment = nullptr;
  TTabSheet* TabSheet_mot_feedback_encoder_serial_ssi = nullptr;
  TFlowPanel* FlowPanel_encoder_imp = nullptr;
  TPanel* Panel_encoder_risoluzione_giro_increment = nullptr;
  TPanel* Panel_encoder_risoluzione_giro_dat_increment = nullptr;
  TFlowPanel* FlowPanel_encoder_bit_single_turn = nullptr;
  TFlowPanel* FlowPanel_encoder_bit_multi_turn = nullptr;
  TPanel* Panel_conferma = nullptr;
  TBitBtn* BitBtn_conferma_corrente = nullptr;
  TGroupBox* GroupBox_attenzione = nullptr;
  TRichEdit* RichEdit_dialog = nullptr;
  TPanel* Panel_button2 = nullptr;
  TBitBtn* BitBtn_close = nullptr;
  TBitBtn* BitBtn_continua = nullptr;
  // 50 ms, running; the one-shot of the bit-sum warning, 50 ms, off.
  TTimer* Timer_monitor_seriale = nullptr;
  TTimer* Timer_chk = nullptr;
  // The editors (FormCreate to FormClose) of the rated current, the pulses
  // and the two bit counts, and the current and pulses last seen.
  std::unique_ptr<MemoUpDwx<uint16_t>> EditCurrent;
  std::unique_ptr<MemoUpDwx<uint32_t>> EditPulses;
  std::unique_ptr<MemoUpDwx<uint16_t>> EditSingleTurn;
  std::unique_ptr<MemoUpDwx<uint16_t>> EditMultiTurn;
  uint16_t LastCurrent = 0;
  uint32_t LastPulses = 0;
  // Creates the controls on `form` (owner and parent); Continue starts off.
  void BuildPosSensorCkBody(TForm* form);
  // True when the image's current or pulses differ from those last seen,
  // which it then remembers.
  bool PosSensorMotorChanged(uint16_t current, uint32_t pulses);
  void FreePosSensorEditors();
  // The texts of `form` and its controls in the UI language, the sensor
  // captions in the linear wording when `linear`; the mode combo keeps its
  // choice.
  void SetPosSensorCkTexts(TForm* form, const PosSensorCkTexts& t, bool linear);
};

// The settings dialog of both lines on its shared body: Continue closes
// it with mrOk and Close with mrNo, Timer_chk says once that a bit count
// was refused (naming the two editors in the line's wording), closing and
// freeing the window free the editors.
class TPosSensorCkForm : public TForm, public PosSensorCkControls {
 public:
  ~TPosSensorCkForm() override;

  void FormClose(TObject* Sender, TCloseAction& Action);
  void BitBtn_continuaClick(TObject* Sender);
  void BitBtn_closeClick(TObject* Sender);
  void Timer_chkTimer(TObject* Sender);
  // Captions of the sensor's bit editors in their rotary or linear wording.
  virtual UnicodeString SingleTurnCaption() const = 0;
  virtual UnicodeString MultiTurnCaption() const = 0;

 protected:
  // The window named `name` with its body.
  TPosSensorCkForm(TComponent* AOwner, const wchar_t* name);
  // The two buttons centred in the height of their row (a showing's first
  // step).
  void CentreDialogButtons();
};

// Binds a line's dialog handlers and runs its FormCreate; the last step of
// its constructor.
template <class F>
void HookPosSensorCk(F* form) {
  form->ComboBox_modo_tar->OnChange = Bind(form, &F::ComboBox_modo_tarChange);
  form->BitBtn_conferma_corrente->OnClick = Bind(form, &F::BitBtn_conferma_correnteClick);
  TPosSensorCkForm* dialog = form;
  form->BitBtn_close->OnClick = Bind(dialog, &TPosSensorCkForm::BitBtn_closeClick);
  form->BitBtn_continua->OnClick = Bind(dialog, &TPosSensorCkForm::BitBtn_continuaClick);
  form->Timer_monitor_seriale->OnTimer = Bind(form, &F::Timer_monitor_serialeTimer);
  form->Timer_chk->OnTimer = Bind(dialog, &TPosSensorCkForm::Timer_chkTimer);
  CalibHookForm(form);
}

struct PosSensorRunControls : RotorDial {
  TGroupBox* GroupBox_taratura_pos_sensor = nullptr;
  TPanel* Panel_str_position = nullptr;
  TPanel* Panel_posizione = nullptr;
  TPanel* Panel_str_coppie = nullptr;
  TPanel* Panel_poli_motore = nullptr;
  TPanel* Panel_offset_pos_sensor = nullptr;
  TPanel* Panel_offset_pos_sensor_grad = nullptr;
  // Creates the group box filling `parent` and its controls, owned by `owner`.
  void BuildPosSensorRunBody(TComponent* owner, TWinControl* parent);
  // "-----" in the position, pole-count and both offset panels.
  void DashPosSensorPanels();
};
