// The DC-bus cell of each line's main status bar, drawn by the one cell
// every line shares: each frame connected to its simulated drive, which
// reports a DC-bus voltage in its status; the cell redrawn by the frame's
// bar on a recording canvas (7 pixels a character). "DC-Bus" at the left,
// the voltage right-aligned in blue where a unit area as wide as "V" plus 4
// pixels begins, and "V" centred in that area; without a drive "-----" in
// the voltage's place. The areas must not overlap: each clears its own
// background, and an overlap wipes the edge of the last digit.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/forms/Stbar.h"
#include "platform/ui/Graphics.h"
#include "tests/core/forms/lines/ConnectedLines.h"
#include "tests/support/LineTypeName.h"
#include "tests/support/PumpUntil.h"

namespace {

// A line: its main bar and the DC-bus cell's index in it, how its bar
// shows the cell (the label's indent, a bold voltage, the dashes' colour),
// and the voltage its drive reports.
struct DcBusVc2 : lines::Vc2Line {
  static constexpr uint16_t kCell = 3;
  static constexpr int kIndent = 0;
  static constexpr bool kBold = true;
  static constexpr TColor kDashes = clBlack;
  static Stbarx* Bar() { return _VC2.Stbar; }
  void ReportVolts(int16_t v) {
    const uint16_t u = static_cast<uint16_t>(v);
    sim_.SetStatusBytes(18, {static_cast<uint8_t>(u & 0xFF), static_cast<uint8_t>(u >> 8)});
  }
};

struct DcBusAfe : lines::AfeLine {
  static constexpr uint16_t kCell = 3;
  static constexpr int kIndent = 0;
  static constexpr bool kBold = true;
  static constexpr TColor kDashes = clBlack;
  static Stbarx* Bar() { return _AFE.Stbar; }
  void ReportVolts(int16_t v) {
    const uint16_t u = static_cast<uint16_t>(v);
    sim_.SetStatusBytes(24, {static_cast<uint8_t>(u & 0xFF), static_cast<uint8_t>(u >> 8)});
  }
};

struct DcBusVc1 : lines::Vc1Line {
  static constexpr uint16_t kCell = 3;
  static constexpr int kIndent = 2;  // as the bar's other texts
  static constexpr bool kBold = false;
  static constexpr TColor kDashes = clGray;
  static Stbarx* Bar() { return _VC1.Stbar; }
  void ReportVolts(int16_t v) {
    simvc1::Vc1Status st{};
    st.statusWord = 0x0200;
    st.busVoltage = v;
    sim->SetStatus(st);
  }
};

// One text the cell drew: what, where its box and its text start, how.
struct Drawn {
  std::wstring text;
  int left = 0, right = 0, x = 0;
  TColor colour = clNone;
  bool bold = false;
};

template <class Line>
class DcBusCellLinesTest : public Line {
 protected:
  // The cell's texts as the bar draws it now.
  std::vector<Drawn> Cell() {
    std::vector<Drawn> out;
    Stbarx* bar = Line::Bar();
    if (!bar) return out;
    TRecordingCanvas rec{1400, 40};
    TCanvas* saved = bar->canvas;
    bar->canvas = &rec;
    bar->RedrawCell(Line::kCell);
    bar->canvas = saved;
    for (const CanvasOp& op : rec.Ops)
      if (op.kind == CanvasOp::TextRect && !op.text.empty())
        out.push_back({std::wstring(op.text), op.args[0], op.args[2], op.args[4], op.fontColor,
                       op.fontStyle.count(fsBold) != 0});
    return out;
  }
  static const Drawn* Find(const std::vector<Drawn>& cell, const std::wstring& text) {
    for (const Drawn& d : cell)
      if (d.text == text) return &d;
    return nullptr;
  }
  // The cell's inner left and right (one pixel inside its frame).
  static int InnerLeft() { return Line::Bar()->cells[Line::kCell]->x + 1; }
  static int InnerRight() {
    const StbarCell& c = *Line::Bar()->cells[Line::kCell];
    return c.x + c.width - 1;
  }
  static constexpr int kUnit = 7 + 4;  // "V" and 4 pixels

  void LabelAtTheLeft(const std::vector<Drawn>& cell) {
    const Drawn* label = Find(cell, L"DC-Bus");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->x, InnerLeft() + Line::kIndent + 1);
    EXPECT_EQ(label->colour, clBlack);
    EXPECT_FALSE(label->bold);
  }
};

using Lines = ::testing::Types<DcBusVc2, DcBusAfe, DcBusVc1>;
TYPED_TEST_SUITE(DcBusCellLinesTest, Lines, LineTypeName);

TYPED_TEST(DcBusCellLinesTest, ShowsTheDrivesVoltageBeforeItsUnitAndDashesWithoutADrive) {
  this->ReportVolts(-612);
  ASSERT_TRUE(this->Begin());
  ASSERT_NE(TypeParam::Bar(), nullptr);
  const int right = this->InnerRight();
  const int unitLeft = right - this->kUnit;

  // Not connected: the dashes where the voltage goes, no unit.
  {
    SCOPED_TRACE("no drive");
    const std::vector<Drawn> cell = this->Cell();
    this->LabelAtTheLeft(cell);
    const Drawn* dashes = this->Find(cell, L"-----");
    ASSERT_NE(dashes, nullptr);
    EXPECT_EQ(dashes->right, unitLeft);
    EXPECT_EQ(dashes->x, unitLeft - 5 * 7);
    EXPECT_EQ(dashes->colour, TypeParam::kDashes);
    EXPECT_FALSE(dashes->bold);
    EXPECT_EQ(this->Find(cell, L"V"), nullptr);
  }

  ASSERT_TRUE(this->Connect());
  ASSERT_TRUE(PumpUntil([&] { return this->Find(this->Cell(), L"-612") != nullptr; }, 10000))
      << "the cell shows the voltage the drive reports";
  const std::vector<Drawn> cell = this->Cell();
  this->LabelAtTheLeft(cell);
  const Drawn* value = this->Find(cell, L"-612");
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->right, unitLeft) << "the voltage's area ends where the unit's begins";
  EXPECT_EQ(value->x, unitLeft - 4 * 7) << "right-aligned";
  EXPECT_EQ(value->colour, clBlue);
  EXPECT_EQ(value->bold, TypeParam::kBold);
  const Drawn* unit = this->Find(cell, L"V");
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->left, unitLeft);
  EXPECT_EQ(unit->right, right);
  EXPECT_EQ(unit->x, unitLeft + 2) << "centred";
  EXPECT_EQ(unit->colour, clBlack);
  EXPECT_FALSE(unit->bold);
  EXPECT_EQ(this->Find(cell, L"-----"), nullptr);
}

}  // namespace
