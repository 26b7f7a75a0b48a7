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
// interface reports (links/msg/PnIdentity.h) are read as objects in turn,
// one more than 25 ms after the other.
//
// What behaves as on the VC2 page is shared through pages/FieldBusPage.h.
#pragma once
#include <cstdint>
#include <vector>

#include "afe/pages/AfePagePattern.h"
#include "pages/FieldBusPage.h"

class TAfeFrame_field_bus : public TFieldbusPageFrame {
 public:
  TAfeFrame_field_bus(TComponent* owner, uint8_t view);

  // The groups of the bus tabs and the flash-memory notes.
  TGroupBox* GroupBox_Modbus;
  TGroupBox* GroupBox_CanOpen;
  TGroupBox* GroupBox_EtherCat;
  TGroupBox* GroupBox_ProfiBus;
  TPanel* Panel_prf_name_flash_men;
  TPanel* Panel_prf_ip_flash_men;

  void ComboBox_bus_control_typeChange(TObject* sender);
  void BitBtn_SalvaClick(TObject* sender);

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void StatePage(uint16_t rights) override;
  void PageRefresh(const PageRefreshGate& gate) override;
  PageWatchList* PolledList() override { return nullptr; }
  uint32_t ReadInterval() const override { return 25; }
  void BuildCycle(PageRequestCycle& cycle) override;

 private:
  void FillBusControlCombo();
  void ShowBusTab(uint16_t source);
  void ShowStationData();
  void PassNameToDeviceList();
};

namespace Afefrm_field_bus {
// The two object reads of the page: the AFE name (12 bytes at 212) and the
// station record (128 bytes of the live block).
PageObjectRead& NameRead();
PageObjectRead& StationRead();
}  // namespace Afefrm_field_bus
PAGE_UNIT_ACCESS(Afefrm_field_bus, TAfeFrame_field_bus, AfeFrame_field_bus)
