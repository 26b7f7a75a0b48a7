// Distributed-clock page ("DC Sync", a child of the "EtherCat" folder): the
// DC registers of the drive's slave controller (activation and its bits,
// SYNC0 cycle time, system time difference, speed counter, filter depths)
// and the drive's synchronisation type. Read-only; the registers (kind 0)
// and the synchronisation type are read in turn.
#pragma once
#include "vc2/fieldbus/canopen/Vc2EcatPageParts.h"
#include "vc2/pages/Vc2PageUnits.h"

// The fields the page shows on its line (the VC2 line's: kVc2EcatDc).
struct EcatDcLine {
  const PageLine* page;
  DictLiveField activation, cycleTime, timeDiff, speedStart, timeDiffDepth, speedDepth;
  DictLiveField syncType;  // "Sync type display", an object of the CANopen/CoE dictionary
  int width, height;
};
extern const EcatDcLine kVc2EcatDc;
// The page's two lists on a line, in the order the unit holds them: the
// registers, then the synchronisation type.
Vc2WatchList EcatDcRegisterList(const EcatDcLine& line);
Vc2WatchList EcatDcSyncTypeList(const EcatDcLine& line);

class TVC2Frame_Ecat_DC_Sync : public TVc2EcatSyncTypeFrame {
 public:
  TVC2Frame_Ecat_DC_Sync(TComponent* owner, uint8_t view, const EcatDcLine& line = kVc2EcatDc);
  TGroupBox* GroupBox_DC_Sync;
  TPanel* Panel_sync_mode_set_str;
  TPanel* Panel_sync_mode_set_dat;
  TGroupBox* GroupBox_DC_Sync_Ctrl;
  TPanel* Panel_Reg_DC_Activation_str;
  TPanel* Panel_Reg_DC_Activation_dat;
  TPanel* Panel_Bit0_Sync_Out_Unit_activation_str;
  TPanel* Panel_Bit0_Sync_Out_Unit_activation_dat;
  TPanel* Panel_Bit1_SYNC0_generation_str;
  TPanel* Panel_Bit1_SYNC0_generation_dat;
  TGroupBox* GroupBox_DC_Sync_par;
  TPanel* Panel_cycleTimeSync0_str;
  TPanel* Panel_cycleTimeSync0_dat;
  TPanel* Panel_Panel_SystemTimeDiff_str;
  TPanel* Panel_SystemTimeDiff_dat;
  TPanel* Panel_Speed_Counter_Start_str;
  TPanel* Panel_Speed_Counter_Start_dat;
  TPanel* Panel_SysTimeDiffFilterDepth_str;
  TPanel* Panel_SysTimeDiffFilterDepth_dat;
  TPanel* Panel_SpeedCounterFilterDepth_str;
  TPanel* Panel_SpeedCounterFilterDepth_dat;

  void TextsPage() override;

 protected:
  std::vector<DictLiveField> Shown() const override;
  void ShowValues() override;
  void ShowOffline() override;

 private:
  const EcatDcLine& dc_;
};

namespace Vc2frm_Ecat_DC_Sync {
PageUnit& Unit();
PageWatchList& Registers();
PageWatchList& SyncType();
}  // namespace Vc2frm_Ecat_DC_Sync
inline TVC2Frame_Ecat_DC_Sync* VC2Frame_Ecat_DC_Sync(uint8_t view) {
  return PageInstance<TVC2Frame_Ecat_DC_Sync>(Vc2frm_Ecat_DC_Sync::Unit(), view);
}
