/*
 * Drives the AFE line over USB by handing its own functions and reply table to the shared
 * exchange, or, in LinkMode 0, by running a firmware cycle.
 */
#include "links/usb/Afeusbtxrx.h"

#include "core/Globvar.h"
#include "links/msg/Afecomxrx.h"
#include "links/msg/Afecomxtx.h"
#include "links/msg/Comxline.h"
#include "links/msg/LinkMessage.h"
#include "links/usb/UsbBootFlash.h"
#include "links/usb/UsbExchange.h"

namespace {

void AfeForgetReads() {
  AfeForgetReadList();
  AfeForgetObjectRead();
}

}  // namespace

bool ReplyMatchesRequest(uint8_t requestCode, uint8_t replyCode) {
  return DrvReplyMatchesRequest(requestCode, replyCode);
}

void AfeUsbExchange() {
  static const UsbLineOps ops = {
      true,
      &AfeLinkStart,
      &AfeScopeData,
      &AfeNextRequest,
      &AfeDropHead,
      &AfeClearQueue,
      &AfeForgetReads,
      &ReplyMatchesRequest,
      AfeReplyTable.Handler,
      AfeReplyTable.Count,
      &AfeLine,
  };
  UsbLineExchange(ops);
}

void AfeUsbCycle() {
  LinkRecords& l = DrvLink();
  UsbFollowRequestedMode(&AfeClearQueue);
  if (l.LinkMode.load() != 0) {
    AfeUsbExchange();
    return;
  }
  UsbFinishDeferredPoll();
  UsbCycleHooks& h = UsbCycleHost();
  // The boot-mode hook has no substitute: left unset, the pass only pauses. An unset afeFlashCycle
  // falls back to AfeFlashCycle.
  void (*cycle)() = UsbBootModeImage() ? h.rxBootCycle : (h.afeFlashCycle ? h.afeFlashCycle : &AfeFlashCycle);
  if (cycle)
    cycle();
  else
    UsbCyclePause(1);
}
