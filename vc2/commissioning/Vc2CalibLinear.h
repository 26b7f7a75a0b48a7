// Linear position-estimator calibration (mode 18 with the command bits,
// block 17): relates the motor position to an external position sensor of
// the axis. In automatic mode the drive moves the axis by itself; in
// manual mode the user jogs it and holds a calibration button while the
// drive measures, then saves. From the start and end values of block 17
// the window computes two reduction ratios and writes them to the drive
// (1468/1472, 3084/3088); automatic mode also writes the low 16 bits of the
// start and end positions (1526/1528), the sensor offset (848, 64 bits)
// and, with the mm option, the position factors (1304/1308).
//
// Nothing is written unless every value makes sense: a ratio with a zero
// numerator or denominator, an increment length of 0 and a position factor
// that is 0 or does not fit its 32-bit field are refused with a message,
// at the automatic completion as at the manual Save.
#pragma once
#include <array>
#include <memory>

#include "core/forms/MemoUpDwx.h"
#include "vc2/commissioning/Vc2CalibCommon.h"
#include "vc2/commissioning/Vc2ProcForm.h"

// LinearCalCommand bits.
enum : uint8_t {
  LIN_RUN = 0x01,
  LIN_MANUAL = 0x02,
  LIN_JOG_POS = 0x04,
  LIN_JOG_NEG = 0x08,
  LIN_TAR_POS = 0x10,
  LIN_TAR_NEG = 0x20,
  LIN_MOVE_BITS = 0x3C,
};

bool LinearCalManualMode();
bool LinearCalFactorsInMm();

struct LinearRatio {
  uint32_t Num = 0;
  uint32_t Den = 0;
};
// External sensor type 3 gives num 1000 and den = |(S_end - S_start) /
// 65536| x 1000; the others |P_end - P_start| (low 32 bits) over
// |S_end - S_start|. The second ratio takes P3, P4 in manual mode and
// P1, P2 again in automatic mode.
LinearRatio ComputeLinearRatio1(const LinearBlock& b, uint16_t sensorType);
LinearRatio ComputeLinearRatio2(const LinearBlock& b, uint16_t sensorType, bool manual);

// Position factors in mm (1304 numerator, 1308 feed). Type 3: |P2 - P1|
// over the travel (1532, hundredths) / 100; others: feed = |P2 - P1| x L /
// 10^6, numerator = feed x 10^6 / L (L = 3092). Ok is false when L is 0,
// when a factor is 0, or when one does not fit 32 bits.
struct LinearMmFactors {
  bool Ok = false;
  uint32_t Num = 0;
  uint32_t Feed = 0;
};
LinearMmFactors ComputeLinearMmFactors(const LinearBlock& b, uint16_t sensorType, int32_t travel, uint32_t length);

class TVC2Form_tar_pos_est_linear : public TVC2CalibForm {
 public:
  explicit TVC2Form_tar_pos_est_linear(TComponent* AOwner);
  ~TVC2Form_tar_pos_est_linear() override;

  TGroupBox* GroupBox_taratura_pos_sensor;
  TPanel* Panel_SensorLinearTarMode;
  TComboBox* ComboBox_SensorLinearTarMode;
  TGroupBox* GroupBox_Input;
  TFlowPanel* FlowPanel_TarPosAnalogCor;
  TFlowPanel* FlowPanel_TarPosAnalogVel;
  TFlowPanel* FlowPanel_TarPosAnalogTime;
  TSpeedButton* SpeedButton_jog_pos;
  TSpeedButton* SpeedButton_jog_neg;
  TSpeedButton* SpeedButton_tar_pos;
  TSpeedButton* SpeedButton_tar_neg;
  TBitBtn* BitBtn_save;
  TPanel* Panel_pos_estern_iniziale_str;
  TPanel* Panel_pos_estern_iniziale;
  TPanel* Panel_pos_estern_finale_str;
  TPanel* Panel_pos_estern_finale;
  TPanel* Panel_pos_factor_ext_num1_str;
  TPanel* Panel_pos_factor_ext_num1;
  TPanel* Panel_pos_factor_ext_den1_str;
  TPanel* Panel_pos_factor_ext_den1;
  TPanel* Panel_pos_factor_ext_num2_str;
  TPanel* Panel_pos_factor_ext_num2;
  TPanel* Panel_pos_factor_ext_den2_str;
  TPanel* Panel_pos_factor_ext_den2;
  TCheckBox* CheckBox_PosFattmm;
  TPanel* Panel_PosFattmm_on_off;
  TFlowPanel* FlowPanel_pos_factor_num;
  TFlowPanel* FlowPanel_pos_factor_den;
  TPanel* PanelTar_Pos_SensorStb;
  TTimer* Timer_monitor_com;

  std::unique_ptr<MemoUpDwx<uint16_t>> EditCurrent;
  std::unique_ptr<MemoUpDwx<uint16_t>> EditSpeed;
  std::unique_ptr<MemoUpDwx<uint16_t>> EditTime;
  std::unique_ptr<MemoUpDwx<uint32_t>> EditFactorNum;
  std::unique_ptr<MemoUpDwx<uint32_t>> EditFactorDen;

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void BitBtn_startClick(TObject* Sender);
  void BitBtn_stopClick(TObject* Sender);
  void BitBtn_saveClick(TObject* Sender);
  void ComboBox_SensorLinearTarModeChange(TObject* Sender);
  void CheckBox_PosFattmmClick(TObject* Sender);
  void SpeedButton_jog_posClick(TObject* Sender);
  void SpeedButton_jog_negClick(TObject* Sender);
  void SpeedButton_tar_posClick(TObject* Sender);
  void SpeedButton_tar_negClick(TObject* Sender);
  void Timer_monitor_comTimer(TObject* Sender);

  void SetLanguageTexts();
  void ApplyModeLayout();
  void ComputeRatio1();
  void ComputeRatio2();
  void ReleaseMoveButtons();
  void ResetMoveButtons();
  // False when the values were refused (nothing written, the reason shown).
  bool SaveResults();
  void MonitorTick();

  uint8_t Command = 0;
  bool CompletionHandled = false;
  LinearRatio Ratio1, Ratio2;
  std::array<uint32_t, 4> Shown{};  // num1, den1, num2, den2 as last shown

 private:
  void MoveClick(TSpeedButton* button, uint8_t bit);
  void MarkRatioPanels();
  void ShowIncomplete(bool directionError);
};
extern TVC2Form_tar_pos_est_linear* VC2Form_tar_pos_est_linear;

// Opener of the position-regulator page (after its link and alarm tests).
void Vc2OpenLinearEstimator();
