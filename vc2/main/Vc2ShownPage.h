// The page shown in each view of the VC2 line and the calls that reach it:
// its reload and edit-rights state after the frame or a window changed the
// drive's data, and whether a page is open in view 0 (the tree's page or
// the block-detail window's). User-interface thread only.
#pragma once
#include <cstdint>

#include "core/PageNode.h"

// The page shown in a view (CurrentPageNode of the VC2 line record).
const PageNode* Vc2CurrentPage(int view);
// True while the unit of `page` is open in view 0 (the tree's page or the
// block-detail window's).
bool Vc2PageOpenInView0(const PageNode* page);
// PageLoad(CurrentViewIndex) of the page shown in the current view.
void Vc2ReloadCurrentPage();
// PageState(low byte of EditRightsWord) of the page shown in the current view.
void Vc2ApplyCurrentPageState();
