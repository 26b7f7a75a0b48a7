// Factor files (.ftl): LoadFactorFile and CheckFactorFile on a file of the
// input's bytes. Input byte 0: bit 0 makes the XOR of the file 0 (the
// check the reader makes), bits 1..7 pick CheckFactorFile's buffer size.
// The rest is the file.
//
// After every load: a refused file leaves the record as it was; an
// accepted one is exactly 108 bytes of the factor kind with a zero XOR and its record is the
// file's bytes from 28 on. CheckFactorFile never writes past its buffer,
// clears it first and reports the size it read.
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/Factor.h"
#include "core/Globvar.h"
#include "core/UiHooks.h"
#include "fuzz/support/FuzzDataFile.h"
#include "fuzz/support/FuzzSupport.h"

namespace {
constexpr std::size_t kFileSize = 108;
constexpr uint8_t kFactorKind = 3;  // byte 19: the data-file kind of a factor file
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzQuietInit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  uint8_t x = 0;
  const std::vector<uint8_t> file = FuzzInputFile(data, size, (data[0] & 1) != 0, x);
  const std::string path = FuzzWriteFile("fuzz.ftl", file.data(), file.size());
  const UnicodeString wpath = Utf8ToWide(path);

  FactorAppRecord r;
  std::memset(&r, kFuzzUntouched, sizeof(r));
  const bool ok = LoadFactorFile(wpath, r);
  FUZZ_CHECK(ok == (file.size() == kFileSize && x == 0 && file[19] == kFactorKind));
  if (ok) {
    FUZZ_CHECK(std::memcmp(&r, file.data() + 28, sizeof(r)) == 0);
    FactorAppValidate(r);
    for (unsigned q = 0; q < 3; ++q) FUZZ_CHECK(FactorUnitText(r, q) != nullptr);
  } else {
    FuzzCheckUntouched(&r, sizeof(r));
  }

  const uint32_t maxSize = static_cast<uint32_t>(data[0] >> 1) * 2;  // 0..254
  std::vector<uint8_t> buffer(maxSize + 8, 0xEE);
  uint32_t got = 12345;
  const bool checked = CheckFactorFile(wpath, buffer.data(), maxSize, &got);
  for (std::size_t i = maxSize; i < buffer.size(); ++i) FUZZ_CHECK(buffer[i] == 0xEE);
  if (file.size() <= maxSize) {
    FUZZ_CHECK(got == file.size());
    FUZZ_CHECK(checked == (x == 0));
    FUZZ_CHECK(file.empty() || std::memcmp(buffer.data(), file.data(), file.size()) == 0);
    for (std::size_t i = file.size(); i < maxSize; ++i) FUZZ_CHECK(buffer[i] == 0);
  } else {
    FUZZ_CHECK(!checked && got == 0);
  }
  return 0;
}
