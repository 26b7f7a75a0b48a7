// Control source and fieldbus set-up page: how the drive is commanded (its
// I/O terminals or a fieldbus of its board) and the fieldbus parameters:
// Modbus address, bit rate, parity and timeout alarm; CANopen node id, bit
// rate and timeout alarm; EtherCAT station alias; Profibus address;
// Profinet device name and IP address; the drive's own name; whether
// address and bit rate come from the selector switches or from memory.
// On the live drive the page writes only the fieldbus flags word (88), and
// only when it changed; the control source (90) follows from the drive. It
// also shows the selector switches and the station name and IP address the
// Profinet interface really uses (links/msg/PnIdentity.h: read as one object
// when the dictionary holds the drive's key for it, else "-----").
#pragma once
#include <array>

#include "pages/FieldBusPage.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

class TVC2Frame_field_bus : public TFieldbusPageFrame {
 public:
  TVC2Frame_field_bus(TComponent* owner, uint8_t view);
  TPanel* Panel_bus_control_type_str;
  TPanel* Panel_mode_addr_bit_rate;
  TComboBox* ComboBox_mode_addr_bit_rate;
  // Modbus
  TGroupBox* GroupBox_mdb_memoria;
  TGroupBox* GroupBox_mdb_selettore;
  TPanel* Panel_ModBusDat32Mode;
  TComboBox* ComboBox_ModBusDat32Mode;
  TPanel* Panel_mdb_addr_selector;
  TPanel* Panel_mdb_addr_selector_dat;
  TPanel* Panel_mdb_bit_rate_selector;
  TPanel* Panel_mdb_bit_rate_selector_dat;
  // CANopen
  TGroupBox* GroupBox_can_memoria;
  TGroupBox* GroupBox_can_selettore;
  TPanel* Panel_can_addr_selector;
  TPanel* Panel_can_addr_selector_dat;
  TPanel* Panel_can_bit_rate_selector;
  TPanel* Panel_can_bit_rate_selector_dat;
  // EtherCAT and Profibus
  TGroupBox* GroupBox_ecat_memoria;
  TGroupBox* GroupBox_ecat_selettore;
  TPanel* Panel_ecat_addr_selector;
  TPanel* Panel_ecat_addr_selector_dat;
  TGroupBox* GroupBox_prfb_memoria;
  TGroupBox* GroupBox_prfb_selettore;
  TPanel* Panel_prfb_addr_selector;
  TPanel* Panel_prfb_addr_selector_dat;
  // Profinet / EtherNet/IP
  TPanel* Panel_Conform;
  TPanel* Panel_Conform_dat;

  // The editors whose look the address mode decides.
  MemoUpDwx<uint16_t>* Memo_mdb_addr = nullptr;
  MemoUpDwx<uint16_t>* Memo_can_node = nullptr;
  MemoUpDwx<uint16_t>* Memo_station_alias = nullptr;
  MemoUpDwx<uint16_t>* Memo_profibus_addr = nullptr;

  uint16_t LiveSourceShown = 0xFFFF;

  void ComboBox_bus_control_typeChange(TObject* sender);
  void ComboBox_mode_addr_bit_rateChange(TObject* sender);
  void ComboBox_ModBusDat32ModeChange(TObject* sender);
  void BitBtn_SalvaClick(TObject* sender);

  uint16_t FlagsWord() const { return ImageU16(88); }

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
  PageWatchList* PolledList() override { return nullptr; }
  uint32_t ReadInterval() const override;
  void BuildCycle(PageRequestCycle& cycle) override;
  // A refused read waits for the next round; the next request goes out.
  bool SkipsRefusedRequest() const override { return true; }

 private:
  void FillBusControlCombo();
  void ShowBusTab(uint16_t source);
  void ShowConformancePanel();
  void ShowSelectorWord(uint16_t word);
  void ShowProfinetLiveIdentity();
  void CopyNameToDiscoveredDrive(const char* name12);
  void ShowNameLabel();
  void SetFlagBit(unsigned bit, bool on);
};

namespace Vc2frm_field_bus {
const WatchItem& NameItem();
const WatchItem& IdentityItem();
}  // namespace Vc2frm_field_bus
PAGE_UNIT_ACCESS(Vc2frm_field_bus, TVC2Frame_field_bus, VC2Frame_field_bus)
