// Texts that more than one fieldbus section of the parameter lists prints
// (the CiA 402 blocks and PROFIdrive sections of the lines): group titles,
// row descriptions and the value lists of the digital inputs. Every text in
// the four UI languages; lists are read with PrintPick, which bounds the
// index. Static constant data.
#pragma once
#include "core/Messaggi.h"

// ---- Value lists -----------------------------------------------------------------

extern const LangText4 kBusInputFunctionsA[9];   // "0)Null-Off" .. "8)Meas. speed [rpm]"
extern const LangText4 kBusInputFunctionsB[9];   // as A with "3)Touch probe 1", "4)Touch probe 2"
extern const LangText4 kBusPolarity[2];          // "Active low", "Active high"
extern const LangText4 kBusMeasureMode[2];       // "Continuos", "One Shot"
extern const LangText4 kBusOut2Function[2];      // "Analog2-In. Digit7", "Output2"

// ---- Group and row texts --------------------------------------------------------

extern const LangText4 kTxtBusControl;               // "Control"
extern const LangText4 kTxtBusDigitalInput;          // "Digital Input"
extern const LangText4 kTxtBusMeasureSettings;       // "Position measurement  settings"
extern const LangText4 kTxtBusMeasureEnable;         // "Measuring position Enable"
extern const LangText4 kTxtBusSettingOut2;           // "Setting Out2/(Analog2-In. Digit7)"
extern const LangText4 kTxtBusLimitCw;               // "Limit Switch CW"
extern const LangText4 kTxtBusLimitCcw;              // "Limit Switch CCW"
