// The orange of the tool's lamps (power on, an input set to its own colour,
// the status bar's power cell), one value for every line and window. A
// colour value as TColor holds it (0x00BBGGRR), plain so that the logic
// units that name it need no user-interface header.
#pragma once
#include <cstdint>

inline constexpr uint32_t kLampOrange = 0x4080FF;  // RGB (255, 128, 64)
