// "Posizionatore" of the Modbus folder: the positioner registers (target
// position, speed, acceleration, deceleration, profile S or trapezoidal),
// the rounding of the profile (bit 3 of MdbPositionFlags: jerk or
// smoothing time) and the measured position of the drive objects.
#pragma once
#include <cstdint>

#include "pages/FlagBit.h"
#include "pages/PositionControls.h"
#include "vc1/pages/Vc1PagePattern.h"
#include "vc1/pages/Vc1PositionParts.h"

class TVC1Frame_mdb_pos : public TVC1PageFrame, public PositionRoundingControls, public PositionProfileRows {
 public:
  TVC1Frame_mdb_pos(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_posizionatore;
  TPanel* Panel_pos_type_profilo;
  TPanel* Panel_mdb_pos_mis_str;
  TPanel* Panel_mdb_pos_mis_dat;
  PageFlagBit* Rounding = nullptr;

  void ComboBox_pos_type_profiloChange(TObject*);

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;

 private:
  void ShowProfile();
  Vc1ValueRows values_;
};

namespace VC1Frm_mdb_pos {
PageWatchList& List();
}  // namespace VC1Frm_mdb_pos
PAGE_UNIT_ACCESS(VC1Frm_mdb_pos, TVC1Frame_mdb_pos, VC1Frame_mdb_pos)
