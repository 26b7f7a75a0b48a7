#include "vc2/fieldbus/canopen/Vc2frm_CanDS301_PDO_Map.h"

#include <cstring>
#include <cwchar>
#include <string>

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"

namespace {

const LangText4 kMapping = {{L"Mappatura", L"Mapping", L"Mappage", L"映射"}};
const LangText4 kPdoList = {{L"Lista PDO", L"PDO List", L"Liste PDO", L"PDO 列表"}};

constexpr uint32_t kEntriesBytes = 32;

Vc2WatchList MakeList(bool transmit, unsigned k) {
  const Vc2PdoPlaces p = Vc2PdoPlacesOf(transmit, k);
  const uint32_t e = p.Entries;
  if (transmit)
    return Vc2WatchList{Vc2Img(p.CobId, 4),  Vc2Img(p.Type, 1), Vc2Img(p.Inhibit, 2), Vc2Img(p.Event, 2),
                        Vc2Img(p.Number, 1), Vc2Img(e, 4),      Vc2Img(e + 4, 4),     Vc2Img(e + 8, 4),
                        Vc2Img(e + 12, 4),   Vc2Img(e + 16, 4), Vc2Img(e + 20, 4),    Vc2Img(e + 24, 4),
                        Vc2Img(e + 28, 4)};
  return Vc2WatchList{Vc2Img(p.CobId, 4), Vc2Img(p.Type, 1), Vc2Img(p.Number, 1), Vc2Img(e, 4),
                      Vc2Img(e + 4, 4),   Vc2Img(e + 8, 4),  Vc2Img(e + 12, 4),   Vc2Img(e + 16, 4),
                      Vc2Img(e + 20, 4),  Vc2Img(e + 24, 4), Vc2Img(e + 28, 4)};
}

Vc2WatchList g_rpdo[4] = {MakeList(false, 0), MakeList(false, 1), MakeList(false, 2), MakeList(false, 3)};
Vc2WatchList g_tpdo[4] = {MakeList(true, 0), MakeList(true, 1), MakeList(true, 2), MakeList(true, 3)};

Vc2PageUnit g_rpdoUnit{"Vc2frm_CanDS301_RPDO_Map",
                       Vc2MakeFrame<TVC2Frame_CanDS301_RPDO_Map>,
                       {&g_rpdo[0], &g_rpdo[1], &g_rpdo[2], &g_rpdo[3]}};
Vc2PageUnit g_tpdoUnit{"Vc2frm_CanDS301_TPDO_Map",
                       Vc2MakeFrame<TVC2Frame_CanDS301_TPDO_Map>,
                       {&g_tpdo[0], &g_tpdo[1], &g_tpdo[2], &g_tpdo[3]}};

}  // namespace

Vc2PdoPlaces Vc2PdoPlacesOf(bool transmit, unsigned k) {
  k &= 3;
  Vc2PdoPlaces p{};
  if (transmit) {
    p.CobId = Vc2Fields::kCobID_6704.offset + 12 * k;
    p.Inhibit = Vc2Fields::kInhibitTime_6708.offset + 12 * k;
    p.Event = Vc2Fields::kEventTimer_6710.offset + 12 * k;
    p.Type = Vc2Fields::kTransmissionType_6712.offset + 12 * k;
    p.Entries = Vc2Fields::kPDOList_6752.offset + 36 * k;
    p.Number = Vc2Fields::kPDONumber_6784.offset + 36 * k;
  } else {
    p.CobId = Vc2Fields::kCobID_6528.offset + 8 * k;
    p.Type = Vc2Fields::kTransmissionType_6532.offset + 8 * k;
    p.Entries = Vc2Fields::kPDOList_6560.offset + 36 * k;
    p.Number = Vc2Fields::kPDONumber_6592.offset + 36 * k;
  }
  return p;
}

TVC2Frame_CanDS301_PDO_Map::TVC2Frame_CanDS301_PDO_Map(TComponent* owner, uint8_t view, bool transmit)
    : TVC2PageFrame(owner, view, 427, transmit ? 470 : 410), Transmit(transmit), lists_(transmit ? g_tpdo : g_rpdo) {
  GroupBox_DS301_PDO_Map = NewTitleGroup(Panel_frm, 16);
  PageControl_pdo_map = new TPageControl(this);
  PageControl_pdo_map->Parent = GroupBox_DS301_PDO_Map;
  PageControl_pdo_map->Align = alClient;
  for (unsigned k = 0; k < kPdos; ++k) {
    TTabSheet* t = new TTabSheet(this);
    t->PageControl = PageControl_pdo_map;
    t->Caption = (transmit ? L"TPDO" : L"RPDO") + std::to_wstring(k + 1);
    t->OnShow = [this, k](TObject*) { TabSheet_mapShow(k); };
    TabSheet_map[k] = t;
    Panel_cob_id_srt[k] = NewRowPanel(t, 26);
    Panel_cob_id_dat[k] = Vc2NewValuePanel(this, Panel_cob_id_srt[k], 110);
    Panel_transmission_type_srt[k] = NewRowPanel(t, 26);
    Panel_transmission_type_dat[k] = Vc2NewValuePanel(this, Panel_transmission_type_srt[k], 170);
    if (transmit) {
      FlowPanel_inhibit_time[k] = NewFieldPanel(t, 28);
      FlowPanel_event_timer[k] = NewFieldPanel(t, 28);
    }
    Panel_number_srt[k] = NewRowPanel(t, 26);
    Panel_number_dat[k] = Vc2NewValuePanel(this, Panel_number_srt[k], 110);
    GroupBox_list[k] = NewTitleGroup(t, 13);
    StringGrid_pdo[k] = Vc2NewCiA301Grid(this, GroupBox_list[k], 9, {30, 110, 230});
    StringGrid_pdo[k]->OnDrawCell = [this, k](TObject*, int col, int row, const TRect& rect, TGridDrawState) {
      Vc2DrawCiA301Cell(StringGrid_pdo[k]->Canvas, rect, Cell(k, col, row));
    };
  }
  PageControl_pdo_map->ActivePageIndex = 0;
}

void TVC2Frame_CanDS301_PDO_Map::CreateEditors() {
  // The dictionary gives the two objects an address on the CANopen column only.
  if (!Transmit || !Vc2CiA301Bus(ViewControlSource())) return;
  for (unsigned k = 0; k < kPdos; ++k) {
    const Vc2PdoPlaces p = Vc2PdoPlacesOf(true, k);
    AddEditor<uint16_t>(FlowPanel_inhibit_time[k], p.Inhibit, 80);
    AddEditor<uint16_t>(FlowPanel_event_timer[k], p.Event, 80);
  }
}

Vc2CiA301Cell TVC2Frame_CanDS301_PDO_Map::Cell(unsigned k, int col, int row) const {
  const Vc2PdoPlaces p = Vc2PdoPlacesOf(Transmit, k);
  uint32_t entries[8];
  std::memcpy(entries, Image() + p.Entries, kEntriesBytes);
  return Vc2PdoMapCell(col, row, entries, Image()[p.Number]);
}

void TVC2Frame_CanDS301_PDO_Map::RepaintGrid(unsigned k) {
  ++GridPaints[k];
  StringGrid_pdo[k]->Invalidate();
}

void TVC2Frame_CanDS301_PDO_Map::ShowPdo(unsigned k) {
  const Vc2PdoPlaces p = Vc2PdoPlacesOf(Transmit, k);
  uint32_t cob = 0;
  std::memcpy(&cob, Image() + p.CobId, 4);
  const uint8_t type = Image()[p.Type];
  Panel_cob_id_dat[k]->Caption = Vc2HexDword(cob);
  Panel_transmission_type_dat[k]->Caption = std::to_wstring(type) + L" - " + TransmissionTypeText(type);
  Panel_number_dat[k]->Caption = std::to_wstring(Image()[p.Number]);
  RepaintGrid(k);
}

void TVC2Frame_CanDS301_PDO_Map::TabSheet_mapShow(unsigned) {
  for (const auto& e : Editors()) e->ShowValue();
}

void TVC2Frame_CanDS301_PDO_Map::LoadPage() {
  for (unsigned k = 0; k < kPdos; ++k) ShowPdo(k);
}

void TVC2Frame_CanDS301_PDO_Map::TextsPage() {
  GroupBox_DS301_PDO_Map->Caption = UnicodeString(Transmit ? L"CiA 301 TPDO " : L"CiA 301 RPDO ") + Tx(kMapping);
  const bool labels = Vc2CiA301Bus(ViewControlSource());
  for (unsigned k = 0; k < kPdos; ++k) {
    const Vc2PdoPlaces p = Vc2PdoPlacesOf(Transmit, k);
    wchar_t head[24];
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

void TVC2Frame_CanDS301_PDO_Map::PageRefresh(const Vc2RefreshGate& gate) {
  // The editors (inhibit time, event timer) follow the drive while the tool
  // does not command it.
  TVC2PageFrame::PageRefresh(gate);
  if (!gate.linkNormal) return;
  uint8_t* img = _VC2.DriveImage[0];
  for (unsigned k = 0; k < kPdos; ++k) {
    const Vc2PdoPlaces p = Vc2PdoPlacesOf(Transmit, k);
    SyncShowHex(img + p.CobId, ReadBack(img + p.CobId), Panel_cob_id_dat[k], 4);
    SyncShowTransmissionType(img + p.Type, static_cast<const uint8_t*>(ReadBack(img + p.Type)),
                             Panel_transmission_type_dat[k]);
    bool repaint = false;
    if (const auto* n = static_cast<const uint8_t*>(ReadBack(img + p.Number)); n && *n != img[p.Number]) {
      SyncShowUnsigned(img + p.Number, n, Panel_number_dat[k], 1);
      repaint = true;
    }
    uint8_t drive[kEntriesBytes];
    for (uint32_t i = 0; i < 8; ++i) {
      const void* rb = ReadBack(img + p.Entries + 4 * i);
      std::memcpy(drive + 4 * i, rb ? rb : img + p.Entries + 4 * i, 4);
    }
    if (std::memcmp(drive, img + p.Entries, kEntriesBytes) != 0) {
      std::memcpy(img + p.Entries, drive, kEntriesBytes);
      repaint = true;
    }
    if (repaint) RepaintGrid(k);
  }
}

void TVC2Frame_CanDS301_PDO_Map::ResolveLists() {
  if (!Vc2CiA301Bus(ViewControlSource())) return;
  for (unsigned k = 0; k < kPdos; ++k) lists_[k].Resolve();
}

void TVC2Frame_CanDS301_PDO_Map::BuildCycle(Vc2RequestCycle& cycle) {
  // Only the PDO whose tab is shown; a change of tab takes effect at the
  // next read.
  if (!Vc2CiA301Bus(ViewControlSource())) return;
  const int tab = PageControl_pdo_map->ActivePageIndex;
  cycle.List(lists_[tab >= 0 && tab < static_cast<int>(kPdos) ? tab : 0]);
}

namespace Vc2frm_CanDS301_RPDO_Map {
Vc2WatchList& List(unsigned k) { return g_rpdo[k & 3]; }
}  // namespace Vc2frm_CanDS301_RPDO_Map
namespace Vc2frm_CanDS301_TPDO_Map {
Vc2WatchList& List(unsigned k) { return g_tpdo[k & 3]; }
}  // namespace Vc2frm_CanDS301_TPDO_Map

VC2_PAGE_CALLBACKS(Vc2frm_CanDS301_RPDO_Map, g_rpdoUnit)
VC2_PAGE_CALLBACKS(Vc2frm_CanDS301_TPDO_Map, g_tpdoUnit)
