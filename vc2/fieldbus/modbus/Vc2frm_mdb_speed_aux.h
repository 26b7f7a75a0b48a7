// Auxiliary speed page ("Velocità Aux" below "Velocità Principale"): the
// auxiliary reference's type (1594: analog speed, internal speed, torque
// limit; one tab each), its enable (bit 2 of "Drive flag3", 1590), the role
// of the second analog input (bit 3 of "Drive flag1", 1360) and the five
// editors of the three tabs. The polled list follows the tab shown, not
// the stored type; a type or enable changed here redraws the control
// block diagram. The shared auxiliary speed page (pages/SpeedAuxPage.h)
// on the VC2 records, with the second analog input's row of its own.
#pragma once
#include <cstdint>

#include "pages/SpeedAuxPage.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_mdb_speed_aux : public TSpeedAuxFrame {
 public:
  TVC2Frame_mdb_speed_aux(TComponent* owner, uint8_t view);

  TPanel* Panel_set_type_input_7;
  TComboBox* ComboBox_set_type_input_7;
  TPanel* Panel_flgx_set_type_input_7;

  void ComboBox_set_type_input_7Change(TObject*);

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
  uint8_t PollMode(PageWatchList& list) override { return PageFirstItemBusKind(list); }

 private:
  void FillInputItems();
};

namespace Vc2frm_mdb_speed_aux {
// 0 analog, 1 internal, 2 torque limit.
PageWatchList& List(unsigned tab);
}  // namespace Vc2frm_mdb_speed_aux
PAGE_UNIT_ACCESS(Vc2frm_mdb_speed_aux, TVC2Frame_mdb_speed_aux, VC2Frame_mdb_speed_aux)
