#include "core/forms/PageSwitch.h"

#include <algorithm>
#include <set>

#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"

const PageNode* PageNodeOf(const TTreeNode* node) {
  return node ? static_cast<const PageNode*>(node->GetData()) : nullptr;
}

namespace {

// Each page opens at its top left: a scroll box's position of the page
// before is put back first (a page larger than its host scrolls in it; the
// window keeps its size). The box itself drops the position when the old
// page goes and its range shrinks; this holds the rule should it keep it.
void ScrollHome(TWinControl* host) {
  if (auto* box = dynamic_cast<TScrollBox*>(host)) {
    box->HorzScrollBar->Position = 0;
    box->VertScrollBar->Position = 0;
  }
}

}  // namespace

void SwitchPage(TTreeView* tree, uint8_t view, const PageNode*& entry, TWinControl* host) {
  if (!tree) return;
  const TTreeNode* selected = tree->GetSelected();
  if (!selected) return;
  const PageNode* page = PageNodeOf(selected);
  if (page == entry) return;
  // The old page goes before the entry changes, so no page is destroyed
  // twice by two switches.
  if (entry && entry->PageDestroy) entry->PageDestroy(view);
  entry = page;
  if (page && page->PageCreate) {
    ScrollHome(host);
    page->PageCreate(view, host);
  }
}

TPoint LargestPageExtent(TTreeView* tree, const PageNode*& entry, TScrollBox* host) {
  TPoint extent(0, 0);
  if (!tree || !host) return extent;
  const PageNode* shown = entry;
  if (shown && shown->PageDestroy) shown->PageDestroy(0);
  entry = nullptr;
  ScrollHome(host);
  // A page hanging under several folders is measured once.
  std::set<const PageNode*> measured;
  for (TTreeNode* n = tree->Items->GetFirstNode(); n; n = n->GetNext()) {
    const PageNode* page = PageNodeOf(n);
    if (!page || !page->PageCreate || !measured.insert(page).second) continue;
    page->PageCreate(0, host);
    // What the host scrolls over: its pages that are not docked to it.
    for (int i = 0; i < host->ControlCount(); ++i) {
      const TControl* c = host->GetControls(i);
      if (!c->Visible()) continue;
      const TAlign a = c->Align();
      if (a == alNone || a == alLeft) extent.x = std::max(extent.x, c->Left() + c->Width());
      if (a == alNone || a == alTop) extent.y = std::max(extent.y, c->Top() + c->Height());
    }
    if (page->PageDestroy) page->PageDestroy(0);
  }
  entry = shown;
  if (shown && shown->PageCreate) shown->PageCreate(0, host);
  return extent;
}
