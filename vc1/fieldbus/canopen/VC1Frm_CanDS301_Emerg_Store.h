// "Allarmi" under "CanOpen CiA301": the drive's error register (1001h),
// number of errors (1003h.0) and the eight emergency codes of 1003h.1..8,
// each named by the VC1 alarm it stands for; the button clears the list by
// writing 0 to 1003h.0. Polled every 100 ms under CANopen control.
#pragma once
#include "pages/CiA301Cells.h"
#include "vc1/pages/Vc1PagePattern.h"

// The VC1 line of the shared CiA 301 cells: VC1 alarm names, "---" for a
// code that names none, no third column in the mapping grids.
extern const CiA301Line kVc1CiA301Line;

class TVC1Frame_CanDS301_Emerg_Store : public TVC1PageFrame, public CiA301CellGrid {
 public:
  TVC1Frame_CanDS301_Emerg_Store(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_DS301_alarm;
  TGroupBox* GroupBox_can_alarm_lis;
  TStringGrid* StringGrid_alarm;
  TPanel* ControlBar_mem_alarm;
  TBitBtn* BitBtn_canc_mem_alarm;
  TPanel* Panel_can_error_register_str;
  TPanel* Panel_can_error_register_dat;
  TPanel* Panel_can_number_errors_str;
  TPanel* Panel_can_number_errors_dat;

  void BitBtn_canc_mem_alarmClick(TObject* sender);
  // The cell the grid draws now.
  CiA301Cell Cell(int col, int row) const;

  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
  void ResolveLists() override;
  void BuildCycle(PageRequestCycle& cycle) override;
};

namespace VC1Frm_CanDS301_Emerg_Store {
PageWatchList& List();
}  // namespace VC1Frm_CanDS301_Emerg_Store
PAGE_UNIT_ACCESS(VC1Frm_CanDS301_Emerg_Store, TVC1Frame_CanDS301_Emerg_Store, VC1Frame_CanDS301_Emerg_Store)
