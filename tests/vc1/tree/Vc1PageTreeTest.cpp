// The VC1 page tree: the top level and the control subtree of each
// Vc1ControlType with and without service rights, the rebuild when the type
// changes (never leaving a deleted node's page shown), the model pages and
// the password's reveal, the offline view, and the four-language captions.
#include <algorithm>
#include <functional>

#include "Vc1TreeFixture.h"
#include "tests/support/NewChild.h"
#include "vc1/fieldbus/canopen/VC1Frm_CanDS402_Homing.h"
#include "vc1/pages/VC1Frm_fan_ctrl.h"
#include "vc1/pages/VC1Frm_field_bus.h"

namespace {

// Expected text is compared line by line with Dump(): one leading dot for each tree level, then
// the Italian caption, in display order. This part is the same for each control type. The model
// page ".Resistenza frenatura" is left out because it appears only with model 1 and service
// rights, after ".Output".
const Lines kTop = {"Bus di Campo",   "Dati Motore",     ".Feedback",        "Setup Avanzato", ".Reg. Velocità",
                    ".Reg. Corrente", ".Reg. Posizione", ".Memoria Allarmi", ".Modo Allarmi",  ".Limiti",
                    ".Filtro Notch",  ".Filtro Iq",      ".Output"};
const Lines kIo = {"Tipo Controllo",       ".Ingressi Digitali", "..Filtro Ingressi", ".Fattori", ".Pos. Impostazioni",
                   ".Velocità Principale", "..Velocità Aux",     "..Rampe",           ".Coppia",  ".Asse Elettrico",
                   "..Aggancio",           "..Sgancio"};
const Lines kMdb = {"ModBus",
                    ".Controllo",
                    ".Tipo Controllo",
                    ".Impost. Controllo",
                    ".Ingressi Digitali",
                    "..Filtro Ingressi",
                    ".Fattori",
                    ".Pos. Impostazioni",
                    ".Posizionatore",
                    "..Parametri Pos",
                    "..Posizione Jog",
                    "..Ricerca Origine",
                    "..Pos. - Input 1",
                    ".Velocità Principale",
                    "..Velocità Aux",
                    "..Rampe",
                    ".Asse Elettrico",
                    "..Aggancio",
                    "..Sgancio",
                    ".Coppia"};
// The only type here with two top-level folders, so a rebuild away from it has to remove both.
const Lines kCan = {"CanOpen CiA301",     ".Dati Comunicazione",
                    ".Allarmi",           ".RPDO Map",
                    ".TPDO Map",          "CanOpen CiA402",
                    ".Controllo",         ".Fattori",
                    ".Impost. Controllo", ".Pos. Impostazioni",
                    ".Ingressi Digitali", "..Filtro Ingressi",
                    ".Posizionatore",     "..Pos. - Input 1",
                    ".Ricerca Origine",   ".Profile Velocity",
                    ".Modo Velocità",     ".Interpolatore",
                    ".Modo Coppia",       ".Asse Elettrico",
                    "..Aggancio",         "..Sgancio"};
// Present only with service rights and placed after the control subtree. With model 1, ".Ventola"
// follows as its last line.
const Lines kReserved = {"Setup Riservato", ".Test I2t", ".Soglie Tensioni"};

// Keeps the order of the parts, and an empty part adds nothing, so one expression covers a type
// without a subtree or a view without rights.
Lines Join(std::initializer_list<Lines> parts) {
  Lines out;
  for (const Lines& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A type above 2 yields an empty list, which is the expected dump of a drive type that has no
// control pages.
Lines Subtree(uint16_t type) {
  switch (type) {
    case 0: return kIo;
    case 1: return kMdb;
    case 2: return kCan;
  }
  return {};
}

}  // namespace

TEST_F(Vc1TreeTest, RootLevelFollowsControlTypeAndRights) {
  struct Case {
    uint16_t type;
    bool service;
    Lines roots;
  };
  const Case cases[] = {
      {2,
       true,
       {"Bus di Campo", "Dati Motore", "Setup Avanzato", "CanOpen CiA301", "CanOpen CiA402", "Setup Riservato"}},
      {1, false, {"Bus di Campo", "Dati Motore", "Setup Avanzato", "ModBus"}},
      {0, true, {"Bus di Campo", "Dati Motore", "Setup Avanzato", "Tipo Controllo", "Setup Riservato"}},
      {2, false, {"Bus di Campo", "Dati Motore", "Setup Avanzato", "CanOpen CiA301", "CanOpen CiA402"}},
      // A type the line does not use: no control subtree at all.
      {5, true, {"Bus di Campo", "Dati Motore", "Setup Avanzato", "Setup Riservato"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + (c.service ? " service" : ""));
    // The same tree is filled again for each case, so the exact comparison also shows that a fill
    // replaces the old nodes instead of adding to them.
    Fill(c.type, c.service);
    EXPECT_EQ(Roots(), c.roots);
    // The type is remembered even when it has no pages, as with 5. Later rebuilds compare against
    // this value.
    EXPECT_EQ(Vc1SubtreeControlType(0), c.type);
  }
}

TEST_F(Vc1TreeTest, EachSubtreeHasItsPagesBeforeTheServiceFolder) {
  for (bool service : {false, true}) {
    // Type 3 is the first one without a subtree: there the service folder, if shown, directly
    // follows the top part.
    for (uint16_t type = 0; type <= 3; ++type) {
      SCOPED_TRACE("type " + std::to_string(type) + (service ? " service" : ""));
      Fill(type, service);
      EXPECT_EQ(Dump(), Join({kTop, Subtree(type), service ? kReserved : Lines{}}));
    }
  }
}

TEST_F(Vc1TreeTest, FillShowsTheTopPage) {
  Fill(1, false);
  ASSERT_NE(tree_->Selected, nullptr);
  // Nothing is selected by the test itself. The fill selects the first node, which fires the
  // fixture's OnChange, and SwitchPage then creates the page inside box_.
  EXPECT_EQ(tree_->Selected, tree_->Items->GetFirstNode());
  EXPECT_EQ(_VC1.CurrentPageNode[0], &Vc1FieldBusNode());
  ASSERT_NE(VC1Frame_field_bus(0), nullptr);
  EXPECT_EQ(VC1Frame_field_bus(0)->GetParent(), box_);
}

TEST_F(Vc1TreeTest, RebuildOnlyOnChangeAndNeverLeavesADeletedPageShown) {
  Fill(1, true);
  // A page outside the subtree stays shown through a rebuild.
  TTreeNode* motor = Find(L"Dati Motore");
  // The node pointer is kept across the rebuild, so the later comparison proves that this very
  // node survived, not merely one with the same caption.
  Select(motor);
  // This only writes the drive image. The tree stays as it is until Vc1RebuildControlSubtree
  // compares the image with the type it remembers; a null return means there was nothing to do.
  SetControlType(0, 2);
  ASSERT_NE(Vc1RebuildControlSubtree(0), nullptr);
  EXPECT_EQ(Dump(), Join({kTop, kCan, kReserved}));
  EXPECT_EQ(tree_->Selected, motor);
  EXPECT_EQ(_VC1.CurrentPageNode[0], &Vc1MotorDataNode());

  // The same type again changes nothing.
  EXPECT_EQ(Vc1RebuildControlSubtree(0), nullptr);

  // A page inside the subtree: the top page replaces it before its node goes.
  Select(Find(L"CanOpen CiA402", L"Ricerca Origine"));
  // Must exist here, or the null check after the rebuild would prove nothing about the page being
  // destroyed.
  ASSERT_NE(VC1Frame_CanDS402_Homing(0), nullptr);
  SetControlType(0, 0);
  ASSERT_NE(Vc1RebuildControlSubtree(0), nullptr);
  EXPECT_EQ(Dump(), Join({kTop, kIo, kReserved}));
  EXPECT_EQ(VC1Frame_CanDS402_Homing(0), nullptr);
  EXPECT_EQ(_VC1.CurrentPageNode[0], &Vc1FieldBusNode());
  EXPECT_EQ(tree_->Selected, tree_->Items->GetFirstNode());

  // A type without subtree: nothing inserted, the anchor returned, and
  // the type remembered.
  SetControlType(0, 7);
  // The anchor is the service folder, the node before which a subtree would be inserted.
  EXPECT_EQ(Vc1RebuildControlSubtree(0), Vc1FindTreeNode(tree_, &Vc1ReservedSetupNode()));
  EXPECT_EQ(Dump(), Join({kTop, kReserved}));
  // Null because 7 is now the remembered type. If it were not stored, each call would start
  // another rebuild.
  EXPECT_EQ(Vc1RebuildControlSubtree(0), nullptr);
  // A forced rebuild builds the same type again.
  Vc1SetSubtreeControlType(0, -1);
  SetControlType(0, 1);
  Vc1RebuildControlSubtree(0);
  EXPECT_EQ(Dump(), Join({kTop, kMdb, kReserved}));
}

TEST_F(Vc1TreeTest, ModelPagesNeedModelOneAndServiceRights) {
  struct Case {
    unsigned model;
    bool service;
    bool braking, fan;
  };
  // All four combinations are covered. Model 1 without rights shows neither page, although the
  // braking resistor sits under Advanced Setup, a folder that is visible without rights.
  for (const Case& c : {Case{0, false, false, false}, Case{0, true, false, false}, Case{1, false, false, false},
                        Case{1, true, true, true}}) {
    SCOPED_TRACE("model " + std::to_string(c.model) + (c.service ? " service" : ""));
    Fill(2, c.service, c.model);
    TTreeNode* braking = Vc1FindTreeNode(tree_, &Vc1BrakingResistorNode());
    TTreeNode* fan = Vc1FindTreeNode(tree_, &Vc1FanNode());
    EXPECT_EQ(braking != nullptr, c.braking);
    EXPECT_EQ(fan != nullptr, c.fan);
    if (braking) {
      EXPECT_EQ(braking->GetParent(), Vc1FindTreeNode(tree_, &Vc1AdvancedSetupNode()));
      // No next sibling means that the page was added as the last child of its folder.
      EXPECT_EQ(braking->getNextSibling(), nullptr);
    }
    if (fan) {
      EXPECT_EQ(fan->GetParent(), Vc1FindTreeNode(tree_, &Vc1ReservedSetupNode()));
      EXPECT_EQ(fan->getNextSibling(), nullptr);
    }
  }
}

TEST_F(Vc1TreeTest, ModelSwitchAddsAndRemovesTheModelPagesOnce) {
  Fill(0, true, 0);
  SetModel(1);
  Vc1ApplyModelPages(tree_);
  // The second call must find the pages already there. The counts below would read 2 if it added
  // them again, which a search for the first match would not reveal.
  Vc1ApplyModelPages(tree_);
  const Lines lines = Dump();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(".Resistenza frenatura")), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(".Ventola")), 1);
  // The fan page shown when the model goes back: the top page replaces it.
  Select(Vc1FindTreeNode(tree_, &Vc1FanNode()));
  ASSERT_NE(VC1Frame_fan_ctrl(0), nullptr);
  // Changes the setting only; the nodes and the open fan page go when Vc1ApplyModelPages runs.
  SetModel(0);
  Vc1ApplyModelPages(tree_);
  EXPECT_EQ(Vc1FindTreeNode(tree_, &Vc1FanNode()), nullptr);
  EXPECT_EQ(Vc1FindTreeNode(tree_, &Vc1BrakingResistorNode()), nullptr);
  EXPECT_EQ(VC1Frame_fan_ctrl(0), nullptr);
  EXPECT_EQ(_VC1.CurrentPageNode[0], &Vc1FieldBusNode());
}

TEST_F(Vc1TreeTest, PasswordRevealsTheServiceFolderWithTheFanAtOnce) {
  Fill(1, false, 1);
  EXPECT_EQ(Vc1FindTreeNode(tree_, &Vc1ReservedSetupNode()), nullptr);
  EXPECT_EQ(Vc1FindTreeNode(tree_, &Vc1BrakingResistorNode()), nullptr);
  // Without rights the reveal does nothing.
  EXPECT_EQ(Vc1RevealServiceFolder(tree_, 0), nullptr);
  SetRights(true);
  TTreeNode* folder = Vc1RevealServiceFolder(tree_, 0);
  ASSERT_NE(folder, nullptr);
  // The reveal also adds the braking resistor under Advanced Setup, outside the folder it returns,
  // since that page depends on the same rights.
  EXPECT_EQ(Dump(), Join({kTop, {".Resistenza frenatura"}, kMdb, kReserved, {".Ventola"}}));
  EXPECT_TRUE(folder->GetExpanded());
  // Once only.
  EXPECT_EQ(Vc1RevealServiceFolder(tree_, 0), folder);
  // 13 top lines, the braking resistor, 20 ModBus lines, 3 reserved lines and the fan make 38, so
  // a second call added nothing.
  EXPECT_EQ(Dump().size(), kTop.size() + 1 + kMdb.size() + kReserved.size() + 1);
  // The next control-type change puts its subtree before the folder.
  SetControlType(0, 2);
  Vc1RebuildControlSubtree(0);
  EXPECT_EQ(Roots(), (Lines{"Bus di Campo", "Dati Motore", "Setup Avanzato", "CanOpen CiA301", "CanOpen CiA402",
                            "Setup Riservato"}));
}

TEST_F(Vc1TreeTest, OfflineViewHasNoAlarmMemoryAndFollowsItsOwnImage) {
  Fill(2, true);
  auto* offline = NewChild<TTreeView>(host_);
  // Registers the tree for view 1, which is how Vc1RebuildControlSubtree(1) finds it later. It has
  // no OnChange handler here, so selecting a node in it opens no page.
  Vc1SetPageTreeView(1, offline);
  SetControlType(1, 1);
  Vc1FillPageTree(offline, Vc1RootPageList(), nullptr, 1);
  EXPECT_EQ(Vc1FindTreeNode(offline, &Vc1AlarmMemoryNode()), nullptr);
  EXPECT_NE(Vc1FindTreeNode(tree_, &Vc1AlarmMemoryNode()), nullptr);
  Lines top = kTop;
  // The alarm memory page is the only difference expected between the offline and the live top
  // part.
  top.erase(std::find(top.begin(), top.end(), ".Memoria Allarmi"));
  EXPECT_EQ(DumpOf(offline), Join({top, kMdb, kReserved}));
  EXPECT_EQ(Vc1SubtreeControlType(1), 1);
  EXPECT_EQ(Vc1SubtreeControlType(0), 2);
  // The main tree is left alone by the offline tree's rebuild.
  SetControlType(1, 0);
  Vc1RebuildControlSubtree(1);
  EXPECT_EQ(DumpOf(offline), Join({top, kIo, kReserved}));
  EXPECT_EQ(Dump(), Join({kTop, kCan, kReserved}));
}

TEST_F(Vc1TreeTest, CaptionsInTheFourLanguages) {
  Fill(2, true, 1);
  TTreeNode* motor = Vc1FindTreeNode(tree_, &Vc1MotorDataNode());
  ASSERT_NE(motor, nullptr);
  // Indexed by language number: 0 Italian, 1 English, 2 French, 3 Chinese.
  const wchar_t* const expected[4] = {L"Dati Motore", L"Motor Data", L"Données Moteur", L"马达数据"};
  // The tree was filled in language 0, so starting at 1 makes each step a real change, and ending
  // at 0 checks the way back.
  for (unsigned lang : {1u, 2u, 3u, 0u}) {
    Vc1RetextPageTree(0, lang);
    EXPECT_EQ(std::wstring(motor->GetText()), expected[lang]);
  }
  // Every node follows, the model pages included, and a tree built in a
  // language starts in it.
  Vc1RetextPageTree(0, 1);
  EXPECT_EQ(Roots(),
            (Lines{"Field Bus", "Motor Data", "Advanced Setup", "CanOpen CiA301", "CanOpen CiA402", "Reserved Setup"}));
  EXPECT_EQ(WideToUtf8(Vc1FindTreeNode(tree_, &Vc1FanNode())->GetText()), "Fan");
  // Retexting takes the language as an argument, while a fill reads it from Settings. TearDown
  // restores the saved value.
  Settings.UiLanguage = 3;
  Fill(1, false);
  EXPECT_EQ(WideToUtf8(tree_->Items->GetFirstNode()->GetText()), "现场总线");
}

TEST(Vc1PageLists, EveryNodeHasFourCaptionsSixCallbacksAndItsMark) {
  std::vector<const PageNode*> seen;
  // A std::function, because the lambda calls itself for the children. Lists end with a null entry
  // and a leaf may have no list at all; the loop condition accepts both. The subtree flag is
  // handed down, so a whole branch must agree on its mark.
  std::function<void(const PageNode* const*, bool)> walk = [&](const PageNode* const* list, bool subtree) {
    for (; list && *list; ++list) {
      const PageNode& n = **list;
      for (unsigned l = 0; l < 4; ++l) EXPECT_NE(std::wstring(PageCaption(n, l)), L"") << PageCaption(n, 0);
      EXPECT_TRUE(n.PageCreate && n.PageDestroy && n.PageLoad && n.PageTexts && n.PageState && n.PageSize)
          << PageCaption(n, 0);
      // Control-subtree nodes carry a mark, so a rebuild removes all of them.
      EXPECT_EQ(PageKind(n) != 0, subtree) << PageCaption(n, 0);
      // Records are told apart by address, so one reached through several lists counts once in the
      // total below.
      if (std::find(seen.begin(), seen.end(), &n) == seen.end()) seen.push_back(&n);
      walk(n.Children, subtree);
    }
  };
  // The root list's fixed folders (its two control-subtree placeholders
  // are records of the I/O list).
  for (const PageNode* const* p = Vc1RootPageList(); *p; ++p) {
    // Wraps the single record in a null-terminated list of its own, so walk visits this folder and
    // its children but not the rest of the root list.
    const PageNode* one[] = {*p, nullptr};
    // Marked entries are the placeholders; walking them with subtree false would fail the mark
    // check.
    if (PageKind(**p) == 0) walk(one, false);
  }
  for (unsigned t = 0; t < 3; ++t) walk(Vc1ControlPageList(t), true);
  walk(Vc1Cia301PageList(), true);
  // A type without pages gives null rather than an empty list, so callers must test the pointer
  // before reading entries.
  EXPECT_EQ(Vc1ControlPageList(3), nullptr);
  EXPECT_EQ(Vc1ServicePageList()[0], &Vc1ReservedSetupNode());
  // One record per page unit.
  EXPECT_EQ(seen.size(), 60u);
}
