/*
 * Builds the setups with which the shared map editor works on the VC2 custom, additional and
 * assembly maps. Each public function picks an image offset and a limit configuration, and
 * Vc2Setup adds what they have in common: block write, queue wait, send permission and row names.
 */
#include "vc2/pages/control/Vc2TelegramMaps.h"

#include <mutex>

#include "core/DevDict.h"
#include "core/DevUserDict.h"
#include "core/Globvar.h"
#include "core/Settings.h"
#include "core/UiHooks.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"
#include "vc2/main/Vc2formdattxrx.h"
#include "vc2/main/logic/Vc2Logic.h"

namespace {

constexpr uint32_t kCustomMapOffset = 7772;  // PnTelegramMap
constexpr uint32_t kAddMapOffset = 5880;     // PnAddTelegramMap
constexpr uint32_t kEipMapOffset = 5880;     // EipAssemblyMap
constexpr uint8_t kStatusEnabled = 0x20;     // status flags bit 5: power stage on

UnicodeString Vc2MapName(int list, int row, bool candidates) {
  const VarDescriptor* d = DevRow(&Vc2MainTableInUse(), row);
  if (!d || !d->names) return UnicodeString();
  // The actual-value candidates show the row's own name; everywhere else
  // the name a PNU has in the telegram.
  if (candidates && list == kMapActList) return d->names[UiLang() & 3] ? d->names[UiLang() & 3] : L"";
  return Vc2VariablePnuName(row);
}

// Refuses while the firmware-compatible flag is missing or status bit 5 is set: flags 0x21 refuse,
// 0x01 allow. The lock covers the read of the shared status record.
bool Vc2SendAllowed() {
  if (!LinkFlagTest(0, LF0_FW_COMPATIBLE)) return false;
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  return (_VC2.Status.Flags & kStatusEnabled) == 0;
}

// The offset and the configuration must describe the same map. A view other than 1 is treated as
// view 0.
MapEditorSetup Vc2Setup(uint8_t view, uint32_t offset, const TelegramMapConfig& config) {
  MapEditorSetup s;
  s.config = config;
  s.line = &kVc2PageLine;
  s.recordOffset = offset;
  s.view = view == 1 ? 1 : 0;
  s.writeRange = &DrvWriteImageRange;
  s.waitQueue = &Vc2WaitSendQueue;
  s.sendAllowed = &Vc2SendAllowed;
  s.name = &Vc2MapName;
  s.caption = kCustomMapTitle;
  return s;
}

}  // namespace

UnicodeString TVc2TelegramMapFrame::NameCell(uint16_t, int row, const VarDescriptor& d) const {
  return d.names ? Vc2VariablePnuName(row) : UnicodeString(L"---");
}

MapEditorSetup Vc2CustomMapEditorSetup(uint8_t view) {
  return Vc2Setup(view, kCustomMapOffset, Vc2CustomTelegramConfig());
}

MapEditorSetup Vc2EipMapEditorSetup(uint8_t view) {
  MapEditorSetup s = Vc2Setup(view, kEipMapOffset, Vc2EipMapConfig());
  // Has to follow Vc2Setup, whose assignment would otherwise overwrite what is set here.
  UseEipAssemblyMap(s, kVc2EipMapLine, kEipMapOffset);
  return s;
}

MapEditorSetup Vc2AddMapEditorSetup(uint8_t view) {
  // The index is reduced to 0 or 1 just as in Vc2Setup, so limits and editor belong to the same
  // view.
  MapEditorSetup s = Vc2Setup(view, kAddMapOffset, Vc2AddTelegramConfig(Settings.AddTelegramType[view == 1 ? 1 : 0]));
  s.storeOnClose = true;
  return s;
}
