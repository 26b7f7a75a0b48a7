// AFE CiA 301 emergency store page ("Allarmi" under "CanOpen CiA301"): the
// error register (1001h), the number of stored errors (1003h.0) and the
// eight entries of the pre-defined error field (1003h.1..8), each named
// with the drive alarm its emergency code stands for (AfeEmcyCodeIndex);
// the clear button writes 0 to 1003h.0, which clears the history. The grid
// is grey with "-----" while the link does not answer and in view 1.
#pragma once
#include "afe/pages/fieldbus/AfeCiA301Parts.h"
#include "pages/FieldBusPageDecls.h"

class TAfeFrame_CanDS301_Emerg_Store : public TAfePageFrame {
 public:
  TAfeFrame_CanDS301_Emerg_Store(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_DS301_alarm;
  TPanel* Panel_can_error_register_str;
  TPanel* Panel_can_error_register_dat;
  TGroupBox* GroupBox_can_alarm_lis;
  TBitBtn* BitBtn_canc_mem_alarm;
  TPanel* Panel_can_number_errors_str;
  TPanel* Panel_can_number_errors_dat;
  TStringGrid* StringGrid_alarm;
  uint32_t GridPaints = 0;  // repaints asked for (tests)

  void BitBtn_canc_mem_alarmClick(TObject* sender);
  void StringGrid_alarmDrawCell(TObject* sender, int col, int row, const TRect& rect, TGridDrawState state);
  // The cell the grid draws now.
  CiA301Cell Cell(int col, int row) const;

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
  void TimerPage() override;
  void ResolveLists() override;
  void BuildCycle(PageRequestCycle& cycle) override;

 private:
  bool ShowsLive() const;
  void RepaintGrid();
  bool liveShown_ = false;
};

namespace Afefrm_CanDS301_Emerg_Store {
PageWatchList& List();
}  // namespace Afefrm_CanDS301_Emerg_Store
PAGE_UNIT_ACCESS(Afefrm_CanDS301_Emerg_Store, TAfeFrame_CanDS301_Emerg_Store, AfeFrame_CanDS301_Emerg_Store)
