#include "afe/pages/fieldbus/Afefrm_PrfNet_Ident.h"

#include "afe/pages/fieldbus/AfePrfIdentFields.h"

namespace {

using namespace AfeFields;
using afeident::Ident;

AfeWatchList g_du{Ident(kManufacturer_Live1068),     Ident(kUnitType_Live1070),       Ident(kFirmwareVersion_Live1072),
                  Ident(kFirmwareYear_Live1074),     Ident(kFirmwareDayMonth_Live1076), Ident(kDONumber)};
AfeWatchList g_do{Ident(kManufacturer_Live1052),   Ident(kUnitType_Live1054),         Ident(kFirmwareVersion_Live1056),
                  Ident(kFirmwareYear_Live1058),   Ident(kFirmwareDayMonth_Live1060), Ident(kDOTypeClass),
                  Ident(kDOSubClass),              Ident(kDOIdentification)};
AfeWatchList g_acc{Ident(kMaxBlockLength), Ident(kMaxNumberParameters), Ident(kMaxRequestLatency),
                   Ident(kProfileIdentNum_Live1086), Ident(kProfileIdentNum_Live1087)};

constexpr PageUnit::Options kOptions{true, false, 3};  // texts before load
AfePageUnit g_duUnit{"Afefrm_PrfNet_DU_Ident", AfeMakeFrame<TAfeFrame_PrfNet_DU_Ident>, {&g_du}, kOptions};
AfePageUnit g_doUnit{"Afefrm_PrfNet_DO_Ident", AfeMakeFrame<TAfeFrame_PrfNet_DO_Ident>, {&g_do}, kOptions};
AfePageUnit g_accUnit{"Afefrm_PrfNet_AccServ", AfeMakeFrame<TAfeFrame_PrfNet_AccServ>, {&g_acc}, kOptions};

// The year row (the fourth) shows fewer digits until the drive sends one.
void ShortYearOnLoad(TIdentValuesFrame& page) { page.LiveDisplays().at(3)->LoadText = IdentHex3Cell; }

}  // namespace

TAfeFrame_PrfNet_DU_Ident::TAfeFrame_PrfNet_DU_Ident(TComponent* owner, uint8_t view)
    : TIdentValuesFrame(owner, view, 395, 253, kAfePageLine) {
  GroupBox_Du_Ident = NewTitleGroup(Panel_frm, 16, alTop, 210);
  AddPrfIdentCommonRows(*this, GroupBox_Du_Ident, *this,
                        {Ident(kManufacturer_Live1068), Ident(kUnitType_Live1070), Ident(kFirmwareVersion_Live1072),
                         Ident(kFirmwareYear_Live1074), Ident(kFirmwareDayMonth_Live1076)},
                        false);
  ShortYearOnLoad(*this);
  AddIdentRow(GroupBox_Du_Ident, Panel_Do_num, Panel_Do_num_dat, Ident(kDONumber));
}

void TAfeFrame_PrfNet_DU_Ident::IdentTexts() { GroupBox_Du_Ident->Caption = Tx(kIdentTxtDuIdent); }

TAfeFrame_PrfNet_DO_Ident::TAfeFrame_PrfNet_DO_Ident(TComponent* owner, uint8_t view)
    : TIdentValuesFrame(owner, view, 395, 305, kAfePageLine) {
  GroupBox_DO_Ident = NewTitleGroup(Panel_frm, 16, alTop, 270);
  AddPrfIdentCommonRows(*this, GroupBox_DO_Ident, *this,
                        {Ident(kManufacturer_Live1052), Ident(kUnitType_Live1054), Ident(kFirmwareVersion_Live1056),
                         Ident(kFirmwareYear_Live1058), Ident(kFirmwareDayMonth_Live1060)},
                        false);
  ShortYearOnLoad(*this);
  AddIdentRow(GroupBox_DO_Ident, Panel_DO_type_class, Panel_DO_type_class_dat, Ident(kDOTypeClass));
  AddIdentRow(GroupBox_DO_Ident, Panel_DO_sub_class, Panel_DO_sub_class_dat, Ident(kDOSubClass));
  AddIdentRow(GroupBox_DO_Ident, Panel_DO_ID, Panel_DO_ID_dat, Ident(kDOIdentification));
}

void TAfeFrame_PrfNet_DO_Ident::IdentTexts() { GroupBox_DO_Ident->Caption = Tx(kIdentTxtDoIdent); }

TAfeFrame_PrfNet_AccServ::TAfeFrame_PrfNet_AccServ(TComponent* owner, uint8_t view)
    : TIdentValuesFrame(owner, view, 395, 305, kAfePageLine) {
  GroupBox_AccServ = NewTitleGroup(Panel_frm, 16, alTop, 120);
  AddIdentRow(GroupBox_AccServ, Panel_max_block_length, Panel_max_block_length_dat, Ident(kMaxBlockLength),
              PageShow::Unsigned);
  AddIdentRow(GroupBox_AccServ, Panel_max_parameter_number, Panel_max_parameter_number_dat,
              Ident(kMaxNumberParameters), PageShow::Unsigned);
  AddIdentRow(GroupBox_AccServ, Panel_max_request_latency, Panel_max_request_latency_dat, Ident(kMaxRequestLatency),
              PageShow::Unsigned);
  AddPrfProfileIdentGroup(*this, *this, Ident(kProfileIdentNum_Live1086), Ident(kProfileIdentNum_Live1087));
}

void TAfeFrame_PrfNet_AccServ::IdentTexts() {
  GroupBox_AccServ->Caption = Tx(kIdentTxtAccServ);
  GroupBox_ProfileIdentNumber->Caption = Tx(kIdentTxtProfileIdent);
}

AFE_PAGE_CALLBACKS(Afefrm_PrfNet_DU_Ident, g_duUnit)
AFE_PAGE_CALLBACKS(Afefrm_PrfNet_DO_Ident, g_doUnit)
AFE_PAGE_CALLBACKS(Afefrm_PrfNet_AccServ, g_accUnit)
