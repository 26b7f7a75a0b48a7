#include "vc2/fieldbus/profi/Vc2frm_PrfBus_DU_Ident.h"

#include "vc2/fieldbus/profi/Vc2PrfIdentFields.h"

namespace {

using namespace Vc2Fields;
using namespace vc2ident;

Vc2WatchList g_list{Du(kManufacturer_Live1908),    Du(kUnitType_Live1910),       Du(kFirmwareVersion_Live1912),
                    Du(kFirmwareYear_Live1914),    Du(kFirmwareDayMonth_Live1916), Profile(kProfileIdentNum_Live1976),
                    Profile(kProfileIdentNum_Live1977)};

Vc2PageUnit g_unit{"Vc2frm_PrfBus_DU_Ident", Vc2MakeFrame<TVC2Frame_PrfBus_DU_Ident>, {&g_list}, {true, false, 3}};

}  // namespace

TVC2Frame_PrfBus_DU_Ident::TVC2Frame_PrfBus_DU_Ident(TComponent* owner, uint8_t view)
    : TIdentValuesFrame(owner, view, 395, 339) {
  GroupBox_Du_Ident = NewTitleGroup(Panel_frm, 16, alTop, 180);
  AddIdentRow(GroupBox_Du_Ident, Panel_Manufacturer, Panel_Manufacturer_dat, Du(kManufacturer_Live1908));
  AddIdentRow(GroupBox_Du_Ident, Panel_Drive_unit_type, Panel_Drive_unit_type_dat, Du(kUnitType_Live1910));
  AddIdentRow(GroupBox_Du_Ident, Panel_Firmware_version, Panel_Firmware_version_dat, Du(kFirmwareVersion_Live1912),
              Vc2Show::Unsigned, IdentVersionCell);
  AddIdentRow(GroupBox_Du_Ident, Panel_Firmware_date_yyyy, Panel_Firmware_date_yyyy_dat, Du(kFirmwareYear_Live1914),
              Vc2Show::Unsigned);
  AddIdentRow(GroupBox_Du_Ident, Panel_Firmware_date_ddmm, Panel_Firmware_date_ddmm_dat,
              Du(kFirmwareDayMonth_Live1916), Vc2Show::Unsigned, IdentDayMonthCell);
  GroupBox_ProfileIdentNumber = NewTitleGroup(Panel_frm, 16, alTop, 90);
  AddIdentRow(GroupBox_ProfileIdentNumber, Panel_ProfileIdentNumber_0, Panel_ProfileIdentNumber_0_dat,
              Profile(kProfileIdentNum_Live1976), Vc2Show::Hex, nullptr, L"[0]");
  AddIdentRow(GroupBox_ProfileIdentNumber, Panel_ProfileIdentNumber_1, Panel_ProfileIdentNumber_1_dat,
              Profile(kProfileIdentNum_Live1977), Vc2Show::Hex, nullptr, L"[1]");
}

void TVC2Frame_PrfBus_DU_Ident::IdentTexts() {
  GroupBox_Du_Ident->Caption = Tx(kIdentTxtDuIdent);
  GroupBox_ProfileIdentNumber->Caption = Tx(kIdentTxtProfileIdent);
}

VC2_PAGE_CALLBACKS(Vc2frm_PrfBus_DU_Ident, g_unit)
