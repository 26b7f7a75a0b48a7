// The wording of a positioning test window (either line's: the controls of
// PosTestControls plus its measured-speed and position-unit panels), as
// its tests pin it after the window opened in the UI language.
#pragma once
#include <array>
#include <utility>

#include <gtest/gtest.h>

#include "platform/ui/Vcl.h"

// Checks the window's wording. `captions` in this order: error time, fly
// margin, position error, jog speed, jog acceleration, measured speed,
// position unit; then the jog-plus hint, the second profile type and
// whether the normalised counts row shows. The captions both lines word
// alike are checked as well.
template <class W>
void ExpectPosTestWording(W& w, const std::array<const wchar_t*, 7>& captions, const wchar_t* jogPlusHint,
                          const wchar_t* secondProfile, bool countsRowShown) {
  TControl* const lineWorded[] = {w.FlowPanel_error_time,  w.FlowPanel_dpos_fly, w.FlowPanel_error_max,
                                  w.FlowPanel_pos_jog_rif, w.FlowPanel_pos_jog_acc, w.Panel_vel_mis,
                                  w.Panel_pos_unit_mis};
  for (size_t i = 0; i < captions.size(); ++i) EXPECT_EQ(lineWorded[i]->Caption(), captions[i]) << "caption " << i;
  const std::pair<TControl*, const wchar_t*> alike[] = {
      {w.BitBtn_set_home, L"Set H."}, {w.BitBtn_ins, L"Insert"}, {w.Panel_type_profilo, L"Type"}};
  for (const auto& [control, caption] : alike) EXPECT_EQ(control->Caption(), caption);
  EXPECT_EQ(w.SpeedButton_jog_piu->Hint(), jogPlusHint);
  EXPECT_EQ(w.BitBtn_pos_test_reset->Hint(), L"Alarms Reset");
  ASSERT_EQ(w.ComboBox_type_profilo->Items->Count(), 2);
  EXPECT_EQ(w.ComboBox_type_profilo->Items->Get(1), secondProfile);
  EXPECT_EQ(w.Panel_Impulsi_giro_Normalizzati->Visible(), countsRowShown);
}
