// Each line's page tree read back as the main frame shows it: the frame
// started without service access, connected to its simulated drive under
// each control source (field bus) the line knows and one it does not, then
// the set-up password typed into the main form's dialog and every source
// again. At each stop the tree is read in the four languages (the main
// form's language menu): every node's depth and text, in tree order. The
// reading must match the line's file in trees/ beside this test, line for
// line. The first reading is the tree as the frame fills it before any
// drive answered; every later one follows a disconnect and a connect to a
// drive whose source changed, so the old subtree has to go. The offline
// editor's tree, opened with the frame's default-data button, is read
// before the first connect and after the last.
//
// The set-up password typed while a page is shown reveals the service
// folder with the pages the drive's model gives it, and leaves the selected
// node and the page where they were: on every line, and on the models
// whose pages differ (the VC2 of model 0 has no fan page; the VC1 of model
// 1 has the fan page and a braking resistor page under "Setup Avanzato").
//
// A tree changed on purpose is read again with FVS_PAGE_TREE_OUT set to a
// folder: the test writes each line's reading there.
//
// One fixture per line: a new line is one more type in the list below.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/PageNode.h"
#include "core/ServiceAccess.h"
#include "core/forms/FormxMain.h"
#include "core/forms/OfflineDataForm.h"
#include "tests/core/forms/lines/ConnectedLines.h"
#include "tests/support/LineTypeName.h"
#include "tests/support_wiring/ServicePassword.h"

namespace {

using lines::AfeLine;
using lines::Vc1Line;
using lines::Vc2Line;

// The VC1 of drive model 1 (the drive says so by its product code): its
// model pages ("Resistenza frenatura", "Ventola") come with service access.
struct Vc1Model1Line : Vc1Line {
  static constexpr const char* kName = "vc1-model1";
  bool Begin() {
    simvc1::Vc1Identity id;
    id.deviceCode = kVc1ProductSecond;
    sim->SetIdentity(id);
    return Open(1, L"") != nullptr;
  }
};

// The VC2 of drive model 0: no fan page in its service folder.
struct Vc2Model0Line : Vc2Line {
  static constexpr const char* kName = "vc2-model0";
  bool Begin() {
    sim_.SetDeviceCode(DeviceCodeOf(0));
    if (!sim_.StartUsb()) return false;
    Start(1, 0, L"");
    return Frame() != nullptr;
  }
};

// The pages the set-up password brings on a line: each folder's children,
// in tree order (Italian captions), where they differ from the tree before.
using FolderPages = std::vector<std::pair<std::wstring, std::vector<std::wstring>>>;
template <class Line>
struct Revealed;
template <>
struct Revealed<Vc2Line> {
  static FolderPages Pages() {
    return {{L"Setup Riservato", {L"Test I2t", L"Soglie Tensioni", L"Ventola", L"Impostazioni"}}};
  }
};
template <>
struct Revealed<Vc2Model0Line> {
  static FolderPages Pages() { return {{L"Setup Riservato", {L"Test I2t", L"Soglie Tensioni", L"Impostazioni"}}}; }
};
template <>
struct Revealed<AfeLine> {
  static FolderPages Pages() { return {{L"Setup Riservato", {L"Test I2t", L"Soglie Tensioni"}}}; }
};
template <>
struct Revealed<Vc1Line> {
  static FolderPages Pages() { return {{L"Setup Riservato", {L"Test I2t", L"Soglie Tensioni"}}}; }
};
template <>
struct Revealed<Vc1Model1Line> {
  static FolderPages Pages() {
    return {{L"Setup Riservato", {L"Test I2t", L"Soglie Tensioni", L"Ventola"}},
            {L"Setup Avanzato",
             {L"Reg. Velocità", L"Reg. Corrente", L"Reg. Posizione", L"Memoria Allarmi", L"Modo Allarmi", L"Limiti",
              L"Filtro Notch", L"Filtro Iq", L"Output", L"Resistenza frenatura"}}};
  }
};

template <class Line>
class PageTreeLinesTest : public Line {
 protected:
  void TearDown() override {
    Line::TearDown();
    ServiceAccessDefaults();  // the keys of the password file
  }

  // The sources the line knows, then one it does not.
  static std::vector<uint16_t> Sources() {
    std::vector<uint16_t> sources;
    for (uint16_t s = 0; s < Line::kSources; ++s) sources.push_back(s);
    sources.push_back(Line::kSources + 2);
    return sources;
  }

  // The frame's disconnect button, until the link stopped.
  bool Disconnect() {
    UiTest::Click(Line::DisconnectButton());
    return PumpUntil(&Line::Disconnected, 5000);
  }

  static void ReadTree(TTreeView* tree, std::vector<std::string>& out) {
    for (TTreeNode* n = tree->Items->GetFirstNode(); n; n = n->GetNext())
      out.push_back(std::string(2 * static_cast<std::size_t>(n->GetLevel()), ' ') + WideToUtf8(n->GetText()));
  }
  static TMenuItem* LanguageMenu(unsigned lang) {
    TMenuItem* const menus[4] = {FormMain->Menu_Italiano, FormMain->Menu_Inglese, FormMain->Menu_Francese,
                                 FormMain->Menu_Cinese};
    return menus[lang];
  }

  // The main frame's tree in each language, under a heading that names the
  // stop; Italian again afterwards.
  void Read(const std::string& stop, std::vector<std::string>& out) {
    for (unsigned lang = 0; lang < 4; ++lang) {
      UiTest::ClickMenu(LanguageMenu(lang));
      out.push_back("# " + stop + ", language " + std::to_string(lang));
      ReadTree(this->Tree(), out);
    }
    UiTest::ClickMenu(LanguageMenu(0));
  }

  // The offline editor's tree (view 1) in each language: its window opened
  // with the frame's default-data button, read, closed.
  void ReadOffline(const std::string& stop, std::vector<std::string>& out) {
    for (unsigned lang = 0; lang < 4; ++lang) {
      UiTest::ClickMenu(LanguageMenu(lang));
      out.push_back("# " + stop + ", offline editor, language " + std::to_string(lang));
      bool shown = false;
      UiTest::ModalAnswerer modal([&](TForm& form) {
        auto* w = dynamic_cast<TOfflineDataForm*>(&form);
        if (!w) return;
        if (!shown) ReadTree(w->TreeView_menu, out);
        shown = true;
        w->ModalResult = mrOk;
      });
      UiTest::Click(Line::DefaultDataButton());
      UiTest::ProcessMessages();
      ASSERT_TRUE(shown) << "the offline editor opened";
    }
    UiTest::ClickMenu(LanguageMenu(0));
  }

  // Disconnected (when connected), the drive's source set, connected, and
  // the tree following the new source.
  void ConnectUnder(uint16_t source, bool& connected) {
    if (connected) {
      ASSERT_TRUE(this->Disconnect()) << "disconnected";
    }
    this->SetDriveSource(source);
    ASSERT_TRUE(this->Connect()) << "connected";
    connected = true;
    ASSERT_TRUE(PumpUntil([source] { return Line::Follows(source); }, 5000)) << "the tree follows the source";
  }
};

// The file of a line's reading beside this test.
std::string TreeFile(const char* dir, const char* line) { return std::string(dir) + "/" + line + ".tree"; }

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string s; std::getline(in, s);) lines.push_back(s);
  return lines;
}

using Lines = ::testing::Types<Vc2Line, AfeLine, Vc1Line, Vc1Model1Line>;
TYPED_TEST_SUITE(PageTreeLinesTest, Lines, LineTypeName);

TYPED_TEST(PageTreeLinesTest, TheTreeOfEverySourceWithAndWithoutServiceAccessReadsAsPinned) {
  using L = TypeParam;
  UiTest::MessageBoxRecorder boxes;  // the password's "correct", a save question answered No
  boxes.Answers = std::deque<int>(64, IDNO);
  ASSERT_TRUE(servicepassword::KnowSetupPassword(this->home_));
  ASSERT_TRUE(this->Begin()) << "the frame started";
  ASSERT_EQ(_VxCm.ServiceModeFlags & 0x01, 0) << "no service access yet";

  std::vector<std::string> reading;
  this->Read("before a drive answered", reading);
  ASSERT_NO_FATAL_FAILURE(this->ReadOffline("before a drive answered", reading));
  bool connected = false;
  for (const bool service : {false, true}) {
    if (service) {
      servicepassword::EnterPassword(servicepassword::kSetup);
      ASSERT_EQ(_VxCm.ServiceModeFlags & 0x01, 0x01) << "the set-up password took";
      this->Read("password typed", reading);
    }
    for (const uint16_t source : this->Sources()) {
      SCOPED_TRACE("source " + std::to_string(source) + (service ? " with service access" : ""));
      ASSERT_NO_FATAL_FAILURE(this->ConnectUnder(source, connected));
      this->Read(std::string(service ? "service, " : "") + "source " + std::to_string(source), reading);
    }
  }
  ASSERT_TRUE(this->Disconnect());
  ASSERT_NO_FATAL_FAILURE(this->ReadOffline("service, disconnected", reading));

  if (const char* out = std::getenv("FVS_PAGE_TREE_OUT")) {
    std::ofstream f(TreeFile(out, L::kName), std::ios::trunc);
    for (const std::string& s : reading) f << s << "\n";
  }
  const std::vector<std::string> pinned = ReadLines(TreeFile(FVS_PAGE_TREE_DIR, L::kName));
  ASSERT_FALSE(pinned.empty()) << TreeFile(FVS_PAGE_TREE_DIR, L::kName);
  // The first line that differs, with the stop it stands in.
  std::string stop;
  for (std::size_t i = 0; i < reading.size() && i < pinned.size(); ++i) {
    if (reading[i].rfind("# ", 0) == 0) stop = reading[i];
    ASSERT_EQ(reading[i], pinned[i]) << "line " << i + 1 << " of " << L::kName << ".tree, under " << stop;
  }
  EXPECT_EQ(reading.size(), pinned.size()) << "lines read against lines pinned";
}

// The set-up password typed while a page opened from its tree entry is
// shown: the service folder comes at the end of the tree, expanded, with
// the pages the drive's model gives it (and the model's pages elsewhere);
// the selected node and the shown page stay where they were.
template <class Line>
class ServiceRevealLinesTest : public PageTreeLinesTest<Line> {};
using RevealLines = ::testing::Types<Vc2Line, Vc2Model0Line, AfeLine, Vc1Line, Vc1Model1Line>;
TYPED_TEST_SUITE(ServiceRevealLinesTest, RevealLines, LineTypeName);

TYPED_TEST(ServiceRevealLinesTest, TheSetupPasswordRevealsTheFolderAndLeavesTheShownPage) {
  using L = TypeParam;
  UiTest::MessageBoxRecorder boxes;  // the password's "correct"
  boxes.Answers = std::deque<int>(8, IDNO);
  ASSERT_TRUE(servicepassword::KnowSetupPassword(this->home_));
  ASSERT_TRUE(this->Begin()) << "the frame started";
  bool connected = false;
  ASSERT_NO_FATAL_FAILURE(this->ConnectUnder(0, connected));
  TTreeView* tree = this->Tree();
  auto find = [tree](const std::wstring& caption) -> TTreeNode* {
    for (TTreeNode* n = tree->Items->GetFirstNode(); n; n = n->GetNext())
      if (n->GetText() == caption) return n;
    return nullptr;
  };
  auto children = [](TTreeNode* folder) {
    std::vector<std::wstring> v;
    for (TTreeNode* c = folder->getFirstChild(); c; c = c->getNextSibling()) v.push_back(c->GetText());
    return v;
  };
  // What the page host shows: its visible children.
  auto shown = [] {
    std::vector<TControl*> v;
    TWinControl* host = L::PageHost();
    for (int i = 0; i < host->GetControlCount(); ++i)
      if (host->GetControls(i)->GetVisible()) v.push_back(host->GetControls(i));
    return v;
  };
  ASSERT_EQ(find(L"Setup Riservato"), nullptr) << "no service folder before the password";
  TTreeNode* node = find(L"Filtro Ingressi");
  ASSERT_NE(node, nullptr);
  UiTest::SelectTreeNode(tree, node);
  UiTest::ProcessMessages();
  const PageNode* page = *CurrentPageNodeEntry(Settings.DeviceType, 0);
  ASSERT_EQ(page, node->GetData()) << "the tree entry opened its page";
  const std::vector<TControl*> before = shown();
  ASSERT_EQ(before.size(), 1u);

  servicepassword::EnterPassword(servicepassword::kSetup);
  ASSERT_EQ(_VxCm.ServiceModeFlags & 0x01, 0x01) << "the set-up password took";
  UiTest::ProcessMessagesFor(300);  // the frame's timers go on
  EXPECT_EQ(tree->GetSelected(), node) << "the selected node stays";
  EXPECT_EQ(*CurrentPageNodeEntry(Settings.DeviceType, 0), page);
  EXPECT_EQ(shown(), before);
  TTreeNode* folder = find(L"Setup Riservato");
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(folder->getNextSibling(), nullptr) << "at the end of the tree";
  EXPECT_EQ(folder->GetLevel(), 0);
  EXPECT_TRUE(folder->GetExpanded());
  for (const auto& [caption, pages] : Revealed<L>::Pages()) {
    TTreeNode* f = find(caption);
    ASSERT_NE(f, nullptr) << WideToUtf8(caption);
    EXPECT_EQ(children(f), pages) << WideToUtf8(caption);
  }
}

}  // namespace
