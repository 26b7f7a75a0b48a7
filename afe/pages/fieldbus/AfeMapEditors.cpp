#include "afe/pages/fieldbus/AfeMapEditors.h"

#include <iterator>
#include <mutex>

#include "afe/main/AfeFormDatTxRx.h"
#include "core/DevDict.h"
#include "core/Globvar.h"
#include "dict/AfeFields.h"
#include "links/Afecomxtx.h"
#include "links/LinkMessage.h"
#include "vc2/main/logic/AfeRemoteRules.h"

namespace {

constexpr uint8_t kAfePowerOn = 0x08;  // status flags bit 3

const uint16_t kEipReferencesDefault[] = {0x6464};          // control word
const uint16_t kEipActualValuesDefault[] = {0x6465, 0x646D};  // status word, measured voltage

MapEditorSetup AfeSetup(uint8_t view) {
  MapEditorSetup s;
  s.line = &kAfePageLine;
  s.view = view == 1 ? 1 : 0;
  s.writeRange = &AfeWriteImageRange;
  s.waitQueue = &AfeWaitSendQueue;
  s.sendAllowed = &AfeMapSendAllowed;
  return s;
}

}  // namespace

const EipMapLine kAfeEipMapLine{kAfeEipMapDictionary,
                                &AfeEipMapCounts,
                                &DevCountMapEntriesAfeB,
                                {kEipReferencesDefault, kEipActualValuesDefault},
                                {static_cast<uint8_t>(std::size(kEipReferencesDefault)),
                                 static_cast<uint8_t>(std::size(kEipActualValuesDefault))}};

bool AfeMapSendAllowed() {
  if (!LinkFlagTest(0, LF0_FW_COMPATIBLE)) return false;
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  return (_AFE._AfeApp.Status.Bytes[kAfeStFlags] & kAfePowerOn) == 0;
}

MapEditorSetup AfeEipMapEditorSetup(uint8_t view) {
  MapEditorSetup s = AfeSetup(view);
  UseEipAssemblyMap(s, kAfeEipMapLine, AfeFields::kReferences_3536.offset);
  return s;
}
