// A titled table of unsigned 16-bit values in four columns, printed by the
// cam editor: the "Cam table" title, the table heading and one cell per
// value, appended to the engine's print list.
//
// User-interface thread only.
#pragma once
#include <cstdint>

#include "core/Messaggi.h"

extern const LangText4 kTxtPrintCamTable;  // "Cam table", also a cam section's title

// Appends the table of `count` values (none for null values); returns count.
uint16_t PrintListWordTable(const uint16_t* values, uint16_t count);
