// Link steps the VC2 and AFE main frames share, on the link records both
// lines use (DrvLink()): the stop of the USB link on a disconnect or a
// link loss, and the blink of a phase bit of the link flags that drives
// the "COM-Er" and alarm texts. Each frame keeps what it shows with them
// (its status bars, its alarm panel, its unsaved-data mark).
// User-interface thread.
#pragma once
#include <cstdint>

// Back to normal mode, the link thread ended and waited for (so the flags
// are then the caller's alone), LinkState 0, the rates 0, the link-up,
// identity and firmware flags and normal communication cleared, and the
// mode change announced. The frame clears its own unsaved-data mark.
void DevUsbStopLink();

// More than 500 ms after lastStep (unsigned tick difference): lastStep
// becomes now, the phase bit of link-flag byte `byte` flips, and the
// answer is true (the caller shows the new phase); false otherwise.
bool LinkFlagBlinkStep(uint32_t now, uint32_t& lastStep, int byte, uint8_t phase);

// The drive answers and runs firmware this program can work with (link-up
// and firmware-compatible flags): what the offline windows need to send.
bool DrvFirmwareLinked();
