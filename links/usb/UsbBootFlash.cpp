/*
 * Downloads firmware into a drive through its loader, with one state machine serving two lines
 * that differ only in a LoaderLine table. Each pass of Cycle makes sure of an open device and a
 * fresh identity, lets Step queue its next message, then writes one message and hands the reply to
 * the line's handler. Step learns the outcome on a later pass from the result bits in StatusFlags,
 * so those bits must be cleared before a new block or record is queued. ContainerTransferPhase,
 * StepIndex and RequestFlags carry the state from pass to pass.
 */
#include "links/usb/UsbBootFlash.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "links/msg/Afecomxrx.h"
#include "links/msg/Afecomxtx.h"
#include "links/msg/Comxline.h"
#include "links/msg/ImageHandoff.h"
#include "links/msg/LinkMessage.h"
#include "links/msg/LinkRate.h"
#include "links/msg/MessageReplies.h"
#include "links/msg/MessageRequests.h"
#include "links/usb/UsbExchange.h"
#include "links/usb/Usbdevlist.h"
#include "links/usb/usbcom.h"
#include "platform/sys/Tick.h"

namespace {

constexpr uint32_t kTimeoutMs = 400;
constexpr uint8_t kFirstBlock = 4;
constexpr uint8_t kLastBlock = 37;
constexpr uint32_t kLoaderWaitMs = 2000;
constexpr uint32_t kOrange = 0x0080FF;
constexpr uint32_t kGreen = 0x8000;
constexpr uint16_t kFailureLimit = 4;

enum : uint8_t {
  REQ_LEAVE = 0x02,     // the leave request is still to be sent
  REQ_TIMEOUT = 0x04,   // the loader did not come: the window reports it
  REQ_RESTART = 0x08,   // restart only: the end message to a drive in its loader
};
// DrvBootReset clears the two bits of FSF_FINISH_MASK but leaves FSF_MISMATCH, which Cycle clears
// when the identity has to be asked for again.
enum : uint8_t { FSF_MISMATCH = 0x02, FSF_FINISHED = 0x10, FSF_FINISH_MASK = 0x30 };

ComCtrlRecord& Ctrl() { return _VxCm._DrvAfeCm._Comx._ComCtrl; }
_UsbFlshDat& Image() { return Ctrl().UsbFlshDat; }

// What differs between the two lines.
struct LoaderLine {
  // Vc2Loader and AfeLoader fill these fields by position, so a field added or moved here must be
  // moved in both tables.
  bool afe;
  ImageHandoff& (*handoff)();
  void (*prepare)(uint8_t block);
  void (*record)(uint32_t index);
  void (*end)();
  void (*identify)();
  void (*clearStatus)(uint8_t mask);
  LinkMessage* (*nextRequest)();
  void (*forgetReads)();
  void (*const* handlers)(const uint8_t* reply, uint32_t length);
  uint16_t handlerCount;
  const ComxLine& (*line)();  // the line's records (its refused replies)
};

uint8_t StatusByte() { return DrvLink().StatusFlags.load(); }
bool DriveInLoader() { return (StatusByte() & 0x01) != 0; }
// Step acts on two values: 2 moves on to the next block or record, 3 goes back to phase 0; 0 and 1
// keep it waiting. A status of 0x21 gives 2 here, with bit 0 saying that the loader runs.
uint8_t StepResult() { return static_cast<uint8_t>((StatusByte() >> 4) & 0x03); }

// An unset hook counts as firmware that does not fit, so Step then ends the link with FSF_MISMATCH
// instead of sending anything.
bool FirmwareFits() {
  bool (*fits)() = UsbCycleHost().firmwareFitsDrive;
  return fits && fits();
}

LinkMessage* NewMessage(uint16_t length) {
  LinkMessage* m = LinkMessageNew(length);
  if (m) DrvPutHeader(m->data, length, CMD_FW_CONTAINER);
  return m;
}

LinkMessage* PrepareMessage(uint8_t block) {
  if (!DrvLinkUp()) return nullptr;
  LinkMessage* m = NewMessage(4);
  if (m) {
    m->data[2] = 0;
    m->data[3] = block;
  }
  return m;
}

// 263 bytes are 7 ahead of the data and 256 of data: the kind in byte 2, the address in bytes 3 to
// 6, low byte first. Record 0 alone has kind 0x11. The index is checked before the record is
// touched; out of range gives null.
LinkMessage* RecordMessage(uint32_t index) {
  if (!DrvLinkUp() || index >= DrvFlashRecordCount()) return nullptr;
  LinkMessage* m = NewMessage(263);
  if (!m) return nullptr;
  const FlashRecord& r = Image().Records[index];
  m->data[2] = index == 0 ? 0x11 : 0x01;
  comx::PutLe32(m->data + 3, r.Address);
  std::memcpy(m->data + 7, r.Data, 256);
  return m;
}

// The same message serves two ends: it asks running firmware to hand over to the loader, and it
// closes a transfer. Cycle tells them apart by the phase.
LinkMessage* EndMessage() {
  if (!DrvLinkUp()) return nullptr;
  LinkMessage* m = NewMessage(3);
  if (m) m->data[2] = 2;
  return m;
}

// Recognised by content, because the queue does not say who made a message. A prepare message is 4
// bytes long and so cannot match.
bool IsEndMessage(const LinkMessage* m) {
  return m->length == 3 && DrvMsgType(m->data) == CMD_FW_CONTAINER && m->data[2] == 2;
}

void ClearQueueAndCounters() {
  DrvLink().UsbFailCount.store(0);
  DrvClearQueue();
  DevRateMeter().ExchangeCount.store(0);
}

void EndLink(const LoaderLine& line) {
  LinkRecords& l = DrvLink();
  LinkFlagClear(0, LF0_LINK_UP | LF0_IDENTITY_OK | LF0_IDENTITY_FRESH);
  // An image read not yet taken in would set its flag again after this.
  line.handoff().DropWaiting();
  LinkFlagClear(1, LF1_IMAGE_READ | LF1_NORMAL_COM);
  line.forgetReads();
  Image().FlashPhase.store(0);
  // Both modes are set, so that no request for mode 0 is left behind.
  l.LinkMode.store(1);
  l.RequestedLinkMode.store(1);
}

// The drive left its loader after the end message: normal mode, finished.
void FinishTransfer(const LoaderLine& line) {
  EndLink(line);
  DrvLink().ModeChanged.store(1);
  Image().FlashStatusFlags.fetch_or(FSF_FINISHED);
}

// Phase 0 brings the drive into its loader, 1 prepares the blocks, 2 sends the records, 3 waits
// for the loader to end. One call queues at most one message.
void Step(const LoaderLine& line) {
  ComCtrlRecord& c = Ctrl();
  _UsbFlshDat& f = Image();
  FlashProgressRecord& progress = f.FlashProgress;
  switch (f.ContainerTransferPhase.load()) {
    case 0:
      if (DriveInLoader()) {
        // A restart needs no matching firmware, so this comes before the check and goes straight
        // to phase 3.
        if (c.RequestFlags.load() & REQ_RESTART) {
          line.end();
          f.ContainerTransferPhase.store(3);
          c.RequestFlags.fetch_and(static_cast<uint8_t>(~REQ_RESTART));
          break;
        }
        // Has to run before the progress and StepIndex are set below, since it writes its own
        // values to both.
        DrvBootReset();
        if (FirmwareFits()) {
          // The preparation is shown as 0..33 over the blocks 4..37. A
          // result left from an earlier run must not answer block 4.
          DrvSetFlashProgress(kOrange, kLastBlock - kFirstBlock, 0, -1);
          line.clearStatus(0x34);
          f.ContainerTransferPhase.store(1);
          c.StepIndex.store(kFirstBlock);
          line.prepare(kFirstBlock);
        } else {
          line.afe ? AfeFlashEndLink() : DrvLinkResetFlags();
          f.FlashStatusFlags.fetch_or(FSF_MISMATCH);
        }
      } else if (FirmwareFits()) {
        // A pending time-out waits for the window, which closes the link:
        // sending the leave request again would hide it.
        if (c.RequestFlags.load() & REQ_TIMEOUT) break;
        // Repeated on each pass of the wait, so the start ticks move along until the loader
        // appears.
        DrvBootReset();
        const uint32_t now = GetTickCount();
        if (c.RequestFlags.load() & REQ_LEAVE) {
          c.RequestFlags.fetch_and(static_cast<uint8_t>(~(REQ_LEAVE | REQ_TIMEOUT)));
          c.RestartTick.store(now);
          line.end();  // asks the firmware to hand over to its loader
        } else if (now - c.RestartTick.load() > kLoaderWaitMs) {
          // REQ_TIMEOUT holds phase 0 still; REQ_LEAVE is armed again so that a new leave request
          // goes out once the time-out has been cleared.
          c.RequestFlags.fetch_or(REQ_LEAVE | REQ_TIMEOUT);
        }
      } else {
        line.afe ? AfeFlashEndLink() : DrvLinkResetFlags();
        f.FlashStatusFlags.fetch_or(FSF_MISMATCH);
      }
      break;
    case 1: {
      const uint8_t result = StepResult();
      if (result == 3) {
        // Phase 0 then starts over from the first block, provided the drive is still in its
        // loader.
        f.ContainerTransferPhase.store(0);
      } else if (result == 2) {
        // Cleared before the next block or record 0, whose own result is
        // then awaited.
        line.clearStatus(0x30);
        const uint16_t block = c.StepIndex.load();
        // After block 36 this sends 37 and shows position 33; after 37 the sum is 38 and the
        // records begin.
        if (block + 1u <= kLastBlock) {
          c.StepIndex.store(static_cast<uint16_t>(block + 1));
          progress.Position = block + 1u - kFirstBlock;
          line.prepare(static_cast<uint8_t>(block + 1));
        } else {
          const uint32_t n = DrvFlashRecordCount();
          // The bar ends at the last record's index; the test keeps an empty list from wrapping
          // below zero.
          DrvSetFlashProgress(kGreen, n ? n - 1 : 0, 0, -1);
          c.StepIndex.store(0);
          f.ContainerTransferPhase.store(2);
          line.record(0);
        }
      }
      break;
    }
    case 2: {
      const uint8_t result = StepResult();
      if (result == 3) {
        f.ContainerTransferPhase.store(0);
      } else if (result == 2) {
        // StepIndex is the record just confirmed. With 3 records, the results of 0 and 1 send 1
        // and 2; that of 2 gives index 3 and sends the end message.
        const uint16_t index = static_cast<uint16_t>(c.StepIndex.load() + 1);
        c.StepIndex.store(index);
        if (index >= DrvFlashRecordCount()) {
          line.end();
          f.ContainerTransferPhase.store(3);
        } else {
          line.clearStatus(0x30);
          line.record(index);
          progress.Position = index;
        }
      }
      break;
    }
    case 3:
      // Cycle takes LF0_LINK_UP down once the end message is out, so this test then waits for a
      // later reply to raise it.
      if (!DriveInLoader()) FinishTransfer(line);
      break;
    default: break;
  }
}

void Cycle(const LoaderLine& line) {
  UsbLinkContext& u = UsbLink();
  LinkRecords& l = DrvLink();
  ComCtrlRecord& c = Ctrl();
  _UsbFlshDat& f = Image();
  const uint8_t dt = Settings.DeviceType;

  if (!UsbDeviceIsOpen()) {
    UsbCyclePause(10);
    // Keeps Step from running on a reopened device until a reply has been accepted.
    LinkFlagClear(0, LF0_LINK_UP);
    UsbReopenSelected();
    LinkRateUpdate(u.LastReceivedLength.load());
    return;
  }

  // Phase 3 is exempt: the drive is restarting then, and storing phase 0 would begin the transfer
  // again instead of finishing it.
  if (!LinkFlagTest(0, LF0_IDENTITY_FRESH) && f.ContainerTransferPhase.load() != 3) {
    // One identity request at a time: the loader may take a while.
    if (!DrvIsQueued(CMD_CONNECT)) line.identify();
    f.ContainerTransferPhase.store(0);
    line.clearStatus(0x01);
    c.RequestFlags.fetch_and(static_cast<uint8_t>(~REQ_TIMEOUT));
    f.FlashStatusFlags.fetch_and(static_cast<uint8_t>(~FSF_MISMATCH));
  }
  // Step comes before the next request is fetched, so a message it queues can go out in this same
  // pass.
  if (LinkFlagTest(0, LF0_LINK_UP)) Step(line);

  // Kept for comparison: the poll message is not dropped after its exchange, whereas a queued
  // request is.
  LinkMessage* poll = LinkQueue().PollMessage;
  LinkMessage* m = line.nextRequest();
  if (!m) {
    UsbCyclePause(1);
    LinkRateUpdate(u.LastReceivedLength.load());
    return;
  }
  const bool isPoll = m == poll;
  const uint8_t requestCode = MsgType(m->data, dt);
  int error = 0;
  uint32_t written = 0;
  UsbPipeWrite(m->data, m->length, error, written, kTimeoutMs);

  bool noReply = false;
  bool accepted = false;
  uint32_t received = 0;
  uint8_t code = 0;
  ReplyCounters& counters = line.line().replies;
  if (IsEndMessage(m)) {
    // The end message is never answered: the drive restarts.
    if (f.ContainerTransferPhase.load() == 3) {
      // Closing the device drops whatever its pipes held: the drain of a
      // pipe abort would only wait out its time-out on a drive that has
      // nothing more to say.
      if (line.afe) UsbAbortPipe(u.BulkOutPipe);
      LinkFlagClear(0, LF0_LINK_UP);
      ClearQueueAndCounters();
      if (!line.afe) UsbCloseDevice();  // reopened by a later cycle
      UsbCyclePause(200);
    } else {
      UsbCyclePause(50);
    }
    // Counts as a success without a reply: no failure is added, but the link is marked down until
    // the next accepted reply.
    noReply = true;
    // Fewer than two bytes cannot hold the message header, so such a reply is treated as a failed
    // exchange.
    accepted = true;
  } else if (UsbPipeRead(received, error, kTimeoutMs) == UsbXferResult::Done && received >= 2) {
    // The loader's replies need not match the request's code.
    const UsbReplyFrame frame =
        UsbCheckReplyFrame(u.ReceiveBuffer, received, dt, requestCode, line.handlerCount, nullptr, line.afe, code);
    UsbCountReplyFrame(frame, counters);
    accepted = frame == UsbReplyFrame::Accepted;
  }

  if (accepted) {
    u.LastReceivedLength.store(received);
    if (noReply) {
      LinkFlagClear(0, LF0_LINK_UP);
    } else {
      // Raised before the handler runs, so a handler that takes it down has the last word. Only an
      // accepted frame's code indexes the table.
      LinkFlagSet(0, LF0_LINK_UP);
      line.handlers[code](u.ReceiveBuffer, received);
    }
    if (!isPoll) DrvDropHead();
    DevRateMeter().ExchangeCount.fetch_add(1);
  } else {
    // The failed message is not dropped, so a later pass can send it again. At a count of 4 the
    // device is closed and the identity must be asked for anew.
    UsbAbortPipe(u.BulkOutPipe);
    const uint16_t failures = static_cast<uint16_t>(l.UsbFailCount.load() + 1);
    l.UsbFailCount.store(failures);
    if (failures >= kFailureLimit) {
      LinkFlagClear(0, LF0_LINK_UP | LF0_IDENTITY_FRESH);
      UsbCloseDevice();
      ClearQueueAndCounters();
    }
  }
  LinkRateUpdate(u.LastReceivedLength.load());
}

void Vc2ForgetReads() {
  DrvForgetReadList();
  DrvForgetObjectRead();
}

void AfeForgetReads() {
  AfeForgetReadList();
  AfeForgetObjectRead();
}

const LoaderLine& Vc2Loader() {
  static const LoaderLine line{
      false,
      &Vc2ImageHandoff,
      &DrvBootFwStart,
      &DrvBootFwBlock,
      &DrvBootFwEnd,
      &DrvIdentify,
      &DrvClearStatusBits,
      &DrvNextRequest,
      &Vc2ForgetReads,
      DrvReplyTable.Handler,
      DrvReplyTable.Count,
      &Vc2Line,
  };
  return line;
}

const LoaderLine& AfeLoader() {
  static const LoaderLine line{
      true,
      &AfeImageHandoff,
      &AfeFwPrepare,
      &AfeFwRecord,
      &AfeFwEnd,
      &AfeIdentify,
      &AfeClearStatusBits,
      &AfeNextRequest,
      &AfeForgetReads,
      AfeReplyTable.Handler,
      AfeReplyTable.Count,
      &AfeLine,
  };
  return line;
}

}  // namespace

void DrvBootEnqueue(LinkMessage* m) { DrvEnqueue(m, 0); }
void AfeFlashEnqueue(LinkMessage* m) { AfeEnqueue(m, 0); }

// A message that could not be made (none is queued) is passed on as null:
// the queue takes only what there is.
void DrvBootFwStart(uint8_t block) { DrvBootEnqueue(PrepareMessage(block)); }
void DrvBootFwBlock(uint32_t index) { DrvBootEnqueue(RecordMessage(index)); }
void DrvBootFwEnd() { DrvBootEnqueue(EndMessage()); }
void AfeFwPrepare(uint8_t block) { AfeFlashEnqueue(PrepareMessage(block)); }
void AfeFwRecord(uint32_t index) { AfeFlashEnqueue(RecordMessage(index)); }
void AfeFwEnd() { AfeFlashEnqueue(EndMessage()); }

// Restarts the clocks, the progress and the address, but leaves ContainerTransferPhase and
// RequestFlags alone, which lets Step call it in the middle of phase 0.
void DrvBootReset() {
  ComCtrlRecord& c = Ctrl();
  _UsbFlshDat& f = Image();
  const uint32_t now = GetTickCount();
  c.ElapsedMs.store(0);
  c.StartTick.store(now);
  f.ProgrammingSeconds = 0;
  f.ProgrammingStartTick = now;
  f.FlashPhase.store(2);
  DrvSetFlashProgress(kGreen, DrvFlashRecordCount(), 0, 0);
  c.StepIndex.store(0);
  f.CurrentAddress.store(f.ImageStart);
  f.FlashStatusFlags.fetch_and(static_cast<uint8_t>(~FSF_FINISH_MASK));
}

void DrvLinkResetFlags() { EndLink(Vc2Loader()); }
void AfeFlashEndLink() { EndLink(AfeLoader()); }

// The bare steps neither test LF0_LINK_UP nor send what they queue; the cycles below do both.
void DrvBootStep() { Step(Vc2Loader()); }
void AfeFlashStep() { Step(AfeLoader()); }
void DrvBootCycle() { Cycle(Vc2Loader()); }
void AfeFlashCycle() { Cycle(AfeLoader()); }
