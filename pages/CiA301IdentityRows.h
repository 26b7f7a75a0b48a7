// The rows of the CiA 301 identity page ("CanOpen CiA301") that lines
// show alike: in the "DS 301" group, device type (1000h),
// vendor id, product code, revision (1018h.1..3), device name (1008h),
// software version (100Ah) and the serial number, whose row stays hidden
// (no object gives it). What is read and how stays the line's page.
// User-interface thread only.
#pragma once
#include "pages/PagePattern.h"

struct CiA301IdentityRows {
  TGroupBox* GroupBox_DS301;
  TPanel* Panel_can_device_type_srt;
  TPanel* Panel_can_device_type_dat;
  TPanel* Panel_can_vendor_ID_srt;
  TPanel* Panel_can_vendor_ID_dat;
  TPanel* Panel_can_product_code_srt;
  TPanel* Panel_can_product_code_dat;
  TPanel* Panel_can_revision_number_srt;
  TPanel* Panel_can_revision_number_dat;
  TPanel* Panel_can_device_name_str;
  TPanel* Panel_can_device_name_dat;
  TPanel* Panel_can_software_version;
  TPanel* Panel_can_software_version_dat;
  TPanel* Panel_can_serial_number_srt;
  TPanel* Panel_can_serial_number_dat;
};

// Builds the group and its rows into the page's Panel_frm, the value
// panels `valueWidth` wide.
void AddCiA301IdentityRows(TPageFrame& page, CiA301IdentityRows& rows, int valueWidth);
// The value panel of item i of the identity list (device type, vendor id,
// product code, revision); null past them.
TPanel* CiA301IdentityPanel(const CiA301IdentityRows& rows, unsigned i);
