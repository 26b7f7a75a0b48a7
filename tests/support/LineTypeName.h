// The name a typed test of the lines gives each line: its fixture's kName
// (TYPED_TEST_SUITE(Suite, Lines, LineTypeName)).
#pragma once
#include <string>

struct LineTypeName {
  template <class T>
  static std::string GetName(int) {
    return T::kName;
  }
};
