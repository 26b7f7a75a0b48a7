/*
 * Binds the shared page-tree builder to the VC2 line. The functions that fill, rebuild and reveal
 * pass one constant record of callbacks, kVc2TreeLine, to the shared code, which gets the filter
 * rules, the view's tree, its ControlSource and the lists through it. The callbacks read the
 * installed tables and registered trees at call time, so both must be set before a tree is filled.
 * The model step then adds or deletes single pages by finding nodes through their PageNode
 * pointer.
 */
#include "vc2/tree/line/Vc2PageTreeLine.h"

#include <mutex>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/forms/PageTreeBuild.h"
#include "platform/ui/ComCtrls.h"
#include "vc2/main/logic/Vc2Logic.h"

namespace {

const Vc2PageTreeTables kNoTables{};
const Vc2PageTreeTables* g_tables = nullptr;
TTreeView* g_trees[2] = {nullptr, nullptr};

bool ServiceRights() { return (_VxCm.ServiceModeFlags & 0x01) != 0; }

// Built afresh for each call, so a change of service rights or drive model shows only in nodes
// built afterwards.
PageTreeRules Vc2Rules() {
  PageTreeRules rules;
  rules.serviceRights = ServiceRights();
  rules.checkModel = true;
  rules.model = Vc2DriveModel();
  rules.notInView1 = Vc2PageTables().AlarmMemory;
  return rules;
}

// Takes ImageLock itself. The mutex is not recursive, so a caller must not already hold it.
uint16_t ViewControlSourceOfImage(int view) {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  return Vc2ViewControlSource(view);
}

}  // namespace

// Keeps the pointer and makes no copy, so the tables must outlive every later use of the trees.
void Vc2SetPageTreeTables(const Vc2PageTreeTables* tables) { g_tables = tables; }

const Vc2PageTreeTables& Vc2PageTables() { return g_tables ? *g_tables : kNoTables; }

TTreeView* Vc2PageTreeOfView(int view) { return view == 0 || view == 1 ? g_trees[view] : nullptr; }

// A view other than 0 or 1 is ignored. The pointer is not owned here.
void Vc2SetPageTreeView(int view, TTreeView* tree) {
  if (view == 0 || view == 1) g_trees[view] = tree;
}

namespace {

// For ControlSource 2 the list holds the CiA 402 folder; the CiA 301 list
// stands in front of it.
const PageTreeLine kVc2TreeLine = {
    &Vc2Rules,
    &Vc2PageTreeOfView,
    &ViewControlSourceOfImage,
    [](int view) -> uint16_t& { return _VxCm._DrvAfeCm.ControlSource[2 + view]; },
    [](unsigned source) { return source < 7 ? Vc2PageTables().ControlLists[source] : nullptr; },
    [](unsigned source) { return source == 2 ? Vc2PageTables().Cia301List : nullptr; },
    [] { return Vc2PageTables().ReservedSetup; },
    [](TTreeView* tree) { Vc2ApplyModelPages(tree, Vc2DriveModel(), Settings.DeviceType); },
    true,
};

}  // namespace

TTreeNode* Vc2BuildPageTree(TTreeView* tree, const PageNode* const* list, TTreeNode* start, int16_t& depth, int view) {
  return BuildPageTree(tree, list, start, depth, view, Vc2Rules());
}

void Vc2FillPageTreeSimple(TTreeView* tree, const PageNode* const* root, TTreeNode* start, int view) {
  FillPlainPageTree(kVc2TreeLine, tree, root, start, view);
}

void Vc2FillPageTree(TTreeView* tree, const PageNode* const* root, TTreeNode* start, int view) {
  FillLinePageTree(kVc2TreeLine, tree, root, start, view);
}

TTreeNode* Vc2RebuildControlSubtree(TTreeView* tree, int view) {
  return RebuildLineControlSubtree(kVc2TreeLine, tree, view);
}

TTreeNode* Vc2RevealServiceFolder(TTreeView* tree, int view) {
  return RevealLineServiceFolder(kVc2TreeLine, tree, view);
}

void Vc2DeletePageNodesByFlags(TTreeView* tree, uint8_t mask) { DeletePageNodesByFlags(tree, mask); }

TTreeNode* Vc2FindPageNode(TTreeView* tree, const PageNode* page) { return FindPageNode(tree, page); }

TTreeNode* Vc2InsertPageBefore(TTreeView* tree, const PageNode* anchor, const PageNode* page) {
  // A page already in the tree stays where it is, even if that is not before the anchor, so
  // repeated calls add no second node.
  if (!tree || !page || Vc2FindPageNode(tree, page)) return nullptr;
  TTreeNode* a = Vc2FindPageNode(tree, anchor);
  if (!a) return nullptr;
  return NewPageTreeNode(tree, page, a, 0);
}

TTreeNode* Vc2AddChildPage(TTreeView* tree, const PageNode* parent, const PageNode* page) {
  return AddPageNodeUnder(tree, parent, page);
}

void Vc2DeletePage(TTreeView* tree, const PageNode* page) {
  if (TTreeNode* n = Vc2FindPageNode(tree, page)) n->Delete();
}

// Any selector but 0 means view 1, so 2 retexts the offline editor's tree.
void Vc2RetextPageTree(int selector, unsigned language) {
  RetextPageTree(Vc2PageTreeOfView(selector == 0 ? 0 : 1), language);
}

void Vc2ApplyModelPages(TTreeView* tree, unsigned model, uint8_t deviceType) {
  if (!tree) return;
  const Vc2PageTreeTables& t = Vc2PageTables();
  if (model == 0) {
    for (const PageNode* p : {t.Ethernet, t.IpDriveSetting, t.BrakingResistor, t.AnalogOuts, t.Fan, t.Thermistor})
      Vc2DeletePage(tree, p);
    return;
  }
  // Fan needs the ReservedSetup node as its parent, so in a tree without the service folder it is
  // not added.
  if (model == 1) {
    for (const PageNode* p : {t.Ethernet, t.IpDriveSetting, t.AnalogOuts}) Vc2DeletePage(tree, p);
    Vc2AddChildPage(tree, t.AdvancedSetup, t.BrakingResistor);
    Vc2AddChildPage(tree, t.ReservedSetup, t.Fan);
    Vc2AddChildPage(tree, t.MotorData, t.Thermistor);
    return;
  }
  // Models 2 and 3: the Ethernet page over Ethernet, the drive IP page over USB.
  const PageNode* keep = deviceType == 2 ? t.Ethernet : t.IpDriveSetting;
  // Device type 2 keeps Ethernet and drops IpDriveSetting; any other type does the reverse. Every
  // model but 0 and 1 gets here.
  const PageNode* drop = deviceType == 2 ? t.IpDriveSetting : t.Ethernet;
  Vc2DeletePage(tree, drop);
  Vc2InsertPageBefore(tree, t.MotorData, keep);
  Vc2AddChildPage(tree, t.MotorData, t.Thermistor);
  // New pages go in as last children, so AnalogOuts precedes BrakingResistor when both are
  // missing. If model 1 already added BrakingResistor, AnalogOuts lands after it.
  Vc2AddChildPage(tree, t.AdvancedSetup, t.AnalogOuts);
  Vc2AddChildPage(tree, t.AdvancedSetup, t.BrakingResistor);
  Vc2AddChildPage(tree, t.ReservedSetup, t.Fan);
}
