// The three read-only value pages under the top-level "Profinet" node of
// the Profinet tree: "DU Ident" (PROFIdrive parameter 964 subindices 0 to
// 5), "DO Ident" (975 subindices 0 to 7), both every value as four hex
// digits and "h", and "Access Service" (974 subindices 0 to 2 in decimal,
// the profile identification number 965.0 and 965.1 as two hex digits).
// Drive values beside the image, each page's list polled every 50 ms. The
// pages are the lines' (pages/PrfNetIdentPages.h) on the VC2 fields.
#pragma once
#include "pages/PrfNetIdentPages.h"
#include "vc2/fieldbus/profi/Vc2PrfIdentFields.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

extern const PrfNetIdentLine kVc2PrfNetIdent;
using TVC2Frame_PrfNet_DU_Ident = TPrfNetIdentPageOf<TPrfNetDuIdentFrame, kVc2PrfNetIdent>;
using TVC2Frame_PrfNet_DO_Ident = TPrfNetIdentPageOf<TPrfNetDoIdentFrame, kVc2PrfNetIdent>;
using TVC2Frame_PrfNet_AccServ = TPrfNetIdentPageOf<TPrfNetAccServFrame, kVc2PrfNetIdent>;

PRFNET_IDENT_UNIT(Vc2frm_PrfNet_DU_Ident, VC2Frame_PrfNet_DU_Ident, TVC2Frame_PrfNet_DU_Ident)
PRFNET_IDENT_UNIT(Vc2frm_PrfNet_DO_Ident, VC2Frame_PrfNet_DO_Ident, TVC2Frame_PrfNet_DO_Ident)
PRFNET_IDENT_UNIT(Vc2frm_PrfNet_AccServ, VC2Frame_PrfNet_AccServ, TVC2Frame_PrfNet_AccServ)
