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

PRFNET_IDENT_PAGES(kAfePrfNetIdent, Afefrm_PrfNet_, AfeFrame_PrfNet_, TAfeFrame_PrfNet_)
