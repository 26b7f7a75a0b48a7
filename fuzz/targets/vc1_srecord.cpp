// Fuzz target: the S-record reader of the VC1 firmware image.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "flash/SRecord.h"
#include "flash/Vc1FlashFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Vc1SRecordImage image;
  const int r = ParseVc1SRecordImage(data, size, image);
  if (r < SREC_OK || r > SREC_DIGIT) abort();
  if (r != SREC_OK || image.Records.empty()) return 0;
  if (image.Records.size() > kCdxMaxRecords) abort();
  // The first data byte lies in the first slot, the last one in the last.
  if ((image.Start & ~0x7Fu) != image.Records.front().Address) abort();
  if ((image.End & ~0x7Fu) != image.Records.back().Address) abort();
  if (image.Start >= kVc1FlashLimit || image.End < image.Start) abort();
  for (std::size_t i = 0; i < image.Records.size(); ++i) {
    if (image.Records[i].Address % 128 != 0) abort();
    if (i > 0 && image.Records[i].Address <= image.Records[i - 1].Address) abort();
  }
  return 0;
}
