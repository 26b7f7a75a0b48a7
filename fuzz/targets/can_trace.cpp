// CAN trace files (the drive's bus trace saved as text, turned into a table
// beside it). Invariants: the table holds one row for each non-empty line
// after the first; every row has the row's one length, its opening and its
// line end, and no line end inside; the input file is left as it was.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/Utx.h"
#include "fuzz/support/FuzzSupport.h"
#include "platform/sys/Files.h"
#include "platform/sys/Str.h"

namespace {
// "{0x" id(3) "," len "," "{" 8 × "0x" hh "," "}}," "\r\n"
constexpr std::size_t kRowSize = 3 + 3 + 1 + 1 + 2 + 8 * 5 + 5;

std::size_t NonEmptyLines(const uint8_t* data, std::size_t size) {
  std::size_t lines = 0, len = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\r' || data[i] == '\n') {
      lines += len > 0;
      len = 0;
    } else {
      ++len;
    }
  }
  return lines + (len > 0);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string path = FuzzWriteFile("trace.txt", data, size);
  FUZZ_CHECK(ConvertCanTraceFile(Utf8ToWide(path)) == CanTraceResult::Converted);

  std::vector<uint8_t> in, out;
  FUZZ_CHECK(ReadWholeFile(Utf8ToWide(path), in));
  FUZZ_CHECK(in.size() == size && std::equal(in.begin(), in.end(), data));
  FUZZ_CHECK(ReadWholeFile(Utf8ToWide(FuzzHome() + "/trace_conv.txt"), out));

  const std::size_t lines = NonEmptyLines(data, size);
  const std::size_t rows = lines > 0 ? lines - 1 : 0;
  FUZZ_CHECK(out.size() == rows * kRowSize);
  for (std::size_t r = 0; r < rows; ++r) {
    const uint8_t* row = out.data() + r * kRowSize;
    FUZZ_CHECK(row[0] == '{' && row[1] == '0' && row[2] == 'x');
    FUZZ_CHECK(row[kRowSize - 2] == '\r' && row[kRowSize - 1] == '\n');
    for (std::size_t i = 0; i + 2 < kRowSize; ++i) FUZZ_CHECK(row[i] != '\r' && row[i] != '\n');
  }
  std::remove((FuzzHome() + "/trace_conv.txt").c_str());
  return 0;
}
