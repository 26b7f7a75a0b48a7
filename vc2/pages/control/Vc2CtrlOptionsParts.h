// What the control options pages (CiA 402 and Modbus) share: a captioned
// row holding an option combo (and a flag panel), and the emergency-ramp
// profile, a combo on bit 10 of "Setting flags 2" with the whole word shown
// beside it.
#pragma once
#include <cstdint>

#include "core/Messaggi.h"
#include "pages/PageWidgets.h"
#include "vc2/pages/Vc2PagePattern.h"

// A row panel (caption at its left) of the frame holding a drop-down combo
// at its right end, and, when `flag` is given, a flag panel right of it.
TComboBox* Vc2NewOptionRow(TPageFrame* frame, TWinControl* parent, int comboWidth, TPanel*& row,
                           TPanel** flag = nullptr);

// The bit of "Setting flags 2" that chooses the emergency ramp profile.
constexpr uint16_t kVc2EmergencyRampMask = 1u << 10;
// Its two items: "[0] Profile Trap.", "[1] Profile "S"".
extern const LangText4 kVc2RampTrapezoid;
extern const LangText4 kVc2RampS;
// The caption of the ramp-type row ("Type ramps").
extern const LangText4 kVc2TypeRamps;
// The ramp-type combo on the frame's "Setting flags 2", its word shown in
// `flag`.
PageBitsCombo* Vc2AddRampTypeCombo(TPageFrame* frame, TComboBox* combo, TPanel* flag, TControl* caption);
