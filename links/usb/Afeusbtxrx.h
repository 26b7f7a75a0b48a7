// The USB exchange cycle of the AFE line (DeviceType 3): the twin of the
// VC2 cycle (links/usb/UsbExchange.h) with the AFE message layer. Replies are
// always awaited 400 ms, a message without reply is followed by 500 ms,
// the fourth failed exchange closes the device (and stops the capture's
// polling). In LinkMode 0 the firmware download's cycles run instead.
#pragma once
#include <cstdint>

// Reply codes the AFE cycle accepts for a request code (as on VC2).
bool ReplyMatchesRequest(uint8_t requestCode, uint8_t replyCode);

void AfeUsbCycle();
void AfeUsbExchange();
