// The controls of the profile positioner that the positioner pages of the
// lines build and name alike (the CiA 402 positioner, the PROFIdrive
// positioner, the Modbus positioner and the Modbus position settings), and
// the builders of the rows they stack alike; each page gives its own sizes
// and its own way of making an editor row. User-interface thread.
#pragma once
#include "pages/PagePattern.h"
#include "platform/ui/Vcl.h"

// The rounding of the profile: the mode (by jerk or by time) with the
// flag's state panel, the jerk row and the smoothing-time row.
struct PositionRoundingControls {
  TGroupBox* GroupBox_rounding = nullptr;
  TPanel* Panel_rounding_mode = nullptr;
  TComboBox* ComboBox_pos_jerk_time = nullptr;
  TPanel* Panel_flgx_pos_jerk_time = nullptr;
  TFlowPanel* FlowPanel_pos_jerk = nullptr;
  TFlowPanel* FlowPanel_pos_time_smooth = nullptr;
};

// The profile rows: the profile type and the target, speed, acceleration
// and deceleration editors.
struct PositionProfileRows {
  TComboBox* ComboBox_pos_type_profilo = nullptr;
  TFlowPanel* FlowPanel_pos_rif = nullptr;
  TFlowPanel* FlowPanel_pos_speed = nullptr;
  TFlowPanel* FlowPanel_pos_accel = nullptr;
  TFlowPanel* FlowPanel_pos_decel = nullptr;
};

// Where a page puts its rounding group, in its own sizes: the group in its
// parent (and the height its title group is made with, 0 for none), the
// mode row's width, height, flag panel width and top inside the group, and
// the tops of the jerk and smoothing-time rows inside the group.
struct PositionRoundingPlace {
  int left = 0, top = 0, width = 0, height = 0;
  int titleHeight = 0;
  int modeWidth = 0, rowHeight = 0, flagWidth = 0, modeTop = 0;
  int jerkTop = 0, smoothTop = 0;
};

// The rounding group on its place: the titled group, the mode row (combo
// and flag panel), then the jerk and smoothing-time rows, each made by
// `field(group, top)`. Frame: a page frame with PositionRoundingControls.
template <class Frame, class Field>
void NewPositionRounding(Frame& page, TWinControl* parent, const PositionRoundingPlace& p, Field&& field) {
  page.GroupBox_rounding = page.NewTitleGroup(parent, 13, alNone, p.titleHeight);
  page.GroupBox_rounding->SetBounds(p.left, p.top, p.width, p.height);
  page.Panel_rounding_mode = page.NewComboRow(page.GroupBox_rounding, 4, p.modeWidth, p.rowHeight, 120, p.flagWidth,
                                              page.ComboBox_pos_jerk_time, page.Panel_flgx_pos_jerk_time);
  page.Panel_rounding_mode->Top = p.modeTop;
  page.FlowPanel_pos_jerk = field(page.GroupBox_rounding, p.jerkTop);
  page.FlowPanel_pos_time_smooth = field(page.GroupBox_rounding, p.smoothTop);
}

// The target, speed, acceleration and deceleration rows, `step` apart from
// `top` down, each made by `field(parent, top)`. Frame: a page frame with
// PositionProfileRows.
template <class Frame, class Field>
void NewPositionProfileRows(Frame& page, TWinControl* parent, int top, int step, Field&& field) {
  page.FlowPanel_pos_rif = field(parent, top);
  page.FlowPanel_pos_speed = field(parent, top + step);
  page.FlowPanel_pos_accel = field(parent, top + 2 * step);
  page.FlowPanel_pos_decel = field(parent, top + 3 * step);
}
