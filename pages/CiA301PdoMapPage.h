// The CiA 301 PDO mapping pages ("RPDO Map" and "TPDO Map" under the
// CiA 301 node of the CANopen and EtherCAT trees) of the lines whose
// transmit page edits each TPDO's inhibit time and event timer: per PDO a
// tab with its COB-ID, transmission type, number of mapped objects and
// the mapping entries with the dictionary's name of each object (entries
// beyond the number grey; a number above 8 shows "-----" and no row past
// the eighth is drawn). The maps are not edited here. Only the list of
// the PDO whose tab is shown is read. One frame class serves both pages
// of those lines: the line (CiA301PdoLine) gives the image places of its
// PDO records, the lists and the grid cells. A line whose pages only show
// the inhibit time and have no event timer keeps a frame of its own.
// User-interface thread.
#pragma once
#include "pages/CiA301Cells.h"
#include "pages/PagePattern.h"

// Image offsets of PDO k (0..3) of the receive or transmit side.
struct CiA301PdoPlaces {
  uint32_t CobId, Type, Entries, Number;
  uint32_t Inhibit = 0, Event = 0;  // transmit side only
};

// Where a line's image keeps the records of its first PDO of each side;
// the others follow 8 bytes apart (receive communication), 12 apart
// (transmit communication) and 36 apart (mappings).
struct CiA301PdoOffsets {
  uint32_t RxCobId, RxType, RxEntries, RxNumber;
  uint32_t TxCobId, TxInhibit, TxEvent, TxType, TxEntries, TxNumber;
};
// The image places of PDO k (0..3, taken modulo 4) of a side.
CiA301PdoPlaces CiA301PdoPlacesOf(const CiA301PdoOffsets& at, bool transmit, unsigned k);

// What a line gives its PDO pages.
struct CiA301PdoLine {
  const PageLine* page;
  const CiA301Line* cells;
  const CiA301PdoOffsets* offsets;
  // The four lists of a side (one per PDO, in the order the page reads).
  PageWatchList* (*lists)(bool transmit);
  // The control sources under which the objects have bus addresses.
  bool (*bus)(uint16_t controlSource);
};

// The list of PDO k of a side: COB-ID, type, (transmit: inhibit time,
// event timer,) number, eight entries, on the line's images.
PageWatchList CiA301PdoList(const PageLine& line, const CiA301PdoPlaces& places, bool transmit);
// A line's two PDO pages: the four lists of each side on the line's image,
// and the page units under the line's names.
struct CiA301PdoUnits {
  CiA301PdoUnits(const CiA301PdoLine& line, const char* rpdoName, PageUnit::Factory rpdo, const char* tpdoName,
                 PageUnit::Factory tpdo);
  PageWatchList Rpdo[4];
  PageWatchList Tpdo[4];
  PageUnit RpdoUnit;
  PageUnit TpdoUnit;
  PageWatchList* Lists(bool transmit) { return transmit ? Tpdo : Rpdo; }
};

// The number of mapped objects as shown: "-----" above 8.
UnicodeString CiA301PdoCountText(uint8_t count);

class TCiA301PdoMapFrame : public TPageFrame {
 public:
  static constexpr unsigned kPdos = 4;
  TCiA301PdoMapFrame(TComponent* owner, uint8_t view, bool transmit, const CiA301PdoLine& line);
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
  CiA301Cell Cell(unsigned k, int col, int row) const;
  void TabSheet_mapShow(unsigned k);

  void CreateEditors() override;
  void LoadPage() override;
  void TextsPage() override;
  void PageRefresh(const PageRefreshGate& gate) override;
  void ResolveLists() override;
  void BuildCycle(PageRequestCycle& cycle) override;

 private:
  void ShowPdo(unsigned k);
  void RepaintGrid(unsigned k);
  const CiA301PdoLine& pdoLine_;
  PageWatchList* lists_;
};

// A line's receive (TransmitSide false) or transmit PDO page: the frame its
// unit makes.
template <bool TransmitSide, const CiA301PdoLine& PdoLine>
class TCiA301PdoMapPageOf : public TCiA301PdoMapFrame {
 public:
  TCiA301PdoMapPageOf(TComponent* owner, uint8_t view) : TCiA301PdoMapFrame(owner, view, TransmitSide, PdoLine) {}
};

// Declares a PDO page's unit with its four lists, and the accessor of the
// page of a view.
#define CIA301_PDO_MAP_UNIT(unit, accessor) \
  namespace unit { \
  PageUnit& Unit(); \
  PageWatchList& List(unsigned k); \
  } \
  inline TCiA301PdoMapFrame* accessor(uint8_t view) { \
    return PageInstance<TCiA301PdoMapFrame>(unit::Unit(), view); \
  }

// Defines the list accessors and the page callbacks of a line's two PDO
// units, held by its CiA301PdoUnits.
#define CIA301_PDO_MAP_CALLBACKS(rpdoUnit, tpdoUnit, units) \
  namespace rpdoUnit { \
  PageWatchList& List(unsigned k) { return (units).Rpdo[k & 3]; } \
  } \
  namespace tpdoUnit { \
  PageWatchList& List(unsigned k) { return (units).Tpdo[k & 3]; } \
  } \
  PAGE_UNIT_CALLBACKS(rpdoUnit, (units).RpdoUnit) \
  PAGE_UNIT_CALLBACKS(tpdoUnit, (units).TpdoUnit)
