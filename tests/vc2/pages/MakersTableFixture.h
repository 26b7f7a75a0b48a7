// A page test fixture (`Base`) with a drive maker's table applied for each
// test (`Apply`, one of tests/vc2/*MakerTable.h), so that the fields it names
// get keys the drive knows; the built-in tables and the VC2 dictionary come
// back at tear-down.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/DevDict.h"
#include "core/DevUserDict.h"

namespace pagetest {

template <class Base, bool (*Apply)(std::string&)>
class WithMakersTable : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    std::string error;
    ASSERT_TRUE(Apply(error)) << error;
    DevSelectVc2Dictionary();
  }
  void TearDown() override {
    Base::TearDown();
    DevResetUserTables();
    DevSelectVc2Dictionary();
  }
};

}  // namespace pagetest
