// The page tree of every line: turning a static PageNode list into tree
// nodes, the fill of a view's tree, the control subtree that follows the
// control source (field bus) in the view's image, the service folder the
// set-up password reveals, deleting the control-subtree nodes by kind and
// finding the node of a page. What differs between the lines comes in as a
// PageTreeLine: its lists, the rules a page must pass (service rights, drive
// model, the offline view's exclusion), where its trees and sources are kept
// and its model pages. The lines' trees (vc2/tree, vc1/tree/Vc1PageTree,
// afe/tree/AfePageTree) hold their record, their lists and what only they do
// (the model pages).
//
// A fill, a rebuilt control subtree and a revealed service folder are told
// to the main form (TFormMain::PagesChanged), whose window may grow to the
// pages they brought.
//
// User-interface thread only. Every tree node's data pointer is its PageNode.
// The control subtree stands before the service folder, or at the end of the
// tree without it; its nodes are of kind 1 or 2.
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

// No control subtree built yet for a view: the next rebuild builds one.
constexpr uint16_t kNoSubtreeBuilt = 0xFFFF;

// A line's page tree. Every member but modelPages and frontList is given.
struct PageTreeLine {
  PageTreeRules (*rules)();             // the rules in force now
  TTreeView* (*treeOfView)(int view);   // the tree view 0 or 1 registered, or null
  uint16_t (*imageSource)(int view);    // the control source in the view's image
  uint16_t& (*builtSource)(int view);   // the source the view's subtree was built for
  const PageNode* const* (*controlList)(unsigned source);  // the subtree of a source; null: none
  // Built in front of the control list's first node (the CiA 301 folder
  // before the CiA 402 one); null: nothing.
  const PageNode* const* (*frontList)(unsigned source);
  const PageNode* (*serviceFolder)();   // "Setup Riservato"
  void (*modelPages)(TTreeView* tree);  // the pages of the drive model, after a fill and a reveal
  bool topOnEveryChange;                // a source change selects the top node even when the selection stays
};

// Empties the tree and builds `root` at the top level (before `start` when
// given). On the tree its view registered, the control subtree is built
// afresh for the image's source; the top node is selected, then the model
// pages applied.
void FillLinePageTree(const PageTreeLine& line, TTreeView* tree, const PageNode* const* root, TTreeNode* start,
                      int view);
// The same without control subtree and model pages (a tree of one part of
// the data, as the motor editor's).
void FillPlainPageTree(const PageTreeLine& line, TTreeView* tree, const PageNode* const* root, TTreeNode* start,
                       int view);
// Replaces the control subtree of view 0 or 1 in `tree` when the image's
// source differs from the one it was built for. The selection moves to the
// top node first when it is about to go (or always, with
// topOnEveryChange), so the host's change event replaces the page before
// its node goes. Returns the last top-level node of the new subtree (the
// service folder, or null, for a source without one), or null when nothing
// changed.
TTreeNode* RebuildLineControlSubtree(const PageTreeLine& line, TTreeView* tree, int view);
// After the set-up password: the service folder with its pages at the end
// of the tree, the model pages applied, the folder expanded, unless the tree
// holds it already. Returns the folder's node; null without service rights.
TTreeNode* RevealLineServiceFolder(const PageTreeLine& line, TTreeView* tree, int view);
// Adds `page` as last child of the node of `parent`; nothing when the parent
// is absent or the page is there already. Returns the new node or null.
TTreeNode* AddPageNodeUnder(TTreeView* tree, const PageNode* parent, const PageNode* page);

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
