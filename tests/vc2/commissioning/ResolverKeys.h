// The resolver window's two live values (position at live+2404, fault word
// at live+2408) as their tests make them readable: our own keys of them
// never go on the wire, a drive maker's table that names them does.
#pragma once
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "core/DevUserDict.h"

// Applies that table; a refused table fails with the refusal's text.
inline ::testing::AssertionResult ApplyResolverKeyTable() {
  const std::string names = "\tit=x\ten=x\tfr=x\tzh=x";
  std::string error;
  uint32_t rows = 0;
  if (DevApplyUserTables(
          {{"dict/res.dict", "at=live+2404\tsize=2\ttype=UI16\tmin=0\tmax=65535\tmb=0x6964" + names +
                                 "\nat=live+2408\tsize=2\ttype=UI16\tmin=0\tmax=65535\tmb=0x6968" + names + "\n"}},
          error, rows))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << error;
}
