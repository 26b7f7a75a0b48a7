// What the firmware transfer over the running link (links/msg/MessageRequests.h)
// and the boot-loader engine (links/usb/UsbBootFlash.h) share: the records
// loaded, the progress record the firmware window draws, and the status
// bits of each message line the engine clears before each step (each
// line's in its own unit: links/msg/MessageRequests, links/msg/Afecomxtx).
// Called on the link thread; the status bits under the line's ImageLock.
#pragma once
#include <cstdint>

// Firmware records loaded, at most the table's size.
uint32_t DrvFlashRecordCount();
// The progress record the firmware window draws.
void DrvSetFlashProgress(uint32_t colour, uint32_t maximum, uint32_t position, int32_t drawn);
// Clears bits of the drive status byte (and of its link mirror).
void DrvClearStatusBits(uint8_t mask);
void AfeClearStatusBits(uint8_t mask);
