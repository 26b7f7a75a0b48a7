// Shared link-state records of the VC2 and AFE links, held in the global
// records. Filled in by the message-layer units.
#pragma once

struct LinkRecords {
};
