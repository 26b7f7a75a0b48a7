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

PRFNET_IDENT_PAGES(kVc2PrfNetIdent, Vc2frm_PrfNet_, VC2Frame_PrfNet_, TVC2Frame_PrfNet_)
