// The bit tables of every line's control-word pages after a language
// change, one row per line and bus: the frame connected to the line's
// simulated drive, the page opened from its tree entry, the language
// picked in the main form's menu. The tables draw only the rows that look
// different and keep each row's pixels to copy back when the row takes a
// look it had; after each language change, and after a bit that changed
// meanwhile took back a look it had in the language before, each table
// shows what a whole drawing of its word, with its names in the new
// language, shows. The change keeps the words shown meanwhile.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/forms/FormxMain.h"
#include "platform/sys/Str.h"
#include "tests/pages/lines/CtrlWordLines.h"

namespace {

using namespace ctrlwordlines;

template <class Row>
class CtrlWordLanguageLinesTest : public ShownWords<Row> {};

using Rows = ::testing::Types<Vc2Modbus, Vc2Cia402, AfeCanOpen, AfeModbus, Vc1Modbus, Vc1Cia402>;
struct RowName {
  template <class T>
  static std::string GetName(int) {
    return T::kName;
  }
};
TYPED_TEST_SUITE(CtrlWordLanguageLinesTest, Rows, RowName);

// The words the drive reports, a bit of the status word going back and
// forth in the language before each change so that its row keeps pixels of
// both its looks in that language; then the language changes and the bit
// moves again.
TYPED_TEST(CtrlWordLanguageLinesTest, AfterALanguageChangeEveryRowShowsItsNameInTheNewLanguage) {
  using R = TypeParam;
  constexpr uint16_t kControl = 0x0003, kBit = 1u << 12;
  UiTest::MessageBoxRecorder boxes;
  ASSERT_TRUE(this->OpenPage(R::kStatus, kControl)) << "the page opened from its tree entry";
  ASSERT_TRUE(this->Shows(R::kStatus, kControl));
  ASSERT_TRUE(this->TablesAsDrawnWhole()) << "opened";
  const struct {
    TMenuItem* TFormMain::*item;
    const char* name;
  } languages[] = {{&TFormMain::Menu_Inglese, "English"},
                   {&TFormMain::Menu_Cinese, "Chinese"},
                   {&TFormMain::Menu_Francese, "French"},
                   {&TFormMain::Menu_Italiano, "Italian"}};
  for (const auto& l : languages) {
    SCOPED_TRACE(l.name);
    ASSERT_TRUE(this->Shows(R::kStatus | kBit, kControl));
    ASSERT_TRUE(this->Shows(R::kStatus, kControl));
    const std::wstring hex = this->StatusHex()->Caption().c_str();
    UiTest::ClickMenu(FormMain->*l.item);
    // The page takes the new language without blanking the words it shows.
    EXPECT_EQ(std::wstring(this->StatusHex()->Caption().c_str()), hex);
    EXPECT_EQ(this->Tables()[1].table->Shown(), R::kStatus) << "the status word's table";
    ASSERT_TRUE(this->TablesAsDrawnWhole()) << "after the language change";
    ASSERT_TRUE(this->Shows(R::kStatus | kBit, kControl));
    ASSERT_TRUE(this->TablesAsDrawnWhole()) << "bit 12 set again";
    ASSERT_TRUE(this->Shows(R::kStatus, kControl));
    ASSERT_TRUE(this->TablesAsDrawnWhole()) << "bit 12 clear again";
  }
  EXPECT_EQ(boxes.Count(), 0) << WideToUtf8(boxes.Count() ? boxes.Last().Text : L"");
}

}  // namespace
