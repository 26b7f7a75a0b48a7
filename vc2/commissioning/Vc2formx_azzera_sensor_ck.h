// The VC2 line's check dialog in front of every phasing run: the dialog
// every line shares (commissioning/SensorCheckWindow.h) on the VC2 image,
// link (DrvSendVar), motor page and wording (Vc2SensorCheckLine), kept in
// VC2Form_Azzera_Sensor_Ck while it is open. User-interface thread.
#pragma once
#include "commissioning/SensorCheckWindow.h"
#include "platform/ui/Vcl.h"

struct LangText4;

// The VC2 wording both its sensor settings dialogs show (this one and the
// position-sensor calibration's); the pairs are rotary, then linear.
extern const LangText4 kVc2SensorTxtConfirm;
extern const LangText4 kVc2SensorTxtRated;
extern const LangText4 kVc2SensorTxtPulses[2];
extern const LangText4 kVc2SensorTxtResolution[2];
extern const LangText4 kVc2SensorTxtMulti[2];

const SensorCheckLine& Vc2SensorCheckLine();

class TVC2Form_Azzera_Sensor_Ck : public TSensorCheckForm {
 public:
  explicit TVC2Form_Azzera_Sensor_Ck(TComponent* AOwner);
};

extern TVC2Form_Azzera_Sensor_Ck* VC2Form_Azzera_Sensor_Ck;

// Runs the dialog modally; true when it ended with OK and the drive is
// still not in alarm (the phasing window may open).
bool Vc2SensorCheckPassed();
