// Shared set-up of the winder pages' tests: a firmware that has the winder,
// and the winder's flag word, role and application type at 0 in image 0,
// its read-back copy and the drive.
#pragma once
#include <cstdint>

#include "PageFixture.h"

namespace pagetest {

// Image offsets as the drive's documentation gives them.
enum : uint32_t {
  kFlags = 5772,
  kRole = 5774,
  kAppType = 5814,
};

class WinderTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    link->SetFwCompatible(true);
    SetLive(kFlags, 0);
    SetLive(kRole, 0);
    SetLive(kAppType, 0);
  }
};

}  // namespace pagetest
