#include "core/forms/PageTreeBuild.h"

#include "core/Settings.h"
#include "platform/ui/ComCtrls.h"

namespace {

// The node after n's subtree in tree order.
TTreeNode* NextAfterSubtree(TTreeNode* n) {
  for (TTreeNode* p = n; p; p = p->GetParent())
    if (TTreeNode* s = p->getNextSibling()) return s;
  return nullptr;
}

}  // namespace

TTreeNode* NewPageTreeNode(TTreeView* tree, const PageNode* page, TTreeNode* start, int16_t depth) {
  const UnicodeString caption = PageCaption(*page, UiLang());
  void* data = const_cast<PageNode*>(page);
  TTreeNode* n;
  if (depth > 0)
    n = tree->Items->AddChildObject(start, caption, data);
  else if (start)
    n = tree->Items->InsertObject(start, caption, data);
  else
    n = tree->Items->AddObject(nullptr, caption, data);
  n->ImageIndex = page->Icon;
  n->SelectedIndex = page->Icon;
  return n;
}

TTreeNode* BuildPageTree(TTreeView* tree, const PageNode* const* list, TTreeNode* start, int16_t& depth, int view,
                         const PageTreeRules& rules) {
  TTreeNode* last = nullptr;
  if (!tree || !list) return nullptr;
  for (const PageNode* const* p = list; *p; ++p) {
    const PageNode* page = *p;
    if (PageIsService(*page) && !rules.serviceRights) continue;
    if (view == 1 && rules.notInView1 && page == rules.notInView1) continue;
    if (rules.checkModel && !PageForModel(*page, rules.model)) continue;
    TTreeNode* n = NewPageTreeNode(tree, page, start, depth);
    last = n;
    if (page->Children) {
      int16_t childDepth = static_cast<int16_t>(depth + 1);
      BuildPageTree(tree, page->Children, n, childDepth, view, rules);
    }
  }
  if (depth > 0) --depth;
  return last;
}

void DeletePageNodesByFlags(TTreeView* tree, uint8_t mask) {
  if (!tree) return;
  TTreeNode* n = tree->Items->GetFirstNode();
  while (n) {
    const PageNode* page = static_cast<const PageNode*>(n->GetData());
    const uint8_t kind = page ? PageKind(*page) : 0;
    const bool drop = (kind == 1 && (mask & 0x02)) || (kind == 2 && (mask & 0x04));
    if (drop) {
      TTreeNode* next = NextAfterSubtree(n);
      n->Delete();
      n = next;
    } else {
      n = n->GetNext();
    }
  }
}

TTreeNode* FindPageNode(TTreeView* tree, const PageNode* page) {
  if (!tree || !page) return nullptr;
  for (TTreeNode* n = tree->Items->GetFirstNode(); n; n = n->GetNext())
    if (n->GetData() == page) return n;
  return nullptr;
}

void RetextPageTree(TTreeView* tree, unsigned language) {
  if (!tree) return;
  for (TTreeNode* n = tree->Items->GetFirstNode(); n; n = n->GetNext())
    if (const auto* page = static_cast<const PageNode*>(n->GetData())) n->Text = PageCaption(*page, language);
}
