// What the two read-only PDO mapping pages ("RPDO Map", "TPDO Map" under
// "CanOpen CiA301") share: four tabs, one per PDO, each with its COB-ID,
// transmission type ("1 - (Ciclica-Sync)"), number of mapped objects and
// the grid of its eight mapping entries; the transmit PDOs add the inhibit
// time (0.1 ms, shown "10.0"). Only the list of the PDO whose tab is shown
// is polled, so a tab chosen takes effect at the next poll. The grids
// always show the image of their view.
#pragma once
#include "pages/CiA301Cells.h"
#include "vc1/pages/Vc1PagePattern.h"

// Image offsets of PDO k (0..3) of one direction.
struct Vc1PdoLayout {
  bool transmit;
  uint32_t cobId, cobStride;        // COB-ID; transmission type 4 on, inhibit time 6 on (transmit)
  uint32_t mapping, mappingStride;  // 8 entries; the number of mapped objects 32 on
  const wchar_t* tabPrefix;         // "RPDO" / "TPDO"
  uint16_t mapObject;               // 1600h / 1A00h
};
extern const Vc1PdoLayout kVc1RpdoLayout;
extern const Vc1PdoLayout kVc1TpdoLayout;

// "0.5" for 5: an inhibit time in 0.1 ms with one decimal.
UnicodeString Vc1InhibitTimeText(uint16_t value);

class TVC1PdoMapFrame : public TVC1PageFrame {
 public:
  TVC1PdoMapFrame(TComponent* owner, uint8_t view, const Vc1PdoLayout& layout, PageWatchList* const* lists);
  TGroupBox* GroupBox_map;
  TPageControl* PageControl_map;
  struct Pdo {
    TTabSheet* Tab;
    TPanel* CobIdStr;
    TPanel* CobIdDat;
    TPanel* TypeStr;
    TPanel* TypeDat;
    TPanel* NumberStr;
    TPanel* NumberDat;
    TPanel* InhibitStr = nullptr;  // transmit PDOs only
    TPanel* InhibitDat = nullptr;
    TGroupBox* ListGroup;
    TStringGrid* Grid;
    uint32_t GridPaints = 0;  // repaints asked for (tests)
  } Pdos[4];

  // The cell grid k draws now.
  CiA301Cell Cell(int k, int col, int row) const;

  void LoadPage() override;
  void TextsPage() override;
  void PageRefresh(const PageRefreshGate& gate) override;
  PageWatchList* PolledList() override;
  void ResolveLists() override;
  void BuildCycle(PageRequestCycle& cycle) override;

 private:
  uint8_t* CobId(int k) const { return Image() + layout_.cobId + layout_.cobStride * k; }
  uint8_t* Type(int k) const { return CobId(k) + 4; }
  uint8_t* Inhibit(int k) const { return CobId(k) + 6; }
  uint8_t* Entries(int k) const { return Image() + layout_.mapping + layout_.mappingStride * k; }
  uint8_t* Number(int k) const { return Entries(k) + 32; }
  void DrawCell(int k, int col, int row, const TRect& rect);
  void RepaintGrid(int k);
  const Vc1PdoLayout& layout_;
  PageWatchList* const* lists_;
};
