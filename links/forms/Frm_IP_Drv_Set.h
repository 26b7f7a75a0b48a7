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

#include "core/DevWatch.h"
#include "core/PageNode.h"
#include "platform/ui/Vcl.h"

class TFrame_IP_Drv_Set : public TFrame {
 public:
  explicit TFrame_IP_Drv_Set(TComponent* AOwner, uint8_t view);
  ~TFrame_IP_Drv_Set() override;

  TPanel* Panel_frm;
  TGroupBox* GroupBox_ip_address;
  TPanel* Panel_EthernetIPSet;
  TComboBox* ComboBox_EthernetIPSet;
  TPanel* Panel_dati_ip_srt;
  TBitBtn* BitBtn_save_ip_address;
  TPanel* Panel_drv_IpAddr;
  TMaskEdit* MaskEdit_IpAddr;
  TPanel* Panel_drv_IpMask;
  TMaskEdit* MaskEdit_IpMask;
  TPanel* Panel_drv_IpGtw;
  TMaskEdit* MaskEdit_IpGtw;
  TPanel* Panel_DHCP_str;
  TPanel* Panel_dat_IpAddr;
  TPanel* Panel_dat_IpMask;
  TPanel* Panel_dat_IpGtw;
  TPanel* Panel_eth_hardware;
  TPanel* Panel_eth_hardware_stato;
  TPanel* Panel_eth_firmware;
  TPanel* Panel_eth_firmware_stato;
  TPanel* Panel_ver_firmware;
  TTimer* Timer_com;
  TTimer* Timer_ctrl;

  void ComboBox_EthernetIPSetChange(TObject* Sender);
  void BitBtn_save_ip_addressClick(TObject* Sender);
  void MaskEdit_IpAddrChange(TObject* Sender);
  void MaskEdit_IpAddrExit(TObject* Sender);
  void MaskEdit_IpAddrKeyPress(TObject* Sender, wchar_t& Key);
  void MaskEdit_IpMaskChange(TObject* Sender);
  void MaskEdit_IpMaskExit(TObject* Sender);
  void MaskEdit_IpMaskKeyPress(TObject* Sender, wchar_t& Key);
  void MaskEdit_IpGtwChange(TObject* Sender);
  void MaskEdit_IpGtwExit(TObject* Sender);
  void MaskEdit_IpGtwKeyPress(TObject* Sender, wchar_t& Key);
  void Timer_comTimer(TObject* Sender);
  void Timer_ctrlTimer(TObject* Sender);

  void Load();
  void Texts();
  void State(uint16_t rights);
  void ShowActualIp();
  void ShowDhcpState();

  uint8_t View() const { return view_; }
  int Hold = 0;

 private:
  void EditChange(TMaskEdit* edit, uint32_t offset);
  void RewriteIpText(TMaskEdit* edit);
  void KeyPress(TMaskEdit* edit, wchar_t& key);
  bool CheckedStore(TMaskEdit* edit, uint32_t offset, const wchar_t* fieldName);

  uint8_t view_;
  uint32_t lastObjectTick_ = 0;
  bool objectToggle_ = false;
  int redCountdown_ = 0;
  uint16_t shownVersion_ = 0;
  uint8_t shownBuild_ = 0;
  uint8_t shownController_ = 0xFF;
};

extern TFrame_IP_Drv_Set* Frame_IP_Drv_Set[2];

namespace Vc2frm_IP_Drv_Set {
void PageCreate(uint8_t view, TWinControl* host);
uint8_t PageDestroy(uint8_t view);
void PageLoad(uint8_t view);
void PageTexts(uint8_t view);
void PageState(uint16_t rights);
void PageSize(uint8_t view, PageSizeInfo* info);
}  // namespace Vc2frm_IP_Drv_Set
