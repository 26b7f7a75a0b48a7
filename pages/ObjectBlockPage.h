// A read-only page that shows one block the drive reports, read as one
// object every interval, with no watch list of its own (the Profinet
// communication data and I&M pages). View 0 resolves the read and seeds
// it when the page loads, so that from then on only a reply that differs
// from what is shown redraws; such a reply is
// taken into image 0 (where the page asks for it, only while the line's
// refresh gate lets the parameters follow the drive). Other views read
// nothing. What the block shows, and how, stays the page's.
// User-interface thread.
#pragma once
#include <cstdint>

#include "pages/PagePattern.h"

class TObjectBlockFrame : public TPageFrame {
 public:
  void LoadPage() override;
  void PageRefresh(const PageRefreshGate& gate) override;
  void BuildCycle(PageRequestCycle& cycle) override;
  PageWatchList* PolledList() override { return nullptr; }

 protected:
  // The page on the read's line; `followsParams`: a reply is taken only
  // while the gate lets the parameters follow the drive.
  TObjectBlockFrame(TComponent* owner, uint8_t view, int width, int height, PageObjectRead& block,
                    bool followsParams);
  PageObjectRead& Block() const { return block_; }
  // Shows the block of the view (its placeholders where nothing is read).
  virtual void ShowBlock() = 0;

 private:
  PageObjectRead& block_;
  const bool followsParams_;
};
