#include "pages/CiA301IdentityRows.h"

#include "pages/PageBlocks.h"

namespace {

const LangText4 kSerial = {{L"Numero di serie", L"Serial number", L"Numéro de série", L"序列号"}};

}  // namespace

void AddCiA301IdentityRows(TPageFrame& page, CiA301IdentityRows& r, int valueWidth) {
  r.GroupBox_DS301 = page.NewTitleGroup(page.Panel_frm, 16);
  r.GroupBox_DS301->Caption = L"DS 301";
  TPanel** rows[][2] = {{&r.Panel_can_device_type_srt, &r.Panel_can_device_type_dat},
                        {&r.Panel_can_vendor_ID_srt, &r.Panel_can_vendor_ID_dat},
                        {&r.Panel_can_product_code_srt, &r.Panel_can_product_code_dat},
                        {&r.Panel_can_revision_number_srt, &r.Panel_can_revision_number_dat},
                        {&r.Panel_can_device_name_str, &r.Panel_can_device_name_dat},
                        {&r.Panel_can_software_version, &r.Panel_can_software_version_dat},
                        {&r.Panel_can_serial_number_srt, &r.Panel_can_serial_number_dat}};
  for (auto& row : rows) {
    *row[0] = page.NewRowPanel(r.GroupBox_DS301, 26);
    *row[1] = NewValuePanel(&page, *row[0], valueWidth);
  }
  // No object gives the serial number: its row stays hidden.
  r.Panel_can_serial_number_srt->Visible = false;
  r.Panel_can_serial_number_srt->Caption = Tx(kSerial);
}

TPanel* CiA301IdentityPanel(const CiA301IdentityRows& r, unsigned i) {
  TPanel* const panels[] = {r.Panel_can_device_type_dat, r.Panel_can_vendor_ID_dat, r.Panel_can_product_code_dat,
                            r.Panel_can_revision_number_dat};
  return i < 4 ? panels[i] : nullptr;
}
