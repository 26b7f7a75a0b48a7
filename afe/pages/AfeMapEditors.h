// The AFE's process-data map editors: the one map editor
// (pages/fieldbus/maps/TelegramMapEditor.h) configured for the AFE line, its
// dictionary, its start-up candidate counts, its default lists, its
// records, writes and send-queue wait.
#pragma once
#include <cstdint>

#include "afe/main/logic/AfeTelegramMap.h"
#include "pages/fieldbus/maps/TelegramMapEditor.h"

// (The AFE map configurations, kAfeEipMapLine and AfeProfinetMapConfig,
// are window-free: afe/main/logic/AfeTelegramMap.h.)
// The editor of the AFE's custom EtherNet/IP map of a view (0 the drive,
// 1 the offline copy).
MapEditorSetup AfeEipMapEditorSetup(uint8_t view);
// The editor of the AFE Profinet telegram map of a view.
MapEditorSetup AfePnMapEditorSetup(uint8_t view);
// The AFE may take a map while the firmware is compatible and its power
// stage is off.
bool AfeMapSendAllowed();
