// CiA 301 communication page ("Dati Comunicazione" under the CiA 301 node
// of the CANopen and EtherCAT trees): the COB-IDs (SYNC, emergency, SDO),
// node guarding (guard time, life time factor) and the drive's NMT and
// node-guard states (CANopen only), and the store-parameters command
// (1010h.1 := "save") with the drive's progress in a one-row grid.
//
// The store: a press asks for it; the next store step (every 20 ms while
// the link answers) prepares the record and, 500 ms later on the timer,
// writes 1010h.1 once. Presses before that write add nothing. The drive
// raises its write-hold flag (status byte 0 bit 3) while it stores and
// reports its progress in block 6; the store ends when the flag falls, or
// with a message when it never rises or never falls (PageSaveProgress).
#pragma once
#include "pages/CiA301ComDataRows.h"
#include "pages/PageWidgets.h"
#include "vc2/fieldbus/canopen/Vc2CiA301Cells.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_CanDS301_Dat_Com : public TCiA301ComDataFrame {
 public:
  TVC2Frame_CanDS301_Dat_Com(TComponent* owner, uint8_t view);

  Vc2CiA301Cell Cell(int col, int row) const override;
  bool StorePending() const override { return requested_ || waiting_; }
  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;

 private:
  void StoreStep(uint32_t now) override;
  bool RequestRecord() override;
  bool waiting_ = false;
  uint32_t waitStart_ = 0;
  bool rose_ = false;
  PageSaveProgress progress_;
};

namespace Vc2frm_CanDS301_Dat_Com {
PageWatchList& ListA();
PageWatchList& ListB();
}  // namespace Vc2frm_CanDS301_Dat_Com
PAGE_UNIT_ACCESS(Vc2frm_CanDS301_Dat_Com, TVC2Frame_CanDS301_Dat_Com, VC2Frame_CanDS301_Dat_Com)
