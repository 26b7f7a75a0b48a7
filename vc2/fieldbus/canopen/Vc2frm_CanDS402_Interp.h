// CiA 402 interpolated position page ("CanOpen CiA402 > Interpolatore",
// also under EtherCAT): the interpolation sub-mode, data record and time
// period with the drive's position and following error, all read-only.
// The four settings show the view's image (the offline copy in view 1)
// and follow the drive while the link is in normal communication; the
// page never writes.
#pragma once
#include "vc2/fieldbus/canopen/Vc2CiA402ModeParts.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_CanDS402_Interp : public TPageFrame {
 public:
  TVC2Frame_CanDS402_Interp(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_DS402_Interpol;
  TPanel* Panel_ip_interpol_mode_select_srt;
  TPanel* Panel_ip_interpol_mode_select_dat;
  TPanel* Panel_ip_time_index_srt;
  TPanel* Panel_ip_time_index_dat;
  TPanel* Panel_ip_time_units_srt;
  TPanel* Panel_ip_time_units_dat;
  TPanel* Panel_ip_interp_position_srt;
  TPanel* Panel_ip_interp_position_dat;
  TPanel* Panel_pos_mis_str;
  TPanel* Panel_pos_mis_dat;
  TPanel* Panel_pos_error_str;
  TPanel* Panel_pos_error_dat;

  void CreateEditors() override;
  void TextsPage() override;
};

PAGE_UNIT_ACCESS(Vc2frm_CanDS402_Interp, TVC2Frame_CanDS402_Interp, VC2Frame_CanDS402_Interp)
