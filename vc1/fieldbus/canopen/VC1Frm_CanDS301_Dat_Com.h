// "Dati Comunicazione" under "CanOpen CiA301": the COB-IDs of SYNC (a
// drive object), emergency and SDO (image fields), the guard time and life
// time factor editors, and the three store commands of 1010h: a button
// writes "save" into 1010h.1 (all), .2 (CiA 301) or .3 (CiA 402). The
// drive reports the three records with its progress in block 6, which the
// page asks for every 20 ms while fewer than 2 requests wait in the serial
// queue; a store whose progress stops moving for Vc1StoreStallMs ends with
// a message. The buttons are enabled only while the tool commands the
// drive with edit rights (EditRightsWord bits 0 and 3) and the drive is
// not busy (status flag bit 3).
#pragma once
#include "pages/CiA301Cells.h"
#include "pages/CiA301ComDataRows.h"
#include "vc1/pages/Vc1PagePattern.h"

// Longest time a store may go without progress (15 s, the bound of every
// line's transfers; tests shorten it).
extern uint32_t Vc1StoreStallMs;

class TVC1Frame_CanDS301_Dat_Com : public TVC1PageFrame, public CiA301CellGrid, public CiA301StorePace {
 public:
  TVC1Frame_CanDS301_Dat_Com(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_DS301_dat_com;
  TPanel* Panel_can_cob_id_sync_str;
  TPanel* Panel_can_cob_id_sync_dat;
  TPanel* Panel_can_COB_ID_emergency_str;
  TPanel* Panel_can_COB_ID_emergency_dat;
  TFlowPanel* FlowPanel_com_guard_time;
  TFlowPanel* FlowPanel_com_life_time_factor;
  TPanel* Panel_sdo_cob_id_client_str;
  TPanel* Panel_sdo_cob_id_client_dat;
  TPanel* Panel_sdo_cob_id_Server_str;
  TPanel* Panel_sdo_cob_id_Server_dat;
  TGroupBox* GroupBox_store_parameters;
  TStringGrid* StringGrid_par_write;
  TBitBtn* BitBtn_save0;
  TBitBtn* BitBtn_save1;
  TBitBtn* BitBtn_save2;
  TPanel* Panel_save_msg;
  MemoUpDwx<uint16_t>* MemoGuardTime = nullptr;
  MemoUpDwx<uint8_t>* MemoLifeTimeFactor = nullptr;

  void BitBtn_save0Click(TObject* sender);
  void BitBtn_save1Click(TObject* sender);
  void BitBtn_save2Click(TObject* sender);
  // The cell the grid draws now.
  CiA301Cell Cell(int col, int row) const;
  // The store record (0..2) being followed, or -1.
  int StoreRunning() const { return running_; }

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
  void TimerPage() override;
  void ResolveLists() override;
  void BuildCycle(PageRequestCycle& cycle) override;

 private:
  void Save(int record);
  // The pace every line's page shares (CiA301StorePace): block 6 asks for
  // the three records.
  void StoreStep(uint32_t now) override;
  bool RequestRecord() override;
  bool StoreLinkAnswers() const override;
  void RepaintStore() override { RepaintGrid(); }
  TBitBtn* Button(int i) const;
  int running_ = -1;
  uint32_t lastMove_ = 0;
  uint16_t lastDone_ = 0;
};

namespace VC1Frm_CanDS301_Dat_Com {
PageWatchList& List();
}  // namespace VC1Frm_CanDS301_Dat_Com
PAGE_UNIT_ACCESS(VC1Frm_CanDS301_Dat_Com, TVC1Frame_CanDS301_Dat_Com, VC1Frame_CanDS301_Dat_Com)
