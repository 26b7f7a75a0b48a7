// The short name of a drive's ControlSource as the monitors of every line
// and the Field Bus pages show it. Constant texts; any thread.
#pragma once
#include <cstdint>

// "Input/OutPut" (in French and Chinese in their words, in the UI
// language), "MODBUS", "CanOpen", "EtherCat", "Profinet", "Profibus",
// "Ethernet-IP" for sources 0..6; "---" beyond 6.
const wchar_t* BusSourceShortName(uint16_t cs);
