// Profinet I&M page ("Profinet > I&M"): the lines' I&M page
// (pages/PnImPage.h) on the VC2 image, whose I&M object lies at 7384.
#pragma once
#include "pages/PnImPage.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

PN_IM_PAGE_UNIT(Vc2frm_PrfNet_IM, TVC2Frame_PrfNet_IM, VC2Frame_PrfNet_IM)
