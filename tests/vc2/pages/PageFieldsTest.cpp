// Every built page against the dictionary: each field a page edits or polls
// is a row of the line's tables with the same size, and a caption that is a
// field's name is that row's name in every language. A page whose field or
// caption drifts away from its row fails here.
#include "PageFixture.h"

using namespace pagetest;

namespace {

// The row at a place of the VC2 line, whatever bus controls the drive
// (searched row by row, not through the lists the pages use).
const VarDescriptor* RowAt(uint32_t place) {
  for (const VariableTable* t : {&Vc2VariableTable, &Vc2ExtraTable}) {
    for (uint32_t i = 0; i < t->count; ++i) {
      if (t->rows[i].var == place) return &t->rows[i];
    }
  }
  return nullptr;
}

struct Setting {
  uint16_t controlSource;
  uint16_t settingFlags2;  // image offset 1466: bit 9 the CiA 402 current limit
  const char* what;
};
void PrintTo(const Setting& s, std::ostream* os) { *os << s.what; }
// The control sources under which the pages bind other fields.
const Setting kSettings[] = {
    {0, 0, "I/O"},      {2, 0, "CANopen, drive limit"}, {3, 1u << 9, "EtherCAT, CiA 402 limit"},
    {5, 0, "Profibus"}, {6, 0, "EtherNet/IP"},
};

class PageFieldsTest : public PageTest, public ::testing::WithParamInterface<Setting> {};

TEST_P(PageFieldsTest, EveryEditedAndPolledFieldIsARowOfItsSize) {
  const Setting s = GetParam();
  SetControlSource(s.controlSource);
  SetImg(0, 1466, s.settingFlags2);
  SetImg(1, 1466, s.settingFlags2);
  for (PageUnit* u : kUnits) {
    SCOPED_TRACE(u->Name);
    for (uint8_t view : {0, 1}) {
      u->PageCreate(view, host);
      TPageFrame* f = u->Instance(view);
      ASSERT_NE(f, nullptr);
      for (const auto& e : f->Editors()) {
        const uint32_t place = DevPlaceOf(DictActive(), e->FieldAddress());
        const VarDescriptor* row = RowAt(place);
        ASSERT_NE(row, nullptr) << "editor at place " << place;
        EXPECT_EQ(VarSize(row->attr), e->FieldSize()) << "editor at place " << place;
      }
    }
    for (PageWatchList* list : u->Lists()) {
      for (uint16_t i = 0; i < list->Count(); ++i) {
        const PageWatchField& w = list->Field(i);
        const uint32_t place = w.live ? kPlaceLive + w.offset : w.offset;
        const VarDescriptor* row = RowAt(place);
        ASSERT_NE(row, nullptr) << "polled field at place " << place;
        EXPECT_EQ(VarSize(row->attr), w.size) << "polled field at place " << place;
        // A live value is received behind its shown slot (a single value
        // right behind, a value of a record behind the whole record), in a
        // slot that is no variable of its own.
        if (w.live) {
          EXPECT_GE(w.receivedOffset, w.offset + w.size) << "polled field at place " << place;
          for (uint32_t b = 0; b < w.size; ++b)
            EXPECT_EQ(RowAt(kPlaceLive + w.receivedOffset + b), nullptr) << "received slot of place " << place;
        }
      }
    }
    u->PageDestroy(0);
    u->PageDestroy(1);
  }
}

INSTANTIATE_TEST_SUITE_P(ControlSources, PageFieldsTest, ::testing::ValuesIn(kSettings),
                         [](const ::testing::TestParamInfo<Setting>& i) {
                           return "ControlSource" + std::to_string(i.param.controlSource);
                         });

class PageCaptionsTest : public PageTest {};

// The limits page: the speed group is named after the speed limit it edits,
// the current group after the drive's current limit, the hint of the
// maximum current after the maximum current limit (image offset 58) it is
// computed from.
TEST_F(PageCaptionsTest, LimitsCaptionsAreTheNamesOfTheirRowsInEveryLanguage) {
  SetControlSource(1);
  SetImg(0, 1466, 0);
  Vc2frm_limiti::Unit().PageCreate(0, host);
  TVC2Frame_limiti* page = VC2Frame_limiti(0);
  ASSERT_NE(page, nullptr);
  const VarDescriptor* speed = RowAt(DevPlaceOf(DictActive(), page->MemoSpeedLimit->Field));
  const VarDescriptor* current = RowAt(DevPlaceOf(DictActive(), page->MemoCurrentLimit->Field));
  const VarDescriptor* maxCurrent = RowAt(58);
  ASSERT_TRUE(speed && current && maxCurrent);
  ASSERT_EQ(current->var, 1376u) << "under Modbus the editor edits the drive's own current limit";
  for (uint8_t lang = 0; lang < 4; ++lang) {
    Settings.UiLanguage = lang;
    Vc2frm_limiti::Unit().PageTexts(0);
    SCOPED_TRACE(lang);
    EXPECT_EQ(page->GroupBox_lim_vel->Caption(), speed->names[lang]);
    EXPECT_EQ(page->GroupBox_lim_cor->Caption(), current->names[lang]);
    EXPECT_EQ(page->Panel_MaxCurrentLimit->Hint(), maxCurrent->names[lang]);
  }
  // The texts the drive's documentation gives for two of the languages.
  Settings.UiLanguage = 0;
  Vc2frm_limiti::Unit().PageTexts(0);
  EXPECT_EQ(page->GroupBox_lim_vel->Caption(), L"Limite velocità");
  EXPECT_EQ(page->GroupBox_lim_cor->Caption(), L"Limite corrente");
  Settings.UiLanguage = 1;
  Vc2frm_limiti::Unit().PageTexts(0);
  EXPECT_EQ(page->GroupBox_lim_vel->Caption(), L"Speed limit");
  EXPECT_EQ(page->GroupBox_lim_cor->Caption(), L"Current limit");
}

}  // namespace
