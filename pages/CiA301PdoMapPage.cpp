/*
 * Shows the four PDO mappings of one direction, a tab each, from the line's image.
 * CiA301PdoPlacesOf turns a PDO number into image offsets, and the lists, editors, grid cells and
 * refresh all take their offsets from it, so they agree on where a value lies. A load draws from
 * the image; a refresh first copies changed values into the image and then redraws them. The grids
 * store no text: they fetch each cell from the image while painting. Where the line's bus test
 * fails for the view, there are no editors, parameter labels, resolved addresses or reads.
 */
#include "pages/CiA301PdoMapPage.h"

#include <cstring>
#include <cwchar>
#include <string>

#include "core/forms/ParamDisplay.h"
#include "pages/FieldBusParts.h"
#include "pages/PageBlocks.h"

namespace {

const LangText4 kMapping = {{L"Mappatura", L"Mapping", L"Mappage", L"映射"}};
const LangText4 kPdoList = {{L"Lista PDO", L"PDO List", L"Liste PDO", L"PDO 列表"}};

// Eight entries of 4 bytes each: 8 * 4 = 32.
constexpr uint32_t kEntriesBytes = 32;
constexpr uint8_t kMaxEntries = 8;

}  // namespace

// Each item is an image offset with its size in bytes; the last entry starts at e + 28. The
// receive list must leave out Inhibit and Event: they stay 0 on that side, and listing them would
// watch the start of the image.
PageWatchList CiA301PdoList(const PageLine& line, const CiA301PdoPlaces& p, bool transmit) {
  const uint32_t e = p.Entries;
  if (transmit)
    return PageWatchList{line,
                        {PageImg(p.CobId, 4), PageImg(p.Type, 1), PageImg(p.Inhibit, 2), PageImg(p.Event, 2),
                         PageImg(p.Number, 1), PageImg(e, 4), PageImg(e + 4, 4), PageImg(e + 8, 4), PageImg(e + 12, 4),
                         PageImg(e + 16, 4), PageImg(e + 20, 4), PageImg(e + 24, 4), PageImg(e + 28, 4)}};
  return PageWatchList{line,
                      {PageImg(p.CobId, 4), PageImg(p.Type, 1), PageImg(p.Number, 1), PageImg(e, 4), PageImg(e + 4, 4),
                       PageImg(e + 8, 4), PageImg(e + 12, 4), PageImg(e + 16, 4), PageImg(e + 20, 4),
                       PageImg(e + 24, 4), PageImg(e + 28, 4)}};
}

CiA301PdoPlaces CiA301PdoPlacesOf(const CiA301PdoOffsets& at, bool transmit, unsigned k) {
  // Keeps the offsets inside the four records: k = 5 gives PDO 1.
  k &= 3;
  CiA301PdoPlaces p{};
  if (transmit) {
    // For k = 2 the communication fields lie 24 bytes past those of the first PDO, the mapping 72
    // bytes past.
    p.CobId = at.TxCobId + 12 * k;
    p.Inhibit = at.TxInhibit + 12 * k;
    p.Event = at.TxEvent + 12 * k;
    p.Type = at.TxType + 12 * k;
    p.Entries = at.TxEntries + 36 * k;
    p.Number = at.TxNumber + 36 * k;
  } else {
    p.CobId = at.RxCobId + 8 * k;
    p.Type = at.RxType + 8 * k;
    p.Entries = at.RxEntries + 36 * k;
    p.Number = at.RxNumber + 36 * k;
  }
  return p;
}

namespace {

PageWatchList PdoList(const CiA301PdoLine& line, bool transmit, unsigned k) {
  return CiA301PdoList(*line.page, CiA301PdoPlacesOf(*line.offsets, transmit, k), transmit);
}

}  // namespace

// The units are given the addresses of this object's own lists, so the lists are declared, and
// therefore built, before them. The object has to stay where it was constructed: units in a copy
// would still refer to the lists of the first.
CiA301PdoUnits::CiA301PdoUnits(const CiA301PdoLine& line, const char* rpdoName, PageUnit::Factory rpdo,
                               const char* tpdoName, PageUnit::Factory tpdo)
    : Rpdo{PdoList(line, false, 0), PdoList(line, false, 1), PdoList(line, false, 2), PdoList(line, false, 3)},
      Tpdo{PdoList(line, true, 0), PdoList(line, true, 1), PdoList(line, true, 2), PdoList(line, true, 3)},
      RpdoUnit{rpdoName, rpdo, {&Rpdo[0], &Rpdo[1], &Rpdo[2], &Rpdo[3]}},
      TpdoUnit{tpdoName, tpdo, {&Tpdo[0], &Tpdo[1], &Tpdo[2], &Tpdo[3]}} {}

// 0 to 8 are shown as they are, 9 to 255 as hyphens.
UnicodeString CiA301PdoCountText(uint8_t count) {
  // A mapping has eight entries: a larger number is no count of them.
  return count > kMaxEntries ? UnicodeString(kPageNoValue) : UnicodeString(std::to_wstring(count));
}

// The transmit page is 60 higher, which makes room for the two editor panels of 28 on each tab.
TCiA301PdoMapFrame::TCiA301PdoMapFrame(TComponent* owner, uint8_t view, bool transmit, const CiA301PdoLine& line)
    : TPageFrame(owner, view, 427, transmit ? 470 : 410, *line.page),
      Transmit(transmit),
      pdoLine_(line),
      lists_(line.lists(transmit)) {
  GroupBox_DS301_PDO_Map = NewTitleGroup(Panel_frm, 16);
  PageControl_pdo_map = new TPageControl(this);
  PageControl_pdo_map->Parent = GroupBox_DS301_PDO_Map;
  PageControl_pdo_map->Align = alClient;
  for (unsigned k = 0; k < kPdos; ++k) {
    TTabSheet* t = NewTabSheet(PageControl_pdo_map);
    t->Caption = (transmit ? L"TPDO" : L"RPDO") + std::to_wstring(k + 1);
    // k is captured by value: the handler runs long after the loop variable is gone.
    t->OnShow = [this, k](TObject*) { TabSheet_mapShow(k); };
    TabSheet_map[k] = t;
    Panel_cob_id_srt[k] = FieldbusValueRow(*this, t, 26, Panel_cob_id_dat[k], 110);
    Panel_transmission_type_srt[k] = FieldbusValueRow(*this, t, 26, Panel_transmission_type_dat[k], 170);
    // Made here, still empty, to hold their place between type and number; CreateEditors fills
    // them later. On the receive page the pointers stay null.
    if (transmit) {
      FlowPanel_inhibit_time[k] = NewFieldPanel(t, 28);
      FlowPanel_event_timer[k] = NewFieldPanel(t, 28);
    }
    Panel_number_srt[k] = FieldbusValueRow(*this, t, 26, Panel_number_dat[k], 110);
    GroupBox_list[k] = NewTitleGroup(t, 13);
    StringGrid_pdo[k] = NewCiA301Grid(this, GroupBox_list[k], 9, {30, 110, 230});
    StringGrid_pdo[k]->OnDrawCell = [this, k](TObject*, int col, int row, const TRect& rect, TGridDrawState) {
      DrawCiA301Cell(StringGrid_pdo[k]->Canvas, rect, Cell(k, col, row));
    };
  }
  PageControl_pdo_map->ActivePageIndex = 0;
}

void TCiA301PdoMapFrame::CreateEditors() {
  // The dictionary gives the two objects an address on the CANopen column only.
  if (!Transmit || !pdoLine_.bus(ViewControlSource())) return;
  for (unsigned k = 0; k < kPdos; ++k) {
    const CiA301PdoPlaces p = CiA301PdoPlacesOf(*pdoLine_.offsets, true, k);
    // The 16-bit type matches the 2 bytes that CiA301PdoList gives these two objects.
    AddEditor<uint16_t>(FlowPanel_inhibit_time[k], p.Inhibit, 80);
    AddEditor<uint16_t>(FlowPanel_event_timer[k], p.Event, 80);
  }
}

CiA301Cell TCiA301PdoMapFrame::Cell(unsigned k, int col, int row) const {
  const CiA301PdoPlaces p = CiA301PdoPlacesOf(*pdoLine_.offsets, Transmit, k);
  uint32_t entries[8];
  // Copied rather than cast, so the offset needs no 4-byte alignment.
  std::memcpy(entries, Image() + p.Entries, kEntriesBytes);
  return CiA301PdoMapCell(*pdoLine_.cells, col, row, entries, Image()[p.Number]);
}

// Invalidate only asks for a paint. The cells are drawn later from the image as it is then, so
// several calls may end in one paint.
void TCiA301PdoMapFrame::RepaintGrid(unsigned k) {
  ++GridPaints[k];
  StringGrid_pdo[k]->Invalidate();
}

void TCiA301PdoMapFrame::ShowPdo(unsigned k) {
  const CiA301PdoPlaces p = CiA301PdoPlacesOf(*pdoLine_.offsets, Transmit, k);
  uint32_t cob = 0;
  std::memcpy(&cob, Image() + p.CobId, 4);
  const uint8_t type = Image()[p.Type];
  Panel_cob_id_dat[k]->Caption = PageHexDword(cob);
  Panel_transmission_type_dat[k]->Caption = std::to_wstring(type) + L" - " + TransmissionTypeText(type);
  Panel_number_dat[k]->Caption = CiA301PdoCountText(Image()[p.Number]);
  RepaintGrid(k);
}

// The tab's number is not used: the editors of all four PDOs show their values again.
void TCiA301PdoMapFrame::TabSheet_mapShow(unsigned) {
  for (const auto& e : Editors()) e->ShowValue();
}

void TCiA301PdoMapFrame::LoadPage() {
  for (unsigned k = 0; k < kPdos; ++k) ShowPdo(k);
}

void TCiA301PdoMapFrame::TextsPage() {
  GroupBox_DS301_PDO_Map->Caption = UnicodeString(Transmit ? L"CiA 301 TPDO " : L"CiA 301 RPDO ") + Tx(kMapping);
  const bool labels = pdoLine_.bus(ViewControlSource());
  for (unsigned k = 0; k < kPdos; ++k) {
    const CiA301PdoPlaces p = CiA301PdoPlacesOf(*pdoLine_.offsets, Transmit, k);
    wchar_t head[24];
    // For the transmit page and k = 3 this gives "[1A03h,1..8] ", 13 characters, well within the
    // 24.
    std::swprintf(head, 24, L"[%04Xh,1..8] ", (Transmit ? 0x1A00u : 0x1600u) + k);
    GroupBox_list[k]->Caption = UnicodeString(head) + Tx(kPdoList);
    if (labels) {
      ShowParamLabel(Image() + p.CobId, Panel_cob_id_srt[k], ViewIndex);
      ShowParamLabel(Image() + p.Type, Panel_transmission_type_srt[k], ViewIndex);
      ShowParamLabel(Image() + p.Number, Panel_number_srt[k], ViewIndex);
    }
    RepaintGrid(k);
  }
}

void TCiA301PdoMapFrame::PageRefresh(const PageRefreshGate& gate) {
  // The editors (inhibit time, event timer) follow the drive while the tool
  // does not command it.
  TPageFrame::PageRefresh(gate);
  // The base refresh has already run, so the editors see a dropped link too; the panels and grids
  // below keep their last values.
  if (!gate.linkNormal) return;
  uint8_t* img = Image();
  for (unsigned k = 0; k < kPdos; ++k) {
    const CiA301PdoPlaces p = CiA301PdoPlacesOf(*pdoLine_.offsets, Transmit, k);
    SyncShowHex(img + p.CobId, ReadBack(img + p.CobId), Panel_cob_id_dat[k], 4);
    SyncShowTransmissionType(img + p.Type, static_cast<const uint8_t*>(ReadBack(img + p.Type)),
                             Panel_transmission_type_dat[k]);
    bool repaint = false;
    // Without a received copy the number stays as it is.
    if (const auto* n = static_cast<const uint8_t*>(ReadBack(img + p.Number)); n && *n != img[p.Number]) {
      img[p.Number] = *n;
      Panel_number_dat[k]->Caption = CiA301PdoCountText(*n);
      repaint = true;
    }
    uint8_t drive[kEntriesBytes];
    for (uint32_t i = 0; i < 8; ++i) {
      const void* rb = ReadBack(img + p.Entries + 4 * i);
      // An entry without a received copy takes the image's own bytes, so it compares equal and
      // cannot cause a repaint or overwrite the shown entry.
      std::memcpy(drive + 4 * i, rb ? rb : img + p.Entries + 4 * i, 4);
    }
    // Compared as one block: a change in the number and in several entries still asks for one
    // repaint per round.
    if (std::memcmp(drive, img + p.Entries, kEntriesBytes) != 0) {
      std::memcpy(img + p.Entries, drive, kEntriesBytes);
      repaint = true;
    }
    if (repaint) RepaintGrid(k);
  }
}

void TCiA301PdoMapFrame::ResolveLists() {
  if (!pdoLine_.bus(ViewControlSource())) return;
  // All four lists are resolved although one is read at a time, so a change of tab needs no new
  // resolving.
  for (unsigned k = 0; k < kPdos; ++k) lists_[k].Resolve();
}

void TCiA301PdoMapFrame::BuildCycle(PageRequestCycle& cycle) {
  // Only the PDO whose tab is shown; a change of tab takes effect at the
  // next read.
  if (!pdoLine_.bus(ViewControlSource())) return;
  const int tab = PageControl_pdo_map->ActivePageIndex;
  // With no active tab the index is -1, and the first PDO is read.
  cycle.List(lists_[tab >= 0 && tab < static_cast<int>(kPdos) ? tab : 0]);
}

