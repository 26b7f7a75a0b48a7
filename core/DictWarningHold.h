// A dictionary look-up that fails tells the user (the dictionaries' "INDEX
// NOT EXIST" boxes). A page the program makes only to measure it is no
// request of the user's: while a hold stands on this thread, the failures
// are not told, and a warning told once a run is not used up by them.
//
//   { DictWarningHold quiet; page->PageCreate(0, host); ... }
#pragma once
#include "platform/sys/NonCopyable.h"

class DictWarningHold : NonCopyable {
 public:
  DictWarningHold();
  ~DictWarningHold();
};

// True while a hold stands on the calling thread.
bool DictWarningsHeld();
