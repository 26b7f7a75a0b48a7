// The page-tree steps every line shares: turning a static PageNode list into
// tree nodes, deleting the control-subtree nodes by kind and finding the node
// of a page. What differs between the lines (which drive model a page needs,
// which page the offline view leaves out) comes in as PageTreeRules; the
// VC2 and AFE trees (vc2/main/Vc2verxsoftw, afe/tree/AfePageTree) call these.
//
// User-interface thread only. Every tree node's data pointer is its PageNode.
#pragma once
#include <cstdint>

#include "core/PageNode.h"

class TTreeView;
class TTreeNode;

struct PageTreeRules {
  bool serviceRights = false;           // ServiceModeFlags bit 0: service pages are shown
  bool checkModel = false;              // the line filters by drive model (VC2)
  unsigned model = 0;                   // the drive model when it does
  const PageNode* notInView1 = nullptr;  // left out of the offline view's tree
};

// Inserts the nodes of `list` and their children: as last children of
// `start` when depth > 0, before `start` when depth is 0 and start is given,
// else at the end of the top level. A skipped folder skips its subtree.
// Returns the last node this call created at the list's own level, or null.
TTreeNode* BuildPageTree(TTreeView* tree, const PageNode* const* list, TTreeNode* start, int16_t& depth, int view,
                         const PageTreeRules& rules);
// Deletes every node whose kind is 1 (mask bit 1) or 2 (mask bit 2), with
// its subtree.
void DeletePageNodesByFlags(TTreeView* tree, uint8_t mask);
// The first node in tree order whose data is `page`, or null.
TTreeNode* FindPageNode(TTreeView* tree, const PageNode* page);
// A new tree node for `page` placed as BuildPageTree places one.
TTreeNode* NewPageTreeNode(TTreeView* tree, const PageNode* page, TTreeNode* start, int16_t depth);
// Every node's text to its page caption in `language`.
void RetextPageTree(TTreeView* tree, unsigned language);
