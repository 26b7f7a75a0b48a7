// AFE terminal input set-up: the function (AfeIoInputFunctions, code at
// 162 + 2n) and active level (bit n of 184) of each input I.0..I.10, the
// analog or digital use of An1..An3 and the monitor of the converters and
// the input word. The page of the I/O control source's subtree; the parts
// it shares with the Modbus inputs page are AfeInputPageParts.h.
#pragma once
#include "afe/pages/AfeInputPageParts.h"

class TAfeFrame_inout_input : public TAfeInputPageFrame {
 public:
  TAfeFrame_inout_input(TComponent* owner, uint8_t view);
  // Codes, levels and uses stay as loaded: only the monitor follows.
  void PageRefresh(const PageRefreshGate& gate) override { SyncInputMonitor(gate); }
};

PAGE_UNIT_ACCESS(Afefrm_inout_input, TAfeFrame_inout_input, AfeFrame_inout_input)
