// A page as the user reaches it in a main frame's tree: the drive's control
// type (VC1) or control source (VC2) that puts it there and the folder that
// holds it; `name` names the case in the test's name and output.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

struct FolderPath {
  const char* name;
  uint8_t control;
  const wchar_t* folder;
};
inline void PrintTo(const FolderPath& p, std::ostream* os) { *os << p.name; }
inline std::string FolderPathName(const ::testing::TestParamInfo<FolderPath>& i) { return i.param.name; }
