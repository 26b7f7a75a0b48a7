/*
 * Turns null-terminated PageNode lists into tree nodes and keeps the control subtree of a view in
 * step with the source in its image. A fill clears the tree, builds the root list and, on the tree
 * registered for the view, marks the subtree as unbuilt so that the rebuild inserts it. A later
 * rebuild compares the image's source with the stored one, deletes the nodes of kind 1 and 2 and
 * builds the new list at the service folder. Nodes are matched to pages through their data
 * pointer, and fills, rebuilds and reveals tell the main form after the change.
 */
#include "core/forms/PageTreeBuild.h"

#include "core/Settings.h"
#include "core/forms/FormxMain.h"
#include "platform/ui/ComCtrls.h"

namespace {

// The node after n's subtree in tree order.
TTreeNode* NextAfterSubtree(TTreeNode* n) {
  // The climb starts at n itself, so its own sibling wins before an ancestor's; null means that
  // n's subtree closes the tree.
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
  // A null pointer ends the list. `start` stays the same throughout: at depth 0 a page goes
  // directly before it, behind those inserted earlier, so list order is kept.
  for (const PageNode* const* p = list; *p; ++p) {
    const PageNode* page = *p;
    if (PageIsService(*page) && !rules.serviceRights) continue;
    if (view == 1 && rules.notInView1 && page == rules.notInView1) continue;
    if (rules.checkModel && !PageForModel(*page, rules.model)) continue;
    TTreeNode* n = NewPageTreeNode(tree, page, start, depth);
    last = n;
    if (page->Children) {
      // The callee lowers the depth it is given before returning, so the children get a copy. At
      // depth 0 they are built with 1, which comes back as 0, while this level keeps its own 0 for
      // the next page.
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
      // Delete takes the children along, so the next node is fetched first and from outside the
      // subtree; GetNext would yield a child about to vanish.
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

TTreeNode* AddPageNodeUnder(TTreeView* tree, const PageNode* parent, const PageNode* page) {
  if (!tree || !page || FindPageNode(tree, page)) return nullptr;
  TTreeNode* p = FindPageNode(tree, parent);
  // A null parent ends here too, since FindPageNode returns null for it.
  if (!p) return nullptr;
  return NewPageTreeNode(tree, page, p, 1);
}

namespace {

bool ValidView(int view) { return view == 0 || view == 1; }

void TellPagesChanged(TTreeView* tree) {
  if (FormMain) FormMain->PagesChanged(tree);
}

void SelectTop(TTreeView* tree) {
  if (TTreeNode* top = tree->Items->GetFirstNode()) tree->Selected = top;
}

// The selected node is a control-subtree node or lies inside one.
bool SelectionInControlSubtree(TTreeView* tree) {
  for (TTreeNode* n = tree->Selected; n; n = n->GetParent()) {
    const auto* page = static_cast<const PageNode*>(n->GetData());
    const uint8_t kind = page ? PageKind(*page) : 0;
    if (kind == 1 || kind == 2) return true;
  }
  return false;
}

void Refill(const PageTreeLine& line, TTreeView* tree, const PageNode* const* root, TTreeNode* start, int view,
            bool whole) {
  tree->AutoExpand = false;
  tree->Items->BeginUpdate();
  tree->Items->Clear();
  int16_t depth = 0;
  BuildPageTree(tree, root, start, depth, view, line.rules());
  // A tree other than the registered one must not touch the stored source, which describes the
  // registered tree.
  if (whole && ValidView(view) && line.treeOfView(view) == tree) {
    // A new tree holds no control subtree yet, whatever was built before.
    line.builtSource(view) = kNoSubtreeBuilt;
    RebuildLineControlSubtree(line, tree, view);
  }
  SelectTop(tree);
  tree->Items->EndUpdate();
  if (whole && line.modelPages) line.modelPages(tree);
  TellPagesChanged(tree);
}

}  // namespace

void FillLinePageTree(const PageTreeLine& line, TTreeView* tree, const PageNode* const* root, TTreeNode* start,
                      int view) {
  if (tree) Refill(line, tree, root, start, view, true);
}

void FillPlainPageTree(const PageTreeLine& line, TTreeView* tree, const PageNode* const* root, TTreeNode* start,
                       int view) {
  if (tree) Refill(line, tree, root, start, view, false);
}

TTreeNode* RebuildLineControlSubtree(const PageTreeLine& line, TTreeView* tree, int view) {
  if (!tree || !ValidView(view)) return nullptr;
  const uint16_t source = line.imageSource(view);
  uint16_t& built = line.builtSource(view);
  if (source == built) return nullptr;
  // Has to come before the deletion, while the selected node and its parents can still be walked.
  if (line.topOnEveryChange || SelectionInControlSubtree(tree)) SelectTop(tree);
  tree->Items->BeginUpdate();
  // Stored through the reference even when the source has no list, so the next call with the same
  // source returns early.
  built = source;
  DeletePageNodesByFlags(tree, 0x06);
  const PageNode* folder = line.serviceFolder();
  TTreeNode* anchor = folder ? FindPageNode(tree, folder) : nullptr;
  TTreeNode* last = anchor;
  if (const PageNode* const* list = line.controlList(source)) {
    const PageTreeRules rules = line.rules();
    int16_t depth = 0;
    last = BuildPageTree(tree, list, anchor, depth, view, rules);
    if (const PageNode* const* front = line.frontList ? line.frontList(source) : nullptr) {
      // The rules may have left out the first control page; the front list then goes before the
      // anchor, behind whatever the control list built.
      TTreeNode* before = list[0] ? FindPageNode(tree, list[0]) : nullptr;
      depth = 0;
      BuildPageTree(tree, front, before ? before : anchor, depth, view, rules);
    }
  }
  tree->Items->EndUpdate();
  TellPagesChanged(tree);
  return last;
}

TTreeNode* RevealLineServiceFolder(const PageTreeLine& line, TTreeView* tree, int view) {
  const PageNode* folder = line.serviceFolder();
  if (!tree || !folder) return nullptr;
  const PageTreeRules rules = line.rules();
  if (!rules.serviceRights) return nullptr;
  if (TTreeNode* there = FindPageNode(tree, folder)) return there;
  // A list of one page and its terminator lets BuildPageTree place the folder together with its
  // children.
  const PageNode* const one[] = {folder, nullptr};
  int16_t depth = 0;
  tree->Items->BeginUpdate();
  BuildPageTree(tree, one, nullptr, depth, view, rules);
  tree->Items->EndUpdate();
  if (line.modelPages) line.modelPages(tree);
  TTreeNode* node = FindPageNode(tree, folder);
  if (node) node->Expand(false);
  TellPagesChanged(tree);
  return node;
}
