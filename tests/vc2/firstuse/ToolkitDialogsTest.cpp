// The toolkit's own dialogs in the program's language: the file dialog the
// program's drive-file save opens reads in the language the program starts
// in and in each one chosen from the language menu afterwards, English
// again once English is chosen back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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
