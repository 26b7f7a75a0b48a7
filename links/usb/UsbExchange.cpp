#include "links/usb/UsbExchange.h"

#include <bit>
#include <cstring>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "links/msg/Comxline.h"
#include "links/msg/ImageHandoff.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/LinkRate.h"
#include "links/msg/LinkRest.h"
#include "links/msg/MessageReplies.h"
#include "links/msg/MessageRequests.h"
#include "links/msg/ReplyRules.h"
#include "links/usb/UsbBootFlash.h"
#include "links/usb/Usbdevlist.h"
#include "links/usb/usbcom.h"
#include "platform/sys/Sync.h"
#include "platform/sys/Tick.h"

namespace {

constexpr uint32_t kWriteTimeoutMs = 400;
constexpr uint32_t kReplyTimeoutMs = 400;
constexpr uint32_t kLoaderReplyTimeoutMs = 1000;
constexpr uint8_t kKeepAliveAfter = 20;   // more than this many messages in a row
constexpr uint16_t kKeepAliveRingFree = 500;

void ClearLinkOnLoss() {
  LinkFlagClear(0, LF0_LINK_UP | LF0_FW_COMPATIBLE | LF0_IDENTITY_OK | LF0_IDENTITY_FRESH);
  LinkFlagClear(1, LF1_NORMAL_COM);
}

void DrvForgetReads() {
  DrvForgetReadList();
  DrvForgetObjectRead();
}

void DrvScopeDataRequest() { DrvScopeData(); }

// The rest before a bare keep-alive (links/msg/LinkRest.h); link thread only.
uint64_t g_exchangeStart = 0;  // MonotonicMs at the start of the last exchange
bool g_restAllowed = false;    // it was accepted and brought no drive text

// A bare keep-alive written just before a rest is answered during it: its
// reply is read when the rest ends, so that the thread wakes once a
// keep-alive instead of once for the reply and once more for the end of
// the rest. Link thread only, but for the reset at a link start.
struct DeferredPoll {
  bool pending = false;
  const UsbLineOps* ops = nullptr;  // the line that wrote it
  uint64_t writtenMs = 0;
};
DeferredPoll g_deferred;

// Reads, checks and hands on the reply to the message just written (or to
// the keep-alive written before a rest), and counts the exchange or its
// failure. The poll message stays queued; any other is dropped once
// answered.
void FinishExchange(const UsbLineOps& o, uint8_t requestCode, bool isPoll, bool noReply, uint32_t timeout) {
  UsbLinkContext& u = UsbLink();
  LinkRecords& l = DrvLink();
  const uint8_t dt = Settings.DeviceType;
  bool accepted = false;
  uint32_t received = 0;
  uint8_t replyCode = 0;
  int error = 0;
  ReplyCounters& counters = o.line().replies;
  if (noReply) {
    UsbCyclePause(500);
    accepted = true;
  } else if (UsbPipeRead(received, error, timeout) == UsbXferResult::Done) {
    const UsbReplyFrame frame =
        UsbCheckReplyFrame(u.ReceiveBuffer, received, dt, requestCode, o.handlerCount, o.matches, o.afe, replyCode);
    UsbCountReplyFrame(frame, counters);
    accepted = frame == UsbReplyFrame::Accepted;
  }

  // 9.
  g_restAllowed = accepted && (noReply || !DrvReplyUnsolicited(replyCode, o.afe) || replyCode == CMD_POLL);
  if (accepted) {
    LinkFlagSet(0, LF0_LINK_UP);
    u.LastReceivedLength.store(received);
    if (!noReply) {
      // The handler reads `received` bytes: the buffer is not cleared
      // behind it (the next read overwrites what it needs).
      o.handlers[replyCode](u.ReceiveBuffer, received);
      // The status polls after the identity decode with the drive's model.
      if (!o.afe && replyCode == CMD_CONNECT) DrvNoteIdentityModel();
    }
    if (!isPoll) o.dropHead();
    DevRateMeter().ExchangeCount.fetch_add(1);
  } else {
    UsbAbortPipe(u.BulkOutPipe);
    const uint16_t failures = static_cast<uint16_t>(l.UsbFailCount.load() + 1);
    l.UsbFailCount.store(failures);
    if (failures > (o.afe ? 3 : 4)) {
      ClearLinkOnLoss();
      // The lost connection's image read is not the next one's: waiting for
      // the take-in, it would set its flag after this, and the flag would
      // stay set while the drive is away.
      (o.afe ? AfeImageHandoff() : Vc2ImageHandoff()).DropWaiting();
      LinkFlagClear(1, LF1_IMAGE_READ);
      l.UsbFailCount.store(0);
      o.forgetReads();
      UsbCloseDevice();
      // The firmware transfers (LinkMode 0) expect the drive to come and go.
      if (l.LinkMode.load() == 1) UsbNoteClosedAfterFailures();
      o.clearQueue();
      DevRateMeter().ExchangeCount.store(0);
      u.LastReceivedLength.store(0);
      if (o.afe) _OscxVar.ReadEnable.store(0);
    }
  }
}

// The reply to a keep-alive written before a rest, when one is owed: read
// now (it has mostly arrived), waiting at most what is left of its time-out.
void FinishDeferredPoll() {
  if (!g_deferred.pending) return;
  g_deferred.pending = false;
  const uint64_t waited = MonotonicMs() - g_deferred.writtenMs;
  const uint32_t left = waited >= kReplyTimeoutMs ? 1 : static_cast<uint32_t>(kReplyTimeoutMs - waited);
  FinishExchange(*g_deferred.ops, CMD_POLL, true, false, left);
}

}  // namespace

void UsbForgetDeferredPoll() { g_deferred.pending = false; }

void UsbDropDeferredPoll() {
  if (!g_deferred.pending) return;
  g_deferred.pending = false;
  UsbAbortPipe(UsbLink().BulkOutPipe);
}

void UsbFinishDeferredPoll() {
  if (g_deferred.pending && UsbDeviceIsOpen()) {
    FinishDeferredPoll();
  } else {
    g_deferred.pending = false;
  }
}

UsbCycleHooks& UsbCycleHost() {
  static UsbCycleHooks hooks;
  return hooks;
}

void UsbCyclePause(uint32_t ms) {
  if (UsbCycleHost().pause) {
    UsbCycleHost().pause(ms);
    return;
  }
  if (TEvent* stop = UsbLink().StopEvent) {
    stop->Wait(ms);
  } else {
    Sleep(ms);
  }
}

void UsbReopenSelected() {
  if (DrvLink().LinkState.load() == kLinkRunning && UsbWinUsbLoaded()) {
    UsbDeviceRecord selected;
    if (UsbCopySelected(selected) && UsbMarkInUse(selected)) UsbOpenDevice();
  }
}

bool UsbBootModeImage() { return (_VxCm._DrvAfeCm._Comx._ComCtrl.UsbFlshDat.FlashImageFlags.load() & 0x01) != 0; }

void UsbFollowRequestedMode(void (*clearQueue)()) {
  LinkRecords& l = DrvLink();
  const uint8_t requested = l.RequestedLinkMode.load();
  if (l.LinkMode.load() != requested) {
    if (l.LinkMode.load() == 1 && requested == 0) clearQueue();
    l.LinkMode.store(requested);
    l.ModeChanged.store(1);
  }
}

bool DrvReplyMatchesRequest(uint8_t request, uint8_t reply) {
  return ReplyRuleAnswers(kUsbCycleReplyRules, request, reply);
}

void DrvStartDecodeModel() { DrvLink().DecodeModelBits.store(Settings.DriveOptions & OPT_MODEL_MASK); }

void DrvNoteIdentityModel() {
  uint32_t code;
  {
    std::lock_guard<std::mutex> lk(_VC2.ImageLock);
    code = DrvLink().Identity.DeviceCode;
  }
  switch (code) {
    case 787556: DrvLink().DecodeModelBits.store(0x00); break;
    case 787587: DrvLink().DecodeModelBits.store(0x08); break;
    case 787600: DrvLink().DecodeModelBits.store(0x10); break;
    case 787603: DrvLink().DecodeModelBits.store(0x18); break;
    default: break;
  }
}

namespace {
const LineReplyRules& LineRules(bool afe) { return afe ? kAfeReplyRules : kVc2ReplyRules; }
}  // namespace

bool DrvReplyUnsolicited(uint8_t reply, bool afe) { return ReplyRuleUnsolicited(LineRules(afe), reply); }

bool DrvReplyAnswers(uint8_t request, uint8_t reply, bool afe) {
  return ReplyRuleAnswers(LineRules(afe), request, reply);
}

uint64_t DrvRepliesExpected(uint64_t mask, bool afe) { return ReplyRuleExpected(LineRules(afe), mask); }

bool DrvReplyExpected(uint64_t mask, uint8_t reply, bool afe) {
  if (reply < 64) return ((DrvRepliesExpected(mask, afe) >> reply) & 1u) != 0;
  if (DrvReplyUnsolicited(reply, afe)) return true;
  if (mask == kAnyRequest) return true;
  // Only the codes in flight are asked (mostly one): each exchange's reply
  // passes here.
  for (uint64_t left = mask; left != 0; left &= left - 1) {
    if (DrvReplyAnswers(static_cast<uint8_t>(std::countr_zero(left)), reply, afe)) return true;
  }
  return false;
}

UsbReplyFrame UsbCheckReplyFrame(const uint8_t* reply, uint32_t received, uint8_t dt, uint8_t requestCode,
                                 uint16_t handlerCount, bool (*matches)(uint8_t, uint8_t), bool afe,
                                 uint8_t& replyCode) {
  replyCode = 0;
  if (received < 2) return UsbReplyFrame::Short;
  replyCode = MsgType(reply, dt);
  const uint16_t stated = MsgLength(reply, dt);
  // A cut reply, or one whose header does not fit its bytes, counts as
  // none: the request goes again. So does a reply that answers another
  // request (a late one, or a damaged code).
  if (stated > received) return UsbReplyFrame::Short;
  if (stated != received) return UsbReplyFrame::Dropped;
  if (replyCode >= handlerCount || (matches && !matches(requestCode, replyCode)) ||
      !DrvReplyExpected(uint64_t{1} << (requestCode & 63), replyCode, afe))
    return UsbReplyFrame::Unexpected;
  return UsbReplyFrame::Accepted;
}

void UsbCountReplyFrame(UsbReplyFrame frame, ReplyCounters& counters) {
  switch (frame) {
    case UsbReplyFrame::Accepted: break;
    case UsbReplyFrame::Short: counters.Short.fetch_add(1); break;
    case UsbReplyFrame::Dropped: counters.Dropped.fetch_add(1); break;
    case UsbReplyFrame::Unexpected: counters.Unexpected.fetch_add(1); break;
  }
}

// ---------------------------------------------------------------- the engine
void UsbLineExchange(const UsbLineOps& o) {
  UsbLinkContext& u = UsbLink();
  LinkRecords& l = DrvLink();
  const uint8_t dt = Settings.DeviceType;

  // 1. A closed device: wait for it to be listed again, then reopen it.
  if (!UsbDeviceIsOpen()) {
    g_deferred.pending = false;  // its reply went with the device
    UsbCyclePause(10);
    ClearLinkOnLoss();
    u.LastReceivedLength.store(0);
    o.forgetReads();
    UsbReopenSelected();
    // Closed by the failure limit and not back: the device is lost.
    if (!UsbDeviceIsOpen()) UsbNoteReopenFailed();
    LinkRateUpdate(u.LastReceivedLength.load());
    return;
  }

  // 2. The drive is held by another user: nothing goes out until the main
  // frame has told the user and cleared the bit. The AFE line neither
  // clears nor tests the bit: its drive may report it and is served anyway.
  if (!o.afe && (l.IdentityFlags.load() & IDF_BUSY)) {
    UsbCyclePause(1);
    LinkRateUpdate(u.LastReceivedLength.load());
    return;
  }

  // 3., 4. Connect sequence and capture polling.
  o.linkStart();
  if (_OscxVar.CaptureRunning.load() && _OscxVar.ReadEnable.load() && LinkFlagTest(1, LF1_NORMAL_COM) &&
      !DrvIsQueued(CMD_SCOPE_DATA)) {
    o.scopeData();
  }

  // Only the keep-alive would go: wait for the next frame tick or a message.
  // Armed only when it may rest: a busy link is not woken by every message
  // (nor while a capture or a read list keeps it busy: each message queued
  // then cost the queuing thread a wake and the link a reset).
  const bool mayRest = g_restAllowed && DrvLinkIdle(o.afe, true);
  if (mayRest) LinkRestArm(LinkRestQueue::Drv);
  if (mayRest && DrvLinkStaysIdle(true)) LinkRest(LinkRestQueue::Drv, u.StopEvent, g_exchangeStart);
  // The keep-alive written before the rest is answered by now.
  if (g_deferred.pending) {
    FinishDeferredPoll();
    if (!UsbDeviceIsOpen()) {  // the failure limit closed it
      LinkRateUpdate(u.LastReceivedLength.load());
      return;
    }
  }
  // The last reply brought no drive text: the next keep-alive may rest.
  const bool mayDefer = g_restAllowed;
  g_exchangeStart = MonotonicMs();
  g_restAllowed = false;

  // 5. The message: a keep-alive after a long run of queued messages, so
  // that status and texts keep coming during long transfers.
  LinkMessage* poll = LinkQueue().PollMessage;
  LinkMessage* m = nullptr;
  if (u.MessagesInRow > kKeepAliveAfter && TerminalRingFree() > kKeepAliveRingFree && poll) {
    MsgPutHeader(poll->data, 2, CMD_POLL, dt);
    m = poll;
    u.MessagesInRow = 0;
  } else {
    m = o.nextRequest();
  }
  if (!m) {
    // The queue lock could not be taken: nothing to send this time.
    UsbCyclePause(1);
    LinkRateUpdate(u.LastReceivedLength.load());
    return;
  }
  const bool isPoll = m == poll;
  if (!isPoll && u.MessagesInRow < 255) ++u.MessagesInRow;
  const uint8_t requestCode = MsgType(m->data, dt);
  const bool noReply = m->noReply != 0;

  // 6. The write's result is not looked at: a failed write shows as a
  // missing reply.
  int error = 0;
  uint32_t written = 0;
  UsbPipeWrite(m->data, m->length, error, written, kWriteTimeoutMs);
  DevRateMeter().Sent.fetch_add(1, std::memory_order_relaxed);
  LinkQueueNoteSend(!isPoll);

  // 7., 8.
  const bool loaderOverLink = !o.afe && (l.IdentityFlags.load() & IDF_LOADER_OVER_LINK) != 0;
  const uint32_t timeout = loaderOverLink && l.LinkMode.load() == 0 ? kLoaderReplyTimeoutMs : kReplyTimeoutMs;
  if (noReply && loaderOverLink) {
    o.clearQueue();
    UsbCyclePause(1000);
    return;
  }
  // The read lists were looked at before the rest when it was allowed (a
  // list that goes out since queues its message).
  if (isPoll && mayDefer && (mayRest ? DrvLinkStaysIdle(true) : DrvLinkIdle(o.afe, true))) {
    // A bare keep-alive before a rest: answered during it, read after it.
    g_deferred = DeferredPoll{true, &o, g_exchangeStart};
    g_restAllowed = true;
  } else {
    FinishExchange(o, requestCode, isPoll, noReply, timeout);
  }

  // 10. At the clock's reading of this exchange's start (no second read).
  LinkRateUpdateAt(u.LastReceivedLength.load(), g_exchangeStart);
}

// ---------------------------------------------------------------- VC2
void DrvUsbExchange() {
  static const UsbLineOps ops = {
      false,
      &DrvLinkStart,
      &DrvScopeDataRequest,
      &DrvNextRequest,
      &DrvDropHead,
      &DrvClearQueue,
      &DrvForgetReads,
      &DrvReplyMatchesRequest,
      DrvReplyTable.Handler,
      DrvReplyTable.Count,
      &Vc2Line,
  };
  UsbLineExchange(ops);
}

void DrvUsbCycle() {
  LinkRecords& l = DrvLink();
  UsbFollowRequestedMode(&DrvClearQueue);
  if (l.LinkMode.load() != 0) {
    DrvUsbExchange();
  } else if (l.IdentityFlags.load() & IDF_LOADER_OVER_LINK) {
    if (!DrvIsQueued(CMD_FW_CONTAINER)) DrvFwStep();
    DrvUsbExchange();
  } else if (UsbBootModeImage()) {
    UsbFinishDeferredPoll();
    if (UsbCycleHost().rxBootCycle)
      UsbCycleHost().rxBootCycle();
    else
      UsbCyclePause(1);
  } else {
    UsbFinishDeferredPoll();
    DrvBootCycle();
  }
}
