// Fresh records with the catalogues sorted and catalogue 1 current, on the
// program's start-up wiring (each line's oscilloscope record); the
// catalogues' writable fields are put back after each test, and the hooks
// the oscilloscope installs are removed.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/Globvar.h"
#include "core/Settings.h"
#include "links/msg/MessageRequests.h"
#include "links/serial/sercom.h"
#include "scope/core/Fz_cmp.h"
#include "scope/core/OscHooks.h"
#include "scope/core/OscSignals.h"
#include "tests/support_wiring/ProgramServices.h"

namespace scopetest {

// Keeps the four catalogues as they are now and restores them later.
class CatalogueGuard {
 public:
  CatalogueGuard() {
    for (int n = 1; n <= 4; ++n)
      saved_[n - 1].assign(OscCatalogue(n), OscCatalogue(n) + OscCatalogueCount(n));
  }
  ~CatalogueGuard() {
    for (int n = 1; n <= 4; ++n) std::copy(saved_[n - 1].begin(), saved_[n - 1].end(), OscCatalogue(n));
  }

 private:
  std::vector<OscSignalDescriptor> saved_[4];
};

class ScopeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobvarInit();
    std::memset(&Settings, 0, sizeof Settings);
    OscSortCatalogues();
    guard_ = std::make_unique<CatalogueGuard>();
    // Each line's oscilloscope record, as the program installs it.
    wiring_ = std::make_unique<testwiring::ProgramServices>();
  }
  void TearDown() override {
    wiring_.reset();
    guard_.reset();
    g_OscDefaultsHooks = OscDefaultsHooks{};
    Vc1Hooks() = Vc1LinkHooks{};
    DrvHost() = MsgLinkHost{};
    GlobvarDone();
  }
  std::unique_ptr<CatalogueGuard> guard_;
  std::unique_ptr<testwiring::ProgramServices> wiring_;
};

// Position of the signal with that id in the current catalogue.
inline uint16_t Pos(uint16_t id) { return FindSignalById(_OscxVar.Catalogue, _OscxVar.CatalogueCount, id); }

inline std::wstring ItalianName(int catalogue, uint16_t position) {
  return OscCatalogue(catalogue)[position].Name[0];
}

}  // namespace scopetest
