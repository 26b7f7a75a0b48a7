// The VC1 frame's page tree as the drive's image and the rights shape it,
// its pages opened from their entries, and the incompatible-firmware
// dialog a drive with another firmware brings up.
#include <string>

#include "FrameFixture.h"
#include "core/forms/PageSwitch.h"
#include "vc1/main/Vc1FormComOff.h"
#include "vc1/pages/Vc1PageUnits.h"

using namespace vc1frame;

namespace {

class Vc1Tree : public Vc1FrameTest {
 protected:
  // The drive's control type (image offset 110, big-endian on the drive).
  void DriveControlType(uint16_t type) {
    sim->Drive().WithImage([&](std::vector<uint8_t>& img) {
      img[110] = static_cast<uint8_t>(type >> 8);
      img[111] = static_cast<uint8_t>(type);
    });
  }
  std::vector<std::wstring> Roots() const {
    std::vector<std::wstring> v;
    for (TTreeNode* n = VC1FrameMain->TreeView_menu->Items->GetFirstNode(); n; n = n->getNextSibling())
      v.push_back(n->Text());
    return v;
  }
  TTreeNode* Find(const std::wstring& caption) const {
    for (TTreeNode* n = VC1FrameMain->TreeView_menu->Items->GetFirstNode(); n; n = n->GetNext())
      if (n->Text() == caption) return n;
    return nullptr;
  }
  std::vector<std::wstring> Children(const std::wstring& parent) const {
    std::vector<std::wstring> v;
    if (TTreeNode* p = Find(parent))
      for (int i = 0; i < p->Count(); ++i) v.push_back(p->GetItem(i)->Text());
    return v;
  }
};

using Captions = std::vector<std::wstring>;

TEST_F(Vc1Tree, RootsFollowTheDrivesControlTypeAndTheRights) {
  struct Case {
    uint16_t type;
    const wchar_t* commandLine;
    Captions roots;
  };
  const Case cases[] = {
      {2,
       L"-W",
       {L"Bus di Campo", L"Dati Motore", L"Setup Avanzato", L"CanOpen CiA301", L"CanOpen CiA402", L"Setup Riservato"}},
      {1, L"", {L"Bus di Campo", L"Dati Motore", L"Setup Avanzato", L"ModBus"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    DriveControlType(c.type);
    ASSERT_NE(Open(0, c.commandLine), nullptr);
    ConnectOnline();
    EXPECT_TRUE(PumpUntil([&] { return Roots() == c.roots; }, 3000));
    CloseFrame();
  }
}

TEST_F(Vc1Tree, EveryEntryShowsItsPageInTheFramesHost) {
  DriveControlType(2);
  TVC1FrameMain* f = Open(1, L"-W");
  ASSERT_NE(f, nullptr);
  ConnectOnline();
  unsigned nodes = 0;
  for (TTreeNode* n = f->TreeView_menu->Items->GetFirstNode(); n; n = n->GetNext()) {
    SCOPED_TRACE(WideToUtf8(n->Text()));
    UiTest::SelectTreeNode(f->TreeView_menu, n);
    ++nodes;
    EXPECT_EQ(_VC1.CurrentPageNode[0], PageNodeOf(n));
    ASSERT_EQ(f->ScrollBox_Menu->ControlCount(), 1) << "one page in the host";
  }
  EXPECT_GT(nodes, 20u);
}

TEST_F(Vc1Tree, CaptionsFollowTheLanguage) {
  ASSERT_NE(Open(0), nullptr);
  const std::pair<TMenuItem * TFormMain::*, const wchar_t*> cases[] = {
      {&TFormMain::Menu_Inglese, L"Motor Data"},
      {&TFormMain::Menu_Francese, L"Données Moteur"},
      {&TFormMain::Menu_Cinese, L"马达数据"},
      {&TFormMain::Menu_Italiano, L"Dati Motore"},
  };
  for (const auto& [item, caption] : cases) {
    UiTest::ClickMenu(form_->*item);
    EXPECT_EQ(Roots().at(1), caption);
  }
}

TEST_F(Vc1Tree, ModelOnePagesNeedTheRightsAndComeWithThePassword) {
  simvc1::Vc1Identity id;
  id.deviceCode = kVc1ProductSecond;
  sim->SetIdentity(id);
  ASSERT_NE(Open(0, L""), nullptr);
  ConnectOnline();
  ASSERT_EQ(Settings.Vc1Options & OPT_MODEL_MASK, 0x08);
  // Without service rights neither model page is there.
  EXPECT_EQ(Find(L"Resistenza frenatura"), nullptr);
  EXPECT_EQ(Find(L"Ventola"), nullptr);
  // The password's reveal brings both at once.
  _VxCm.ServiceModeFlags = 0x07;
  VC1FrameMain->FrameRevealServiceFolder();
  EXPECT_EQ(Children(L"Setup Avanzato").back(), L"Resistenza frenatura");
  EXPECT_EQ(Children(L"Setup Riservato").back(), L"Ventola");
  // Back to model 0 from the menu (open once the link is down): both go.
  UiTest::Click(VC1FrameMain->BitBtn_disconnect);
  ASSERT_TRUE(form_->Menu_TipoDrive1->Enabled());
  UiTest::ClickMenu(form_->Menu_KELVO);
  EXPECT_EQ(form_->Caption(), L"FVS Configurator[TOR060] Versione: 3.22");
  EXPECT_EQ(Find(L"Resistenza frenatura"), nullptr);
  EXPECT_EQ(Find(L"Ventola"), nullptr);
}

// A drive of the other model whose control type the dictionary does not
// know, the developer switch on (its pages in the tree): the pages the model
// brings are measured for the window the program sized (no size stored)
// without a box; the dictionary's warnings come when the user opens them.
TEST_F(Vc1Tree, PagesTheOtherModelBringsAreMeasuredWithoutABox) {
  simvc1::Vc1Identity id;
  id.deviceCode = kVc1ProductSecond;
  sim->SetIdentity(id);
  DriveControlType(0x050C);
  ASSERT_NE(Open(0, L"-W"), nullptr);
  UiTest::MessageBoxRecorder boxes;
  ConnectOnline();
  UiTest::ProcessMessagesFor(300);
  ASSERT_EQ(Settings.Vc1Options & OPT_MODEL_MASK, 0x08);
  EXPECT_EQ(boxes.Count(), 0) << (boxes.Count() ? WideToUtf8(boxes.Calls[0].Text.c_str()) : "");
  TTreeView* tree = VC1FrameMain->TreeView_menu;
  for (TTreeNode* n = tree->Items->GetFirstNode(); n; n = n->GetNext()) UiTest::SelectTreeNode(tree, n);
  UiTest::ProcessMessages();
  EXPECT_GT(boxes.Count(), 0) << "the pages the user opens are told";
}

// A drive with another firmware major: linked, never compatible, no image
// read, and the dialog says which side to update; its button disconnects.
TEST_F(Vc1Tree, AnotherFirmwareOpensTheIncompatibleDialog) {
  struct Case {
    uint8_t major;
    const wchar_t* advice;
  };
  const Case cases[] = {
      {4, L"Eseguire aggiornamento FVS Configurator alla versione: 4"},
      {2, L"Eseguire aggiornamento firmware a versione: 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.major});
    simvc1::Vc1Identity id;
    id.major = c.major;
    sim->SetIdentity(id);
    TVC1FrameMain* f = Open(0);
    ASSERT_NE(f, nullptr);
    int dialogs = 0;
    UnicodeString text;
    UiTest::ModalAnswerer modal([&](TForm& form) {
      auto* d = dynamic_cast<TVC1Form_com_off*>(&form);
      if (!d) {
        form.ModalResult = mrCancel;
        return;
      }
      ++dialogs;
      text = d->RichEdit_dialog->Text();
      UiTest::Click(d->BitBtn_disconnect);
    });
    Connect();
    ASSERT_TRUE(PumpUntil([&] { return dialogs == 1; }));
    EXPECT_NE(text.find(c.advice), std::wstring::npos) << WideToUtf8(text);
    EXPECT_EQ(sim->CountOf(simvc1::READ_BLOCK), 0u);
    EXPECT_FALSE(ImageValid());
    // The dialog's button dropped the link: the next tick shows it.
    EXPECT_TRUE(PumpUntil([&] { return f->AlarmPanelText == L"COM-Off"; }, 3000));
    EXPECT_TRUE(f->BitBtn_connect->Enabled());
    UiTest::ProcessMessagesFor(100);
    EXPECT_EQ(dialogs, 1);
    CloseFrame();
  }
}

}  // namespace
