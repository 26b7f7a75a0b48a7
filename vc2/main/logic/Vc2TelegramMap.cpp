/*
 * Builds the VC2 parameter records for the shared telegram map model: two dictionaries over one
 * variable table and index that differ in their column, the EtherNet/IP assembly line and the
 * Profinet telegram settings.
 */
#include "vc2/main/logic/Vc2TelegramMap.h"

#include <iterator>

#include "core/DevDict.h"
#include "core/DevUserDict.h"
#include "vc2/main/logic/Vc2BusDefaults.h"

namespace {

// The dictionaries hold this function and not a table, so the table in use is asked for at each
// call.
const VariableTable& Vc2Table() { return Vc2MainTableInUse(); }

}  // namespace

const MapDictionary kVc2ProfinetMapDictionary{&Vc2Table, &Vc2Index, kColProfinet};
const MapDictionary kVc2EipMapDictionary{&Vc2Table, &Vc2Index, kColEip};

// Takes kVc2EipMapDictionary as a value, so it has to stay defined after it.
const EipMapLine kVc2EipMapLine{kVc2EipMapDictionary,
                                &Vc2EipMapCounts,
                                &DevCountMapEntriesB,
                                {EipDefaultOutputMap, EipDefaultInputMap},
                                {static_cast<uint8_t>(std::size(EipDefaultOutputMap)),
                                 static_cast<uint8_t>(std::size(EipDefaultInputMap))}};

TelegramMapConfig Vc2EipMapConfig() { return EipAssemblyMapConfig(kVc2EipMapLine); }

TelegramMapConfig Vc2CustomTelegramConfig() {
  TelegramMapConfig c;
  c.dict = kVc2ProfinetMapDictionary;
  c.pinnedFirst = true;
  c.defaults[kMapSetList] = PnSetPointDefault;
  c.defaultCounts[kMapSetList] = static_cast<uint8_t>(std::size(PnSetPointDefault));
  c.defaults[kMapActList] = PnActualDefault;
  c.defaultCounts[kMapActList] = static_cast<uint8_t>(std::size(PnActualDefault));
  return c;
}

TelegramMapConfig Vc2AddTelegramConfig(uint8_t type) { return AddTelegramConfig(kVc2ProfinetMapDictionary, type); }
