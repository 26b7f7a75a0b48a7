// Fuzz target: the .cdx container reader of the VC2/AFE line (the input's
// forms are those of fuzz/support/CdxFuzz.h).
#include "flash/DevFlashFile.h"
#include "fuzz/support/CdxFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return cdxfuzz::Run<CdxImage>(data, size, ParseCdxImage, [](const uint8_t* h) {
    return h[130] == 1 && CdxDeviceCodeKnown(byteorder::Le32(h + 188));
  });
}
