// The messages of one request (a read list and the block reads that go
// with it) handed to the VC2/AFE queue together: appended in order under
// one hold of the queue's lock, so the link takes them as one run. Queued
// one by one, a link that was waiting took the first at once: over USB it
// then found the queue empty and sent a keep-alive between them, over
// Ethernet the rest went in a datagram of its own. Null entries are
// skipped; each message is taken or refused as DrvEnqueue would (no merge).
#pragma once
#include <cstddef>

struct LinkMessage;

void DrvEnqueueTogether(LinkMessage* const* ms, std::size_t count);
