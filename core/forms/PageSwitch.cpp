#include "core/forms/PageSwitch.h"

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
