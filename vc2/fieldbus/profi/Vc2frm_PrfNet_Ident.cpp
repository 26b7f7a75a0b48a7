#include "vc2/fieldbus/profi/Vc2frm_PrfNet_Ident.h"


namespace {

using namespace Vc2Fields;
using namespace vc2ident;

Vc2WatchList g_du{Du(kManufacturer_Live1908),   Du(kUnitType_Live1910),         Du(kFirmwareVersion_Live1912),
                  Du(kFirmwareYear_Live1914),   Du(kFirmwareDayMonth_Live1916), Du(kDONumber)};
Vc2WatchList g_do{Do(kManufacturer_Live1932),      Do(kUnitType_Live1934),         Do(kFirmwareVersion_Live1936),
                  Do(kFirmwareYear_Live1938),      Do(kFirmwareDayMonth_Live1940), Do(kDOTypeClass),
                  Do(kDOSubClass),                 Do(kDOIdentification)};
Vc2WatchList g_acc{AccServ(kMaxBlockLength), AccServ(kMaxNumberParameters), AccServ(kMaxRequestLatency),
                   Profile(kProfileIdentNum_Live1976), Profile(kProfileIdentNum_Live1977)};

constexpr PageUnit::Options kOptions{true, false, 3};  // texts before load
PageUnit g_duUnit{"Vc2frm_PrfNet_DU_Ident", MakePageFrame<TVC2Frame_PrfNet_DU_Ident>, {&g_du}, kOptions};
PageUnit g_doUnit{"Vc2frm_PrfNet_DO_Ident", MakePageFrame<TVC2Frame_PrfNet_DO_Ident>, {&g_do}, kOptions};
PageUnit g_accUnit{"Vc2frm_PrfNet_AccServ", MakePageFrame<TVC2Frame_PrfNet_AccServ>, {&g_acc}, kOptions};

}  // namespace

TVC2Frame_PrfNet_DU_Ident::TVC2Frame_PrfNet_DU_Ident(TComponent* owner, uint8_t view)
    : TIdentValuesFrame(owner, view, 395, 253, kVc2PageLine) {
  GroupBox_Du_Ident = NewTitleGroup(Panel_frm, 16, alTop, 210);
  AddPrfIdentCommonRows(*this, GroupBox_Du_Ident, *this,
                        {Du(kManufacturer_Live1908), Du(kUnitType_Live1910), Du(kFirmwareVersion_Live1912),
                         Du(kFirmwareYear_Live1914), Du(kFirmwareDayMonth_Live1916)},
                        false);
  AddIdentRow(GroupBox_Du_Ident, Panel_Do_num, Panel_Do_num_dat, Du(kDONumber));
}

void TVC2Frame_PrfNet_DU_Ident::IdentTexts() { GroupBox_Du_Ident->Caption = Tx(kIdentTxtDuIdent); }

TVC2Frame_PrfNet_DO_Ident::TVC2Frame_PrfNet_DO_Ident(TComponent* owner, uint8_t view)
    : TIdentValuesFrame(owner, view, 395, 305, kVc2PageLine) {
  GroupBox_DO_Ident = NewTitleGroup(Panel_frm, 16, alTop, 270);
  AddPrfIdentCommonRows(*this, GroupBox_DO_Ident, *this,
                        {Do(kManufacturer_Live1932), Do(kUnitType_Live1934), Do(kFirmwareVersion_Live1936),
                         Do(kFirmwareYear_Live1938), Do(kFirmwareDayMonth_Live1940)},
                        false);
  AddIdentRow(GroupBox_DO_Ident, Panel_DO_type_class, Panel_DO_type_class_dat, Do(kDOTypeClass));
  AddIdentRow(GroupBox_DO_Ident, Panel_DO_sub_class, Panel_DO_sub_class_dat, Do(kDOSubClass));
  AddIdentRow(GroupBox_DO_Ident, Panel_DO_ID, Panel_DO_ID_dat, Do(kDOIdentification));
}

void TVC2Frame_PrfNet_DO_Ident::IdentTexts() { GroupBox_DO_Ident->Caption = Tx(kIdentTxtDoIdent); }

TVC2Frame_PrfNet_AccServ::TVC2Frame_PrfNet_AccServ(TComponent* owner, uint8_t view)
    : TIdentValuesFrame(owner, view, 395, 305, kVc2PageLine) {
  GroupBox_AccServ = NewTitleGroup(Panel_frm, 16, alTop, 120);
  AddIdentRow(GroupBox_AccServ, Panel_max_block_length, Panel_max_block_length_dat, AccServ(kMaxBlockLength),
              PageShow::Unsigned);
  AddIdentRow(GroupBox_AccServ, Panel_max_parameter_number, Panel_max_parameter_number_dat,
              AccServ(kMaxNumberParameters), PageShow::Unsigned);
  AddIdentRow(GroupBox_AccServ, Panel_max_request_latency, Panel_max_request_latency_dat,
              AccServ(kMaxRequestLatency), PageShow::Unsigned);
  AddPrfProfileIdentGroup(*this, *this);
}

void TVC2Frame_PrfNet_AccServ::IdentTexts() {
  GroupBox_AccServ->Caption = Tx(kIdentTxtAccServ);
  GroupBox_ProfileIdentNumber->Caption = Tx(kIdentTxtProfileIdent);
}

PAGE_UNIT_CALLBACKS(Vc2frm_PrfNet_DU_Ident, g_duUnit)
PAGE_UNIT_CALLBACKS(Vc2frm_PrfNet_DO_Ident, g_doUnit)
PAGE_UNIT_CALLBACKS(Vc2frm_PrfNet_AccServ, g_accUnit)
