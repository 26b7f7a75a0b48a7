// AfeOutputFunctions: the functions an AFE digital output can carry, one
// row per function code (the code the image stores at 274 + 2n). A row
// holds the names in the four languages, a flag (0 for the reserved row 0,
// 1 for a real function: its name is drawn black, else grey), and the lamp
// colours of the main frame's output images (TColor values). The digital
// outputs page, the main frame's I/O images and the print list read the
// same rows. Constant data, any thread.
#pragma once
#include <cstdint>

#include "core/Messaggi.h"

struct AfeOutputFunctionRow {
  LangText4 Name;
  uint16_t Flag;
  uint16_t Zero;
  uint32_t ActiveColour;
  uint32_t InactiveColour;
};

constexpr uint16_t kAfeOutputFunctionRows = 5;
extern const AfeOutputFunctionRow AfeOutputFunctions[kAfeOutputFunctionRows];

// The name of output 0, the precharge output, which carries no function.
inline const LangText4 kAfePrechargeName = {{L"Precarica", L"Precharge", L"Précharge", L"预充电"}};
