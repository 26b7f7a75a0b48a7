// The four boot programs of the VC1 serial boot mode as ShBootLoadPrograms
// reads them from the home folder. Input: byte 0 bit i set: program i is
// missing; byte 1 bit i set: program i has the size its name asks for
// (its bytes from the input, zero-filled), else the next input byte gives
// a size near it (expected - 8 .. expected + 7); the rest are the bytes.
//
// The set is taken only when all four are there with their sizes; a
// refused set names the first file that is missing or of another size,
// and its message names that file (and, for a wrong size, the size asked
// for); a refused set leaves whatever an earlier load left.
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/Globvar.h"
#include "flash/ShBoot.h"
#include "fuzz/support/FuzzSupport.h"
#include "platform/sys/Str.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzHome();
  GlobvarInit();
  _VxCm.HomeFolder = Utf8ToWide(FuzzHome());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in(data, size);
  const uint8_t missing = in.Byte();
  const uint8_t exact = in.Byte();
  int firstMissing = -1, firstWrong = -1;
  for (int i = 0; i < 4; ++i) {
    const std::string name = WideToUtf8(kShBootProgramFiles[i].Name);
    const std::string path = FuzzHome() + "/" + name;
    if (missing & (1 << i)) {
      ::unlink(path.c_str());
      if (firstMissing < 0 && firstWrong < 0) firstMissing = i;
      continue;
    }
    uint32_t want = kShBootProgramFiles[i].Size;
    if (!(exact & (1 << i))) want = want - 8 + (in.Byte() & 15);
    std::vector<uint8_t> bytes(want, 0);
    std::size_t n = 0;
    const uint8_t* p = in.Take(want, n);
    std::copy(p, p + n, bytes.begin());
    FuzzWriteFile(name, bytes.data(), bytes.size());
    if (want != kShBootProgramFiles[i].Size && firstMissing < 0 && firstWrong < 0) firstWrong = i;
  }
  const bool loadedBefore = ShBootProgramsLoaded();
  UnicodeString problem;
  const ShProgramsStatus s = ShBootLoadPrograms(problem);
  if (firstMissing < 0 && firstWrong < 0) {
    FUZZ_CHECK(s == ShProgramsStatus::Ok);
    FUZZ_CHECK(ShBootProgramsLoaded());
    return 0;
  }
  const int first = firstMissing >= 0 ? firstMissing : firstWrong;
  FUZZ_CHECK(s == (firstMissing >= 0 ? ShProgramsStatus::Missing : ShProgramsStatus::WrongSize));
  const UnicodeString name = kShBootProgramFiles[first].Name;
  FUZZ_CHECK(problem.size() >= name.size() && problem.compare(problem.size() - name.size(), name.size(), name) == 0);
  FUZZ_CHECK(ShBootProgramsLoaded() == loadedBefore);
  const UnicodeString message = ShBootProgramsMessage(s, problem);
  FUZZ_CHECK(message.find(problem) != UnicodeString::npos);
  if (s == ShProgramsStatus::WrongSize)
    FUZZ_CHECK(message.find(std::to_wstring(kShBootProgramFiles[first].Size)) != UnicodeString::npos);
  return 0;
}
