// Emergency store page ("Allarmi-DS301" under the CiA 301 node of the
// CANopen and EtherCAT trees): the error register (1001h), the drive's
// last error code (603Fh), the number of stored errors (1003h.0) and the
// error history (1003h.1..8) with the drive alarm each emergency code
// stands for; the button clears the history (1003h.0 := 0).
#pragma once
#include "pages/FieldBusPageDecls.h"
#include "vc2/fieldbus/canopen/Vc2CiA301Cells.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_CanDS301_Emerg_Store : public TPageFrame {
 public:
  TVC2Frame_CanDS301_Emerg_Store(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_DS301_alarm;
  TPanel* Panel_can_error_register_srt;
  TPanel* Panel_can_error_register_dat;
  TPanel* Panel_can_error_code_srt;
  TPanel* Panel_can_error_code_dat;
  TPanel* Panel_can_number_errors_srt;
  TPanel* Panel_can_number_errors_dat;
  TGroupBox* GroupBox_can_alarm_lis;
  TStringGrid* StringGrid_alarm;
  TBitBtn* BitBtn_canc_mem_alarm;

  void StringGrid_alarmDrawCell(TObject* sender, int col, int row, const TRect& rect, TGridDrawState state);
  void BitBtn_canc_mem_alarmClick(TObject* sender);
  // The cell the grid draws now.
  Vc2CiA301Cell Cell(int col, int row) const;
  // True when the grid shows the drive's entries (view 0, link answering).
  bool ShowsLive() const;
  uint32_t GridPaints = 0;  // repaints asked for (tests)

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
  void TimerPage() override;
  void ResolveLists() override;
  void BuildCycle(PageRequestCycle& cycle) override;

 private:
  void RepaintGrid();
  bool liveShown_ = false;
};

namespace Vc2frm_CanDS301_Emerg_Store {
PageWatchList& List();
}  // namespace Vc2frm_CanDS301_Emerg_Store
PAGE_UNIT_ACCESS(Vc2frm_CanDS301_Emerg_Store, TVC2Frame_CanDS301_Emerg_Store, VC2Frame_CanDS301_Emerg_Store)
