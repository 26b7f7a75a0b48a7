// Position-sensor calibration of the main frame: the settings dialog (rated
// current, sensor resolution, the current confirmation and the mode
// "Poli Motore + Offset" or "Poli Motore") and the calibration window
// (mode 0 or 5 with value 1, block 2, own procedure code 3). The window
// follows the rotor on the dial, shows the pole count and the offset
// found, and at step 6 copies the pole pairs to image 0 at 212 and, with
// the offset mode, the offset in hundredths of a degree to 214 (host image
// only: the drive computed them itself).
//
// The mode is run-time state (_VxCm.RunFlags bit 7, not saved): the dialog
// sets it by feedback type each time it is shown (SSI and absolute encoders
// poles + offset, Hall-only and sensorless poles only, incremental encoders
// the user's choice), the window reads it.
#pragma once
#include <memory>

#include "commissioning/PosSensorWindows.h"
#include "core/forms/MemoUpDwx.h"
#include "vc2/commissioning/Vc2CalibCommon.h"
#include "vc2/commissioning/Vc2ProcForm.h"

bool PosSensorCalPolesOnly();
void SetPosSensorCalPolesOnly(bool on);

// The mode a feedback type imposes: -1 the user chooses (incremental
// encoders), 0 poles and offset, 1 poles only.
int PosSensorModeFor(uint16_t feedbackType);

class TVC2Form_tar_pos_sensor_ck : public TPosSensorCkForm {
 public:
  explicit TVC2Form_tar_pos_sensor_ck(TComponent* AOwner);

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void BitBtn_conferma_correnteClick(TObject* Sender);
  void ComboBox_modo_tarChange(TObject* Sender);
  void Timer_monitor_serialeTimer(TObject* Sender);
  void SetLanguageTexts();

  UnicodeString SingleTurnCaption() const override;
  UnicodeString MultiTurnCaption() const override;
};
extern TVC2Form_tar_pos_sensor_ck* VC2Form_tar_pos_sensor_ck;

class TVC2Form_tar_pos_sensor : public TVC2CalibForm, public PosSensorRunControls {
 public:
  explicit TVC2Form_tar_pos_sensor(TComponent* AOwner);

  TProgressBar* ProgressBar_tar_resolv;
  TPanel* PanelTar_Pos_SensorStb;

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void BitBtn_startClick(TObject* Sender);
  void BitBtn_stopClick(TObject* Sender);
  void Timer_monitor_serialeTimer(TObject* Sender);
  void SetLanguageTexts();

  uint8_t LastPolePairs = 0;
  DialBlink Blink;
};
extern TVC2Form_tar_pos_sensor* VC2Form_tar_pos_sensor;

// The main frame's opener (after its link, alarm and feedback-type tests):
// the settings dialog, then on OK with no alarm the calibration window.
void Vc2OpenPositionSensorTuning();
