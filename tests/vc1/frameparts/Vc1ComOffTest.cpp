// The incompatible-firmware dialog: which side its message asks to update,
// in the four languages; the disconnect button and the close box each drop
// a live link once; the two version cells; the web link.
#include <gtest/gtest.h>

#include "core/Brand.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/forms/Stbar.h"
#include "core/forms/SupportSite.h"
#include "platform/ui/Graphics.h"
#include "platform/ui/UiTest.h"
#include "vc1/main/Vc1FormComOff.h"

namespace {

// Counts the calls to FrameDisconnect. It sits at file scope because the dialog is handed a plain
// function, which has no fixture object to count in. SetUp zeroes it for each test, and the
// close-box loop zeroes it again for each pass.
int g_disconnects = 0;
// As the main frame's disconnect does: the link goes down.
void FrameDisconnect() {
  ++g_disconnects;
  // fetch_and clears only the linked bit and keeps the other flags of the byte; the cast brings
  // the complement back from int to eight bits. Flag and state both go down here, so code that
  // looks at the link after the callback finds it dead, as the expected single call needs.
  _VC1.Link.LinkFlags[0].fetch_and(static_cast<uint8_t>(~VC1_LF0_LINKED));
  _VC1.Link.LinkState.store(kLinkStopped);
}

// Moves the link state and the linked flag together, so that no test runs with one saying up and
// the other down.
void Link(bool up) {
  _VC1.Link.LinkState.store(up ? 2 : 0);
  if (up)
    _VC1.Link.LinkFlags[0].fetch_or(VC1_LF0_LINKED);
  else
    _VC1.Link.LinkFlags[0].fetch_and(static_cast<uint8_t>(~VC1_LF0_LINKED));
}

class Vc1ComOffTest : public ::testing::Test {
 protected:
  // The application object comes first because the tests build real forms. The language is saved
  // before it is forced to 0, since the expected dialog and cell texts are the Italian ones.
  void SetUp() override {
    UiTest::EnsureApplication();
    savedLang_ = Settings.UiLanguage;
    Settings.UiLanguage = 0;
    g_disconnects = 0;
  }
  // Link and language are program-wide globals: left changed, they would leak into whichever test
  // runs next in this process.
  void TearDown() override {
    Link(false);
    Settings.UiLanguage = savedLang_;
  }
  // Initialised when the fixture object is built, which is before SetUp runs; googletest builds a
  // new object for each test.
  const UnicodeString title_ = BrandText(BRAND_PROGRAM_TITLE);

 private:
  uint8_t savedLang_ = 0;
};

// Every text a cell painted, in order.
std::wstring Texts(const TRecordingCanvas& rec) {
  // The pieces are joined with nothing between them, so a cell that paints its label and its
  // version in two calls compares the same as one that paints them in a single call.
  std::wstring out;
  for (const CanvasOp& op : rec.Ops)
    if (op.kind == CanvasOp::TextOut || op.kind == CanvasOp::TextRect) out += std::wstring(op.text);
  return out;
}

}  // namespace

TEST_F(Vc1ComOffTest, MessageAsksTheOlderSideToUpdateInEveryLanguage) {
  struct Case {
    unsigned lang;
    const wchar_t* older;    // drive major 2
    const wchar_t* program;  // drive major 4: before and after the title
    const wchar_t* toVersion;
  };
  const Case cases[] = {
      {0, L"Eseguire aggiornamento firmware a versione: 3", L"Eseguire aggiornamento ", L" alla versione: 4"},
      {1, L"Perform firmware update to version: 3", L"Perform ", L" update to version: 4"},
      {2, L"Effectuer la mise à jour du firmware vers la version : 3", L"Effectuer la mise à jour de ",
       L" vers la version : 4"},
      {3, L"请将固件更新到版本: 3", L"请更新 ", L" 到版本: 4"},
  };
  // The program's own major is 3. Drive major 2 is older, so the text asks for firmware 3; drive
  // major 4 is newer, so it asks for the program to reach 4.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    const std::wstring older = Vc1ComOffMessage(2, title_, c.lang);
    EXPECT_NE(older.find(c.older), std::wstring::npos) << WideToUtf8(older);
    const std::wstring newer = Vc1ComOffMessage(4, title_, c.lang);
    EXPECT_NE(newer.find(std::wstring(c.program) + std::wstring(title_) + c.toVersion), std::wstring::npos)
        << WideToUtf8(newer);
    // Finding the right sentence is not enough: a message that asked both sides to update would
    // pass the check above and fail here.
    EXPECT_EQ(newer.find(c.older), std::wstring::npos);
  }
  // The same version (incompatible for another reason) asks for the program.
  EXPECT_NE(std::wstring(Vc1ComOffMessage(3, title_, 0))
                .find(L"Eseguire aggiornamento " + std::wstring(title_) + L" alla versione: 3"),
            std::wstring::npos);
  // The whole message is compared here, so the leading line break, the two spaces after "drive"
  // and the order of the lines are all fixed by this test.
  EXPECT_EQ(std::wstring(Vc1ComOffMessage(2, title_, 0)),
            L"\nVersione " + std::wstring(title_) +
                L" e drive  incompatibili!\nEseguire aggiornamento firmware a versione: 3\n"
                L"Controllare aggiornamenti sul sito internet.");
}

TEST_F(Vc1ComOffTest, ShownModallyWithItsTextsAndTheButtonDropsTheLinkOnce) {
  Link(true);
  UnicodeString caption, text, web, address, button;
  bool pointerSet = false;
  // The answerer has to exist before the dialog is shown, because the modal call returns only once
  // the form is closed. The texts are copied into locals while the form is up, since the checks on
  // them run after it has gone. A failed ASSERT in here leaves only the lambda, not the test.
  UiTest::ModalAnswerer modal([&](TForm& form) {
    auto* f = dynamic_cast<TVC1Form_com_off*>(&form);
    ASSERT_NE(f, nullptr);
    pointerSet = VC1Form_com_off == f;
    caption = f->Caption();
    text = f->RichEdit_dialog->Text();
    web = f->Label_sito_internet_dat->Caption();
    address = f->RichEdit_indirizzo_ditta->Text();
    button = f->BitBtn_disconnect->Caption();
    // Integer division, so an odd remainder is dropped: a panel of 300 and a button of 101 give
    // 99.
    EXPECT_EQ(f->BitBtn_disconnect->GetLeft(), (f->Panel_exit->GetWidth() - f->BitBtn_disconnect->GetWidth()) / 2);
    UiTest::Click(f->BitBtn_disconnect);
  });
  Vc1ShowComOffDialog(4, title_, &FrameDisconnect);
  EXPECT_EQ(modal.Calls, 1);
  EXPECT_TRUE(pointerSet);
  EXPECT_EQ(VC1Form_com_off, nullptr);
  EXPECT_EQ(caption, L"Firmware dispositivo incompatibile!");
  EXPECT_NE(std::wstring(text).find(L"Eseguire aggiornamento " + std::wstring(title_) + L" alla versione: 4"),
            std::wstring::npos);
  EXPECT_EQ(web, BrandText(BRAND_WEB_LINE));
  EXPECT_EQ(address, BrandText(BRAND_ADDRESS_LINE));
  EXPECT_EQ(button, L"Disconnetti");
  EXPECT_EQ(g_disconnects, 1);
}

TEST_F(Vc1ComOffTest, CloseBoxDropsALiveLinkOnceAndADeadOneNotAtAll) {
  for (bool linked : {true, false}) {
    SCOPED_TRACE(linked ? "linked" : "not linked");
    g_disconnects = 0;
    Link(linked);
    // Closes the form without touching the button, so a disconnect counted in this test comes from
    // the closing path alone.
    UiTest::ModalAnswerer modal([](TForm& form) { form.Close(); });
    Vc1ShowComOffDialog(2, title_, &FrameDisconnect);
    EXPECT_EQ(modal.Calls, 1);
    EXPECT_EQ(g_disconnects, linked ? 1 : 0);
  }
}

TEST_F(Vc1ComOffTest, StatusCellsShowBothVersionsWhileLinkedAndDashesOtherwise) {
  // Built without an owner and not shown modally, so the test has to delete it; the last check
  // confirms that deleting it clears the global pointer.
  auto* f = new TVC1Form_com_off(nullptr, 4, title_, &FrameDisconnect);
  ASSERT_NE(f->Stbar, nullptr);
  // Two halves of the panel, the second two pixels narrower.
  const int half = f->PanelCom_off_Stb->GetWidth() / 2;
  EXPECT_EQ(f->Stbar->cells[0]->width, half);
  EXPECT_EQ(f->Stbar->cells[1]->width, half - 2);
  TRecordingCanvas rec;
  // The bar's own canvas is kept and put back before the form is deleted, so the recorder is
  // attached only while cells are being read.
  TCanvas* saved = f->Stbar->canvas;
  f->Stbar->canvas = &rec;
  auto cell = [&](uint16_t i) {
    // Without clearing, the text of the cell read before would be joined in front of this one.
    rec.Clear();
    f->Stbar->RedrawCell(i);
    return Texts(rec);
  };
  Link(true);
  EXPECT_EQ(cell(0), L"Ver. software: 3.xx");
  EXPECT_EQ(cell(1), L"Ver. firmware drive: 4.xx");
  // The form is not rebuilt between the two halves of the test: the dashes must appear on a plain
  // redraw, so the cells have to look at the link when they paint.
  Link(false);
  EXPECT_EQ(cell(0), L"Ver. software: -----");
  EXPECT_EQ(cell(1), L"Ver. firmware drive: -----");
  f->Stbar->canvas = saved;
  delete f;
  EXPECT_EQ(VC1Form_com_off, nullptr);
}

TEST_F(Vc1ComOffTest, WebLinkOpensTheBrandsSiteWhateverTheLabelShows) {
  UiTest::ShellOpenRecorder shell;
  auto* f = new TVC1Form_com_off(nullptr, 2, title_, nullptr);
  // The caption is overwritten with text that is no address, so the check below passes only if the
  // opened address is built from the brand text and not read back from the label.
  f->Label_sito_internet_dat->Caption = L"evil.example; rm -rf /";
  UiTest::Click(f->Label_sito_internet_dat);
  ASSERT_EQ(shell.Opened.size(), 1u);
  EXPECT_EQ(shell.Opened[0], UnicodeString(L"http://") + BrandText(BRAND_WEB_LINE));
  delete f;
}
