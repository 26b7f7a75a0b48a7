/*
 * Builds an identification page from two groups of rows: five drive-unit values in the group made
 * here, and the profile values in the group added by the shared helper. The watch list names the
 * same five drive-unit fields as the rows, so the two places have to change together.
 */
#include "vc2/fieldbus/profi/Vc2frm_PrfBus_DU_Ident.h"


namespace {

using namespace Vc2Fields;
using namespace vc2ident;

Vc2WatchList g_list{Du(kManufacturer_Live1908),    Du(kUnitType_Live1910),       Du(kFirmwareVersion_Live1912),
                    Du(kFirmwareYear_Live1914),    Du(kFirmwareDayMonth_Live1916), Profile(kProfileIdentNum_Live1976),
                    Profile(kProfileIdentNum_Live1977)};

PageUnit g_unit{"Vc2frm_PrfBus_DU_Ident", MakePageFrame<TVC2Frame_PrfBus_DU_Ident>, {&g_list}, {true, false, 3}};

}  // namespace

TVC2Frame_PrfBus_DU_Ident::TVC2Frame_PrfBus_DU_Ident(TComponent* owner, uint8_t view)
    : TIdentValuesFrame(owner, view, 395, 339, kVc2PageLine) {
  GroupBox_Du_Ident = NewTitleGroup(Panel_frm, 16, alTop, 180);
  AddPrfIdentCommonRows(*this, GroupBox_Du_Ident, *this,
                        {Du(kManufacturer_Live1908), Du(kUnitType_Live1910), Du(kFirmwareVersion_Live1912),
                         Du(kFirmwareYear_Live1914), Du(kFirmwareDayMonth_Live1916)},
                        true);
  AddPrfProfileIdentGroup(*this, *this);
}

void TVC2Frame_PrfBus_DU_Ident::IdentTexts() {
  // The constructor has set up both groups by the time their titles are written here.
  GroupBox_Du_Ident->Caption = Tx(kIdentTxtDuIdent);
  GroupBox_ProfileIdentNumber->Caption = Tx(kIdentTxtProfileIdent);
}

PAGE_UNIT_CALLBACKS(Vc2frm_PrfBus_DU_Ident, g_unit)
