// Grids as the program builds them: every grid of every window and page the
// walks open shows the first column after its fixed ones (a grid without
// fixed columns its column 0); the system-state window of each line lists
// the drive's warning under its four headings; the VC1 feedback page's
// Hall grid shows every Hall signal the drive reports.
#include <gtest/gtest.h>

#include <ostream>
#include <tuple>

#include "core/ByteOrder.h"
#include "tests/vc2/firstuse/ProgramWalk.h"
#include "vc1/pages/VC1Frm_mot_feedback.h"

namespace {

// Every grid under `c`, shown or not (a grid on a sheet not chosen yet).
void Grids(TControl* c, std::vector<TDrawGrid*>& out) {
  if (auto* g = dynamic_cast<TDrawGrid*>(c)) out.push_back(g);
  if (auto* w = dynamic_cast<TWinControl*>(c))
    for (int i = 0; i < w->ControlCount(); ++i) Grids(w->GetControls(i), out);
}

// A text a grid drew, in the cell its middle lies in.
struct DrawnCell {
  int Col = -1, Row = -1;
  std::wstring Text;
  bool operator<(const DrawnCell& o) const { return std::tie(Col, Row, Text) < std::tie(o.Col, o.Row, o.Text); }
  bool operator==(const DrawnCell&) const = default;
};
void PrintTo(const DrawnCell& c, std::ostream* os) {
  *os << "(" << c.Col << "," << c.Row << ") \"" << std::string(WideToUtf8(c.Text)) << "\"";
}
// The grid painted again: each text it draws, by cell.
std::set<DrawnCell> Drawn(TDrawGrid* g) {
  UiTest::DrawnTextRecorder drawn;
  UiTest::GrabToPng(g, GetAppHomeFolder() + L"/grid-walk.png");
  std::set<DrawnCell> cells;
  for (const UiTest::DrawnText& t : drawn.Texts) {
    if (t.Canvas != g->Canvas || t.Text.empty()) continue;
    DrawnCell c;
    g->MouseToCell(t.X + t.Width / 2, t.Y + 1, c.Col, c.Row);
    c.Text = t.Text.c_str();
    cells.insert(c);
  }
  return cells;
}

class GridWalkTest : public ProgramWalkTest {
 protected:
  // The visitor: in each window or page as it opens, the first column after
  // the fixed ones starts right after them, and a text a string grid holds
  // there is drawn in it while the grid is shown.
  Visitor FirstColumns() {
    return [this](TWinControl* root, TForm*, const std::wstring& where) {
      std::vector<TDrawGrid*> grids;
      Grids(root, grids);
      for (std::size_t i = 0; i < grids.size(); ++i) Check(grids[i], where + L"#" + std::to_wstring(i));
    };
  }
  void Check(TDrawGrid* g, const std::wstring& where) {
    const int col = g->FixedCols();
    if (col >= g->ColCount()) return;
    ++checked_;
    if (col == 0) withoutFixed_.insert(where);
    int start = 0;
    for (int k = 0; k < col; ++k) start += g->GetColWidths(k) + g->GridLineWidth();
    // The cell at the first point past the fixed columns (whatever room the
    // grid has been given yet).
    int atCol = -1, atRow = -1;
    g->MouseToCell(start + 1, 1, atCol, atRow);
    if (atCol != col) {
      faults_ += where + L": column " + std::to_wstring(atCol) + L" right after the fixed ones, not column " +
                 std::to_wstring(col) + L"\n";
      return;
    }
    auto* sg = dynamic_cast<TStringGrid*>(g);
    if (!sg || !g->DefaultDrawing() || !g->Showing()) return;
    const std::set<DrawnCell> drawn = Drawn(g);
    for (int row = 0; row < g->RowCount(); ++row) {
      const std::wstring text = sg->Cells[col][row]().c_str();
      if (text.empty() || g->CellRect(col, row).Height() <= 0) continue;
      if (!drawn.count({col, row, text}))
        faults_ += where + L": \"" + text + L"\" not drawn in (" + std::to_wstring(col) + L"," +
                   std::to_wstring(row) + L")\n";
    }
  }
  // The drive-error windows the VC1 or AFE frame opens when its drive
  // reports a checksum (bit 0) or offset (bit 1) error; each on a
  // connection of its own (closing one disconnects).
  void WalkLineEepromWindows(uint8_t line, const Visitor& visit) {
    for (uint32_t bit : {1u, 2u}) {
      SCOPED_TRACE(bit);
      ASSERT_TRUE(line == 0 ? ConnectVc1() : ConnectAfe());
      ChooseLanguage(1);
      const auto alarm = [&](uint32_t word) {
        if (line != 0) return sim_->SetAlarmWord(word);
        simvc1::Vc1Status status;
        status.alarmWord = word;
        vc1Sim_->SetStatus(status);
      };
      bool seen = false;
      UiTest::ModalAnswerer eeprom([&](TForm& f) {
        if (!seen) visit(&f, &f, std::wstring(L"eeprom:") + f.Name().c_str());
        seen = true;
        alarm(0);
        f.ModalResult = mrCancel;
      });
      alarm(bit);
      EXPECT_TRUE(PumpUntil([&] { return seen; }, 5000)) << "the drive-error window opened";
      UiTest::ProcessMessages();
    }
  }
  ::testing::AssertionResult EveryFirstColumnShown() const {
    if (checked_ == 0) return ::testing::AssertionFailure() << "no grid was reached";
    if (faults_.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::string(WideToUtf8(faults_));
  }

  std::wstring faults_;
  std::set<std::wstring> withoutFixed_;  // grids without a fixed column checked
  int checked_ = 0;
};

}  // namespace

TEST_F(GridWalkTest, TheVc2ProgramsWindowsAndPagesShowTheirFirstColumns) {
  UiTest::MessageBoxRecorder boxes;
  Start(1, 2, L"-Y");
  Walk(1, FirstColumns());
  EXPECT_TRUE(EveryFirstColumnShown());
  EXPECT_FALSE(withoutFixed_.empty()) << "a grid without a fixed column was reached";
}

namespace {
class GridsUnderEachSetUp : public GridWalkTest, public ::testing::WithParamInterface<std::size_t> {};
}  // namespace

// The windows that need the drive, a share per drive set-up.
TEST_P(GridsUnderEachSetUp, TheWindowsThatNeedTheDriveShowTheirFirstColumns) {
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(ConnectUsb(SetUpFor(kCalibrationSetUps[GetParam()])));
  WalkConnected(1, FirstColumns(), GetParam() == 0);
  EXPECT_TRUE(EveryFirstColumnShown());
}

INSTANTIATE_TEST_SUITE_P(SetUps, GridsUnderEachSetUp, ::testing::Range<std::size_t>(0, std::size(kCalibrationSetUps)),
                         [](const auto& info) { return std::string(kCalibrationSetUps[info.param].Key); });

namespace {
class GridsUnderEachSource : public GridWalkTest, public ::testing::WithParamInterface<uint16_t> {};
}  // namespace

// The pages under each control source, with the windows their buttons open
// (the telegram map and cam editors).
TEST_P(GridsUnderEachSource, ThePagesAndTheirWindowsShowTheirFirstColumns) {
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(ConnectUnder(GetParam(), 0));
  WalkPages(StartWalk(1, FirstColumns()), true);
  EXPECT_TRUE(EveryFirstColumnShown());
}

INSTANTIATE_TEST_SUITE_P(Sources, GridsUnderEachSource, ::testing::Range<uint16_t>(0, 7));

// The VC1 and AFE lines through the line switch, without a drive.
TEST_F(GridWalkTest, TheOtherLinesShowTheirFirstColumns) {
  UiTest::MessageBoxRecorder boxes;
  for (uint8_t line : {0, 3}) {
    SCOPED_TRACE(line);
    ASSERT_TRUE(SwitchLine(line));
    WalkLine(1, FirstColumns());
  }
  EXPECT_TRUE(EveryFirstColumnShown());
}

TEST_F(GridWalkTest, TheConnectedAfeLineShowsItsFirstColumns) {
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(ConnectAfe());
  WalkAfeConnected(1, FirstColumns());
  EXPECT_TRUE(EveryFirstColumnShown());
  EXPECT_TRUE(withoutFixed_.count(L"alarms#0")) << "the system-state window's list was reached";
}

namespace {
class GridsUnderEachVc1ControlType : public GridWalkTest, public ::testing::WithParamInterface<uint16_t> {};
}  // namespace

TEST_P(GridsUnderEachVc1ControlType, TheConnectedVc1LineShowsItsFirstColumns) {
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(ConnectVc1(GetParam()));
  WalkVc1Connected(1, FirstColumns());
  EXPECT_TRUE(EveryFirstColumnShown());
  EXPECT_TRUE(withoutFixed_.count(L"alarms#0")) << "the system-state window's list was reached";
}

INSTANTIATE_TEST_SUITE_P(ControlTypes, GridsUnderEachVc1ControlType, ::testing::Values(uint16_t{0}, uint16_t{1}),
                         [](const auto& info) { return info.param == 0 ? "Io" : "Modbus"; });

namespace {
class GridsInEachLinesDriveErrorWindows : public GridWalkTest, public ::testing::WithParamInterface<uint8_t> {};
}  // namespace

TEST_P(GridsInEachLinesDriveErrorWindows, TheDriveErrorWindowsShowTheirFirstColumns) {
  UiTest::MessageBoxRecorder boxes;
  if (GetParam() == 1)
    WalkEepromWindows(1, FirstColumns());
  else
    WalkLineEepromWindows(GetParam(), FirstColumns());
  EXPECT_TRUE(EveryFirstColumnShown());
  EXPECT_FALSE(withoutFixed_.empty()) << "the windows' lists were reached";
}

INSTANTIATE_TEST_SUITE_P(Lines, GridsInEachLinesDriveErrorWindows,
                         ::testing::Values(uint8_t{0}, uint8_t{1}, uint8_t{3}), [](const auto& info) {
                           return info.param == 0 ? "Vc1" : info.param == 1 ? "Vc2" : "Afe";
                         });

// ---------------------------------------------------------------- system-state window

namespace {
struct AlarmLine {
  const char* Name;
  uint8_t Line;  // 0 VC1, 1 VC2, 3 AFE
};
class AlarmWindowOnEachLine : public GridWalkTest, public ::testing::WithParamInterface<AlarmLine> {
 protected:
  // The line connected to its simulated drive, which reports warning 14
  // (the VC1 drive of ConnectVc1 does so itself); the window's grid.
  TStringGrid* OpenFromStateButton() {
    const DriveSetUp warning = [](TSimVc2Drive& d) { d.SetAlarmWord(1u << 14); };
    switch (GetParam().Line) {
      case 0:
        if (!ConnectVc1()) return nullptr;
        ChooseLanguage(1);
        UiTest::Click(VC1FrameMain->BitBtn_stato);
        return VC1Form_allarmi && VC1Form_allarmi->Visible() ? VC1Form_allarmi->StringGrid_alarm : nullptr;
      case 1:
        if (!ConnectUsb(warning)) return nullptr;
        ChooseLanguage(1);
        UiTest::Click(Frame()->BitBtn_stato);
        return VC2Form_allarmi && VC2Form_allarmi->Visible() ? VC2Form_allarmi->StringGrid_alarm : nullptr;
      default:
        if (!ConnectAfe(warning)) return nullptr;
        ChooseLanguage(1);
        UiTest::Click(AfeFrameMain->BitBtn_stato);
        return AfeForm_allarmi && AfeForm_allarmi->Visible() ? AfeForm_allarmi->StringGrid_alarm : nullptr;
    }
  }
};
}  // namespace

// Four columns of 33, 222, 71 and 95 pixels side by side from the left
// edge; the headings over them and the warning's number, name, code and
// kind in its row.
TEST_P(AlarmWindowOnEachLine, TheStateButtonListsTheDrivesWarningInFourColumns) {
  UiTest::MessageBoxRecorder boxes;
  TStringGrid* grid = OpenFromStateButton();
  ASSERT_NE(grid, nullptr);
  const std::set<DrawnCell> expected = {{0, 0, L"N°"},           {1, 0, L"Alarm"},    {2, 0, L"Code"},
                                        {3, 0, L"Type"},         {0, 1, L"1"},        {1, 1, L"WR-I2t Drive"},
                                        {2, 1, L"F  - [15]"},    {3, 1, L"Warning"}};
  std::set<DrawnCell> drawn;
  ASSERT_TRUE(PumpUntil(
      [&] {
        drawn = Drawn(grid);
        return drawn.count({1, 1, L"WR-I2t Drive"}) > 0;
      },
      5000))
      << "the warning was listed";
  EXPECT_EQ(drawn, expected);
  const int lefts[4] = {0, 34, 257, 329}, widths[4] = {33, 222, 71, 95};
  for (int c = 0; c < 4; ++c) {
    SCOPED_TRACE(c);
    const TRect r = grid->CellRect(c, 0);
    EXPECT_EQ(r.Left, lefts[c]);
    EXPECT_EQ(r.Width(), widths[c]);
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, AlarmWindowOnEachLine,
                         ::testing::Values(AlarmLine{"Vc1", 0}, AlarmLine{"Vc2", 1}, AlarmLine{"Afe", 3}),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---------------------------------------------------------------- VC1 Hall grid

// The feedback page from its tree entry with the drive's feedback sensor
// using Halls (1 encoder and Halls, 2 Halls only) and Hall code 5: the
// grid of the sensor's sheet shows C, B and A over 1, 0 and 1.
TEST_F(GridWalkTest, TheVc1FeedbackPagesHallGridShowsEverySignalTheDriveReports) {
  UiTest::MessageBoxRecorder boxes;
  constexpr uint32_t kFeedbackType = 162;
  for (uint16_t type : {1, 2}) {
    SCOPED_TRACE(type);
    ASSERT_TRUE(ConnectVc1(0, {}, [type](uint8_t* image) { byteorder::PutLe16(image + kFeedbackType, type); }));
    simvc1::Vc1Status status;
    status.flags = 5u << 12;
    vc1Sim_->SetStatus(status);
    ChooseLanguage(1);
    auto* shell = dynamic_cast<TMainFrameShell*>(form_->ExistingFrame());
    ASSERT_NE(shell, nullptr);
    for (TTreeNode* n = shell->TreeView_menu->Items->GetFirstNode(); n && !VC1Frame_mot_feedback(0); n = n->GetNext()) {
      UiTest::SelectTreeNode(shell->TreeView_menu, n);
      UiTest::ProcessMessages();
    }
    TVC1Frame_mot_feedback* page = VC1Frame_mot_feedback(0);
    ASSERT_NE(page, nullptr) << "the feedback page from its tree entry";
    TPanel* code = type == 1 ? page->Panel_encoder_and_hall_indice_hall_dat : page->Panel_hall_only_dat;
    TStringGrid* grid = type == 1 ? page->StringGrid_encoder_and_hall_indice_hall : page->StringGrid_encoder_hall_only;
    ASSERT_TRUE(PumpUntil([&] { return code->Caption() == L"5"; }, 5000)) << std::string(WideToUtf8(code->Caption()));
    ASSERT_TRUE(grid->Showing());
    const std::set<DrawnCell> expected = {{0, 0, L"C"}, {1, 0, L"B"}, {2, 0, L"A"},
                                          {0, 1, L"1"}, {1, 1, L"0"}, {2, 1, L"1"}};
    EXPECT_EQ(Drawn(grid), expected);
  }
}
