/*
 * Fills in the shared map editor's setup for the AFE, once for the EtherNet/IP assembly map and
 * once for the Profinet telegram map. Both start from AfeSetup, which ties them to the AFE's image
 * writer, its send-queue wait and one send permission; each then adds its own dictionary, default
 * lists and image record. The permission is handed over as a function pointer, so the drive's
 * state counts at the time of the call and not when the setup is built.
 */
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
const uint16_t kPnSetPointsDefault[] = {100};                  // control word
const uint16_t kPnActualValuesDefault[] = {101, 109};          // status word, measured voltage
constexpr uint16_t kPnMaxBytes = 32;

const LangText4 kTxtCaption = {{L"Mappatura custom", L"Custom map", L"Mappage personnalisé", L"自定义映射"}};

MapEditorSetup AfeSetup(uint8_t view) {
  MapEditorSetup s;
  s.line = &kAfePageLine;
  // Any view number but 1 falls back to 0, so the setup never carries another value.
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

// The link flag is tested first, so ImageLock is not taken at all while the firmware is not
// reported compatible. The status flags are read under the lock, which is released on return. With
// flags 0x09 bit 3 is set and the answer is false; with 0x01 it is true.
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

TelegramMapConfig AfeProfinetMapConfig() {
  TelegramMapConfig c;
  c.dict = kAfeProfinetMapDictionary;
  c.pinnedFirst = true;
  // A map whose first entry is not the default's opens as the default
  // only: what stood behind it cannot be trusted to match its count.
  c.defaultReplacesList = true;
  c.defaults[kMapSetList] = kPnSetPointsDefault;
  // The counts come from the arrays themselves, here 1 set point and 2 actual values, so a longer
  // default list needs no second edit as long as it stays within 255 entries.
  c.defaultCounts[kMapSetList] = static_cast<uint8_t>(std::size(kPnSetPointsDefault));
  c.defaults[kMapActList] = kPnActualValuesDefault;
  c.defaultCounts[kMapActList] = static_cast<uint8_t>(std::size(kPnActualValuesDefault));
  c.maxBytes[kMapSetList] = kPnMaxBytes;
  c.maxBytes[kMapActList] = kPnMaxBytes;
  c.counts = &AfePnMapCounts;
  c.countEntries = &DevCountMapEntriesAfeA;
  return c;
}

MapEditorSetup AfePnMapEditorSetup(uint8_t view) {
  MapEditorSetup s = AfeSetup(view);
  s.config = AfeProfinetMapConfig();
  s.recordOffset = AfeFields::kReferences_3324.offset;
  s.caption = kTxtCaption;
  // Both lists are numbered by slot, from 0.
  s.firstNumber[kMapSetList] = 0;
  s.firstNumber[kMapActList] = 0;
  return s;
}
