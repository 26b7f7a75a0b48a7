#include "core/forms/PageSwitch.h"

#include "platform/ui/ComCtrls.h"

const PageNode* PageNodeOf(const TTreeNode* node) {
  return node ? static_cast<const PageNode*>(node->GetData()) : nullptr;
}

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
  if (page && page->PageCreate) page->PageCreate(view, host);
}
