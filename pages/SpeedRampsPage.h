// The speed ramps page every line with a ramps page shares ("Rampe" below
// "Velocità Principale"): acceleration and deceleration for each direction
// of rotation, the jerk of S-shaped ramps, the ramps and S-ramp enables
// (bits 3 and 4 of a flag word), and the speed-over-time picture of the
// ramp shown (core/forms/RampDrawing.h). A value changed in the drive
// switches to its tab and marks its part of the picture.
//
// The line is a parameter: its records (PageLine), the image offsets of
// its fields and the redraw of its control block diagram. Each line's unit
// derives its frame from this one and adds its editors (CreateEditors,
// with its own limits). User-interface thread only.
#pragma once
#include <cstdint>

#include "core/forms/RampDrawing.h"
#include "pages/PagePattern.h"

// Where a line keeps the values of the page.
struct SpeedRampsFields {
  uint32_t accelCw, decelCw, accelCcw, decelCcw;  // 32 bits each, host order
  uint32_t jerk;                                  // 32 bits
  uint32_t flags;                                 // bit 3 ramps, bit 4 S ramps
  void (*redrawDiagram)();                        // the line's control block diagram
};

class TSpeedRampsFrame : public TPageFrame {
 public:
  TSpeedRampsFrame(TComponent* owner, uint8_t view, const PageLine& line, const SpeedRampsFields& fields);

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

  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;

 protected:
  const SpeedRampsFields& RampFields() const { return fields_; }

 private:
  void ShowFlags();
  uint32_t U32(uint32_t offset) const;
  SpeedRampsFields fields_;
};
