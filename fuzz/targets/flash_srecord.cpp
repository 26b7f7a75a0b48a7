// Fuzz target: the S-record reader of the VC2/AFE firmware image.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "flash/DevFlashFile.h"
#include "flash/SRecord.h"

// Parses the input as S-records and aborts when the result code is out of range or an accepted
// image breaks the page layout.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SRecordImage image;
  const int r = ParseSRecordImage(data, size, image);
  if (r < SREC_OK || r > SREC_DIGIT) abort();
  if (r != SREC_OK) return 0;
  // The front() and back() calls below need at least one record.
  if (image.Records.empty() || image.Records.size() > kCdxMaxRecords) abort();
  if (image.Start != image.Records.front().Address) abort();
  for (std::size_t i = 0; i < image.Records.size(); ++i) {
    if (image.Records[i].Address % 256 != 0) abort();
    // Sorted, each page once.
    if (i > 0 && image.Records[i].Address <= image.Records[i - 1].Address) abort();
  }
  if (image.End < image.Start) abort();
  // End may lie inside the last page: with that page at 0x200, up to 0x2FF.
  if (image.End > image.Records.back().Address + 255) abort();
  return 0;
}
