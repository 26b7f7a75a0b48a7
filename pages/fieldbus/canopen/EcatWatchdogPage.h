// Watchdog page (a child of the "EtherCat" folder): the watchdog registers
// of the drive's slave controller, both watchdog times in milliseconds, the
// PDI watchdog status bit and the drive's synchronisation type. Read-only;
// the registers (kind 0) and the synchronisation type are read in turn.
#pragma once
#include "pages/PagePattern.h"
#include "pages/fieldbus/canopen/EcatPageParts.h"

// The fields the page shows on its line.
struct EcatWatchdogLine {
  EcatSyncPageLine sync;
  DictLiveField divider, timeProcessData, statusProcessData, counterProcessData, timePdi, counterPdi, dlStatus;
};
// The page's register list on a line (the unit's first list).
PageWatchList EcatWatchdogRegisterList(const EcatWatchdogLine& line);

class TEcatWatchdogFrame : public TEcatSyncTypeFrame {
 public:
  TEcatWatchdogFrame(TComponent* owner, uint8_t view, const EcatWatchdogLine& line);
  TGroupBox* GroupBox_WatchDog_process_data;
  TPanel* Panel_WD_Divider_str;
  TPanel* Panel_WD_Divider_dat;
  TPanel* Panel_WD_Time_Proc_Data_str;
  TPanel* Panel_WD_Time_Proc_Data_dat;
  TPanel* Panel_WD_Time_Proc_Data_dat_ms;
  TPanel* Panel_WD_Status_Proc_Data_str;
  TPanel* Panel_WD_Status_Proc_Data_dat;
  TPanel* Panel_WD_Cnt_Proc_Data_str;
  TPanel* Panel_WD_Cnt_Proc_Data_dat;
  TGroupBox* GroupBox_WatchDog_PDI;
  TPanel* Panel_WD_Time_PDI_str;
  TPanel* Panel_WD_Time_PDI_dat;
  TPanel* Panel_WD_Time_PDI_dat_ms;
  TPanel* Panel_WD_Cnt_PDI_str;
  TPanel* Panel_WD_Cnt_PDI_dat;
  TPanel* Panel_WD_ESC_DL_Status_str;
  TPanel* Panel_WD_ESC_DL_Status_dat;

 protected:
  std::vector<DictLiveField> Shown() const override;
  void ShowValues() override;
  void ShowOffline() override;

 private:
  const EcatWatchdogLine& wd_;
};
