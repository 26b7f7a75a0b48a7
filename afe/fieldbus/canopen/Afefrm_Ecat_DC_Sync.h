// The AFE's distributed-clocks page ("DC Sync" under the "EtherCat"
// folder): the VC2 line's page on the AFE line.
#pragma once
#include "afe/pages/AfePagePattern.h"
#include "pages/FieldBusPageDecls.h"
#include "vc2/fieldbus/canopen/Vc2frm_Ecat_DC_Sync.h"

FIELDBUS_LINE_FRAME(TAfeFrame_Ecat_DC_Sync, TVC2Frame_Ecat_DC_Sync)

ECAT_SYNC_TYPE_PAGE_UNIT(Afefrm_Ecat_DC_Sync, AfeFrame_Ecat_DC_Sync, TAfeFrame_Ecat_DC_Sync)
