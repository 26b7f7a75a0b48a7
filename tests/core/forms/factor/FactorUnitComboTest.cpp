// The factor pages' unit combo: the position units of the application
// type, with the record's unit selected.
#include <gtest/gtest.h>

#include "core/Factor.h"
#include "core/Globvar.h"
#include "core/forms/FactorUnitCombo.h"
#include "platform/ui/UiTest.h"
#include "platform/ui/Vcl.h"

namespace {

// Checks how FillFactorUnitCombo fills a real combo box from a FactorAppRecord: the application
// type decides between angle and length units, and the matching index field decides the selection.
// SetUp runs GlobvarInit first and TearDown runs GlobvarDone last, after the form is gone.
class FactorUnitComboTest : public ::testing::Test {
 protected:
  TForm* form = nullptr;
  TComboBox* combo = nullptr;
  FactorAppRecord r{};
  void SetUp() override {
    GlobvarInit();
    UiTest::EnsureApplication();
    form = new TForm(nullptr);
    combo = new TComboBox(form);
    combo->Parent = form;
    combo->Style = csDropDownList;
    FactorAppDefaults(r);
  }
  void TearDown() override {
    // The form owns the combo, so this frees both.
    delete form;
    GlobvarDone();
  }
};

TEST_F(FactorUnitComboTest, RotaryTypesListAngleUnitsAndSelectTheRotaryIndex) {
  // A leftover entry: the count of 8 below holds only if each fill clears the list first.
  combo->Items->Add(L"old entry");
  for (uint8_t type : {0, 4, 5}) {
    r.AppType = type;
    // The two indexes differ, so reading the wrong field would select entry 1.
    r.RotaryPositionUnit = 4;
    r.LinearUnitIndex = 1;
    FillFactorUnitCombo(combo, r);
    ASSERT_EQ(combo->Items->Count(), 8) << int(type);
    EXPECT_EQ(combo->Items->Strings[0], L"Rad");
    EXPECT_EQ(combo->Items->Strings[7], L"Deg/10³");
    EXPECT_EQ(combo->ItemIndex(), 4);
    EXPECT_EQ(combo->Text(), L"Deg");
  }
}

TEST_F(FactorUnitComboTest, LinearTypesListLengthUnitsAndSelectTheLinearIndex) {
  for (uint8_t type : {1, 2, 3, 6, 7}) {
    r.AppType = type;
    // 7 lies past the six length units, so using the rotary index here could not give entry 4.
    r.RotaryPositionUnit = 7;
    r.LinearUnitIndex = 4;
    FillFactorUnitCombo(combo, r);
    ASSERT_EQ(combo->Items->Count(), 6) << int(type);
    EXPECT_EQ(combo->Items->Strings[2], L"µm");
    EXPECT_EQ(combo->ItemIndex(), 4);
    EXPECT_EQ(combo->Text(), L"inches");
  }
}

TEST_F(FactorUnitComboTest, IndexOutsideTheListSelectsNothing) {
  r.AppType = 6;
  r.LinearUnitIndex = 200;  // from a factor file the load does not check
  FillFactorUnitCombo(combo, r);
  EXPECT_EQ(combo->Items->Count(), 6);
  EXPECT_EQ(combo->ItemIndex(), -1);
  // A null combo must be accepted; returning is the whole check.
  FillFactorUnitCombo(nullptr, r);
}

}  // namespace
