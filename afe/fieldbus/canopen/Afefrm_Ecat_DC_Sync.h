// The AFE's distributed-clocks page ("DC Sync" under the "EtherCat"
// folder): the page of every line on the AFE line.
#pragma once
#include "afe/pages/AfePagePattern.h"
#include "pages/FieldBusPageDecls.h"
#include "pages/fieldbus/canopen/EcatDcSyncPage.h"

FIELDBUS_LINE_FRAME(TAfeFrame_Ecat_DC_Sync, TEcatDcSyncFrame)

ECAT_SYNC_TYPE_PAGE_UNIT(Afefrm_Ecat_DC_Sync, AfeFrame_Ecat_DC_Sync, TAfeFrame_Ecat_DC_Sync)
