// Sin/cos encoder calibration window: runs the drive's calibration of the
// analogue sine and cosine tracks (mode 13, block 13), shows the two
// offsets (converter counts) and the two gains, and copies the 12 bytes to
// image 0 at 632 at completion (state 3 or more); nothing is sent to the
// drive. The block is asked for only while the feedback type is a sin/cos
// encoder (8, 9, 11, 13; 10 only while status bit 7 is set): with another
// type the run shows no progress until Stop. No procedure-code or alarm
// check during a run.
#pragma once
#include "vc2/commissioning/Vc2CalibCommon.h"
#include "vc2/commissioning/Vc2ProcForm.h"

constexpr uint32_t kSinCosImageOffset = 632;

// True when the window asks for results with this feedback type and
// status flags byte.
bool SinCosFeedback(uint16_t feedbackType, uint8_t statusFlags);

class TVC2Form_tar_sin_cos : public TVC2CalibForm {
 public:
  explicit TVC2Form_tar_sin_cos(TComponent* AOwner);

  TGroupBox* GroupBox_taratura_pos_sensor;
  TPanel* Panel_SinOffset_str;
  TPanel* Panel_SinOffset;
  TPanel* Panel_CosOffset_str;
  TPanel* Panel_CosOffset;
  TPanel* Panel_SinKgain_str;
  TPanel* Panel_SinKgain;
  TPanel* Panel_CosKgain_str;
  TPanel* Panel_CosKgain;
  TPanel* PanelTar_Pos_SensorStb;
  TTimer* Timer_monitor_com;

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void BitBtn_startClick(TObject* Sender);
  void BitBtn_stopClick(TObject* Sender);
  void Timer_monitor_comTimer(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
};
extern TVC2Form_tar_sin_cos* VC2Form_tar_sin_cos;

// Opener of the feedback page's sin/cos buttons (after its link and alarm
// tests): creates, shows modally, frees.
void Vc2OpenSinCosCalibration();
