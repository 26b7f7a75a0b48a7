// AFE CiA 301 communication data page ("Dati Comunicazione" under
// "CanOpen CiA301"): the COB-IDs of SYNC, EMCY and the SDO channel, node
// guarding (guard time and life time factor, edited) and the drive's NMT
// and node-guarding states (both on CANopen only), and the store command
// (1010h.1 := "save") with the drive's progress from block 5 in a one-row
// grid.
//
// The store: a press asks for it; the next store step (every 20 ms while
// the link answers) prepares the record and stops the page's timer, which
// a single-shot timer starts again 500 ms later: the write of 1010h.1 then
// goes out on the next step. The window is not blocked meanwhile, and the
// order stays: stop, pause, restart, send. The store ends when block 5
// reports its total reached, or with a message when the drive never
// completes it.
#pragma once
#include "afe/fieldbus/canopen/AfeCiA301Parts.h"
#include "pages/CiA301ComDataRows.h"

class TAfeFrame_CanDS301_Dat_Com : public TCiA301ComDataFrame {
 public:
  // A store that block 5 has not completed by then has failed.
  static constexpr uint32_t kStoreBoundMs = 60000;

  TAfeFrame_CanDS301_Dat_Com(TComponent* owner, uint8_t view);
  TTimer* Timer_pause;  // the single-shot pause before the store's write

  void Timer_pauseTimer(TObject* sender);
  CiA301Cell Cell(int col, int row) const override;
  bool StorePending() const override { return requested_ || pausing_ || sendDue_; }
  void CreateEditors() override;
  void TextsPage() override;

 private:
  void StoreStep(uint32_t now) override;
  bool RequestRecord() override;
  bool StepDue() const override { return sendDue_; }
  bool pausing_ = false;
  bool sendDue_ = false;
  uint32_t runStart_ = 0;
};

namespace Afefrm_CanDS301_Dat_Com {
PageWatchList& ListA();
PageWatchList& ListB();
}  // namespace Afefrm_CanDS301_Dat_Com
PAGE_UNIT_ACCESS(Afefrm_CanDS301_Dat_Com, TAfeFrame_CanDS301_Dat_Com, AfeFrame_CanDS301_Dat_Com)
