// Distributed-clock page ("DC Sync", a child of the "EtherCat" folder): the
// DC registers of the drive's slave controller (activation and its bits,
// SYNC0 cycle time, system time difference, speed counter, filter depths)
// and the drive's synchronisation type. Read-only; the registers (kind 0)
// and the synchronisation type are read in turn.
#pragma once
#include "vc2/fieldbus/canopen/Vc2EcatPageParts.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_Ecat_DC_Sync : public TVc2EcatRegisterFrame {
 public:
  TVC2Frame_Ecat_DC_Sync(TComponent* owner, uint8_t view);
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
  void ResolveLists() override;
  void BuildCycle(Vc2RequestCycle& cycle) override;
  uint8_t PollMode(Vc2WatchList& list) override;
  uint32_t ReadInterval() const override { return 25; }

 protected:
  std::vector<DictLiveField> Shown() const override;
  void ShowValues() override;
  void ShowOffline() override;
};

namespace Vc2frm_Ecat_DC_Sync {
Vc2PageUnit& Unit();
Vc2WatchList& Registers();
Vc2WatchList& SyncType();
}  // namespace Vc2frm_Ecat_DC_Sync
inline TVC2Frame_Ecat_DC_Sync* VC2Frame_Ecat_DC_Sync(uint8_t view) {
  return Vc2PageInstance<TVC2Frame_Ecat_DC_Sync>(Vc2frm_Ecat_DC_Sync::Unit(), view);
}
