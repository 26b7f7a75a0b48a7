/*
 * Describes the AFE's Profinet identification pages in one constant, from which the macro then
 * defines the pages. The braces fill PrfNetIdentLine by position, so the entries must keep the
 * order of its members: two fields swapped would still compile and show under each other's label.
 */
#include "afe/fieldbus/profi/Afefrm_PrfNet_Ident.h"

#include "afe/fieldbus/profi/AfePrfIdentFields.h"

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

PRFNET_IDENT_PAGES_DEFINE(kAfePrfNetIdent, Afefrm_PrfNet_, TAfeFrame_PrfNet_)
