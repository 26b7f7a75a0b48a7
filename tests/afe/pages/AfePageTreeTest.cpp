// The AFE page tree as the AFE frame shows it after the main form switched
// to the AFE line: the root list, the reserved folder with service access,
// the control-source subtree for ControlSource 0..6, its rebuild, and the
// offline view's tree without the alarm memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "afe/pages/AfePageUnits.h"
#include "afe/pages/Afefrm_field_bus.h"
#include "core/forms/PageSwitch.h"
#include "tests/afe/pages/AfeFrameFixture.h"

namespace {

using Lines = std::vector<std::string>;

const Lines kRoot = {"Bus di Campo",   "Active Front End", ".Regolatori PID", ".Regolazione fase",
                     ".Allarmi QRV",   "..Modo Allarmi",   ".Filtri attivi",  ".Resistenza frenatura",
                     "Setup Avanzato", ".Memoria Allarmi", ".Output"};
const Lines kReserved = {"Setup Riservato", ".Test I2t", ".Soglie Tensioni"};
const Lines kInputs = {"Ingressi Digitali", ".Filtro Ingressi"};
const Lines kCia301 = {"CanOpen CiA301", ".Dati Comunicazione", ".Allarmi", ".RPDO Map", ".TPDO Map"};

Lines Join(std::initializer_list<Lines> parts) {
  Lines out;
  for (const Lines& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The control-source nodes of each ControlSource.
Lines Subtree(unsigned source) {
  switch (source) {
    case 0: return kInputs;
    case 1: return {"Controllo", "Ingressi", ".Filtro Ingressi"};
    case 2: return Join({kCia301, kInputs, {"Controllo"}});
    case 3:
      return Join({{"EtherCat", ".DC Sync", ".Watchdog", ".SyncManager", ".CanOpen CiA301", "..Dati Comunicazione",
                    "..Allarmi", "..RPDO Map", "..TPDO Map", "..Sync Manager PDO", "..Sync Man. Sincro."},
                   kInputs,
                   {"Controllo"}});
    case 4:
      return Join(
          {{"Profinet", ".I&M", ".DU Ident", ".DO Ident", ".Access Service", "Mappatura attiva", "Mappatura custom"},
           kInputs,
           {"Controllo"}});
    case 5: return {"DU Ident"};
    case 6: return Join({{"Identity", "Mappatura attiva", "Mappatura custom"}, kInputs, {"Controllo"}});
  }
  return {};
}

class AfePageTreeTest : public AfeFrameTest {
 protected:
  // Fills the tree again as a host does (no subtree built yet).
  void Refill(bool service) {
    if (service)
      _VxCm.ServiceModeFlags |= 0x01;
    else
      _VxCm.ServiceModeFlags &= static_cast<uint8_t>(~0x01);
    _VxCm._DrvAfeCm.ControlSource[2] = 0xFFFF;
    AfeFillPageTree(Tree(), AfeRootPageList(), nullptr, 0);
  }
};

TEST_F(AfePageTreeTest, TheFrameFillsItsTreeAtStartAndShowsTheTopPage) {
  ASSERT_NE(StartAfe(), nullptr);
  ASSERT_EQ(AfePageTreeView(0), Tree());
  const bool service = (_VxCm.ServiceModeFlags & 0x01) != 0;
  // The default image's ControlSource is 0 (terminals).
  EXPECT_EQ(Dump(), Join({kRoot, Subtree(0), service ? kReserved : Lines{}}));
  ASSERT_NE(Tree()->Selected, nullptr);
  EXPECT_EQ(Tree()->Selected, Tree()->Items->GetFirstNode());
  EXPECT_EQ(_AFE.CurrentPageNode[0], PageNodeOf(Tree()->Items->GetFirstNode()));
  ASSERT_NE(AfeFrame_field_bus(0), nullptr);
  EXPECT_EQ(AfeFrame_field_bus(0)->GroupBox_bus_campo->Caption(), L"Bus di Campo");
}

TEST_F(AfePageTreeTest, EachControlSourceWithAndWithoutServiceAccess) {
  ASSERT_NE(StartAfe(), nullptr);
  for (bool service : {false, true}) {
    for (uint16_t source = 0; source <= 6; ++source) {
      SCOPED_TRACE("ControlSource " + std::to_string(source) + (service ? " service" : ""));
      SetControlSource(0, source);
      Refill(service);
      // Without the reserved folder the subtree ends the tree; with it, it
      // stands between "Setup Avanzato" and "Setup Riservato".
      EXPECT_EQ(Dump(), Join({kRoot, Subtree(source), service ? kReserved : Lines{}}));
    }
  }
}

TEST_F(AfePageTreeTest, RebuildFollowsTheControlSourceOnlyWhenItChanged) {
  ASSERT_NE(StartAfe(), nullptr);
  SetControlSource(0, 2);
  Refill(true);
  ASSERT_EQ(Dump(), Join({kRoot, Subtree(2), kReserved}));

  SetControlSource(0, 3);
  TTreeNode* last = AfeRebuildControlSubtree(0);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(WideToUtf8(last->GetText()), "Controllo");
  EXPECT_EQ(Dump(), Join({kRoot, Subtree(3), kReserved}));
  // The EtherCAT list's own CiA 301 folder has six children.
  int children = -1;
  for (TTreeNode* n = Tree()->Items->GetFirstNode(); n; n = n->GetNext())
    if (WideToUtf8(n->GetText()) == "CanOpen CiA301") children = n->GetCount();
  EXPECT_EQ(children, 6);

  // The same ControlSource again changes nothing.
  const Lines before = Dump();
  EXPECT_EQ(AfeRebuildControlSubtree(0), nullptr);
  EXPECT_EQ(Dump(), before);

  // Profibus: one node.
  SetControlSource(0, 5);
  AfeRebuildControlSubtree(0);
  EXPECT_EQ(Dump(), Join({kRoot, {"DU Ident"}, kReserved}));

  // A value outside 0..6 leaves no control-source nodes and is remembered.
  SetControlSource(0, 9);
  TTreeNode* anchor = AfeRebuildControlSubtree(0);
  EXPECT_EQ(anchor, AfeFindTreeNode(Tree(), &AfeReservedSetupNode()));
  EXPECT_EQ(Dump(), Join({kRoot, kReserved}));
  EXPECT_EQ(AfeRebuildControlSubtree(0), nullptr);
}

TEST_F(AfePageTreeTest, OfflineViewHasNoAlarmMemory) {
  ASSERT_NE(StartAfe(), nullptr);
  TTreeView* offline = FillOfflineTree();
  EXPECT_EQ(AfeFindTreeNode(offline, &AfeAlarmMemoryNode()), nullptr);
  EXPECT_NE(AfeFindTreeNode(offline, &AfeBrakingResistorNode()), nullptr);
  EXPECT_NE(AfeFindTreeNode(Tree(), &AfeAlarmMemoryNode()), nullptr);
  AfeSetPageTreeView(1, nullptr);
}

TEST_F(AfePageTreeTest, LanguageChangeRecaptionsTheTree) {
  ASSERT_NE(StartAfe(), nullptr);
  AfeFrameMain->ApplyLanguage(1);
  TTreeNode* n = AfeFindTreeNode(Tree(), &AfePidRegulatorsNode());
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->GetText(), L"PID Regulators");
  AfeFrameMain->ApplyLanguage(3);
  EXPECT_EQ(n->GetText(), L"PID调节器");
  AfeFrameMain->ApplyLanguage(0);
  EXPECT_EQ(n->GetText(), L"Regolatori PID");
}

TEST(AfePageLists, EveryNodeHasFourCaptionsAndTheFreePagesStandInNoList) {
  std::vector<const PageNode*> seen;
  std::function<void(const PageNode* const*)> walk = [&](const PageNode* const* list) {
    for (; list && *list; ++list) {
      for (unsigned l = 0; l < 4; ++l) EXPECT_NE(std::wstring(PageCaption(**list, l)), L"");
      seen.push_back(*list);
      walk((*list)->Children);
    }
  };
  walk(AfeRootPageList());
  for (unsigned s = 0; s < 7; ++s) walk(AfeControlPageList(s));
  EXPECT_EQ(AfeControlPageList(7), nullptr);
  for (const PageNode* free : {&AfeParameterListNode(), &AfeAnalogOutsNode()})
    EXPECT_EQ(std::find(seen.begin(), seen.end(), free), seen.end());
  // Every control-source node is of kind 2, no root node is.
  for (unsigned s = 0; s < 7; ++s)
    for (const PageNode* const* p = AfeControlPageList(s); *p; ++p) EXPECT_EQ(PageKind(**p), 2);
  for (const PageNode* const* p = AfeRootPageList(); *p; ++p) EXPECT_EQ(PageKind(**p), 0);
}

}  // namespace
