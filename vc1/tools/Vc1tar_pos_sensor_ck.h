// Settings dialog of the VC1 position-sensor calibration, opened modally by
// the calibration entry of the main frame: the motor's rated current and
// the sensor resolution (editors that send at once), the calibration mode
// (bit 6 of _VC1.Vc1RemoteFlags: 0 poles and offset, 1 poles only; only
// the encoder types 1 and 3 let the user choose) and the current
// confirmation that enables "Continua" (modal result 1; "Chiudi" gives 7).
//
// User-interface thread only.
#pragma once
#include <cstdint>
#include <memory>

#include "commissioning/PosSensorWindows.h"
#include "core/forms/MemoUpDwx.h"
#include "platform/ui/Vcl.h"

// The calibration mode of the next run.
bool Vc1PosSensorPolesOnly();
void Vc1SetPosSensorPolesOnly(bool on);

class TVC1Form_tar_pos_sensor_ck : public TPosSensorCkForm {
 public:
  explicit TVC1Form_tar_pos_sensor_ck(TComponent* AOwner);

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void ComboBox_modo_tarChange(TObject* Sender);
  void BitBtn_conferma_correnteClick(TObject* Sender);
  void Timer_monitor_serialeTimer(TObject* Sender);
  void SetLanguageTexts();

  UnicodeString SingleTurnCaption() const override;
  UnicodeString MultiTurnCaption() const override;
};
extern TVC1Form_tar_pos_sensor_ck* VC1Form_tar_pos_sensor_ck;
