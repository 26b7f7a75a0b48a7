// CiA 402 profile position page ("Posizionatore" in the CiA 402 folder):
// target position, profile velocity, acceleration and deceleration, the
// motion profile type (6086h: -1, 0 or 3; any other value shows the first
// item), the relative-positioning option (bits 0 and 1 of 60F2h, the other
// bits kept) and the rounding by jerk or by time (bit 2 of the shared byte
// 201Ah, written whole). The tab "Data" shows the position demand values;
// the position actual value, the following error and the velocity offset
// stand below the tabs. Each tab polls its own list, the first read one
// interval after the page opens.
#pragma once
#include "pages/PositionControls.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class PageBitsCombo;
class Vc2CanFlags2Bit;

class TVC2Frame_CanDS402_Position : public TPageFrame, public PositionRoundingControls, public PositionProfileRows {
 public:
  TVC2Frame_CanDS402_Position(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_DS402_Position;
  TPageControl* PageControl_pos_control;
  TTabSheet* TabSheet_pos_dat;
  TTabSheet* TabSheet_pos_view;
  TPanel* Panel_pos_motion_profile_type;
  TPanel* Panel_RelativeOption;
  TComboBox* ComboBox_RelativeOption;
  TPanel* Panel_pos_deman_value_str;
  TPanel* Panel_pos_deman_value_dat;
  TPanel* Panel_pos_deman_value_inc_str;
  TPanel* Panel_pos_deman_value_inc_dat;
  TPanel* Panel_pos_mis_inc_str;
  TPanel* Panel_pos_mis_inc_dat;
  TPanel* Panel_velocity_offset_str;
  TPanel* Panel_velocity_offset_dat;
  TPanel* Panel_pos_mis_str;
  TPanel* Panel_pos_mis_dat;
  TPanel* Panel_pos_error_str;
  TPanel* Panel_pos_error_dat;
  PageBitsCombo* RelativeOption = nullptr;
  Vc2CanFlags2Bit* RoundingMode = nullptr;

  void ComboBox_pos_type_profiloChange(TObject*);
  void TabSheet_pos_datShow(TObject*);

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
  PageWatchList* PolledList() override;
  void ResolveLists() override;
  uint8_t PollMode(PageWatchList& list) override { return PageFirstItemBusKind(list); }
  uint32_t ReadInterval() const override { return 50; }

 private:
  int16_t ProfileType() const;
  void ShowProfileType();
};

PAGE_UNIT_ACCESS(Vc2frm_CanDS402_Position, TVC2Frame_CanDS402_Position, VC2Frame_CanDS402_Position)
