// The AFE line's telegram maps: its dictionary columns (EtherNet/IP classes
// and attributes, Profinet PNUs) and the settings of its two maps, for the
// map model of every line (pages/fieldbus/logic/TelegramMap.h), which takes them
// as its parameters. Constant records; user-interface thread only, as the
// model.
#pragma once
#include "pages/fieldbus/logic/TelegramMap.h"

// The EtherNet/IP and the Profinet column of the AFE dictionary.
extern const MapDictionary kAfeEipMapDictionary;
extern const MapDictionary kAfeProfinetMapDictionary;

// The AFE EtherNet/IP assembly map (EipAssemblyMap, image 3536): the AFE
// dictionary, AfeEipMapCounts, references [6464h], actual values
// [6465h, 646Dh].
extern const EipMapLine kAfeEipMapLine;
TelegramMapConfig AfeEipMapConfig();
// The AFE Profinet telegram map (PnTelegramMap, image 3324): PNUs of the
// AFE dictionary, AfePnMapCounts, slot 0 pinned, a list whose first id
// differs replaced whole by its default (set points [100], actual values
// [101, 109]), 32 bytes each.
extern const EipMapLine kAfeProfinetMapLine;
constexpr uint16_t kAfePnMaxBytes = 32;
TelegramMapConfig AfeProfinetMapConfig();
