// "Posizionatore" of the CiA 402 folder: the profile-position objects
// (target position, profile speed, acceleration and deceleration, motion
// profile type), the rounding of the profile (bit 2 of Cia402PositionFlags:
// jerk or smoothing time) and, on a second tab, the position demand values.
// The measured position and the following error stay visible on both tabs.
// The list polled is the one of the tab shown.
#pragma once
#include <cstdint>

#include "pages/FlagBit.h"
#include "pages/PositionControls.h"
#include "vc1/pages/Vc1PagePattern.h"
#include "vc1/pages/Vc1PositionParts.h"

class TVC1Frame_CanDS402_Position : public TVC1PageFrame, public PositionRoundingControls, public PositionProfileRows {
 public:
  TVC1Frame_CanDS402_Position(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_DS402_Position;
  TPageControl* PageControl_pos_control;
  TTabSheet* TabSheet_pos_dat;
  TTabSheet* TabSheet_pos_view;
  TPanel* Panel_pos_motion_profile_type;
  TPanel* Panel_pos_deman_value_str;
  TPanel* Panel_pos_deman_value_dat;
  TPanel* Panel_pos_deman_value_inc_str;
  TPanel* Panel_pos_deman_value_inc_dat;
  TPanel* Panel_pos_mis_inc_str;
  TPanel* Panel_pos_mis_inc_dat;
  TPanel* Panel_pos_mis_str;
  TPanel* Panel_pos_mis_dat;
  TPanel* Panel_pos_error_str;
  TPanel* Panel_pos_error_dat;
  PageFlagBit* Rounding = nullptr;

  void ComboBox_pos_type_profiloChange(TObject*);
  void TabSheet_pos_datShow(TObject*);

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
  void ResolveLists() override;
  PageWatchList* PolledList() override;

 private:
  void ShowProfile();
  Vc1ValueRows values_;
};

namespace VC1Frm_CanDS402_Position {
// 0 the position tab's list, 1 the data tab's.
PageWatchList& List(unsigned tab);
}  // namespace VC1Frm_CanDS402_Position
PAGE_UNIT_ACCESS(VC1Frm_CanDS402_Position, TVC1Frame_CanDS402_Position, VC1Frame_CanDS402_Position)
