// Watchdog page (a child of the "EtherCat" folder): the watchdog registers
// of the drive's slave controller, both watchdog times in milliseconds, the
// PDI watchdog status bit and the drive's synchronisation type. Read-only;
// the registers (kind 0) and the synchronisation type are read in turn.
#pragma once
#include "pages/fieldbus/canopen/EcatPageParts.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

// The fields the page shows on its line (the VC2 line's: kVc2EcatWatchdog).
struct EcatWatchdogLine {
  EcatSyncPageLine sync;
  DictLiveField divider, timeProcessData, statusProcessData, counterProcessData, timePdi, counterPdi, dlStatus;
};
extern const EcatWatchdogLine kVc2EcatWatchdog;
// The page's register list on a line (the unit's first list).
PageWatchList EcatWatchdogRegisterList(const EcatWatchdogLine& line);

class TVC2Frame_Ecat_WatchDog : public TEcatSyncTypeFrame {
 public:
  TVC2Frame_Ecat_WatchDog(TComponent* owner, uint8_t view, const EcatWatchdogLine& line = kVc2EcatWatchdog);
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

ECAT_SYNC_TYPE_PAGE_UNIT(Vc2frm_Ecat_WatchDog, VC2Frame_Ecat_WatchDog, TVC2Frame_Ecat_WatchDog)
