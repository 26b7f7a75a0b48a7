// The toolkit's own dialogs in the program's language: the file dialog the
// program's drive-file save opens reads in the language the program starts
// in and in each one chosen from the language menu afterwards, English
// again once English is chosen back; the print command's dialogs, its save
// dialog and the toolkit's question before it replaces a file read in the
// language too.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "platform/sys/Files.h"
#include "platform/ui/UiTestToolkitDialogs.h"
#include "tests/vc2/firstuse/ProgramWalk.h"

namespace {

class ToolkitDialogsTest : public ProgramWalkTest {
 protected:
  // The toolkit's save dialog as File > Drive Archive > Save opens it on
  // the connected drive's data.
  UiTest::ToolkitDialogSeen SaveDialog() {
    UiTest::ToolkitFileDialogs dialogs;
    UiTest::ClickMenu(form_->Menu_Salva_Drive);
    UiTest::ProcessMessages();
    EXPECT_EQ(dialogs.Seen.size(), 1u);
    return dialogs.Seen.empty() ? UiTest::ToolkitDialogSeen{} : dialogs.Seen.front();
  }
  static bool Has(const std::vector<UnicodeString>& texts, const wchar_t* text) {
    return std::find(texts.begin(), texts.end(), UnicodeString(text)) != texts.end();
  }
  static std::string Joined(const std::vector<UnicodeString>& texts) {
    std::string s;
    for (const UnicodeString& t : texts) s += "\"" + std::string(WideToUtf8(t)) + "\" ";
    return s;
  }
};

}  // namespace

TEST_F(ToolkitDialogsTest, TheSaveDialogReadsInTheProgramsLanguage) {
  UiTest::MessageBoxRecorder boxes;
  // The program starts in French.
  startLanguage_ = 2;
  ASSERT_TRUE(ConnectUsb());
  ASSERT_TRUE(PumpUntil([&] { return form_->Menu_Salva_Drive->Enabled(); }, 5000));
  // The dialogs are the program's to show, not the walk's to cancel.
  UiTest::SetDialogHook({});
  struct Case {
    int Language;  // chosen from the menu; -1: as started
    const wchar_t *Save, *Cancel, *FileName;
  };
  const Case cases[] = {
      {-1, L"Enregistrer", L"Annuler", L"Nom de fichier :"},
      {1, L"Save", L"Cancel", L"File name:"},
      {2, L"Enregistrer", L"Annuler", L"Nom de fichier :"},
      {0, L"Salva", L"Annulla", L"Nome del file:"},
      {3, L"保存(S)", L"取消", L"文件名称(N)："},
      {1, L"Save", L"Cancel", L"File name:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Language);
    if (c.Language >= 0) ChooseLanguage(static_cast<unsigned>(c.Language));
    const UiTest::ToolkitDialogSeen seen = SaveDialog();
    EXPECT_TRUE(Has(seen.Buttons, c.Save)) << Joined(seen.Buttons);
    EXPECT_TRUE(Has(seen.Buttons, c.Cancel)) << Joined(seen.Buttons);
    EXPECT_TRUE(Has(seen.Labels, c.FileName)) << Joined(seen.Labels);
  }
}

// The frame's Print on the drive's parameters, to the PDF target, named as
// a list.pdf that is already there: the print dialogs' buttons, the save
// dialog's and the question whether to replace the file in the program's
// language (French as started, then each one chosen); yes replaces it.
TEST_F(ToolkitDialogsTest, PrintingOverAnExistingPdfAsksInTheProgramsLanguage) {
  UiTest::MessageBoxRecorder boxes;
  startLanguage_ = 2;
  ASSERT_TRUE(ConnectUsb());
  UiTest::SetDialogHook({});
  const UnicodeString pdf = GetAppHomeFolder() + L"/list.pdf";
  struct Case {
    int Language;  // chosen from the menu; -1: as started
    const wchar_t *Print, *Cancel, *Save, *Question, *Yes, *No;
  };
  const Case cases[] = {
      {-1, L"Imprimer", L"Annuler", L"Enregistrer", L"Le fichier list.pdf existe déjà\nVoulez-vous l'écraser ?", L"Oui",
       L"Non"},
      {0, L"Stampa", L"Annulla", L"Salva", L"list.pdf esiste già.\nVuoi sostituirlo?", L"Sì", L"No"},
      {3, L"打印", L"取消", L"保存(S)", L"list.pdf 已存在。\n您想要替换它吗？", L"是(Y)", L"否(N)"},
      {1, L"Print", L"Cancel", L"Save", L"list.pdf already exists.\nDo you want to replace it?", L"Yes", L"No"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Language);
    if (c.Language >= 0) ChooseLanguage(static_cast<unsigned>(c.Language));
    std::ofstream(WideToUtf8(pdf), std::ios::binary) << "an older list";
    // The selection dialog on the PDF target, then the page range; the
    // buttons each shows.
    std::vector<std::pair<UnicodeString, UnicodeString>> buttons;
    UiTest::ModalAnswerer modal([&](TForm& f) {
      if (auto* select = dynamic_cast<TDevForm_Set_Print*>(&f)) {
        buttons.push_back({select->BitBtn_print->Caption(), select->BitBtn_cancel->Caption()});
        TComboBox* printers = select->ComboBox_list_printer;
        UiTest::SelectComboItem(printers, printers->Items->Count() - 1);
        UiTest::Click(select->BitBtn_print);
      } else if (auto* range = dynamic_cast<TForm_printer_data*>(&f)) {
        buttons.push_back({range->BitBtn_print->Caption(), range->BitBtn_cancel->Caption()});
        UiTest::Click(range->BitBtn_print);
      } else {
        ADD_FAILURE() << WideToUtf8(f.Caption());
        f.ModalResult = mrCancel;
      }
    });
    UiTest::ToolkitFileDialogs dialogs;
    dialogs.Choose = pdf;
    UiTest::Click(Frame()->BitBtn_print);
    UiTest::ProcessMessages();
    ASSERT_EQ(buttons.size(), 2u);
    for (const auto& [print, cancel] : buttons) {
      EXPECT_EQ(print, c.Print);
      EXPECT_EQ(cancel, c.Cancel);
    }
    ASSERT_EQ(dialogs.Seen.size(), 1u);
    const UiTest::ToolkitDialogSeen& save = dialogs.Seen.front();
    EXPECT_TRUE(Has(save.Buttons, c.Save)) << Joined(save.Buttons);
    ASSERT_EQ(save.Questions.size(), 1u);
    const UiTest::ToolkitDialogSeen& question = save.Questions.front();
    EXPECT_TRUE(Has(question.Labels, c.Question)) << Joined(question.Labels);
    EXPECT_TRUE(Has(question.Buttons, c.Yes)) << Joined(question.Buttons);
    EXPECT_TRUE(Has(question.Buttons, c.No)) << Joined(question.Buttons);
    std::vector<uint8_t> written;
    ASSERT_TRUE(ReadWholeFile(pdf, written));
    EXPECT_EQ(std::string(written.begin(), written.begin() + std::min<std::size_t>(written.size(), 5)), "%PDF-");
  }
  // No to the question: the save dialog is left, nothing is printed and
  // the older file stays as it was.
  std::ofstream(WideToUtf8(pdf), std::ios::binary) << "an older list";
  UiTest::ModalAnswerer modal([](TForm& f) {
    if (auto* select = dynamic_cast<TDevForm_Set_Print*>(&f)) {
      UiTest::SelectComboItem(select->ComboBox_list_printer, select->ComboBox_list_printer->Items->Count() - 1);
      UiTest::Click(select->BitBtn_print);
    } else if (auto* range = dynamic_cast<TForm_printer_data*>(&f)) {
      UiTest::Click(range->BitBtn_print);
    }
  });
  UiTest::ToolkitFileDialogs dialogs;
  dialogs.Choose = pdf;
  dialogs.AnswerYes = false;
  UiTest::Click(Frame()->BitBtn_print);
  UiTest::ProcessMessages();
  ASSERT_EQ(dialogs.Seen.size(), 1u);
  EXPECT_EQ(dialogs.Seen.front().Questions.size(), 1u);
  std::vector<uint8_t> kept;
  ASSERT_TRUE(ReadWholeFile(pdf, kept));
  EXPECT_EQ(std::string(kept.begin(), kept.end()), "an older list");
  EXPECT_TRUE(boxes.Calls.empty()) << Joined(boxes.Texts());
}
