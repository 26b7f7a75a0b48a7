/*
 * Builds three titled groups of label and value rows and fills them from the identity block of the
 * page's line. The constructor creates the controls once; TextsPage sets the captions, and
 * ShowBlock writes the values or hands over to ShowPlaceholders when the block is not read.
 * Captions and values both start from OwnLine(), while the station object given to the base class
 * decides through its item's route whether values are shown.
 */
#include "pages/fieldbus/profi/ProfinetComDataPage.h"

#include "links/msg/PnIdentity.h"
#include "links/msg/PrfIdent.h"
#include "pages/IdentPages.h"
#include "pages/PageBlocks.h"

namespace {

const LangText4 kProfinet = {{L"Profinet", L"Profinet", L"Profinet", L"Profinet"}};
const LangText4 kMacAddresses = {{L"Indirizzi Mac", L"Mac addresses", L"Adresses Mac", L"MAC 地址"}};
const LangText4 kIpAddresses = {{L"Indirizzi IP", L"IP addresses", L"Adresses IP", L"IP 地址"}};
const wchar_t* const kIpEditMask = L"!999.999.999.999;1; ";
// Stands in for missing addresses: six bytes make a whole MAC, and the same array is passed for
// the IP fields.
const uint8_t kZeros[6] = {};

UnicodeString W(const std::wstring& s) { return UnicodeString(s.c_str()); }

}  // namespace

// Rows are 28 high and the constructor sets them 30 apart. A group's height has to follow its last
// row: 170 + 28 = 198 fits the 204 of the first group.
TPanel* TProfinetComDataFrame::Row(TWinControl* group, int top) {
  return NewPlainPanel(this, group, 8, top, 440, 28);
}

// Hands the value panel back through the reference, so the constructor sets the label member and
// the value member in one statement.
TPanel* TProfinetComDataFrame::ValueRow(TWinControl* group, int top, TPanel*& value, int width) {
  TPanel* row = Row(group, top);
  value = NewValuePanel(this, row, width);
  return row;
}

// Placed from the right edge: in a row 440 wide the field starts at 283 and ends at 436, 4 short
// of the edge.
TMaskEdit* TProfinetComDataFrame::AddressEdit(TPanel* row) {
  auto* e = new TMaskEdit(this);
  e->Parent = row;
  e->SetBounds(row->GetWidth() - 157, 2, 153, 24);
  e->EditMask = kIpEditMask;
  return e;
}

// line.station is dereferenced for the base class, so it must not be null.
TProfinetComDataFrame::TProfinetComDataFrame(TComponent* owner, uint8_t view, const PnComDatLine& line)
    : TObjectBlockFrame(owner, view, 470, 451, *line.station, false), orderIdChars_(line.orderIdChars) {
  GroupBox_Profinet = NewTitleGroup(Panel_frm, 16, alTop, 204);
  Panel_VendorID = ValueRow(GroupBox_Profinet, 20, Panel_VendorID_dat, 74);
  Panel_DeviceID = ValueRow(GroupBox_Profinet, 50, Panel_DeviceID_dat, 74);
  Panel_StationName = ValueRow(GroupBox_Profinet, 80, Panel_StationName_dat, 265);
  Panel_DeviceVendorType = ValueRow(GroupBox_Profinet, 110, Panel_DeviceVendorType_dat, 265);
  Panel_Serialnumber = ValueRow(GroupBox_Profinet, 140, Panel_Serialnumber_dat, 265);
  Panel_OrderId = ValueRow(GroupBox_Profinet, 170, Panel_OrderId_dat, 265);
  GroupBox_Mac = NewTitleGroup(Panel_frm, 16, alTop, 114);
  Panel_InterfaceMac = ValueRow(GroupBox_Mac, 20, Panel_InterfaceMac_dat, 183);
  Panel_Port1Mac = ValueRow(GroupBox_Mac, 50, Panel_Port1Mac_dat, 183);
  Panel_Port2Mac = ValueRow(GroupBox_Mac, 80, Panel_Port2Mac_dat, 183);
  GroupBox_Ip = NewTitleGroup(Panel_frm, 16, alTop, 114);
  Panel_IPAddress = Row(GroupBox_Ip, 20);
  MaskEditIp_Address = AddressEdit(Panel_IPAddress);
  Panel_SubnetMask = Row(GroupBox_Ip, 50);
  MaskEditSubnetMask = AddressEdit(Panel_SubnetMask);
  Panel_Gateway = Row(GroupBox_Ip, 80);
  MaskEditGateway = AddressEdit(Panel_Gateway);
  // The addresses and the interface's MAC only display.
  for (TPanel* p : {Panel_IPAddress, Panel_SubnetMask, Panel_Gateway, Panel_InterfaceMac}) p->Enabled = false;
}

void TProfinetComDataFrame::TextsPage() {
  GroupBox_Profinet->Caption = Tx(kProfinet);
  GroupBox_Mac->Caption = Tx(kMacAddresses);
  GroupBox_Ip->Caption = Tx(kIpAddresses);
  // The position in this array is the field index: entry i gets its caption from the block at
  // kPnComDatAt[i], so a panel moved here would carry another field's label.
  TPanel* const labels[kPnComDatFields] = {Panel_IPAddress,    Panel_SubnetMask,       Panel_Gateway,
                                           Panel_VendorID,     Panel_DeviceID,         Panel_StationName,
                                           Panel_DeviceVendorType, Panel_Serialnumber, Panel_OrderId,
                                           Panel_InterfaceMac, Panel_Port1Mac,         Panel_Port2Mac};
  const uint8_t* block = PnIdentityShown(OwnLine());
  for (int i = 0; i < kPnComDatFields; ++i) labels[i]->Caption = PnComDatLabel(block + kPnComDatAt[i], i, ViewIndex, ViewControlSource());
  for (TMaskEdit* e : {MaskEditIp_Address, MaskEditSubnetMask, MaskEditGateway}) e->EditMask = kIpEditMask;
}

void TProfinetComDataFrame::ShowPlaceholders() {
  for (TPanel* p : {Panel_VendorID_dat, Panel_DeviceID_dat, Panel_StationName_dat, Panel_DeviceVendorType_dat,
                    Panel_Serialnumber_dat, Panel_OrderId_dat})
    p->Caption = kPageNoValue;
  for (TPanel* p : {Panel_InterfaceMac_dat, Panel_Port1Mac_dat, Panel_Port2Mac_dat}) p->Caption = W(PnMacText(kZeros));
  for (TMaskEdit* e : {MaskEditIp_Address, MaskEditSubnetMask, MaskEditGateway}) e->Text = W(PnAddressText(kZeros));
}

void TProfinetComDataFrame::ShowBlock() {
  // A view other than 0, or an item left out of the watch, gets the placeholders, and
  // ReadPnIdentity is not reached.
  if (ViewIndex != 0 || Block().Item()->route == kWatchLeftOut) {
    ShowPlaceholders();
    return;
  }
  PnIdentity id;
  ReadPnIdentity(OwnLine(), id);
  Panel_VendorID_dat->Caption = PageHexWord(id.VendorId);
  Panel_DeviceID_dat->Caption = PageHexWord(id.DeviceId);
  Panel_StationName_dat->Caption = W(IdentText(id.StationName));
  Panel_DeviceVendorType_dat->Caption = W(IdentText(id.DeviceType));
  Panel_Serialnumber_dat->Caption = W(IdentText(id.SerialNumber));
  // id is local, so the cut touches this display only. With 16 characters a zero goes to index 16
  // and ends the text after characters 0 to 15; at the full length nothing is written, since that
  // index would lie past the field.
  if (orderIdChars_ < kPnOrderIdBytes) id.OrderId[orderIdChars_] = 0;
  Panel_OrderId_dat->Caption = W(IdentText(id.OrderId));
  TPanel* const macs[kPnMacCount] = {Panel_InterfaceMac_dat, Panel_Port1Mac_dat, Panel_Port2Mac_dat};
  for (uint32_t i = 0; i < kPnMacCount; ++i) macs[i]->Caption = W(PnMacText(id.Mac[i]));
  MaskEditIp_Address->Text = W(PnAddressText(id.Ip));
  MaskEditSubnetMask->Text = W(PnAddressText(id.Mask));
  MaskEditGateway->Text = W(PnAddressText(id.Gateway));
}
