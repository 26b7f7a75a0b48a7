// The AFE's EtherNet/IP identity page ("Identity" heading the EtherNet/IP
// list): the VC2 line's page on the AFE line and its identity record
// (EipIdentityValues), bus times and 32-byte name object.
#pragma once
#include "afe/pages/AfePagePattern.h"
#include "pages/FieldBusPageDecls.h"
#include "vc2/fieldbus/eip/Vc2frm_EIP_Identity.h"

FIELDBUS_LINE_FRAME(TAfeFrame_EIP_Identity, TVC2Frame_EIP_Identity)

PAGE_UNIT_ACCESS(Afefrm_EIP_Identity, TAfeFrame_EIP_Identity, AfeFrame_EIP_Identity)
