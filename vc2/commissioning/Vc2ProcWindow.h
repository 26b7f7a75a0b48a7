// The VC2 line's side of the procedure windows' run pattern
// (commissioning/ProcWindow.h): its ProcLine (requests, the status record's
// alarm word, test mode and drive current, the current bar's scale), the
// table of its procedure windows and the current bar drawn on its scale.
// What the link thread stored for a block is read through
// vc2/commissioning/Vc2ProcBlocks.h.
//
// User-interface thread, except that the status readers may run anywhere.
#pragma once
#include <cstdint>

#include "commissioning/ProcWindow.h"
#include "platform/ui/Vcl.h"
#include "vc2/commissioning/Vc2ProcBlocks.h"

extern const ProcLine kVc2ProcLine;

constexpr unsigned kProcWindowCount = 13;
extern const ProcWindowRow ProcWindowTable[kProcWindowCount];
extern const ProcWindowRow& kDeadTimeRow;
extern const ProcWindowRow& kInductionRow;
extern const ProcWindowRow& kIpmRow;

// The divisor (100, or 10 on model 0x10 hardware 10/11) and the full scale
// (rated current at image 0 offset 222, divided by 10 with divisor 10).
CurrentBarScale CurrentBarScaleNow();
// Draws the bar for `current` (status units) on that scale; a rated
// current of 0 draws an empty bar.
void DrawCurrentBar(TImage* image, int16_t current);
void DrawCurrentBar(TCanvas* canvas, int width, int height, int16_t current);

// ---- status values read on every tick
uint32_t ProcAlarmWord();   // status record alarm word
bool ProcTestMode();        // status flags bit 5
int16_t ProcDriveCurrent(); // status drive current
