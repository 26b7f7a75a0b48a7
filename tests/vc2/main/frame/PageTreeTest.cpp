// The page tree of the main frame: the main list filtered by service rights,
// drive model and product line, the control subtree of each ControlSource,
// the model pages, language and the stub pages.
#include <mutex>

#include "FrameFixture.h"
#include "core/forms/PageSwitch.h"
#include "vc2/pages/Vc2PageUnits.h"

namespace {

using Caps = std::vector<std::wstring>;

// Pages of the main list and their units; the tests take the first one that
// is still a stub (real pages replace stubs one by one).
struct UnitCaption {
  // Key under which the stub pages are looked up: Vc2StubPageInstance and Vc2StubPageCaption take
  // this string.
  const char* unit;
  // Does double duty: the test finds the tree node by this Italian caption and later expects the
  // stub page to show the same text.
  const wchar_t* it;
  const wchar_t* en;
};
// Each entry must have a node in the tree that Start(1, 2, L"-Y") builds, because the test selects
// it by caption. The first two sit in the reserved folder, so they exist only with service rights.
const UnitCaption kStubCandidates[] = {
    {"Vc2frm_test_I2t", L"Test I2t", L"I2t Test"},
    {"Vc2frm_soglie_tensione", L"Soglie Tensioni", L"Voltage Threshold"},
    {"Vc2frm_pid_flux", L"Reg. flusso", L"Flux Regulator"},
    {"Vc2frm_data_var", L"Dati generici", L"Generic data"},
    {"Vc2frm_ObserverPos", L"Observer", L"Observer"},
};

// Sets the ControlSource word, at byte offset 90 of the live image, as if the drive had reported
// it. The lock is needed because the image is shared with the link thread. The tests then call
// Vc2RebuildControlSubtree themselves to bring the tree in line.
void SetControlSource(uint16_t cs) {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  ImgPutU16(_VC2.DriveImage[0], 90, cs);
}

}  // namespace

// Nothing sets a ControlSource here, so the subtree is the one for source 0, "Tipo Controllo".
// Without service rights no reserved folder follows it, which makes it the last top-level entry.
TEST_F(Vc2FrameTest, UsbModelTwoWithoutServiceShowsMainListThenIoSubtree) {
  UiTest::MessageBoxRecorder boxes;
  Start(1, 2);
  EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? boxes.Last().Text : L"");
  ASSERT_NE(Frame(), nullptr);
  EXPECT_EQ(TopCaptions(), (Caps{L"Bus di Campo", L"Impostazione IP drive", L"Dati Motore", L"Setup Avanzato",
                                 L"Tipo Controllo"}));
  EXPECT_FALSE(Has(L"Setup Riservato"));
  EXPECT_EQ(ChildCaptions(L"Tipo Controllo"),
            (Caps{L"Impost. Controllo", L"Ingressi", L"Fattori", L"Pos. Impostazioni", L"Posizionatore",
                  L"Velocità Principale", L"Asse Elettrico", L"Coppia", L"Camma Elettronica", L"ServoPressa",
                  L"ServoCilindro", L"Avv/Svol/Guida", L"Zettatura"}));
  EXPECT_EQ(ChildCaptions(L"Dati Motore"), (Caps{L"Feedback", L"Observer", L"Sonda termica"}));
  EXPECT_EQ(ChildCaptions(L"Setup Avanzato"),
            (Caps{L"Reg. Velocità", L"Reg. Corrente", L"Reg. flusso", L"Anello posizione", L"Memoria Allarmi",
                  L"Modo Allarmi", L"Limiti", L"Filtro Notch", L"Filtro Iq", L"Output", L"Dati generici",
                  L"Uscite Analogiche", L"Resistenza frenatura"}));
  EXPECT_EQ(_VxCm.ServiceModeFlags, 0);
  // The top page is shown.
  EXPECT_EQ(Tree()->Selected(), Tree()->Items->GetFirstNode());
  // The tree's selection and the frame's record of the shown page are kept separately; both must
  // name the same node.
  EXPECT_EQ(PageNodeOf(Tree()->Selected()), _VC2.CurrentPageNode[0]);
}

TEST_F(Vc2FrameTest, ServiceRightsPutTheControlSubtreeBeforeReservedSetup) {
  Start(1, 2, L"-Y");
  EXPECT_EQ(_VxCm.ServiceModeFlags & 7, 7);
  EXPECT_EQ(TopCaptions(), (Caps{L"Bus di Campo", L"Impostazione IP drive", L"Dati Motore", L"Setup Avanzato",
                                 L"Tipo Controllo", L"Setup Riservato"}));
  EXPECT_EQ(ChildCaptions(L"Setup Riservato"),
            (Caps{L"Test I2t", L"Soglie Tensioni", L"Ventola", L"Impostazioni"}));
  EXPECT_TRUE(Frame()->Panel_debug1->Visible());
  EXPECT_TRUE(Frame()->BitBtn_prog->Visible());
}

TEST_F(Vc2FrameTest, DeveloperSwitchesOnlyAsTheWholeCommandLine) {
  Start(1, 2, L"-W");
  EXPECT_EQ(_VxCm.ServiceModeFlags & 7, 7);
  EXPECT_TRUE(Frame()->Panel_debug1->Visible());
  // The two switches grant the same rights bits but differ here: -Y shows this button, -W does
  // not.
  EXPECT_FALSE(Frame()->BitBtn_prog->Visible());
  EXPECT_FALSE(Frame()->BitBtn_Terminal->Visible());
  // The first form has to go before Start builds another; the pointer is cleared so that nothing
  // reaches the deleted form.
  delete form_;
  form_ = nullptr;
  // Seeded with a non-zero value on purpose: the zero expected below then proves that Start clears
  // old rights, not merely that it grants none.
  _VxCm.ServiceModeFlags = 7;  // rights of an earlier password
  Start(1, 2, L"x -W");
  EXPECT_EQ(_VxCm.ServiceModeFlags, 0);
  EXPECT_FALSE(Frame()->Panel_debug1->Visible());
  EXPECT_FALSE(Has(L"Setup Riservato"));
}

TEST_F(Vc2FrameTest, EthernetLineShowsTheEthernetPageInPlaceOfTheIpSetting) {
  Start(2, 2);
  EXPECT_EQ(TopCaptions(),
            (Caps{L"Bus di Campo", L"Ethernet", L"Dati Motore", L"Setup Avanzato", L"Tipo Controllo"}));
  EXPECT_FALSE(Has(L"Impostazione IP drive"));
  EXPECT_FALSE(form_->Menu_TipoDrive1->Enabled());
}

// Model 0 has none of the optional pages, model 1 adds thermistor, fan and braking resistor, and
// models 2 and 3 add the analog outputs and the IP setting as well.
TEST_F(Vc2FrameTest, ModelPagesFollowTheDriveModel) {
  struct Case {
    uint8_t model;
    bool thermistor, fan, braking, analogOuts, ipSetting;
  } cases[] = {
      {0, false, false, false, false, false},
      {1, true, true, true, false, false},
      {2, true, true, true, true, true},
      {3, true, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    // Service rights are needed in each round, since "Ventola" lives in the reserved folder and
    // would be missing for every model without them.
    Start(1, c.model, L"-Y");
    EXPECT_EQ(Has(L"Sonda termica"), c.thermistor);
    EXPECT_EQ(Has(L"Ventola"), c.fan);
    EXPECT_EQ(Has(L"Resistenza frenatura"), c.braking);
    EXPECT_EQ(Has(L"Uscite Analogiche"), c.analogOuts);
    EXPECT_EQ(Has(L"Impostazione IP drive"), c.ipSetting);
    EXPECT_FALSE(Has(L"Ethernet"));
    if (c.braking) {
      // Position matters as well as presence: the braking and thermistor pages close their
      // folders, while the fan page goes between two fixed entries.
      EXPECT_EQ(ChildCaptions(L"Setup Avanzato").back(), L"Resistenza frenatura");
      EXPECT_EQ(ChildCaptions(L"Setup Riservato"),
                (Caps{L"Test I2t", L"Soglie Tensioni", L"Ventola", L"Impostazioni"}));
      EXPECT_EQ(ChildCaptions(L"Dati Motore").back(), L"Sonda termica");
    }
    delete form_;
    form_ = nullptr;
  }
}

TEST_F(Vc2FrameTest, ModelChangeFromTheMenuAddsAndRemovesPages) {
  Start(1, 0, L"-Y");
  EXPECT_FALSE(Has(L"Ventola"));
  UiTest::ClickMenu(form_->Menu_ZEB);
  // The model is held in the masked bits of DriveOptions; 0x10 there means model 2.
  EXPECT_EQ(Settings.DriveOptions & OPT_MODEL_MASK, 0x10);
  EXPECT_TRUE(Has(L"Ventola"));
  EXPECT_TRUE(Has(L"Impostazione IP drive"));
  // Index 1 shows that the page was inserted after "Bus di Campo" and not appended at the end of
  // the tree.
  EXPECT_EQ(TopCaptions()[1], L"Impostazione IP drive");
  UiTest::ClickMenu(form_->Menu_KELVO);
  EXPECT_FALSE(Has(L"Ventola"));
  EXPECT_FALSE(Has(L"Impostazione IP drive"));
  EXPECT_FALSE(Has(L"Uscite Analogiche"));
}

TEST_F(Vc2FrameTest, ControlSubtreeFollowsTheControlSource) {
  struct Case {
    uint16_t cs;
    Caps folders;  // top-level nodes after "Setup Avanzato"
  } cases[] = {
      {1, {L"ModBus", L"Setup Riservato"}},
      {2, {L"CanOpen CiA301", L"CanOpen CiA402", L"Setup Riservato"}},
      {3, {L"EtherCat", L"Setup Riservato"}},
      {4, {L"Profinet", L"Profidrive", L"Setup Riservato"}},
      {5, {L"DU Ident", L"Profidrive", L"Setup Riservato"}},
      {6, {L"Identity", L"Ethernet-IP", L"Setup Riservato"}},
      {9, {L"Setup Riservato"}},
      {0, {L"Tipo Controllo", L"Setup Riservato"}},
  };
  Start(1, 2, L"-Y");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cs);
    SetControlSource(c.cs);
    // The rebuild returns null when the source is unchanged, so each row must differ from the one
    // before it. The tree starts at source 0, which is why 0 comes last: it checks the way back to
    // the I/O subtree.
    EXPECT_NE(Vc2RebuildControlSubtree(Tree(), 0), nullptr);
    Caps top = TopCaptions();
    // Guards the iterator arithmetic below. The four skipped entries are the fixed ones: "Bus di
    // Campo", "Impostazione IP drive", "Dati Motore" and "Setup Avanzato".
    ASSERT_GE(top.size(), 4u);
    EXPECT_EQ(Caps(top.begin() + 4, top.end()), c.folders);
  }
  // The loop ended on source 0, so 3 counts as a change again and its folder is rebuilt.
  SetControlSource(3);
  Vc2RebuildControlSubtree(Tree(), 0);
  EXPECT_EQ(ChildCaptions(L"EtherCat"),
            (Caps{L"DC Sync", L"Watchdog", L"SyncManager", L"CanOpen CiA301", L"CanOpen CiA402"}));
  EXPECT_EQ(ChildCaptions(L"CanOpen CiA301"), (Caps{L"Dati Comunicazione", L"Allarmi-DS301", L"RPDO Map",
                                                    L"TPDO Map", L"Sync Manager PDO", L"Sync Man. Sincro."}));
}

TEST_F(Vc2FrameTest, UnchangedControlSourceKeepsTheTreeAndThePage) {
  Start(1, 2);
  TTreeNode* motor = FindCaption(L"Dati Motore");
  ASSERT_NE(motor, nullptr);
  UiTest::SelectTreeNode(Tree(), motor);
  const PageNode* shown = _VC2.CurrentPageNode[0];
  EXPECT_EQ(PageCaption(*shown, 0), std::wstring(L"Dati Motore"));
  // With the source still 0 the rebuild must do nothing, otherwise a user's page would be replaced
  // under their hands. Page record and selection are compared by pointer, so a rebuilt but equal
  // tree would fail too.
  EXPECT_EQ(Vc2RebuildControlSubtree(Tree(), 0), nullptr);
  EXPECT_EQ(_VC2.CurrentPageNode[0], shown);
  EXPECT_EQ(Tree()->Selected(), motor);
  // A change moves the selection to the first page first.
  SetControlSource(1);
  EXPECT_NE(Vc2RebuildControlSubtree(Tree(), 0), nullptr);
  EXPECT_EQ(PageCaption(*_VC2.CurrentPageNode[0], 0), std::wstring(L"Bus di Campo"));
}

TEST_F(Vc2FrameTest, StubPagesShowTheirCaptionAndGoAwayOnSwitch) {
  Start(1, 2, L"-Y");
  const UnitCaption* stub = nullptr;
  for (const UnitCaption& c : kStubCandidates) {
    UiTest::SelectTreeNode(Tree(), FindCaption(c.it));
    // An instance exists only while a stub page is shown, so the page must be selected first; a
    // real page yields null and the search moves on. The break leaves the found stub selected for
    // the checks below.
    if (Vc2StubPageInstance(c.unit, 0)) {
      stub = &c;
      break;
    }
  }
  if (!stub) GTEST_SKIP() << "every candidate page is built";
  EXPECT_EQ(std::wstring(Vc2StubPageCaption(stub->unit, 0)), stub->it);
  EXPECT_EQ(Vc2StubPageInstance(stub->unit, 0)->GetParent(), Frame()->ScrollBox_Menu);
  UiTest::SelectTreeNode(Tree(), FindCaption(L"Bus di Campo"));
  // Selecting another page destroys the stub, so it has to be selected again before the language
  // change can be seen on it.
  EXPECT_EQ(Vc2StubPageInstance(stub->unit, 0), nullptr);
  UiTest::SelectTreeNode(Tree(), FindCaption(stub->it));
  UiTest::ClickMenu(form_->Menu_Inglese);
  EXPECT_EQ(std::wstring(Vc2StubPageCaption(stub->unit, 0)), stub->en);
}

TEST_F(Vc2FrameTest, LanguageChangeRenamesEveryNodeAndThePage) {
  Start(1, 2, L"-Y");
  UiTest::ClickMenu(form_->Menu_Inglese);
  EXPECT_EQ(TopCaptions(), (Caps{L"Field Bus", L"IP drive setting", L"Motor Data", L"Advanced Setup",
                                 L"Control Set", L"Reserved Setup"}));
  // Nodes the model added follow too.
  EXPECT_TRUE(Has(L"Braking resistor"));
  EXPECT_TRUE(Has(L"Fan"));
  EXPECT_EQ(Frame()->GroupBoxmonitor_dati->Caption(), L"Data Monitor");
  EXPECT_EQ(form_->Menu_File->Caption(), L"&File");
  // A second change, from English and not from the initial Italian, shows that captions are taken
  // afresh for each language.
  UiTest::ClickMenu(form_->Menu_Cinese);
  EXPECT_EQ(TopCaptions()[0], L"现场总线");
}

TEST_F(Vc2FrameTest, EveryNodeOfTheTablesHasItsCallbacksAndFourCaptions) {
  Start(1, 2, L"-Y");
  const Vc2PageTreeTables& t = Vc2PageTables();
  std::vector<const PageNode*> stack;
  // The lists end with a null pointer, and a null list counts as empty, so leaves without children
  // need no special case.
  auto push = [&](const PageNode* const* list) {
    for (const PageNode* const* p = list; p && *p; ++p) stack.push_back(*p);
  };
  push(t.MainRoot);
  push(t.MotorRoot);
  for (auto* l : t.ControlLists) push(l);
  push(t.Cia301List);
  // These three are single records, not lists, so they are pushed one by one.
  for (const PageNode* p : {t.Ethernet, t.BrakingResistor, t.AnalogOuts}) stack.push_back(p);
  unsigned seen = 0;
  // Depth-first walk with no record of visited nodes: a record shared by two lists is checked
  // twice, and the loop ends only as long as no node is its own descendant.
  while (!stack.empty()) {
    const PageNode* n = stack.back();
    stack.pop_back();
    ++seen;
    for (unsigned l = 0; l < 4; ++l) EXPECT_NE(std::wstring(PageCaption(*n, l)), L"") << PageCaption(*n, 0);
    EXPECT_TRUE(n->PageCreate && n->PageDestroy && n->PageLoad && n->PageTexts && n->PageState && n->PageSize)
        << PageCaption(*n, 0);
    push(n->Children);
  }
  EXPECT_GT(seen, 300u);  // nodes reached through every list, shared records counted each time
}

TEST_F(Vc2FrameTest, TheEthernetPagesAreRealPagesInTheTree) {
  struct Case {
    uint8_t deviceType;
    const wchar_t* caption;
    const char* unit;
  };
  for (const Case& c : {Case{1, L"Impostazione IP drive", "Vc2frm_IP_Drv_Set"},
                        Case{2, L"Ethernet", "Vc2frm_EthernetSet"}}) {
    Start(c.deviceType, 2);
    UiTest::SelectTreeNode(Tree(), FindCaption(c.caption));
    // Null alone would also hold if no page had been opened at all; the control count on the next
    // line shows that something was really built.
    EXPECT_EQ(Vc2StubPageInstance(c.unit, 0), nullptr) << c.unit;
    EXPECT_GT(Frame()->ScrollBox_Menu->ControlCount(), 0) << c.unit;
    UiTest::SelectTreeNode(Tree(), FindCaption(L"Dati Motore"));
  }
}
