// The three VC2 factor pages (Modbus, EtherNet/IP and I/O trees; CANopen
// and EtherCAT; Profinet and Profibus): the factor page every line shares
// (pages/FactorPage.h) on the VC2 fields.
//
//   - Modbus: polarity bit 0 of 1780 and of 6406, one list of the eight
//     fields;
//   - CiA 402: polarity byte 7153, bit 7 position and bit 6 velocity;
//     seven fields;
//   - PROFIdrive: polarity bit 0 of 1780 and 7376 only under Profinet, the
//     six factors alone under Profibus.
//
// Every list is read with the bus kind the dictionary found its first
// field under. "Calculates fact." opens the result window through the VC2
// frame's services (unset: the function is not available yet).
// User-interface thread only.
#pragma once
#include <cstdint>

#include "pages/FactorPage.h"
#include "vc2/pages/Vc2PagePattern.h"

// The VC2 line's fields.
extern const FactorPageFields kVc2FactorPageFields;

// The three units' configurations.
extern const FactorPageConfig kVc2ModbusFactorPage;
extern const FactorPageConfig kVc2Cia402FactorPage;
extern const FactorPageConfig kVc2ProfidriveFactorPage;

// The factor page of a view, whichever of the three is open (null: none).
TFactorPageFrame* Vc2FactorPageOf(uint8_t view);
// Reloads it (the tool after writing the factors); nothing when none.
void Vc2ReloadFactorPage(uint8_t view);

PAGE_UNIT_DECLARE(Vc2frm_mdb_factor)
namespace Vc2frm_mdb_factor {
PageUnit& Unit();
}
PAGE_UNIT_DECLARE(Vc2frm_CanDS402_Factor)
namespace Vc2frm_CanDS402_Factor {
PageUnit& Unit();
}
PAGE_UNIT_DECLARE(Vc2frm_PrfDrv_factor)
namespace Vc2frm_PrfDrv_factor {
PageUnit& Unit();
}
