// The controls of the CiA 301 communication data page that the lines'
// pages share, and the four COB-IDs they show: SYNC (a value beside
// the image with its received copy), EMCY and the SDO client and server
// (image fields). The rows are stacked in the group box in the line's
// order; the store group holds the one-row grid and, below it, the save
// button with the message panel at its right. The page binds the button
// and the grid. What the two pages then do alike (load, texts, refresh,
// lists and their cycle) takes the line's differences in a
// CiA301ComDataLine: its texts, where its values live, its two lists; the
// store itself (block and status bit, pause, end) stays each line's own.
// User-interface thread.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "core/LinkRecords.h"
#include "pages/CiA301Cells.h"
#include "pages/PagePattern.h"

struct CiA301ComDataRows {
  TGroupBox* GroupBox_DS301_dat_com;
  TPanel* Panel_can_cob_id_sync_srt;
  TPanel* Panel_can_cob_id_sync_dat;
  TPanel* Panel_can_COB_ID_emergency_srt;
  TPanel* Panel_can_COB_ID_emergency_dat;
  TFlowPanel* FlowPanel_com_guard_time;
  TFlowPanel* FlowPanel_com_life_time_factor;
  TPanel* Panel_sdo_cob_id_client_srt;
  TPanel* Panel_sdo_cob_id_client_dat;
  TPanel* Panel_sdo_cob_id_Server_srt;
  TPanel* Panel_sdo_cob_id_Server_dat;
  TPanel* Panel_NMT_state_srt;
  TPanel* Panel_NMT_state_dat;
  TPanel* Panel_AlStatus_srt;
  TPanel* Panel_AlStatus_dat;
  TGroupBox* GroupBox_store_parameters;
  TStringGrid* StringGrid_par_write;
  TBitBtn* BitBtn_save0;
  TPanel* Panel_save_msg;
};

// Where the line keeps the four COB-IDs.
struct CiA301CobIdPlaces {
  uint32_t syncLive;  // offset of COB-ID SYNC in the line's block of live values
  uint32_t emcy, client, server;  // image offsets
};

// The bar at the bottom of a store group: the save buttons at its left in
// order (90 wide, disabled, showing their hints) and the red message panel
// beside them, empty.
void AddCiA301StoreBar(TPageFrame& page, TGroupBox* store, std::initializer_list<TBitBtn**> buttons,
                       TPanel*& message);
// Builds the rows into the page's Panel_frm: COB-ID SYNC first, then
// either the guarding rows before the emergency COB-ID (`guardFirst`) or
// after it; value panels `valueWidth` wide, the two state panels
// `stateWidth`; the store grid's columns `gridWidths`.
void AddCiA301ComDataRows(TPageFrame& page, CiA301ComDataRows& rows, bool guardFirst, int valueWidth,
                          int stateWidth, std::initializer_list<int> gridWidths);
// Shows the four COB-IDs of the view (SYNC from the live block).
void ShowCiA301CobIds(const TPageFrame& page, const CiA301ComDataRows& rows, const CiA301CobIdPlaces& at);
// Takes each changed COB-ID of view 0 from the read-back copy and shows it.
void SyncCiA301CobIds(const TPageFrame& page, const CiA301ComDataRows& rows, const CiA301CobIdPlaces& at);
// The NMT and node-guarding states, each a byte of the line's live block
// (`nmtLive`, `guardLive`) polled by `states` (items 0 and 1).
struct CiA301StatePlaces {
  uint32_t nmtLive, guardLive;
  const PageWatchList* states;
};
// Shows both states: "[127] Pre-Operational" and so on, the guarding one in
// bold blue while active; "-----" for a state the list never reads.
void ShowCiA301States(const TPageFrame& page, const CiA301ComDataRows& rows, const CiA301StatePlaces& at);
// Takes a changed state from the read-back copy and shows both.
void SyncCiA301States(const TPageFrame& page, const CiA301ComDataRows& rows, const CiA301StatePlaces& at);
// Labels of the four COB-ID rows under the view's bus.
void LabelCiA301CobIds(const TPageFrame& page, const CiA301ComDataRows& rows, const CiA301CobIdPlaces& at);

// The line's side of the page: texts that differ in wording, the places of
// its values and its two lists (COB-IDs with guarding; the two states).
struct CiA301ComDataLine {
  const LangText4* title;
  const LangText4* store;
  CiA301CobIdPlaces cobIds;
  CiA301StatePlaces states;
  PageWatchList* listA;
  PageWatchList* listB;
};
// The page's objects exist under CANopen (2) and EtherCAT (3) control.
inline bool CiA301ComDataBus(uint16_t controlSource) {
  return controlSource == kBusCanOpen || controlSource == kBusEtherCat;
}
// Load: guarding and the states shown on CANopen only; the COB-IDs; view 1
// shows "-----" for the states and no save; view 0 starts both states
// unknown (only the drive's answer changes them) and clears the message.
void LoadCiA301ComData(TPageFrame& page, CiA301ComDataRows& rows, const CiA301ComDataLine& line);
// The group and store captions, the save button's caption and hint, the
// COB-ID labels under a bus that has them.
void TextCiA301ComData(TPageFrame& page, CiA301ComDataRows& rows, const CiA301ComDataLine& line);
// After the pattern's refresh: COB-IDs, and on CANopen the states, follow
// the drive while the link reads normally.
void RefreshCiA301ComData(const TPageFrame& page, const CiA301ComDataRows& rows, const CiA301ComDataLine& line,
                          const PageRefreshGate& gate);
void ResolveCiA301ComData(const TPageFrame& page, const CiA301ComDataLine& line);
// The two lists in turn; the states exist on CANopen only.
void CycleCiA301ComData(const TPageFrame& page, const CiA301ComDataLine& line, PageRequestCycle& cycle);

// The pace of the store step that every line's communication data page
// takes from its own timer: a repaint of the store grid when the link starts
// or stops answering, the step every kStoreStepMs, and a request of the
// store record that found the send queue long asked again at the next tick
// (reads the frame queued in the same pass of the timers, just before the
// step, are on their way by then, and the record keeps the step's pace).
class CiA301StorePace {
 public:
  static constexpr uint32_t kStoreStepMs = 20;
  virtual ~CiA301StorePace() = default;

 protected:
  // One tick of the page's timer (its TimerPage).
  void StoreTick(TPageFrame& page);
  // The page loaded in view 0: the link's state as the grid shows it.
  void StoreLoaded(bool linkAnswers) { liveShown_ = linkAnswers; }
  // The store step's request of the record.
  void AskForRecord(TPageFrame& page, uint32_t now);
  // Whether the link answers (the grid shows the records live).
  virtual bool StoreLinkAnswers() const = 0;
  // One step of the line's store.
  virtual void StoreStep(uint32_t now) = 0;
  // True: the step is taken on this tick, whatever its pace.
  virtual bool StepDue() const { return false; }
  // The line's request of the store record (the block that reports it)
  // when fewer than 2 messages wait in the send queue; false when it did
  // not ask.
  virtual bool RequestRecord() = 0;
  virtual void RepaintStore() = 0;

 private:
  PagePace pace_{kStoreStepMs};
  bool recordDue_ = false;  // the last step's request found the queue long
  bool liveShown_ = false;
};

// The communication data page of the lines that show one: the rows above on
// the line's record, the grid drawn from the line's store cell, the save
// button (a press asks for a store unless one waits or runs; the rights
// enable it in view 0), the load, texts, refresh, lists and their cycle,
// a repaint when the link starts or stops answering, and the store step at
// its pace. The store itself (what a request prepares, the pause, the
// write, the block that reports it and the end) is the line's StoreStep.
class TCiA301ComDataFrame : public TPageFrame, public CiA301ComDataRows, public CiA301CellGrid, public CiA301StorePace {
 public:
  static constexpr uint32_t kSaveDelayMs = 500;

  void BitBtn_save0Click(TObject* sender);
  // The cell the grid draws now.
  virtual CiA301Cell Cell(int col, int row) const = 0;
  // A store asked for and not yet written, or written and not yet ended.
  virtual bool StorePending() const = 0;
  bool StoreRunning() const { return running_; }

  uint32_t ReadInterval() const override { return 50; }
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
  void TimerPage() override;
  void ResolveLists() override;
  void BuildCycle(PageRequestCycle& cycle) override;

 protected:
  // The rows as AddCiA301ComDataRows builds them.
  TCiA301ComDataFrame(TComponent* owner, uint8_t view, int width, int height, const PageLine& page,
                      const CiA301ComDataLine& line, bool guardFirst, int valueWidth, int stateWidth,
                      std::initializer_list<int> gridWidths);
  // The store step's request of the record (CiA301StorePace).
  void AskForRecord(uint32_t now) { CiA301StorePace::AskForRecord(*this, now); }
  static bool LinkAnswers();
  bool StoreLinkAnswers() const override { return LinkAnswers(); }
  void RepaintStore() override { RepaintGrid(); }
  bool requested_ = false;
  bool running_ = false;

 private:
  const CiA301ComDataLine& line_;
};
