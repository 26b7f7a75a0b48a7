// EtherNet/IP identity page of the VC2 line (first page of the EtherNet/IP
// tree, "Identity"): the identity page of every line
// (pages/fieldbus/eip/EipIdentityPage.h) on the VC2 identity record, bus
// times and 32-byte name object.
#pragma once
#include "pages/FieldBusPageDecls.h"
#include "pages/fieldbus/eip/EipIdentityPage.h"
#include "vc2/pages/Vc2PagePattern.h"
#include "vc2/pages/Vc2PageUnits.h"

FIELDBUS_LINE_FRAME(TVC2Frame_EIP_Identity, TEipIdentityFrame)

namespace Vc2frm_EIP_Identity {
PageWatchList& IdentityList();
PageWatchList& BusTimes();
PageObjectRead& Name();
}  // namespace Vc2frm_EIP_Identity
PAGE_UNIT_ACCESS(Vc2frm_EIP_Identity, TVC2Frame_EIP_Identity, VC2Frame_EIP_Identity)
