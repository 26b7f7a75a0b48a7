// The VC1 motor data editor TVC1Form_load_motor: the motor record
// Vc1MotorEditRecord (held apart from the drive images) edited offline in
// 16 editors, combo boxes and check boxes, saved to and loaded from .mot
// files, reset to the defaults, and sent to the connected drive (the 60
// bytes in the drive's order, TVC1Form_send_motor). "Visualizza" opens the
// current-loop gain dialog (vc1/files/Vc1pid_corrente.h).
//
// The frame's motor file buttons (vc1/files/Vc1FileCommands.h) run it
// modally through g_Vc1FrameServices.ShowMotorEditor. A 50 ms timer marks
// the record modified once it differs from its saved copy. Unsaved data are
// never dropped behind the user's back: a save question answered Yes whose
// name dialog is then cancelled, or whose write fails, keeps the record
// marked modified and stops what asked (closing, opening, new).
// User-interface thread.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "core/forms/MemoUpDwx.h"
#include "core/forms/OfflineDataForm.h"
#include "core/forms/Stbar.h"
#include "pages/MotFeedbackControls.h"
#include "platform/ui/Vcl.h"

class Stbarx;

class TVC1Form_load_motor : public TForm, public MotFeedbackRows {
 public:
  explicit TVC1Form_load_motor(TComponent* AOwner);
  ~TVC1Form_load_motor() override;

  TPanel* ToolBar2;
  TBitBtn* BitBtn_open_dati_motor_def;
  TBitBtn* BitBtn_load_dati_motor;
  TBitBtn* BitBtn_salva_dati_motor;
  TBitBtn* BitBtn_invia;
  TMainMenu* MainMenu_Motor;
  TMenuItem* Menu_File;
  TMenuItem* Menu_Nuovo;
  TMenuItem* Menu_Open;
  TMenuItem* Menu_Save;
  TMenuItem* Menu_Save_as;
  TMenuItem* Menu_Chiudi;
  TMenuItem* Menu_PID_Corrente;
  TMenuItem* Menu_Visualizza;

  TGroupBox* GroupBox_dati_motore;
  TComboBox* ComboBox_motor_type;
  TFlowPanel* FlowPanel_vel_nom;
  TFlowPanel* FlowPanel_corr_nom;
  TFlowPanel* FlowPanel_corr_picco;
  TFlowPanel* FlowPanel_corr_stallo;
  TFlowPanel* FlowPanel_volt_nom;
  TPanel* Panel_poli_motore;
  TComboBox* ComboBox_poli_motore_rotativo;
  TPanel* Panel_poli_motore_linear;
  TFlowPanel* FlowPanel_resist_fase;
  TFlowPanel* FlowPanel_indutt_sincrona;
  TFlowPanel* FlowPanel_I2t_time;
  TFlowPanel* FlowPanel_passo_polare;

  // The feedback rows the pages also have: MotFeedbackRows.
  TGroupBox* GroupBox1;
  TPanel* Panel_feedback;
  std::array<TTabSheet*, 4> TabSheet_feedback{};
  // Page 3: SSI encoder.
  TFlowPanel* FlowPanel_encoder_bit_multi_turn;
  TFlowPanel* FlowPanel_encoder_bit_single_turn;
  TFlowPanel* FlowPanel_offset_multigiro;

  TPanel* Panel_Load_dat_MOTSBar;
  TSaveDialog* SaveDialog_dati_motor;
  TOpenDialog* OpenDialog_open_motor;
  TTimer* Timer_run;

  // The editors of the table, in its order (u16, u32 and s32 fields).
  enum U16Editor { VelNom, CorrNom, CorrPicco, CorrStallo, VoltNom, ResistFase, Induttanza, I2tTime,
                   OffsetHalls, OffsetSsi, BitSingleTurn, BitMultiTurn, U16Count };
  enum U32Editor { PassoPolare, ImpIncrementOnly, ImpIncrementAndHalls, U32Count };
  std::array<std::unique_ptr<MemoUpDwx<uint16_t>>, U16Count> Editors16;
  std::array<std::unique_ptr<MemoUpDwx<uint32_t>>, U32Count> Editors32;
  std::unique_ptr<MemoUpDwx<int32_t>> EditorOffsetMultigiro;

  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void Timer_runTimer(TObject* Sender);
  void Timer_chkTimer(TObject* Sender);
  void BitBtn_open_dati_motor_defClick(TObject* Sender);
  void BitBtn_load_dati_motorClick(TObject* Sender);
  void BitBtn_salva_dati_motorClick(TObject* Sender);
  void Menu_Save_asClick(TObject* Sender);
  void Menu_ChiudiClick(TObject* Sender);
  void Menu_VisualizzaClick(TObject* Sender);
  void BitBtn_inviaClick(TObject* Sender);
  void ComboBox_motor_typeChange(TObject* Sender);
  void ComboBox_poli_motore_rotativoChange(TObject* Sender);
  void ComboBox_feedback_typeChange(TObject* Sender);
  void CheckBox_feedback_reverseClick(TObject* Sender);
  void CheckBox_coggingClick(TObject* Sender);
  void ComboBox_enc_typeChange(TObject* Sender);

  void ShowMotorRecord();
  void ShowMotorType();
  void ShowFeedbackPage();
  void ShowMotorFlagWords();
  void ShowEncoderResolution(uint32_t pulses);
  void SetTexts();
  // Yes or No (kIdYes, kIdNo); No when nothing is modified. Cancel when Yes
  // was answered but nothing got saved.
  int AskSaveChanges();
  void MarkDataSaved();
  UnicodeString ModifiedCellText() const;
  UnicodeString FileCellText() const;
  // The single-turn and multi-turn labels of the motor type shown.
  UnicodeString SingleTurnLabel() const;
  UnicodeString MultiTurnLabel() const;
  Stbarx* StatusBar() const { return stbar_; }

  bool Modified = false;
  bool Loaded = false;

 private:
  bool WriteTo(const UnicodeString& path);
  OfflineSaveTarget SaveTarget();
  void RedrawCell(uint16_t i);
  void SetFlagBit(uint16_t mask, bool on);

  Stbarx* stbar_ = nullptr;
  StbarCell* cells_[5] = {};
};
extern TVC1Form_load_motor* VC1Form_load_motor;

// Check callbacks of the encoder editors: the resolution panels follow the
// pulses; a bit count whose sum with the other count would pass 31 is
// refused (1) and the message follows on the next Timer_chk tick.
uint8_t Vc1ShowEncoderResolution(void* field, double value, uint16_t view, double maximum, double minimum);
uint8_t Vc1CheckSingleTurnBits(void* field, double value, uint16_t view, double maximum, double minimum);
uint8_t Vc1CheckMultiTurnBits(void* field, double value, uint16_t view, double maximum, double minimum);
