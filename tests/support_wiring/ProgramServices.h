// The program's start-up wiring for one test (frame and window fixtures):
// constructed, it keeps every service record as it is and runs
// InstallProgramServices, so the test starts from the wiring a user gets;
// a fixture may then replace single entries for its case. Destroyed, it
// puts the kept records back, so a replacement, or a hook a frame left,
// does not outlive the test. User-interface thread, after GlobvarInit.
#pragma once
#include <functional>
#include <vector>

namespace testwiring {

class ProgramServices {
 public:
  ProgramServices();
  ~ProgramServices();
  ProgramServices(const ProgramServices&) = delete;
  ProgramServices& operator=(const ProgramServices&) = delete;

 private:
  std::vector<std::function<void()>> restore_;
};

}  // namespace testwiring
