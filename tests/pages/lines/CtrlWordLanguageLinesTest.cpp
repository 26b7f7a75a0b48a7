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
#include <cwchar>
#include <string>
#include <vector>

#include "afe/fieldbus/modbus/Afefrm_mdb_CwSw.h"
#include "afe/pages/Afefrm_CwSw.h"
#include "afe/tree/AfePageTree.h"
#include "core/DictFields.h"
#include "core/forms/FormxMain.h"
#include "core/forms/Graph_draw.h"
#include "platform/sys/Str.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ImageRects.h"
#include "tests/afe/pages/AfeUsbFrameFixture.h"
#include "tests/vc1/main/FrameFixture.h"
#include "tests/vc2/main/frame/fieldbus/FieldbusFrameFixture.h"
#include "vc1/fieldbus/canopen/VC1Frm_CanDS402_Ctrl.h"
#include "vc1/fieldbus/modbus/VC1Frm_mdb_ctrl.h"
#include "vc2/fieldbus/canopen/Vc2frm_CanDS402_Ctrl.h"
#include "vc2/fieldbus/modbus/Vc2frm_mdb_ctrl.h"
#include "vc2/pages/control/Vc2CtrlWordPage.h"

namespace {

// A table as a page shows it, and the names it draws the word with.
struct ShownTable {
  const char* what;
  const BitTableImage* table;
  const BitNameRecord* names;
};

// Whether the table's image shows what a whole drawing of its word gives,
// with its names in the language in use, in the image's size and font.
::testing::AssertionResult ShowsAsDrawnWhole(const ShownTable& t) {
  TImage* shown = t.table->Image();
  if (!shown) return ::testing::AssertionFailure() << t.what << ": no image";
  TBitmap whole;
  whole.SetSize(shown->Width(), shown->Height());
  whole.Canvas()->Font->Assign(*shown->GetCanvas()->Font);
  DrawBitTable(whole.Canvas(), shown->Width(), shown->Height(), t.table->Shown(), t.names, true, true);
  if (SameImageColours(shown->GetCanvas(), TRect(0, 0, shown->Width(), shown->Height()), whole.Canvas(), 0, 0))
    return ::testing::AssertionSuccess();
  std::string rows;
  for (int bit = 0; bit < 16; ++bit) {
    const TRect r = t.table->RowRect(bit);
    if (!SameImageColours(shown->GetCanvas(), r, whole.Canvas(), r.Left, r.Top)) rows += " " + std::to_string(bit);
  }
  return ::testing::AssertionFailure() << t.what << " showing " << t.table->Shown() << " in language "
                                       << unsigned{Settings.UiLanguage} << ": rows unlike a whole drawing:" << rows;
}

// ---- the lines' pages ---------------------------------------------------------------

// VC2 over USB: the pages share one frame and its word tables.
class Vc2Line : public Vc2FieldbusFrameTest {
 protected:
  Vc2Line(uint16_t source, const wchar_t* root, PageUnit& (*unit)()) : source_(source), root_(root), unit_(unit) {}
  bool OpenPage(uint16_t status, uint16_t control) {
    DriveWords(status, control);
    if (!StartFieldbus(source_) || !Vc2FieldbusFrameTest::OpenPage({root_, L"Controllo"})) return false;
    page_ = PageInstance<TVC2CtrlWordFrame>(unit_(), 0);
    return page_ != nullptr;
  }
  void DriveWords(uint16_t status, uint16_t control) {
    sim_.SetStatusBytes(8, {static_cast<uint8_t>(status), static_cast<uint8_t>(status >> 8),
                            static_cast<uint8_t>(control), static_cast<uint8_t>(control >> 8)});
  }
  TPanel* StatusHex() const { return page_->Panel_status_word_dat; }
  std::vector<ShownTable> Tables() const {
    return {{"control word", &page_->Words->Words()[0].bits.Table(), page_->Words->NamesShown(0)},
            {"status word", &page_->Words->Words()[1].bits.Table(), page_->Words->NamesShown(1)}};
  }
  static constexpr uint16_t kStatus = 0x0200;  // bit 9: the drive follows its bus

 private:
  uint16_t source_;
  const wchar_t* root_;
  PageUnit& (*unit_)();
  TVC2CtrlWordFrame* page_ = nullptr;
};

class Vc2Modbus : public Vc2Line {
 public:
  static constexpr const char* kName = "VC2_Modbus";

 protected:
  Vc2Modbus() : Vc2Line(1, L"ModBus", &Vc2frm_mdb_ctrl::Unit) {}
};

class Vc2Cia402 : public Vc2Line {
 public:
  static constexpr const char* kName = "VC2_CiA402";

 protected:
  Vc2Cia402() : Vc2Line(2, L"CanOpen CiA402", &Vc2frm_CanDS402_Ctrl::Unit) {}
};

// The AFE over USB: its pages share the word tables with the VC2 pages.
template <bool kModbus>
class AfeLine : public AfeUsbFrameTest {
 public:
  static constexpr const char* kName = kModbus ? "AFE_Modbus" : "AFE_CANopen";

 protected:
  bool OpenPage(uint16_t status, uint16_t control) {
    if (kModbus) {
      sim_.SetImageU16(AfeFields::kControlSource.offset, 1);
    } else {
      sim_.SetFieldbusBoard(1);
      sim_.SetImageU16(AfeFields::kFieldbusFlags.offset, 0x001A);
      sim_.SetImageU16(AfeFields::kControlSource.offset, 2);
    }
    DriveWords(status, control);
    const PageNode& node = kModbus ? AfeModbusControlNode() : AfeBusControlNode();
    if (!StartConnected() || !Pump([&] { return AfeFindTreeNode(Tree(), &node) != nullptr; })) return false;
    Open(node);
    words_ = kModbus ? (AfeFrame_mdb_CwSw(0) ? AfeFrame_mdb_CwSw(0)->Words : nullptr)
                     : (AfeFrame_CwSw(0) ? AfeFrame_CwSw(0)->Words : nullptr);
    statusHex_ = kModbus ? (AfeFrame_mdb_CwSw(0) ? AfeFrame_mdb_CwSw(0)->Panel_status_word_dat : nullptr)
                         : (AfeFrame_CwSw(0) ? AfeFrame_CwSw(0)->Panel_status_word_dat : nullptr);
    return words_ && statusHex_;
  }
  void DriveWords(uint16_t status, uint16_t control) {
    sim_.SetStatusBytes(8, {static_cast<uint8_t>(status), static_cast<uint8_t>(status >> 8),
                            static_cast<uint8_t>(control), static_cast<uint8_t>(control >> 8)});
  }
  TPanel* StatusHex() const { return statusHex_; }
  std::vector<ShownTable> Tables() const {
    return {{"control word", &words_->Words()[0].bits.Table(), words_->NamesShown(0)},
            {"status word", &words_->Words()[1].bits.Table(), words_->NamesShown(1)}};
  }
  static constexpr uint16_t kStatus = 0x0200;

 private:
  PageWordTables* words_ = nullptr;
  TPanel* statusHex_ = nullptr;
};
using AfeCanOpen = AfeLine<false>;
using AfeModbus = AfeLine<true>;

// VC1 over its serial line; its pages keep their own tables.
template <bool kModbus>
class Vc1Line : public vc1frame::Vc1FrameTest {
 public:
  static constexpr const char* kName = kModbus ? "VC1_Modbus" : "VC1_CiA402";

 protected:
  bool OpenPage(uint16_t status, uint16_t control) {
    sim->Drive().WithImage([](std::vector<uint8_t>& img) {
      vc1frame::PutBe16(img, vc1off::ControlType, kModbus ? 1 : 2);
    });
    DriveWords(status, control);
    TVC1FrameMain* f = Open();
    if (!f) return false;
    ConnectOnline();
    if (HasFatalFailure()) return false;
    return OpenEntry(f, kModbus ? L"ModBus" : L"CanOpen CiA402", L"Controllo") &&
           (kModbus ? VC1Frame_mdb_ctrl(0) != nullptr : VC1Frame_CanDS402_Ctrl(0) != nullptr);
  }
  void DriveWords(uint16_t status, uint16_t control) {
    simvc1::Vc1Status st;
    st.statusWord = status;
    st.statusWord2 = control;
    sim->SetStatus(st);
  }
  TPanel* StatusHex() const {
    return kModbus ? VC1Frame_mdb_ctrl(0)->Panel_status_word_dat : VC1Frame_CanDS402_Ctrl(0)->Panel_status_word_dat;
  }
  std::vector<ShownTable> Tables() const {
    if (kModbus) {
      const TVC1Frame_mdb_ctrl* p = VC1Frame_mdb_ctrl(0);
      return {{"control word", &p->ControlTable(), Vc1WordBitNames(Vc1WordTable::MdbControl, p->SelectorShown)},
              {"status word", &p->StatusTable(), Vc1WordBitNames(Vc1WordTable::MdbStatus, p->SelectorShown)}};
    }
    const TVC1Frame_CanDS402_Ctrl* p = VC1Frame_CanDS402_Ctrl(0);
    return {{"control word", &p->ControlTable(), p->ControlNames},
            {"status word", &p->StatusTable(), p->StatusNames}};
  }
  static constexpr uint16_t kStatus = 0x0237;  // operation enabled, under remote control
};
using Vc1Modbus = Vc1Line<true>;
using Vc1Cia402 = Vc1Line<false>;

template <class Row>
class CtrlWordLanguageLinesTest : public Row {
 protected:
  // The drive's status word changed to `status` and shown by the page.
  bool Shows(uint16_t status, uint16_t control) {
    this->DriveWords(status, control);
    wchar_t hex[8];
    std::swprintf(hex, 8, L"%04Xh", static_cast<unsigned>(status));
    return PumpUntil([&] { return this->StatusHex()->Caption() == hex; }, 5000);
  }
  // Every table shows what a whole drawing shows, within the wait.
  ::testing::AssertionResult TablesAsDrawnWhole() {
    for (const ShownTable& t : this->Tables()) {
      PumpUntil([&] { return static_cast<bool>(ShowsAsDrawnWhole(t)); }, 3000);
      ::testing::AssertionResult shown = ShowsAsDrawnWhole(t);
      if (!shown) return shown;
    }
    return ::testing::AssertionSuccess();
  }
};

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
