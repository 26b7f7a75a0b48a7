// Control source and fieldbus set-up page: how the drive is commanded (its
// I/O terminals or a fieldbus of its board) and the fieldbus parameters:
// Modbus address, bit rate, parity and timeout alarm; CANopen node id, bit
// rate and timeout alarm; EtherCAT station alias; Profibus address;
// Profinet device name and IP address; the drive's own name; whether
// address and bit rate come from the selector switches or from memory.
// On the live drive the page writes only the fieldbus flags word (88), and
// only when it changed; the control source (90) follows from the drive. It
// also shows the selector switches and the station name and IP address the
// Profinet interface really uses (links/PnIdentity.h: read as one object
// when the dictionary holds the drive's key for it, else "-----").
#pragma once
#include <array>

#include "pages/FieldBusParts.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_field_bus : public TVC2PageFrame {
 public:
  TVC2Frame_field_bus(TComponent* owner, uint8_t view);
  TGroupBox* GroupBox_bus_campo;
  TPanel* Panel_bus_control_type;
  TComboBox* ComboBox_bus_control_type;
  TPanel* Panel_bus_control_type_str;
  TPanel* Panel_mode_addr_bit_rate;
  TComboBox* ComboBox_mode_addr_bit_rate;
  TPageControl* PageControl_filed_bus;
  TTabSheet* TabSheet_ModBus;
  TTabSheet* TabSheet_CanOpen;
  TTabSheet* TabSheet_EtherCat;
  TTabSheet* TabSheet_Profinet;
  TTabSheet* TabSheet_ProfiBus;
  // Modbus
  TGroupBox* GroupBox_mdb_memoria;
  TGroupBox* GroupBox_mdb_selettore;
  TFlowPanel* FlowPanel_mdb_addr_mem;
  TPanel* Panel_modbus_bit_rate;
  TComboBox* ComboBox_modbus_bit_rate;
  TPanel* Panel_modbus_parity;
  TComboBox* ComboBox_modbus_parity;
  TPanel* Panel_ModBusDat32Mode;
  TComboBox* ComboBox_ModBusDat32Mode;
  TPanel* Panel_mdb_addr_selector;
  TPanel* Panel_mdb_addr_selector_dat;
  TPanel* Panel_mdb_bit_rate_selector;
  TPanel* Panel_mdb_bit_rate_selector_dat;
  TGroupBox* GroupBox_mdb_alarm_timeout;
  TFlowPanel* FlowPanel_mdb_timeout;
  TCheckBox* CheckBox_mdb_timeout_enable;
  TPanel* Panel_mdb_timeout_enable_on_off;
  // CANopen
  TGroupBox* GroupBox_can_memoria;
  TGroupBox* GroupBox_can_selettore;
  TFlowPanel* FlowPanel_canbus_node_id;
  TPanel* Panel_canopen_bit_rate;
  TComboBox* ComboBox_canopen_bit_rate;
  TPanel* Panel_can_addr_selector;
  TPanel* Panel_can_addr_selector_dat;
  TPanel* Panel_can_bit_rate_selector;
  TPanel* Panel_can_bit_rate_selector_dat;
  TGroupBox* GroupBox_can_alarm_timeout;
  TFlowPanel* FlowPanel_can_timeout;
  TCheckBox* CheckBox_can_timeout_enable;
  TPanel* Panel_can_timeout_enable_on_off;
  // EtherCAT and Profibus
  TGroupBox* GroupBox_ecat_memoria;
  TGroupBox* GroupBox_ecat_selettore;
  TFlowPanel* FlowPanel_cfg_station_alias;
  TPanel* Panel_ecat_addr_selector;
  TPanel* Panel_ecat_addr_selector_dat;
  TGroupBox* GroupBox_prfb_memoria;
  TGroupBox* GroupBox_prfb_selettore;
  TFlowPanel* FlowPanel_profibus_addr;
  TPanel* Panel_prfb_addr_selector;
  TPanel* Panel_prfb_addr_selector_dat;
  // Profinet / EtherNet/IP
  TGroupBox* GroupBox_Profinet;
  TGroupBox* GroupBox_prf_namedev;
  TPanel* Panel_prf_namedev;
  TEdit* Edit_prf_namedev;
  TPanel* Panel_salva_prf_namedev;
  TBitBtn* BitBtn_Salva_prf_namedev;
  TPanel* Panel_StationName_dat;
  TGroupBox* GroupBox_ip_address;
  TPanel* Panel_prf_IpAddr;
  TMaskEdit* MaskEdit_IpAddr;
  TPanel* Panel_salva_prf_ip_address;
  TBitBtn* BitBtn_prf_ip_address;
  TPanel* Panel_IpAddr;
  TPanel* Panel_Conform;
  TPanel* Panel_Conform_dat;
  // The drive's name
  TGroupBox* GroupBox_device_name;
  TPanel* Panel_nome;
  TEdit* Edit_name;
  TPanel* Panel_salva_nome;
  TBitBtn* BitBtn_Salva;

  // The editors whose look the address mode decides.
  MemoUpDwx<uint16_t>* Memo_mdb_addr = nullptr;
  MemoUpDwx<uint16_t>* Memo_can_node = nullptr;
  MemoUpDwx<uint16_t>* Memo_station_alias = nullptr;
  MemoUpDwx<uint16_t>* Memo_profibus_addr = nullptr;

  uint16_t LiveSourceShown = 0xFFFF;
  uint32_t LastRequestTick = 0;  // the red texts' own count
  uint8_t RedCountdown = 0;

  void ComboBox_bus_control_typeChange(TObject* sender);
  void ComboBox_mode_addr_bit_rateChange(TObject* sender);
  void ComboBox_modbus_bit_rateChange(TObject* sender);
  void ComboBox_modbus_parityChange(TObject* sender);
  void ComboBox_canopen_bit_rateChange(TObject* sender);
  void ComboBox_ModBusDat32ModeChange(TObject* sender);
  void CheckBox_mdb_timeout_enableClick(TObject* sender);
  void CheckBox_can_timeout_enableClick(TObject* sender);
  void Edit_nameChange(TObject* sender);
  void Edit_prf_namedevChange(TObject* sender);
  void BitBtn_SalvaClick(TObject* sender);
  void BitBtn_Salva_prf_namedevClick(TObject* sender);
  void BitBtn_prf_ip_addressClick(TObject* sender);
  void MaskEdit_IpAddrChange(TObject* sender);
  void MaskEdit_IpAddrExit(TObject* sender);
  void MaskEdit_IpAddrKeyPress(TObject* sender, wchar_t& key);

  // The control source the combo's items stand for (item index -> source).
  int ItemSource(int item) const;
  uint16_t FlagsWord() const { return ImageU16(88); }

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void TimerPage() override;
  void PageRefresh(const Vc2RefreshGate& gate) override;
  Vc2WatchList* PolledList() override { return nullptr; }
  uint32_t ReadInterval() const override;
  void BuildCycle(Vc2RequestCycle& cycle) override;

 private:
  void FillBusControlCombo();
  void ShowBusTab(uint16_t source);
  void ShowConformancePanel();
  void ShowSelectorWord(uint16_t word);
  void ShowProfinetLiveIdentity();
  void CopyNameToDiscoveredDrive(const char* name12);
  void ShowNameLabel();
  void StoreText(uint32_t offset, unsigned size, const UnicodeString& text);
  void SetFlagBit(unsigned bit, bool on);
  std::vector<int> itemSources_;
};

namespace Vc2frm_field_bus {
Vc2PageUnit& Unit();
const WatchItem& NameItem();
const WatchItem& IdentityItem();
}  // namespace Vc2frm_field_bus
inline TVC2Frame_field_bus* VC2Frame_field_bus(uint8_t view) {
  return Vc2PageInstance<TVC2Frame_field_bus>(Vc2frm_field_bus::Unit(), view);
}
