// What the digital outputs pages of the VC2 and AFE lines show alike for
// output n: the configuration row (its caption from the flags word's
// parameter, its combo "Out setting n" / "Bus Control" on the output's
// bit) and the caption of the function row ("Setting out n", output 6 the
// relay). User-interface thread.
#pragma once
#include <cstdint>

#include "platform/ui/Vcl.h"

void ShowOutputRowTexts(int n, uint8_t view, const void* flagsField, bool busBit, TControl* configRow,
                        TComboBox* configCombo, const void* codeField, TControl* settingRow);
