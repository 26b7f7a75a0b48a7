// Texts of the analog-use rows that the input pages and parameter lists of
// the drive lines share (defined in pages/InputPageParts.cpp).
#pragma once
#include "core/Messaggi.h"

extern const LangText4 kTxtSetAn[3];                 // "Imposta input An1" .. An3
extern const LangText4 kTxtAnalog[3];                // "Analogico 1" .. 3
extern const wchar_t* const kDigitalInputPrefix[4];  // "In. Digitale " (a number follows)
