// "Interpolatore" of the CiA 402 folder: the interpolated-position-mode
// objects, the measured position and the following error, all read only,
// following the drive whenever its image was read.
#pragma once
#include <cstdint>

#include "vc1/pages/Vc1PagePattern.h"
#include "vc1/pages/Vc1PositionParts.h"

class TVC1Frame_CanDS402_Interp : public TVC1PageFrame {
 public:
  TVC1Frame_CanDS402_Interp(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_DS402_Interpol;
  TPanel* Panel_ip_interp_position_srt;
  TPanel* Panel_ip_interp_position_dat;
  TPanel* Panel_ip_time_units_srt;
  TPanel* Panel_ip_time_units_dat;
  TPanel* Panel_ip_time_index_srt;
  TPanel* Panel_ip_time_index_dat;
  TPanel* Panel_ip_interpol_mode_select_srt;
  TPanel* Panel_ip_interpol_mode_select_dat;
  TPanel* Panel_pos_mis_str;
  TPanel* Panel_pos_mis_dat;
  TPanel* Panel_pos_error_str;
  TPanel* Panel_pos_error_dat;

  void LoadPage() override;
  void TextsPage() override;
  void PageRefresh(const PageRefreshGate& gate) override;

 private:
  Vc1ValueRows values_;
};

namespace VC1Frm_CanDS402_Interp {
PageWatchList& List();
}  // namespace VC1Frm_CanDS402_Interp
PAGE_UNIT_ACCESS(VC1Frm_CanDS402_Interp, TVC1Frame_CanDS402_Interp, VC1Frame_CanDS402_Interp)
