// The poll the two positioner frames with a 64-record position table share
// (the bus positioner, vc2/pages/position/Vc2BusPosPage.h, and the I/O and Modbus
// positioner, vc2/pages/position/Vc2IoPosPage.h): every 25 ms, one list while the
// page polls its single layout; otherwise a shorter list and the two
// 640-byte halves of the table in turn; nothing in a mode the page does not
// know. A refused request waits for the next round (the single list, alone
// in its cycle, is simply asked again); a list is polled with the bus kind
// of its first item. The frame says which layout it polls; the page's unit
// owns the lists and object reads. User-interface thread only.
#pragma once
#include <cstdint>

#include "vc2/pages/Vc2PagePattern.h"

class TVC2PosTablePollFrame : public TPageFrame {
 public:
  // The single list, the table list and the table's halves (records 0..31
  // and 32..63), owned by the page's unit.
  TVC2PosTablePollFrame(TComponent* owner, uint8_t view, int width, int height, PageWatchList* single,
                        PageWatchList* table, PageObjectRead* half1, PageObjectRead* half2)
      : TPageFrame(owner, view, width, height, kVc2PageLine),
        single_(single),
        table_(table),
        half1_(half1),
        half2_(half2) {}

  void ResolveLists() override {
    single_->Resolve();
    table_->Resolve();
    half1_->Resolve();
    half2_->Resolve();
  }
  PageWatchList* PolledList() override { return PollsSingle() ? single_ : table_; }
  uint8_t PollMode(PageWatchList& list) override { return PageFirstItemBusKind(list); }
  uint32_t ReadInterval() const override { return 25; }
  void BuildCycle(PageRequestCycle& cycle) override {
    if (PollsNothing()) return;
    if (PollsSingle())
      cycle.List(*single_);
    else
      cycle.List(*table_).Object(*half1_).Object(*half2_);
  }
  bool SkipsRefusedRequest() const override { return true; }

 protected:
  // True while the page polls its single list (otherwise the table's).
  virtual bool PollsSingle() const = 0;
  // True in a mode the page does not know: it polls nothing.
  virtual bool PollsNothing() const = 0;

 private:
  PageWatchList* single_;
  PageWatchList* table_;
  PageObjectRead* half1_;
  PageObjectRead* half2_;
};
