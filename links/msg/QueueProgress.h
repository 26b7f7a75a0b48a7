// How far the send queues have got: the messages that have left each
// queue (answered or dropped), counted up from the program's start. A
// chained read queues its next block as the last one leaves, so the
// queue's count stands still while the read moves; the transfer windows
// take a message that left as their progress. Any thread.
#pragma once
#include <cstdint>

// The VC2 and AFE send queue (USB and Ethernet).
uint32_t DrvQueueLeft();
// The VC1 request queue.
uint32_t Vc1QueueLeft();
