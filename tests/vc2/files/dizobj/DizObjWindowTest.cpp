// The parameter dictionary window: dictionary grid cells, search and
// "Next", the file grid and state box, dropped files, the send button's
// state and the service the main frame calls.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "CdiFixture.h"
#include "core/forms/Password.h"
#include "platform/sys/Files.h"
#include "platform/sys/Str.h"
#include "scope/core/OscCapture.h"
#include "vc2/files/Form_DrvDizObj.h"
#include "vc2/main/VC2FrmMain.h"

using namespace cdi_test;

namespace {

// Runs the real window over the fixture's dictionary. A test first sets the globals and files it
// needs, then calls Open, and reads cells through DictionaryCell and FileCell, whose arguments are
// column, row and whether the row is selected. Row 0 is the heading, so data rows count from 1, in
// register order in the dictionary and in file order in the file grid.
class DizObjTest : public CdiTest {
 protected:
  void SetUp() override {
    CdiTest::SetUp();
    UiTest::EnsureApplication();
  }
  // The window goes first, while the dictionary and the send host it works with are still in
  // place.
  void TearDown() override {
    form.reset();
    CdiTest::TearDown();
  }
  // FilePath has to be set before DoCreate and Show, so that the file is already loaded when the
  // test gets the window; an empty path opens it with no file. The fixture owns the form: the
  // pointer is good until TearDown or the next Open.
  TForm_DrvDizObj* Open(const UnicodeString& path = L"") {
    form = std::make_unique<TForm_DrvDizObj>(nullptr);
    form->FilePath = path;
    form->DoCreate();
    form->Show();
    return form.get();
  }
  // Binary mode keeps the line ends just as the test wrote them, so a file can mix \r\n, \n and a
  // last line with no end. A file of the same name is overwritten.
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
  // Nine fixture registers and the heading make 10 rows.
  EXPECT_EQ(f->StringGrid_DrvDizObj->RowCount, static_cast<int>(rows.size()) + 1);
  EXPECT_FALSE(f->BitBtn_F1->Visible());
  EXPECT_EQ(f->DictionaryCell(3, 0, false).Text(), L"Parameter name");
  EXPECT_EQ(f->DictionaryCell(1, 1, false).Text(), L"0152h");
  EXPECT_EQ(f->DictionaryCell(3, 1, false).Text(), L"Speed max");
  EXPECT_EQ(f->DictionaryCell(4, 2, false).Text(), L"I16");
  EXPECT_EQ(f->DictionaryCell(6, 2, false).Text(), L"-1000");
  // The unit cell carries the scaling: this row has unit rpm and 1 as the last Attr argument,
  // shown as a division by 10. Row 3 has no unit and gets dashes.
  EXPECT_EQ(f->DictionaryCell(7, 1, false).Text(), L"rpm/10");
  EXPECT_EQ(f->DictionaryCell(7, 3, false).Text(), L"---");
  const DizCell write = f->DictionaryCell(8, 3, false);
  EXPECT_EQ(write.Text(), L"Power Off");
  // 255 is pure red, as a TColor keeps red in its low byte. On the selected row the same text
  // turns white.
  EXPECT_EQ(write.Parts[0].Colour, static_cast<TColor>(255));
  EXPECT_EQ(f->DictionaryCell(8, 3, true).Parts[0].Colour, clWhite);
  // Row 7 is 0x0302, whose name pointer is null; the cell must show dashes and not read through
  // it.
  EXPECT_EQ(f->DictionaryCell(3, 7, false).Text(), L"-----");
  // Changing the setting alone does not retitle an open window; SetTexts applies the new language
  // to it.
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
  // The text is cut into coloured pieces, and Text() joins them: the name, the bracket, the number
  // 8 in blue, the closing bracket.
  ASSERT_EQ(name.Parts.size(), 4u);
  EXPECT_EQ(name.Parts[2].Text, L"8");
  EXPECT_EQ(name.Parts[2].Colour, clBlue);
  EXPECT_EQ(name.Parts[0].Colour, clBlack);

  // The high word has the lower register number, so it is listed first and its low word is the row
  // right below.
  const int high = f->FindKeyRow(0x0200);
  const DizCell h = f->DictionaryCell(2, high, false);
  EXPECT_EQ(h.Text(), L"[H]");
  EXPECT_TRUE(h.Parts[1].Bold);
  EXPECT_EQ(h.Parts[1].Colour, clBlue);
  EXPECT_EQ(f->DictionaryCell(2, high + 1, false).Text(), L"[L]");
  EXPECT_EQ(f->DictionaryCell(2, 1, false).Text(), L"");
  const DizCell a = f->DictionaryCell(1, high, false);
  EXPECT_EQ(a.PairKind, 1u);
  // In TColor order this is blue 216, green 237, red 220, a pale green.
  EXPECT_EQ(a.Fill, static_cast<TColor>(14216668));
  EXPECT_EQ(f->DictionaryCell(1, high + 1, false).PairKind, 2u);
  // The row above a pair draws the top edge of the pair's box as its own bottom line; here that is
  // 0x0153, and 0x0152 before it stays plain.
  EXPECT_TRUE(f->DictionaryCell(1, high - 1, false).RedBottom);
  EXPECT_FALSE(f->DictionaryCell(1, high - 2, false).RedBottom);
  EXPECT_EQ(f->DictionaryCell(1, high, true).PairKind, 0u);  // the selected row keeps its plain look
}

TEST_F(DizObjTest, SearchByAddressThenNameAndNextWraps) {
  auto* f = Open();
  UiTest::TypeText(f->Edit_search, L"0152");
  EXPECT_EQ(f->StringGrid_DrvDizObj->Row, f->FindKeyRow(0x0152));
  // Leading zeros may be left out: 301 is read as hexadecimal and finds 0x0301.
  UiTest::TypeText(f->Edit_search, L"301");
  EXPECT_EQ(f->StringGrid_DrvDizObj->Row, f->FindKeyRow(0x0301));
  // Letter case does not count in a name search. Two names match, 0x0152 and 0x0153, so the second
  // click on Next has to come round to the first.
  UiTest::TypeText(f->Edit_search, L"SPEED");
  const int first = f->FindKeyRow(0x0152), second = f->FindKeyRow(0x0153);
  EXPECT_EQ(f->StringGrid_DrvDizObj->Row, first);
  UiTest::Click(f->BitBtnNext);
  EXPECT_EQ(f->StringGrid_DrvDizObj->Row, second);
  UiTest::Click(f->BitBtnNext);
  EXPECT_EQ(f->StringGrid_DrvDizObj->Row, first);
  // Hexadecimal text with no such register is looked up by name.
  UiTest::TypeText(f->Edit_search, L"acc");
  // "acc" is also a valid number, 0xACC, but no row has it, so the name search takes over and
  // finds "Acceleration". Both halves of the pair share that name, so Next moves to the low word.
  const int acc = f->StringGrid_DrvDizObj->Row;
  EXPECT_EQ(acc, f->FindKeyRow(0x0200));
  UiTest::Click(f->BitBtnNext);
  EXPECT_EQ(f->StringGrid_DrvDizObj->Row, f->FindKeyRow(0x0201));
  UiTest::TypeText(f->Edit_search, L"nothing like it");
  // Zero is the heading's row and can never be a hit, so it serves as "not found" both here and in
  // FindNameRow.
  EXPECT_EQ(f->NextStart, 0);
  EXPECT_EQ(f->FindNameRow(L"1a5", 1), 0);
}

TEST_F(DizObjTest, LoadedFileShowsLinesStatesAndJumpsToTheRegister) {
  // One line for each outcome: a valid one, one with a semicolon spoiling the index, a valid one
  // for an array element, and one whose value is below the row's minimum of -1000.
  const UnicodeString path = WriteCdi("set.cdi", "0152,1500\r\n2000;1500,7\r\n1110,77\r\n0153,-5000");
  auto* f = Open(path);
  ASSERT_EQ(f->Entries.size(), 4u);  // the last line without a line end too
  EXPECT_EQ(f->StringGrid_Dat->RowCount, 5);
  EXPECT_EQ(f->StringGrid_Dat->Row, 1);
  // The first line is selected by the load itself, so the state box is filled before any click.
  EXPECT_EQ(f->RichEdit_DatChkState->Lines->Text(), L"Correct data!\r\n0152,1500\r\n");
  EXPECT_EQ(f->FileCell(1, 1, false).Text(), L"0152h");
  EXPECT_EQ(f->FileCell(3, 3, false).Text(), L"Cam point[8]");
  // The value is shown as written in the file even when it is out of range.
  EXPECT_EQ(f->FileCell(4, 4, false).Text(), L"-5000");
  const DizCell bad = f->FileCell(6, 2, false);
  EXPECT_EQ(bad.Text(), L"Error");
  EXPECT_TRUE(bad.Parts[0].Bold);
  EXPECT_EQ(bad.Parts[0].Colour, clRed);
  // With no usable index there is no register to name, hence the dashes.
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
  // The handler is called directly with no sender; it works from the row selected in the file
  // grid.
  f->StringGrid_DatDblClick(nullptr);
  EXPECT_EQ(f->StringGrid_DrvDizObj->Row, 1);
  UiTest::ClickCell(f->StringGrid_Dat, 1, 3);
  f->StringGrid_DatDblClick(nullptr);
  EXPECT_EQ(f->StringGrid_DrvDizObj->Row, f->FindKeyRow(0x1110));
  // The jump also moves the place from which Next goes on searching.
  EXPECT_EQ(f->NextStart, f->FindKeyRow(0x1110));
}

TEST_F(DizObjTest, OneLineFileIsShownAndEmptyFileLeavesTwoRows) {
  auto* f = Open(WriteCdi("one.cdi", "0152,10\r\n"));
  ASSERT_EQ(f->Entries.size(), 1u);
  // One line and no line both give two rows, the heading and one more, so the row count cannot
  // tell them apart; the checks below look at Entries and the cell text as well.
  EXPECT_EQ(f->StringGrid_Dat->RowCount, 2);
  EXPECT_EQ(f->FileCell(1, 1, false).Text(), L"0152h");
  // A file of no parameter is told as a corrupt file, and empties the list.
  UiTest::MessageBoxRecorder boxes;
  f->LoadCdiFile(WriteCdi("empty.cdi", "\r\n\r\n"));
  EXPECT_EQ(boxes.Texts(), std::vector<UnicodeString>{L"Corrupted Data or Invalid File !"});
  EXPECT_TRUE(f->Entries.empty());
  EXPECT_EQ(f->StringGrid_Dat->RowCount, 2);
  EXPECT_EQ(f->FileCell(1, 1, false).Text(), L"");
  EXPECT_EQ(f->RichEdit_DatChkState->Lines->Text(), L"");
  // A missing file changes nothing.
  f->LoadCdiFile(WriteCdi("two.cdi", "0152,10\n0153,1\n"));
  // Two entries are loaded first, so that a list emptied or left over from the one-line file would
  // show.
  f->LoadCdiFile(GetTestHome() + L"/missing.cdi");
  EXPECT_EQ(f->Entries.size(), 2u);
}

TEST_F(DizObjTest, DroppedCdiAmongOtherFilesIsLoaded) {
  auto* f = Open();
  // This file also has two lines, so the entry count alone would not show which file was loaded;
  // the indexes and values do.
  const UnicodeString txt = WriteCdi("notes.txt", "0152,7\r\n0153,8\r\n");
  const UnicodeString cdi = WriteCdi("set.CDI", "0153,2\r\n0152,1\r\n");
  const UnicodeString later = WriteCdi("later.cdi", "0152,9\r\n");
  UiTest::DropFiles(f, {txt, cdi, later});
  // The first file named .cdi, whatever the case, and only that one.
  ASSERT_EQ(f->Entries.size(), 2u);
  // Entries keep the order of the file: 0x0153 comes first although its number is higher.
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
  // The window notices the link by itself while messages are processed. The loop ends as soon as
  // the button changes, and gives up after 500 rounds of 10 ms, about five seconds.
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
    // Called for both dialogs, one inside the other: the click on Send opens the password dialog
    // while the dictionary window is still being answered, and the first branch cancels it.
    UiTest::ModalAnswerer modal([&](TForm& form) {
      if (dynamic_cast<TForm_Password*>(&form)) {
        ++passwordAsked;
        form.ModalResult = mrCancel;
        return;
      }
      auto* w = dynamic_cast<TForm_DrvDizObj*>(&form);
      if (!w) return;
      // Copied out here because the window no longer exists once the service returns.
      shownEntries = w->Entries.size();
      UiTest::Click(w->BitBtn_invia);
      w->ModalResult = mrCancel;
    });
    g_Vc2FrameServices.ShowParameterDictionary();
  }
  // The base TearDown does not reset this pointer, so the test takes its own entry out again.
  g_Vc2FrameServices.ShowParameterDictionary = nullptr;
  EXPECT_EQ(shownEntries, 1u);
  EXPECT_TRUE(_VxCm._DrvAfeCm.Vc2PendingFilePath.empty());
  EXPECT_EQ(passwordAsked, 1);
  EXPECT_TRUE(Sent::fields.empty());
  EXPECT_EQ(Form_DrvDizObj, nullptr);
}

namespace {

// Gives the grid row, which is the field number plus 1, or 0 when no field has the name. Names are
// compared in the current language, so after a change of UiLanguage the Italian name must be
// passed.
int OscRowOf(const UnicodeString& name) {
  for (int i = 0; i < DizOscFieldCount(); ++i)
    if (DizOscFieldName(i) == name) return i + 1;
  return 0;
}

}  // namespace

TEST_F(DizObjTest, ListsTheOscilloscopeSettingsOfTheLiveConfiguration) {
  OscChannelConfig& c = _OscxVar.LiveConfig;
  c.Channel[0].SignalIndex = 6;
  c.Channel[2].ScaleMin = -2500;
  c.TriggerLevel = 0.25f;
  c.TriggerChannel = 1;
  c.SampleTimeIndex = 12;
  auto* f = Open();
  TStringGrid* g = f->StringGrid_Osc;
  EXPECT_EQ(g->RowCount, DizOscFieldCount() + 1);
  EXPECT_EQ(g->Cells[0][0](), L"Oscilloscope settings");
  // Signal and channel numbers are stored from 0 and shown from 1: 6 becomes 7, and trigger
  // channel 1 becomes 2. The trigger level is shown in thousandths, 0.25 as 250, while the time
  // base index is shown unchanged.
  const std::pair<const wchar_t*, const wchar_t*> shown[] = {{L"CH1 Signal", L"7"},
                                                             {L"CH3 Scale min", L"-2500"},
                                                             {L"Trigger level ‰", L"250"},
                                                             {L"Trigger channel", L"2"},
                                                             {L"Time base", L"12"}};
  for (const auto& [name, value] : shown) {
    const int row = OscRowOf(name);
    ASSERT_GT(row, 0) << name;
    EXPECT_EQ(g->Cells[1][row](), value) << name;
  }
  Settings.UiLanguage = 0;
  f->SetTexts();
  EXPECT_EQ(g->Cells[0][OscRowOf(L"CH1 Segnale")](), L"CH1 Segnale");
}

TEST_F(DizObjTest, TypedOscilloscopeSettingsOutsideTheFieldAreRefused) {
  struct Case {
    const wchar_t* field;
    const wchar_t* typed;
    bool taken;
    const wchar_t* after;  // the block's value as listed
  };
  // The limits follow each field's width and sign: 65535 is the last value of 16 unsigned bits,
  // 2147483648 is one above the largest signed 32-bit value, and 4294967295 just fits an unsigned
  // one. Blanks around a number are accepted, but an empty text is not.
  const Case cases[] = {
      {L"CH1 Signal", L"abc", false, L"0"},
      {L"CH1 Signal", L"", false, L"0"},
      {L"CH1 Signal", L"70000", false, L"0"},  // above a 16-bit field
      {L"CH1 Signal", L"-1", false, L"0"},     // an unsigned field
      {L"CH1 Signal", L"65535", true, L"65535"},
      {L"CH1 Decimals", L"256", false, L"0"},  // a one-byte field
      {L"CH2 Scale min", L"-300000", true, L"-300000"},
      {L"CH2 Scale max", L"2147483648", false, L"0"},
      {L"CH2 Colour", L"4294967295", true, L"4294967295"},
      {L"Time base", L" 3 ", true, L"3"},
  };
  for (const Case& k : cases) {
    // Cleared for each case, so that a refused text must read back as 0 and not as the value an
    // earlier case stored.
    std::memset(_VC2.Vc2OscSettingsBlock, 0, sizeof(_VC2.Vc2OscSettingsBlock));
    const int row = OscRowOf(k.field);
    ASSERT_GT(row, 0) << k.field;
    EXPECT_EQ(DizOscFieldStore(row - 1, k.typed), k.taken) << k.field << " " << k.typed;
    EXPECT_EQ(DizOscFieldText(row - 1), k.after) << k.field << " " << k.typed;
  }
}

// The window over the program's own VC2 dictionary.
TEST(DizObjRealDictionary, ListsEveryRegisterOfColumnZero) {
  UiTest::EnsureApplication();
  GlobvarInit();
  std::memset(&Settings, 0, sizeof(Settings));
  Settings.UiLanguage = 1;
  DevSelectVc2Dictionary();
  {
    // Local to this block, so that the window is destroyed before the dictionary and the globals
    // are taken down below.
    TForm_DrvDizObj f(nullptr);
    f.DoCreate();
    f.Show();
    const auto& keys = Vc2Index().keys[kColModbus];
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(f.StringGrid_DrvDizObj->RowCount, static_cast<int>(keys.size()) + 1);
    // Equal neighbours are allowed: the order must not fall, but a key may occur more than once.
    for (std::size_t i = 1; i < keys.size(); ++i) ASSERT_LE(keys[i - 1].key, keys[i].key);
    const int cam = f.FindKeyRow(0x1110);
    ASSERT_GT(cam, 0);
    EXPECT_EQ(f.DictionaryCell(1, cam, false).Text(), L"1110h");
    EXPECT_EQ(f.DictionaryCell(3, cam, false).Text(), L"Cam point[8]");
    EXPECT_EQ(f.DictionaryCell(3, cam, false).Parts[2].Colour, clBlue);
    // Registers of our own numbering are listed, but with no address; they
    // are not found by their number either.
    int ours = 0, given = 0;
    for (int r = 1; r <= static_cast<int>(keys.size()); ++r) {
      const VarDescriptor* d = f.DictRow(r);
      ASSERT_NE(d, nullptr);
      const std::wstring address = f.DictionaryCell(1, r, false).Text();
      if (d->src[kColModbus] == kKeyOurs) {
        ++ours;
        EXPECT_EQ(address, L"----") << r;
      } else {
        ++given;
        EXPECT_EQ(address.size(), 5u) << r;
        EXPECT_EQ(address.back(), L'h') << r;
      }
    }
    // Makes sure that both branches of the loop were really taken; without it a dictionary with
    // only one kind of row would pass.
    EXPECT_GT(ours, 100);
    EXPECT_GT(given, 100);
    EXPECT_EQ(f.FindKeyRow(0x40EC), 0);  // the current Kp's number of ours
    UiTest::TypeText(f.Edit_search, L"40EC");
    // The search may leave the selection on some other row, but not on the one at offset 236,
    // which has this number among ours.
    EXPECT_NE(f.DictRow(f.StringGrid_DrvDizObj->Row)->var, 236u);
    f.Close();
  }
  DictActive() = DictContext{};
  GlobvarDone();
}

// A file in the drive's numbering loaded in the window: the lines naming
// registers our tables do not give (here one of ours and an unknown one)
// are reported once, with the first line's number; every line stays listed.
TEST_F(DizObjTest, LoadReportsRegistersTheTablesDoNotGiveOnce) {
  rows.push_back(Row(0x40EC, 320, Attr(2, false), 0, 1000, kVolt));
  rows.back().src[kColModbus] = kKeyOurs;
  // push_back may have moved the rows, so the old pointer is no longer valid; the index is rebuilt
  // too, all before the window opens.
  table.rows = rows.data();
  table.count = static_cast<uint32_t>(rows.size());
  DevBuildVariableIndexLists(table, index);
  UiTest::MessageBoxRecorder boxes;
  auto* f = Open(WriteCdi("drive.cdi", "0152,10\r\n\r\n40EC,500\r\n7777,1\r\n0153,5\r\n"));
  ASSERT_EQ(f->Entries.size(), 4u);
  ASSERT_EQ(boxes.Count(), 1);
  EXPECT_EQ(boxes.Last().Text,
            L"Lines naming registers that this drive's tables do not give: 2 (first: line 3). These lines are not "
            L"sent.");
  EXPECT_EQ(boxes.Last().Flags & 0xF0, MB_ICONWARNING);
  EXPECT_EQ(f->FileCell(3, 2, false).Text(), L"-----");
  EXPECT_EQ(f->FileCell(6, 2, false).Text(), L"Error");
  const int row = f->FindKeyRow(0x40EC);
  EXPECT_EQ(row, 0);
  // The dictionary grid lists the row without its number.
  int listed = 0;
  for (int r = 1; r <= f->DictRowCount(); ++r)
    if (f->DictRow(r) == &rows.back()) {
      // The row is recognised by its address, which holds because the vector does not grow after
      // the index was built.
      ++listed;
      EXPECT_EQ(f->DictionaryCell(1, r, false).Text(), L"----");
      EXPECT_EQ(f->DictionaryCell(3, r, false).Text(), L"Voltage");
    }
  EXPECT_EQ(listed, 1);
  // A file of given registers loads without a word.
  boxes.Clear();
  f->LoadCdiFile(WriteCdi("good.cdi", "0152,10\r\n"));
  EXPECT_EQ(boxes.Count(), 0);
}
