// The AFE page trees: the static PageNode lists of the AFE line (root list,
// the reserved folder on its own, one control-source list per ControlSource
// 0..6) and the line's record for the page-tree builder every line shares
// (core/forms/PageTreeBuild.h): the fill, the control subtree that follows
// the ControlSource of a view's image (offset 94) and the service folder.
// The AFE rules never test a page's model mask.
//
// User-interface thread only. SubtreeControlSource[view] is
// _VxCm._DrvAfeCm.ControlSource[2 + view] (0xFFFF: no subtree built yet).
#pragma once
#include <cstdint>

#include "afe/model/AfeInputFunctions.h"
#include "core/PageNode.h"

class TTreeView;
class TTreeNode;

// The lists (null-terminated).
const PageNode* const* AfeRootPageList();
const PageNode* const* AfeReservedPageList();  // "Setup Riservato" alone
// The list of ControlSource 0..6; null for any other value.
const PageNode* const* AfeControlPageList(unsigned controlSource);
// Named records.
const PageNode& AfeReservedSetupNode();
const PageNode& AfeAlarmMemoryNode();
const PageNode& AfeOutputNode();
const PageNode& AfeBrakingResistorNode();
const PageNode& AfePidRegulatorsNode();
const PageNode& AfeGridPhaseNode();  // grid phase regulator
const PageNode& AfeFieldBusNode();
const PageNode& AfeControlNode();
const PageNode& AfeGridAlarmNode();
const PageNode& AfeAlarmModeNode();
const PageNode& AfeActiveFiltersNode();
const PageNode& AfeParameterListNode();  // in no list
const PageNode& AfeAnalogOutsNode();     // in no list
// The EtherCAT list (ControlSource 3): the bus state page heads it.
const PageNode& AfeEcatBusNode();
const PageNode& AfeEcatDcSyncNode();
const PageNode& AfeEcatWatchdogNode();
const PageNode& AfeEcatSyncManagerNode();
const PageNode& AfeEcatSmPdoNode();   // under its CiA 301 folder
const PageNode& AfeEcatSmSyncNode();  // under its CiA 301 folder
// The CiA 301 folder of CANopen (its EtherCAT twin names the same units),
// its four children, the Profinet identification pages and the Profibus one.
const PageNode& AfeCiA301Node();
const PageNode& AfeCiA301ComDataNode();
const PageNode& AfeCiA301AlarmsNode();
const PageNode& AfeRpdoMapNode();
const PageNode& AfeTpdoMapNode();
const PageNode& AfeProfinetImNode();
const PageNode& AfeProfinetDuIdentNode();
const PageNode& AfeProfinetDoIdentNode();
const PageNode& AfeProfinetAccServNode();
const PageNode& AfeProfibusDuIdentNode();
const PageNode& AfeIoInputNode();        // I/O source
const PageNode& AfeModbusInputsNode();   // Modbus source
const PageNode& AfeInputFilterNode();    // beside the input set-up
const PageNode& AfeBusControlNode();     // fieldbus folders
const PageNode& AfeBusInputNode();       // fieldbus folders
const PageNode& AfeModbusControlNode();  // Modbus source
// The EtherNet/IP list (ControlSource 6).
const PageNode& AfeEipIdentityNode();
const PageNode& AfeEipActiveMapNode();
const PageNode& AfeEipCustomMapNode();
// The Profinet list (ControlSource 4).
const PageNode& AfeProfinetNode();  // its root, the communication data page
const PageNode& AfePnActiveMapNode();
const PageNode& AfePnCustomMapNode();

// The tree of a view: the host registers it (view 0 the main frame's
// TreeView_menu, view 1 the offline editor's) and clears it when it goes.
void AfeSetPageTreeView(int view, TTreeView* tree);
TTreeView* AfePageTreeView(int view);

// Inserts the nodes of `list` and their children (last children of
// `sibling` when depth > 0, before it when depth is 0 and it is given, else
// at the end). Service pages need ServiceModeFlags bit 0; view 1 leaves out
// "Memoria Allarmi". Returns the last node created at the list's level.
TTreeNode* AfeBuildPageTree(TTreeView* tree, const PageNode* const* list, TTreeNode* sibling, int16_t& depth, int view);
// Clears the tree, builds `rootList` and (on the view's registered tree) the
// control subtree of the view, selects the top node.
void AfeFillPageTree(TTreeView* tree, const PageNode* const* rootList, TTreeNode* sibling, int view);
// Replaces the control-source nodes of the view's tree when the ControlSource
// of the view's image differs from SubtreeControlSource[view]; returns the
// last top-level node inserted (the anchor for a value outside 0..6), or
// null when nothing changed.
TTreeNode* AfeRebuildControlSubtree(int view);
// After the set-up password: "Setup Riservato" with its pages at the end of
// the tree, expanded, unless the tree holds it already. Returns the folder's
// node; null without service access (ServiceModeFlags bit 0).
TTreeNode* AfeRevealServiceFolder(TTreeView* tree, int view);
// Deletes the nodes of kind 1 (kinds bit 1) and kind 2 (kinds bit 2).
void AfeDeletePageNodesByFlags(TTreeView* tree, uint8_t kinds);
// The first node (tree order) whose data is `page`, or null.
TTreeNode* AfeFindTreeNode(TTreeView* tree, const PageNode* page);
// Every node of the view's tree to its caption in `language`.
void AfeRetextPageTree(int view, unsigned language);

// The names of the input functions (AfeIoInputFunctionName,
// AfeInputFunctionName) are in afe/model/AfeInputFunctions.h.
