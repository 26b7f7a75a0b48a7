// Speed ramps page ("Rampe" below "Velocità Principale"): acceleration and
// deceleration for each direction of rotation (1568..1580), the jerk of
// S-shaped ramps (1584), the ramps and S-ramp enables (bits 3 and 4 of
// "Drive flag3", 1590), and the speed-over-time picture of the ramp shown
// (core/forms/RampDrawing.h). A value changed in the drive switches to its
// tab and marks its part of the picture.
#pragma once
#include <cstdint>

#include "core/forms/RampDrawing.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_mdb_speed_rampe : public TVC2PageFrame {
 public:
  TVC2Frame_mdb_speed_rampe(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_rampe;
  TPageControl* PageControl_rampe;
  TTabSheet* TabSheet_rampe_CW;
  TTabSheet* TabSheet_rampe_CCW;
  TTabSheet* TabSheet_rampe_S;
  TFlowPanel* FlowPanel_accel_cw;
  TFlowPanel* FlowPanel_decel_cw;
  TFlowPanel* FlowPanel_accel_ccw;
  TFlowPanel* FlowPanel_decel_ccw;
  TFlowPanel* FlowPanel_jerk;
  TCheckBox* CheckBox_enable_rampe;
  TPanel* Panel_enable_rampe_on_off;
  TPanel* Panel_par_cm_vel_flg_dat_enable_rampe;
  TCheckBox* CheckBox_enable_rampe_S;
  TPanel* Panel_enable_rampe_S_on_off;
  TPanel* Panel_par_cm_vel_flg_dat_enable_rampe_S;
  TPanel* Panel_ramp;
  TImage* Image_ramp;

  uint32_t ShownCwAccel = 0, ShownCwDecel = 0;
  uint32_t ShownCcwAccel = 0, ShownCcwDecel = 0;
  uint32_t ShownJerk = 0;
  RampMark HighlightPart = RampMark::None;
  uint32_t DrawnAccel = 0, DrawnDecel = 0;
  uint8_t DrawnDirection = 1;
  uint32_t PictureDraws = 0;  // pictures drawn (tests)

  void CheckBox_enable_rampeClick(TObject*);
  void CheckBox_enable_rampe_SClick(TObject*);
  void TabSheet_rampe_CWShow(TObject*);
  void TabSheet_rampe_CCWShow(TObject*);
  void TabSheet_rampe_SShow(TObject*);

  // The geometry of the picture as it would be drawn now.
  RampGeometry Geometry() const;
  // Draws the picture with the drawn pair and direction and `mark`, into
  // Image_ramp, or into `canvas` (w x h) when one is given.
  void DrawRamp(RampMark mark, TCanvas* canvas = nullptr, int w = 0, int h = 0);
  // Compares the image with the shown values and redraws one change.
  void TrackChanges();

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const Vc2RefreshGate& gate) override;
  uint8_t PollMode(Vc2WatchList& list) override { return Vc2FirstItemBusKind(list); }

 private:
  void ShowFlags();
  uint32_t U32(const DictImageField& f) const;
};

namespace Vc2frm_mdb_speed_rampe {
Vc2PageUnit& Unit();
}
inline TVC2Frame_mdb_speed_rampe* VC2Frame_mdb_speed_rampe(uint8_t view) {
  return Vc2PageInstance<TVC2Frame_mdb_speed_rampe>(Vc2frm_mdb_speed_rampe::Unit(), view);
}
