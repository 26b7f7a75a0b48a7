#include "core/DictWarningHold.h"

namespace {
// Per thread: a look-up on the link thread is never quietened by a measure
// running on the user-interface thread.
thread_local int g_holds = 0;
}  // namespace

DictWarningHold::DictWarningHold() { ++g_holds; }
DictWarningHold::~DictWarningHold() { --g_holds; }

bool DictWarningsHeld() { return g_holds > 0; }
