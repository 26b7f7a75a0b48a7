// Showing the page of the selected tree node in a page host. The main
// frames call SwitchPage from their tree's change and click events and after
// every fill or rebuild of the tree (view 0, their own CurrentPageNode entry
// and scroll box); the offline data-file windows do the same for view 1.
// It is the one place that calls PageDestroy and PageCreate on a selection
// change.
#pragma once
#include <cstdint>
#include <set>

#include "core/PageNode.h"

class TScrollBox;
class TTreeView;
class TTreeNode;
class TWinControl;
struct TPoint;

// The PageNode of a tree node (its data pointer), or null.
const PageNode* PageNodeOf(const TTreeNode* node);

// Replaces the page shown in `host` by the page of the tree's selected node:
// nothing without a tree or a selection, or when the selected node's page is
// the one in `entry` (a click after the change event leaves the page
// alone); otherwise PageDestroy(view) of the page in `entry` (when it has
// one), `entry` = the selected page, then PageCreate(view, host) of it (when
// it has one). Placing the frame in the host is PageCreate's task.
void SwitchPage(TTreeView* tree, uint8_t view, const PageNode*& entry, TWinControl* host);

// The room the pages of `tree` take in `host` (view 0): the width of the
// widest and the height of the tallest, as each page places itself in the
// host. Each page is made there, measured and destroyed; the page in `entry`
// (the one shown) goes first and is made again at the end, so that the
// host shows what it showed. A page made only to be measured tells no
// dictionary warning (DictWarningHold); the user opening it later is told.
TPoint LargestPageExtent(TTreeView* tree, const PageNode*& entry, TScrollBox* host);

// The room the pages of `tree` that are not in `known` take in `host` (view
// 0), as LargestPageExtent measures it; they join `known`. The page shown
// (`shown`) stays as it is: each other page is made beside it, measured by
// what it placed in the host and destroyed again. A page made by the shown
// page's own create, or whose create places nothing new (its unit stands
// already), is not measured. The host's scroll position is kept.
TPoint NewPagesExtent(TTreeView* tree, const PageNode* shown, TScrollBox* host, std::set<const PageNode*>& known);
// The pages of `tree`.
std::set<const PageNode*> PagesOfTree(TTreeView* tree);
