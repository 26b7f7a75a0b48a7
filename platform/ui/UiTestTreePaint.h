// Test support: what a tree view paints, read from its widget rather than
// from the tree's own record. The nodes it paints highlighted, in tree
// order: each selected row under expanded folders, scrolled into view and
// grabbed as painted, counts when most of its pixels differ from the tree's
// background in the window's present state (a selection hidden while the
// window is inactive is painted in the background's own colour and does
// not count). The tree's Selected is not read. No Qt headers.
// User-interface thread.
#pragma once
#include <vector>

class TTreeView;
class TTreeNode;

namespace UiTest {

std::vector<TTreeNode*> TreeHighlighted(TTreeView* t);

}  // namespace UiTest
