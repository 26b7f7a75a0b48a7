// AFE Profinet I&M page ("I&M" in the Profinet list of the AFE tree): the
// lines' I&M page (pages/PnImPage.h) on the AFE image, whose I&M block
// (ImBlock, 356 bytes from 2936, key 214h of the extra dictionary) is read
// as one object and taken into image 0 only under the AFE refresh gate
// (normal communication, remote, a control source other than 0).
#pragma once
#include "afe/pages/AfePagePattern.h"
#include "pages/PnImPage.h"

PN_IM_PAGE_UNIT(Afefrm_PrfNet_IM, TAfeFrame_PrfNet_IM, AfeFrame_PrfNet_IM)
