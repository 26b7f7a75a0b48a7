/*
 * Looks up the page node shown in view 0 or 1 and runs its optional callbacks; a null node or
 * callback is skipped.
 */
#include "vc2/main/Vc2ShownPage.h"

#include "core/Globvar.h"
#include "vc2/main/VC2FrmMain.h"

const PageNode* Vc2CurrentPage(int view) {
  if (view != 0 && view != 1) return nullptr;
  return _VC2.CurrentPageNode[view];
}

bool Vc2PageOpenInView0(const PageNode* page) {
  if (!page || !page->PageCreate) return false;
  const PageNode* shown = _VC2.CurrentPageNode[0];
  // Nodes are matched by their PageCreate pointer, so two nodes that create the same unit count as
  // one page.
  if (shown && shown->PageCreate == page->PageCreate) return true;
  const PageNode* block = VC2FrameMain ? Vc2FrameState.BlockDialogPage : nullptr;
  return block && _VxCm.CurrentViewIndex == 0 && block->PageCreate == page->PageCreate;
}

void Vc2ReloadCurrentPage() {
  // An index other than 1 counts as view 0, so the lookup never sees an invalid view.
  const int view = _VxCm.CurrentViewIndex == 1 ? 1 : 0;
  const PageNode* p = Vc2CurrentPage(view);
  if (p && p->PageLoad) p->PageLoad(static_cast<uint8_t>(view));
}

void Vc2ApplyCurrentPageState() {
  const int view = _VxCm.CurrentViewIndex == 1 ? 1 : 0;
  const PageNode* p = Vc2CurrentPage(view);
  if (p && p->PageState) p->PageState(static_cast<uint16_t>(_VxCm.EditRightsWord & 0xFF));
}
