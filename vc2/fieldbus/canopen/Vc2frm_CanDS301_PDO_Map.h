// PDO mapping pages ("RPDO Map" and "TPDO Map" under the CiA 301 node of
// the CANopen and EtherCAT trees): per PDO a tab with its COB-ID,
// transmission type, number of mapped objects and the mapping entries with
// the dictionary's name of each object (entries beyond the number grey).
// The maps are not edited here; the transmit page edits each TPDO's
// inhibit time and event timer. Only the list of the PDO whose tab is shown
// is read. One frame class serves both pages.
#pragma once
#include "vc2/fieldbus/canopen/Vc2CiA301Cells.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

// Image offsets of PDO k (0..3) of the receive or transmit side.
struct Vc2PdoPlaces {
  uint32_t CobId, Type, Entries, Number;
  uint32_t Inhibit = 0, Event = 0;  // transmit side only
};
Vc2PdoPlaces Vc2PdoPlacesOf(bool transmit, unsigned k);

class TVC2Frame_CanDS301_PDO_Map : public TVC2PageFrame {
 public:
  static constexpr unsigned kPdos = 4;
  TVC2Frame_CanDS301_PDO_Map(TComponent* owner, uint8_t view, bool transmit);
  const bool Transmit;
  TGroupBox* GroupBox_DS301_PDO_Map;
  TPageControl* PageControl_pdo_map;
  TTabSheet* TabSheet_map[kPdos];
  TPanel* Panel_cob_id_srt[kPdos];
  TPanel* Panel_cob_id_dat[kPdos];
  TPanel* Panel_transmission_type_srt[kPdos];
  TPanel* Panel_transmission_type_dat[kPdos];
  TPanel* Panel_number_srt[kPdos];
  TPanel* Panel_number_dat[kPdos];
  TFlowPanel* FlowPanel_inhibit_time[kPdos] = {};  // transmit page only
  TFlowPanel* FlowPanel_event_timer[kPdos] = {};
  TGroupBox* GroupBox_list[kPdos];
  TStringGrid* StringGrid_pdo[kPdos];
  uint32_t GridPaints[kPdos] = {};  // repaints asked for (tests)

  // The cell grid k draws now, from the image of the frame's view.
  Vc2CiA301Cell Cell(unsigned k, int col, int row) const;
  void TabSheet_mapShow(unsigned k);

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void PageRefresh(const Vc2RefreshGate& gate) override;
  void ResolveLists() override;
  void BuildCycle(Vc2RequestCycle& cycle) override;

 private:
  void ShowPdo(unsigned k);
  void RepaintGrid(unsigned k);
  Vc2WatchList* lists_;
};

class TVC2Frame_CanDS301_RPDO_Map : public TVC2Frame_CanDS301_PDO_Map {
 public:
  TVC2Frame_CanDS301_RPDO_Map(TComponent* owner, uint8_t view) : TVC2Frame_CanDS301_PDO_Map(owner, view, false) {}
};
class TVC2Frame_CanDS301_TPDO_Map : public TVC2Frame_CanDS301_PDO_Map {
 public:
  TVC2Frame_CanDS301_TPDO_Map(TComponent* owner, uint8_t view) : TVC2Frame_CanDS301_PDO_Map(owner, view, true) {}
};

namespace Vc2frm_CanDS301_RPDO_Map {
Vc2PageUnit& Unit();
Vc2WatchList& List(unsigned k);
}  // namespace Vc2frm_CanDS301_RPDO_Map
namespace Vc2frm_CanDS301_TPDO_Map {
Vc2PageUnit& Unit();
Vc2WatchList& List(unsigned k);
}  // namespace Vc2frm_CanDS301_TPDO_Map
inline TVC2Frame_CanDS301_PDO_Map* VC2Frame_CanDS301_RPDO_Map(uint8_t view) {
  return Vc2PageInstance<TVC2Frame_CanDS301_PDO_Map>(Vc2frm_CanDS301_RPDO_Map::Unit(), view);
}
inline TVC2Frame_CanDS301_PDO_Map* VC2Frame_CanDS301_TPDO_Map(uint8_t view) {
  return Vc2PageInstance<TVC2Frame_CanDS301_PDO_Map>(Vc2frm_CanDS301_TPDO_Map::Unit(), view);
}
