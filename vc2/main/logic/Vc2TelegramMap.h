// The VC2 line's telegram maps: its dictionary columns (Profinet PNUs,
// EtherNet/IP classes and attributes) and the settings of its custom and
// additional Profinet telegrams and its assembly map, for the map model of
// every line (pages/fieldbus/logic/TelegramMap.h), which takes them as its
// parameters. Constant records; user-interface thread only, as the model.
#pragma once
#include <cstdint>

#include "pages/fieldbus/logic/TelegramMap.h"

// The VC2 line's Profinet column.
extern const MapDictionary kVc2ProfinetMapDictionary;
// The EtherNet/IP column of the VC2 line.
extern const MapDictionary kVc2EipMapDictionary;

// The custom Profinet telegram (PnTelegramMap, image 7772): slot 0 pinned,
// the default lists PnSetPointDefault / PnActualDefault, 32 bytes each.
TelegramMapConfig Vc2CustomTelegramConfig();
// The additional Profinet telegram (PnAddTelegramMap, image 5880) of a type:
// no pinned slot, no defaults, the type's limits, counts of what fits.
TelegramMapConfig Vc2AddTelegramConfig(uint8_t type);

// The VC2 custom assembly map (EipAssemblyMap, image 5880): the VC2
// dictionary, Vc2EipMapCounts, EipDefaultOutputMap / EipDefaultInputMap.
extern const EipMapLine kVc2EipMapLine;
TelegramMapConfig Vc2EipMapConfig();
