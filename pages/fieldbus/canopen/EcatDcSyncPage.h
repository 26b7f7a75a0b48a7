// Distributed-clock page ("DC Sync", a child of the "EtherCat" folder): the
// DC registers of the drive's slave controller (activation and its bits,
// SYNC0 cycle time, system time difference, speed counter, filter depths)
// and the drive's synchronisation type. Read-only; the registers (kind 0)
// and the synchronisation type are read in turn.
#pragma once
#include "pages/PagePattern.h"
#include "pages/fieldbus/canopen/EcatPageParts.h"

// The fields the page shows on its line.
struct EcatDcLine {
  EcatSyncPageLine sync;
  DictLiveField activation, cycleTime, timeDiff, speedStart, timeDiffDepth, speedDepth;
};
// The page's register list on a line (the unit's first list).
PageWatchList EcatDcRegisterList(const EcatDcLine& line);

class TEcatDcSyncFrame : public TEcatSyncTypeFrame {
 public:
  TEcatDcSyncFrame(TComponent* owner, uint8_t view, const EcatDcLine& line);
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

 protected:
  std::vector<DictLiveField> Shown() const override;
  void ShowValues() override;
  void ShowOffline() override;

 private:
  const EcatDcLine& dc_;
};
