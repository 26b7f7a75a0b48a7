// Both control type pages on the fake link: a choice of the stored type is
// stored, drawn and sent again; the offline instance changes image 1 only
// and sends nothing; leaving a page restores the cursor the diagram set;
// the texts follow the language.
#include "Vc1PageFixture.h"
#include "vc1/diagram/Vc1BlockEngine.h"
#include "vc1/diagram/Vc1ControlDiagrams.h"

using namespace vc1pagetest;

namespace {

// Runs the same checks on the I/O and the Modbus control type page, with the differences between
// them held in a table. Create sets the row's control type and the edit rights, builds the page
// through its callback and returns the frame. The tests then act on the combo, the form or the
// callbacks and look at the images, the shared diagram state and the requests on the fake link.
struct Kind {
  Vc1PageUnit& (*unit)();
  // The callbacks the page tree calls.
  void (*create)(uint8_t view, TWinControl* host);
  uint8_t (*destroy)(uint8_t view);
  TVC1ControlTypeFrame* (*page)(uint8_t view);
  uint32_t offset;
  uint16_t busType;
  int items;
  const wchar_t* lastEnglish;
};

// The text in lastEnglish has to be the one at index items - 1. The captureless lambdas give both
// lookups one function pointer type that returns the base frame.
const Kind kKinds[] = {
    {&VC1Frm_inout_control::Unit, &VC1Frm_inout_control::PageCreate, &VC1Frm_inout_control::PageDestroy,
     [](uint8_t v) -> TVC1ControlTypeFrame* { return VC1Frame_inout_control(v); }, 118, 0, 3, L"[2]Electric Axis"},
    {&VC1Frm_mdb_control::Unit, &VC1Frm_mdb_control::PageCreate, &VC1Frm_mdb_control::PageDestroy,
     [](uint8_t v) -> TVC1ControlTypeFrame* { return VC1Frame_mdb_control(v); }, 466, 1, 4, L"[3]Position"},
};

class ControlTypePage : public Vc1PageTest, public ::testing::WithParamInterface<int> {
 protected:
  const Kind& K() const { return kKinds[GetParam()]; }
  TVC1ControlTypeFrame* Create(uint8_t view) {
    SetControlType(K().busType);
    _VC1.EditRightsWord = 0x01;
    K().create(view, host);
    return K().page(view);
  }
};

TEST_P(ControlTypePage, ChoosingTheStoredTypeStoresDrawsAndSendsItAgain) {
  SetLive(K().offset, 1);
  TVC1ControlTypeFrame* p = Create(0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->ComboBox_type_control->ItemIndex, 1);
  EXPECT_EQ(p->ComboBox_type_control->Items->Count(), K().items);
  link->Clear();
  // A highlight left from before: it has to be null after the choice, which shows that picking the
  // already selected item 1 still has an effect.
  Vc1DiagramState.Highlighted[0] = &vc1diag::Motor;
  UiTest::SelectComboItem(p->ComboBox_type_control, 1);
  EXPECT_EQ(Vc1DiagramState.Highlighted[0], nullptr);
  const auto w = Writes();
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].place, K().offset);
  EXPECT_EQ(w[0].value, 1u);
}

TEST_P(ControlTypePage, TheOfflinePageChangesImageOneOnlyAndSendsNothing) {
  SetImg(0, K().offset, 0);
  SetImg(1, K().offset, 0);
  TVC1ControlTypeFrame* p = Create(1);
  ASSERT_NE(p, nullptr);
  _VxCm.CurrentViewIndex = 1;
  link->Clear();
  UiTest::SelectComboItem(p->ComboBox_type_control, 2);
  EXPECT_EQ(Img(1, K().offset), 2);
  EXPECT_EQ(Img(0, K().offset), 0);
  link->Pump();
  EXPECT_TRUE(link->Requests().empty());
  // The view index is global; the ASSERT stands before its change, so this line is reached even
  // when a check fails.
  _VxCm.CurrentViewIndex = 0;
}

TEST_P(ControlTypePage, LeavingThePageRestoresTheDefaultCursor) {
  ASSERT_NE(Create(0), nullptr);
  Screen->Cursor = crHandPoint;
  K().destroy(0);
  EXPECT_EQ(Screen->Cursor(), crDefault);
  EXPECT_EQ(K().page(0), nullptr);
}

TEST_P(ControlTypePage, AWiderPageCentresTheDiagramAgain) {
  form->SetBounds(0, 0, 1400, 900);
  ASSERT_NE(Create(0), nullptr);
  const int x = Vc1DiagramState.OriginX[0];
  form->SetBounds(0, 0, 1600, 900);
  // The form grew by 200, so a centred diagram moves by half of that, 100.
  EXPECT_EQ(Vc1DiagramState.OriginX[0], x + 100);
  PageSizeInfo info{0, 0, 7};
  // Both are called for either row, so one of them runs without this test having created its page.
  VC1Frm_inout_control::PageSize(0, &info);
  VC1Frm_mdb_control::PageSize(0, &info);
  EXPECT_EQ(info.Mode, 7) << "the mode stays as the caller set it";
}

TEST_P(ControlTypePage, TheLiveComboFollowsTheEditRights) {
  TVC1ControlTypeFrame* p = Create(0);
  ASSERT_NE(p, nullptr);
  struct Case {
    uint16_t rights;
    bool enabled;
  };
  // The second 0x00 shows that the combo is greyed again after it was enabled.
  for (const Case& c : {Case{0x00, false}, Case{0x09, true}, Case{0x00, false}}) {
    _VC1.EditRightsWord = c.rights;
    K().unit().PageState(c.rights);
    EXPECT_EQ(p->ComboBox_type_control->Enabled(), c.enabled) << c.rights;
    EXPECT_EQ(p->ComboBox_type_control->Font->Color, c.enabled ? clWindowText : clInactiveCaption) << c.rights;
  }
}

TEST_P(ControlTypePage, TheItemsFollowTheLanguage) {
  Settings.UiLanguage = 1;
  TVC1ControlTypeFrame* p = Create(0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->ComboBox_type_control->Items->Strings[K().items - 1], K().lastEnglish);
  EXPECT_EQ(p->ComboBox_type_control->Items->Strings[0], L"[0]Speed");
}

// The values are indexes into kKinds; a new row is tested only once its index is added here.
INSTANTIATE_TEST_SUITE_P(IoAndModbus, ControlTypePage, ::testing::Values(0, 1));

}  // namespace
