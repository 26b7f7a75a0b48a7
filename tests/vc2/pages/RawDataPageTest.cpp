// The raw data page: cell editing into the image, the byte table in both
// modes, "Salva" as one range write, the object read of the block and the
// refresh from the drive, the rights.
#include "PageFixture.h"
#include "platform/ui/Forms.h"
#include "vc2/pages/service/Vc2frm_data_var.h"

using namespace pagetest;

namespace {

using D = TVC2Frame_data_var;
constexpr uint32_t kBlock = 1424;

class RawDataTest : public OnePageTest<D, Vc2frm_data_var::Unit> {
 protected:
  void SetUp() override {
    OnePageTest::SetUp();
    _VxCm.ServiceModeFlags = 1;
  }
  void TearDown() override {
    _VxCm.ServiceModeFlags = 0;
    OnePageTest::TearDown();
  }
  void Create(uint8_t view = 0) { CreateAsTheImagesStand(view); }
  // Types `text` into cell (row, col) and presses Enter.
  void TypeAndEnter(int row, int col, const wchar_t* text, uint8_t view = 0) {
    D* p = Page(view);
    p->StringGrid_data_var->Row = row;
    p->StringGrid_data_var->Col = col;
    p->StringGrid_data_var->Cells[col][row] = text;
    wchar_t key = L'\r';
    p->StringGrid_data_varKeyPress(nullptr, key);
  }
  std::wstring CellText(int row, int col, uint8_t view = 0) {
    return Page(view)->StringGrid_data_var->Cells[col][row];
  }
};

TEST_F(RawDataTest, ATypedCellStoresItsLowSixteenBitsInItsWord) {
  Create();
  struct Case {
    int row, col;
    const wchar_t* typed;
    uint16_t stored;
    const wchar_t* shown;
  } cases[] = {{2, 3, L"1", 0x0001, L"0001"},  {2, 3, L"12345", 0x2345, L"2345"}, {1, 1, L"", 0, L"0000"},
               {4, 4, L"ffff", 0xFFFF, L"FFFF"}, {3, 2, L"0000000A", 0x000A, L"000A"}};
  for (const Case& k : cases) {
    SetImg(0, kBlock + 2 * ((k.row - 1) * 4 + (k.col - 1)), 0x5555);
    TypeAndEnter(k.row, k.col, k.typed);
    EXPECT_EQ(Img(0, kBlock + 2 * ((k.row - 1) * 4 + (k.col - 1))), k.stored) << k.typed;
    EXPECT_EQ(CellText(k.row, k.col), k.shown) << k.typed;
  }
  EXPECT_EQ(Img(0, 1436), 0x2345);
  // Edits change the image only.
  EXPECT_TRUE(Writes().empty());
}

TEST_F(RawDataTest, ATextThatDoesNotConvertLeavesTheWord) {
  Create();
  SetImg(0, kBlock, 0x1234);
  Page()->StringGrid_data_var->Cells[1][1] = L"123456789";
  EXPECT_THROW(Page()->CommitCell(1, 1), Exception);
  EXPECT_EQ(Img(0, kBlock), 0x1234);
  EXPECT_EQ(Vc2RawCellValue(L"000000001"), 1u);
  EXPECT_THROW(Vc2RawCellValue(L"12G"), Exception);
}

TEST_F(RawDataTest, OnlyHexDigitsBackspaceAndEnterReachTheCell) {
  Create();
  Page()->StringGrid_data_var->Row = 1;
  Page()->StringGrid_data_var->Col = 2;
  for (wchar_t k : {L'g', L'x', L' ', L'-'}) {
    wchar_t key = k;
    Page()->StringGrid_data_varKeyPress(nullptr, key);
    EXPECT_EQ(key, 0) << int(k);
  }
  for (wchar_t k : {L'0', L'a', L'F', L'\b'}) {
    wchar_t key = k;
    Page()->StringGrid_data_varKeyPress(nullptr, key);
    EXPECT_EQ(key, k);
  }
}

TEST_F(RawDataTest, MovingToAnotherCellCommitsTheOneLeftAndRewritesTheNewOne) {
  Create();
  Page()->StringGrid_data_var->Cells[1][1] = L"ab";
  Page()->StringGrid_data_var->Cells[2][1] = L"7";
  bool can = true;
  Page()->StringGrid_data_varSelectCell(nullptr, 2, 1, can);
  EXPECT_EQ(Img(0, kBlock), 0x00AB);
  EXPECT_EQ(CellText(1, 1), L"00AB");
  EXPECT_EQ(Img(0, kBlock + 2), 0x0007);
  EXPECT_EQ(CellText(1, 2), L"0007");
  EXPECT_EQ(Page()->SelCol, 2);
  Page()->StringGrid_data_var->Cells[2][1] = L"c";
  Page()->StringGrid_data_varExit(nullptr);
  EXPECT_EQ(Img(0, kBlock + 2), 0x000C);
}

TEST_F(RawDataTest, TheByteTableShowsMemoryOrderInHexAndAscii) {
  uint8_t block[kVc2RawBytes] = {};
  block[0] = 0x42;  // word 0 = 4142h
  block[1] = 0x41;
  block[2] = 0x00;
  block[3] = 0x20;
  block[8] = 0x7F;  // row 2
  block[9] = 'z';
  auto hex = Vc2RawByteGroups(block, 1, 0);
  ASSERT_EQ(hex.size(), 8u);
  EXPECT_EQ(hex[0], L"42");
  EXPECT_EQ(hex[1], L"41");
  EXPECT_EQ(hex[3], L"20");
  auto ascii = Vc2RawByteGroups(block, 1, 1);
  ASSERT_EQ(ascii.size(), 4u);
  EXPECT_EQ(ascii[0], L"BA");
  EXPECT_EQ(ascii[1], L". ");
  EXPECT_EQ(Vc2RawByteGroups(block, 2, 1)[0], L".z");
  EXPECT_TRUE(Vc2RawByteGroups(block, 5, 0).empty());
}

TEST_F(RawDataTest, LoadShowsTheWordsAndTheModeOfTheView) {
  SetImg(0, kBlock, 0x4142);
  SetImg(0, kBlock + 30, 0xBEEF);
  Settings.DumpDisplayMode[0] = 1;
  Create();
  EXPECT_EQ(CellText(1, 1), L"4142");
  EXPECT_EQ(CellText(4, 4), L"BEEF");
  EXPECT_EQ(Page()->ComboBox_show_dati->ItemIndex(), 1);
  EXPECT_EQ(Page()->GroupBox_tabella_dati->Caption(), L"Table data [Hex]");
  UiTest::SelectComboItem(Page()->ComboBox_show_dati, 0);
  EXPECT_EQ(Settings.DumpDisplayMode[0], 0);
  EXPECT_EQ(Settings.DumpDisplayMode[1], 0);
  EXPECT_TRUE(Page()->Timer_com->Enabled());
  EXPECT_TRUE(Page()->BitBtn_Salva->Visible());
}

TEST_F(RawDataTest, SaveQueuesOneRangeWriteOfTheBlockAndWaitsForTheQueue) {
  Create();
  UiTest::ModalAnswerer modal([](TForm&) {});
  Page()->BitBtn_SalvaClick(nullptr);
  EXPECT_EQ(modal.Calls, 1);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].command, CMD_WRITE_BLOCK);
  EXPECT_EQ(w[0].offset, kBlock);
  EXPECT_EQ(w[0].length, 32);
}

TEST_F(RawDataTest, SaveDoesNothingOfflineOrInTheDataFileView) {
  Create(1);
  EXPECT_FALSE(Page(1)->BitBtn_Salva->Visible());
  EXPECT_FALSE(Page(1)->Timer_com->Enabled());
  TypeAndEnter(1, 1, L"99", 1);
  EXPECT_EQ(Img(1, kBlock), 0x0099);
  Page(1)->BitBtn_SalvaClick(nullptr);
  Create(0);
  link->SetLinkUp(false);
  Page(0)->BitBtn_SalvaClick(nullptr);
  EXPECT_TRUE(Writes().empty());
}

TEST_F(RawDataTest, TheBlockIsReadAsOneObjectEveryFiftyMilliseconds) {
  Create();
  Tick(unit);
  auto taken = link->Pump();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].command, CMD_READ_OBJECT);
  EXPECT_EQ(Vc2frm_data_var::Item().objectLength, 32);
  // While it is outstanding no second read is accepted.
  Tick(unit, 60);
  EXPECT_TRUE(link->Pump().empty());
  DrvForgetObjectRead();
  Tick(unit, 10);
  EXPECT_EQ(link->Pump().size(), 1u);
  DrvForgetObjectRead();
  // Not again within 50 ms.
  Tick(unit, 30);
  EXPECT_TRUE(link->Pump().empty());
  Tick(unit, 30);
  EXPECT_EQ(link->Pump().size(), 1u);
}

TEST_F(RawDataTest, TheBlockGoesOutWithModeZeroOnEveryBusAndIsForgottenWithThePage) {
  for (uint16_t cs : {1, 2, 4}) {
    SetControlSource(cs);
    unit.PageReadTick = 0;
    Create();
    Tick(unit);
    link->Pump();
    const auto reads = link->ObjectReads();
    ASSERT_EQ(reads.size(), 1u) << cs;
    EXPECT_EQ(reads.back().mode, 0) << cs;
    EXPECT_TRUE(DrvObjectReadOutstanding()) << cs;
    // A reply after the page went away lands nowhere of the page's.
    unit.PageDestroy(0);
    EXPECT_FALSE(DrvObjectReadOutstanding()) << cs;
    link->Clear();
  }
}

TEST_F(RawDataTest, ANewDriveValueReplacesTheBlockButAnEditIsNotUndone) {
  Create();
  // An edit the drive does not have yet stays.
  TypeAndEnter(1, 1, L"1");
  Tick(unit);
  EXPECT_EQ(Img(0, kBlock), 1);
  // A value the drive reports replaces it.
  link->SetReadBackU16(kBlock + 4, 0x4142);
  Tick(unit);
  EXPECT_EQ(Img(0, kBlock + 4), 0x4142);
  EXPECT_EQ(CellText(1, 3), L"4142");
  EXPECT_EQ(Img(0, kBlock), 0);
  // Under I/O control the block is read but not taken.
  SetControlSource(0);
  link->SetReadBackU16(kBlock + 4, 0x0101);
  Tick(unit);
  EXPECT_EQ(Img(0, kBlock + 4), 0x4142);
}

TEST_F(RawDataTest, WithoutServiceRightsBothTablesAndTheButtonAreGreyed) {
  _VxCm.ServiceModeFlags = 0;
  Create();
  EXPECT_FALSE(Page()->StringGrid_data_var->Enabled());
  EXPECT_FALSE(Page()->StringGrid_data_ascii->Enabled());
  EXPECT_FALSE(Page()->BitBtn_Salva->Enabled());
  _VxCm.ServiceModeFlags = 1;
  unit.PageState(0);
  EXPECT_TRUE(Page()->StringGrid_data_var->Enabled());
  EXPECT_TRUE(Page()->BitBtn_Salva->Enabled());
}

TEST_F(RawDataTest, RowHeadersAreBusAddressesOnAFieldbusAndNumbersOnIo) {
  Create();
  EXPECT_EQ(Page()->FixedCellText(0, 0), L"Address");
  // Modbus registers 1076..1079 for the first row.
  EXPECT_EQ(Page()->FixedCellText(0, 1), L"[0434h\u00F70437h]");
  EXPECT_EQ(Page()->FixedCellText(3, 0), L"3");
  SetControlSource(0);
  unit.PageLoad(0);
  EXPECT_EQ(Page()->FixedCellText(0, 0), L"");
  EXPECT_EQ(Page()->FixedCellText(0, 2), L"2");
  form->Repaint();
  UiTest::ProcessMessagesFor(30);
}

}  // namespace
