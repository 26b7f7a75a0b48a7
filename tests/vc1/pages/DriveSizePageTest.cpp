// "Setup Riservato", the drive-size page: the stored size's place in the
// sorted grid, the selected row, confirming a size (code, then threshold),
// a voltage class without a threshold, an unknown size's message, the
// selection locked by the model or the drive, the grid's cells.
#include "Vc1PageFixture.h"
#include "tests/support/WaitUntil.h"
#include "vc1/model/Vc1DriveSize.h"
#include "vc1/pages/Vc1PageParts.h"

using namespace vc1pagetest;

namespace {

// Runs the page against the fixture's simulated link: a test puts a size table in force, sets the
// drive's size code, creates the page on the host and compares its captions, the image and the
// requests sent. Image 0 is the live drive's copy, and the offsets below are places in it; the
// size code is a single byte, the threshold a wider value in tenths of a degree. Table, size and
// voltage class have to be set before PageCreate, because the tests read the captions straight
// after it. A test that loops over cases destroys the page at the end of a pass so that the next
// one loads afresh.
enum : uint32_t { kOffSize = 2, kOffOverTemperature = 48, kOffClass = 64 };

class DriveSizePage : public Vc1PageTest {
 protected:
  Vc1PageUnit& unit = VC1Frm_taglia_drive::Unit();
  TVC1Frame_taglia_drive* Page(uint8_t view = 0) { return VC1Frame_taglia_drive(view); }

  // The tables are built before UseTable picks one of them; model 0 is the starting point, and
  // tests for another model call UseTable again.
  void SetUp() override {
    Vc1PageTest::SetUp();
    Vc1BuildDriveSizeTables();
    UseTable(0);
  }
  // Sets the model in the options and the table in force together, so that the two cannot
  // disagree. The model is or-ed in without masking or shifting, so it must be given in its place
  // in the byte, 0x08 or 0x10 and not 1 or 2; a bit outside the mask would change another option.
  static void UseTable(uint8_t model) {
    Settings.Vc1Options = static_cast<uint8_t>((Settings.Vc1Options & ~OPT_MODEL_MASK) | model);
    Vc1PutDriveSizeTableInForce(Vc1DriveSizeTableOfModel(model));
  }
  // Writes the image byte directly and then copies the image to the simulated drive, so that both
  // sides hold the same code before the page loads.
  void SetSize(uint8_t code) {
    _VC1.DriveImage[0][kOffSize] = code;
    link->LoadDriveFromImage0();
  }
};

TEST_F(DriveSizePage, TheStoredSizeShowsItsSortedPlaceAndRow) {
  // Row 0 of the grid is the header, so the row equals the place: code 3 under model 0 stands
  // fourth, in row 4 of 7 (header and six sizes). The captions end in a space that the grid's own
  // cells do not have.
  const struct {
    uint8_t model, code;
    const wchar_t* name;
    const wchar_t* place;
    int rows, row;
  } cases[] = {
      {0x00, 3, L"10,0-20,0 ", L" [ 4° ] ", 7, 4},
      {0x00, 0, L"2,5-5,0 ", L" [ 1° ] ", 7, 1},
      {0x00, 5, L"20,0-40,0 ", L" [ 6° ] ", 7, 6},
      {0x08, 4, L"6,0-12,0 ", L" [ 5° ] ", 6, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.code));
    UseTable(c.model);
    SetSize(c.code);
    unit.PageCreate(0, host);
    TVC1Frame_taglia_drive* p = Page();
    EXPECT_EQ(p->Panel_nome_taglia_corrente->Caption(), c.name);
    EXPECT_EQ(p->Panel_num_taglia_corrente->Caption(), c.place);
    EXPECT_EQ(p->StringGrid_taglia_corrente->RowCount(), c.rows);
    EXPECT_EQ(p->StringGrid_taglia_corrente->Row(), c.row);
    EXPECT_EQ(p->Panel_taglia_corrente_select->Caption(), c.name);
    EXPECT_EQ(p->Panel_num_taglia_corrente_select->Caption(), c.place);
    // This timer brings the unknown-size message, so it must stay off for a size found in the
    // table.
    EXPECT_FALSE(p->Timer_ctrl->Enabled());
    unit.PageDestroy(0);
  }
}

TEST_F(DriveSizePage, ClickingARowOnlyShowsItAndConfirmingWritesCodeThenThreshold) {
  SetSize(3);
  SetLive(kOffClass, 1);
  // 500 differs from both thresholds expected below, 700 and 650, so a confirmation that left it
  // alone would show.
  SetLive(kOffOverTemperature, 500);
  unit.PageCreate(0, host);
  TVC1Frame_taglia_drive* p = Page();
  // Drops the requests made while the page was loading; from here on the list holds what the
  // clicks cause.
  link->Clear();
  // Column 2, row 1: the first size in sorted order, code 0. The selection panels follow the click
  // while the current-size panel keeps the stored name.
  p->StringGrid_taglia_corrente->UserClickCell(2, 1);
  EXPECT_EQ(p->Panel_taglia_corrente_select->Caption(), L"2,5-5,0 ");
  EXPECT_EQ(p->Panel_num_taglia_corrente_select->Caption(), L" [ 1° ] ");
  EXPECT_EQ(p->Panel_nome_taglia_corrente->Caption(), L"10,0-20,0 ");
  EXPECT_TRUE(Writes().empty());

  UiTest::Click(p->BitBtn_carica_drive);
  EXPECT_EQ(_VC1.DriveImage[0][kOffSize], 0);
  // Class 1 with size code 0 gives 700 tenths, which the editor shows as 70.0.
  EXPECT_EQ(Img(0, kOffOverTemperature), 700);
  EXPECT_EQ(p->MemoOverTemperature->Memo->Text(), L"70.0");
  EXPECT_EQ(p->Panel_nome_taglia_corrente->Caption(), L"2,5-5,0 ");
  EXPECT_EQ(p->Panel_num_taglia_corrente->Caption(), L" [ 1° ] ");
  const auto w = Writes();
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[0].place, kOffSize);
  EXPECT_EQ(w[1].place, kOffOverTemperature);
  // The image changes at the click, the drive only once its queue has been worked off.
  link->Pump();
  EXPECT_EQ(link->DriveU16(kOffOverTemperature), 700);
  EXPECT_EQ(boxes->Count(), 0);

  // Enter on the grid confirms as the button does.
  p->StringGrid_taglia_corrente->UserClickCell(2, 6);
  link->Clear();
  p->StringGrid_taglia_corrente->SetFocus();
  UiTest::PressChar(p->StringGrid_taglia_corrente, L'\r');
  EXPECT_EQ(_VC1.DriveImage[0][kOffSize], 5);
  EXPECT_EQ(Img(0, kOffOverTemperature), 650);
  EXPECT_EQ(Writes().size(), 2u);
}

TEST_F(DriveSizePage, AClassWithoutATableWritesTheCodeOnlyAndSaysSo) {
  for (uint16_t cls : {2, 3}) {
    SCOPED_TRACE(cls);
    SetSize(3);
    SetLive(kOffClass, cls);
    // 555 is an arbitrary marker: finding it unchanged after the confirmation shows that no
    // threshold was written for this class.
    SetLive(kOffOverTemperature, 555);
    unit.PageCreate(0, host);
    TVC1Frame_taglia_drive* p = Page();
    EXPECT_EQ(p->Panel_tensione_drive->Caption(), L"-----");
    p->StringGrid_taglia_corrente->UserClickCell(2, 1);
    link->Clear();
    boxes->Clear();
    UiTest::Click(p->BitBtn_carica_drive);
    EXPECT_EQ(_VC1.DriveImage[0][kOffSize], 0);
    EXPECT_EQ(Img(0, kOffOverTemperature), 555);
    const auto w = Writes();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].place, kOffSize);
    ASSERT_EQ(boxes->Count(), 1);
    EXPECT_NE(boxes->Texts().back().find(L"voltage class"), std::wstring::npos);
    unit.PageDestroy(0);
  }
}

TEST_F(DriveSizePage, AnUnknownSizeShowsDashesAndTheMessage30MsLater) {
  // Code 9 is not in the table in force, so no row matches and the grid rests on row 1, the first
  // below the header.
  SetSize(9);
  unit.PageCreate(0, host);
  TVC1Frame_taglia_drive* p = Page();
  EXPECT_EQ(p->Panel_nome_taglia_corrente->Caption(), L"-----");
  EXPECT_EQ(p->Panel_num_taglia_corrente->Caption(), L"--");
  EXPECT_EQ(p->StringGrid_taglia_corrente->Row(), 1);
  EXPECT_EQ(boxes->Count(), 0) << "not during the load";
  EXPECT_TRUE(p->Timer_ctrl->Enabled());
  EXPECT_EQ(p->Timer_ctrl->Interval(), 30u);
  // The timer fires only while messages are processed, so the wait pumps them in 5 ms slices; 5000
  // ms is just the upper limit for a slow machine.
  ASSERT_TRUE(WaitUntil(
      [&] {
        UiTest::ProcessMessagesFor(5);
        return boxes->Count() > 0;
      },
      5000));
  EXPECT_EQ(boxes->Count(), 1);
  EXPECT_EQ(boxes->Texts().back(), L"Drive size unknown. Update the software!");
  // The timer stops itself after firing, otherwise the message would return every 30 ms.
  EXPECT_FALSE(p->Timer_ctrl->Enabled());
}

TEST_F(DriveSizePage, TheSelectionIsOpenOnlyForModelZeroAndADriveThatAllowsIt) {
  // Model 0 with flags 0 is the one open case; flag value 2 closes it, and the other models are
  // closed even with flags 0. The voltage text depends on model and class together: class 1 reads
  // 60 V under model 0 but 460 V under 0x08.
  const struct {
    uint8_t model;
    uint16_t identityFlags;
    uint16_t cls;
    bool open;
    const wchar_t* voltage;
  } cases[] = {
      {0x00, 0, 1, true, L"60 V "},   {0x00, 2, 1, false, L"60 V "}, {0x08, 0, 1, false, L"460 V "},
      {0x10, 0, 0, false, L"230 V "}, {0x08, 0, 3, false, L"----"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.model) + "/" + std::to_string(c.identityFlags));
    UseTable(c.model);
    {
      // The identity belongs to the state guarded by ImageLock, so it is changed under the lock;
      // the block releases it before the page is created.
      std::lock_guard<std::mutex> g(_VC1.ImageLock);
      _VC1.Link.Identity.Flags = c.identityFlags;
    }
    SetSize(1);
    SetLive(kOffClass, c.cls);
    unit.PageCreate(0, host);
    TVC1Frame_taglia_drive* p = Page();
    EXPECT_EQ(p->ControlBar_set_taglia_cor->Visible(), c.open);
    EXPECT_EQ(p->Panel_taglia_corrente->Enabled(), c.open);
    EXPECT_EQ(p->Panel_tensione_drive->Caption(), c.voltage);
    // The grid is drawn all the same.
    EXPECT_EQ(p->GridCell(1, 2, false).Text, Vc1SizeRowName(_VC1.SizeTable.Sorted[1].Row));
    unit.PageDestroy(0);
  }
}

TEST_F(DriveSizePage, GridCellsShowTheSortedRowsInTheirUnits) {
  SetSize(3);
  // The class matters for the T. Max column: size code 0 reads 65.0° here, while class 1 confirmed
  // the same size with 700 tenths.
  SetLive(kOffClass, 0);
  unit.PageCreate(0, host);
  TVC1Frame_taglia_drive* p = Page();
  const struct {
    int col, row;
    const wchar_t* text;
  } cells[] = {
      {0, 0, L"N°"},      {1, 0, L"Name"},    {5, 0, L"T. Max"}, {0, 4, L"4"}, {1, 4, L"10,0-20,0"}, {2, 4, L"29.87 A"},
      {3, 4, L"28.28 A"}, {4, 4, L"14.14 A"}, {5, 1, L"65.0°"},  {6, 4, L"3"}, {2, 1, L"10.07 A"},
  };
  for (const auto& c : cells) EXPECT_EQ(p->GridCell(c.col, c.row, false).Text, c.text) << c.col << "," << c.row;
  // Same cell twice: the last argument alone turns its text from blue to white.
  EXPECT_EQ(p->GridCell(1, 4, true).Colour, clWhite);
  EXPECT_EQ(p->GridCell(1, 4, false).Colour, clBlue);
}

TEST_F(DriveSizePage, TheThreeEditorsKeepTheirLimits) {
  // Typed text is stored without its point: 25.0 becomes 250, 10.00 becomes 1000. The pairs
  // 25.0/25.1 and 10.00/10.01 sit on either side of the upper limits, and a refused text leaves
  // the starting 100.
  const struct {
    int editor;
    uint32_t off;
    const wchar_t* typed;
    bool accepted;
    uint16_t stored;
  } cases[] = {
      {0, 46, L"25.0", true, 250},   {0, 46, L"25.1", false, 100},  {0, 46, L"0.0", false, 100},
      {1, 36, L"10.00", true, 1000}, {1, 36, L"10.01", false, 100}, {2, 48, L"1.0", true, 10},
      {2, 48, L"200.1", false, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::wstring(c.typed));
    SetLive(c.off, 100);
    unit.PageCreate(0, host);
    MemoUpDwx<uint16_t>* m = c.editor == 0   ? Page()->MemoI2tTime
                             : c.editor == 1 ? Page()->MemoI2tFrequency
                                             : Page()->MemoOverTemperature;
    UiTest::TypeText(m->Memo, c.typed);
    EXPECT_EQ(Img(0, c.off), c.stored);
    // After a refused text the drive must still hold 100 once the queue is empty, which shows that
    // the bad value was not sent either.
    link->Pump();
    EXPECT_EQ(link->DriveU16(c.off), c.stored);
    unit.PageDestroy(0);
  }
}

}  // namespace
