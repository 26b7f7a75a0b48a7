// The VC2 USB cycle while the drive runs (or is being sent into) its boot
// loader, LinkMode 0: the firmware transfer through the boot loader, step
// by step, and its CMD_FW_CONTAINER builders. The firmware window (firmware
// download) loads the image, requests LinkMode 0 and reads the progress
// and result flags; DevFirmwareFitsDrive comes from it through
// UsbCycleHost().firmwareFitsDrive.
//
// Loader step results arrive in bits 4..5 of byte 0 of the drive status
// (2 done, 3 failed).
#pragma once
#include <cstdint>

// One exchange while the drive is in, or going to, its boot loader.
void DrvBootCycle();
// One step of the transfer (states 0..3 of the transfer state).
void DrvBootStep();
void DrvBootReset();
// Back to the normal link state.
void DrvLinkResetFlags();

// Boot-mode CMD_FW_CONTAINER requests (need link up): start step, one
// firmware record, end. Queued at the tail without value merging.
void DrvBootFwStart(uint8_t value);
void DrvBootFwBlock(uint32_t index);
void DrvBootFwEnd();
struct LinkMessage;
void DrvBootEnqueue(LinkMessage* m);

// Shared with the transfer over the running link (links/Drvcomxtx.h).
// Firmware records loaded, at most the table's size.
uint32_t DrvFlashRecordCount();
// The progress record the firmware window draws.
void DrvSetFlashProgress(uint32_t phase, uint32_t maximum, uint32_t position, int32_t fourth);
// Clears bits of the drive status byte (and of its link mirror).
void DrvClearStatusBits(uint8_t mask);
