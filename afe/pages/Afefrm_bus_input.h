// AFE inputs over a fieldbus (CANopen, EtherCAT, Profinet, EtherNet/IP
// subtrees): the function each fieldbus input I.0..I.7 has
// (AfeFieldbusInputFunctions, code at 316 + 2n; "Null-Off" is the one
// offered), its active level (bit n of "Input polarity", 332) and the
// monitor of the converters and the input word. A choice changes its own
// input only (no conflicts to clear). Like the Modbus page it follows the
// drive: codes and levels read back while the parameters may be refreshed.
// Parts shared with the other input pages: AfeInputPageParts.h; the power
// command of these buses is AfeFieldbusPowerCommand (AfePowerCommand.h).
#pragma once
#include "afe/pages/AfeInputPageParts.h"

constexpr unsigned kAfeBusInputCount = 8;

class TAfeFrame_bus_input : public TAfeDriveInputPageFrame {
 public:
  TAfeFrame_bus_input(TComponent* owner, uint8_t view);
};

PAGE_UNIT_ACCESS(Afefrm_bus_input, TAfeFrame_bus_input, AfeFrame_bus_input)
