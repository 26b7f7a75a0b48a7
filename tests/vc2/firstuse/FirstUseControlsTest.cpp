// Controls a new user met that looked usable and did nothing, each reached
// as the program reaches it: the sensor check's "Continue" before its
// "Confirm current", the firmware window's sign buttons, the file dialogs
// of the oscilloscope and the capture viewer, and a page's numeric editor
// under Ctrl+A; and a refused firmware file after a restart.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/forms/MemoUpDwx.h"
#include "flash/DevFlashState.h"
#include "platform/sys/WholeFile.h"
#include "platform/ui/ScreenText.h"
#include "tests/flash/FirmwareTestFiles.h"
#include "tests/vc2/firstuse/ProgramWalk.h"
#include "vc2/commissioning/Vc2formx_azzera_sensor_ck.h"

namespace {

using FirstUseControlsTest = ProgramWalkTest;

// What a file dialog showed: its title and its filter's labels.
struct ShownDialog {
  UnicodeString Title;
  std::vector<UnicodeString> Labels;
};

// A title of the window's own and labels that name each pattern once.
void ExpectCleanDialog(const ShownDialog& d) {
  EXPECT_FALSE(d.Title.empty());
  EXPECT_NE(d.Title, Application->GetTitle()) << "the window's title, not the program's name";
  EXPECT_NE(d.Title, L"fvs-configurator");
  ASSERT_FALSE(d.Labels.empty());
  for (const UnicodeString& label : d.Labels) {
    const std::wstring l(label.c_str());
    const auto open = l.find(L'(');
    ASSERT_NE(open, std::wstring::npos) << std::string(WideToUtf8(label));
    const std::wstring patterns = l.substr(open);
    EXPECT_EQ(l.find(patterns, open + 1), std::wstring::npos)
        << "patterns named twice: " << std::string(WideToUtf8(label));
  }
}

UiTest::DialogHook Recording(std::vector<ShownDialog>& shown) {
  return [&shown](TCommonDialog& d) {
    if (auto* f = dynamic_cast<TOpenDialog*>(&d))
      shown.push_back({FileDialogTitle(*f), FileDialogFilterLabels(f->Filter)});
    return false;
  };
}

}  // namespace

// The phasing check opened from the motor feedback page's button: until
// "Confirm current" was pressed, "Continue" is disabled and its hint,
// shown, names the button to press first, in each language.
TEST_F(FirstUseControlsTest, TheSensorCheckSaysWhichButtonComesBeforeContinue) {
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(ConnectUsb(SetUpFor(kCalibrationSetUps[0])));
  TMenuItem* const languages[4] = {form_->Menu_Italiano, form_->Menu_Inglese, form_->Menu_Francese, form_->Menu_Cinese};
  const wchar_t* const confirm[4] = {L"Conferma corrente", L"Confirm current", L"Confirmer le courant", L"确认电流"};
  for (unsigned lang = 0; lang < 4; ++lang) {
    SCOPED_TRACE(lang);
    UiTest::ClickMenu(languages[lang]);
    UiTest::ProcessMessages();
    int checks = 0;
    std::vector<TTreeNode*> nodes;
    for (TTreeNode* n = Tree()->Items->GetFirstNode(); n; n = n->GetNext()) nodes.push_back(n);
    for (TTreeNode* n : nodes) {
      if (checks) break;
      UiTest::SelectTreeNode(Tree(), n);
      UiTest::ProcessMessages();
      std::vector<TBitBtn*> openers;
      FindOpeners(Frame()->ScrollBox_Menu, {L"BitBtn_azzera_encoder_and_hall"}, openers);
      for (TBitBtn* b : openers) {
        UiTest::ModalAnswerer check([&](TForm& f) {
          auto* d = dynamic_cast<TVC2Form_Azzera_Sensor_Ck*>(&f);
          if (d && !checks++) {
            EXPECT_FALSE(d->BitBtn_continua->Enabled());
            EXPECT_TRUE(UiTest::HintShown(d->BitBtn_continua));
            EXPECT_NE(std::wstring(d->BitBtn_continua->Hint().c_str()).find(confirm[lang]), std::wstring::npos)
                << std::string(WideToUtf8(d->BitBtn_continua->Hint()));
            boxes.Answers.push_back(mrOk);
            UiTest::Click(d->BitBtn_conferma_corrente);
            EXPECT_TRUE(d->BitBtn_continua->Enabled());
          }
          f.ModalResult = mrCancel;
        });
        UiTest::Click(b);
        UiTest::ProcessMessages();
      }
    }
    EXPECT_EQ(checks, 1) << "the phasing check was reached from its page";
  }
}

// The firmware window from its menu item: its disconnect ("X"), program
// (">>") and load ("…") buttons carry a hint in each language.
TEST_F(FirstUseControlsTest, TheFirmwareWindowsSignButtonsCarryHintsInEveryLanguage) {
  UiTest::MessageBoxRecorder boxes;
  Start(1, 2, L"-Y");
  TMenuItem* const languages[4] = {form_->Menu_Italiano, form_->Menu_Inglese, form_->Menu_Francese, form_->Menu_Cinese};
  std::vector<std::wstring> hints[4];
  for (unsigned lang = 0; lang < 4; ++lang) {
    UiTest::ClickMenu(languages[lang]);
    UiTest::ModalAnswerer firmware([&](TForm& f) {
      if (auto* w = dynamic_cast<TDevForm_FlashRX*>(&f))
        for (TBitBtn* b : {w->BitBtn_disconnect, w->BitBtn_prog, w->BitBtn_load}) {
          EXPECT_TRUE(b->ShowHint() || w->ShowHint());
          hints[lang].push_back(b->Hint().c_str());
        }
      f.ModalResult = mrCancel;
    });
    UiTest::ClickMenu(form_->Menu_FlashWrite);
    UiTest::ProcessMessages();
  }
  for (unsigned lang = 0; lang < 4; ++lang) {
    SCOPED_TRACE(lang);
    ASSERT_EQ(hints[lang].size(), 3u) << "the window was reached";
    for (std::size_t b = 0; b < 3; ++b) {
      EXPECT_FALSE(hints[lang][b].empty());
      if (lang) { EXPECT_NE(hints[lang][b], hints[0][b]) << "in the language chosen"; }
    }
  }
}

// The capture viewer from the frame's button and the oscilloscope of the
// connected drive: their file dialogs carry a title of their own and a
// filter naming each pattern once.
TEST_F(FirstUseControlsTest, TheScopeFileDialogsCarryATitleAndACleanFilter) {
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(ConnectUsb());
  UiTest::ClickMenu(form_->Menu_Inglese);
  std::vector<ShownDialog> shown;
  const UiTest::DialogHook previous = UiTest::SetDialogHook(Recording(shown));
  {
    UiTest::ModalAnswerer viewer([&](TForm& f) {
      if (auto* v = dynamic_cast<TForm_Oscx_load_dat*>(&f)) UiTest::Click(v->BitBtn_open);
      f.ModalResult = mrCancel;
    });
    UiTest::Click(Frame()->BitBtn_oscx_open);
  }
  UiTest::Click(Frame()->BitBtn_oscx);
  UiTest::ProcessMessages();
  ASSERT_TRUE(Form_Oscx && Form_Oscx->Visible());
  UiTest::ClickMenu(Form_Oscx->Menu_ConfigSave);
  UiTest::ClickMenu(Form_Oscx->Menu_ConfigLoad);
  UiTest::SetDialogHook(previous);
  ASSERT_EQ(shown.size(), 3u) << "the viewer's open and the oscilloscope's configuration dialogs";
  for (const ShownDialog& d : shown) ExpectCleanDialog(d);
}

// A page's numeric editor, on the page opened from its tree entry with the
// drive connected: entering it selects its value, and Ctrl+A selects it
// again after the cursor moved, typing nothing.
TEST_F(FirstUseControlsTest, APagesNumericEditorSelectsItsValueOnFocusAndCtrlA) {
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(ConnectUsb());
  TMemo* memo = nullptr;
  std::function<void(TWinControl*)> find = [&](TWinControl* w) {
    for (int i = 0; i < w->ControlCount() && !memo; ++i) {
      TControl* c = w->GetControls(i);
      if (!c->Visible() || !c->Enabled()) continue;
      if (auto* m = dynamic_cast<TMemo*>(c)) {
        const std::wstring t = m->Text().c_str();
        if (!t.empty() && std::all_of(t.begin(), t.end(), [](wchar_t ch) { return std::iswdigit(ch) || ch == L'.'; }))
          memo = m;
      } else if (auto* child = dynamic_cast<TWinControl*>(c)) {
        find(child);
      }
    }
  };
  for (TTreeNode* n = Tree()->Items->GetFirstNode(); n && !memo; n = n->GetNext()) {
    UiTest::SelectTreeNode(Tree(), n);
    UiTest::ProcessMessages();
    find(Frame()->ScrollBox_Menu);
  }
  ASSERT_NE(memo, nullptr) << "a page with a numeric editor";
  const UnicodeString value = memo->Text();
  const int length = static_cast<int>(value.size());
  UiTest::Focus(memo);
  EXPECT_EQ(memo->SelLength(), length);
  memo->SelStart = length;
  memo->SelLength = 0;
  UiTest::PressChar(memo, wchar_t(1));  // Ctrl+A
  EXPECT_EQ(memo->SelLength(), length);
  EXPECT_EQ(memo->Text(), value);
}

// A firmware file the firmware window refuses for its own bytes, chosen with
// its load button: after the program's next start the window does not show
// it as its data file (a good file chosen before it stays). The key file is
// there, so the refusal is the container's, not one kept for a missing key.
TEST_F(FirstUseControlsTest, ARefusedFirmwareFileIsNotShownAfterARestart) {
  UiTest::MessageBoxRecorder boxes;
  uint8_t containerKey[16], firmwareKey[16];
  flashtest::RandomKey(containerKey);
  flashtest::RandomKey(firmwareKey);
  flashtest::WriteFirmwareKeyFile(containerKey, firmwareKey);
  const UnicodeString bad = GetAppHomeFolder() + L"/refused.cdx";
  const std::vector<uint8_t> junk(300, 0x5A);
  ASSERT_TRUE(WriteWholeFile(bad, junk.data(), junk.size()));
  const UiTest::DialogHook previous = UiTest::SetDialogHook([bad](TCommonDialog& d) {
    auto* open = dynamic_cast<TOpenDialog*>(&d);
    if (!open) return false;
    open->FileName = bad;
    return true;
  });
  UnicodeString shownThen, shownAfter = L"?";
  for (bool restart : {false, true}) {
    Start(1, 2, L"-Y");
    UiTest::ModalAnswerer firmware([&](TForm& f) {
      if (auto* w = dynamic_cast<TDevForm_FlashRX*>(&f)) {
        if (!restart) {
          UiTest::Click(w->BitBtn_load);
          UiTest::ProcessMessages();
          shownThen = w->StaticText_dat_file_dati->Caption();
        } else {
          // The data group and the file line drawn above it.
          shownAfter = w->StaticText_dat_file_dati->Caption();
          UiTest::DrawnTextRecorder drawn;
          w->DrawFileLine();
          for (const UiTest::DrawnText& t : drawn.Texts) shownAfter += L"|" + t.Text;
        }
      }
      f.ModalResult = mrCancel;
    });
    UiTest::ClickMenu(form_->Menu_FlashWrite);
    UiTest::ProcessMessages();
  }
  UiTest::SetDialogHook(previous);
  EXPECT_GT(boxes.Count(), 0) << "the reader said why it refused the file";
  EXPECT_EQ(std::wstring(shownThen.c_str()).find(L"refused.cdx"), std::wstring::npos);
  EXPECT_EQ(std::wstring(shownAfter.c_str()).find(L"refused.cdx"), std::wstring::npos)
      << std::string(WideToUtf8(shownAfter));
  EXPECT_NE(shownAfter, L"?") << "the window was reached after the restart";
  // The path the window's and the frame's file lines draw once a file is there.
  EXPECT_EQ(std::wstring(DevFirmwarePath().c_str()).find(L"refused.cdx"), std::wstring::npos);
  DeleteFileW(FirmwareKeyFilePath());
}
