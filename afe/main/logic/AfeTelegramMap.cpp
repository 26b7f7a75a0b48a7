/*
 * Binds the AFE's dictionary columns, default process-data lists and entry counters into constant
 * records, then turns each record into the settings of one telegram map. Both dictionaries refer
 * to AfeMainTableInUse and AfeIndex by address and differ only in the column. List lengths are
 * taken from the arrays, so an added id is counted without further change.
 */
#include "afe/main/logic/AfeTelegramMap.h"

#include <iterator>

#include "core/DevDict.h"
#include "core/DevUserDict.h"

const MapDictionary kAfeEipMapDictionary{&AfeMainTableInUse, &AfeIndex, kColEip};
const MapDictionary kAfeProfinetMapDictionary{&AfeMainTableInUse, &AfeIndex, kColProfinet};

namespace {

const uint16_t kAfeEipReferencesDefault[] = {0x6464};          // control word
const uint16_t kAfeEipActualValuesDefault[] = {0x6465, 0x646D};  // status word, measured voltage
// The same values as the EtherNet/IP lists under Profinet numbers: 109 is 0x6D, the low byte of
// 0x646D. A changed default belongs in both pairs of lists.
const uint16_t kAfePnSetPointsDefault[] = {100};                  // control word
const uint16_t kAfePnActualValuesDefault[] = {101, 109};          // status word, measured voltage

}  // namespace

const EipMapLine kAfeEipMapLine{kAfeEipMapDictionary,
                                &AfeEipMapCounts,
                                &DevCountMapEntriesAfeB,
                                {kAfeEipReferencesDefault, kAfeEipActualValuesDefault},
                                {static_cast<uint8_t>(std::size(kAfeEipReferencesDefault)),
                                 static_cast<uint8_t>(std::size(kAfeEipActualValuesDefault))}};

const EipMapLine kAfeProfinetMapLine{kAfeProfinetMapDictionary,
                                     &AfePnMapCounts,
                                     &DevCountMapEntriesAfeA,
                                     {kAfePnSetPointsDefault, kAfePnActualValuesDefault},
                                     {static_cast<uint8_t>(std::size(kAfePnSetPointsDefault)),
                                      static_cast<uint8_t>(std::size(kAfePnActualValuesDefault))}};

TelegramMapConfig AfeEipMapConfig() { return EipAssemblyMapConfig(kAfeEipMapLine); }

TelegramMapConfig AfeProfinetMapConfig() { return PinnedMapConfig(kAfeProfinetMapLine, kAfePnMaxBytes); }
