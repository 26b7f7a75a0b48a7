/*
 * Carries a firmware image into the drive through its boot loader over USB, one exchange for each
 * call of DrvBootCycle. A call reopens a closed device, identifies the drive again when its
 * identity is stale, lets DrvBootStep queue what comes next, then writes one message and hands the
 * reply to its handler. DrvBootStep moves TransferState from 0 (reach the loader) through 1 (start
 * steps) and 2 (records) to 3 (wait for the loader to be left). It decides from the status mirror
 * in StatusFlags, while StepIndex holds the position within states 1 and 2.
 */
#include "links/Drvusbflashcdx.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "links/Debugx.h"
#include "links/Drvcomxrx.h"
#include "links/Drvcomxtx.h"
#include "links/Drvusbtxrx.h"
#include "links/LinkMessage.h"
#include "links/Usbdevlist.h"
#include "links/usbcom.h"
#include "platform/sys/Tick.h"

namespace {

constexpr uint32_t kTimeoutMs = 400;
constexpr uint8_t kLastStartStep = 37;
constexpr uint32_t kRestartRepeatMs = 2000;

ComCtrlRecord& Ctrl() { return _VxCm._DrvAfeCm._Comx._ComCtrl; }

uint8_t StatusByte() { return DrvLink().StatusFlags.load(); }
bool DriveInLoader() { return (StatusByte() & 0x01) != 0; }
// 0x21 gives 2 with the loader bit set as well; 0x31 gives 3.
uint8_t StepResult() { return static_cast<uint8_t>((StatusByte() >> 4) & 0x03); }

// A callback that is not set counts as no fit, so no transfer starts without one.
bool FirmwareFits() {
  bool (*fits)() = UsbCycleHost().firmwareFitsDrive;
  return fits && fits();
}

LinkMessage* NewMessage(uint16_t length) {
  LinkMessage* m = LinkMessageNew(length);
  if (m) DrvPutHeader(m->data, length, CMD_FW_CONTAINER);
  return m;
}

void CloseAfterLoss() {
  DrvLink().UsbFailCount.store(0);
  UsbCloseDevice();
  DrvClearQueue();
  DevRateMeter().ExchangeCount.store(0);
}

}  // namespace

// The clamp keeps each index that passes a check against this count inside Records, even if the
// stored count is larger.
uint32_t DrvFlashRecordCount() {
  return std::min<uint32_t>(Ctrl().UsbFlshDat.RecordCount.load(), _UsbFlshDat::kRecords);
}

void DrvSetFlashProgress(uint32_t phase, uint32_t maximum, uint32_t position, int32_t fourth) {
  FlashProgressRecord& p = Ctrl().UsbFlshDat.FlashProgress;
  p.Colour = phase;
  p.Total = maximum;
  p.Position = position;
  p.LastDrawn = fourth;
}

// The mirror is written under the same lock as the status byte, so two callers clearing bits
// cannot leave the two different. StatusByte reads only the mirror.
void DrvClearStatusBits(uint8_t mask) {
  std::lock_guard<std::mutex> lk(_VC2.ImageLock);
  _VC2.Status.Flags = static_cast<uint8_t>(_VC2.Status.Flags & ~mask);
  DrvLink().StatusFlags.store(_VC2.Status.Flags);
}

void DrvBootEnqueue(LinkMessage* m) { DrvEnqueue(m, 0); }

void DrvBootFwStart(uint8_t value) {
  if (!DrvLinkUp()) return;
  Ctrl().ResultFlags.fetch_and(static_cast<uint8_t>(~0x04));
  if (LinkMessage* m = NewMessage(4)) {
    m->data[2] = 0;
    m->data[3] = value;
    DrvBootEnqueue(m);
  }
}

// The 263 bytes are 2 of header, 1 of command, 4 of address and 256 of data. The low nibble of the
// command is 1 for a record, and 0x10 is added on record 0 only. An index past the loaded records
// queues nothing.
void DrvBootFwBlock(uint32_t index) {
  if (!DrvLinkUp() || index >= DrvFlashRecordCount()) return;
  LinkMessage* m = NewMessage(263);
  if (!m) return;
  const FlashRecord& r = Ctrl().UsbFlshDat.Records[index];
  m->data[2] = index == 0 ? 0x11 : 0x01;
  std::memcpy(m->data + 3, &r.Address, 4);
  std::memcpy(m->data + 7, r.Data, 256);
  DrvBootEnqueue(m);
}

void DrvBootFwEnd() {
  if (!DrvLinkUp()) return;
  if (LinkMessage* m = NewMessage(3)) {
    m->data[2] = 2;
    DrvBootEnqueue(m);
  }
}

void DrvBootReset() {
  ComCtrlRecord& c = Ctrl();
  c.ElapsedMs.store(0);
  c.StartTick.store(GetTickCount());
  c.Busy.store(2);
  DrvSetFlashProgress(0x8000, DrvFlashRecordCount(), 0, 0);
  c.StepIndex.store(0);
  c.UsbFlshDat.CurrentAddress.store(c.UsbFlshDat.ImageStart);
  c.ResultFlags.fetch_and(static_cast<uint8_t>(~0x30));
}

void DrvLinkResetFlags() {
  LinkRecords& l = DrvLink();
  LinkFlagClear(0, LF0_LINK_UP | LF0_IDENTITY_OK | LF0_IDENTITY_FRESH);
  LinkFlagClear(1, LF1_NORMAL_COM | LF1_IMAGE_READ);
  DrvForgetReadList();
  Ctrl().Busy.store(0);
  l.LinkMode.store(1);
  l.RequestedLinkMode.store(1);
}

void DrvBootStep() {
  ComCtrlRecord& c = Ctrl();
  FlashProgressRecord& progress = c.UsbFlshDat.FlashProgress;
  switch (c.TransferState.load()) {
    case 0:
      if (DriveInLoader()) {
        // A pending 0x08 request ends the loader session without sending an image: state 3 then
        // waits for the loader bit to go.
        if (c.RequestFlags.load() & 0x08) {
          DrvBootFwEnd();
          c.TransferState.store(3);
          c.RequestFlags.fetch_and(static_cast<uint8_t>(~0x08));
          break;
        }
        DrvBootReset();
        if (FirmwareFits()) {
          DrvSetFlashProgress(0x80FF, 33, 0, -1);
          DrvClearStatusBits(0x04);
          c.TransferState.store(1);
          c.StepIndex.store(4);
          DrvBootFwStart(4);
          progress.Position = 4;
        } else {
          // The loaded image does not fit this drive, so the link returns to mode 1 and bit 0x02
          // of ResultFlags reports it.
          DrvLinkResetFlags();
          c.ResultFlags.fetch_or(0x02);
        }
      } else if (FirmwareFits()) {
        DrvBootReset();
        const uint32_t now = GetTickCount();
        // Asking for the loader takes two passes: one sets 0x06 below, a later one with the link
        // up clears it, notes the tick and queues the end message. Clearing the bits here keeps
        // the request from being queued again on the next pass.
        if ((c.RequestFlags.load() & 0x02) && DrvLinkUp()) {
          c.RequestFlags.fetch_and(static_cast<uint8_t>(~0x06));
          c.RestartTick.store(now);
          DrvBootFwEnd();  // the restart request
        } else if (!(c.RequestFlags.load() & 0x02) && now - c.RestartTick.load() > kRestartRepeatMs) {
          // Asked again every 2 s until the drive reports its loader.
          c.RequestFlags.fetch_or(0x06);
        }
      } else {
        DrvLinkResetFlags();
        c.ResultFlags.fetch_or(0x02);
      }
      break;
    case 1: {
      const uint8_t result = StepResult();
      if (result == 3) {
        c.TransferState.store(0);
      } else if (result == 2) {
        const uint16_t step = c.StepIndex.load();
        // With a last step of 37, a done result at step 36 sends step 37, and a done result at
        // step 37 moves on to the records.
        if (step + 1u <= kLastStartStep) {
          // The old result must go before the next step is queued, or it would be taken for the
          // answer to that step.
          DrvClearStatusBits(0x30);
          c.StepIndex.store(static_cast<uint16_t>(step + 1));
          progress.Position = step + 1u;
          DrvBootFwStart(static_cast<uint8_t>(step + 1));
        } else {
          const uint32_t n = DrvFlashRecordCount();
          // The maximum is the last index, not the count: 10 records run from position 0 to 9.
          DrvSetFlashProgress(0x8000, n ? n - 1 : 0, 0, -1);
          c.StepIndex.store(0);
          c.TransferState.store(2);
          DrvBootFwBlock(0);
          progress.Position = 0;
        }
      }
      break;
    }
    case 2: {
      const uint8_t result = StepResult();
      if (result == 3) {
        c.TransferState.store(0);
      } else if (result == 2) {
        // The new index is also the number of records done. With 10 records, 9 sends the last one
        // and 10 queues the end message.
        const uint16_t step = static_cast<uint16_t>(c.StepIndex.load() + 1);
        c.StepIndex.store(step);
        if (step >= DrvFlashRecordCount()) {
          DrvBootFwEnd();
          // State 3 is set before DrvBootCycle writes the queued end message, which makes it close
          // the device after that write.
          c.TransferState.store(3);
        } else {
          DrvClearStatusBits(0x30);
          DrvBootFwBlock(step);
          progress.Position = step;
        }
      }
      break;
    }
    case 3:
      if (!DriveInLoader()) {
        // The same end as a transfer over the running link.
        DrvFwFinish();
        DrvLinkResetFlags();
      }
      break;
    default:
      break;
  }
}

void DrvBootCycle() {
  UsbLinkContext& u = UsbLink();
  LinkRecords& l = DrvLink();
  ComCtrlRecord& c = Ctrl();
  const uint8_t dt = Settings.DeviceType;

  // No message goes out in this call; a device that reopens is first used by the next one.
  if (!UsbDeviceIsOpen()) {
    UsbCyclePause(10);
    LinkFlagClear(0, LF0_LINK_UP);
    UsbReopenSelected();
    LinkRateUpdate(u.LastReceivedLength.load());
    return;
  }

  // State 3 is left out because identifying sets TransferState to 0, which would lose the wait for
  // the drive to leave its loader.
  if (!LinkFlagTest(0, LF0_IDENTITY_FRESH) && c.TransferState.load() != 3) {
    DrvIdentify();
    c.TransferState.store(0);
    // Drops a loader bit left from before, so that state 0 does not start a transfer on an old
    // status.
    DrvClearStatusBits(0x01);
    c.RequestFlags.fetch_and(static_cast<uint8_t>(~0x04));
    c.ResultFlags.fetch_and(static_cast<uint8_t>(~0x02));
  }
  if (LinkFlagTest(0, LF0_LINK_UP)) DrvBootStep();

  LinkMessage* poll = LinkQueue().PollMessage;
  LinkMessage* m = DrvNextRequest();
  if (!m) {
    UsbCyclePause(1);
    LinkRateUpdate(u.LastReceivedLength.load());
    return;
  }
  const bool isPoll = m == poll;
  int error = 0;
  uint32_t written = 0;
  UsbPipeWrite(m->data, m->length, error, written, kTimeoutMs);

  bool noReply = false;
  bool accepted = false;
  uint32_t received = 0;
  uint8_t code = 0;
  if (MsgType(m->data, dt) == CMD_FW_CONTAINER && m->length >= 3 && (m->data[2] & 0x0F) == 2) {
    // The end message is never answered: the drive restarts.
    if (c.TransferState.load() == 3) {
      UsbAbortPipe(u.BulkOutPipe);
      LinkFlagClear(0, LF0_LINK_UP);
      CloseAfterLoss();
      UsbCyclePause(200);
    } else {
      UsbCyclePause(50);
    }
    m->noReply = 1;
    noReply = true;
    accepted = true;
  } else if (UsbPipeRead(received, error, kTimeoutMs) == UsbXferResult::Done && received >= 2) {
    code = MsgType(u.ReceiveBuffer, dt);
    // The length in the header must match what arrived, and the code must lie inside the table,
    // since it indexes Handler below.
    accepted = MsgLength(u.ReceiveBuffer, dt) == received && code < DrvReplyTable.Count;
  }

  if (accepted) {
    u.LastReceivedLength.store(received);
    if (noReply) {
      LinkFlagClear(0, LF0_LINK_UP);
    } else {
      LinkFlagSet(0, LF0_LINK_UP);
      DrvReplyTable.Handler[code](u.ReceiveBuffer, received);
      std::memset(u.ReceiveBuffer, 0, sizeof u.ReceiveBuffer);
    }
    // The poll message is not taken off the queue. A queued request leaves only once accepted, so
    // a failed one is not dropped here.
    if (!isPoll) DrvDropHead();
    DevRateMeter().ExchangeCount.fetch_add(1);
  } else {
    UsbAbortPipe(u.BulkOutPipe);
    const uint16_t failures = static_cast<uint16_t>(l.UsbFailCount.load() + 1);
    l.UsbFailCount.store(failures);
    // The fourth counted failure closes the device and makes the identity stale, so the drive is
    // identified again after reopening.
    if (failures > 3) {
      LinkFlagClear(0, LF0_LINK_UP | LF0_IDENTITY_FRESH);
      CloseAfterLoss();
    }
  }
  LinkRateUpdate(u.LastReceivedLength.load());
}
