// The AFE's Profinet communication data page ("Profinet", root of the
// Profinet list): the page of every line on the AFE's station record
// (NetStationRecord, live 128, its received copy at 256), read as one
// object of 128 bytes every more than 50 ms; the order id shows its first
// 16 characters.
#pragma once
#include "afe/pages/AfePagePattern.h"
#include "pages/FieldBusPageDecls.h"
#include "pages/fieldbus/profi/ProfinetComDataPage.h"

FIELDBUS_LINE_FRAME(TAfeFrame_PrfNet_ComDat, TProfinetComDataFrame)

namespace Afefrm_PrfNet_ComDat {
PageObjectRead& Object();
}  // namespace Afefrm_PrfNet_ComDat
PAGE_UNIT_ACCESS(Afefrm_PrfNet_ComDat, TAfeFrame_PrfNet_ComDat, AfeFrame_PrfNet_ComDat)
