// The watched fields of the VC2 identification pages: each value of the
// PROFIdrive records 964, 975, 974 and 965 kept beside the image, with its
// read-back place behind the whole record (core/Vc2LiveValues.h); and the
// five rows the drive-unit and drive-object records share (subindices 0
// to 4: manufacturer, unit type, firmware version, year, day and month).
#pragma once
#include "core/Vc2LiveValues.h"
#include "dict/Vc2Fields.h"
#include "pages/IdentPages.h"

namespace vc2ident {
// Six values of 964, eight of 975, three of 974, two bytes of 965.
inline Vc2WatchField Du(const DictLiveField& f) { return LiveInRecord(f, 12); }
inline Vc2WatchField Do(const DictLiveField& f) { return LiveInRecord(f, 16); }
inline Vc2WatchField AccServ(const DictLiveField& f) { return LiveInRecord(f, 6); }
inline Vc2WatchField Profile(const DictLiveField& f) { return LiveInRecord(f, 2); }
static_assert(kVc2LivePrfDuIdent + 24 == kVc2LivePrfDoIdent && kVc2LivePrfDoIdent + 32 == kVc2LivePrfAccServ &&
                  kVc2LivePrfAccServ + 12 == kVc2LivePrfProfileIdent,
              "each record is followed by its read-back copy");
}  // namespace vc2ident

// The five shared rows, named alike on every page that shows them.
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
                           const Vc2WatchField (&fields)[5], bool texts);

// The group of the profile identification number 965.0 and 965.1, two hex
// digits each, their labels indexed "[0]" and "[1]".
struct PrfProfileIdentRows {
  TGroupBox* GroupBox_ProfileIdentNumber;
  TPanel* Panel_ProfileIdentNumber_0;
  TPanel* Panel_ProfileIdentNumber_0_dat;
  TPanel* Panel_ProfileIdentNumber_1;
  TPanel* Panel_ProfileIdentNumber_1_dat;
};
// Adds the group below the page's last one.
void AddPrfProfileIdentGroup(TIdentValuesFrame& page, PrfProfileIdentRows& rows);
