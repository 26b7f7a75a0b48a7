// The toolkit's own file dialog in each language the program speaks, and in
// English again once English is chosen; the texts as the toolkit's
// translation catalogues give them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/ui/Dialogs.h"
#include "platform/ui/ToolkitLanguage.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/UiTestToolkitDialogs.h"

namespace {

// Sets a language, runs the save and then the open dialog in it, and compares the button and label
// texts they showed with a table. The language comes first in every round, before the dialogs
// exist. ToolkitFileDialogs gathers one entry per executed dialog in Seen, so the order of the two
// Execute calls decides which entry is which. One helper looks for an exact text in a list; the
// other quotes the list for the failure message.
std::string Joined(const std::vector<UnicodeString>& texts) {
  std::string s;
  for (const UnicodeString& t : texts) s += "\"" + WideToUtf8(t) + "\" ";
  return s;
}
bool Has(const std::vector<UnicodeString>& texts, const wchar_t* text) {
  return std::find(texts.begin(), texts.end(), UnicodeString(text)) != texts.end();
}

}  // namespace

TEST(ToolkitLanguageTest, TheSaveAndOpenDialogsReadInTheLanguageChosen) {
  UiTest::EnsureApplication();
  struct Case {
    const char* Locale;
    const wchar_t *Save, *Open, *Cancel, *FileName;
  };
  const Case cases[] = {
      {"fr", L"Enregistrer", L"Ouvrir", L"Annuler", L"Nom de fichier :"},
      {"en", L"Save", L"Open", L"Cancel", L"File name:"},
      {"it", L"Salva", L"Apri", L"Annulla", L"Nome del file:"},
      {"zh_CN", L"保存(S)", L"打开(O)", L"取消", L"文件名称(N)："},
      {"en", L"Save", L"Open", L"Cancel", L"File name:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Locale);
    EXPECT_TRUE(SetToolkitLanguage(c.Locale));
    // Made anew in each round, so that Seen counts this language's two dialogs and none from the
    // round before.
    UiTest::ToolkitFileDialogs dialogs;
    TSaveDialog save(nullptr);
    EXPECT_FALSE(save.Execute());  // read, then cancelled
    TOpenDialog open(nullptr);
    EXPECT_FALSE(open.Execute());
    // ASSERT, not EXPECT: the next lines index Seen, which must not happen with fewer than two
    // entries.
    ASSERT_EQ(dialogs.Seen.size(), 2u);
    const UiTest::ToolkitDialogSeen& s = dialogs.Seen[0];
    const UiTest::ToolkitDialogSeen& o = dialogs.Seen[1];
    EXPECT_TRUE(Has(s.Buttons, c.Save)) << Joined(s.Buttons);
    EXPECT_TRUE(Has(s.Buttons, c.Cancel)) << Joined(s.Buttons);
    EXPECT_TRUE(Has(s.Labels, c.FileName)) << Joined(s.Labels);
    EXPECT_TRUE(Has(o.Buttons, c.Open)) << Joined(o.Buttons);
    EXPECT_TRUE(Has(o.Buttons, c.Cancel)) << Joined(o.Buttons);
  }
}
