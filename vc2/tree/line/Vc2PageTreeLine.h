// The VC2 line's record for the page-tree builder every line shares
// (core/forms/PageTreeBuild.h: fill, control subtree that follows a view's
// ControlSource, service folder; filtered by service rights, drive model and
// view), the model pages and the search, insert and delete helpers.
//
// The lists live beside it in vc2/tree/Vc2PageTree.h. They name the
// callbacks of every page library, and the VC2 pages link the main frame,
// which fills and rebuilds the trees; so the lists sit above the pages and
// this record below the frame, and the lists are handed over once at
// start-up with Vc2SetPageTreeTables (the frame factory NewVC2FrameMain
// does it). Without tables every list is empty and the trees stay empty.
//
// Every tree node's data pointer is its PageNode. A record may stand in
// several lists; the tree then holds several nodes with the same data and
// the search helpers find the first one in tree order.
#pragma once
#include <cstdint>

#include "core/PageNode.h"

class TTreeView;
class TTreeNode;

// The static lists and the records the model rules and the password dialog
// name. Every list is null-terminated.
struct Vc2PageTreeTables {
  const PageNode* const* MainRoot;         // views 0 and 1 (five folders)
  const PageNode* const* MotorRoot;        // offline motor editor
  // Control subtree by ControlSource 0..6. For 2 (CANopen) the list holds
  // the CiA 402 folder; Cia301List is built in front of it.
  const PageNode* const* ControlLists[7];
  const PageNode* const* Cia301List;
  const PageNode* MotorData;               // "Dati Motore" of the main list
  const PageNode* AdvancedSetup;           // "Setup Avanzato"
  const PageNode* ReservedSetup;           // "Setup Riservato" (service folder)
  const PageNode* AlarmMemory;             // "Memoria Allarmi" (not in view 1)
  const PageNode* PositionLoop;            // "Anello posizione"
  const PageNode* IpDriveSetting;          // "Impostazione IP drive"
  const PageNode* Ethernet;                // "Ethernet" (held outside the lists)
  const PageNode* BrakingResistor;         // "Resistenza frenatura" (outside)
  const PageNode* AnalogOuts;              // "Uscite Analogiche" (outside)
  const PageNode* Fan;                     // "Ventola"
  const PageNode* Thermistor;              // "Sonda termica"
  // Pages whose fields the main frame's round robin leaves alone while
  // they are open in view 0 (compared by their PageCreate callback).
  const PageNode* OutputPage;
  const PageNode* MdbPositionerPage;
  const PageNode* MdbInputPage;
  const PageNode* CanTouchProbePage;
  const PageNode* CanInputPage;
  const PageNode* PnTouchProbePage;
  const PageNode* PnInputPage;
  const PageNode* EipInputPage;
};

// Installs the tables (null: none).
void Vc2SetPageTreeTables(const Vc2PageTreeTables* tables);
// The installed tables; an all-null record when none was installed.
const Vc2PageTreeTables& Vc2PageTables();

// The tree of a view: the host registers it (view 0 the main frame's
// TreeView_menu while the frame lives, view 1 the offline drive editor's
// while that window is open) and clears it when it goes.
void Vc2SetPageTreeView(int view, TTreeView* tree);
TTreeView* Vc2PageTreeOfView(int view);

// Inserts the nodes of `list` and their children: as last children of
// `start` when depth > 0, before `start` when depth is 0 and start is
// given, else at the end of the top level. Service pages need
// ServiceModeFlags bit 0, every page needs the drive model's bit of its
// model mask, and view 1 leaves out the alarm memory page; a skipped folder
// skips its subtree. Returns the last node this call created, or null.
TTreeNode* Vc2BuildPageTree(TTreeView* tree, const PageNode* const* list, TTreeNode* start, int16_t& depth,
                            int view);
// Clears the tree and builds `root` and (on the view's registered tree) the
// control subtree of the view; selects the top node and applies the model
// pages.
void Vc2FillPageTree(TTreeView* tree, const PageNode* const* root, TTreeNode* start, int view);
// The same without the control subtree and the model (motor editor).
void Vc2FillPageTreeSimple(TTreeView* tree, const PageNode* const* root, TTreeNode* start, int view);
// Replaces the control subtree when the view's ControlSource differs from
// the one it was built for (ViewControlSource[2 + view]); the first node is
// selected first. For 2 the CiA 301 folder stands before the CiA 402 one.
// Returns the last node inserted (the anchor for an unknown ControlSource),
// or null when nothing changed.
TTreeNode* Vc2RebuildControlSubtree(TTreeView* tree, int view);
// After the set-up password: "Setup Riservato" with its pages at the end of
// the tree, the model pages applied, expanded, unless the tree holds it
// already. Returns the folder's node; null without service access.
TTreeNode* Vc2RevealServiceFolder(TTreeView* tree, int view);
// Deletes every node whose kind is 1 (mask bit 1) or 2 (mask bit 2), with
// its subtree.
void Vc2DeletePageNodesByFlags(TTreeView* tree, uint8_t mask);
// The first node in tree order whose data is `page`, or null.
TTreeNode* Vc2FindPageNode(TTreeView* tree, const PageNode* page);
// Inserts `page` before the node of `anchor`; nothing when the anchor is
// missing or the page is there already. Returns the new node or null.
TTreeNode* Vc2InsertPageBefore(TTreeView* tree, const PageNode* anchor, const PageNode* page);
// Adds `page` as last child of the node of `parent`; nothing when the parent
// is missing or the page is there already.
TTreeNode* Vc2AddChildPage(TTreeView* tree, const PageNode* parent, const PageNode* page);
// Deletes the first node of `page` (and its subtree) when present.
void Vc2DeletePage(TTreeView* tree, const PageNode* page);
// Renames every node of the tree (0 the main tree, else the offline drive
// editor's) to its caption in `language`.
void Vc2RetextPageTree(int selector, unsigned language);
// The pages of drive model `model` (0..3) in a tree: added where missing,
// removed where not offered.
void Vc2ApplyModelPages(TTreeView* tree, unsigned model, uint8_t deviceType);
