// The VC2 line's transfer progress window: the queue wait of the USB and
// Ethernet lines (links/forms/TransferWaitForm.h) under the VC2 window's
// name.
#pragma once
#include <cstdint>

#include "links/forms/TransferWaitForm.h"

inline constexpr const wchar_t* kVc2QueueWaitName = L"VC2Form_DatTxRx";

inline bool Vc2WaitSendQueue(int n) { return WaitSendQueue(kVc2QueueWaitName, n); }
// Waits until no message with command code c is queued or the drive stops
// answering.
inline bool Vc2WaitRequest(uint8_t c) { return WaitQueuedRequest(kVc2QueueWaitName, c); }
