// The AFE line's transfer progress window: the queue wait of the USB and
// Ethernet lines (links/forms/TransferWaitForm.h) under the AFE window's
// name. The lines share the send queue and its link records, so the wait,
// its stall bound (TransferStallMs) and its failure text
// (TransferFailedText) are the same; only the window's name differs.
#pragma once
#include "links/forms/TransferWaitForm.h"

using TAfeForm_DatTxRx = TQueueWaitForm;

// Waits until fewer than n messages are queued (n 0 counts as 1) or the
// drive stops answering; false (after telling the user) when the transfer
// ended without its condition met. Returns at once while a wait is shown.
inline bool AfeWaitSendQueue(int n) { return WaitSendQueue(L"AfeForm_DatTxRx", n); }
