/*
 * Builds and feeds the four PDO tabs for either direction; a Vc1PdoLayout tells where each PDO
 * lies in the image. LoadPage shows the image as it stands, and PageRefresh copies differing
 * read-back values into it and updates the display. The grids hold no text of their own: each cell
 * is worked out from the image when it is painted, so changed entries need a repaint request. The
 * layout and the four lists are kept by reference and must outlive the frame.
 */
#include "vc1/fieldbus/canopen/Vc1PdoMapFrame.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/ByteOrder.h"
#include "core/forms/ParamDisplay.h"
#include "pages/PageBlocks.h"
#include "vc1/fieldbus/canopen/VC1Frm_CanDS301_Emerg_Store.h"
#include "vc1/model/Vc1CanOpen.h"

namespace {

const LangText4 kMapping = {{L"Mappatura", L"Mapping", L"Mappage", L"映射"}};
const LangText4 kPdoList = {{L"Lista PDO", L"PDO List", L"Liste PDO", L"PDO 列表"}};

bool CanOpenControl() { return kVc1PageLine.bus() == kBusCanOpen; }

// The uint8_t is promoted to int here, so type 1 reads "1 - ..." and not as a character.
UnicodeString TypeText(uint8_t type) { return std::to_wstring(type) + L" - " + TransmissionTypeText(type); }

}  // namespace

// A mapping block is 36 bytes: eight entries of 4 and the object count at 32. With the transmit
// stride of 16, the transmission type of the third PDO (k = 2) is at TpdoComm + 2 * 16 + 4, that
// is 36 bytes on.
const Vc1PdoLayout kVc1RpdoLayout{false, vc1can::RpdoComm, 8, vc1can::RpdoMapping, 36, L"RPDO", 0x1600};
const Vc1PdoLayout kVc1TpdoLayout{true, vc1can::TpdoComm, 16, vc1can::TpdoMapping, 36, L"TPDO", 0x1A00};

UnicodeString Vc1InhibitTimeText(uint16_t value) {
  wchar_t buf[16];
  // Integer arithmetic keeps the decimal exact: 125 gives "12.5", and the largest value, 65535,
  // gives "6553.5", well within the buffer.
  std::swprintf(buf, 16, L"%u.%u", static_cast<unsigned>(value / 10), static_cast<unsigned>(value % 10));
  return buf;
}

TVC1PdoMapFrame::TVC1PdoMapFrame(TComponent* owner, uint8_t view, const Vc1PdoLayout& layout,
                                 PageWatchList* const* lists)
    : TVC1PageFrame(owner, view, 427, 420), layout_(layout), lists_(lists) {
  GroupBox_map = NewTitleGroup(Panel_frm, 16);
  PageControl_map = new TPageControl(this);
  PageControl_map->Parent = GroupBox_map;
  PageControl_map->Align = alClient;
  for (int k = 0; k < 4; ++k) {
    Pdo& p = Pdos[k];
    p.Tab = NewTabSheet(PageControl_map);
    p.Tab->Caption = UnicodeString(layout.tabPrefix) + std::to_wstring(k + 1);
    p.CobIdStr = NewRowPanel(p.Tab, 26);
    p.CobIdDat = NewValuePanel(this, p.CobIdStr, 110);
    p.TypeStr = NewRowPanel(p.Tab, 26);
    p.TypeDat = NewValuePanel(this, p.TypeStr, 150);
    p.NumberStr = NewRowPanel(p.Tab, 26);
    p.NumberDat = NewValuePanel(this, p.NumberStr, 110);
    // On receive PDOs both inhibit pointers stay null, and the other methods test them before use.
    if (layout.transmit) {
      p.InhibitStr = NewRowPanel(p.Tab, 26);
      p.InhibitStr->Caption = L"Inhibit time";
      p.InhibitDat = NewValuePanel(this, p.InhibitStr, 110);
    }
    p.ListGroup = NewTitleGroup(p.Tab, 13);
    p.Grid = NewCiA301Grid(this, p.ListGroup, 9, {30, 160});
    p.Grid->DefaultRowHeight = 20;
    // k is captured by value, so each grid keeps drawing its own PDO after the loop has moved on.
    p.Grid->OnDrawCell = [this, k](TObject*, int col, int row, const TRect& rect, TGridDrawState) {
      DrawCell(k, col, row, rect);
    };
  }
  PageControl_map->ActivePageIndex = 0;
}

CiA301Cell TVC1PdoMapFrame::Cell(int k, int col, int row) const {
  uint32_t entries[8];
  std::memcpy(entries, Entries(k), sizeof entries);
  return CiA301PdoMapCell(kVc1CiA301Line, col, row, entries, 8);
}

void TVC1PdoMapFrame::DrawCell(int k, int col, int row, const TRect& rect) {
  DrawCiA301Cell(Pdos[k].Grid->Canvas, rect, Cell(k, col, row));
}

void TVC1PdoMapFrame::RepaintGrid(int k) {
  ++Pdos[k].GridPaints;
  Pdos[k].Grid->Invalidate();
}

void TVC1PdoMapFrame::LoadPage() {
  for (int k = 0; k < 4; ++k) {
    Pdo& p = Pdos[k];
    RepaintGrid(k);
    // The image holds the COB-ID in little-endian order: bytes 81 01 00 00 are shown as 181h.
    p.CobIdDat->Caption = PageHexDword(byteorder::Le32(CobId(k)));
    p.TypeDat->Caption = TypeText(*Type(k));
    p.NumberDat->Caption = std::to_wstring(*Number(k));
    if (p.InhibitDat) p.InhibitDat->Caption = Vc1InhibitTimeText(byteorder::Le16(Inhibit(k)));
  }
}

void TVC1PdoMapFrame::TextsPage() {
  GroupBox_map->Caption = UnicodeString(L"CiA 301 ") + layout_.tabPrefix + L" " + Tx(kMapping);
  for (int k = 0; k < 4; ++k) {
    Pdo& p = Pdos[k];
    wchar_t head[24];
    std::swprintf(head, 24, L"[%04Xh,1..8] ", static_cast<unsigned>(layout_.mapObject + k));
    p.ListGroup->Caption = UnicodeString(head) + Tx(kPdoList);
    // The list heading above is set under any control type; the parameter labels are looked up
    // only under CANopen.
    if (!CanOpenControl()) continue;
    ShowParamLabel(CobId(k), p.CobIdStr, ViewIndex);
    ShowParamLabel(Type(k), p.TypeStr, ViewIndex);
    ShowParamLabel(Number(k), p.NumberStr, ViewIndex);
    if (p.InhibitStr) ShowParamLabel(Inhibit(k), p.InhibitStr, ViewIndex);
  }
}

void TVC1PdoMapFrame::PageRefresh(const PageRefreshGate& gate) {
  if (!gate.linkNormal) return;
  for (int k = 0; k < 4; ++k) {
    Pdo& p = Pdos[k];
    SyncShowHex(CobId(k), ReadBack(CobId(k)), p.CobIdDat, 4);
    SyncShowTransmissionType(Type(k), static_cast<const uint8_t*>(ReadBack(Type(k))), p.TypeDat);
    SyncShowUnsigned(Number(k), ReadBack(Number(k)), p.NumberDat, 1);
    if (p.InhibitDat) {
      // A null read-back means there is no value to take, so the image and the caption stay as
      // they are.
      if (const void* rb = ReadBack(Inhibit(k)); rb && std::memcmp(rb, Inhibit(k), 2) != 0) {
        std::memcpy(Inhibit(k), rb, 2);
        p.InhibitDat->Caption = Vc1InhibitTimeText(byteorder::Le16(Inhibit(k)));
      }
    }
    // All eight entries are compared before any is copied, so several changes in one refresh cost
    // a single repaint. Entries without a read-back neither count as changed nor get overwritten.
    bool changed = false;
    for (int e = 0; e < 8; ++e) {
      const void* rb = ReadBack(Entries(k) + 4 * e);
      changed = changed || (rb && std::memcmp(rb, Entries(k) + 4 * e, 4) != 0);
    }
    if (!changed) continue;
    for (int e = 0; e < 8; ++e)
      if (const void* rb = ReadBack(Entries(k) + 4 * e)) std::memcpy(Entries(k) + 4 * e, rb, 4);
    RepaintGrid(k);
  }
}

PageWatchList* TVC1PdoMapFrame::PolledList() {
  const int tab = PageControl_map->ActivePageIndex();
  return tab >= 0 && tab < 4 ? lists_[tab] : nullptr;
}

void TVC1PdoMapFrame::ResolveLists() {
  if (!CanOpenControl()) return;
  // All four lists are resolved although one is polled at a time, so changing tabs needs no
  // further resolving.
  for (int k = 0; k < 4; ++k) lists_[k]->Resolve();
}

void TVC1PdoMapFrame::BuildCycle(PageRequestCycle& cycle) {
  // The shown tab's PDO only; the cycle is built again each round, so a
  // tab chosen is read at the next poll.
  if (!CanOpenControl()) return;
  if (PageWatchList* l = PolledList()) cycle.List(*l);
}
