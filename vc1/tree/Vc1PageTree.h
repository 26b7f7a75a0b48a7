// The VC1 page tree: the static PageNode lists of the VC1 line (root list,
// the service folder alone, one control-type list per Vc1ControlType and
// the CiA 301 list that stands before the CiA 402 folder), the line's
// record for the page-tree builder every line shares (core/forms/
// PageTreeBuild.h: the fill, the control subtree that follows the
// Vc1ControlType of a view's image (offset 110), the service folder), and
// the two pages of drive model 1 ("Resistenza frenatura" under "Setup
// Avanzato", "Ventola" under "Setup Riservato").
//
// Both model pages are service pages: they stand in the tree only with
// ServiceModeFlags bit 0 and drive model 1 (Settings.Vc1Options model bits
// not 0). "Ventola" is a child of the service folder's list, so the folder
// brings it along wherever it is built (the password dialog's reveal
// included); "Resistenza frenatura" is added and removed by
// Vc1ApplyModelPages.
//
// User-interface thread only. The control type a view's subtree was built
// for is kept here (-1: none yet, the next rebuild builds it).
#pragma once
#include <cstdint>

#include "core/PageNode.h"

class TTreeView;
class TTreeNode;

// The lists (null-terminated).
const PageNode* const* Vc1RootPageList();
const PageNode* const* Vc1ServicePageList();  // "Setup Riservato" alone
// The list of Vc1ControlType 0 (I/O), 1 (Modbus), 2 (the CiA 402 folder);
// null for any other value.
const PageNode* const* Vc1ControlPageList(unsigned controlType);
const PageNode* const* Vc1Cia301PageList();
// Named records.
const PageNode& Vc1FieldBusNode();         // "Bus di Campo", the top node
const PageNode& Vc1MotorDataNode();        // "Dati Motore"
const PageNode& Vc1AdvancedSetupNode();    // "Setup Avanzato"
const PageNode& Vc1ReservedSetupNode();    // "Setup Riservato"
const PageNode& Vc1AlarmMemoryNode();      // "Memoria Allarmi" (not in view 1)
const PageNode& Vc1BrakingResistorNode();  // "Resistenza frenatura" (model 1, service)
const PageNode& Vc1FanNode();              // "Ventola" (model 1, service)
const PageNode& Vc1Cia402Node();           // "CanOpen CiA402"

// Binds the blocks of the control diagrams to the page nodes a double
// click opens (done by every fill; later calls change nothing).
void Vc1BindDiagramPages();

// The tree of a view: the host registers it (view 0 the main frame's
// TreeView_menu, view 1 the offline editor's) and clears it when it goes.
void Vc1SetPageTreeView(int view, TTreeView* tree);
TTreeView* Vc1PageTreeView(int view);

// The control type the subtree of a view was built for; -1 makes the next
// Vc1RebuildControlSubtree build it whatever the image holds.
int32_t Vc1SubtreeControlType(int view);
void Vc1SetSubtreeControlType(int view, int32_t controlType);

// The VC1 drive model the trees follow: 0, or 1 when Settings.Vc1Options
// holds model bits.
unsigned Vc1TreeModel();

// Inserts the nodes of `list` and their children (last children of
// `sibling` when depth > 0, before it when depth is 0 and it is given, else
// at the end). Service pages need ServiceModeFlags bit 0, the model pages
// model 1; view 1 leaves out "Memoria Allarmi". Returns the last node
// created at the list's level.
TTreeNode* Vc1BuildPageTree(TTreeView* tree, const PageNode* const* list, TTreeNode* sibling, int16_t& depth, int view);
// Clears the tree, builds `rootList`, builds the control subtree of the
// view afresh (when `tree` is the view's registered tree), selects the top
// node and applies the model pages.
void Vc1FillPageTree(TTreeView* tree, const PageNode* const* rootList, TTreeNode* sibling, int view);
// Replaces the control-subtree nodes of the view's tree when the
// Vc1ControlType of the view's image differs from Vc1SubtreeControlType:
// type 0 the I/O list, 1 the Modbus list, 2 "CanOpen CiA301" then "CanOpen
// CiA402", before "Setup Riservato" (at the end without it); any other type
// no subtree. When the selected node is about to go, the top node is
// selected first (the host's change event then shows its page). Returns the
// last top-level node inserted (the anchor for a type without subtree), or
// null when nothing changed.
TTreeNode* Vc1RebuildControlSubtree(int view);
// Adds or removes the model pages to match Vc1TreeModel() and the service
// rights: "Resistenza frenatura" as last child of "Setup Avanzato",
// "Ventola" as last child of "Setup Riservato" (nothing under a parent that
// is absent). The top node is selected first when the selected node goes.
void Vc1ApplyModelPages(TTreeView* tree);
// After the service password: appends the service folder (with "Ventola"
// for model 1) when it is not in the tree, then adds the model pages and
// expands the folder. Nothing without ServiceModeFlags bit 0. Returns the
// folder's node, or null.
TTreeNode* Vc1RevealServiceFolder(TTreeView* tree, int view);
// Deletes the nodes of kind 1 (kinds bit 1) and kind 2 (kinds bit 2).
void Vc1DeletePageNodesByFlags(TTreeView* tree, uint8_t kinds);
// The first node (tree order) whose data is `page`, or null.
TTreeNode* Vc1FindTreeNode(TTreeView* tree, const PageNode* page);
// Adds `page` as last child of the node of `parent`; nothing when the
// parent is absent or the page is there already. Returns the new node.
TTreeNode* Vc1AddPageNodeUnder(TTreeView* tree, const PageNode* parent, const PageNode* page);
// Every node of the view's tree to its caption in `language`.
void Vc1RetextPageTree(int view, unsigned language);
