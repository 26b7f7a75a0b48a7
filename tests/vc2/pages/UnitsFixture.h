// Shared set-up of the tests of a few page units at once: each unit the
// fixture names (Units) starts with its read tick at 0 and its lists not
// yet resolved, and both views of each go at tear-down.
#pragma once
#include <vector>

#include "PageFixture.h"

namespace pagetest {

class UnitsPageTest : public PageTest {
 protected:
  virtual std::vector<PageUnit*> Units() const = 0;

  void SetUp() override {
    PageTest::SetUp();
    for (PageUnit* u : Units()) ForgetReads(*u);
  }
  void TearDown() override {
    for (PageUnit* u : Units()) {
      u->PageDestroy(0);
      u->PageDestroy(1);
    }
    PageTest::TearDown();
  }
};

}  // namespace pagetest
