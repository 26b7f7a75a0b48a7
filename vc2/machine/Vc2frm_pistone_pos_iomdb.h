// Servo-cylinder positioner page for I/O and Modbus control ("ServoCilindro
// > Posizionatore" under "Tipo Controllo" and "ModBus", and the
// machine-positioner block of the control-type-6 diagram): the
// position-management mode (5732), in mode 0 one target position with its
// speed, ramps, start type, absolute/relative and the analog-input uses;
// in modes 1 (table selected by inputs, 8 columns) and 2 (table started by
// inputs, 9 columns with "Output") the 64-record position table in the
// shared grid (vc2/pages/position/Vc2PosTableGrid.h), the live position, pressure,
// selection index and position number. Single mode keeps its measured
// size (PageSize mode 3); the table modes report 985 x 750, mode 2.
// Polls every 25 ms: one list in mode 0; in the table modes a shorter list
// and the two 640-byte halves of the table in turn; any other mode polls
// nothing. User-interface thread only.
#pragma once
#include <memory>

#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/position/Vc2IoPosPage.h"

// The positioner frame of vc2/pages/position/Vc2IoPosPage.h with the cylinder's
// measured pressure in both layouts.
class TVC2Frame_pistone_pos_iomdb : public TVC2IoPosFrame {
 public:
  TVC2Frame_pistone_pos_iomdb(TComponent* owner, uint8_t view);

  // Single mode.
  TPanel* Panel_pistone_pos_one_mis_str;
  TPanel* Panel_pistone_pos_one_mis_dat;
  TPanel* Panel_press_mis_one_str;
  TPanel* Panel_press_mis_one_dat;

  // Table modes.
  TPanel* Panel_pistone_pos_tab_mis_str;
  TPanel* Panel_pistone_pos_tab_mis_dat;
  TPanel* Panel_press_mis_tab_str;
  TPanel* Panel_press_mis_tab_dat;

  // The grid's report: the cylinder variant of the mode, the start-input
  // greying of mode 2, the row the drive is on.
  PosGridContext GridContext() const;
  void ShowPressure();
  bool Tenths() const;

  void CreateEditors() override;
  void TextsPage() override;
  void AfterTexts() override;

 protected:
  void LayTable(uint16_t mode) override;
  void ShowNoLiveValues() override;
  void SeedLiveValues() override;
  void RefreshLive() override;
};

namespace Vc2frm_pistone_pos_iomdb {
PageWatchList& SingleList();
PageWatchList& TableList();
PageObjectRead& TableHalf(unsigned half);  // 0: records 0..31, 1: 32..63
}  // namespace Vc2frm_pistone_pos_iomdb
PAGE_UNIT_ACCESS(Vc2frm_pistone_pos_iomdb, TVC2Frame_pistone_pos_iomdb, VC2Frame_pistone_pos_iomdb)
