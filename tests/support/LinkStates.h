// The link records as a test that runs without the link thread sets them:
// linked with a compatible drive in normal communication, and back to no
// link with nothing queued. Call from the test's thread while no link
// thread runs.
#pragma once
#include "links/msg/LinkMessage.h"
#include "links/msg/MessageRequests.h"

// Linked with a compatible firmware in normal communication, the drive's
// status flags clear.
inline void LinkInNormalCom() {
  LinkRecords& l = DrvLink();
  l.LinkState.store(kLinkRunning);
  l.LinkMode.store(1);
  l.StatusFlags.store(0);
  LinkFlagSet(0, LF0_LINK_UP | LF0_FW_COMPATIBLE);
  LinkFlagSet(1, LF1_NORMAL_COM);
}

// No link, nothing queued.
inline void LinkGone() {
  LinkRecords& l = DrvLink();
  l.LinkState.store(kLinkStopped);
  l.LinkMode.store(0);
  LinkFlagClear(0, LF0_LINK_UP | LF0_FW_COMPATIBLE);
  DrvClearQueue();
}
