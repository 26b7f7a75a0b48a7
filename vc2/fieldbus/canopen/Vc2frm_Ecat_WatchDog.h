// Watchdog page (a child of the "EtherCat" folder): the watchdog registers
// of the drive's slave controller, both watchdog times in milliseconds, the
// PDI watchdog status bit and the drive's synchronisation type. Read-only;
// the registers (kind 0) and the synchronisation type are read in turn.
#pragma once
#include "vc2/fieldbus/canopen/Vc2EcatPageParts.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_Ecat_WatchDog : public TVc2EcatRegisterFrame {
 public:
  TVC2Frame_Ecat_WatchDog(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_WatchDog;
  TPanel* Panel_sync_mode_set_str;
  TPanel* Panel_sync_mode_set_dat;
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

  void TextsPage() override;
  void ResolveLists() override;
  void BuildCycle(Vc2RequestCycle& cycle) override;
  uint8_t PollMode(Vc2WatchList& list) override;
  uint32_t ReadInterval() const override { return 25; }

 protected:
  std::vector<DictLiveField> Shown() const override;
  void ShowValues() override;
  void ShowOffline() override;
};

namespace Vc2frm_Ecat_WatchDog {
Vc2PageUnit& Unit();
Vc2WatchList& Registers();
Vc2WatchList& SyncType();
}  // namespace Vc2frm_Ecat_WatchDog
inline TVC2Frame_Ecat_WatchDog* VC2Frame_Ecat_WatchDog(uint8_t view) {
  return Vc2PageInstance<TVC2Frame_Ecat_WatchDog>(Vc2frm_Ecat_WatchDog::Unit(), view);
}
