// The settings dialog in front of the VC1 line's zeroing windows: the
// motor's nominal current, the pole count and the sensor's pulses or bits,
// each edit written to the drive at once, and the warning that the rotor
// must turn freely; Continue (modal result OK) only after the current was
// confirmed. It is the check dialog every line shares
// (commissioning/SensorCheckWindow.h) on the VC1 image, link and wording
// (SensorCheckLine).
//
// Opened by the feedback page's zeroing openers (Vc1SensorCheckPassed) and
// by the frame's developer button F6 (g_Vc1FrameServices.ShowEncoderZeroCheck,
// result ignored). User-interface thread; one instance at a time.
#pragma once

#include "commissioning/SensorCheckWindow.h"

const SensorCheckLine& Vc1SensorCheckLine();

class TVC1Form_Azzera_Enc_Ck : public TSensorCheckForm {
 public:
  explicit TVC1Form_Azzera_Enc_Ck(TComponent* AOwner) : TSensorCheckForm(AOwner, Vc1SensorCheckLine()) {}
};
extern TVC1Form_Azzera_Enc_Ck* VC1Form_Azzera_Enc_Ck;
// The VC1 wording both its sensor settings dialogs show (this one and the
// position-sensor calibration's); the captions by motor kind are the
// feedback page's.
extern const LangText4 kVc1SensorTxtRated;
extern const CalibTurnText kVc1SensorTxtPulses;
extern const CalibTurnText kVc1SensorTxtResolution;
extern const CalibTurnText kVc1SensorTxtMulti;

// Runs the dialog modally; true when it ended with Continue and the drive
// still reports no alarm.
bool Vc1SensorCheckPassed();
// The F6 opener: the dialog on its own.
void Vc1ShowEncoderZeroCheck();
