// The AFE's field bus page, the first root "Bus di Campo": how the AFE is
// commanded (its terminals or a bus its fieldbus board offers) and the
// settings of that bus: Modbus address, bit rate, parity and time-out
// alarm; CANopen node id, bit rate and time-out alarm; EtherCAT station
// alias; Profibus address; Profinet name of device and IP address; the
// AFE's own name (at most 12 bytes, also the name the USB device list
// shows). On the live AFE the bus is chosen through the flags word (92)
// only, sent when it changed; the AFE derives its control source (94) and
// the frame rebuilds the tree's bus folder once it reports it. In the
// offline view the page writes 94 itself and the offline tree follows at
// once. The name and, under Profinet and EtherNet/IP, the station data the
// interface reports (links/PnIdentity.h) are read as objects in turn,
// one more than 25 ms after the other.
//
// What behaves as on the VC2 page is shared through pages/FieldBusParts.h.
#pragma once
#include <cstdint>
#include <vector>

#include "afe/pages/AfePagePattern.h"
#include "pages/FieldBusParts.h"

class TAfeFrame_field_bus : public TAfePageFrame {
 public:
  TAfeFrame_field_bus(TComponent* owner, uint8_t view);

  TGroupBox* GroupBox_device_name;
  TPanel* Panel_nome;
  TEdit* Edit_name;
  TPanel* Panel_salva_nome;
  TBitBtn* BitBtn_Salva;
  TGroupBox* GroupBox_bus_campo;
  TPanel* Panel_bus_control_type;
  TComboBox* ComboBox_bus_control_type;
  TPageControl* PageControl_filed_bus;
  TTabSheet* TabSheet_ModBus;
  TTabSheet* TabSheet_CanOpen;
  TTabSheet* TabSheet_EtherCat;
  TTabSheet* TabSheet_Profinet;
  TTabSheet* TabSheet_ProfiBus;
  // Modbus
  TGroupBox* GroupBox_Modbus;
  TFlowPanel* FlowPanel_mdb_addr_mem;
  TPanel* Panel_modbus_bit_rate;
  TComboBox* ComboBox_modbus_bit_rate;
  TPanel* Panel_modbus_parity;
  TComboBox* ComboBox_modbus_parity;
  TGroupBox* GroupBox_mdb_alarm_timeout;
  TFlowPanel* FlowPanel_mdb_timeout;
  TCheckBox* CheckBox_mdb_timeout_enable;
  TPanel* Panel_mdb_timeout_enable_on_off;
  // CANopen
  TGroupBox* GroupBox_CanOpen;
  TFlowPanel* FlowPanel_canbus_node_id;
  TPanel* Panel_canopen_bit_rate;
  TComboBox* ComboBox_canopen_bit_rate;
  TGroupBox* GroupBox_can_alarm_timeout;
  TFlowPanel* FlowPanel_can_timeout;
  TCheckBox* CheckBox_can_timeout_enable;
  TPanel* Panel_can_timeout_enable_on_off;
  // EtherCAT, Profibus
  TGroupBox* GroupBox_EtherCat;
  TFlowPanel* FlowPanel_cfg_station_alias;
  TGroupBox* GroupBox_ProfiBus;
  TFlowPanel* FlowPanel_profibus_addr;
  // Profinet / EtherNet/IP
  TGroupBox* GroupBox_Profinet;
  TGroupBox* GroupBox_prf_namedev;
  TPanel* Panel_prf_namedev;
  TEdit* Edit_prf_namedev;
  TPanel* Panel_salva_prf_namedev;
  TBitBtn* BitBtn_Salva_prf_namedev;
  TPanel* Panel_prf_name_flash_men;
  TPanel* Panel_StationName_dat;
  TGroupBox* GroupBox_ip_address;
  TPanel* Panel_salva_prf_ip_address;
  TBitBtn* BitBtn_prf_ip_address;
  TPanel* Panel_prf_ip_flash_men;
  TPanel* Panel_prf_IpAddr;
  TMaskEdit* MaskEdit_IpAddr;
  TPanel* Panel_IpAddr;

  // Refresh rounds a saved field stays red.
  uint8_t RedCountdown = 0;

  void ComboBox_bus_control_typeChange(TObject* sender);
  void ComboBox_modbus_bit_rateChange(TObject* sender);
  void ComboBox_modbus_parityChange(TObject* sender);
  void ComboBox_canopen_bit_rateChange(TObject* sender);
  void CheckBox_mdb_timeout_enableClick(TObject* sender);
  void CheckBox_can_timeout_enableClick(TObject* sender);
  void Edit_nameChange(TObject* sender);
  void BitBtn_SalvaClick(TObject* sender);
  void Edit_prf_namedevChange(TObject* sender);
  void BitBtn_Salva_prf_namedevClick(TObject* sender);
  void MaskEdit_IpAddrChange(TObject* sender);
  void MaskEdit_IpAddrExit(TObject* sender);
  void MaskEdit_IpAddrKeyPress(TObject* sender, wchar_t& key);
  void BitBtn_prf_ip_addressClick(TObject* sender);

  // The control source an item of the bus combo stands for (-1: none).
  int ItemSource(int item) const;
  const std::vector<int>& ItemSources() const { return itemSources_; }

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void TimerPage() override;
  void PageRefresh(const Vc2RefreshGate& gate) override;
  Vc2WatchList* PolledList() override { return nullptr; }
  uint32_t ReadInterval() const override { return 25; }
  void BuildCycle(Vc2RequestCycle& cycle) override;

 private:
  void FillBusControlCombo();
  void ShowBusTab(uint16_t source);
  void ShowStationData();
  void PassNameToDeviceList();
  uint32_t lastRedTick_ = 0;
  std::vector<int> itemSources_;
};

namespace Afefrm_field_bus {
Vc2PageUnit& Unit();
// The two object reads of the page: the AFE name (12 bytes at 212) and the
// station record (128 bytes of the live block).
Vc2ObjectRead& NameRead();
Vc2ObjectRead& StationRead();
}  // namespace Afefrm_field_bus
inline TAfeFrame_field_bus* AfeFrame_field_bus(uint8_t view = 0) {
  return Vc2PageInstance<TAfeFrame_field_bus>(Afefrm_field_bus::Unit(), view);
}
