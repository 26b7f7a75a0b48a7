// The drive IP settings page of the VC2 page tree ("Impostazione IP drive"),
// shown while the drive is connected over USB: the drive's static IPv4
// address, mask and gateway or DHCP, sent one variable at a time; the
// address the drive actually uses; the state of its Ethernet firmware and
// controller.
//
// Two instances by view (0 the connected drive, 1 the offline copy); only
// the live one runs its timers and talks to the drive. The callbacks are
// those of the page tables (namespace Vc2frm_IP_Drv_Set).
#pragma once
#include <cstdint>

#include "core/PageUnitDecl.h"
#include "links/forms/EthIpFrame.h"
#include "platform/ui/Vcl.h"

class TFrame_IP_Drv_Set : public TEthIpFrame {
 public:
  explicit TFrame_IP_Drv_Set(TComponent* AOwner, uint8_t view);
  ~TFrame_IP_Drv_Set() override;

  TPanel* Panel_frm;
  TPanel* Panel_eth_hardware;
  TPanel* Panel_eth_hardware_stato;
  TPanel* Panel_eth_firmware;
  TPanel* Panel_eth_firmware_stato;
  TPanel* Panel_ver_firmware;
  TTimer* Timer_com;
  TTimer* Timer_ctrl;

  void ComboBox_EthernetIPSetChange(TObject* Sender);
  void BitBtn_save_ip_addressClick(TObject* Sender);
  void Timer_comTimer(TObject* Sender);
  void Timer_ctrlTimer(TObject* Sender);

  void Load();
  void Texts();
  void State(uint16_t rights);

 private:
  uint16_t shownVersion_ = 0;
  uint8_t shownBuild_ = 0;
  uint8_t shownController_ = 0xFF;
};

extern TFrame_IP_Drv_Set* Frame_IP_Drv_Set[2];

PAGE_UNIT_DECLARE(Vc2frm_IP_Drv_Set)
