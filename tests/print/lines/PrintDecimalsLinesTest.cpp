// Values with decimals in each line's parameter list, as the user previews
// it: the line's frame connected to its simulated drive, the main form's
// print preview menu, the I/O list. Each value is the drive's, scaled by its
// decimals (the dictionary's or the list's own), with leading zeros, its
// sign and the user's decimal separator. One fixture per line, each with its
// fields: a new line is one more type in the list at the bottom.
//
// The preview's cells in French, the longest wording: the motor type's
// value (VC2 and VC1 print one) is drawn whole inside its cell.
#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "afe/main/AfeFrmMain.h"
#include "core/ByteOrder.h"
#include "core/Globvar.h"
#include "core/forms/FormxMain.h"
#include "core/forms/MemoUpDwx.h"
#include "dict/AfeFields.h"
#include "dict/Vc1Fields.h"
#include "platform/ui/ScreenText.h"
#include "tests/afe/pages/AfeUsbFrameFixture.h"
#include "tests/print/PrintDumpLines.h"
#include "tests/sim/vc2/SimVc2Drive.h"
#include "tests/support/PumpUntil.h"
#include "tests/vc1/main/FrameFixture.h"
#include "tests/vc2/files/print/PrintFrameParts.h"
#include "tests/vc2/main/frame/FrameFixture.h"

namespace {

// A field the drive holds, its row's Italian description and what the list
// shows for it.
struct DecimalRow {
  uint32_t place;
  uint16_t value;
  const wchar_t* description;
  const wchar_t* shown;
};

// Whether the line's live image holds the rows' values (host order).
bool Holds(std::mutex& lock, const uint8_t* image, const std::vector<DecimalRow>& rows) {
  std::lock_guard<std::mutex> lk(lock);
  for (const DecimalRow& r : rows)
    if (byteorder::Le16(image + r.place) != r.value) return false;
  return true;
}

// The VC2 frame on the simulated VC2 over USB: the motor's currents, two
// decimals.
class Vc2Line : public PdfPrintFrameTest<Vc2FrameTest> {
 protected:
  static std::vector<DecimalRow> Rows() {
    return {{222, 5, L"Corrente nominale", L"0,05"}, {224, 12345, L"Corrente picco", L"123,45"}};
  }
  // A rotary synchronous motor, the longest of the motor types in French.
  static DecimalRow MotorTypeRow() { return {218, 0, L"", L"0 - Moteur synchrone AP, rotatif"}; }
  bool ConnectWith(const std::vector<DecimalRow>& rows) {
    for (const DecimalRow& r : rows) sim_.SetImageU16(r.place, r.value);
    if (!sim_.StartUsb()) return false;
    Start(1, 2);
    if (!PumpUntil([&] { return Frame()->ComboBox_com->Items->GetCount() > 0; }, 5000)) return false;
    Frame()->ComboBox_com->ItemIndex = 0;
    UiTest::Click(Frame()->BitBtn_connect);
    return PumpUntil([&] { return Holds(_VC2.ImageLock, _VC2.DriveImage[0], rows); }, 15000);
  }
  TSimVc2Drive sim_;
};

// The AFE frame, entered through the main form's line switch, on the
// simulated AFE: the dictionary's decimals, a negative phase offset.
class AfeLine : public PdfPrintFrameTest<AfeUsbFrameTest> {
 protected:
  static std::vector<DecimalRow> Rows() {
    return {{AfeFields::kControlPhaseOffset.offset, static_cast<uint16_t>(-5), L"Offset fase controllo", L"-0,05"},
            {AfeFields::kMaximumVoltage.offset, 1234, L"Tensione massima", L"123,4"}};
  }
  bool ConnectWith(const std::vector<DecimalRow>& rows) {
    for (const DecimalRow& r : rows) sim_.SetImageU16(r.place, r.value);
    if (!StartConnected()) return false;
    return PumpUntil([&] { return Holds(_AFE.ImageLock, _AFE.DriveImage[0], rows); }, 15000);
  }
};

// The VC1 frame, chosen in the AFE frame's device selector, on the
// simulated VC1 over its serial line: the I2t rows of the reserved set-up.
class Vc1Line : public PdfPrintFrameTest<vc1frame::Vc1FrameTest> {
 protected:
  static std::vector<DecimalRow> Rows() {
    return {{Vc1Fields::kI2tFrequencyLimit.offset, 5, L"Limite frequenza I2t", L"0,05"},
            {Vc1Fields::kDriveI2tTime.offset, 1234, L"Tempo I2t drive", L"123,4"}};
  }
  static DecimalRow MotorTypeRow() {
    return {Vc1Fields::kMotorType.offset, 0, L"", L"0 - Moteur synchrone AP, rotatif"};
  }
  bool ConnectWith(const std::vector<DecimalRow>& rows) {
    sim->Drive().WithImage([&](std::vector<uint8_t>& img) {
      for (const DecimalRow& r : rows) vc1frame::PutBe16(img, r.place, r.value);  // the drive's order
    });
    if (!Open()) return false;
    ConnectOnline();
    return !HasFatalFailure() && PumpUntil([&] { return Holds(_VC1.ImageLock, _VC1.DriveImage[0], rows); });
  }
};

template <class Line>
class PrintDecimalsLinesTest : public Line {
 protected:
  void SetUp() override {
    Line::SetUp();
    memo::SetDecimalSeparator(L',');  // an Italian user's
  }
  void TearDown() override {
    memo::SetDecimalSeparator(0);
    Line::TearDown();
  }
};

using Lines = ::testing::Types<Vc2Line, AfeLine, Vc1Line>;
struct LineName {
  template <class T>
  static std::string GetName(int) {
    if constexpr (std::is_same_v<T, Vc2Line>) return "VC2";
    if constexpr (std::is_same_v<T, AfeLine>) return "AFE";
    return "VC1";
  }
};
TYPED_TEST_SUITE(PrintDecimalsLinesTest, Lines, LineName);

TYPED_TEST(PrintDecimalsLinesTest, ThePreviewShowsTheDrivesValuesWithTheirDecimals) {
  const std::vector<DecimalRow> rows = TypeParam::Rows();
  ASSERT_TRUE(this->ConnectWith(rows));
  ASSERT_TRUE(PumpUntil([] { return FormMain && FormMain->Menu_AnteprimadiStampa->Enabled(); }));
  std::wstring dump;
  {
    const PreviewListAnswers answers(0);  // the I/O list
    UiTest::ClickMenu(FormMain->Menu_AnteprimadiStampa);
    dump = answers.dump;
  }
  ASSERT_FALSE(dump.empty()) << "the preview showed the list";
  for (const DecimalRow& r : rows) {
    SCOPED_TRACE(r.description);
    std::vector<std::wstring> found;
    std::wstringstream in(dump);
    for (std::wstring l; std::getline(in, l);)
      if (l.find(std::wstring(L"|") + r.description + L"|") != std::wstring::npos) found.push_back(l);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(PrintDumpValueOf(found[0]), r.shown) << found[0];
  }
}

// While it lives, previews the I/O list and turns every page of it, each
// drawn before the next; keeps the pages counted.
struct PreviewEveryPage {
  PreviewEveryPage()
      : answer([this](TForm& f) {
          if (auto* sel = dynamic_cast<TDevForm_Set_Print*>(&f)) {
            UiTest::SelectRadioItem(sel->RadioGroup_print_list_select, 0);
            UiTest::Click(sel->BitBtn_preview);
            return;
          }
          if (auto* p = dynamic_cast<TForm_print_preview*>(&f)) {
            const auto status = [p] { return std::wstring(p->StatusBar_status->Panels->Items[0]->Text()); };
            WaitUntil([&] { return !status().empty(); }, 5000, [] { UiTest::ProcessMessagesFor(5); });
            pages = _VxCm.PrwDat.PageCount;
            for (uint32_t page = 2; page <= pages; ++page) {
              const std::wstring before = status();
              UiTest::Click(p->BitBtn_prn_next_pg);
              WaitUntil([&] { return status() != before; }, 5000, [] { UiTest::ProcessMessagesFor(5); });
            }
            UiTest::Click(p->BitBtn_close);
          }
        }) {}
  uint32_t pages = 0;
  UiTest::ModalAnswerer answer;
};

template <class Line>
class PrintCellsLinesTest : public PrintDecimalsLinesTest<Line> {};

using MotorLines = ::testing::Types<Vc2Line, Vc1Line>;
TYPED_TEST_SUITE(PrintCellsLinesTest, MotorLines, LineName);

TYPED_TEST(PrintCellsLinesTest, TheFrenchMotorTypeShowsWholeInItsCell) {
  const DecimalRow motor = TypeParam::MotorTypeRow();
  ASSERT_TRUE(this->ConnectWith({motor}));
  UiTest::ClickMenu(FormMain->Menu_Francese);
  ASSERT_TRUE(PumpUntil([] { return FormMain->Menu_AnteprimadiStampa->Enabled(); }));
  UiTest::DrawnTextRecorder drawn;
  {
    const PreviewEveryPage preview;
    UiTest::ClickMenu(FormMain->Menu_AnteprimadiStampa);
    ASSERT_GT(preview.pages, 0u) << "the preview showed the list";
  }
  // The value cell's room as the preview laid it out: the cell less its
  // inset on the right, where the value is aligned.
  const _Prw_Dat& job = _VxCm.PrwDat;
  const int room = static_cast<int>(job.ValueWidth - job.CellInset);
  int seen = 0;
  for (const UiTest::DrawnText& t : drawn.Texts) {
    if (std::wstring(t.Text.c_str()) != motor.shown) continue;
    ++seen;
    EXPECT_LE(t.Width, room) << "drawn " << t.Width << " pixels wide at x " << t.X;
  }
  EXPECT_GT(seen, 0) << "the preview drew the motor type";
}

}  // namespace
