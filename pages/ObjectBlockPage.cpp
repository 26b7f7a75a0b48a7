/*
 * Joins a page to one object read: loading seeds it, the request cycle asks for it, and a refresh
 * copies a differing reply before ShowBlock draws.
 */
#include "pages/ObjectBlockPage.h"

TObjectBlockFrame::TObjectBlockFrame(TComponent* owner, uint8_t view, int width, int height, PageObjectRead& block,
                                     bool followsParams)
    : TPageFrame(owner, view, width, height, block.Line()), block_(block), followsParams_(followsParams) {}

void TObjectBlockFrame::LoadPage() {
  if (ViewIndex == 0) {
    block_.Resolve();
    // From now on only a reply differs from what is shown.
    block_.Seed();
  }
  ShowBlock();
}

void TObjectBlockFrame::PageRefresh(const PageRefreshGate& gate) {
  // The gate is asked first: a reply held back is not copied or shown here.
  if ((followsParams_ && !gate.params) || !block_.DiffersFromImage()) return;
  block_.CopyToImage();
  ShowBlock();
}

void TObjectBlockFrame::BuildCycle(PageRequestCycle& cycle) { cycle.Object(block_); }
