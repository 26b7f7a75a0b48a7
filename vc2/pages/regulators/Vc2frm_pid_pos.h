// Position loop page: the position Kp, the sensor that closes the position
// loop (motor feedback, external encoder, analog input, serial or sin/cos
// absolute encoder, resolver) with its settings, the two reduction ratios,
// the end-position mode, the 64-bit application offset (848..855) with
// Home and Reset, and the live positions, serial frequency and sensor
// state of the external sensor.
//
// The application offset is read back from 848..855 only: the motor
// feedback page keeps its own offset at 840..847, and neither page copies
// the other's value into image 0.
//
// Polling: one of four lists by the shown sheet and the sensor type; under
// Profinet every second poll reads the active telegram number instead.
// Timer_chk (both views) redraws the feedback diagram and the resolution
// display when what they show changed.
#pragma once
#include <string>

#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TImage;

// Texts of the external sensor's status panels and name.
struct Vc2PidPosStatusCell {
  std::wstring Text;
  uint32_t Colour = 0;  // 0x00BBGGRR
};
struct Vc2PidPosStatusTexts {
  Vc2PidPosStatusCell Checksum, B0, B1;
  bool Changed = true;  // false: the panels keep their texts
};
Vc2PidPosStatusTexts Vc2PidPosSensorStatus(bool offline, uint16_t status, uint32_t hiperfaceAlarms,
                                           uint16_t sensorType, unsigned lang);
// Name of the serial sensor's maker by its index (neutral names), with
// the BiSS variant.
std::wstring Vc2PidPosBissMakerText(uint32_t index);
// Item texts of the sensor list for a drive model (0..3) and language.
unsigned Vc2PidPosSensorItemCount(unsigned model);
std::wstring Vc2PidPosSensorItem(unsigned model, unsigned index, unsigned lang);

class TVC2Frame_pid_pos : public TPageFrame {
 public:
  TVC2Frame_pid_pos(TComponent* owner, uint8_t view);
  ~TVC2Frame_pid_pos() override;

  TGroupBox* GroupBox_PID_position;
  TFlowPanel* FlowPanel_PID_kp_pos;
  TGroupBox* GroupBox_feedback_position_loop;
  TPanel* Panel_type_feedback_pos;
  TComboBox* ComboBox_type_feedback_pos;
  TPanel* Panel_Image_block_control;
  TImage* Image_block_control;
  TPageControl* PageControl_sensor_estern;
  TTabSheet* TabSheet_Impostazioni;
  TTabSheet* TabSheet_Rapporto_riduz;
  TPageControl* PageControl_pos_ext_sensor;
  TTabSheet* TabSheet_pos_ext_encoder;
  TTabSheet* TabSheet_pos_ext_analog_input;
  TTabSheet* TabSheet_pos_ext_encod_ser_sin_cos;
  TTabSheet* TabSheet_pos_ext_resolv;
  // reduction ratios and end-position mode
  TGroupBox* GroupBox_rapporto_riduzione1;
  TGroupBox* GroupBox_rapporto_riduzione2;
  TFlowPanel* FlowPanel_pos_factor_ext_num1;
  TFlowPanel* FlowPanel_pos_factor_ext_den1;
  TFlowPanel* FlowPanel_pos_factor_ext_num2;
  TFlowPanel* FlowPanel_pos_factor_ext_den2;
  TPanel* Panel_mode_end_quota;
  TComboBox* ComboBox_mode_end_quota;
  TPanel* Panel_flgx_mode_end_quota;
  // encoder sheet
  TPanel* Panel_enc_rif_freq_mode;
  TComboBox* ComboBox_encder_freq_mode;
  TPanel* Panel_par_cm_vel_flg_dat_freq_modo;
  TFlowPanel* FlowPanel_encoder_imp_extern;
  TPanel* Panel_encoder_risoluzione_giro_dat;
  TPanel* Panel_enc_type_input;
  TComboBox* ComboBox_enc_type_input;
  TPanel* Panel_par_mot_flg_enc_type_input;
  TPanel* Panel_EncEsterReverse;
  TCheckBox* CheckBox_EncEsterReverse;
  TPanel* Panel_EncEsterReverse_on_off;
  TPanel* Panel_par_mot_flg_dat_EncEsterReverse;
  // analog sheet
  TFlowPanel* FlowPanel_pos_estern_analog_escursione;
  TFlowPanel* FlowPanel_pos_estern_analog_finale;
  TFlowPanel* FlowPanel_pos_estern_analog_iniziale;
  TGroupBox* GroupBox_offset_app_analog;
  TPanel* Panel_SensorMtx64Ester_Analog_str;
  TPanel* Panel_SensorMtx64Ester_Analog_dat;
  TPanel* Panel_OffsetMtx64Ester_Analog_str;
  TPanel* Panel_OffsetMtx64Ester_Analog_dat;
  TBitBtn* BitBtn_offset_home;
  TBitBtn* BitBtn_reset_offset;
  TBitBtn* BitBtn_tar_pos_est_analog;
  TPanel* Panel_PosExternAnalogType;
  TComboBox* ComboBox_PosExternAnalogType;
  TPanel* Panel_flg_PosExternAnalogType;
  // serial and sin/cos sheet
  TGroupBox* GroupBox_offset_app_enc_ser;
  TPanel* Panel_SensorMtx64Ester_Ser_str;
  TPanel* Panel_SensorMtx64Ester_Ser_dat;
  TPanel* Panel_OffsetMtx64Ester_str;
  TPanel* Panel_OffsetMtx64Ester_dat;
  TBitBtn* BitBtn_pos_home_set;
  TBitBtn* BitBtn_pos_home_reset;
  TBitBtn* BitBtn_tar_pos_est_linear;
  TPanel* Panel_enc_Ser;
  TFlowPanel* FlowPanel_enc_imp_sin_cos_est;
  TPanel* Panel_encoder_bitx;
  TFlowPanel* FlowPanel_encoder_bit_single_turn;
  TFlowPanel* FlowPanel_encoder_bit_multi_turn;
  TPanel* Panel_BissAutMan;
  TPanel* Panel_SensorChkAutMan;
  TComboBox* ComboBox_SensorChkAutMan;
  TPanel* Panel_BissProtoLinRot;
  TPanel* Panel_SensorBissType;
  TComboBox* ComboBox_SensorBissType;
  TPanel* Panel_BissSensorName;
  TPanel* Panel_BissSensorName_str;
  TPanel* Panel_stato_sensor;
  TPanel* Panel_stato_faultB1_str;
  TPanel* Panel_stato_faultB1_dat;
  TPanel* Panel_stato_faultB0_str;
  TPanel* Panel_stato_faultB0_dat;
  TPanel* Panel_stato_crc_str;
  TPanel* Panel_stato_crc_dat;
  TPanel* Panel_encod_serial_freq_RotLin;
  TPanel* Panel_ssi_encod_serial_freq_str;
  TPanel* Panel_ssi_encod_serial_freq_dat;
  TFlowPanel* FlowPanel_BissAlign;
  TPanel* Panel_LinearIncremetLen_RotLin;
  TFlowPanel* FlowPanel_LinearIncremetLen;
  TPanel* Panel_SensorRotLin;
  TComboBox* ComboBox_SensorRotLin;
  // resolver sheet
  TPanel* Panel_resolver_cp;
  TComboBox* ComboBox_resolver_cp;
  TPanel* Panel_resolv_pos_resolution;
  TComboBox* ComboBox_resolv_pos_resolution;
  TPanel* Panel_par_mot_flg_resolv_pos_resolution;
  TBitBtn* BitBtn_resolver_setting;
  TBitBtn* BitBtn_reset_resolver;
  TPanel* Panel_resolv_stato_str;
  TPanel* Panel_resolv_stato_dat;
  // live positions
  TPanel* Panel_pos_mis_ext_str;
  TPanel* Panel_pos_mis_ext_dat;
  TPanel* Panel_pos_mis_mot_str;
  TPanel* Panel_pos_mis_mot_dat;
  TTimer* Timer_chk;

  // Handlers.
  void ComboBox_type_feedback_posChange(TObject* sender);
  void ComboBox_enc_retroaz_freq_modeChange(TObject* sender);
  void ComboBox_mode_end_quotaChange(TObject* sender);
  void ComboBox_enc_type_inputChange(TObject* sender);
  void ComboBox_resolver_cpChange(TObject* sender);
  void ComboBox_resolv_pos_resolutionChange(TObject* sender);
  void CheckBox_EncEsterReverseClick(TObject* sender);
  void ComboBox_SensorBissTypeChange(TObject* sender);
  void ComboBox_SensorRotLinChange(TObject* sender);
  void ComboBox_SensorChkAutManChange(TObject* sender);
  void ComboBox_PosExternAnalogTypeChange(TObject* sender);
  void BitBtn_offset_homeClick(TObject* sender);
  void BitBtn_reset_offsetClick(TObject* sender);
  void BitBtn_tar_pos_est_analogClick(TObject* sender);
  void BitBtn_resolver_settingClick(TObject* sender);
  void BitBtn_reset_resolverClick(TObject* sender);
  void Timer_chkTimer(TObject* sender);

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void AfterTexts() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
  PageWatchList* PolledList() override;
  void ResolveLists() override;

  // Shows, hides and stacks the sensor panels for the view's sensor type;
  // true when the sensor choice is allowed for the mode kind.
  bool FeedbackLayout(uint8_t modeKind);
  void ShowFlags();
  // The application offset of the view (848..855).
  int64_t ApplicationOffset() const;
  // The shown sensor position (live).
  static int64_t SensorPosition();
  bool ChoiceAllowed() const { return allowed_; }
  // Text colour of an item of the sensor list: grey while the list is
  // disabled or for a choice the mode refuses, white when selected.
  TColor SensorItemColour(int index, bool selected) const;

 private:
  enum Ed { kKp, kPulses, kSinCos, kSingle, kMulti, kNum1, kDen1, kNum2, kDen2, kInit, kFinal, kRange, kIncr, kAlign,
            kEdCount };
  template <class T>
  MemoUpDwx<T>* Memo(Ed e) const;
  void SyncEditor(Ed e);
  void ShowEditor(Ed e);
  void LockEditor(Ed e, bool lock);
  uint16_t SensorType() const;
  uint8_t ModeByte() const;  // the byte at 1467
  uint8_t ItemKind() const;
  bool IndexAllowed(int index) const;
  void ShowOffset();
  void ShowSensorPosition();
  void ShowResolution();
  void ShowSerialFrequency();
  void ShowSensorStatus();
  void ShowSensorName();
  void FillCombos();
  void SetComboIndexes();
  void DrawDiagram();
  void SetOffset(int64_t value);
  void SendOffset();
  std::wstring SelectedItemText() const;
  void ShowSingleTurnCaption();

  uint8_t modeKind_ = 255;
  bool allowed_ = false;
  bool pollTelegram_ = false;
  uint16_t lastStatus_ = 0;
  uint32_t lastIncrement_ = 0;
  uint16_t lastFreqMode_ = 0xFFFF;
  uint32_t lastPulses_ = 0xFFFFFFFFu;
  uint16_t rbSingle_ = 0, rbMulti_ = 0, rbSinCos_ = 0;
  uint16_t bissMaker_ = 0;
  // What the diagram was last drawn from.
  struct DiagramKey {
    bool allowed = false;
    uint16_t kp = 0;
    uint8_t sensorLow = 0;
    std::wstring item;
    uint8_t modeKind = 0;
    uint32_t ratios[4] = {0, 0, 0, 0};
    uint16_t telegram = 0;
    bool operator==(const DiagramKey& o) const;
  };
  DiagramKey drawn_;
  bool drawnValid_ = false;
  void* editors_[kEdCount] = {};
};

namespace Vc2frm_pid_pos {
// The lists the page polls: A (motor feedback or encoder), B (analog), C
// (serial and sin/cos), D (reduction ratios), E (telegram number).
PageWatchList& List(char name);
}  // namespace Vc2frm_pid_pos
PAGE_UNIT_ACCESS(Vc2frm_pid_pos, TVC2Frame_pid_pos, VC2Frame_pid_pos)
