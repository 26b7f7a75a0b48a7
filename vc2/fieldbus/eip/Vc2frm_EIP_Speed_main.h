// EtherNet/IP main speed page ("Ethernet-IP > Velocità Principale"): the
// Modbus main speed page (vc2/fieldbus/modbus/Vc2frm_mdb_speed_main.h)
// with the EtherNet/IP bus parameter: its own lists per source, and in the
// "Tab-Vel" layout the editor of the selection word 7330 (0..64) and the
// drive's check value, whose row the grid marks.
#pragma once
#include "pages/FieldBusPageDecls.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_speed_main.h"
#include "vc2/pages/Vc2PageUnits.h"

FIELDBUS_LINE_FRAME(TVC2Frame_EIP_Speed_main, TVC2Frame_mdb_speed_main)

namespace Vc2frm_EIP_Speed_main {
// 0 analog, 1 internal, 2 frequency, 3 table, 4 tension control.
PageWatchList& SourceList(unsigned source);
const Vc2SpeedMainBus& Bus();
}  // namespace Vc2frm_EIP_Speed_main
PAGE_UNIT_ACCESS(Vc2frm_EIP_Speed_main, TVC2Frame_EIP_Speed_main, VC2Frame_EIP_Speed_main)
