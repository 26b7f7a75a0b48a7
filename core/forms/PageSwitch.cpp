#include "core/forms/PageSwitch.h"

#include <algorithm>
#include <set>
#include <vector>

#include "core/DictWarningHold.h"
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

namespace {

// What the host scrolls over of `c`: a page docked to the host takes its
// room, not more.
void TakeExtent(const TControl* c, TPoint& extent) {
  if (!c->Visible()) return;
  const TAlign a = c->Align();
  if (a == alNone || a == alLeft) extent.x = std::max(extent.x, c->Left() + c->Width());
  if (a == alNone || a == alTop) extent.y = std::max(extent.y, c->Top() + c->Height());
}

}  // namespace

std::set<const PageNode*> PagesOfTree(TTreeView* tree) {
  std::set<const PageNode*> pages;
  if (!tree) return pages;
  for (TTreeNode* n = tree->Items->GetFirstNode(); n; n = n->GetNext())
    if (const PageNode* page = PageNodeOf(n)) pages.insert(page);
  return pages;
}

TPoint NewPagesExtent(TTreeView* tree, const PageNode* shown, TScrollBox* host, std::set<const PageNode*>& known) {
  TPoint extent(0, 0);
  if (!tree || !host) return extent;
  std::vector<const PageNode*> fresh;
  for (const PageNode* page : PagesOfTree(tree))
    if (known.insert(page).second) fresh.push_back(page);
  if (fresh.empty()) return extent;
  const DictWarningHold quiet;  // measured, not asked for
  const int left = host->HorzScrollBar->Position(), top = host->VertScrollBar->Position();
  ScrollHome(host);
  // The shown page may be one of them.
  for (int i = 0; i < host->ControlCount(); ++i) TakeExtent(host->GetControls(i), extent);
  for (const PageNode* page : fresh) {
    if (page == shown || !page->PageCreate || (shown && page->PageCreate == shown->PageCreate)) continue;
    std::set<const TControl*> before;
    for (int i = 0; i < host->ControlCount(); ++i) before.insert(host->GetControls(i));
    page->PageCreate(0, host);
    bool placed = false;
    for (int i = 0; i < host->ControlCount(); ++i) {
      const TControl* c = host->GetControls(i);
      if (before.count(c)) continue;
      placed = true;
      TakeExtent(c, extent);
    }
    // A create that placed nothing showed a unit that stands already: it
    // is left standing.
    if (placed && page->PageDestroy) page->PageDestroy(0);
  }
  host->HorzScrollBar->Position = left;
  host->VertScrollBar->Position = top;
  return extent;
}

TPoint LargestPageExtent(TTreeView* tree, const PageNode*& entry, TScrollBox* host) {
  TPoint extent(0, 0);
  if (!tree || !host) return extent;
  const PageNode* shown = entry;
  const DictWarningHold quiet;  // measured, not asked for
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
    for (int i = 0; i < host->ControlCount(); ++i) TakeExtent(host->GetControls(i), extent);
    if (page->PageDestroy) page->PageDestroy(0);
  }
  entry = shown;
  if (shown && shown->PageCreate) shown->PageCreate(0, host);
  return extent;
}
