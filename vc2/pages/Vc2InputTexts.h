// Texts of the analog-use rows that the input pages of the VC2 and AFE
// lines share (defined in Vc2InputPageParts.cpp).
#pragma once
#include "core/Messaggi.h"

extern const LangText4 kVc2TxtSetAn[3];                 // "Imposta input An1" .. An3
extern const LangText4 kVc2TxtAnalog[3];                // "Analogico 1" .. 3
extern const wchar_t* const kVc2DigitalInputPrefix[4];  // "In. Digitale " (a number follows)
