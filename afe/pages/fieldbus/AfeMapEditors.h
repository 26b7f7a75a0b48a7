// The AFE's process-data map editors: the one map editor
// (vc2/pages/TelegramMapEditor.h) configured for the AFE line, its
// dictionary, its start-up candidate counts, its default lists, its
// records, writes and send-queue wait.
#pragma once
#include <cstdint>

#include "vc2/pages/TelegramMapEditor.h"

// The AFE EtherNet/IP assembly map (EipAssemblyMap, image 3536): the AFE
// dictionary, AfeEipMapCounts, references [6464h], actual values
// [6465h, 646Dh].
extern const EipMapLine kAfeEipMapLine;
// The editor of the AFE's custom EtherNet/IP map of a view (0 the drive,
// 1 the offline copy).
MapEditorSetup AfeEipMapEditorSetup(uint8_t view);
// The AFE Profinet telegram map (PnTelegramMap, image 3324): PNUs of the
// AFE dictionary, AfePnMapCounts, slot 0 pinned, set points [100], actual
// values [101, 109], 32 bytes each.
TelegramMapConfig AfeProfinetMapConfig();
MapEditorSetup AfePnMapEditorSetup(uint8_t view);
// The AFE may take a map while the firmware is compatible and its power
// stage is off.
bool AfeMapSendAllowed();
