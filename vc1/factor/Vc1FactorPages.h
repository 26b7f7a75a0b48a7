// The two VC1 factor pages ("Fattori" under "CanOpen CiA402", and under
// "ModBus" and the I/O "Tipo Controllo") and their result windows: the
// factor page and result window every line shares (pages/FactorPage,
// core/forms/FactorToolForm) on the VC1 line's records and fields.
//
//   - CiA 402 page: the factor objects 6093h, 6094h and 6097h (image 2144 ..
//     2172) and the polarity byte 607Eh (2185: bit 7 position, bit 6
//     velocity, taken whole from the drive); its result window computes and
//     opens without a check before.
//   - Modbus page: the factor registers (632, 636, 476, 480, 484, 488), bit 0
//     of 464 (velocity reversed) and bit 0 of the position flag word 670
//     (written through the positioning pages' one writer of its bits); the
//     computation must fit before its result window opens.
//
// Both pages edit the calculator record of their view (Settings.FactorApp),
// which is never sent. User-interface thread only.
#pragma once
#include <cstdint>

#include "core/FactorTool.h"
#include "pages/FactorPage.h"

// The VC1 lines of the result windows (six target fields each).
extern const FactorToolLine kVc1CanFactorToolLine;
extern const FactorToolLine kVc1MdbFactorToolLine;

// Opens the result window of a page modally for a view ("Calcola fattori").
void Vc1ShowFactorTool(uint8_t view, FactorToolKind kind);
// Shows the factor page of a view again after the window wrote new factors
// (whichever of the two is open; nothing when none).
void Vc1ReloadFactorPage(uint8_t view);

PAGE_UNIT_ACCESS(VC1Frm_CanDS402_Factor, TFactorPageFrame, VC1Frame_CanDS402_Factor)
PAGE_UNIT_ACCESS(VC1Frm_mdb_factor, TFactorPageFrame, VC1Frame_mdb_factor)
