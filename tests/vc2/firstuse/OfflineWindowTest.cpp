// The offline drive and motor windows opened from the frame's default-data
// buttons, in every language: each tool button shows an icon and a hint in
// the window's language, a button that cannot act now says why, and the
// page tree reads in the main window's font.
#include <gtest/gtest.h>

#include <map>

#include "tests/vc2/firstuse/ProgramWalk.h"

namespace {

class OfflineWindowTest : public ProgramWalkTest {
 protected:
  struct Seen {
    std::map<std::wstring, std::wstring> Hints;  // by button
    std::vector<std::wstring> WithoutIcon, WithoutHint;
    std::wstring TreeFont, MainTreeFont;
    bool SaveEnabled = true, SendEnabled = true;
  };

  static std::wstring FontOf(TControl* c) {
    return std::wstring(c->Font->Name().c_str()) + L" " + std::to_wstring(c->Font->Size());
  }

  // Opens the window of `opener` as the user does and reads it.
  Seen Open(TBitBtn* opener, const std::function<void(TOfflineDataForm&)>& whileOpen = {}) {
    Seen s;
    UiTest::ModalAnswerer offline([&](TForm& f) {
      auto* w = dynamic_cast<TOfflineDataForm*>(&f);
      if (!w) {
        f.ModalResult = mrCancel;
        return;
      }
      if (whileOpen) whileOpen(*w);
      const std::pair<const wchar_t*, TBitBtn*> buttons[] = {
          {L"default", w->BitBtn_default}, {L"open", w->BitBtn_open},       {L"save", w->BitBtn_save},
          {L"print", w->BitBtn_print},     {L"preview", w->BitBtn_preview}, {L"send", w->BitBtn_invia}};
      for (const auto& [name, b] : buttons) {
        if (!b) continue;
        if (!b->Glyph() || b->Glyph()->Width() == 0) s.WithoutIcon.push_back(name);
        if (!UiTest::HintShown(b)) s.WithoutHint.push_back(name);
        s.Hints[name] = b->Hint().c_str();
      }
      s.SaveEnabled = w->BitBtn_save->Enabled();
      s.SendEnabled = w->BitBtn_invia->Enabled();
      s.TreeFont = FontOf(w->TreeView_menu);
      s.MainTreeFont = FontOf(Tree());
      f.ModalResult = mrOk;
    });
    UiTest::Click(opener);
    UiTest::ProcessMessages();
    return s;
  }

  void Language(unsigned lang) {
    TMenuItem* const languages[4] = {form_->Menu_Italiano, form_->Menu_Inglese, form_->Menu_Francese,
                                     form_->Menu_Cinese};
    UiTest::ClickMenu(languages[lang]);
    UiTest::ProcessMessages();
  }
};

}  // namespace

TEST_F(OfflineWindowTest, ToolButtonsShowIconsAndHintsInEveryLanguageAndTheTreeReadsAsTheMainOne) {
  UiTest::MessageBoxRecorder boxes;
  Start(1, 2);
  ASSERT_NE(Frame(), nullptr);
  for (TBitBtn* opener : {Frame()->BitBtn_open_dati_drive_def, Frame()->BitBtn_open_dati_motor_def}) {
    const bool drive = opener == Frame()->BitBtn_open_dati_drive_def;
    SCOPED_TRACE(drive ? "drive" : "motor");
    Seen seen[4];
    for (unsigned lang = 0; lang < 4; ++lang) {
      SCOPED_TRACE(lang);
      Language(lang);
      seen[lang] = Open(opener);
      const Seen& s = seen[lang];
      EXPECT_EQ(s.Hints.size(), drive ? 6u : 4u);
      EXPECT_TRUE(s.WithoutIcon.empty()) << std::string(WideToUtf8(s.WithoutIcon.empty() ? L"" : s.WithoutIcon[0]));
      EXPECT_TRUE(s.WithoutHint.empty()) << std::string(WideToUtf8(s.WithoutHint.empty() ? L"" : s.WithoutHint[0]));
      EXPECT_EQ(s.TreeFont, s.MainTreeFont);
      // Without a drive and without changes Save and Send cannot act.
      EXPECT_FALSE(s.SaveEnabled);
      EXPECT_FALSE(s.SendEnabled);
    }
    // Each hint is in the window's language: no hint of another language
    // is the Italian one.
    for (const auto& [name, italian] : seen[0].Hints)
      for (unsigned lang = 1; lang < 4; ++lang)
        EXPECT_NE(seen[lang].Hints[name], italian) << std::string(WideToUtf8(name)) << " in " << lang;
  }
}

// Send cannot act without a drive and says so; with the drive connected it
// acts and its hint names the command alone.
TEST_F(OfflineWindowTest, SendSaysWhyItCannotActWithoutADrive) {
  UiTest::MessageBoxRecorder boxes;
  Start(1, 2);
  ASSERT_NE(Frame(), nullptr);
  Language(1);
  const Seen alone = Open(Frame()->BitBtn_open_dati_drive_def);
  EXPECT_FALSE(alone.SendEnabled);
  ASSERT_TRUE(ConnectUsb());
  Language(1);
  const Seen linked = Open(Frame()->BitBtn_open_dati_drive_def,
                           [](TOfflineDataForm& w) { PumpUntil([&] { return w.BitBtn_invia->Enabled(); }, 5000); });
  EXPECT_TRUE(linked.SendEnabled);
  EXPECT_EQ(linked.Hints.at(L"send"), L"Send data to the drive");
  EXPECT_NE(alone.Hints.at(L"send"), linked.Hints.at(L"send"));
  EXPECT_EQ(alone.Hints.at(L"send").rfind(L"Send data to the drive", 0), 0u) << "the command is still named";
  // Save, unchanged data, says there is nothing to save.
  EXPECT_FALSE(linked.SaveEnabled);
  EXPECT_NE(linked.Hints.at(L"save"), L"Save data to file");
}
