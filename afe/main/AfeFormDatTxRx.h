// The AFE line's transfer progress window: the VC2 line's window and wait
// (vc2/main/Vc2formdattxrx.h) with the AFE as its line. The lines share the
// send queue and its link records, so the wait, its stall bound
// (Vc2TransferStallMs) and its failure text (Vc2TransferFailedText) are the
// same; only the window's name differs.
#pragma once
#include "vc2/main/Vc2formdattxrx.h"

using TAfeForm_DatTxRx = TVC2Form_DatTxRx;

// Waits until fewer than n messages are queued (n 0 counts as 1) or the
// drive stops answering; false (after telling the user) when the transfer
// ended without its condition met. Returns at once while a wait is shown.
inline bool AfeWaitSendQueue(int n) { return WaitSendQueue(MsgLine::Afe, n); }
