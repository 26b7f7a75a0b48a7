/*
 * Maps the three Profinet identification pages onto AFE fields through one table, kAfePrfNetIdent.
 * The DU, DO and access-service watch lists are all derived from that table, and each goes to a
 * page unit of its own, with the options shared.
 */
#include "afe/pages/fieldbus/Afefrm_PrfNet_Ident.h"

#include "afe/pages/fieldbus/AfePrfIdentFields.h"

using namespace AfeFields;
using afeident::Ident;

// One record of 36 bytes holds all four parameters; the year rows start
// short.
const PrfNetIdentLine kAfePrfNetIdent{
    &kAfePageLine,
    {Ident(kManufacturer_Live1068), Ident(kUnitType_Live1070), Ident(kFirmwareVersion_Live1072),
     Ident(kFirmwareYear_Live1074), Ident(kFirmwareDayMonth_Live1076)},
    Ident(kDONumber),
    {Ident(kManufacturer_Live1052), Ident(kUnitType_Live1054), Ident(kFirmwareVersion_Live1056),
     Ident(kFirmwareYear_Live1058), Ident(kFirmwareDayMonth_Live1060)},
    Ident(kDOTypeClass),
    Ident(kDOSubClass),
    Ident(kDOIdentification),
    {Ident(kMaxBlockLength), Ident(kMaxNumberParameters), Ident(kMaxRequestLatency)},
    {Ident(kProfileIdentNum_Live1086), Ident(kProfileIdentNum_Live1087)},
    true};

namespace {

// The lists are computed from kAfePrfNetIdent, so the table has to stay defined before them.
PageWatchList g_du = PrfNetDuIdentList(kAfePrfNetIdent);
PageWatchList g_do = PrfNetDoIdentList(kAfePrfNetIdent);
PageWatchList g_acc = PrfNetAccServList(kAfePrfNetIdent);

constexpr PageUnit::Options kOptions{true, false, 3};  // texts before load
// Each unit gets only its own list, which keeps the other two pages' parameters out of its
// polling.
AfePageUnit g_duUnit{"Afefrm_PrfNet_DU_Ident", MakePageFrame<TAfeFrame_PrfNet_DU_Ident>, {&g_du}, kOptions};
AfePageUnit g_doUnit{"Afefrm_PrfNet_DO_Ident", MakePageFrame<TAfeFrame_PrfNet_DO_Ident>, {&g_do}, kOptions};
AfePageUnit g_accUnit{"Afefrm_PrfNet_AccServ", MakePageFrame<TAfeFrame_PrfNet_AccServ>, {&g_acc}, kOptions};

}  // namespace

AFE_PAGE_CALLBACKS(Afefrm_PrfNet_DU_Ident, g_duUnit)
AFE_PAGE_CALLBACKS(Afefrm_PrfNet_DO_Ident, g_doUnit)
AFE_PAGE_CALLBACKS(Afefrm_PrfNet_AccServ, g_accUnit)
