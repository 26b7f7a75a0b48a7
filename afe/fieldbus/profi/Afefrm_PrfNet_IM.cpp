/*
 * Expands the shared I&M page macro for the AFE line.
 */
#include "afe/fieldbus/profi/Afefrm_PrfNet_IM.h"

PN_IM_PAGE_DEFINE(Afefrm_PrfNet_IM, TAfeFrame_PrfNet_IM, kAfePageLine, AfeFields::kIMData, L"Profinet I&M", L"ProfiNet")
