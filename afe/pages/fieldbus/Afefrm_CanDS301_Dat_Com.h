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
#include "afe/pages/fieldbus/AfeCiA301Parts.h"
#include "pages/CiA301ComDataRows.h"
#include "pages/FieldBusPageDecls.h"

class TAfeFrame_CanDS301_Dat_Com : public TAfePageFrame, public CiA301ComDataRows {
 public:
  static constexpr uint32_t kSaveDelayMs = 500;
  static constexpr uint32_t kStoreStepMs = 20;
  // A store that block 5 has not completed by then has failed.
  static constexpr uint32_t kStoreBoundMs = 60000;

  TAfeFrame_CanDS301_Dat_Com(TComponent* owner, uint8_t view);
  TTimer* Timer_pause;  // the single-shot pause before the store's write
  uint32_t GridPaints = 0;  // repaints asked for (tests)

  void BitBtn_save0Click(TObject* sender);
  void StringGrid_par_writeDrawCell(TObject* sender, int col, int row, const TRect& rect, TGridDrawState state);
  void Timer_pauseTimer(TObject* sender);
  // The cell the grid draws now.
  CiA301Cell Cell(int col, int row) const;
  // A store asked for and not yet written, or written and not yet ended.
  bool StorePending() const { return requested_ || pausing_ || sendDue_; }
  bool StoreRunning() const { return running_; }

  uint32_t ReadInterval() const override { return 25; }
  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
  void TimerPage() override;
  void ResolveLists() override;
  void BuildCycle(PageRequestCycle& cycle) override;

 private:
  void StoreStep(uint32_t now);
  void RepaintGrid();
  bool requested_ = false;
  bool pausing_ = false;
  bool sendDue_ = false;
  bool running_ = false;
  uint32_t runStart_ = 0;
  uint32_t storeTick_ = 0;
  bool liveShown_ = false;
};

namespace Afefrm_CanDS301_Dat_Com {
PageWatchList& ListA();
PageWatchList& ListB();
}  // namespace Afefrm_CanDS301_Dat_Com
PAGE_UNIT_ACCESS(Afefrm_CanDS301_Dat_Com, TAfeFrame_CanDS301_Dat_Com, AfeFrame_CanDS301_Dat_Com)
