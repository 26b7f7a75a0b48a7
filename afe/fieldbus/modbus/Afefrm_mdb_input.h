// AFE Modbus inputs: the function each input I.0..I.10 has under Modbus
// control (AfeModbusInputFunctions, code at 2154 + 2n), its active level
// (bit n of "Input polarity", 332) and the analog or digital use of
// An1..An3 with the "Flags QRV" word beside each row. Unlike the terminal
// page it follows the drive: codes, levels and uses read back while the
// parameters may be refreshed. The main frame's Modbus power buttons are
// drawn from the functions chosen here. Parts shared with the terminal
// page: AfeInputPageParts.h.
#pragma once
#include "afe/pages/AfeInputPageParts.h"

class TAfeFrame_mdb_input : public TAfeDriveInputPageFrame {
 public:
  TAfeFrame_mdb_input(TComponent* owner, uint8_t view);

 protected:
  bool FollowOwnWords() override;
};

PAGE_UNIT_ACCESS(Afefrm_mdb_input, TAfeFrame_mdb_input, AfeFrame_mdb_input)
