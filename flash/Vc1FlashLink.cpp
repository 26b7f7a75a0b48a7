/*
 * Runs the transmit side of a VC1 firmware download and the reply handling for containers.
 * Vc1FlashTxStep hands an S-record image to the boot protocol and a container to Vc1CdxTxCycle,
 * which connects, lets Vc1CdxStep queue frames according to CdxState, and has CdxExchange send
 * them. Each accepted reply makes Vc1CdxReply queue the next record, so one record is under way at
 * a time. The threads meet in the atomic fields of _VC1, which Vc1ResetFlashState must set up
 * before a run. Vc1CheckTxCycle looks for a drive first and chooses the mode that follows.
 */
#include "flash/Vc1FlashLink.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "core/Brand.h"
#include "core/Globvar.h"
#include "flash/ShBoot.h"
#include "flash/Vc1FlashFile.h"
#include "links/msg/Comxline.h"
#include "links/msg/ImageHandoff.h"
#include "links/serial/sercom.h"
#include "platform/io/SerialPort.h"
#include "platform/sys/Sync.h"
#include "platform/sys/Tick.h"

using comx::Be32;
using comx::PutBe32;

namespace {

constexpr uint32_t kConnectWaitCdxMs = 50;
constexpr uint32_t kConnectWaitCheckMs = 100;
// With kPollWaitMs this tolerates about 30 * 30 = 900 ms of silence before CdxExchange gives up
// the link.
constexpr uint8_t kPollTries = 30;
constexpr uint32_t kPollWaitMs = 30;
constexpr uint32_t kEndPauseMs = 20;
constexpr uint32_t kEndPauseRestartMs = 400;

Vc1FlashDataRecord& F() { return _VC1.Vc1FlashData; }
Vc1LinkState& L() { return _VC1.Link; }

bool Linked() { return (L().LinkFlags[0].load() & VC1_LF0_LINKED) != 0; }
void Set0(uint8_t m) { L().LinkFlags[0].fetch_or(m); }
void Clear0(uint8_t m) { L().LinkFlags[0].fetch_and(static_cast<uint8_t>(~m)); }
void Clear1(uint8_t m) { L().LinkFlags[1].fetch_and(static_cast<uint8_t>(~m)); }
void SetStatus(uint16_t bits) { F().FlashStatusBits.fetch_or(bits); }
void ClearStatus(uint16_t bits) { F().FlashStatusBits.fetch_and(static_cast<uint16_t>(~bits)); }

bool RunsLoader() { return (L().StatusFlags.load() & VC1_ST_BOOT_LOADER) != 0; }

// Writes a frame and waits for its reply; a stale signal is dropped first.
bool WriteWait(SerialRequest* r, uint32_t ms) {
  while (SerialWaitReply(0)) {
  }
  SerialWriteFrame(r);
  return SerialWaitReply(ms);
}

bool ImageIsCdx() { return (F().ImageFlags.load() & VC1_IMAGE_CDX) != 0; }

void LostMidTransfer() {
  // Records went out and not all of them: the drive's flash is incomplete.
  if (F().CdxState.load() == 1) F().FlashErrorBits.fetch_or(VC1_FE_INCOMPLETE);
}

// One exchange of the next request on the .cdx path.
void CdxExchange() {
  Vc1LinkState& l = L();
  SerialRequest* r = SerialNextRequest();
  // The short sleep keeps the transmit thread from spinning while there is nothing to send.
  if (!r) {
    Sleep(1);
    return;
  }
  const bool isPoll = r == l.PollFrame;
  uint8_t tries = isPoll ? kPollTries : 2;
  const uint32_t wait = isPoll ? kPollWaitMs : l.ReplyTimeout.load();
  // The end frame gets no reply, so it has to be recognised here; waiting for one would use up the
  // tries and drop the link.
  const bool isEnd = r->length >= 5 && r->frame[1] == CMD_FW_CONTAINER && (r->frame[2] & 0x0F) == 2;
  while (tries > 0 && l.LinkState.load() == kLinkRunning) {
    bool answered;
    if (isEnd) {
      SerialWriteFrame(r);
      // The end frame serves two purposes. In state 2 it closes a finished transfer and gets the
      // 400 ms pause; in state 0 it is the request sent before the loader runs and gets 20 ms.
      Sleep(F().CdxState.load() == 2 ? kEndPauseRestartMs : kEndPauseMs);
      answered = true;
    } else {
      answered = WriteWait(r, wait);
    }
    if (answered) {
      // The poll frame does not come from the queue, so dropping the head after a poll would lose
      // a request that was never sent.
      if (!isPoll) SerialDropHead();
      tries = 0;
      l.Successes.fetch_add(1);
      return;
    }
    l.Successes.store(0);
    --tries;
    SerialPurge();
    if (tries == 0) {
      // Without the linked bit the next Vc1CdxTxCycle starts again at the connect frame and clears
      // whatever is still queued.
      Clear0(VC1_LF0_LINKED | VC1_LF0_COMPATIBLE);
      // An image read not yet taken in would set its flag again after this.
      Vc1ImageHandoff().DropWaiting();
      Clear1(VC1_LF1_IMAGE_READ);
      LostMidTransfer();
    }
  }
}

SerialRequest* ContainerRequest(std::size_t payload, uint8_t sub) {
  SerialRequest* r = SerialNewRequest(CMD_FW_CONTAINER, payload);
  if (r) r->frame[2] = sub;
  return r;
}

}  // namespace

// ================================================================== tests
uint32_t Vc1CdxDeviceCode() { return Be32(F().ContainerHeader + 192); }

bool Vc1CdxFitsDrive() {
  if (!F().ImageLoaded || !ImageIsCdx()) return false;
  const uint32_t drive = L().DeviceCode.load();
  if (Vc1CdxDeviceCode() != drive) return false;
  // A drive with the first device code takes a container only when it runs the loader or has
  // identity bit 0x0002. Vc1SRecordFitsDrive demands that neither holds, so such a drive never
  // fits both paths at once.
  if (drive == Vc1DeviceCodeTable[0]) return RunsLoader() || (SerialIdentityFlags() & 0x0002) != 0;
  return true;
}

bool Vc1SRecordFitsDrive() {
  return F().ImageLoaded && !ImageIsCdx() && L().DeviceCode.load() == Vc1DeviceCodeTable[0] && !RunsLoader() &&
         (SerialIdentityFlags() & 0x0002) == 0;
}

// ================================================================== state
void Vc1SelectFlashProtocol() { L().FlashBootProtocol.store(ImageIsCdx() ? 0 : 1); }

void Vc1ResetFlashState() {
  Vc1FlashDataRecord& f = F();
  Clear1(VC1_LF1_IMAGE_READ);
  f.FlashPhase.store(0);
  // Differs from the phase 0 stored above, so the drawn phase starts out unequal to the current
  // one.
  f.FlashPhaseDrawn = 255;
  f.BootStep.store(0);
  f.Finished.store(0);
  f.SubState.store(0);
  f.ProgrammingSeconds = 0;
  f.ProgrammingTickBase = GetTickCount();
  f.FlashErrorBits.store(0);
  f.FlashErrorBitsReported = 0;
  f.FlashProgress.Colour.store(kVc1ProgressWrite);
  // The total comes from the loaded image, so the file has to be read before the reset.
  f.FlashProgress.Total.store(f.RecordCount.load());
  f.FlashProgress.Position.store(0);
  f.FlashProgress.LastDrawn.store(0);
  f.EraseIndex.store(0);
  f.RecordIndex.store(0);
  f.VerifyAddress = f.ImageStart;
  f.FlashStatusBits.store(0);
  f.RunFlag = 0;
  f.WriteFinishedShown = 0;
  f.CdxState.store(0);
  // Makes the first pass of Vc1CdxStep in state 0 send the end frame if the loader is not running
  // yet.
  f.CdxFlags.store(VC1_CDX_START_REQUEST);
  f.CheckWaitedMs = 0;
  ShBootBeginRun();
  Vc1SelectFlashProtocol();
}

// ================================================================== .cdx
void Vc1FlashTxStep() {
  if (ImageIsCdx())
    Vc1CdxTxCycle();
  else
    ShBootTxStep();
}

void Vc1CdxTxCycle() {
  Vc1LinkState& l = L();
  Vc1FlashDataRecord& f = F();
  // Both error bits stay set until Vc1ResetFlashState, so a failed run cannot resume by itself.
  if (!F().ImageLoaded || f.FlashErrorBits.load() & (VC1_FE_WRITE | VC1_FE_INCOMPLETE)) {
    // Nothing to send, or a run that failed: wait for the window.
    Sleep(5);
    return;
  }
  if (!Linked()) {
    // Requests queued before the link was lost belong to the old connection and must not go out on
    // the new one.
    if (l.QueueCount.load() > 0) {
      SerialClearQueue();
      Sleep(50);
    }
    if (!WriteWait(l.ConnectFrame, kConnectWaitCdxMs)) {
      SerialPurge();
      Clear0(VC1_LF0_LINKED | VC1_LF0_COMPATIBLE);
      return;
    }
    // The link counts as up only after both the connect and the poll frame were answered;
    // otherwise the next cycle begins again with the connect frame.
    if (!WriteWait(l.PollFrame, l.ReplyTimeout.load())) return;
    Set0(VC1_LF0_LINKED);
    // State 2 survives a reconnect, because only the check that the loader has gone is left to do.
    // Any other state begins again at 0 with a fresh start request.
    if (f.CdxState.load() != 2) {
      f.CdxState.store(0);
      f.CdxFlags.store(VC1_CDX_START_REQUEST);
      ClearStatus(VC1_FS_INCOMPATIBLE);
    }
    return;
  }
  Vc1CdxStep();
  CdxExchange();
}

void Vc1CdxStep() {
  Vc1FlashDataRecord& f = F();
  switch (f.CdxState.load()) {
    case 0:
      if (RunsLoader()) {
        // State 0 comes through here on each pass where the container fits, so the programming
        // time does not begin to count before the transfer does.
        Vc1CdxResetProgress();
        if (Vc1CdxFitsDrive()) {
          {
            // Status.Flags is a plain field changed by read and write back, hence the lock; the
            // atomic copy in StatusFlags is what RunsLoader reads.
            std::lock_guard<std::mutex> g(_VC1.ImageLock);
            _VC1.Status.Flags = static_cast<uint16_t>(_VC1.Status.Flags & ~VC1_ST_BOOT_HOLD);
            L().StatusFlags.store(_VC1.Status.Flags);
          }
          // The state changes before the start frame is queued, because Vc1CdxReply ignores record
          // replies in any state but 1.
          f.CdxState.store(1);
          Vc1CdxSendStart(true);
        } else {
          Vc1CdxLeaveFlashMode();
          SetStatus(VC1_FS_INCOMPATIBLE);
        }
      } else if (Vc1CdxFitsDrive()) {
        Vc1CdxResetProgress();
        if (f.CdxFlags.load() & VC1_CDX_START_REQUEST) {
          // Clearing the request makes the end frame go out once; later passes only measure the
          // time since CdxTick.
          f.CdxFlags.store(0);
          f.CdxTick.store(GetTickCount());
          Vc1CdxSendEnd();
        } else if (GetTickCount() - f.CdxTick.load() > kVc1LoaderWaitMs) {
          // The unsigned difference stays right when the tick counter wraps: 0x100 - 0xFFFFFF00
          // gives 512 ms. Only the flag is raised here; the state stays 0, so a loader that
          // appears later still gets its start frame.
          f.CdxFlags.fetch_or(VC1_CDX_TIMEOUT);
        }
      } else {
        Vc1CdxLeaveFlashMode();
        SetStatus(VC1_FS_INCOMPATIBLE);
      }
      break;
    case 1:
      // Set by the receive thread once the last record has been accepted.
      if (f.CdxFlags.load() & VC1_CDX_ALL_SENT) {
        Vc1CdxSendEnd();
        f.CdxState.store(2);
      }
      break;
    case 2:
      // The write counts as done only when the drive no longer reports its loader, not when the
      // end frame has gone out.
      if (!RunsLoader()) {
        SetStatus(VC1_FS_WRITTEN);
        Vc1CdxLeaveFlashMode();
      }
      break;
    default: break;
  }
}

void Vc1CdxReply(const uint8_t* frame, uint16_t length) {
  if (!frame || length < 6) return;
  Vc1FlashDataRecord& f = F();
  // The mask drops the high bits, so a reply echoing 0x11 for record 0 is handled like one for
  // 0x01.
  const uint8_t sub = frame[2] & 0x0F;
  const uint8_t status = frame[3];
  if (sub == 0) {
    // Only the first reply to a start frame counts. A repeated one would set RecordIndex back to 0
    // in the middle of the transfer.
    const bool outstanding = (f.FlashStatusBits.load() & VC1_FS_START_OUT) != 0;
    ClearStatus(VC1_FS_START_OUT);
    if (!outstanding) return;
    if (status == 1) {
      f.RecordIndex.store(0);
      Vc1CdxSendRecord(0);
    } else {
      // The loader refused the transfer: stop instead of waiting for ever.
      f.FlashErrorBits.fetch_or(VC1_FE_WRITE);
    }
  } else if (sub == 1 && f.CdxState.load() == 1) {
    if (status != 1) {
      f.FlashErrorBits.fetch_or(VC1_FE_WRITE);
      return;
    }
    // A late or repeated reply never counts past the last record.
    if (f.RecordIndex.load() >= f.RecordCount.load()) return;
    // RecordIndex counts accepted records. With three records the replies give 1 and 2, which send
    // those records, and then 3, which equals the count and sets VC1_CDX_ALL_SENT.
    const uint32_t next = f.RecordIndex.load() + 1;
    f.RecordIndex.store(next);
    f.FlashProgress.Position.store(next);
    if (next < f.RecordCount.load())
      Vc1CdxSendRecord(next);
    else
      f.CdxFlags.fetch_or(VC1_CDX_ALL_SENT);
  }
}

void Vc1CdxSendStart(bool withRequest) {
  if (!Linked()) return;
  // The flag is set before the frame is queued, so the reply cannot arrive ahead of it and be
  // discarded.
  if (withRequest)
    SetStatus(VC1_FS_START_OUT);
  else
    ClearStatus(VC1_FS_START_OUT);
  SerialEnqueue(ContainerRequest(1, 0x00), false, 0);
}

void Vc1CdxSendRecord(uint32_t index) {
  Vc1FlashDataRecord& f = F();
  if (!Linked() || index >= std::min<uint32_t>(f.RecordCount.load(), Vc1FlashDataRecord::kRecords)) return;
  // The payload of 133 is one sub-command byte, four address bytes and 128 data bytes.
  SerialRequest* r = ContainerRequest(133, index == 0 ? 0x11 : 0x01);
  if (!r) return;
  PutBe32(r->frame + 3, f.Records[index].Address);
  std::memcpy(r->frame + 7, f.Records[index].Data, 128);
  SerialEnqueue(r, false, 0);
}

void Vc1CdxSendEnd() {
  if (!Linked()) return;
  SerialEnqueue(ContainerRequest(1, 0x02), false, 0);
}

void Vc1CdxResetProgress() {
  Vc1FlashDataRecord& f = F();
  f.ProgrammingSeconds = 0;
  f.ProgrammingTickBase = GetTickCount();
  f.FlashPhase.store(2);
  // Only the verify error is cleared. The write and incomplete errors stay, since Vc1CdxTxCycle
  // relies on them to hold a failed run.
  f.FlashErrorBits.fetch_and(~VC1_FE_VERIFY);
  f.FlashErrorBitsReported &= ~VC1_FE_VERIFY;
  f.FlashProgress.Colour.store(kVc1ProgressWrite);
  f.FlashProgress.Total.store(f.RecordCount.load());
  f.FlashProgress.Position.store(0);
  f.FlashProgress.LastDrawn.store(0);
  f.RecordIndex.store(0);
  f.VerifyAddress = f.ImageStart;
  ClearStatus(VC1_FS_WRITTEN | VC1_FS_VERIFIED);
}

void Vc1CdxLeaveFlashMode() {
  Vc1LinkState& l = L();
  Clear0(VC1_LF0_LINKED | VC1_LF0_CONNECT_ANSWERED | VC1_LF0_COMPATIBLE);
  // Dropped before the flag below is cleared, since an image still waiting could set that flag
  // again.
  Vc1ImageHandoff().DropWaiting();
  Clear1(VC1_LF1_IMAGE_READ);
  Vc1ForgetReadList();
  F().FlashPhase.store(0);
  // Current and requested mode change together, so no request for the flash mode is left behind.
  l.LinkMode.store(1);
  l.RequestedMode.store(1);
}

// ================================================================== check
void Vc1CheckTxCycle() {
  Vc1LinkState& l = L();
  Vc1FlashDataRecord& f = F();
  // No connect frames go out until this bit is cleared elsewhere.
  if (f.FlashStatusBits.load() & VC1_FS_ASK_BOOT) {
    Sleep(5);  // the user is asked about the boot mode
    return;
  }
  if (Linked()) {
    SerialTxCycle();
    return;
  }
  Clear0(VC1_LF0_CONNECT_ANSWERED);
  if (!WriteWait(l.ConnectFrame, kConnectWaitCheckMs)) {
    SerialPurge();
    Clear0(VC1_LF0_LINKED | VC1_LF0_COMPATIBLE);
    // Measured from CheckStartTick, which has to be set when the check begins. Up to and including
    // 5000 ms the next cycle tries again.
    const uint32_t waited = GetTickCount() - f.CheckStartTick;
    if (waited <= kVc1CheckMaxMs) {
      f.CheckWaitedMs = waited;
      SetStatus(VC1_FS_WAITING);
    } else {
      // No drive: the boot mode only when the user says so.
      f.CheckWaitedMs = kVc1CheckMaxMs;
      ClearStatus(VC1_FS_WAITING);
      SetStatus(VC1_FS_ASK_BOOT);
    }
    return;
  }
  SerialConnectAnswered();
  // An answered connect frame is not enough; if SerialConnectAnswered did not set the linked bit,
  // the next cycle repeats the attempt.
  if (!Linked()) return;
  ClearStatus(VC1_FS_WAITING);
  f.CheckWaitedMs = kVc1CheckMaxMs;
  if (Vc1SRecordFitsDrive()) {
    // Only requests mode 0, in which an S-record image goes through the boot protocol.
    l.RequestedMode.store(0);
    return;
  }
  SetStatus(VC1_FS_INCOMPATIBLE);
  // The major version is the high byte: 0x0312 >> 8 gives 3. An image that does not fit still
  // leaves a usable normal connection when the version matches and identity bit 0x0001 is clear.
  const bool compatible = !(SerialIdentityFlags() & 0x0001) && (l.FirmwareVersion.load() >> 8) == kVc1DataVersionMajor;
  if (compatible)
    Set0(VC1_LF0_COMPATIBLE);
  else
    Clear0(VC1_LF0_COMPATIBLE);
  l.LinkMode.store(1);
  l.RequestedMode.store(1);
  if (compatible) SerialConnectTail();
}

void Vc1FlashInstallLinkHooks() {
  Vc1Hooks().FlashTxStep = &Vc1FlashTxStep;
  Vc1Hooks().CheckTxCycle = &Vc1CheckTxCycle;
  Vc1Hooks().BootRxStep = &ShBootRxStep;
  Vc1Hooks().ContainerReply = &Vc1CdxReply;
}
