/*
 * Builds read-only rows of a caption and a live value, and supplies the number formats, group
 * builders and field names that identification pages share. Each row is recorded as it is added,
 * and TextsPage later walks those records to label it by the parameter its display shows. The
 * group builders just call AddIdentRow in display order. PnComDatLabel works apart from the rows
 * and finds a name for one field of a communication block.
 */
#include "pages/IdentPages.h"

#include <cwchar>

#include "core/DevCaption.h"
#include "core/DevDict.h"
#include "core/forms/ParamDisplay.h"
#include "links/msg/PnIdentity.h"
#include "links/msg/PrfIdent.h"
#include "pages/PageBlocks.h"

const LangText4 kIdentTxtDuIdent = {{L"DU Ident", L"DU Ident", L"DU Ident", L"DU Ident"}};
const LangText4 kIdentTxtDoIdent = {{L"DO Ident", L"DO Ident", L"DO Ident", L"DO Ident"}};
const LangText4 kIdentTxtAccServ = {
    {L"Par Access Service", L"Par Access Service", L"Par Access Service", L"参数访问服务"}};
const LangText4 kIdentTxtProfileIdent = {
    {L"Profile Ident Number", L"Profile Ident Number", L"Profile Ident Number", L"行规识别号"}};

// The cast keeps the low 16 bits, so 0x00010069 is formatted as 0x0069; the two cells below do the
// same.
std::wstring IdentVersionCell(uint32_t value) { return PrfVersionText(static_cast<uint16_t>(value)); }
std::wstring IdentDayMonthCell(uint32_t value) { return PrfDayMonthText(static_cast<uint16_t>(value)); }
std::wstring IdentRevisionCell(uint32_t value) { return CipRevisionText(static_cast<uint16_t>(value)); }

// Three is a minimum width, not a limit: 5 gives "005h" and 0x12345 gives "12345h". The longest
// result, eight digits, "h" and the terminator, takes 10 of the 16 places.
std::wstring IdentHex3Cell(uint32_t value) {
  wchar_t b[16];
  std::swprintf(b, 16, L"%03Xh", value);
  return b;
}

TIdentValuesFrame::TIdentValuesFrame(TComponent* owner, uint8_t view, int width, int height, const PageLine& line)
    : TPageFrame(owner, view, width, height, line) {}

void TIdentValuesFrame::AddIdentRow(TWinControl* group, TPanel*& label, TPanel*& value, const PageWatchField& field,
                                    PageShow show, std::wstring (*text)(uint32_t), const wchar_t* suffix) {
  label = NewRowPanel(group, 30);
  value = NewValuePanel(this, label, 120);
  // Drawn at load from the shown value (zero before the first reply).
  PageLiveDisplay* d = AddLiveDisplay(value, field, show, 1, 0, true);
  d->Text = text;
  // The suffix is kept as a pointer and read at each TextsPage, so it must last as long as the
  // page, as a string literal does.
  rows_.push_back({label, d, suffix});
}

void TIdentValuesFrame::TextsPage() {
  IdentTexts();
  for (const Row& r : rows_) {
    ShowParamLabel(r.display->Shown(), r.label, ViewIndex);
    // The label has just been set afresh, so a repeated TextsPage gives one "[0]", not "[0][0]".
    if (r.suffix) r.label->Caption = r.label->Caption() + r.suffix;
  }
}

const LangText4 kPnComDatNames[kPnComDatFields] = {
    {{L"Indirizzo IP", L"IP address", L"Adresse IP", L"IP 地址"}},
    {{L"Subnet mask", L"Subnet mask", L"Masque de sous-réseau", L"子网掩码"}},
    {{L"Gateway", L"Gateway", L"Passerelle", L"网关"}},
    {{L"ID venditore", L"Vendor ID", L"ID fabricant", L"厂商 ID"}},
    {{L"ID dispositivo", L"Device ID", L"ID appareil", L"设备 ID"}},
    {{L"Nome statione", L"Station name", L"Nom de station", L"站名"}},
    {{L"Tipo dispositivo", L"Device type", L"Type d'appareil", L"设备类型"}},
    {{L"Numero seriale", L"Serial number", L"Numéro de série", L"序列号"}},
    {{L"ID ordine", L"Order ID", L"Référence de commande", L"订货号"}},
    {{L"Mac Interfaccia", L"Mac Interface", L"Mac interface", L"接口 MAC"}},
    {{L"Mac Port1", L"Mac Port1", L"Mac port1", L"端口1 MAC"}},
    {{L"Mac Port2", L"Mac Port2", L"Mac port2", L"端口2 MAC"}}};

// Entry n must describe the same field as entry n of kPnComDatNames. The three MAC addresses lie
// one after another, 6 bytes each, hence the steps of 0, 6 and 12.
const uint32_t kPnComDatAt[kPnComDatFields] = {
    kPnAtIp,           kPnAtMask,    kPnAtGateway, kPnAtVendorId, kPnAtDeviceId, kPnAtStationName, kPnAtDeviceType,
    kPnAtSerialNumber, kPnAtOrderId, kPnAtMacs,    kPnAtMacs + 6, kPnAtMacs + 12};

UnicodeString PnComDatLabel(const uint8_t* place, int field, uint8_t view, uint16_t controlSource) {
  // Looked up first: a field without a row of its own is no fault here.
  std::wstring name;
  if (DevLookup(controlSource, place).row >= 0) name = DevGetParamName(place, view);
  // Covers both a missing row and a row with an empty name. A field number outside 0 to 11 leaves
  // the label empty instead of reading past the table.
  if (name.empty() && field >= 0 && field < kPnComDatFields) name = Tx(kPnComDatNames[field]);
  if (name.size() > 79) name.resize(79);
  return UnicodeString(name.c_str());
}

void AddPrfIdentCommonRows(TIdentValuesFrame& page, TWinControl* group, PrfIdentCommonRows& r,
                           const PageWatchField (&f)[5], bool texts) {
  // Applies to the last three rows; manufacturer and unit type keep AddIdentRow's default, hex,
  // whatever texts says.
  const PageShow number = texts ? PageShow::Unsigned : PageShow::Hex;
  page.AddIdentRow(group, r.Panel_Manufacturer, r.Panel_Manufacturer_dat, f[0]);
  page.AddIdentRow(group, r.Panel_Drive_unit_type, r.Panel_Drive_unit_type_dat, f[1]);
  page.AddIdentRow(group, r.Panel_Firmware_version, r.Panel_Firmware_version_dat, f[2], number,
                   texts ? IdentVersionCell : nullptr);
  page.AddIdentRow(group, r.Panel_Firmware_date_yyyy, r.Panel_Firmware_date_yyyy_dat, f[3], number);
  page.AddIdentRow(group, r.Panel_Firmware_date_ddmm, r.Panel_Firmware_date_ddmm_dat, f[4], number,
                   texts ? IdentDayMonthCell : nullptr);
}

void AddPrfProfileIdentGroup(TIdentValuesFrame& page, PrfProfileIdentRows& r, const PageWatchField& byte0,
                             const PageWatchField& byte1) {
  // The two rows of 30 take 60 of the 90, leaving 30 for the title and borders.
  r.GroupBox_ProfileIdentNumber = page.NewTitleGroup(page.Panel_frm, 16, alTop, 90);
  page.AddIdentRow(r.GroupBox_ProfileIdentNumber, r.Panel_ProfileIdentNumber_0, r.Panel_ProfileIdentNumber_0_dat,
                   byte0, PageShow::Hex, nullptr, L"[0]");
  page.AddIdentRow(r.GroupBox_ProfileIdentNumber, r.Panel_ProfileIdentNumber_1, r.Panel_ProfileIdentNumber_1_dat,
                   byte1, PageShow::Hex, nullptr, L"[1]");
}
