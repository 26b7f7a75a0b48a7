// The controls of the motor feedback editors that the lines build under the
// same names. MotFeedbackRows: the rows every feedback editor has (the
// lines' feedback pages and a line's motor data window):
// type, reverse, pulses and resolution, encoder input, Hall offset,
// cogging. MotFeedbackControls adds what the two pages alone have: the
// sheets, their zeroing and cogging buttons, the Hall views, the
// application offset group and the sensorless tabs. Each frame or window
// derives from its record and builds these controls its own way (sizes and
// layout differ); it declares beside them only the controls it alone has.
// User-interface thread only.
#pragma once
#include "platform/ui/Vcl.h"

struct MotFeedbackRows {
  // ---- feedback selection (above the sheets)
  TGroupBox* GroupBox_feedback_selection;
  TPanel* Panel_motor_type;
  TComboBox* ComboBox_feedback_type;
  TCheckBox* CheckBox_feedback_reverse;
  TPanel* Panel_feedback_reverse_on_off;
  TPanel* Panel_par_mot_flg_dat_feedback_reverse;
  TPageControl* PageControl_feedback_type;
  TTimer* Timer_chk;

  // ---- incremental encoder
  TCheckBox* CheckBox_cogging_compensa_encoder_only;
  TPanel* Panel_cogging_compensa_encoder_only_on_off;
  TPanel* Panel_par_mot_flg_dat_cogging_compensa_encoder_only;
  TFlowPanel* FlowPanel_encoder_imp_increment_only;
  TPanel* Panel_encoder_risoluzione_giro_increment_only;
  TPanel* Panel_encoder_risoluzione_giro_dat_increment_only;
  TPanel* Panel_enc_type_input_no_hall;
  TComboBox* ComboBox_enc_type_input_no_hall;
  TPanel* Panel_par_mot_flg_enc_type_input_no_hall;

  // ---- incremental encoder with Halls
  TCheckBox* CheckBox_cogging_compensa_encoder_and_hall;
  TPanel* Panel_cogging_compensa_encoder_and_hall_on_off;
  TPanel* Panel_par_mot_flg_dat_cogging_compensa_encoder_and_hall;
  TFlowPanel* FlowPanel_encoder_imp_increment_and_halls;
  TPanel* Panel_encoder_risoluzione_giro_increment_and_halls;
  TPanel* Panel_encoder_risoluzione_giro_dat_increment_and_halls;
  TFlowPanel* FlowPanel_encoder_offset_increment_and_halls;
  TPanel* Panel_enc_type_input_hall;
  TComboBox* ComboBox_enc_type_input_hall;
  TPanel* Panel_par_mot_flg_enc_type_input_hall;

  // ---- SSI
  TCheckBox* CheckBox_cogging_compensa_SSI;
  TPanel* Panel_cogging_compensa_SSI_on_off;
  TPanel* Panel_par_mot_flg_dat_cogging_compensa_SSI;
  TFlowPanel* FlowPanel_encoder_offset_serial_ssi;
};

struct MotFeedbackControls : MotFeedbackRows {
  // ---- feedback selection (above the sheets)
  TGroupBox* GroupBox_feedback;
  TPanel* Panel_motor_type_dat;
  TPanel* Panel_feedback_type;
  TPanel* Panel_feedback_reverse;

  // ---- incremental encoder
  TTabSheet* TabSheet_mot_feedback_encoder_increment_only;
  TBitBtn* BitBtn_cmp_cog_encoder_only;
  TBitBtn* BitBtn_cog_dat_encoder_only;
  TPanel* Panel_modo_fasa_mot_enc;
  TComboBox* ComboBox_modo_fasa_mot_enc;
  TPanel* Panel_par_mot_flg_modo_fasa_mot_enc;
  TPanel* Panel_encoder_autofasa;
  TPanel* Panel_encoder_autofasa_dat;
  TBitBtn* BitBtn_reset_encoder_autofasa;

  // ---- incremental encoder with Halls
  TTabSheet* TabSheet_mot_feedback_encoder_increment_and_halls;
  TBitBtn* BitBtn_azzera_encoder_and_hall;
  TBitBtn* BitBtn_cmp_cog_encoder_and_hall;
  TBitBtn* BitBtn_cog_dat_encoder_and_hall;
  TPanel* Panel_encoder_and_hall_indice_hall;
  TPanel* Panel_encoder_and_hall_indice_hall_dat;
  TStringGrid* StringGrid_encoder_and_hall_indice_hall;
  TPanel* Panel_angolo_elettrico;
  TPanel* Panel_angolo_elettrico_dat;
  TImage* Image_encoder_and_hall;

  // ---- Halls only
  TTabSheet* TabSheet_mot_feedback_halls_only;
  TPanel* ToolBar_azzera_only_hall;
  TBitBtn* BitBtn_azzera_encoder_only_hall;
  TFlowPanel* FlowPanel_encoder_offset_only_halls;
  TGroupBox* GroupBox_indice_hall;
  TPanel* Panel_hall_only_dat;
  TStringGrid* StringGrid_encoder_hall_only;
  TImage* Image_hall_only;

  // ---- SSI
  TTabSheet* TabSheet_mot_feedback_encoder_serial_ssi;
  TBitBtn* BitBtn_azzera_encoder_SSI;
  TBitBtn* BitBtn_cmp_cog_SSI;
  TBitBtn* BitBtn_cog_dat_SSI;

  // ---- application offset and measured encoder position (on the SSI sheet
  // of one line, on the serial-encoder sheet of another)
  TGroupBox* GroupBox_offset_applicazione;
  TPanel* Panel_pos_encoder_mis_str;
  TPanel* Panel_pos_encoder_mis_dat;

  // ---- sensorless: the observer's covariance, start and settings tabs
  TTabSheet* TabSheet_mot_feedback_sensorles;
  TTabSheet* TabSheet_covar_noise;
  TTabSheet* TabSheet_parametri_start;
  TTabSheet* TabSheet_impostazioni;
  TGroupBox* GroupBox_vel_start;
  TGroupBox* GroupBox_cor_start;
  TGroupBox* GroupBox_impostazioni;
  TFlowPanel* FlowPanel_cor_start;
  TFlowPanel* FlowPanel_cor_ramp;
  TFlowPanel* FlowPanel_w_start;
  TFlowPanel* FlowPanel_w_ist;
  TFlowPanel* FlowPanel_w_ramp;
  TFlowPanel* FlowPanel_delay_start;
  TFlowPanel* FlowPanel_w_fault;
  TFlowPanel* FlowPanel_cor_stop;
  TPanel* Panel_zero_cross;
  TComboBox* ComboBox_zero_cross;
  TPanel* Panel_par_cm_klm_zero_cross;
};
