// What the read-only identification pages of the PROFIdrive and Profinet
// interfaces share on every line that has them: rows of a caption panel and a value panel, each value a
// watched live value drawn by a live display of the pattern (hexadecimal,
// decimal or a text of links/msg/PrfIdent.h), "-----" in the offline view and
// while the link is not in normal communication; the caption the
// parameter label of the value, with a suffix where the page adds one.
// No editors, no edit rights: PageState does nothing. The line is the
// frame's. User-interface thread.
#pragma once
#include <string>
#include <vector>

#include "core/DictFields.h"
#include "pages/PagePattern.h"

// A value of a record of live values whose read-back copy follows the
// whole record (`recordBytes` behind the value), not the value itself.
inline PageWatchField LiveInRecord(const DictLiveField& f, uint32_t recordBytes) {
  return PageLive(f.offset, f.size, f.offset + recordBytes);
}

class TIdentValuesFrame : public TPageFrame {
 public:
  TIdentValuesFrame(TComponent* owner, uint8_t view, int width, int height, const PageLine& line);

  void TextsPage() override;

  // A row below the group's last one: its caption panel and, at its right,
  // the value panel showing `field` (drawn at load and on every change).
  void AddIdentRow(TWinControl* group, TPanel*& label, TPanel*& value, const PageWatchField& field,
                   PageShow show = PageShow::Hex, std::wstring (*text)(uint32_t) = nullptr,
                   const wchar_t* suffix = nullptr);

 protected:
  // Group boxes and captions the page sets itself (before the row labels).
  virtual void IdentTexts() {}

 private:
  struct Row {
    TPanel* label;
    PageLiveDisplay* display;
    const wchar_t* suffix;
  };
  std::vector<Row> rows_;
};

// The five rows the drive-unit and drive-object records share (subindices
// 0 to 4: manufacturer, unit type, firmware version, year, day and month),
// named alike on every page that shows them.
struct PrfIdentCommonRows {
  TPanel* Panel_Manufacturer;
  TPanel* Panel_Manufacturer_dat;
  TPanel* Panel_Drive_unit_type;
  TPanel* Panel_Drive_unit_type_dat;
  TPanel* Panel_Firmware_version;
  TPanel* Panel_Firmware_version_dat;
  TPanel* Panel_Firmware_date_yyyy;
  TPanel* Panel_Firmware_date_yyyy_dat;
  TPanel* Panel_Firmware_date_ddmm;
  TPanel* Panel_Firmware_date_ddmm_dat;
};

// Adds the five rows to `group`: every value in hex, or (`texts`) the
// version as "1.05", the year in decimal and day and month as "25-07".
void AddPrfIdentCommonRows(TIdentValuesFrame& page, TWinControl* group, PrfIdentCommonRows& rows,
                           const PageWatchField (&fields)[5], bool texts);

// The group of the profile identification number 965.0 and 965.1, two hex
// digits each, their labels indexed "[0]" and "[1]".
struct PrfProfileIdentRows {
  TGroupBox* GroupBox_ProfileIdentNumber;
  TPanel* Panel_ProfileIdentNumber_0;
  TPanel* Panel_ProfileIdentNumber_0_dat;
  TPanel* Panel_ProfileIdentNumber_1;
  TPanel* Panel_ProfileIdentNumber_1_dat;
};
// Adds the group below the page's last one, showing the line's two bytes.
void AddPrfProfileIdentGroup(TIdentValuesFrame& page, PrfProfileIdentRows& rows, const PageWatchField& byte0,
                             const PageWatchField& byte1);

// The texts of the identification pages' group boxes.
extern const LangText4 kIdentTxtDuIdent;       // "DU Ident"
extern const LangText4 kIdentTxtDoIdent;       // "DO Ident"
extern const LangText4 kIdentTxtAccServ;       // "Par Access Service"
extern const LangText4 kIdentTxtProfileIdent;  // "Profile Ident Number"

// std::wstring (*)(uint32_t) forms of the cells of links/msg/PrfIdent.h.
std::wstring IdentVersionCell(uint32_t value);
std::wstring IdentDayMonthCell(uint32_t value);
std::wstring IdentRevisionCell(uint32_t value);
// A value as upper-case hex of at least three digits and "h" (2024 "7E8h").
std::wstring IdentHex3Cell(uint32_t value);

// The names of the Profinet communication block's fields where the
// dictionary holds no row of their own (their order: IP address, subnet
// mask, gateway, vendor id, device id, station name, device type, serial
// number, order id, interface MAC, port 1 MAC, port 2 MAC).
constexpr int kPnComDatFields = 12;
extern const LangText4 kPnComDatNames[kPnComDatFields];
// Their places in the block (links/msg/PnIdentity.h).
extern const uint32_t kPnComDatAt[kPnComDatFields];
// A label of the block: the dictionary's name of the field at `place` in
// the UI language (at most 79 characters), else the name above; looked up
// under the view's control source.
UnicodeString PnComDatLabel(const uint8_t* place, int field, uint8_t view, uint16_t controlSource);
