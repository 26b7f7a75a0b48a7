/*
 * Instantiates the shared I&M page for the VC2 line.
 */
#include "vc2/fieldbus/profi/Vc2frm_PrfNet_IM.h"

PN_IM_PAGE_DEFINE(Vc2frm_PrfNet_IM, TVC2Frame_PrfNet_IM, kVc2PageLine, Vc2Fields::kIMObject, L"Profinet", L"I&M")
