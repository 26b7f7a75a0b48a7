// Replies of the VC2 line (USB and Ethernet header layouts) through
// DrvDispatchReply in the connected state; see fuzz/support/ComxFuzz.h
// for the input and the checks.
#include "fuzz/support/ComxFuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzHome();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return comxfuzz::Run(false, data, size);
}
