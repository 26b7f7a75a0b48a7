/*
 * Builds the drive-unit identification page from seven fields of the identification record. The
 * watch list polls them and the constructor hands the same seven to the row builders, so both
 * places have to change together: a row whose field is not in the list would get no fresh value
 * from it.
 */
#include "afe/fieldbus/profi/Afefrm_PrfBus_DU_Ident.h"

#include "afe/fieldbus/profi/AfePrfIdentFields.h"

namespace {

using namespace AfeFields;
using afeident::Ident;

AfeWatchList g_list{Ident(kManufacturer_Live1068),       Ident(kUnitType_Live1070),
                    Ident(kFirmwareVersion_Live1072),    Ident(kFirmwareYear_Live1074),
                    Ident(kFirmwareDayMonth_Live1076),   Ident(kProfileIdentNum_Live1086),
                    Ident(kProfileIdentNum_Live1087)};

AfePageUnit g_unit{"Afefrm_PrfBus_DU_Ident", MakePageFrame<TAfeFrame_PrfBus_DU_Ident>, {&g_list}, {true, false, 3}};

}  // namespace

TAfeFrame_PrfBus_DU_Ident::TAfeFrame_PrfBus_DU_Ident(TComponent* owner, uint8_t view)
    : TIdentValuesFrame(owner, view, 395, 339, kAfePageLine) {
  GroupBox_Du_Ident = NewTitleGroup(Panel_frm, 16, alTop, 180);
  // The frame is passed twice, as the page and as the holder of the row members it inherits from
  // PrfIdentCommonRows.
  AddPrfIdentCommonRows(*this, GroupBox_Du_Ident, *this,
                        {Ident(kManufacturer_Live1068), Ident(kUnitType_Live1070), Ident(kFirmwareVersion_Live1072),
                         Ident(kFirmwareYear_Live1074), Ident(kFirmwareDayMonth_Live1076)},
                        true);
  AddPrfProfileIdentGroup(*this, *this, Ident(kProfileIdentNum_Live1086), Ident(kProfileIdentNum_Live1087));
}

void TAfeFrame_PrfBus_DU_Ident::IdentTexts() {
  GroupBox_Du_Ident->Caption = Tx(kIdentTxtDuIdent);
  GroupBox_ProfileIdentNumber->Caption = Tx(kIdentTxtProfileIdent);
}

AFE_PAGE_CALLBACKS(Afefrm_PrfBus_DU_Ident, g_unit)
