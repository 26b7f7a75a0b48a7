// The AFE's EtherNet/IP identity page ("Identity" heading the EtherNet/IP
// list): the identity page of every line on the AFE line and its identity
// record (EipIdentityValues), bus times and 32-byte name object.
#pragma once
#include "afe/pages/AfePagePattern.h"
#include "pages/FieldBusPageDecls.h"
#include "pages/fieldbus/eip/EipIdentityPage.h"

FIELDBUS_LINE_FRAME(TAfeFrame_EIP_Identity, TEipIdentityFrame)

PAGE_UNIT_ACCESS(Afefrm_EIP_Identity, TAfeFrame_EIP_Identity, AfeFrame_EIP_Identity)
