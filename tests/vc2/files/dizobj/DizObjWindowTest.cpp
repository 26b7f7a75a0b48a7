// The parameter dictionary window: dictionary grid cells, search and
// "Next", the file grid and state box, dropped files, the send button's
// state and the service the main frame calls.
#include <cstdio>
#include <memory>
#include <string>

#include "CdiFixture.h"
#include "core/forms/Password.h"
#include "platform/sys/Files.h"
#include "platform/sys/Str.h"
#include "vc2/files/Form_DrvDizObj.h"
#include "vc2/main/VC2FrmMain.h"

using namespace cdi_test;

namespace {

class DizObjTest : public CdiTest {
 protected:
  void SetUp() override {
    CdiTest::SetUp();
    UiTest::EnsureApplication();
  }
  void TearDown() override {
    form.reset();
    CdiTest::TearDown();
  }
  TForm_DrvDizObj* Open(const UnicodeString& path = L"") {
    form = std::make_unique<TForm_DrvDizObj>(nullptr);
    form->FilePath = path;
    form->DoCreate();
    form->Show();
    return form.get();
  }
  UnicodeString WriteCdi(const char* name, const std::string& text) {
    const std::string path = WideToUtf8(GetTestHome()) + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    return Utf8ToWide(path);
  }
  // The test process's private home folder.
  static UnicodeString GetTestHome() {
    const UnicodeString home = GetAppHomeFolder();
    ForceDirectories(home);
    return home;
  }
  std::unique_ptr<TForm_DrvDizObj> form;
};

}  // namespace

TEST_F(DizObjTest, ShowsEveryRegisterWithTextsInTheUiLanguage) {
  auto* f = Open();
  EXPECT_EQ(f->Caption(), L"Parameters from file");
  EXPECT_EQ(f->BitBtnNext->Caption(), L"Next");
  EXPECT_EQ(f->BitBtn_invia->Caption(), L"Send");
  EXPECT_EQ(f->StringGrid_DrvDizObj->RowCount, static_cast<int>(rows.size()) + 1);
  EXPECT_FALSE(f->BitBtn_F1->Visible());
  EXPECT_EQ(f->DictionaryCell(3, 0, false).Text(), L"Parameter name");
  EXPECT_EQ(f->DictionaryCell(1, 1, false).Text(), L"0152h");
  EXPECT_EQ(f->DictionaryCell(3, 1, false).Text(), L"Speed max");
  EXPECT_EQ(f->DictionaryCell(4, 2, false).Text(), L"I16");
  EXPECT_EQ(f->DictionaryCell(6, 2, false).Text(), L"-1000");
  EXPECT_EQ(f->DictionaryCell(7, 1, false).Text(), L"rpm/10");
  EXPECT_EQ(f->DictionaryCell(7, 3, false).Text(), L"---");
  const DizCell write = f->DictionaryCell(8, 3, false);
  EXPECT_EQ(write.Text(), L"Power Off");
  EXPECT_EQ(write.Parts[0].Colour, static_cast<TColor>(255));
  EXPECT_EQ(f->DictionaryCell(8, 3, true).Parts[0].Colour, clWhite);
  EXPECT_EQ(f->DictionaryCell(3, 7, false).Text(), L"-----");
  Settings.UiLanguage = 0;
  f->SetTexts();
  EXPECT_EQ(f->Caption(), L"Parametri da file");
  EXPECT_EQ(f->DictionaryCell(3, 1, false).Text(), L"Velocita max");
  EXPECT_EQ(f->DictionaryCell(8, 1, false).Text(), L"Sempre");
}

TEST_F(DizObjTest, ElementNumberAndPairMarks) {
  auto* f = Open();
  const int cam = f->FindKeyRow(0x1110);
  ASSERT_GT(cam, 0);
  const DizCell name = f->DictionaryCell(3, cam, false);
  EXPECT_EQ(name.Text(), L"Cam point[8]");
  ASSERT_EQ(name.Parts.size(), 4u);
  EXPECT_EQ(name.Parts[2].Text, L"8");
  EXPECT_EQ(name.Parts[2].Colour, clBlue);
  EXPECT_EQ(name.Parts[0].Colour, clBlack);

  const int high = f->FindKeyRow(0x0200);
  const DizCell h = f->DictionaryCell(2, high, false);
  EXPECT_EQ(h.Text(), L"[H]");
  EXPECT_TRUE(h.Parts[1].Bold);
  EXPECT_EQ(h.Parts[1].Colour, clBlue);
  EXPECT_EQ(f->DictionaryCell(2, high + 1, false).Text(), L"[L]");
  EXPECT_EQ(f->DictionaryCell(2, 1, false).Text(), L"");
  const DizCell a = f->DictionaryCell(1, high, false);
  EXPECT_EQ(a.PairKind, 1u);
  EXPECT_EQ(a.Fill, static_cast<TColor>(14216668));
  EXPECT_EQ(f->DictionaryCell(1, high + 1, false).PairKind, 2u);
  EXPECT_TRUE(f->DictionaryCell(1, high - 1, false).RedBottom);
  EXPECT_FALSE(f->DictionaryCell(1, high - 2, false).RedBottom);
  EXPECT_EQ(f->DictionaryCell(1, high, true).PairKind, 0u);  // the selected row keeps its plain look
}

TEST_F(DizObjTest, SearchByAddressThenNameAndNextWraps) {
  auto* f = Open();
  UiTest::TypeText(f->Edit_search, L"0152");
  EXPECT_EQ(f->StringGrid_DrvDizObj->Row, f->FindKeyRow(0x0152));
  UiTest::TypeText(f->Edit_search, L"301");
  EXPECT_EQ(f->StringGrid_DrvDizObj->Row, f->FindKeyRow(0x0301));
  UiTest::TypeText(f->Edit_search, L"SPEED");
  const int first = f->FindKeyRow(0x0152), second = f->FindKeyRow(0x0153);
  EXPECT_EQ(f->StringGrid_DrvDizObj->Row, first);
  UiTest::Click(f->BitBtnNext);
  EXPECT_EQ(f->StringGrid_DrvDizObj->Row, second);
  UiTest::Click(f->BitBtnNext);
  EXPECT_EQ(f->StringGrid_DrvDizObj->Row, first);
  // Hexadecimal text with no such register is looked up by name.
  UiTest::TypeText(f->Edit_search, L"acc");
  const int acc = f->StringGrid_DrvDizObj->Row;
  EXPECT_EQ(acc, f->FindKeyRow(0x0200));
  UiTest::Click(f->BitBtnNext);
  EXPECT_EQ(f->StringGrid_DrvDizObj->Row, f->FindKeyRow(0x0201));
  UiTest::TypeText(f->Edit_search, L"nothing like it");
  EXPECT_EQ(f->NextStart, 0);
  EXPECT_EQ(f->FindNameRow(L"1a5", 1), 0);
}

TEST_F(DizObjTest, LoadedFileShowsLinesStatesAndJumpsToTheRegister) {
  const UnicodeString path = WriteCdi("set.cdi", "0152,1500\r\n2000;1500,7\r\n1110,77\r\n0153,-5000");
  auto* f = Open(path);
  ASSERT_EQ(f->Entries.size(), 4u);  // the last line without a line end too
  EXPECT_EQ(f->StringGrid_Dat->RowCount, 5);
  EXPECT_EQ(f->StringGrid_Dat->Row, 1);
  EXPECT_EQ(f->RichEdit_DatChkState->Lines->Text(), L"Correct data!\r\n0152,1500\r\n");
  EXPECT_EQ(f->FileCell(1, 1, false).Text(), L"0152h");
  EXPECT_EQ(f->FileCell(3, 3, false).Text(), L"Cam point[8]");
  EXPECT_EQ(f->FileCell(4, 4, false).Text(), L"-5000");
  const DizCell bad = f->FileCell(6, 2, false);
  EXPECT_EQ(bad.Text(), L"Error");
  EXPECT_TRUE(bad.Parts[0].Bold);
  EXPECT_EQ(bad.Parts[0].Colour, clRed);
  EXPECT_EQ(f->FileCell(3, 2, false).Text(), L"-----");
  EXPECT_EQ(f->FileCell(5, 2, false).Text(), L"Always");
  EXPECT_EQ(f->FileCell(6, 1, false).Text(), L"Ok");

  // Both grids paint every kind of cell (pair boxes, element numbers, flags).
  EXPECT_TRUE(UiTest::GrabToPng(f, GetTestHome() + L"/dizobj.png"));
  UiTest::ClickCell(f->StringGrid_Dat, 1, 2);
  EXPECT_EQ(f->RichEdit_DatChkState->Lines->Text(),
            L"Error: 2000;1500,7\r\n - Index bus string error\r\n - Wrong bus index error\r\n");
  // A line with an index error does not move the dictionary grid.
  f->StringGrid_DrvDizObj->Row = 1;
  f->StringGrid_DatDblClick(nullptr);
  EXPECT_EQ(f->StringGrid_DrvDizObj->Row, 1);
  UiTest::ClickCell(f->StringGrid_Dat, 1, 3);
  f->StringGrid_DatDblClick(nullptr);
  EXPECT_EQ(f->StringGrid_DrvDizObj->Row, f->FindKeyRow(0x1110));
  EXPECT_EQ(f->NextStart, f->FindKeyRow(0x1110));
}

TEST_F(DizObjTest, OneLineFileIsShownAndEmptyFileLeavesTwoRows) {
  auto* f = Open(WriteCdi("one.cdi", "0152,10\r\n"));
  ASSERT_EQ(f->Entries.size(), 1u);
  EXPECT_EQ(f->StringGrid_Dat->RowCount, 2);
  EXPECT_EQ(f->FileCell(1, 1, false).Text(), L"0152h");
  f->LoadCdiFile(WriteCdi("empty.cdi", "\r\n\r\n"));
  EXPECT_TRUE(f->Entries.empty());
  EXPECT_EQ(f->StringGrid_Dat->RowCount, 2);
  EXPECT_EQ(f->FileCell(1, 1, false).Text(), L"");
  EXPECT_EQ(f->RichEdit_DatChkState->Lines->Text(), L"");
  // A missing file changes nothing.
  f->LoadCdiFile(WriteCdi("two.cdi", "0152,10\n0153,1\n"));
  f->LoadCdiFile(GetTestHome() + L"/missing.cdi");
  EXPECT_EQ(f->Entries.size(), 2u);
}

TEST_F(DizObjTest, DroppedCdiAmongOtherFilesIsLoaded) {
  auto* f = Open();
  const UnicodeString txt = WriteCdi("notes.txt", "0152,7\r\n0153,8\r\n");
  const UnicodeString cdi = WriteCdi("set.CDI", "0153,2\r\n0152,1\r\n");
  const UnicodeString later = WriteCdi("later.cdi", "0152,9\r\n");
  UiTest::DropFiles(f, {txt, cdi, later});
  // The first file named .cdi, whatever the case, and only that one.
  ASSERT_EQ(f->Entries.size(), 2u);
  EXPECT_EQ(f->Entries[0].index, 0x0153u);
  EXPECT_EQ(f->Entries[0].value, 2);
  EXPECT_EQ(f->Entries[1].index, 0x0152u);
  EXPECT_EQ(f->Entries[1].value, 1);
  EXPECT_EQ(f->StringGrid_Dat->RowCount, 3);
  EXPECT_EQ(f->FileCell(1, 1, false).Text(), L"0153h");
  EXPECT_EQ(f->FileCell(1, 2, false).Text(), L"0152h");
}

TEST_F(DizObjTest, SendButtonFollowsTheLinkWithinMilliseconds) {
  Sent::linkReady = false;
  auto* f = Open();
  EXPECT_FALSE(f->BitBtn_invia->Enabled());
  Sent::linkReady = true;
  for (int i = 0; i < 500 && !f->BitBtn_invia->Enabled(); ++i) UiTest::ProcessMessagesFor(10);
  EXPECT_TRUE(f->BitBtn_invia->Enabled());
  Sent::linkReady = false;
  for (int i = 0; i < 500 && f->BitBtn_invia->Enabled(); ++i) UiTest::ProcessMessagesFor(10);
  EXPECT_FALSE(f->BitBtn_invia->Enabled());
}

TEST_F(DizObjTest, ServiceTakesThePendingFileAndTheSendAsksThePassword) {
  Vc2InstallParameterDictionary();
  ASSERT_EQ(g_Vc2FrameServices.ShowParameterDictionary, &Vc2ShowParameterDictionary);
  _VxCm.ServiceModeFlags = 0;
  _VxCm._DrvAfeCm.Vc2PendingFilePath = WriteCdi("menu.cdi", "0152,1500\r\n");
  int passwordAsked = 0;
  size_t shownEntries = 0;
  {
    UiTest::MessageBoxRecorder boxes;
    UiTest::ModalAnswerer modal([&](TForm& form) {
      if (dynamic_cast<TForm_Password*>(&form)) {
        ++passwordAsked;
        form.ModalResult = mrCancel;
        return;
      }
      auto* w = dynamic_cast<TForm_DrvDizObj*>(&form);
      if (!w) return;
      shownEntries = w->Entries.size();
      UiTest::Click(w->BitBtn_invia);
      w->ModalResult = mrCancel;
    });
    g_Vc2FrameServices.ShowParameterDictionary();
  }
  g_Vc2FrameServices.ShowParameterDictionary = nullptr;
  EXPECT_EQ(shownEntries, 1u);
  EXPECT_TRUE(_VxCm._DrvAfeCm.Vc2PendingFilePath.empty());
  EXPECT_EQ(passwordAsked, 1);
  EXPECT_TRUE(Sent::fields.empty());
  EXPECT_EQ(Form_DrvDizObj, nullptr);
}

// The window over the program's own VC2 dictionary.
TEST(DizObjRealDictionary, ListsEveryRegisterOfColumnZero) {
  UiTest::EnsureApplication();
  GlobvarInit();
  std::memset(&Settings, 0, sizeof(Settings));
  Settings.UiLanguage = 1;
  DevSelectVc2Dictionary();
  {
    TForm_DrvDizObj f(nullptr);
    f.DoCreate();
    f.Show();
    const auto& keys = Vc2Index().keys[kColModbus];
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(f.StringGrid_DrvDizObj->RowCount, static_cast<int>(keys.size()) + 1);
    for (std::size_t i = 1; i < keys.size(); ++i) ASSERT_LE(keys[i - 1].key, keys[i].key);
    const int cam = f.FindKeyRow(0x1110);
    ASSERT_GT(cam, 0);
    EXPECT_EQ(f.DictionaryCell(1, cam, false).Text(), L"1110h");
    EXPECT_EQ(f.DictionaryCell(3, cam, false).Text(), L"Cam point[8]");
    EXPECT_EQ(f.DictionaryCell(3, cam, false).Parts[2].Colour, clBlue);
    f.Close();
  }
  DictActive() = DictContext{};
  GlobvarDone();
}
