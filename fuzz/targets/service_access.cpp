// service_access.cfg as LoadServiceAccess reads it. The input is the file.
// After every load the keys are saved, loaded and saved again: the two
// saved files must be the same (what was read is what is kept), and the
// password check runs on every key.
#include <cstdint>
#include <vector>

#include "core/ServiceAccess.h"
#include "core/Globvar.h"
#include "fuzz/support/FuzzSupport.h"
#include "platform/sys/Files.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzHome();
  GlobvarInit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const UnicodeString path = Utf8ToWide(FuzzWriteFile("service_access.cfg", data, size));
  FUZZ_CHECK(LoadServiceAccess(path));
  for (unsigned k = 0; k < SERVICE_KEY_COUNT; ++k) {
    ServicePasswordMatches(static_cast<ServiceKey>(k), L"");
    ServicePasswordMatches(static_cast<ServiceKey>(k), L"service");
  }
  const UnicodeString first = Utf8ToWide(FuzzHome() + "/first.cfg");
  const UnicodeString second = Utf8ToWide(FuzzHome() + "/second.cfg");
  FUZZ_CHECK(SaveServiceAccess(first));
  FUZZ_CHECK(LoadServiceAccess(first));
  FUZZ_CHECK(SaveServiceAccess(second));
  std::vector<uint8_t> a, b;
  FUZZ_CHECK(ReadWholeFile(first, a) && ReadWholeFile(second, b));
  FUZZ_CHECK(a == b);
  return 0;
}
