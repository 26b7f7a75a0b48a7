// The three read-only AFE Profinet identification pages of the Profinet
// list of the AFE tree: "DU Ident" (PROFIdrive parameter 964 subindices 0
// to 5), "DO Ident" (975 subindices 0 to 7), every value as four hex
// digits and "h" except the firmware year, which PageLoad shows with at
// least three ("7E8h") and a changed value with four ("07E8h"); and
// "Access Service" (974 subindices 0 to 2 in decimal, the profile
// identification number 965.0 and 965.1 as two hex digits). Drive values
// beside the image, each page's list polled every 50 ms; "-----" in view 1.
// The pages are the lines' (pages/PrfNetIdentPages.h) on the AFE fields.
#pragma once
#include "afe/pages/AfePagePattern.h"
#include "pages/PrfNetIdentPages.h"

extern const PrfNetIdentLine kAfePrfNetIdent;
using TAfeFrame_PrfNet_DU_Ident = TPrfNetIdentPageOf<TPrfNetDuIdentFrame, kAfePrfNetIdent>;
using TAfeFrame_PrfNet_DO_Ident = TPrfNetIdentPageOf<TPrfNetDoIdentFrame, kAfePrfNetIdent>;
using TAfeFrame_PrfNet_AccServ = TPrfNetIdentPageOf<TPrfNetAccServFrame, kAfePrfNetIdent>;

PRFNET_IDENT_UNIT(Afefrm_PrfNet_DU_Ident, AfeFrame_PrfNet_DU_Ident, TAfeFrame_PrfNet_DU_Ident)
PRFNET_IDENT_UNIT(Afefrm_PrfNet_DO_Ident, AfeFrame_PrfNet_DO_Ident, TAfeFrame_PrfNet_DO_Ident)
PRFNET_IDENT_UNIT(Afefrm_PrfNet_AccServ, AfeFrame_PrfNet_AccServ, TAfeFrame_PrfNet_AccServ)
