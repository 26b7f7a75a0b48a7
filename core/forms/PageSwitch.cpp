#include "core/forms/PageSwitch.h"

#include <algorithm>

#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"

const PageNode* PageNodeOf(const TTreeNode* node) {
  return node ? static_cast<const PageNode*>(node->GetData()) : nullptr;
}

namespace {

// A page larger than its host makes the host's window grow, as far as the
// screen allows, so that no page opens cut (a maximised window stays).
void GrowToHold(TWinControl* host) {
  if (!host) return;
  int right = 0, bottom = 0;
  for (int i = 0; i < host->ControlCount(); ++i) {
    TControl* c = host->GetControls(i);
    if (!c->Visible()) continue;
    right = std::max(right, c->Left() + c->Width());
    bottom = std::max(bottom, c->Top() + c->Height());
  }
  TForm* form = nullptr;
  for (TWinControl* p = host; p && !form; p = p->GetParent()) form = dynamic_cast<TForm*>(p);
  if (!form || form->GetWindowState() == wsMaximized) return;
  const int dw = right - host->ClientWidth();
  const int dh = bottom - host->ClientHeight();
  const int screenW = Screen ? Screen->Width() : 0;
  const int screenH = Screen ? Screen->Height() : 0;
  if (dw > 0) form->Width = std::max(form->Width(), std::min(form->Width() + dw + 4, screenW));
  if (dh > 0) form->Height = std::max(form->Height(), std::min(form->Height() + dh + 4, screenH));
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
    page->PageCreate(view, host);
    GrowToHold(host);
  }
}
