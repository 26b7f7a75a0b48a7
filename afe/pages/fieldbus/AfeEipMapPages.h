// What the AFE's EtherNet/IP map pages share: the VC2 line's map page on
// the AFE line (its records, its dictionary, its assembly instances).
#pragma once
#include "vc2/fieldbus/eip/Vc2EipMapPage.h"

extern const EipMapPageLine kAfeEipMapPageLine;
