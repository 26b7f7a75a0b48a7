// The USB cycle of the VC2 and AFE lines while the drive runs (or is being
// sent into) its boot loader, LinkMode 0 with a .cdx image: the firmware
// transfer through the boot loader, step by step, and its CMD_FW_CONTAINER
// builders. Both lines run one engine; they differ in their builders, the
// record their status byte lives in, and in that the VC2 line closes the
// device after the end message of a transfer. The firmware window loads the
// image, requests LinkMode 0 and reads the progress and result flags of
// _UsbFlshDat; DevFirmwareFitsDrive comes from it through
// UsbCycleHost().firmwareFitsDrive.
//
// State (all in _VxCm._DrvAfeCm._Comx._ComCtrl, written on the link thread
// and polled by the windows): UsbFlshDat.ContainerTransferPhase 0 idle,
// 1 preparing blocks 4..37, 2 writing records, 3 end sent;
// UsbFlshDat.FlashStatusFlags bit 1 mismatch, bit 4 finished;
// UsbFlshDat.FlashPhase; StepIndex the block or record counter;
// RequestFlags bit 1 leave request to send, bit 2 time-out (the loader did
// not come within 2000 ms; the window reports it and closes the link),
// bit 3 restart only; RestartTick the tick of the leave request.
//
// Loader step results arrive in bits 4..5 of byte 0 of the drive status
// (2 done, 3 failed); the engine clears them before every block or record
// it sends, so each one's own result is awaited.
#pragma once
#include <cstdint>

#include "links/msg/FlashProgress.h"

// One exchange while the drive is in, or going to, its boot loader.
void DrvBootCycle();
void AfeFlashCycle();
// One step of the transfer (ContainerTransferPhase 0..3).
void DrvBootStep();
void AfeFlashStep();
// Programming time, phase 2, progress green over the records, counter 0,
// current address the image start, FlashStatusFlags bits 4 and 5 cleared.
void DrvBootReset();
inline void AfeFlashInitTransfer() { DrvBootReset(); }
// Back to the normal link state (LinkMode 1), without a result.
void DrvLinkResetFlags();
void AfeFlashEndLink();

// CMD_FW_CONTAINER requests (need the drive answering): prepare one flash
// block, one firmware record (record 0 marked as the first), the end.
// Queued at the tail without value merging.
void DrvBootFwStart(uint8_t block);
void DrvBootFwBlock(uint32_t index);
void DrvBootFwEnd();
void AfeFwPrepare(uint8_t block);
void AfeFwRecord(uint32_t index);
void AfeFwEnd();
struct LinkMessage;
void DrvBootEnqueue(LinkMessage* m);
void AfeFlashEnqueue(LinkMessage* m);
