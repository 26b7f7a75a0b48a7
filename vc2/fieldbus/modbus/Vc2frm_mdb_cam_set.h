// Cam synchronism and phase shift page ("Sync/Sfasa" below "Camma
// Elettronica"): the phase shift of the slave against the master (the
// gearbox's 1456..1462, with a button that writes the shift again so the
// drive shifts once more), synchronism (bit 3 of the cam flag word 3164,
// its phase and largest correction, the measured phase), the correction of
// the slave module (bit 4, minimum speed, the measured module) and the
// position-error check (bit 5); the drive's position.
//
// The measured phase shows "-----" while synchronism is off; switched on,
// it shows again only what a read made after the switch brings, never the
// value shown before the switch.
#pragma once
#include <cstdint>

#include "vc2/pages/Vc2PageUnits.h"
#include "vc2/pages/position/Vc2GearboxPages.h"

class TVC2Frame_mdb_cam_set : public TPageFrame {
 public:
  TVC2Frame_mdb_cam_set(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_cam_set;
  TGroupBox* GroupBox_sfasamento;
  TFlowPanel* FlowPanel_imp_sfasa;
  TFlowPanel* FlowPanel_sfasa_vel;
  TFlowPanel* FlowPanel_sfasa_acc;
  TPanel* Panel_invia_sfasa;
  TBitBtn* BitBtn_invia_sfasamento;
  TGroupBox* GroupBox_sync;
  TCheckBox* CheckBox_enable_sync;
  TPanel* Panel_enable_sync_on_off;
  TPanel* Panel_cam_flg_enable_sync;
  TFlowPanel* FlowPanel_sync_ctrl_max;
  TFlowPanel* FlowPanel_fase_sync;
  TPanel* Panel_cam_fase_sync_mis;
  TPanel* Panel_cam_dat_fase_sync_mis;
  TGroupBox* GroupBox_mod_slave;
  TCheckBox* CheckBox_enable_sync_mod_slave;
  TPanel* Panel_enable_sync_mod_slave_on_off;
  TPanel* Panel_cam_flg_enable_sync_mod_slave;
  TFlowPanel* FlowPanel_VelMinModSlave;
  TPanel* Panel_mod_slave_mis;
  TPanel* Panel_mod_slave_mis_dat;
  TCheckBox* CheckBox_enable_pos_error_chk;
  TPanel* Panel_enable_pos_error_chk_on_off;
  TPanel* Panel_cam_flg_enable_pos_error_chk;
  TPanel* Panel_mdb_pos_mis_str;
  TPanel* Panel_mdb_pos_mis_dat;

  void BitBtn_invia_sfasamentoClick(TObject*);

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
  uint8_t PollMode(PageWatchList& list) override { return PageFirstItemBusKind(list); }

 private:
  // The measured phase as bit 3 of image 0 says: "-----" while off; on, the
  // read-back value once a read accepted after the switch was answered.
  void ShowPhase(bool refresh);
  bool phaseWaits_ = true;
  uint32_t phaseReadTick_ = 0;
};

PAGE_UNIT_ACCESS(Vc2frm_mdb_cam_set, TVC2Frame_mdb_cam_set, VC2Frame_mdb_cam_set)
