/*
 * Fills the setup records that turn the shared map editor into the AFE's EtherNet/IP and Profinet
 * editors. Both start from AfeSetup, which gives the AFE line, the view and the write, wait and
 * send-test functions, then add their own map and record offset.
 */
#include "afe/pages/AfeMapEditors.h"

#include <iterator>
#include <mutex>

#include "afe/main/AfeFormDatTxRx.h"
#include "afe/main/logic/AfeRemoteRules.h"
#include "core/DevDict.h"
#include "core/Globvar.h"
#include "dict/AfeFields.h"
#include "links/msg/Afecomxtx.h"
#include "links/msg/LinkMessage.h"

#include "pages/TreeCaptionTexts.h"

namespace {

constexpr uint8_t kAfePowerOn = 0x08;  // status flags bit 3

const LangText4 kTxtCaption = treetext::kCustomMap;

MapEditorSetup AfeSetup(uint8_t view) {
  MapEditorSetup s;
  s.line = &kAfePageLine;
  // Any view but 1 becomes 0, the drive.
  s.view = view == 1 ? 1 : 0;
  s.writeRange = &AfeWriteImageRange;
  s.waitQueue = &AfeWaitSendQueue;
  // Handed over as a function, so the power state is read at each call, not when the setup is
  // made.
  s.sendAllowed = &AfeMapSendAllowed;
  return s;
}

}  // namespace

bool AfeMapSendAllowed() {
  if (!LinkFlagTest(0, LF0_FW_COMPATIBLE)) return false;
  // Held while the status flags are read.
  std::lock_guard<std::mutex> lk(_AFE.ImageLock);
  return (_AFE._AfeApp.Status.Bytes[kAfeStFlags] & kAfePowerOn) == 0;
}

MapEditorSetup AfeEipMapEditorSetup(uint8_t view) {
  MapEditorSetup s = AfeSetup(view);
  UseEipAssemblyMap(s, kAfeEipMapLine, AfeFields::kReferences_3536.offset);
  return s;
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
