// Data datagrams of the VC2 Ethernet link through NetReceiveReplies on
// loopback; see fuzz/support/EthFuzz.h for the input and the checks.
#include "fuzz/support/EthFuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ethfuzz::Initialize();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return ethfuzz::Run(false, data, size); }
