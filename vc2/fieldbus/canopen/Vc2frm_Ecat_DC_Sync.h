// The VC2 line's unit of the page of every line in
// pages/fieldbus/canopen/EcatDcSyncPage.h, on the VC2 fields (kVc2EcatDc).
#pragma once
#include "pages/FieldBusPageDecls.h"
#include "pages/fieldbus/canopen/EcatDcSyncPage.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

extern const EcatDcLine kVc2EcatDc;

FIELDBUS_LINE_FRAME(TVC2Frame_Ecat_DC_Sync, TEcatDcSyncFrame)

ECAT_SYNC_TYPE_PAGE_UNIT(Vc2frm_Ecat_DC_Sync, VC2Frame_Ecat_DC_Sync, TVC2Frame_Ecat_DC_Sync)
