// Fuzz target: the .cdx container reader of the VC1 line, 132-byte records
// (the input's forms are those of fuzz/support/CdxFuzz.h).
#include "flash/Vc1FlashFile.h"
#include "fuzz/support/CdxFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return cdxfuzz::Run<Vc1CdxImage>(data, size, ParseVc1CdxImage, [](const uint8_t* h) {
    const uint32_t device = byteorder::Be32(h + 192);
    return device == Vc1DeviceCodeTable[0] || device == Vc1DeviceCodeTable[1];
  });
}
