// The VC1 records and serial link objects (vc1test::Vc1Fixture) with the
// catalogues kept and the oscilloscope's hooks installed; the catalogues,
// the hooks and the link host are put back after each test.
#pragma once
#include <memory>

#include "scope/core/OscHooks.h"
#include "tests/links/vc1/Vc1TestSupport.h"
#include "tests/scope/ScopeFixture.h"

namespace scopetest {

class Vc1ScopeTest : public vc1test::Vc1Fixture {
 protected:
  void SetUp() override {
    Vc1Fixture::SetUp();
    OscSortCatalogues();
    guard_ = std::make_unique<CatalogueGuard>();
    OscInstallHooks();
  }
  void TearDown() override {
    guard_.reset();
    g_OscDefaultsHooks = OscDefaultsHooks{};
    DrvHost() = MsgLinkHost{};
    Vc1Fixture::TearDown();
  }
  std::unique_ptr<CatalogueGuard> guard_;
};

}  // namespace scopetest
