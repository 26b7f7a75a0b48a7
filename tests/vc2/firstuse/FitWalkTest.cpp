// The fit walk: every window and page of the program, laid out at its
// default size in each language, shows each caption, label and chosen combo
// item whole (measured with the screen's font metrics); and the main window
// opens large enough for the largest page.
#include <gtest/gtest.h>

#include "tests/vc2/firstuse/FitWalk.h"
#include "tests/vc2/firstuse/ProgramWalk.h"

namespace {
using FitWalkTest = ProgramWalkTest;
}

TEST_F(FitWalkTest, EveryCaptionFitsItsControlInEveryLanguage) {
  UiTest::MessageBoxRecorder boxes;
  Start(1, 2, L"-Y");
  ASSERT_NE(Frame(), nullptr);
  for (unsigned lang = 0; lang < 4; ++lang) {
    SCOPED_TRACE(lang);
    std::vector<walk::Clipped> clipped;
    Walk(lang, [&](TWinControl* root, TForm*, const std::wstring& where) { walk::CheckFit(root, where, clipped); });
    EXPECT_TRUE(clipped.empty()) << clipped.size() << " clipped:\n" << walk::Describe(clipped);
  }
}

TEST_F(FitWalkTest, TheMainWindowHoldsTheLargestPage) {
  UiTest::MessageBoxRecorder boxes;
  Start(1, 2, L"-Y");
  ASSERT_NE(Frame(), nullptr);
  int widest = 0, tallest = 0;
  std::wstring widestPage, tallestPage;
  for (TTreeNode* n = Tree()->Items->GetFirstNode(); n; n = n->GetNext()) {
    UiTest::SelectTreeNode(Tree(), n);
    UiTest::ProcessMessages();
    TScrollBox* host = Frame()->ScrollBox_Menu;
    for (int i = 0; i < host->ControlCount(); ++i) {
      TControl* page = host->GetControls(i);
      if (!page->Visible()) continue;
      if (page->Width() > widest) widest = page->Width(), widestPage = n->Text().c_str();
      if (page->Height() > tallest) tallest = page->Height(), tallestPage = n->Text().c_str();
    }
  }
  ASSERT_GT(widest, 0);
  // Each page, once opened, has its room, unless the window already spans
  // the screen.
  TScrollBox* host = Frame()->ScrollBox_Menu;
  EXPECT_TRUE(host->ClientWidth() >= widest || form_->Width() >= Screen->Width())
      << std::string(WideToUtf8(widestPage)) << " " << host->ClientWidth() << " of " << widest;
  EXPECT_TRUE(host->ClientHeight() >= tallest || form_->Height() >= Screen->Height())
      << std::string(WideToUtf8(tallestPage)) << " " << host->ClientHeight() << " of " << tallest;
}

// The rule itself: an overlong label is found, the same label with a hint
// that shows it whole and a label that fits are not.
TEST(FitWalkRule, AnOverlongLabelIsFound) {
  UiTest::EnsureApplication();
  TForm form(nullptr);
  form.SetBounds(0, 0, 400, 300);
  auto* tight = new TPanel(&form);
  tight->Parent = &form;
  tight->Name = L"tight";
  tight->SetBounds(0, 0, 60, 20);
  tight->Caption = L"Entrée analogique 1";
  auto* hinted = new TPanel(&form);
  hinted->Parent = &form;
  hinted->Name = L"hinted";
  hinted->SetBounds(0, 30, 60, 20);
  hinted->Caption = L"Entrée analogique 1";
  hinted->Hint = L"Entrée analogique 1";
  auto* roomy = new TButton(&form);
  roomy->Parent = &form;
  roomy->Name = L"roomy";
  roomy->SetBounds(0, 60, 300, 24);
  roomy->Caption = L"Entrée analogique 1";
  form.Show();
  std::vector<walk::Clipped> clipped;
  walk::CheckFit(&form, L"form", clipped);
  ASSERT_EQ(clipped.size(), 1u) << walk::Describe(clipped);
  EXPECT_EQ(clipped[0].where, L"form/tight");
  EXPECT_GT(clipped[0].needed, 60);
}

// Drawn status cells: a text wider than its cell is found, one that fits is
// not, in the program's own bar and in an owner-drawn status bar.
namespace {
void PaintLong(TImage* image, StbarCell** cells, uint16_t i) {
  image->Canvas->TextOut(cells[i]->x + 2, 2, L"Entrée analogique 1");
}
void PaintShort(TImage* image, StbarCell** cells, uint16_t i) { image->Canvas->TextOut(cells[i]->x + 2, 2, L"OK"); }
}  // namespace

TEST(FitWalkRule, AnOverlongDrawnStatusCellIsFound) {
  UiTest::EnsureApplication();
  TForm form(nullptr);
  form.SetBounds(0, 0, 500, 300);
  auto* host = new TPanel(&form);
  host->Parent = &form;
  host->Name = L"stb";
  host->SetBounds(0, 200, 500, 20);
  static StbarCell narrow{0, 0, 0, 60, &PaintLong}, wide{0, 0, 0, 200, &PaintShort};
  static StbarCell* cells[] = {&narrow, &wide, nullptr};
  Stbarx bar(host, cells, false);
  auto* sb = new TStatusBar(&form);
  sb->Parent = &form;
  sb->Name = L"sb";
  sb->Panels->Add()->Width = 60;
  sb->Panels->Add()->Width = 200;
  sb->Panels->Items[0]->Style = psOwnerDraw;
  sb->Panels->Items[1]->Text = L"Entrée analogique 1";
  sb->OnDrawPanel = [](TStatusBar* b, TStatusPanel*, const TRect& r) {
    b->Canvas->TextOut(r.Left + 1, r.Top, L"Entrée analogique 1");
  };
  form.Show();
  UiTest::ProcessMessages();
  std::vector<walk::Clipped> clipped;
  walk::CheckFit(&form, L"form", clipped);
  ASSERT_EQ(clipped.size(), 2u) << walk::Describe(clipped);
  EXPECT_EQ(clipped[0].where, L"form/stb$0");
  EXPECT_EQ(clipped[0].width, 58);
  EXPECT_EQ(clipped[1].where, L"form/sb$0");
  EXPECT_EQ(clipped[1].text, L"Entrée analogique 1");
}
