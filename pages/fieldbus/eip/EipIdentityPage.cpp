/*
 * Shows a drive's identity numbers, device name and bus times in two groups. The numbers are bound
 * once, in the constructor, to live displays on the fields of two watch lists. The name is a byte
 * string and is handled separately: LoadPage takes the last received bytes into the image,
 * PageRefresh compares new bytes with that image, and ShowName draws from it. BuildCycle requests
 * both lists and the name object. Displays and labels pick their fields by position, so the order
 * of the lists must not change.
 */
#include "pages/fieldbus/eip/EipIdentityPage.h"

#include <cstring>

#include "core/Globvar.h"
#include "core/forms/ParamDisplay.h"
#include "links/msg/PrfIdent.h"
#include "pages/IdentPages.h"
#include "pages/PageBlocks.h"

namespace {

constexpr uint16_t kNameBytes = 32;

const LangText4 kIdentity = {{L"Identity", L"Identity", L"Identité", L"标识"}};
const LangText4 kBusData = {{L"Dati Bus", L"Bus Data", L"Données bus", L"总线数据"}};
const LangText4 kCycleTime = {{L"Tempo ciclo", L"Cycle time", L"Temps de cycle", L"周期时间"}};
const LangText4 kTimeOut = {{L"Timeout", L"Timeout", L"Timeout", L"超时"}};

// The name's bytes up to the first zero, never past its 32.
std::string NameOf(const uint8_t* bytes) {
  std::string s;
  // The bound is tested before the byte, so a name filling all 32 bytes needs no terminator and
  // byte 32 is not read. A zero in first place gives an empty name.
  for (uint16_t i = 0; i < kNameBytes && bytes[i]; ++i) s += static_cast<char>(bytes[i]);
  return s;
}

// Returns the row that carries the caption and hands back the value panel, created inside that
// row, through the reference.
TPanel* AddRow(TPageFrame* f, TWinControl* group, TPanel*& value, int width) {
  TPanel* row = f->NewRowPanel(group, 30);
  value = NewValuePanel(f, row, width);
  return row;
}

}  // namespace

// The frame keeps a pointer to the line, not a copy, so the line and the lists it refers to must
// outlive the frame.
TEipIdentityFrame::TEipIdentityFrame(TComponent* owner, uint8_t view, const EipIdentityLine& line)
    : TPageFrame(owner, view, 435, 340, *line.line), ident_(&line) {
  PageWatchList& identity = *line.identity;
  PageWatchList& busTimes = *line.busTimes;
  GroupBox_Identity = NewTitleGroup(Panel_frm, 16, alTop, 220);
  Panel_vendor_ID_srt = AddRow(this, GroupBox_Identity, Panel_vendor_ID_dat, 120);
  Panel_device_type_srt = AddRow(this, GroupBox_Identity, Panel_device_type_dat, 120);
  Panel_product_code_srt = AddRow(this, GroupBox_Identity, Panel_product_code_dat, 120);
  Panel_revision_number_srt = AddRow(this, GroupBox_Identity, Panel_revision_number_dat, 120);
  Panel_serial_number_srt = AddRow(this, GroupBox_Identity, Panel_serial_number_dat, 120);
  Panel_serial_number_srt->Visible = false;
  Panel_device_name_str = AddRow(this, GroupBox_Identity, Panel_device_name_dat, 250);
  GroupBox_dati_bus = NewTitleGroup(Panel_frm, 16, alTop, 90);
  Panel_TimeCyclic_str = AddRow(this, GroupBox_dati_bus, Panel_TimeCyclic_dat, 120);
  Panel_TimeOutSet_str = AddRow(this, GroupBox_dati_bus, Panel_TimeOutSet_dat, 120);

  AddLiveDisplay(Panel_vendor_ID_dat, identity.Field(0), PageShow::Unsigned, 1, 0, true);
  AddLiveDisplay(Panel_device_type_dat, identity.Field(1), PageShow::Hex, 1, 0, true);
  AddLiveDisplay(Panel_product_code_dat, identity.Field(2), PageShow::Hex, 1, 0, true);
  // The display returned for the revision gets its own text function, because this field needs
  // other formatting than the plain numbers around it.
  AddLiveDisplay(Panel_revision_number_dat, identity.Field(3), PageShow::Unsigned, 1, 0, true)->Text =
      IdentRevisionCell;
  AddLiveDisplay(Panel_TimeCyclic_dat, busTimes.Field(0), PageShow::Unsigned, 1, 0, true);
  AddLiveDisplay(Panel_TimeOutSet_dat, busTimes.Field(1), PageShow::Unsigned, 1, 0, true);
}

void TEipIdentityFrame::TextsPage() {
  GroupBox_Identity->Caption = Tx(kIdentity);
  GroupBox_dati_bus->Caption = Tx(kBusData);
  // A label is found through the image address of its value, so each pair must use the same field
  // index as the display in the constructor. The two time rows below take fixed texts with their
  // unit instead.
  const std::pair<TPanel*, const uint8_t*> labels[] = {
      {Panel_vendor_ID_srt, static_cast<const uint8_t*>(ident_->identity->Shown(0))},
      {Panel_device_type_srt, static_cast<const uint8_t*>(ident_->identity->Shown(1))},
      {Panel_product_code_srt, static_cast<const uint8_t*>(ident_->identity->Shown(2))},
      {Panel_revision_number_srt, static_cast<const uint8_t*>(ident_->identity->Shown(3))},
      {Panel_device_name_str, ident_->name->ShownBytes()}};
  for (const auto& l : labels) ShowParamLabel(l.second, l.first, ViewIndex);
  Panel_TimeCyclic_str->Caption = UnicodeString(Tx(kCycleTime)) + L"[ms]";
  Panel_TimeOutSet_str->Caption = UnicodeString(Tx(kTimeOut)) + L"[ms]";
}

// Reads the image copy, not the received bytes, so callers must run CopyToImage first or the old
// name is drawn again.
void TEipIdentityFrame::ShowName() {
  Panel_device_name_dat->Caption = UnicodeString(IdentText(NameOf(ident_->name->ShownBytes()).c_str()).c_str());
}

void TEipIdentityFrame::LoadPage() {
  // Other views get the placeholder and return before the name object is touched.
  if (ViewIndex != 0) {
    Panel_device_name_dat->Caption = kPageNoValue;
    return;
  }
  // The order matters: the object is resolved, its last received bytes are taken, they are copied
  // to the image, and only then is the name drawn from there.
  ident_->name->Resolve();
  // The name as last received.
  ident_->name->Take();
  ident_->name->CopyToImage();
  ShowName();
}

void TEipIdentityFrame::PageRefresh(const PageRefreshGate& gate) {
  if (!gate.linkNormal) return;
  // Compares the text up to the first zero, so bytes that differ after the terminator cause no
  // redraw: "AB", 0, 1 equals "AB", 0, 2.
  if (NameOf(ident_->name->Bytes()) == NameOf(ident_->name->ShownBytes())) return;
  ident_->name->CopyToImage();
  ShowName();
}

// Covers the two lists; the name object is resolved in LoadPage.
void TEipIdentityFrame::ResolveLists() {
  ident_->identity->Resolve();
  ident_->busTimes->Resolve();
}

void TEipIdentityFrame::BuildCycle(PageRequestCycle& cycle) {
  cycle.List(*ident_->identity).List(*ident_->busTimes).Object(*ident_->name);
}

// The list is recognised by its address, so the caller must pass the line's own busTimes object. A
// copy with the same fields would take its kind from its first item instead.
uint8_t TEipIdentityFrame::PollMode(PageWatchList& list) {
  // The bus times are values of the auxiliary table.
  return &list == ident_->busTimes ? 0 : PageFirstItemBusKind(list);
}
