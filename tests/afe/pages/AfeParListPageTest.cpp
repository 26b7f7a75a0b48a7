// The AFE user parameter list page, reached by its unit name (no page list
// holds it): names cut to their slot and saved with the main frame, value
// keys ("-" negates and sends, separators, a text that is not a number
// refused with a message), the offline view, and the one 80-byte object
// read of the data values under every control source.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "afe/pages/Afefrm_parlist.h"
#include "core/AfeLiveValues.h"
#include "core/Settings.h"
#include "core/forms/MemoUpDwx.h"
#include "tests/afe/pages/AfePageFixture.h"

namespace {

// Byte offset of the first user parameter in a drive image. The parameters are 4-byte floats in a
// row, so parameter k, counted from 1 like its grid row, lies at 1392 + 4 * (k - 1): parameter 3
// is at 1400.
constexpr uint32_t kPar1 = 1392;

class AfeParListTest : public AfePageTest {
 protected:
  PageUnit& unit = Afefrm_ParList::Unit();

  // The decimal separator and the list names are global, so each test starts by setting both. With
  // the point forced, texts such as "2.5" do not depend on the locale of the machine.
  void SetUp() override {
    AfePageTest::SetUp();
    memo::SetDecimalSeparator(L'.');
    DefaultAfeListNames();
  }
  // Both views are destroyed here whichever of them the test created, and before the base fixture
  // is torn down, because Create places the page in the main frame's scroll box.
  void TearDown() override {
    Afefrm_ParList::PageDestroy(0);
    Afefrm_ParList::PageDestroy(1);
    memo::SetDecimalSeparator(0);
    AfePageTest::TearDown();
  }
  // The unit outlives its pages, so its read tick is cleared first; otherwise a tick left by an
  // earlier test would carry over into the timing of this page.
  TAfeFrame_ParList* Create(uint8_t view = 0) {
    unit.PageReadTick = 0;
    Afefrm_ParList::PageCreate(view, AfeFrameMain->ScrollBox_Menu);
    return AfeFrame_ParList(view);
  }
  // The value goes in by memcpy because the image is addressed in bytes. Nothing checks k, so
  // callers must stay within 1 to 20.
  static void SetPar(int view, int k, float v) { std::memcpy(_AFE.DriveImage[view] + kPar1 + 4 * (k - 1), &v, 4); }
  static float Par(int view, int k) {
    float v;
    std::memcpy(&v, _AFE.DriveImage[view] + kPar1 + 4 * (k - 1), 4);
    return v;
  }
  // A key typed into value cell (2, row) holding `text`.
  static wchar_t Key(TAfeFrame_ParList* p, int row, const UnicodeString& text, wchar_t key) {
    // The cell is selected and filled before the handler is called, since the handler is given
    // only the key. The text stands for what the user has already typed.
    p->StringGridPar->Col = 2;
    p->StringGridPar->Row = row;
    p->StringGridPar->Cells[2][row] = text;
    // The handler takes the key by reference and may change it. The returned value is therefore
    // the verdict: 0 means swallowed, another character is what the grid goes on to handle.
    p->StringGridParKeyPress(nullptr, key);
    return key;
  }
  // A recorded write carries its value as 32 raw bits. They are copied into a float, not
  // converted, so that the number can be compared.
  static float AsFloat(uint32_t bits) {
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
  }
};

TEST_F(AfeParListTest, DefaultNamesLabelTheRowsAndALongNameIsCutTo23) {
  TAfeFrame_ParList* p = Create();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->StringGridPar->RowCount(), 21);
  EXPECT_EQ(p->StringGridPar->Cells[1][1], L"Par 1");
  EXPECT_EQ(p->StringGridPar->Cells[1][20], L"Par 20");
  EXPECT_EQ(p->StringGridDat->Cells[1][7], L"Dato 7");
  // Thirty characters, seven more than a name may have; the cut leaves "A" to "W". Both grids go
  // through the same steps, each with its own key handler.
  const UnicodeString thirty = L"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234";
  for (TStringGrid* g : {p->StringGridPar, p->StringGridDat}) {
    g->Col = 1;
    g->Row = 4;
    g->Cells[1][4] = thirty;
    WORD key = 'A';
    if (g == p->StringGridPar)
      p->StringGridParKeyUp(nullptr, key, {});
    else
      p->StringGridDatKeyUp(nullptr, key, {});
    EXPECT_EQ(g->Cells[1][4], thirty.substr(0, 23));
  }
  // One index runs over both lists, the twenty parameter names first. Row 4 of the parameters is
  // index 3, and row 4 of the data values is 20 + 3 = 23.
  EXPECT_EQ(AfeListName(3), thirty.substr(0, 23));
  EXPECT_EQ(AfeListName(23), thirty.substr(0, 23));
  // The slot keeps its terminating zero; the next slot is untouched.
  EXPECT_EQ(AfeListName(4), L"Par 5");
  EXPECT_EQ(AfeListName(24), L"Dato 5");
}

TEST_F(AfeParListTest, TheNamesReachTheNamesFileWhenTheMainFrameShutsDown) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "fvs_afe_list_120.dat";
  // A file left by an earlier run is removed first, so that the one read back can only come from
  // this shutdown.
  std::filesystem::remove(path);
  _VxCm.AfeListFilePath = path.wstring();
  TAfeFrame_ParList* p = Create();
  ASSERT_NE(p, nullptr);
  p->StringGridPar->Col = 1;
  p->StringGridPar->Row = 2;
  p->StringGridPar->Cells[1][2] = L"Tensione rete";
  WORD key = 'e';
  p->StringGridParKeyUp(nullptr, key, {});
  AfeFrameMain->Shutdown();
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(file.size(), kAfeListFileSize);
  // The XOR over the whole file must come to 0, which one check byte equal to the XOR of the
  // others brings about: 12h and 34h need 26h. The names start at the second byte, hence the + 1
  // in the copy below.
  uint8_t x = 0;
  for (uint8_t b : file) x ^= b;
  EXPECT_EQ(x, 0);
  AfeListNamesBlock names;
  std::memcpy(&names, file.data() + 1, sizeof names);
  // Grid row 2 is entry 1 here. "Tensione rete" has 13 characters, so its last letter is at index
  // 12 and the terminating zero at 13.
  EXPECT_EQ(names.Param[1][0], u'T');
  EXPECT_EQ(names.Param[1][12], u'e');
  EXPECT_EQ(names.Param[1][13], 0);
  EXPECT_EQ(names.Data[0][0], u'D');
  std::filesystem::remove(path);
}

TEST_F(AfeParListTest, MinusNegatesTheStoredValueSendsAndShowsIt) {
  SetPar(0, 3, 2.5f);
  TAfeFrame_ParList* p = Create();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->StringGridPar->Cells[2][3], L"2.5");
  // Whatever opening the page has queued is taken off and forgotten, so that the writes counted
  // below come from the key alone.
  link->Pump();
  link->Clear();
  // The sign change works on the stored 2.5 and not on the 17 in the cell, which would have given
  // -17. The key returns as 0, so no "-" is added to the text.
  EXPECT_EQ(Key(p, 3, L"17", L'-'), 0);  // the typed digits are discarded
  EXPECT_EQ(Par(0, 3), -2.5f);
  EXPECT_EQ(p->StringGridPar->Cells[2][3], L"-2.5");
  link->Pump();
  ASSERT_EQ(link->Writes().size(), 1u);
  EXPECT_EQ(link->Writes()[0].place, kPar1 + 8);
  EXPECT_EQ(AsFloat(link->Writes()[0].value), -2.5f);
}

TEST_F(AfeParListTest, EnterCommitsANumberAndRefusesATextThatIsNot) {
  SetPar(0, 1, 1.0f);
  TAfeFrame_ParList* p = Create();
  ASSERT_NE(p, nullptr);
  link->Pump();
  link->Clear();
  UiTest::MessageBoxRecorder boxes;
  Key(p, 1, L"abc", L'\r');
  EXPECT_EQ(boxes.Count(), 1);
  EXPECT_NE(std::wstring(boxes.Last().Text).find(L"abc"), std::wstring::npos);
  EXPECT_EQ(Par(0, 1), 1.0f);
  // An empty cell, a lone sign and a lone separator are treated as unfinished input: the value
  // stays and no message appears. The message count checked after the loop is still the 1 from
  // "abc".
  for (const wchar_t* nothing : {L"", L"-", L"."}) {
    Key(p, 1, nothing, L'\r');
    EXPECT_EQ(Par(0, 1), 1.0f) << nothing;
  }
  EXPECT_EQ(boxes.Count(), 1);
  link->Pump();
  EXPECT_TRUE(link->Writes().empty());

  // 123.25 has an exact binary form, so the stored and the sent value can be compared for
  // equality.
  Key(p, 1, L"123.25", L'\r');
  EXPECT_EQ(Par(0, 1), 123.25f);
  EXPECT_EQ(p->StringGridPar->Cells[2][1], L"123.25");
  link->Pump();
  ASSERT_EQ(link->Writes().size(), 1u);
  EXPECT_EQ(AsFloat(link->Writes()[0].value), 123.25f);
  // Tab stores without sending.
  link->Clear();
  EXPECT_EQ(Key(p, 1, L"7", L'\t'), 0);
  EXPECT_EQ(Par(0, 1), 7.0f);
  link->Pump();
  EXPECT_TRUE(link->Writes().empty());
}

TEST_F(AfeParListTest, SeparatorsFollowTheLocaleAndOtherKeysAreSwallowed) {
  memo::SetDecimalSeparator(L',');
  TAfeFrame_ParList* p = Create();
  ASSERT_NE(p, nullptr);
  // A typed point becomes the separator in force, here the comma. Once the cell holds one, as in
  // "1,5", a further point or comma is swallowed.
  EXPECT_EQ(Key(p, 2, L"1", L'.'), L',');
  EXPECT_EQ(Key(p, 2, L"1,5", L'.'), 0);
  EXPECT_EQ(Key(p, 2, L"1,5", L','), 0);
  // Digits pass, and so do the control characters 8, 3, 22 and 26, which the keyboard gives for
  // Backspace, Ctrl+C, Ctrl+V and Ctrl+Z.
  for (wchar_t k : {L'7', wchar_t(8), wchar_t(3), wchar_t(22), wchar_t(26)}) EXPECT_EQ(Key(p, 2, L"1", k), k);
  for (wchar_t k : {L'a', L'e', L' ', L'+'}) EXPECT_EQ(Key(p, 2, L"1", k), 0) << static_cast<int>(k);
  Key(p, 2, L"2,75", L'\r');
  EXPECT_EQ(Par(0, 2), 2.75f);
  EXPECT_EQ(p->StringGridPar->Cells[2][2], L"2,75");
  // No exponent may appear in the text, as "e" cannot be typed back: 1234567 is written out in
  // full. 0.1 shows without the extra digits of its float form.
  EXPECT_EQ(AfeUserValueText(1234567.0f), L"1234567");
  EXPECT_EQ(AfeUserValueText(0.1f), L"0,1");
}

TEST_F(AfeParListTest, OfflineTheValuesAreEditableCommitsChangeImage1OnlyAndNothingIsPolled) {
  link->SetLinkUp(false);
  // Both images start with the same value, so a commit that reached the wrong one would show up in
  // the checks below.
  SetPar(0, 5, 1.0f);
  SetPar(1, 5, 1.0f);
  TAfeFrame_ParList* p = Create(1);
  ASSERT_NE(p, nullptr);
  EXPECT_FALSE(p->Timer_com->Enabled());
  bool can = true;
  p->StringGridParSelectCell(nullptr, 2, 5, can);
  EXPECT_TRUE(can);
  p->StringGridDatSelectCell(nullptr, 2, 5, can);
  EXPECT_FALSE(can);
  Key(p, 5, L"4.5", L'\r');
  EXPECT_EQ(Par(1, 5), 4.5f);
  EXPECT_EQ(Par(0, 5), 1.0f);
  link->Pump();
  EXPECT_TRUE(link->Requests().empty());
}

TEST_F(AfeParListTest, ValuesOfTheLiveDriveCannotBeSelectedWhileItDoesNotAnswer) {
  TAfeFrame_ParList* p = Create();
  ASSERT_NE(p, nullptr);
  bool can = true;
  p->StringGridParSelectCell(nullptr, 2, 1, can);
  EXPECT_TRUE(can);
  // The link goes down after the page was opened, so the handler has to look at the link at each
  // selection.
  link->SetLinkUp(false);
  p->StringGridParSelectCell(nullptr, 2, 1, can);
  EXPECT_FALSE(can);
  // The flag is set again because the refusal left it false. Names, in column 1, can still be
  // selected with the link down.
  can = true;
  p->StringGridParSelectCell(nullptr, 1, 1, can);
  EXPECT_TRUE(can);
}

TEST_F(AfeParListTest, TheDataListIsOneObjectReadKeyedByTheControlSource) {
  // Sources 0 and 1 share one row of values, as do 2 and 3. Sources 4 and 5 use the same key and
  // differ only in the kind.
  struct Case {
    uint16_t source;
    uint16_t key;
    uint8_t sub;
    uint8_t kind;
  } cases[] = {{0, 0xF101, 0, 1}, {1, 0xF101, 0, 1}, {2, 0xF501, 1, 2}, {3, 0xF501, 1, 2},
               {4, 0xFFDD, 0, 3}, {5, 0xFFDD, 0, 4}, {6, 0xBE65, 0, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    SetSource(c.source);
    // The page is made anew for each source. No replies are switched on in this test, so the read
    // of the previous case is also forgotten before the next one is expected.
    Afefrm_ParList::PageDestroy(0);
    AfeForgetObjectRead();
    ASSERT_NE(Create(), nullptr);
    EXPECT_TRUE(AfeFrame_ParList(0)->Timer_com->Enabled());
    EXPECT_EQ(AfeFrame_ParList(0)->Timer_com->Interval(), 10u);
    link->Pump();
    link->Clear();
    Tick(unit, 60);
    link->Pump();
    const auto reads = link->ObjectReads();
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].key, c.key);
    EXPECT_EQ(reads[0].sub, c.sub);
    EXPECT_EQ(reads[0].mode, c.kind);
    EXPECT_EQ(reads[0].length, 80);
    // Low bytes come first: 01 F5 is key F501h, the next 01 is the sub-index, and 50 00 is the
    // length 80.
    if (c.source == 2) { EXPECT_EQ(reads[0].bytes, (std::vector<uint8_t>{0x09, 0x7C, 0x80, 0x00, 0x01, 0xF5, 0x01, 0x50, 0x00})); }
  }
}

TEST_F(AfeParListTest, TheReplyBringsChangedDataValuesAndAnUnchangedListRewritesNothing) {
  SetSource(2);
  std::memset(_AFE.Live.Bytes + kAfeLiveUserData, 0, 160);
  float data[20];
  // Entry k holds k / 2 and is shown in row k + 1, so row 4 shows 1.5 and row 20 shows 9.5.
  for (int k = 0; k < 20; ++k) data[k] = 0.5f * static_cast<float>(k);
  link->SetDrive(DictPlace(AfeFields::kUserData1), data, sizeof data);
  link->AnswerObjects = true;
  TAfeFrame_ParList* p = Create();
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 8; ++i) {
    Tick(unit, 20);
    link->Pump();
  }
  EXPECT_EQ(p->StringGridDat->Cells[2][1], L"0");
  EXPECT_EQ(p->StringGridDat->Cells[2][4], L"1.5");
  EXPECT_EQ(p->StringGridDat->Cells[2][20], L"9.5");
  // Nothing changed at the drive: no cell is written again.
  p->StringGridDat->Cells[2][4] = L"mark";
  for (int i = 0; i < 8; ++i) {
    Tick(unit, 20);
    link->Pump();
  }
  EXPECT_EQ(p->StringGridDat->Cells[2][4], L"mark");
  // A wrong reply length changes nothing.
  data[3] = 42.0f;
  link->SetDrive(DictPlace(AfeFields::kUserData1), data, sizeof data);
  link->ObjectReplyLength = 40;
  for (int i = 0; i < 8; ++i) {
    Tick(unit, 20);
    link->Pump();
  }
  EXPECT_EQ(p->StringGridDat->Cells[2][4], L"mark");
  // With -1 the reply has its full length again. The 42 then appears, so the refused replies
  // neither stopped the polling nor counted as shown.
  link->ObjectReplyLength = -1;
  for (int i = 0; i < 8; ++i) {
    Tick(unit, 20);
    link->Pump();
  }
  EXPECT_EQ(p->StringGridDat->Cells[2][4], L"42");
}

}  // namespace

namespace {

// Keys typed into the grid as a user types them reach the page.
TEST_F(AfeParListTest, KeysTypedIntoTheGridReachThePage) {
  SetPar(0, 2, 3.0f);
  TAfeFrame_ParList* p = Create();
  ASSERT_NE(p, nullptr);
  link->Pump();
  link->Clear();
  // The other tests call the handlers directly; here the click and the key go through the grid,
  // which also proves that its events are connected to the page.
  UiTest::ClickCell(p->StringGridPar, 2, 2);
  UiTest::PressChar(p->StringGridPar, L'-');
  EXPECT_EQ(Par(0, 2), -3.0f);
  EXPECT_EQ(p->StringGridPar->Cells[2][2], L"-3");
  link->Pump();
  EXPECT_EQ(link->Writes().size(), 1u);
  UiTest::ClickCell(p->StringGridPar, 1, 6);
  // Typed after the name the cell holds, cut at 23 characters.
  UiTest::TypeText(p->StringGridPar, L"Corrente di rete misurata", false);
  // "Par 6" takes 5 of the 23 characters, which leaves room for the first 18 typed ones, up to the
  // "m" of "misurata".
  EXPECT_EQ(AfeListName(5), L"Par 6Corrente di rete m");
  EXPECT_EQ(p->StringGridPar->Cells[1][6], L"Par 6Corrente di rete m");
}

}  // namespace
