// The wording of a positioning test window (either line's: the controls of
// PosTestControls plus its measured-speed and position-unit panels), as
// its tests pin it after the window opened in the UI language.
#pragma once
#include <gtest/gtest.h>

#include "platform/ui/Vcl.h"

// What a line's window shows in one language on one motor.
struct PosTestWording {
  const wchar_t* ErrorTime;
  const wchar_t* FlyMargin;
  const wchar_t* PosError;
  const wchar_t* JogSpeed;
  const wchar_t* JogAccel;
  const wchar_t* MeasuredSpeed;
  const wchar_t* PositionUnit;
  const wchar_t* JogPlusHint;
  const wchar_t* SecondProfile;
  bool CountsRowShown;
};

template <class W>
void ExpectPosTestWording(W& w, const PosTestWording& e) {
  const struct {
    TControl* control;
    const wchar_t* caption;
  } captions[] = {
      {w.BitBtn_set_home, L"Set H."},
      {w.BitBtn_ins, L"Insert"},
      {w.Panel_type_profilo, L"Type"},
      {w.FlowPanel_error_time, e.ErrorTime},
      {w.FlowPanel_dpos_fly, e.FlyMargin},
      {w.FlowPanel_error_max, e.PosError},
      {w.FlowPanel_pos_jog_rif, e.JogSpeed},
      {w.FlowPanel_pos_jog_acc, e.JogAccel},
      {w.Panel_vel_mis, e.MeasuredSpeed},
      {w.Panel_pos_unit_mis, e.PositionUnit},
  };
  for (const auto& c : captions) EXPECT_EQ(c.control->Caption(), c.caption);
  EXPECT_EQ(w.SpeedButton_jog_piu->Hint(), e.JogPlusHint);
  EXPECT_EQ(w.BitBtn_pos_test_reset->Hint(), L"Alarms Reset");
  ASSERT_EQ(w.ComboBox_type_profilo->Items->Count(), 2);
  EXPECT_EQ(w.ComboBox_type_profilo->Items->Get(1), e.SecondProfile);
  EXPECT_EQ(w.Panel_Impulsi_giro_Normalizzati->Visible(), e.CountsRowShown);
}
