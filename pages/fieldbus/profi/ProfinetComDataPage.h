// Profinet communication data page (top-level "Profinet" node of the
// Profinet tree): what the drive's Profinet interface reports about itself,
// the 128-byte block of links/msg/PnIdentity.h read as one object every 50 ms
// (the reader the field-bus page uses too): vendor and device id, station
// name, device type, serial number, order id, the MAC addresses of the
// interface and its two ports, IP address, subnet mask and gateway.
// Read-only. A block the dictionary has no key of the drive's for is never
// read; its values then show "-----". A line's page is this page with the
// line's object read of its station record (the line comes with it).
#pragma once
#include "pages/ObjectBlockPage.h"
#include "pages/PagePattern.h"

// What the page reads on its line: the object read of the line's 128-byte
// block (the line comes with it) and how many characters of the order id
// it shows (all 20, or the first 16).
struct PnComDatLine {
  PageObjectRead* station;
  uint32_t orderIdChars;
};

class TProfinetComDataFrame : public TObjectBlockFrame {
 public:
  TProfinetComDataFrame(TComponent* owner, uint8_t view, const PnComDatLine& line);
  TGroupBox* GroupBox_Profinet;
  TPanel* Panel_VendorID;
  TPanel* Panel_VendorID_dat;
  TPanel* Panel_DeviceID;
  TPanel* Panel_DeviceID_dat;
  TPanel* Panel_StationName;
  TPanel* Panel_StationName_dat;
  TPanel* Panel_DeviceVendorType;
  TPanel* Panel_DeviceVendorType_dat;
  TPanel* Panel_Serialnumber;
  TPanel* Panel_Serialnumber_dat;
  TPanel* Panel_OrderId;
  TPanel* Panel_OrderId_dat;
  TGroupBox* GroupBox_Mac;
  TPanel* Panel_InterfaceMac;
  TPanel* Panel_InterfaceMac_dat;
  TPanel* Panel_Port1Mac;
  TPanel* Panel_Port1Mac_dat;
  TPanel* Panel_Port2Mac;
  TPanel* Panel_Port2Mac_dat;
  TGroupBox* GroupBox_Ip;
  TPanel* Panel_IPAddress;
  TMaskEdit* MaskEditIp_Address;
  TPanel* Panel_SubnetMask;
  TMaskEdit* MaskEditSubnetMask;
  TPanel* Panel_Gateway;
  TMaskEdit* MaskEditGateway;

  void TextsPage() override;

 private:
  // Every value control from the shown block; placeholders when the block
  // is not read (the offline view, no key of the drive's).
  void ShowBlock() override;
  void ShowPlaceholders();
  TPanel* Row(TWinControl* group, int top);
  // A row with its value panel `width` wide.
  TPanel* ValueRow(TWinControl* group, int top, TPanel*& value, int width);
  TMaskEdit* AddressEdit(TPanel* row);
  uint32_t orderIdChars_;
};

