// The poll the two positioner frames with a 64-record position table share
// (the bus positioner, vc2/pages/Vc2BusPosPage.h, and the I/O and Modbus
// positioner, vc2/pages/Vc2IoPosPage.h): every 25 ms, one list while the
// page polls its single layout; otherwise a shorter list and the two
// 640-byte halves of the table in turn; nothing in a mode the page does not
// know. A refused request waits for the next round (the single list, alone
// in its cycle, is simply asked again); a list is polled with the bus kind
// of its first item. The frame says which layout it polls; the page's unit
// owns the lists and object reads. User-interface thread only.
#pragma once
#include <cstdint>

#include "vc2/pages/Vc2PagePattern.h"

struct PosTablePollLists {
  PageWatchList* Single;
  PageWatchList* Table;
  PageObjectRead* Half1;  // records 0..31
  PageObjectRead* Half2;  // records 32..63
};

class TVC2PosTablePollFrame : public TPageFrame {
 public:
  TVC2PosTablePollFrame(TComponent* owner, uint8_t view, int width, int height, const PosTablePollLists& lists)
      : TPageFrame(owner, view, width, height, kVc2PageLine), polls_(lists) {}

  void ResolveLists() override {
    polls_.Single->Resolve();
    polls_.Table->Resolve();
    polls_.Half1->Resolve();
    polls_.Half2->Resolve();
  }
  PageWatchList* PolledList() override { return PollsSingle() ? polls_.Single : polls_.Table; }
  uint8_t PollMode(PageWatchList& list) override { return PageFirstItemBusKind(list); }
  uint32_t ReadInterval() const override { return 25; }
  void BuildCycle(PageRequestCycle& cycle) override {
    if (PollsNothing()) return;
    if (PollsSingle())
      cycle.List(*polls_.Single);
    else
      cycle.List(*polls_.Table).Object(*polls_.Half1).Object(*polls_.Half2);
  }
  bool SkipsRefusedRequest() const override { return true; }

 protected:
  // True while the page polls its single list (otherwise the table's).
  virtual bool PollsSingle() const = 0;
  // True in a mode the page does not know: it polls nothing.
  virtual bool PollsNothing() const = 0;

 private:
  PosTablePollLists polls_;
};
