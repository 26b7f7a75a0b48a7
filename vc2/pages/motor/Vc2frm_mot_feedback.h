// Motor feedback page: the sensor that measures the motor's position and
// speed. One combo picks the feedback type; a page control with hidden tabs
// shows the sheet of that sensor family (incremental encoder without or
// with Halls, Halls only, SSI, sensorless observers, resolver, and one
// sheet for BiSS, EnDat and Hiperface). The view-0 instance polls the list
// of the shown family (40 ms for the encoder with Halls, 100 ms otherwise),
// takes changed values from the drive, draws the Hall wheel and shows the
// sensor's status grids; its buttons open the commissioning windows
// through vc2/main/Vc2Commissioning.h.
//
// User-interface thread only. Read-back values come from the pattern's
// snapshot (taken under _VC2.ImageLock); the status record is copied under
// the same lock. The window-free rules are in
// vc2/main/logic/Vc2MotFeedbackRules.h.
#pragma once
#include <initializer_list>
#include <cstdint>

#include "pages/MotFeedbackControls.h"
#include "vc2/main/logic/Vc2MotFeedbackRules.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_mot_feedback : public TPageFrame, public MotFeedbackControls {
 public:
  TVC2Frame_mot_feedback(TComponent* owner, uint8_t view);
  ~TVC2Frame_mot_feedback() override;

  static constexpr int kSlots = 38;

  // The controls the line alone has (the others: MotFeedbackControls).
  // ---- common part
  TFlowPanel* FlowPanel_time_FPB_vel_mis;
  TPanel* Panel_pos_mis_norm_str;
  TPanel* Panel_pos_mis_norm_dat;

  // ---- incremental encoder
  TPanel* ControlBar_encod_inc_only;
  TBitBtn* BitBtn_encoder_only_tar_sin_cos;
  TPanel* Panel_encod_inc_only_cog;
  TPanel* Panel_modo_fase_search;
  TComboBox* ComboBox_modo_fase_search;
  TPanel* Panel_par_mot_flg_modo_fase_search;
  TPanel* Panel_modo_end_phasing_pos;
  TComboBox* ComboBox_modo_end_phasing_pos;
  TPanel* Panel_par_mot_flg_modo_end_phasing_pos;
  TGroupBox* GroupBox_enc_only_sin_cos_compensation_data;
  TPanel* Panel_SinOffset_enc_only_str;
  TPanel* Panel_CosOffset_enc_only_str;
  TPanel* Panel_SinKgain_enc_only_str;
  TPanel* Panel_CosKgain_enc_only_str;
  TPanel* Panel_SinOffset_enc_only;
  TPanel* Panel_CosOffset_enc_only;
  TPanel* Panel_SinKgain_enc_only;
  TPanel* Panel_CosKgain_enc_only;

  // ---- incremental encoder with Halls
  TPanel* ControlBar_encod_inc_and_hall;
  TPanel* Panel_encod_inc_and_hall_cog;
  TPanel* Panel_chk_enc_hall_theta;
  TCheckBox* CheckBox_chk_enc_hall_theta;
  TPanel* Panel_chk_enc_hall_theta_on_off;
  TPanel* Panel_par_mot_flg_chk_enc_hall_theta;
  TGroupBox* GroupBox_encoder_stato;
  TStringGrid* StringGrid_enc_hall_stato;

  // ---- SSI
  TPanel* ControlBar_encod_SSI;
  TBitBtn* BitBtn_encoder_ssi_tar_sin_cos;
  TPanel* Panel_encod_SSI_cog;
  TFlowPanel* FlowPanel_SSI_encoder_imp_sin_cos;
  TPanel* Panel_set_enc_ssi_dat;
  TPanel* Panel_encoder_SSI_bitx;
  TFlowPanel* FlowPanel_SSI_encoder_bit_single_turn;
  TFlowPanel* FlowPanel_SSI_encoder_bit_multi_turn;
  TPanel* Panel_ssi_encod_serial_freq_str;
  TPanel* Panel_ssi_encod_serial_freq_dat;
  TPanel* Panel_ssi_fixed_offset_multiturn;
  TComboBox* ComboBox_ssi_fixed_offset_multiturn;
  TPanel* Panel_flg_ssi_fixed_offset_multiturn;
  TGroupBox* GroupBox_offset_applicazione_SSI;
  TFlowPanel* FlowPanel_offset_multigiro32SSI;
  TFlowPanel* FlowPanel_offset_multigiro64SSI;
  TPanel* Panel_OffsetMultiGiro64SSI_dat;
  TSpeedButton* SpeedButton_OffsetIntOrFloat_SSI;
  TBitBtn* BitBtn_offset_home_SSI_Renishaw;
  TBitBtn* BitBtn_reset_offset_SSI_Renishaw;
  TPanel* Panel_pos_encoder_mis_SSI_str;
  TPanel* Panel_pos_encoder_mis_SSI_dat;
  TGroupBox* GroupBox_enc_ssi_sin_cos_compensation_data;
  TPanel* Panel_SinOffset_enc_ssi_str;
  TPanel* Panel_CosOffset_enc_ssi_str;
  TPanel* Panel_SinKgain_enc_ssi_str;
  TPanel* Panel_CosKgain_enc_ssi_str;
  TPanel* Panel_SinOffset_enc_ssi;
  TPanel* Panel_CosOffset_enc_ssi;
  TPanel* Panel_SinKgain_enc_ssi;
  TPanel* Panel_CosKgain_enc_ssi;

  // ---- sensorless
  TPanel* Panel_sensorless_sonda_term_mot;
  TComboBox* ComboBox_sensorless_sonda_term_mot;
  TPanel* Panel_flg_sensorless_sonda_term_mot;
  TPanel* Panel_Sensorless_BR;
  TPageControl* PageControl_Sensorless_BR;
  TFlowPanel* FlowPanel_BR_cov_cor;
  TFlowPanel* FlowPanel_BR_cov_vel;
  TFlowPanel* FlowPanel_BR_cov_thx;
  TFlowPanel* FlowPanel_BR_noise;
  TPanel* Panel_Sensorless_IM;
  TPanel* Panel_ImMotSensorlessType;
  TComboBox* ComboBox_ImMotSensorlessType;
  TPanel* Panel_flgImMotSensorlessType;
  TPageControl* PageControl_Sensorless_IM;
  TTabSheet* TabSheet_IM_Luenberger;
  TFlowPanel* FlowPanel_kp_vel_lbr;
  TFlowPanel* FlowPanel_ki_vel_lbr;
  TTabSheet* TabSheet_IM_Kalman;
  TFlowPanel* FlowPanel_IM_cov_cor;
  TFlowPanel* FlowPanel_IM_cov_flux;
  TFlowPanel* FlowPanel_IM_cov_vel;
  TFlowPanel* FlowPanel_IM_noise;
  TTabSheet* TabSheet_IM_MixVoltCor;
  TFlowPanel* FlowPanel_g_mix_sless;

  // ---- resolver
  TTabSheet* TabSheet_mot_feedback_resolver;
  TPanel* ControlBar_resolv;
  TBitBtn* BitBtn_azzera_resolv;
  TBitBtn* BitBtn10;
  TBitBtn* BitBtn_cog_dat_resolv;
  TPanel* Panel_resolv_cog;
  TCheckBox* CheckBox_cogging_compensa_resolv;
  TPanel* Panel_cogging_compensa_resolv_on_off;
  TPanel* Panel_par_mot_flg_dat_cogging_compensa_resolv;
  TFlowPanel* FlowPanel_resolver_offset;
  TGroupBox* GroupBox_resolver_setup;
  TPanel* Panel_resolver_cp;
  TComboBox* ComboBox_resolver_cp;
  TPanel* Panel_resolv_pos_resolution;
  TComboBox* ComboBox_resolv_pos_resolution;
  TPanel* Panel_par_mot_flg_resolv_pos_resolution;
  TPanel* Panel_resolv_enc_resolution;
  TComboBox* ComboBox_resolv_enc_resolution;
  TPanel* Panel_par_mot_flg_resolv_enc_resolution;
  TFlowPanel* FlowPanel_resolv_freq;
  TFlowPanel* FlowPanel_resolv_amplitude;
  TFlowPanel* FlowPanel_resolv_balancing;
  TPanel* Panel_resolv_amplitude;
  TComboBox* ComboBox_resolv_amplitude;
  TPanel* Panel_res_posx_str;
  TPanel* Panel_res_posx_dat;
  TPanel* Panel_res_posx_dat_deg;
  TGroupBox* GroupBox_resolver_stato;
  TStringGrid* StringGrid_resolver_stato;

  // ---- BiSS, EnDat, Hiperface
  TTabSheet* TabSheet_mot_feedback_biss;
  TPanel* ToolBar_mot_feedback_encoder_serial_biss;
  TBitBtn* BitBtn_azzera_encoder_biss;
  TBitBtn* BitBtn_cmp_cog_encoder_biss;
  TBitBtn* BitBtn_cog_dat_encoder_biss;
  TBitBtn* BitBtn_encoder_biss_tar_sin_cos;
  TPanel* Panel_encod_biss_cog;
  TCheckBox* CheckBox_cogging_compensa_biss;
  TPanel* Panel_cogging_compensa_biss_on_off;
  TPanel* Panel_par_mot_flg_dat_cogging_compensa_biss;
  TPanel* Panel_set_enc_biss_dat;
  TPanel* Panel_SensorChkAutMan;
  TPanel* Panel_BissAutMan;
  TComboBox* ComboBox_SensorChkAutMan;
  TPanel* Panel_BissProtoLinRot;
  TPanel* Panel_SensorBissType;
  TComboBox* ComboBox_SensorBissType;
  TPanel* Panel_BissSensorName;
  TPanel* Panel_BissSensorName_str;
  TFlowPanel* FlowPanel_BissAlign;
  TFlowPanel* FlowPanel_Biss_encoder_imp_sin_cos;
  TPanel* Panel_encoder_Biss_bitx;
  TFlowPanel* FlowPanel_Biss_encoder_bit_single_turn;
  TFlowPanel* FlowPanel_Biss_encoder_bit_multi_turn;
  TPanel* Panel_encod_serial_freq;
  TPanel* Panel_biss_encod_serial_freq_str;
  TPanel* Panel_biss_encod_serial_freq_dat;
  TFlowPanel* FlowPanel_encoder_offset_serial_biss;
  TPanel* Panel_OffsetMultiGiro64_str;
  TPanel* Panel_OffsetMultiGiro64_dat;
  TSpeedButton* SpeedButton_OffsetIntOrFloat;
  TBitBtn* BitBtn_offset_home;
  TBitBtn* BitBtn_reset_offset;
  TPanel* Panel_biss_stato;
  TGroupBox* GroupBox_encoder_state;
  TStringGrid* StringGrid_encoder_biss_stato;
  TGroupBox* GroupBox_enc_biss_sin_cos_compensation_data;
  TPanel* Panel_SinOffset_enc_biss_str;
  TPanel* Panel_CosOffset_enc_biss_str;
  TPanel* Panel_SinKgain_enc_biss_str;
  TPanel* Panel_CosKgain_enc_biss_str;
  TPanel* Panel_SinOffset_enc_biss;
  TPanel* Panel_CosOffset_enc_biss;
  TPanel* Panel_SinKgain_enc_biss;
  TPanel* Panel_CosKgain_enc_biss;

  // ---- pattern overrides
  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
  PageWatchList* PolledList() override;
  uint32_t ReadInterval() const override;
  void ResolveLists() override;

  // ---- operations of the page
  PageEditor* Slot(int slot) const;
  void ShowSlot(int slot) const;
  void ShowFeedbackType();
  void LayoutByDriveModel();
  void LayoutByMotorType();
  void LayoutSsiOffset();
  // Stacks the shown rows of every sheet in their order, fits the groups
  // to what they show and makes the page as tall as the shown sheet needs
  // (never below the form's 651 pixels), so the host scrolls to all of it.
  void ArrangeSheets();
  void UpdateAutophasingReset();
  void ShowFlagWords();
  void ShowZeroCrossFlags();
  void ShowObserverTab();
  void ShowSensorName();
  void ShowHallState();
  void ShowSsiPosition();
  void RefreshPhasingEditor();
  void ShowCovarianceTab();
  void ShowLuenbergerTab();
  void ShowKalmanTab();
  void ShowMixTab();
  void ShowStartTab();
  void ShowSettingsTab();
  // The 64-bit count display.
  void FormatCount64(int64_t value, TPanel* control);
  // The 64-bit live position ("Sensor position") into a control when it
  // or the single-turn bit count changed.
  void ShowCount64IfChanged(uint32_t low, uint32_t high, TPanel* control);
  void ApplyEditorCaptions();
  int64_t Offset840() const;
  int64_t SensorPosition() const;
  void PaintRotorImage(TImage* image, unsigned hall, uint16_t angle, uint16_t offset, int mode, bool highlight);
  void RepaintStateGrids();
  // True while the 32-bit panel of the SSI offset is the one shown.
  bool Ssi32Shown() const { return ssi32Shown_; }
  uint16_t ShownSingleTurn() const { return lastSingleTurn_; }

  // ---- handlers
  void ComboBox_feedback_typeChange(TObject* sender);
  void Timer_chkTimer(TObject* sender);
  void ComboBox_resolv_pos_resolutionChange(TObject* sender);
  void ComboBox_resolv_enc_resolutionChange(TObject* sender);
  void CheckBox_feedback_reverseClick(TObject* sender);
  void ComboBox_modo_fase_searchChange(TObject* sender);
  void ComboBox_modo_fasa_mot_encChange(TObject* sender);
  void ComboBox_modo_end_phasing_posChange(TObject* sender);
  void CheckBox_chk_enc_hall_thetaClick(TObject* sender);
  void ComboBox_resolver_cpChange(TObject* sender);
  void ComboBox_resolv_amplitudeChange(TObject* sender);
  void BitBtn_reset_encoder_autofasaClick(TObject* sender);
  void BitBtn_offset_home_SSI_RenishawClick(TObject* sender);
  void BitBtn_offset_homeClick(TObject* sender);
  void BitBtn_reset_offsetClick(TObject* sender);
  void BitBtn_reset_offset_SSI_RenishawClick(TObject* sender);
  void CheckBox_cogging_compensaClick(TObject* sender);
  void ComboBox_enc_type_inputChange(TObject* sender);
  void ComboBox_sensorless_sonda_term_motChange(TObject* sender);
  void ComboBox_ssi_fixed_offset_multiturnChange(TObject* sender);
  void ComboBox_zero_crossChange(TObject* sender);
  void ComboBox_ImMotSensorlessTypeChange(TObject* sender);
  void ComboBox_SensorChkAutManChange(TObject* sender);
  void ComboBox_SensorBissTypeChange(TObject* sender);
  void SpeedButton_OffsetIntOrFloatClick(TObject* sender);
  void SpeedButton_OffsetIntOrFloat_SSIClick(TObject* sender);
  void CommissioningClick(TObject* sender);
  void CoggingDataClick(TObject* sender);
  void StringGrid_HallDrawCell(TObject* sender, int col, int row, const TRect& rect, TGridDrawState state);
  void StringGrid_resolver_statoDrawCell(TObject* sender, int col, int row, const TRect& rect, TGridDrawState state);
  void StringGrid_enc_hall_statoDrawCell(TObject* sender, int col, int row, const TRect& rect, TGridDrawState state);
  void StringGrid_encoder_biss_statoDrawCell(TObject* sender, int col, int row, const TRect& rect,
                                             TGridDrawState state);

  // The motor position as a fixed-point number: whole units in the high
  // 32 bits, the fraction in the low 32 (the u16 in their upper half).
  int64_t MotorPosition = 0;

 private:
  uint16_t F() const { return ImageU16(Vc2Fields::kFeedbackType.offset); }
  uint16_t T() const { return ImageU16(Vc2Fields::kTypeMotor.offset); }
  uint16_t W() const { return ImageU16(Vc2Fields::kMotorFlag1.offset); }
  uint16_t B() const { return ImageU16(Vc2Fields::kMotorFlag2.offset); }
  uint16_t S() const { return ImageU16(Vc2Fields::kBitSingleTurn_208.offset); }
  uint16_t U() const { return ImageU16(Vc2Fields::kBitMultiTurn_210.offset); }
  void SetW(uint16_t v) { SetImageU16(Vc2Fields::kMotorFlag1.offset, v); }
  void SetB(uint16_t v) { SetImageU16(Vc2Fields::kMotorFlag2.offset, v); }
  void WriteW(uint16_t v);
  void WriteB(uint16_t v);
  void ShowCompensationData(TPanel* sinOff, TPanel* cosOff, TPanel* sinGain, TPanel* cosGain);
  void ShowCoggingBoxes(bool on);
  void SetFeedbackCombo();
  void SsiPositionLabel();
  void StartLiveDisplays();
  void LayoutBar(TPanel* bar, std::initializer_list<TControl*> buttons, TPanel* cog);
  bool IntegerSetting() const;
  void SetIntegerSetting(bool integer, TPanel* control);
  void SetOffset840(int64_t value);
  void SendOffset840();
  void SyncSlot(int slot);
  bool TakeU16(uint32_t offset, uint16_t& value);
  void SyncParameters();
  void SyncSerialParameters(bool params);
  void SyncFlagWords();
  void SyncLiveValues();
  void DebounceOffset();
  void ShowSerialFrequency();
  void ShowMotorPosition();
  void ShowResolverPhase(bool wholeDegrees);
  bool LiveLeftOut(const DictLiveField& f) const;
  bool ReadBackLive(const DictLiveField& f, void* out) const;
  // The read-back values of live fields (4 bytes at most each) taken into
  // their shown slots when any of them changed: true then.
  bool TakeLive(std::initializer_list<DictLiveField> fields);
  Vc2MotFbGridState GridState() const;
  void DrawStateCell(TStringGrid* grid, int col, int row, const TRect& rect, TGridDrawState state,
                     const Vc2MotFbCell& cell);
  bool ssi32Shown_ = true;
  uint16_t lastSingleTurn_ = 0xFFFF;
  int lastComboItem_ = -1;
};

// One cell of the state grids (header row, bit numbers, descriptions and
// states); the external resolver window draws its fault grid with it too.
void Vc2DrawMotFbStateCell(TStringGrid* grid, int col, int row, const TRect& rect, TGridDrawState state,
                           const Vc2MotFbCell& cell);

PAGE_UNIT_ACCESS(Vc2frm_mot_feedback, TVC2Frame_mot_feedback, VC2Frame_mot_feedback)
